// The projection's record of one projected vertex, which the texture mapper
// reads and the point converters copy alongside the screen points.
#pragma once

#include <cstdint>

namespace qc {

struct VertexAttributes {
  std::int16_t screenX;
  std::int16_t screenY;
  std::int16_t depth;       // model units
  std::uint32_t reciprocal;  // k / depth, 16.16, for a depth in model units
  std::int16_t eyeX;        // model units
  std::int16_t eyeUp;       // model units
  friend constexpr bool operator==(const VertexAttributes&, const VertexAttributes&) = default;
};

}  // namespace qc
