// The byte-aligned members of the direct rasterizers (8, 16, 24 and 32
// bits), their lookup by format and their registration. The edge walking,
// clipping and line stepping they share are in direct_rasterizer_core.h.
#include "render/direct_rasterizers.h"

#include "direct_rasterizer_core.h"
#include "four_bit_rasterizers.h"
#include "framework/color_matching.h"

namespace qc {
namespace {

using namespace direct_detail;

// Exchanges the low and high 16 bits: 0x11223344 becomes 0x33441122, which moves an 8-bit pattern
// along by two pixels.
std::uint32_t SwapHalves(std::uint32_t c) { return std::rotl(c, 16); }

// Formats that pack several pixels into each aligned 32-bit word.
struct Pixels8 {
  static constexpr int kPerWord = 4;
  static constexpr int kPatternCount = 2;
  // Words are little-endian, so the leftmost pixel is the low byte: kLeftKeep[1] = 0xFF protects
  // pixel 0 alone, kRightKeep[1] = 0xFFFFFF00 protects pixels 1 to 3.
  static constexpr std::uint32_t kLeftKeep[4] = {0, 0xFF, 0xFFFF, 0xFFFFFF};
  static constexpr std::uint32_t kRightKeep[4] = {0, 0xFFFFFF00, 0xFFFF0000, 0xFF000000};
  // Even rows write bytes 0 and 2, odd rows bytes 1 and 3.
  static constexpr std::uint32_t kScreenDoor[2] = {0xFF00FF00, 0x00FF00FF};
  static constexpr std::uint32_t kSingle[4] = {0xFF, 0xFF00, 0xFF0000, 0xFF000000};
  static void FillPatterns(Q_Offscreen& port, const RGBColor& colour, std::int16_t mode, std::uint32_t* out) {
    const std::uint32_t c = (mode & kDrawDither) != 0 ? ColorToIndex(port, colour) : ColorToPixel(port, colour);
    // The dither's two cell rows trade places on odd rows.
    out[0] = c;
    out[1] = SwapHalves(c);
  }
  // The nearest palette index sits in byte 2 of the dither word.
  static std::uint32_t LineColour(Q_Offscreen& port, const RGBColor& colour) {
    // The multiplication copies the byte into all four positions, so Plot can mask out any pixel
    // without shifting: 0x12345678 gives 0x34, then 0x34343434.
    return ((ColorToIndex(port, colour) >> 16) & 0xFF) * 0x01010101u;
  }
};

// The colour word is masked and not shifted, so pixel 0 takes its low half and pixel 1 its high
// half, in spans and lines alike.
struct Pixels16 {
  static constexpr int kPerWord = 2;
  static constexpr int kPatternCount = 2;
  static constexpr std::uint32_t kLeftKeep[2] = {0, 0xFFFF};
  static constexpr std::uint32_t kRightKeep[2] = {0, 0xFFFF0000};
  static constexpr std::uint32_t kScreenDoor[2] = {0xFFFF0000, 0x0000FFFF};
  static constexpr std::uint32_t kSingle[2] = {0xFFFF, 0xFFFF0000};
  static void FillPatterns(Q_Offscreen& port, const RGBColor& colour, std::int16_t, std::uint32_t* out) {
    // The mode is ignored. Both entries are filled because WordPixels picks a pattern by row
    // parity.
    out[0] = out[1] = ColorToIndex(port, colour);
  }
  static std::uint32_t LineColour(Q_Offscreen& port, const RGBColor& colour) { return ColorToIndex(port, colour); }
};

// Formats of whole-byte pixels addressed one at a time.
template <int kBytes>
struct Pixels3or4 {
  static constexpr int kPatternCount = 2;
  using Ink = std::uint32_t;
  static void FillPatterns(Q_Offscreen& port, const RGBColor& colour, std::int16_t, std::uint32_t* out) {
    out[0] = out[1] = ColorToIndex(port, colour);
  }
  static std::uint32_t LineColour(Q_Offscreen& port, const RGBColor& colour) { return ColorToIndex(port, colour); }

  // The byte address alone names the pixel: the writers and steps of these formats use word and
  // rowStart, not pixelIndex.
  static SpanCursor CursorAt(std::int16_t x, std::int16_t y) {
    const DirectDrawingTarget& t = CurrentDirectTarget();
    SpanCursor c;
    c.row = static_cast<std::int16_t>(y + t.originY);
    c.rowStart = t.rowTable[c.row];
    c.word = c.rowStart + kBytes * (x + t.originX);
    c.rowBytes = static_cast<std::uint16_t>(t.widthBytes * (t.planes > 0 ? t.planes : 1));
    return c;
  }

  static void Put(std::uint8_t* p, std::uint32_t c) {
    if constexpr (kBytes == 4) {
      StoreWord(p, c);
    } else {
      // Three single bytes, low byte first: 0x00112233 is stored as 33 22 11. A word store would
      // also overwrite the first byte of the next pixel.
      p[0] = static_cast<std::uint8_t>(c);
      p[1] = static_cast<std::uint8_t>(c >> 8);
      p[2] = static_cast<std::uint8_t>(c >> 16);
    }
  }

  static void FillSpanOpaque(SpanCursor cursor, std::int16_t, std::uint16_t count, const std::uint32_t* patterns) {
    const std::uint32_t c = patterns[0];
    if constexpr (kBytes == 4) {
      StoreWords(cursor.word, c, count);
    } else {
      for (std::uint8_t* p = cursor.word; count > 0; --count, p += kBytes) Put(p, c);
    }
  }

  // The pixels with x + y even: the pixel's number in its row gives its
  // column's parity.
  static void FillSpanScreenDoor(SpanCursor cursor, std::int16_t rowParity, std::uint16_t count,
                                 const std::uint32_t* patterns) {
    const std::uint32_t c = patterns[0];
    std::uint8_t* p = cursor.word;
    std::int32_t left = count;
    // In 24 bits a cursor 15 bytes into the row is at pixel 5. On an odd row 1 + 5 is even, so
    // that pixel is written; on an even row writing starts one pixel later.
    const std::ptrdiff_t pixel = (p - cursor.rowStart) / kBytes;
    if (((rowParity + pixel) & 1) != 0) {
      p += kBytes;
      --left;
    }
    // A count of 5 gives three writes as left runs 5, 3, 1. It may end below zero, so it has to be
    // signed, unlike count.
    for (; left > 0; left -= 2, p += 2 * kBytes) Put(p, c);
  }

  static void Plot(SpanCursor& at, Ink colour) { Put(at.word, colour); }
  static void StepRight(SpanCursor& at) { at.word += kBytes; }
  static void StepLeft(SpanCursor& at) { at.word -= kBytes; }
};

// The 8- and 16-bit line pixel: one byte or half word of its word.
template <class P>
struct WordMember : WordPixels<P>, P {
  using Ink = std::uint32_t;
  // The complement of the pixel's own bits is the keep mask, so its neighbours in the word
  // survive.
  static void Plot(SpanCursor& at, Ink colour) { MaskedWrite(at.word, colour, ~P::kSingle[at.pixelIndex]); }
};

struct Member8 : WordMember<Pixels8> {};
struct Member16 : WordMember<Pixels16> {};
struct Member24 : Pixels3or4<3> {};
struct Member32 : Pixels3or4<4> {};

}  // namespace

// Null comes back just for a value that matches none of the cases.
const DirectRasterizerMember* DirectRasterizers(RasterFormat format) {
  switch (format) {
    case RasterFormat::Planar4:
      return &PlanarFourBitMember();
    case RasterFormat::Packed4:
      return &PackedFourBitMember();
    case RasterFormat::Bits8:
      return &Rasterizer<Member8>::kMember;
    case RasterFormat::Bits16:
      return &Rasterizer<Member16>::kMember;
    case RasterFormat::Bits24:
      return &Rasterizer<Member24>::kMember;
    case RasterFormat::Bits32:
      return &Rasterizer<Member32>::kMember;
  }
  return nullptr;
}

// Each value below kRasterFormatCount needs a case in DirectRasterizers, because the member is
// dereferenced without a null test.
void RegisterDirectRasterizers() {
  for (int f = 0; f < kRasterFormatCount; ++f) {
    const auto format = static_cast<RasterFormat>(f);
    const DirectRasterizerMember* member = DirectRasterizers(format);
    RegisterRasterizers(format, {member->fillPolygon, member->fillRegionPolygon});
  }
}

}  // namespace qc
