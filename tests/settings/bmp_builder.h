// Builds BMP files in memory for the reader's tests and the fuzzer's seeds:
// the headers field by field, little-endian, and the rows as given.
#pragma once

#include <cstdint>
#include <vector>

namespace qc::test {

using Bytes = std::vector<std::uint8_t>;

inline void Put16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

struct BmpSpec {
  std::uint16_t type = 0x4D42;  // "BM"
  std::uint32_t headerSize = 40;
  std::int32_t width = 1;
  std::int32_t height = 1;
  std::uint16_t planes = 1;
  std::uint16_t bits = 24;
  std::uint32_t compression = 0;
  std::uint32_t colorsUsed = 0;
  // Colour entries (0x00RRGGBB), written blue, green, red (and 0 unless OS/2).
  std::vector<std::uint32_t> colors = {};
  // Added to the pixel offset the table leaves (negative: no room).
  std::int32_t offsetAdjust = 0;
  Bytes pixels = {};  // the rows or codes as stored
};

inline Bytes BuildBmp(const BmpSpec& s) {
  const bool core = s.headerSize == 12;
  const std::uint32_t entry = core ? 3 : 4;
  const std::uint32_t offset =
      static_cast<std::uint32_t>(14 + s.headerSize + entry * s.colors.size() + s.offsetAdjust);
  Bytes b;
  Put16(b, s.type);
  Put32(b, offset + static_cast<std::uint32_t>(s.pixels.size()));
  Put32(b, 0);
  Put32(b, offset);
  Put32(b, s.headerSize);
  if (core) {
    Put16(b, static_cast<std::uint16_t>(s.width));
    Put16(b, static_cast<std::uint16_t>(s.height));
    Put16(b, s.planes);
    Put16(b, s.bits);
  } else {
    Put32(b, static_cast<std::uint32_t>(s.width));
    Put32(b, static_cast<std::uint32_t>(s.height));
    Put16(b, s.planes);
    Put16(b, s.bits);
    Put32(b, s.compression);
    Put32(b, static_cast<std::uint32_t>(s.pixels.size()));
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, s.colorsUsed);
    Put32(b, 0);
    // Later headers: their further fields, which the reader skips.
    for (std::uint32_t i = 40; i < s.headerSize; ++i) b.push_back(0x5A);
  }
  for (std::uint32_t c : s.colors) {
    b.push_back(static_cast<std::uint8_t>(c));
    b.push_back(static_cast<std::uint8_t>(c >> 8));
    b.push_back(static_cast<std::uint8_t>(c >> 16));
    if (!core) b.push_back(0);
  }
  b.resize(offset, 0);
  b.insert(b.end(), s.pixels.begin(), s.pixels.end());
  return b;
}

}  // namespace qc::test
