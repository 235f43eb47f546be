// The placement record read in two dimensions (surface features on the plane
// of their surface). Every setter keeps the parts outside the plane neutral,
// so the caches of the three-dimensional setters stay valid.
#include "geometry/fixed_matrix.h"
#include "geometry/transform.h"

namespace qc {
namespace {

bool IsUnitScale2D(const Transform& t) { return t.scale.x == FixedOne && t.scale.y == FixedOne; }

FixedPoint Sub(const FixedPoint& a, const FixedPoint& b) { return {FixedSub(a.x, b.x), FixedSub(a.y, b.y)}; }

// The offset from the centre through the edit.
void MoveAboutCentre2D(Transform& transform, const Transform& edit, const FixedPoint& centre) {
  const FixedPoint moved = TransformPoint2D(edit, Sub(GetTransformTranslation2D(transform), centre));
  SetTransformTranslation2D(transform, moved.x, moved.y);
}

}  // namespace

void SetTransformTranslation2D(Transform& transform, Fixed x, Fixed y) {
  SetTransformTranslation(transform, {x, y, 0});
}

void SetTransformAngle2D(Transform& transform, Fixed angle) { SetTransformRotation(transform, {0, 0, angle}); }

void SetTransformShear2D(Transform& transform, Fixed s) { SetTransformShear(transform, {s, 0, 0}); }

void SetTransformScale2D(Transform& transform, Fixed sx, Fixed sy) {
  SetTransformScale(transform, {sx, sy, FixedOne});
}

void MoveTransform2D(Transform& transform, Fixed dx, Fixed dy) {
  SetTransformTranslation2D(transform, FixedAdd(transform.translation.x, dx), FixedAdd(transform.translation.y, dy));
}

void MoveTransform2DBack(Transform& transform, Fixed dx, Fixed dy) {
  SetTransformTranslation2D(transform, FixedSub(transform.translation.x, dx), FixedSub(transform.translation.y, dy));
}

void RotateTransform2DAbout(Transform& transform, Fixed angle, const FixedPoint& centre) {
  if (angle == 0) return;
  Transform edit;
  SetTransformTranslation2D(edit, centre.x, centre.y);
  SetTransformAngle2D(edit, angle);
  MoveAboutCentre2D(transform, edit, centre);
  SetTransformAngle2D(transform, FixedAdd(GetTransformAngle2D(transform), angle));
}

void ScaleTransform2DAbout(Transform& transform, const FixedPoint& scale, const FixedPoint& centre) {
  if (scale.x == FixedOne && scale.y == FixedOne) return;
  Transform edit;
  SetTransformTranslation2D(edit, centre.x, centre.y);
  SetTransformScale2D(edit, scale.x, scale.y);
  MoveAboutCentre2D(transform, edit, centre);

  FixedMatrix matrix;
  MatrixApplyScale(matrix, transform.scale.x, transform.scale.y, FixedOne);
  MatrixApplyShear(matrix, transform.shear.x, 0, 0);
  MatrixRotateAxisSinCos(matrix, transform.rotationSines.z, transform.rotationCosines.z, AxisZ);
  MatrixApplyScale(matrix, scale.x, scale.y, FixedOne);
  DecomposeMatrix(matrix);
  FixedVector3 angles = MatrixAnglesOf(matrix);
  FixedVector3 shear = MatrixShearOf(matrix);
  FixedVector3 factors = MatrixScaleOf(matrix);
  // A mirror comes out of the decomposition as every scale negated with a
  // half turn about y (the angles' first member), which a transform in the
  // plane never applies: that turn, x and z negated, goes back into the
  // scale along x. Turned round the other way, the turn about z and the
  // shear change sign with it.
  if (angles.x > FixedHalfPi || angles.x < FixedNegate(FixedHalfPi)) {
    factors.x = FixedNegate(factors.x);
    factors.z = FixedNegate(factors.z);
    shear.x = FixedNegate(shear.x);
    angles.z = FixedNegate(angles.z);
    angles.x = 0;
  }
  SetTransformRotation(transform, angles);
  SetTransformShear(transform, shear);
  SetTransformScale(transform, factors);
}

FixedPoint TransformPoint2D(const Transform& t, FixedPoint p) {
  if (!IsUnitScale2D(t)) p = {FixedMul(p.x, t.scale.x), FixedMul(p.y, t.scale.y)};
  if (t.shear.x != 0) p.x = FixedAdd(p.x, FixedMul(p.y, t.shear.x));
  if (t.rotation.z != 0) {
    const Fixed s = t.rotationSines.z, c = t.rotationCosines.z;
    p = {FixedSub(FixedMul(p.x, c), FixedMul(p.y, s)), FixedAdd(FixedMul(p.x, s), FixedMul(p.y, c))};
  }
  return {FixedAdd(p.x, t.translation.x), FixedAdd(p.y, t.translation.y)};
}

FixedPoint InverseTransformPoint2D(const Transform& t, FixedPoint p) {
  p = {FixedSub(p.x, t.translation.x), FixedSub(p.y, t.translation.y)};
  if (t.rotation.z != 0) {
    const Fixed s = t.rotationSines.z, c = t.rotationCosines.z;
    p = {FixedAdd(FixedMul(p.x, c), FixedMul(p.y, s)), FixedSub(FixedMul(p.y, c), FixedMul(p.x, s))};
  }
  if (t.shear.x != 0) p.x = FixedSub(p.x, FixedMul(p.y, t.shear.x));
  if (!IsUnitScale2D(t)) p = {FixedMul(p.x, t.reciprocalScale.x), FixedMul(p.y, t.reciprocalScale.y)};
  return p;
}

}  // namespace qc
