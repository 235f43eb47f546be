/*
 * Clips polygons, textured polygons and segments in fixed point against the edges of a Region, and
 * segments also against a plain rectangle. Each edge is a line equation whose value is negative
 * inside; its sign sorts the points, and the values at two ends place the crossing between them.
 * The polygon clippers first compare boxes, then run one pass per Region edge, reading one work
 * array of a pair and writing the other. Those arrays belong to gRegionModule, so a result lasts
 * only until the next polygon clip, and the plain and textured clippers overwrite each other's.
 * Segments are shortened in place and need no arrays.
 */
#include "render/clip_fixed.h"

#include <algorithm>
#include <bit>

#include "region_module_state.h"
#include "wide_math.h"

namespace qc {

namespace {

constexpr Fixed kQuarterPixel = FixedOne / 4;
constexpr std::int16_t kInside = 1;
constexpr std::int16_t kOnLine = 0;
constexpr std::int16_t kOutside = -1;
// The normalised magnitude of an edge equation's larger coefficient has 16
// significant bits (0x8000 .. 0xFFFF).
constexpr int kNormalBits = 16;

// Horizontal and vertical edges are classified by one subtraction against
// the corner's exact coordinate instead of two products.
enum class EdgeKind { General, Horizontal, Vertical };

// A line with both coefficients 0 also counts as horizontal, because a is tested first.
EdgeKind KindOf(const LineEquation& line) {
  if (line.a == 0) return EdgeKind::Horizontal;
  return line.b == 0 ? EdgeKind::Vertical : EdgeKind::General;
}

// The class has the opposite sign of the value: -5 gives kInside (1) and 5 gives kOutside (-1).
// Only an exact 0 is on the line; there is no tolerance.
constexpr std::int16_t ClassOf(std::int64_t value) {
  return value < 0 ? kInside : (value == 0 ? kOnLine : kOutside);
}

// The value of a point against an edge: negative inside. Kept in 64 bits: a
// far point's value leaves the Fixed range.
template <EdgeKind kKind>
std::int64_t EdgeValue(const ClipEdge& e, Fixed x, Fixed y) {
  // The sign of the one coefficient left tells which side is inside. The edge from (0, 0) to (10,
  // 0) has b < 0, so the value is corner.y - y, and a point at y = 5 gives -5 pixels, inside.
  if constexpr (kKind == EdgeKind::Horizontal) {
    return e.line.b > 0 ? std::int64_t{y} - e.corner.y : std::int64_t{e.corner.y} - y;
  } else if constexpr (kKind == EdgeKind::Vertical) {
    return e.line.a > 0 ? std::int64_t{x} - e.corner.x : std::int64_t{e.corner.x} - x;
  } else {
    // Each product is rounded to a Fixed on its own, but the sum is made in 64 bits, so that its
    // sign stays right even where it would not fit 32.
    return std::int64_t{FixedMul(e.line.a, x)} + FixedMul(e.line.b, y) + e.line.c;
  }
}

// Where the crossing lies between an outside point (value vOut) and an inside
// one (vIn): interpolated from the end farther from the line, so that the
// fraction is at least a half and loses the least. `fromOutside` says which
// end t counts from.
struct Crossing {
  // Fraction of the way from the chosen end to the other one, 0 to FixedOne.
  Fixed t;
  bool fromOutside;
};

// The two values must not both be 0, since their sum is the divisor; RunPass and
// ClipSegmentAgainst ask only for ends strictly on opposite sides. With vOut = 3 and vIn = -1 the
// outside end is farther, so t = 3 / 4 counted from it; with 1 and -3 it is again 3 / 4, but
// counted from the inside end.
Crossing CrossingOf(std::int64_t vOut, std::int64_t vIn) {
  const std::int64_t a = wide::Abs(vOut);
  const std::int64_t b = wide::Abs(vIn);
  const bool fromOutside = a >= b;
  const Fixed t = std::clamp(wide::Ratio(fromOutside ? a : b, a + b), Fixed{0}, FixedOne);
  return {t, fromOutside};
}

// The coordinate across a horizontal or vertical edge is taken from the corner and not from the
// interpolation, so the new point lies exactly on the edge and a further test against it gives 0.
template <EdgeKind kKind>
FixedPoint CrossPoints(const ClipEdge& e, FixedPoint out, FixedPoint in, std::int64_t vOut, std::int64_t vIn) {
  const Crossing c = CrossingOf(vOut, vIn);
  const FixedPoint& from = c.fromOutside ? out : in;
  const FixedPoint& to = c.fromOutside ? in : out;
  FixedPoint p{wide::Lerp(from.x, to.x, c.t), wide::Lerp(from.y, to.y, c.t)};
  if constexpr (kKind == EdgeKind::Horizontal) p.y = e.corner.y;
  if constexpr (kKind == EdgeKind::Vertical) p.x = e.corner.x;
  return p;
}

// One Sutherland-Hodgman pass, organised by runs of points that are not
// outside. `Pass` gives Value(i), Keep(i) and Cross(outsideIndex,
// insideIndex, vOut, vIn) and counts what it writes.
template <class Pass>
std::int16_t RunPass(Pass& pass, std::int32_t n) {
  // Traced for a triangle with only point 1 outside: Keep(0), Cross(1, 0), Cross(1, 2), Keep(2),
  // so three points become four. Points on the line are kept like inside ones but never need a
  // computed crossing.
  if (n <= 0) return kClipNothing;
  const std::int64_t v0 = pass.Value(0);
  const std::int16_t c0 = ClassOf(v0);
  std::int32_t crossings = 0;
  std::int32_t i = 0;
  std::int64_t vi = v0;
  std::int16_t ci = c0;
  // Skips the outside run that begins at i; false when the points ran out.
  const auto skipOutside = [&]() {
    std::int64_t vPrev;
    do {
      vPrev = vi;
      if (++i == n) return false;
      vi = pass.Value(i);
      ci = ClassOf(vi);
    } while (ci == kOutside);
    if (ci == kInside) pass.Cross(i - 1, i, vPrev, vi);  // a point on the line is its own crossing
    ++crossings;
    return true;
  };
  // A polygon that starts outside writes nothing until its first point that is not outside; if
  // there is none, the whole polygon is gone.
  if (c0 == kOutside && !skipOutside()) return kClipNothing;
  while (i < n) {
    std::int16_t cLast;
    std::int64_t vLast;
    do {
      pass.Keep(i);
      cLast = ci;
      vLast = vi;
      if (++i == n) break;
      vi = pass.Value(i);
      ci = ClassOf(vi);
    } while (ci != kOutside);
    if (i == n) break;
    // If the last kept point lies on the line it already is the crossing, and a second one would
    // repeat it.
    if (cLast == kInside) pass.Cross(i, i - 1, vi, vLast);
    ++crossings;
    if (!skipOutside()) break;
  }
  // The loop does not look at the edge from the last point back to point 0. Its crossing is
  // written last, which keeps the output in polygon order. Without any change of side there is
  // nothing to close.
  if (crossings > 0 && n > 1) {
    const std::int64_t vEnd = pass.Value(n - 1);
    const std::int16_t cEnd = ClassOf(vEnd);
    if (c0 == kOutside && cEnd == kInside) pass.Cross(0, n - 1, v0, vEnd);
    if (c0 == kInside && cEnd == kOutside) pass.Cross(n - 1, 0, vEnd, v0);
  }
  // The overflow is tested before the count, because an overflowed pass has an incomplete count;
  // the caller can then grow the arrays and run the pass again.
  if (pass.overflow) return kClipNoRoom;
  return pass.count < 3 ? kClipNothing : kClipKept;
}

// Pass over plain points. A full output array sets `overflow` instead of being written past its
// end, and the pass runs on to its finish.
template <EdgeKind kKind>
struct PointPass {
  const ClipEdge& e;
  const FixedPoint* in;
  FixedPoint* out;
  std::int32_t capacity;
  std::int32_t count = 0;
  bool overflow = false;

  std::int64_t Value(std::int32_t i) const { return EdgeValue<kKind>(e, in[i].x, in[i].y); }
  void Put(const FixedPoint& p) {
    if (count < capacity) {
      out[count++] = p;
    } else {
      overflow = true;
    }
  }
  void Keep(std::int32_t i) { Put(in[i]); }
  void Cross(std::int32_t o, std::int32_t k, std::int64_t vOut, std::int64_t vIn) {
    Put(CrossPoints<kKind>(e, in[o], in[k], vOut, vIn));
  }
};

// Same pass for vertices with texture coordinates. Vertex and pair are written at the same index,
// so both output arrays need room for `capacity` elements.
template <EdgeKind kKind>
struct TexturedPass {
  const ClipEdge& e;
  const MapperVertex* in;
  const PoolPair* inPairs;
  MapperVertex* out;
  PoolPair* outPairs;
  std::int32_t capacity;
  std::int32_t count = 0;
  bool overflow = false;

  std::int64_t Value(std::int32_t i) const { return EdgeValue<kKind>(e, in[i].x, in[i].y); }
  void Put(const MapperVertex& v, const PoolPair& pair) {
    if (count < capacity) {
      out[count] = v;
      outPairs[count++] = pair;
    } else {
      overflow = true;
    }
  }
  void Keep(std::int32_t i) { Put(in[i], inPairs[i]); }
  void Cross(std::int32_t o, std::int32_t k, std::int64_t vOut, std::int64_t vIn) {
    // x, y and w are interpolated linearly along the edge, but the texture pair is not: it is
    // weighted by w, so m.w has to be known before InterpolateTexCoords is called.
    const Crossing c = CrossingOf(vOut, vIn);
    const std::int32_t from = c.fromOutside ? o : k;
    const std::int32_t to = c.fromOutside ? k : o;
    MapperVertex m{wide::Lerp(in[from].x, in[to].x, c.t), wide::Lerp(in[from].y, in[to].y, c.t),
                   wide::Lerp(in[from].w, in[to].w, c.t)};
    if constexpr (kKind == EdgeKind::Horizontal) m.y = e.corner.y;
    if constexpr (kKind == EdgeKind::Vertical) m.x = e.corner.x;
    PoolPair pair{};
    InterpolateTexCoords(in[from], inPairs[from], in[to], inPairs[to], c.t, m, &pair);
    Put(m, pair);
  }
};

// Picks the kind once per edge, so the passes test no kind per point. `outCount` is written only
// for kClipKept; the retry loops rely on their n staying unchanged after kClipNoRoom.
template <template <EdgeKind> class PassT, class... Args>
std::int16_t RunForKind(const ClipEdge& edge, std::int32_t n, std::int32_t* outCount, Args... args) {
  const auto run = [&](auto pass) {
    const std::int16_t r = RunPass(pass, n);
    if (r == kClipKept) *outCount = pass.count;
    return r;
  };
  switch (KindOf(edge.line)) {
    case EdgeKind::Horizontal:
      return run(PassT<EdgeKind::Horizontal>{edge, args...});
    case EdgeKind::Vertical:
      return run(PassT<EdgeKind::Vertical>{edge, args...});
    case EdgeKind::General:
      break;
  }
  return run(PassT<EdgeKind::General>{edge, args...});
}

// The box test shared by the polygon clippers: every side must overlap the
// Region's box by more than the margin.
bool OverlapsBeyondMargin(const Region& region, std::int64_t minX, std::int64_t maxX, std::int64_t minY,
                          std::int64_t maxY, std::int16_t margin) {
  // The comparison is strict: with margin 0 a polygon that merely touches the box is rejected, and
  // with margin 1 an overlap of exactly one pixel still is.
  const std::int64_t m = std::int64_t{margin} * FixedOne;
  return maxX - region.minX > m && region.maxX - minX > m && maxY - region.minY > m && region.maxY - minY > m;
}

template <class Element>
Element* Data(DynamicArray* array) {
  return static_cast<Element*>(array->ArrayData());
}

// What both arrays of a work pair can take.
std::int32_t PairRoom(const DynamicArray* a, const DynamicArray* b) {
  return std::min(a->ArrayCount(), b->ArrayCount());
}

// The module's two work pairs exist only between InitRegionModule and
// FreeRegionModule.
bool WorkArraysExist() { return gRegionModule.clipWorkA != nullptr && gRegionModule.clipWorkB != nullptr; }
// A textured clip needs both pairs: the vertices go through the texClipWork arrays and their
// texture pairs through the clipWork arrays.
bool TexWorkArraysExist() {
  return WorkArraysExist() && gRegionModule.texClipWorkA != nullptr && gRegionModule.texClipWorkB != nullptr;
}

// Segment operation against one edge: moves the end that lies outside onto
// the crossing. -1 when nothing remains.
template <EdgeKind kKind>
std::int16_t ClipSegmentAgainst(const ClipEdge& e, FixedPoint* p0, FixedPoint* p1) {
  const std::int64_t d0 = EdgeValue<kKind>(e, p0->x, p0->y);
  const std::int64_t d1 = EdgeValue<kKind>(e, p1->x, p1->y);
  // An end on the line counts as inside only if the other end is not outside. A segment lying
  // along the edge is therefore kept, while one that only touches it from outside is dropped.
  if (d0 < 0) {
    if (d1 > 0) *p1 = CrossPoints<kKind>(e, *p1, *p0, d1, d0);
    return kClipKept;
  }
  if (d0 == 0) return d1 > 0 ? kClipNothing : kClipKept;
  if (d1 >= 0) return kClipNothing;
  *p0 = CrossPoints<kKind>(e, *p0, *p1, d0, d1);
  return kClipKept;
}

// Moves the end (x, y) along the segment to the bound X of its x
// coordinate; (xo, yo) is the other end.
void MoveEndTo(Fixed bound, Fixed* x, Fixed* y, Fixed xo, Fixed yo) {
  // x and xo must differ, as their distance is the divisor. For x = 2, xo = 10 and bound = 4 the
  // ratio is 2 / 8, and y moves a quarter of the way to yo. The ratio is taken from magnitudes and
  // gets its sign back afterwards.
  const std::int64_t num = std::int64_t{bound} - *x;
  const std::int64_t den = std::int64_t{xo} - *x;
  const bool negative = (num < 0) != (den < 0);
  const Fixed ratio = wide::Ratio(wide::Abs(num), wide::Abs(den));
  *y = wide::Lerp(*y, yo, negative ? -ratio : ratio);
  *x = bound;
}

}  // namespace

// The direction of the edge decides the inside: going from the first point to the second with y
// growing downward, it is the right-hand side on the screen. Swapping the points swaps inside and
// outside.
void LineEquationFromPoints(Fixed x0, Fixed y0, Fixed x1, Fixed y1, LineEquation* out) {
  // In 64 bits: the difference of two far coordinates leaves the Fixed range
  // before the scaling brings it back.
  std::int64_t a = std::int64_t{y1} - y0;
  std::int64_t b = std::int64_t{x0} - x1;
  const int na = std::max(1, static_cast<int>(std::bit_width(static_cast<std::uint64_t>(wide::Abs(a)))));
  const int nb = std::max(1, static_cast<int>(std::bit_width(static_cast<std::uint64_t>(wide::Abs(b)))));
  // Both coefficients get the same shift, which keeps the slope. For the edge from (0, 0) to (10,
  // 0), b is -655360, 20 bits wide, so s = -4 and b becomes -40960 (magnitude 0xA000). A small
  // positive coefficient can be shifted down to 0, and KindOf then treats the edge as exactly
  // horizontal or vertical.
  const int s = kNormalBits - std::max(na, nb);
  if (s >= 0) {
    a *= std::int64_t{1} << s;
    b *= std::int64_t{1} << s;
  } else {
    a >>= -s;
    b >>= -s;
  }
  out->a = static_cast<Fixed>(a);
  out->b = static_cast<Fixed>(b);
  // Chosen so that the first point has the value 0, using the scaled coefficients that EdgeValue
  // will use.
  const std::int64_t c = -(std::int64_t{FixedMul(x0, out->a)} + FixedMul(y0, out->b));
  out->c = static_cast<Fixed>(static_cast<std::uint32_t>(c));
}

// Corner i must lie on edge i, because horizontal and vertical edges are tested and snapped
// against the corner's coordinate instead of the equation.
ClipEdge RegionClipEdge(const Region& region, std::int32_t index) {
  return {region.EdgeLines()[index], region.Corners()[index]};
}

// Input and output must be different arrays: a pass can write two crossings for one outside point
// and would overrun points it still has to read.
std::int16_t ClipPolygonAgainstEdge(const FixedPoint* in, std::int32_t count, const ClipEdge& edge, FixedPoint* out,
                                    std::int32_t outCapacity, std::int32_t* outCount) {
  return RunForKind<PointPass>(edge, count, outCount, in, out, outCapacity);
}

std::int16_t ClipTexturedPolygonAgainstEdge(const MapperVertex* vertices, const PoolPair* pairs, std::int32_t count,
                                            const ClipEdge& edge, MapperVertex* outVertices, PoolPair* outPairs,
                                            std::int32_t outCapacity, std::int32_t* outCount) {
  return RunForKind<TexturedPass>(edge, count, outCount, vertices, pairs, outVertices, outPairs, outCapacity);
}

std::int16_t ClipPolygonToRegion(const Region& region, const ScreenPoint* points, std::int32_t count,
                                 const FixedPoint** out, std::int32_t* outCount, std::int16_t margin) {
  if (count <= 0) return kClipNothing;
  std::int16_t minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
  for (std::int32_t i = 1; i < count; ++i) {
    minX = std::min(minX, points[i].x);
    maxX = std::max(maxX, points[i].x);
    minY = std::min(minY, points[i].y);
    maxY = std::max(maxY, points[i].y);
  }
  const auto fx = [](std::int16_t v) { return std::int64_t{v} * FixedOne; };
  if (!OverlapsBeyondMargin(region, fx(minX), fx(maxX), fx(minY), fx(maxY), margin)) return kClipNothing;
  // Fewer than three corners enclose no area, so nothing can remain.
  const std::int32_t g = region.CornerCount();
  if (g < 3 || !WorkArraysExist()) return kClipNothing;
  DynamicArray* a = gRegionModule.clipWorkA;
  DynamicArray* b = gRegionModule.clipWorkB;
  // A convex polygon gains at most one point per edge: a triangle against four edges needs room
  // for 7. Only concave polygons can need more, which the loop below handles. Running out of
  // memory gives the same answer as an invisible polygon.
  if (EnsureLockedPair(a, b, count + g) != 0) return kClipNothing;
  FixedPoint* cur = Data<FixedPoint>(a);
  for (std::int32_t i = 0; i < count; ++i) cur[i] = {points[i].x * FixedOne, points[i].y * FixedOne};
  bool inA = true;
  std::int32_t n = count;
  for (std::int32_t i = 0; i < g; ++i) {
    const ClipEdge edge = RegionClipEdge(region, i);
    std::int16_t r;
    // The array pointers are fetched again on each turn, since growing comes between the attempts.
    // On kClipKept, n becomes the count that the next edge reads.
    while ((r = ClipPolygonAgainstEdge(Data<FixedPoint>(inA ? a : b), n, edge, Data<FixedPoint>(inA ? b : a),
                                       PairRoom(a, b), &n)) == kClipNoRoom) {
      // One pass writes at most two points per point it reads.
      if (EnsureLockedPair(a, b, 2 * n) != 0) return kClipNothing;
    }
    if (r != kClipKept) return kClipNothing;
    // The output just written is the next edge's input; after the loop the flag names the array
    // that holds the result.
    inA = !inA;
  }
  *out = Data<FixedPoint>(inA ? a : b);
  *outCount = n;
  return kClipKept;
}

std::int16_t ClipTexturedPolygonToRegion(const Region& region, const MapperVertex* vertices, const PoolPair* pairs,
                                         std::int32_t count, const MapperVertex** outVertices,
                                         const PoolPair** outPairs, std::int32_t* outCount, std::int16_t margin) {
  if (count <= 0) return kClipNothing;
  std::int64_t minX = vertices[0].x, maxX = minX, minY = vertices[0].y, maxY = minY;
  for (std::int32_t i = 1; i < count; ++i) {
    minX = std::min<std::int64_t>(minX, vertices[i].x);
    maxX = std::max<std::int64_t>(maxX, vertices[i].x);
    minY = std::min<std::int64_t>(minY, vertices[i].y);
    maxY = std::max<std::int64_t>(maxY, vertices[i].y);
  }
  if (!OverlapsBeyondMargin(region, minX, maxX, minY, maxY, margin)) return kClipNothing;
  if (!TexWorkArraysExist()) return kClipNothing;
  const std::int32_t g = region.CornerCount();
  RegionModuleState& m = gRegionModule;
  // Both pairs grow together, because a pass stops at the smallest of the four arrays.
  const auto ensure = [&](std::int32_t size) {
    if (EnsureLockedPair(m.texClipWorkA, m.texClipWorkB, size) != 0) return false;
    return EnsureLockedPair(m.clipWorkA, m.clipWorkB, size) == 0;
  };
  if (!ensure(count + g)) return kClipNothing;
  std::copy(vertices, vertices + count, Data<MapperVertex>(m.texClipWorkA));
  std::copy(pairs, pairs + count, Data<PoolPair>(m.clipWorkA));
  bool inA = true;
  std::int32_t n = count;
  for (std::int32_t i = 0; i < g; ++i) {
    const ClipEdge edge = RegionClipEdge(region, i);
    std::int16_t r;
    while (true) {
      r = ClipTexturedPolygonAgainstEdge(
          Data<MapperVertex>(inA ? m.texClipWorkA : m.texClipWorkB), Data<PoolPair>(inA ? m.clipWorkA : m.clipWorkB),
          n, edge, Data<MapperVertex>(inA ? m.texClipWorkB : m.texClipWorkA),
          Data<PoolPair>(inA ? m.clipWorkB : m.clipWorkA),
          std::min(PairRoom(m.texClipWorkA, m.texClipWorkB), PairRoom(m.clipWorkA, m.clipWorkB)), &n);
      if (r != kClipNoRoom) break;
      // The pass wrote only to the other arrays and left n alone, so the same edge can be run
      // again from its unchanged input.
      if (!ensure(2 * n)) return kClipNothing;
    }
    if (r != kClipKept) return kClipNothing;
    inA = !inA;
  }
  *outVertices = Data<MapperVertex>(inA ? m.texClipWorkA : m.texClipWorkB);
  *outPairs = Data<PoolPair>(inA ? m.clipWorkA : m.clipWorkB);
  *outCount = n;
  return kClipKept;
}

std::int16_t ClipSegmentToRect(const ScreenRect& rect, Fixed* x0, Fixed* y0, Fixed* x1, Fixed* y1) {
  // The bounds lie a quarter pixel inside the rect: left 10 and right 20 give 10.25 and 19.75. An
  // empty rect has l > r, which no point passes.
  const Fixed l = rect.left * FixedOne + kQuarterPixel;
  const Fixed r = rect.right * FixedOne - kQuarterPixel;
  const Fixed t = rect.top * FixedOne + kQuarterPixel;
  const Fixed b = rect.bottom * FixedOne - kQuarterPixel;
  if (*x0 < l && l <= *x1) {
    MoveEndTo(l, x0, y0, *x1, *y1);
  } else if (*x1 < l && l <= *x0) {
    MoveEndTo(l, x1, y1, *x0, *y0);
  }
  if (*x0 > r && r >= *x1) {
    MoveEndTo(r, x0, y0, *x1, *y1);
  } else if (*x1 > r && r >= *x0) {
    MoveEndTo(r, x1, y1, *x0, *y0);
  }
  // The same step with x and y in swapped roles. Only y0 is moved down and only y1 up, so the ends
  // must come in with y0 <= y1.
  if (*y0 < t && t <= *y1) MoveEndTo(t, y0, x0, *y1, *x1);
  if (*y1 > b && b >= *y0) MoveEndTo(b, y1, x1, *y0, *x0);
  // Testing the first end is enough given that order: once it lies within the bounds, the steps
  // above have brought the second one in too. The ends may have been moved even when the answer is
  // kClipNothing.
  return *x0 >= l && *x0 <= r && *y0 >= t && *y0 <= b ? kClipKept : kClipNothing;
}

std::int16_t ClipSegmentToRegion(const Region& region, FixedPoint* p0, FixedPoint* p1) {
  if (region.empty != 0) return kClipNothing;
  // Cheap rejection when both ends lie beyond the same side of the box; touching it is not enough
  // to be rejected.
  if ((p0->x < region.minX && p1->x < region.minX) || (p0->x > region.maxX && p1->x > region.maxX) ||
      (p0->y < region.minY && p1->y < region.minY) || (p0->y > region.maxY && p1->y > region.maxY)) {
    return kClipNothing;
  }
  // Each edge shortens what the earlier ones left, so the result is the part on the inner side of
  // all edges, which is the Region itself only for a convex outline. Ends moved by earlier edges
  // stay moved if a later one rejects the segment.
  for (std::int32_t i = 0; i < region.CornerCount(); ++i) {
    const ClipEdge edge = RegionClipEdge(region, i);
    std::int16_t r = kClipKept;
    switch (KindOf(edge.line)) {
      case EdgeKind::Horizontal:
        r = ClipSegmentAgainst<EdgeKind::Horizontal>(edge, p0, p1);
        break;
      case EdgeKind::Vertical:
        r = ClipSegmentAgainst<EdgeKind::Vertical>(edge, p0, p1);
        break;
      case EdgeKind::General:
        r = ClipSegmentAgainst<EdgeKind::General>(edge, p0, p1);
        break;
    }
    if (r == kClipNothing) return kClipNothing;
  }
  return kClipKept;
}

void InterpolateTexCoords(const MapperVertex& a, const PoolPair& pairA, const MapperVertex& b,
                          const PoolPair& pairB, Fixed t, const MapperVertex& m, PoolPair* out) {
  // With equal w the weights would both be 1, so plain interpolation gives the result without the
  // divisions.
  if (a.w == b.w) {
    out->a = pairA.a + FixedMul(pairB.a - pairA.a, t);
    out->b = pairA.b + FixedMul(pairB.b - pairA.b, t);
    return;
  }
  // u times w runs linearly along the edge, so u is blended with the weights a.w / m.w and b.w /
  // m.w. For w of 1 and 3, t = 1/2 and m.w = 2 the weights are 0.5 and 1.5; u of 0 and 8 then
  // gives 6, where a linear blend would give 4. m.w must be the w at t and not 0.
  Fixed wa = FixedDiv(a.w, m.w);
  Fixed wb = FixedDiv(b.w, m.w);
  // Keeps u·wa within the Fixed range: k counts the integer bits the
  // product can take.
  const auto integerBits = [](Fixed v) { return std::max<int>(1, BitCount(fixed_detail::Magnitude(v) >> 16)); };
  const int k = integerBits(wa) + std::max(integerBits(pairA.a), integerBits(pairA.b));
  // Beyond 15 integer bits the weights are scaled down and the blend is scaled back up. With 6
  // bits for wa and 12 for u, k is 18 and s is 3, at the cost of the weights' lowest three bits.
  const int s = k > 15 ? k - 15 : 0;
  wa >>= s;
  wb >>= s;
  const auto blend = [&](Fixed ua, Fixed ub) {
    const Fixed fa = FixedMul(ua, wa);
    const Fixed r = fa + FixedMul(t, FixedMul(ub, wb) - fa);
    return static_cast<Fixed>(static_cast<std::uint32_t>(r) << s);
  };
  out->a = blend(pairA.a, pairB.a);
  out->b = blend(pairA.b, pairB.b);
}

}  // namespace qc
