#include "settings/bmp_reader.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "framework/drawing.h"
#include "image_file_alert.h"
#include "model/textures/texture_image.h"
#include "w16/gdi.h"

namespace qc {
namespace {

constexpr int kMaxIndexedBits = 8;
constexpr std::int64_t kChunkLimit = 65000;  // bytes of rows handed over at once
constexpr int kRowsPerCursorStep = 16;
constexpr std::int16_t kFailed = -1;

// The most pixels one RLE code makes: a run of 255 in two bytes.
constexpr std::int64_t kLongestRlePixels = 255;
constexpr std::int64_t kRleRunBytes = 2;
// Pixels that no RLE code sets (after an early end of line or of bitmap)
// stay background; a picture no larger than a texture's largest level may
// leave any of them so, a larger one must pay for its pixels in codes.
constexpr std::int64_t kFreelySparsePixels = std::int64_t{kLargestLevelSide} * kLargestLevelSide;

// What the headers say, before any of it is used.
struct BmpHeader {
  std::int64_t start = 0;  // where the file begins in the stream
  std::uint32_t pixelOffset = 0;
  std::uint32_t headerSize = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint16_t planes = 0;
  std::uint16_t bits = 0;
  std::uint32_t compression = 0;
  std::uint32_t colorsUsed = 0;
};

std::int32_t StreamLength(Stream& stream) {
  std::int32_t length = 0;
  return stream.StreamGetLength(length) == kStreamOk ? length : 0;
}

// Reads up to `count` bytes at `position`; the bytes that the data does not
// hold stay 0. The number of bytes read.
std::int32_t ReadAt(Stream& stream, std::int64_t position, std::uint8_t* buffer, std::int64_t count) {
  std::memset(buffer, 0, static_cast<std::size_t>(count));
  const std::int64_t available = std::min<std::int64_t>(count, StreamLength(stream) - position);
  if (position > std::numeric_limits<std::int32_t>::max() || available <= 0) return 0;
  if (stream.StreamSeek(static_cast<std::int32_t>(position)) != kStreamOk) return 0;
  if (stream.StreamTransferBytes(buffer, static_cast<std::int32_t>(available)) != kStreamOk) return 0;
  return static_cast<std::int32_t>(available);
}

bool Value(Stream& stream, void* value, std::int16_t type) { return stream.StreamTransferValue(value, type) == kStreamOk; }

bool ReadFileHeader(Stream& stream, BmpHeader& h, std::uint16_t& type) {
  std::uint32_t fileSize = 0;
  std::uint16_t reserved = 0;
  return Value(stream, &type, kBmpLe16) && Value(stream, &fileSize, kBmpLe32) && Value(stream, &reserved, kBmpLe16) &&
         Value(stream, &reserved, kBmpLe16) && Value(stream, &h.pixelOffset, kBmpLe32) &&
         Value(stream, &h.headerSize, kBmpLe32);
}

bool ReadCoreHeader(Stream& stream, BmpHeader& h) {
  std::int16_t width = 0, height = 0;
  if (!Value(stream, &width, kBmpLe16) || !Value(stream, &height, kBmpLe16) || !Value(stream, &h.planes, kBmpLe16) ||
      !Value(stream, &h.bits, kBmpLe16))
    return false;
  h.width = width;
  h.height = height;
  return true;
}

bool ReadInfoHeader(Stream& stream, BmpHeader& h) {
  std::uint32_t unused = 0;
  return Value(stream, &h.width, kBmpLe32) && Value(stream, &h.height, kBmpLe32) &&
         Value(stream, &h.planes, kBmpLe16) && Value(stream, &h.bits, kBmpLe16) &&
         Value(stream, &h.compression, kBmpLe32) && Value(stream, &unused, kBmpLe32) &&
         Value(stream, &unused, kBmpLe32) && Value(stream, &unused, kBmpLe32) &&
         Value(stream, &h.colorsUsed, kBmpLe32) && Value(stream, &unused, kBmpLe32);
}

// The colour table follows the whole header; it must fit before the pixels.
const char* ReadColorTable(Stream& stream, const BmpHeader& h, DibRecord& record) {
  if (h.bits > kMaxIndexedBits) return nullptr;
  const bool core = h.headerSize == kBmpCoreHeaderBytes;
  const std::int64_t entryBytes = core ? 3 : 4;
  const std::int64_t full = std::int64_t{1} << h.bits;
  const std::int64_t stated = !core && h.colorsUsed != 0 ? h.colorsUsed : full;
  const std::int64_t tableStart = kBmpFileHeaderBytes + h.headerSize;
  if (tableStart + entryBytes * stated > h.pixelOffset) return kBmpBadColorMap;
  const std::int64_t count = std::min(stated, full);
  std::uint8_t bytes[kBmpMaxColors * 4];
  ReadAt(stream, h.start + tableStart, bytes, entryBytes * count);
  for (std::int64_t i = 0; i < count; ++i) {
    const std::uint8_t* e = bytes + i * entryBytes;
    record.colors[i] = {e[0], e[1], e[2], 0};
  }
  return nullptr;
}

const char* CheckBmpSupport(std::uint16_t bits, std::uint32_t compression) {
  switch (bits) {
    case 1: return compression == kBmpUncompressed ? nullptr : kBmpBadCompression;
    case 4: return compression == kBmpUncompressed || compression == kBmpRle4 ? nullptr : kBmpBadCompression;
    case 8: return compression == kBmpUncompressed || compression == kBmpRle8 ? nullptr : kBmpBadCompression;
    case 16:
    case 24:
    case 32: return compression == kBmpUncompressed ? nullptr : kBmpBadCompression;
    default: return kBmpBadDepth;
  }
}

// The compressed bytes, one unpadded row at a time; a code split between
// two fills reads on from the next fill as if it had been read whole.
class RleInput {
 public:
  RleInput(Stream& stream, std::int64_t position, std::int64_t size)
      : stream_(stream), position_(position), size_(size), buffer_(new (std::nothrow) std::uint8_t[size]) {}
  bool Ok() const { return buffer_ != nullptr; }
  bool Next(std::uint8_t& byte) {
    if (at_ == valid_) {
      valid_ = ReadAt(stream_, position_, buffer_.get(), size_);
      position_ += valid_;
      at_ = 0;
      if (valid_ == 0) return false;
    }
    byte = buffer_[at_++];
    return true;
  }

 private:
  Stream& stream_;
  std::int64_t position_;
  std::int64_t size_;
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::int32_t valid_ = 0;
  std::int32_t at_ = 0;
};

// One row of RLE8 or RLE4 codes into a cleared row of `limit` pixels.
class RleRow {
 public:
  RleRow(std::uint8_t* row, std::int64_t limit, bool nibbles) : row_(row), limit_(limit), nibbles_(nibbles) {}
  void Put(std::uint8_t value) {
    if (!nibbles_) {
      row_[at_++] = value;
      return;
    }
    std::uint8_t& byte = row_[at_ / 2];
    byte = (at_ % 2 == 0) ? static_cast<std::uint8_t>((byte & 0x0F) | (value << 4))
                          : static_cast<std::uint8_t>((byte & 0xF0) | (value & 0x0F));
    ++at_;
  }
  bool Fits(std::int64_t count) const { return at_ + count <= limit_; }

 private:
  std::uint8_t* row_;
  std::int64_t limit_;
  bool nibbles_;
  std::int64_t at_ = 0;
};

enum class RowEnd { Line, Bitmap, Failed };

RowEnd DecodeRleRow(RleInput& input, RleRow& row, bool nibbles, const char*& failure) {
  constexpr std::uint8_t kEscape = 0, kEndOfLine = 0, kEndOfBitmap = 1, kDelta = 2;
  for (;;) {
    std::uint8_t count = 0, value = 0;
    if (!input.Next(count) || !input.Next(value)) {
      failure = kBmpUncompressError;
      return RowEnd::Failed;
    }
    if (count != kEscape) {
      if (!row.Fits(count)) {
        failure = kBmpUnrecognized;
        return RowEnd::Failed;
      }
      for (int i = 0; i < count; ++i)
        row.Put(nibbles ? static_cast<std::uint8_t>(i % 2 == 0 ? value >> 4 : value & 0x0F) : value);
      continue;
    }
    if (value == kEndOfLine) return RowEnd::Line;
    if (value == kEndOfBitmap) return RowEnd::Bitmap;
    if (value == kDelta) {
      // The offsets are read and not applied: the row ends.
      std::uint8_t dx = 0, dy = 0;
      if (!input.Next(dx) || !input.Next(dy)) {
        failure = kBmpUncompressError;
        return RowEnd::Failed;
      }
      return RowEnd::Line;
    }
    // An absolute run of `value` pixels, padded to an even byte count.
    if (!row.Fits(value)) {
      failure = kBmpUnrecognized;
      return RowEnd::Failed;
    }
    const int bytes = nibbles ? (value + 1) / 2 : value;
    int pixels = value;
    for (int b = 0; b < bytes; ++b) {
      std::uint8_t data = 0;
      if (!input.Next(data)) {
        failure = kBmpUncompressError;
        return RowEnd::Failed;
      }
      if (!nibbles) {
        row.Put(data);
        continue;
      }
      row.Put(static_cast<std::uint8_t>(data >> 4));
      if (--pixels > 0) row.Put(static_cast<std::uint8_t>(data & 0x0F));
      --pixels;
    }
    std::uint8_t pad = 0;
    if (bytes % 2 == 1 && !input.Next(pad)) {
      failure = kBmpUncompressError;
      return RowEnd::Failed;
    }
  }
}

// The image's bitmap out of its DC while SetDIBits fills it.
class PixelAccess {
 public:
  explicit PixelAccess(Q_Offscreen& image) : image_(image) {
    ScreenRect unused{};
    dc_ = image_.GetPortDC(&unused);
    if (w16::IsNull(dc_)) return;
    image_.Lock();
    locked_ = true;
    ok_ = w16::SelectObject(dc_, image_.originalBitmap) == image_.bitmap;
  }
  ~PixelAccess() {
    if (!locked_) return;
    w16::SelectObject(dc_, image_.bitmap);
    image_.Unlock();
  }
  PixelAccess(const PixelAccess&) = delete;
  PixelAccess& operator=(const PixelAccess&) = delete;
  bool Ok() const { return ok_; }
  bool PutRows(std::int32_t first, std::int32_t count, const std::uint8_t* rows, const DibRecord& record) {
    return w16::SetDIBits(dc_, image_.bitmap, static_cast<w16::UINT>(first), static_cast<w16::UINT>(count), rows,
                          reinterpret_cast<const w16::BITMAPINFO*>(&record), w16::DIB_RGB_COLORS) >= count;
  }

 private:
  Q_Offscreen& image_;
  w16::HDC dc_{};
  bool locked_ = false;
  bool ok_ = false;
};

// A row of `width` pixels as stored: whole bytes, padded to four.
std::int64_t PaddedRowBytes(std::int64_t bits, std::int64_t width) {
  return ((bits * width + 31) & ~std::int64_t{31}) / 8;
}
// The bytes of a row that hold its pixels.
std::int64_t RowPixelBytes(std::int64_t bits, std::int64_t width) { return (bits * width + 7) / 8; }

// The picture costs its stated size once it is made, whatever the file
// holds, so the file must be able to make it first. Plain rows must all be
// there; the last may lack its padding, which holds no pixel.
const char* CheckPixelBytes(Stream& stream, const BmpHeader& h) {
  const std::int64_t held = StreamLength(stream) - (h.start + h.pixelOffset);
  const std::int64_t pixels = std::int64_t{h.width} * h.height;
  if (h.compression == kBmpUncompressed) {
    const std::int64_t needed = PaddedRowBytes(h.bits, h.width) * (h.height - 1) + RowPixelBytes(h.bits, h.width);
    return held >= needed ? nullptr : kBmpUnrecognized;
  }
  const std::int64_t made = std::max<std::int64_t>(held, 0) / kRleRunBytes * kLongestRlePixels;
  return pixels <= std::max(made, kFreelySparsePixels) ? nullptr : kBmpUnrecognized;
}

const char* ReadBmpPixels(BmpReader& reader, const BmpHeader& h, DibRecord& record) {
  Stream& stream = *reader.input;
  const std::int64_t bits = h.bits;
  const std::int64_t fileRow = PaddedRowBytes(bits, h.width);
  const std::int64_t rowPixels = RowPixelBytes(bits, h.width);
  const std::int32_t imageWidth = BmpReaderWidth(reader);
  const std::int32_t imageHeight = BmpReaderHeight(reader);
  const std::int64_t imageRow = PaddedRowBytes(bits, imageWidth);
  record.header.biWidth = imageWidth;
  record.header.biHeight = imageHeight;

  // Uncompressed rows go over in chunks below the limit, compressed ones
  // one at a time; never less than one row.
  const bool compressed = reader.compression != kBmpUncompressed;
  std::int32_t rowsPerChunk = compressed ? 1 : imageHeight;
  while (imageRow * rowsPerChunk >= kChunkLimit && rowsPerChunk > 1) rowsPerChunk /= 2;
  std::unique_ptr<std::uint8_t[]> buffer;
  while (rowsPerChunk > 0 && !(buffer.reset(new (std::nothrow) std::uint8_t[imageRow * rowsPerChunk]), buffer))
    rowsPerChunk /= 2;
  if (!buffer) return kBmpNoMemory;

  const std::int64_t pixelStart = h.start + h.pixelOffset;
  std::unique_ptr<RleInput> input;
  if (compressed) {
    input = std::make_unique<RleInput>(stream, pixelStart, rowPixels);
    if (!input->Ok()) return kBmpNoMemory;
  }
  const bool nibbles = h.bits == 4;
  const std::int64_t rowLimit = nibbles ? fileRow * 2 : fileRow;

  PixelAccess access(*reader.image);
  if (!access.Ok()) return kBmpGetBitmapError;
  bool ended = false;  // the end-of-bitmap code came: later rows stay 0
  for (std::int32_t done = 0; done < imageHeight;) {
    const std::int32_t rows = std::min(rowsPerChunk, imageHeight - done);
    std::memset(buffer.get(), 0, static_cast<std::size_t>(imageRow * rows));
    for (std::int32_t k = 0; k < rows; ++k) {
      const std::int32_t r = done + k;
      if (r % kRowsPerCursorStep == 0) SetCursorShape(kCursorWait);
      std::uint8_t* row = buffer.get() + imageRow * k;
      if (!compressed) {
        // Each row from its own place, so that one read short cannot shift
        // the next; a short one is a damaged picture, never background.
        if (ReadAt(stream, pixelStart + r * fileRow, row, fileRow) < rowPixels) return kBmpUnrecognized;
        continue;
      }
      if (ended) continue;
      RleRow out(row, rowLimit, nibbles);
      const char* failure = nullptr;
      const RowEnd end = DecodeRleRow(*input, out, nibbles, failure);
      if (end == RowEnd::Failed) return failure;
      ended = end == RowEnd::Bitmap;
    }
    if (!access.PutRows(done, rows, buffer.get(), record)) return kBmpGetBitmapError;
    done += rows;
  }
  return nullptr;
}

const char* ReadBmp(BmpReader& reader) {
  Stream& stream = *reader.input;
  BmpHeader h;
  h.start = stream.StreamPosition();
  std::uint16_t type = 0;
  if (!Value(stream, &type, kBmpLe16)) return kBmpNotBmpType;
  if (type != kBmpTypeBitmap && type != kBmpTypeIcon && type != kBmpTypePointer) return kBmpNotBmpType;
  if (stream.StreamSeek(static_cast<std::int32_t>(h.start)) != kStreamOk || !ReadFileHeader(stream, h, type)) return kBmpUnrecognized;

  auto record = std::unique_ptr<DibRecord>(new (std::nothrow) DibRecord{});
  if (!record) return kBmpNoMemory;
  switch (h.headerSize) {
    case kBmpCoreHeaderBytes:
      if (!ReadCoreHeader(stream, h)) return kBmpUnrecognized;
      break;
    case kBmpInfoHeaderBytes:
    case kBmpV4HeaderBytes:
    case kBmpV5HeaderBytes:
      if (!ReadInfoHeader(stream, h)) return kBmpUnrecognized;
      break;
    default: return kBmpUnrecognized;
  }
  if (h.width < 1 || h.width > kLargestBmpSide || h.height < 1 || h.height > kLargestBmpSide || h.planes != 1)
    return kBmpUnrecognized;
  if (const char* table = ReadColorTable(stream, h, *record)) return table;
  if (const char* support = CheckBmpSupport(h.bits, h.compression)) return support;
  if (const char* held = CheckPixelBytes(stream, h)) return held;

  reader.compression = h.compression;
  record->header.biSize = kBmpInfoHeaderBytes;
  record->header.biPlanes = 1;
  record->header.biBitCount = h.bits;
  record->header.biCompression = w16::BI_RGB;  // the rows handed over are always plain

  reader.image.reset(new (std::nothrow) Q_Offscreen);
  if (!reader.image) return kBmpNoMemory;
  const ScreenRect rect{0, 0, static_cast<std::int16_t>(h.width), static_cast<std::int16_t>(h.height)};
  if (OffscreenCreate(*reader.image, rect, static_cast<std::int16_t>(h.bits), nullptr, nullptr) != 0)
    return kBmpNoMemory;
  return ReadBmpPixels(reader, h, *record);
}

}  // namespace

std::int16_t BmpReader::Read(std::int16_t depthHint) { return BmpReaderRead(*this, depthHint); }

std::int16_t InitBmpReader(BmpReader& reader, Stream* input) {
  InitImageReader(reader, input);
  reader.compression = kBmpUncompressed;
  return 0;
}

std::int16_t BmpReaderRead(BmpReader& reader, std::int16_t) {
  reader.image.reset();
  if (reader.input == nullptr) return kFailed;
  if (const char* failure = ReadBmp(reader)) {
    ShowImageFileAlert(reader.input, failure);
    reader.image.reset();
    return kFailed;
  }
  return 0;
}

std::int16_t BmpReaderWidth(const BmpReader& reader) { return reader.image ? reader.image->width : 0; }
std::int16_t BmpReaderHeight(const BmpReader& reader) { return reader.image ? reader.image->height : 0; }

}  // namespace qc
