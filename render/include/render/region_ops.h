// Making Regions from the port rectangle and from screen polygons narrowed
// by a parent Region, and turning a chord-form Region back into an outline.
//
// Screen polygons are convex and run clockwise on the screen (y down). A
// parent is never changed or freed; a returned Region belongs to the caller,
// who frees it with FreeRegion. No Region comes back when the result would
// be empty or the memory pool refused.
#pragma once

#include <cstdint>
#include <span>

#include "framework/short_types.h"
#include "render/region.h"

namespace qc {

// Clipping a polygon into an edge-form Region rejects it unless it reaches
// this many pixels into the parent's box on every side, and a Region this
// many pixels wide or high, or less, is empty.
inline constexpr std::int16_t kRegionMarginPixels = 4;

// Only for an unbounded parent (a bounded one gives no Region).
Region* RegionFromRect(const Region* parent, const ScreenRect& rect);

Region* RegionFromPolygon(const Region* parent, std::span<const ScreenPoint> polygon);

// Replaces the Region's chords by those of the polygon and returns it; null
// when the chord array could not grow (it is then as it was).
Region* SetRegionChords(Region* region, std::span<const ScreenPoint> polygon);

// The intersection of the parent with the chord-form Region `b`, or null; `b`
// is always consumed (returned itself when the parent is unbounded, else
// freed).
Region* IntersectRegions(const Region* parent, Region* b);

// Appends to `result` the chords of one band of an intersection: `a`, `c` are
// the parent's chords at the band's first (larger) and second y, `b`, `d`
// those of the other Region at the same levels. 0, or kArrayOutOfMemory.
[[nodiscard]] std::int16_t IntersectRegionBands(const RegionChord& a, const RegionChord& c, const RegionChord& b,
                                  const RegionChord& d, Region* result);

// Where the line through p0 and p1 meets the line through q0 and q1; p1 for
// parallel lines.
ScreenPoint IntersectLines(ScreenPoint p1, ScreenPoint p0, ScreenPoint q0, ScreenPoint q1);

// Fills the new Region's edge form with the polygon narrowed by the parent,
// or sets its `empty`.
void ClipPolygonAgainstRegion(const Region& parent, Region* made, std::span<const ScreenPoint> polygon);

// Whether the two Regions are the same polygon: the same chords, or the
// same unframed lines and corners that lie within `tolerance` of each other
// on both axes, from whichever corner each list starts at.
bool RegionsCoincide(const Region& a, const Region& b, Fixed tolerance);

// Rebuilds the chord-form Region's outline, closed, into the drawing
// module's outline array (RegionOutline). 0, or -1 when the array could not
// grow (it is then as it was).
[[nodiscard]] std::int16_t RegionOutlineToScratch(const Region& region);
std::span<const ScreenPoint> RegionOutline();

}  // namespace qc
