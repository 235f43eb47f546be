#include "render/rect_clip.h"

#include <utility>

#include "region_module_state.h"
#include "render/view_points.h"

namespace qc {

namespace {

enum class Bound { Top, Bottom, Left, Right };

// The coordinate at `at` on the line through p and q: x at a y for the
// horizontal bounds, y at an x for the vertical ones; 64-bit products, since
// two 32-bit differences overflow 32 bits.
std::int32_t CrossAt(std::int32_t pa, std::int32_t pb, std::int32_t qa, std::int32_t qb, std::int32_t at) {
  return static_cast<std::int32_t>(pb + (std::int64_t{at} - pa) * (std::int64_t{qb} - pb) / (std::int64_t{qa} - pa));
}

LongPoint Crossing(Bound bound, LongPoint p, LongPoint q, std::int32_t value) {
  if (bound == Bound::Top || bound == Bound::Bottom) return {CrossAt(p.y, p.x, q.y, q.x, value), value};
  return {value, CrossAt(p.x, p.y, q.x, q.y, value)};
}

bool Inside(Bound bound, LongPoint p, std::int32_t value) {
  switch (bound) {
    case Bound::Top:
      return p.y >= value;
    case Bound::Bottom:
      return p.y <= value;
    case Bound::Left:
      return p.x >= value;
    case Bound::Right:
      break;
  }
  return p.x <= value;
}

// One Sutherland-Hodgman pass over the closed edge list into `out`, which
// is emptied first and made to hold up to two points per input point. The
// number of points written, or -1 when `out` could not grow.
std::int32_t ClipPass(const LongPoint* in, std::int32_t n, Bound bound, std::int32_t value, DynamicArray* out) {
  if (out->ArraySetCount(2 * n) != kArrayOk) return -1;
  auto* o = static_cast<LongPoint*>(out->ArrayData());
  std::int32_t k = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    const LongPoint p = in[i];
    const LongPoint q = in[i + 1 == n ? 0 : i + 1];
    const bool pIn = Inside(bound, p, value);
    const bool qIn = Inside(bound, q, value);
    if (pIn) o[k++] = p;
    if (pIn != qIn) o[k++] = Crossing(bound, p, q, value);
  }
  static_cast<void>(out->ArraySetCount(k));  // shrinking keeps the block: cannot fail
  return k;
}

// Moves end p along the segment to the first bound it lies beyond; false
// when q lies beyond that bound too.
bool ClipFirstEnd(LongPoint* p, const LongPoint& q, const ScreenRect& r) {
  if (p->x < r.left) {
    if (q.x < r.left) return false;
    *p = Crossing(Bound::Left, *p, q, r.left);
  }
  if (p->x > r.right) {
    if (q.x > r.right) return false;
    *p = Crossing(Bound::Right, *p, q, r.right);
  }
  if (p->y < r.top) {
    if (q.y < r.top) return false;
    *p = Crossing(Bound::Top, *p, q, r.top);
  }
  if (p->y > r.bottom) {
    if (q.y > r.bottom) return false;
    *p = Crossing(Bound::Bottom, *p, q, r.bottom);
  }
  return true;
}

}  // namespace

std::span<const ScreenPoint> ClipPolygonToRectCore(std::span<const LongPoint> points, const ScreenRect& rect,
                                                   LongPoint offset) {
  RegionModuleState& m = gRegionModule;
  if (m.rectClipWorkA == nullptr || m.rectClipWorkB == nullptr || m.rectClipResult == nullptr) return {};
  static_cast<void>(m.rectClipResult->ArraySetCount(0));  // shrinking keeps the block: cannot fail
  // Bounds and points in pixels relative to the pane's centre, y down.
  const ScreenPoint c = CurrentPaneCentre();
  const LongPoint o{offset.x + c.x, offset.y + c.y};
  const auto n = static_cast<std::int32_t>(points.size());
  if (n == 0) return {};
  // The input may be the first work array itself: the first pass reads it
  // before that array is written again.
  if (m.rectClipWorkB->ArraySetCount(n) != kArrayOk) return {};
  auto* moved = static_cast<LongPoint*>(m.rectClipWorkB->ArrayData());
  for (std::int32_t i = 0; i < n; ++i) moved[i] = {points[static_cast<std::size_t>(i)].x - o.x, points[static_cast<std::size_t>(i)].y - o.y};
  struct Pass {
    Bound bound;
    std::int32_t value;
  };
  const Pass passes[] = {{Bound::Top, rect.top - c.y},
                         {Bound::Bottom, rect.bottom - c.y},
                         {Bound::Left, rect.left - c.x},
                         {Bound::Right, rect.right - c.x}};
  DynamicArray* from = m.rectClipWorkB;
  DynamicArray* to = m.rectClipWorkA;
  std::int32_t count = n;
  for (const Pass& pass : passes) {
    count = ClipPass(static_cast<const LongPoint*>(from->ArrayData()), count, pass.bound, pass.value, to);
    if (count <= 0) return {};
    std::swap(from, to);
  }
  if (m.rectClipResult->ArraySetCount(count) != kArrayOk) return {};
  const auto* clipped = static_cast<const LongPoint*>(from->ArrayData());
  auto* result = static_cast<ScreenPoint*>(m.rectClipResult->ArrayData());
  for (std::int32_t i = 0; i < count; ++i) {
    result[i] = {static_cast<std::int16_t>(clipped[i].x), static_cast<std::int16_t>(-clipped[i].y)};
  }
  return {result, static_cast<std::size_t>(count)};
}

std::span<const ScreenPoint> ClipPolygonToRect(std::span<const LongPoint> points,
                                               std::span<const std::int16_t> indices, const ScreenRect& rect,
                                               LongPoint offset) {
  DynamicArray* gathered = gRegionModule.rectClipWorkA;
  if (gathered == nullptr || gathered->ArraySetCount(static_cast<std::int32_t>(indices.size())) != kArrayOk) return {};
  auto* g = static_cast<LongPoint*>(gathered->ArrayData());
  for (std::size_t i = 0; i < indices.size(); ++i) g[i] = points[static_cast<std::size_t>(indices[i])];
  return ClipPolygonToRectCore({g, indices.size()}, rect, offset);
}

std::int16_t ClipSegmentToRectInt(LongPoint* first, LongPoint* second, const ScreenRect& rect) {
  for (int pass = 0; pass < 2; ++pass) {
    if (!ClipFirstEnd(first, *second, rect)) return 0;
    std::swap(*first, *second);
  }
  return *first == *second ? 0 : 1;
}

}  // namespace qc
