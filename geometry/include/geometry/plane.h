// A plane equation in Fixed values: the points p with
// a x + b y + c z + d = 0, the normal (a, b, c) not necessarily of unit length.
#pragma once

#include <cstdint>

#include "framework/streamable.h"
#include "framework/fixed.h"

namespace qc {

class Plane : public Streamable {
 public:
  // StreamPlane.
  [[nodiscard]] std::int16_t Transfer(Stream& stream) override;
  virtual void SetPlane(Fixed a, Fixed b, Fixed c, Fixed d);

  FixedVector3 normal = ZeroVector3;
  Fixed offset = 0;
};

// (-a, -b, -c), wrapping.
FixedVector3 NegatedPlaneNormal(const Plane& plane);

// d = d k without overflow: when the product could leave the Fixed range, all
// four coefficients are first shifted right alike, so the plane keeps its
// points with smaller coefficients.
void ScalePlaneOffset(Plane& plane, Fixed k);
// The same by a ratio a Fixed cannot hold well (a unit change): d to the
// nearest Fixed, the coefficients halved first while d k would leave the
// Fixed range.
void ScalePlaneOffset(Plane& plane, double ratio);

// a, b, c, d as typed code 101 each: 16 bytes, big-endian. Reading always
// answers 0; writing answers the first failure, or 0.
[[nodiscard]] std::int16_t StreamPlane(Plane& plane, Stream& stream);

}  // namespace qc
