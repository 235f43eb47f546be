/*
 * Componentwise scaling and division, dot product and length for three-part Fixed vectors, plus
 * the length of a double vector.
 */
#include "geometry/fixed_vector.h"

#include <cmath>

namespace qc {

Fixed FixedDot3(const FixedVector3& a, const FixedVector3& b) {
  const Fixed yz = FixedAdd(FixedMul(a.y, b.y), FixedMul(a.z, b.z));
  return FixedAdd(FixedMul(a.x, b.x), yz);
}

void FixedVectorAddScaled(FixedVector3& v, const FixedVector3& w, Fixed k) {
  v.x = FixedAdd(v.x, FixedMul(w.x, k));
  v.y = FixedAdd(v.y, FixedMul(w.y, k));
  v.z = FixedAdd(v.z, FixedMul(w.z, k));
}

void FixedVectorDivide(FixedVector3& v, Fixed k) {
  v.x = FixedDiv(v.x, k);
  v.y = FixedDiv(v.y, k);
  v.z = FixedDiv(v.z, k);
}

Fixed FixedVectorLength(const FixedVector3& v) {
  // The sum of squares is itself a Fixed, so lengths fit only to about 181: 181 squared is 32761,
  // 182 squared is 33124.
  return FixedFromDouble(SafeSqrt(FixedToDouble(FixedDot3(v, v))));
}

double VectorLength(const DoubleVector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

}  // namespace qc
