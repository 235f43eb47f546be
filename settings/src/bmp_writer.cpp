/*
 * Writes an offscreen picture to a stream as a BMP file, plain or RLE compressed. BmpWriterWrite
 * derives the format from the settings, reserves the headers and colour table with zeros, streams
 * the pixel rows, then seeks back to fill in what only the rows made known: the sizes and the
 * colours. That order matters, because GetDIBits supplies the colour table while it delivers rows.
 * Stream errors collect in one flag that turns later output into no-ops, so the code checks it
 * only after a group of writes.
 */
#include "settings/bmp_writer.h"

#include <algorithm>
#include <memory>
#include <new>

#include "image_file_alert.h"
#include "w16/gdi.h"

namespace qc {
namespace {

constexpr std::int16_t kFailed = -1;

// What one write needs: the stream, where the file starts, and the first
// failure, which stops every later step.
struct BmpOutput {
  Stream& stream;
  std::int32_t start;
  bool ok = true;

  void Value(std::uint32_t v, std::int16_t type) {
    if (ok) ok = stream.StreamTransferValue(&v, type) == kStreamOk;
  }
  void Value16(std::uint32_t v) {
    std::uint16_t w = static_cast<std::uint16_t>(v);
    if (ok) ok = stream.StreamTransferValue(&w, kBmpLe16) == kStreamOk;
  }
  void Value32(std::uint32_t v) { Value(v, kBmpLe32); }
  void Bytes(std::uint8_t* bytes, std::int32_t count) {
    if (ok && count > 0) ok = stream.StreamTransferBytes(bytes, count) == kStreamOk;
  }
  // Offsets count from where this BMP begins, so it may follow other data in the same stream.
  void SeekTo(std::int32_t offset) {
    if (ok) ok = stream.StreamSeek(start + offset) == kStreamOk;
  }
};

// Rounds up to a depth written here: 2 becomes 4, while 16 and 32 both become 24.
std::int16_t BitsFor(std::int16_t depth) {
  if (depth <= 1) return 1;
  if (depth <= 4) return 4;
  if (depth <= 8) return 8;
  return 24;
}

// 8 bits give 256 entries; 24 bits give none, as those pixels hold their colours themselves.
int ColorsFor(std::int16_t bits) { return bits <= 8 ? 1 << bits : 0; }

// Rounds up to whole bytes, then to a multiple of four: 5 pixels at 4 bits are 20 bits, 3 bytes,
// stored as 4.
std::int32_t RowBytes(std::int32_t bits, std::int32_t width) { return ((bits * width + 7) / 8 + 3) / 4 * 4; }

std::int16_t Fail(const BmpWriter& writer, const char* message) {
  ShowImageFileAlert(writer.output, message);
  return kFailed;
}

// Runs twice, with zeros first and the real sizes later, so it must write the same number of bytes
// each time.
void WriteFileHeader(BmpOutput& out, std::uint32_t fileSize, std::uint32_t pixelOffset) {
  out.SeekTo(0);
  out.Value16(kBmpTypeBitmap);
  out.Value32(fileSize);
  out.Value16(0);
  out.Value16(0);
  out.Value32(pixelOffset);
}

// The info header's fields up to the image size; the rest are written once
// (all zero) with the placeholder.
void WriteInfoFields(BmpOutput& out, const BmpWriter& writer, std::uint32_t imageSize) {
  out.SeekTo(kBmpFileHeaderBytes);
  out.Value32(kBmpInfoHeaderBytes);
  out.Value32(static_cast<std::uint32_t>(writer.width));
  out.Value32(static_cast<std::uint32_t>(writer.height));
  out.Value16(1);
  out.Value16(static_cast<std::uint32_t>(writer.bitsPerPixel));
  out.Value32(static_cast<std::uint32_t>(writer.compression));
  out.Value32(imageSize);
}

// Takes up the exact space of both headers and the table, so that the rows written next land at
// the final pixel offset.
void WritePlaceholders(BmpOutput& out, const BmpWriter& writer, int colors) {
  WriteFileHeader(out, 0, 0);
  WriteInfoFields(out, writer, 0);
  for (int i = 0; i < 4; ++i) out.Value32(0);  // resolution and colour counts
  for (int i = 0; i < colors; ++i) out.Value32(0);
}

// Needs the record after WriteRows has filled its colours. Grey changes only the table, not the
// pixel indices: blue 30, green 60, red 90 all become 60.
void WriteColorTable(BmpOutput& out, const BmpWriter& writer, const DibRecord& record, int colors) {
  out.SeekTo(kBmpFileHeaderBytes + static_cast<std::int32_t>(kBmpInfoHeaderBytes));
  for (int i = 0; i < colors; ++i) {
    const w16::RGBQUAD& c = record.colors[i];
    std::uint8_t entry[4] = {c.rgbBlue, c.rgbGreen, c.rgbRed, 0};
    if (writer.grey) {
      const auto g = static_cast<std::uint8_t>((c.rgbBlue + c.rgbGreen + c.rgbRed) / 3);
      entry[0] = entry[1] = entry[2] = g;
    }
    out.Bytes(entry, 4);
  }
}

// The source's bitmap, taken out of its DC while GetDIBits reads it, and
// put back on every way out.
class BitmapOutOfDC {
 public:
  // GetDIBits requires a bitmap that is not selected into a DC; selecting the original one
  // releases ours and returns it.
  explicit BitmapOutOfDC(Q_Offscreen& source) : source_(source) {
    dc_ = source_.GetPortDC(nullptr);
    source_.Lock();
    bitmap_ = w16::SelectObject(dc_, source_.originalBitmap);
  }
  ~BitmapOutOfDC() {
    w16::SelectObject(dc_, bitmap_);
    source_.Unlock();
    source_.ReleasePortDC(dc_);
  }
  BitmapOutOfDC(const BitmapOutOfDC&) = delete;
  BitmapOutOfDC& operator=(const BitmapOutOfDC&) = delete;

  w16::HDC dc() const { return dc_; }
  w16::HBITMAP bitmap() const { return bitmap_; }

 private:
  Q_Offscreen& source_;
  w16::HDC dc_{};
  w16::HBITMAP bitmap_{};
};

// The rows from the bottom up, each one scan line of GetDIBits in the
// format of `record`; only the bounds' rows and columns go into the file.
std::int16_t WriteRows(BmpWriter& writer, BmpOutput& out, DibRecord& record) {
  Q_Offscreen& source = *writer.source;
  const std::int32_t sourceRow = RowBytes(writer.bitsPerPixel, record.header.biWidth);
  const std::int32_t outputRow = RowBytes(writer.bitsPerPixel, writer.width);
  const bool compressing = writer.compression != kBmpUncompressed;
  // GetDIBits fills a row of the bitmap's width, but the file takes one of the bounds' width, so
  // the buffer must hold the wider.
  const std::size_t rowBytes = static_cast<std::size_t>(std::max(sourceRow, outputRow));
  const std::size_t codeBytes = compressing ? static_cast<std::size_t>(RleRowCapacity(writer.width)) : 0;
  std::unique_ptr<std::uint8_t[]> row(new (std::nothrow) std::uint8_t[rowBytes]());
  std::unique_ptr<std::uint8_t[]> codes(codeBytes ? new (std::nothrow) std::uint8_t[codeBytes]() : nullptr);
  if (!row || (compressing && !codes)) return Fail(writer, kBmpWriteNoMemory);

  BitmapOutOfDC taken(source);
  const std::int32_t firstLine = record.header.biHeight - writer.height;
  auto* info = reinterpret_cast<w16::BITMAPINFO*>(&record);
  for (std::int32_t k = 0; k < writer.height; ++k) {
    // Bounds taller than the bitmap make the line negative, which the unsigned cast would turn
    // into a huge number; counting no lines ends the write instead.
    const int lines = firstLine + k < 0 ? 0
                                        : w16::GetDIBits(taken.dc(), taken.bitmap(), static_cast<w16::UINT>(firstLine + k),
                                                         1, row.get(), info, w16::DIB_RGB_COLORS);
    if (lines <= 0) return Fail(writer, kBmpWriteNoBits);
    if (!compressing) {
      out.Bytes(row.get(), outputRow);
      if (!out.ok) return Fail(writer, kBmpWriteFailed);
      continue;
    }
    const std::int32_t n = writer.compression == kBmpRle8 ? EncodeRle8Row(row.get(), writer.width, codes.get())
                                                               : EncodeRle4Row(row.get(), writer.width, codes.get());
    // Each row ends with 0, 0; the last takes 0, 1, the end of the bitmap, in its place.
    std::uint8_t endCode[2] = {0, static_cast<std::uint8_t>(k + 1 < writer.height ? 0 : 1)};
    out.Bytes(codes.get(), n);
    out.Bytes(endCode, 2);
    // An encoder returns 0 bytes only for a row without pixels.
    if (!out.ok || n == 0) return Fail(writer, kBmpWriteCompressError);
  }
  return 0;
}

}  // namespace

std::int16_t BmpWriter::Write(const ExportSettingsRecord& settings) { return BmpWriterWrite(*this, settings); }

std::int16_t BmpWriterWrite(BmpWriter& writer, const ExportSettingsRecord& settings) {
  if (!writer.output || !writer.source) return Fail(writer, kBmpWriteNoBits);
  BmpOutput out{*writer.output, writer.output->StreamPosition()};

  writer.bitsPerPixel = BitsFor(settings.colorDepth);
  // One-bit pictures keep their two table colours whatever the colour flag says.
  writer.grey = settings.colorFlag == 0 && settings.colorDepth > 1 ? 1 : 0;
  // The depth must be set before this call, which checks the mode against it. At 1 or 24 bits the
  // RLE8 request falls back to uncompressed.
  SetBmpCompression(writer, settings.compression != 0 ? (writer.bitsPerPixel == 4 ? kBmpRle4 : kBmpRle8)
                                                      : kBmpUncompressed);
  const int colors = ColorsFor(writer.bitsPerPixel);

  ScreenRect bounds{};
  writer.source->GetBounds(&bounds);
  writer.width = bounds.right - bounds.left;
  writer.height = bounds.bottom - bounds.top;
  // The record GetDIBits fills: the source bitmap's own size, uncompressed.
  auto record = std::unique_ptr<DibRecord>(new (std::nothrow) DibRecord());
  if (!record) return Fail(writer, kBmpWriteNoMemory);
  record->header.biSize = kBmpInfoHeaderBytes;
  record->header.biWidth = writer.source->width;
  record->header.biHeight = writer.source->height;
  record->header.biPlanes = 1;
  record->header.biBitCount = static_cast<w16::WORD>(writer.bitsPerPixel);
  // GetDIBits delivers plain rows even for an RLE file; the row encoders compress them afterwards.
  record->header.biCompression = w16::BI_RGB;

  WritePlaceholders(out, writer, colors);
  if (!out.ok) return Fail(writer, kBmpWriteFailed);
  if (const std::int16_t rows = WriteRows(writer, out, *record); rows != 0) return rows;

  // Taken before any seek back, while the stream still stands behind the last row.
  const std::int32_t fileSize = writer.output->StreamPosition() - out.start;
  // At 8 bits this is 14 + 40 + 4 * 256 = 1078.
  const auto pixelOffset = static_cast<std::uint32_t>(kBmpFileHeaderBytes + kBmpInfoHeaderBytes + 4 * colors);
  WriteFileHeader(out, static_cast<std::uint32_t>(fileSize), pixelOffset);
  WriteInfoFields(out, writer, static_cast<std::uint32_t>(fileSize) - pixelOffset);
  WriteColorTable(out, writer, *record, colors);
  out.SeekTo(fileSize);  // the stream stands after the file
  if (!out.ok) return Fail(writer, kBmpWriteFailed);
  return 0;
}

// A mode that does not match the current depth silently becomes uncompressed.
void SetBmpCompression(BmpWriter& writer, std::int16_t mode) {
  if (mode == kBmpRle8 && writer.bitsPerPixel == 8) writer.compression = kBmpRle8;
  else if (mode == kBmpRle4 && writer.bitsPerPixel == 4) writer.compression = kBmpRle4;
  else writer.compression = kBmpUncompressed;
}

std::int16_t GetBmpCompression(const BmpWriter& writer) { return writer.compression; }
// Leaves the compression as it was, and BmpWriterWrite replaces this depth with the one from its
// settings.
void SetBmpBitsPerPixel(BmpWriter& writer, std::int16_t bits) { writer.bitsPerPixel = bits; }
std::int16_t GetBmpBitsPerPixel(const BmpWriter& writer) { return writer.bitsPerPixel; }

}  // namespace qc
