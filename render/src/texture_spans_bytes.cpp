// The span members for whole-byte pixels: one template, specialised by pixel
// size and by the table row's options, so that the loop over the pixels
// carries no option test. Per pixel: the wrap or mask, the texel fetch, one
// table lookup, the store and two additions.
//
// Memory is flat: a destination address simply advances.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "render/texture_spans.h"
#include "span_row_of.h"

namespace qc {
namespace {

constexpr std::uint32_t kFractionMask = 0xFFFF;
constexpr std::int32_t kUnroll = 4;  // even, for the 8-bit parity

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

  // Unsigned, so that the row and texel addresses need no sign extension.
  std::uint32_t Index(Fixed& accumulator) const {
    std::int32_t c;
    if constexpr (kPowerOfTwo) {
      // The mask is below 2^15, so masking the raw high half keeps the same
      // bits as masking its signed value.
      c = static_cast<std::int32_t>((static_cast<std::uint32_t>(accumulator) >> 16) & static_cast<std::uint32_t>(mask));
    } else {
      c = IntegerPart(accumulator);
      if (c < 0 || c >= period) {
        while (c < 0) c += period;
        while (c >= period) c -= period;
        accumulator = WithIntegerPart(accumulator, c);
      }
    }
    return Fold(static_cast<std::uint32_t>(c));
  }

  // A place in the period to a texel index.
  std::uint32_t Fold(std::uint32_t c) const {
    if constexpr (kMirror) {
      if (c >= static_cast<std::uint32_t>(size)) c = static_cast<std::uint32_t>(2 * size - 1) - c;
    }
    return c;
  }
};

// Whole words of pixels stored at once: the bytes go in the order the
// single stores put them, the first pixel's lowest byte first.
template <class Word>
void StoreLittleEndian(std::uint8_t* p, Word w) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(p, &w, sizeof w);
  } else {
    for (std::size_t i = 0; i < sizeof w; ++i) p[i] = static_cast<std::uint8_t>(w >> (8 * i));
  }
}

// Put stores one pixel; Put4 four in a row, in fewer and wider stores (one
// store a pixel is what bounds a span once its texel fetches are cheap).
template <int kBytes>
struct PixelStore;

template <>
struct PixelStore<1> {
  using Entry = std::uint8_t;
  static void Put(std::uint8_t* p, Entry e) { *p = e; }
  static void Put4(std::uint8_t* p, Entry e0, Entry e1, Entry e2, Entry e3) {
    StoreLittleEndian(p, static_cast<std::uint32_t>(e0) | static_cast<std::uint32_t>(e1) << 8 |
                             static_cast<std::uint32_t>(e2) << 16 | static_cast<std::uint32_t>(e3) << 24);
  }
};
template <>
struct PixelStore<2> {
  using Entry = std::uint16_t;
  static void Put(std::uint8_t* p, Entry e) { std::memcpy(p, &e, sizeof e); }
  static void Put4(std::uint8_t* p, Entry e0, Entry e1, Entry e2, Entry e3) {
    if constexpr (std::endian::native == std::endian::little) {
      StoreLittleEndian(p, static_cast<std::uint64_t>(e0) | static_cast<std::uint64_t>(e1) << 16 |
                               static_cast<std::uint64_t>(e2) << 32 | static_cast<std::uint64_t>(e3) << 48);
    } else {
      for (const Entry e : {e0, e1, e2, e3}) {
        Put(p, e);
        p += sizeof e;
      }
    }
  }
};
template <>
struct PixelStore<3> {
  using Entry = std::uint32_t;
  static constexpr std::uint32_t kPixelMask = 0xFFFFFF;
  static void Put(std::uint8_t* p, Entry e) {
    p[0] = static_cast<std::uint8_t>(e);
    p[1] = static_cast<std::uint8_t>(e >> 8);
    p[2] = static_cast<std::uint8_t>(e >> 16);
  }
  // Twelve bytes: the first eight hold pixels 0 and 1 and two bytes of
  // pixel 2, the last four the rest of pixel 2 and pixel 3.
  static void Put4(std::uint8_t* p, Entry e0, Entry e1, Entry e2, Entry e3) {
    StoreLittleEndian(p, static_cast<std::uint64_t>(e0 & kPixelMask) | static_cast<std::uint64_t>(e1 & kPixelMask) << 24 |
                             static_cast<std::uint64_t>(e2) << 48);
    StoreLittleEndian(p + 8, ((e2 >> 16) & 0xFFu) | (e3 & kPixelMask) << 8);
  }
};
template <>
struct PixelStore<4> {
  using Entry = std::uint32_t;
  static void Put(std::uint8_t* p, Entry e) { std::memcpy(p, &e, sizeof e); }
  static void Put4(std::uint8_t* p, Entry e0, Entry e1, Entry e2, Entry e3) {
#if defined(__SSE2__)
    // Put together in the lanes, which keeps the integer units free for
    // the texel addresses.
    const auto lane = [](Entry e) { return _mm_cvtsi32_si128(static_cast<int>(e)); };
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_unpacklo_epi64(_mm_unpacklo_epi32(lane(e0), lane(e1)),
                                                                       _mm_unpacklo_epi32(lane(e2), lane(e3))));
#else
    if constexpr (std::endian::native == std::endian::little) {
      StoreLittleEndian(p, static_cast<std::uint64_t>(e0) | static_cast<std::uint64_t>(e1) << 32);
      StoreLittleEndian(p + 8, static_cast<std::uint64_t>(e2) | static_cast<std::uint64_t>(e3) << 32);
    } else {
      for (const Entry e : {e0, e1, e2, e3}) {
        Put(p, e);
        p += sizeof e;
      }
    }
#endif
  }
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
  // Above 8 bits both tables are the same one.
  const Entry* odd = kBytes == 1 ? other : table;
  const auto putTexel = [](std::uint8_t* at, const Entry* entries, std::uint8_t texel) {
    if (!kTransparent || texel != 0) Store::Put(at, entries[texel]);
  };
  const auto put = [&](std::uint8_t* at, const Entry* entries, std::uint32_t c, std::uint32_t r) {
    putTexel(at, entries, rows[r][c]);
  };
  // Four pixels from dest on, the first from `table`; dest stays.
  [[maybe_unused]] const auto putFour = [&](std::uint8_t t0, std::uint8_t t1, std::uint8_t t2, std::uint8_t t3) {
    if constexpr (kTransparent) {
      putTexel(dest, table, t0);
      putTexel(dest + kBytes, odd, t1);
      putTexel(dest + 2 * kBytes, table, t2);
      putTexel(dest + 3 * kBytes, odd, t3);
    } else {
      Store::Put4(dest, table[t0], odd[t1], table[t2], odd[t3]);
    }
  };
  const auto pixel = [&](std::uint8_t* at, const Entry* entries) {
    const std::uint32_t c = uAxis.Index(u);
    const std::uint32_t r = vAxis.Index(v);
    put(at, entries, c, r);
    u = Add(u, du);
    v = Add(v, dv);
  };
  std::int32_t n = span.count;
#if defined(__SSE2__)
  // Power-of-two sizes leave the accumulators alone, so four pixels' places
  // are computed side by side: the same wrapping adds, shift and mask in
  // four lanes. Both masks are below 2^15, so a place fits a 16-bit lane.
  if constexpr (kPowerOfTwo) {
    if (n >= kUnroll) {
      const auto lanes = [](Fixed start, Fixed step) {
        const Fixed second = Add(start, step);
        const Fixed third = Add(second, step);
        return _mm_setr_epi32(start, second, third, Add(third, step));
      };
      const auto steps = [](Fixed step) { return _mm_set1_epi32(Add(Add(step, step), Add(step, step))); };
      __m128i us = lanes(u, du);
      __m128i vs = lanes(v, dv);
      const __m128i uStep = steps(du);
      const __m128i vStep = steps(dv);
      const __m128i uMask = _mm_set1_epi32(uAxis.mask);
      const __m128i vMask = _mm_set1_epi32(vAxis.mask);
      if (span.rowStride != 0) {
        // Rows evenly apart: the texel's offset from row 0 is c + r * stride,
        // one multiply-add of the 16-bit pair (c, r) by (1, stride), exact in
        // 32 bits; a mirrored place folds in its lane first.
        const __m128i uLast = _mm_set1_epi32(uAxis.size - 1);
        const __m128i vLast = _mm_set1_epi32(vAxis.size - 1);
        const __m128i byRowStride = _mm_set1_epi32(static_cast<std::int32_t>(
            (static_cast<std::uint32_t>(span.rowStride) << 16) | 1u));
        const auto fold = [](__m128i places, __m128i last, __m128i mask) {
          // Above the size, the mirrored copy: 2 size - 1 - c is c with all
          // the period's bits flipped.
          return _mm_xor_si128(places, _mm_and_si128(_mm_cmpgt_epi32(places, last), mask));
        };
        const std::uint8_t* texels = rows[0];
        for (; n >= kUnroll; n -= kUnroll) {
          __m128i c = _mm_and_si128(_mm_srli_epi32(us, 16), uMask);
          __m128i r = _mm_and_si128(_mm_srli_epi32(vs, 16), vMask);
          if constexpr (kMirrorU) c = fold(c, uLast, uMask);
          if constexpr (kMirrorV) r = fold(r, vLast, vMask);
          const __m128i offsets = _mm_madd_epi16(_mm_or_si128(c, _mm_slli_epi32(r, 16)), byRowStride);
          const auto low = static_cast<std::uint64_t>(_mm_cvtsi128_si64(offsets));
          const auto high = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(offsets, offsets)));
          const auto texelAt = [texels](std::uint64_t pair, int half) {
            return texels[static_cast<std::int32_t>(static_cast<std::uint32_t>(pair >> (32 * half)))];
          };
          putFour(texelAt(low, 0), texelAt(low, 1), texelAt(high, 0), texelAt(high, 1));
          dest += kUnroll * kBytes;
          us = _mm_add_epi32(us, uStep);
          vs = _mm_add_epi32(vs, vStep);
        }
      } else {
        const auto word = [](__m128i w, auto lane) {
          return static_cast<std::uint32_t>(_mm_extract_epi16(w, decltype(lane)::value));
        };
        for (; n >= kUnroll; n -= kUnroll) {
          const __m128i places = _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(us, 16), uMask),
                                                 _mm_and_si128(_mm_srli_epi32(vs, 16), vMask));
          const auto texelOf = [&](auto uLane, auto vLane) {
            return rows[vAxis.Fold(word(places, vLane))][uAxis.Fold(word(places, uLane))];
          };
          putFour(texelOf(std::integral_constant<int, 0>{}, std::integral_constant<int, 4>{}),
                  texelOf(std::integral_constant<int, 1>{}, std::integral_constant<int, 5>{}),
                  texelOf(std::integral_constant<int, 2>{}, std::integral_constant<int, 6>{}),
                  texelOf(std::integral_constant<int, 3>{}, std::integral_constant<int, 7>{}));
          dest += kUnroll * kBytes;
          us = _mm_add_epi32(us, uStep);
          vs = _mm_add_epi32(vs, vStep);
        }
      }
      u = _mm_cvtsi128_si32(us);
      v = _mm_cvtsi128_si32(vs);
    }
  }
#endif
  // Four pixels a turn: the loop's own count, compare and pointer steps are
  // shared, and an even number of pixels leaves the 8-bit parity in place.
  for (; n >= kUnroll; n -= kUnroll) {
    pixel(dest, table);
    pixel(dest + kBytes, odd);
    pixel(dest + 2 * kBytes, table);
    pixel(dest + 3 * kBytes, odd);
    dest += kUnroll * kBytes;
  }
  for (; n > 0; --n) {
    pixel(dest, table);
    dest += kBytes;
    std::swap(table, odd);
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
