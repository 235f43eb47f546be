#include "gdi/polygon_spans.h"

#include <algorithm>

namespace w16::detail {

bool AxisAlignedRectangle(const POINT* points, int count, RECT* box) {
  if (count != 4) return false;
  const POINT& a = points[0];
  const POINT& b = points[1];
  const POINT& c = points[2];
  const POINT& d = points[3];
  const bool acrossFirst = a.y == b.y && b.x == c.x && c.y == d.y && d.x == a.x;
  const bool downFirst = a.x == b.x && b.y == c.y && c.x == d.x && d.y == a.y;
  if (!acrossFirst && !downFirst) return false;
  *box = RECT{std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
  return true;
}

namespace {

using Wide = __int128;

// Floor division for a positive divisor.
Wide FloorDiv(Wide n, Wide d) {
  Wide q = n / d;
  if (n % d != 0 && n < 0) --q;
  return q;
}

int ClampToInt(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

}  // namespace

PolygonSpanScanner::PolygonSpanScanner(const POINT* points, int count, int fillMode, int rowBegin,
                                       int rowEnd)
    : rowBegin_(rowBegin), rowEnd_(rowEnd), winding_(fillMode == kFillWinding) {
  if (points == nullptr || count < 3 || rowBegin >= rowEnd) return;
  pending_.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const POINT& p = points[i];
    const POINT& q = points[i + 1 < count ? i + 1 : 0];
    if (p.y == q.y) continue;
    const bool down = p.y < q.y;
    const POINT& a = down ? p : q;
    const POINT& b = down ? q : p;
    if (b.y <= rowBegin || a.y >= rowEnd) continue;
    Edge e{};
    e.xTop = a.x;
    e.dx = std::int64_t{b.x} - a.x;
    e.top = a.y;
    e.bottom = b.y;
    e.den = 2 * (std::int64_t{b.y} - a.y);
    e.stepX = static_cast<std::int64_t>(FloorDiv(Wide{2} * e.dx, e.den));
    e.stepRem = 2 * e.dx - e.stepX * e.den;
    e.winding = down ? 1 : -1;
    pending_.push_back(e);
  }
  // The edge to activate next sits at the back.
  std::sort(pending_.begin(), pending_.end(),
            [](const Edge& l, const Edge& r) { return l.top > r.top; });
  active_.reserve(pending_.size());
}

void PolygonSpanScanner::Activate(Edge& e, std::int64_t row) {
  // n = (2 (row - top) + 1) dx + dy can exceed 64 bits for far-apart points.
  const Wide n = Wide{2 * (row - e.top) + 1} * e.dx + e.den / 2;
  const Wide q = FloorDiv(n, e.den);
  e.x = e.xTop + static_cast<std::int64_t>(q);
  e.rem = static_cast<std::int64_t>(n - q * e.den);
}

bool PolygonSpanScanner::NextRow() {
  for (;;) {
    if (started_) {
      ++row_;
      std::size_t kept = 0;
      for (Edge& e : active_) {
        if (e.bottom <= row_) continue;
        e.x += e.stepX;
        e.rem += e.stepRem;
        if (e.rem >= e.den) {
          e.rem -= e.den;
          ++e.x;
        }
        active_[kept++] = e;
      }
      active_.resize(kept);
    }
    if (active_.empty()) {
      if (pending_.empty()) return false;
      row_ = std::max(pending_.back().top, rowBegin_);
    }
    started_ = true;
    if (row_ >= rowEnd_) return false;
    while (!pending_.empty() && std::max(pending_.back().top, rowBegin_) <= row_) {
      Activate(pending_.back(), row_);
      active_.push_back(pending_.back());
      pending_.pop_back();
    }
    // Crossings change order only where edges cross, so the list stays
    // nearly sorted from row to row and insertion sort is linear in practice.
    for (std::size_t i = 1; i < active_.size(); ++i) {
      for (std::size_t j = i; j > 0 && active_[j - 1].x > active_[j].x; --j) {
        std::swap(active_[j - 1], active_[j]);
      }
    }
    ComputeSpans();
    if (!spans_.empty()) return true;
  }
}

void PolygonSpanScanner::ComputeSpans() {
  // Pixel x is inside when the crossings bounding at or before x add up to an
  // inside count: odd for ALTERNATE, non-zero for WINDING. Crossings at the
  // same pixel are taken together, so spans never touch.
  spans_.clear();
  int count = 0;
  bool inside = false;
  std::int64_t start = 0;
  for (std::size_t i = 0; i < active_.size();) {
    const std::int64_t x = active_[i].x;
    for (; i < active_.size() && active_[i].x == x; ++i) count += winding_ ? active_[i].winding : 1;
    const bool now = winding_ ? count != 0 : (count & 1) != 0;
    if (now == inside) continue;
    if (now) {
      start = x;
    } else {
      const int x0 = ClampToInt(start);
      const int x1 = ClampToInt(x);
      if (x0 < x1) spans_.push_back(Span{x0, x1});
    }
    inside = now;
  }
}

}  // namespace w16::detail
