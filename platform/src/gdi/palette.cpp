// The emulated palette manager of the 8-bit screen, and colour matching.
#include "gdi/colour.h"
#include "gdi/dc_internal.h"
#include "gdi/gdi_tables.h"
#include "gdi/virtual_screen.h"

namespace w16 {
namespace detail {
namespace {
PaletteChangedHook paletteChanged = nullptr;
}

PaletteChangedHook SetPaletteChangedHook(PaletteChangedHook hook) {
  PaletteChangedHook old = paletteChanged;
  paletteChanged = hook;
  return old;
}

}  // namespace detail

using namespace detail;

// Returns how many system entries this call filled, not how many were mapped; 0 also covers a bad
// DC, a screen that is not 8-bit and a stock palette.
UINT RealizePalette(HDC hdc) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc || Screen().Format() != PixelFormat::Index8) return 0;
  PaletteObject* palette = FindPalette(dc->palette);
  if (!palette || palette->stock) return 0;
  SystemPalette& system = Screen().Palette();
  UINT changed = 0;
  for (std::size_t i = 0; i < palette->entries.size(); ++i) {
    const PALETTEENTRY& e = palette->entries[i];
    COLORREF c = RGB(e.peRed, e.peGreen, e.peBlue);
    int index;
    if (e.peFlags & PC_EXPLICIT) {
      // Red 7 with green 1 gives 0x107, which the mask cuts to index 7.
      index = (e.peRed | (e.peGreen << 8)) & 0xFF;
    } else {
      // An exact match already in the system palette, else the next free
      // entry, else the nearest entry in use.
      index = NearestIndex(system.colours.data(), kSystemPaletteSize, c,
                           [&](int k) { return system.used[k] && system.colours[k] == c; });
      if (index < 0) {
        for (int k = 0; k < kSystemPaletteSize && index < 0; ++k)
          if (!system.used[k]) index = k;
        if (index >= 0) {
          // Marked used at once, so a later entry matched by colour finds it instead of taking
          // another slot.
          system.colours[index] = c;
          system.used[index] = true;
          ++changed;
        } else {
          index = NearestUsed(system, c);
        }
      }
    }
    // mapping must already be as long as entries, since nothing here grows it.
    palette->mapping[i] = static_cast<std::uint8_t>(index);
  }
  palette->realized = true;
  // Called last, so the hook sees the finished mapping; exact matches and nearest fits alone do
  // not trigger it.
  if (changed > 0 && paletteChanged) paletteChanged(hdc);
  return changed;
}

COLORREF GetNearestColor(HDC hdc, COLORREF colour) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc) return CLR_INVALID;
  // Converts to a pixel value and back, so the answer is a colour the target can show.
  return ValueToRgb(TargetFormat(*dc), SolidValue(*dc, colour), Screen().Palette());
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc) return HBITMAP{};
  return NewBitmap(width, height, TargetFormat(*dc));
}

}  // namespace w16
