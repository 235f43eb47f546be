// What the plan view's gesture and edit files share.
#pragma once

#include <cstdint>

#include "editing/plan_view.h"
#include "editing/plan_view_edits.h"
#include "framework/short_types.h"
#include "framework/typed_array.h"
#include "model/edits/editable_object.h"
#include "model/undo/object_undo_records.h"
#include "model/undo/undo_group.h"

namespace qc {

// ComputeDrag's phases.
inline constexpr std::int16_t kDragPhaseMove = 0;
inline constexpr std::int16_t kDragPhaseStart = 2;
inline constexpr std::int16_t kDragPhaseForced = 3;
inline constexpr std::int16_t kDragPhaseEnd = 4;

// A pane point in the view units of the outlines.
inline LongPoint ViewUnits(const PlanView& view, ScreenPoint point) {
  return {point.x + view.originPixels.x, point.y + view.originPixels.y};
}

inline EditableObject* EditableAt(const DynamicArray* list, std::int32_t index) {
  return AsEditable(PointerAt<ModelObject>(list, index));
}

inline FixedPoint OutlineModelPointAt(const PlanView& view, std::int32_t index) {
  if (index >= view.outlineModelPoints->ArrayCount()) return {0, 0};
  return *static_cast<const FixedPoint*>(view.outlineModelPoints->ArrayElementAddress(index));
}

inline void NotifyWindow(PlanView& view, std::int16_t kind, std::int16_t code) {
  if (view.owner != nullptr) view.owner->Message(kind, code, 0);
}

inline void TellObjectChanged(PlanView& view, ModelObject* object, std::int16_t how) {
  if (view.editWindow != nullptr) view.editWindow->EditedObject(object, how);
}

// A record of the group's template, as the class its code has.
template <typename Record>
Record* AddRecord(UndoGroup& group, std::int16_t code) {
  return static_cast<Record*>(MakeUndoRecord(group, code));
}

// Every selected object a target of the group; false when memory ran out.
bool TargetSelection(PlanView& view, UndoGroup& group);

}  // namespace qc
