// The three sine tables of the program's constant data, built at compile time
// from their rules: whole degrees at scale 128 for the editing views, and
// 1/256 turns at scales 128 and 32768 for the orientation matrices and the
// walk view.
#pragma once

#include <array>
#include <cstdint>

namespace qc {

namespace sine_detail {

inline constexpr long double kPi = 3.141592653589793238462643383279502884L;

// sin x for 0 <= x <= pi/2 by its Taylor series, well below one unit of the
// last place of a long double there.
constexpr long double SinQuadrant(long double x) {
  long double term = x;
  long double sum = x;
  for (int k = 1; k < 20; ++k) {
    term *= -x * x / ((2 * k) * (2 * k + 1));
    sum += term;
  }
  return sum;
}

// sin(2 pi n / period) with the angle folded into the first quadrant on the
// integer n, so that symmetric entries come out exactly symmetric.
constexpr long double SinOfFraction(int n, int period) {
  n %= period;
  const bool negative = n > period / 2;
  if (negative) n -= period / 2;
  if (n > period / 4) n = period / 2 - n;
  const long double s = SinQuadrant(2 * kPi * n / period);
  return negative ? -s : s;
}

constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The table's entries at 30 and 210 degrees fall one short of the rule
// (63 and -63), while 150 and 330 keep 64 and -64.
constexpr std::int8_t DegreeSineEntry(int d) {
  if (d == 30) return 63;
  if (d == 210) return -63;
  // 128 sin 30 is exactly 64, which a computed sine could miss by an ulp.
  const int folded = d % 180 > 90 ? 180 - d % 180 : d % 180;
  const int magnitude = folded == 30 ? 64 : static_cast<int>(128 * SinOfFraction(folded, 360));
  const int value = d % 360 > 180 ? -magnitude : magnitude;
  return static_cast<std::int8_t>(Clamp(value, -127, 127));
}

constexpr int RoundHalfAway(long double v) { return static_cast<int>(v < 0 ? v - 0.5L : v + 0.5L); }

constexpr std::array<std::int8_t, 361> MakeDegreeSineTable() {
  std::array<std::int8_t, 361> table{};
  for (int d = 0; d <= 360; ++d) table[d] = DegreeSineEntry(d);
  return table;
}

constexpr std::array<std::int8_t, 256> MakeSineTableQ7() {
  std::array<std::int8_t, 256> table{};
  for (int i = 0; i < 256; ++i) table[i] = static_cast<std::int8_t>(Clamp(RoundHalfAway(128 * SinOfFraction(i, 256)), -128, 127));
  return table;
}

constexpr std::array<std::int16_t, 256> MakeSineTableQ15() {
  std::array<std::int16_t, 256> table{};
  for (int i = 0; i < 256; ++i) {
    table[i] = static_cast<std::int16_t>(Clamp(RoundHalfAway(32768 * SinOfFraction(i, 256)), -32768, 32767));
  }
  return table;
}

}  // namespace sine_detail

// Index 0 .. 360 degrees; 128 sin d truncated toward zero, within -127 .. 127.
inline constexpr std::array<std::int8_t, 361> DegreeSineTable = sine_detail::MakeDegreeSineTable();

// Index in 1/256 turn; 128 sin rounded, within -128 .. 127 (so the peak is 127).
inline constexpr std::array<std::int8_t, 256> SineTableQ7 = sine_detail::MakeSineTableQ7();

// Index in 1/256 turn; 32768 sin rounded, within -32768 .. 32767.
inline constexpr std::array<std::int16_t, 256> SineTableQ15 = sine_detail::MakeSineTableQ15();

}  // namespace qc
