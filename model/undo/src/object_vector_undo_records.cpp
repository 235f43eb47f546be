// The vector family of the object undo records: moves and outline edits,
// rotations, scalings and the prism's cap offsets.
#include <new>

#include "geometry/transform.h"
#include "model/edits/editable_object.h"
#include "model/undo/object_undo_records.h"
#include "model/objects/prism.h"

namespace qc {

namespace {

FixedVector3 Difference(const FixedVector3& to, const FixedVector3& from) {
  return {FixedSub(to.x, from.x), FixedSub(to.y, from.y), FixedSub(to.z, from.z)};
}

// Gives null when memory runs out, so each Clone tests the result before it copies anything into
// the record.
template <typename Record>
Record* NewRecord() {
  auto* record = new (std::nothrow) Record();
  if (record != nullptr) record->Init();
  return record;
}

// Places the target through a copy of its world placement that `edit`
// changes, taken back into the container's frame.
template <typename Edit>
void EditWorldPlacement(EditableObject& target, Edit&& edit) {
  Transform placement;
  CopyTransform(placement, *target.worldPlacement);
  edit(placement);
  ApplyInverseTransform(placement, *target.container->worldPlacement);
  CopyTransform(*target.localPlacement, placement);
  // Up to here only localPlacement has been written, computed from the changed copy. The edit went
  // into the copy, not into worldPlacement itself.
  target.RebuildChanged();
}

// EditWorldPlacement dereferences all of these pointers without a test, so this must hold before
// it is called. The callers fall back on the plain object functions otherwise.
bool PlacedInContainer(const EditableObject& target) {
  return target.container != nullptr && target.container->worldPlacement != nullptr &&
         target.worldPlacement != nullptr && target.localPlacement != nullptr;
}

}  // namespace

// Wraps the edit that ApplyVector makes in fixed steps: children out, links collected, edit, links
// replaced, container switched, children back. The steps after the edit run even when it fails,
// and its result is returned only at the end, so a refused edit still gets its children refiled.
std::int16_t ObjectVectorUndoRecord::Apply() {
  if (target == nullptr) return -1;
  // With refile 0 the children stay where they are in the model while the
  // target changes around them.
  if (refile == 0 && ChildCount(*target) > 0) {
    children.reset(NewArrayOf<ModelObject*>(4));
    // The removal below works from this copy and not from the target's own list. If the copy
    // fails, the record returns before anything in the model has changed.
    if (children == nullptr || target->children->ArrayCopyTo(*children) != kArrayOk) {
      children.reset();
      return kArrayOutOfMemory;
    }
    for (std::int32_t i = children->ArrayCount() - 1; i >= 0; --i) {
      RemoveFromContainer(*target, *PointerAt<ModelObject>(children.get(), i));
    }
  }
  // The links have to be gathered before the edit changes the target; ReplaceLinks gets them once
  // ApplyVector is done.
  ArrayPtr fresh[kFaceLinkKinds];
  CollectLinks(fresh);
  const std::int16_t result = ApplyVector();
  ReplaceLinks(fresh);
  SwitchContainer();
  if (children != nullptr) {
    // Children were taken out last to first and go back first to last, in the order of the copied
    // list.
    for (std::int32_t i = 0; i < children->ArrayCount(); ++i) {
      (void)InsertIntoContainer(*target, *PointerAt<ModelObject>(children.get(), i));
    }
    children.reset();
  }
  return result;
}

// Most moves are passed on as the difference d, so one case serves both directions. With x going
// from 1 to 4, d.x is 3; after Invert has swapped the vectors it is -3. An edit function that is
// not set gives -1.
std::int16_t ObjectVectorUndoRecord::ApplyVector() {
  const ObjectEdits& edits = CurrentObjectEdits();
  const FixedVector3 d = Difference(newVector, oldVector);
  switch (actionCode) {
    case kUndoMove:
      if (edits.moveObjectInContainer == nullptr) return -1;
      (void)edits.moveObjectInContainer(*target, d);
      return 0;
    case kUndoInsertVertex:
      // The opposite of a refused deletion: there is no vertex to put back.
      if (unchanged) return 0;
      if (edits.insertOutlineVertexAt == nullptr) return -1;
      (void)edits.insertOutlineVertexAt(*target, newVector, indexWord);
      return 0;
    case kUndoDeleteVertex:
      if (edits.deleteOutlineVertex == nullptr) return -1;
      // A refused deletion is remembered as well as reported: once inverted to an insertion, the
      // record then returns 0 without adding a vertex. A later deletion that succeeds clears the
      // flag again.
      unchanged = edits.deleteOutlineVertex(*target, newVector, indexWord) < 0;
      return unchanged ? -1 : 0;
    case kUndoEditEdge:
      if (edits.editOutlineByPoint == nullptr) return -1;
      // The edit answers with an index that replaces the stored one, so the next apply, usually
      // the opposite move, starts from it.
      indexWord = edits.editOutlineByPoint(*target, d, indexWord);
      return 0;
    case kUndoMoveVertex:
      if (edits.moveOutlineVertex == nullptr) return -1;
      indexWord = edits.moveOutlineVertex(*target, d, indexWord);
      return 0;
    case kUndoMoveEnd0:
      if (edits.movePrismEnds == nullptr) return -1;
      (void)edits.movePrismEnds(*target, d, ZeroVector3);
      return 0;
    case kUndoShiftOrigin:
      if (edits.shiftObjectOrigin == nullptr) return -1;
      (void)edits.shiftObjectOrigin(*target, d);
      return 0;
    case kUndoMoveEnd1:
      if (edits.movePrismEnds == nullptr) return -1;
      (void)edits.movePrismEnds(*target, ZeroVector3, d);
      return 0;
    // This case hands over the two points themselves and not d.
    case kUndoSetExtents:
      if (edits.setExtentsFromPoints == nullptr) return -1;
      (void)edits.setExtentsFromPoints(*target, oldVector, newVector);
      return 0;
    default:
      return -1;
  }
}

// Inverting twice must give back the same record, since a failed group inversion is reversed that
// way. An insertion with index 2 becomes a deletion with index 3, and that becomes an insertion
// with index 2 again.
std::int16_t ObjectVectorUndoRecord::Invert() {
  switch (actionCode) {
    case kUndoInsertVertex:
      actionCode = kUndoDeleteVertex;
      ++indexWord;
      break;
    case kUndoDeleteVertex:
      actionCode = kUndoInsertVertex;
      --indexWord;
      break;
    case kUndoSetExtents:
      // The apply leaves the old end points in the vectors: it undoes itself.
      break;
    default:
      std::swap(oldVector, newVector);
      break;
  }
  return 0;
}

void ObjectVectorUndoRecord::CopyVectorInto(ObjectVectorUndoRecord& clone, bool copyPair) const {
  if (copyPair) {
    clone.oldVector = oldVector;
    clone.newVector = newVector;
  }
}

UndoRecord* ObjectVectorUndoRecord::Clone() const {
  auto* clone = NewRecord<ObjectVectorUndoRecord>();
  if (clone == nullptr) return nullptr;
  CopyInto(*clone, true, true, true);
  CopyVectorInto(*clone, true);
  return clone;
}

std::int16_t ObjectRotateUndoRecord::ApplyVector() {
  switch (actionCode) {
    // The angles turn the target about oldVector. Inside a container the turn is made on the world
    // placement, otherwise RotateObjectAbout does it.
    case kUndoRotateAbout:
      if (!PlacedInContainer(*target)) {
        RotateObjectAbout(*target, angles, oldVector);
      } else {
        EditWorldPlacement(*target, [&](Transform& t) { RotateTransformAbout(t, angles, oldVector); });
      }
      return 0;
    case kUndoSetRotation:
      // The rotation held now is read before it is overwritten. If the target stands at 30 degrees
      // and angles asks for 90, oldAngles becomes 30, and after Invert has swapped the two the
      // next apply asks for 30.
      if (target->worldPlacement != nullptr) oldAngles = GetTransformRotation(*target->worldPlacement);
      SetObjectRotation(*target, angles);
      return 0;
    default:
      return ObjectVectorUndoRecord::ApplyVector();
  }
}

std::int16_t ObjectRotateUndoRecord::Invert() {
  switch (actionCode) {
    // Only the angles change sign. The vectors are not swapped as in the base class, because
    // oldVector is the centre of the turn and must stay the same in both directions.
    case kUndoRotateAbout:
      oldAngles = {FixedNegate(oldAngles.x), FixedNegate(oldAngles.y), FixedNegate(oldAngles.z)};
      angles = {FixedNegate(angles.x), FixedNegate(angles.y), FixedNegate(angles.z)};
      return 0;
    case kUndoSetRotation:
      std::swap(oldAngles, angles);
      return 0;
    default:
      return ObjectVectorUndoRecord::Invert();
  }
}

UndoRecord* ObjectRotateUndoRecord::Clone() const {
  auto* clone = NewRecord<ObjectRotateUndoRecord>();
  if (clone == nullptr) return nullptr;
  CopyInto(*clone, true, true, false);
  CopyVectorInto(*clone, true);
  clone->oldAngles = oldAngles;
  clone->angles = angles;
  return clone;
}

void SetUndoSecondVectors(ObjectRotateUndoRecord& record, const FixedVector3& oldAngles, const FixedVector3& angles) {
  record.oldAngles = oldAngles;
  record.angles = angles;
}

// Both scaling cases leave in factors what the next apply needs to go back, so the reversal lies
// in the apply itself. A factor of 2 is replaced by one half, and the next apply halves the size
// and stores 2 again.
std::int16_t ObjectScaleUndoRecord::ApplyVector() {
  switch (actionCode) {
    case kUndoScaleAbout:
      if (!PlacedInContainer(*target)) {
        ScaleObjectAbout(*target, factors, centre);
      } else {
        EditWorldPlacement(*target, [&](Transform& t) { ScaleTransformAbout(t, factors, centre); });
      }
      // Scaling by the reciprocals about the same centre takes it back.
      factors = {FixedDiv(FixedOne, factors.x), FixedDiv(FixedOne, factors.y), FixedDiv(FixedOne, factors.z)};
      return 0;
    case kUndoSetScale: {
      // The wanted scale is saved first because the next line overwrites factors with the scale
      // the target has now.
      const FixedVector3 wanted = factors;
      if (target->worldPlacement != nullptr) factors = GetTransformScale(*target->worldPlacement);
      if (target->localPlacement != nullptr) SetTransformShear(*target->localPlacement, ZeroVector3);
      SetObjectScale(*target, wanted);
      return 0;
    }
    default:
      return ObjectVectorUndoRecord::ApplyVector();
  }
}

UndoRecord* ObjectScaleUndoRecord::Clone() const {
  auto* clone = NewRecord<ObjectScaleUndoRecord>();
  if (clone == nullptr) return nullptr;
  CopyInto(*clone, true, true, false);
  clone->factors = factors;
  clone->centre = centre;
  return clone;
}

void SetUndoSecondVectors(ObjectScaleUndoRecord& record, const FixedVector3& factors, const FixedVector3& centre) {
  record.factors = factors;
  record.centre = centre;
}

// The offsets are absolute values, but OffsetPrismParameters takes changes. With cap0Offset.x at 2
// and offsets[0] at 5 it is passed 3, and offsets[0] then becomes 2, so the next apply passes -3.
std::int16_t ObjectPrismOffsetUndoRecord::ApplyVector() {
  if (actionCode != kUndoPrismOffsets) return ObjectVectorUndoRecord::ApplyVector();
  // Read before the call, which changes the target these values come from.
  const Fixed old[4] = {target->cap0Offset.x, target->cap0Offset.y, target->cap1Offset.x, target->cap1Offset.y};
  OffsetPrismParameters(*target, FixedSub(offsets[0], old[0]), FixedSub(offsets[1], old[1]),
                        FixedSub(offsets[2], old[2]), FixedSub(offsets[3], old[3]));
  for (int i = 0; i < 4; ++i) offsets[i] = old[i];
  return 0;
}

UndoRecord* ObjectPrismOffsetUndoRecord::Clone() const {
  auto* clone = NewRecord<ObjectPrismOffsetUndoRecord>();
  if (clone == nullptr) return nullptr;
  CopyInto(*clone, true, false, false);
  for (int i = 0; i < 4; ++i) clone->offsets[i] = offsets[i];
  return clone;
}

// The order of the four values must match the array `old` in ApplyVector.
void SetUndoPrismOffsets(ObjectPrismOffsetUndoRecord& record, Fixed cap0x, Fixed cap0y, Fixed cap1x, Fixed cap1y) {
  record.offsets[0] = cap0x;
  record.offsets[1] = cap0y;
  record.offsets[2] = cap1x;
  record.offsets[3] = cap1y;
}

}  // namespace qc
