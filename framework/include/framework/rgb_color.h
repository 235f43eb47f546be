// A colour with 16 bits per channel, as the program keeps colours in memory.
#pragma once

#include <cstdint>

namespace qc {

struct RGBColor {
  std::uint16_t red;
  std::uint16_t green;
  std::uint16_t blue;
  friend constexpr bool operator==(const RGBColor&, const RGBColor&) = default;
};

}  // namespace qc
