#include "geometry/orientation_matrix.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "framework/fixed.h"
#include "geometry/sine_tables.h"

namespace qc {
namespace {

constexpr std::int32_t kOne = kOrientationOne;
constexpr std::int32_t kFullTurn = 0x4000;

std::int16_t Short(std::int32_t v) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(v)); }

// A 2.14 product rounded back to 2.14.
std::int32_t Round14(std::int32_t product) { return (product + 0x2000) >> 14; }

// One step of every turn: (p, q) turned by the angle's 1/256-turn step with
// the scale-128 table, products truncated by the arithmetic shift.
void TurnPair(std::int16_t& p, std::int16_t& q, std::int32_t angle) {
  const std::int32_t i = angle >> 6;
  const std::int32_t c = SineTableQ7[(i + 64) & 255];
  const std::int32_t s = SineTableQ7[i & 255];
  const std::int32_t p0 = p, q0 = q;
  p = Short((p0 * c + q0 * s) >> 7);
  q = Short((q0 * c - p0 * s) >> 7);
}

// Scales a row to length 1.0 in 2.14; a zero row becomes (1, 0, 0).
void NormalizeRow(std::int16_t (&row)[3], const std::int32_t (&v)[3]) {
  const std::int64_t squares = std::int64_t{v[0]} * v[0] + std::int64_t{v[1]} * v[1] + std::int64_t{v[2]} * v[2];
  // IntegerSqrt stops at 32766 from 32767^2 on; a longer row (only from
  // elements set from outside) takes the root in doubles, exact there.
  constexpr std::int64_t kRootLimit = std::int64_t{32767} * 32767;
  const std::int64_t n = squares < kRootLimit ? IntegerSqrt(static_cast<std::int32_t>(squares))
                                              : static_cast<std::int64_t>(std::sqrt(static_cast<double>(squares)));
  if (n == 0) {
    row[0] = kOrientationOne;
    row[1] = 0;
    row[2] = 0;
    return;
  }
  for (int j = 0; j < 3; ++j) row[j] = Short(static_cast<std::int32_t>((std::int64_t{v[j]} << 14) / n));
}

// The angle of the XY and YZ turns: brought into one turn, then run the other
// way round.
std::int32_t Reversed(std::int16_t angle) {
  std::int32_t a = angle;
  if (a < 0) a += kFullTurn;
  return kFullTurn - a;
}

}  // namespace

void OrientationIdentity(OrientationMatrix& matrix) {
  matrix = OrientationMatrix{};
  matrix.flags = kOrientationAllowXY | kOrientationAllowXZ | kOrientationAllowYZ;
  matrix.m[0][0] = matrix.m[1][1] = matrix.m[2][2] = kOrientationOne;
  Orthonormalize(matrix);
}

void OrientationFromAngles(OrientationMatrix& matrix, double a, double b, double c) {
  constexpr double k = 16384.0;
  const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b), cc = std::cos(c), sc = std::sin(c);
  const double elements[3][3] = {
      {k * ca * cb, k * sa * cb, -k * sb},
      {k * (ca * sb * sc - sa * cc), k * (sa * sb * sc + ca * cc), k * cb * sc},
      {k * (ca * sb * cc + sa * sc), k * (sa * sb * cc - ca * sc), k * cb * cc},
  };
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) matrix.m[i][j] = static_cast<std::int16_t>(elements[i][j]);
  }
}

void OrientationToAngles(const OrientationMatrix& matrix, double& a, double& b, double& c) {
  const auto& m = matrix.m;
  // An element set from outside may exceed 1.0; the sine is kept a sine.
  b = std::asin(std::clamp(-m[0][2] / 16384.0, -1.0, 1.0));
  constexpr double kNearQuarter = std::numbers::pi / 2 - 1.0 / 65536;
  if (b > -kNearQuarter && b < kNearQuarter) {
    a = std::atan2(m[0][1], m[0][0]);
    c = std::atan2(m[1][2], m[2][2]);
  } else {
    a = 0;
    c = std::atan2(m[1][0], m[1][1]);
  }
  constexpr double kTwoPi = 2 * std::numbers::pi;
  for (double* angle : {&a, &b, &c}) {
    if (*angle < 0) *angle += kTwoPi;
  }
}

void Orthonormalize(OrientationMatrix& matrix) {
  auto& m = matrix.m;
  NormalizeRow(m[0], {m[0][0], m[0][1], m[0][2]});

  std::int32_t overlap = 0;
  for (int j = 0; j < 3; ++j) overlap += Round14(m[0][j] * m[1][j]);
  std::int32_t row1[3];
  for (int j = 0; j < 3; ++j) row1[j] = m[1][j] - Round14(m[0][j] * overlap);
  NormalizeRow(m[1], row1);

  m[2][0] = Short(Round14(m[0][1] * m[1][2]) - Round14(m[1][1] * m[0][2]));
  m[2][1] = Short(Round14(m[1][0] * m[0][2]) - Round14(m[0][0] * m[1][2]));
  m[2][2] = Short(Round14(m[0][0] * m[1][1]) - Round14(m[1][0] * m[0][1]));
}

void OrientationTurnXY(OrientationMatrix& matrix, std::int16_t angle) {
  if (!(matrix.flags & kOrientationAllowXY)) return;
  const std::int32_t a = Reversed(angle);
  TurnPair(matrix.m[0][0], matrix.m[0][1], a);
  TurnPair(matrix.m[1][0], matrix.m[1][1], a);
}

void OrientationTurnXZ(OrientationMatrix& matrix, std::int16_t angle) {
  if (!(matrix.flags & kOrientationAllowXZ)) return;
  std::int32_t a = angle;
  if (a < 0) a += kFullTurn;
  TurnPair(matrix.m[0][0], matrix.m[0][2], a);
  TurnPair(matrix.m[1][0], matrix.m[1][2], a);
}

void OrientationTurnYZ(OrientationMatrix& matrix, std::int16_t angle) {
  if (!(matrix.flags & kOrientationAllowYZ)) return;
  const std::int32_t a = Reversed(angle);
  TurnPair(matrix.m[0][1], matrix.m[0][2], a);
  TurnPair(matrix.m[1][1], matrix.m[1][2], a);
}

void OrientationTrackball(OrientationMatrix& matrix, std::int16_t x, std::int16_t y, std::int16_t dx, std::int16_t dy,
                          std::int16_t r) {
  if (r <= 0) return;
  const std::int32_t r2 = std::int32_t{r} * r;
  if (((std::int32_t{x} * x) >> 2) + ((std::int32_t{y} * y) >> 2) > r2) return;

  // The grab point and the drag in units of the radius, 2.14.
  const std::int16_t gx = Short((std::int32_t{x} << 14) / r);
  const std::int16_t gy = Short((std::int32_t{y} << 14) / r);
  const std::int16_t mx = Short((std::int32_t{dx} << 14) / r);
  const std::int16_t my = Short((std::int32_t{dy} << 14) / r);

  // A drag turns about a screen axis less the farther out along the other
  // axis it was grabbed, and not at all outside the unit circle.
  std::int16_t wx = Short(kOne - std::abs(gx));
  std::int16_t wy = Short(kOne - std::abs(gy));
  if (Round14(gx * gx) + Round14(gy * gy) > kOne) wx = wy = 0;

  constexpr std::int32_t kTiltGain = 4000;
  constexpr std::int32_t kRollGain = 16000;
  const std::int16_t tiltA = Short(Round14(Short(Round14(wy * mx)) * kTiltGain));
  const std::int16_t tiltB = Short(Round14(Short(Round14(wx * my)) * kTiltGain));

  // The roll: the drag's turn about the centre, divided by the grab
  // distance squared once that is large enough to divide by.
  const std::int32_t x4 = gx >> 2, y4 = gy >> 2;
  std::int16_t roll = Short(Round14(y4 * mx) - Round14(x4 * my));
  const std::int32_t l = Round14(x4 * x4) + Round14(y4 * y4);
  if (l > 0x400) roll = Short((std::int32_t{roll} * 1024) / l);
  roll = Short(Round14(roll * kRollGain));

  OrientationTurnYZ(matrix, Short(tiltB + kFullTurn));
  OrientationTurnXZ(matrix, Short(-roll));
  OrientationTurnXY(matrix, Short(tiltA + kFullTurn));
  Orthonormalize(matrix);
}

void OrientationSetFlags(OrientationMatrix& matrix, std::uint8_t flags) { matrix.flags = flags; }

std::uint8_t OrientationGetFlags(const OrientationMatrix& matrix) { return matrix.flags; }

void OrientationGetMatrix(const OrientationMatrix& matrix, std::int16_t (&elements)[3][3]) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) elements[i][j] = matrix.m[i][j];
  }
}

void OrientationSetMatrix(OrientationMatrix& matrix, const std::int16_t (&elements)[3][3]) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) matrix.m[i][j] = elements[i][j];
  }
}

}  // namespace qc
