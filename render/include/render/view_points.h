// The drawing module's point converters: view points (relative to the
// current pane's centre, y up) become port pixels (y down). The droppers
// lose repeated points and a closing repeat. Outputs live in the module's
// scratch arrays until the next conversion; a conversion whose output could
// not grow gives an empty answer and leaves the arrays as they were.
#pragma once

#include <cstdint>
#include <span>

#include "framework/short_types.h"
#include "render/render_pools.h"
#include "render/vertex_attributes.h"

namespace qc {

// The current pane's centre, which panes publish while one is current; no
// hook, or a hook that answers false, means no pane: (0, 0).
using CurrentPaneCentreHook = bool (*)(ScreenPoint* centre);
void SetCurrentPaneCentreHook(CurrentPaneCentreHook hook);
ScreenPoint CurrentPaneCentre();

// The view point (x, y) as a port point (x + cx, cy - y).
ScreenPoint ViewToPort(ScreenPoint view, ScreenPoint centre);

// Non-zero `reverse` reverses; repeats are kept.
std::span<const ScreenPoint> CopyPointsToScratch(std::span<const ScreenPoint> points, std::int16_t reverse);

// Non-zero `forward` keeps the input order, else it is reversed.
std::span<const ScreenPoint> ScreenPointsFromArray(std::span<const ScreenPoint> viewPoints, std::int16_t forward);
std::span<const ScreenPoint> ScreenPointsFromIndices(std::span<const ScreenPoint> viewPoints,
                                                     std::span<const std::int16_t> indices, std::int16_t forward);

// The converters with attributes: beside each kept point its projection
// record and its (u, v) with v turned to (h - 1) - v for a texture h rows
// high. Only the points are counted: the records and pairs of dropped
// points are overwritten by the next kept ones.
struct AttributedPoints {
  std::span<const ScreenPoint> points;
  const VertexAttributes* attributes = nullptr;
  const PoolPair* texCoords = nullptr;
};
AttributedPoints ScreenPointsWithAttributes(std::span<const ScreenPoint> viewPoints,
                                            const VertexAttributes* attributes, const PoolPair* texCoords,
                                            std::int16_t textureHeight, std::int16_t forward);
// Point and record by index, (u, v) by position in the list.
AttributedPoints IndexedScreenPointsWithAttributes(std::span<const ScreenPoint> viewPoints,
                                                   const VertexAttributes* attributes, const PoolPair* texCoords,
                                                   std::span<const std::int16_t> indices,
                                                   std::int16_t textureHeight, std::int16_t forward);

// v turned to (h - 1) - v; non-zero `reverse` reverses; nothing dropped.
std::span<const PoolPair> TexCoordsToScratch(std::span<const PoolPair> texCoords, std::int16_t textureHeight,
                                             std::int16_t reverse);

}  // namespace qc
