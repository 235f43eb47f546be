/*
 * Pins the table-driven whole-degree functions and the geometry helpers beside them: points on
 * arcs, corners of turned boxes, planes through three points and angles between vectors. The sine
 * tables come first, because SinCosDegrees hands out their entries and ArcPoints shows their
 * coarseness in its coordinates. Most expected values are exact, so they fix the direction of
 * rounding, the order of points and the results for degenerate input as well as the formulas. The
 * arc functions fill or return a DynamicArray, which the tests read back element by element.
 */
#include "geometry/trigonometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "geometry/sine_tables.h"

namespace qc {
namespace {

constexpr Fixed F(double v) { return static_cast<Fixed>(v * 65536.0); }

TEST(SineTables, StatedEntries) {
  struct Entry {
    int index;
    int value;
  };
  // The entries are 128 sin, cut toward zero: 10 degrees gives 22.23 and so 22, 60 degrees gives
  // 110.85 and so 110. The peaks are held at 127 and -127. At 30 and 210 the size is 63, at 150
  // and 330 it is 64. Index 360 is valid and repeats the 0 of index 0.
  const Entry degrees[] = {{0, 0},   {1, 2},     {10, 22},   {30, 63},    {45, 90},  {60, 110}, {90, 127},
                           {150, 64}, {180, 0},  {210, -63}, {270, -127}, {330, -64}, {359, -2}, {360, 0}};
  for (const auto& e : degrees) EXPECT_EQ(DegreeSineTable[e.index], e.value) << "degree " << e.index;

  // 1/256 turns: 32 is 45 degrees (128 sin = 90.51, 32768 sin = 23170.48).
  const Entry q7[] = {{0, 0}, {1, 3}, {32, 91}, {64, 127}, {128, 0}, {160, -91}, {192, -128}, {255, -3}};
  // Rounded to nearest, unlike the degree table: 90.51 is 91 here and 90 there. The range is that
  // of a signed byte, so step 64 is cut from 128 to 127 while step 192 keeps -128.
  for (const auto& e : q7) EXPECT_EQ(SineTableQ7[e.index], e.value) << "step " << e.index;
  const Entry q15[] = {{0, 0}, {1, 804}, {32, 23170}, {64, 32767}, {128, 0}, {192, -32768}, {255, -804}};
  for (const auto& e : q15) EXPECT_EQ(SineTableQ15[e.index], e.value) << "step " << e.index;
}

TEST(SineTables, SymmetricAndBounded) {
  // Truncation toward zero makes the degree table odd about 180 apart from
  // its two exceptions; rounding makes the others odd as well, except where
  // the clamp at 127 cuts the positive peak.
  for (int d = 1; d < 180; ++d) {
    // The table holds 63 at 30 but -64 at 330, and 64 at 150 but -63 at 210, so neither equality
    // holds for these two.
    if (d == 30 || d == 150) continue;
    EXPECT_EQ(DegreeSineTable[d], -DegreeSineTable[360 - d]) << d;
    EXPECT_EQ(DegreeSineTable[d], DegreeSineTable[180 - d]) << d;
  }
  for (int i = 1; i < 128; ++i) {
    // At step 64 the mirrored entry is -128; its negation, 128, is cut to 127 by the min.
    // Elsewhere the min changes nothing.
    EXPECT_EQ(SineTableQ7[i], std::min(127, -SineTableQ7[256 - i])) << i;
    EXPECT_EQ(SineTableQ15[i], std::min(32767, -SineTableQ15[256 - i])) << i;
  }
  for (int i = 0; i < 256; ++i) {
    // One unit of slack is needed at step 64 at least, where 32768 is stored as 32767.
    EXPECT_LE(std::abs(SineTableQ15[i] - std::lround(32768 * std::sin(2 * std::numbers::pi * i / 256))), 1) << i;
  }
}

TEST(SinCosDegrees, WholeDegreesFromTheTable) {
  struct Case {
    std::int16_t degrees, sine, cosine;
  };
  // The cosine is the table entry 90 degrees further on, which shows in the uneven entries: 60
  // reads index 150 and gets 64, 300 reads index 30 and gets 63. The last row reduces to 7
  // degrees; 32767 + 90 does not fit 16 bits, and a wrapped sum would give 126 instead of 127.
  const Case cases[] = {
      {0, 0, 127},      {90, 127, 0},    {180, 0, -127},  {270, -127, 0}, {360, 0, 127},
      {361, 2, 127},    {-30, -64, 110}, {60, 110, 64},   {300, -110, 63},
      // Beyond one turn either way: reduced fully (1000 is 280, -1000 is 80).
      {-360, 0, 127},   {720, 0, 127},   {1000, -126, 22}, {-1000, 126, 22}, {32767, 15, 127},
  };
  for (const auto& c : cases) {
    // 99 is expected in no row, so an output that is never written fails the test.
    std::int16_t s = 99, k = 99;
    SinCosDegrees(c.degrees, s, k);
    EXPECT_EQ(s, c.sine) << c.degrees;
    EXPECT_EQ(k, c.cosine) << c.degrees;
  }
}

TEST(Atan2Degrees, QuartersAndBetween) {
  struct Case {
    std::int16_t a, b, degrees;
  };
  // The results fit atan2(a, b) in degrees less 90, cut toward zero, with 360 added when negative.
  // For (0, 1) that is 0 - 90 = -90, so 270; (0, 0) gives the same, since atan2 of two zeros is 0.
  const Case cases[] = {
      {1, 0, 0},    {0, 1, 270},  {0, -1, 90},  {-1, 0, 180}, {0, 0, 270},
      {1, 1, 315},  {1, -1, 45},  {-1, -1, 135}, {-1, 1, 225},
      // Truncation toward zero folds both sides of the zero direction onto 0.
      {100, -1, 0},   // 90.57 - 90
      {100, 1, 0},    // 89.43 - 90
      {100, 3, 359},  // 88.28 - 90 = -1.72 truncates to -1
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Atan2Degrees(c.a, c.b), c.degrees) << c.a << ", " << c.b;
  }
}

TEST(ArcPoints, PolygonOnTheCircle) {
  const auto points = ArcPoints(4, 100, 100, 10, 0);
  ASSERT_NE(points, nullptr);
  ASSERT_EQ(points->ArrayCount(), 4);
  // The angle grows by 90 degrees from point to point, and the sine is subtracted from y: with y
  // growing downward, the second point lies above the centre.
  const ScreenPoint expected[] = {{110, 100}, {100, 90}, {90, 100}, {100, 110}};
  for (int i = 0; i < 4; ++i) {
    ScreenPoint p{};
    EXPECT_EQ(points->ArrayGetAt(i, &p), 0);
    EXPECT_EQ(p, expected[i]) << i;
  }

  // A negative start is raised by whole turns; three points 120 degrees apart.
  const auto turned = ArcPoints(3, 0, 0, 100, -270);
  ASSERT_EQ(turned->ArrayCount(), 3);
  // The start -270 becomes 90, followed by 210 and 330. The coordinates fit the radius times the
  // table entry over 128, rounded: 100 times 110 / 128 = 85.94 gives 86, and 100 times 127 / 128 =
  // 99.2 gives 99, one short of the radius.
  const ScreenPoint expectedTurned[] = {{0, -99}, {-86, 49}, {86, 50}};
  for (int i = 0; i < 3; ++i) {
    ScreenPoint p{};
    EXPECT_EQ(turned->ArrayGetAt(i, &p), 0);
    EXPECT_EQ(p, expectedTurned[i]) << i;
  }

  // No points still means an array, an empty one and not null, so a caller may ask for its count
  // without a check.
  for (const std::int16_t n : {0, -3}) {
    const auto none = ArcPoints(n, 100, 100, 10, 0);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->ArrayCount(), 0);
  }
}

TEST(ArcToPoints, StartsAtTheGivenPointAndTurnsClockwise) {
  DynamicArray points(0, sizeof(FixedPoint), 4);
  const FixedPoint stale{1, 2};
  // A leftover element: the count of 4 further down proves that ArcToPoints empties the array
  // before filling it.
  EXPECT_GE(points.ArrayAppend(&stale), 0);
  const Fixed start = ArcToPoints(points, F(10), F(20), F(0), F(5), 4);
  EXPECT_EQ(start, FixedFromDouble(std::numbers::pi / 2));
  ASSERT_EQ(points.ArrayCount(), 4);
  // The angle falls by a quarter turn per point, from pi / 2 through 0 and -pi / 2 to -pi, which
  // is clockwise when y points up.
  const double expected[4][2] = {{10, 25}, {15, 20}, {10, 15}, {5, 20}};
  for (int i = 0; i < 4; ++i) {
    FixedPoint p{};
    EXPECT_EQ(points.ArrayGetAt(i, &p), 0);
    EXPECT_NEAR(FixedToDouble(p.x), expected[i][0], 1e-4) << i;
    EXPECT_NEAR(FixedToDouble(p.y), expected[i][1], 1e-4) << i;
  }
  FixedPoint first{};
  EXPECT_EQ(points.ArrayGetAt(0, &first), 0);
  // The first point has to be the centre plus the given vector to the last bit, with no rounding
  // left from the trip through an angle.
  EXPECT_EQ(first, (FixedPoint{F(10), F(25)}));

  // A zero vector: angle 0 and every point at the centre.
  EXPECT_EQ(ArcToPoints(points, F(3), F(4), 0, 0, 3), 0);
  ASSERT_EQ(points.ArrayCount(), 3);
  for (int i = 0; i < 3; ++i) {
    FixedPoint p{};
    EXPECT_EQ(points.ArrayGetAt(i, &p), 0);
    EXPECT_EQ(p, (FixedPoint{F(3), F(4)}));
  }
  // With a count of 0 the start angle is still returned, and the points of the call before are
  // cleared.
  EXPECT_EQ(ArcToPoints(points, F(3), F(4), F(1), 0, 0), 0);
  EXPECT_EQ(points.ArrayCount(), 0);
}

TEST(RotatedBoxCorners, UprightBox) {
  struct Case {
    std::int16_t mode;
    std::array<ScreenPoint, 4> corners;
  };
  // At angle 0 the second corner is the one along y from A and the fourth the one along x; in the
  // turned boxes further down the second lies along u. Keeping the second side drops the extension
  // in x, so the width stays 10, and keeping the first side drops it in y, so the height stays 20.
  const Case cases[] = {
      {0, {{{0, 0}, {0, 24}, {13, 24}, {13, 0}}}},
      {kBoxFreeCorner, {{{0, 0}, {0, 24}, {13, 24}, {13, 0}}}},
      {kBoxKeepSecondSide, {{{0, 0}, {0, 24}, {10, 24}, {10, 0}}}},
      {kBoxKeepFirstSide, {{{0, 0}, {0, 20}, {13, 20}, {13, 0}}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RotatedBoxCorners({10, 20}, {0, 0}, 3, 4, 0, c.mode), c.corners) << "mode " << c.mode;
  }
}

TEST(RotatedBoxCorners, TurnedBox) {
  // sin 0.6, cos 0.8: sides along u = (0.8, -0.6) and w = (0.6, 0.8); with A
  // at (100, 100) and P at (111, 100), (P - A) . u = 8.8 and . w = 6.6.
  const Fixed theta = FixedFromDouble(std::atan2(0.6, 0.8));
  const ScreenPoint a{100, 100};
  const ScreenPoint p{111, 100};
  struct Case {
    std::int16_t mode;
    std::int16_t dx, dy;
    std::array<ScreenPoint, 4> corners;
  };
  const Case cases[] = {
      // J = 8.8, I = 6.6 + 5 . 0.6 = 9.6: the extension counts along w only.
      {kBoxKeepSecondSide, 5, 0, {{a, {107, 95}, {112, 102}, {105, 107}}}},
      // J = 8.8 + 5 . 0.8 = 12.8, I = 6.6.
      {kBoxKeepFirstSide, 5, 0, {{a, {110, 93}, {114, 98}, {103, 105}}}},
      // The far corner is the moved point itself.
      {kBoxFreeCorner, 0, 5, {{a, {104, 97}, {111, 105}, {106, 108}}}},
      // Side lengths laid out along the axes: (A - J, A - I) with J = 8.8, I = 6.6.
      {kBoxUnturnedSides, 0, 0, {{a, {92, 100}, {92, 94}, {100, 94}}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RotatedBoxCorners(p, a, c.dx, c.dy, theta, c.mode), c.corners) << "mode " << c.mode;
  }
  // Without a mode the far corner is computed, and lies at P + (dx, dy) up to
  // the truncation.
  const auto corners = RotatedBoxCorners(p, a, 0, 5, theta, 0);
  EXPECT_EQ(corners[1], (ScreenPoint{104, 97}));
  EXPECT_EQ(corners[3], (ScreenPoint{106, 108}));
  // The exact offsets are the whole numbers 11 and 5, so the slightest rounding in the angle can
  // cut them to 10 or 4; hence the tolerance of 1.
  EXPECT_NEAR(corners[2].x, 111, 1);
  EXPECT_NEAR(corners[2].y, 105, 1);
}

// All three results are (sum + 32768) / 4, cut to a whole number: 0 gives 8192 and full white
// (196605 + 32768) / 4 = 57343.25. The sum outgrows 16 bits and has to be formed in a wider type.
TEST(ColorBrightness, QuarterOfTheSumWithHalfAdded) {
  EXPECT_EQ(ColorBrightness(65535, 65535, 65535), 57343);
  EXPECT_EQ(ColorBrightness(0, 0, 0), 8192);
  EXPECT_EQ(ColorBrightness(65535, 0, 0), 24575);
}

TEST(VectorSums, ComponentwiseAndWrapping) {
  const FixedVector3 a{F(1.5), F(-2), static_cast<Fixed>(0x7FFFFFFF)};
  const FixedVector3 b{F(0.25), F(3), 1};
  // The z sum, 0x7FFFFFFF + 1, must wrap to the lowest Fixed and not saturate.
  EXPECT_EQ(VectorAdd3(a, b), (FixedVector3{F(1.75), F(1), static_cast<Fixed>(0x80000000u)}));
  EXPECT_EQ(VectorSub3(a, b), (FixedVector3{F(1.25), F(-5), 0x7FFFFFFE}));
  EXPECT_EQ(PointAdd({F(1), F(2)}, {F(-3), F(0.5)}), (FixedPoint{F(-2), F(2.5)}));
  EXPECT_EQ(PointSub({F(1), F(2)}, {F(-3), F(0.5)}), (FixedPoint{F(4), F(1.5)}));
}

TEST(PlaneFromPoints, NormalOffsetAndScaling) {
  struct Case {
    const char* name;
    FixedVector3 p1, p2, p3;
    Fixed a, b, c, d;
  };
  // The normal is (p2 - p1) x (p3 - p1), so reversing the points flips its sign, and d is minus
  // the normal times p1. When one of the four exceeds 32767 in size, all are scaled by the same
  // factor, which leaves the plane where it was and lets them fit Fixed.
  const Case cases[] = {
      {"unit triangle", {0, 0, 0}, {F(1), 0, 0}, {0, F(1), 0}, 0, 0, F(1), 0},
      {"reversed", {0, F(1), 0}, {F(1), 0, 0}, {0, 0, 0}, 0, 0, F(-1), 0},
      {"offset", {0, 0, F(7)}, {F(1), 0, F(7)}, {0, F(1), F(7)}, 0, 0, F(1), F(-7)},
      // Normal (0, 0, 100), offset -100000: scaled by 32767 / 100000.
      {"offset too large", {0, 0, F(1000)}, {F(10), 0, F(1000)}, {0, F(10), F(1000)}, 0, 0, 2147418, F(-32767)},
      // Normal (0, 0, 90000): brought to exactly 32767.
      {"normal too large", {0, 0, 0}, {F(300), 0, 0}, {0, F(300), 0}, 0, 0, F(32767), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting at 1 and not 0 makes an output that is never written visible, since most expected
    // values are 0.
    Fixed a = 1, b = 1, cc = 1, d = 1;
    PlaneFromPoints(c.p1, c.p2, c.p3, a, b, cc, d);
    EXPECT_EQ(a, c.a);
    EXPECT_EQ(b, c.b);
    EXPECT_EQ(cc, c.c);
    EXPECT_EQ(d, c.d);
  }
  double a, b, c, d;
  // The same numbers before conversion to Fixed: c is 32.767 and d exactly -32767.
  PlaneFromPointsDouble({0, 0, F(1000)}, {F(10), 0, F(1000)}, {0, F(10), F(1000)}, a, b, c, d);
  EXPECT_DOUBLE_EQ(c, 100.0 * 32767.0 / 100000.0);
  EXPECT_DOUBLE_EQ(d, -32767.0);
}

TEST(PlaneFromPoints, ScaledPlaneKeepsItsPoints) {
  // The third triangle is small but far from the origin: its normal (0, -30, 100) is short, yet
  // the offset is -1400000 and forces the scaling.
  const FixedVector3 triangles[][3] = {
      {{F(5), F(-3), F(2)}, {F(-4), F(7), F(1)}, {F(2.5), F(1), F(-6)}},
      {{F(2000), F(-3000), F(2)}, {F(-4000), F(7000), F(100)}, {F(2500), F(1000), F(-6000)}},
      {{F(20000), F(20000), F(20000)}, {F(20010), F(20000), F(20000)}, {F(20000), F(20010), F(20003)}},
  };
  for (const auto& t : triangles) {
    double a, b, c, d;
    PlaneFromPointsDouble(t[0], t[1], t[2], a, b, c, d);
    EXPECT_LE(std::fabs(a), 32767.0);
    EXPECT_LE(std::fabs(b), 32767.0);
    EXPECT_LE(std::fabs(c), 32767.0);
    EXPECT_LE(std::fabs(d), 32767.0);
    const double length = std::sqrt(a * a + b * b + c * c);
    for (const auto& p : t) {
      // Dividing by the length of the normal turns the plane equation into a distance, so the
      // tolerance does not depend on how far the plane was scaled.
      const double distance = (a * FixedToDouble(p.x) + b * FixedToDouble(p.y) + c * FixedToDouble(p.z) + d) / length;
      EXPECT_NEAR(distance, 0.0, 1e-6);
    }
  }
}

TEST(PointPlaneDistance, SignedAndNormalised) {
  struct Case {
    double x, y, z, a, b, c, d;
    double distance;
  };
  // The sum is divided by the length of the normal: 2 times 8 - 10 = 6, over 2, gives 3, and 9 +
  // 16 = 25, over 5, gives 5. Without a normal the result is 0 whatever d is.
  const Case cases[] = {
      {1, 2, 8, 0, 0, 1, -5, 3},
      {1, 2, 2, 0, 0, 1, -5, -3},
      {1, 2, 8, 0, 0, 2, -10, 3},
      {3, 4, 0, 3, 4, 0, 0, 5},
      {1, 2, 8, 0, 0, 0, -5, 0},  // no normal: no distance
      {1, 2, 8, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PointPlaneDistance(F(c.x), F(c.y), F(c.z), F(c.a), F(c.b), F(c.c), F(c.d)), F(c.distance))
        << c.x << " " << c.y << " " << c.z;
  }
}

TEST(RotationBetweenVectors, AngleInTheAxisSlot) {
  constexpr Fixed kQuarter = 102943;  // pi / 2 truncated to Fixed
  struct Case {
    const char* name;
    FixedVector3 v, w;
    std::int16_t axis;
    FixedVector3 result;
  };
  // The component along the axis is ignored, so vectors that differ only there count as equal,
  // even when both projections are zero. Equal projections give pi and opposite ones 0. The angle
  // goes into the slot that the rotation triple of a Transform uses: z for axis 3, y for axis 1, x
  // for axis 2. It is not reduced, so -pi / 2 - pi stands as it is.
  const Case cases[] = {
      {"equal", {F(1), F(2), F(3)}, {F(1), F(2), F(3)}, 3, {0, 0, FixedPi}},
      {"opposite", {F(1), F(2), F(3)}, {F(-1), F(-2), F(3)}, 3, {0, 0, 0}},
      {"x to y about z", {F(1), 0, 0}, {0, F(1), 0}, 3, {0, 0, -kQuarter - FixedPi}},
      {"y to z about x", {0, F(1), 0}, {0, 0, F(1)}, 1, {0, -kQuarter - FixedPi, 0}},
      {"x to z about y", {F(1), 0, 0}, {0, 0, F(1)}, 2, {kQuarter - FixedPi, 0, 0}},
      {"zero projection", {0, 0, F(5)}, {F(1), 0, 0}, 3, {0, 0, -FixedPi}},
      {"both zero: equal", {0, 0, F(5)}, {0, 0, F(7)}, 3, {0, 0, FixedPi}},
      {"no such axis", {F(1), 0, 0}, {0, F(1), 0}, 4, {0, 0, 0}},
      {"axis 0", {F(1), 0, 0}, {0, F(1), 0}, 0, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RotationBetweenVectors(c.v, c.w, c.axis), c.result);
  }
}

TEST(EdgeMoveKeepsTurns, AllThreeGroupsTurnOneWay) {
  struct Case {
    const char* name;
    ScreenPoint a, b, c, d, e, f;
    std::int16_t result;
  };
  // Rows two to four change only c, and the last only a. The cross product of d - e with c - d is
  // 6, 38, 0 and -32 in the first four rows: the sign flips in the fourth and the result with it,
  // while 0 agrees with either side.
  const Case cases[] = {
      {"every group one way", {-3, 4}, {-4, -1}, {-4, 2}, {2, 2}, {5, 1}, {-2, -4}, 1},
      {"c elsewhere on the same side", {-3, 4}, {-4, -1}, {0, -10}, {2, 2}, {5, 1}, {-2, -4}, 1},
      {"c on the line from d: a side of 2 fits either way", {-3, 4}, {-4, -1}, {-1, 3}, {2, 2}, {5, 1}, {-2, -4}, 1},
      {"c across: the third group mixes", {-3, 4}, {-4, -1}, {10, 10}, {2, 2}, {5, 1}, {-2, -4}, 0},
      {"a on b: a degenerate line", {-4, -1}, {-4, -1}, {-4, 2}, {2, 2}, {5, 1}, {-2, -4}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EdgeMoveKeepsTurns(c.a, c.b, c.c, c.d, c.e, c.f), c.result);
  }
}

}  // namespace
}  // namespace qc
