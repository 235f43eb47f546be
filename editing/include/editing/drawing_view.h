// The base of the two-dimensional editing panes: on the scaled view it keeps
// a view geometry in step with the zoom and the origin, routes press, move
// and release by the window's tool to one of three trackers (creation,
// handles, rotation), applies the Shift constraints, keeps the outline
// being drawn, answers the drawing views' commands, and hands finished
// gestures to a protocol that the derived panes turn into edits.
#pragma once

#include <cstdint>
#include <memory>

#include "editing/measurement_pane.h"
#include "editing/scaled_view.h"
#include "editing/tool_palettes.h"  // kToolSkew, kToolScale
#include "framework/dynamic_array.h"
#include "geometry/view_geometry.h"

namespace qc {

class PreferenceSet;
class GraphicsPort;
class RulerMarker;
class Stream;

// Tools (characters of the program's font).
inline constexpr std::int16_t kToolPolygon = '#';
inline constexpr std::int16_t kToolRectangle = '2';
inline constexpr std::int16_t kToolOutline = '5';
inline constexpr std::int16_t kToolPointer = '8';
inline constexpr std::int16_t kToolHandle9 = '9';
inline constexpr std::int16_t kToolClick = '=';
inline constexpr std::int16_t kToolQuery = '?';
inline constexpr std::int16_t kToolHand = 'A';
inline constexpr std::int16_t kToolC = 'C';
inline constexpr std::int16_t kToolRotate = 'I';
inline constexpr std::int16_t kToolLight = 'J';
inline constexpr std::int16_t kToolLine = 'K';
inline constexpr std::int16_t kToolMeasure = 'U';
inline constexpr std::int16_t kToolZoomRect = '[';
inline constexpr std::int16_t kToolZoomOut = '\\';
inline constexpr std::int16_t kToolZoomIn = ']';
inline constexpr std::int16_t kToolEdge = 'e';
inline constexpr std::int16_t kToolLightSmall = 'j';
inline constexpr std::int16_t kToolHandle138 = 138;
inline constexpr std::int16_t kToolHandle10 = 10;
inline constexpr std::int16_t kToolHandle11 = 11;
inline constexpr std::int16_t kToolAt = '@';

// Drag modes.
inline constexpr std::int16_t kDragIdle = 0;
inline constexpr std::int16_t kDragPressed = 1;
inline constexpr std::int16_t kDragMarquee = 2;
inline constexpr std::int16_t kDragActive = 3;

// Mouse flags of the drawing views.
inline constexpr std::int32_t kFlagShift = 0x4;
inline constexpr std::int32_t kFlagCtrl = 0x8;

// Tracking flags.
inline constexpr std::uint8_t kPivotShown = 0x01;
inline constexpr std::uint8_t kPointerMoved = 0x02;

// PressHit's answer that ends the gesture.
inline constexpr std::int16_t kHitRefused = 128;

// The alert sound of refused commands and outlines.
inline constexpr std::int16_t kRefusalSound = 1;


// What a drawing pane asks of its window (the model window fills it).
class DrawingViewWindow {
 public:
  virtual ~DrawingViewWindow() = default;
  virtual std::int16_t Tool() = 0;
  // Swaps tools: mode 2, or 3 with Ctrl.
  virtual void ToolClick(std::int32_t flags, std::int16_t mode) = 0;
  // The model point of a pane point through the rulers (snapped); the
  // angle (whole degrees in the integer part) may be rounded in place.
  virtual FixedPoint TrackPointer(ScreenPoint point, Fixed* angle) = 0;
  virtual void PointerLeft() = 0;
  virtual void SetMeasureLayout(const MeasureLayout& layout) = 0;
  virtual std::int16_t WindowKind() = 0;
  virtual std::int16_t PolygonSides() = 0;
  virtual RGBColor SwatchColor() = 0;
  virtual void SetZoomKeepingCentre(double zoom) = 0;
  virtual void Message(std::int16_t kind, std::int16_t code, std::int16_t extra) = 0;
  // The origin passed through the rulers, which may replace it.
  virtual FixedPoint PassOrigin(FixedPoint origin) = 0;
  virtual void ViewDrawn() = 0;
  // The model area the bars scroll over, y upward.
  virtual ScreenRect ScrollLimits() = 0;
  virtual void OpenLightingEditor() = 0;
  virtual PreferenceSet* Preferences() = 0;
  // The document's marker picture (0 to 3, 16 x 16, inverted with
  // SRCINVERT), or none.
  virtual GraphicsPort* MarkerPicture(std::int16_t index) = 0;
  // The rectangle of a pane kind in the window.
  virtual void PaneRect(ScreenRect* rect, std::int16_t kind) = 0;
};

// Pane kinds the drawing panes ask their window for.
inline constexpr std::int16_t kPaneKindDrawing = 4;
inline constexpr std::int16_t kPaneKindFiller = 41;

// The corner pane beside the drawing pane: erased, placed by its partner.
class FillerPane : public Pane {
 public:
  void Draw(std::int16_t kind, std::int16_t horizontal, std::int16_t vertical) override;
  void Layout(ScreenRect* rect, ScreenPoint* scroll, std::int16_t mode, std::int16_t collapse) override;

  DrawingViewWindow* partner = nullptr;
};
inline void SetPanePartner(FillerPane& pane, DrawingViewWindow* partner) { pane.partner = partner; }

// A ruler's entry: a line is drawn at the position (pixels) of kind 0.
struct RulerEntry {
  std::int16_t kind;
  std::int16_t word;
  std::int16_t position;
  std::int16_t index;  // a marker's guide index
};

class DrawingView : public ScaledView {
 public:
  DrawingView();
  ~DrawingView() override;

  void Init(std::uint16_t paneFlags) override;
  void Layout(ScreenRect* rect, ScreenPoint* scroll, std::int16_t mode, std::int16_t collapse) override;
  void Draw(std::int16_t kind, std::int16_t horizontal, std::int16_t vertical) override;
  void MouseDown(ScreenPoint point, std::int32_t flags) override;
  void MouseUp(ScreenPoint point, std::int32_t flags) override;
  void MouseMoved(ScreenPoint point, std::int32_t flags, bool inside) override;
  std::int16_t Key(std::uint16_t key, std::int32_t flags) override;
  std::int32_t Command(std::int32_t code, std::int32_t flags) override;
  void UpdateScrollLimits() override;
  void SetZoom(double zoom) override;

  virtual void DrawContents(std::int16_t kind);
  virtual FixedPoint ConstrainDrag(ScreenPoint point, std::int32_t flags);

  // The protocol of the derived panes.
  virtual void ComputeDrag(ScreenPoint point, std::int32_t flags, std::int16_t phase);
  virtual std::int16_t PressHit(ScreenPoint point, std::int32_t flags);
  virtual std::int16_t DrawDragFeedback(std::int32_t flags);
  virtual void FinishDrag(std::int32_t flags);
  virtual std::int16_t EditCommand(std::int32_t code, std::int32_t flags);
  virtual void FinishCreation(ScreenPoint point, std::int32_t flags);
  virtual void GroupSelection(std::int16_t group);
  virtual void SelectAll(std::int16_t select);
  virtual void MarqueeSelect(const ScreenRect& rect, std::int32_t flags);
  virtual void SetSelectionColor(RGBColor colour);
  virtual void SetSelectionOpacity(std::uint16_t opacity);
  virtual void SetSelectionSides(std::int16_t count, std::int16_t sides);
  virtual void HandTool(ScreenPoint point, std::int32_t flags, std::int16_t phase);
  virtual void EndCommand();
  virtual void ResetTransforms(std::int16_t tool);
  virtual void HideOrLock(std::int16_t which, std::int32_t flags, std::int16_t on);
  virtual FixedPoint DefaultPivot(Fixed* depth);
  virtual void SetSelectionTexture(void* texture);
  virtual std::int16_t SelectItem(void* item, std::int16_t part, std::int32_t flags);
  // Writes the pane's selection to the stream or reads it back, by the
  // stream's mode; the status.
  virtual std::int16_t ClipboardStream(Stream& stream);
  virtual std::int16_t LayerChanged(std::int16_t change, void* layer);

  DrawingViewWindow* owner = nullptr;
  ViewGeometry geometry{};
  DynamicArray* selection = nullptr;  // the document's, not owned
  std::unique_ptr<DynamicArray> actionObjects;
  std::unique_ptr<DynamicArray> outlineScreenPoints;  // LongPoint: pane point plus origin pixels
  std::unique_ptr<DynamicArray> outlineModelPoints;   // FixedPoint
  const DynamicArray* rulerEntriesH = nullptr;  // RulerEntry
  const DynamicArray* rulerEntriesV = nullptr;
  const DynamicArray* guidesV = nullptr;  // a ruler's guide handles (RulerMarkerHandle pointers)
  const DynamicArray* guidesH = nullptr;
  const RulerMarker* activeH = nullptr;
  const RulerMarker* activeV = nullptr;
  FixedVector3 anchors[3]{};
  FixedPoint scaleFactors{FixedOne, FixedOne};
  FixedPoint previousFactors{FixedOne, FixedOne};
  Fixed angle = 0;
  Fixed previousAngle = 0;
  Fixed angleExtra = 0;
  std::int32_t tool = kToolPointer;
  std::int16_t dragMode = kDragIdle;
  std::int16_t forceDrag = 0;
  std::int32_t mouseFlags = 0;
  std::int32_t feedbackFlags = 0;
  std::int32_t pressTime = 0;
  std::uint8_t axisLock = 0;
  RGBColor guideColor{0, 0, 0};
  RGBColor secondColor{0, 0, 0};
  std::uint8_t displayFlags = 1;
  std::uint8_t trackingFlags = 0;
  std::uint8_t coordinateMode = 0;
  std::int16_t windowKind = 0;
  bool pointerInside = false;
};

// Display flags.
inline constexpr std::uint8_t kShowRulerLines = 1;
inline constexpr std::uint8_t kShowGuideLines = 2;
inline constexpr std::uint8_t kShowActiveMarkers = 4;

// The pane's window; with the window's geometry (the template its document
// made for it) the pane's geometry takes its view type and view index.
void AttachDrawingView(DrawingView& view, DrawingViewWindow* owner, const ViewGeometry* windowGeometry = nullptr);
void RecordOutlinePoint(DrawingView& view, FixedPoint model, ScreenPoint screen, bool add);
std::int16_t HasSelection(const DrawingView& view);
// What SelectionStateFlags ORs over the selected objects.
inline constexpr std::int32_t kSelectedPlainPrism = 0x1;
inline constexpr std::int32_t kSelectedForm23 = 0x2;
inline constexpr std::int32_t kSelectedForm45 = 0x4;
inline constexpr std::int32_t kSelectedOpaque = 0x10;
inline constexpr std::int32_t kSelectedTranslucent = 0x20;
inline constexpr std::int32_t kSelectedTransparent = 0x40;
inline constexpr std::int32_t kSelectedRotated = 0x100;
inline constexpr std::int32_t kSelectedScaled = 0x200;
inline constexpr std::int32_t kSelectedPrismParameters = 0x400;
inline constexpr std::int32_t kSelectedVariant1 = 0x1000;
inline constexpr std::int32_t kSelectedVariant2 = 0x2000;
inline constexpr std::int32_t kSelectedOnView3 = 0x8000;
inline constexpr std::int32_t kSelectedGroup = 0x10000;
inline constexpr std::int32_t kSelectedSeveral = 0x20000;
std::int32_t SelectionStateFlags(const DrawingView& view);
void ClearDrawingFeedback(DrawingView& view);
// 16-bit whole model units of a pane rectangle.
ScreenRect ScreenRectToModel(const DrawingView& view, const ScreenRect& r);
void DrawPolylineInProgress(DrawingView& view);
void DrawRulerLines(DrawingView& view);

// What the window hands down from its rulers and preferences; nothing is
// redrawn.
inline void SetDrawingMarkers(DrawingView& view, const DynamicArray* horizontal, const DynamicArray* vertical) {
  view.rulerEntriesH = horizontal;
  view.rulerEntriesV = vertical;
}
inline void SetDrawingMarkerRanges(DrawingView& view, const DynamicArray* verticalGuides, const RulerMarker* activeH,
                                   const DynamicArray* horizontalGuides, const RulerMarker* activeV) {
  view.guidesV = verticalGuides;
  view.activeH = activeH;
  view.guidesH = horizontalGuides;
  view.activeV = activeV;
}
inline void SetDrawingDisplayFlags(DrawingView& view, std::uint8_t flags) { view.displayFlags = flags; }
inline void SetDrawingMode(DrawingView& view, std::uint8_t mode) { view.coordinateMode = mode; }
inline void SetDrawingColor(DrawingView& view, RGBColor colour) { view.guideColor = colour; }
inline void SetDrawingColor2(DrawingView& view, RGBColor colour) { view.secondColor = colour; }

// The guide line a ruler draws across the pane while a marker is dragged:
// orientation kCursorLineVertical at x = position, else horizontal at
// y = position. Style 1 draws the line; styles 0 and 2 to 4 invert the
// pixels under it, so that drawing it twice takes it away; higher styles
// draw nothing.
inline constexpr std::int16_t kCursorLineVertical = 1;
inline constexpr std::int16_t kCursorLineDrawn = 1;
inline constexpr std::int16_t kCursorLineLastStyle = 4;
void DrawCursorLine(DrawingView& view, std::int16_t position, std::int16_t orientation, std::int16_t style);
// Snapshot kind 10 writes the pane as a picture of the snapshot settings'
// frame size in 8 bits per pixel with the installed picture writer: its
// answer, or -1 without an offscreen or a writer; other kinds write nothing.
[[nodiscard]] std::int16_t SnapshotDrawingView(DrawingView& view, Stream& target, std::int16_t kind);

// The trackers and what they use.
void SetUpTracking(DrawingView& view, std::int16_t mode);
MeasureLayout SelectMeasureLayout(DrawingView& view, std::int16_t mode);
void TrackCreation(DrawingView& view, ScreenPoint point, std::int32_t flags, std::int16_t phase);
void TrackHandles(DrawingView& view, ScreenPoint point, std::int32_t flags, std::int16_t phase);
void TrackRotation(DrawingView& view, ScreenPoint point, std::int32_t flags, std::int16_t phase);
void RefreshFeedback(DrawingView& view, std::int16_t mode);
void DragFeedback(DrawingView& view, ScreenPoint point, std::int32_t flags, std::int16_t mode);
void DrawPivotIcon(DrawingView& view);
FixedPoint ScaleFactorsFromPoints(ScreenPoint c, ScreenPoint p, ScreenPoint o, bool uniform);
// The side counts a polygon may have.
inline constexpr std::int16_t kMinSides = 3;
inline constexpr std::int16_t kMaxSides = 32;
std::int16_t ClampSides(std::int32_t sides);

// The commands.
std::int32_t DrawingViewCommand(DrawingView& view, std::int32_t code, std::int32_t flags);

}  // namespace qc
