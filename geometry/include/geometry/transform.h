// Placement of a model object in its container (and, read in two dimensions,
// of a surface feature on its surface): a point is scaled, sheared, rotated
// about Z, then X, then Y, and translated.
//
// The record caches the sines and cosines of its angles and the reciprocals
// of its scale factors, so mapping a point either way costs only Fixed
// multiplications and additions.
#pragma once

#include <cstdint>

#include "framework/streamable.h"
#include "framework/fixed.h"

namespace qc {

class Stream;

// Its Transfer is the root's (nothing moves): owners stream a placement with
// StreamTransform3D or StreamTransform2D.
struct Transform : Streamable {
  FixedVector3 translation = ZeroVector3;
  // Radians, in the order: about Y, about X, about Z.
  FixedVector3 rotation = ZeroVector3;
  // s0, s1, s2: x += y s0 + z s1, then y += z s2.
  FixedVector3 shear = ZeroVector3;
  FixedVector3 scale = OnesVector3;
  // Caches of rotation and scale: write those two only through
  // SetTransformRotation and SetTransformScale.
  FixedVector3 rotationSines = ZeroVector3;
  FixedVector3 rotationCosines = OnesVector3;
  FixedVector3 reciprocalScale = OnesVector3;
};

// Translation, rotation and shear zero, scale 1.0, caches to match.
void ResetTransform(Transform& transform);
// Through the setters, so the caches are rebuilt.
void CopyTransform(Transform& destination, const Transform& source);

void SetTransformTranslation(Transform& transform, const FixedVector3& translation);
void SetTransformRotation(Transform& transform, const FixedVector3& angles);
void SetTransformShear(Transform& transform, const FixedVector3& shear);
// Each reciprocal is 1.0 / factor; a factor of 0 gives 0x7FFFFFFF.
void SetTransformScale(Transform& transform, const FixedVector3& scale);
inline FixedVector3 GetTransformTranslation(const Transform& transform) { return transform.translation; }
inline FixedVector3 GetTransformRotation(const Transform& transform) { return transform.rotation; }
inline FixedVector3 GetTransformShear(const Transform& transform) { return transform.shear; }
inline FixedVector3 GetTransformScale(const Transform& transform) { return transform.scale; }

void TranslateTransform(Transform& transform, const FixedVector3& offset);
void UntranslateTransform(Transform& transform, const FixedVector3& offset);

// Object to container coordinates; every neutral step is skipped.
FixedVector3 TransformPoint(const Transform& transform, FixedVector3 p);
// Container to object coordinates, the steps undone in reverse order (only
// approximately the inverse: every product rounds).
FixedVector3 InverseTransformPoint(const Transform& transform, FixedVector3 p);

// Edits of the whole placement about a centre point: the translation turns
// (shears, scales) about the centre, and the new rotation (shear, scale)
// comes from the decomposition of the combined matrix. A neutral triple
// (all angles 0, all shear factors 0, all scale factors exactly 1.0) does
// nothing. After an edit the angle about X lies in -pi/2 .. pi/2 and the
// others in -pi .. pi.
void RotateTransformAbout(Transform& transform, const FixedVector3& angles, const FixedVector3& centre);
void UnrotateTransformAbout(Transform& transform, const FixedVector3& angles, const FixedVector3& centre);
void ShearTransformAbout(Transform& transform, const FixedVector3& shear, const FixedVector3& centre);
void UnshearTransformAbout(Transform& transform, const FixedVector3& shear, const FixedVector3& centre);
void ScaleTransformAbout(Transform& transform, const FixedVector3& scale, const FixedVector3& centre);
void UnscaleTransformAbout(Transform& transform, const FixedVector3& scale, const FixedVector3& centre);

// transform becomes transform followed by other; the inverse undoes it up to
// rounding.
void ApplyTransform(Transform& transform, const Transform& other);
void ApplyInverseTransform(Transform& transform, const Transform& other);

// The same record read in two dimensions: translation (x, y), the angle
// about Z, shear s0 and scale (x, y). The setters keep z at 0, the other
// angles and shear factors at 0 and the z scale at 1.0.
void SetTransformTranslation2D(Transform& transform, Fixed x, Fixed y);
void SetTransformAngle2D(Transform& transform, Fixed angle);
void SetTransformShear2D(Transform& transform, Fixed s);
void SetTransformScale2D(Transform& transform, Fixed sx, Fixed sy);
inline FixedPoint GetTransformTranslation2D(const Transform& t) { return {t.translation.x, t.translation.y}; }
inline Fixed GetTransformAngle2D(const Transform& t) { return t.rotation.z; }
inline Fixed GetTransformShear2D(const Transform& t) { return t.shear.x; }
inline FixedPoint GetTransformScale2D(const Transform& t) { return {t.scale.x, t.scale.y}; }

// Translation plus or minus (dx, dy); z becomes 0.
void MoveTransform2D(Transform& transform, Fixed dx, Fixed dy);
void MoveTransform2DBack(Transform& transform, Fixed dx, Fixed dy);
// Turns the translation about the centre and adds the angle (not reduced to
// any range); shear and scale stay. Nothing for an angle of 0.
void RotateTransform2DAbout(Transform& transform, Fixed angle, const FixedPoint& centre);
// Scales the translation about the centre; angle, shear and scale come from
// the decomposition. Nothing when both factors are exactly 1.0.
void ScaleTransform2DAbout(Transform& transform, const FixedPoint& scale, const FixedPoint& centre);

FixedPoint TransformPoint2D(const Transform& transform, FixedPoint p);
FixedPoint InverseTransformPoint2D(const Transform& transform, FixedPoint p);

// The "POSN" payloads, by the stream's mode: 48 bytes (translation, rotation,
// shear, scale as typed codes 107, 108, 109, 107) or, in two dimensions, 24
// bytes (codes 106, 101, 101, 106). Reading starts from the defaults, so a
// payload that ends early leaves the rest neutral, and stores through the
// setters. Reading always answers 0 (the read results are not examined);
// writing answers the first failure, or 0.
[[nodiscard]] std::int16_t StreamTransform3D(Transform& transform, Stream& stream);
[[nodiscard]] std::int16_t StreamTransform2D(Transform& transform, Stream& stream);

}  // namespace qc
