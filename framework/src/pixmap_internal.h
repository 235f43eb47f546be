// Shared by the pixel map's sources.
#pragma once

#include <cstdint>

#include "framework/dynamic_array.h"
#include "framework/stream.h"

namespace qc {

// Depths above this have no colour table.
inline constexpr std::int16_t kMaxIndexedDepth = 8;

bool IsPixmapDepth(std::int32_t depth);
// Reads the 2^depth entries of a "CMAP" (none above 8 bits) into the array.
std::int16_t ReadColorEntries(Stream& stream, DynamicArray* colors, std::int16_t depth);
// One "CMAP" entry: 0, red, green, blue.
std::int16_t WriteColorEntry(Stream& stream, std::uint8_t red, std::uint8_t green, std::uint8_t blue);

}  // namespace qc
