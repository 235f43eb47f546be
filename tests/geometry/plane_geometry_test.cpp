#include "geometry/plane_geometry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace qc {
namespace {

constexpr Fixed F(double v) { return static_cast<Fixed>(v * 65536.0); }

struct SideCase {
  ScreenPoint p, a, b;
  std::int16_t side;
  std::int16_t withRay;
};

TEST(SideOfLine, PlainAndWithRay) {
  const SideCase cases[] = {
      {{0, 0}, {1, 0}, {0, 1}, 0, 0},
      {{1, 1}, {1, 0}, {0, 1}, 1, 1},
      // On the line: ahead of A is 3 for the ray test, behind it 2.
      {{2, 2}, {0, 0}, {1, 1}, 2, 3},
      {{-1, -1}, {0, 0}, {1, 1}, 2, 2},
      // Ahead along y only (a vertical line).
      {{0, 5}, {0, 0}, {0, 1}, 2, 3},
      {{0, -5}, {0, 0}, {0, 1}, 2, 2},
      // No line, or P on A.
      {{3, 4}, {1, 1}, {1, 1}, 3, 3},
      {{1, 1}, {1, 1}, {5, 2}, 3, 3},
      // Far corners of the 16-bit range: products of 65535^2 that must not wrap.
      {{32767, -32768}, {-32768, 32767}, {32767, 32767}, 1, 1},
      {{-32768, -32768}, {32767, -32768}, {-32768, 32767}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "P (" << c.p.x << ", " << c.p.y << ") A (" << c.a.x << ", " << c.a.y
                                      << ") B (" << c.b.x << ", " << c.b.y << ")");
    EXPECT_EQ(SideOfLine(c.p, c.a, c.b), c.side);
    EXPECT_EQ(SideOfLineWithRay(c.p, c.a, c.b), c.withRay);
  }
}

TEST(SideOfLineExact, OrdersProductsInsideAndBeyondTheFixedRange) {
  struct Case {
    double px, py, ax, ay, bx, by;
    std::int16_t side;
  };
  const Case cases[] = {
      {7, 3, 0, 0, 2, 1, 1},        // u = 7 > v = 6
      {7, 4, 0, 0, 2, 1, 0},        // u = 7 < v = 8
      {8, 4, 0, 0, 2, 1, 2},        // on the line
      {7, 3, 0, 0, 1, 1, 1},        // B - A has a difference of exactly 1.0
      {1, 3, 0, 0, 2, 1, 0},        // P - A has a difference of exactly 1.0
      {5, 5, 5, 5, 9, 1, 3},        // P = A
      {2, 2, 4, 4, 4, 4, 3},        // A = B
      // Fractions decide when the integer parts agree, with either sign.
      {1.5, 0.25, 0, 0, 1, 0.25, 1},     // u = 0.25, v = 0.25 ... on the line
      {1.5, 0.5, 0, 0, 1, 0.25, 0},      // u = 0.375 < v = 0.5
      {-1.5, -0.5, 0, 0, 1, 0.25, 1},    // u = -0.375 > v = -0.5
      {-5.25, 1, 0, 0, 1, 0.25, 0},      // u = -1.3125 < v = 1
      {-5.5, -1.25, 0, 0, 1, 0.25, 0},   // u = -1.375 < v = -1.25
      {-5.5, -1.5, 0, 0, 1, 0.25, 1},    // u = -1.375 > v = -1.5
      // Products of about 10^8, far beyond 32767: still ordered.
      {20000, 10001, 0, 0, 20000, 10000, 0},
      {20000, 9999, 0, 0, 20000, 10000, 1},
      {-20000, -10001, 0, 0, 20000, 10000, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "P (" << c.px << ", " << c.py << ") A (" << c.ax << ", " << c.ay << ") B ("
                                      << c.bx << ", " << c.by << ")");
    EXPECT_EQ(SideOfLineExact(F(c.px), F(c.py), F(c.ax), F(c.ay), F(c.bx), F(c.by)), c.side);
  }
}

std::vector<FixedPoint> Outline(std::initializer_list<std::pair<double, double>> points) {
  std::vector<FixedPoint> out;
  for (const auto& [x, y] : points) out.push_back({F(x), F(y)});
  return out;
}

TEST(PolygonOrientation, WindingOfOutlines) {
  struct Case {
    const char* name;
    std::vector<FixedPoint> points;
    std::int16_t orientation;
  };
  const Case cases[] = {
      {"empty", {}, -1},
      {"two points", Outline({{0, 0}, {1, 0}}), -1},
      {"triangle counter-clockwise", Outline({{0, 0}, {1, 0}, {0, 1}}), 0},
      {"triangle clockwise", Outline({{0, 0}, {0, 1}, {1, 0}}), 1},
      {"triangle collinear", Outline({{0, 0}, {2, 2}, {1, 1}}), 2},
      {"triangle degenerate", Outline({{0, 0}, {1, 1}, {1, 1}}), 3},
      {"square counter-clockwise", Outline({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), 0},
      {"square clockwise", Outline({{0, 1}, {1, 1}, {1, 0}, {0, 0}}), 1},
      {"square clockwise from another corner", Outline({{1, 0}, {0, 0}, {0, 1}, {1, 1}}), 1},
      {"concave counter-clockwise", Outline({{0, 0}, {4, 0}, {4, 4}, {2, 1}, {0, 4}}), 0},
      {"concave clockwise", Outline({{0, 4}, {2, 1}, {4, 4}, {4, 0}, {0, 0}}), 1},
      // (0, 0) is lowest and leftmost, (4, 4) highest and rightmost: (0, 0)
      // is dropped and the remaining triangle decides.
      {"shared extremes counter-clockwise", Outline({{0, 0}, {3, 1}, {4, 4}, {1, 3}}), 0},
      {"shared extremes clockwise", Outline({{0, 0}, {1, 3}, {4, 4}, {3, 1}}), 1},
      // A flat outline on a vertical line has only two distinct extremes.
      {"flat vertical", Outline({{0, 0}, {0, 1}, {0, 2}, {0, 3}}), 1},
      // Listed downwards the extremes still give three entries and answer 0;
      // reversed it is the outline above.
      {"flat vertical, highest first", Outline({{0, 3}, {0, 2}, {0, 1}, {0, 0}}), 0},
      {"four equal points", Outline({{2, 2}, {2, 2}, {2, 2}, {2, 2}}), 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PolygonOrientation(c.points), c.orientation);
  }
}

TEST(PolygonOrientation, LeavesTheOutlineAlone) {
  const auto points = Outline({{0, 0}, {3, 1}, {4, 4}, {1, 3}});
  const auto copy = points;
  PolygonOrientation(points);
  EXPECT_EQ(points, copy);
}

TEST(PolygonOrientation, OfADynamicArray) {
  DynamicArray outline(0, sizeof(FixedPoint), 4);
  for (const auto& p : Outline({{0, 1}, {1, 1}, {1, 0}, {0, 0}})) EXPECT_GE(outline.ArrayAppend(&p), 0);
  EXPECT_EQ(PolygonOrientation(outline), 1);
  outline.ArrayReverse();
  EXPECT_EQ(PolygonOrientation(outline), 0);
  EXPECT_EQ(PolygonOrientation(DynamicArray(0, sizeof(FixedPoint), 4)), -1);
}

TEST(ProjectFaceToAxisPlane, AxisFromTheNormalAndVertexOrder) {
  const FixedVector3 vertices[] = {{F(1), F(2), F(3)}, {F(4), F(5), F(6)}, {F(7), F(8), F(9)}};
  const std::int16_t indices[] = {2, 0, 1};
  struct Case {
    ShortVector3 normal;
    std::int16_t axisIn, axisOut;
    FixedPoint first;  // the projection of vertex 2
  };
  const Case cases[] = {
      {{256, 0, 0}, 0, 1, {F(8), F(9)}},
      {{-200, 100, 100}, 0, 1, {F(8), F(9)}},
      {{100, 100, 100}, 0, 1, {F(8), F(9)}},     // ties go to x
      {{10, -200, 200}, 0, 2, {F(9), F(7)}},     // then to y
      {{10, 20, -256}, 0, 3, {F(7), F(8)}},
      {{256, 0, 0}, 3, 3, {F(7), F(8)}},         // a given axis is kept
  };
  for (const auto& c : cases) {
    DynamicArray target(0, sizeof(FixedPoint), 4);
    std::int16_t axis = c.axisIn;
    EXPECT_EQ(ProjectFaceToAxisPlane(c.normal, indices, vertices, target, axis), 0);
    EXPECT_EQ(axis, c.axisOut);
    ASSERT_EQ(target.ArrayCount(), 3);
    FixedPoint first{};
    EXPECT_EQ(target.ArrayGetAt(0, &first), 0);
    EXPECT_EQ(first, c.first);
  }
  // Appended after what the target holds; indices outside the vertices are
  // passed over.
  DynamicArray target(0, sizeof(FixedPoint), 4);
  const FixedPoint kept{F(-1), F(-1)};
  EXPECT_GE(target.ArrayAppend(&kept), 0);
  const std::int16_t withBad[] = {1, 7, -1, 0};
  std::int16_t axis = 2;
  EXPECT_EQ(ProjectFaceToAxisPlane({0, 256, 0}, withBad, vertices, target, axis), 0);
  ASSERT_EQ(target.ArrayCount(), 3);
  FixedPoint p{};
  EXPECT_EQ(target.ArrayGetAt(0, &p), 0);
  EXPECT_EQ(p, kept);
  EXPECT_EQ(target.ArrayGetAt(1, &p), 0);
  EXPECT_EQ(p, (FixedPoint{F(6), F(4)}));
  EXPECT_EQ(target.ArrayGetAt(2, &p), 0);
  EXPECT_EQ(p, (FixedPoint{F(3), F(1)}));
}

TEST(ChainStaysConvex, MovedVertexKeepsTheTurn) {
  struct Case {
    const char* name;
    ScreenPoint a0, a1, a2, a3, a4;
    std::int16_t result;
  };
  // The chain a0, a1, a4, a3, a2 around the square (0,0) (10,0) (10,10) (0,10),
  // with a4 the moved vertex between a1 and a3.
  const Case cases[] = {
      {"convex placement", {0, 0}, {10, 0}, {0, 10}, {10, 10}, {12, 5}, 1},
      {"dent inwards", {0, 0}, {10, 0}, {0, 10}, {10, 10}, {7, 5}, 0},
      {"on the old edge", {0, 0}, {10, 0}, {0, 10}, {10, 10}, {10, 5}, 1},
      {"other winding convex", {0, 0}, {0, 10}, {10, 0}, {10, 10}, {5, 12}, 1},
      {"other winding dent", {0, 0}, {0, 10}, {10, 0}, {10, 10}, {5, 7}, 0},
      // a0 lies on the ray from a1 through a3: only a4 on that ray is refused.
      {"a0 ahead on the old edge, a4 off it", {10, 20}, {10, 0}, {0, 10}, {10, 10}, {12, 5}, 1},
      {"a0 ahead on the old edge, a4 on it", {10, 20}, {10, 0}, {0, 10}, {10, 10}, {10, 5}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ChainStaysConvex(c.a0, c.a1, c.a2, c.a3, c.a4), c.result);
  }
}

TEST(PointNearSegment, BoxAndDistance) {
  struct Case {
    ScreenPoint p, s1, s2;
    std::int16_t near;
  };
  const Case cases[] = {
      {{10, 6}, {0, 0}, {20, 0}, 0},   // outside the box widened by 3
      {{10, 3}, {0, 0}, {20, 0}, 1},
      {{10, -3}, {0, 0}, {20, 0}, 1},
      {{24, 0}, {0, 0}, {20, 0}, 0},   // 4 beyond the end: outside the box
      {{22, 0}, {0, 0}, {20, 0}, 0},   // 2 beyond the end of a horizontal segment
      {{3, 10}, {0, 0}, {0, 20}, 1},   // vertical segment, beside it
      {{0, 22}, {0, 0}, {0, 20}, 0},   // beyond the end of a vertical one: off the y range, no x test
      {{22, 21}, {0, 0}, {20, 20}, 1}, // diagonal, beyond the end but near the line
      {{10, 14}, {0, 0}, {20, 20}, 1}, // across the diagonal by 4
      {{2, 8}, {0, 0}, {20, 20}, 0},   // across the diagonal by 6, no axis within 5
      {{5, 2}, {0, 0}, {10, 40}, 1},   // steep: far in y but within 5 in x
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "(" << c.p.x << ", " << c.p.y << ") against (" << c.s1.x << ", " << c.s1.y
                                      << ")-(" << c.s2.x << ", " << c.s2.y << ")");
    EXPECT_EQ(PointNearSegment(c.p, c.s1, c.s2), c.near);
    EXPECT_EQ(PointNearSegment(c.p, c.s2, c.s1), c.near);
  }
}

TEST(ProjectPointOnLine, FeetOfPerpendiculars) {
  struct Case {
    ScreenPoint p, l1, l2, foot;
  };
  const Case cases[] = {
      {{2, 0}, {0, 0}, {2, 2}, {1, 1}},
      {{7, 3}, {5, -10}, {5, 40}, {5, 3}},    // vertical line
      {{7, 3}, {-1, 9}, {30, 9}, {7, 9}},     // horizontal line
      {{0, 10}, {0, 0}, {10, 5}, {4, 2}},     // (4, 2) exactly
      {{0, 3}, {0, 0}, {3, 1}, {0, 0}},       // foot at (0.9, 0.3): truncated
      {{0, -3}, {0, 0}, {-3, 1}, {0, 0}},     // foot at (-0.9, -0.3) truncated toward zero
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "(" << c.p.x << ", " << c.p.y << ")");
    EXPECT_EQ(ProjectPointOnLine(c.p, c.l1, c.l2), c.foot);
  }
}

TEST(ProjectPointOnLineFixed, VectorToTheFoot) {
  struct Case {
    double px, py, x1, y1, x2, y2;
    FixedPoint vector;
  };
  const Case cases[] = {
      {2, 0, 0, 0, 2, 2, {F(-1), F(1)}},
      {7, 3, 5, -10, 5, 40, {F(-2), 0}},      // vertical
      {7, 3, -1, 9, 30, 9, {0, F(6)}},        // horizontal
      {0, 10, 0, 0, 10, 5, {F(4), F(-8)}},
      {1.5, 1.5, 1.5, 1.5, 4, 4, {0, 0}},     // the point lies on the line
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "(" << c.px << ", " << c.py << ")");
    EXPECT_EQ(ProjectPointOnLineFixed(F(c.px), F(c.py), F(c.x1), F(c.y1), F(c.x2), F(c.y2)), c.vector);
  }
}

TEST(RectangleHelpers, ClampAroundPointAndSpan) {
  struct Case {
    ScreenRect rect;
    ScreenPoint p;
    ScreenRect clamped;
  };
  const Case cases[] = {
      {{0, 0, 100, 100}, {50, 50}, {42, 42, 58, 58}},
      {{0, 0, 100, 100}, {3, 97}, {0, 89, 11, 100}},  // near corners only the far sides are cut
      {{10, 10, 12, 14}, {11, 11}, {10, 10, 12, 14}},  // already small
  };
  for (const auto& c : cases) {
    ScreenRect r = c.rect;
    ClampRectAroundPoint(r, c.p);
    EXPECT_EQ(r, c.clamped);
  }
  EXPECT_EQ(RectFromPoints({30, -4}, {-2, 20}), (ScreenRect{-2, -4, 30, 20}));
  EXPECT_EQ(RectFromPoints({-2, 20}, {30, -4}), (ScreenRect{-2, -4, 30, 20}));
}

}  // namespace
}  // namespace qc
