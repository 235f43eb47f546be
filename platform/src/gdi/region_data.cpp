#include "gdi/region_data.h"

#include <algorithm>
#include <limits>

#include "gdi/polygon_spans.h"

namespace w16::detail {

// Appends bands top to bottom, merging each with the band above when they
// meet and hold the same x-runs, which keeps the rectangle list canonical.
class RegionBuilder {
 public:
  explicit RegionBuilder(RegionData& out) : out_(out) {}

  // Adds rows [top, bottom) holding the sorted, disjoint, non-touching runs.
  void AddBand(int top, int bottom, const std::vector<Span>& runs) {
    if (runs.empty() || top >= bottom) return;
    std::vector<RECT>& rects = out_.rects_;
    if (!rects.empty() && rects.back().bottom == top && SameAsLastBand(runs)) {
      for (std::size_t i = lastBand_; i < rects.size(); ++i) rects[i].bottom = bottom;
      return;
    }
    lastBand_ = rects.size();
    for (const Span& s : runs) rects.push_back(RECT{s.x0, top, s.x1, bottom});
  }

  void Finish() {
    const std::vector<RECT>& rects = out_.rects_;
    if (rects.empty()) {
      out_.bounds_ = RECT{0, 0, 0, 0};
      return;
    }
    RECT b{rects.front().left, rects.front().top, rects.front().right, rects.back().bottom};
    for (const RECT& r : rects) {
      b.left = std::min(b.left, r.left);
      b.right = std::max(b.right, r.right);
    }
    out_.bounds_ = b;
  }

 private:
  bool SameAsLastBand(const std::vector<Span>& runs) const {
    const std::vector<RECT>& rects = out_.rects_;
    if (rects.size() - lastBand_ != runs.size()) return false;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      const RECT& r = rects[lastBand_ + i];
      if (r.left != runs[i].x0 || r.right != runs[i].x1) return false;
    }
    return true;
  }

  RegionData& out_;
  std::size_t lastBand_ = 0;
};

namespace {

// One band of a region's rectangle list: [begin, end).
class BandCursor {
 public:
  explicit BandCursor(const std::vector<RECT>& rects) : rects_(rects) { FindEnd(); }
  bool Done() const { return begin_ >= rects_.size(); }
  int Top() const { return rects_[begin_].top; }
  int Bottom() const { return rects_[begin_].bottom; }
  const RECT* First() const { return rects_.data() + begin_; }
  std::size_t Size() const { return end_ - begin_; }
  void Next() {
    begin_ = end_;
    FindEnd();
  }

 private:
  void FindEnd() {
    end_ = begin_;
    while (end_ < rects_.size() && rects_[end_].top == rects_[begin_].top) ++end_;
  }

  const std::vector<RECT>& rects_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
};

bool Apply(int mode, bool inA, bool inB) {
  switch (mode) {
    case kRgnAnd: return inA && inB;
    case kRgnOr: return inA || inB;
    case kRgnXor: return inA != inB;
    case kRgnDiff: return inA && !inB;
    default: return false;
  }
}

// Combines two rows of runs by walking their edges left to right: each run
// contributes its left and right as toggles, and an output run starts or ends
// wherever the combined membership changes. Both inputs are strictly
// increasing edge sequences, so the output never has touching runs.
void CombineRuns(const RECT* a, std::size_t na, const RECT* b, std::size_t nb, int mode,
                 std::vector<Span>& out) {
  out.clear();
  const std::size_t ea = 2 * na;
  const std::size_t eb = 2 * nb;
  std::size_t ia = 0;
  std::size_t ib = 0;
  bool inA = false;
  bool inB = false;
  bool inside = false;
  int start = 0;
  auto edge = [](const RECT* r, std::size_t i) { return i % 2 == 0 ? r[i / 2].left : r[i / 2].right; };
  while (ia < ea || ib < eb) {
    int x;
    if (ia < ea && ib < eb) {
      x = std::min(edge(a, ia), edge(b, ib));
    } else {
      x = ia < ea ? edge(a, ia) : edge(b, ib);
    }
    if (ia < ea && edge(a, ia) == x) {
      inA = !inA;
      ++ia;
    }
    if (ib < eb && edge(b, ib) == x) {
      inB = !inB;
      ++ib;
    }
    const bool now = Apply(mode, inA, inB);
    if (now == inside) continue;
    if (now) {
      start = x;
    } else {
      out.push_back(Span{start, x});
    }
    inside = now;
  }
}

// The first rectangle whose bottom lies below row y (bottoms never decrease
// along the list, since bands are disjoint and sorted).
std::vector<RECT>::const_iterator FirstBelow(const std::vector<RECT>& rects, int y) {
  return std::upper_bound(rects.begin(), rects.end(), y,
                          [](int row, const RECT& r) { return row < r.bottom; });
}

// Whether every pixel of `inner` lies in `outer` (both non-empty).
bool Encloses(const RECT& outer, const RECT& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}

}  // namespace

RegionData RegionData::FromRect(int left, int top, int right, int bottom) {
  RegionData region;
  if (left < right && top < bottom) {
    region.rects_.push_back(RECT{left, top, right, bottom});
    region.bounds_ = region.rects_.front();
  }
  return region;
}

RegionData RegionData::FromPolygon(const POINT* points, int count, int fillMode) {
  RegionData region;
  RegionBuilder builder(region);
  PolygonSpanScanner scanner(points, count, fillMode);
  while (scanner.NextRow()) builder.AddBand(scanner.Row(), scanner.Row() + 1, scanner.Spans());
  builder.Finish();
  return region;
}

RegionData RegionData::Combine(const RegionData& a, const RegionData& b, int mode) {
  switch (mode) {
    case kRgnCopy: return a;
    case kRgnAnd:
      if (a.IsEmpty() || b.IsEmpty()) return RegionData{};
      // Clipping by a rectangle is most of what drawing asks, once per call:
      // it needs no sweep when one side is a rectangle holding the other or
      // both are rectangles.
      if (a.rects_.size() == 1 && Encloses(a.bounds_, b.bounds_)) return b;
      if (b.rects_.size() == 1 && Encloses(b.bounds_, a.bounds_)) return a;
      if (a.rects_.size() == 1 && b.rects_.size() == 1)
        return FromRect(std::max(a.bounds_.left, b.bounds_.left), std::max(a.bounds_.top, b.bounds_.top),
                        std::min(a.bounds_.right, b.bounds_.right), std::min(a.bounds_.bottom, b.bounds_.bottom));
      break;
    case kRgnOr:
    case kRgnXor:
      if (b.IsEmpty()) return a;
      if (a.IsEmpty()) return b;
      break;
    case kRgnDiff:
      if (a.IsEmpty() || b.IsEmpty()) return a;
      break;
    default: return RegionData{};
  }

  RegionData result;
  RegionBuilder builder(result);
  BandCursor ca(a.rects_);
  BandCursor cb(b.rects_);
  std::vector<Span> runs;
  constexpr int kNoRow = std::numeric_limits<int>::max();
  int y = std::min(ca.Top(), cb.Top());
  // Sweep down through the rows where either input changes; between two such
  // rows both inputs are constant, so each stretch is one output band.
  while (!ca.Done() || !cb.Done()) {
    if (mode == kRgnAnd && (ca.Done() || cb.Done())) break;
    if (mode == kRgnDiff && ca.Done()) break;
    const bool inA = !ca.Done() && ca.Top() <= y;
    const bool inB = !cb.Done() && cb.Top() <= y;
    if (!inA && !inB) {
      y = std::min(ca.Done() ? kNoRow : ca.Top(), cb.Done() ? kNoRow : cb.Top());
      continue;
    }
    const int nextA = ca.Done() ? kNoRow : (inA ? ca.Bottom() : ca.Top());
    const int nextB = cb.Done() ? kNoRow : (inB ? cb.Bottom() : cb.Top());
    const int next = std::min(nextA, nextB);
    CombineRuns(inA ? ca.First() : nullptr, inA ? ca.Size() : 0, inB ? cb.First() : nullptr,
                inB ? cb.Size() : 0, mode, runs);
    builder.AddBand(y, next, runs);
    if (inA && ca.Bottom() == next) ca.Next();
    if (inB && cb.Bottom() == next) cb.Next();
    y = next;
  }
  builder.Finish();
  return result;
}

int RegionData::Complexity() const {
  if (rects_.empty()) return kNullRegion;
  return rects_.size() == 1 ? kSimpleRegion : kComplexRegion;
}

bool RegionData::Contains(int x, int y) const {
  auto it = FirstBelow(rects_, y);
  if (it == rects_.end() || it->top > y) return false;
  // Within the band holding row y, the first run ending after x; rectangles
  // are ordered by (top, right) as well as by (top, left).
  const int top = it->top;
  auto run = std::upper_bound(it, rects_.end(), x, [top](int col, const RECT& r) {
    return r.top != top || col < r.right;
  });
  return run != rects_.end() && run->top == top && run->left <= x;
}

bool RegionData::Intersects(const RECT& r) const {
  if (r.left >= r.right || r.top >= r.bottom) return false;
  for (auto it = FirstBelow(rects_, r.top); it != rects_.end() && it->top < r.bottom; ++it) {
    if (it->left < r.right && r.left < it->right) return true;
  }
  return false;
}

void RegionData::Offset(int dx, int dy) {
  if (rects_.empty()) return;
  for (RECT& r : rects_) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
  }
  bounds_.left += dx;
  bounds_.right += dx;
  bounds_.top += dy;
  bounds_.bottom += dy;
}

bool operator==(const RegionData& a, const RegionData& b) {
  return std::equal(a.rects_.begin(), a.rects_.end(), b.rects_.begin(), b.rects_.end(),
                    [](const RECT& l, const RECT& r) {
                      return l.left == r.left && l.top == r.top && l.right == r.right &&
                             l.bottom == r.bottom;
                    });
}

}  // namespace w16::detail
