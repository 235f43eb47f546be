// ViewWindow: the content of the orthographic View windows (Top, Bottom,
// Front, Back, Right, Left). A model window whose drawing pane is a plan
// view, with the View windows' palettes, the depth ruler that all View
// windows of a document share in the Depth window (the active one drives
// it), a lazily refreshed copy of PDEF's depth box, its title by view type,
// and the filter between its panes' messages and the document.
#pragma once

#include <cstdint>

#include "editing/model_window.h"
#include "editing/plan_view.h"
#include "editing/plan_view_edits.h"
#include "editing/view_window_requests.h"

namespace qc {

class ViewRuler;

// The View windows' own shared pane kinds.
inline constexpr std::int16_t kPaneKindMainTools = 13;
inline constexpr std::int16_t kPaneKindDepthRuler = 29;
inline constexpr std::int16_t kPaneKindDepthCorner = 30;

// Flags of ViewWindowUpdateRulers: which rulers (1 the window's two, 2 the
// depth ruler) and what of them (4 the span, 8 the zero, 0x10 the guides).
inline constexpr std::int16_t kUpdateWindowRulers = 0x1;
inline constexpr std::int16_t kUpdateDepthRuler = 0x2;
inline constexpr std::int16_t kUpdateSpans = 0x4;
inline constexpr std::int16_t kUpdateZeros = 0x8;
inline constexpr std::int16_t kUpdateGuides = 0x10;

class ViewWindow : public ModelWindow, public ViewWindowRequests, public PlanViewWindow, public PlanEditWindow {
 public:
  void Init(Document* owner) override;
  // The depth ruler stays with the document, owned by no window until the
  // document hands it over.
  void Destroy() override;
  // ViewWindowActivate.
  void ChangeState(std::int16_t code) override;
  // ViewWindowCreatePane: kinds 13, 14, 37, 29 and 30.
  Streamable* CreatePane(WindowContent* requester, std::int16_t kind) override;
  // Kind 1024: the window's content rectangle on the screen.
  void PaneRect(ScreenRect* rect, std::int16_t kind) override;
  std::int16_t ShowsObject(ModelObject*) override { return 1; }
  // ViewWindowToolCommand.
  void ToolCommand(std::int16_t character, std::int32_t flags, std::int16_t use) override;
  // ViewWindowMessage and ViewWindowNotify.
  void Message(Streamable* sender, std::int16_t kind, std::int16_t code, std::int16_t extra) override;
  using ModelWindow::Message;
  void Notify(Streamable* sender, std::int16_t kind, std::int16_t code, std::int16_t extra) override;
  void ApplyPreferences(PreferenceSet* preferences, std::int16_t force) override;
  // The view type's name and "View"; the text is not used.
  void SetTitle(const char* text) override;
  // Keeps the model point at the pane's centre; the same type changes
  // nothing.
  void ChangeViewType(std::int16_t viewType) override;
  void AlignRulers() override;
  void SetWindowScale(double scale, std::int16_t keep) override;
  DrawingView* MakeDrawingPane() override;
  // The span's double click: the selection takes the depth range.
  void RulerToPlanView(std::int16_t axis) override { ApplyDepthRange(Plan(), axis); }

  // What the depth ruler asks of its window.
  void DepthExtent(ScreenRect* extent) override;

  // What the document asks of each View window.
  void ViewWindowDrawRequest(std::int16_t value, std::int16_t code, ModelObject* object) override;
  void ViewWindowRefreshObject(ModelObject* object) override;
  void ViewWindowDrawHandles(ModelObject* object, std::int16_t flag) override;
  // What the plan view asks.
  void ViewWindowModelExtent(FixedVector3& min, FixedVector3& max) override;
  // What the plan view's edits ask.
  void DrawHandlesInViews(ModelObject* object) override;
  void DrawInViews(ModelObject* object) override;
  ModelObject* StepReference() override;
  void SetStepReference(ModelObject* object) override;
  std::int16_t CheckCreationLayer() override { return ModelWindowCheckLayer(*this); }
  LayerListItem* CurrentLayer() override { return ModelWindowCurrentLayer(*this); }
  void ShapeOptions(std::int16_t* profile, std::int16_t* side) override;
  std::uint16_t NewObjectOpacity() override { return ModelWindowButtonMode(*this); }
  RGBColor CurrentColor() override { return ModelWindowColor(*this); }
  void SetCurrentColor(RGBColor colour) override { ModelWindowSetColor(*this, colour); }
  TextureEntry* CurrentTextureEntry() override { return CurrentTexture(); }
  std::int16_t LevelCount() override { return levels; }
  void DepthRange(std::int16_t axis, Fixed* to, Fixed* from) override;
  void UseTool(std::int16_t character, std::int32_t flags) override;
  void EditedObject(ModelObject* object, std::int16_t how) override { ObjectChanged(object, how); }
  void OpenSubjectWindow(ModelObject* object, std::int16_t face, std::int16_t kind) override;

  PlanView& Plan() { return *static_cast<PlanView*>(drawingPane); }

  ViewRuler* depthRuler = nullptr;  // the document's; none after (4, 1024)
  FixedVector3 depthFrom{0, 0, 0};  // PDEF's depth box, copied
  FixedVector3 depthTo{0, 0, 0};
  std::int16_t viewIndex = 0;
  std::uint8_t depthBoxState = 0;  // bit 0: the copy is current

 protected:
  ~ViewWindow() override = default;
};

// The depth box copy along model axis 1 x, 2 y or 3 z, refreshed first
// when it is not current.
void ViewWindowDepthRange(ViewWindow& window, Fixed* to, Fixed* from, std::int16_t axis);
// The copy taken from PDEF when it is not current.
void RefreshDepthBox(ViewWindow& window);
// Top and bottom the larger and smaller depth of the box in the view, in
// whole units; left and right 0.
void ViewWindowDepthExtent(ViewWindow& window, ScreenRect* extent);
// The profile and side of new prisms from the style palette.
void ViewWindowShapeOptions(const ViewWindow& window, std::int16_t* profile, std::int16_t* side);
void ViewWindowUpdateRulers(ViewWindow& window, std::int16_t flags);
// The depth ruler follows this window: its owner, its axis, span and zero.
void ViewWindowTakeDepthRuler(ViewWindow& window);
// The hand-over the document calls when the depth ruler's window closed.
void HandDepthRulerTo(WindowContent& viewWindow);
// The maker of content kind 46.
WindowContent* MakeViewWindow(ModelObject* model, void* subject);

}  // namespace qc
