// 16.16 fixed-point arithmetic: the number format of every model coordinate,
// length, angle, shear, scale and plane equation.
//
// Results are bit-exact by design: stored models, on-screen placement and the
// overflow clamps of the editing views depend on the exact rounding of
// products, the truncation of quotients and the two status globals that
// callers read directly after an operation.
//
// The hot operations are inline so that inner loops (the renderer, shape
// rebuilding) pay no call; FixedMulProc and FixedDivProc reach the very same
// code through a pointer.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace qc {

// value x 65536, two's complement; the high word is the (floor) integer part,
// the low word the unsigned fraction.
using Fixed = std::int32_t;

struct FixedPoint {
  Fixed x;
  Fixed y;
  friend constexpr bool operator==(const FixedPoint&, const FixedPoint&) = default;
};

struct FixedVector3 {
  Fixed x;
  Fixed y;
  Fixed z;
  friend constexpr bool operator==(const FixedVector3&, const FixedVector3&) = default;
};

inline constexpr Fixed FixedOne = 0x00010000;
inline constexpr Fixed FixedPi = 0x0003243F;
inline constexpr Fixed FixedHalfPi = 0x00019220;
inline constexpr Fixed FixedTwoPi = 0x0006487F;
inline constexpr Fixed FixedDegreesPerRadian = 0x00394BB8;

inline constexpr FixedVector3 ZeroVector3{0, 0, 0};
inline constexpr FixedVector3 OnesVector3{FixedOne, FixedOne, FixedOne};
inline constexpr FixedPoint OnesPoint{FixedOne, FixedOne};

// Status of the last operation that writes them (see each operation).
// FixedIntegerPart holds the integer part of the exact result even when the
// returned Fixed overflowed; FixedErrorCode is 0, 1 overflow or 2 division by
// zero.
inline constexpr std::int16_t FixedNoError = 0;
inline constexpr std::int16_t FixedOverflow = 1;
inline constexpr std::int16_t FixedDivideByZero = 2;
inline std::int32_t FixedIntegerPart = 0;
inline std::int16_t FixedErrorCode = 0;

namespace fixed_detail {

// |a| as an unsigned 32-bit value; -32768.0 has magnitude 0x80000000.
constexpr std::uint32_t Magnitude(Fixed a) {
  return a < 0 ? 0u - static_cast<std::uint32_t>(a) : static_cast<std::uint32_t>(a);
}

// Applies a sign to a magnitude, wrapping in 32 bits.
constexpr Fixed WithSign(std::uint32_t magnitude, bool negative) {
  return static_cast<Fixed>(negative ? 0u - magnitude : magnitude);
}

// |a| x |b| / 65536 rounded half up, as a 48-bit value: its low 32 bits are
// the Fixed magnitude, the bits from 16 up the integer part. Equal to the
// sum of the four 16-bit partial products with bit 15 of the low product as
// the rounding carry.
constexpr std::uint64_t RoundedProduct(std::uint32_t a, std::uint32_t b) {
  return (static_cast<std::uint64_t>(a) * b + 0x8000u) >> 16;
}

}  // namespace fixed_detail

// a x b, rounded half up on the magnitude (ties away from zero for negative
// results). On overflow the low 32 bits are returned, FixedErrorCode is 1 and
// FixedIntegerPart keeps the true integer part. Products with 0 and 1.0 take
// shortcuts; their FixedIntegerPart is that of the result toward zero.
inline Fixed FixedMul(Fixed a, Fixed b) {
  FixedErrorCode = FixedNoError;
  FixedIntegerPart = 0;
  if (a == 0 || b == 0) return 0;
  if (a == FixedOne || b == FixedOne) {
    const Fixed r = a == FixedOne ? b : a;
    FixedIntegerPart = r / FixedOne;  // C division truncates toward zero
    return r;
  }
  const bool negative = (a < 0) != (b < 0);
  const std::uint64_t r = fixed_detail::RoundedProduct(fixed_detail::Magnitude(a), fixed_detail::Magnitude(b));
  const auto integer = static_cast<std::int32_t>(r >> 16);  // below 2^31: magnitudes are at most 2^31
  if (integer > 32767) FixedErrorCode = FixedOverflow;
  FixedIntegerPart = negative ? -integer : integer;
  return fixed_detail::WithSign(static_cast<std::uint32_t>(r), negative);
}

// a / b, truncated toward zero. Division by zero gives 0x7FFFFFFF (whatever
// the sign of a) and FixedErrorCode 2. An integer quotient above 32767 wraps
// in the integer word without an overflow code: callers rely on it.
// FixedIntegerPart is left alone.
inline Fixed FixedDiv(Fixed a, Fixed b) {
  FixedErrorCode = FixedNoError;
  if (a == 0) return 0;
  if (b == FixedOne) return a;
  const bool negative = (a < 0) != (b < 0);
  const std::uint32_t dividend = fixed_detail::Magnitude(a);
  const std::uint32_t divisor = fixed_detail::Magnitude(b);
  if (divisor == 0) {
    FixedErrorCode = FixedDivideByZero;
    return 0x7FFFFFFF;
  }
  const std::uint32_t quotient = dividend / divisor;
  const std::uint32_t remainder = dividend - quotient * divisor;
  std::uint32_t fraction;
  if (remainder <= 0xFFFF) {
    fraction = (remainder << 16) / divisor;
  } else {
    // The remainder does not leave room for 16 more bits: normalise it to
    // bit 31 and round the divisor up by the same scale, so the fraction can
    // come out up to two units low (that is the stored behaviour).
    const int n = std::bit_width(remainder);  // 17 .. 31, since remainder < divisor <= 2^31
    const int drop = n - 16;
    const std::uint32_t reduced = (divisor + ((1u << drop) - 1)) >> drop;
    fraction = (remainder << (32 - n)) / reduced;
  }
  return fixed_detail::WithSign(((quotient & 0xFFFFu) << 16) | fraction, negative);
}

// a + b and a - b wrapping in 32 bits; never an overflow code.
// FixedIntegerPart is the sum (difference) of the two integer words, without
// the carry out of the fractions.
inline Fixed FixedAdd(Fixed a, Fixed b) {
  FixedErrorCode = FixedNoError;
  FixedIntegerPart = (a >> 16) + (b >> 16);
  return static_cast<Fixed>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

inline Fixed FixedSub(Fixed a, Fixed b) {
  FixedErrorCode = FixedNoError;
  FixedIntegerPart = (a >> 16) - (b >> 16);
  return static_cast<Fixed>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// -a, wrapping: -32768.0 stays as it is. Status untouched.
constexpr Fixed FixedNegate(Fixed a) { return static_cast<Fixed>(0u - static_cast<std::uint32_t>(a)); }

// 1 when a > b, -1 when a < b, 0 when equal. Status untouched.
constexpr std::int16_t FixedCompare(Fixed a, Fixed b) { return a > b ? 1 : (a < b ? -1 : 0); }

// n >= 0: a << n in 32 bits (high bits lost); FixedIntegerPart is the integer
// word shifted alike and FixedErrorCode 1 when that leaves -32767 .. 32767.
// n < 0: arithmetic shift right by -n (toward minus infinity); only
// FixedErrorCode is written.
inline Fixed FixedShift(Fixed a, std::int16_t n) {
  FixedErrorCode = FixedNoError;
  if (n >= 0) {
    const auto shiftLeft = [n](std::int32_t v) {
      return n >= 32 ? 0 : static_cast<std::int32_t>(static_cast<std::uint32_t>(v) << n);
    };
    FixedIntegerPart = shiftLeft(a >> 16);
    if (FixedIntegerPart > 32767 || FixedIntegerPart < -32767) FixedErrorCode = FixedOverflow;
    return shiftLeft(a);
  }
  return -n >= 32 ? (a < 0 ? -1 : 0) : a >> -n;
}

// (a x s) / 2^k truncated on the magnitude, sign applied last, wrapping in 32
// bits; turns pixel distances into model lengths at zoom shift k (-15 .. 16).
// With k = 0 it is the Fixed product a x s. FixedErrorCode becomes 0.
inline Fixed FixedMulShift(Fixed a, std::int16_t s, std::int16_t k) {
  FixedErrorCode = FixedNoError;
  const bool negative = (a < 0) != (s < 0);
  const std::uint64_t product = static_cast<std::uint64_t>(fixed_detail::Magnitude(a)) *
                                (s < 0 ? -static_cast<std::int32_t>(s) : s);
  std::uint64_t magnitude;
  if (k > 0) {
    magnitude = k >= 64 ? 0 : product >> k;
  } else {
    magnitude = -k >= 32 ? 0 : product << -k;  // only the low 32 bits are kept
  }
  return fixed_detail::WithSign(static_cast<std::uint32_t>(magnitude), negative);
}

// a x b rounded to a Fixed, then that rounded half up to a whole number (two
// roundings, as model lengths become pixels). No shortcuts. FixedIntegerPart
// is the signed result; FixedErrorCode 1 when its magnitude exceeds 65535.
inline std::int32_t FixedMulToInt(Fixed a, Fixed b) {
  FixedErrorCode = FixedNoError;
  const bool negative = (a < 0) != (b < 0);
  const std::uint64_t r = fixed_detail::RoundedProduct(fixed_detail::Magnitude(a), fixed_detail::Magnitude(b));
  const auto integer = static_cast<std::int32_t>((r + 0x8000u) >> 16);
  if (integer > 65535) FixedErrorCode = FixedOverflow;
  FixedIntegerPart = negative ? -integer : integer;
  return FixedIntegerPart;
}

// x x 65536 truncated toward zero to 64 bits; the low 32 bits are the result,
// so values outside the Fixed range wrap. Defined for every double: NaN gives
// 0, and values beyond the 64-bit range saturate before the low bits are
// taken. Status untouched.
inline Fixed FixedFromDouble(double x) {
  const double scaled = x * 65536.0;
  if (std::isnan(scaled)) return 0;
  constexpr double kTwoTo63 = 9223372036854775808.0;
  std::int64_t wide;
  if (scaled >= kTwoTo63) {
    wide = std::numeric_limits<std::int64_t>::max();
  } else if (scaled < -kTwoTo63) {
    wide = std::numeric_limits<std::int64_t>::min();
  } else {
    wide = static_cast<std::int64_t>(scaled);
  }
  return static_cast<Fixed>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(wide)));
}

// The nearest whole number, a half going up (-0.5 to 0, 0.5 to 1), without
// overflow at either end of the range: model values become pixels so.
constexpr std::int32_t FixedRoundHalfUp(Fixed value) {
  return static_cast<std::int32_t>((static_cast<std::int64_t>(value) + 0x8000) >> 16);
}

// The value times a ratio that a Fixed cannot hold well (a unit ratio such
// as 0.0254 would lose 0.04% as a Fixed), rounded to the nearest Fixed and
// kept within the Fixed range. Status untouched.
inline Fixed FixedScaledBy(Fixed value, double ratio) {
  const double scaled = std::round(static_cast<double>(value) * ratio);
  if (std::isnan(scaled)) return 0;
  constexpr double kLargest = std::numeric_limits<Fixed>::max();
  constexpr double kSmallest = std::numeric_limits<Fixed>::min();
  return static_cast<Fixed>(std::clamp(scaled, kSmallest, kLargest));
}

// Exact. Status untouched.
constexpr double FixedToDouble(Fixed a) { return static_cast<double>(a) / 65536.0; }

// Square root with a negative argument replaced by 1.0: squared lengths that
// wrapped negative in Fixed arithmetic give length 1.0.
double SafeSqrt(double x);

// floor(sqrt(n)) for n >= 2, never above 32766 (every n >= 32767^2 gives
// 32766); n <= 1 returns n itself in 16 bits.
std::int16_t IntegerSqrt(std::int32_t n);

// The number of significant bits: 0 for 0, 32 for 0x80000000.
constexpr std::int16_t BitCount(std::uint32_t v) { return static_cast<std::int16_t>(std::bit_width(v)); }

// The multiply and divide entry points, set to FixedMul and FixedDiv before
// any code runs. InstallFixedMulDiv stores the same two values again.
using FixedMulDivProc = Fixed (*)(Fixed, Fixed);
extern FixedMulDivProc FixedMulProc;
extern FixedMulDivProc FixedDivProc;
void InstallFixedMulDiv();

}  // namespace qc
