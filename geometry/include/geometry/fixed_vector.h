// Vector operations on FixedVector3 used by the matrix decomposition, and the
// length of a vector of doubles used by ray casting.
#pragma once

#include "framework/fixed.h"

namespace qc {

// a.x b.x + (a.y b.y + a.z b.z), each product rounded.
Fixed FixedDot3(const FixedVector3& a, const FixedVector3& b);

// v = v + w k, component by component.
void FixedVectorAddScaled(FixedVector3& v, const FixedVector3& w, Fixed k);

// v = v / k, component by component.
void FixedVectorDivide(FixedVector3& v, Fixed k);

// sqrt(x x + (y y + z z)) back in Fixed, truncated; a squared sum that wrapped
// negative gives length 1.0.
Fixed FixedVectorLength(const FixedVector3& v);

struct DoubleVector3 {
  double x;
  double y;
  double z;
};

double VectorLength(const DoubleVector3& v);

}  // namespace qc
