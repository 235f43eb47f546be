// The 32-bit textured span members as they stood before their loops were
// unrolled: one pixel a turn, the integer parts taken signed and masked or
// wrapped, the texel fetched through the row table. The benchmarks' baseline:
// a span or a whole frame drawn with them is timed against the same drawn
// with today's members, in the same run, and both must draw the same pixels.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "render/texture_spans.h"

namespace qc::bench {

namespace baseline_detail {

constexpr std::int32_t kFractionMask = 0xFFFF;

constexpr Fixed Add(Fixed a, Fixed b) {
  return static_cast<Fixed>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t IntegerPart(Fixed a) { return static_cast<std::int16_t>(static_cast<std::uint32_t>(a) >> 16); }
constexpr Fixed WithIntegerPart(Fixed a, std::int32_t integer) {
  return static_cast<Fixed>((static_cast<std::uint32_t>(integer) << 16) |
                            (static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(kFractionMask)));
}

template <bool kPowerOfTwo, bool kMirror>
struct Axis {
  std::int32_t size;
  std::int32_t period;
  std::int32_t mask;

  Axis(std::int16_t size16, std::int16_t mask16)
      : size(size16),
        period(kMirror ? 2 * static_cast<std::int32_t>(size16) : size16),
        mask(kMirror ? 2 * static_cast<std::int32_t>(size16) - 1 : mask16) {}

  std::int32_t Index(Fixed& accumulator) const {
    std::int32_t c;
    if constexpr (kPowerOfTwo) {
      c = IntegerPart(accumulator) & mask;
    } else {
      c = IntegerPart(accumulator);
      if (c < 0 || c >= period) {
        while (c < 0) c += period;
        while (c >= period) c -= period;
        accumulator = WithIntegerPart(accumulator, c);
      }
    }
    if constexpr (kMirror) {
      if (c >= size) c = 2 * size - 1 - c;
    }
    return c;
  }
};

template <int kRow>
void Span32(const SpanContext& span) {
  constexpr bool kTransparent = (kRow & kSpanRowTransparent) != 0;
  constexpr bool kPowerOfTwo = (kRow & kSpanRowPowerOfTwo) != 0;
  const Axis<kPowerOfTwo, (kRow & kSpanRowMirrorU) != 0> uAxis(span.width, span.uMask);
  const Axis<kPowerOfTwo, (kRow & kSpanRowMirrorV) != 0> vAxis(span.height, span.vMask);
  // Copied out: the stores could alias the record.
  const std::uint8_t* const* rows = span.rows;
  Fixed u = span.u;
  Fixed v = span.v;
  const Fixed du = span.du;
  const Fixed dv = span.dv;
  std::uint8_t* dest = span.dest;
  const auto* table = static_cast<const std::uint32_t*>(span.table);
  for (std::int32_t n = span.count; n > 0; --n) {
    const std::int32_t c = uAxis.Index(u);
    const std::int32_t r = vAxis.Index(v);
    const std::uint8_t texel = rows[r][c];
    if (!kTransparent || texel != 0) std::memcpy(dest, &table[texel], sizeof(std::uint32_t));
    dest += sizeof(std::uint32_t);
    u = Add(u, du);
    v = Add(v, dv);
  }
}

template <int... kRows>
constexpr std::array<SpanRoutine, kSpanRows> Members(std::integer_sequence<int, kRows...>) {
  return {&Span32<kRows>...};
}

}  // namespace baseline_detail

// The baseline member of each table row.
inline constexpr std::array<SpanRoutine, kSpanRows> kBaselineSpans32 =
    baseline_detail::Members(std::make_integer_sequence<int, kSpanRows>{});

inline constexpr int kSpanColumn32 = 4;

// While it lives, the table's 32-bit column holds the baseline members.
class BaselineSpans32InPlace {
 public:
  BaselineSpans32InPlace() {
    for (int row = 0; row < kSpanRows; ++row) {
      saved_[static_cast<std::size_t>(row)] = SpanRoutineTable[row][kSpanColumn32];
      SpanRoutineTable[row][kSpanColumn32] = kBaselineSpans32[static_cast<std::size_t>(row)];
    }
  }
  ~BaselineSpans32InPlace() {
    for (int row = 0; row < kSpanRows; ++row) SpanRoutineTable[row][kSpanColumn32] = saved_[static_cast<std::size_t>(row)];
  }
  BaselineSpans32InPlace(const BaselineSpans32InPlace&) = delete;
  BaselineSpans32InPlace& operator=(const BaselineSpans32InPlace&) = delete;

 private:
  std::array<SpanRoutine, kSpanRows> saved_{};
};

}  // namespace qc::bench
