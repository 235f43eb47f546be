// The pane base of the two-dimensional editing views: model coordinates
// (Fixed, y upward) become pane pixels (16-bit, y downward) at a zoom, the
// pane scrolls over the model with its two bars, the drawable range stays
// inside what 16-bit pixels can hold, and points snap to a grid.
#pragma once

#include <array>
#include <cstdint>

#include "framework/fixed.h"
#include "framework/pane.h"
#include "framework/rgb_color.h"
#include "framework/short_types.h"

namespace qc {

// Conversion modes: pane coordinates (relative to the origin), or lengths.
inline constexpr std::int16_t kConvertPoint = 1;
inline constexpr std::int16_t kConvertLength = 2;

// Pixels a model point may lie from the origin; beyond it a product
// becomes kFarPixels.
inline constexpr std::int16_t kPixelLimit = 16383;
inline constexpr std::int16_t kFarPixels = 32767;
// The largest inverse and scroll shift, and the value both shifts grow to.
inline constexpr std::int16_t kMaxShift = 10;
inline constexpr double kShiftTarget = 512.0;
// Scroll positions run over -8192 .. 8191, half the pixel range.
inline constexpr std::int16_t kScrollPositions = 8191;

// Draw kinds of the scaled view besides the pane's.
inline constexpr std::int16_t kDrawKeepOrigin = -2;  // redraw at the current origin (auto-scroll)

// The tracking points (index from 0).
inline constexpr int kPointPress = 0;
inline constexpr int kPointCurrent = 1;
inline constexpr int kPointPrevious = 2;
inline constexpr int kPointPivot = 3;
inline constexpr int kPointRaw = 5;
inline constexpr int kPointCentre = 6;
inline constexpr int kTrackPointCount = 8;

class ScaledView : public Pane {
 public:
  void Init(std::uint16_t paneFlags) override;
  // The hand's scroll: the origin follows the pointer's motion in pixels,
  // its scroll positions kept in the ranges; redraws. 0.
  std::int16_t ScrollBy(std::int16_t horizontal, std::int16_t vertical) override;
  void FitToWindow() override;
  // The bars' range and factors (the limits of the model shown).
  void ComputeScrollRanges() override;
  void Draw(std::int16_t kind, std::int16_t horizontal, std::int16_t vertical) override;
  std::int16_t VerticalScrollHook() override;
  std::int16_t HorizontalScrollHook() override;

  // Scrolls one line step toward a point outside the live area during a
  // drag; 1 when it scrolled.
  virtual std::int16_t AutoScroll(ScreenPoint point);
  virtual void SetUpScrollBars();
  // The scroll limits from the window (model units, y upward); the base
  // keeps what it has.
  virtual void UpdateScrollLimits();
  virtual void SetZoom(double zoom);
  virtual void ScaleChanged();

  RGBColor background{0xFFFF, 0xFFFF, 0xFFFF};
  double baseFactor = 1.0;
  double zoom = 1.0;
  FixedPoint origin{0, 0};
  FixedPoint centrePoint{0, 0};
  LongPoint originPixels{0, 0};
  std::array<ScreenPoint, kTrackPointCount> tracking{};
  ScreenRect modelExtent{};
  Fixed scale = FixedOne;
  Fixed inverseFactor = FixedOne;
  std::int16_t inverseShift = 0;
  Fixed scrollFactorH = FixedOne, scrollFactorV = FixedOne;
  Fixed positionFactorH = FixedOne, positionFactorV = FixedOne;
  std::int16_t scrollShiftH = 0, scrollShiftV = 0;
  std::int16_t lineStepH = 1, lineStepV = 1;
  // The model area the bars scroll over, kept with y downward.
  ScreenRect scrollLimits{};
};

FixedPoint ScreenToModel(const ScaledView& view, std::int32_t sx, std::int32_t sy, std::int16_t mode);
ScreenPoint ModelToScreen(const ScaledView& view, FixedPoint p, std::int16_t mode);
// Stores the zoom's factors and shows the centre point where it was.
void ApplyZoom(ScaledView& view);
void SetScale(ScaledView& view, Fixed scale, Fixed inverseFactor, std::int16_t inverseShift);
inline double ViewZoom(const ScaledView& view) { return view.zoom; }
double ZoomForRect(ScaledView& view, const ScreenRect& r);
FixedPoint KeepPointInView(const ScaledView& view, FixedPoint p, bool toCentre);
FixedPoint SnapToGrid(FixedPoint p, Fixed gx, Fixed gy);
// Scrolls so that a is shown where b was; draws nothing.
void ScrollViewBy(ScaledView& view, FixedPoint a, FixedPoint b);
inline void SetScrollOrigin(ScaledView& view, FixedPoint p) { view.origin = p; }
inline void SetBackgroundColor(ScaledView& view, RGBColor c) { view.background = c; }
Fixed DegreesToRadians(Fixed degrees);
void ComputeModelExtent(ScaledView& view, FixedPoint origin);
FixedPoint ScrollPositionsToModel(const ScaledView& view, std::int32_t h, std::int32_t v);
LongPoint ModelToScrollPositions(const ScaledView& view, FixedPoint p);
// The limits arrive with y upward and are kept with y downward.
ScreenRect FlipRectY(ScreenRect r);
// Whether the pane draws with a real palette (not a screen without one or
// a printer), which decides colour or pattern.
bool HasRealPalette(const Pane& pane);
// The local rectangle less the scroll bars' thickness at right and bottom.
ScreenRect LiveArea(const Pane& pane);

}  // namespace qc
