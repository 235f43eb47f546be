#include "framework/fixed.h"

#include <cmath>

namespace qc {

FixedMulDivProc FixedMulProc = &FixedMul;
FixedMulDivProc FixedDivProc = &FixedDiv;

void InstallFixedMulDiv() {
  FixedMulProc = &FixedMul;
  FixedDivProc = &FixedDiv;
}

double SafeSqrt(double x) { return std::sqrt(x < 0.0 ? 1.0 : x); }

std::int16_t IntegerSqrt(std::int32_t n) {
  if (n <= 1) return static_cast<std::int16_t>(n);
  // Bisection for the largest r with r^2 <= n over 1 .. n/2, the range capped
  // at 32766: that cap is why every n >= 32767^2 answers 32766.
  std::int32_t lo = 1;
  std::int32_t hi = n / 2 < 32766 ? n / 2 : 32766;
  while (lo < hi) {
    const std::int32_t mid = lo + (hi - lo + 1) / 2;
    if (mid * mid <= n) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  return static_cast<std::int16_t>(lo);
}

}  // namespace qc
