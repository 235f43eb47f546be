// The slice of an editable object: its plane, and for the slice editor a
// point on the plane and two 2D extents.
#pragma once

#include <cstdint>

#include "framework/fixed.h"
#include "geometry/plane.h"

namespace qc {

class Stream;

class SlicePlane : public Plane {
 public:
  // The point goes to the origin, then the plane is set.
  void Init(Fixed a, Fixed b, Fixed c, Fixed d);

  FixedVector3 slicePoint = ZeroVector3;
  FixedPoint sliceExtentA{0, 0};
  FixedPoint sliceExtentB{0, 0};
};

inline void SetSlicePlanePoint(SlicePlane& slice, const FixedVector3& point) { slice.slicePoint = point; }
inline FixedVector3 SlicePlanePoint(const SlicePlane& slice) { return slice.slicePoint; }
inline void SetSlicePlane(SlicePlane& slice, Fixed a, Fixed b, Fixed c, Fixed d) { slice.SetPlane(a, b, c, d); }
inline void SetSlicePlaneExtents(SlicePlane& slice, const FixedPoint& a, const FixedPoint& b) {
  slice.sliceExtentA = a;
  slice.sliceExtentB = b;
}
inline void SlicePlaneExtents(const SlicePlane& slice, FixedPoint& a, FixedPoint& b) {
  a = slice.sliceExtentA;
  b = slice.sliceExtentB;
}

// Keeps the other side of the shape: the plane's coefficients negated and the
// extents exchanged; the point stays.
void ReverseSlicePlane(SlicePlane& slice);

// Brings a slice to other units: both extents and the plane's offset times
// the ratio, each to the nearest Fixed (the offset without overflow,
// ScalePlaneOffset, which may shift a far plane's direction away). A Fixed
// factor is refused, so that no one passes 2.0 as 131072.
void ScaleSlicePlane(SlicePlane& slice, double ratio);
void ScaleSlicePlane(SlicePlane& slice, Fixed factor) = delete;
// The editor's part of a slice, 40 bytes: twelve zero bytes (skipped when
// read), the point, extent A, extent B. The plane itself travels elsewhere.
// 0, or the first failure; a failed read stops there.
[[nodiscard]] std::int16_t StreamSlicePlane(SlicePlane& slice, Stream& stream);

}  // namespace qc
