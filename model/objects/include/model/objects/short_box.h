// A box of signed 16-bit model coordinates: the bounds of objects and render
// records.
#pragma once

#include <cstdint>

#include "framework/short_types.h"

namespace qc {

struct ShortBox {
  ShortVector3 min;
  ShortVector3 max;
  friend constexpr bool operator==(const ShortBox&, const ShortBox&) = default;
};

// Which vertices a box is taken from: the object's own frame or the placed
// (world) ones.
inline constexpr std::int16_t kLocalBounds = 1;
inline constexpr std::int16_t kWorldBounds = 2;

// The box that any merge replaces: minimum 0x7FFF, maximum 0x8000 per axis.
inline constexpr ShortBox kEmptyBox{{32767, 32767, 32767}, {-32768, -32768, -32768}};

// Lowers box.min and raises box.max by other.
inline void MergeBox(ShortBox& box, const ShortBox& other) {
  auto lower = [](std::int16_t& a, std::int16_t b) { if (b < a) a = b; };
  auto raise = [](std::int16_t& a, std::int16_t b) { if (b > a) a = b; };
  lower(box.min.x, other.min.x);
  lower(box.min.y, other.min.y);
  lower(box.min.z, other.min.z);
  raise(box.max.x, other.max.x);
  raise(box.max.y, other.max.y);
  raise(box.max.z, other.max.z);
}

}  // namespace qc
