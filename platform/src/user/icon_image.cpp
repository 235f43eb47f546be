/*
 * Decodes the 32 x 32 image of an ICO or CUR file in memory into an IconImage. ReadIconFile walks
 * the directory to an entry of that size, checks its bitmap header and the extent of its rows,
 * then unpacks colour and mask pixel by pixel. The pixels of out are written after these checks,
 * so a false return leaves it unchanged.
 */
#include "user/icon_image.h"

#include <cstddef>
#include <cstdint>

namespace w16::detail {

namespace {

std::uint32_t Le32(const BYTE* p) {
  // The top byte is widened to unsigned before its shift; as an int, a value of 0x80 or more would
  // run into the sign bit.
  return static_cast<std::uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16)) | (static_cast<std::uint32_t>(p[3]) << 24);
}
int Le16(const BYTE* p) { return p[0] | (p[1] << 8); }

}  // namespace

bool ReadIconFile(const BYTE* data, DWORD size, IconFileKind kind, IconImage* out) {
  if (!data || size < 6 || Le16(data) != 0 || Le16(data + 2) != static_cast<int>(kind)) return false;
  int count = Le16(data + 4);
  for (int i = 0; i < count; ++i) {
    std::size_t e = 6 + 16 * static_cast<std::size_t>(i);
    if (e + 16 > size) return false;
    // The directory stores a size in one byte, where 0 stands for 256.
    int w = data[e] ? data[e] : 256, h = data[e + 1] ? data[e + 1] : 256;
    if (w != kIconSize || h != kIconSize) continue;
    std::uint32_t bytes = Le32(data + e + 8), offset = Le32(data + e + 12);
    // The offset is tested first, so size - offset cannot wrap. The minimum of 40 bytes covers the
    // header fields read below.
    if (offset > size || bytes > size - offset || bytes < 40) return false;
    const BYTE* bmp = data + offset;
    std::uint32_t header = Le32(bmp);
    int bits = Le16(bmp + 14);
    if (header < 40 || static_cast<int>(Le32(bmp + 4)) != kIconSize || Le32(bmp + 16) != 0) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
    std::uint32_t colours = bits <= 8 ? (Le32(bmp + 32) ? Le32(bmp + 32) : 1u << bits) : 0;
    if (colours > 256u) return false;
    // Rows are padded to 4 bytes: 4 bits a pixel gives (128 + 31) / 32 * 4 = 16 bytes, 24 bits
    // gives 96.
    std::size_t xorStride = ((kIconSize * static_cast<std::size_t>(bits) + 31) / 32) * 4;
    std::size_t andStride = 4;
    // With a 40-byte header and 16 colours the XOR rows start at 104 and the AND rows at 104 + 16
    // * 32 = 616.
    std::size_t table = header, xorAt = table + 4 * colours, andAt = xorAt + xorStride * kIconSize;
    if (andAt + andStride * kIconSize > bytes) return false;
    for (int y = 0; y < kIconSize; ++y) {
      const BYTE* row = bmp + xorAt + xorStride * static_cast<std::size_t>(kIconSize - 1 - y);
      const BYTE* mask = bmp + andAt + andStride * static_cast<std::size_t>(kIconSize - 1 - y);
      for (int x = 0; x < kIconSize; ++x) {
        COLORREF c = 0;
        auto fromTable = [&](std::uint32_t index) {
          if (index >= colours) return COLORREF{0};
          const BYTE* q = bmp + table + 4 * index;
          return RGB(q[2], q[1], q[0]);
        };
        switch (bits) {
          case 1: c = fromTable((row[x / 8] >> (7 - x % 8)) & 1); break;
          // The left pixel of a pair is in the high four bits.
          case 4: c = fromTable((row[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F); break;
          case 8: c = fromTable(row[x]); break;
          default: {
            const BYTE* q = row + x * (bits / 8);
            c = RGB(q[2], q[1], q[0]);
          }
        }
        std::size_t at = static_cast<std::size_t>(y * kIconSize + x);
        out->colour[at] = c;
        out->transparent[at] = ((mask[x / 8] >> (7 - x % 8)) & 1) != 0;
      }
    }
    out->monochrome = bits == 1;
    return true;
  }
  return false;
}

}  // namespace w16::detail
