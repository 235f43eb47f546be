// BmpReader: reads a BMP or DIB file (Windows and OS/2 headers; 1, 4, 8,
// 16, 24 and 32 bits per pixel; RLE8 and RLE4) from a Stream into a new
// offscreen of the file's size. The rows reach the offscreen's bitmap
// through SetDIBits, which converts them to the bitmap's format.
//
// The file is untrusted: every field is checked before it is used, and the
// picture is made only once the file's bytes can make it. A failure shows
// one alert ("%s" the file's name) and answers -1 with no image.
#pragma once

#include <cstdint>
#include <string>

#include "settings/bmp_format.h"
#include "settings/image_reader.h"

namespace qc {

inline constexpr std::int32_t kLargestBmpSide = 32767;

class BmpReader : public ImageReader {
 public:
  std::int16_t Read(std::int16_t depthHint) override;

  std::uint32_t compression = kBmpUncompressed;
};

std::int16_t InitBmpReader(BmpReader& reader, Stream* input);
std::int16_t BmpReaderRead(BmpReader& reader, std::int16_t depthHint);
// The size of the image's bitmap; 0 without image.
std::int16_t BmpReaderWidth(const BmpReader& reader);
std::int16_t BmpReaderHeight(const BmpReader& reader);

// The alerts, in the reader's words; "%s" is the file's name.ext when the
// stream is a file, else empty.
inline constexpr const char* kBmpNotBmpType = "This is not a BMP type we recognize.  Cannot load bitmap %s";
inline constexpr const char* kBmpNoMemory = "There is not enough memory allocated to complete this operation.";
inline constexpr const char* kBmpUnrecognized = "Unrecognized BMP format.  Cannot load bitmap %s";
inline constexpr const char* kBmpBadColorMap = "This bitmap has an invalid color map.  Cannot load bitmap %s";
inline constexpr const char* kBmpBadCompression = "This compression mode is not supported.  Cannot load bitmap %s";
inline constexpr const char* kBmpBadDepth =
    "This bitmap is a color depth (bits per pixel) that we do not support.  Cannot load bitmap %s";
inline constexpr const char* kBmpUncompressError = "An error occurred while uncompressing.  Cannot load bitmap %s";
inline constexpr const char* kBmpGetBitmapError =
    "An error occurred while getting the bitmap.  You may need to restart Windows, or perhaps use a different video "
    "driver.  Cannot load bitmap %s";

}  // namespace qc
