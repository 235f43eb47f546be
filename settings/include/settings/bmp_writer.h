// BmpWriter: writes the source offscreen as a Windows BMP file of 1, 4, 8
// or 24 bits per pixel, 8 and 4 bits optionally RLE8 or RLE4 compressed,
// with the colour table optionally in greys. The rows come from GetDIBits,
// one scan line at a time, in the file's format; the header and the rows
// follow the offscreen's bounds.
#pragma once

#include <cstdint>

#include "settings/bmp_format.h"
#include "settings/image_writer.h"

namespace qc {

class BmpWriter : public ImageWriter {
 public:
  std::int16_t Write(const ExportSettingsRecord& settings) override;

  std::int16_t compression = kBmpUncompressed;
  std::int16_t bitsPerPixel = 0;
  std::int16_t grey = 0;  // 1: the colour table in greys
  std::int32_t width = 0;   // of the source's bounds
  std::int32_t height = 0;
};

std::int16_t BmpWriterWrite(BmpWriter& writer, const ExportSettingsRecord& settings);
// Keeps RLE8 only at 8 bits and RLE4 only at 4; anything else is stored as 0.
void SetBmpCompression(BmpWriter& writer, std::int16_t mode);
std::int16_t GetBmpCompression(const BmpWriter& writer);
void SetBmpBitsPerPixel(BmpWriter& writer, std::int16_t bits);
std::int16_t GetBmpBitsPerPixel(const BmpWriter& writer);

// The most bytes either encoder writes for a row of `width` pixels: no code
// carries fewer than one pixel per two bytes.
std::int32_t RleRowCapacity(std::int32_t width);
// Encode one row of `width` pixels (one byte each at 8 bits; two per byte,
// high nibble first, at 4 bits) into `out`, which holds RleRowCapacity
// bytes; no end-of-line code. The number of bytes written.
std::int32_t EncodeRle8Row(const std::uint8_t* row, std::int32_t width, std::uint8_t* out);
std::int32_t EncodeRle4Row(const std::uint8_t* row, std::int32_t width, std::uint8_t* out);

// The alerts, in the writer's words; "%s" is the file's name.ext when the
// stream is a file, else empty.
inline constexpr const char* kBmpWriteNoMemory = "There is not enough memory allocated to complete this operation.";
inline constexpr const char* kBmpWriteNoBits = "Cannot interrogate the driver for bitmap data.  Cannot write bitmap %s";
inline constexpr const char* kBmpWriteCompressError = "An error occurred while compressing data.  Cannot write bitmap %s";
// A refused write outside the compressed rows.
inline constexpr const char* kBmpWriteFailed = "Error in saving file \"%s.\"";

}  // namespace qc
