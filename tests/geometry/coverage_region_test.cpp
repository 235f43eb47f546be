#include "geometry/coverage_region.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>

#include "framework/fixed.h"
#include "w16/gdi.h"
#include "w16test/session.h"

namespace qc {
namespace {

constexpr Fixed F(double v) { return static_cast<Fixed>(v * 65536.0); }

std::unique_ptr<DynamicArray> Polygon(std::initializer_list<std::pair<double, double>> points) {
  auto array = std::make_unique<DynamicArray>(0, sizeof(FixedPoint), 4);
  for (const auto& [x, y] : points) {
    const FixedPoint p{F(x), F(y)};
    EXPECT_GE(array->ArrayAppend(&p), 0);
  }
  return array;
}

std::unique_ptr<DynamicArray> Square(double left, double top, double right, double bottom) {
  return Polygon({{left, top}, {right, top}, {right, bottom}, {left, bottom}});
}

TEST(CoverageRegion, EmptiesWhenPolygonsCoverIt) {
  w16::testing::Session session;
  auto coverage = PolygonRegion(*Square(0, 0, 10, 10));
  ASSERT_NE(coverage, nullptr);
  EXPECT_TRUE(w16::EqualRgn(coverage->Whole(), coverage->Remaining()));
  EXPECT_EQ(RegionHasRemainder(*coverage), 1);

  // Outside the whole region: nothing to take away.
  EXPECT_EQ(PolygonRegionCombine(*coverage, *Square(20, 20, 30, 30)), 0);
  // The left half, then the same again (already covered), then a polygon
  // reaching beyond the right half: only its part on the surface counts.
  EXPECT_EQ(PolygonRegionCombine(*coverage, *Square(0, 0, 5, 10)), 1);
  EXPECT_EQ(RegionHasRemainder(*coverage), 1);
  EXPECT_EQ(PolygonRegionCombine(*coverage, *Square(1, 1, 4, 9)), 0);
  EXPECT_TRUE(w16::PtInRegion(coverage->Remaining(), 7, 5));
  EXPECT_FALSE(w16::PtInRegion(coverage->Remaining(), 2, 5));
  EXPECT_TRUE(w16::PtInRegion(coverage->Whole(), 2, 5));
  EXPECT_EQ(PolygonRegionCombine(*coverage, *Square(5, -5, 40, 40)), 1);
  EXPECT_EQ(RegionHasRemainder(*coverage), 0);
  // Nothing left to cover.
  EXPECT_EQ(PolygonRegionCombine(*coverage, *Square(0, 0, 10, 10)), 0);
}

TEST(CoverageRegion, PointsRoundHalfUpToPixels) {
  w16::testing::Session session;
  // 0.5 rounds up to 1 and 9.49 down to 9: the region is [1, 9) x [1, 9).
  auto coverage = PolygonRegion(*Square(0.5, 0.5, 9.49, 9.49));
  ASSERT_NE(coverage, nullptr);
  const w16::HRGN expected = w16::CreateRectRgn(1, 1, 9, 9);
  EXPECT_TRUE(w16::EqualRgn(coverage->Whole(), expected));
  w16::DeleteObject(expected);
  // A cover with negative coordinates rounds the same way (floor of the
  // integer word, plus one from one half).
  EXPECT_EQ(PolygonRegionCombine(*coverage, *Square(-3.5, -3.5, 1.5, 9.5)), 1);
  EXPECT_FALSE(w16::PtInRegion(coverage->Remaining(), 1, 4));
  EXPECT_TRUE(w16::PtInRegion(coverage->Remaining(), 2, 4));
}

TEST(CoverageRegion, DegenerateOutlines) {
  w16::testing::Session session;
  // Fewer than three points make an empty region: nothing remains to cover.
  auto coverage = PolygonRegion(*Polygon({{0, 0}, {10, 10}}));
  ASSERT_NE(coverage, nullptr);
  EXPECT_EQ(RegionHasRemainder(*coverage), 0);
  EXPECT_EQ(PolygonRegionCombine(*coverage, *Square(0, 0, 10, 10)), 0);

  auto surface = PolygonRegion(*Square(0, 0, 10, 10));
  EXPECT_EQ(PolygonRegionCombine(*surface, *Polygon({})), 0);
  EXPECT_EQ(RegionHasRemainder(*surface), 1);
}

}  // namespace
}  // namespace qc
