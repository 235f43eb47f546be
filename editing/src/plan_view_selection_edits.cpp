// The edits that give every selected object one value: colour, opacity,
// texture, sides or levels, profile and side, taper, hiding and locking, and
// the View window's depth range. Each is one undo group.
#include <algorithm>

#include "editing/commit_pane_edit.h"
#include "editing/model_window.h"
#include "model/records/layer_record.h"
#include "model/records/preference_records.h"
#include "model/records/preference_set.h"
#include "model/surfaces/surface.h"
#include "plan_view_parts.h"

namespace qc {
namespace {

// Hide and lock: which of them.
constexpr std::int16_t kWhichLock = 1;
// The two values are bits, so 3 asks for both.
constexpr std::int16_t kWhichHide = 2;
// SetSelectionSides' flag for sides (else levels).
constexpr std::int16_t kSidesCount = 1;

// Keeps the selection's order and skips entries that are not editable. The pointers are borrowed
// from the selection, so the list is only for use within one edit.
std::vector<EditableObject*> SelectedWhere(const PlanView& view, auto&& keep) {
  std::vector<EditableObject*> chosen;
  for (std::int32_t i = 0; i < ArrayCountOf(view.selection); ++i)
    if (EditableObject* object = EditableAt(view.selection, i); object != nullptr && keep(*object)) chosen.push_back(object);
  return chosen;
}

std::vector<EditableObject*> SelectedPrisms(const PlanView& view) {
  return SelectedWhere(view, [](const EditableObject& o) { return o.kind == kKindPrism; });
}

// One record already in the group's template, a target per object, the
// commit: 0 when it went through, else the group is gone.
std::int16_t CommitFor(UndoGroup& group, const std::vector<EditableObject*>& targets) {
  // Expects the records to be in the group before the call. If a target can't be added, the group
  // is replaced by an empty one and the objects stay as they were.
  for (EditableObject* object : targets) {
    if (AddUndoTarget(group, object, nullptr, kUndoTargetObject) != nullptr) continue;
    static_cast<void>(BeginUndoGroup(kUndoEmpty));
    return -1;
  }
  // Callers tell the windows only after a 0 from here, so a failed edit causes no notification.
  return CommitPaneEdit(group);
}

void TellEach(PlanView& view, const std::vector<EditableObject*>& objects, std::int16_t how) {
  for (EditableObject* object : objects) TellObjectChanged(view, object, how);
}

std::vector<EditableObject*> AllSelected(const PlanView& view) {
  return SelectedWhere(view, [](const EditableObject&) { return true; });
}

}  // namespace

// The pattern of the edits below: collect the targets, begin a group, fill its record, commit,
// then notify. Collecting first means that an empty selection never begins a group.
void PlanView::SetSelectionColor(RGBColor colour) {
  const std::vector<EditableObject*> objects = AllSelected(*this);
  if (objects.empty()) return;
  UndoGroup* group = BeginUndoGroup(kUndoObjects);
  auto* record = group != nullptr ? AddRecord<ObjectColorUndoRecord>(*group, kUndoColor) : nullptr;
  if (record == nullptr) return;
  SetUndoCount(*record, -1);
  // The record holds colour and opacity together, so the opacity has to be supplied as well; it is
  // read from the first selected object.
  SetUndoColor(*record, colour, ObjectOpacity(*objects.front()), kObjectBothSides);
  if (CommitFor(*group, objects) != 0) return;
  TellEach(*this, objects, kCodeObjectsChanged);
  // An object coloured by its own colour shows the change in the views.
  const bool ownColour = std::any_of(objects.begin(), objects.end(), [](const EditableObject* o) {
    // True for an object without a layer, or with one whose colour flag is off.
    return o->layer == nullptr || (LayerFlags(*o->layer) & kLayerColor) == 0;
  });
  // One such object is enough for the stronger code: with three objects of which two take their
  // layer's colour, kCodeEditDone is still sent.
  NotifyWindow(*this, kNotifyEdited, ownColour ? kCodeEditDone : kCodeSelectionLook);
}

void PlanView::SetSelectionOpacity(std::uint16_t opacity) {
  const std::vector<EditableObject*> objects = AllSelected(*this);
  if (objects.empty()) return;
  UndoGroup* group = BeginUndoGroup(kUndoObjects);
  auto* record = group != nullptr ? AddRecord<ObjectColorUndoRecord>(*group, kUndoColor) : nullptr;
  if (record == nullptr) return;
  SetUndoCount(*record, -1);
  // The mirror of SetSelectionColor: the new opacity travels with the first object's outside
  // colour.
  SetUndoColor(*record, ObjectColor(*objects.front(), kObjectOutside), opacity, kObjectBothSides);
  if (CommitFor(*group, objects) != 0) return;
  TellEach(*this, objects, kCodeObjectsChanged);
  NotifyWindow(*this, kNotifyEdited, kCodeSelectionLook);
}

void PlanView::SetSelectionTexture(void* texture) {
  const std::vector<EditableObject*> objects = AllSelected(*this);
  if (objects.empty()) return;
  UndoGroup* group = BeginUndoGroup(kUndoObjects);
  auto* record = group != nullptr ? AddRecord<ObjectTextureUndoRecord>(*group, kUndoTexture) : nullptr;
  if (record == nullptr) return;
  SetUndoCount(*record, -1);
  // The untyped pointer must be a TextureEntry, as the cast does not check it.
  SetUndoTexture(*record, static_cast<TextureEntry*>(texture), FaceSide::kOpeningSide);  // both sides
  if (CommitFor(*group, objects) != 0) return;
  TellEach(*this, objects, kCodeObjectsChanged);
  NotifyWindow(*this, kNotifyEdited, kCodeEditDone);
}

// Works in two modes. Sides apply to objects seen as circles, levels to rounded and double rounded
// prisms; other selected objects are passed over.
void PlanView::SetSelectionSides(std::int16_t count, std::int16_t sides) {
  std::vector<EditableObject*> targets;
  if (sides == kSidesCount) {
    // Too few sides cancels the edit, while too many are lowered to the maximum. Levels are
    // instead clamped at both ends.
    if (count < kMinSides) return;
    // The prompt's Ctrl path passes the defaults' count as it stands.
    count = std::min(count, kMaxSides);
    targets = SelectedWhere(*this, [](const EditableObject& o) { return ObjectView(o) == kViewCircle; });
  } else {
    count = std::clamp(count, kMinLevels, kMaxLevels);
    targets = SelectedWhere(*this, [](const EditableObject& o) {
      return o.kind == kKindPrism && (o.form == kFormRounded || o.form == kFormDoubleRounded);
    });
  }
  if (targets.empty()) return;
  UndoGroup* group = BeginUndoGroup(kUndoObjects);
  // Both modes use the same record class, and only the code tells sides from levels.
  auto* record = group != nullptr
                     ? AddRecord<ObjectOutlinePointsUndoRecord>(*group, sides == kSidesCount ? kUndoOutlinePoints : kUndoLevels)
                     : nullptr;
  if (record == nullptr) return;
  SetOutlinePointsUndoValue(*record, count);
  if (CommitFor(*group, targets) != 0) return;
  TellEach(*this, targets, kCodeObjectsChanged);
  NotifyWindow(*this, kNotifyEdited, kCodeEditDone);
}

// Gives the selected prisms a profile and a side, where -1 stands for no change.
void SetSelectionShapeOptions(PlanView& view, std::int16_t profile, std::int16_t side) {
  const std::vector<EditableObject*> prisms = SelectedPrisms(view);
  if (prisms.empty()) return;
  const PreferenceSet* set = view.owner != nullptr ? view.owner->Preferences() : nullptr;
  // The levels come from the model defaults, or are the minimum when the view has no owner,
  // preferences or defaults.
  const std::int16_t levels = set != nullptr && set->modelDefaults != nullptr ? set->modelDefaults->levels : kMinLevels;
  UndoGroup* group = BeginUndoGroup(kUndoObjects);
  auto* record = group != nullptr ? AddRecord<ObjectPrismFormUndoRecord>(*group, kUndoPrismForm) : nullptr;
  if (record == nullptr) return;
  SetUndoCount(*record, -1);
  // The profile is narrowed to a byte, so -1 is handed over as 255.
  SetUndoTriple(*record, side, levels, static_cast<std::uint8_t>(profile));  // -1 keeps either
  // The taper follows only when both values are given. It goes into the same group, so one undo
  // takes back form and taper together.
  if (profile != -1 && side != -1) {
    auto* taper = AddRecord<ObjectTaperUndoRecord>(*group, kUndoTaper);
    if (taper == nullptr) {
      // The form record is already in the group, which must not be committed without its taper.
      static_cast<void>(BeginUndoGroup(kUndoEmpty));
      return;
    }
    SetTaperUndoValue(*taper, side);
  }
  if (CommitFor(*group, prisms) != 0) return;
  // The whole selection is reported, although only the prisms were targets.
  TellEach(view, AllSelected(view), kCodeObjectsChanged);
  NotifyWindow(view, kNotifyEdited, kCodeEditDone);
}

// Sets the taper alone, with the same record that SetSelectionShapeOptions adds beside the form.
void SetSelectionTaper(PlanView& view, std::int16_t value) {
  const std::vector<EditableObject*> prisms = SelectedPrisms(view);
  if (prisms.empty()) return;
  UndoGroup* group = BeginUndoGroup(kUndoObjects);
  auto* record = group != nullptr ? AddRecord<ObjectTaperUndoRecord>(*group, kUndoTaper) : nullptr;
  if (record == nullptr) return;
  SetTaperUndoValue(*record, value);
  if (CommitFor(*group, prisms) != 0) return;
  TellEach(view, AllSelected(view), kCodeObjectsChanged);
  NotifyWindow(view, kNotifyEdited, kCodeEditDone);
}

// With `on` zero it clears flags throughout the model and trace roots, whatever is selected;
// otherwise it marks the selected objects in one undo group. Ctrl turns either into the exclusion
// from rendering.
void PlanView::HideOrLock(std::int16_t which, std::int32_t flags, std::int16_t on) {
  const bool ctrl = (flags & kFlagCtrl) != 0;
  if (on == 0) {
    // Showing and unlocking everything is not undoable.
    for (EditableObject* root : {modelRoot, traceRoot})
      if (root != nullptr) ClearObjectFlags(*root, static_cast<std::uint8_t>(which), ctrl ? 1 : 0);
    NotifyWindow(*this, ctrl ? kNotifyEdited : kNotifyRedraw, ctrl ? kCodeSelectionLook : kCodeEditDone);
    return;
  }
  const std::vector<EditableObject*> objects = AllSelected(*this);
  if (objects.empty()) return;
  UndoGroup* group = BeginUndoGroup(kUndoObjects);
  if (group == nullptr) return;
  // Hide and lock are separate records in one group, so a `which` of 3 is undone in one step. With
  // Ctrl, `which` is not looked at. If the hide record fails, the lock record is not tried.
  bool made = true;
  if (ctrl) made = MakeUndoRecord(*group, kUndoRenderExclude) != nullptr;
  if (!ctrl && (which & kWhichHide) != 0) made = MakeUndoRecord(*group, kUndoHide) != nullptr;
  if (!ctrl && made && (which & kWhichLock) != 0) made = MakeUndoRecord(*group, kUndoLock) != nullptr;
  if (!made) {
    static_cast<void>(BeginUndoGroup(kUndoEmpty));
    return;
  }
  if (CommitFor(*group, objects) != 0) return;
  if (ctrl) {
    // Excluded objects leave the selection, but only once the commit has gone through. Hidden or
    // locked ones are not deselected here.
    static_cast<void>(SelectObject(*this, nullptr, 1));
    NotifyWindow(*this, kNotifyEdited, kCodeSelectionLook);
  } else {
    NotifyWindow(*this, kNotifyRedraw, kCodeEditDone);
  }
}

// Gives the selected prisms that are extruded along the axis the depth range set in the edit
// window.
void ApplyDepthRange(PlanView& view, std::int16_t axis) {
  if (HasSelection(view) == 0 || view.editWindow == nullptr) return;
  Fixed lo = 0, hi = 0;
  view.editWindow->DepthRange(axis, &lo, &hi);
  // Puts the ends in order, so a window holding 5 and 2 gives the range 2 to 5.
  if (FixedCompare(lo, hi) == 1) std::swap(lo, hi);
  // The upper end goes into u and the lower into w, on the chosen axis only. For Z and the range 2
  // to 5, u is (0, 0, 5) and w is (0, 0, 2).
  FixedVector3 u = ZeroVector3, w = ZeroVector3;
  (axis == AxisX ? u.x : (axis == AxisY ? u.y : u.z)) = hi;
  (axis == AxisX ? w.x : (axis == AxisY ? w.y : w.z)) = lo;
  // Prisms along another axis are left out, since the range would not describe their extrusion,
  // and so are those directly in the trace root.
  const std::vector<EditableObject*> prisms = SelectedWhere(view, [&](const EditableObject& o) {
    return o.kind == kKindPrism && ExtrusionAxis(o) == axis && o.container != view.traceRoot;
  });
  if (prisms.empty()) return;
  UndoGroup* group = BeginUndoGroup(kUndoObjects);
  auto* record = group != nullptr ? AddRecord<ObjectVectorUndoRecord>(*group, kUndoSetExtents) : nullptr;
  if (record == nullptr) return;
  SetUndoCount(*record, -1);
  SetUndoVectors(*record, u, w);
  if (CommitFor(*group, prisms) != 0) return;
  NotifyWindow(view, kNotifyEdited, kCodeEditDone);
}

}  // namespace qc
