/*
 * Allocates a surface's pixel memory and reads and writes pixels in eight layouts. Create sizes
 * the rows and hands the block to the private constructor, and the destructor frees it. Get and
 * Set know each layout pixel by pixel; FillRow, FillColumn and SetMasked leave the same pixels as
 * repeated Set calls but write bytes or words directly where the layout allows. Coordinates are
 * not checked here, so callers clip first.
 */
#include "gdi/surface.h"

#include <cstdlib>
#include <cstring>

namespace w16::detail {

int PlanesOf(PixelFormat f) { return f == PixelFormat::Planar4 ? 4 : 1; }

// Bits per pixel in one plane, so Planar4 answers 1 and needs PlanesOf to reach its 4 value bits.
// Rgb555 answers 16, the size of its word.
int BitsPixelOf(PixelFormat f) {
  switch (f) {
    case PixelFormat::Mono1:
    case PixelFormat::Planar4: return 1;
    case PixelFormat::Packed4: return 4;
    case PixelFormat::Index8: return 8;
    case PixelFormat::Rgb565:
    case PixelFormat::Rgb555: return 16;
    case PixelFormat::Rgb24: return 24;
    case PixelFormat::Rgb32: return 32;
  }
  return 1;
}

int ValueBitsOf(PixelFormat f) { return PlanesOf(f) * BitsPixelOf(f); }

bool IsIndexed(PixelFormat f) { return ValueBitsOf(f) <= 8; }

std::unique_ptr<Surface> Surface::Create(int width, int height, PixelFormat format) {
  if (width < 1 || height < 1 || width > kMaxSurfaceSide || height > kMaxSurfaceSide) return nullptr;
  std::size_t rowBits = static_cast<std::size_t>(width) * BitsPixelOf(format);
  // Rounds the row up to whole 8-byte units: 10 pixels of Rgb24 are 240 bits, which gives 4 units
  // or 32 bytes. FillRow's word writes rely on this alignment.
  std::size_t widthBytes = (rowBits + 63) / 64 * 8;
  // The product cannot wrap before the limit is tested: 32767 x 32767 at 32 bits is 131072 * 32767
  // bytes, just under 2^32.
  std::size_t bytes = widthBytes * PlanesOf(format) * static_cast<std::size_t>(height);
  if (bytes > kMaxSurfaceBytes) return nullptr;
  // aligned_alloc wants a size that is a multiple of the alignment, so 72 bytes become 128.
  std::size_t allocated = (bytes + 63) / 64 * 64;
  auto* bits = static_cast<std::uint8_t*>(std::aligned_alloc(64, allocated));
  if (!bits) return nullptr;
  std::memset(bits, 0, allocated);
  // The constructor is private, which rules out make_unique. The surface owns the block from here
  // on.
  return std::unique_ptr<Surface>(new Surface(width, height, format, static_cast<int>(widthBytes), bits));
}

Surface::Surface(int width, int height, PixelFormat format, int widthBytes, std::uint8_t* bits)
    : width_(width), height_(height), format_(format), planes_(PlanesOf(format)), widthBytes_(widthBytes),
      bits_(bits) {}

Surface::~Surface() { std::free(bits_); }

std::uint32_t Surface::Get(int x, int y) const {
  const std::uint8_t* row = Row(y);
  switch (format_) {
    case PixelFormat::Mono1: return (row[x >> 3] >> (7 - (x & 7))) & 1u;
    case PixelFormat::Planar4: {
      std::uint32_t v = 0;
      // Plane k's row starts k * widthBytes_ further on. For x = 10 the pixel is in byte 1 of each
      // plane row, shifted down by 5, and plane k supplies bit k of the value.
      for (int k = 0; k < 4; ++k) v |= ((row[k * widthBytes_ + (x >> 3)] >> (7 - (x & 7))) & 1u) << k;
      return v;
    }
    case PixelFormat::Packed4: return (x & 1) ? row[x >> 1] & 0x0Fu : row[x >> 1] >> 4;
    case PixelFormat::Index8: return row[x];
    case PixelFormat::Rgb565:
    case PixelFormat::Rgb555: return row[2 * x] | (row[2 * x + 1] << 8);
    case PixelFormat::Rgb24: return row[3 * x] | (row[3 * x + 1] << 8) | (static_cast<std::uint32_t>(row[3 * x + 2]) << 16);
    case PixelFormat::Rgb32: {
      std::uint32_t v;
      std::memcpy(&v, row + 4 * x, 4);
      return v;  // the host is little-endian, as the layout is
    }
  }
  return 0;
}

void Surface::Set(int x, int y, std::uint32_t value) {
  std::uint8_t* row = Row(y);
  switch (format_) {
    case PixelFormat::Mono1: {
      std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
      // Only this pixel's bit changes; the seven neighbours in the byte are kept.
      row[x >> 3] = (value & 1) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit);
      return;
    }
    case PixelFormat::Planar4: {
      std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
      for (int k = 0; k < 4; ++k) {
        std::uint8_t& b = row[k * widthBytes_ + (x >> 3)];
        b = ((value >> k) & 1) ? (b | bit) : (b & ~bit);
      }
      return;
    }
    case PixelFormat::Packed4: {
      std::uint8_t& b = row[x >> 1];
      b = (x & 1) ? static_cast<std::uint8_t>((b & 0xF0) | (value & 0x0F))
                  : static_cast<std::uint8_t>((b & 0x0F) | ((value & 0x0F) << 4));
      return;
    }
    case PixelFormat::Index8: row[x] = static_cast<std::uint8_t>(value); return;
    case PixelFormat::Rgb565:
    case PixelFormat::Rgb555:
      row[2 * x] = static_cast<std::uint8_t>(value);
      row[2 * x + 1] = static_cast<std::uint8_t>(value >> 8);
      return;
    case PixelFormat::Rgb24:
      row[3 * x] = static_cast<std::uint8_t>(value);
      row[3 * x + 1] = static_cast<std::uint8_t>(value >> 8);
      row[3 * x + 2] = static_cast<std::uint8_t>(value >> 16);
      return;
    case PixelFormat::Rgb32: {
      // Get returns the whole word, so the unused top byte is forced to 0 here. FillRow,
      // FillColumn and SetMasked mask the same way to keep values comparable.
      std::uint32_t v = value & 0x00FFFFFFu;
      std::memcpy(row + 4 * x, &v, 4);
      return;
    }
  }
}

void Surface::FillRow(int y, int x0, int x1, std::uint32_t value) {
  // Empty and inverted spans end here, which FillBits depends on because it works from x1 - 1.
  if (x0 >= x1) return;
  std::uint8_t* row = Row(y);
  switch (format_) {
    case PixelFormat::Index8: std::memset(row + x0, static_cast<int>(value & 0xFF), x1 - x0); return;
    case PixelFormat::Rgb32: {
      auto* p = reinterpret_cast<std::uint32_t*>(row) + x0;  // rows are 8-byte aligned
      std::uint32_t v = value & 0x00FFFFFFu;
      for (int i = x0; i < x1; ++i) *p++ = v;
      return;
    }
    case PixelFormat::Rgb565:
    case PixelFormat::Rgb555: {
      auto* p = reinterpret_cast<std::uint16_t*>(row) + x0;
      for (int i = x0; i < x1; ++i) *p++ = static_cast<std::uint16_t>(value);
      return;
    }
    case PixelFormat::Mono1:
    case PixelFormat::Planar4:
      // Each plane's bit, as whole bytes between the partial end bytes.
      for (int k = 0; k < planes_; ++k) FillBits(row + static_cast<std::size_t>(k) * widthBytes_, x0, x1, (value >> k) & 1);
      return;
    case PixelFormat::Packed4: {
      // Odd ends share a byte with a pixel outside the span, so Set writes them alone. For [3, 7)
      // it sets pixels 3 and 6, leaving [4, 6), one whole byte at row + 2.
      if (x0 & 1) Set(x0++, y, value);
      if (x1 & 1) Set(--x1, y, value);
      // Multiplying by 0x11 puts the value in both nibbles: 0xA becomes 0xAA.
      if (x0 < x1) std::memset(row + x0 / 2, static_cast<int>((value & 15) * 0x11), static_cast<std::size_t>(x1 - x0) / 2);
      return;
    }
    case PixelFormat::Rgb24:
      for (int x = x0; x < x1; ++x) Set(x, y, value);
      return;
  }
}

void Surface::FillColumn(int x, int y0, int y1, std::uint32_t value) {
  if (format_ != PixelFormat::Rgb32) {
    for (int y = y0; y < y1; ++y) Set(x, y, value);
    return;
  }
  // The commonest screen format, stepped row to row without the format's switch.
  const std::uint32_t v = value & 0x00FFFFFFu;
  const std::size_t stride = static_cast<std::size_t>(RowStride());
  std::uint8_t* p = bits_ + static_cast<std::size_t>(y0) * stride + 4 * static_cast<std::size_t>(x);
  for (int y = y0; y < y1; ++y, p += stride) std::memcpy(p, &v, 4);
}

void Surface::SetMasked(int x, int y, const std::uint8_t* mask, int n, std::uint32_t value) {
  if (format_ != PixelFormat::Rgb32) {
    for (int i = 0; i < n; ++i)
      if (mask[i] != 0) Set(x + i, y, value);
    return;
  }
  const std::uint32_t v = value & 0x00FFFFFFu;
  // The mask is walked without a bounds test, so all n pixels must lie in the row.
  std::uint8_t* p = Row(y) + 4 * static_cast<std::size_t>(x);
  for (int i = 0; i < n; ++i)
    if (mask[i] != 0) std::memcpy(p + 4 * static_cast<std::size_t>(i), &v, 4);
}

// Needs x0 < x1. For [3, 18) the head mask is 0x1F in byte 0, byte 1 is filled whole, and the tail
// mask is 0xC0 in byte 2.
void Surface::FillBits(std::uint8_t* row, int x0, int x1, std::uint32_t bit) {
  int firstByte = x0 >> 3, lastByte = (x1 - 1) >> 3;
  auto apply = [&](int i, std::uint8_t mask) {
    row[i] = bit ? static_cast<std::uint8_t>(row[i] | mask) : static_cast<std::uint8_t>(row[i] & ~mask);
  };
  std::uint8_t head = static_cast<std::uint8_t>(0xFF >> (x0 & 7));
  std::uint8_t tail = static_cast<std::uint8_t>(0xFF << (7 - ((x1 - 1) & 7)));
  if (firstByte == lastByte) {
    // Both ends fall in one byte, so only the bits common to both masks count: [2, 5) gives 0x3F &
    // 0xF8 = 0x38.
    apply(firstByte, static_cast<std::uint8_t>(head & tail));
    return;
  }
  apply(firstByte, head);
  if (lastByte > firstByte + 1) std::memset(row + firstByte + 1, bit ? 0xFF : 0, static_cast<std::size_t>(lastByte - firstByte - 1));
  apply(lastByte, tail);
}

}  // namespace w16::detail
