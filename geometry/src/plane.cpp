/*
 * Holds a plane as a Fixed normal and offset, and scales or streams it. Both scalings are meant
 * for the offset alone; when the product would leave the Fixed range, normal and offset are first
 * shifted down together, which keeps their ratio at the cost of low bits.
 */
#include "geometry/plane.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/stream.h"
#include "framework/typed_values.h"

namespace qc {

void Plane::SetPlane(Fixed a, Fixed b, Fixed c, Fixed d) {
  normal = {a, b, c};
  offset = d;
}

std::int16_t Plane::Transfer(Stream& stream) { return StreamPlane(*this, stream); }

FixedVector3 NegatedPlaneNormal(const Plane& plane) {
  return {FixedNegate(plane.normal.x), FixedNegate(plane.normal.y), FixedNegate(plane.normal.z)};
}

void ScalePlaneOffset(Plane& plane, Fixed k) {
  // |d| |k| stays below 2^47 when their bit lengths add up to at most 47;
  // the product in Fixed is then below 2^31.
  const int excess = BitCount(fixed_detail::Magnitude(plane.offset)) + BitCount(fixed_detail::Magnitude(k)) - 47;
  // Offset 16384.0 (31 bits) times 4.0 (19 bits) gives an excess of 3: the offset drops to 2048.0
  // and the product is 8192.0.
  if (excess > 0) {
    const auto n = static_cast<std::int16_t>(-excess);
    plane.normal = {FixedShift(plane.normal.x, n), FixedShift(plane.normal.y, n), FixedShift(plane.normal.z, n)};
    plane.offset = FixedShift(plane.offset, n);
  }
  plane.offset = FixedMul(plane.offset, k);
}

void ScalePlaneOffset(Plane& plane, double ratio) {
  constexpr double kLargest = std::numeric_limits<Fixed>::max();
  constexpr double kWidestShift = 31;
  if (const double product = std::abs(static_cast<double>(plane.offset) * ratio); product > kLargest) {
    // The cap also bounds an infinite product, whose logarithm could not be cast to 16 bits.
    const auto n = static_cast<std::int16_t>(-std::min(kWidestShift, std::ceil(std::log2(product / kLargest))));
    plane.normal = {FixedShift(plane.normal.x, n), FixedShift(plane.normal.y, n), FixedShift(plane.normal.z, n)};
    plane.offset = FixedShift(plane.offset, n);
  }
  plane.offset = FixedScaledBy(plane.offset, ratio);
}

std::int16_t StreamPlane(Plane& plane, Stream& stream) {
  const bool reading = stream.StreamMode() == kStreamRead;
  std::int16_t result = 0;
  // The order is the stream's layout. A read visits all four fields and reports 0 regardless; a
  // write stops at the first failure and returns it.
  for (Fixed* value : {&plane.normal.x, &plane.normal.y, &plane.normal.z, &plane.offset})
    if (reading || result == 0) result = TransferTypedField(stream, value, kTypedFixed);
  return reading ? 0 : result;
}

}  // namespace qc
