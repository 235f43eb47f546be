// Pixel values and colours: the fixed colour tables of the index formats, the
// system palette of the 8-bit screen, and nearest-colour matching.
#pragma once

#include <array>
#include <cstdint>

#include "gdi/surface.h"
#include "w16/types.h"

namespace w16::detail {

// The 16 VGA colours in hardware order.
extern const std::array<COLORREF, 16> kVgaColours;

// The 20 static colours of the 8-bit screen: 0..9 at indices 0..9, 10..19 at
// indices 246..255.
extern const std::array<COLORREF, 20> kStaticColours;
inline constexpr int kSystemPaletteSize = 256;
inline constexpr int kStaticLow = 10;  // indices 0..9 and 246..255 are static
constexpr bool IsStaticIndex(int i) { return i < kStaticLow || i >= kSystemPaletteSize - kStaticLow; }

// The emulated palette manager's hardware table.
struct SystemPalette {
  std::array<COLORREF, kSystemPaletteSize> colours{};
  std::array<bool, kSystemPaletteSize> used{};  // static, or taken by a realization

  void Reset();  // static colours in place, the others black and free
};

constexpr COLORREF RgbOnly(COLORREF c) { return c & 0x00FFFFFFu; }

// Index of the colour nearest to rgb among the first n colours for which
// take(i) holds (squared RGB distance; the first wins ties); -1 when none.
template <typename Take>
int NearestIndex(const COLORREF* colours, int n, COLORREF rgb, Take take) {
  int best = -1;
  long bestDistance = 0;
  for (int i = 0; i < n; ++i) {
    if (!take(i)) continue;
    long dr = static_cast<long>(GetRValue(colours[i])) - GetRValue(rgb);
    long dg = static_cast<long>(GetGValue(colours[i])) - GetGValue(rgb);
    long db = static_cast<long>(GetBValue(colours[i])) - GetBValue(rgb);
    long d = dr * dr + dg * dg + db * db;
    if (best < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

int NearestVga(COLORREF rgb);
int NearestStatic(const SystemPalette& palette, COLORREF rgb);  // a system index
int NearestUsed(const SystemPalette& palette, COLORREF rgb);    // a system index

// The colour a pixel value shows (16-bit formats expanded by bit replication,
// index formats through their colour table).
COLORREF ValueToRgb(PixelFormat format, std::uint32_t value, const SystemPalette& palette);

// The pixel value nearest to rgb: direct formats truncate to the channel
// widths, index formats take the nearest table entry (on Index8 the nearest
// entry in use), monochrome is 1 when (r + g + b) / 3 >= 128.
std::uint32_t RgbToValue(PixelFormat format, COLORREF rgb, const SystemPalette& palette);

}  // namespace w16::detail
