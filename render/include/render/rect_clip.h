// Clipping to a rectangle in whole pixels, for the editors' drawing: a
// polygon of 32-bit points into view coordinates for the drawing entries,
// and a segment in place.
#pragma once

#include <cstdint>
#include <span>

#include "framework/short_types.h"

namespace qc {

// The polygon of the points less `offset` (port pixels, y down) clipped to
// the rectangle, as view points (relative to the current pane's centre, y
// up) in the module's result array. Empty when nothing remains or the work
// arrays could not grow.
std::span<const ScreenPoint> ClipPolygonToRectCore(std::span<const LongPoint> points, const ScreenRect& rect,
                                                   LongPoint offset);
// The same for the points picked by the index list.
std::span<const ScreenPoint> ClipPolygonToRect(std::span<const LongPoint> points,
                                               std::span<const std::int16_t> indices, const ScreenRect& rect,
                                               LongPoint offset);

// Clips both ends into the rectangle, keeping their order. 1 when a segment
// remains, 0 when it misses or shrinks to a point.
[[nodiscard]] std::int16_t ClipSegmentToRectInt(LongPoint* first, LongPoint* second, const ScreenRect& rect);

}  // namespace qc
