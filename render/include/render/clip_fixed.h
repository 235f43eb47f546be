// Clipping in port pixels held as Fixed against the edge form of a Region:
// each edge of the Region's convex polygon is a half-plane, and polygons and
// segments are clipped against the edges one after another.
//
// The polygon clippers work in the drawing module's scratch arrays
// (InitRegionModule): their results stay valid only until the next clip.
#pragma once

#include <cstdint>

#include "framework/fixed.h"
#include "framework/short_types.h"
#include "render/region.h"
#include "render/render_pools.h"

namespace qc {

// Results of the clippers.
inline constexpr std::int16_t kClipKept = 0;
inline constexpr std::int16_t kClipNothing = -1;
// Only ClipPolygonAgainstEdge: the output did not have room (a polygon that
// is not convex can gain more points in one pass than it has edges).
inline constexpr std::int16_t kClipNoRoom = -2;

// The edge from (x0, y0) to (x1, y1), inside to its right on the screen (y
// down), so that the corners of a clockwise polygon give negative values
// inside. a and b are scaled so that the larger magnitude lies in 0.5 ..
// just under 1.0; two equal points give a = b = 0.
void LineEquationFromPoints(Fixed x0, Fixed y0, Fixed x1, Fixed y1, LineEquation* out);

// One edge of a Region: its equation and the corner at its end (which lies on
// it) for the exact coordinate of a horizontal or vertical edge.
struct ClipEdge {
  LineEquation line;
  FixedPoint corner;
};
ClipEdge RegionClipEdge(const Region& region, std::int32_t index);

// One pass against one edge. Points on the line are kept without a crossing.
// kClipKept with *outCount set, kClipNothing when fewer than 3 points remain,
// kClipNoRoom when more than `outCapacity` points would be written.
[[nodiscard]] std::int16_t ClipPolygonAgainstEdge(const FixedPoint* in, std::int32_t count, const ClipEdge& edge,
                                    FixedPoint* out, std::int32_t outCapacity, std::int32_t* outCount);

// Clips a polygon of port pixels to the Region's edge form. Rejected at once
// unless the polygon's box overlaps the Region's box by more than `margin`
// pixels on every side. *out points into the module's work arrays.
[[nodiscard]] std::int16_t ClipPolygonToRegion(const Region& region, const ScreenPoint* points, std::int32_t count,
                                 const FixedPoint** out, std::int32_t* outCount, std::int16_t margin);

// The segment clipped to the rectangle shrunk by a quarter pixel; the caller
// orders the ends so that y0 <= y1. 0 when the first end then lies inside,
// else -1.
[[nodiscard]] std::int16_t ClipSegmentToRect(const ScreenRect& rect, Fixed* x0, Fixed* y0, Fixed* x1, Fixed* y1);

// The segment clipped to the Region's edges, ends moved in place. 0, or -1
// when nothing remains (an empty Region keeps nothing).
[[nodiscard]] std::int16_t ClipSegmentToRegion(const Region& region, FixedPoint* p0, FixedPoint* p1);

// As ClipPolygonToRegion for mapper vertices carrying (u, v) pairs; new
// vertices get perspective-correct pairs. The results point into the
// module's work arrays.
[[nodiscard]] std::int16_t ClipTexturedPolygonToRegion(const Region& region, const MapperVertex* vertices, const PoolPair* pairs,
                                         std::int32_t count, const MapperVertex** outVertices,
                                         const PoolPair** outPairs, std::int32_t* outCount, std::int16_t margin);

[[nodiscard]] std::int16_t ClipTexturedPolygonAgainstEdge(const MapperVertex* vertices, const PoolPair* pairs, std::int32_t count,
                                            const ClipEdge& edge, MapperVertex* outVertices, PoolPair* outPairs,
                                            std::int32_t outCapacity, std::int32_t* outCount);

// The (u, v) of vertex m, which lies at t from vertex a towards vertex b on a
// screen edge along which w varies linearly: ((1 - t)·uA·wA + t·uB·wB) / wm.
void InterpolateTexCoords(const MapperVertex& a, const PoolPair& pairA, const MapperVertex& b,
                          const PoolPair& pairB, Fixed t, const MapperVertex& m, PoolPair* out);

}  // namespace qc
