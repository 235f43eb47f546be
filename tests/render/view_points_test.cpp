/*
 * Checks how points become view points: y is negated, the pane's centre is added, and repeated
 * points are dropped. The pane centre comes from a hook that the conversions and CurrentPaneCentre
 * both consult, so a test that installs one changes later results until it is cleared. The
 * clipping tests go the other way too, mapping clipped view points back to port coordinates with
 * ViewToPort. The segment clipper needs neither hook nor fixture and is tested on plain integer
 * coordinates.
 */
#include "render/view_points.h"

#include <gtest/gtest.h>

#include <vector>

#include "region_fixture.h"
#include "render/rect_clip.h"
#include "w16/mempool.h"

namespace qc {
namespace {

using Points = std::vector<ScreenPoint>;

// Copies the span into a vector, since std::span has no == of its own to compare with an expected
// list.
Points Of(std::span<const ScreenPoint> s) { return {s.begin(), s.end()}; }

class ViewPoints : public testing::RegionModuleTest {
 protected:
  // Clears the hook even when an ASSERT left the test early, so no pane centre shifts the points
  // of the next test.
  void TearDown() override {
    SetCurrentPaneCentreHook(nullptr);
    testing::RegionModuleTest::TearDown();
  }
};

bool PaneAt100By50(ScreenPoint* centre) {
  *centre = {100, 50};
  return true;
}
// Leaves the centre unwritten and returns false, which makes CurrentPaneCentre fall back to {0,
// 0}.
bool NoPane(ScreenPoint*) { return false; }

TEST_F(ViewPoints, TheDroppersLoseRepeatsAndAClosingRepeat) {
  struct Case {
    const char* name;
    Points in;
    std::int16_t forward;
    Points out;
  };
  const Case cases[] = {
      {"forward, y turned down", {{0, 0}, {10, 0}, {10, 10}}, 1, {{0, 0}, {10, 0}, {10, -10}}},
      {"backward", {{0, 0}, {10, 0}, {10, 10}}, 0, {{10, -10}, {10, 0}, {0, 0}}},
      {"one point repeated", {{3, 4}, {3, 4}, {3, 4}, {3, 4}}, 1, {}},
      {"closed", {{0, 0}, {10, 0}, {10, 10}, {0, 0}}, 1, {{0, 0}, {10, 0}, {10, -10}}},
      {"repeats inside", {{0, 0}, {10, 0}, {10, 0}, {10, 10}, {10, 10}}, 1, {{0, 0}, {10, 0}, {10, -10}}},
      {"nothing", {}, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Of(ScreenPointsFromArray(c.in, c.forward)), c.out);
  }
  const Points view{{5, 5}, {0, 0}, {9, 9}};
  // Picks (0,0), (5,5), (5,5), (9,9), (0,0): the doubled index and the closing one both go,
  // leaving three points.
  const std::vector<std::int16_t> indices{1, 0, 0, 2, 1};
  EXPECT_EQ(Of(ScreenPointsFromIndices(view, indices, 1)), (Points{{0, 0}, {5, -5}, {9, -9}}));
  // Here 1 reverses the order, and y keeps its sign.
  EXPECT_EQ(Of(CopyPointsToScratch(view, 1)), (Points{{9, 9}, {0, 0}, {5, 5}}));
}

TEST_F(ViewPoints, ThePaneCentreIsTheOriginOfViewPoints) {
  const Points view{{0, 0}, {10, 20}, {-10, 20}};
  SetCurrentPaneCentreHook(PaneAt100By50);
  // Each point becomes (100 + x, 50 - y), so {10, 20} lands on {110, 30}.
  EXPECT_EQ(Of(ScreenPointsFromArray(view, 1)), (Points{{100, 50}, {110, 30}, {90, 30}}));
  SetCurrentPaneCentreHook(NoPane);
  EXPECT_EQ(CurrentPaneCentre(), (ScreenPoint{0, 0}));
  EXPECT_EQ(Of(ScreenPointsFromArray(view, 1)), (Points{{0, 0}, {10, -20}, {-10, -20}}));
}

TEST_F(ViewPoints, TheAttributeConvertersKeepRecordsAndPairsWithTheirPoints) {
  const Points view{{0, 0}, {0, 0}, {10, 0}, {10, 10}};
  const VertexAttributes records[] = {{1, 1, 1, 1, 1, 1}, {2, 2, 2, 2, 2, 2}, {3, 3, 3, 3, 3, 3}, {4, 4, 4, 4, 4, 4}};
  const PoolPair uv[] = {{0, 0}, {FixedOne, FixedOne}, {2 * FixedOne, 0}, {3 * FixedOne, 4 * FixedOne}};
  const AttributedPoints out = ScreenPointsWithAttributes(view, records, uv, 8, 1);
  ASSERT_EQ(out.points.size(), 3u);
  EXPECT_EQ(out.attributes[1], records[2]);  // the repeat's record is overwritten by the next kept one
  EXPECT_EQ(out.texCoords[1].a, 2 * FixedOne);
  EXPECT_EQ(out.texCoords[2].b, 3 * FixedOne);  // v turned to (8 - 1) - 4
  const std::vector<std::int16_t> indices{3, 2, 0};
  const AttributedPoints indexed = IndexedScreenPointsWithAttributes(view, records, uv, indices, 8, 1);
  ASSERT_EQ(indexed.points.size(), 3u);
  EXPECT_EQ(indexed.points[0], (ScreenPoint{10, -10}));
  EXPECT_EQ(indexed.attributes[0], records[3]);    // the record by index
  EXPECT_EQ(indexed.texCoords[0].b, 7 * FixedOne);  // the pair by position: uv[0]
  const std::vector<PoolPair> flipped(TexCoordsToScratch(uv, 8, 1).begin(), TexCoordsToScratch(uv, 8, 1).end());
  ASSERT_EQ(flipped.size(), 4u);
  // The pairs come out reversed: the last one's v of 4 is turned to 7 - 4 = 3 and stands first,
  // where uv[0] would have given 7.
  EXPECT_EQ(flipped[0].b, 3 * FixedOne);
}

TEST_F(ViewPoints, AConverterThatCannotGrowGivesNothingAndKeepsItsOutput) {
  const Points small{{0, 0}, {10, 0}, {10, 10}};
  // A small conversion succeeds first, so the hundred points below need more room than it did.
  ASSERT_EQ(ScreenPointsFromArray(small, 1).size(), 3u);
  Points big;
  // x differs from point to point, so none is dropped as a repeat and the final size must equal
  // the input's.
  for (std::int16_t i = 0; i < 100; ++i) big.push_back({i, static_cast<std::int16_t>(i * i % 37)});
  w16::HeapFailNthAllocation(1);
  EXPECT_TRUE(ScreenPointsFromArray(big, 1).empty());
  std::vector<VertexAttributes> records(big.size());
  std::vector<PoolPair> uv(big.size());
  w16::HeapFailNthAllocation(1);
  EXPECT_TRUE(ScreenPointsWithAttributes(big, records.data(), uv.data(), 8, 1).points.empty());
  w16::HeapResetFailureInjection();
  // The same input now converts in full, so the failed attempts left nothing that blocks a later
  // one.
  EXPECT_EQ(ScreenPointsFromArray(big, 1).size(), big.size());
}

TEST_F(ViewPoints, ClipPolygonToRectCoreGivesViewPointsInsideTheRectangle) {
  const std::vector<LongPoint> square{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  {
    SCOPED_TRACE("cut on all four sides, no pane");
    const Points out = Of(ClipPolygonToRectCore(square, {10, 20, 60, 70}, {0, 0}));
    EXPECT_EQ(out, (Points{{60, -70}, {10, -70}, {10, -20}, {60, -20}}));
    // The drawing entries map them back to the rectangle.
    EXPECT_EQ(ViewToPort(out[0], CurrentPaneCentre()), (ScreenPoint{60, 70}));
  }
  {
    SCOPED_TRACE("with a pane and an offset");
    SetCurrentPaneCentreHook(PaneAt100By50);
    // Moved 10 to the left, the square is cut at the rectangle's left side.
    Points port;
    // Adding the centre and taking it off again cancel out, so the expected points are plain port
    // coordinates: x runs from 0 - 10, cut to 0, up to 100 - 10 = 90.
    for (const ScreenPoint& p : ClipPolygonToRectCore(square, {0, 0, 200, 200}, {10, 0})) {
      port.push_back(ViewToPort(p, CurrentPaneCentre()));
    }
    EXPECT_EQ(port, (Points{{0, 0}, {90, 0}, {90, 100}, {0, 100}}));
    SetCurrentPaneCentreHook(nullptr);
  }
  EXPECT_TRUE(ClipPolygonToRectCore(square, {0, 200, 100, 300}, {0, 0}).empty());  // wholly above
  // The triangle's diagonal runs through the rectangle's corner (50, 50). Unlike the converters
  // above, the clipper keeps the repeated point this gives.
  const std::vector<std::int16_t> indices{0, 1, 2};
  // A point on a bound comes out twice, once as itself and once as the
  // crossing of the edge ending there.
  EXPECT_EQ(Of(ClipPolygonToRect(square, indices, {0, 0, 50, 50}, {0, 0})),
            (Points{{0, 0}, {50, 0}, {50, -50}, {50, -50}}));
  // Points far apart: the crossing's products leave 32 bits.
  const std::vector<LongPoint> far{{-2000000, 0}, {2000000, 0}, {2000000, 2000000}};
  // The sloping edge is at y = 1000000 where x = 0, far beyond the rectangle, so the triangle
  // covers it whole and its four corners come back.
  const Points cut = Of(ClipPolygonToRectCore(far, {0, 0, 100, 100}, {0, 0}));
  EXPECT_EQ(cut, (Points{{0, 0}, {100, 0}, {100, -100}, {0, -100}}));
}

// The result is 1 when a segment of some length remains, even one lying on a bound, and 0 when
// nothing or a single point does. Reversed input gives reversed ends.
TEST(ClipSegmentToRectInt, ClipsBothEndsInTheirOrder) {
  const ScreenRect rect{10, 10, 50, 50};
  struct Case {
    const char* name;
    LongPoint a, b;
    std::int16_t result;
    LongPoint ea, eb;
  };
  const Case cases[] = {
      {"along the left side", {10, 20}, {10, 40}, 1, {10, 20}, {10, 40}},
      {"shrunk to a corner", {0, 0}, {10, 10}, 0, {10, 10}, {10, 10}},
      {"across", {0, 30}, {60, 30}, 1, {10, 30}, {50, 30}},
      {"across, the other way", {60, 30}, {0, 30}, 1, {50, 30}, {10, 30}},
      {"both left of it", {0, 0}, {5, 60}, 0, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LongPoint a = c.a, b = c.b;
    EXPECT_EQ(ClipSegmentToRectInt(&a, &b, rect), c.result);
    // After a 0 the ends are not compared, so this test fixes nothing about what the two points
    // then hold.
    if (c.result == 1) {
      EXPECT_EQ(a, c.ea);
      EXPECT_EQ(b, c.eb);
    }
  }
}

}  // namespace
}  // namespace qc
