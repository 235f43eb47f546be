// Four-character codes: chunk tags, command codes, file types. The 32-bit
// value holds the characters in reading order when stored big-endian, so the
// first character is the high byte.
#pragma once

#include <cstdint>

namespace qc {

constexpr std::uint32_t FourCharCode(const char (&text)[5]) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(text[0])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(text[1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(text[2])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(text[3]));
}

}  // namespace qc
