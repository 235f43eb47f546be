/*
 * Keeps an image of one byte per pixel in a single pool block, with a table of row pointers over
 * it, and turns bytes into colours through the colour cube. MemoryOffscreenCreate sets the
 * geometry, allocates the block and fills the table; GetPixel and SetPixel go through that table,
 * so a port without one reads white and ignores writes. Locking keeps a count but moves nothing.
 * CopyToMemoryOffscreen sizes an image after another port and copies it pixel by pixel.
 */
#include "framework/memory_offscreen.h"

#include <algorithm>
#include <new>

#include "framework/color_matching.h"
#include "offscreen_internal.h"
#include "w16/mempool.h"

namespace qc {
namespace {

constexpr std::int16_t kMemoryDepth = 8;
constexpr int kRowAlign = 4;
constexpr std::int32_t kRowGrow = 1;
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};

// Tests the drawn size, not the padded row, so the filler bytes at the end of a row cannot be
// reached.
bool InBounds(const Q_Offscreen& port, std::int16_t x, std::int16_t y) {
  return x >= 0 && y >= 0 && x < port.bounds.right && y < port.bounds.bottom;
}

}  // namespace

std::int16_t MemoryOffscreen::Transfer(Stream&) { return 0; }
std::int16_t MemoryOffscreen::GetDepth() { return depth; }
w16::HDC MemoryOffscreen::GetPortDC(ScreenRect*) { return w16::HDC{}; }
std::int16_t MemoryOffscreen::Lock() { return LockMemory(); }
void MemoryOffscreen::Unlock() { UnlockMemory(); }
std::int16_t MemoryOffscreen::GetRowBytes() { return rowBytes; }

RGBColor MemoryOffscreen::GetPixel(std::int16_t x, std::int16_t y) {
  if (!rowTable || !InBounds(*this, x, y)) return kWhite;
  RGBColor colour{};
  CubeColor(&colour, rowTable[y][x]);
  return colour;
}

void MemoryOffscreen::SetPixel(std::int16_t x, std::int16_t y, const RGBColor& colour) {
  if (!rowTable || !InBounds(*this, x, y)) return;
  // The nearest cube entry is stored, so a colour read back can differ from the one written.
  rowTable[y][x] = static_cast<std::uint8_t>(NearestCubeIndex(colour));
}

std::uint8_t* const* MemoryOffscreen::LockRows() { return rowTable; }
void MemoryOffscreen::UnlockRows() {}
std::uint8_t* MemoryOffscreen::GetBits() { return pixelBlock; }

// The asked depth and the array are ignored: the image stays at one byte per pixel.
std::int16_t MemoryOffscreen::Recreate(const ScreenRect& rect, std::int16_t, const DynamicArray*) {
  return MemoryOffscreenCreate(*this, rect, kMemoryDepth);
}

std::int16_t MemoryOffscreen::LockMemory() {
  if (++lockCount == 1) LockRows();
  return 0;
}

void MemoryOffscreen::UnlockMemory() {
  // An unlock without a lock is ignored, which keeps the count from going negative.
  if (lockCount <= 0) return;
  if (--lockCount == 0) UnlockRows();
}

std::int16_t MemoryOffscreenCreate(MemoryOffscreen& port, const ScreenRect& rect, std::int16_t depth) {
  port.kind = kPortOffscreen;
  port.depth = depth;
  port.placement = rect;
  // The placement keeps the given corner while the bounds start at zero: left 10 and right 110
  // give a right bound of 100.
  port.bounds = {0, 0, static_cast<std::int16_t>(rect.right - rect.left),
                 static_cast<std::int16_t>(rect.bottom - rect.top)};
  port.clip = port.bounds;

  const int h = std::max<int>(port.bounds.bottom, 1);
  // Rows are padded to a multiple of 4: a width of 5 becomes (5 + 3) / 4 * 4 = 8. An empty
  // rectangle still gets one row of 4 bytes.
  const int w = (std::max<int>(port.bounds.right, 1) + kRowAlign - 1) / kRowAlign * kRowAlign;
  port.rowBytes = port.width = port.widthBytes = port.planeStride = static_cast<std::int16_t>(w);
  port.height = static_cast<std::int16_t>(h);
  port.planes = 1;
  port.bitsPerPixel = depth;

  w16::HeapFreeBlock(port.pixelBlock);
  ForgetRows(port);
  // One row of slack past the last row, as the texture readers expect.
  const std::size_t size = static_cast<std::size_t>(w) * h + w;
  port.pixelBlock = static_cast<std::uint8_t*>(w16::HeapAllocate(size, w16::HEAP_ZEROINIT, w16::HeapDefaultPool()));
  if (!port.pixelBlock) return -1;
  port.bits = port.pixelBlock;

  // The count follows the height on every creation: a taller one needs more
  // row pointers than the last.
  if (!port.rowArray) port.rowArray.reset(new (std::nothrow) DynamicArray(0, sizeof(std::uint8_t*), kRowGrow));
  // Without row pointers the new block is of no use, so it is given back before the failure is
  // reported.
  if (!port.rowArray || port.rowArray->ArraySetCount(h) != kArrayOk) {
    w16::HeapFreeBlock(port.pixelBlock);
    port.pixelBlock = nullptr;
    port.bits = nullptr;
    return -1;
  }
  auto* rows = static_cast<std::uint8_t**>(port.rowArray->ArrayData());
  // With rows of 8 bytes, row 2 starts at byte 16 of the block.
  for (int y = 0; y < h; ++y) rows[y] = port.pixelBlock + static_cast<std::ptrdiff_t>(y) * w;
  port.rowTable = rows;
  return 0;
}

void MemoryOffscreenDestroy(MemoryOffscreen* port) { delete port; }

std::int16_t CopyToMemoryOffscreen(MemoryOffscreen& port, Q_Offscreen& source) {
  ScreenRect bounds{};
  source.GetBounds(&bounds);
  const std::int16_t made = MemoryOffscreenCreate(port, bounds, kMemoryDepth);
  if (made != 0) return made;
  source.LockMemory();
  port.LockMemory();
  for (std::int16_t y = 0; y < bounds.bottom; ++y)
    for (std::int16_t x = 0; x < bounds.right; ++x) port.SetPixel(x, y, source.GetPixel(x, y));
  port.UnlockMemory();
  source.UnlockMemory();
  return 0;
}

}  // namespace qc
