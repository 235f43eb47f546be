// A surface: the pixel memory of a bitmap or of the virtual screen, in one of
// the layouts the program's direct rasterizers expect. Rows run top-down, each
// row of one plane is padded to a multiple of 8 bytes, and the memory is
// aligned to 64 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace w16::detail {

enum class PixelFormat : std::uint8_t {
  Mono1,    // 1 x 1: leftmost pixel in the most significant bit
  Planar4,  // 4 x 1: plane rows 0..3 one after another; value bit k in plane k
  Packed4,  // 1 x 4: leftmost pixel in the high nibble
  Index8,   // 1 x 8: a system-palette index per byte
  Rgb565,   // 1 x 16: little-endian words, blue in the low bits
  Rgb555,
  Rgb24,    // blue, green, red
  Rgb32,    // blue, green, red, 0
};

int PlanesOf(PixelFormat f);
int BitsPixelOf(PixelFormat f);
// Bits a pixel value occupies (4 for both four-bit forms).
int ValueBitsOf(PixelFormat f);
inline std::uint32_t ValueMaskOf(PixelFormat f) {
  int bits = ValueBitsOf(f);
  return bits >= 32 ? 0xFFFFFFFFu : ((1u << bits) - 1);
}
bool IsIndexed(PixelFormat f);  // Mono1, the four-bit forms and Index8

// The largest dimension and pixel memory a surface may have.
inline constexpr int kMaxSurfaceSide = 32767;
inline constexpr std::size_t kMaxSurfaceBytes = std::size_t{1} << 30;

class Surface {
 public:
  // Null when the size is out of range or the memory cannot be had.
  // Pixels start zeroed.
  static std::unique_ptr<Surface> Create(int width, int height, PixelFormat format);
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  PixelFormat Format() const { return format_; }
  int WidthBytes() const { return widthBytes_; }           // one plane's row
  int RowStride() const { return widthBytes_ * planes_; }  // row to row
  std::uint8_t* Bits() const { return bits_; }
  std::uint8_t* Row(int y) const { return bits_ + static_cast<std::size_t>(y) * RowStride(); }
  std::size_t SizeBytes() const { return static_cast<std::size_t>(RowStride()) * height_; }

  // Pixel values in the format's own terms; (x, y) must lie inside.
  std::uint32_t Get(int x, int y) const;
  void Set(int x, int y, std::uint32_t value);
  // Sets [x0, x1) of row y to one value.
  void FillRow(int y, int x0, int x1, std::uint32_t value);
  // Sets [y0, y1) of column x to one value.
  void FillColumn(int x, int y0, int y1, std::uint32_t value);
  // Sets the pixels x + i of row y, 0 <= i < n, whose mask byte is not 0.
  void SetMasked(int x, int y, const std::uint8_t* mask, int n, std::uint32_t value);

 private:
  Surface(int width, int height, PixelFormat format, int widthBytes, std::uint8_t* bits);
  // Sets or clears bits [x0, x1) of one 1-bit row.
  static void FillBits(std::uint8_t* row, int x0, int x1, std::uint32_t bit);
  int width_;
  int height_;
  PixelFormat format_;
  int planes_;
  int widthBytes_;
  std::uint8_t* bits_;
};

}  // namespace w16::detail
