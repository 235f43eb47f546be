/*
 * Compares the world bounds of two objects on one axis and tells whether the second lies inside
 * the first, overlaps it or stays clear.
 */
#include "model/edits/object_containment.h"

#include "geometry/fixed_matrix.h"

namespace qc {

namespace {

struct Range {
  std::int16_t low;
  std::int16_t high;
};

Range RangeOnAxis(const ShortBox& box, std::int16_t axis) {
  switch (axis) {
    case AxisX:
      return {box.min.x, box.max.x};
    case AxisY:
      return {box.min.y, box.max.y};
    default:
      return {box.min.z, box.max.z};
  }
}

}  // namespace

std::int16_t ContainmentOnAxis(const ModelObject& a, const ModelObject& b, std::int16_t axis) {
  if (&a == &b) return kNotContained;
  if (axis < AxisX || axis > AxisZ) return kPartlyContained;
  const Range outer = RangeOnAxis(a.worldBounds, axis);
  const Range inner = RangeOnAxis(b.worldBounds, axis);
  if (inner.low >= outer.low && inner.high <= outer.high) return kWhollyContained;
  // Touching does not count: 0 to 10 and 10 to 20 give kNotContained.
  if (inner.high > outer.low && inner.low < outer.high) return kPartlyContained;
  return kNotContained;
}

}  // namespace qc
