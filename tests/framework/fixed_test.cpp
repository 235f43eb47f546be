/*
 * Checks 16.16 fixed-point arithmetic, mostly against tables of inputs with their expected results
 * and status values. Division also gets a pseudo-random sweep and the integer square root a
 * stepped one, both compared with 64-bit arithmetic. The operations report through two globals,
 * FixedErrorCode and FixedIntegerPart, which they all share, so the tests that look at them write
 * known values first and read them back after the call. Some operations write both globals, some
 * only one and some neither, and the expected values pin down which.
 */
#include "framework/fixed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>

namespace qc {
namespace {

// Scales by 2^16 and drops what is left, so F(1.5) is 0x18000. The argument must stay from -32768
// to just below 32768, because converting a larger product to 32 bits is undefined.
constexpr Fixed F(double v) { return static_cast<Fixed>(v * 65536.0); }
// Equals F(-32768.0). It has no positive counterpart in 32 bits, so negating it gives the same
// bits again.
constexpr Fixed kMin = static_cast<Fixed>(0x80000000u);
constexpr Fixed kMax = 0x7FFFFFFF;
// A value no operation produces by chance, to see that a status global was
// left alone.
constexpr std::int32_t kUntouched = 0x5A5A5A5A;

// One call and all it should leave behind. An integerPart of kUntouched says the operation must
// not write that global. The field has 32 bits because the true integer part can pass 16 bits, as
// 40000 and -65536 do.
struct BinaryCase {
  Fixed a;
  Fixed b;
  Fixed result;
  std::int16_t errorCode;
  std::int32_t integerPart;
};

// Runs every case through `op` and checks the result and both status globals,
// which start out poisoned so that a global left alone shows.
template <std::size_t N>
void ExpectBinaryCases(FixedMulDivProc op, const char* name, const BinaryCase (&cases)[N]) {
  for (const auto& c : cases) {
    // Set again for each case, or a value left by the previous one could pass. No table expects
    // the code 7.
    FixedErrorCode = 7;
    FixedIntegerPart = kUntouched;
    const Fixed got = op(c.a, c.b);
    // Hex shows the bits of negative operands: -3 appears as 0xfffffffd.
    SCOPED_TRACE(::testing::Message() << name << std::hex << " 0x" << c.a << ", 0x" << c.b);
    EXPECT_EQ(got, c.result);
    EXPECT_EQ(FixedErrorCode, c.errorCode);
    EXPECT_EQ(FixedIntegerPart, c.integerPart);
  }
}

// Rounding adds half an ulp to the magnitude before the low 16 bits go: 3 x 0x8000 is 0x18000,
// plus 0x8000 is 0x20000, which gives 2. With 1 x 0x7FFF the sum is 0xFFFF and gives 0. In 200 x
// 200 the integer 40000 is 0x9C40, so the result 0x9C400000 reads as negative, and only code 1 and
// the integer part tell the true value.
TEST(FixedMul, ResultAndStatusDirectAndThroughPointer) {
  const BinaryCase cases[] = {
      {F(1.5), F(2.25), F(3.375), 0, 3},
      {F(-1.5), F(2.25), F(-3.375), 0, -3},
      {F(-1.5), F(-2.25), F(3.375), 0, 3},
      // Half an ulp rounds up on the magnitude: away from zero when negative.
      {3, F(0.5), 2, 0, 0},
      {-3, F(0.5), -2, 0, 0},
      {1, 0x8000, 1, 0, 0},
      {1, 0x7FFF, 0, 0, 0},
      {-1, 0x8000, -1, 0, 0},
      // Overflow: the low 32 bits come back, the true integer part is kept.
      {F(200.0), F(200.0), static_cast<Fixed>(0x9C400000u), 1, 40000},
      {F(-200.0), F(200.0), static_cast<Fixed>(0u - 0x9C400000u), 1, -40000},
      {F(181.0), F(181.0), F(32761.0), 0, 32761},
      // Shortcuts for 0 and 1.0: the integer part toward zero.
      {FixedOne, kMax, kMax, 0, 32767},
      {FixedOne, F(-2.5), F(-2.5), 0, -2},
      {F(-2.5), FixedOne, F(-2.5), 0, -2},
      {0, F(5.0), 0, 0, 0},
      {F(5.0), 0, 0, 0, 0},
      // The most negative value has magnitude 2^31.
      {kMin, F(0.5), F(-16384.0), 0, -16384},
      {kMin, FixedOne, kMin, 0, -32768},
      {kMin, F(-1.0), kMin, 1, 32768},
      {kMin, F(2.0), 0, 1, -65536},
  };
  ExpectBinaryCases(&FixedMul, "FixedMul", cases);
  // The same table through the pointer, with no call to InstallFixedMulDiv in this test, so the
  // pointer has to be usable without one.
  ExpectBinaryCases(FixedMulProc, "FixedMulProc", cases);
}

// The magnitude is truncated, not rounded: 2/3 is 43690.67 ulps and gives 0xAAAA, with the sign
// put on afterwards. Only a nonzero value over zero sets code 2. A wrapped quotient keeps code 0:
// 30000 / 0.5 is 60000, or 0xEA60 in the integer word.
TEST(FixedDiv, ResultAndStatusDirectAndThroughPointer) {
  const BinaryCase cases[] = {
      {F(1.0), F(3.0), 0x5555, 0, kUntouched},
      {F(-2.0), F(3.0), -0xAAAA, 0, kUntouched},
      {F(7.0), F(2.0), F(3.5), 0, kUntouched},
      {F(1.0), F(-2.0), F(-0.5), 0, kUntouched},
      {F(-7.0), F(-2.0), F(3.5), 0, kUntouched},
      // Division by zero: the largest value whatever the sign; 0 / 0 is 0.
      {F(5.0), 0, kMax, 2, kUntouched},
      {F(-5.0), 0, kMax, 2, kUntouched},
      {0, 0, 0, 0, kUntouched},
      // An integer quotient above 32767 wraps in the integer word, no code.
      {F(1.0), 1, 0, 0, kUntouched},
      {F(30000.0), F(0.5), static_cast<Fixed>(0xEA600000u), 0, kUntouched},
      // A remainder wider than 16 bits is divided by a rounded-up divisor:
      // one and two ulps below the truncated exact quotient.
      {0x3988EC52, 0x3C728831, 0xF3A9, 0, kUntouched},
      {0x62A0809F, 0x1989C099, 0x3DCA7, 0, kUntouched},
      {kMin, FixedOne, kMin, 0, kUntouched},
      {kMin, kMin, FixedOne, 0, kUntouched},
      {kMin, F(-1.0), kMin, 0, kUntouched},
      {kMin, F(2.0), F(-16384.0), 0, kUntouched},
  };
  ExpectBinaryCases(&FixedDiv, "FixedDiv", cases);
  ExpectBinaryCases(FixedDivProc, "FixedDivProc", cases);
}

TEST(FixedDiv, NeverAboveAndAtMostTwoUlpsBelowTheTruncatedQuotient) {
  // A fixed seed, so that a failure comes back on every run.
  std::uint64_t state = 0x243F6A8885A308D3u;
  const auto next = [&state] {
    // A linear congruential step modulo 2^64. The low bits of such a generator repeat after short
    // periods, which is why the value is taken from the top ones.
    state = state * 6364136223846793005u + 1442695040888963407u;
    return static_cast<std::int32_t>(state >> 33);  // 0 .. 2^31 - 1
  };
  for (int i = 0; i < 100000; ++i) {
    // The changing shifts mix large and small operands. Without them nearly all values would be
    // close to 2^31 and the quotients tiny.
    const std::int32_t a = next() >> (i % 16);
    const std::int32_t b = next() >> (i % 24);
    // b is tested before a / b is evaluated. Quotients from 32768 up do not fit a Fixed and would
    // wrap, so the bounds below would not hold for them.
    if (a == 0 || b == 0 || a / b >= 32768) continue;
    // a << 16 can need 47 bits, hence the 64-bit type.
    const std::int64_t exact = (static_cast<std::int64_t>(a) << 16) / b;
    const std::int64_t got = FixedDiv(a, b);
    ASSERT_LE(got, exact) << a << " / " << b;
    ASSERT_GE(got, exact - 2) << a << " / " << b;
    // Such a remainder still fits 32 bits after a shift by 16, so nothing has to be approximated
    // and the result must be exact.
    if (a % b <= 0xFFFF) {
      ASSERT_EQ(got, exact) << a << " / " << b;
    }
    // a lies between 1 and 2^31 - 1 here, so -a cannot overflow.
    ASSERT_EQ(FixedDiv(-a, b), -got);
  }
}

// The result column holds plain integers here, not Fixed values, and the integer part is the
// rounded one: 2.5 x 1.0 leaves 3, where FixedMul would leave 2. Code 1 starts at a magnitude of
// 65536 after rounding.
TEST(FixedMulToInt, TwoRoundingsAndTheLimit65535) {
  const BinaryCase cases[] = {
      {F(2.5), F(1.0), 3, 0, 3},
      {F(1.5), F(-1.0), -2, 0, -2},
      {F(256.0), F(256.0), 65536, 1, 65536},
      {F(-256.0), F(256.0), -65536, 1, -65536},
      {0x00FFFF80, F(256.0), 65536, 1, 65536},  // 65535.5 rounds up past the limit
      {0x00FFFF7F, F(256.0), 65535, 0, 65535},
      {F(200.0), F(200.0), 40000, 0, 40000},  // beyond Fixed, within the pixel limit
      // 0.5 x 0.99998 is 0.499992, rounded to the Fixed 0.5 and then up to 1.
      {0x8000, 0xFFFF, 1, 0, 1},
      {0, F(3.0), 0, 0, 0},
  };
  ExpectBinaryCases(&FixedMulToInt, "FixedMulToInt", cases);
}

TEST(FixedAddSub, WrapWithoutErrorAndIntegerWordsWithoutCarry) {
  struct Case {
    bool subtract;
    Fixed a;
    Fixed b;
    Fixed result;
    std::int32_t integerPart;
  };
  const Case cases[] = {
      {false, F(32767.0), F(1.0), kMin, 32768},
      {false, F(0.75), F(0.75), F(1.5), 0},
      {false, F(-0.5), F(0.25), F(-0.25), -1},
      {true, F(-32768.0), F(1.0), F(32767.0), -32769},
      {true, F(1.0), F(0.5), F(0.5), 1},
      {true, F(0.25), F(0.5), F(-0.25), 0},
  };
  for (const auto& c : cases) {
    FixedErrorCode = 7;
    FixedIntegerPart = kUntouched;
    EXPECT_EQ(c.subtract ? FixedSub(c.a, c.b) : FixedAdd(c.a, c.b), c.result) << std::hex << c.a << ", " << c.b;
    EXPECT_EQ(FixedErrorCode, 0);
    EXPECT_EQ(FixedIntegerPart, c.integerPart) << std::hex << c.a << ", " << c.b;
  }
}

TEST(FixedNegateCompare, WrapAndSignedOrderLeaveStatusAlone) {
  // Set once for the whole sequence, since none of these calls may write either global.
  FixedErrorCode = 7;
  FixedIntegerPart = kUntouched;
  EXPECT_EQ(FixedNegate(F(1.0)), F(-1.0));
  EXPECT_EQ(FixedNegate(kMin), kMin);
  EXPECT_EQ(FixedNegate(kMax), kMin + 1);
  EXPECT_EQ(FixedCompare(F(1.0), F(2.0)), -1);
  EXPECT_EQ(FixedCompare(F(2.0), F(1.0)), 1);
  EXPECT_EQ(FixedCompare(F(-3.0), F(-3.0)), 0);
  // Comparing by subtraction would fail here: kMin - kMax wraps to 1, which has the wrong sign.
  EXPECT_EQ(FixedCompare(kMin, kMax), -1);
  EXPECT_EQ(FixedErrorCode, 7);
  EXPECT_EQ(FixedIntegerPart, kUntouched);
}

// A positive n shifts left, a negative one right. The integer part of a left shift is the integer
// word shifted by itself: 1.5 by 2 gives 6.0 but reports 4. Code 1 means that word left the range
// -32767 to 32767, so -0.5 by 15 sets it although -16384 fits, and kMin sets it even when shifted
// by 0. Counts of 40 are there because a plain C++ shift of 32 bits by that much is undefined.
TEST(FixedShift, LeftReportsTheIntegerWordRightKeepsIt) {
  struct Case {
    Fixed a;
    std::int16_t n;
    Fixed result;
    std::int16_t errorCode;
    std::int32_t integerPart;
  };
  const Case cases[] = {
      {F(-0.5), 15, F(-16384.0), 1, -32768},
      {F(1.5), 2, F(6.0), 0, 4},
      {F(16384.0), 1, kMin, 1, 32768},
      {F(-32767.0), 0, F(-32767.0), 0, -32767},
      {kMin, 0, kMin, 1, -32768},
      {F(1.0), 40, 0, 0, 0},
      // Right shifts round toward minus infinity and keep the integer part.
      {F(3.0), -1, F(1.5), 0, kUntouched},
      {-3, -1, -2, 0, kUntouched},
      {F(5.0), -40, 0, 0, kUntouched},
      {F(-5.0), -40, -1, 0, kUntouched},
  };
  for (const auto& c : cases) {
    FixedErrorCode = 7;
    FixedIntegerPart = kUntouched;
    EXPECT_EQ(FixedShift(c.a, c.n), c.result) << std::hex << c.a << " by " << std::dec << c.n;
    EXPECT_EQ(FixedErrorCode, c.errorCode) << std::hex << c.a << " by " << std::dec << c.n;
    EXPECT_EQ(FixedIntegerPart, c.integerPart) << std::hex << c.a << " by " << std::dec << c.n;
  }
}

// s is a plain integer and k a right shift, or a left one when negative: 1.5 x 3 is 294912 ulps,
// and shifted by 16 that leaves 4. The error code has to be 0 even where the result wraps.
TEST(FixedMulShift, TruncatesTheMagnitudeAndWraps) {
  struct Case {
    Fixed a;
    std::int16_t s;
    std::int16_t k;
    Fixed result;
  };
  const Case cases[] = {
      {F(1.5), 3, 0, F(4.5)},
      {F(1.5), 3, 16, 4},
      {F(-1.5), 3, 1, F(-2.25)},
      {F(1.5), -3, 1, F(-2.25)},
      {1, 1, 1, 0},
      {-1, 1, 1, 0},  // truncation toward zero, not floor
      {F(0.5), -2, -1, F(-2.0)},
      {F(1.0), 1, -15, kMin},
      {F(3.0), 10, -15, 0},  // 30 x 2^15 = 2^16 x 15: the low 32 bits are 0
      {kMin, 1, 0, kMin},
  };
  for (const auto& c : cases) {
    FixedErrorCode = 7;
    EXPECT_EQ(FixedMulShift(c.a, c.s, c.k), c.result) << std::hex << c.a << " x " << std::dec << c.s << " >> " << c.k;
    EXPECT_EQ(FixedErrorCode, 0);
  }
}

// The scaled value is truncated to 64 bits and its low half kept. -1.9999999 scales to about
// -131071.99 and gives -131071, one ulp above -2.0. Saturation explains the infinities: the low
// half of 2^63 - 1 is all ones, or -1, and that of -2^63 is 0.
TEST(FixedConversion, FromDoubleTruncatesWrapsAndIsDefinedEverywhere) {
  struct Case {
    double x;
    Fixed result;
  };
  const Case cases[] = {
      {1.0, FixedOne},
      {-1.9999999, F(-2.0) + 1},
      {1.5 / 65536, 1},
      {-1.5 / 65536, -1},
      {32767.0 + 65535.0 / 65536, kMax},
      {-32768.0, kMin},
      {40000.0, static_cast<Fixed>(40000u << 16)},  // outside the range: wraps
      {65536.0, 0},
      {-0.0, 0},
      {std::numeric_limits<double>::quiet_NaN(), 0},
      {-std::numeric_limits<double>::quiet_NaN(), 0},
      // Beyond the 64-bit range: saturated, then the low 32 bits.
      {std::numeric_limits<double>::infinity(), -1},
      {1e300, -1},
      {-std::numeric_limits<double>::infinity(), 0},
      {-1e300, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(FixedFromDouble(c.x), c.result) << c.x;
}

TEST(FixedConversion, ToDoubleIsExactAndRoundTrips) {
  for (const Fixed a : {0, 1, -1, FixedOne, kMin, kMax, FixedPi, F(-2.5)}) {
    // Exact equality is right here: 32 bits fit a double's 53-bit significand, and dividing by
    // 2^16 only changes the exponent.
    EXPECT_EQ(FixedToDouble(a), std::ldexp(static_cast<double>(a), -16));
    EXPECT_EQ(FixedFromDouble(FixedToDouble(a)), a);
  }
}

// Values up to 1 are returned as they are, cut to 16 bits: -70000 + 65536 is -4464.
TEST(FixedRoots, IntegerSqrtIsTheFloorCappedAt32766) {
  struct Case {
    std::int32_t n;
    std::int16_t root;
  };
  const Case cases[] = {
      {0, 0},          {1, 1},          {2, 1},         {3, 1},
      {4, 2},          {8, 2},          {9, 3},         {65535, 255},
      {100000000, 10000},               {1073610756, 32766},  // 32766^2
      {1073610755, 32765},              {1073676288, 32766},  // 32767^2 - 1
      {1073676289, 32766},              {2147483647, 32766},
      {-5, -5},        {-70000, -4464},  // n <= 1 comes back in 16 bits
  };
  for (const auto& c : cases) EXPECT_EQ(IntegerSqrt(c.n), c.root) << c.n;
  // Starts past the values returned unchanged and ends far below the cap, with roots up to 547, so
  // the floor rule must hold throughout.
  for (std::int64_t n = 2; n < 300000; n += 7) {
    const std::int64_t r = IntegerSqrt(static_cast<std::int32_t>(n));
    ASSERT_TRUE(r * r <= n && n < (r + 1) * (r + 1)) << n;
  }
}

// -4.0 gives the root of 1, not a NaN and not 2. Zero does not count as negative.
TEST(FixedRoots, SafeSqrtReplacesNegativesByOne) {
  EXPECT_EQ(SafeSqrt(-4.0), 1.0);
  EXPECT_EQ(SafeSqrt(4.0), 2.0);
  EXPECT_EQ(SafeSqrt(0.0), 0.0);
}

// This is the position of the highest set bit, not the number of set bits: 5 is binary 101 and
// gives 3.
TEST(FixedBitCount, SignificantBits) {
  const std::pair<std::uint32_t, std::int16_t> cases[] = {
      {0, 0}, {1, 1}, {5, 3}, {0xFFFF, 16}, {0x10000, 17}, {0x80000000u, 32}, {0xFFFFFFFFu, 32}};
  for (const auto& [v, bits] : cases) EXPECT_EQ(BitCount(v), bits) << v;
}

TEST(FixedProcs, InstallKeepsTheSameArithmetic) {
  InstallFixedMulDiv();
  // Comparing addresses is enough, as the tables above already test what these functions compute.
  EXPECT_EQ(FixedMulProc, &FixedMul);
  EXPECT_EQ(FixedDivProc, &FixedDiv);
}

}  // namespace
}  // namespace qc
