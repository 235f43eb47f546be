// Region: the clip shape through which the walk view draws its polygons.
// Unbounded (clips nothing) or one convex polygon in port pixels, kept either
// as horizontal chords (drawing through GDI rebuilds the outline from them)
// or as Fixed corners with one edge equation each (the Fixed clippers and the
// direct rasterizers work from those). The form is chosen once, by InitRegion.
#pragma once

#include <cstdint>

#include "framework/dynamic_array.h"
#include "framework/fixed.h"

namespace qc {

// One horizontal chord of a chord-form Region; y0 == y1 and x0 <= x1. A
// corner flag is 1 when that end is a corner of the polygon.
struct RegionChord {
  std::int16_t x0;
  std::int16_t y0;
  std::int16_t x1;
  std::int16_t y1;
  std::int16_t leftCorner;
  std::int16_t rightCorner;
  friend constexpr bool operator==(const RegionChord&, const RegionChord&) = default;
};

// a·x + b·y + c: negative inside the edge, zero on it, positive outside.
struct LineEquation {
  Fixed a;
  Fixed b;
  Fixed c;
  friend constexpr bool operator==(const LineEquation&, const LineEquation&) = default;
};

inline constexpr std::int16_t kChordBoundLow = -32000;
inline constexpr std::int16_t kChordBoundHigh = 32000;

// The array's elements are the RegionChords, in order of decreasing y.
// Made with `new (std::nothrow) Region` (zero-filled from the memory pool)
// and InitRegion, released with FreeRegion.
class Region : public DynamicArray {
 public:
  RegionChord* Chords() { return static_cast<RegionChord*>(ArrayData()); }
  const RegionChord* Chords() const { return static_cast<const RegionChord*>(ArrayData()); }
  std::int32_t ChordCount() const { return ArrayCount(); }

  // Edge form: the corners and the edge equations, parallel; equation i is
  // that of the edge from corner i - 1 to corner i (0: from the last corner).
  std::int32_t CornerCount() const { return vertices == nullptr ? 0 : vertices->ArrayCount(); }
  const FixedPoint* Corners() const {
    return vertices == nullptr ? nullptr : static_cast<const FixedPoint*>(vertices->ArrayData());
  }
  const LineEquation* EdgeLines() const {
    return edgeLines == nullptr ? nullptr : static_cast<const LineEquation*>(edgeLines->ArrayData());
  }

  std::int16_t bounded = 0;  // 0: the whole plane
  std::int16_t direct = 0;   // non-zero: edge form
  // Chord form: the polygon's box; chordMaxY is the first chord's y,
  // chordMinY the last one's.
  std::int16_t chordMinX = 0;
  std::int16_t chordMaxY = 0;
  std::int16_t chordMaxX = 0;
  std::int16_t chordMinY = 0;
  // Edge form: both arrays stay locked from when they are filled until
  // FreeRegion, so their data may be addressed directly.
  DynamicArray* vertices = nullptr;  // FixedPoint
  std::int16_t empty = 0;      // clipping left nothing to see
  DynamicArray* edgeLines = nullptr;  // LineEquation
  Fixed minY = 0;
  Fixed maxY = 0;
  Fixed minX = 0;
  Fixed maxX = 0;
  // Two y values, then two x values, on which a direct rasterizer leaves an
  // edge unframed; copied from the parent, zero otherwise.
  Fixed unframedLines[4] = {};
};

// Set while a print job runs: Regions made meanwhile keep the chord form,
// so that printed walk views go through GDI. Printing keeps it up to date.
extern std::int16_t gPrintJobRunning;

// Non-zero when a Region initialised now takes the edge form: the back
// buffer exists and is drawn directly (its bits were found and its pixel
// format has rasterizers), the flash switch is on and no print job runs.
std::int16_t RegionEdgeFormChosen();

// Chooses the form and makes the Region unbounded with an empty chord array.
// 0, or kArrayOutOfMemory when the chord array could not be made: such a
// Region must be freed, it is no Region.
[[nodiscard]] std::int16_t InitRegion(Region* region);

// Releases the Region with its arrays; also one that was never initialised.
// Null does nothing.
void FreeRegion(Region* region);

}  // namespace qc
