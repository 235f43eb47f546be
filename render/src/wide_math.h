// Fixed arithmetic on values that may exceed the Fixed range in between:
// differences of far-apart coordinates and sums of edge values. Within the
// range the results are those of FixedMul and FixedDiv.
#pragma once

#include <cstdint>
#include <limits>

#include "framework/fixed.h"

namespace qc::wide {

inline constexpr std::int64_t kFixedMax = std::numeric_limits<Fixed>::max();

constexpr std::int64_t Abs(std::int64_t v) { return v < 0 ? -v : v; }

// a x t with FixedMul's rounding (half up on the magnitude); |t| at most 1.0,
// so the product of a coordinate difference stays far inside 64 bits.
constexpr std::int64_t Mul(std::int64_t a, Fixed t) {
  const bool negative = (a < 0) != (t < 0);
  const std::uint64_t magnitude =
      (static_cast<std::uint64_t>(Abs(a)) * static_cast<std::uint64_t>(Abs(t)) + 0x8000u) >> 16;
  const auto r = static_cast<std::int64_t>(magnitude);
  return negative ? -r : r;
}

// num / den as a Fixed, for 0 <= num <= den: FixedDiv where both fit in a
// Fixed, else the exact truncated quotient.
inline Fixed Ratio(std::int64_t num, std::int64_t den) {
  if (num <= kFixedMax && den <= kFixedMax) return FixedDiv(static_cast<Fixed>(num), static_cast<Fixed>(den));
  if (den == 0) return FixedOne;
  return static_cast<Fixed>((num << 16) / den);
}

// A coordinate moved from p by t of the way to q.
constexpr Fixed Lerp(Fixed p, Fixed q, Fixed t) {
  const std::int64_t d = static_cast<std::int64_t>(q) - p;
  return d == 0 ? p : static_cast<Fixed>(p + Mul(d, t));
}

}  // namespace qc::wide
