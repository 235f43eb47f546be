// 16-bit screen points, rectangles and vectors and 32-bit view points: the
// integer geometry of the editing views and of render records, next to the
// Fixed model geometry.
#pragma once

#include <cstdint>

namespace qc {

// A pixel position; where a routine packs one into 32 bits, x is the low half.
struct ScreenPoint {
  std::int16_t x;
  std::int16_t y;
  friend constexpr bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// Left, top, right, bottom.
struct ScreenRect {
  std::int16_t left;
  std::int16_t top;
  std::int16_t right;
  std::int16_t bottom;
  friend constexpr bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// A point of 32-bit whole numbers: the editing views' scaled view units,
// before the scroll origin brings them into a pane's 16-bit pixels.
struct LongPoint {
  std::int32_t x;
  std::int32_t y;
  friend constexpr bool operator==(const LongPoint&, const LongPoint&) = default;
};

// Three signed 16-bit components: face normals of length 256, light
// directions, integer positions.
struct ShortVector3 {
  std::int16_t x;
  std::int16_t y;
  std::int16_t z;
  friend constexpr bool operator==(const ShortVector3&, const ShortVector3&) = default;
};

}  // namespace qc
