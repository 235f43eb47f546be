// The feature undo records of shape and placement: moves, vertex and edge
// edits, turns, scales and the point count of circles.
#include <new>
#include <utility>

#include "geometry/transform.h"
#include "geometry/trigonometry.h"
#include "model/edits/editable_feature.h"
#include "model/undo/feature_undo_records.h"
#include "model/objects/model_object.h"
#include "model/surfaces/surface.h"
#include "model/surfaces/surface_feature.h"

namespace qc {

namespace {

// Performs and reverses changes to a feature's shape and placement. Apply and Invert of the common
// feature record lead to the ApplyChange and InvertChange here unless the record is inert. Moves,
// drags, vertex edits and turns become their opposite in InvertChange: points are swapped, angles
// negated or swapped, insert and delete exchanged. Scales and point counts instead leave the
// opposite values in the record as they apply, so the next apply undoes the last.
template <typename Record>
Record* NewRecord() {
  auto* record = new (std::nothrow) Record();
  if (record != nullptr) record->Init();
  return record;
}

constexpr std::int16_t kMinPointCount = 3;

// The feature's placement turned by the angle about the centre as the turn
// looks on the face with its object's scale and shear: the turn is taken
// into the scaled frame of the face and back.
void RotateOnScaledFace(SurfaceFeature& feature, const Surface& surface, Fixed angle, const FixedPoint& centre) {
  Transform scaled;  // the owner's scale and shear alone
  if (surface.owner != nullptr && surface.owner->localPlacement != nullptr) {
    SetTransformScale(scaled, GetTransformScale(*surface.owner->localPlacement));
    SetTransformShear(scaled, GetTransformShear(*surface.owner->localPlacement));
  }
  Transform face;  // the face's frame, without its position
  if (surface.placement != nullptr) CopyTransform(face, *surface.placement);
  // Only the directions of the face matter to the warp; with the position left in, the steps below
  // would mix a shift into it.
  SetTransformTranslation(face, ZeroVector3);
  // The owner's scale and shear as the face's frame sees them.
  Transform warp;
  CopyTransform(warp, face);
  ApplyTransform(warp, scaled);
  ApplyInverseTransform(warp, face);
  Transform turn;
  // The turn is built as warp, rotation, inverse warp. Where the owner has no scale or shear the
  // warp cancels out and the plain rotation is left.
  CopyTransform(turn, warp);
  RotateTransform2DAbout(turn, angle, {0, 0});
  ApplyInverseTransform(turn, warp);
  // The turn works about (0, 0), so the centre is brought there first and put back afterwards. The
  // caller has already checked that the placement is not null.
  MoveTransform2DBack(*feature.placement, centre.x, centre.y);
  ApplyTransform(*feature.placement, turn);
  MoveTransform2D(*feature.placement, centre.x, centre.y);
  feature.RefreshFeature();
}

bool HasZero(const FixedPoint& factors) { return factors.x == 0 || factors.y == 0; }

}  // namespace

std::int16_t FeatureGeometryUndoRecord::ApplyChange() {
  EditableFeature* target = AsEditableFeature(feature);
  if (target == nullptr) return -1;
  // Moves and drags use only the difference of the points: a = (2, 3) and b = (7, 3) give (5, 0),
  // and after InvertChange has swapped them (-5, 0). The vertex codes take b itself as the place.
  const FixedPoint d = PointSub(b, a);
  switch (actionCode) {
    case kUndoMove:
      return MoveEditableFeature(*target, d);
    case kUndoInsertVertex:
      // A refused vertex edit makes the record inert, so that later Apply and Invert calls pass
      // over it with 0 and do not undo an edit that never happened.
      if (InsertEditableFeatureVertex(*target, b, indexWord) < 0) inert = true;
      return inert ? -1 : 0;
    case kUndoDeleteVertex:
      if (DeleteEditableFeatureVertex(*target, b, indexWord) < 0) inert = true;
      return inert ? -1 : 0;
    case kUndoEditEdge:
      // The index the drag answers replaces the index word, so that the next apply starts from it.
      indexWord = DragFeatureEdge(*target, d, indexWord);
      return 0;
    case kUndoMoveVertex:
      indexWord = DragFeatureVertex(*target, d, indexWord);
      return 0;
    default:
      return -1;
  }
}

std::int16_t FeatureGeometryUndoRecord::InvertChange() {
  if (actionCode == kUndoInsertVertex) {
    actionCode = kUndoDeleteVertex;
    // Code and index word change together: an insert with index 2 is undone by a delete with 3,
    // and inverting that delete gives the insert with 2 again.
    ++indexWord;
  } else if (actionCode == kUndoDeleteVertex) {
    actionCode = kUndoInsertVertex;
    --indexWord;
  } else {
    std::swap(a, b);
  }
  return 0;
}

UndoRecord* FeatureGeometryUndoRecord::Clone() const {
  auto* clone = NewRecord<FeatureGeometryUndoRecord>();
  if (clone != nullptr) CopyGeometryInto(*clone);
  return clone;
}

void FeatureGeometryUndoRecord::CopyGeometryInto(FeatureGeometryUndoRecord& clone) const {
  CopyBaseInto(clone);
  clone.a = a;
  clone.b = b;
}

void SetUndoFeaturePoints(FeatureGeometryUndoRecord& record, const FixedPoint& a, const FixedPoint& b) {
  record.a = a;
  record.b = b;
}

std::int16_t FeatureRotateUndoRecord::ApplyChange() {
  if (feature == nullptr || feature->placement == nullptr) return -1;
  switch (actionCode) {
    case kUndoSetRotation:
      // The former angle is read at each apply, whatever the setter stored. A feature at 30
      // degrees set to 90 keeps 30; InvertChange swaps the two, and the next apply sets 30 and
      // keeps 90.
      previousAngle = GetTransformAngle2D(*feature->placement);
      SetFeatureAngle(*feature, angle);
      return 0;
    case kUndoRotateAbout:
      if (surface == nullptr) {
        RotateFeatureAbout(*feature, angle, a);
      } else {
        RotateOnScaledFace(*feature, *surface, angle, a);
      }
      return 0;
    default:
      return FeatureGeometryUndoRecord::ApplyChange();
  }
}

std::int16_t FeatureRotateUndoRecord::InvertChange() {
  if (actionCode == kUndoRotateAbout) {
    previousAngle = FixedNegate(previousAngle);
    angle = FixedNegate(angle);
  } else if (actionCode == kUndoSetRotation) {
    std::swap(previousAngle, angle);
  }
  return 0;
}

UndoRecord* FeatureRotateUndoRecord::Clone() const {
  auto* clone = NewRecord<FeatureRotateUndoRecord>();
  if (clone == nullptr) return nullptr;
  CopyGeometryInto(*clone);
  clone->previousAngle = previousAngle;
  clone->angle = angle;
  return clone;
}

void SetUndoFeatureRotation(FeatureRotateUndoRecord& record, Fixed previousAngle, Fixed angle) {
  record.previousAngle = previousAngle;
  record.angle = angle;
}

std::int16_t FeatureScaleUndoRecord::ApplyChange() {
  if (feature == nullptr || feature->placement == nullptr) return -1;
  switch (actionCode) {
    case kUndoScaleAbout:
      // A zero factor flattens the feature beyond undoing.
      if (HasZero(factors)) return -1;
      ScaleFeatureAbout(*feature, factors, centre);
      // The record now holds the opposite scale: factors (2, 4) become (0.5, 0.25) about the same
      // centre.
      factors = {FixedDiv(FixedOne, factors.x), FixedDiv(FixedOne, factors.y)};
      return 0;
    case kUndoSetScale: {
      if (HasZero(factors)) return -1;
      // The wanted values are put aside and the current ones read before the placement is written;
      // reading them later would lose what undo has to restore.
      const FixedPoint keptFactors = factors;
      const Fixed keptShear = shear;
      factors = GetTransformScale2D(*feature->placement);
      shear = GetTransformShear2D(*feature->placement);
      SetTransformShear2D(*feature->placement, keptShear);
      SetFeatureScale(*feature, keptFactors);
      return 0;
    }
    default:
      return FeatureGeometryUndoRecord::ApplyChange();
  }
}

UndoRecord* FeatureScaleUndoRecord::Clone() const {
  auto* clone = NewRecord<FeatureScaleUndoRecord>();
  if (clone == nullptr) return nullptr;
  CopyGeometryInto(*clone);
  clone->factors = factors;
  clone->centre = centre;
  clone->shear = shear;
  return clone;
}

// The shear is cleared as well, so a kUndoSetScale record filled in here takes away the feature's
// shear on the first apply and keeps it for the way back.
void SetUndoFeatureScale(FeatureScaleUndoRecord& record, const FixedPoint& factors, const FixedPoint& centre) {
  record.factors = factors;
  record.centre = centre;
  record.shear = 0;
}

std::int16_t FeaturePointCountUndoRecord::ApplyChange() {
  if (feature == nullptr) return -1;
  if (actionCode != kUndoOutlinePoints) return 0;
  if (count < kMinPointCount) return -1;
  const std::int32_t n = FeaturePointCount(*feature);
  if (n == 0) return -1;
  if (count == n) return 0;
  // Room for every point first, so that the rebuild cannot stop part way.
  if (ArrayReserve(*feature->outline, count - n) != kArrayOk) return kOutOfMemory;
  const FixedPoint first = ArrayAt<FixedPoint>(*feature->outline, 0);
  ArcToPoints(*feature->outline, 0, 0, first.x, first.y, count);
  feature->RefreshFeature();
  // An outline of 24 points and a count of 48 give 48 points and leave 24 in the record, so
  // applying it again goes back to 24.
  count = static_cast<std::int16_t>(n);
  return 0;
}

UndoRecord* FeaturePointCountUndoRecord::Clone() const {
  auto* clone = NewRecord<FeaturePointCountUndoRecord>();
  if (clone == nullptr) return nullptr;
  CopyBaseInto(*clone);
  clone->count = count;
  return clone;
}

}  // namespace qc
