// MemoryOffscreen: an offscreen whose 8-bit pixels lie in program memory,
// each byte an index into the colour cube. It has no DC: copies to and from
// it go pixel by pixel. Texture pictures are converted into one so that the
// texture mapper reads texels through its row table.
#pragma once

#include <cstdint>

#include "framework/offscreen.h"

namespace qc {

class MemoryOffscreen : public Q_Offscreen {
 public:
  std::int16_t Transfer(Stream& stream) override;
  std::int16_t GetDepth() override;
  w16::HDC GetPortDC(ScreenRect* bounds) override;
  std::int16_t Lock() override;
  void Unlock() override;
  std::int16_t GetRowBytes() override;
  // The cube colour of the pixel; white outside the bounds.
  RGBColor GetPixel(std::int16_t x, std::int16_t y) override;
  // The nearest cube index; nothing outside the bounds.
  void SetPixel(std::int16_t x, std::int16_t y, const RGBColor& colour) override;
  std::uint8_t* const* LockRows() override;
  void UnlockRows() override;
  std::uint8_t* GetBits() override;
  // MemoryOffscreenCreate with the rectangle, always at depth 8.
  std::int16_t Recreate(const ScreenRect& rect, std::int16_t depth, const DynamicArray* colorTable) override;
  std::int16_t LockMemory() override;
  void UnlockMemory() override;
  // Writing only: the cube colours (the 40 entries after them black), and
  // the rows of the row table. Reading pixels into it answers -1.
  std::int16_t TransferColorTable(Stream& stream, DynamicArray* colors, std::int16_t depth) override;
  std::int16_t TransferPixels(Stream& stream, const DynamicArray* colors, std::int32_t dataSize,
                              std::int32_t rowBytes, std::int32_t firstRow, std::int32_t rowCount,
                              std::int16_t flags, std::int16_t depth) override;
};

// Rows of the bounds width rounded up to a multiple of 4 (at least 4), at
// least one row. 0, or -1 when the pixels cannot be had (then it keeps none).
std::int16_t MemoryOffscreenCreate(MemoryOffscreen& port, const ScreenRect& rect, std::int16_t depth);
void MemoryOffscreenDestroy(MemoryOffscreen* port);
// Creates the memory offscreen with the source's bounds at depth 8 and copies
// every pixel; 0 or the creation's failure.
std::int16_t CopyToMemoryOffscreen(MemoryOffscreen& port, Q_Offscreen& source);

}  // namespace qc
