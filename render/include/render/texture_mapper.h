// The perspective texture mapper: a textured polygon given in screen points
// with a weight w (the reciprocal of its depth) and a texture coordinate per
// vertex is clipped to a Region and drawn straight into the back buffer's
// bits. Texture coordinates are exact only at vertices and cuts; between them
// the affine filler interpolates linearly, so the polygon is cut into bands
// along lines of constant depth, each thin enough that the linear error
// stays within about a pixel.
//
// Works in the renderer's scratch pools; not reentrant.
#pragma once

#include <cstdint>
#include <span>

#include "framework/dynamic_array.h"
#include "framework/fixed.h"
#include "framework/short_types.h"
#include "render/region.h"
#include "render/render_pools.h"
#include "render/texture_spans.h"
#include "render/vertex_attributes.h"

namespace qc {

class Q_Offscreen;

// The affine error allowed per band, in pixels, and the least band
// thickness.
inline constexpr Fixed BandTolerance = FixedOne;
inline constexpr std::int32_t MinimumBandPixels = 4;

// `texCoords` PoolPair (u, v), `screenPoints` ScreenPoint and
// `vertexAttributes` VertexAttributes (only the reciprocal is read), all of
// the same count. The texture's pixels must be locked and its shade tables
// valid. 1 when clipping left nothing; else 0, also for an empty Region,
// fewer than three points and a polygon the scratch memory cannot hold.
std::int16_t DrawPerspectiveTexturedPolygon(Q_Offscreen& port, DynamicArray& texCoords, DynamicArray& screenPoints,
                                            DynamicArray& vertexAttributes, const Region& region,
                                            const TextureParams& params);

// The same for n points with their records and coordinates in plain arrays.
std::int16_t DrawPerspectiveTexturedPolygon(Q_Offscreen& port, const PoolPair* texCoords,
                                            std::span<const ScreenPoint> screenPoints,
                                            const VertexAttributes* vertexAttributes, const Region& region,
                                            const TextureParams& params);

// Clipping, set-up, the choice between one affine pass and the depth bands,
// and the filling. 1 when clipping left nothing, else 0.
std::int16_t MapTexturedPolygon(Q_Offscreen& port, const PoolPair* texCoords, const MapperVertex* vertices,
                                std::int32_t n, const Region& region, const TextureParams& params);

// Fills the screen polygon of n points (x in a, y in b, 16.16 pixels) with
// linearly interpolated texture coordinates; rows from the rounded top y to
// the rounded bottom y, spans from the truncated left x + 1/2 to the
// truncated right x + 1/2. 0 when nothing was set up, else 1.
std::int16_t FillAffineTexturedPolygon(const TextureMapping& mapping, const PoolPair* texCoords,
                                       const PoolPair* points, std::int32_t n);

// The band machinery, visible for its tests.

// Per polygon: the direction of its lines of constant depth (1 nearer
// vertical), their slope (dx/dy when vertical, dy/dx otherwise) and the least
// band thickness measured in w.
extern std::int16_t DepthLineVertical;
extern Fixed DepthLineSlope;
extern std::uint32_t MinimumBandDepth;

struct DepthLineInfo {
  Fixed slope = 0;
  std::int16_t vertical = 0;
  std::int32_t nearIndex = 0;  // first vertex of greatest w
  std::int32_t farIndex = 0;   // first vertex of least w
  std::int32_t rightIndex = 0;  // first vertex of greatest x
  std::uint32_t wNear = 0;
  std::uint32_t wFar = 0;
  // Vertical lines: where those through the nearest and the farthest vertex
  // cross y = top.
  Fixed top = 0;
  Fixed nearLineX = 0;
  Fixed farLineX = 0;
  // Horizontal lines: where they cross x = left.
  Fixed left = 0;
  Fixed right = 0;
  Fixed nearLineY = 0;
  Fixed farLineY = 0;
};

bool IsConstantDepth(const MapperVertex* vertices, std::int32_t n);
// Sets DepthLineSlope; 1 when the lines of constant depth are nearer vertical.
std::int16_t ConstantDepthDirection(const MapperVertex* vertices, std::int32_t n);
// Sets MinimumBandDepth from the whole polygon's depth lines.
void ComputeMinimumBand(const MapperVertex* vertices, std::int32_t n);
DepthLineInfo MeasureDepthLines(const MapperVertex* vertices, std::int32_t n);
Fixed DepthSlope(const MapperVertex& p, const MapperVertex& q);
// The w of the next cut along the edge from p towards q: where the largest
// deviation of linear from perspective interpolation reaches BandTolerance.
std::uint32_t NextBandDepth(const MapperVertex& p, const MapperVertex& q);

struct BandCut {
  bool found = false;
  std::uint32_t cut = 0;     // a weight, or an x for a strip
  std::int32_t start = 0;  // the nearest vertex
};
BandCut EdgeBandCut(const MapperVertex* vertices, std::int32_t n);
BandCut LineBandCut(const DepthLineInfo& info);
// The cut's x in `cut` (as the bits of a Fixed).
BandCut StripCut(const DepthLineInfo& info);

// Per trapezoid: for u and for v, the gradient at the first scanline, its
// change per scanline and the shift that undoes the scaling of both.
struct SpanGradients {
  Fixed gU = 0;
  Fixed dgU = 0;
  std::int16_t sU = 0;
  Fixed gV = 0;
  Fixed dgV = 0;
  std::int16_t sV = 0;
};
struct TrapezoidEdges {
  Fixed xA, dxA, xB, dxB;  // left and right x with their steps per scanline
  Fixed uA, duA, uB, duB;
  Fixed vA, dvA, vB, dvB;
};
SpanGradients BandSpanGradients(std::int32_t h, const TrapezoidEdges& e, bool constantGradient);

}  // namespace qc
