/*
 * Translates between the pixel values of the surface formats and COLORREF, and holds the fixed
 * colours that index formats rely on. ValueToRgb and RgbToValue are the two directions: index
 * formats go through a table, direct ones through shifts and masks. The nearest-colour searches
 * share NearestIndex and differ in which entries they may pick. A SystemPalette starts with no
 * entry in use, so Reset has to run before NearestUsed can find a static colour.
 */
#include "gdi/colour.h"

namespace w16::detail {

const std::array<COLORREF, 16> kVgaColours = {
    RGB(0, 0, 0),       RGB(0x80, 0, 0),    RGB(0, 0x80, 0),    RGB(0x80, 0x80, 0),
    RGB(0, 0, 0x80),    RGB(0x80, 0, 0x80), RGB(0, 0x80, 0x80), RGB(0xC0, 0xC0, 0xC0),
    RGB(0x80, 0x80, 0x80), RGB(0xFF, 0, 0), RGB(0, 0xFF, 0),    RGB(0xFF, 0xFF, 0),
    RGB(0, 0, 0xFF),    RGB(0xFF, 0, 0xFF), RGB(0, 0xFF, 0xFF), RGB(0xFF, 0xFF, 0xFF),
};

const std::array<COLORREF, 20> kStaticColours = {
    RGB(0, 0, 0),          RGB(0x80, 0, 0),       RGB(0, 0x80, 0),       RGB(0x80, 0x80, 0),
    RGB(0, 0, 0x80),       RGB(0x80, 0, 0x80),    RGB(0, 0x80, 0x80),    RGB(0xC0, 0xC0, 0xC0),
    RGB(0xC0, 0xDC, 0xC0), RGB(0xA6, 0xCA, 0xF0), RGB(0xFF, 0xFB, 0xF0), RGB(0xA0, 0xA0, 0xA4),
    RGB(0x80, 0x80, 0x80), RGB(0xFF, 0, 0),       RGB(0, 0xFF, 0),       RGB(0xFF, 0xFF, 0),
    RGB(0, 0, 0xFF),       RGB(0xFF, 0, 0xFF),    RGB(0, 0xFF, 0xFF),    RGB(0xFF, 0xFF, 0xFF),
};

void SystemPalette::Reset() {
  colours.fill(0);
  used.fill(false);
  for (int i = 0; i < kStaticLow; ++i) {
    colours[i] = kStaticColours[i];
    used[i] = true;
    colours[kSystemPaletteSize - kStaticLow + i] = kStaticColours[kStaticLow + i];
    used[kSystemPaletteSize - kStaticLow + i] = true;
  }
}

int NearestVga(COLORREF rgb) {
  return NearestIndex(kVgaColours.data(), 16, rgb, [](int) { return true; });
}

// Reads the colours from the palette but considers just the static slots, so the answer lies in
// 0..9 or 246..255 whatever has been realized in between.
int NearestStatic(const SystemPalette& palette, COLORREF rgb) {
  return NearestIndex(palette.colours.data(), kSystemPaletteSize, rgb, [](int i) { return IsStaticIndex(i); });
}

int NearestUsed(const SystemPalette& palette, COLORREF rgb) {
  return NearestIndex(palette.colours.data(), kSystemPaletteSize, rgb, [&](int i) { return palette.used[i]; });
}

namespace {
// Widens an n-bit channel to 8 bits by repeating its bits.
constexpr std::uint32_t Widen(std::uint32_t v, int bits) {
  // A 5-bit 16 becomes 0x80 | 0x04 = 0x84 and 31 becomes 0xF8 | 0x07 = 0xFF, so full intensity
  // stays full; a plain shift would stop at 0xF8.
  std::uint32_t r = v << (8 - bits);
  return r | (r >> bits);
}
}  // namespace

COLORREF ValueToRgb(PixelFormat format, std::uint32_t value, const SystemPalette& palette) {
  switch (format) {
    case PixelFormat::Mono1: return (value & 1) ? RGB(255, 255, 255) : RGB(0, 0, 0);
    case PixelFormat::Planar4:
    case PixelFormat::Packed4: return kVgaColours[value & 15];
    case PixelFormat::Index8: return palette.colours[value & 255];
    case PixelFormat::Rgb565:
      return RGB(static_cast<BYTE>(Widen((value >> 11) & 31, 5)), static_cast<BYTE>(Widen((value >> 5) & 63, 6)),
                 static_cast<BYTE>(Widen(value & 31, 5)));
    case PixelFormat::Rgb555:
      return RGB(static_cast<BYTE>(Widen((value >> 10) & 31, 5)), static_cast<BYTE>(Widen((value >> 5) & 31, 5)),
                 static_cast<BYTE>(Widen(value & 31, 5)));
    case PixelFormat::Rgb24:
    case PixelFormat::Rgb32:
      return RGB(static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value));
  }
  return 0;
}

std::uint32_t RgbToValue(PixelFormat format, COLORREF rgb, const SystemPalette& palette) {
  std::uint32_t r = GetRValue(rgb), g = GetGValue(rgb), b = GetBValue(rgb);
  switch (format) {
    // Integer mean of the channels: pure green gives 85 and so 0, yellow gives 170 and so 1.
    case PixelFormat::Mono1: return (r + g + b) / 3 >= 128 ? 1u : 0u;
    case PixelFormat::Planar4:
    case PixelFormat::Packed4: return static_cast<std::uint32_t>(NearestVga(rgb));
    case PixelFormat::Index8: return static_cast<std::uint32_t>(NearestUsed(palette, rgb));
    // RGB(0x80, 0x80, 0x80) packs to 0x8410, which ValueToRgb shows as (0x84, 0x82, 0x84): the
    // dropped low bits do not come back.
    case PixelFormat::Rgb565: return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
    case PixelFormat::Rgb555: return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
    case PixelFormat::Rgb24:
    // Red goes to the high byte here, while a COLORREF keeps it in the low one.
    case PixelFormat::Rgb32: return (r << 16) | (g << 8) | b;
  }
  return 0;
}

}  // namespace w16::detail
