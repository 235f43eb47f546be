#include "geometry/fixed_matrix.h"

#include <algorithm>
#include <cmath>

#include "geometry/fixed_vector.h"

namespace qc {
namespace {

// Products of sines, cosines and unit factors land one ulp off the values
// that matter most; snapping keeps axis-aligned placements exact.
Fixed Snap(Fixed t) {
  switch (t) {
    case FixedOne - 1:
    case FixedOne + 1:
      return FixedOne;
    case -1:
    case 1:
      return 0;
    case -FixedOne - 1:
    case -FixedOne + 1:
      return -FixedOne;
    default:
      return t;
  }
}

FixedVector3 Row(const FixedMatrix& matrix, int i) { return {matrix.m[i][0], matrix.m[i][1], matrix.m[i][2]}; }

void SetRow(FixedMatrix& matrix, int i, const FixedVector3& v) {
  matrix.m[i][0] = v.x;
  matrix.m[i][1] = v.y;
  matrix.m[i][2] = v.z;
}

// Gram-Schmidt on the rows: for M = S H R the row lengths are the scale, the
// projections the shear, and what is left the rotation.
void DecomposeScaleAndShear(FixedMatrix& matrix) {
  FixedVector3 r0 = Row(matrix, 0);
  FixedVector3 r1 = Row(matrix, 1);
  FixedVector3 r2 = Row(matrix, 2);
  FixedVector3& scale = matrix.scale;
  FixedVector3& shear = matrix.shear;

  scale.x = FixedVectorLength(r0);
  FixedVectorDivide(r0, scale.x);

  shear.x = FixedDot3(r0, r1);
  FixedVectorAddScaled(r1, r0, FixedNegate(shear.x));
  scale.y = FixedVectorLength(r1);
  FixedVectorDivide(r1, scale.y);
  shear.x = FixedDiv(shear.x, scale.y);

  shear.y = FixedDot3(r0, r2);
  FixedVectorAddScaled(r2, r0, FixedNegate(shear.y));
  shear.z = FixedDot3(r1, r2);
  FixedVectorAddScaled(r2, r1, FixedNegate(shear.z));
  scale.z = FixedVectorLength(r2);
  FixedVectorDivide(r2, scale.z);
  shear.y = FixedDiv(shear.y, scale.z);
  shear.z = FixedDiv(shear.z, scale.z);

  SetRow(matrix, 0, r0);
  SetRow(matrix, 1, r1);
  SetRow(matrix, 2, r2);

  // A mirror cannot be a rotation: carry it in the scale factors instead.
  if ((MatrixDeterminant(matrix) >> 16) < 0) {
    for (auto& row : matrix.m) {
      for (Fixed& e : row) e = FixedNegate(e);
    }
    scale = {FixedNegate(scale.x), FixedNegate(scale.y), FixedNegate(scale.z)};
  }
}

// For M = Rz(c) Rx(a) Ry(b): m21 = -sin a, m01 = sin c cos a, m11 = cos c cos a,
// m20 = cos a sin b, m22 = cos a cos b.
void DecomposeRotation(FixedMatrix& matrix) {
  const auto element = [&matrix](int i, int j) { return FixedToDouble(matrix.m[i][j]); };
  const double angleX = std::asin(std::clamp(-element(2, 1), -1.0, 1.0));
  // Near a quarter turn about X the angles about Y and Z turn the same way
  // and cannot be told apart: all of it goes into the angle about Z.
  constexpr double kNearQuarterTurn = 1.5607963267948966;  // pi/2 - 0.01
  double angleY;
  double angleZ;
  if (angleX > -kNearQuarterTurn && angleX < kNearQuarterTurn) {
    angleZ = std::atan2(element(0, 1), element(1, 1));
    angleY = std::atan2(element(2, 0), element(2, 2));
  } else {
    angleY = 0.0;
    angleZ = angleX > 0.0 ? std::atan2(element(0, 2), element(0, 0)) : std::atan2(-element(0, 2), element(0, 0));
  }
  matrix.angles = {FixedFromDouble(angleY), FixedFromDouble(angleX), FixedFromDouble(angleZ)};
}

// Scale and shear factors: the decomposition must recover scale, shear and
// rotation alike.
void MultiplyScaledOrSheared(FixedMatrix& matrix, const FixedMatrix& factor) {
  MatrixMultiply(matrix, factor);
  matrix.scaledOrSheared = 1;
  matrix.rotated = 1;
}

}  // namespace

void InitFixedMatrix(FixedMatrix& matrix) { matrix = FixedMatrix{}; }

void MatrixSetIdentity(FixedMatrix& matrix) { MatrixCopyElements(matrix, FixedMatrix{}); }

void MatrixCopyElements(FixedMatrix& destination, const FixedMatrix& source) {
  std::copy(&source.m[0][0], &source.m[0][0] + 9, &destination.m[0][0]);
}

void MatrixMultiply(FixedMatrix& a, const FixedMatrix& b) {
  FixedMatrix product;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const Fixed tail = FixedAdd(FixedMul(a.m[i][1], b.m[1][j]), FixedMul(a.m[i][2], b.m[2][j]));
      product.m[i][j] = Snap(FixedAdd(FixedMul(a.m[i][0], b.m[0][j]), tail));
    }
  }
  MatrixCopyElements(a, product);
}

void MatrixApplyScale(FixedMatrix& matrix, Fixed sx, Fixed sy, Fixed sz) {
  if (sx == FixedOne && sy == FixedOne && sz == FixedOne) return;
  FixedMatrix factor;
  factor.m[0][0] = sx;
  factor.m[1][1] = sy;
  factor.m[2][2] = sz;
  MultiplyScaledOrSheared(matrix, factor);
}

void MatrixApplyShear(FixedMatrix& matrix, Fixed s0, Fixed s1, Fixed s2) {
  if (s0 == 0 && s1 == 0 && s2 == 0) return;
  FixedMatrix factor;
  factor.m[1][0] = s0;
  factor.m[2][0] = s1;
  factor.m[2][1] = s2;
  MultiplyScaledOrSheared(matrix, factor);
}

void MatrixRotateAxisSinCos(FixedMatrix& matrix, Fixed sine, Fixed cosine, std::int16_t axis) {
  if (sine == 0 && cosine == FixedOne) return;
  // The plane (i, j) that the rotation turns, oriented so that it is
  // counter-clockwise seen from the positive axis.
  int i;
  int j;
  switch (axis) {
    case AxisX: i = 1; j = 2; break;
    case AxisY: i = 2; j = 0; break;
    case AxisZ: i = 0; j = 1; break;
    default: return;
  }
  FixedMatrix factor;
  factor.m[i][i] = cosine;
  factor.m[j][j] = cosine;
  factor.m[i][j] = sine;
  factor.m[j][i] = FixedNegate(sine);
  MatrixMultiply(matrix, factor);
  matrix.rotated = 1;
}

void MatrixRotateAxis(FixedMatrix& matrix, Fixed angle, std::int16_t axis) {
  if (angle == 0) return;
  const double radians = FixedToDouble(angle);
  MatrixRotateAxisSinCos(matrix, FixedFromDouble(std::sin(radians)), FixedFromDouble(std::cos(radians)), axis);
}

void DecomposeMatrix(FixedMatrix& matrix) {
  if (matrix.scaledOrSheared) DecomposeScaleAndShear(matrix);
  if (matrix.rotated) DecomposeRotation(matrix);
}

Fixed MatrixDeterminant(const FixedMatrix& matrix) {
  const auto& m = matrix.m;
  const Fixed minor0 = FixedSub(FixedMul(m[1][1], m[2][2]), FixedMul(m[2][1], m[1][2]));
  const Fixed minor1 = FixedSub(FixedMul(m[1][0], m[2][2]), FixedMul(m[2][0], m[1][2]));
  const Fixed minor2 = FixedSub(FixedMul(m[1][0], m[2][1]), FixedMul(m[2][0], m[1][1]));
  return FixedAdd(FixedSub(FixedMul(m[0][0], minor0), FixedMul(m[0][1], minor1)), FixedMul(m[0][2], minor2));
}

}  // namespace qc
