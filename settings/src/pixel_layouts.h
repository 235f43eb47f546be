// The direct pixel layouts of the converters: three 8-bit channels in 16,
// 24 or 32 bits, ordered by the channel order flag.
#pragma once

#include <cstdint>

namespace qc {

struct Channels {
  std::uint8_t c1, c2, c3;
};

// 16 bits, a word in the machine's byte order: flag set c3 in bits 11-15,
// c2 in 6-10, c1 in 1-5; flag clear c1 in 10-14, c2 in 5-9, c3 in 0-4. A
// 5-bit field is an 8-bit channel's top bits. 24 and 32 bits: flag set
// c3, c2, c1, flag clear c1, c2, c3, then at 32 bits a byte written 0.
Channels DecodeDirect(const std::uint8_t* pixel, int depth, bool flag);
void EncodeDirect(const Channels& c, int depth, bool flag, std::uint8_t* pixel);

}  // namespace qc
