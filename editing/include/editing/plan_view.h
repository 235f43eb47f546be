// The pane of every View window: the model seen along one axis, drawn as
// outlines of the trace layers' objects and the model, the selection's
// handles and the walk observer's marker, scrolled over the model's extent
// and first centred on the document's home position.
#pragma once

#include <cstdint>

#include "editing/drawing_view.h"
#include "geometry/view_geometry.h"

namespace qc {

class EditableObject;
class ModelObject;
class PlanEditWindow;
class PlanViewObserver;
struct WindowContextBlock;

// The message a plan view sends its window after its scale changed.
inline constexpr std::int16_t kPlanViewScaleKind = 7;
inline constexpr std::int16_t kPlanViewScaleCode = 1024;

// What a plan view asks of its View window beyond the drawing view's.
class PlanViewWindow {
 public:
  // The document's model extent, in model coordinates.
  virtual void ViewWindowModelExtent(FixedVector3& min, FixedVector3& max) = 0;

 protected:
  ~PlanViewWindow() = default;
};

class PlanView : public DrawingView {
 public:
  // InitPlanView: the home point zero.
  void Init(std::uint16_t paneFlags) override;
  // DestroyPlanView: the outlines of both roots for this view go.
  void Destroy() override;
  // PlanViewResize: with the first layout centred on the PDEF home.
  void Layout(ScreenRect* rect, ScreenPoint* scroll, std::int16_t mode, std::int16_t collapse) override;
  // PlanViewLimits: the model extent in view coordinates.
  void UpdateScrollLimits() override;
  // PlanViewScaleChanged.
  void ScaleChanged() override;
  // DrawPlanViewContents.
  void DrawContents(std::int16_t kind) override;
  // PlanViewMouseDown: the face-link tool starts from the model root and
  // settles its target at once.
  void MouseDown(ScreenPoint point, std::int32_t flags) override;

  // The gestures: what a press grabs, what a drag shows, and the one undo
  // group a finished drag makes.
  std::int16_t PressHit(ScreenPoint point, std::int32_t flags) override;
  void ComputeDrag(ScreenPoint point, std::int32_t flags, std::int16_t phase) override;
  std::int16_t DrawDragFeedback(std::int32_t flags) override;
  void FinishDrag(std::int32_t flags) override;
  // Rotation ('I'), offsets (139) or scale (140) of the selection cleared.
  void ResetTransforms(std::int16_t tool) override;
  // The click tools open the editor of the object's face.
  void EndCommand() override;
  // The centre of the selection's bounds in view coordinates.
  FixedPoint DefaultPivot(Fixed* depth) override;

  // Creation and the edits of the whole selection.
  void FinishCreation(ScreenPoint point, std::int32_t flags) override;
  void SetSelectionColor(RGBColor colour) override;
  void SetSelectionOpacity(std::uint16_t opacity) override;
  // The texture is a TextureEntry.
  void SetSelectionTexture(void* texture) override;
  void SetSelectionSides(std::int16_t count, std::int16_t sides) override;
  void HideOrLock(std::int16_t which, std::int32_t flags, std::int16_t on) override;

  PlanViewWindow* viewWindow = nullptr;
  // The same window's side that the edits ask, when it has one.
  PlanEditWindow* editWindow = nullptr;
  PlanViewObserver* observer = nullptr;  // the document's
  EditableObject* modelRoot = nullptr;
  EditableObject* traceRoot = nullptr;
  // The shape the last press landed in; the model root when none.
  EditableObject* currentContainer = nullptr;
  // The children of the container the last press landed in (ContainingShape
  // of the hit), searched for drop and link targets.
  const DynamicArray* containerChildren = nullptr;
  // The tool in use before a drag on the observer marker took its tool.
  std::int16_t previousTool = 0;
  FixedVector3 home{0, 0, 0};
};

// AttachPlanView: the roots, the selection and the observer from the
// window's context block, each root's outlines for this view.
void AttachPlanView(PlanView& view, DrawingViewWindow* owner, PlanViewWindow* window,
                    const WindowContextBlock& context);
// Draws one object with its handles (when selected) between the observer's
// marker taken away and put back.
void DrawObjectInPlanView(PlanView& view, ModelObject* object);
// The handles of the object, or of every selected object for none; drawn
// inverting, so a second call takes them away.
void DrawPlanViewHandles(PlanView& view, ModelObject* object);
void RedrawPlanViewObserver(PlanView& view);
// An object whose features changed, drawn again without its handles; each
// of its features first gets its outline for this view.
void RedrawFeatureOwner(PlanView& view, ModelObject* owner);
inline void SetPlanViewHome(PlanView& view, const FixedVector3& home) { view.home = home; }
inline std::int16_t PlanViewDepthAxis(const PlanView& view) { return ViewDepthAxis(view.geometry); }

}  // namespace qc
