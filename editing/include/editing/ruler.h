// The rulers along an editing window's drawing view: the model coordinate of
// one axis in the user's units, with labelled major ticks and medium and
// minor ticks between them, a strip of markers the user drags (guides, the
// origin, a span with two ends), the end box that makes and takes guides,
// and a cursor tick that follows the mouse in the view. Every finished
// marker drag is one undo group of kind 4.
//
// What a ruler needs of its window goes through RulerOwner: the window
// draws the guide lines across its view, shows the readouts, scrolls its
// view and answers marker changes.
#pragma once

#include <array>
#include <cstdint>

#include "editing/drawing_view.h"
#include "editing/measurement_pane.h"
#include "framework/dynamic_array.h"
#include "framework/fixed.h"
#include "framework/pane.h"
#include "framework/rgb_color.h"
#include "framework/short_types.h"
#include "geometry/units_format.h"
#include "model/records/ruler_marker.h"

namespace qc {

class Ruler;
struct ViewGeometry;

// Orientation, axis and direction.
inline constexpr std::int16_t kRulerHorizontal = 1;
inline constexpr std::int16_t kRulerVertical = 2;
inline constexpr std::uint8_t kRulerNormal = 4;
inline constexpr std::uint8_t kRulerReversed = 8;

// Display flags.
inline constexpr std::uint8_t kRulerShowTicks = 0x01;
inline constexpr std::uint8_t kRulerShowStrip = 0x02;
inline constexpr std::uint8_t kRulerShowGuides = 0x04;
inline constexpr std::uint8_t kRulerShowOrigin = 0x08;
inline constexpr std::uint8_t kRulerShowSpan = 0x10;
inline constexpr std::uint8_t kRulerGuideLines = 0x20;
inline constexpr std::uint8_t kRulerAnyMarker = kRulerShowGuides | kRulerShowOrigin | kRulerShowSpan;

// How of SetRulerDisplayFlags.
inline constexpr std::int16_t kRulerFlagsSet = 1;
inline constexpr std::int16_t kRulerFlagsAdd = 2;
inline constexpr std::int16_t kRulerFlagsSnapping = 4;

// Tick kinds.
inline constexpr std::int16_t kTickMajor = 0;
inline constexpr std::int16_t kTickMinor = 1;
inline constexpr std::int16_t kTickMedium = 2;
inline constexpr std::int16_t kTickMarker = 3;

// Hit states of a handle.
inline constexpr std::uint8_t kHitNone = 0;
inline constexpr std::uint8_t kHitPosition = 1;
inline constexpr std::uint8_t kHitSecond = 2;
inline constexpr std::uint8_t kHitSpan = 3;

// Styles of the guide line the window draws across its view.
inline constexpr std::int16_t kCursorLineMove = 0;
inline constexpr std::int16_t kCursorLineShow = 1;
inline constexpr std::int16_t kCursorLineBegin = 2;
inline constexpr std::int16_t kCursorLineScroll = 3;
inline constexpr std::int16_t kCursorLineEnd = 4;

// Drawing kinds besides the pane's: the origin moved by a scroll delta with
// nothing drawn, and the marker strip.
inline constexpr std::int16_t kRulerDrawAddScroll = -2;
inline constexpr std::int16_t kRulerDrawMarkers = -1;

// The owner window's state while it is deactivated.
inline constexpr std::int16_t kOwnerDeactivated = 2;

// Major ticks lie this far apart, in pixels, unless the table's ends clamp.
inline constexpr std::int16_t kMinMajorSpacing = 50;
inline constexpr std::int16_t kMaxMajorSpacing = 130;

// Scroll units of a ruler's bar run over -16383 .. 16383.
inline constexpr std::int16_t kRulerScrollUnits = 16383;

// A window with rulers.
class RulerOwner {
 public:
  // The guide line across the view at a pixel along the ruler.
  virtual void DrawCursorLine(std::int16_t pixel, std::int16_t orientation, std::int16_t style) = 0;
  // The position under the mouse on a ruler, in view coordinates.
  virtual void RulerReport(const MeasurementRecord& record) = 0;
  virtual void RulerReportEnd() = 0;
  virtual void SetMeasureLayout(const MeasureLayout& layout) = 0;
  // A marker of the kind (1 guide, 2 origin, 3 span) was moved, added or
  // removed.
  virtual void MarkerChanged(std::int16_t kind, RulerMarker* marker) = 0;
  // The window's view scrolls by the ruler's deltas.
  virtual void ScrollView(std::int16_t horizontal, std::int16_t vertical) = 0;
  virtual std::int16_t WindowKind() = 0;
  // The document's guide markers (RulerMarker pointers), which undo adds to
  // and takes from; null when the window keeps none.
  virtual DynamicArray* GuideMarkers() = 0;
  // The colour of a new guide marker (the editor preferences').
  virtual RGBColor GuideColor() = 0;
  // The window's other ruler, which "ORGN" resets together with this one.
  virtual Ruler* PartnerRuler(const Ruler& ruler) = 0;
  // The window content state; kOwnerDeactivated disables a depth ruler.
  virtual std::int16_t OwnerState() = 0;
  // The View window's depth extent, which bounds the depth ruler.
  virtual void DepthExtent(ScreenRect* extent) = 0;
  // A double click on the span marker.
  virtual void RulerToPlanView(std::int16_t axis) = 0;
  // A press in the corner pane, in screen coordinates.
  virtual void SizeCheck(ScreenPoint screenPoint) = 0;

 protected:
  ~RulerOwner() = default;
};

// A ruler's view of one marker; the marker is not the handle's.
struct RulerMarkerHandle {
  RulerMarker* marker = nullptr;
  std::int16_t screenPosition = 0;
  std::int16_t secondScreenPosition = 0;
  std::uint8_t hit = kHitNone;
};

// The drawing view draws guide lines from the same entries.
using RulerTick = RulerEntry;

struct RulerTickStep {
  Fixed step;  // model units between major ticks
  std::int16_t subdivisions;
  std::int16_t mediumInterval;
};

inline constexpr std::size_t kRulerTickSteps = 76;
extern const std::array<RulerTickStep, kRulerTickSteps> RulerTickStepTable;

// What two rulers share to show the same zoom.
struct RulerState {
  Fixed zoom = FixedOne;
  Fixed inverse = FixedOne;
  std::int16_t inverseShift = 0;
  RulerTickStep tickStep{};
  Fixed minorStep = FixedOne;
  std::int16_t majorSpacing = 0;
};

class Ruler : public Pane {
 public:
  Ruler();
  // The guide handles, the origin marker with its handle and the span
  // marker with its handle go; the guide markers stay with the document.
  ~Ruler() override;

  // RulerCreate.
  void Init(std::uint16_t paneFlags) override;
  // RulerScroll.
  std::int16_t ScrollBy(std::int16_t horizontal, std::int16_t vertical) override;
  // RulerScrollLimits.
  void ComputeScrollRanges() override;
  // DrawRuler with its drawing kinds.
  void Draw(std::int16_t kind, std::int16_t horizontal, std::int16_t vertical) override;
  // RulerLayoutRect: the thickness across, the given rectangle along.
  void Layout(ScreenRect* rect, ScreenPoint* scroll, std::int16_t mode, std::int16_t collapse) override;
  void MouseDown(ScreenPoint point, std::int32_t flags) override;
  void MouseUp(ScreenPoint point, std::int32_t flags) override;
  // "ORGN" and "UNDO".
  std::int32_t Command(std::int32_t code, std::int32_t extra) override;
  void MouseMoved(ScreenPoint point, std::int32_t flags, bool inside) override;
  // RulerContentExtent: -16383 .. 16383 both ways.
  void GetExtent(ScreenRect* out) override;
  std::int16_t VerticalScrollHook() override;
  std::int16_t HorizontalScrollHook() override;
  void Cursor(ScreenPoint point, std::int32_t flags) override;

  // While set the ruler is painted over and ignores the mouse.
  virtual bool Disabled() const { return disabled; }
  // The drawing itself, without the drawing kinds.
  void DrawWhole();

  RulerOwner* owner = nullptr;
  const ViewGeometry* view = nullptr;
  DynamicArray ticks{0, sizeof(RulerTick), 16};
  DynamicArray guideHandles{0, sizeof(RulerMarkerHandle*), 4};  // owned handles
  RulerMarkerHandle originHandle{};  // on the ruler's own origin marker
  RulerMarkerHandle* spanHandle = nullptr;  // with its marker, the ruler's
  RulerMarkerHandle* pressedHandle = nullptr;
  UnitsFormat units{};
  RulerTickStep tickStep{};
  Fixed minorStep = FixedOne;
  Fixed origin = 0;  // the model value at pixel 0
  Fixed zero = 0;
  Fixed dragStartValue = 0;
  Fixed zoom = FixedOne;  // pixels per model unit
  Fixed inverse = FixedOne;  // model units per pixel, times 2^inverseShift
  std::int16_t inverseShift = 0;
  Fixed baseValue = 0;  // the last major tick before pixel 0
  std::int16_t basePixel = 0;
  std::int32_t originPixel = 0;
  std::int16_t majorSpacing = kMaxMajorSpacing;
  std::int16_t rulerLength = 0;
  std::int16_t pageStep = 1;
  Fixed unitsPerScroll = FixedOne;
  Fixed scrollPerUnit = FixedOne;
  RGBColor markerColor{0, 0, 0};
  RGBColor backColor{0xFFFF, 0xFFFF, 0xFFFF};
  std::int16_t cursorTick = 0;
  std::int16_t pressPixel = 0;
  std::int16_t dragPixel = 0;
  std::uint8_t displayFlags = kRulerShowTicks;
  std::uint8_t snapping = 0;
  std::uint8_t cursorTickState = 2;  // 1 drawn, 2 not drawn
  std::int16_t orientation = kRulerHorizontal;
  std::uint8_t axis = 1;
  std::uint8_t direction = kRulerNormal;
  std::int16_t thickness = 0;
  bool dragging = false;
  bool disabled = false;
  bool dragWithCtrl = false;
  // Where the grabbed handle was at the press, and the press along the
  // ruler (snapped).
  std::int16_t pressScreen = 0, pressSecondScreen = 0;
  std::int16_t pressAlong = 0;

  // The marker strip during a drag, the grabbed handle shown at a pixel.
  void TrackToPixel(std::int16_t pixel);
};

// Construction and state.
double SetRulerZoom(Ruler& ruler, double zoom);
inline double RulerZoom(const Ruler& ruler) { return FixedToDouble(ruler.zoom); }
RulerState GetRulerState(const Ruler& ruler);
void SetRulerState(Ruler& ruler, const RulerState& state);
Fixed SetRulerOrigin(Ruler& ruler, Fixed value);
inline Fixed RulerOrigin(const Ruler& ruler) { return ruler.origin; }
void RulerCentreOn(Ruler& ruler, Fixed value);
void SetRulerZero(Ruler& ruler, Fixed value);
inline Fixed RulerZero(const Ruler& ruler) { return ruler.zero; }
void SetRulerUnits(Ruler& ruler, const UnitsFormat& units);
void SetRulerDisplayFlags(Ruler& ruler, std::uint8_t value, std::int16_t how);
inline std::uint8_t RulerDisplayFlags(const Ruler& ruler) { return ruler.displayFlags; }
void SetRulerOrientation(Ruler& ruler, std::int16_t orientation);
void RulerSetAxis(Ruler& ruler, std::uint8_t axis);
inline void RulerSetDirection(Ruler& ruler, std::uint8_t direction) { ruler.direction = direction; }
inline void RulerSetOwner(Ruler& ruler, RulerOwner* owner) { ruler.owner = owner; }
inline void RulerSetView(Ruler& ruler, const ViewGeometry* view) { ruler.view = view; }

// Colours and markers.
inline void SetRulerMarkerDefaultColor(Ruler& ruler, RGBColor colour) { ruler.markerColor = colour; }
inline void SetRulerBackColor(Ruler& ruler, RGBColor colour) { ruler.backColor = colour; }
void SetRulerMarkerColors(Ruler& ruler, std::int16_t kind, RGBColor colour);
void SetRulerHandleColor(Ruler& ruler, RGBColor colour);
RGBColor RulerMarkerColorOfKind(const Ruler& ruler, std::int16_t kind);
RulerMarker* RulerMarkerOfKind(const Ruler& ruler, std::int16_t kind);
// Makes the span marker with its handle when there is none; false when
// memory runs out.
bool RulerEnsureSpanMarker(Ruler& ruler);
void SetRulerSpan(Ruler& ruler, Fixed position, Fixed second);
void RulerSpan(const Ruler& ruler, Fixed* position, Fixed* second);
void FreeRulerHandles(Ruler& ruler);
// A handle on one of the document's guide markers; false when memory runs
// out.
bool AddRulerGuideMarker(Ruler& ruler, RulerMarker* marker);

// Conversions.
std::int16_t RulerValueToPixel(const Ruler& ruler, Fixed value, bool relative);
Fixed RulerPixelToValue(const Ruler& ruler, std::int16_t pixel, bool relative);
std::int16_t RulerValueToScroll(const Ruler& ruler, Fixed value);
Fixed RulerScrollToValue(const Ruler& ruler, std::int16_t position);

// Ticks, snapping and the cursor tick.
void BuildRulerTicks(Ruler& ruler);
Fixed SnapRulerPosition(Ruler& ruler, std::int16_t* pixel);
Fixed MoveRulerCursorTick(Ruler& ruler, std::int16_t* pixel, std::int16_t show);

// Geometry of the pane.
std::int16_t RulerPaneLength(const Ruler& ruler);
// The smaller of the pane's length and the ruler length.
std::int16_t RulerEnd(const Ruler& ruler);
ScreenRect RulerEndBoxRect(const Ruler& ruler);
std::uint8_t HitTestMarkerPixel(const RulerMarkerHandle& handle, std::int16_t pixel);
RulerMarkerHandle* RulerHandleAtPoint(Ruler& ruler, ScreenPoint point);

// The drag of the pressed handle by phase (kTrackPress .. kTrackOutside).
void RulerTrackMarker(Ruler& ruler, ScreenPoint point, std::int16_t phase);

}  // namespace qc
