// Bitmaps from BMP data: LoadBitmap of the program's bitmap resources.
#include <cstring>
#include <vector>

#include "gdi/dc_internal.h"
#include "gdi/gdi_tables.h"
#include "resources/resource_lookup.h"

namespace w16 {
namespace detail {
namespace {

std::uint32_t U16(const BYTE* p) { return p[0] | (p[1] << 8); }
std::uint32_t U32(const BYTE* p) { return U16(p) | (U16(p + 2) << 16); }

}  // namespace

// A bitmap from a BMP file or a packed DIB (header, colour table, bits),
// read field by field. A two-colour table of exactly black and white gives
// a monochrome bitmap, anything else a bitmap of the screen format with the
// colours mapped as SetDIBits maps them through the default palette. 0 for
// anything malformed or truncated.
HBITMAP BitmapFromDib(const BYTE* data, std::size_t size) {
  std::size_t header = 0, bitsAt = 0;
  if (size >= 14 && data[0] == 'B' && data[1] == 'M') {
    header = 14;
    bitsAt = U32(data + 10);
  }
  if (size < header + 12) return HBITMAP{};
  std::uint32_t headerSize = U32(data + header);
  bool core = headerSize == 12;
  if (!core && (headerSize < 40 || size < header + headerSize)) return HBITMAP{};
  long width = core ? static_cast<long>(U16(data + header + 4)) : static_cast<std::int32_t>(U32(data + header + 4));
  long height = core ? static_cast<long>(U16(data + header + 6)) : static_cast<std::int32_t>(U32(data + header + 8));
  unsigned bits = U16(data + header + (core ? 10 : 14));
  std::uint32_t compression = core ? BI_RGB : U32(data + header + 16);
  std::uint32_t used = core ? 0 : U32(data + header + 32);
  if (width <= 0 || height <= 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide || compression != BI_RGB)
    return HBITMAP{};
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return HBITMAP{};

  std::vector<BYTE> infoBlock(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
  auto* info = reinterpret_cast<BITMAPINFO*>(infoBlock.data());
  std::size_t colours = bits <= 8 ? (used ? std::min<std::size_t>(used, 256) : std::size_t{1} << bits) : 0;
  std::size_t entrySize = core ? 3 : 4;
  std::size_t table = header + headerSize;
  if (size < table + colours * entrySize) return HBITMAP{};
  bool blackAndWhite = bits == 1 && colours == 2;
  for (std::size_t i = 0; i < colours; ++i) {
    const BYTE* e = data + table + i * entrySize;
    info->bmiColors[i] = RGBQUAD{e[0], e[1], e[2], 0};
    bool black = e[0] == 0 && e[1] == 0 && e[2] == 0, white = e[0] == 255 && e[1] == 255 && e[2] == 255;
    blackAndWhite = blackAndWhite && (black || white);
  }
  if (!bitsAt) bitsAt = table + colours * entrySize;
  std::size_t stride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
  if (bitsAt > size || size - bitsAt < stride * static_cast<std::size_t>(height)) return HBITMAP{};

  BITMAPINFOHEADER& h = info->bmiHeader;
  h = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), static_cast<LONG>(width), static_cast<LONG>(height), 1,
                       static_cast<WORD>(bits), BI_RGB, 0, 0, 0, static_cast<DWORD>(colours), 0};
  HDC screen = GetDC(HWND{});
  HBITMAP bitmap = blackAndWhite ? CreateBitmap(static_cast<int>(width), static_cast<int>(height), 1, 1, nullptr)
                                 : CreateCompatibleBitmap(screen, static_cast<int>(width), static_cast<int>(height));
  if (!IsNull(bitmap) && SetDIBits(screen, bitmap, 0, static_cast<UINT>(height), data + bitsAt, info,
                                   DIB_RGB_COLORS) != height) {
    DeleteObject(bitmap);
    bitmap = HBITMAP{};
  }
  ReleaseDC(HWND{}, screen);
  return bitmap;
}

}  // namespace detail

HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name) {
  if (IsNull(instance)) return HBITMAP{};  // the layer has no bitmaps of its own
  const ResourceEntry* entry = detail::FindResourceEntry(RT_BITMAP, name);
  return entry ? detail::BitmapFromDib(entry->data, entry->size) : HBITMAP{};
}

}  // namespace w16
