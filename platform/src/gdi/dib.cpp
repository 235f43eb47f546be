// Device-independent bitmaps: GetDIBits and SetDIBits in bands of scan lines.
#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "gdi/colour.h"
#include "gdi/dc_internal.h"
#include "gdi/objects.h"
#include "gdi/virtual_screen.h"

namespace w16 {
namespace detail {
namespace {

bool ValidHeader(const BITMAPINFOHEADER& h) {
  switch (h.biBitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return false;
  }
  return h.biSize >= sizeof(BITMAPINFOHEADER) && h.biWidth > 0 && h.biHeight > 0 && h.biWidth <= kMaxSurfaceSide &&
         h.biHeight <= kMaxSurfaceSide && h.biCompression == BI_RGB;
}

std::size_t DibStride(const BITMAPINFOHEADER& h) {
  return (static_cast<std::size_t>(h.biWidth) * h.biBitCount + 31) / 32 * 4;
}

// Reads and writes pixel k of one DIB row as a table index or, for 16 to 32
// bits, as a COLORREF.
std::uint32_t DibGet(const std::uint8_t* row, int bits, int k) {
  switch (bits) {
    case 1: return (row[k >> 3] >> (7 - (k & 7))) & 1u;
    case 4: return (k & 1) ? row[k >> 1] & 15u : row[k >> 1] >> 4;
    case 8: return row[k];
    case 16: {
      unsigned v = row[2 * k] | (row[2 * k + 1] << 8);
      return ValueToRgb(PixelFormat::Rgb555, v, Screen().Palette());
    }
    case 24: return RGB(row[3 * k + 2], row[3 * k + 1], row[3 * k]);
    default: return RGB(row[4 * k + 2], row[4 * k + 1], row[4 * k]);
  }
}

void DibSet(std::uint8_t* row, int bits, int k, std::uint32_t v) {
  switch (bits) {
    case 1:
      if (v & 1) row[k >> 3] |= static_cast<std::uint8_t>(0x80 >> (k & 7));
      return;
    case 4: row[k >> 1] |= static_cast<std::uint8_t>((k & 1) ? (v & 15) : (v & 15) << 4); return;
    case 8: row[k] = static_cast<std::uint8_t>(v); return;
    case 16: {
      unsigned w = RgbToValue(PixelFormat::Rgb555, v, Screen().Palette());
      row[2 * k] = static_cast<std::uint8_t>(w);
      row[2 * k + 1] = static_cast<std::uint8_t>(w >> 8);
      return;
    }
    case 24:
      row[3 * k] = GetBValue(v);
      row[3 * k + 1] = GetGValue(v);
      row[3 * k + 2] = GetRValue(v);
      return;
    default:
      row[4 * k] = GetBValue(v);
      row[4 * k + 1] = GetGValue(v);
      row[4 * k + 2] = GetRValue(v);
      row[4 * k + 3] = 0;
  }
}

// The colour table GetDIBits writes for a DIB of `bits` (8 or fewer).
std::vector<COLORREF> OutputTable(const DeviceContext& dc, int bits) {
  if (bits == 1) return {RGB(0, 0, 0), RGB(255, 255, 255)};
  if (bits == 4) return {kVgaColours.begin(), kVgaColours.end()};
  const SystemPalette& system = Screen().Palette();
  if (Screen().Format() == PixelFormat::Index8) return {system.colours.begin(), system.colours.end()};
  std::vector<COLORREF> table(256, RGB(0, 0, 0));
  PaletteObject* palette = FindPalette(dc.palette);
  if (palette)
    for (std::size_t i = 0; i < std::min<std::size_t>(256, palette->entries.size()); ++i)
      table[i] = RGB(palette->entries[i].peRed, palette->entries[i].peGreen, palette->entries[i].peBlue);
  return table;
}

// Whether a bitmap format's own values are indices into that table.
bool ValuesAreIndices(PixelFormat format, int bits) {
  return (format == PixelFormat::Mono1 && bits == 1) ||
         ((format == PixelFormat::Planar4 || format == PixelFormat::Packed4) && bits == 4) ||
         (format == PixelFormat::Index8 && bits == 8 && Screen().Format() == PixelFormat::Index8);
}

// The range of scan lines [first, first + count) that lies in both the DIB
// and the bitmap.
struct Band {
  int first = 0;
  int count = 0;
};
Band Clip(UINT start, UINT lines, const BITMAPINFOHEADER& h, const Surface& s) {
  long long first = start, end = static_cast<long long>(start) + lines;
  end = std::min<long long>(end, h.biHeight);
  // Scan line k is bitmap row biHeight - 1 - k, which must exist.
  first = std::max<long long>(first, h.biHeight - static_cast<long long>(s.Height()));
  Band band;
  if (end > first) band = Band{static_cast<int>(first), static_cast<int>(end - first)};
  return band;
}

}  // namespace
}  // namespace detail

using namespace detail;

int GetDIBits(HDC hdc, HBITMAP hBitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage) {
  DeviceContext* dc = FindDc(hdc);
  BitmapObject* bitmap = FindBitmap(hBitmap);
  if (!dc || !bitmap || !info || usage != DIB_RGB_COLORS || !IsNull(bitmap->selectedInto)) return 0;
  BITMAPINFOHEADER& h = info->bmiHeader;
  if (!ValidHeader(h)) return 0;
  const Surface& s = *bitmap->surface;
  std::size_t stride = DibStride(h);
  h.biSizeImage = static_cast<DWORD>(stride * static_cast<std::size_t>(h.biHeight));
  std::vector<COLORREF> table;
  if (h.biBitCount <= 8) {
    table = OutputTable(*dc, h.biBitCount);
    table.resize(std::size_t{1} << h.biBitCount, RGB(0, 0, 0));
    for (std::size_t i = 0; i < table.size(); ++i)
      info->bmiColors[i] = RGBQUAD{GetBValue(table[i]), GetGValue(table[i]), GetRValue(table[i]), 0};
  }
  Band band = Clip(start, lines, h, s);
  if (!bits) return band.count;
  const SystemPalette& system = Screen().Palette();
  bool direct = ValuesAreIndices(s.Format(), h.biBitCount);
  std::unordered_map<std::uint32_t, std::uint32_t> nearest;  // pixel value to table index
  auto* out = static_cast<std::uint8_t*>(bits);
  for (int k = 0; k < band.count; ++k) {
    int line = band.first + k;
    int y = h.biHeight - 1 - line;
    std::uint8_t* row = out + static_cast<std::size_t>(line - static_cast<int>(start)) * stride;
    std::memset(row, 0, stride);  // columns beyond the bitmap stay 0
    for (int x = 0; x < std::min<int>(h.biWidth, s.Width()); ++x) {
      std::uint32_t v = s.Get(x, y);
      if (h.biBitCount > 8) {
        DibSet(row, h.biBitCount, x, ValueToRgb(s.Format(), v, system));
      } else if (direct) {
        DibSet(row, h.biBitCount, x, v);
      } else {
        auto it = nearest.find(v);
        if (it == nearest.end()) {
          COLORREF c = ValueToRgb(s.Format(), v, system);
          int i = NearestIndex(table.data(), static_cast<int>(table.size()), c, [](int) { return true; });
          it = nearest.emplace(v, static_cast<std::uint32_t>(i)).first;
        }
        DibSet(row, h.biBitCount, x, it->second);
      }
    }
  }
  return band.count;
}

int SetDIBits(HDC hdc, HBITMAP hBitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
              UINT usage) {
  DeviceContext* dc = FindDc(hdc);
  BitmapObject* bitmap = FindBitmap(hBitmap);
  if (!dc || !bitmap || !info || !bits || usage != DIB_RGB_COLORS || !IsNull(bitmap->selectedInto)) return 0;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (!ValidHeader(h)) return 0;
  Surface& s = *bitmap->surface;
  PixelFormat format = s.Format();
  const SystemPalette& system = Screen().Palette();
  // Colours go into the bitmap's format; on the 8-bit format through the
  // DC's selected palette as realized.
  auto toValue = [&](COLORREF c) {
    return format == PixelFormat::Index8 ? SolidValue(*dc, format, PALETTERGB(GetRValue(c), GetGValue(c), GetBValue(c)))
                                         : RgbToValue(format, c, system);
  };
  std::vector<std::uint32_t> lookup;
  if (h.biBitCount <= 8) {
    std::size_t entries = h.biClrUsed ? std::min<std::size_t>(h.biClrUsed, 256) : std::size_t{1} << h.biBitCount;
    for (std::size_t i = 0; i < entries; ++i) {
      const RGBQUAD& q = info->bmiColors[i];
      lookup.push_back(toValue(RGB(q.rgbRed, q.rgbGreen, q.rgbBlue)));
    }
    lookup.resize(std::size_t{1} << h.biBitCount, lookup.empty() ? 0 : lookup[0]);
  }
  std::unordered_map<COLORREF, std::uint32_t> cache;
  std::size_t stride = DibStride(h);
  Band band = Clip(start, lines, h, s);
  const auto* in = static_cast<const std::uint8_t*>(bits);
  for (int k = 0; k < band.count; ++k) {
    int line = band.first + k;
    int y = h.biHeight - 1 - line;
    const std::uint8_t* row = in + static_cast<std::size_t>(line - static_cast<int>(start)) * stride;
    for (int x = 0; x < std::min<int>(h.biWidth, s.Width()); ++x) {
      std::uint32_t v = DibGet(row, h.biBitCount, x);
      if (h.biBitCount <= 8) {
        s.Set(x, y, lookup[v]);
      } else {
        auto it = cache.find(v);
        if (it == cache.end()) it = cache.emplace(v, toValue(v)).first;
        s.Set(x, y, it->second);
      }
    }
  }
  return band.count;
}

}  // namespace w16
