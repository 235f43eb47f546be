// A region: a set of pixels kept as y-x bands of rectangles.
//
// The rectangles are half-open (right and bottom excluded), do not overlap,
// and are sorted by top then left. Rectangles of one band share top and
// bottom; within a band they never touch (touching runs are merged), and two
// bands meet only when their x-runs differ (equal neighbours are merged). The
// form is therefore canonical: equal pixel sets have equal rectangle lists.
// Operations are linear merges of the band lists.
#pragma once

#include <vector>

#include "w16/types.h"

namespace w16::detail {

// Combine modes and region types, with their Win16 values.
inline constexpr int kRgnAnd = 1;
inline constexpr int kRgnOr = 2;
inline constexpr int kRgnXor = 3;
inline constexpr int kRgnDiff = 4;
inline constexpr int kRgnCopy = 5;
inline constexpr int kNullRegion = 1;
inline constexpr int kSimpleRegion = 2;
inline constexpr int kComplexRegion = 3;

class RegionData {
 public:
  RegionData() = default;

  // [left, right) x [top, bottom); empty when either side is empty or inverted.
  static RegionData FromRect(int left, int top, int right, int bottom);
  // The pixels the polygon covers by the polygon pixel rule (polygon_spans.h);
  // fillMode ALTERNATE 1 or WINDING 2; fewer than 3 points give nothing.
  static RegionData FromPolygon(const POINT* points, int count, int fillMode);
  // a AND / OR / XOR / DIFF b, or a copy of a (RGN_COPY). An unknown mode
  // gives the empty region; callers check the mode first.
  static RegionData Combine(const RegionData& a, const RegionData& b, int mode);

  const std::vector<RECT>& Rects() const { return rects_; }
  // The bounding box; all zero for the empty region.
  RECT Bounds() const { return bounds_; }
  bool IsEmpty() const { return rects_.empty(); }
  // NULLREGION, SIMPLEREGION (one rectangle) or COMPLEXREGION.
  int Complexity() const;
  bool Contains(int x, int y) const;
  // Whether any pixel of the half-open rectangle is in the region.
  bool Intersects(const RECT& r) const;
  void Offset(int dx, int dy);

  friend bool operator==(const RegionData& a, const RegionData& b);

 private:
  friend class RegionBuilder;

  std::vector<RECT> rects_;
  RECT bounds_{0, 0, 0, 0};
};

}  // namespace w16::detail
