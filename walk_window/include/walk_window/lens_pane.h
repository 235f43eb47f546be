// The lens dial of the walk view's palette: a vertical slider over a
// logarithmic scale of focal lengths from 15 to 500 mm, a field that shows
// and takes the value, and a picture that grows with the focal length. A
// new value goes into the document's navigation preferences, and the walk
// window then gives it to the observer.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "framework/dialog_item.h"
#include "framework/offscreen.h"
#include "framework/pane.h"

namespace qc {

class LensPane;
class WalkViewWindow;

// The slider's positions.
inline constexpr std::int16_t kLensPositions = 130;
inline constexpr std::int16_t kLastLensIndex = kLensPositions - 1;
// The focal length a new pane shows, in millimetres.
inline constexpr std::int16_t kInitialFocalLength = 36;
// Where no drag marker is drawn.
inline constexpr std::int16_t kNoMarker = -1000;
// The draw kind that repaints only the picture panel and the knob column.
inline constexpr std::int16_t kLensPartialDraw = -1;
// The knob picture and its mask among the program's bitmaps.
inline constexpr std::int16_t kLensKnobBitmap = 32761;
inline constexpr std::int16_t kLensKnobMaskBitmap = 32762;

// The pane's number field: Enter or "+" (and leaving the field) takes the
// typed value, kept within the lens range.
class LensField : public EditTextItem {
 public:
  std::int16_t KeyFilter(std::uint16_t key, std::int32_t modifiers) override;

  LensPane* lens = nullptr;
};

class LensPane : public Pane {
 public:
  // 36 mm, the knob pictures (either left empty when it cannot be had), the
  // field, the scale's table and the index of 36.
  void Init(std::uint16_t paneFlags) override;
  // Any kind but kLensPartialDraw paints the whole pane.
  void Draw(std::int16_t reason, std::int16_t horizontal, std::int16_t vertical) override;
  // The walk window's place for the lens pane; the field under the picture
  // panel, or at the top without it (`collapse` set).
  void Layout(ScreenRect* rect, ScreenPoint* scroll, std::int16_t layoutMode, std::int16_t collapse) override;
  // A press takes the keyboard; within 16 pixels of the knob it grabs it.
  void MouseDown(ScreenPoint point, std::int32_t mouseFlags) override;
  // Ends a drag: the value shown is set and applied.
  void MouseUp(ScreenPoint point, std::int32_t mouseFlags) override;
  // Up and Down step the lens while the pane has the keyboard.
  std::int16_t Key(std::uint16_t key, std::int32_t modifiers) override;
  void MouseMoved(ScreenPoint point, std::int32_t mouseFlags, bool inside) override;

  WalkViewWindow* lensTarget = nullptr;
  std::unique_ptr<Q_Offscreen> knobPicture;
  std::unique_ptr<Q_Offscreen> knobMask;
  LensField* lensField = nullptr;  // owned by the pane's items
  std::int16_t focalLength = kInitialFocalLength;
  std::int16_t lensIndex = 0;
  std::int16_t markerIndex = kNoMarker;
  // Each position's focal length; the scale's ticks round some of them.
  std::array<std::int16_t, kLensPositions> lensTable{};
  std::uint16_t compact = 0;
  std::uint16_t dragging = 0;
  std::int16_t dragStart = 0;
  std::int16_t dragOffset = 0;
  ScreenRect scaleRect{};
  ScreenRect panelRect{};
};

// The focal lengths from 15 to 500 mm in equal steps of their logarithm,
// rounded, the last exactly 500.
std::array<std::int16_t, kLensPositions> MakeLensTable();
// The first position whose focal length is not below the value (the last
// when none is).
std::int16_t LensIndexOf(const LensPane& pane, std::int16_t millimetres);

void SetLensTarget(LensPane& pane, WalkViewWindow* window);
// A value in the lens range becomes the pane's and is shown at once;
// others are ignored.
void SetLens(LensPane& pane, std::int16_t millimetres);
// Writes the pane's focal length into the document's navigation record and
// tells the walk window, whose observer then takes it.
void ApplyLens(LensPane& pane);

}  // namespace qc
