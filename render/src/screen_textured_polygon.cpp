// The screen-space textured filler: the polygon is walked down its left and
// right chains one trapezoid at a time, and every scanline inside the clip
// rectangle becomes one span with its own texture steps (one division per
// coordinate per span).
#include "render/screen_textured_polygon.h"

#include <algorithm>

#include "framework/offscreen.h"
#include "framework/short_types.h"
#include "render/render_pools.h"
#include "wrapping_fixed.h"

namespace qc {
namespace {

using wrapping::Add;
using wrapping::Sub;
using wrapping::Times;
using wrapping::WholeFixed;

constexpr Fixed kHalf = FixedOne / 2;

// One chain's edge: scanlines left, and x, u, v at the current scanline with
// their steps per scanline.
struct ScreenEdge {
  std::int32_t rows = 0;
  Fixed x = 0, dx = 0, u = 0, du = 0, v = 0, dv = 0;
};

ScreenEdge SetUpEdge(const ScreenPoint& s, const PoolPair& st, const ScreenPoint& e, const PoolPair& et) {
  ScreenEdge edge;
  edge.rows = e.y - s.y;
  const Fixed dy = WholeFixed(e.y - s.y);
  edge.dx = FixedDiv(WholeFixed(e.x - s.x), dy);
  edge.du = FixedDiv(Sub(et.a, st.a), dy);
  edge.dv = FixedDiv(Sub(et.b, st.b), dy);
  // Half a step samples the first row at its centre; a half more makes the
  // integer parts round to nearest.
  edge.x = Add(WholeFixed(s.x), Add(kHalf, edge.dx >> 1));
  edge.u = Add(st.a, Add(kHalf, edge.du >> 1));
  edge.v = Add(st.b, Add(kHalf, edge.dv >> 1));
  return edge;
}

void Step(ScreenEdge* edge) {
  edge->x = Add(edge->x, edge->dx);
  edge->u = Add(edge->u, edge->du);
  edge->v = Add(edge->v, edge->dv);
}

// The polygon's walk, with the arrays and the texture's rows in hand.
std::int16_t Fill(const TextureMapping& mapping, const PoolPair* coords, const ScreenPoint* points, std::int32_t n) {
  Q_Offscreen& port = *mapping.port;
  ScreenRect clip{};
  GetClipRect(port, &clip);

  std::int32_t top = 0;
  std::int32_t least = points[0].x;
  std::int32_t greatest = points[0].x;
  for (std::int32_t i = 1; i < n; ++i) {
    if (points[i].y < points[top].y) top = i;
    least = std::min<std::int32_t>(least, points[i].x);
    greatest = std::max<std::int32_t>(greatest, points[i].x);
  }
  if (least > clip.right || greatest < clip.left) return 0;

  const auto before = [n](std::int32_t i) { return i == 0 ? n - 1 : i - 1; };
  const auto after = [n](std::int32_t i) { return i == n - 1 ? 0 : i + 1; };
  // Each chain starts at the last point on the top row in its direction.
  std::int32_t leftFrom = top;
  std::int32_t rightFrom = top;
  for (std::int32_t steps = 0; points[before(leftFrom)].y == points[top].y; ++steps) {
    if (steps >= n) return 0;
    leftFrom = before(leftFrom);
  }
  for (std::int32_t steps = 0; points[after(rightFrom)].y == points[top].y; ++steps) {
    if (steps >= n) return 0;
    rightFrom = after(rightFrom);
  }
  std::int32_t leftEnd = before(leftFrom);
  std::int32_t rightEnd = after(rightFrom);

  std::int32_t y = points[top].y;
  if (y >= clip.bottom) return 1;
  ScreenEdge left = SetUpEdge(points[leftFrom], coords[leftFrom], points[leftEnd], coords[leftEnd]);
  ScreenEdge right = SetUpEdge(points[rightFrom], coords[rightFrom], points[rightEnd], coords[rightEnd]);

  CurrentSpanFormat = mapping.format;
  const TextureParams& params = *mapping.params;
  const Fixed uFlip = WholeFixed(mapping.uMax);
  const Fixed vFlip = WholeFixed(mapping.vMax);
  SpanContext span;
  span.uMask = mapping.uMax;
  span.width = mapping.width;
  span.vMask = mapping.vMax;
  span.height = mapping.height;
  span.rows = mapping.rows;
  span.rowStride = EvenRowStride(mapping.rows, mapping.height);

  for (bool last = false; !last;) {
    last = leftEnd == rightEnd;
    const std::int32_t h = std::min(left.rows, right.rows);
    left.rows -= h;
    right.rows -= h;
    for (std::int32_t i = 0; i < h; ++i) {
      const std::int32_t leftColumn = left.x >> 16;
      const std::int32_t rightColumn = right.x >> 16;
      const std::int32_t xs = std::max<std::int32_t>(leftColumn, clip.left);
      const std::int32_t count = std::min<std::int32_t>(rightColumn, clip.right) - xs;
      const std::int32_t row = y + port.originY;
      const std::int32_t column = xs + port.originX;
      // The clip lies inside the bounds; a span that would still leave the
      // bitmap is not written.
      if (y >= clip.top && count > 0 && row >= 0 && row < port.height && column >= 0 &&
          column + count <= port.width) {
        const Fixed spanWidth = WholeFixed(rightColumn - leftColumn);
        span.count = static_cast<std::int16_t>(count);
        span.du = FixedDiv(Sub(right.u, left.u), spanWidth);
        span.dv = FixedDiv(Sub(right.v, left.v), spanWidth);
        span.u = Add(left.u, Times(xs - leftColumn, span.du));
        span.v = Add(left.v, Times(xs - leftColumn, span.dv));
        if (params.flipU != 0) {
          span.u = Sub(uFlip, span.u);
          span.du = Sub(0, span.du);
        }
        if (params.flipV != 0) {
          span.v = Sub(vFlip, span.v);
          span.dv = Sub(0, span.dv);
        }
        const SpanTablePair tables = SpanTablesFor(mapping, y & 1);
        span.table = tables.table;
        span.oddTable = tables.oddTable;
        PrepareSpanDestination(mapping, port.rowTable[row], column, &span);
        mapping.spanRoutine(span);
      }
      ++y;
      if (y >= clip.bottom) return 1;
      Step(&left);
      Step(&right);
    }
    if (last) break;
    // A chain whose edge ended goes on from the point reached, past points
    // that lie above it.
    if (left.rows <= 0) {
      const std::int32_t from = leftEnd;
      leftEnd = before(leftEnd);
      while (points[leftEnd].y < points[from].y && leftEnd != rightEnd) leftEnd = before(leftEnd);
      left = SetUpEdge(points[from], coords[from], points[leftEnd], coords[leftEnd]);
    }
    if (right.rows <= 0 && leftEnd != rightEnd) {
      const std::int32_t from = rightEnd;
      rightEnd = after(rightEnd);
      while (points[rightEnd].y < points[from].y && rightEnd != leftEnd) rightEnd = after(rightEnd);
      right = SetUpEdge(points[from], coords[from], points[rightEnd], coords[rightEnd]);
    }
  }
  return 1;
}

}  // namespace

std::int16_t FillTexturedPolygon(const TextureParams& params, Q_Offscreen& port, std::span<const PoolPair> texCoords,
                                 std::span<const ScreenPoint> screenPoints) {
  // The mapping's own selection; with no coordinates given it flips nothing,
  // the spans are reflected one by one instead.
  TextureMapping mapping;
  SetUpTextureMapping(params, port, nullptr, 0, &mapping);
  mapping.rows = params.image != nullptr ? params.image->LockRows() : nullptr;
  const auto n = static_cast<std::int32_t>(screenPoints.size());

  std::int16_t result = 0;
  if (n > 2 && texCoords.size() >= screenPoints.size() && mapping.spanRoutine != nullptr && mapping.rows != nullptr &&
      port.rowTable != nullptr)
    result = Fill(mapping, texCoords.data(), screenPoints.data(), n);

  if (params.image != nullptr) params.image->UnlockRows();
  return result;
}

std::int16_t FillTexturedPolygon(const TextureParams& params, Q_Offscreen& port, DynamicArray& texCoords,
                                 DynamicArray& screenPoints) {
  const auto* coords = static_cast<const PoolPair*>(texCoords.ArrayLock());
  const auto* points = static_cast<const ScreenPoint*>(screenPoints.ArrayLock());
  const std::int16_t result =
      FillTexturedPolygon(params, port, {coords, static_cast<std::size_t>(std::max(texCoords.ArrayCount(), 0))},
                          {points, static_cast<std::size_t>(std::max(screenPoints.ArrayCount(), 0))});
  screenPoints.ArrayUnlock();
  texCoords.ArrayUnlock();
  return result;
}

}  // namespace qc
