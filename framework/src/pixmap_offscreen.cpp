// The pixel-map payloads of the offscreens: a bitmap offscreen goes through
// device-independent bits in bands, a memory offscreen writes its own rows.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "framework/color_matching.h"
#include "framework/drawing.h"
#include "framework/memory_offscreen.h"
#include "framework/typed_array.h"
#include "framework/offscreen.h"
#include "framework/rgb_color.h"
#include "pixmap_internal.h"

namespace qc {

namespace {

constexpr int kMaxColors = 256;
constexpr std::int64_t kBandLimit = 65000;  // bytes of DIB rows per band
constexpr std::int32_t kRowsPerCursorStep = 16;
constexpr std::uint32_t kHeaderSize = 40;

// The header and room for the largest colour table.
struct DibInfo {
  w16::BITMAPINFOHEADER header;
  w16::RGBQUAD colors[kMaxColors];
};

w16::BITMAPINFO* AsInfo(DibInfo& info) { return reinterpret_cast<w16::BITMAPINFO*>(&info); }

void InitInfo(DibInfo& info, std::int32_t width, std::int32_t height, std::int16_t depth) {
  std::memset(&info, 0, sizeof info);
  info.header.biSize = kHeaderSize;
  info.header.biWidth = width;
  info.header.biHeight = height;
  info.header.biPlanes = 1;
  info.header.biBitCount = static_cast<w16::WORD>(depth);
  info.header.biCompression = w16::BI_RGB;
}

// Locks the port (its palette is selected while locked) and takes its bitmap
// out of the DC, since the bits of a selected bitmap cannot be read or set.
class DeselectedBitmap {
 public:
  explicit DeselectedBitmap(Q_Offscreen& port) : port_(port) {
    port_.Lock();
    w16::SelectObject(port_.dc, port_.originalBitmap);
  }
  ~DeselectedBitmap() {
    w16::SelectObject(port_.dc, port_.bitmap);
    port_.Unlock();
  }
  DeselectedBitmap(const DeselectedBitmap&) = delete;
  DeselectedBitmap& operator=(const DeselectedBitmap&) = delete;

 private:
  Q_Offscreen& port_;
};

// The band: rows of DIB stride that stay below the band limit, halved
// further until the buffer can be had. Zero rows when none can.
struct Band {
  std::unique_ptr<unsigned char[]> buffer;
  std::int32_t rows = 0;
};

Band AllocateBand(std::int64_t stride, std::int32_t rowCount) {
  Band band;
  band.rows = rowCount;
  while (band.rows > 0 && stride * band.rows >= kBandLimit) band.rows /= 2;
  while (band.rows > 0) {
    band.buffer.reset(new (std::nothrow) unsigned char[static_cast<std::size_t>(stride * band.rows)]);
    if (band.buffer) break;
    band.rows /= 2;
  }
  return band;
}

}  // namespace

std::int16_t Q_Offscreen::TransferColorTable(Stream& stream, DynamicArray* colors, std::int16_t tableDepth) {
  if (stream.StreamMode() != kStreamWrite) return ReadColorEntries(stream, colors, tableDepth);
  if (tableDepth > kMaxIndexedDepth) return kStreamOk;
  DibInfo info;
  InitInfo(info, placement.right - placement.left, placement.bottom - placement.top, tableDepth);
  {
    DeselectedBitmap deselected(*this);
    w16::GetDIBits(dc, bitmap, 0, static_cast<w16::UINT>(std::max<std::int32_t>(info.header.biHeight, 0)), nullptr,
                   AsInfo(info), w16::DIB_RGB_COLORS);
  }
  const int count = 1 << tableDepth;
  for (int i = 0; i < count; ++i) {
    if (i % kRowsPerCursorStep == 0) SetCursorShape(kCursorWait);
    const w16::RGBQUAD& c = info.colors[i];
    if (const std::int16_t result = WriteColorEntry(stream, c.rgbRed, c.rgbGreen, c.rgbBlue); result != kStreamOk) {
      return result;
    }
  }
  return kStreamOk;
}

std::int16_t Q_Offscreen::TransferPixels(Stream& stream, const DynamicArray* colors, std::int32_t, std::int32_t storedRowBytes,
                                         std::int32_t firstRow, std::int32_t rowCount, std::int16_t,
                                         std::int16_t pixelDepth) {
  w16::BITMAP bm{};
  if (w16::IsNull(bitmap) || w16::GetObject(bitmap, sizeof bm, &bm) == 0) return -1;
  if (rowCount <= 0) return kStreamOk;
  if (firstRow < 0 || firstRow + rowCount > bm.bmHeight) return -1;
  const bool writing = stream.StreamMode() == kStreamWrite;
  DibInfo info;
  InitInfo(info, bm.bmWidth, bm.bmHeight, pixelDepth);
  const std::int64_t rowLength = (static_cast<std::int64_t>(pixelDepth) * bm.bmWidth + 7) / 8;
  // GetDIBits and SetDIBits pad each row to 4 bytes (none for the program's
  // bitmap widths).
  const std::int64_t stride = (static_cast<std::int64_t>(pixelDepth) * bm.bmWidth + 31) / 32 * 4;
  if (writing && storedRowBytes < rowLength) return -1;
  if (!writing && pixelDepth <= kMaxIndexedDepth && colors != nullptr) {
    const int count = std::min<int>(colors->ArrayCount(), 1 << pixelDepth);
    for (int i = 0; i < count; ++i) {
      const RGBColor& c = ArrayAt<RGBColor>(*colors, i);
      info.colors[i] = {static_cast<w16::BYTE>(c.blue >> 8), static_cast<w16::BYTE>(c.green >> 8),
                        static_cast<w16::BYTE>(c.red >> 8), 0};
    }
  }
  Band band = AllocateBand(stride, rowCount);
  if (band.rows == 0) return -1;
  const std::int32_t dataStart = stream.StreamPosition();
  const std::int64_t copied = std::min<std::int64_t>(rowLength, storedRowBytes);
  const unsigned char zeros[4] = {};
  DeselectedBitmap deselected(*this);
  std::int16_t result = kStreamOk;
  std::int32_t done = 0;
  for (std::int32_t remaining = rowCount; remaining > 0 && result == kStreamOk;) {
    const std::int32_t rows = std::min(band.rows, remaining);
    remaining -= rows;
    // Scan lines count from the bottom: this band's lowest row first.
    const auto start = static_cast<w16::UINT>(bm.bmHeight - firstRow - rowCount + remaining);
    unsigned char* buffer = band.buffer.get();
    std::memset(buffer, 0, static_cast<std::size_t>(stride * rows));
    if (writing &&
        w16::GetDIBits(dc, bitmap, start, static_cast<w16::UINT>(rows), buffer, AsInfo(info), w16::DIB_RGB_COLORS) == 0) {
      return -1;
    }
    // Buffer rows are bottom-up; the stored rows go top-down.
    for (std::int32_t r = rows - 1; r >= 0 && result == kStreamOk; --r, ++done) {
      if (done % kRowsPerCursorStep == 0) SetCursorShape(kCursorWait);
      unsigned char* row = buffer + stride * r;
      if (writing) {
        result = stream.StreamTransferBytes(row, static_cast<std::int32_t>(rowLength));
        for (std::int64_t pad = storedRowBytes - rowLength; pad > 0 && result == kStreamOk;) {
          const std::int64_t n = std::min<std::int64_t>(pad, sizeof zeros);
          result = stream.StreamTransferBytes(const_cast<unsigned char*>(zeros), static_cast<std::int32_t>(n));
          pad -= n;
        }
      } else {
        // Each stored row from its own start: longer rows are skipped over,
        // shorter ones leave zeros.
        const std::int64_t at = dataStart + static_cast<std::int64_t>(done) * storedRowBytes;
        result = stream.StreamTransferBytesAt(row, static_cast<std::int32_t>(copied), static_cast<std::int32_t>(at));
      }
    }
    if (result == kStreamOk && !writing &&
        w16::SetDIBits(dc, bitmap, start, static_cast<w16::UINT>(rows), buffer, AsInfo(info), w16::DIB_RGB_COLORS) < 1) {
      return -1;
    }
  }
  return result;
}

std::int16_t MemoryOffscreen::TransferColorTable(Stream& stream, DynamicArray* colors, std::int16_t tableDepth) {
  if (stream.StreamMode() != kStreamWrite) return ReadColorEntries(stream, colors, tableDepth);
  if (tableDepth > kMaxIndexedDepth) return kStreamOk;
  const int count = 1 << tableDepth;
  for (int i = 0; i < count; ++i) {
    RGBColor c{};
    if (i < kCubeSize) CubeColor(&c, i);
    const std::int16_t result = WriteColorEntry(stream, static_cast<std::uint8_t>(c.red >> 8),
                                                static_cast<std::uint8_t>(c.green >> 8),
                                                static_cast<std::uint8_t>(c.blue >> 8));
    if (result != kStreamOk) return result;
  }
  return kStreamOk;
}

std::int16_t MemoryOffscreen::TransferPixels(Stream& stream, const DynamicArray*, std::int32_t,
                                             std::int32_t storedRowBytes, std::int32_t firstRow, std::int32_t rowCount,
                                             std::int16_t, std::int16_t) {
  // Nothing reads a pixel map into a memory offscreen.
  if (stream.StreamMode() != kStreamWrite) return -1;
  if (rowTable == nullptr || firstRow < 0 || firstRow + rowCount > height || storedRowBytes != GetRowBytes()) return -1;
  for (std::int32_t y = firstRow; y < firstRow + rowCount; ++y) {
    if ((y - firstRow) % kRowsPerCursorStep == 0) SetCursorShape(kCursorWait);
    if (const std::int16_t result = stream.StreamTransferBytes(rowTable[y], storedRowBytes); result != kStreamOk) {
      return result;
    }
  }
  return kStreamOk;
}

}  // namespace qc
