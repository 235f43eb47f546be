// The textured span members for 16-colour bitmaps, packed and planar: one
// template each, specialised by the table row's options so that the loop
// over the pixels carries no option test. Pixels are merged into an
// accumulator by table masks and the destination is written once per byte.
//
// Memory is flat: a destination address simply advances.
#include <cstdint>

#include "render/texture_spans_4bit.h"
#include "span_row_of.h"

namespace qc {
namespace {

constexpr std::uint32_t kFractionMask = 0xFFFF;
constexpr int kPackedPerByte = 2;
constexpr int kPlanarPerByte = 8;

// The 32-bit coordinates wrap on overflow, as the hardware adds did.
constexpr Fixed Add(Fixed a, Fixed b) {
  return static_cast<Fixed>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// The signed 16-bit integer part of a 16.16 coordinate.
constexpr std::int32_t IntegerPart(Fixed a) { return static_cast<std::int16_t>(static_cast<std::uint32_t>(a) >> 16); }

constexpr Fixed WithIntegerPart(Fixed a, std::int32_t integer) {
  return static_cast<Fixed>((static_cast<std::uint32_t>(integer) << 16) |
                            (static_cast<std::uint32_t>(a) & kFractionMask));
}

// One coordinate's texel index. Without P the integer part is brought into
// [0, size) in place, each added or subtracted size counted; with P it is
// masked and the coordinate runs freely. Mirrored, the odd-numbered copies
// (counted from the one that holds 0, the one below being -1) run backwards:
// every wrap moves to the next copy, so the count's parity is the copy's;
// with P the size's bit of the integer part tells it.
template <bool kPowerOfTwo, bool kMirror>
class Axis {
 public:
  Axis(std::int16_t size, std::int16_t mask) : size_(size), mask_(mask) {}

  std::int32_t Index(Fixed& coordinate) {
    std::int32_t c = IntegerPart(coordinate);
    bool oddCopy;
    if constexpr (kPowerOfTwo) {
      oddCopy = (c & size_) != 0;
      c &= mask_;
    } else {
      if (c < 0 || c >= size_) {
        for (; c < 0; ++wraps_) c += size_;
        for (; c >= size_; ++wraps_) c -= size_;
        coordinate = WithIntegerPart(coordinate, c);
      }
      oddCopy = (wraps_ & 1) != 0;
    }
    if constexpr (kMirror) {
      if (oddCopy) c = mask_ - c;
    }
    return c;
  }

 private:
  std::int32_t size_;
  std::int32_t mask_;
  std::uint32_t wraps_ = 0;
};

// The texel walk shared by both layouts: the texel of each pixel in turn,
// fetched before the coordinates step (the first pixel takes (u, v)).
template <int kRow>
class TexelWalk {
 public:
  static constexpr bool kTransparent = (kRow & kSpanRowTransparent) != 0;

  explicit TexelWalk(const SpanContext& span)
      : uAxis_(span.width, span.uMask),
        vAxis_(span.height, span.vMask),
        rows_(span.rows),
        u_(span.u),
        du_(span.du),
        v_(span.v),
        dv_(span.dv) {}

  // The texel at the current coordinates, which then step on.
  std::uint8_t Next() {
    const std::int32_t c = uAxis_.Index(u_);
    const std::int32_t r = vAxis_.Index(v_);
    const std::uint8_t texel = rows_[r][c];
    u_ = Add(u_, du_);
    v_ = Add(v_, dv_);
    return texel;
  }

 private:
  static constexpr bool kPowerOfTwo = (kRow & kSpanRowPowerOfTwo) != 0;
  Axis<kPowerOfTwo, (kRow & kSpanRowMirrorU) != 0> uAxis_;
  Axis<kPowerOfTwo, (kRow & kSpanRowMirrorV) != 0> vAxis_;
  const std::uint8_t* const* rows_;
  Fixed u_;
  Fixed du_;
  Fixed v_;
  Fixed dv_;
};

// Runs the span byte by byte: for each, Load gives the accumulator's start,
// Merge(acc, position, texel) takes one pixel, Store writes the byte back
// and moves on. The first byte and a last one cut short keep pixels of their
// own, as transparent rows keep those under texel 0, so they start from the
// destination; whole bytes of opaque rows start from 0, as every pixel is
// overwritten. A count of 0 at position 0 touches nothing; at a later
// position it rewrites the first byte unchanged.
template <int kRow, int kPerByte, class Acc, class Load, class Merge, class Store>
void WalkBytes(const SpanContext& span, Load load, Merge merge, Store store) {
  constexpr bool kTransparent = TexelWalk<kRow>::kTransparent;
  TexelWalk<kRow> walk(span);
  const auto take = [&walk, &merge](Acc& acc, int position) {
    const std::uint8_t texel = walk.Next();
    if (!kTransparent || texel != 0) acc = merge(acc, position, texel);
  };
  const int start = SpanStartBit;
  std::int32_t remaining = span.count + start;
  if (remaining <= 0) return;
  {
    const int end = remaining < kPerByte ? static_cast<int>(remaining) : kPerByte;
    Acc acc = load();
    for (int position = start; position < end; ++position) take(acc, position);
    store(acc);
    remaining -= kPerByte;
  }
  for (; remaining >= kPerByte; remaining -= kPerByte) {
    Acc acc = kTransparent ? load() : Acc{0};
    for (int position = 0; position < kPerByte; ++position) take(acc, position);
    store(acc);
  }
  if (remaining > 0) {
    Acc acc = load();
    for (int position = 0; position < remaining; ++position) take(acc, position);
    store(acc);
  }
}

// Zeros on the bits of one position: the high nibble is position 0.
constexpr std::uint32_t kNibbleKeep[kPackedPerByte] = {0x0F, 0xF0};

template <int kRow>
void PackedTextureSpan(const SpanContext& span) {
  const auto* even = static_cast<const std::uint8_t*>(span.table);
  const auto* odd = static_cast<const std::uint8_t*>(span.oddTable);
  std::uint8_t* dest = span.dest;
  // A byte holds an even number of pixels, so the position's parity is x's.
  WalkBytes<kRow, kPackedPerByte, std::uint32_t>(
      span, [&dest] { return std::uint32_t{*dest}; },
      [even, odd](std::uint32_t acc, int position, std::uint8_t texel) {
        const std::uint32_t colour = ((position & 1) != 0 ? odd : even)[texel];
        return ((acc ^ colour) & kNibbleKeep[position]) ^ colour;
      },
      [&dest](std::uint32_t acc) { *dest++ = static_cast<std::uint8_t>(acc); });
}

// Zeros on bit 7 - p of each of the four plane bytes.
constexpr std::uint32_t PlanarKeep(int p) { return ~((0x80u >> p) * 0x01010101u); }
constexpr std::uint32_t kPlanarKeep[kPlanarPerByte] = {PlanarKeep(0), PlanarKeep(1), PlanarKeep(2), PlanarKeep(3),
                                                       PlanarKeep(4), PlanarKeep(5), PlanarKeep(6), PlanarKeep(7)};

// The accumulator holds plane 0's byte in its most significant byte, down
// to plane 3's in the least.
template <int kRow>
void PlanarTextureSpan(const SpanContext& span) {
  const auto* table = static_cast<const std::uint32_t*>(span.table);
  const std::ptrdiff_t stride = span.planeStride;
  std::uint8_t* base = span.planeBase;
  WalkBytes<kRow, kPlanarPerByte, std::uint32_t>(
      span,
      [&base, stride] {
        return std::uint32_t{base[0]} << 24 | std::uint32_t{base[stride]} << 16 |
               std::uint32_t{base[2 * stride]} << 8 | std::uint32_t{base[3 * stride]};
      },
      [table](std::uint32_t acc, int position, std::uint8_t texel) {
        const std::uint32_t colour = table[texel];
        return ((acc ^ colour) & kPlanarKeep[position]) ^ colour;
      },
      [&base, stride](std::uint32_t acc) {
        base[0] = static_cast<std::uint8_t>(acc >> 24);
        base[stride] = static_cast<std::uint8_t>(acc >> 16);
        base[2 * stride] = static_cast<std::uint8_t>(acc >> 8);
        base[3 * stride] = static_cast<std::uint8_t>(acc);
        ++base;
      });
}

}  // namespace

#define QC_DEFINE_4BIT_TEXTURE_SPANS(UNUSED, OPTIONS)                                                            \
  void PackedTextureSpan##OPTIONS(const SpanContext& span) { PackedTextureSpan<QC_SPAN_ROW_OF(OPTIONS)>(span); } \
  void PlanarTextureSpan##OPTIONS(const SpanContext& span) { PlanarTextureSpan<QC_SPAN_ROW_OF(OPTIONS)>(span); }
QC_TEXTURE_SPAN_MEMBERS(QC_DEFINE_4BIT_TEXTURE_SPANS, 0)
#undef QC_DEFINE_4BIT_TEXTURE_SPANS

}  // namespace qc
