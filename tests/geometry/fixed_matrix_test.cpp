/*
 * Checks the fixed-point 3x3 matrix and its vector helpers. Scale, shear and rotation factors are
 * multiplied onto a matrix that starts as the identity, and the result is examined by element, by
 * determinant or by decomposing it back into factors. Vectors are rows, so row i of a matrix is
 * the image of unit vector i. The factor calls raise the flags rotated and scaledOrSheared, and
 * DecomposeMatrix goes by them when it renews the stored scale and angles.
 */
#include "geometry/fixed_matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <numbers>

#include "geometry/fixed_vector.h"

namespace qc {
namespace {

// Converts to 16.16 fixed point: F(0.5) is 32768. The cast cuts toward zero, so F(0.6) is 39321
// rather than 39321.6; exact comparisons therefore suit binary fractions such as 0.25.
constexpr Fixed F(double v) { return static_cast<Fixed>(v * 65536.0); }
constexpr double kPi = std::numbers::pi;

void ExpectNear(const FixedVector3& got, double x, double y, double z, double tolerance, const char* what) {
  EXPECT_NEAR(FixedToDouble(got.x), x, tolerance) << what << " x";
  EXPECT_NEAR(FixedToDouble(got.y), y, tolerance) << what << " y";
  EXPECT_NEAR(FixedToDouble(got.z), z, tolerance) << what << " z";
}

// Compares the elements exactly and ignores the flags, the scale and the angles, which callers
// check separately.
bool IsIdentity(const FixedMatrix& m) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      if (m.m[i][j] != (i == j ? FixedOne : 0)) return false;
    }
  }
  return true;
}

TEST(FixedMatrix, NeutralFactorsChangeNothingAndSetNoFlag) {
  FixedMatrix m;
  MatrixApplyScale(m, FixedOne, FixedOne, FixedOne);
  MatrixApplyShear(m, 0, 0, 0);
  MatrixRotateAxis(m, 0, AxisZ);
  // Sine 0 with cosine 1 is the same neutral turn as angle 0, given directly.
  MatrixRotateAxisSinCos(m, 0, FixedOne, AxisX);
  MatrixRotateAxis(m, F(0.5), 4);  // not an axis
  EXPECT_TRUE(IsIdentity(m));
  EXPECT_EQ(m.scaledOrSheared, 0);
  EXPECT_EQ(m.rotated, 0);
}

TEST(FixedMatrix, FactorsSetTheirFlags) {
  FixedMatrix halfTurn;
  // Sine 0 alone does not make a turn neutral: with cosine -1 it is a half turn, which negates x
  // and y and keeps z.
  MatrixRotateAxisSinCos(halfTurn, 0, -FixedOne, AxisZ);
  EXPECT_EQ(halfTurn.m[0][0], -FixedOne);
  EXPECT_EQ(halfTurn.m[1][1], -FixedOne);
  EXPECT_EQ(halfTurn.m[2][2], FixedOne);
  EXPECT_EQ(halfTurn.rotated, 1);
  EXPECT_EQ(halfTurn.scaledOrSheared, 0);

  FixedMatrix scaled;
  MatrixApplyScale(scaled, F(2.0), FixedOne, FixedOne);
  EXPECT_EQ(scaled.m[0][0], F(2.0));
  // A scale raises both flags, while a turn raises only its own. Decomposing a scaled matrix thus
  // looks for angles as well, which a mirror needs.
  EXPECT_EQ(scaled.rotated, 1);
  EXPECT_EQ(scaled.scaledOrSheared, 1);

  FixedMatrix sheared;
  MatrixApplyShear(sheared, F(0.5), F(0.25), F(-1.0));
  // On an identity the three shear factors show unmixed, below the diagonal, in the order [1][0],
  // [2][0], [2][1].
  EXPECT_EQ(sheared.m[1][0], F(0.5));
  EXPECT_EQ(sheared.m[2][0], F(0.25));
  EXPECT_EQ(sheared.m[2][1], F(-1.0));
  EXPECT_EQ(sheared.scaledOrSheared, 1);
}

TEST(FixedMatrix, RotationsTurnCounterClockwiseAboutTheirAxis) {
  // Row vector (1, 0, 0) etc. times the matrix: the rows of the matrix.
  struct Case {
    std::int16_t axis;
    int row;
    FixedVector3 image;
  };
  const Case cases[] = {
      {AxisZ, 0, {0, FixedOne, 0}},   // x to y
      {AxisX, 1, {0, 0, FixedOne}},   // y to z
      {AxisY, 2, {FixedOne, 0, 0}},   // z to x
      {AxisY, 0, {0, 0, -FixedOne}},  // x to -z
  };
  for (const auto& c : cases) {
    FixedMatrix m;
    // Sine 1 and cosine 0 make an exact quarter turn, so the images can be compared without a
    // tolerance.
    MatrixRotateAxisSinCos(m, FixedOne, 0, c.axis);
    EXPECT_EQ((FixedVector3{m.m[c.row][0], m.m[c.row][1], m.m[c.row][2]}), c.image) << c.axis << " " << c.row;
  }
}

TEST(FixedMatrix, ProductsOneUlpFromMinusOneZeroOrOneSnap) {
  FixedMatrix a;
  FixedMatrix b;
  // Since a is the identity, the product is b apart from snapping: 0xFFFF, one unit below 1.0,
  // becomes 0x10000, while 0xFFFE, two units below, stays.
  const Fixed in[3][3] = {{0xFFFF, 0x10001, 1}, {-1, -0xFFFF, -0x10001}, {0xFFFE, 2, 0x10002}};
  const Fixed out[3][3] = {{FixedOne, FixedOne, 0}, {0, -FixedOne, -FixedOne}, {0xFFFE, 2, 0x10002}};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) b.m[i][j] = in[i][j];
  }
  MatrixMultiply(a, b);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) EXPECT_EQ(a.m[i][j], out[i][j]) << i << j;
  }
}

TEST(FixedMatrix, MultiplyBySelfReadsTheRowsBeforeWritingThem) {
  FixedMatrix a;
  MatrixRotateAxisSinCos(a, F(0.6), F(0.8), AxisZ);
  FixedMatrix expected = a;
  // The temporary copy keeps source and target apart, which gives a reference for the product of a
  // with itself below.
  MatrixMultiply(expected, FixedMatrix(a));
  MatrixMultiply(a, a);  // twice the angle: sine 0.96, cosine 0.28
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) EXPECT_EQ(a.m[i][j], expected.m[i][j]) << i << j;
  }
  // With sine 0.6 and cosine 0.8 the doubled angle has sine 2 * 0.6 * 0.8 = 0.96 and cosine 0.64 -
  // 0.36 = 0.28.
  EXPECT_NEAR(FixedToDouble(a.m[0][1]), 0.96, 1e-4);
  EXPECT_NEAR(FixedToDouble(a.m[0][0]), 0.28, 1e-4);
}

TEST(FixedMatrix, Determinant) {
  FixedMatrix m;
  EXPECT_EQ(MatrixDeterminant(m), FixedOne);
  MatrixApplyScale(m, F(2.0), F(3.0), F(0.5));
  EXPECT_EQ(MatrixDeterminant(m), F(3.0));
  MatrixApplyScale(m, F(-1.0), FixedOne, FixedOne);
  EXPECT_EQ(MatrixDeterminant(m), F(-3.0));
  MatrixApplyShear(m, F(5.0), F(7.0), F(-2.0));
  // A shear has ones on its diagonal and zeros above it, so its determinant is 1 and the product
  // stays at -3.
  EXPECT_EQ(MatrixDeterminant(m), F(-3.0));
}

// One step of building a matrix.
struct Step {
  enum Kind { kScale, kShear, kRotate } kind;
  double a, b, c;  // factors, or angle and axis for a rotation
};

struct DecomposeCase {
  const char* name;
  // The list refers to its steps without owning them. They live as long as the brace-initialised
  // array of cases, so a copy of a case must not outlive that array.
  std::initializer_list<Step> steps;
  double scale[3];
  double shear[3];
  // ExpectNear labels these x, y and z, so a failure marked "angles x" concerns the turn about Y.
  double angles[3];  // about Y, X, Z
};

TEST(FixedMatrix, DecomposeRecoversScaleShearAndAngles) {
  const double hp = kPi / 2;
  // The mirror case checks out by hand: half turns about Z and Y give diag(1, -1, -1), and scaling
  // by -1 on all axes turns that into diag(-1, 1, 1).
  const DecomposeCase cases[] = {
      {"fresh", {}, {1, 1, 1}, {0, 0, 0}, {0, 0, 0}},
      {"Rz Rx Ry",
       {{Step::kRotate, 0.5, AxisZ, 0}, {Step::kRotate, 0.25, AxisX, 0}, {Step::kRotate, -1.0, AxisY, 0}},
       {1, 1, 1}, {0, 0, 0}, {-1.0, 0.25, 0.5}},
      // Near a quarter turn about X the turn about Y folds into Z.
      {"quarter X then Y", {{Step::kRotate, hp, AxisX, 0}, {Step::kRotate, 0.3, AxisY, 0}},
       {1, 1, 1}, {0, 0, 0}, {0, hp, -0.3}},
      {"minus quarter X then Y", {{Step::kRotate, -hp, AxisX, 0}, {Step::kRotate, 0.3, AxisY, 0}},
       {1, 1, 1}, {0, 0, 0}, {0, -hp, 0.3}},
      // A mirror becomes negative scale factors and half turns.
      {"mirror x", {{Step::kScale, -1, 1, 1}}, {-1, -1, -1}, {0, 0, 0}, {kPi, 0, kPi}},
      {"S H R",
       {{Step::kScale, 2.0, 3.0, 0.5},
        {Step::kShear, 0.25, 0.5, -0.75},
        {Step::kRotate, 0.3, AxisZ, 0},
        {Step::kRotate, 0.2, AxisX, 0},
        {Step::kRotate, 0.1, AxisY, 0}},
       {2.0, 3.0, 0.5}, {0.25, 0.5, -0.75}, {0.1, 0.2, 0.3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FixedMatrix m;
    // The order of the steps matters: scale, shear, then turns about Z, X and Y is the order in
    // which the decomposition reports its factors.
    for (const Step& s : c.steps) {
      switch (s.kind) {
        case Step::kScale: MatrixApplyScale(m, FixedFromDouble(s.a), FixedFromDouble(s.b), FixedFromDouble(s.c)); break;
        case Step::kShear: MatrixApplyShear(m, FixedFromDouble(s.a), FixedFromDouble(s.b), FixedFromDouble(s.c)); break;
        case Step::kRotate: MatrixRotateAxis(m, FixedFromDouble(s.a), static_cast<std::int16_t>(s.b)); break;
      }
    }
    DecomposeMatrix(m);
    ExpectNear(MatrixScaleOf(m), c.scale[0], c.scale[1], c.scale[2], 2e-3, "scale");
    ExpectNear(MatrixShearOf(m), c.shear[0], c.shear[1], c.shear[2], 2e-3, "shear");
    ExpectNear(MatrixAnglesOf(m), c.angles[0], c.angles[1], c.angles[2], 2e-3, "angles");
  }
}

TEST(FixedMatrix, DecomposeLeavesTheValuesOfAClearFlag) {
  FixedMatrix m;
  // Planted values that do not match the matrix. The half turn leaves scaledOrSheared clear, so
  // the scale must survive, whereas the angles are computed anew.
  m.scale = {F(2.0), F(2.0), F(2.0)};
  m.angles = {F(0.5), 0, 0};
  MatrixRotateAxisSinCos(m, 0, -FixedOne, AxisZ);  // rotated only
  DecomposeMatrix(m);
  EXPECT_EQ(m.scale, (FixedVector3{F(2.0), F(2.0), F(2.0)}));
  EXPECT_NEAR(FixedToDouble(m.angles.z), kPi, 1e-4);
  InitFixedMatrix(m);
  EXPECT_TRUE(IsIdentity(m));
  EXPECT_EQ(m.scale, OnesVector3);
  EXPECT_EQ(m.angles, ZeroVector3);
  EXPECT_EQ(m.rotated, 0);
}

TEST(FixedVector, LengthDotAndScaledSums) {
  EXPECT_EQ(FixedVectorLength({F(3.0), F(4.0), 0}), F(5.0));
  // The squared sum wraps negative in Fixed: length 1.0 by convention.
  EXPECT_EQ(FixedVectorLength({F(200.0), 0, 0}), FixedOne);
  // 4 - 10 + 1.5 = -4.5.
  EXPECT_EQ(FixedDot3({F(1.0), F(2.0), F(3.0)}, {F(4.0), F(-5.0), F(0.5)}), F(-4.5));
  FixedVector3 v{F(1.0), F(1.0), F(1.0)};
  // Adds half of the second vector: 1 + 1 = 2, 1 - 1 = 0, and z stays 1.
  FixedVectorAddScaled(v, {F(2.0), F(-2.0), 0}, F(0.5));
  EXPECT_EQ(v, (FixedVector3{F(2.0), 0, F(1.0)}));
  FixedVectorDivide(v, F(4.0));
  EXPECT_EQ(v, (FixedVector3{F(0.5), 0, F(0.25)}));
  EXPECT_DOUBLE_EQ(VectorLength({2.0, 3.0, 6.0}), 7.0);
}

}  // namespace
}  // namespace qc
