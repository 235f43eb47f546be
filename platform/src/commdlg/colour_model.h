// Hue, saturation and luminance on the colour chooser's scales: hue 0..239,
// saturation and luminance 0..240.
#pragma once

#include "w16/types.h"

namespace w16::detail {

struct Hsl {
  int hue = 0;
  int sat = 0;
  int lum = 0;
  bool operator==(const Hsl&) const = default;
};

inline constexpr int kHueRange = 240;  // hues 0..239 wrap around
inline constexpr int kHslMax = 240;    // saturation and luminance

Hsl ToHsl(COLORREF rgb);
// Values out of range are clamped (the hue wraps).
COLORREF FromHsl(Hsl hsl);

}  // namespace w16::detail
