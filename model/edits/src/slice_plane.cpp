/*
 * Sets up, reverses, scales and streams a slice plane, keeping its two extents in step with the
 * plane itself.
 */
#include "model/edits/slice_plane.h"

#include <utility>

#include "framework/stream.h"
#include "framework/typed_values.h"

namespace qc {

void SlicePlane::Init(Fixed a, Fixed b, Fixed c, Fixed d) {
  slicePoint = ZeroVector3;
  SetPlane(a, b, c, d);
}

// Negating all four coefficients describes the same plane facing the other way, so the two extents
// change places with it.
void ReverseSlicePlane(SlicePlane& slice) {
  std::swap(slice.sliceExtentA, slice.sliceExtentB);
  slice.SetPlane(FixedNegate(slice.normal.x), FixedNegate(slice.normal.y), FixedNegate(slice.normal.z),
                 FixedNegate(slice.offset));
}

void ScaleSlicePlane(SlicePlane& slice, double ratio) {
  for (FixedPoint* extent : {&slice.sliceExtentA, &slice.sliceExtentB})
    *extent = {FixedScaledBy(extent->x, ratio), FixedScaledBy(extent->y, ratio)};
  ScalePlaneOffset(slice, ratio);
}

std::int16_t StreamSlicePlane(SlicePlane& slice, Stream& stream) {
  // The leading values are always written as zeros and read into a scratch.
  FixedVector3 unused = ZeroVector3;
  const struct {
    void* value;
    std::int16_t code;
  } fields[] = {{&unused, kTypedPosition},
                {&slice.slicePoint, kTypedAngles},
                {&slice.sliceExtentA, kTypedPoint},
                {&slice.sliceExtentB, kTypedPoint}};
  // Table order is stream order. The first failure ends the transfer, with the earlier fields
  // already done.
  for (const auto& field : fields)
    if (const std::int16_t result = TransferTypedField(stream, field.value, field.code); result != 0) return result;
  return 0;
}

}  // namespace qc
