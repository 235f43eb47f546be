// The perspective mapper's entry points and its two levels of depth bands.
//
// Weights w are unsigned 16.16 values; every comparison of weights is
// unsigned. Differences of weights and coordinates wrap in 32 bits, as the
// band arithmetic always has: it only ever narrows where a cut goes.
#include "render/texture_mapper.h"

#include <algorithm>
#include <limits>

#include "framework/offscreen.h"
#include "render/clip_fixed.h"
#include "render/vertex_attributes.h"
#include "wrapping_fixed.h"

namespace qc {

// 1 when the lines of constant weight run nearer the vertical, so that the second level cuts by
// depth; 0 when it cuts strips in x. MapTexturedPolygon sets it for each polygon of varying depth.
std::int16_t DepthLineVertical = 0;
// Holds dx/dy when the lines are nearer the vertical and dy/dx otherwise, so its magnitude does
// not pass 1. It has a meaning just together with DepthLineVertical, and both must come from the
// same polygon.
Fixed DepthLineSlope = 0;
// The least range of weight a depth band should span, in the same units as w; it keeps the cuts
// from producing slivers.
std::uint32_t MinimumBandDepth = 0;

namespace {

// A weight this many bits long keeps the band arithmetic precise and its
// square root inside the table.
constexpr int kScaledWeightBits = 22;
// Lines of constant depth flatter than 1/512 cut no strips.
constexpr std::uint32_t kFlatSlope = 128;
// The clipped polygon can gain a vertex per Region corner; each cut adds two.
constexpr std::int32_t kCutVertices = 2;
// The polygon pools hold four times, the band buffers twice the count they
// are grown to.
constexpr std::int32_t kPoolFactor = 4;
constexpr std::int32_t kSplitFactor = 2;

// Pools of the mapper: texture coordinates and vertices of the first level,
// then of the second.
constexpr std::int16_t kFirstTexPool = 1;
constexpr std::int16_t kFirstVertexPool = 2;
// The second level needs pools and band buffers of its own, because it runs while the first
// level's band and remainder are still being read.
constexpr std::int16_t kSecondTexPool = 3;
constexpr std::int16_t kSecondVertexPool = 4;
constexpr int kFirstBandTex = 0;
constexpr int kFirstBandVertices = 1;
constexpr int kSecondBandTex = 2;
constexpr int kSecondBandPoints = 3;

constexpr std::uint32_t W(const MapperVertex& v) { return static_cast<std::uint32_t>(v.w); }
constexpr Fixed Wrap(std::uint32_t v) { return static_cast<Fixed>(v); }
using wrapping::Add;
using wrapping::Sub;
constexpr Fixed WeightDifference(std::uint32_t a, std::uint32_t b) { return Wrap(a - b); }
constexpr Fixed Abs(Fixed v) { return Wrap(fixed_detail::Magnitude(v)); }

// Room in the buffers for one polygon, counted in elements.
struct Work {
  const TextureMapping* mapping;
  // Limits for a remainder (poolRoom) and a band (bandRoom). They must not pass what
  // GrowMapperBuffers provided: a room of 10 gives 40 and 20.
  std::int32_t poolRoom;
  std::int32_t bandRoom;
};

template <class T>
T* PoolBuffer(std::int16_t pool) {
  return static_cast<T*>(NextPoolBuffer(pool));
}
template <class T>
T* SplitBuffer(int index) {
  return static_cast<T*>(gSplitBufferData[index]);
}

// The parameter t runs from a to b: with weights 2 at a and 6 at b, a cut at 3 gives t = 0.25. The
// point takes the cut itself as its weight, not an interpolated one, so it compares equal to the
// cut exactly. The two weights must differ.
MapperVertex PointAtDepth(std::uint32_t cut, const MapperVertex& a, const MapperVertex& b, Fixed* t) {
  *t = FixedDiv(WeightDifference(cut, W(a)), WeightDifference(W(b), W(a)));
  return {Add(a.x, FixedMul(*t, Sub(b.x, a.x))), Add(a.y, FixedMul(*t, Sub(b.y, a.y))), Wrap(cut)};
}

// The same for a vertical line at x = cut; here x is taken exactly and the weight is interpolated,
// wrapping in 32 bits.
MapperVertex PointAtX(Fixed cut, const MapperVertex& a, const MapperVertex& b, Fixed* t) {
  *t = FixedDiv(Sub(cut, a.x), Sub(b.x, a.x));
  return {cut, Add(a.y, FixedMul(*t, Sub(b.y, a.y))), Add(a.w, FixedMul(*t, WeightDifference(W(b), W(a))))};
}

// Where the walk's cut crosses the edge from a (the vertex at which it
// stopped) to b (the one before), with perspective-correct coordinates.
struct DepthCut {
  std::uint32_t cut;
  bool Beyond(const MapperVertex& v) const { return W(v) > cut; }
  bool On(const MapperVertex& v) const { return W(v) == cut; }
  bool Before(const MapperVertex& v) const { return W(v) < cut; }
  MapperVertex CutEdge(const MapperVertex& a, const PoolPair& ta, const MapperVertex& b, const PoolPair& tb,
                       PoolPair* tm) const {
    Fixed t = 0;
    const MapperVertex m = PointAtDepth(cut, a, b, &t);
    InterpolateTexCoords(a, ta, b, tb, t, m, tm);
    return m;
  }
};
// The counterpart of DepthCut for vertical strips: "beyond" means to the right of the cut.
// SplitPolygon uses both through the same four members.
struct XCut {
  Fixed cut;
  bool Beyond(const MapperVertex& v) const { return v.x > cut; }
  bool On(const MapperVertex& v) const { return v.x == cut; }
  bool Before(const MapperVertex& v) const { return v.x < cut; }
  MapperVertex CutEdge(const MapperVertex& a, const PoolPair& ta, const MapperVertex& b, const PoolPair& tb,
                       PoolPair* tm) const {
    Fixed t = 0;
    const MapperVertex m = PointAtX(cut, a, b, &t);
    InterpolateTexCoords(a, ta, b, tb, t, m, tm);
    return m;
  }
};

// The two parts of a split. Band points keep w (first level) or only x and
// y (second level).
struct SplitResult {
  // The remainder goes to the pool's next buffer, since the polygon being split is often the
  // previous remainder. The band goes to a fixed buffer, so each band must be filled before the
  // next split overwrites it.
  SplitResult(const Work& work, std::int16_t vertexPool, std::int16_t texPool, int bandTexBuffer)
      : restVertices(PoolBuffer<MapperVertex>(vertexPool)),
        restTex(PoolBuffer<PoolPair>(texPool)),
        bandTex(SplitBuffer<PoolPair>(bandTexBuffer)),
        poolRoom(work.poolRoom),
        bandRoom(work.bandRoom) {}

  MapperVertex* restVertices;
  PoolPair* restTex;
  std::int32_t restCount = 0;
  // The caller sets whichever of bandVertices and bandPoints it needs after construction; Band
  // skips the one left null.
  MapperVertex* bandVertices = nullptr;
  PoolPair* bandPoints = nullptr;
  PoolPair* bandTex;
  std::int32_t bandCount = 0;
  std::int32_t poolRoom;
  std::int32_t bandRoom;
  bool overflow = false;

  void Rest(const MapperVertex& v, const PoolPair& t) {
    // A full buffer drops the point and sets the flag; SplitPolygon then returns false and the
    // caller goes on with the unsplit polygon.
    if (restCount >= poolRoom) {
      overflow = true;
      return;
    }
    restVertices[restCount] = v;
    restTex[restCount++] = t;
  }
  void Band(const MapperVertex& v, const PoolPair& t) {
    if (bandCount >= bandRoom) {
      overflow = true;
      return;
    }
    if (bandVertices != nullptr) bandVertices[bandCount] = v;
    if (bandPoints != nullptr) bandPoints[bandCount] = {v.x, v.y};
    bandTex[bandCount++] = t;
  }
};

// Splits a convex polygon at the cut, from a start vertex beyond it: the part
// beyond goes to the band, the rest to the remainder, both in the input's
// order. False when the cut leaves nothing on one side (or a buffer would
// overflow): the polygon is then kept whole.
template <class Cut>
bool SplitPolygon(const MapperVertex* v, const PoolPair* t, std::int32_t n, std::int32_t start, const Cut& cut,
                  SplitResult& out) {
  // With weights 10, 6, 2, 6, start 0 and a cut at 4, the band becomes v0, v1, m, m', v3 and the
  // remainder m, v2, m', where m and m' are the two crossings. Both crossings go to both parts, so
  // the parts share the cut edge and leave no gap.
  const auto next = [n](std::int32_t i) { return i + 1 == n ? 0 : i + 1; };
  const auto previous = [n](std::int32_t i) { return i == 0 ? n - 1 : i - 1; };
  if (!cut.Beyond(v[start])) return false;
  std::int32_t i = start;
  while (cut.Beyond(v[i])) {
    out.Band(v[i], t[i]);
    i = next(i);
    // Back at the start, every vertex lies beyond the cut and there is nothing to split off.
    if (i == start) return false;
  }
  PoolPair tm{};
  MapperVertex m = cut.CutEdge(v[i], t[i], v[previous(i)], t[previous(i)], &tm);
  out.Band(m, tm);
  out.Rest(m, tm);
  // A vertex exactly on the cut is the crossing point just stored; adding it again would make a
  // zero-length edge.
  if (!cut.On(v[i])) out.Rest(v[i], t[i]);
  i = next(i);
  // Needs no round counter: the start vertex lies beyond the cut and ends the walk at the latest.
  while (cut.Before(v[i])) {
    out.Rest(v[i], t[i]);
    i = next(i);
  }
  m = cut.CutEdge(v[i], t[i], v[previous(i)], t[previous(i)], &tm);
  out.Band(m, tm);
  out.Rest(m, tm);
  // When the walk has returned to the start, that vertex is already in the band. Otherwise the
  // vertices from here up to the start still belong to it.
  if (i != start) {
    if (!cut.On(v[i])) out.Band(v[i], t[i]);
    for (i = next(i); i != start; i = next(i)) out.Band(v[i], t[i]);
  }
  return !out.overflow;
}

void CopyPoints(const MapperVertex* v, std::int32_t n, PoolPair* out) {
  for (std::int32_t i = 0; i < n; ++i) out[i] = {v[i].x, v[i].y};
}

// Second level: strips or bands of the first level's band, each filled by
// one affine pass.
void FillDepthBand(const Work& work, const PoolPair* tex, const MapperVertex* v, std::int32_t n) {
  while (n > 2) {
    const DepthLineInfo info = MeasureDepthLines(v, n);
    // Lines near the vertical are followed directly by a depth cut. Flatter ones are cut by
    // vertical strips, and the cut then holds an x coordinate, not a weight.
    const BandCut cut = info.vertical != 0 ? LineBandCut(info) : StripCut(info);
    if (!cut.found) break;
    SplitResult out(work, kSecondVertexPool, kSecondTexPool, kSecondBandTex);
    out.bandPoints = SplitBuffer<PoolPair>(kSecondBandPoints);
    const bool split = info.vertical != 0 ? SplitPolygon(v, tex, n, cut.start, DepthCut{cut.cut}, out)
                                          : SplitPolygon(v, tex, n, cut.start, XCut{Wrap(cut.cut)}, out);
    // A failed split leaves v, tex and n untouched, so the code below the loop fills the polygon
    // whole.
    if (!split) break;
    FillAffineTexturedPolygon(*work.mapping, out.bandTex, out.bandPoints, out.bandCount);
    v = out.restVertices;
    tex = out.restTex;
    n = out.restCount;
  }
  // The points are copied into a band buffer, which holds less than the pools a remainder comes
  // from.
  if (n > work.bandRoom) return;
  PoolPair* points = SplitBuffer<PoolPair>(kSecondBandPoints);
  CopyPoints(v, n, points);
  FillAffineTexturedPolygon(*work.mapping, tex, points, n);
}

// First level: bands along the lines of constant depth from the nearest
// vertex on, each handed to the second level.
void FillPerspectivePolygon(const Work& work, const PoolPair* tex, const MapperVertex* v, std::int32_t n) {
  // Each round takes off the nearest band and continues with the remainder, until EdgeBandCut
  // finds that the rest can go to the second level in one piece.
  for (;;) {
    const BandCut cut = EdgeBandCut(v, n);
    if (!cut.found) break;
    SplitResult out(work, kFirstVertexPool, kFirstTexPool, kFirstBandTex);
    out.bandVertices = SplitBuffer<MapperVertex>(kFirstBandVertices);
    if (!SplitPolygon(v, tex, n, cut.start, DepthCut{cut.cut}, out)) break;
    // Must finish before the next split, which reuses the first level's band buffers.
    FillDepthBand(work, out.bandTex, out.bandVertices, out.bandCount);
    v = out.restVertices;
    tex = out.restTex;
    n = out.restCount;
  }
  FillDepthBand(work, tex, v, n);
}

// Grows every buffer the mapper writes for a polygon of n vertices; false
// when one could not grow (the polygon is then not drawn).
bool GrowMapperBuffers(std::int32_t n) {
  // GrowPolygonPools takes a 16-bit count; a larger n would be cut short by the cast and the pools
  // would end up too small.
  if (n > std::numeric_limits<std::int16_t>::max()) return false;
  return GrowPolygonPools(static_cast<std::int16_t>(n)) == 0 && GrowSplitBuffers(n) == 0;
}

}  // namespace

bool IsConstantDepth(const MapperVertex* vertices, std::int32_t n) {
  for (std::int32_t i = 1; i < n; ++i)
    if (vertices[i].w != vertices[0].w) return false;
  return true;
}

// Finds two points of the outline at the weight halfway between least and greatest; the line
// through them is a line of constant depth. For points (0, 0) and (10, 40), dy is the larger, so
// the slope is 10 / 40 = 0.25 and the result 1. Sets DepthLineSlope as well as returning the
// direction.
std::int16_t ConstantDepthDirection(const MapperVertex* v, std::int32_t n) {
  std::uint32_t wmin = W(v[0]);
  std::uint32_t wmax = wmin;
  for (std::int32_t i = 1; i < n; ++i) {
    wmin = std::min(wmin, W(v[i]));
    wmax = std::max(wmax, W(v[i]));
  }
  // Summed in 64 bits, since two large unsigned weights can carry out of 32.
  const auto wmid = static_cast<std::uint32_t>((std::uint64_t{wmax} + wmin) >> 1);
  const auto pointOn = [&](std::int32_t f, std::int32_t s) {
    const Fixed dw = WeightDifference(W(v[f]), W(v[s]));
    // Both ends at the same weight leave nothing to divide by; the point is then v[s] itself.
    const Fixed t = dw == 0 ? 0 : FixedDiv(WeightDifference(wmid, W(v[s])), dw);
    return FixedPoint{Add(v[s].x, FixedMul(t, Sub(v[f].x, v[s].x))), Add(v[s].y, FixedMul(t, Sub(v[f].y, v[s].y)))};
  };
  std::int32_t a = 0;
  // Takes the first edge that touches or crosses the middle weight; the loop below searches from
  // the other end of the list so as to meet the other crossing.
  for (; a < n; ++a) {
    const std::uint32_t wa = W(v[a]);
    const std::uint32_t wb = W(v[(a + 1) % n]);
    if ((wa <= wmid && wb >= wmid) || (wa >= wmid && wb <= wmid)) break;
  }
  // Backward from the closing edge: c the later vertex, d the earlier.
  std::int32_t c = 0;
  std::int32_t d = n - 1;
  for (std::int32_t k = 0; k < n; ++k, c = d, d = d - 1) {
    const std::uint32_t wc = W(v[c]);
    const std::uint32_t wd = W(v[d]);
    if ((wc < wmid && wd >= wmid) || (wc > wmid && wd <= wmid)) break;
  }
  // The remainders keep the indices inside the polygon even when a search ran through without a
  // hit: a would then be n, and d would be -1.
  const FixedPoint p1 = pointOn(a % n, (a + 1) % n);
  const FixedPoint p2 = pointOn(c, (d + n) % n);
  const Fixed dy = Sub(p2.y, p1.y);
  const Fixed dx = Sub(p2.x, p1.x);
  DepthLineSlope = 0;
  if (dy == 0) return 0;
  if (dx == 0) return 1;
  if (fixed_detail::Magnitude(dy) >= fixed_detail::Magnitude(dx)) {
    DepthLineSlope = FixedDiv(dx, dy);
    return 1;
  }
  DepthLineSlope = FixedDiv(dy, dx);
  return 0;
}

// Draws the constant-depth line through the nearest and the farthest vertex and notes where each
// meets a common reference: the topmost y for lines near the vertical, the leftmost x for flatter
// ones. A near vertex at (100, 30) with top 10 and slope 0.25 gives 100 + (10 - 30) * 0.25 = 95.
// The direction and slope come from the globals, which must be set beforehand.
DepthLineInfo MeasureDepthLines(const MapperVertex* v, std::int32_t n) {
  DepthLineInfo info;
  info.slope = DepthLineSlope;
  info.vertical = DepthLineVertical;
  Fixed minX = v[0].x;
  Fixed maxX = v[0].x;
  Fixed minY = v[0].y;
  info.wNear = info.wFar = W(v[0]);
  for (std::int32_t i = 1; i < n; ++i) {
    minX = std::min(minX, v[i].x);
    minY = std::min(minY, v[i].y);
    if (v[i].x > maxX) {
      maxX = v[i].x;
      info.rightIndex = i;
    }
    if (W(v[i]) > info.wNear) {
      info.wNear = W(v[i]);
      info.nearIndex = i;
    }
    if (W(v[i]) < info.wFar) {
      info.wFar = W(v[i]);
      info.farIndex = i;
    }
  }
  const MapperVertex& nearV = v[info.nearIndex];
  const MapperVertex& farV = v[info.farIndex];
  if (info.vertical != 0) {
    info.top = minY;
    info.nearLineX = Add(nearV.x, FixedMul(Sub(minY, nearV.y), info.slope));
    info.farLineX = Add(farV.x, FixedMul(Sub(minY, farV.y), info.slope));
  } else {
    info.left = minX;
    info.right = maxX;
    info.nearLineY = Add(nearV.y, FixedMul(Sub(minX, nearV.x), info.slope));
    info.farLineY = Add(farV.y, FixedMul(Sub(minX, farV.x), info.slope));
  }
  return info;
}

// Divides the polygon's whole range of weight by the distance between its near and far lines. Must
// run after DepthLineVertical and DepthLineSlope are set, as it measures along them.
void ComputeMinimumBand(const MapperVertex* vertices, std::int32_t n) {
  const DepthLineInfo info = MeasureDepthLines(vertices, n);
  const Fixed d = info.vertical != 0 ? Abs(Sub(info.nearLineX, info.farLineX)) : Abs(Sub(info.nearLineY, info.farLineY));
  // A plain 32-bit product: the weight per pixel times the least thickness.
  MinimumBandDepth = static_cast<std::uint32_t>(FixedDiv(WeightDifference(info.wNear, info.wFar), d)) *
                     static_cast<std::uint32_t>(MinimumBandPixels);
}

// Weight change per pixel along the longer axis, times the tolerance: a change of 4.0 over 8
// pixels gives 0.5 * BandTolerance. Swapping the points changes nothing, as both differences are
// taken as magnitudes.
Fixed DepthSlope(const MapperVertex& p, const MapperVertex& q) {
  const std::uint32_t length = std::max(fixed_detail::Magnitude(Sub(q.x, p.x)), fixed_detail::Magnitude(Sub(q.y, p.y)));
  const std::uint32_t dw = W(p) > W(q) ? W(p) - W(q) : W(q) - W(p);
  return FixedMul(FixedDiv(Wrap(dw), Wrap(length)), BandTolerance);
}

// Returns the lowest weight down to which one linear step from p toward q stays accurate enough.
// W(q) - 1, a value just past q, means that no cut is needed before q, which callers detect by
// comparing the result with q's weight.
std::uint32_t NextBandDepth(const MapperVertex& p, const MapperVertex& q) {
  if (W(q) > W(p)) return W(q) - 1;
  // Small weights are shifted up to 22 bits and the result is shifted back at the end. By this
  // point q's weight is not above p's, so the same shift cannot overflow it.
  const int s = std::max(0, kScaledWeightBits - BitCount(W(p)));
  MapperVertex ps = p;
  MapperVertex qs = q;
  ps.w = Wrap(W(p) << s);
  qs.w = Wrap(W(q) << s);
  const Fixed r = DepthSlope(ps, qs);
  if (r == 0) return W(q) - 1;
  // (sqrt(w) - sqrt(r))^2: where linear interpolation from p strays
  // BandTolerance pixels from the perspective-correct value.
  const std::uint32_t c = W(ps) + static_cast<std::uint32_t>(r) -
                          2u * static_cast<std::uint32_t>(FixedSqrtTable(FixedMul(ps.w, r)));
  // With scaled w = 32.0 and r = 2.0, the root of 64.0 is 8.0 and c = 32 + 2 - 16 = 18.0. A c not
  // below w would not advance at all, so it counts as no cut.
  if (W(ps) <= c) return W(q) - 1;
  return c >> s;
}

// Walks down both sides of the polygon from the nearest vertices, F to f forward and B to b
// backward, and tests the two edges over the same range of weight. For weights 9, 7, 3, 5 the
// first round reaches down to 7; if no cut falls above that, the forward side moves on and the
// second round reaches down to 5. Equal weights throughout give no cut.
BandCut EdgeBandCut(const MapperVertex* v, std::int32_t n) {
  if (n <= 2) return {};
  const auto next = [n](std::int32_t i) { return i + 1 == n ? 0 : i + 1; };
  const auto previous = [n](std::int32_t i) { return i == 0 ? n - 1 : i - 1; };
  std::int32_t start = 0;
  std::uint32_t wmin = W(v[0]);
  for (std::int32_t i = 1; i < n; ++i) {
    if (W(v[i]) > W(v[start])) start = i;
    wmin = std::min(wmin, W(v[i]));
  }
  const std::uint32_t wmax = W(v[start]);
  if (wmax == wmin) return {};
  // Caps the cut so that the band spans at least MinimumBandDepth. When the nearest weight is no
  // larger than that, the cap drops below the least weight instead.
  const std::uint32_t limit = wmax > MinimumBandDepth ? wmax - MinimumBandDepth : wmin - 1;
  std::int32_t F = start;
  std::int32_t f = next(F);
  while (W(v[f]) == wmax) F = f, f = next(f);
  std::int32_t B = start;
  std::int32_t b = previous(B);
  while (W(v[b]) == wmax) B = b, b = previous(b);
  // Each round moves one chain on by at least one vertex.
  for (std::int32_t round = 0; round < n; ++round) {
    std::uint32_t level;
    std::uint32_t c1;
    std::uint32_t c2;
    Fixed t = 0;
    // The side whose next vertex is nearer sets the level. The other side's edge is shortened to
    // the same weight, so that both estimates cover the same stretch.
    if (W(v[f]) >= W(v[b])) {
      level = W(v[f]);
      c1 = NextBandDepth(v[F], v[f]);
      c2 = NextBandDepth(v[B], PointAtDepth(level, v[B], v[b], &t));
    } else {
      level = W(v[b]);
      c2 = NextBandDepth(v[B], v[b]);
      c1 = NextBandDepth(v[F], PointAtDepth(level, v[F], v[f], &t));
    }
    // The higher weight is the stricter limit of the two sides. The comparison is signed, so a
    // W(q) - 1 that wrapped from zero to -1 ranks low here, not high.
    std::uint32_t cut = Wrap(c1) >= Wrap(c2) ? c1 : c2;
    cut = std::min(cut, limit);
    // A cut at or below the level lies past the stretch tested, so the next edge has to be
    // examined first.
    if (cut > level) return {true, cut, start};
    if (W(v[f]) == wmin && W(v[b]) == wmin) return {};
    // Moves on the side that set the level, and past further vertices of equal weight, which add
    // no depth to test.
    if (W(v[f]) >= W(v[b])) {
      F = f, f = next(f);
      while (W(v[f]) == W(v[F]) && f != start) F = f, f = next(f);
    } else {
      B = b, b = previous(b);
      while (W(v[b]) == W(v[B]) && b != start) B = b, b = previous(b);
    }
  }
  return {};
}

// Just the distance between the near and far lines matters here, as DepthSlope takes magnitudes.
// The cut leaves at least MinimumBandDepth in the band and counts as found if it stays above the
// farthest weight.
BandCut LineBandCut(const DepthLineInfo& info) {
  const MapperVertex p{info.farLineX, 0, Wrap(info.wNear)};
  const MapperVertex q{info.nearLineX, 0, Wrap(info.wFar)};
  const std::uint32_t cut = std::min(NextBandDepth(p, q), info.wNear - MinimumBandDepth);
  return {cut > info.wFar, cut, info.nearIndex};
}

// Chooses how wide a strip to take off the right side, by asking NextBandDepth how far the weight
// may change along a horizontal line and turning that change into pixels.
BandCut StripCut(const DepthLineInfo& info) {
  if (fixed_detail::Magnitude(info.slope) < kFlatSlope) return {};
  const Fixed lineDistance = Sub(info.nearLineY, info.farLineY);
  const Fixed width = Sub(info.right, info.left);
  // The share of the near-to-far range that a horizontal line crosses over the polygon's width.
  // Width 100, slope 0.5 and a line distance of 100 give 0.5; a line distance of 25 gives 2.
  const Fixed ratio = Abs(FixedDiv(FixedMul(width, info.slope), lineDistance));
  Fixed offset;
  if (ratio > FixedOne) {
    // Above 1 the full range is crossed within less than the width: a line distance of 25 at slope
    // 0.5 takes 50 pixels, and the strip is measured against those.
    const Fixed dist = Abs(FixedDiv(lineDistance, info.slope));
    const std::uint32_t c = NextBandDepth({dist, 0, Wrap(info.wNear)}, {0, 0, Wrap(info.wFar)});
    // The weight may fall all the way to the far end in one linear pass, so no strip is needed.
    if (c <= info.wFar) return {};
    const Fixed t = FixedDiv(WeightDifference(info.wNear, c), WeightDifference(info.wNear, info.wFar));
    offset = FixedMul(t, dist);
  } else {
    // Here the width covers just part of the range. That part is placed at the far end, where the
    // same change in weight is larger in proportion and calls for narrower strips.
    const Fixed rise = FixedMul(WeightDifference(info.wNear, info.wFar), ratio);
    const std::uint32_t upper = info.wFar + static_cast<std::uint32_t>(rise);
    const std::uint32_t c = NextBandDepth({width, 0, Wrap(upper)}, {0, 0, Wrap(info.wFar)});
    if (c <= info.wFar) return {};
    const Fixed t = FixedDiv(WeightDifference(upper, c), rise);
    offset = FixedMul(t, width);
  }
  const std::int32_t whole = offset >> 16;
  if (whole >= MinimumBandPixels || whole <= -MinimumBandPixels)
    return {true, static_cast<std::uint32_t>(Sub(info.right, offset)), info.rightIndex};
  // Narrower strips are widened to MinimumBandPixels; if the cut then falls outside the polygon,
  // the rest is filled without another strip.
  offset = whole < 0 ? -MinimumBandPixels * FixedOne : MinimumBandPixels * FixedOne;
  const Fixed cut = Sub(info.right, offset);
  return {info.left < cut && cut < info.right, static_cast<std::uint32_t>(cut), info.rightIndex};
}

// Clips the polygon, then fills it with one affine pass at constant depth or through the two
// levels of bands otherwise. Returns 1 when the clipper does not report kClipKept, and 0 in all
// other cases, including a failed growth.
std::int16_t MapTexturedPolygon(Q_Offscreen& port, const PoolPair* texCoords, const MapperVertex* vertices,
                                std::int32_t n, const Region& region, const TextureParams& params) {
  if (n <= 2) return 0;
  std::int32_t room = n + region.CornerCount() + kCutVertices;
  if (!GrowMapperBuffers(room)) return 0;
  const MapperVertex* clipped = nullptr;
  const PoolPair* clippedTex = nullptr;
  std::int32_t count = 0;
  if (ClipTexturedPolygonToRegion(region, vertices, texCoords, n, &clipped, &clippedTex, &count, 0) != kClipKept)
    return 1;
  if (count + kCutVertices > room) {
    room = count + kCutVertices;
    if (!GrowMapperBuffers(room)) return 0;
  }
  // The flips rewrite the coordinates: a copy keeps the clipper's own.
  PoolPair* coords = PoolBuffer<PoolPair>(kFirstTexPool);
  std::copy(clippedTex, clippedTex + count, coords);
  TextureMapping mapping;
  SetUpTextureMapping(params, port, coords, count, &mapping);
  // Leaves before the rows are locked, so there is no lock to undo.
  if (mapping.spanRoutine == nullptr) return 0;
  mapping.rows = params.image->LockRows();
  if (mapping.rows != nullptr) {
    const Work work{&mapping, kPoolFactor * room, kSplitFactor * room};
    // Without a change of weight, affine filling is already exact, and there is no depth direction
    // to measure.
    if (IsConstantDepth(clipped, count)) {
      PoolPair* points = PoolBuffer<PoolPair>(kFirstTexPool);
      CopyPoints(clipped, count, points);
      FillAffineTexturedPolygon(mapping, coords, points, count);
    } else {
      // The order matters: the direction sets both line globals, the minimum band is measured with
      // them, and the filling reads all three.
      DepthLineVertical = ConstantDepthDirection(clipped, count);
      ComputeMinimumBand(clipped, count);
      FillPerspectivePolygon(work, coords, clipped, count);
    }
  }
  params.image->UnlockRows();
  return 0;
}

// Builds the mapper's vertices from whole screen coordinates and the reciprocal stored with each
// vertex, which serves as the weight. Both texCoords and vertexAttributes must hold at least as
// many entries as screenPoints; this overload does not check it. A result of 0 does not tell a
// drawn polygon from a skipped one.
std::int16_t DrawPerspectiveTexturedPolygon(Q_Offscreen& port, const PoolPair* texCoords,
                                            std::span<const ScreenPoint> screenPoints,
                                            const VertexAttributes* vertexAttributes, const Region& region,
                                            const TextureParams& params) {
  if (region.empty != 0) return 0;
  const auto n = static_cast<std::int32_t>(screenPoints.size());
  if (n <= 2) return 0;
  // The count every buffer is grown to; one the pools cannot count is not
  // drawn, and nothing grows for it.
  const std::int32_t room = n + region.CornerCount() + kCutVertices;
  if (room > std::numeric_limits<std::int16_t>::max()) return 0;
  // The scratch buffer is separate from the pools, so the growth in GrowMapperBuffers does not
  // move these vertices. Null also covers pools that were not made yet.
  auto* vertices = static_cast<MapperVertex*>(GrowScratchBuffer(room));
  if (vertices == nullptr) return 0;
  for (std::int32_t i = 0; i < n; ++i)
    vertices[i] = {wrapping::WholeFixed(screenPoints[static_cast<std::size_t>(i)].x),
                   wrapping::WholeFixed(screenPoints[static_cast<std::size_t>(i)].y), Wrap(vertexAttributes[i].reciprocal)};
  const std::int16_t result = MapTexturedPolygon(port, texCoords, vertices, n, region, params);
  OffscreenMakeCurrent(port);
  return result;
}

std::int16_t DrawPerspectiveTexturedPolygon(Q_Offscreen& port, DynamicArray& texCoords, DynamicArray& screenPoints,
                                            DynamicArray& vertexAttributes, const Region& region,
                                            const TextureParams& params) {
  const std::int32_t n = screenPoints.ArrayCount();
  // Tested before anything is locked, so this exit has nothing to unlock. The points set the
  // count; surplus entries in the other two arrays are ignored.
  if (texCoords.ArrayCount() < n || vertexAttributes.ArrayCount() < n) return 0;
  const auto* points = static_cast<const ScreenPoint*>(screenPoints.ArrayLock());
  const auto* attributes = static_cast<const VertexAttributes*>(vertexAttributes.ArrayLock());
  const auto* coords = static_cast<const PoolPair*>(texCoords.ArrayLock());
  const std::int16_t result = DrawPerspectiveTexturedPolygon(
      port, coords, std::span<const ScreenPoint>(points, static_cast<std::size_t>(n)), attributes, region, params);
  texCoords.ArrayUnlock();
  vertexAttributes.ArrayUnlock();
  screenPoints.ArrayUnlock();
  return result;
}

}  // namespace qc
