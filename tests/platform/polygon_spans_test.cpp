/*
 * Checks the polygon scan converter against the brute-force model in polygon_model.h. Collect
 * gathers the spans the converter reports through its callback, ExpectOrdered checks their order,
 * and CentreInside decides independently which pixels belong to them. Small polygons are compared
 * pixel by pixel on a grid; for huge ones the model is asked just about the pixels on either side
 * of the span ends. Very tall polygons go through the overload that takes a row window.
 */
#include "../../platform/src/gdi/polygon_spans.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "polygon_model.h"

namespace w16::detail {
namespace {

using testing_model::CentreInside;

// Half-open: pixels x0 to x1 - 1 of row y are covered, so the width is x1 - x0.
struct RowSpan {
  int y;
  int x0;
  int x1;
};

// Uses the overload without a row window, so the work and the result grow with the height of the
// polygon; very tall shapes need the other one.
std::vector<RowSpan> Collect(const std::vector<POINT>& pts, int fillMode) {
  std::vector<RowSpan> out;
  ForEachPolygonSpan(pts.data(), static_cast<int>(pts.size()), fillMode,
                     [&](int y, int x0, int x1) { out.push_back({y, x0, x1}); });
  return out;
}

// Rows ascend, spans within a row ascend and never touch, none is empty.
void ExpectOrdered(const std::vector<RowSpan>& spans) {
  for (std::size_t i = 0; i < spans.size(); ++i) {
    EXPECT_LT(spans[i].x0, spans[i].x1);
    if (i == 0) continue;
    const RowSpan& p = spans[i - 1];
    // Strictly less, because spans that meet, such as 0 to 4 and 4 to 9, must arrive as one.
    EXPECT_TRUE(p.y < spans[i].y || (p.y == spans[i].y && p.x1 < spans[i].x0))
        << "span " << i << " at row " << spans[i].y;
  }
}

struct PolygonCase {
  const char* name;
  std::vector<POINT> points;
};

// Points must stay within -16 to 24 in both directions, the grid on which the spans are compared.
// The degenerate shapes belong here too: the model finds nothing inside them, so the converter
// must report no span.
const std::vector<PolygonCase>& Polygons() {
  static const std::vector<PolygonCase> cases = {
      {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
      {"square anticlockwise", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}},
      {"rectangle from its lower right corner", {{13, 9}, {13, -5}, {-3, -5}, {-3, 9}}},
      {"rectangle going up first", {{2, 8}, {2, 1}, {7, 1}, {7, 8}}},
      {"zero-width rectangle", {{4, 0}, {4, 0}, {4, 9}, {4, 9}}},
      {"zero-height rectangle", {{0, 6}, {9, 6}, {9, 6}, {0, 6}}},
      {"four corners out of turn", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}},
      {"triangle with fractional slopes", {{1, 0}, {17, 5}, {4, 19}}},
      {"half-pixel crossings", {{0, 0}, {9, 9}, {0, 18}}},
      {"steep sliver", {{5, 0}, {6, 20}, {5, 20}}},
      {"flat sliver", {{0, 5}, {20, 6}, {0, 6}}},
      {"concave arrow", {{0, 0}, {16, 8}, {0, 16}, {6, 8}}},
      {"comb with horizontal edges", {{0, 0}, {4, 0}, {4, 10}, {6, 10}, {6, 0}, {10, 0}, {10, 14}, {0, 14}}},
      {"pentagram", {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}}},
      {"bow tie", {{0, 0}, {16, 16}, {16, 0}, {0, 16}}},
      {"square wound twice", {{2, 2}, {12, 2}, {12, 12}, {2, 12}, {2, 2}, {12, 2}, {12, 12}, {2, 12}}},
      {"overlapping opposite windings", {{0, 0}, {12, 0}, {12, 12}, {0, 12}, {4, 4}, {4, 16}, {16, 16}, {16, 4}}},
      {"negative coordinates", {{-9, -7}, {3, -12}, {6, 2}, {-2, 5}}},
      {"collinear points", {{0, 0}, {5, 5}, {10, 10}}},
      {"repeated points", {{3, 3}, {3, 3}, {9, 3}, {9, 3}, {9, 11}, {3, 11}}},
      {"all one point", {{4, 4}, {4, 4}, {4, 4}, {4, 4}}},
      {"two points", {{0, 0}, {10, 10}}},
  };
  return cases;
}

TEST(PolygonSpansTest, SpansMatchTheCentreRuleInBothFillModes) {
  for (const PolygonCase& c : Polygons()) {
    for (int mode : {kFillAlternate, kFillWinding}) {
      SCOPED_TRACE(std::string(c.name) + (mode == kFillWinding ? " winding" : " alternate"));
      const std::vector<RowSpan> spans = Collect(c.points, mode);
      ExpectOrdered(spans);
      constexpr int kLo = -16;
      constexpr int kHi = 24;
      // A counter for each pixel instead of a flag: a pixel painted twice counts 2 and differs
      // from the wanted 0 or 1.
      std::vector<int> covered((kHi - kLo) * (kHi - kLo), 0);
      for (const RowSpan& s : spans) {
        // Guards the index below, and has to be fatal: a span off the grid would write outside the
        // vector or into a neighbouring row.
        ASSERT_TRUE(s.y >= kLo && s.y < kHi && s.x0 >= kLo && s.x1 <= kHi) << "span off the grid";
        for (int x = s.x0; x < s.x1; ++x) ++covered[(s.y - kLo) * (kHi - kLo) + (x - kLo)];
      }
      int mismatches = 0;
      for (int y = kLo; y < kHi; ++y) {
        for (int x = kLo; x < kHi; ++x) {
          const int want = CentreInside(c.points, mode, x, y) ? 1 : 0;
          // The counter rises only on a mismatch, and reporting stops after five for one polygon
          // and mode, which keeps the output of a broken shape readable.
          if (covered[(y - kLo) * (kHi - kLo) + (x - kLo)] != want && ++mismatches <= 5) {
            ADD_FAILURE() << "pixel (" << x << ", " << y << ") expected " << want;
          }
        }
      }
    }
  }
}

TEST(PolygonSpansTest, FillModesDifferWhereWindingsOverlap) {
  // The doubly wound square vanishes under ALTERNATE and is solid under
  // WINDING; the pentagram's centre pentagon shows the same difference.
  const std::vector<POINT> twice = {{2, 2}, {12, 2}, {12, 12}, {2, 12}, {2, 2}, {12, 2}, {12, 12}, {2, 12}};
  // A centre within the square has the left side crossed twice: 2 crossings are even, so outside,
  // while the winding of two in one direction is not 0, so inside.
  EXPECT_TRUE(Collect(twice, kFillAlternate).empty());
  // One span for each of the rows 2 to 11; the row at the lower edge, 12, is not covered.
  EXPECT_EQ(Collect(twice, kFillWinding).size(), 10u);
  const std::vector<POINT> star = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
  EXPECT_FALSE(CentreInside(star, kFillAlternate, 10, 10));
  EXPECT_TRUE(CentreInside(star, kFillWinding, 10, 10));
}

TEST(PolygonSpansTest, RectangleCoversItsHalfOpenBox) {
  const std::vector<RowSpan> spans = Collect({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, kFillAlternate);
  ASSERT_EQ(spans.size(), 10u);
  for (int y = 0; y < 10; ++y) {
    EXPECT_EQ(spans[y].y, y);
    EXPECT_EQ(spans[y].x0, 0);
    EXPECT_EQ(spans[y].x1, 10);
  }
}

TEST(PolygonSpansTest, HugeCoordinatesKeepExactBoundaries) {
  const std::vector<std::vector<POINT>> cases = {
      {{INT_MIN, 0}, {INT_MAX, 0}, {INT_MAX, 4}, {INT_MIN, 4}},
      {{-2000000000, 0}, {2000000000, 7}, {-1999999999, 13}},
      {{INT_MIN, -3}, {INT_MAX, 2}, {0, 9}},
      {{7, 0}, {INT_MAX, 1}, {INT_MIN, 3}},
  };
  // A row can be billions of pixels wide, so only the first and last pixel of a span and their
  // outer neighbours are put to the model, which calculates in 128 bits.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    const std::vector<POINT>& pts = cases[i];
    const std::vector<RowSpan> spans = Collect(pts, kFillAlternate);
    ExpectOrdered(spans);
    ASSERT_FALSE(spans.empty());
    for (const RowSpan& s : spans) {
      EXPECT_TRUE(CentreInside(pts, kFillAlternate, s.x0, s.y)) << "row " << s.y;
      EXPECT_TRUE(CentreInside(pts, kFillAlternate, s.x1 - 1, s.y)) << "row " << s.y;
      // x0 - 1 would overflow at INT_MIN.
      if (s.x0 > INT_MIN) {
        EXPECT_FALSE(CentreInside(pts, kFillAlternate, s.x0 - 1, s.y)) << "row " << s.y;
      }
      if (s.x1 < INT_MAX) {
        EXPECT_FALSE(CentreInside(pts, kFillAlternate, s.x1, s.y)) << "row " << s.y;
      }
    }
  }
}

TEST(PolygonSpansTest, RowWindowLimitsTheRowsOfATallPolygon) {
  // A polygon spanning every row would take billions of steps unclipped.
  const std::vector<POINT> tall = {{0, INT_MIN}, {8, INT_MIN}, {40, INT_MAX}, {0, INT_MAX}};
  std::vector<RowSpan> spans;
  // The window is half-open like the spans: 100 to 103 gives rows 100, 101 and 102.
  ForEachPolygonSpan(tall.data(), 4, kFillWinding, 100, 103,
                     [&](int y, int x0, int x1) { spans.push_back({y, x0, x1}); });
  ASSERT_EQ(spans.size(), 3u);
  for (const RowSpan& s : spans) {
    EXPECT_EQ(s.x0, 0);
    // The right edge runs from 8 to 40 over the whole int range, so near row 100 it is about
    // halfway, at 24. The model settles the exact pixel.
    EXPECT_TRUE(CentreInside(tall, kFillWinding, s.x1 - 1, s.y));
    EXPECT_FALSE(CentreInside(tall, kFillWinding, s.x1, s.y));
  }
  EXPECT_EQ(spans.front().y, 100);
  // The same of a rectangle as tall.
  const std::vector<POINT> column = {{0, INT_MIN}, {8, INT_MIN}, {8, INT_MAX}, {0, INT_MAX}};
  spans.clear();
  ForEachPolygonSpan(column.data(), 4, kFillAlternate, 100, 103,
                     [&](int y, int x0, int x1) { spans.push_back({y, x0, x1}); });
  ASSERT_EQ(spans.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(spans[i].y, 100 + i);
    EXPECT_EQ(spans[i].x0, 0);
    EXPECT_EQ(spans[i].x1, 8);
  }
}

}  // namespace
}  // namespace w16::detail
