// The polygon pixel rule shared by Polygon fills and polygon regions.
//
// Pixel (x, y) is inside when its centre (x + 1/2, y + 1/2) is inside the
// polygon by the fill mode, a centre exactly on an edge counting as lying to
// the edge's right. Each row is sampled at y + 1/2; an edge covers the rows
// from its upper end (included) to its lower end (excluded), horizontal edges
// none. A crossing at exact x = c bounds pixels at floor(c + 1/2), so a
// rectangle polygon (l, t), (r, t), (r, b), (l, b) covers exactly
// [l, r) x [t, b). All arithmetic is exact integer arithmetic, wide enough for
// any int coordinates.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "w16/types.h"

namespace w16::detail {

inline constexpr int kFillAlternate = 1;  // ALTERNATE
inline constexpr int kFillWinding = 2;    // WINDING

// A half-open run of pixels [x0, x1) on one row.
struct Span {
  int x0;
  int x1;
};

// Walks a polygon row by row, top to bottom, giving each row's spans sorted
// by x, disjoint and never touching. Rows without spans are skipped (empty
// stretches are jumped over, not stepped through). Only rows in
// [rowBegin, rowEnd) are produced, so a fill clipped to a surface costs only
// the visible rows however tall the polygon is.
class PolygonSpanScanner {
 public:
  PolygonSpanScanner(const POINT* points, int count, int fillMode,
                     int rowBegin = std::numeric_limits<int>::min(),
                     int rowEnd = std::numeric_limits<int>::max());

  // Advances to the next row that has spans; false when there is none.
  bool NextRow();
  int Row() const { return static_cast<int>(row_); }
  const std::vector<Span>& Spans() const { return spans_; }

 private:
  // One non-horizontal edge, oriented downwards. Its crossing on row y,
  // rounded to the bounding pixel, is x = xTop + floor(n / den) with
  // n = (2 (y - yTop) + 1) dx + dy and den = 2 dy; it is stepped row by row
  // as quotient and remainder so that no row needs a division.
  struct Edge {
    std::int64_t xTop;    // x at the upper end
    std::int64_t dx;      // x at the lower end minus xTop
    std::int64_t top;     // first row covered
    std::int64_t bottom;  // first row no longer covered
    std::int64_t x;       // the crossing's bounding pixel on the current row
    std::int64_t rem;     // 0 <= rem < den
    std::int64_t stepX;   // floor(2 dx / den)
    std::int64_t stepRem; // 2 dx - stepX * den
    std::int64_t den;
    int winding;          // +1 for an edge drawn downwards, -1 upwards
  };

  void Activate(Edge& e, std::int64_t row);
  void ComputeSpans();

  std::vector<Edge> pending_;  // sorted by first row, next to activate at the back
  std::vector<Edge> active_;   // kept sorted by crossing
  std::vector<Span> spans_;
  std::int64_t row_ = 0;
  std::int64_t rowBegin_;
  std::int64_t rowEnd_;
  bool winding_;
  bool started_ = false;
};

// Whether the polygon is the four corners of an axis-aligned rectangle, in
// either turn and from any corner; `box` is then the pixels it covers,
// [min x, max x) x [min y, max y), by either fill mode.
bool AxisAlignedRectangle(const POINT* points, int count, RECT* box);

// Calls callback(y, x0, x1) for every span of the polygon in rows
// [rowBegin, rowEnd), rows top to bottom, spans left to right. Fewer than 3
// points give nothing. A template so that the caller's per-span work inlines
// into the loop.
template <typename Callback>
void ForEachPolygonSpan(const POINT* points, int count, int fillMode, int rowBegin, int rowEnd,
                        Callback&& callback) {
  // A rectangle (the commonest polygon: every painted box) covers the same
  // run on each of its rows by either fill mode; no edges need walking.
  if (RECT box; AxisAlignedRectangle(points, count, &box)) {
    const int top = std::max(box.top, rowBegin), bottom = std::min(box.bottom, rowEnd);
    if (box.left < box.right)
      for (int y = top; y < bottom; ++y) callback(y, box.left, box.right);
    return;
  }
  PolygonSpanScanner scanner(points, count, fillMode, rowBegin, rowEnd);
  while (scanner.NextRow()) {
    const int y = scanner.Row();
    for (const Span& s : scanner.Spans()) callback(y, s.x0, s.x1);
  }
}

// The same over all rows.
template <typename Callback>
void ForEachPolygonSpan(const POINT* points, int count, int fillMode, Callback&& callback) {
  ForEachPolygonSpan(points, count, fillMode, std::numeric_limits<int>::min(),
                     std::numeric_limits<int>::max(), callback);
}

}  // namespace w16::detail
