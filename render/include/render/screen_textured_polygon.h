// A textured polygon given in integer screen points, its texture coordinates
// interpolated linearly on the screen (exact for faces seen flat, as in the
// surface editor), drawn straight into a port's bits inside its clip
// rectangle through the same span routines as the perspective mapper.
#pragma once

#include <cstdint>
#include <span>

#include "framework/dynamic_array.h"
#include "render/texture_spans.h"

namespace qc {

class Q_Offscreen;

// `screenPoints` ScreenPoint and `texCoords` PoolPair (u, v in 16.16 texels),
// one per point, the points clockwise on the screen. The texture's pixels
// must be accessible. 0 when nothing was set up: fewer than three points,
// fewer coordinates than points, a depth without span routines, a polygon
// left or right of the clip rectangle or without height; else 1. Both
// arrays and the texture's row table are released on every exit.
std::int16_t FillTexturedPolygon(const TextureParams& params, Q_Offscreen& port, DynamicArray& texCoords,
                                 DynamicArray& screenPoints);
// The same from the point converters' scratch output, which needs no lock.
std::int16_t FillTexturedPolygon(const TextureParams& params, Q_Offscreen& port, std::span<const PoolPair> texCoords,
                                 std::span<const ScreenPoint> screenPoints);

}  // namespace qc
