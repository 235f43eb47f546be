// The packed 4-bit and the planar members of the direct rasterizers. They
// share the family's edge walking, clipping and line stepping; what is their
// own is how a column becomes a word and a mask, the fill patterns made from
// the colour's 4-bit dither, the four planes, and lines that alternate the
// two pixel values of the dither.
#include <array>

#include "direct_rasterizer_core.h"
#include "four_bit_rasterizers.h"
#include "framework/color_matching.h"

namespace qc::direct_detail {
namespace {

constexpr int kPlanes = 4;

// The single-pixel, left-keep (pixels before an index) and right-keep
// (pixels from an index on, none at index 0) masks of a word of N pixels.
template <int N>
struct WordMasks {
  std::array<std::uint32_t, N> single{};
  std::array<std::uint32_t, N> leftKeep{};
  std::array<std::uint32_t, N> rightKeep{};
};

template <int N>
constexpr WordMasks<N> BuildMasks(std::uint32_t (*pixelMask)(int)) {
  WordMasks<N> m;
  std::uint32_t before = 0;
  for (int i = 0; i < N; ++i) {
    m.single[i] = pixelMask(i);
    m.leftKeep[i] = before;
    before |= m.single[i];
  }
  // The pixels of a word cover all its bits, so the pixels from e on are
  // the complement of those before e.
  for (int e = 1; e < N; ++e) m.rightKeep[e] = ~m.leftKeep[e];
  return m;
}

// Packed: pixel i lies in byte i >> 1, in the high nibble when i is even.
constexpr std::uint32_t PackedPixelMask(int i) { return ((i & 1) != 0 ? 0x0Fu : 0xF0u) << (8 * (i >> 1)); }
// Planar, in each plane: pixel i is bit 7 - (i & 7) of byte i >> 3.
constexpr std::uint32_t PlanarPixelMask(int i) { return (0x80u >> (i & 7)) << (8 * (i >> 3)); }

constexpr WordMasks<8> kPackedMasks = BuildMasks<8>(PackedPixelMask);
constexpr WordMasks<32> kPlanarMasks = BuildMasks<32>(PlanarPixelMask);

struct PackedPixels {
  static constexpr int kPerWord = 8;
  static constexpr const auto& kSingle = kPackedMasks.single;
  static constexpr const auto& kLeftKeep = kPackedMasks.leftKeep;
  static constexpr const auto& kRightKeep = kPackedMasks.rightKeep;
  // Even rows keep the even pixels (high nibbles): the door writes x + y odd.
  static constexpr std::uint32_t kScreenDoor[2] = {0xF0F0F0F0, 0x0F0F0F0F};
};

struct PlanarPixels {
  static constexpr int kPerWord = 32;
  static constexpr const auto& kSingle = kPlanarMasks.single;
  static constexpr const auto& kLeftKeep = kPlanarMasks.leftKeep;
  static constexpr const auto& kRightKeep = kPlanarMasks.rightKeep;
  static constexpr std::uint32_t kScreenDoor[2] = {0xAAAAAAAA, 0x55555555};
};

// On a 4-bit port ColorToIndex gives the dither as two 16-bit pattern words,
// the high one for even rows; ColorToPixel one value in every nibble.
std::uint32_t FillColour(Q_Offscreen& port, const RGBColor& colour, std::int16_t mode) {
  return (mode & kDrawDither) != 0 ? ColorToIndex(port, colour) : ColorToPixel(port, colour);
}
constexpr std::uint32_t EvenRowWord(std::uint32_t c) { return c >> 16; }
constexpr std::uint32_t OddRowWord(std::uint32_t c) { return c & 0xFFFF; }
constexpr std::uint32_t BothHalves(std::uint32_t half) { return half * 0x00010001u; }

// A line's two colours from the even-row dither word, as 16-bit words: the
// first the low-nibble pixel of each byte, the second the high-nibble one,
// each copied into both nibbles.
struct LinePair {
  std::uint32_t a;
  std::uint32_t b;
};
LinePair LineWords(Q_Offscreen& port, const RGBColor& colour) {
  const std::uint32_t w = EvenRowWord(ColorToIndex(port, colour));
  return {(w & 0x0F0F) * 0x11, ((w >> 4) & 0x0F0F) * 0x11};
}

struct PackedMember : WordPixels<PackedPixels> {
  static constexpr int kPatternCount = 2;
  using Ink = std::array<std::uint32_t, 2>;  // by colour phase

  static void FillPatterns(Q_Offscreen& port, const RGBColor& colour, std::int16_t mode, std::uint32_t* out) {
    const std::uint32_t c = FillColour(port, colour, mode);
    out[0] = BothHalves(EvenRowWord(c));
    out[1] = BothHalves(OddRowWord(c));
  }
  static Ink LineColour(Q_Offscreen& port, const RGBColor& colour) {
    const LinePair pair = LineWords(port, colour);
    return {BothHalves(pair.a), BothHalves(pair.b)};
  }
  static void Plot(SpanCursor& at, const Ink& ink) {
    MaskedWrite(at.word, ink[at.colourPhase], ~PackedPixels::kSingle[at.pixelIndex]);
    at.colourPhase ^= 1;
  }
};

// Every span and pixel write goes to the same place in each of the four
// plane rows, rowBytes apart, with that plane's word.
struct PlanarMember : WordPixels<PlanarPixels> {
  static constexpr int kPatternCount = 2 * kPlanes;  // plane k, row parity p at 2k + p
  using Ink = std::array<std::uint32_t, 2 * kPlanes>;  // plane k, colour phase p at 2k + p

  static void FillPatterns(Q_Offscreen& port, const RGBColor& colour, std::int16_t mode, std::uint32_t* out) {
    const std::uint32_t c = FillColour(port, colour, mode);
    for (int k = 0; k < kPlanes; ++k) {
      out[2 * k] = PlanePattern(EvenRowWord(c), k);
      out[2 * k + 1] = PlanePattern(OddRowWord(c), k);
    }
  }
  static Ink LineColour(Q_Offscreen& port, const RGBColor& colour) {
    const LinePair pair = LineWords(port, colour);
    Ink ink{};
    for (int k = 0; k < kPlanes; ++k) {
      ink[2 * k] = PlanePattern(pair.a, k);
      ink[2 * k + 1] = PlanePattern(pair.b, k);
    }
    return ink;
  }

  static SpanCursor CursorAt(std::int16_t x, std::int16_t y) {
    SpanCursor c = WordPixels<PlanarPixels>::CursorAt(x, y);
    c.rowBytes = static_cast<std::uint16_t>(CurrentDirectTarget().planeStride);
    return c;
  }

  static void FillSpanOpaque(SpanCursor cursor, std::int16_t rowParity, std::uint16_t count,
                             const std::uint32_t* patterns) {
    for (int k = 0; k < kPlanes; ++k)
      WriteWordSpan<PlanarPixels>(cursor.word + k * cursor.rowBytes, cursor.pixelIndex, count,
                                  patterns[2 * k + (rowParity & 1)], 0);
  }
  static void FillSpanScreenDoor(SpanCursor cursor, std::int16_t rowParity, std::uint16_t count,
                                 const std::uint32_t* patterns) {
    const std::uint32_t door = PlanarPixels::kScreenDoor[rowParity & 1];
    for (int k = 0; k < kPlanes; ++k)
      WriteWordSpan<PlanarPixels>(cursor.word + k * cursor.rowBytes, cursor.pixelIndex, count,
                                  patterns[2 * k + (rowParity & 1)], door);
  }

  static void Plot(SpanCursor& at, const Ink& ink) {
    const std::uint32_t keep = ~PlanarPixels::kSingle[at.pixelIndex];
    for (int k = 0; k < kPlanes; ++k) MaskedWrite(at.word + k * at.rowBytes, ink[2 * k + at.colourPhase], keep);
    at.colourPhase ^= 1;
  }
};

}  // namespace

const DirectRasterizerMember& PackedFourBitMember() { return Rasterizer<PackedMember>::kMember; }
const DirectRasterizerMember& PlanarFourBitMember() { return Rasterizer<PlanarMember>::kMember; }

}  // namespace qc::direct_detail

namespace qc {

std::uint32_t PlanePattern(std::uint32_t patternWord, int plane) {
  std::uint32_t out = 0;
  if (((patternWord >> (12 + plane)) & 1) != 0) out |= 0x88888888u;
  if (((patternWord >> (8 + plane)) & 1) != 0) out |= 0x44444444u;
  if (((patternWord >> (4 + plane)) & 1) != 0) out |= 0x22222222u;
  if (((patternWord >> plane) & 1) != 0) out |= 0x11111111u;
  return out;
}

}  // namespace qc
