// Region: the clip shape through which the walk view draws its polygons.
// Unbounded (clips nothing) or one convex polygon in port pixels, kept either
// as horizontal chords (drawing through GDI rebuilds the outline from them)
// or as Fixed corners with one edge equation each (the Fixed clippers and the
// direct rasterizers work from those). A frame chooses the form of its
// first Region from the port it draws into; every Region made from another
// takes that one's form.
#pragma once

#include <cstdint>

#include "framework/dynamic_array.h"
#include "framework/fixed.h"

namespace qc {

class GraphicsPort;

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

// The `direct` of a chord-form Region: it is drawn through GDI.
inline constexpr std::int16_t kChordForm = 0;

// The form of the Regions of a frame drawn into `port`. The direct
// rasterizers write the back buffer's bits only, so the edge form (the back
// buffer's direct-draw flag) is for the back buffer alone, and only while it
// is drawn directly (its bits were found and its pixel format has
// rasterizers) and the flash switch is on. Any other port (the printed page)
// and no port at all take kChordForm.
std::int16_t RegionFormForPort(const GraphicsPort* port);

// Makes the Region unbounded with an empty chord array, in `form`:
// kChordForm, RegionFormForPort's answer or another Region's `direct`.
// 0, or kArrayOutOfMemory when the chord array could not be made: such a
// Region must be freed, it is no Region.
[[nodiscard]] std::int16_t InitRegion(Region* region, std::int16_t form);

// Releases the Region with its arrays; also one that was never initialised.
// Null does nothing.
void FreeRegion(Region* region);

}  // namespace qc
