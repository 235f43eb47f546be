// The pixel map: the program's own serialized form of an offscreen's
// pixels, the payload of the model file's texture pictures and of the
// credits picture. Inside the caller's chunk, big-endian: width, rows,
// depth, flags (16-bit each), rowBytes and dataSize (32-bit), a "CMAP"
// chunk with the colour table (0, red, green, blue per entry; empty above
// 8 bits) and a "DATA" chunk with the rows, top row first, laid out as a
// device-independent bitmap of that depth.
//
// And the PICT files: the program reads them only as far as their 512-byte
// header and has no picture decoder, so their pictures come out empty.
#pragma once

#include <cstdint>

#include "framework/dynamic_array.h"
#include "framework/four_char_code.h"
#include "framework/graphics_port.h"
#include "framework/offscreen.h"
#include "framework/stream.h"

namespace qc {

inline constexpr std::uint32_t kColorMapTag = FourCharCode("CMAP");
inline constexpr std::uint32_t kPixelDataTag = FourCharCode("DATA");
inline constexpr std::int32_t kPictHeaderBytes = 512;

// Writes the port's pixels (stream in write mode) or replaces the port's
// size, depth and pixels with those stored. `colorTable` (or null) stands in
// for a missing "CMAP" when reading and leaves it out when writing; `flags`
// is handed to the payloads. 0, the stream's error, or -1: no colour table
// when the pixels arrive, a header of a depth other than 1, 4, 8, 16, 24,
// 32 or of an empty or impossible size (refused before anything is made), a
// failed allocation or pixel transfer.
std::int16_t TransferPixmap(Q_Offscreen& port, Stream& stream, const DynamicArray* colorTable, std::int16_t flags);

// The colour array of a "CMAP" read: RGBColor elements, grow step 16.
inline constexpr std::int32_t kColorArrayGrowBy = 16;

// Reads the 512-byte header of a PICT file; there is no decoder, so the
// offscreen is left as it was. The header's error, else -1.
std::int16_t ReadPictFile(Q_Offscreen& offscreen, Stream& stream, std::int16_t depth);
// Writes a 512-byte zero header, or skips one when reading; 0, or the
// stream's error.
std::int16_t TransferPictFile(GraphicsPort& picture, Stream& stream);

}  // namespace qc
