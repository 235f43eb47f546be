/*
 * Converts between RGB colours and the chooser's integer scales, working in fractions of 1 and
 * rounding only at the end, so a colour sent through both directions can come back slightly
 * changed.
 */
#include "commdlg/colour_model.h"

#include <algorithm>
#include <cmath>

namespace w16::detail {

// 0x008000 has hi 0.502 and lo 0, which gives luminance 60, saturation 240 and h = 2, so hue 80.
Hsl ToHsl(COLORREF rgb) {
  double r = GetRValue(rgb) / 255.0, g = GetGValue(rgb) / 255.0, b = GetBValue(rgb) / 255.0;
  double hi = std::max({r, g, b}), lo = std::min({r, g, b});
  double l = (hi + lo) / 2;
  Hsl out;
  out.lum = static_cast<int>(std::lround(l * kHslMax));
  if (hi == lo) {
    out.hue = 160;  // greys sit at the hue the chooser shows them at
    return out;
  }
  double d = hi - lo;
  double s = l <= 0.5 ? d / (hi + lo) : d / (2 - hi - lo);
  double h = hi == r ? (g - b) / d : hi == g ? 2 + (b - r) / d : 4 + (r - g) / d;  // sixths of the circle
  if (h < 0) h += 6;
  out.sat = static_cast<int>(std::lround(s * kHslMax));
  // A hue just short of the full circle rounds to 240, which the remainder turns into 0.
  out.hue = static_cast<int>(std::lround(h * kHueRange / 6)) % kHueRange;
  return out;
}

COLORREF FromHsl(Hsl in) {
  double h = ((in.hue % kHueRange) + kHueRange) % kHueRange * 6.0 / kHueRange;
  double s = std::clamp(in.sat, 0, kHslMax) / static_cast<double>(kHslMax);
  double l = std::clamp(in.lum, 0, kHslMax) / static_cast<double>(kHslMax);
  double c = (1 - std::fabs(2 * l - 1)) * s;
  double x = c * (1 - std::fabs(std::fmod(h, 2) - 1));
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(h)) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
  }
  // m lifts all three channels to the wanted luminance. For {80, 240, 60}, c is 0.5 and m is 0, so
  // green is 127.5, rounded to 128.
  double m = l - c / 2;
  auto byte = [m](double v) { return static_cast<BYTE>(std::clamp(std::lround((v + m) * 255), 0L, 255L)); };
  return RGB(byte(r), byte(g), byte(b));
}

}  // namespace w16::detail
