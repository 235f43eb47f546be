// The "POSN" payloads of a placement, three- and two-dimensional. The owner
// writes the chunk header; these move the values inside it.
#include "framework/stream.h"
#include "framework/typed_values.h"
#include "geometry/transform.h"

namespace qc {

std::int16_t StreamTransform3D(Transform& transform, Stream& stream) {
  // Reading starts from the defaults, so a payload that ends early leaves the
  // rest neutral; the setters rebuild the caches. Read results are not
  // examined on purpose: the chunk reader goes on either way. A write stops
  // at its first failure, so that a save cannot report a truncated placement
  // as written.
  const bool reading = stream.StreamMode() == kStreamRead;
  FixedVector3 translation = reading ? ZeroVector3 : transform.translation;
  FixedVector3 rotation = reading ? ZeroVector3 : transform.rotation;
  FixedVector3 shear = reading ? ZeroVector3 : transform.shear;
  FixedVector3 scale = reading ? OnesVector3 : transform.scale;
  std::int16_t result = TransferTypedField(stream, &translation, kTypedPosition);
  if (reading || result == 0) result = TransferTypedField(stream, &rotation, kTypedAngles);
  if (reading || result == 0) result = TransferTypedField(stream, &shear, kTypedShear);
  if (reading || result == 0) result = TransferTypedField(stream, &scale, kTypedPosition);
  if (reading) {
    SetTransformTranslation(transform, translation);
    SetTransformRotation(transform, rotation);
    SetTransformShear(transform, shear);
    SetTransformScale(transform, scale);
  }
  return reading ? 0 : result;
}

std::int16_t StreamTransform2D(Transform& transform, Stream& stream) {
  const bool reading = stream.StreamMode() == kStreamRead;
  FixedPoint translation = reading ? FixedPoint{0, 0} : GetTransformTranslation2D(transform);
  Fixed angle = reading ? 0 : GetTransformAngle2D(transform);
  Fixed shear = reading ? 0 : GetTransformShear2D(transform);
  FixedPoint scale = reading ? OnesPoint : GetTransformScale2D(transform);
  std::int16_t result = TransferTypedField(stream, &translation, kTypedPoint);
  if (reading || result == 0) result = TransferTypedField(stream, &angle, kTypedFixed);
  if (reading || result == 0) result = TransferTypedField(stream, &shear, kTypedFixed);
  if (reading || result == 0) result = TransferTypedField(stream, &scale, kTypedPoint);
  if (reading) {
    SetTransformTranslation2D(transform, translation.x, translation.y);
    SetTransformAngle2D(transform, angle);
    SetTransformShear2D(transform, shear);
    SetTransformScale2D(transform, scale.x, scale.y);
  }
  return reading ? 0 : result;
}

}  // namespace qc
