// Conversion of computed pixel positions back to 16-bit coordinates.
#pragma once

#include <cmath>
#include <cstdint>

namespace qc {

// x truncated toward zero and kept in 16 bits (wrapping, as a 16-bit store
// of the integer would). Values beyond the 32-bit range, and NaN, are first
// pinned so that the conversion itself is defined.
inline std::int16_t DoubleToShort(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 2147483647.0) x = 2147483647.0;
  if (x <= -2147483648.0) x = -2147483648.0;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(static_cast<std::int32_t>(x))));
}

}  // namespace qc
