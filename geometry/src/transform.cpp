/*
 * Places points by scale, shear, rotation and translation, undoes that placement, and edits a
 * placement by further turns, shears and scales about a centre. TransformPoint and
 * InverseTransformPoint work from the stored values and the cached sines, cosines and reciprocals,
 * which the setters refresh. The edits run the translation through a temporary Transform, build a
 * matrix from the placement, append the edit's factor and decompose the result back through the
 * setters. Matrix factors and point steps must therefore keep the same order: scale, shear, then
 * turns about Z, X and Y.
 */
#include "geometry/transform.h"

#include <cmath>

#include "geometry/fixed_matrix.h"

namespace qc {
namespace {

FixedVector3 Add(const FixedVector3& a, const FixedVector3& b) {
  return {FixedAdd(a.x, b.x), FixedAdd(a.y, b.y), FixedAdd(a.z, b.z)};
}

FixedVector3 Sub(const FixedVector3& a, const FixedVector3& b) {
  return {FixedSub(a.x, b.x), FixedSub(a.y, b.y), FixedSub(a.z, b.z)};
}

// Exact comparison: a scale one unit in the last place away from 1.0 still counts as a scale.
bool IsUnitScale(const FixedVector3& s) { return s.x == FixedOne && s.y == FixedOne && s.z == FixedOne; }

// Truncated toward zero, as every double that becomes a Fixed.
Fixed SineOf(Fixed angle) { return angle == 0 ? 0 : FixedFromDouble(std::sin(FixedToDouble(angle))); }
// Angles are in radians. Truncation shows at the smallest one, 1/65536: its cosine becomes 0xFFFF,
// just below 1.0, and its sine becomes 0.
Fixed CosineOf(Fixed angle) { return angle == 0 ? FixedOne : FixedFromDouble(std::cos(FixedToDouble(angle))); }

// The placement's own linear part: S H (for the shear and scale edits)
// followed by Rz Rx Ry from the cached sines and cosines.
void PlacementMatrix(FixedMatrix& matrix, const Transform& transform, bool withScaleAndShear) {
  if (withScaleAndShear) {
    MatrixApplyScale(matrix, transform.scale.x, transform.scale.y, transform.scale.z);
    MatrixApplyShear(matrix, transform.shear.x, transform.shear.y, transform.shear.z);
  }
  // The components do not follow the axis names: rotation.z turns about Z, rotation.y about X and
  // rotation.x about Y, here and in the point functions.
  MatrixRotateAxisSinCos(matrix, transform.rotationSines.z, transform.rotationCosines.z, AxisZ);
  MatrixRotateAxisSinCos(matrix, transform.rotationSines.y, transform.rotationCosines.y, AxisX);
  MatrixRotateAxisSinCos(matrix, transform.rotationSines.x, transform.rotationCosines.x, AxisY);
}

// The family of edits about a centre: the offset of the translation from
// the centre goes through the edit (forward) or back through it (inverse),
// and the placement's own matrix, followed by the edit's factor, is split
// back into the stored values.
enum class Direction { kForward, kInverse };
// A turn comes after scale and shear in the product, so it can change only the rotation; a shear
// or scale after a turn can change all three.
enum class Members { kRotation, kAll };

template <typename Factor>
void EditAbout(Transform& transform, const Transform& edit, const FixedVector3& centre, Direction direction,
               Members members, Factor applyFactor) {
  // The edit's own translation is the centre, so TransformPoint adds it back and
  // InverseTransformPoint takes it off; only the other half is done here. Scaling by 2 about 10
  // moves 13 to (13 - 10) * 2 + 10 = 16, and the inverse gives (16 - 10) / 2 + 10 = 13.
  if (direction == Direction::kForward) {
    transform.translation = TransformPoint(edit, Sub(transform.translation, centre));
  } else {
    transform.translation = Add(InverseTransformPoint(edit, transform.translation), centre);
  }
  // The rotation members leave scale and shear out of the matrix, and so as
  // they were.
  const bool all = members == Members::kAll;
  FixedMatrix matrix;
  // The matrix must be built before the setters below overwrite the values it comes from. The
  // factor is applied last, so the edit acts on the already placed result.
  PlacementMatrix(matrix, transform, all);
  applyFactor(matrix);
  DecomposeMatrix(matrix);
  // Going through the setter renews the sines and cosines along with the angles.
  SetTransformRotation(transform, MatrixAnglesOf(matrix));
  if (all) {
    SetTransformShear(transform, MatrixShearOf(matrix));
    SetTransformScale(transform, MatrixScaleOf(matrix));
  }
}

// An edit that moves nothing but keeps the centre as its translation. Callers set one more member,
// so the others must be neutral in a default Transform.
Transform EditAt(const FixedVector3& centre) {
  Transform edit;
  edit.translation = centre;
  return edit;
}

}  // namespace

void ResetTransform(Transform& transform) {
  SetTransformTranslation(transform, ZeroVector3);
  SetTransformRotation(transform, ZeroVector3);
  SetTransformShear(transform, ZeroVector3);
  SetTransformScale(transform, OnesVector3);
}

// Copies only the four primary values; the setters work out the cached ones again from them.
void CopyTransform(Transform& destination, const Transform& source) {
  SetTransformTranslation(destination, source.translation);
  SetTransformRotation(destination, source.rotation);
  SetTransformShear(destination, source.shear);
  SetTransformScale(destination, source.scale);
}

void SetTransformTranslation(Transform& transform, const FixedVector3& translation) {
  transform.translation = translation;
}

// Angles and cached values must change together: the point functions test the angle but calculate
// with the cached sine and cosine.
void SetTransformRotation(Transform& transform, const FixedVector3& angles) {
  transform.rotation = angles;
  transform.rotationSines = {SineOf(angles.x), SineOf(angles.y), SineOf(angles.z)};
  transform.rotationCosines = {CosineOf(angles.x), CosineOf(angles.y), CosineOf(angles.z)};
}

void SetTransformShear(Transform& transform, const FixedVector3& shear) { transform.shear = shear; }

void SetTransformScale(Transform& transform, const FixedVector3& scale) {
  transform.scale = scale;
  // Reciprocals are limited to Fixed precision: that of 3.0 is 21845/65536, so 9.0 divided by way
  // of it comes back as 196605/65536, three units short of 3.0.
  transform.reciprocalScale = {FixedDiv(FixedOne, scale.x), FixedDiv(FixedOne, scale.y), FixedDiv(FixedOne, scale.z)};
}

void TranslateTransform(Transform& transform, const FixedVector3& offset) {
  transform.translation = Add(transform.translation, offset);
}

void UntranslateTransform(Transform& transform, const FixedVector3& offset) {
  transform.translation = Sub(transform.translation, offset);
}

// Parts that are neutral are skipped, which saves the multiplications and leaves the point free of
// their rounding.
FixedVector3 TransformPoint(const Transform& t, FixedVector3 p) {
  if (!IsUnitScale(t.scale)) {
    p = {FixedMul(p.x, t.scale.x), FixedMul(p.y, t.scale.y), FixedMul(p.z, t.scale.z)};
  }
  if (t.shear != ZeroVector3) {
    // x must be sheared first, while p.y is still the unsheared one. With shear (1, 2, 3), point
    // (1, 1, 1) becomes x = 1 + 1 + 2 = 4 and y = 1 + 3 = 4; the other order would give x = 7.
    p.x = FixedAdd(p.x, FixedAdd(FixedMul(p.y, t.shear.x), FixedMul(p.z, t.shear.y)));
    p.y = FixedAdd(p.y, FixedMul(p.z, t.shear.z));
  }
  // The steps test the angles themselves: a half turn (sine 0) still runs.
  if (t.rotation.z != 0) {
    const Fixed s = t.rotationSines.z, c = t.rotationCosines.z;
    // The new point is complete before it is assigned, so both sums read the old x and y. A
    // positive quarter turn takes +X to +Y.
    p = {FixedSub(FixedMul(p.x, c), FixedMul(p.y, s)), FixedAdd(FixedMul(p.x, s), FixedMul(p.y, c)), p.z};
  }
  if (t.rotation.y != 0) {  // about X
    const Fixed s = t.rotationSines.y, c = t.rotationCosines.y;
    p = {p.x, FixedSub(FixedMul(p.y, c), FixedMul(p.z, s)), FixedAdd(FixedMul(p.y, s), FixedMul(p.z, c))};
  }
  if (t.rotation.x != 0) {  // about Y
    const Fixed s = t.rotationSines.x, c = t.rotationCosines.x;
    p = {FixedAdd(FixedMul(p.z, s), FixedMul(p.x, c)), p.y, FixedSub(FixedMul(p.z, c), FixedMul(p.x, s))};
  }
  return Add(p, t.translation);
}

// Undoes TransformPoint step by step in reverse order, each turn with the sign of its sine terms
// flipped.
FixedVector3 InverseTransformPoint(const Transform& t, FixedVector3 p) {
  p = Sub(p, t.translation);
  if (t.rotation.x != 0) {  // about Y
    const Fixed s = t.rotationSines.x, c = t.rotationCosines.x;
    p = {FixedSub(FixedMul(p.x, c), FixedMul(p.z, s)), p.y, FixedAdd(FixedMul(p.z, c), FixedMul(p.x, s))};
  }
  if (t.rotation.y != 0) {  // about X
    const Fixed s = t.rotationSines.y, c = t.rotationCosines.y;
    p = {p.x, FixedAdd(FixedMul(p.y, c), FixedMul(p.z, s)), FixedSub(FixedMul(p.z, c), FixedMul(p.y, s))};
  }
  if (t.rotation.z != 0) {
    const Fixed s = t.rotationSines.z, c = t.rotationCosines.z;
    p = {FixedAdd(FixedMul(p.x, c), FixedMul(p.y, s)), FixedSub(FixedMul(p.y, c), FixedMul(p.x, s)), p.z};
  }
  if (t.shear != ZeroVector3) {
    // y is restored first because x was sheared with the original y: (4, 4, 1) under shear (1, 2,
    // 3) gives y = 4 - 3 = 1, then x = 4 - (1 + 2) = 1.
    p.y = FixedSub(p.y, FixedMul(p.z, t.shear.z));
    p.x = FixedSub(p.x, FixedAdd(FixedMul(p.y, t.shear.x), FixedMul(p.z, t.shear.y)));
  }
  if (!IsUnitScale(t.scale)) {
    p = {FixedMul(p.x, t.reciprocalScale.x), FixedMul(p.y, t.reciprocalScale.y), FixedMul(p.z, t.reciprocalScale.z)};
  }
  return p;
}

void RotateTransformAbout(Transform& transform, const FixedVector3& angles, const FixedVector3& centre) {
  // A zero turn leaves the placement bit for bit as it was, instead of passing it through the
  // matrix and back.
  if (angles == ZeroVector3) return;
  Transform edit = EditAt(centre);
  SetTransformRotation(edit, angles);
  EditAbout(transform, edit, centre, Direction::kForward, Members::kRotation, [&angles](FixedMatrix& m) {
    MatrixRotateAxis(m, angles.z, AxisZ);
    MatrixRotateAxis(m, angles.y, AxisX);
    MatrixRotateAxis(m, angles.x, AxisY);
  });
}

void UnrotateTransformAbout(Transform& transform, const FixedVector3& angles, const FixedVector3& centre) {
  if (angles == ZeroVector3) return;
  Transform edit = EditAt(centre);
  SetTransformRotation(edit, angles);
  EditAbout(transform, edit, centre, Direction::kInverse, Members::kRotation, [&angles](FixedMatrix& m) {
    // The opposite turns in the opposite order, Y, X, Z, since turns about different axes do not
    // commute.
    MatrixRotateAxis(m, FixedNegate(angles.x), AxisY);
    MatrixRotateAxis(m, FixedNegate(angles.y), AxisX);
    MatrixRotateAxis(m, FixedNegate(angles.z), AxisZ);
  });
}

void ShearTransformAbout(Transform& transform, const FixedVector3& shear, const FixedVector3& centre) {
  if (shear == ZeroVector3) return;
  Transform edit = EditAt(centre);
  SetTransformShear(edit, shear);
  // The new shear acts after the placement's own rotation, so it cannot simply be added to the
  // stored shear; all three members are decomposed anew.
  EditAbout(transform, edit, centre, Direction::kForward, Members::kAll,
            [&shear](FixedMatrix& m) { MatrixApplyShear(m, shear.x, shear.y, shear.z); });
}

void UnshearTransformAbout(Transform& transform, const FixedVector3& shear, const FixedVector3& centre) {
  if (shear == ZeroVector3) return;
  Transform edit = EditAt(centre);
  SetTransformShear(edit, shear);
  EditAbout(transform, edit, centre, Direction::kInverse, Members::kAll, [&shear](FixedMatrix& m) {
    // The inverse of H(s0, s1, s2).
    MatrixApplyShear(m, FixedNegate(shear.x), FixedSub(FixedMul(shear.x, shear.z), shear.y), FixedNegate(shear.z));
  });
}

void ScaleTransformAbout(Transform& transform, const FixedVector3& scale, const FixedVector3& centre) {
  if (IsUnitScale(scale)) return;
  Transform edit = EditAt(centre);
  SetTransformScale(edit, scale);
  // An uneven scale after a turn can skew the axes, so even a placement without shear may gain one
  // here.
  EditAbout(transform, edit, centre, Direction::kForward, Members::kAll,
            [&scale](FixedMatrix& m) { MatrixApplyScale(m, scale.x, scale.y, scale.z); });
}

void UnscaleTransformAbout(Transform& transform, const FixedVector3& scale, const FixedVector3& centre) {
  if (IsUnitScale(scale)) return;
  Transform edit = EditAt(centre);
  SetTransformScale(edit, scale);
  // The same rounded reciprocals serve InverseTransformPoint, so translation and matrix are
  // unscaled by equal factors.
  const FixedVector3 inverse = edit.reciprocalScale;  // 1.0 / factor each
  EditAbout(transform, edit, centre, Direction::kInverse, Members::kAll,
            [&inverse](FixedMatrix& m) { MatrixApplyScale(m, inverse.x, inverse.y, inverse.z); });
}

// Follows the order of TransformPoint, with the origin as centre. The other transform must be a
// separate object, because its members are read between the edits.
void ApplyTransform(Transform& transform, const Transform& other) {
  ScaleTransformAbout(transform, other.scale, ZeroVector3);
  ShearTransformAbout(transform, other.shear, ZeroVector3);
  RotateTransformAbout(transform, other.rotation, ZeroVector3);
  TranslateTransform(transform, other.translation);
}

void ApplyInverseTransform(Transform& transform, const Transform& other) {
  // The translation was added last and must come off first: scale 2 and offset 5 take 3 to 11, and
  // (11 - 5) / 2 returns to 3, while 11 / 2 - 5 would not.
  UntranslateTransform(transform, other.translation);
  UnrotateTransformAbout(transform, other.rotation, ZeroVector3);
  UnshearTransformAbout(transform, other.shear, ZeroVector3);
  UnscaleTransformAbout(transform, other.scale, ZeroVector3);
}

}  // namespace qc
