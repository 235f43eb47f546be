/*
 * Checks how convex polygons become Regions, are cut against each other and are read back as
 * outlines, in both forms a Region can take: rows of chords in whole pixels, or corners with edge
 * equations in Fixed. The chord tests build Regions with ChordRegion, hand them to
 * IntersectRegions, and call RegionOutlineToScratch before reading the shared result through
 * RegionOutline. The edge-form tests switch the form first, then make a screen Region, a port from
 * it and openings from the port, because a Region takes its parent's form. The last test measures
 * many intersections against InsideConvex, a separate geometric check.
 */
#include "render/region_ops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "region_fixture.h"
#include "w16/mempool.h"

namespace qc {
namespace {

using testing::ChordsOf;
using testing::CornersOf;
using testing::OwnedRegion;
using testing::Px;
using testing::RectPolygon;

class RegionOps : public testing::RegionModuleTest {};

// The expected chords run from the largest y down to the smallest. Each gives its left end, its
// right end and one flag per end: 1 at a polygon corner, 0 at an end interpolated between corners.
// The box fields stand in the order minX, maxY, maxX, minY, which the brace lists below must
// follow.
struct ChordCase {
  const char* name;
  std::vector<ScreenPoint> polygon;
  std::vector<RegionChord> chords;
  std::int16_t minX, maxY, maxX, minY;
};

TEST_F(RegionOps, SetRegionChordsWalksBothBoundariesFromTheLargestY) {
  // In the triangle the chord at y 20 has a corner on the right, but its left end lies on the edge
  // from (20, 40) to (10, 10). The x step there is 10 * 20 / 30 = 6.67, cut to 6, so the expected
  // end is 20 - 6 = 14 although the exact x is 13.33.
  const ChordCase cases[] = {
      {"triangle",
       {{20, 40}, {10, 10}, {40, 20}},
       {{20, 40, 20, 40, 1, 1}, {14, 20, 40, 20, 0, 1}, {10, 10, 10, 10, 1, 1}},
       10, 40, 40, 10},
      {"anticlockwise triangle: ends exchanged, each keeping its flag",
       {{20, 40}, {40, 20}, {10, 10}},
       {{20, 40, 20, 40, 1, 1}, {14, 20, 40, 20, 0, 1}, {10, 10, 10, 10, 1, 1}},
       10, 40, 40, 10},
      {"horizontal bottom and top edges",
       RectPolygon(0, 0, 10, 10),
       {{0, 10, 10, 10, 1, 1}, {0, 0, 10, 0, 1, 1}},
       0, 10, 10, 0},
      {"trapezoid, the bottom edge reached by the left walk",
       {{2, 0}, {8, 0}, {10, 10}, {0, 10}},
       {{0, 10, 10, 10, 1, 1}, {2, 0, 8, 0, 1, 1}},
       0, 10, 10, 0},
      {"corner on the left boundary: the right end interpolated",
       {{0, 30}, {0, 0}, {30, 0}, {30, 30}},
       {{0, 30, 30, 30, 1, 1}, {0, 0, 30, 0, 1, 1}},
       0, 30, 30, 0},
      {"pentagon",
       {{10, 20}, {0, 8}, {10, 0}, {20, 8}},
       {{10, 20, 10, 20, 1, 1}, {0, 8, 20, 8, 1, 1}, {10, 0, 10, 0, 1, 1}},
       0, 20, 20, 0},
  };
  for (const ChordCase& c : cases) {
    SCOPED_TRACE(c.name);
    OwnedRegion region;
    // The call returns the Region it was given, so OwnedRegion stays the one owner of it.
    ASSERT_EQ(SetRegionChords(region.get(), c.polygon), region.get());
    EXPECT_EQ(region->bounded, 1);
    EXPECT_EQ(ChordsOf(*region), c.chords);
    EXPECT_EQ(region->chordMinX, c.minX);
    EXPECT_EQ(region->chordMaxY, c.maxY);
    EXPECT_EQ(region->chordMaxX, c.maxX);
    EXPECT_EQ(region->chordMinY, c.minY);
  }
}

TEST_F(RegionOps, SetRegionChordsOfDegeneratePolygons) {
  {
    SCOPED_TRACE("all points on one y: bounded, no chords");
    OwnedRegion region;
    const std::vector<ScreenPoint> line{{0, 5}, {5, 5}, {9, 5}};
    ASSERT_NE(SetRegionChords(region.get(), line), nullptr);
    EXPECT_EQ(region->bounded, 1);
    // A polygon without height yields no chord, yet the Region counts as bounded and its box has
    // taken the points' y. The bounded flag alone therefore does not say that there is any area.
    EXPECT_EQ(region->ChordCount(), 0);
    EXPECT_EQ(region->chordMinY, 5);
  }
  {
    SCOPED_TRACE("two points");
    OwnedRegion region;
    const std::vector<ScreenPoint> two{{0, 0}, {5, 5}};
    ASSERT_NE(SetRegionChords(region.get(), two), nullptr);
    EXPECT_EQ(region->ChordCount(), 0);
    // The box holds the start values of a search, with the maximum below the minimum: the two
    // points were not taken into it.
    EXPECT_EQ(region->chordMaxY, -32000);
    EXPECT_EQ(region->chordMinY, 32000);
  }
  // RegionFromPolygon gives no Region for the same two points, where SetRegionChords handed its
  // Region back without chords.
  OwnedRegion unbounded;
  EXPECT_EQ(RegionFromPolygon(unbounded.get(), std::vector<ScreenPoint>{{0, 0}, {5, 5}}), nullptr);
}

TEST_F(RegionOps, SetRegionChordsInterpolatesFarPointsWithoutOverflow) {
  // A printed page at 300 dpi and beyond: the products of the interpolation
  // leave 32 bits.
  OwnedRegion region;
  // The left end at y -30000 lies 62000 below the first corner on an edge 64000 wide. Their
  // product, 3968000000, is above the signed 32-bit limit of 2147483647, so a narrower
  // interpolation would wrap and miss x -30000.
  const std::vector<ScreenPoint> triangle{{32000, 32000}, {-32000, -32000}, {32000, -30000}};
  ASSERT_NE(SetRegionChords(region.get(), triangle), nullptr);
  const std::vector<RegionChord> expected{{32000, 32000, 32000, 32000, 1, 1},
                                          {-30000, -30000, 32000, -30000, 0, 1},
                                          {-32000, -32000, -32000, -32000, 1, 1}};
  EXPECT_EQ(ChordsOf(*region), expected);
}

// Asks for the chord form outright, so the result does not depend on the form chosen for the back
// buffer. The caller gets a raw pointer to own: either wrap it in an OwnedRegion or pass it as the
// second argument of IntersectRegions, which takes it over. The checks use EXPECT because ASSERT
// needs a function returning void.
Region* ChordRegion(const std::vector<ScreenPoint>& polygon) {
  Region* r = new Region;
  EXPECT_EQ(InitRegion(r, kChordForm), 0);
  SetRegionChords(r, polygon);
  return r;
}

// Reads whatever outline was written last, so RegionOutlineToScratch must have run on the Region
// in question. The set drops order and the repeated closing point, which lets a test compare
// corners without fixing where the walk starts.
std::set<std::pair<int, int>> OutlineSet() {
  std::set<std::pair<int, int>> s;
  for (const ScreenPoint& p : RegionOutline()) s.insert({p.x, p.y});
  return s;
}

TEST_F(RegionOps, IntersectRegionsOfOverlappingSquaresAndItsOutline) {
  OwnedRegion a(ChordRegion(RectPolygon(0, 0, 20, 20)));
  OwnedRegion r(IntersectRegions(a.get(), ChordRegion(RectPolygon(10, 10, 30, 30))));
  ASSERT_NE(r.get(), nullptr);
  const std::vector<RegionChord> expected{{10, 20, 20, 20, 1, 1}, {10, 10, 20, 10, 1, 1}};
  EXPECT_EQ(ChordsOf(*r), expected);
  EXPECT_EQ(r->bounded, 1);
  EXPECT_EQ(r->direct, 0);
  EXPECT_EQ(r->chordMinX, 10);
  EXPECT_EQ(r->chordMaxX, 20);
  EXPECT_EQ(r->chordMaxY, 20);
  EXPECT_EQ(r->chordMinY, 10);
  // The outline goes down the left ends, back up the right ends and then repeats its first point,
  // so the four corners of this square come out as five points.
  ASSERT_EQ(RegionOutlineToScratch(*r), 0);
  const std::vector<ScreenPoint> outline(RegionOutline().begin(), RegionOutline().end());
  const std::vector<ScreenPoint> closed{{10, 20}, {10, 10}, {20, 10}, {20, 20}, {10, 20}};
  EXPECT_EQ(outline, closed);
}

// The outline holds every corner of the octagon and nothing off its boundary
// (a point on a straight stretch of it may be marked a corner as well).
void ExpectOctagonOutline() {
  // The diamond's boundary is where |x - 10| + |y - 10| is 15. On the square's side y = 0 that
  // leaves |x - 10| = 5, hence the corners (5, 0) and (15, 0); the other three sides follow by
  // symmetry.
  const std::set<std::pair<int, int>> octagon{{5, 0},   {15, 0},  {20, 5},  {20, 15},
                                              {15, 20}, {5, 20},  {0, 15},  {0, 5}};
  const std::set<std::pair<int, int>> outline = OutlineSet();
  for (const auto& corner : octagon) EXPECT_EQ(outline.count(corner), 1u) << corner.first << ", " << corner.second;
  for (const auto& [x, y] : outline) {
    const bool onSquare = x == 0 || x == 20 || y == 0 || y == 20;
    const bool onDiamond = std::abs(x - 10) + std::abs(y - 10) == 15;
    EXPECT_TRUE(onSquare || onDiamond) << x << ", " << y;
  }
  EXPECT_EQ(RegionOutline().front(), RegionOutline().back());
}

TEST_F(RegionOps, IntersectRegionsFindsTheCrossingsOfTheBoundaries) {
  // A square and a diamond: the octagon where the boundaries cross.
  OwnedRegion a(ChordRegion(RectPolygon(0, 0, 20, 20)));
  OwnedRegion r(IntersectRegions(a.get(), ChordRegion({{10, -5}, {25, 10}, {10, 25}, {-5, 10}})));
  ASSERT_NE(r.get(), nullptr);
  ASSERT_EQ(RegionOutlineToScratch(*r), 0);
  ExpectOctagonOutline();
  // The other way round gives the same shape.
  OwnedRegion diamond(ChordRegion({{10, -5}, {25, 10}, {10, 25}, {-5, 10}}));
  OwnedRegion r2(IntersectRegions(diamond.get(), ChordRegion(RectPolygon(0, 0, 20, 20))));
  ASSERT_NE(r2.get(), nullptr);
  ASSERT_EQ(RegionOutlineToScratch(*r2), 0);
  ExpectOctagonOutline();
}

TEST_F(RegionOps, IntersectRegionsOfATriangleInsideASquareIsTheTriangle) {
  OwnedRegion a(ChordRegion(RectPolygon(0, 0, 100, 100)));
  OwnedRegion r(IntersectRegions(a.get(), ChordRegion({{20, 40}, {10, 10}, {40, 20}})));
  ASSERT_NE(r.get(), nullptr);
  ASSERT_EQ(RegionOutlineToScratch(*r), 0);
  // An exact match also shows that the interpolated left end of the chord at y 20 stays out of the
  // outline, since only ends flagged as corners belong in it.
  const std::set<std::pair<int, int>> triangle{{20, 40}, {10, 10}, {40, 20}};
  EXPECT_EQ(OutlineSet(), triangle);
}

TEST_F(RegionOps, IntersectRegionsRejectsWhatDoesNotOverlap) {
  struct Case {
    const char* name;
    std::vector<ScreenPoint> a, b;
  };
  // The first three pairs share no height or no width, or only a line of constant y. The last pair
  // does overlap in its boxes, but one chord has no height and so makes no Region.
  const Case cases[] = {
      {"touching along a horizontal line", RectPolygon(0, 0, 20, 10), RectPolygon(0, 10, 20, 20)},
      {"apart in x", RectPolygon(0, 0, 10, 10), RectPolygon(20, 0, 30, 10)},
      {"apart in y", RectPolygon(0, 0, 10, 10), RectPolygon(0, 20, 10, 30)},
      {"a corner grazing a corner: a single chord is left",
       {{18, 80}, {3, 59}, {24, 44}, {39, 65}},
       {{45, 39}, {20, 46}, {13, 21}, {38, 14}}},
  };
  // Measured outside the loop. The first Region of each round goes with its scope, so bytes left
  // at the end would point to the second one, which the test never frees itself.
  const std::size_t before = w16::HeapBytesInUse();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OwnedRegion a(ChordRegion(c.a));
    EXPECT_EQ(IntersectRegions(a.get(), ChordRegion(c.b)), nullptr);
  }
  EXPECT_EQ(w16::HeapBytesInUse(), before);  // the second Region is freed every time
}

TEST_F(RegionOps, PolygonsTouchingAlongAVerticalLineGoOnToTheChordWalk) {
  OwnedRegion a(ChordRegion(RectPolygon(0, 0, 10, 20)));
  OwnedRegion r(IntersectRegions(a.get(), ChordRegion(RectPolygon(10, 0, 20, 20))));
  ASSERT_NE(r.get(), nullptr);
  // Contact in x is treated differently from contact in y: the result is a Region of zero width,
  // both ends of each chord at x 10, and not null. Callers can therefore receive a Region without
  // area.
  const std::vector<RegionChord> line{{10, 20, 10, 20, 1, 1}, {10, 0, 10, 0, 1, 1}};
  EXPECT_EQ(ChordsOf(*r), line);
}

TEST_F(RegionOps, IntersectRegionsOfASingleChordGivesNone) {
  Region* single = new Region;
  EXPECT_EQ(InitRegion(single, kChordForm), 0);
  // The chord is appended by hand because a polygon would not give a lone one. Appending does not
  // mark the Region as bounded, so the flag is set separately below.
  const RegionChord chord{0, 5, 10, 5, 1, 1};
  EXPECT_GE(single->ArrayAppend(&chord), 0);
  single->bounded = 1;
  OwnedRegion unbounded;
  EXPECT_EQ(IntersectRegions(unbounded.get(), single), nullptr);
  // An unbounded parent hands the other Region back as it is.
  Region* b = ChordRegion(RectPolygon(0, 0, 5, 5));
  // The result is the very object passed in, so only this OwnedRegion may free it; wrapping b as
  // well would free it twice.
  OwnedRegion same(IntersectRegions(unbounded.get(), b));
  EXPECT_EQ(same.get(), b);
}

TEST_F(RegionOps, ChordFormRegionFromPolygonNarrowsTheParent) {
  OwnedRegion screen;
  OwnedRegion port(RegionFromRect(screen.get(), {0, 0, 50, 40}));
  ASSERT_NE(port.get(), nullptr);
  EXPECT_EQ(port->direct, 0);
  EXPECT_EQ(RegionFromRect(port.get(), {0, 0, 10, 10}), nullptr);  // only from an unbounded parent
  OwnedRegion opening(RegionFromPolygon(port.get(), RectPolygon(30, 30, 80, 80)));
  ASSERT_NE(opening.get(), nullptr);
  // The polygon reaches to 80 both ways, while the port ends at x 50 and y 40. The opening keeps
  // its own near corner (30, 30) and takes the far limits from the port.
  const std::vector<RegionChord> expected{{30, 40, 50, 40, 1, 1}, {30, 30, 50, 30, 1, 1}};
  EXPECT_EQ(ChordsOf(*opening), expected);
  EXPECT_EQ(RegionFromPolygon(port.get(), RectPolygon(60, 0, 70, 10)), nullptr);
}

// The first two points give one line and the last two the other. The lines are treated as endless,
// and no Region state is involved, so no fixture is needed.
TEST(IntersectLines, MeetsAndParallel) {
  // The diagonals of a square meet at its centre; parallel lines give P1.
  EXPECT_EQ(IntersectLines({10, 10}, {0, 0}, {0, 10}, {10, 0}), (ScreenPoint{5, 5}));
  EXPECT_EQ(IntersectLines({10, 0}, {0, 0}, {0, 5}, {10, 5}), (ScreenPoint{10, 0}));
  // Far-apart lines whose products leave 32 bits.
  EXPECT_EQ(IntersectLines({30000, 30000}, {-30000, -30000}, {-30000, 30000}, {30000, -30000}), (ScreenPoint{0, 0}));
}

// Edge form.

TEST_F(RegionOps, EdgeFormScreenRegionLiesAQuarterPixelInsideThePort) {
  // Has to come before the screen Region is made: Regions derived from it copy its form and do not
  // look at this choice again.
  ChooseEdgeForm();
  OwnedRegion screen;
  // Width 5 is close to the smallest that works. A quarter pixel goes on each side, leaving 4.5,
  // which is accepted, while the width 4 tried after the loop leaves 3.5 and is refused.
  for (std::int16_t w : {5, 64, 640}) {
    const std::int16_t h = 48;
    SCOPED_TRACE(w);
    OwnedRegion port(RegionFromRect(screen.get(), {0, 0, w, h}));
    ASSERT_NE(port.get(), nullptr);
    EXPECT_EQ(port->direct, 1);
    EXPECT_EQ(port->bounded, 1);
    EXPECT_EQ(port->empty, 0);
    const std::vector<FixedPoint> corners{
        {Px(0.25), Px(0.25)}, {Px(w - 0.25), Px(0.25)}, {Px(w - 0.25), Px(h - 0.25)}, {Px(0.25), Px(h - 0.25)}};
    EXPECT_EQ(CornersOf(*port), corners);
    EXPECT_EQ(port->minX, Px(0.25));
    EXPECT_EQ(port->maxX, Px(w - 0.25));
    EXPECT_EQ(port->minY, Px(0.25));
    EXPECT_EQ(port->maxY, Px(h - 0.25));
    // Equation i belongs to the edge ending at corner i; every corner lies on
    // its two edges and the centre inside all of them.
    for (std::int32_t i = 0; i < port->CornerCount(); ++i) {
      // The equation a * x + b * y + c is zero on the edge and negative inside, a sign that
      // clipping code has to share. Widening the first product to 64 bits keeps the sum itself
      // from overflowing.
      const LineEquation& e = port->EdgeLines()[i];
      const FixedPoint& c = corners[static_cast<std::size_t>(i)];
      EXPECT_EQ(std::int64_t{FixedMul(e.a, c.x)} + FixedMul(e.b, c.y) + e.c, 0) << i;
      EXPECT_LT(std::int64_t{FixedMul(e.a, Px(w / 2.0))} + FixedMul(e.b, Px(h / 2.0)) + e.c, 0) << i;
    }
  }
  EXPECT_EQ(RegionFromRect(screen.get(), {0, 0, 4, 40}), nullptr);  // 3.5 pixels are left
}

TEST_F(RegionOps, EdgeFormOpeningsAreClippedWithAMargin) {
  ChooseEdgeForm();
  OwnedRegion screen;
  OwnedRegion port(RegionFromRect(screen.get(), {0, 0, 100, 100}));
  ASSERT_NE(port.get(), nullptr);
  {
    SCOPED_TRACE("half outside: cut at the port's left edge");
    OwnedRegion opening(RegionFromPolygon(port.get(), RectPolygon(-50, 10, 50, 90)));
    ASSERT_NE(opening.get(), nullptr);
    EXPECT_EQ(opening->direct, 1);
    // In the edge form the shape lives in the vertices and edge lines; the chord array stays
    // empty, so a chord count of 0 does not mean an empty Region here.
    EXPECT_EQ(opening->ChordCount(), 0);
    EXPECT_EQ(opening->minX, Px(0.25));
    EXPECT_EQ(opening->maxX, Px(50));
    EXPECT_EQ(opening->minY, Px(10));
    EXPECT_EQ(opening->maxY, Px(90));
    EXPECT_EQ(opening->CornerCount(), 4);
    // A narrower one from it.
    OwnedRegion inner(RegionFromPolygon(opening.get(), RectPolygon(20, 20, 40, 40)));
    ASSERT_NE(inner.get(), nullptr);
    // Nothing is cut off, so the corners come through exactly, in the order in which the polygon
    // listed them.
    const std::vector<FixedPoint> corners{{Px(20), Px(20)}, {Px(40), Px(20)}, {Px(40), Px(40)}, {Px(20), Px(40)}};
    EXPECT_EQ(CornersOf(*inner), corners);
  }
  struct Case {
    const char* name;
    std::vector<ScreenPoint> polygon;
  };
  // The limit applies to what is left after the cut. The second polygon ends at x 4, but the port
  // starts at 0.25, so 3.75 pixels remain. A full 4 pixels is still refused, while the 5 pixels
  // tried below pass.
  const Case none[] = {
      {"4 pixels wide", RectPolygon(10, 10, 14, 50)},
      {"reaches only 4 pixels into the port", RectPolygon(-20, 10, 4, 50)},
      {"outside", RectPolygon(200, 10, 300, 50)},
  };
  for (const Case& c : none) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RegionFromPolygon(port.get(), c.polygon), nullptr);
  }
  OwnedRegion wide(RegionFromPolygon(port.get(), RectPolygon(10, 10, 15, 50)));
  EXPECT_NE(wide.get(), nullptr);
}

// Openings cut from a port: the same polygon however its points are listed,
// and not once a corner lies further off than the tolerance allows.
TEST_F(RegionOps, RegionsCoincideWhenTheyAreOnePolygon) {
  constexpr Fixed kTolerance = Px(1.0 / 64);
  const std::vector<ScreenPoint> door = RectPolygon(20, 20, 40, 60);
  struct Case {
    const char* name;
    std::vector<ScreenPoint> polygon;
    bool coincide;
  };
  // Starting at another corner must not matter, but one corner moved by a pixel must, and so must
  // a fifth corner where the door has four. The answers are the same in both forms.
  const Case cases[] = {
      {"the same points", door, true},
      {"from another corner", {door[2], door[3], door[0], door[1]}, true},
      {"a corner a pixel off", {{20, 20}, {40, 20}, {41, 60}, {20, 60}}, false},
      {"a corner cut off", {{20, 20}, {40, 20}, {40, 50}, {30, 60}, {20, 60}}, false},
  };
  for (const bool edgeForm : {true, false}) {
    if (edgeForm) ChooseEdgeForm();
    else ChooseChordForm();
    // Made anew in each round, after the form is chosen, so that the port, a and b all inherit the
    // form under test.
    OwnedRegion screen;
    OwnedRegion port(RegionFromRect(screen.get(), {0, 0, 100, 100}));
    ASSERT_NE(port.get(), nullptr);
    OwnedRegion a(RegionFromPolygon(port.get(), door));
    ASSERT_NE(a.get(), nullptr);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (edgeForm ? ", edge form" : ", chord form"));
      OwnedRegion b(RegionFromPolygon(port.get(), c.polygon));
      ASSERT_NE(b.get(), nullptr);
      EXPECT_EQ(RegionsCoincide(*a, *b, kTolerance), c.coincide);
    }
  }
  // Corners that narrowing rounded a little coincide within the tolerance.
  ChooseEdgeForm();
  OwnedRegion screen;
  OwnedRegion port(RegionFromRect(screen.get(), {0, 0, 100, 100}));
  OwnedRegion a(RegionFromPolygon(port.get(), door));
  OwnedRegion b(RegionFromPolygon(port.get(), door));
  ASSERT_NE(b.get(), nullptr);
  // Only the stored corner is moved; the box and the edge lines of b stay as they were built.
  // Index 1 names the same corner in both Regions because both came from the same list of points.
  auto* corners = static_cast<FixedPoint*>(b->vertices->ArrayData());
  corners[1].x += kTolerance;
  EXPECT_TRUE(RegionsCoincide(*a, *b, kTolerance));
  // The tolerance is inclusive: a corner off by exactly kTolerance still matched above, and one
  // Fixed unit more no longer does.
  corners[1].x += 1;
  EXPECT_FALSE(RegionsCoincide(*a, *b, kTolerance));
}

TEST_F(RegionOps, AnEmptyEdgeFormParentGivesNone) {
  ChooseEdgeForm();
  OwnedRegion empty;
  // Set by hand on a fresh Region. The flag must be honoured by both makers, or they would clip
  // against a parent that has no corners.
  empty->empty = 1;
  EXPECT_EQ(RegionFromRect(empty.get(), {0, 0, 50, 50}), nullptr);
  EXPECT_EQ(RegionFromPolygon(empty.get(), RectPolygon(0, 0, 50, 50)), nullptr);
}

// A frame's Regions all take the form its first Region was given, whatever
// a Region made for the back buffer would take by the time they are made.
TEST_F(RegionOps, RegionsMadeFromAnotherTakeItsForm) {
  constexpr std::int16_t kEdgeForm = 1;
  for (const std::int16_t form : {kChordForm, kEdgeForm}) {
    SCOPED_TRACE(form);
    // The form is given explicitly and the global choice is then turned to the opposite one. A
    // Region that asked the global choice instead of its parent would come out with the wrong
    // value in direct.
    OwnedRegion screen(form);
    if (form == kChordForm) ChooseEdgeForm();
    else ChooseChordForm();
    OwnedRegion port(RegionFromRect(screen.get(), {0, 0, 100, 100}));
    OwnedRegion opening(RegionFromPolygon(screen.get(), RectPolygon(10, 10, 60, 60)));
    ASSERT_NE(port.get(), nullptr);
    ASSERT_NE(opening.get(), nullptr);
    OwnedRegion narrowed(RegionFromPolygon(port.get(), RectPolygon(20, 20, 50, 50)));
    ASSERT_NE(narrowed.get(), nullptr);
    for (const Region* made : {port.get(), opening.get(), narrowed.get()}) EXPECT_EQ(made->direct, form);
  }
}

// Every allocation an operation makes may fail: it then gives no Region and
// the next call works again (the sanitizer build finds what would leak).
TEST_F(RegionOps, EveryAllocationFailureGivesNoRegionAndLeaksNothing) {
  struct Case {
    const char* name;
    bool edgeForm;
  };
  for (const Case& c : {Case{"chord form", false}, Case{"edge form", true}}) {
    SCOPED_TRACE(c.name);
    if (c.edgeForm) ChooseEdgeForm();
    OwnedRegion screen;
    // Made before any failure is injected, so allocation 1 in the loop below is the first one made
    // by RegionFromPolygon.
    OwnedRegion port(RegionFromRect(screen.get(), {0, 0, 100, 100}));
    ASSERT_NE(port.get(), nullptr);
    // Larger than any polygon before, so that the work arrays must grow.
    std::vector<ScreenPoint> polygon;
    // A circle of radius 70 about (50, 50) reaches from -20 to 120 and crosses all four sides of
    // the port, so the cutting code runs too and its allocations are among those made to fail.
    for (int i = 0; i < 40; ++i) {
      const double a = i * 2 * 3.14159265358979 / 40;  // clockwise on the screen
      polygon.push_back({static_cast<std::int16_t>(50 + 70 * std::cos(a)), static_cast<std::int16_t>(50 + 70 * std::sin(a))});
    }
    bool succeeded = false;
    // Fails allocation 1, then 2, and so on, until a call gets through and returns a Region. The
    // bound of 40 only stops the loop if that never happens.
    for (unsigned long n = 1; n < 40 && !succeeded; ++n) {
      w16::HeapFailNthAllocation(n);
      Region* made = RegionFromPolygon(port.get(), polygon);
      // Must come before the next call, which would otherwise meet the injected failure itself and
      // say nothing about recovery.
      w16::HeapResetFailureInjection();
      succeeded = made != nullptr;
      FreeRegion(made);
      OwnedRegion again(RegionFromPolygon(port.get(), RectPolygon(10, 10, 60, 60)));
      EXPECT_NE(again.get(), nullptr) << "after a failure at allocation " << n;
    }
    // Without this check the test would also pass if each of the attempts had failed.
    EXPECT_TRUE(succeeded);
    ChooseChordForm();
  }
}

}  // namespace
}  // namespace qc

namespace qc {
namespace {

// Signed distance-like test: true when p lies inside the clockwise convex
// polygon or within `slack` pixels of its boundary.
bool InsideConvex(const std::vector<ScreenPoint>& polygon, ScreenPoint p, double slack) {
  // The remainder closes the polygon by joining the last point to the first.
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const ScreenPoint a = polygon[i];
    const ScreenPoint b = polygon[(i + 1) % polygon.size()];
    const double ex = b.x - a.x, ey = b.y - a.y;
    // Clockwise on the screen (y down): the inside lies where the cross
    // product is non-negative.
    const double cross = ex * (p.y - a.y) - ey * (p.x - a.x);
    // Dividing cross by the edge length gives the distance from the edge; scaling slack instead
    // avoids a division by zero for repeated points. For the edge (0, 0) to (10, 0) and the point
    // (5, -2), cross is -20: slack 2.5 allows down to -25 and accepts it, slack 1 allows only -10
    // and rejects it. A negative slack demands that the point lie that far inside.
    if (cross < -slack * std::hypot(ex, ey)) return false;
  }
  return true;
}

struct IntersectionCase {
  std::string name;
  std::vector<ScreenPoint> a, b;
};

// Regular polygons of 3 to 8 corners, clockwise on the screen, at spread
// places, sizes and turns: every pair that overlaps.
std::vector<IntersectionCase> RegularPolygonPairs() {
  std::vector<std::vector<ScreenPoint>> shapes;
  // A fixed seed gives the same shapes on each run, so a failing pair can be found again by its
  // name.
  std::uint32_t seed = 12345;
  const auto next = [&seed](int range) {
    // Unsigned arithmetic wraps by definition, which the generator relies on. The result is taken
    // from the upper half because the low bits of such a generator repeat after short periods.
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(range));
  };
  for (int i = 0; i < 24; ++i) {
    const int n = 3 + next(6);
    // The declarators are evaluated from left to right, so the order of the draws is fixed;
    // reordering them changes all the shapes that follow. Centres lie from 20 to 79 and radii from
    // 8 to 47, so some corners have negative coordinates.
    const double cx = 20 + next(60), cy = 20 + next(60), r = 8 + next(40), turn = next(360) * 3.14159265358979 / 180;
    std::vector<ScreenPoint> p;
    for (int k = 0; k < n; ++k) {
      const double a = turn + 2 * 3.14159265358979 * k / n;
      p.push_back({static_cast<std::int16_t>(std::lround(cx + r * std::cos(a))),
                   static_cast<std::int16_t>(std::lround(cy + r * std::sin(a)))});
    }
    shapes.push_back(p);
  }
  std::vector<IntersectionCase> pairs;
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    // Starting at i + 1 takes each pair once, 276 for 24 shapes, whether or not the two overlap.
    // The test swaps the two itself.
    for (std::size_t j = i + 1; j < shapes.size(); ++j) {
      pairs.push_back({"shapes " + std::to_string(i) + " and " + std::to_string(j), shapes[i], shapes[j]});
    }
  }
  return pairs;
}

TEST_F(RegionOps, IntersectionOutlinesKeepTheCornersInsideBothPolygons) {
  using Case = IntersectionCase;
  std::vector<Case> cases = RegularPolygonPairs();
  const Case chosen[] = {
      {"triangle across a square", RectPolygon(10, 10, 60, 60), {{35, 0}, {80, 70}, {0, 50}}},
      {"two crossing triangles", {{30, 0}, {60, 50}, {0, 50}}, {{0, 10}, {60, 10}, {30, 60}}},
      {"pentagon over a square's corner", RectPolygon(0, 0, 40, 40), {{40, 20}, {60, 35}, {55, 60}, {25, 60}, {20, 35}}},
      {"thin sliver across", RectPolygon(0, 0, 50, 50), {{-10, 20}, {60, 24}, {60, 28}, {-10, 26}}},
      {"diamond inside a triangle", {{50, 0}, {100, 90}, {0, 90}}, {{50, 40}, {60, 55}, {50, 70}, {40, 55}}},
  };
  // The chosen cases go first, so they are reported before the generated ones.
  cases.insert(cases.begin(), std::begin(chosen), std::end(chosen));
  for (const Case& c : cases) {
    // IntersectRegions treats its arguments differently, one as parent and one as the Region it
    // takes over, so each pair is tried both ways round.
    for (const bool swap : {false, true}) {
      SCOPED_TRACE(c.name + (swap ? ", swapped" : ""));
      const std::vector<ScreenPoint>& first = swap ? c.b : c.a;
      const std::vector<ScreenPoint>& second = swap ? c.a : c.b;
      OwnedRegion a(ChordRegion(first));
      OwnedRegion r(IntersectRegions(a.get(), ChordRegion(second)));
      if (r.get() == nullptr) {
        // Only polygons that do not overlap give none.
        bool overlap = false;
        // With slack -1.0 only a corner at least a pixel inside the other polygon counts as
        // overlap, which lets pairs that merely graze give no Region.
        for (const ScreenPoint& p : first) overlap = overlap || InsideConvex(second, p, -1.0);
        for (const ScreenPoint& p : second) overlap = overlap || InsideConvex(first, p, -1.0);
        EXPECT_FALSE(overlap);
        continue;
      }
      ASSERT_EQ(RegionOutlineToScratch(*r), 0);
      // A view of the shared scratch outline, not a copy: it must be used before
      // RegionOutlineToScratch runs for the next pair.
      const std::span<const ScreenPoint> outline = RegionOutline();
      // The smallest closed outline is a triangle: three corners and the first one repeated.
      ASSERT_GE(outline.size(), 4u);
      // Chord ends are truncated to whole pixels and later ends and crossings
      // are interpolated from them, so the errors add up to two pixels.
      constexpr double kSlack = 2.5;
      for (const ScreenPoint& p : outline) {
        EXPECT_TRUE(InsideConvex(first, p, kSlack) && InsideConvex(second, p, kSlack)) << p.x << ", " << p.y;
      }
      // A corner of either polygon well inside the other is a corner of the
      // intersection.
      for (const auto* polygon : {&first, &second}) {
        const std::vector<ScreenPoint>& other = polygon == &first ? second : first;
        for (const ScreenPoint& corner : *polygon) {
          if (!InsideConvex(other, corner, -1.0)) continue;
          // Compared without tolerance, because a polygon's own corner enters its chord with its
          // given coordinates and is not interpolated.
          EXPECT_NE(std::find(outline.begin(), outline.end(), corner), outline.end()) << corner.x << ", " << corner.y;
        }
      }
      // The box of the chords holds the outline.
      for (const ScreenPoint& p : outline) {
        // No slack is allowed here: box and outline come from the same chord ends, so rounding
        // cannot part them.
        EXPECT_GE(p.x, r->chordMinX);
        EXPECT_LE(p.x, r->chordMaxX);
        EXPECT_GE(p.y, r->chordMinY);
        EXPECT_LE(p.y, r->chordMaxY);
      }
    }
  }
}

}  // namespace
}  // namespace qc
