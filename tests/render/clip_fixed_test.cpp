/*
 * Checks the fixed-point clipping of polygons, segments and textured polygons against single
 * edges, Regions and a plain rectangle. An edge is a line equation that is negative on the kept
 * side; the first tests pin how it is scaled and what one pass against it yields. The Region tests
 * share a 100 x 100 port whose sides act a quarter pixel inside it, so cuts land on 0.25 and
 * 99.75. A result of 0 leaves something to draw, -1 leaves nothing, and the outputs are compared
 * after a 0.
 */
#include "render/clip_fixed.h"

#include <gtest/gtest.h>

#include <vector>

#include "region_fixture.h"
#include "w16/mempool.h"

namespace qc {
namespace {

using testing::OwnedRegion;
using testing::Px;
using testing::RectPolygon;

// The coefficients are (dy, -dx), shifted together until the larger lies from 0x8000 up to
// 0x10000, and the constant makes the equation zero on the line. For x = 2, dy = 4 shifts down to
// 0x8000 and the constant is -0.5 * 2 = -0x10000. A dx of 60000 does not fit a Fixed, yet must
// come out as 60000 / 65536 = 0xEA60.
TEST(LineEquationFromPoints, ScalesTheLargerCoefficientIntoHalfToOne) {
  struct Case {
    double x0, y0, x1, y1;
    LineEquation expected;
  };
  const Case cases[] = {
      {0, 0, 1, 0, {0, -0x8000, 0}},            // top edge, inside below it
      {0, 0, 0, 3, {0xC000, 0, 0}},             // right edge going down
      {2, 0, 2, 4, {0x8000, 0, -0x10000}},      // the line x = 2
      {5, 5, 5, 5, {0, 0, 0}},                  // one point: no line
      {0, 0, 0.25, 0, {0, -0x8000, 0}},         // shifted up
      {-30000, 0, 30000, 0, {0, -0xEA60, 0}},   // a difference beyond the Fixed range
  };
  for (const Case& c : cases) {
    LineEquation e{};
    LineEquationFromPoints(Px(c.x0), Px(c.y0), Px(c.x1), Px(c.y1), &e);
    EXPECT_EQ(e, c.expected) << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
  }
}

// The order of the points chooses the kept side: with y growing downwards it is the one on the
// right hand when going from the first point to the second. Swapping them would keep the other
// half.
ClipEdge EdgeThrough(double x0, double y0, double x1, double y1) {
  ClipEdge edge{};
  LineEquationFromPoints(Px(x0), Px(y0), Px(x1), Px(y1), &edge.line);
  edge.corner = {Px(x1), Px(y1)};
  return edge;
}

std::vector<FixedPoint> Points(std::initializer_list<std::pair<double, double>> xy) {
  std::vector<FixedPoint> p;
  for (const auto& [x, y] : xy) p.push_back({Px(x), Px(y)});
  return p;
}

TEST(ClipPolygonAgainstEdge, OnePassAgainstEachEdgeKind) {
  struct Case {
    const char* name;
    ClipEdge edge;
    std::vector<FixedPoint> in;
    std::int16_t result;
    std::vector<FixedPoint> out;
  };
  const ClipEdge vertical = EdgeThrough(10, 0, 10, 20);      // keeps x < 10
  const ClipEdge horizontal = EdgeThrough(0, 10, 20, 10);    // keeps y > 10
  const ClipEdge diagonal = EdgeThrough(30, 0, 0, 30);       // keeps x + y < 30
  const std::vector<FixedPoint> square = Points({{0, 0}, {20, 0}, {20, 20}, {0, 20}});
  // A point on the line is copied and makes no crossing, but a polygon with points on the line and
  // outside, and none inside, is dropped. In the horizontal case the output starts at the first
  // crossing, (20, 10), and the closing side adds (0, 10) last.
  const Case cases[] = {
      {"a vertex on the edge is kept without a crossing", vertical, Points({{0, 0}, {10, 10}, {0, 20}}), 0,
       Points({{0, 0}, {10, 10}, {0, 20}})},
      {"all points on the line are unchanged", vertical, Points({{10, 0}, {10, 20}, {10, 10}}), 0,
       Points({{10, 0}, {10, 20}, {10, 10}})},
      {"two corners on the line and one outside", vertical, Points({{10, 0}, {20, 10}, {10, 20}}), -1, {}},
      {"all outside", vertical, Points({{11, 0}, {20, 10}, {11, 20}}), -1, {}},
      {"vertical cut", vertical, square, 0, Points({{0, 0}, {10, 0}, {10, 20}, {0, 20}})},
      {"horizontal cut, the first point outside", horizontal, square, 0,
       Points({{20, 10}, {20, 20}, {0, 20}, {0, 10}})},
      {"general cut", diagonal, square, 0, Points({{0, 0}, {20, 0}, {20, 10}, {10, 20}, {0, 20}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<FixedPoint> out(c.in.size() + 4);
    std::int32_t n = 0;
    ASSERT_EQ(ClipPolygonAgainstEdge(c.in.data(), static_cast<std::int32_t>(c.in.size()), c.edge, out.data(),
                                     static_cast<std::int32_t>(out.size()), &n),
              c.result);
    if (c.result == 0) {
      EXPECT_EQ(std::vector<FixedPoint>(out.begin(), out.begin() + n), c.out);
    }
  }
}

TEST(ClipPolygonAgainstEdge, NeverWritesBeyondTheOutput) {
  // A comb crossing the edge many times gains a point per tooth.
  std::vector<FixedPoint> comb;
  for (int i = 0; i < 8; ++i) {
    comb.push_back({Px(20), Px(i * 4)});
    comb.push_back({Px(0), Px(i * 4 + 2)});
  }
  comb.push_back({Px(-10), Px(40)});
  comb.push_back({Px(-10), Px(0)});
  // Has room for the 18 input points. The 8 points at x = 20 are cut off and leave two crossings
  // apiece, and the other 10 stay, so the result would need 26 places.
  std::vector<FixedPoint> out(comb.size());
  std::int32_t n = 0;
  EXPECT_EQ(ClipPolygonAgainstEdge(comb.data(), static_cast<std::int32_t>(comb.size()), EdgeThrough(10, 0, 10, 20),
                                   out.data(), static_cast<std::int32_t>(out.size()), &n),
            kClipNoRoom);
}

class RegionClips : public testing::RegionModuleTest {
 protected:
  void SetUp() override {
    testing::RegionModuleTest::SetUp();
    // Comes before the port is made, because the form is settled when a Region is created.
    ChooseEdgeForm();
    const OwnedRegion screen;
    port_.r = RegionFromRect(screen.get(), {0, 0, 100, 100});
    ASSERT_NE(port_.get(), nullptr);
  }
  OwnedRegion port_{nullptr};
};

TEST_F(RegionClips, ClipPolygonToRegionCutsAtThePortAndRejectsWithinTheMargin) {
  const std::vector<ScreenPoint> half = RectPolygon(-50, 10, 50, 90);
  const FixedPoint* out = nullptr;
  std::int32_t n = 0;
  ASSERT_EQ(ClipPolygonToRegion(*port_, half.data(), 4, &out, &n, 0), 0);
  const std::vector<FixedPoint> expected = Points({{0.25, 10}, {50, 10}, {50, 90}, {0.25, 90}});
  // The callee supplies the array behind out, so the result is copied and compared before the next
  // call can reuse it.
  EXPECT_EQ(std::vector<FixedPoint>(out, out + n), expected);
  // 4 pixels into the port's box: rejected with the margin of 4, kept with 0.
  const std::vector<ScreenPoint> sliver = RectPolygon(-20, 10, 4, 50);
  EXPECT_EQ(ClipPolygonToRegion(*port_, sliver.data(), 4, &out, &n, kRegionMarginPixels), -1);
  EXPECT_EQ(ClipPolygonToRegion(*port_, sliver.data(), 4, &out, &n, 0), 0);
  // A Region with fewer than three corners clips nothing through.
  OwnedRegion unbounded;
  EXPECT_EQ(ClipPolygonToRegion(*unbounded, half.data(), 4, &out, &n, 0), -1);
}

TEST_F(RegionClips, ClipPolygonToRegionGrowsItsWorkArraysOrDrawsNothing) {
  std::vector<ScreenPoint> big;
  for (int i = 0; i < 200; ++i) big.push_back({static_cast<std::int16_t>(i % 2 == 0 ? -10 : 110), static_cast<std::int16_t>(i)});
  // Not convex, and larger than anything before: a failed growth leaves the
  // arrays as they were and answers -1.
  const FixedPoint* out = nullptr;
  std::int32_t n = 0;
  // The failing allocation is reached if the work arrays must grow, hence the 200 points. The
  // second call, with the injection lifted and the same polygon, shows that the first -1 came from
  // the failed growth and not from the shape.
  w16::HeapFailNthAllocation(1);
  EXPECT_EQ(ClipPolygonToRegion(*port_, big.data(), static_cast<std::int32_t>(big.size()), &out, &n, 0), -1);
  w16::HeapResetFailureInjection();
  EXPECT_EQ(ClipPolygonToRegion(*port_, big.data(), static_cast<std::int32_t>(big.size()), &out, &n, 0), 0);
  for (std::int32_t i = 0; i < n; ++i) {
    EXPECT_GE(out[i].x, Px(0.25));
    EXPECT_LE(out[i].x, Px(99.75));
  }
}

TEST_F(RegionClips, ClipSegmentToRegionMovesTheOutsideEnds) {
  struct Case {
    const char* name;
    std::vector<FixedPoint> in;
    std::int16_t result;
    std::vector<FixedPoint> out;
  };
  // A segment that touches a side from outside has no length within the port and is refused, while
  // one that starts on the side and runs inwards is kept with both ends unchanged.
  const Case cases[] = {
      {"inside", Points({{10, 10}, {90, 90}}), 0, Points({{10, 10}, {90, 90}})},
      {"across the port", Points({{-50, 50}, {150, 50}}), 0, Points({{0.25, 50}, {99.75, 50}})},
      {"touching an edge from outside", Points({{0.25, 50}, {-20, 50}}), -1, {}},
      {"starting on the edge, running inside", Points({{0.25, 50}, {20, 50}}), 0, Points({{0.25, 50}, {20, 50}})},
      {"beside the box", Points({{-20, 10}, {-10, 90}}), -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixedPoint p0 = c.in[0], p1 = c.in[1];
    ASSERT_EQ(ClipSegmentToRegion(*port_, &p0, &p1), c.result);
    if (c.result == 0) {
      EXPECT_EQ(p0, c.out[0]);
      EXPECT_EQ(p1, c.out[1]);
    }
  }
  OwnedRegion empty(new Region);
  empty->empty = 1;
  FixedPoint p0{Px(1), Px(1)}, p1{Px(2), Px(2)};
  EXPECT_EQ(ClipSegmentToRegion(*empty, &p0, &p1), -1);
}

TEST(ClipSegmentToRect, ClipsToTheRectangleShrunkByAQuarterPixel) {
  const ScreenRect rect{0, 0, 100, 50};
  struct Case {
    const char* name;
    double x0, y0, x1, y1;
    std::int16_t result;
    double ex0, ey0, ex1, ey1;
  };
  // The bounds are 0.25 to 99.75 across and 0.25 to 49.75 down, so a line at y = 0 is outside
  // although it lies on the rectangle's top.
  const Case cases[] = {
      {"inside", 10, 10, 20, 20, 0, 10, 10, 20, 20},
      {"horizontal at y = top", 10, 0, 20, 0, -1, 0, 0, 0, 0},
      {"across both sides", -100, 25, 200, 25, 0, 0.25, 25, 99.75, 25},
      {"down through top and bottom", 50, -50, 50, 100, 0, 50, 0.25, 50, 49.75},
      {"diagonal from the upper left", -10, -10, 10, 10, 0, 0.25, 0.25, 10, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixed x0 = Px(c.x0), y0 = Px(c.y0), x1 = Px(c.x1), y1 = Px(c.y1);
    ASSERT_EQ(ClipSegmentToRect(rect, &x0, &y0, &x1, &y1), c.result);
    if (c.result == 0) {
      EXPECT_EQ(x0, Px(c.ex0));
      EXPECT_EQ(y0, Px(c.ey0));
      EXPECT_EQ(x1, Px(c.ex1));
      EXPECT_EQ(y1, Px(c.ey1));
    }
  }
}

TEST(InterpolateTexCoords, LinearForEqualWeightsPerspectiveOtherwise) {
  const PoolPair pa{0, Px(4)};
  const PoolPair pb{Px(10), Px(8)};
  PoolPair out{};
  const MapperVertex same{0, 0, FixedOne};
  InterpolateTexCoords(same, pa, same, pb, FixedOne / 4, same, &out);
  EXPECT_EQ(out.a, Px(2.5));
  EXPECT_EQ(out.b, Px(5));
  // Half way on the screen between weights 1 and 3 (so weight 2 there):
  // ((1 - t)·u0·w0 + t·u1·w1) / w = (0 + 0.5·10·3) / 2.
  const MapperVertex a{0, 0, FixedOne}, b{0, 0, 3 * FixedOne}, m{0, 0, 2 * FixedOne};
  InterpolateTexCoords(a, pa, b, pb, FixedOne / 2, m, &out);
  EXPECT_EQ(out.a, Px(7.5));
  // The factors 0.5 and 1.5 are the end weights 1 and 3 divided by the weight 2 at the middle,
  // giving 7. Linear interpolation would give 6 here and 5 for the other coordinate.
  EXPECT_EQ(out.b, Px(0.5 * 4 * 0.5 + 0.5 * 8 * 1.5));
}

TEST_F(RegionClips, ClipTexturedPolygonToRegionCarriesTheTextureCoordinates) {
  const std::vector<MapperVertex> quad{{Px(-50), Px(10), FixedOne}, {Px(50), Px(10), FixedOne},
                                       {Px(50), Px(90), FixedOne},  {Px(-50), Px(90), FixedOne}};
  const std::vector<PoolPair> uv{{0, 0}, {Px(100), 0}, {Px(100), Px(80)}, {0, Px(80)}};
  const MapperVertex* v = nullptr;
  const PoolPair* p = nullptr;
  std::int32_t n = 0;
  ASSERT_EQ(ClipTexturedPolygonToRegion(*port_, quad.data(), uv.data(), 4, &v, &p, &n, 0), 0);
  ASSERT_EQ(n, 4);
  // The new corners lie on the port's left edge with u a quarter pixel past
  // the half (within the rounding of the crossing's fraction).
  constexpr Fixed kFractionRounding = 0x100;
  EXPECT_EQ(v[0].x, Px(0.25));
  EXPECT_EQ(v[0].y, Px(10));
  // Along the top u is x + 50. The fraction 50.25 / 100 has no exact 16.16 value, and an error of
  // one unit in it grows to 100 units over a u range of 100, which stays below 0x100. The other
  // coordinate is equal at both ends and is compared exactly.
  EXPECT_NEAR(p[0].a, Px(50.25), kFractionRounding);
  EXPECT_EQ(p[0].b, 0);
  EXPECT_EQ(v[3].x, Px(0.25));
  EXPECT_NEAR(p[3].a, Px(50.25), kFractionRounding);
  EXPECT_EQ(p[3].b, Px(80));
  // The quad reaches 50 pixels into the port, less than the margin of 60, so it is refused
  // although a margin of 0 let it through.
  EXPECT_EQ(ClipTexturedPolygonToRegion(*port_, quad.data(), uv.data(), 4, &v, &p, &n, 60), -1);
}

}  // namespace
}  // namespace qc
