// The plan view's Edit commands: Copy, Cut, Delete, Paste, Duplicate and
// Undo, and where pasted and duplicated objects land. Every change goes
// through the one commit step: a refused one leaves the model, the
// selection and the windows as they were, and frees what never entered the
// model.
#include <algorithm>
#include <vector>

#include "editing/commit_pane_edit.h"
#include "editing/plan_view.h"
#include "editing/plan_view_commands.h"
#include "editing/plan_view_edits.h"
#include "framework/program_clipboard.h"
#include "framework/typed_array.h"
#include "framework/typed_values.h"
#include "model/edits/editable_object.h"
#include "model/edits/object_refiling.h"
#include "model/records/preference_records.h"
#include "model/records/preference_set.h"
#include "model/undo/object_undo_records.h"
#include "model/undo/undo_group.h"

namespace qc {
namespace {

// The lowest depth starts above any a 16-bit model holds.
constexpr Fixed kDepthAbove = 32767 * FixedOne;

using Objects = std::vector<EditableObject*>;

void Tell(PlanView& view, std::int16_t kind, std::int16_t code) {
  if (view.owner != nullptr) view.owner->Message(kind, code, 0);
}

Objects SelectedObjects(const PlanView& view) {
  Objects objects;
  for (std::int32_t i = 0; i < ArrayCountOf(view.selection); ++i)
    if (EditableObject* object = AsEditable(PointerAt<ModelObject>(view.selection, i))) objects.push_back(object);
  return objects;
}

// Moves the selection's objects out of it, drawing nothing.
Objects TakeSelection(PlanView& view) {
  Objects objects = SelectedObjects(view);
  static_cast<void>(view.selection->ArraySetCount(0));  // shrinking an unlocked array cannot fail
  return objects;
}

void Join(PlanView& view, EditableObject* object) {
  ModelObject* model = object;
  SetHitPart(*object, kHitWhole);
  if (view.selection->ArrayAppend(&model) < 0) SetHitPart(*object, kHitNothing);
}

// The selection as it was before a read that failed: each object selected
// again with its handles.
void PutBack(PlanView& view, const Objects& kept) {
  for (EditableObject* object : kept) {
    Join(view, object);
    if (view.editWindow != nullptr) view.editWindow->DrawHandlesInViews(object);
  }
}

// What a failed read left in the selection entered no list: it goes.
void FreeRead(PlanView& view) {
  for (EditableObject* object : TakeSelection(view)) object->Destroy();
}

bool CreationRefused(PlanView& view) { return view.editWindow != nullptr && view.editWindow->CheckCreationLayer() == 0; }

std::int16_t Copy(PlanView& view) {
  Stream* clipboard = ProgramClipboard();
  if (clipboard == nullptr) return 0;
  clipboard->StreamReset(kStreamWrite);
  if (const std::int16_t written = TransferOrCheckTag(*clipboard, kPlanClipboardCode); written != kStreamOk)
    return written;
  return view.ClipboardStream(*clipboard);
}

// Reads the clipboard into the emptied selection: 0 with the objects read,
// else the selection is as kept and nothing read stays.
std::int16_t ReadClipboard(PlanView& view, const Objects& kept) {
  Stream* clipboard = ProgramClipboard();
  std::int16_t status = kClipboardEmpty;
  if (clipboard != nullptr && clipboard->StreamSetMode(kStreamRead) == kStreamOk &&
      clipboard->StreamSeek(0) == kStreamOk) {
    // The leading code only says whose the clipboard is; Paste was offered
    // for it already.
    static_cast<void>(TransferOrCheckTag(*clipboard, kPlanClipboardCode));
    status = view.ClipboardStream(*clipboard);
  }
  if (status != kStreamOk) {
    FreeRead(view);
    PutBack(view, kept);
  }
  return status;
}

std::int16_t Clear(PlanView& view, std::int32_t flags) {
  if (HasSelection(view) == 0) return -1;
  UndoGroup* group = BeginUndoGroup(kUndoObjects);
  if (group == nullptr) return -1;
  auto* remove = static_cast<ObjectUndoRecord*>(MakeUndoRecord(*group, kUndoRemoveObject));
  bool built = remove != nullptr;
  // With Ctrl the object's contents stay in the model.
  if (built && (flags & kFlagCtrl) != 0) SetUndoByte(*remove, 0);
  for (EditableObject* object : SelectedObjects(view))
    built = built && AddUndoTarget(*group, object, nullptr, kUndoTargetObject) != nullptr;
  if (!built) {
    // A group never committed must not be undone.
    static_cast<void>(BeginUndoGroup(kUndoEmpty));
    return -1;
  }
  if (CommitPaneEdit(*group) != 0) return 0;
  SelectObject(view, nullptr, 1);
  if (view.actionObjects != nullptr) static_cast<void>(view.actionObjects->ArraySetCount(0));
  Tell(view, kMessageModel, kCodeEditDone);
  Tell(view, kMessageEdit, kCodeSelectionChanged);
  return 1;
}

std::int16_t Paste(PlanView& view) {
  if (CreationRefused(view)) return 0;
  const Objects kept = SelectedObjects(view);
  SelectObject(view, nullptr, 1);
  if (ReadClipboard(view, kept) != kStreamOk) return 0;
  if (PastePlacement(view) == 0) Tell(view, kMessageEdit, kCodeSelectionLook);
  return 1;
}

std::int16_t Duplicate(PlanView& view) {
  if (CreationRefused(view)) return 0;
  if (const std::int16_t copied = Copy(view); copied < 0) return copied;
  if (HasSelection(view) == 0) return -1;
  ModelObject* step = view.editWindow != nullptr ? view.editWindow->StepReference() : nullptr;
  ModelObject* first = PointerAt<ModelObject>(view.selection, 0);
  const Objects kept = SelectedObjects(view);
  SelectObject(view, nullptr, 1);
  if (ReadClipboard(view, kept) != kStreamOk) return 0;
  std::int16_t placed = 0;
  if (step != nullptr && step->worldPlacement != nullptr && first->worldPlacement != nullptr) {
    // The move from the last source to this one, made again.
    Transform move;
    CopyTransform(move, *first->worldPlacement);
    ApplyInverseTransform(move, *step->worldPlacement);
    placed = DuplicatePlacement(view, &move, first);
  } else {
    placed = DuplicatePlacement(view, nullptr, first);
  }
  if (placed != 0) return 0;
  Tell(view, kMessageEdit, kCodeSelectionLook);
  Tell(view, kMessageEdit, kCodeSelectionChanged);
  if (view.editWindow != nullptr) view.editWindow->SetStepReference(first);
  return 1;
}

// Inverts the objects' group and commits it again, so that a second Undo
// redoes; the selection follows the hit parts the records left.
std::int16_t Undo(PlanView& view) {
  UndoGroup* group = CurrentUndoGroup();
  if (group == nullptr || GetUndoGroupKind(*group) != kUndoObjects) return 0;
  DynamicArray targets(0, sizeof(ModelObject*), 4);
  CollectUndoTargets(*group, kUndoObjects, targets);
  if (InvertUndoGroup(*group) != 0) return 0;
  if (CommitPaneEdit(*group) != 0) return 0;
  for (std::int32_t i = 0; i < targets.ArrayCount(); ++i) {
    ModelObject* model = PointerAt<ModelObject>(&targets, i);
    EditableObject* object = AsEditable(model);
    if (object == nullptr) continue;
    const std::int32_t at = view.selection->ArrayIndexOf(&model);
    if (HitPart(*object) == kHitNothing && at >= 0) static_cast<void>(view.selection->ArrayRemoveAt(at));
    else if (HitPart(*object) != kHitNothing && at < 0) static_cast<void>(view.selection->ArrayAppend(&model));
  }
  Tell(view, kMessageEdit, kCodeEditDone);
  Tell(view, kMessageEdit, kCodeSelectionChanged);
  return 1;
}

// Each pasted or duplicated object onto the current layer and a target of
// the group; the group holds it until it is in the model, so that a
// refused commit frees it. False when the group could not take one (all of
// them freed then).
bool AddPlacedTargets(PlanView& view, UndoGroup& group, const Objects& objects) {
  LayerListItem* layer = view.editWindow != nullptr ? view.editWindow->CurrentLayer() : nullptr;
  constexpr std::int16_t kWithChildren = 1;
  std::size_t added = 0;
  for (; added < objects.size(); ++added) {
    EditableObject* object = objects[added];
    SetObjectLayer(*object, layer, kWithChildren);
    DynamicArray* list = AddUndoTarget(group, object, nullptr, kUndoTargetObject);
    if (list == nullptr) break;
    for (std::int32_t r = 0; r < list->ArrayCount(); ++r)
      if (auto* existence = dynamic_cast<ObjectExistenceUndoRecord*>(PointerAt<UndoRecord>(list, r)))
        existence->ownsTarget = true;
  }
  if (added == objects.size()) return true;
  // Those the group holds go with it; the others here.
  for (std::size_t i = added; i < objects.size(); ++i) objects[i]->Destroy();
  static_cast<void>(BeginUndoGroup(kUndoEmpty));
  return false;
}

ObjectUndoRecord* AddInsertRecord(PlanView& view, UndoGroup& group) {
  auto* insert = static_cast<ObjectUndoRecord*>(MakeUndoRecord(group, kUndoInsertObject));
  if (insert == nullptr) return nullptr;
  SetUndoOwner(*insert, view.modelRoot);
  SetUndoByte(*insert, 0);
  return insert;
}

// The objects committed in: selected and drawn in every View window; a
// refused commit has freed them.
std::int16_t CommitPlaced(PlanView& view, UndoGroup& group, const Objects& objects) {
  if (const std::int16_t failed = CommitPaneEdit(group); failed != 0) return failed;
  for (EditableObject* object : objects) {
    Join(view, object);
    if (view.editWindow != nullptr) view.editWindow->DrawInViews(object);
  }
  Tell(view, kMessageEdit, kCodeObjectsCreated);
  return 0;
}

// Objects no group holds yet are freed, and the group that was being built
// goes: nothing is left to undo.
std::int16_t Abandon(const Objects& objects) {
  for (EditableObject* object : objects) object->Destroy();
  static_cast<void>(BeginUndoGroup(kUndoEmpty));
  return -1;
}

// Frees the objects when no group can be begun for them.
UndoGroup* BeginPlacement(const Objects& objects) {
  UndoGroup* group = BeginUndoGroup(kUndoObjects);
  if (group == nullptr)
    for (EditableObject* object : objects) object->Destroy();
  return group;
}

FixedVector3 DepthBoxFloor(const PlanView& view, Fixed lowest) {
  PreferenceSet* set = view.owner != nullptr ? view.owner->Preferences() : nullptr;
  if (set == nullptr || set->modelDefaults == nullptr) return {0, 0, lowest};
  const FixedVector3 from = ProjectPoint(view.geometry, kModelToView, set->modelDefaults->depthFrom);
  const FixedVector3 to = ProjectPoint(view.geometry, kModelToView, set->modelDefaults->depthTo);
  return {0, 0, std::min(from.z, to.z)};
}

}  // namespace

std::int16_t PastePlacement(PlanView& view) {
  const Objects objects = TakeSelection(view);
  if (objects.empty()) return 0;
  Fixed lowest = kDepthAbove;
  for (EditableObject* object : objects) {
    FixedVector3 min{}, max{};
    ObjectTreeBounds(*object, min, max);
    const FixedVector3 a = ProjectPoint(view.geometry, kModelToView, min);
    const FixedVector3 b = ProjectPoint(view.geometry, kModelToView, max);
    lowest = std::min({lowest, a.z, b.z});
  }
  const Fixed floor = DepthBoxFloor(view, lowest).z;
  const FixedVector3 anchor =
      objects[0]->worldPlacement != nullptr
          ? ProjectPoint(view.geometry, kModelToView, GetTransformTranslation(*objects[0]->worldPlacement))
          : FixedVector3{0, 0, 0};
  const FixedPoint target = KeepPointInView(view, view.centrePoint, true);
  auto* window = dynamic_cast<PlanCommandWindow*>(view.viewWindow);
  const FixedPoint grid = window != nullptr ? window->GridSteps() : FixedPoint{0, 0};
  const FixedPoint along = SnapToGrid({target.x - anchor.x, target.y - anchor.y}, grid.x, grid.y);
  FixedVector3 offset = ProjectPoint(view.geometry, kViewToModel, {along.x, along.y, floor - lowest});

  UndoGroup* group = BeginPlacement(objects);
  if (group == nullptr) return -1;
  auto* move = static_cast<ObjectVectorUndoRecord*>(MakeUndoRecord(*group, kUndoMove));
  if (move != nullptr) {
    SetUndoCount(*move, 0);
    SetUndoVectors(*move, ZeroVector3, offset);
  }
  if (move == nullptr || AddInsertRecord(view, *group) == nullptr) return Abandon(objects);
  if (!AddPlacedTargets(view, *group, objects)) return -1;
  return CommitPlaced(view, *group, objects);
}

std::int16_t DuplicatePlacement(PlanView& view, const Transform* step, ModelObject*) {
  const Objects objects = TakeSelection(view);
  if (objects.empty()) return 0;
  UndoGroup* group = BeginPlacement(objects);
  if (group == nullptr) return -1;
  bool made = AddInsertRecord(view, *group) != nullptr;
  if (made && step != nullptr) {
    for (EditableObject* object : objects) {
      if (object->localPlacement == nullptr) continue;
      Transform placed;
      CopyTransform(placed, *step);
      ApplyTransform(placed, *object->localPlacement);
      CopyTransform(*object->localPlacement, placed);
      object->RebuildChanged();
    }
  } else if (made) {
    // One grid step right and one up in the view's plane.
    auto* window = dynamic_cast<PlanCommandWindow*>(view.viewWindow);
    const FixedPoint grid = window != nullptr ? window->GridSteps() : FixedPoint{0, 0};
    auto* move = static_cast<ObjectVectorUndoRecord*>(MakeUndoRecord(*group, kUndoMove));
    if (move != nullptr) SetUndoVectors(*move, ZeroVector3, ProjectPointToView(view.geometry, kViewToModel, grid.x, grid.y));
    made = move != nullptr;
  }
  if (!made) return Abandon(objects);
  if (!AddPlacedTargets(view, *group, objects)) return -1;
  return CommitPlaced(view, *group, objects);
}

std::int16_t PlanViewEditCommand(PlanView& view, std::int32_t code, std::int32_t flags) {
  if (view.selection == nullptr) return 0;
  switch (static_cast<std::uint32_t>(code)) {
    case FourCharCode("COPY"): return Copy(view);
    case FourCharCode("CUTT"):
      if (const std::int16_t copied = Copy(view); copied < 0) return copied;
      return Clear(view, flags);
    case FourCharCode("CLER"): return Clear(view, flags);
    case FourCharCode("PAST"): return Paste(view);
    case FourCharCode("DUPL"): return Duplicate(view);
    case FourCharCode("UNDO"): return Undo(view);
    default: return 0;
  }
}

}  // namespace qc
