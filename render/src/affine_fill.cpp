// The affine scan converter of the perspective mapper: a band polygon is
// walked down its left and right chains one trapezoid at a time; every
// scanline becomes one span whose texture steps come from a gradient that
// changes linearly down the trapezoid, so a span costs no division.
#include <algorithm>
#include <utility>

#include "framework/offscreen.h"
#include "render/texture_mapper.h"
#include "wrapping_fixed.h"

namespace qc {
namespace {

constexpr Fixed kHalf = FixedOne / 2;
constexpr int kNarrowEndRatio = 2;         // a trapezoid end this much narrower is sampled at the middle
constexpr std::int32_t kMinimumMiddleRows = 4;
constexpr int kScaledBits = 31;            // gradients are scaled up to fill 31 bits

using wrapping::Add;
using wrapping::Sub;
using wrapping::Times;
using wrapping::WholeFixed;

constexpr std::int32_t Round(Fixed v) { return (v >> 16) + ((v & 0xFFFF) >= 0x8000 ? 1 : 0); }
constexpr Fixed ShiftUp(Fixed v, int s) {
  return s >= 0 ? static_cast<Fixed>(static_cast<std::uint32_t>(v) << s) : v >> -s;
}
constexpr Fixed ShiftDown(Fixed v, int s) { return ShiftUp(v, -s); }

// One chain's edge: scanlines left, and x, u, v at the current scanline with
// their steps per scanline.
struct AffineEdge {
  std::int32_t rows = 0;
  Fixed x = 0, dx = 0, u = 0, du = 0, v = 0, dv = 0;
};

AffineEdge SetUpEdge(const PoolPair& s, const PoolPair& st, const PoolPair& e, const PoolPair& et) {
  AffineEdge edge;
  edge.rows = Round(e.b) - Round(s.b);
  const Fixed dy = Sub(e.b, s.b);
  edge.dx = FixedDiv(Sub(e.a, s.a), dy);
  edge.du = FixedDiv(Sub(et.a, st.a), dy);
  edge.dv = FixedDiv(Sub(et.b, st.b), dy);
  // From the vertex to the centre of its first scanline, then a half so
  // that the integer parts round to nearest.
  const Fixed prestep = Sub(Add(WholeFixed(Round(s.b)), kHalf), s.b);
  edge.x = Add(Add(s.a, FixedMul(edge.dx, prestep)), kHalf);
  edge.u = Add(Add(st.a, FixedMul(edge.du, prestep)), kHalf);
  edge.v = Add(Add(st.b, FixedMul(edge.dv, prestep)), kHalf);
  return edge;
}

// One coordinate's gradient across the trapezoid from its differences c0
// and c1 over the widths w0 and w1 at its two ends.
void Gradient(Fixed c0, Fixed c1, Fixed w0, Fixed w1, std::int32_t h, Fixed* g, Fixed* dg, std::int16_t* s) {
  const std::uint32_t m = std::max(fixed_detail::Magnitude(c0), fixed_detail::Magnitude(c1));
  *s = 0;
  if (m != 0) {
    *s = static_cast<std::int16_t>(kScaledBits - BitCount(m));
    c0 = ShiftUp(c0, *s);
    c1 = ShiftUp(c1, *s);
  }
  const Fixed g0 = w0 == 0 ? 0 : FixedDiv(c0, w0);
  const Fixed g1 = w1 == 0 ? 0 : FixedDiv(c1, w1);
  *g = g0;
  *dg = h != 0 ? static_cast<Fixed>(static_cast<std::int64_t>(Sub(g1, g0)) / h) : 0;
}

}  // namespace

SpanGradients BandSpanGradients(std::int32_t h, const TrapezoidEdges& e, bool constantGradient) {
  const Fixed dw = Sub(e.dxB, e.dxA);
  const Fixed dU = Sub(e.duB, e.duA);
  const Fixed dV = Sub(e.dvB, e.dvA);
  Fixed w0 = Sub(e.xB, e.xA);
  Fixed w1 = Add(w0, Times(h, dw));
  Fixed u0 = Sub(e.uB, e.uA);
  Fixed u1 = Add(u0, Times(h, dU));
  Fixed v0 = Sub(e.vB, e.vA);
  Fixed v1 = Add(v0, Times(h, dV));
  SpanGradients g;
  if (constantGradient) {
    // A triangle apex or the last trapezoid: one gradient, from the wider end.
    const bool first = fixed_detail::Magnitude(w0) >= fixed_detail::Magnitude(w1);
    const Fixed w = first ? w0 : w1;
    g.gU = FixedDiv(first ? u0 : u1, w);
    g.gV = FixedDiv(first ? v0 : v1, w);
    return g;
  }
  const Fixed wide = std::max(w0, w1);
  const Fixed narrow = std::min(w0, w1);
  if (h >= kMinimumMiddleRows && std::int64_t{wide} >= kNarrowEndRatio * std::int64_t{narrow}) {
    // A very narrow end gives a poor gradient: take the middle scanline's
    // instead (the step below still divides by the whole height).
    const std::int32_t half = h >> 1;
    if (w0 > w1) {
      w1 = Add(w0, Times(half, dw));
      u1 = Add(u0, Times(half, dU));
      v1 = Add(v0, Times(half, dV));
    } else {
      w0 = Add(w0, Times(half, dw));
      u0 = Add(u0, Times(half, dU));
      v0 = Add(v0, Times(half, dV));
    }
  }
  Gradient(u0, u1, w0, w1, h, &g.gU, &g.dgU, &g.sU);
  Gradient(v0, v1, w0, w1, h, &g.gV, &g.dgV, &g.sV);
  return g;
}

std::int16_t FillAffineTexturedPolygon(const TextureMapping& mapping, const PoolPair* texCoords,
                                       const PoolPair* points, std::int32_t n) {
  if (n <= 2 || mapping.spanRoutine == nullptr) return 0;
  CurrentSpanFormat = mapping.format;
  const auto before = [n](std::int32_t i) { return i == 0 ? n - 1 : i - 1; };
  const auto after = [n](std::int32_t i) { return i == n - 1 ? 0 : i + 1; };
  const auto rowOf = [points](std::int32_t i) { return Round(points[i].b); };

  std::int32_t top = 0;
  for (std::int32_t i = 1; i < n; ++i)
    if (points[i].b < points[top].b) top = i;
  // Each chain starts at the last vertex on the top scanline in its direction.
  std::int32_t leftFrom = top;
  std::int32_t rightFrom = top;
  for (std::int32_t steps = 0; rowOf(before(leftFrom)) == rowOf(leftFrom); ++steps) {
    if (steps >= n) return 0;
    leftFrom = before(leftFrom);
  }
  for (std::int32_t steps = 0; rowOf(after(rightFrom)) == rowOf(rightFrom); ++steps) {
    if (steps >= n) return 0;
    rightFrom = after(rightFrom);
  }
  std::int32_t leftEnd = before(leftFrom);
  std::int32_t rightEnd = after(rightFrom);
  AffineEdge left = SetUpEdge(points[leftFrom], texCoords[leftFrom], points[leftEnd], texCoords[leftEnd]);
  AffineEdge right = SetUpEdge(points[rightFrom], texCoords[rightFrom], points[rightEnd], texCoords[rightEnd]);

  const Q_Offscreen& port = *mapping.port;
  std::int32_t y = rowOf(top);
  // The table pairs trade places after every span that draws, whatever the
  // scanline in between.
  SpanTablePair current = SpanTablesFor(mapping, y & 1);
  SpanTablePair next = SpanTablesFor(mapping, (y + 1) & 1);
  SpanContext span;
  span.uMask = mapping.uMax;
  span.width = mapping.width;
  span.vMask = mapping.vMax;
  span.height = mapping.height;
  span.rows = mapping.rows;
  span.rowStride = EvenRowStride(mapping.rows, mapping.height);

  for (bool last = false; !last;) {
    last = leftEnd == rightEnd;
    const bool apex = after(leftEnd) == before(rightEnd);
    const std::int32_t h = std::min(left.rows, right.rows);
    const SpanGradients g = BandSpanGradients(
        h, {left.x, left.dx, right.x, right.dx, left.u, left.du, right.u, right.du, left.v, left.dv, right.v, right.dv},
        last || apex);
    right.u = Add(right.u, Times(h, right.du));
    right.v = Add(right.v, Times(h, right.dv));
    left.rows -= h;
    right.rows -= h;
    Fixed accU = 0;
    Fixed accV = 0;
    for (std::int32_t i = 0; i < h; ++i, ++y) {
      const std::int32_t xs = left.x >> 16;
      const std::int32_t count = (right.x >> 16) - xs;
      const std::int32_t row = y + port.originY;
      const std::int32_t column = xs + port.originX;
      // The callers clip to a Region inside the port; a span that would
      // still leave the bitmap is not written.
      if (count > 0 && row >= 0 && row < port.height && column >= 0 && column + count <= port.width) {
        span.count = static_cast<std::int16_t>(count);
        span.u = left.u;
        span.v = left.v;
        span.du = ShiftDown(Add(g.gU, accU), g.sU);
        span.dv = ShiftDown(Add(g.gV, accV), g.sV);
        span.table = current.table;
        span.oddTable = current.oddTable;
        std::swap(current, next);
        PrepareSpanDestination(mapping, port.rowTable[row], column, &span);
        mapping.spanRoutine(span);
      }
      left.x = Add(left.x, left.dx);
      left.u = Add(left.u, left.du);
      left.v = Add(left.v, left.dv);
      right.x = Add(right.x, right.dx);
      accU = Add(accU, g.dgU);
      accV = Add(accV, g.dgV);
    }
    if (last) break;
    // A chain whose edge ended goes on from the vertex reached, past
    // vertices that lie above it.
    if (left.rows <= 0) {
      const std::int32_t from = leftEnd;
      leftEnd = before(leftEnd);
      while (rowOf(leftEnd) < rowOf(from) && leftEnd != rightEnd) leftEnd = before(leftEnd);
      left = SetUpEdge(points[from], texCoords[from], points[leftEnd], texCoords[leftEnd]);
    }
    if (right.rows <= 0 && leftEnd != rightEnd) {
      const std::int32_t from = rightEnd;
      rightEnd = after(rightEnd);
      while (rowOf(rightEnd) < rowOf(from) && rightEnd != leftEnd) rightEnd = after(rightEnd);
      right = SetUpEdge(points[from], texCoords[from], points[rightEnd], texCoords[rightEnd]);
    }
  }
  return 1;
}

}  // namespace qc
