/*
 * Checks region arithmetic against a brute-force model: each test shape is held both as a
 * RegionData and as a bitset with one bit per pixel of a small grid. Shapes() builds the pairs,
 * ApplyModel() does with bit operations what Combine() does with rectangles, and ExpectPixels()
 * compares the two results. It also requires the rectangle list to be in canonical form, so that
 * one pixel set has one representation. The last tests work without the grid and state their
 * expected values by hand, so their coordinates may lie outside it.
 */
#include "../../platform/src/gdi/region_data.h"
#include "../../platform/src/gdi/polygon_spans.h"

#include <gtest/gtest.h>

#include <bitset>
#include <functional>
#include <string>
#include <vector>

#include "polygon_model.h"

namespace w16::detail {
namespace {

// A pixel model over a small grid, filled independently of the region code.
constexpr int kLo = -4;
// The grid covers -4 to 27 on both axes, so shape edges may go up to 28, which is exclusive.
constexpr int kSize = 32;
using Pixels = std::bitset<kSize * kSize>;

bool OnGrid(int x, int y) { return x >= kLo && x < kLo + kSize && y >= kLo && y < kLo + kSize; }
// Valid only for pixels on the grid. Past the right edge the index wraps silently: (28, 0) gives 4
// * 32 + 32 = 160, the same bit as (-4, 1).
std::size_t Bit(int x, int y) { return static_cast<std::size_t>((y - kLo) * kSize + (x - kLo)); }

struct Shape {
  const char* name;
  RegionData region;
  Pixels pixels;
};

// The region is built by or-ing the rectangles one at a time, so a shape of several rectangles
// already exercises Combine(). Overlaps are harmless on the pixel side, where a bit is just set
// twice. The rectangles must stay on the grid, as nothing here checks it.
Shape Rects(const char* name, const std::vector<RECT>& rects) {
  Shape s{name, {}, {}};
  for (const RECT& r : rects) {
    s.region = RegionData::Combine(s.region, RegionData::FromRect(r.left, r.top, r.right, r.bottom), kRgnOr);
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) s.pixels.set(Bit(x, y));
    }
  }
  return s;
}

// The model decides each grid pixel on its own by its centre, with the same fill mode as the
// region. Any part of a polygon off the grid would be missing from the pixels.
Shape Polygon(const char* name, const std::vector<POINT>& pts, int mode) {
  Shape s{name, RegionData::FromPolygon(pts.data(), static_cast<int>(pts.size()), mode), {}};
  for (int y = kLo; y < kLo + kSize; ++y) {
    for (int x = kLo; x < kLo + kSize; ++x) {
      if (testing_model::CentreInside(pts, mode, x, y)) s.pixels.set(Bit(x, y));
    }
  }
  return s;
}

std::vector<Shape> Shapes() {
  return {
      Rects("empty", {}),
      Rects("one rectangle", {{2, 3, 12, 9}}),
      // Rectangles holding, crossing, touching and missing the others.
      Rects("enclosing rectangle", {{-4, -4, 28, 28}}),
      Rects("crossing rectangle", {{5, -2, 9, 25}}),
      Rects("touching rectangle", {{12, 3, 20, 9}}),
      Rects("disjoint rectangle", {{24, 0, 28, 4}}),
      Rects("overlapping pair", {{0, 0, 10, 6}, {4, 3, 16, 14}}),
      Rects("ring", {{0, 0, 14, 4}, {0, 4, 4, 10}, {10, 4, 14, 10}, {0, 10, 14, 14}}),
      Rects("touching columns", {{1, 1, 4, 20}, {4, 5, 7, 20}, {7, 1, 9, 12}}),
      Rects("checkerboard", {{0, 0, 3, 3}, {6, 0, 9, 3}, {3, 3, 6, 6}, {9, 3, 12, 6},
                             {0, 6, 3, 9}, {6, 6, 9, 9}, {3, 9, 6, 12}, {9, 9, 12, 12}}),
      Rects("far apart", {{-4, -4, -1, 2}, {20, 20, 28, 28}, {-4, 22, 2, 28}}),
      Polygon("diamond", {{10, 0}, {20, 10}, {10, 20}, {0, 10}}, kFillAlternate),
      Polygon("pentagram winding", {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}}, kFillWinding),
      Polygon("pentagram alternate", {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}}, kFillAlternate),
  };
}

// The default branch serves kRgnCopy, which yields the first operand and ignores the second.
Pixels ApplyModel(const Pixels& a, const Pixels& b, int mode) {
  switch (mode) {
    case kRgnAnd: return a & b;
    case kRgnOr: return a | b;
    case kRgnXor: return a ^ b;
    case kRgnDiff: return a & ~b;
    default: return a;
  }
}

// The canonical form: bands sorted and disjoint, runs within a band sorted
// and not touching, neighbouring bands that meet hold different runs.
void ExpectCanonical(const RegionData& region) {
  const std::vector<RECT>& r = region.Rects();
  std::size_t bandStart = 0;
  std::size_t prevBandStart = 0;
  std::size_t prevBandEnd = 0;
  // Runs one step past the last rectangle so that the final band is closed and checked like the
  // others. The step at i = 0 closes an empty band, which leaves prevBandEnd at 0, the mark for
  // "no band before this one".
  for (std::size_t i = 0; i <= r.size(); ++i) {
    if (i < r.size()) {
      ASSERT_LT(r[i].left, r[i].right);
      ASSERT_LT(r[i].top, r[i].bottom);
    }
    if (i > bandStart && i < r.size() && r[i].top == r[bandStart].top) {
      ASSERT_EQ(r[i].bottom, r[bandStart].bottom) << "rect " << i;
      ASSERT_LT(r[i - 1].right, r[i].left) << "runs touch or overlap at rect " << i;
      continue;
    }
    // Reached only for an empty region, which has no band to check.
    if (i == r.size() && bandStart == r.size()) break;
    // r[bandStart, i) is a band.
    if (prevBandEnd > 0) {
      ASSERT_LE(r[prevBandStart].bottom, r[bandStart].top) << "bands overlap at rect " << bandStart;
      // Only bands that meet and have equally many runs can be duplicates. For example {0, 0, 4,
      // 2} above {0, 2, 4, 4} fails, as it should have been the single rectangle {0, 0, 4, 4}.
      if (r[prevBandStart].bottom == r[bandStart].top && i - bandStart == prevBandEnd - prevBandStart) {
        bool same = true;
        for (std::size_t k = 0; k < i - bandStart; ++k) {
          same = same && r[bandStart + k].left == r[prevBandStart + k].left &&
                 r[bandStart + k].right == r[prevBandStart + k].right;
        }
        ASSERT_FALSE(same) << "uncoalesced bands at rect " << bandStart;
      }
    }
    prevBandStart = bandStart;
    prevBandEnd = i;
    bandStart = i;
  }
}

void ExpectPixels(const RegionData& region, const Pixels& want) {
  // A failed ASSERT in there leaves only that function, so the pixel comparison below still runs
  // and reports.
  ExpectCanonical(region);
  Pixels painted;
  for (const RECT& r : region.Rects()) {
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) {
        // Has to come before the set: a pixel off the grid would otherwise wrap onto another bit
        // or make the bitset throw.
        ASSERT_TRUE(OnGrid(x, y)) << "pixel (" << x << ", " << y << ") outside every input";
        painted.set(Bit(x, y));
      }
    }
  }
  EXPECT_EQ(painted, want);
  int wrong = 0;
  // Goes one pixel beyond the grid on every side, from -5 to 28, where Contains() must say no.
  // This catches an inclusive right or bottom edge even for the rectangle that fills the grid.
  for (int y = kLo - 1; y <= kLo + kSize; ++y) {
    for (int x = kLo - 1; x <= kLo + kSize; ++x) {
      const bool in = OnGrid(x, y) && want.test(Bit(x, y));
      // The count rises only on a mismatch, and reports stop after five so that one bad region
      // does not flood the log.
      if (region.Contains(x, y) != in && ++wrong <= 5) {
        ADD_FAILURE() << "Contains(" << x << ", " << y << ") should be " << in;
      }
    }
  }
  EXPECT_EQ(region.IsEmpty(), want.none());
}

TEST(RegionDataTest, ShapesMatchTheirPixels) {
  for (const Shape& s : Shapes()) {
    SCOPED_TRACE(s.name);
    ExpectPixels(s.region, s.pixels);
  }
}

// With 14 shapes this makes 196 ordered pairs, each shape with itself included, and 980
// combinations over the five modes.
TEST(RegionDataTest, EveryModeOnEveryPairMatchesThePixelModel) {
  const std::vector<Shape> shapes = Shapes();
  for (const Shape& a : shapes) {
    for (const Shape& b : shapes) {
      for (int mode : {kRgnAnd, kRgnOr, kRgnXor, kRgnDiff, kRgnCopy}) {
        SCOPED_TRACE(std::string(a.name) + " with " + b.name + " mode " + std::to_string(mode));
        ExpectPixels(RegionData::Combine(a.region, b.region, mode), ApplyModel(a.pixels, b.pixels, mode));
      }
    }
  }
}

TEST(RegionDataTest, EqualPixelSetsCompareEqualWhateverTheirHistory) {
  const std::vector<Shape> shapes = Shapes();
  for (const Shape& a : shapes) {
    for (const Shape& b : shapes) {
      SCOPED_TRACE(std::string(a.name) + " with " + b.name);
      const RegionData aDiffB = RegionData::Combine(a.region, b.region, kRgnDiff);
      const RegionData aAndB = RegionData::Combine(a.region, b.region, kRgnAnd);
      const RegionData bDiffA = RegionData::Combine(b.region, a.region, kRgnDiff);
      // Taking a apart and joining it again, (a - b) | (a & b), must give back a, although the
      // rectangles were cut along b's edges on the way.
      EXPECT_TRUE(RegionData::Combine(aDiffB, aAndB, kRgnOr) == a.region);
      EXPECT_TRUE(RegionData::Combine(aDiffB, bDiffA, kRgnOr) ==
                  RegionData::Combine(a.region, b.region, kRgnXor));
      EXPECT_TRUE(RegionData::Combine(a.region, b.region, kRgnOr) ==
                  RegionData::Combine(b.region, a.region, kRgnOr));
      // Works in both directions: different pixel sets must also compare unequal, so an equality
      // that is too generous fails here.
      EXPECT_EQ(a.region == b.region, a.pixels == b.pixels);
    }
  }
  // Row by row, column by column or whole: one rectangle.
  RegionData rows;
  RegionData columns;
  for (int i = 0; i < 10; ++i) {
    rows = RegionData::Combine(rows, RegionData::FromRect(0, i, 10, i + 1), kRgnOr);
    // Columns are added from right to left, 9 to 10 first, so each new one joins in front of the
    // existing run; the rows above join below.
    columns = RegionData::Combine(columns, RegionData::FromRect(9 - i, 0, 10 - i, 10), kRgnOr);
  }
  EXPECT_TRUE(rows == RegionData::FromRect(0, 0, 10, 10));
  EXPECT_TRUE(columns == RegionData::FromRect(0, 0, 10, 10));
  EXPECT_EQ(rows.Complexity(), kSimpleRegion);
}

TEST(RegionDataTest, RectanglePolygonsEqualTheirRectangles) {
  // Polygon edges follow the rectangle rule, with right and bottom exclusive, whichever way round
  // the vertices run. These boxes reach far off the pixel grid, so they are compared with
  // FromRect() instead of the model.
  const std::vector<RECT> boxes = {{0, 0, 10, 10}, {-7, 3, 2, 4}, {5, -20, 6, 90}, {-100000, -5, 100000, 5}};
  for (const RECT& r : boxes) {
    const RegionData rect = RegionData::FromRect(r.left, r.top, r.right, r.bottom);
    const std::vector<POINT> clockwise = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    const std::vector<POINT> anticlockwise = {{r.right, r.bottom}, {r.right, r.top}, {r.left, r.top}, {r.left, r.bottom}};
    for (int mode : {kFillAlternate, kFillWinding}) {
      EXPECT_TRUE(RegionData::FromPolygon(clockwise.data(), 4, mode) == rect) << r.left << "," << r.top;
      EXPECT_TRUE(RegionData::FromPolygon(anticlockwise.data(), 4, mode) == rect) << r.left << "," << r.top;
    }
  }
}

TEST(RegionDataTest, EmptyInputsAndTypes) {
  struct Case {
    RegionData region;
    int complexity;
  };
  // Two points enclose no area, so the polygon made from them is empty.
  const POINT line[] = {{0, 0}, {10, 10}};
  const std::vector<Case> cases = {
      {RegionData::FromRect(5, 0, 5, 10), kNullRegion},
      {RegionData::FromRect(0, 5, 10, 5), kNullRegion},
      {RegionData::FromRect(10, 10, 0, 0), kNullRegion},
      {RegionData::FromPolygon(line, 2, kFillAlternate), kNullRegion},
      {RegionData::FromPolygon(nullptr, 0, kFillAlternate), kNullRegion},
      {RegionData::FromRect(0, 0, 1, 1), kSimpleRegion},
      {RegionData::Combine(RegionData::FromRect(0, 0, 4, 4), RegionData::FromRect(2, 2, 6, 6), kRgnOr), kComplexRegion},
      {RegionData::Combine(RegionData::FromRect(0, 0, 4, 4), RegionData::FromRect(0, 0, 4, 4), kRgnDiff), kNullRegion},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(cases[i].region.Complexity(), cases[i].complexity) << "case " << i;
    // An empty region keeps no trace of its origin: {10, 10, 0, 0} is not turned round into a 10 x
    // 10 square, its bounds are all zero, and it equals a default region.
    if (cases[i].complexity == kNullRegion) {
      const RECT b = cases[i].region.Bounds();
      EXPECT_TRUE(b.left == 0 && b.top == 0 && b.right == 0 && b.bottom == 0) << "case " << i;
      EXPECT_TRUE(cases[i].region == RegionData{}) << "case " << i;
    }
  }
}

TEST(RegionDataTest, BoundsIntersectsAndOffset) {
  RegionData r = RegionData::Combine(RegionData::FromRect(0, 0, 4, 4), RegionData::FromRect(10, 6, 14, 9), kRgnOr);
  RECT b = r.Bounds();
  EXPECT_EQ(b.left, 0);
  EXPECT_EQ(b.top, 0);
  EXPECT_EQ(b.right, 14);
  EXPECT_EQ(b.bottom, 9);

  struct Probe {
    RECT rect;
    bool hits;
  };
  // Most misses lie inside the bounds {0, 0, 14, 9}, so a test against the bounds alone would
  // fail: {4, 0, 10, 9} fits exactly between the two rectangles. {3, 3, 5, 5} hits by the single
  // pixel (3, 3), while {2, 2, 2, 3} has no width and hits nothing.
  const std::vector<Probe> probes = {
      {{3, 3, 5, 5}, true},    {{4, 0, 10, 9}, false},  {{4, 4, 10, 6}, false},
      {{13, 8, 20, 20}, true}, {{0, 4, 10, 6}, false},  {{2, 2, 2, 3}, false},
      {{-5, -5, 1, 1}, true},  {{5, 0, 9, 100}, false}, {{11, 5, 12, 7}, true},
  };
  for (const Probe& p : probes) {
    EXPECT_EQ(r.Intersects(p.rect), p.hits) << p.rect.left << "," << p.rect.top << "," << p.rect.right << "," << p.rect.bottom;
  }

  // The rectangles become {-3, 5, 1, 9} and {7, 11, 11, 14}. So (1, 5) is the first pixel past the
  // first one, and (10, 13) the last pixel of the second.
  r.Offset(-3, 5);
  b = r.Bounds();
  EXPECT_EQ(b.left, -3);
  EXPECT_EQ(b.top, 5);
  EXPECT_EQ(b.right, 11);
  EXPECT_EQ(b.bottom, 14);
  EXPECT_TRUE(r.Contains(-3, 5));
  EXPECT_FALSE(r.Contains(1, 5));
  EXPECT_TRUE(r.Contains(10, 13));
}

}  // namespace
}  // namespace w16::detail
