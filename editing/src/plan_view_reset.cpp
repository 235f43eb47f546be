// The plan view's commands that clear a transform of the selection, the
// click tools that open an editor, and the pivot of the selection.
#include <algorithm>

#include "editing/commit_pane_edit.h"
#include "editing/model_window.h"
#include "model/edits/view_outlines.h"
#include "plan_view_parts.h"

namespace qc {
namespace {

// Outlines rebuilt with their vertices chosen again.
constexpr std::int16_t kRebuildReselect = 2;
// The 16-bit bounds start beyond every object.
constexpr std::int16_t kBoundsStart = 32767;

// 0 means that the tool opens no editor, which EndCommand tests for.
std::int16_t EditorKindFor(std::int32_t tool) {
  switch (tool) {
    case kToolClick: return kKindSurfaceEditorWindow;
    case kToolLight: return kKindLightingEditorWindow;
    case kToolLightSmall: return kKindTumbleEditorWindow;
    default: return 0;
  }
}

}  // namespace

// Stops at the first target that cannot be added and leaves the group partly filled; the caller
// has to abandon it, as ResetTransforms does.
bool TargetSelection(PlanView& view, UndoGroup& group) {
  for (std::int32_t i = 0; i < view.selection->ArrayCount(); ++i)
    if (AddUndoTarget(group, PointerAt<ModelObject>(view.selection, i), nullptr, kUndoTargetObject) == nullptr)
      return false;
  return true;
}

// Builds one record with the neutral value, makes each selected object its target and commits them
// as one undo step.
void PlanView::ResetTransforms(std::int16_t which) {
  if (HasSelection(*this) == 0) return;
  UndoGroup* group = BeginUndoGroup(kUndoObjects);
  if (group == nullptr) return;
  if (which == kToolRotate) {
    if (MakeUndoRecord(*group, kUndoSetRotation) == nullptr) return;  // zero angles
  } else if (which == kToolSkew) {
    auto* record = AddRecord<ObjectPrismOffsetUndoRecord>(*group, kUndoPrismOffsets);
    if (record == nullptr) return;
    // Zero offsets stand the prism upright again.
    SetUndoPrismOffsets(*record, 0, 0, 0, 0);
  } else if (which == kToolScale) {
    auto* record = AddRecord<ObjectScaleUndoRecord>(*group, kUndoSetScale);
    if (record == nullptr) return;
    // Ones are the neutral scale factors.
    SetUndoSecondVectors(*record, OnesVector3, ZeroVector3);
  } else {
    return;
  }
  if (!TargetSelection(*this, *group)) {
    // Starting an empty group discards the half-built one, so that it can't be committed later.
    static_cast<void>(BeginUndoGroup(kUndoEmpty));
    return;
  }
  // A failed commit returns before outlines or windows are touched.
  if (CommitPaneEdit(*group) != 0) return;
  for (std::int32_t i = 0; i < selection->ArrayCount(); ++i) {
    EditableObject* object = EditableAt(selection, i);
    if (object == nullptr) continue;
    SetHitPart(*object, kHitWhole);
    // The outlines were built from the old transform and have to follow the commit.
    RebuildObjectOutlines(*object, kRebuildReselect);
    if (which != kToolRotate) TellObjectChanged(*this, object, kCodeGeometryChanged);
  }
  // Sent once after the loop, when the objects' outlines are up to date.
  NotifyWindow(*this, kNotifyEdited, kCodeEditDone);
}

void PlanView::EndCommand() {
  // Read before the base class ends the command. A group, or an object without a hit index, opens
  // nothing.
  EditableObject* first = actionObjects->ArrayCount() > 0 ? EditableAt(actionObjects.get(), 0) : nullptr;
  const std::int16_t kind = EditorKindFor(tool);
  if (first != nullptr && !IsGroup(*first) && HitIndex(*first) != -1 && kind != 0 && editWindow != nullptr)
    editWindow->OpenSubjectWindow(first, HitIndex(*first), kind);
  DrawingView::EndCommand();
}

FixedPoint PlanView::DefaultPivot(Fixed* depth) {
  if (HasSelection(*this) == 0) return DrawingView::DefaultPivot(depth);
  // The box starts inside out, so the first object's bounds replace both corners.
  ShortVector3 low{kBoundsStart, kBoundsStart, kBoundsStart};
  ShortVector3 high{-kBoundsStart, -kBoundsStart, -kBoundsStart};
  for (std::int32_t i = 0; i < selection->ArrayCount(); ++i) {
    const ShortBox& box = PointerAt<ModelObject>(selection, i)->worldBounds;
    low = {std::min(low.x, box.min.x), std::min(low.y, box.min.y), std::min(low.z, box.min.z)};
    high = {std::max(high.x, box.max.x), std::max(high.y, box.max.y), std::max(high.z, box.max.z)};
  }
  // The difference is taken as int and does not overflow 16 bits: -30000 and 30000 differ by
  // 60000, half is 30000, and the middle is 0. Odd sums round down, so 3 and 6 give 4.
  const auto middle = [](std::int16_t a, std::int16_t b) { return static_cast<std::int16_t>(a + ((b - a) >> 1)); };
  const ShortVector3 centre{middle(low.x, high.x), middle(low.y, high.y), middle(low.z, high.z)};
  // The middle is found in model space and then projected, so the pivot is the centre of the joint
  // box and not an average of the objects' centres.
  const ShortVector3 seen = ProjectPoint2D(geometry, kModelToView, centre);
  // Whole units become 16.16: 12 is stored as 786432.
  if (depth != nullptr) *depth = static_cast<Fixed>(seen.z) << 16;
  return {static_cast<Fixed>(seen.x) << 16, static_cast<Fixed>(seen.y) << 16};
}

}  // namespace qc
