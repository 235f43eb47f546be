// The BMP file layout that the reader and the writer share: the file
// types, the header sizes, the compressions and the info record handed to
// SetDIBits and GetDIBits. All numbers in the file are little-endian.
#pragma once

#include <cstdint>

#include "w16/gdi.h"

namespace qc {

// File types, as the first little-endian word of the file.
inline constexpr std::uint16_t kBmpTypeBitmap = 0x4D42;   // "BM"
inline constexpr std::uint16_t kBmpTypeIcon = 0x4349;     // "IC"
inline constexpr std::uint16_t kBmpTypePointer = 0x5450;  // "PT"

inline constexpr std::int32_t kBmpFileHeaderBytes = 14;
inline constexpr std::uint32_t kBmpCoreHeaderBytes = 12;  // OS/2
inline constexpr std::uint32_t kBmpInfoHeaderBytes = 40;  // Windows
// Later headers begin with the 40 bytes of the info header.
inline constexpr std::uint32_t kBmpV4HeaderBytes = 108;
inline constexpr std::uint32_t kBmpV5HeaderBytes = 124;

// Compressions of the file.
inline constexpr std::int16_t kBmpUncompressed = 0;
inline constexpr std::int16_t kBmpRle8 = 1;
inline constexpr std::int16_t kBmpRle4 = 2;

inline constexpr int kBmpMaxColors = 256;  // entries of a colour table at 8 bits

// The stream's little-endian value types (the raw order of the file).
inline constexpr std::int16_t kBmpLe16 = 32;
inline constexpr std::int16_t kBmpLe32 = 64;

// The Windows info header and its colour table, as GDI takes them.
struct DibRecord {
  w16::BITMAPINFOHEADER header;
  w16::RGBQUAD colors[kBmpMaxColors];
};

}  // namespace qc
