// 3x3 Fixed matrix with which placement edits combine a new rotation, shear
// or scale with an object's own, then split the product back into the
// separate angles, shear and scale a Transform stores.
//
// Points are row vectors multiplied from the left (p' = p M), so A B applies
// A first; a Transform's linear part is S Sh Rz Rx Ry. Matrices live only for
// one edit and are never stored.
#pragma once

#include <cstdint>

#include "framework/fixed.h"

namespace qc {

// Rotation axes.
inline constexpr std::int16_t AxisX = 1;
inline constexpr std::int16_t AxisY = 2;
inline constexpr std::int16_t AxisZ = 3;

struct FixedMatrix {
  Fixed m[3][3] = {{FixedOne, 0, 0}, {0, FixedOne, 0}, {0, 0, FixedOne}};
  // Found by DecomposeMatrix.
  FixedVector3 scale = OnesVector3;
  FixedVector3 shear = ZeroVector3;   // s0, s1, s2 as in a Transform
  FixedVector3 angles = ZeroVector3;  // radians, about Y, X, Z
  // What the decomposition has to recover.
  std::uint8_t scaledOrSheared = 0;
  std::uint8_t rotated = 0;
};

// Identity, neutral decomposition, both flags clear.
void InitFixedMatrix(FixedMatrix& matrix);
// The nine elements only.
void MatrixSetIdentity(FixedMatrix& matrix);
void MatrixCopyElements(FixedMatrix& destination, const FixedMatrix& source);

// a = a b, with products rounded and every element one ulp from -1, 0 or 1
// snapped onto it.
void MatrixMultiply(FixedMatrix& a, const FixedMatrix& b);

// matrix = matrix diag(sx, sy, sz); nothing when all three are exactly 1.0.
void MatrixApplyScale(FixedMatrix& matrix, Fixed sx, Fixed sy, Fixed sz);
// matrix = matrix H: x' = x + y s0 + z s1, y' = y + z s2; nothing when all
// three are 0.
void MatrixApplyShear(FixedMatrix& matrix, Fixed s0, Fixed s1, Fixed s2);
// matrix = matrix R(axis); nothing when the sine is 0 and the cosine exactly
// 1.0, nor for an axis other than AxisX, AxisY, AxisZ.
void MatrixRotateAxisSinCos(FixedMatrix& matrix, Fixed sine, Fixed cosine, std::int16_t axis);
// The same from an angle in radians; nothing when the angle is 0.
void MatrixRotateAxis(FixedMatrix& matrix, Fixed angle, std::int16_t axis);

// Fills scale, shear and angles from the elements, normalising the elements
// in place when the matrix was scaled or sheared. A clear flag leaves its
// values as they were.
void DecomposeMatrix(FixedMatrix& matrix);

inline FixedVector3 MatrixScaleOf(const FixedMatrix& matrix) { return matrix.scale; }
inline FixedVector3 MatrixShearOf(const FixedMatrix& matrix) { return matrix.shear; }
inline FixedVector3 MatrixAnglesOf(const FixedMatrix& matrix) { return matrix.angles; }

Fixed MatrixDeterminant(const FixedMatrix& matrix);

}  // namespace qc
