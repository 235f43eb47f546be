// What the plan view's edits ask of their View window: the style buttons,
// colour, layer and depth range of the window, and through the document the
// other View windows, the step reference and the editor windows.
#include "editing/editor_document.h"
#include "editing/view_window.h"
#include "framework/typed_array.h"
#include "model/objects/object_faces.h"
#include "model/surfaces/surface.h"
#include "walk_window/tool_button_group.h"

namespace qc {
namespace {

// The value of a draw request, handed on to every View window unread.
constexpr std::int16_t kDrawRequestValue = 3;

EditorDocument* DocumentOf(ViewWindow& window) { return dynamic_cast<EditorDocument*>(window.supervisor); }

}  // namespace

void ViewWindow::DrawHandlesInViews(ModelObject* object) {
  if (EditorDocument* document = DocumentOf(*this)) document->ForwardToPlanViews(object, 0);
  else DrawPlanViewHandles(Plan(), object);
}

void ViewWindow::DrawInViews(ModelObject* object) { ViewWindowDrawRequest(kDrawRequestValue, kCodeDrawInViews, object); }

ModelObject* ViewWindow::StepReference() {
  const EditorDocument* document = DocumentOf(*this);
  return document != nullptr ? document->SharedObject() : nullptr;
}

void ViewWindow::SetStepReference(ModelObject* object) {
  if (EditorDocument* document = DocumentOf(*this)) document->SetSharedObject(object);
}

void ViewWindow::ShapeOptions(std::int16_t* profile, std::int16_t* side) { ViewWindowShapeOptions(*this, profile, side); }

void ViewWindow::DepthRange(std::int16_t axis, Fixed* to, Fixed* from) { ViewWindowDepthRange(*this, to, from, axis); }

void ViewWindow::UseTool(std::int16_t character, std::int32_t flags) { ToolCommand(character, flags, kToolUsePress); }

void ViewWindow::OpenSubjectWindow(ModelObject* object, std::int16_t face, std::int16_t windowKind) {
  EditorDocument* document = DocumentOf(*this);
  if (document == nullptr || object == nullptr) return;
  // The surface editor edits the face's surface; the other editors the
  // object itself.
  void* subject = object;
  if (windowKind == kKindSurfaceEditorWindow) {
    subject = ObjectSurface(*object, face);  // made on first use
    if (subject == nullptr) return;
  }
  document->FindDocumentWindow(object, FixedFromDouble(ModelWindowScale(*this)), subject, windowKind);
}

}  // namespace qc
