// ModelWindow: the window content the two-dimensional editors derive from.
// It puts a drawing pane between two rulers and a corner pane, shares the
// document's palette panes (tools, colour swatch, zoom buttons, measurement
// pane, layers palette) and becomes their target while it is active, keeps
// the current tool and the scale, applies the document's preferences to its
// panes, keeps the guide markers of its rulers and asks before the layer
// commands that cannot be taken back.
#pragma once

#include <cstdint>
#include <memory>

#include "documents/window_content.h"
#include "editing/drawing_view.h"
#include "editing/ruler.h"
#include "framework/dynamic_array.h"

namespace qc {

class ColorSwatchPane;
class LayerListItem;
class LayersPalette;
class MeasurementPane;
class PopUpItemList;
class ToolButtonGroup;
class ZoomButtonGroup;

// The document's shared pane kinds an editing window asks for.
inline constexpr std::int16_t kPaneKindToolPopUp = 2;
inline constexpr std::int16_t kPaneKindStylePopUp = 3;
inline constexpr std::int16_t kPaneKindZoomPopUp = 4;
inline constexpr std::int16_t kPaneKindColorSwatch = 7;
inline constexpr std::int16_t kPaneKindMeasurement = 8;
inline constexpr std::int16_t kPaneKindLayers = 9;
inline constexpr std::int16_t kPaneKindHashSubGroup = 10;
inline constexpr std::int16_t kPaneKindZoomGroup = 11;
inline constexpr std::int16_t kPaneKindRotateSubGroup = 37;
inline constexpr std::int16_t kPaneKindASubGroup = 39;
inline constexpr std::int16_t kPaneKindUSubGroup = 40;
// The layout kinds of the rulers.
inline constexpr std::int16_t kPaneKindHorizontalRuler = 1034;
inline constexpr std::int16_t kPaneKindVerticalRuler = 1035;

// Notification codes of the model window.
inline constexpr std::int16_t kCodeDepthOrZoom = 1004;
inline constexpr std::int16_t kCodeToolOrScale = 1011;
inline constexpr std::int16_t kCodeOriginMoved = 1025;
inline constexpr std::int16_t kCodeGuidesChanged = 1034;
inline constexpr std::int16_t kCodeLayerFlagsApply = 1014;
inline constexpr std::int16_t kNotifyRedraw = 5;
inline constexpr std::int16_t kNotifyEdited = 6;
inline constexpr std::int16_t kNotifyWindowState = 7;

// Layer operations of ModelWindowLayerCommand.
inline constexpr std::int16_t kLayerDelete = 4;
inline constexpr std::int16_t kLayerMoveSelection = 5;
inline constexpr std::int16_t kLayerFlagsChanged = 6;

// The polygon tool's side counts and the prisms' levels a window accepts.
inline constexpr std::int16_t kMinLevels = 1;
inline constexpr std::int16_t kMaxLevels = 16;

class ModelWindow : public WindowContent, public DrawingViewWindow, public RulerOwner {
 public:
  // ModelWindowCreate: the shared panes, the guide markers, the corner pane,
  // the rulers and the drawing pane.
  void Init(Document* owner) override;
  // The guide markers go; the shared palettes stay with the document and
  // are left aiming at no window.
  void Destroy() override;
  // ModelWindowActivate.
  void ChangeState(std::int16_t code) override;
  // ModelWindowCreatePane: the shared panes of kinds 2, 3, 4, 7 to 11, 39
  // and 40.
  Streamable* CreatePane(WindowContent* requester, std::int16_t kind) override;
  // ModelWindowPaneRect: the drawing and corner panes beside the rulers,
  // the palettes in the Tools window.
  void PaneRect(ScreenRect* rect, std::int16_t kind) override;
  // 1011 and 1024 the document's; others the drawing pane's window.
  Window* WindowForKind(std::int16_t kind) override;
  // ModelWindowToolCommand.
  void ToolCommand(std::int16_t character, std::int32_t mouseFlags, std::int16_t use) override;
  // ModelWindowButtonMessage: the zoom characters (kind 1011); the derived
  // windows pass the other kinds on.
  void Message(Streamable* sender, std::int16_t kind, std::int16_t code, std::int16_t extra) override;
  // The model was scaled by the factor: the picture keeps its size. 0.
  [[nodiscard]] std::int16_t ScaleBy(double factor) override;
  void SetWindowScale(double scale, std::int16_t keep) override;
  // ModelWindowApplyPreferences: PEDT, PDEF and PUNT.
  void ApplyPreferences(PreferenceSet* preferences, std::int16_t force) override;
  // The drawing pane's snapshot.
  [[nodiscard]] std::int16_t Snapshot(Stream& target, std::int16_t format) override;
  std::int16_t SelectionCount() override;
  // 1 when the clipboard holds a plan view's objects; the stream is left
  // where it was.
  std::int16_t CanPaste(Stream& clipboard) override;
  std::uint32_t SelectionState() override;

  // ModelWindowSetViewType.
  virtual void ChangeViewType(std::int16_t viewType);
  // The rulers measure along the view's axes from the origin.
  virtual void AlignRulers();
  // A zero-filled DrawingView; the derived windows make their own panes.
  virtual DrawingView* MakeDrawingPane();
  // The palette panes into the Tools window.
  virtual void FillToolsWindow();

  // What the drawing pane asks of its window.
  std::int16_t Tool() override;
  void ToolClick(std::int32_t flags, std::int16_t mode) override;
  FixedPoint TrackPointer(ScreenPoint point, Fixed* angle) override;
  void PointerLeft() override;
  void SetMeasureLayout(const MeasureLayout& layout) override;
  std::int16_t WindowKind() override { return kind; }
  std::int16_t PolygonSides() override;
  RGBColor SwatchColor() override;
  void SetZoomKeepingCentre(double zoom) override { SetWindowScale(zoom, 1); }
  void Message(std::int16_t kind, std::int16_t code, std::int16_t extra) override {
    Message(nullptr, kind, code, extra);
  }
  FixedPoint PassOrigin(FixedPoint origin) override;
  void ViewDrawn() override;
  ScreenRect ScrollLimits() override;
  void OpenLightingEditor() override;
  PreferenceSet* Preferences() override { return PreferenceSetOf(); }
  GraphicsPort* MarkerPicture(std::int16_t index) override;

  // What the rulers ask of their window.
  void DrawCursorLine(std::int16_t pixel, std::int16_t orientation, std::int16_t style) override;
  void RulerReport(const MeasurementRecord& record) override;
  void RulerReportEnd() override;
  void MarkerChanged(std::int16_t markerKind, RulerMarker* marker) override;
  void ScrollView(std::int16_t horizontal, std::int16_t vertical) override;
  DynamicArray* GuideMarkers() override { return guideMarkers; }
  RGBColor GuideColor() override;
  Ruler* PartnerRuler(const Ruler& ruler) override;
  std::int16_t OwnerState() override { return state; }
  // The base has no depth ruler: an empty extent.
  void DepthExtent(ScreenRect* extent) override;
  // The plan view takes a span only in the View windows.
  void RulerToPlanView(std::int16_t) override {}
  // The base window's corner is a filler pane that asks for no size check.
  void SizeCheck(ScreenPoint) override {}

  ModelObject* model = nullptr;
  PopUpItemList* zoomPane = nullptr;
  PopUpItemList* stylePane = nullptr;
  PopUpItemList* toolPane = nullptr;
  std::int32_t viewWord = 0;
  MeasurementPane* measurementPane = nullptr;
  LayersPalette* layersPalette = nullptr;
  ZoomButtonGroup* zoomGroup = nullptr;
  ColorSwatchPane* colorSwatch = nullptr;
  ToolButtonGroup* uSubGroup = nullptr;
  ToolButtonGroup* aSubGroup = nullptr;
  ToolButtonGroup* hashSubGroup = nullptr;
  ToolButtonGroup* stylePalette = nullptr;   // the View window's
  ToolButtonGroup* rotateSubGroup = nullptr;  // the View window's
  ViewGeometry* viewGeometry = nullptr;       // the drawing pane's
  DrawingView* drawingPane = nullptr;         // these four the window's Window destroys
  FillerPane* cornerPane = nullptr;
  Ruler* horizontalRuler = nullptr;
  Ruler* verticalRuler = nullptr;
  ToolButtonGroup* mainToolPalette = nullptr;  // requested by the derived window
  // RulerMarker pointers: the window's own, or an array a derived window
  // puts here in its place (not freed then).
  DynamicArray* guideMarkers = nullptr;
  std::int16_t mode = 0;
  std::int16_t tool = 0;
  std::int16_t homeButton = kHomeButton;
  std::int16_t sides = kMinSides;
  std::int16_t levels = kMinLevels;

  // The pointer tool's button of the View windows' palette.
  static constexpr std::int16_t kHomeButton = 2;

 protected:
  ~ModelWindow() override;

 private:
  std::unique_ptr<DynamicArray> ownGuideMarkers_;
  // Until the window's Window takes them, the panes are this content's.
  bool panesInWindow_ = false;
};

std::int16_t ModelWindowTool(const ModelWindow& window);
void ModelWindowSetMode(ModelWindow& window, std::int16_t mode);
double ModelWindowScale(const ModelWindow& window);
LayerListItem* ModelWindowCurrentLayer(const ModelWindow& window);
std::int16_t ModelWindowCheckLayer(const ModelWindow& window);
void ModelWindowSetColor(ModelWindow& window, RGBColor colour);
RGBColor ModelWindowColor(const ModelWindow& window);
// The opacity of new objects from the style palette: 0x8000, 0xFFFF or 0.
std::uint16_t ModelWindowButtonMode(const ModelWindow& window);
std::int16_t ModelWindowPolygonSides(const ModelWindow& window);
void ModelWindowToolClick(ModelWindow& window, std::int32_t flags, std::int16_t mode);
// 1 unless a question was declined.
std::int16_t ModelWindowLayerCommand(ModelWindow& window, LayerListItem* layer, std::int16_t operation,
                                     std::int16_t code);
void ModelWindowMeasureLayout(ModelWindow& window, const MeasureLayout& choice);
// The ruler's report of the pointer (view coordinates) to the measurement
// pane, in model coordinates.
void ModelWindowRulerReport(ModelWindow& window, MeasurementRecord record);
void ModelWindowRulerReportEnd(ModelWindow& window);
FixedPoint ModelWindowTrackPointer(ModelWindow& window, ScreenPoint point, Fixed* angle);
void ModelWindowRulerOrigins(ModelWindow& window);
FixedPoint ModelWindowSetRulerOrigins(ModelWindow& window, Fixed h, Fixed v);
FixedPoint ModelWindowGridSteps(const ModelWindow& window);
void ModelWindowInvalidateRulers(ModelWindow& window);
std::int16_t ModelWindowAutoScroll(ModelWindow& window, ScreenPoint point);
void ModelWindowDrawCursorLine(ModelWindow& window, std::int16_t position, std::int16_t orientation,
                               std::int16_t style);
void ModelWindowSetGuideHandles(ModelWindow& window);
// After a marker drag: kind 1 guide, 2 origin, 3 span.
void ModelWindowMarkerChanged(ModelWindow& window, std::int16_t markerKind, RulerMarker& marker);

// The unit table of the units page: the kind and SI prefix of a unit index
// (an index outside the table gives the inch's).
struct UnitChoice {
  std::int16_t kind;
  std::int16_t prefix;
};
UnitChoice UnitChoiceOf(std::int16_t unitIndex);

}  // namespace qc
