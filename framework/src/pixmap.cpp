// The pixel map's header and chunks, and the PICT header.
#include "framework/pixmap.h"

#include <limits>
#include <memory>
#include <new>

#include "framework/drawing.h"
#include "framework/memory_offscreen.h"
#include "framework/rgb_color.h"
#include "pixmap_internal.h"

namespace qc {

namespace {

constexpr std::int16_t kLongType = 4;
// A port's bitmap is its width plus 8, rounded up to 32 columns, and its
// sizes are 16-bit: wider maps cannot be made.
constexpr std::int32_t kMaxPixmapWidth = (std::numeric_limits<std::int16_t>::max() / 32 * 32) - 32;
constexpr std::int32_t kMaxPixmapRows = std::numeric_limits<std::int16_t>::max();
constexpr int kPictHeaderValues = kPictHeaderBytes / 4;

struct PixmapHeader {
  std::int16_t width = 0;
  std::int16_t rows = 0;
  std::int16_t depth = 0;
  std::int16_t flags = 0;
  std::int32_t rowBytes = 0;
  std::int32_t dataSize = 0;
};

std::int16_t TransferHeader(Stream& stream, PixmapHeader& header) {
  std::int16_t result = stream.StreamTransferValue(&header.width, kWordType);
  if (result == kStreamOk) result = stream.StreamTransferValue(&header.rows, kWordType);
  if (result == kStreamOk) result = stream.StreamTransferValue(&header.depth, kWordType);
  if (result == kStreamOk) result = stream.StreamTransferValue(&header.flags, kWordType);
  if (result == kStreamOk) result = stream.StreamTransferValue(&header.rowBytes, kLongType);
  if (result == kStreamOk) result = stream.StreamTransferValue(&header.dataSize, kLongType);
  return result;
}

// A header that describes no map the program could make, or whose sizes
// disagree, is refused before anything is allocated.
bool UsableHeader(const PixmapHeader& header) {
  if (!IsPixmapDepth(header.depth)) return false;
  if (header.width <= 0 || header.width > kMaxPixmapWidth || header.rows <= 0 || header.rows > kMaxPixmapRows) {
    return false;
  }
  if (header.rowBytes <= 0) return false;
  return static_cast<std::int64_t>(header.rowBytes) * header.rows == header.dataSize;
}

// The width of the port's stored rows in pixels: the bitmap's, or the
// memory offscreen's buffer width.
std::int32_t StoredPixelWidth(Q_Offscreen& port) {
  if (dynamic_cast<MemoryOffscreen*>(&port) != nullptr) return port.GetRowBytes();
  w16::BITMAP bm{};
  if (w16::IsNull(port.bitmap) || w16::GetObject(port.bitmap, sizeof bm, &bm) == 0) return 0;
  return bm.bmWidth;
}

std::int16_t WritePixmap(Q_Offscreen& port, Stream& stream, const DynamicArray* colorTable, std::int16_t flags) {
  PixmapHeader header;
  header.width = static_cast<std::int16_t>(port.placement.right - port.placement.left);
  header.rows = static_cast<std::int16_t>(port.placement.bottom - port.placement.top);
  header.depth = port.depth;
  if (!IsPixmapDepth(header.depth)) return -1;
  // 32-bit: a wide deep row does not fit 16 bits (2080 pixels of 32 bits
  // are 8320 bytes).
  const std::int64_t rowBytes = (static_cast<std::int64_t>(StoredPixelWidth(port)) * header.depth + 7) / 8;
  const std::int64_t dataSize = rowBytes * header.rows;
  if (dataSize > std::numeric_limits<std::int32_t>::max()) return -1;
  header.rowBytes = static_cast<std::int32_t>(rowBytes);
  header.dataSize = static_cast<std::int32_t>(dataSize);

  SetCursorShape(kCursorWait);
  std::int16_t result = TransferHeader(stream, header);
  SetCursorShape(kCursorWait);
  if (result == kStreamOk && colorTable == nullptr) {
    result = stream.StreamBeginWriteChunk(kColorMapTag);
    if (result == kStreamOk) result = port.TransferColorTable(stream, nullptr, header.depth);
    if (result == kStreamOk) result = stream.StreamEndChunk();
    SetCursorShape(kCursorWait);
  }
  if (result == kStreamOk) {
    result = stream.StreamBeginWriteChunk(kPixelDataTag);
    if (result == kStreamOk) {
      result = port.TransferPixels(stream, colorTable, header.dataSize, header.rowBytes, port.bounds.top, header.rows,
                                   flags, header.depth);
    }
    if (result == kStreamOk) result = stream.StreamEndChunk();
    SetCursorShape(kCursorWait);
  }
  return result;
}

std::int16_t ReadPixmap(Q_Offscreen& port, Stream& stream, const DynamicArray* colorTable, std::int16_t flags) {
  PixmapHeader header;
  if (const std::int16_t result = TransferHeader(stream, header); result != kStreamOk) return result;
  if (!UsableHeader(header)) return -1;
  port.depth = header.depth;
  std::unique_ptr<DynamicArray> colors;
  for (std::uint32_t tag = stream.StreamBeginReadChunk(); tag != 0; tag = stream.StreamBeginReadChunk()) {
    std::int16_t result = kStreamOk;
    if (tag == kColorMapTag) {
      colors.reset(new (std::nothrow) DynamicArray(0, sizeof(RGBColor), kColorArrayGrowBy));
      result = colors ? port.TransferColorTable(stream, colors.get(), header.depth) : -1;
    } else if (tag == kPixelDataTag) {
      const DynamicArray* table = colors ? colors.get() : colorTable;
      // The rows must all be there before a bitmap of their size is made.
      if (table == nullptr || stream.StreamChunkRemaining() < header.dataSize) {
        result = -1;
      } else if (port.Recreate({0, 0, header.width, header.rows}, header.depth, table) != 0) {
        result = -1;
      } else {
        result = port.TransferPixels(stream, table, header.dataSize, header.rowBytes, 0, port.bounds.bottom, flags,
                                     header.depth);
      }
    }
    // Closed even when reading stops, so that the caller's chunks stay paired.
    const std::int16_t ended = stream.StreamEndChunk();
    if (result != kStreamOk) return result;
    if (ended != kStreamOk) return ended;
  }
  return 0;
}

}  // namespace

bool IsPixmapDepth(std::int32_t depth) {
  return depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 24 || depth == 32;
}

std::int16_t TransferPixmap(Q_Offscreen& port, Stream& stream, const DynamicArray* colorTable, std::int16_t flags) {
  if (stream.StreamMode() == kStreamWrite) return WritePixmap(port, stream, colorTable, flags);
  return ReadPixmap(port, stream, colorTable, flags);
}

std::int16_t ReadColorEntries(Stream& stream, DynamicArray* colors, std::int16_t depth) {
  if (colors == nullptr) return -1;
  if (depth > kMaxIndexedDepth) return kStreamOk;
  const std::int32_t count = 1 << depth;
  for (std::int32_t i = 0; i < count; ++i) {
    unsigned char entry[4];
    if (const std::int16_t result = stream.StreamTransferBytes(entry, sizeof entry); result != kStreamOk) return result;
    // Widened by 256: the file keeps the high byte of each channel.
    const RGBColor colour{static_cast<std::uint16_t>(entry[1] << 8), static_cast<std::uint16_t>(entry[2] << 8),
                          static_cast<std::uint16_t>(entry[3] << 8)};
    if (colors->ArrayAppend(&colour) < 0) return -1;
  }
  return kStreamOk;
}

std::int16_t WriteColorEntry(Stream& stream, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  unsigned char entry[4] = {0, red, green, blue};
  return stream.StreamTransferBytes(entry, sizeof entry);
}

std::int16_t ReadPictFile(Q_Offscreen&, Stream& stream, std::int16_t) {
  for (int i = 0; i < kPictHeaderValues; ++i) {
    std::int32_t value = 0;
    if (const std::int16_t result = stream.StreamTransferValue(&value, kLongType); result != kStreamOk) return result;
  }
  // The picture after the header would go to a decoder; the program has none.
  return -1;
}

std::int16_t TransferPictFile(GraphicsPort&, Stream& stream) {
  for (int i = 0; i < kPictHeaderValues; ++i) {
    std::int32_t value = 0;
    if (const std::int16_t result = stream.StreamTransferValue(&value, kLongType); result != kStreamOk) return result;
  }
  return 0;
}

}  // namespace qc
