// The span members for whole-byte pixels: one template, specialised by pixel
// size and by the table row's options, so that the loop over the pixels
// carries no option test. Per pixel: the wrap or mask, the texel fetch, one
// table lookup, the store and two additions.
//
// Memory is flat: a destination address simply advances.
#include <cstdint>
#include <cstring>
#include <utility>

#include "render/texture_spans.h"
#include "span_row_of.h"

namespace qc {
namespace {

constexpr std::uint32_t kFractionMask = 0xFFFF;

// The 32-bit accumulators wrap on overflow: their integer parts run freely
// and the masks (or the wrap loops) absorb it.
constexpr Fixed Add(Fixed a, Fixed b) {
  return static_cast<Fixed>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// The signed 16-bit integer part of a 16.16 accumulator.
constexpr std::int32_t IntegerPart(Fixed a) { return static_cast<std::int16_t>(static_cast<std::uint32_t>(a) >> 16); }

constexpr Fixed WithIntegerPart(Fixed a, std::int32_t integer) {
  return static_cast<Fixed>((static_cast<std::uint32_t>(integer) << 16) | (static_cast<std::uint32_t>(a) & kFractionMask));
}

// One coordinate's texel index. Without P the accumulator's integer part is
// brought into [0, period) in place; with P it is masked and the
// accumulator never changes. Mirrored, the second copy runs backwards.
template <bool kPowerOfTwo, bool kMirror>
struct Axis {
  std::int32_t size;
  std::int32_t period;  // size, or twice the size when mirrored
  std::int32_t mask;    // period - 1, for power-of-two sizes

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

template <int kBytes>
struct PixelStore;

template <>
struct PixelStore<1> {
  using Entry = std::uint8_t;
  static void Put(std::uint8_t* p, Entry e) { *p = e; }
};
template <>
struct PixelStore<2> {
  using Entry = std::uint16_t;
  static void Put(std::uint8_t* p, Entry e) { std::memcpy(p, &e, sizeof e); }
};
template <>
struct PixelStore<3> {
  using Entry = std::uint32_t;
  static void Put(std::uint8_t* p, Entry e) {
    p[0] = static_cast<std::uint8_t>(e);
    p[1] = static_cast<std::uint8_t>(e >> 8);
    p[2] = static_cast<std::uint8_t>(e >> 16);
  }
};
template <>
struct PixelStore<4> {
  using Entry = std::uint32_t;
  static void Put(std::uint8_t* p, Entry e) { std::memcpy(p, &e, sizeof e); }
};

template <int kBytes, int kRow>
void TextureSpan(const SpanContext& span) {
  constexpr bool kMirrorV = (kRow & kSpanRowMirrorV) != 0;
  constexpr bool kMirrorU = (kRow & kSpanRowMirrorU) != 0;
  constexpr bool kTransparent = (kRow & kSpanRowTransparent) != 0;
  constexpr bool kPowerOfTwo = (kRow & kSpanRowPowerOfTwo) != 0;
  using Store = PixelStore<kBytes>;
  using Entry = typename Store::Entry;

  const Axis<kPowerOfTwo, kMirrorU> uAxis(span.width, span.uMask);
  const Axis<kPowerOfTwo, kMirrorV> vAxis(span.height, span.vMask);
  const std::uint8_t* const* rows = span.rows;
  Fixed u = span.u;
  Fixed v = span.v;
  const Fixed du = span.du;
  const Fixed dv = span.dv;
  std::uint8_t* dest = span.dest;
  // 8-bit pixels take their table by the parity of the destination address;
  // the two trade places at every pixel.
  const Entry* table = static_cast<const Entry*>(span.table);
  const Entry* other = static_cast<const Entry*>(span.oddTable);
  if constexpr (kBytes == 1) {
    if ((reinterpret_cast<std::uintptr_t>(dest) & 1) != 0) std::swap(table, other);
  }
  for (std::int32_t n = span.count; n > 0; --n) {
    const std::int32_t c = uAxis.Index(u);
    const std::int32_t r = vAxis.Index(v);
    const std::uint8_t texel = rows[r][c];
    if (!kTransparent || texel != 0) Store::Put(dest, table[texel]);
    dest += kBytes;
    if constexpr (kBytes == 1) std::swap(table, other);
    u = Add(u, du);
    v = Add(v, dv);
  }
}

}  // namespace

#define QC_DEFINE_TEXTURE_SPAN(BITS, OPTIONS)                     \
  void TextureSpan##BITS##OPTIONS(const SpanContext& span) {      \
    TextureSpan<(BITS) / 8, QC_SPAN_ROW_OF(OPTIONS)>(span);           \
  }
QC_TEXTURE_SPAN_MEMBERS(QC_DEFINE_TEXTURE_SPAN, 8)
QC_TEXTURE_SPAN_MEMBERS(QC_DEFINE_TEXTURE_SPAN, 16)
QC_TEXTURE_SPAN_MEMBERS(QC_DEFINE_TEXTURE_SPAN, 24)
QC_TEXTURE_SPAN_MEMBERS(QC_DEFINE_TEXTURE_SPAN, 32)
#undef QC_DEFINE_TEXTURE_SPAN

}  // namespace qc
