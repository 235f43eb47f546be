// The plan view's selection rule: one selection for every View window of a
// document, kept inside one room so that a drag acts on objects of one
// container.
#include "editing/plan_view.h"
#include "editing/plan_view_edits.h"
#include "framework/show_alert.h"
#include "framework/typed_array.h"
#include "model/edits/editable_object.h"

namespace qc {
namespace {

void HandlesInViews(PlanView& view, ModelObject* object) {
  if (view.editWindow != nullptr) view.editWindow->DrawHandlesInViews(object);
}

void EmptySelection(PlanView& view) {
  DynamicArray& selection = *view.selection;
  if (selection.ArrayCount() == 0) return;
  // Handles are inverting: drawing them again while still selected takes
  // them away.
  HandlesInViews(view, nullptr);
  for (std::int32_t i = 0; i < selection.ArrayCount(); ++i)
    if (EditableObject* object = AsEditable(PointerAt<ModelObject>(&selection, i))) SetHitPart(*object, kHitNothing);
  static_cast<void>(selection.ArraySetCount(0));
}

// The trace root goes with any room.
bool SameRoom(const PlanView& view, const ModelObject& a, const ModelObject& b) {
  const ModelObject* roomA = ContainingShape(a);
  const ModelObject* roomB = ContainingShape(b);
  return roomA == roomB || roomA == view.traceRoot || roomB == view.traceRoot;
}

}  // namespace

std::int16_t SelectObject(PlanView& view, ModelObject* model, std::int16_t deselectAll) {
  std::int16_t refused = 0;
  if (view.selection != nullptr) {
    DynamicArray& selection = *view.selection;
    if (deselectAll != 0) EmptySelection(view);
    EditableObject* object = AsEditable(model);
    bool join = object != nullptr && object != view.modelRoot;
    if (object != nullptr && deselectAll == 0) {
      if (const std::int32_t at = selection.ArrayIndexOf(&model); at >= 0) {
        HandlesInViews(view, object);
        SetHitPart(*object, kHitNothing);
        static_cast<void>(selection.ArrayRemoveAt(at));
        join = false;
      } else if (selection.ArrayCount() > 0 && !SameRoom(view, *object, *PointerAt<ModelObject>(&selection, 0))) {
        SetHitPart(*object, kHitNothing);
        ShowAlert(kSeparateRoomsAlert);
        refused = 1;
        join = false;
      }
    }
    if (join && selection.ArrayAppend(&model) >= 0) {
      SetHitPart(*object, kHitWhole);
      HandlesInViews(view, object);
    }
  }
  if (view.editWindow != nullptr) view.editWindow->SetStepReference(nullptr);
  return refused;
}

}  // namespace qc
