// The object undo records' common part, the records that exchange a value
// with their target, and the factory of kind 1.
#include "model/undo/object_undo_records.h"

#include <new>
#include <utility>
#include <vector>

#include "geometry/plane.h"
#include "geometry/trigonometry.h"
#include "model/edits/editable_object.h"
#include "model/objects/object_faces.h"
#include "model/objects/object_rebuild.h"
#include "model/objects/object_textures.h"
#include "model/objects/prism.h"
#include "model/edits/slice_plane.h"
#include "model/surfaces/surface.h"

namespace qc {

namespace {

constexpr std::int32_t kLinkGrowStep = 4;

// Allocates without throwing, so a failed allocation comes back as null and each Clone here passes
// that null on. Init runs before the caller sees the record.
template <typename Record>
Record* NewRecord() {
  auto* record = new (std::nothrow) Record();
  if (record != nullptr) record->Init();
  return record;
}

// The objects whose own flags SetLockRecursive sets, in its order: a
// group's members before the group.
void CollectFlagTargets(EditableObject& object, std::vector<EditableObject*>& out) {
  // Nested groups are walked depth first, so a group G holding shapes A and B yields A, B, G.
  // Children that are not editable are skipped, and an object that is neither group nor shape adds
  // nothing. ObjectVisibilityUndoRecord pairs its saved flags with this order by position.
  if (IsGroup(object)) {
    for (std::int32_t i = 0; i < ChildCount(object); ++i) {
      if (EditableObject* child = AsEditable(ChildAt(object, i)); child != nullptr) CollectFlagTargets(*child, out);
    }
  } else if (!IsShape(object)) {
    return;
  }
  out.push_back(&object);
}

// Every code other than the two lock codes gives the hidden bit, so the render codes have to be
// dealt with before this is called, as the visibility Apply does.
std::uint8_t VisibilityBit(std::int16_t code) {
  return code == kUndoLock || code == kUndoUnlock ? kObjectLocked : kObjectHidden;
}

// Moves the object within its container's children to the index; nothing
// for -1 or an index beyond them.
void MoveToIndex(ModelObject& object, std::int32_t index) {
  DynamicArray* children = object.container != nullptr ? object.container->children : nullptr;
  ModelObject* self = &object;
  // The array holds pointers, so the search is given the address of a pointer to the object. An
  // object without a container or child list counts as not found.
  const std::int32_t at = children != nullptr ? children->ArrayIndexOf(&self) : -1;
  // The index is the place in the finished list, since the object is taken out before it is put
  // back. With children A, B, C, D, moving A to 2 leaves B, C, D and then B, C, A, D.
  if (index < 0 || at < 0 || at == index || index >= children->ArrayCount()) return;
  // The removal leaves the room to put it back.
  if (children->ArrayRemoveAt(at) == kArrayOk) (void)children->ArrayInsertAt(index, &self);
}

// Gives -1 when there is no container or no child list, which MoveToIndex takes as "leave it where
// it is".
std::int32_t IndexInContainer(const ModelObject& object) {
  const ModelObject* self = &object;
  return object.container == nullptr || object.container->children == nullptr
             ? -1
             : object.container->children->ArrayIndexOf(&self);
}

bool SetsBit(std::int16_t code) { return code == kUndoHide || code == kUndoLock || code == kUndoRenderExclude; }

}  // namespace

// Empty savedLinks make the first ReplaceLinks restore nothing. With refile at 1,
// ObjectExistenceUndoRecord::Apply skips refiling the children; a caller wanting that sets it to
// 0.
void ObjectUndoRecord::Init() {
  UndoRecord::Init();
  target = nullptr;
  container = nullptr;
  children.reset();
  for (ArrayPtr& links : savedLinks) links.reset();
  refile = 1;
}

// Target and container are plain pointers and are not freed here. A record that can own its target
// handles that in its own Free before calling this one.
void ObjectUndoRecord::Free() {
  for (ArrayPtr& links : savedLinks) links.reset();
  UndoRecord::Free();
}

// Both steps are optional hooks, and a hook that is not installed is skipped. The object is
// refiled before its face links are checked again.
std::int16_t ObjectUndoRecord::AfterApply() {
  if (target == nullptr) return 0;
  const ObjectEdits& edits = CurrentObjectEdits();
  if (edits.refileObject != nullptr) edits.refileObject(*target);
  if (edits.revalidateFaceLinks != nullptr) edits.revalidateFaceLinks(*target);
  return 0;
}

// Fills all of the lists or leaves all of them empty, so that ReplaceLinks can judge the whole set
// by its first list. It has to run before the target is changed, or the links from before the
// change are lost.
void ObjectUndoRecord::CollectLinks(ArrayPtr (&fresh)[kFaceLinkKinds]) const {
  const ObjectEdits& edits = CurrentObjectEdits();
  if (target == nullptr || edits.collectFaceLinks == nullptr) return;
  DynamicArray* lists[kFaceLinkKinds] = {};
  for (int k = 0; k < kFaceLinkKinds; ++k) {
    fresh[k].reset(NewArrayOf<FaceLinkRecord>(kLinkGrowStep));
    if (fresh[k] == nullptr) {
      for (ArrayPtr& list : fresh) list.reset();
      return;
    }
    lists[k] = fresh[k].get();
  }
  (void)edits.collectFaceLinks(*target, lists);
}

// Puts back the links saved by the previous apply, then keeps those collected at the start of this
// one. The first apply thus just saves; the second restores the links from before the first and
// saves those found between the two.
void ObjectUndoRecord::ReplaceLinks(ArrayPtr (&fresh)[kFaceLinkKinds]) {
  const ObjectEdits& edits = CurrentObjectEdits();
  if (target != nullptr && savedLinks[0] != nullptr && edits.restoreFaceLinks != nullptr) {
    DynamicArray* lists[kFaceLinkKinds] = {savedLinks[0].get(), savedLinks[1].get(), savedLinks[2].get()};
    edits.restoreFaceLinks(*target, lists);
  }
  for (int k = 0; k < kFaceLinkKinds; ++k) savedLinks[k] = std::move(fresh[k]);
}

// Exchanges the target's containing shape with the record's container, so that a second call moves
// it back. A null container means the record asks for no move.
void ObjectUndoRecord::SwitchContainer() {
  if (target == nullptr || container == nullptr) return;
  ModelObject* from = ContainingShape(*target);
  if (container == from) return;
  // The target leaves the container it is in, which for a group member is
  // the group rather than the shape.
  ModelObject* old = target->container;
  // Read before the removal, after which the old list can no longer tell the place.
  const std::int32_t at = IndexInContainer(*target);
  if (old != nullptr) RemoveFromContainer(*old, *target);
  // PutInto uses up formerIndex whether it succeeds or not, so the way back below relies on the
  // local index instead.
  if (PutInto(*container) != 0) {
    // The new container could not take it: back where it was.
    if (old != nullptr) {
      (void)InsertIntoContainer(*old, *target);
      MoveToIndex(*target, at);
    }
    return;
  }
  // The index is kept just when the target sat directly in the shape. A target at index 2 of a
  // group returns to the shape, not the group, where 2 would point at an unrelated place, so -1 is
  // stored.
  formerIndex = old == from ? at : -1;
  container = from;
}

// Moves the target to formerIndex once the insertion has succeeded, then clears the index so that
// a later insertion cannot reuse an outdated place. A result other than 0 means the target was not
// taken.
std::int16_t ObjectUndoRecord::PutInto(ModelObject& into) {
  const std::int16_t result = InsertIntoContainer(into, *target);
  if (result == 0) MoveToIndex(*target, formerIndex);
  formerIndex = -1;
  return result;
}

// The target, formerIndex and saved links are left out, because they belong to the object the
// original acted on. A clone needs SetUndoTarget before use: the Apply methods here return -1 on a
// null target.
void ObjectUndoRecord::CopyInto(ObjectUndoRecord& clone, bool copyRefile, bool copyIndex, bool copyContainer) const {
  clone.groupKind = groupKind;
  clone.actionCode = actionCode;
  if (copyRefile) clone.refile = refile;
  if (copyIndex) clone.indexWord = indexWord;
  if (copyContainer) clone.container = container;
}

// An object cannot be its own container, so a container equal to the new target is dropped. This
// can happen when a clone that copied its container is aimed at that same object.
void SetUndoTarget(ObjectUndoRecord& record, EditableObject* target) {
  record.target = target;
  if (record.container == target) record.container = nullptr;
}

std::int16_t ObjectColorUndoRecord::Apply() {
  if (target == nullptr) return -1;
  // Both sides' colors are kept whatever the side setting, so a later apply can restore the pair
  // without knowing which side was changed. Opacity is exchanged in place: with 40 in the record
  // and 100 on the object, the object gets 40 and the record holds 100.
  if (!holdsState) {
    outside = target->outsideColor;
    inside = target->insideColor;
    const std::uint16_t before = ObjectOpacity(*target);
    SetObjectColor(*target, color, opacity, side);
    opacity = before;
    holdsState = true;
    return 0;
  }
  // A later apply gives back exactly what the one before replaced.
  const RGBColor o = target->outsideColor;
  const RGBColor i = target->insideColor;
  const std::uint16_t before = ObjectOpacity(*target);
  target->outsideColor = outside;
  target->insideColor = inside;
  target->opacity = opacity;
  // The color fields were written directly rather than through SetObjectColor, so the faces have
  // to be brought into line here.
  RefreshFaceColors(*target);
  outside = o;
  inside = i;
  opacity = before;
  return 0;
}

// Leaves out holdsState and the replaced colors, which describe the original's target and would be
// wrong for another one.
UndoRecord* ObjectColorUndoRecord::Clone() const {
  auto* clone = NewRecord<ObjectColorUndoRecord>();
  if (clone == nullptr) return nullptr;
  CopyInto(*clone, false, true, false);
  clone->color = color;
  clone->opacity = opacity;
  clone->side = side;
  return clone;
}

void SetUndoColor(ObjectColorUndoRecord& record, RGBColor color, std::uint16_t opacity, ObjectSide side) {
  record.color = color;
  record.opacity = opacity;
  record.side = side;
}

// Ownership follows the last successful Apply: a removal gives the target to the record, an
// insertion gives it back to the model. The container test keeps an object that sits in a
// container from being destroyed. This has to come before the common Free.
void ObjectExistenceUndoRecord::Free() {
  // Out of the model by this record's removal: nothing else will free it.
  if (ownsTarget && target != nullptr && target->container == nullptr) target->Destroy();
  ObjectUndoRecord::Free();
}

std::int16_t ObjectExistenceUndoRecord::Apply() {
  if (target == nullptr) return -1;
  const ObjectEdits& edits = CurrentObjectEdits();
  ArrayPtr fresh[kFaceLinkKinds];
  // Collected before the target is inserted or detached, so that the links are those of its old
  // situation.
  CollectLinks(fresh);
  if (refile == 0 && edits.refileChildren != nullptr) edits.refileChildren(*target);
  std::int16_t result = 0;
  if (actionCode == kUndoInsertObject) {
    if (edits.rebuildOutlinesAll != nullptr) edits.rebuildOutlinesAll(*target);
    if (container != nullptr) result = PutInto(*container);
    // After a refused insertion the container and ownsTarget stay as they were, so the record
    // remains responsible for the object. With no container given, the result stays 0 and the
    // record lets go of the target all the same.
    if (result == 0) {
      SetHitPart(*target, kHitWhole);
      container = nullptr;
      ownsTarget = false;
    }
  } else if (actionCode == kUndoRemoveObject) {
    // The container it is in, a group too, takes it back in its place.
    container = target->container;
    // Container and index must both be read before DetachObject takes the target out. They are
    // what the insertion uses after Invert.
    formerIndex = IndexInContainer(*target);
    DetachObject(*target);
    SetHitPart(*target, kHitNothing);
    ownsTarget = true;
  }
  ReplaceLinks(fresh);
  return result;
}

// Apply does not flip the code itself, so undoing takes Invert and then Apply. A removal from
// index 2 stores the container and 2; inverted, the next Apply inserts into that container and
// moves the target back to 2.
std::int16_t ObjectExistenceUndoRecord::Invert() {
  if (actionCode == kUndoInsertObject) {
    actionCode = kUndoRemoveObject;
  } else if (actionCode == kUndoRemoveObject) {
    actionCode = kUndoInsertObject;
  }
  return 0;
}

// ownsTarget is not copied, so that two records do not both claim to free one object.
UndoRecord* ObjectExistenceUndoRecord::Clone() const {
  auto* clone = NewRecord<ObjectExistenceUndoRecord>();
  if (clone == nullptr) return nullptr;
  CopyInto(*clone, true, true, true);
  return clone;
}

// Joins or parts face indexWord of the target and face partnerFace of the partner. Nothing is
// exchanged with the target, so the reverse comes from Invert alone. A missing partner is refused
// before anything changes.
std::int16_t ObjectFaceLinkUndoRecord::Apply() {
  if (target == nullptr || partner == nullptr) return -1;
  if (actionCode == kUndoLinkFaces) {
    LinkObjectFaces(*target, indexWord, *partner, partnerFace);
  } else if (actionCode == kUndoUnlinkFaces) {
    UnlinkSurface(*target, indexWord, partner, partnerFace, -1);
  }
  return 0;
}

std::int16_t ObjectFaceLinkUndoRecord::Invert() {
  if (actionCode == kUndoLinkFaces) {
    actionCode = kUndoUnlinkFaces;
  } else if (actionCode == kUndoUnlinkFaces) {
    actionCode = kUndoLinkFaces;
  }
  return 0;
}

UndoRecord* ObjectFaceLinkUndoRecord::Clone() const {
  auto* clone = NewRecord<ObjectFaceLinkUndoRecord>();
  if (clone == nullptr) return nullptr;
  CopyInto(*clone, false, true, false);
  clone->partner = partner;
  clone->partnerFace = partnerFace;
  return clone;
}

std::int16_t ObjectPrismFormUndoRecord::Apply() {
  if (target == nullptr) return -1;
  // The present form and levels are read first, both to work out the new form and to store for the
  // way back.
  const std::uint8_t f = target->form;
  const std::int16_t l = target->levels;
  const bool fDouble = f == kFormDoublePointed || f == kFormDoubleRounded;
  std::uint8_t r = form;
  std::int16_t c = 0;
  // When just the option is given, the new form comes from the prism: a rounded prism with
  // kMakeDouble becomes double rounded. When just the form is given, a double prism stays double:
  // asking for kFormPointed gives kFormDoublePointed.
  if (option == kKeepOption || form == kKeepForm) {
    // One of the two settings is given: the other follows the prism.
    if (option == kMakeDouble) {
      r = f == kFormRounded ? kFormDoubleRounded : f == kFormPointed ? kFormDoublePointed : f;
    } else if (option == kMakeSingle) {
      r = f == kFormDoubleRounded ? kFormRounded : f == kFormDoublePointed ? kFormPointed : f;
    } else if (fDouble && r == kFormPointed) {
      r = kFormDoublePointed;
    } else if (fDouble && r == kFormRounded) {
      r = kFormDoubleRounded;
    }
    // The option to store is the one the prism had, unless none was given. For the rounded prism
    // made double, the record ends with kFormRounded and kMakeSingle, and the next apply takes
    // both as given and sets kFormRounded.
    c = option == kKeepOption ? kKeepOption : (fDouble ? kMakeDouble : kMakeSingle);
  } else {
    if (option == kMakeDouble && r == kFormPointed) r = kFormDoublePointed;
    if (option == kMakeDouble && r == kFormRounded) r = kFormDoubleRounded;
    c = 0;
  }
  // When neither form nor levels would change, the prism is not touched and the record keeps its
  // settings.
  if (r != f || levels != l) {
    SetPrismForm(*target, r, levels);
    form = f;
    levels = l;
    option = c;
  }
  return 0;
}

UndoRecord* ObjectPrismFormUndoRecord::Clone() const {
  auto* clone = NewRecord<ObjectPrismFormUndoRecord>();
  if (clone == nullptr) return nullptr;
  CopyInto(*clone, false, true, false);
  clone->levels = levels;
  clone->form = form;
  clone->option = option;
  return clone;
}

std::int16_t ObjectVisibilityUndoRecord::Apply() {
  if (target == nullptr) return -1;
  // Render exclusion is one value on the target itself, so group members are not visited. The
  // first apply sets 1 or 0 by the code; later ones exchange the value with savedExcluded.
  if (actionCode == kUndoRenderExclude || actionCode == kUndoRenderInclude) {
    const std::int16_t before = target->renderExcluded;
    SetObjectRenderExcluded(*target, holdsState ? savedExcluded : (SetsBit(actionCode) ? 1 : 0));
    savedExcluded = before;
    holdsState = true;
    return 0;
  }
  std::vector<EditableObject*> members;
  CollectFlagTargets(*target, members);
  const auto count = static_cast<std::int32_t>(members.size());
  // The list is made on the first apply only and is matched to the members by position afterwards,
  // so a group needs the same members in the same order at each apply. If there is no room, no
  // flag has been changed yet.
  if (!holdsState) {
    saved.reset(NewArrayOf<std::uint8_t>(16));
    if (saved == nullptr || saved->ArraySetCount(count) != kArrayOk) {
      saved.reset();
      return kArrayOutOfMemory;
    }
  }
  // Each apply keeps the flags it replaced; the first sets or clears the
  // bit, every later one gives back what the one before replaced.
  const std::uint8_t bit = VisibilityBit(actionCode);
  for (std::int32_t i = 0; i < count && i < saved->ArrayCount(); ++i) {
    std::uint8_t& keep = ArrayAt<std::uint8_t>(*saved, i);
    // The whole flag byte is kept per member, not just the bit. If A was hidden already and B was
    // not, hiding the group and applying again leaves A hidden and shows B, which clearing the bit
    // on both would not do.
    const std::uint8_t before = members[i]->ownFlags;
    if (holdsState) {
      members[i]->ownFlags = keep;
    } else if (SetsBit(actionCode)) {
      members[i]->ownFlags = static_cast<std::uint8_t>(before | bit);
    } else {
      members[i]->ownFlags = static_cast<std::uint8_t>(before & ~bit);
    }
    keep = before;
  }
  holdsState = true;
  // The hit part goes by actionCode and not by the restored flags, so Invert has to run before the
  // apply that takes a hide or lock back.
  SetHitPart(*target, SetsBit(actionCode) ? kHitNothing : kHitWhole);
  return 0;
}

// Once state is held, the flags come from the saved values whatever the code says; the changed
// code then matters for the hit part.
std::int16_t ObjectVisibilityUndoRecord::Invert() {
  switch (actionCode) {
    case kUndoHide: actionCode = kUndoShow; break;
    case kUndoShow: actionCode = kUndoHide; break;
    case kUndoLock: actionCode = kUndoUnlock; break;
    case kUndoUnlock: actionCode = kUndoLock; break;
    case kUndoRenderExclude: actionCode = kUndoRenderInclude; break;
    case kUndoRenderInclude: actionCode = kUndoRenderExclude; break;
    default: break;
  }
  return 0;
}

// Carries over no saved flags, since they belong to the members of the original's target.
UndoRecord* ObjectVisibilityUndoRecord::Clone() const {
  auto* clone = NewRecord<ObjectVisibilityUndoRecord>();
  if (clone == nullptr) return nullptr;
  CopyInto(*clone, false, false, false);
  return clone;
}

// Each apply exchanges the two values, so applying twice restores the object without an Invert.
std::int16_t ObjectViewWordUndoRecord::Apply() {
  if (target == nullptr) return -1;
  const std::int16_t before = ObjectView(*target);
  SetObjectView(*target, viewWord);
  viewWord = before;
  return 0;
}

UndoRecord* ObjectViewWordUndoRecord::Clone() const {
  auto* clone = NewRecord<ObjectViewWordUndoRecord>();
  if (clone == nullptr) return nullptr;
  CopyInto(*clone, false, false, false);
  clone->viewWord = viewWord;
  return clone;
}

std::int16_t ObjectReparentUndoRecord::Apply() {
  if (target == nullptr) return -1;
  const ObjectEdits& edits = CurrentObjectEdits();
  // The old shape is read before the move, since it becomes the container for the next apply. The
  // index is kept just for a target lying directly in that shape, as a place within a group would
  // not fit the shape's list.
  ModelObject* from = ContainingShape(*target);
  const std::int32_t at = target->container == from ? IndexInContainer(*target) : -1;
  if (container != nullptr) {
    // Leaves before any field is changed, so the record can still be applied later.
    if (edits.reparentObject == nullptr) return -1;
    edits.reparentObject(*target, *container);
    MoveToIndex(*target, formerIndex);
  }
  formerIndex = at;
  container = from;
  return 0;
}

UndoRecord* ObjectReparentUndoRecord::Clone() const {
  auto* clone = NewRecord<ObjectReparentUndoRecord>();
  if (clone == nullptr) return nullptr;
  CopyInto(*clone, false, false, true);
  return clone;
}

std::int16_t ObjectTaperUndoRecord::Apply() {
  if (target == nullptr) return -1;
  // A test of -1 means swap unconditionally. Otherwise the target is tested at each apply as it is
  // at that moment; a result of 0 skips the swap and still counts as success, while a missing hook
  // is an error.
  if (test != -1) {
    const ObjectEdits& edits = CurrentObjectEdits();
    if (edits.objectStateTest == nullptr) return -1;
    if (edits.objectStateTest(*target, test) == 0) return 0;
  }
  SwapPrismEnds(*target);
  return 0;
}

UndoRecord* ObjectTaperUndoRecord::Clone() const {
  auto* clone = NewRecord<ObjectTaperUndoRecord>();
  if (clone == nullptr) return nullptr;
  CopyInto(*clone, false, false, false);
  clone->test = test;
  return clone;
}

void ObjectNameDataUndoRecord::Free() {
  bytes.reset();
  ObjectUndoRecord::Free();
}

std::int16_t ObjectNameDataUndoRecord::Apply() {
  if (target == nullptr) return -1;
  // Any code other than kUndoName works on the data. Since the arrays change places by pointer,
  // nothing is allocated, and a record without bytes leaves the target without a name or data.
  ArrayPtr& own = actionCode == kUndoName ? target->name : target->data;
  // The target's bytes and the record's change places.
  std::swap(own, bytes);
  return 0;
}

UndoRecord* ObjectNameDataUndoRecord::Clone() const {
  auto* clone = NewRecord<ObjectNameDataUndoRecord>();
  if (clone == nullptr) return nullptr;
  CopyInto(*clone, false, false, false);
  // The clone gets its own copy of the bytes, because Apply hands the array over to the target. A
  // clone lacking them would clear the name or data when applied, so it is given up instead.
  if (bytes != nullptr && SetUndoBytes(*clone, bytes->ArrayData(), bytes->ArrayCount()) != 0) {
    clone->Free();
    return nullptr;
  }
  return clone;
}

// Null bytes or a negative count leave the record empty and count as success, which is how a
// record that clears the value is set up.
std::int16_t SetUndoBytes(ObjectNameDataUndoRecord& record, const void* bytes, std::int32_t count) {
  record.bytes.reset();
  if (bytes == nullptr || count < 0) return 0;
  SetArrayBytes(record.bytes, bytes, count);
  // Failure is detected by the array that results: a missing one or a wrong count means the bytes
  // did not fit, and a partial copy is dropped.
  if (record.bytes == nullptr || record.bytes->ArrayCount() != count) {
    record.bytes.reset();
    return -108;
  }
  return 0;
}

// Failing cases break out of the switch rather than return, so that the collected links are still
// stored and the container switch still runs.
std::int16_t ObjectSliceUndoRecord::Apply() {
  if (target == nullptr) return -1;
  ArrayPtr fresh[kFaceLinkKinds];
  CollectLinks(fresh);
  std::int16_t result = 0;
  switch (actionCode) {
    case kUndoMoveSlice:
      if (slice == nullptr) {
        result = -1;
        break;
      } else {
        // Everything the slice holds is read before the setters overwrite it, then stored in the
        // record. Applying a move twice therefore puts the slice back, and Invert has nothing to
        // do for it.
        const FixedVector3 p = SlicePlanePoint(*slice);
        const FixedPoint a = slice->sliceExtentA;
        const FixedPoint b = slice->sliceExtentB;
        const Fixed values[4] = {slice->normal.x, slice->normal.y, slice->normal.z, slice->offset};
        SetSlicePlanePoint(*slice, point);
        SetSlicePlaneExtents(*slice, extentA, extentB);
        slice->SetPlane(plane[0], plane[1], plane[2], plane[3]);
        point = p;
        extentA = a;
        extentB = b;
        for (int i = 0; i < 4; ++i) plane[i] = values[i];
        (void)target->RebuildAll();
      }
      break;
    case kUndoReverseSlice:
      if (slice == nullptr) {
        result = -1;
        break;
      }
      // The slice gets the negated record values, which is the same plane facing the other way.
      // With 0, 0, 1, 5 in the record the slice becomes 0, 0, -1, -5; Invert negates the record,
      // and the next apply sets 0, 0, 1, 5 again.
      slice->SetPlane(FixedNegate(plane[0]), FixedNegate(plane[1]), FixedNegate(plane[2]), FixedNegate(plane[3]));
      (void)target->RebuildAll();
      break;
    case kUndoAddSlice: {
      auto* made = new (std::nothrow) SlicePlane();
      if (made == nullptr) {
        result = kOutOfMemory;
        break;
      }
      made->Init(plane[0], plane[1], plane[2], plane[3]);
      // Has to be noted before AddObjectSlice, which may create the list. The matching removal
      // uses it to decide whether an emptied list goes too.
      madeList = target->slices == nullptr;
      SetSlicePlanePoint(*made, point);
      SetSlicePlaneExtents(*made, extentA, extentB);
      AddObjectSlice(*target, made);
      // The object frees the plane when its lists cannot take it.
      Plane* asPlane = made;
      // Only the address is looked up, without reading through it, because the plane may already
      // have been freed. The list holds Plane pointers, hence the conversion first.
      slice = target->slices != nullptr && target->slices->ArrayIndexOf(&asPlane) >= 0 ? made : nullptr;
      if (slice == nullptr) result = kOutOfMemory;
      break;
    }
    case kUndoRemoveSlice: {
      Plane* asPlane = slice;
      // A slice that is not in the target's list is refused, so that the code below does not
      // delete a plane the target does not hold.
      if (slice == nullptr || target->slices == nullptr || target->slices->ArrayIndexOf(&asPlane) < 0) {
        result = -1;
        break;
      }
      (void)RemoveObjectSlice(*target, slice);
      // Returns the object to having no slice list at all, as it was before the addition. A list
      // that existed beforehand, or still holds other slices, stays.
      if (madeList && ArrayCountOf(target->slices) == 0) {
        target->slices.reset();
        (void)target->RebuildAll();
      }
      // The slice is out of the object but still alive here. Its values are copied before the
      // delete so that an inverted record can build an equal plane, at a new address, with
      // kUndoAddSlice.
      point = SlicePlanePoint(*slice);
      extentA = slice->sliceExtentA;
      extentB = slice->sliceExtentB;
      plane[0] = slice->normal.x;
      plane[1] = slice->normal.y;
      plane[2] = slice->normal.z;
      plane[3] = slice->offset;
      delete slice;
      slice = nullptr;
      break;
    }
    default:
      result = -1;
      break;
  }
  ReplaceLinks(fresh);
  SwitchContainer();
  return result;
}

std::int16_t ObjectSliceUndoRecord::Invert() {
  switch (actionCode) {
    case kUndoReverseSlice:
      for (Fixed& value : plane) value = FixedNegate(value);
      std::swap(extentA, extentB);
      break;
    case kUndoAddSlice:
      actionCode = kUndoRemoveSlice;
      break;
    case kUndoRemoveSlice:
      actionCode = kUndoAddSlice;
      break;
    default:
      break;
  }
  return 0;
}

// The clone refers to the same slice rather than to a copy of it. madeList is left out, as it
// tells what the original did to its own target.
UndoRecord* ObjectSliceUndoRecord::Clone() const {
  auto* clone = NewRecord<ObjectSliceUndoRecord>();
  if (clone == nullptr) return nullptr;
  CopyInto(*clone, false, false, false);
  clone->slice = slice;
  clone->point = point;
  clone->extentA = extentA;
  clone->extentB = extentB;
  for (int i = 0; i < 4; ++i) clone->plane[i] = plane[i];
  return clone;
}

// The order is the one Apply uses: the normal's x, y and z, then the offset.
void SetUndoSlicePlaneValues(ObjectSliceUndoRecord& record, Fixed a, Fixed b, Fixed c, Fixed d) {
  record.plane[0] = a;
  record.plane[1] = b;
  record.plane[2] = c;
  record.plane[3] = d;
}

std::int16_t ObjectOutlinePointsUndoRecord::Apply() {
  if (target == nullptr) return -1;
  if (actionCode == kUndoLevels) {
    const std::int16_t before = target->levels;
    // Levels are exchanged just when they differ, so an equal value leaves the object alone and
    // the record unchanged.
    if (value != before) {
      SetRoundedLevels(*target, value);
      value = before;
    }
    return 0;
  }
  const std::int32_t n = OutlineCount(*target);
  // An empty outline has no first point to start the new spacing from, so it is left alone and
  // reported as success.
  if (value == n || n == 0) return 0;
  const FixedPoint first = ArrayAt<FixedPoint>(*target->outline, 0);
  // With 8 points and a value of 12, four are appended, the 12 are laid out anew from the old
  // first point, and the record keeps 8. The next apply deletes four and lays out 8. Point
  // positions are not stored.
  if (value > n) {
    AppendOutlinePoints(*target, value - n);
  } else {
    DeleteOutlinePoints(*target, n - value);
  }
  // Refused (too few points, or no room): the outline stays as it was.
  if (OutlineCount(*target) != value) return -1;
  (void)ArcToPoints(*target->outline, 0, 0, first.x, first.y, value);
  (void)target->RebuildAll();
  value = static_cast<std::int16_t>(n);
  return 0;
}

UndoRecord* ObjectOutlinePointsUndoRecord::Clone() const {
  auto* clone = NewRecord<ObjectOutlinePointsUndoRecord>();
  if (clone == nullptr) return nullptr;
  CopyInto(*clone, false, false, false);
  clone->value = value;
  return clone;
}

std::int16_t ObjectTextureUndoRecord::Apply() {
  if (target == nullptr) return -1;
  // Both sides are read before either is set, since the first apply may change one or both
  // depending on side. Later applies set the two sides separately, so differing textures come back
  // as they were.
  TextureEntry* const in = GetObjectTexture(*target, kInsideSide);
  TextureEntry* const out = GetObjectTexture(*target, kOutsideSide);
  if (!holdsState) {
    SetObjectTextureAndUpdate(*target, entry, side);
    holdsState = true;
  } else {
    SetObjectTextureAndUpdate(*target, inside, kInsideSide);
    SetObjectTextureAndUpdate(*target, outside, kOutsideSide);
  }
  inside = in;
  outside = out;
  return 0;
}

// Copies the requested texture and side, but not the replaced textures or holdsState, which belong
// to the original's target.
UndoRecord* ObjectTextureUndoRecord::Clone() const {
  auto* clone = NewRecord<ObjectTextureUndoRecord>();
  if (clone == nullptr) return nullptr;
  CopyInto(*clone, false, true, false);
  clone->entry = entry;
  clone->side = side;
  return clone;
}

// The code just picks the type and is not stored in the record; the caller has to set actionCode,
// which several Apply methods branch on. Null stands for an unknown code as well as for lack of
// memory.
UndoRecord* MakeObjectUndoRecord(std::int16_t code) {
  switch (code) {
    case kUndoMove:
    case kUndoInsertVertex:
    case kUndoDeleteVertex:
    case kUndoEditEdge:
    case kUndoMoveVertex:
    case kUndoMoveEnd0:
    case kUndoShiftOrigin:
    case kUndoMoveEnd1:
    case kUndoSetExtents:
      return NewRecord<ObjectVectorUndoRecord>();
    case kUndoRotateAbout:
    case kUndoSetRotation:
      return NewRecord<ObjectRotateUndoRecord>();
    case kUndoScaleAbout:
    case kUndoSetScale:
      return NewRecord<ObjectScaleUndoRecord>();
    case kUndoPrismOffsets:
      return NewRecord<ObjectPrismOffsetUndoRecord>();
    case kUndoColor:
      return NewRecord<ObjectColorUndoRecord>();
    // Both codes must give the same type, because Invert turns one into the other by changing
    // actionCode in place. The same holds for the visibility pairs and for adding and removing a
    // slice.
    case kUndoInsertObject:
    case kUndoRemoveObject:
      return NewRecord<ObjectExistenceUndoRecord>();
    case kUndoLinkFaces:
      return NewRecord<ObjectFaceLinkUndoRecord>();
    case kUndoPrismForm:
      return NewRecord<ObjectPrismFormUndoRecord>();
    case kUndoHide:
    case kUndoShow:
    case kUndoLock:
    case kUndoUnlock:
    case kUndoRenderExclude:
    case kUndoRenderInclude:
      return NewRecord<ObjectVisibilityUndoRecord>();
    case kUndoViewWord:
      return NewRecord<ObjectViewWordUndoRecord>();
    case kUndoReparent:
      return NewRecord<ObjectReparentUndoRecord>();
    case kUndoTaper:
      return NewRecord<ObjectTaperUndoRecord>();
    case kUndoName:
    case kUndoData:
      return NewRecord<ObjectNameDataUndoRecord>();
    case kUndoMoveSlice:
    case kUndoReverseSlice:
    case kUndoAddSlice:
    case kUndoRemoveSlice:
      return NewRecord<ObjectSliceUndoRecord>();
    case kUndoOutlinePoints:
    case kUndoLevels:
      return NewRecord<ObjectOutlinePointsUndoRecord>();
    case kUndoTexture:
      return NewRecord<ObjectTextureUndoRecord>();
    default:
      return nullptr;
  }
}

}  // namespace qc
