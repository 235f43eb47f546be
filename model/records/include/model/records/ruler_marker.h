// A marker on a ruler of the editing windows: a guide, the ruler's origin or
// a span with two ends, along one model axis. The document keeps its guide
// markers with its preferences; the rulers that show and drag them belong to
// the editors.
#pragma once

#include <cstdint>

#include "framework/fixed.h"
#include "framework/rgb_color.h"
#include "framework/streamable.h"

namespace qc {

inline constexpr std::int16_t kMarkerGuide = 1;
inline constexpr std::int16_t kMarkerOrigin = 2;
inline constexpr std::int16_t kMarkerSpan = 3;

class RulerMarker : public Streamable {
 public:
  // StreamRulerMarker.
  [[nodiscard]] std::int16_t Transfer(Stream& stream) override;

  Fixed position = 0;        // model units along the ruler's axis
  Fixed secondPosition = 0;  // the far end of a span
  RGBColor color{0, 0, 0};
  std::int16_t kind = kMarkerGuide;
  std::int16_t axis = 0;  // the low byte: 1 x, 2 y, 3 z
};

// The position (typed 101), the 16-bit axis word and the colour (typed 110):
// the second position and the kind stay out. 0 or the first failure, the
// values after it not moved.
[[nodiscard]] std::int16_t StreamRulerMarker(RulerMarker& marker, Stream& stream);

inline Fixed RulerMarkerPosition(const RulerMarker& marker) { return marker.position; }
inline void SetRulerMarkerPosition(RulerMarker& marker, Fixed value) { marker.position = value; }
inline Fixed RulerMarkerSecondPosition(const RulerMarker& marker) { return marker.secondPosition; }
inline void SetRulerMarkerSecondPosition(RulerMarker& marker, Fixed value) { marker.secondPosition = value; }
inline std::int16_t RulerMarkerKind(const RulerMarker& marker) { return marker.kind; }
inline void RulerMarkerSetKind(RulerMarker& marker, std::int16_t kind) { marker.kind = kind; }
inline std::int16_t RulerMarkerAxis(const RulerMarker& marker) { return marker.axis; }
inline void RulerMarkerSetAxis(RulerMarker& marker, std::int16_t axis) { marker.axis = axis; }
inline RGBColor RulerMarkerColor(const RulerMarker& marker) { return marker.color; }
inline void SetRulerMarkerColor(RulerMarker& marker, RGBColor color) { marker.color = color; }
inline void RulerMarkerFree(RulerMarker* marker) { delete marker; }

}  // namespace qc
