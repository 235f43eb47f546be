/*
 * Runs texture span routines into guarded byte buffers and compares every byte with a slow
 * reference loop that works in 64-bit arithmetic. A test picks a routine from the span table,
 * packs its inputs into a SpanContext, and lets the routine and the reference fill two equal
 * buffers, so missing, wrong and stray writes all show up as a difference. Later tests check
 * single properties with hand-worked values: row strides, wrapping, table choice by address and
 * transparent texels. The last group goes one step earlier and checks how texture options, image
 * size and port depth select the routine and prepare coordinates, destination and tables.
 */
#include "render/texture_spans.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "framework/memory_offscreen.h"
#include "framework/offscreen.h"
#include "render/texture_spans_4bit.h"

#include "texel_grid.h"

namespace qc {
namespace {

constexpr std::uint8_t kGuard = 0xEE;

using test::Texture;

// Distinct tables: every entry differs between the tables and from the
// guard bytes, so a wrong table or a wrong texel shows.
struct Tables {
  // The two XOR constants are complements, so even[t] and odd[t] differ in all eight bits. For t =
  // 3 they are 0x59 and 0xA6.
  std::array<std::uint8_t, 256> even{};
  std::array<std::uint8_t, 256> odd{};
  std::array<std::uint16_t, 256> wide16{};
  std::array<std::uint32_t, 256> wide32{};
  Tables() {
    // The low byte of wide32[t] is t itself, because 0x00030201 * t adds t there and the other
    // term touches the top byte alone. Entries therefore stay distinct when a 24-bit pixel keeps
    // just the low three bytes, and when t = 255 makes the top-byte term wrap to zero. For t = 7
    // the entry is 0x08150E07.
    for (int t = 0; t < 256; ++t) {
      even[t] = static_cast<std::uint8_t>(t ^ 0x5A);
      odd[t] = static_cast<std::uint8_t>(t ^ 0xA5);
      wide16[t] = static_cast<std::uint16_t>(0x1000 + 7 * t);
      wide32[t] = 0x01000000u * static_cast<std::uint32_t>(t + 1) + 0x00030201u * static_cast<std::uint32_t>(t);
    }
  }
};

struct Member {
  int bits;
  int row;
  SpanRoutine routine;
};

std::vector<Member> AllMembers() {
  std::vector<Member> members;
  // Columns 1 to 4 hold the 8, 16, 24 and 32-bit routines, so the depth is 8 * column. Columns 0
  // and 5 belong to the packed 4-bit and the planar formats, whose pixels are not whole bytes and
  // which the reference loop cannot draw.
  for (int r = 0; r < kSpanRows; ++r)
    for (int column = 1; column <= 4; ++column) members.push_back({8 * column, r, SpanRoutineTable[r][column]});
  return members;
}

// A destination with guard bytes on both sides; the span starts at `offset`.
struct Destination {
  std::vector<std::uint8_t> bytes;
  explicit Destination(std::size_t n) : bytes(n, kGuard) {}
  // The offset is in bytes, not pixels. An odd offset gives an odd address, since the vector's
  // storage starts at an even one; the 8-bit tests rely on this.
  std::uint8_t* at(std::size_t offset) { return bytes.data() + offset; }
};

// How a member reaches the texels: through the row table, or from row 0 by
// the stride of rows that lie evenly apart, top-down or bottom-up.
enum class Reach { kRowTable, kStride, kStrideBottomUp };
constexpr Reach kReaches[] = {Reach::kRowTable, Reach::kStride, Reach::kStrideBottomUp};
const char* NameOf(Reach reach) {
  switch (reach) {
    case Reach::kRowTable: return "row table";
    case Reach::kStride: return "stride";
    default: return "stride, bottom-up";
  }
}

// The same texels, stored last row first as a bottom-up bitmap holds them.
struct BottomUp {
  Texture texture;
  std::vector<std::uint8_t> store;
  // The copied row pointers are replaced with addresses inside `store`, so the rows are valid no
  // longer than this object lives. With width 8 and height 4, row 0 goes to byte 24 and row 3 to
  // byte 0, which makes the stride -8 while rows[r] still yields the same texels.
  explicit BottomUp(const Texture& t) : texture(t), store(t.texels.size()) {
    const auto w = static_cast<std::size_t>(t.width);
    for (std::size_t r = 0; r < static_cast<std::size_t>(t.height); ++r) {
      std::uint8_t* row = &store[(static_cast<std::size_t>(t.height) - 1 - r) * w];
      std::memcpy(row, t.rows[r], w);
      texture.rows[r] = row;
    }
  }
};

// Fills both the masks and the plain sizes, so one context serves the power-of-two routines and
// the general ones. The masks are meaningful only for power-of-two sizes: width 8 gives mask 7,
// while width 6 gives 5, which would not wrap correctly. The context borrows the texture, the
// tables and the destination, so these must outlive the routine call.
SpanContext Context(const Texture& tex, const Tables& tables, int bits, std::uint8_t* dest, int count, Fixed u,
                    Fixed du, Fixed v, Fixed dv, bool stride = false) {
  SpanContext s;
  // A stride of 0 stands for no usable stride and leaves the routine with the row table, which is
  // filled in either way.
  s.rowStride = stride ? EvenRowStride(tex.rows.data(), tex.height) : 0;
  s.count = static_cast<std::int16_t>(count);
  s.u = u;
  s.du = du;
  s.v = v;
  s.dv = dv;
  // At 8 bits two different tables are needed, because the address parity picks between them. The
  // deeper formats get the same table in both slots, and 24 bits shares the 32-bit entries.
  switch (bits) {
    case 8:
      s.table = tables.even.data();
      s.oddTable = tables.odd.data();
      break;
    case 16: s.table = s.oddTable = tables.wide16.data(); break;
    default: s.table = s.oddTable = tables.wide32.data(); break;
  }
  s.dest = dest;
  s.uMask = static_cast<std::int16_t>(tex.width - 1);
  s.width = static_cast<std::int16_t>(tex.width);
  s.vMask = static_cast<std::int16_t>(tex.height - 1);
  s.height = static_cast<std::int16_t>(tex.height);
  s.rows = tex.rows.data();
  return s;
}

// The texel index of one coordinate by the plain rule: repeat (mirrored
// every second copy) over the exact integer part.
int ReferenceIndex(std::int64_t accumulator, int size, bool mirror) {
  // The right shift rounds down, so a coordinate of -0.25 has integer part -1 rather than 0. The
  // 64-bit accumulator does not wrap over the spans used here.
  const std::int64_t integer = accumulator >> 16;
  const std::int64_t period = mirror ? 2 * size : size;
  // The remainder of a negative number is negative in C++, hence the added period and second
  // remainder. With size 48, integer part -1 becomes 47 and 100 becomes 4. When mirrored, the
  // period is 96, so 95 passes through here unchanged and the next line folds it back to column 0.
  std::int64_t c = ((integer % period) + period) % period;
  if (mirror && c >= size) c = 2 * size - 1 - c;
  return static_cast<int>(c);
}

// The plain loop every member must equal.
void ReferenceSpan(const Texture& tex, const Tables& tables, int bits, int row, std::uint8_t* dest, int count,
                   Fixed u, Fixed du, Fixed v, Fixed dv) {
  const int bytes = bits / 8;
  for (int i = 0; i < count; ++i) {
    // The position is computed afresh from the pixel number instead of being accumulated, so the
    // reference shares no stepping logic with the routines under test.
    const int c = ReferenceIndex(std::int64_t{u} + std::int64_t{i} * du, tex.width, (row & kSpanRowMirrorU) != 0);
    const int r = ReferenceIndex(std::int64_t{v} + std::int64_t{i} * dv, tex.height, (row & kSpanRowMirrorV) != 0);
    const std::uint8_t t = tex.rows[static_cast<std::size_t>(r)][c];
    std::uint8_t* p = dest + i * bytes;
    // The pixel address comes from i, so skipping a zero texel leaves its bytes alone without
    // moving the pixels after it.
    if ((row & kSpanRowTransparent) != 0 && t == 0) continue;
    switch (bits) {
      // Parity is taken from the real address, not from the pixel number. A span starting at an
      // odd address thus begins with the odd table.
      case 8: *p = (reinterpret_cast<std::uintptr_t>(p) & 1) != 0 ? tables.odd[t] : tables.even[t]; break;
      case 16: std::memcpy(p, &tables.wide16[t], 2); break;
      // For 24 bits this copies three bytes of the 32-bit entry, the low three on a little-endian
      // machine.
      default: std::memcpy(p, &tables.wide32[t], static_cast<std::size_t>(bytes)); break;
    }
  }
}

TEST(TextureSpans, EveryMemberMatchesThePlainLoopOverTexelsUpTo255) {
  const Texture pow2(8, 4, [](int c, int r) { return (c * 37 + r * 101) % 256; });  // 0 and 255 included
  // The sizes 6 and 5 are not powers of two, so masking would give wrong texels. Texel 255 is
  // planted at column 2, row 1, and texel 0 falls at column 0, row 0, which covers both ends of
  // the table index.
  const Texture odd(6, 5, [](int c, int r) { return c == 2 && r == 1 ? 255 : (c * 53 + r * 29) % 256; });
  const Tables tables;
  struct Case {
    Fixed u, du, v, dv;
    int count;
  };
  // Forward and backward, starting below zero and past several periods.
  const Case cases[] = {
      {0x8000, 0x6000, 0x8000, 0x2800, 40},
      {-7 * FixedOne + 0x1234, 0x13000, 3 * FixedOne, -0x9000, 37},
      {30 * FixedOne, -0x1C000, -20 * FixedOne, 0x11000, 33},
  };
  const BottomUp pow2BottomUp(pow2);
  const BottomUp oddBottomUp(odd);
  for (const Reach reach : kReaches) {
    for (const Member& m : AllMembers()) {
      const bool powerOfTwo = (m.row & kSpanRowPowerOfTwo) != 0;
      const bool bottomUp = reach == Reach::kStrideBottomUp;
      const Texture& tex = powerOfTwo ? (bottomUp ? pow2BottomUp.texture : pow2) : (bottomUp ? oddBottomUp.texture : odd);
      for (const Case& c : cases) {
        // The longest span needs 40 pixels of 4 bytes, ending at byte 169 of 200 when it starts at
        // 9, so guard bytes remain on both sides.
        for (std::size_t start : {8u, 9u}) {  // even and odd first address
          Destination got(200);
          Destination want(200);
          m.routine(Context(tex, tables, m.bits, got.at(start), c.count, c.u, c.du, c.v, c.dv, reach != Reach::kRowTable));
          ReferenceSpan(tex, tables, m.bits, m.row, want.at(start), c.count, c.u, c.du, c.v, c.dv);
          EXPECT_EQ(got.bytes, want.bytes) << m.bits << " bits, row " << m.row << ", " << NameOf(reach) << ", start "
                                           << start << ", u " << c.u;
        }
      }
    }
  }
}

// Every length from 0 to 17, so that each member's turns of several pixels
// end on every remainder; the power-of-two members also run their integer
// parts past 32767 into negative values in the middle of a turn.
TEST(TextureSpans, EveryLengthMatchesThePlainLoop) {
  const Texture pow2(8, 4, [](int c, int r) { return (c * 37 + r * 101) % 256; });
  const Texture odd(6, 5, [](int c, int r) { return (c * 53 + r * 29) % 256; });
  const Tables tables;
  for (const bool stride : {false, true}) {
    for (const Member& m : AllMembers()) {
      const bool powerOfTwo = (m.row & kSpanRowPowerOfTwo) != 0;
      const Texture& tex = powerOfTwo ? pow2 : odd;
      // The integer part starts at 32760.25 and grows by 0.6875 a pixel, so pixel 12 reaches
      // 32768.5 and no longer fits a signed 16-bit integer. Wrapping to -32768 is harmless for a
      // period of 8 or 16, which divides 65536. It would shift the column for periods 6 and 12, so
      // the general members start at -2.75 instead.
      const Fixed u = powerOfTwo ? 32760 * FixedOne + 0x4000 : -3 * FixedOne + 0x4000;
      for (int count = 0; count <= 17; ++count) {
        for (std::size_t start : {8u, 9u}) {
          Destination got(100);
          Destination want(100);
          m.routine(Context(tex, tables, m.bits, got.at(start), count, u, 0xB000, 0x2000, 0x5800, stride));
          ReferenceSpan(tex, tables, m.bits, m.row, want.at(start), count, u, 0xB000, 0x2000, 0x5800);
          EXPECT_EQ(got.bytes, want.bytes) << m.bits << " bits, row " << m.row << ", count " << count << ", start "
                                           << start << (stride ? ", stride" : ", row table");
        }
      }
    }
  }
}

TEST(TextureSpans, AStrideIsGivenOnlyForRowsEvenlyApartWithinSixteenBits) {
  std::vector<std::uint8_t> store(40000);
  const auto rowsAt = [&](std::initializer_list<std::size_t> offsets) {
    std::vector<const std::uint8_t*> rows;
    for (std::size_t o : offsets) rows.push_back(store.data() + o);
    return rows;
  };
  struct Case {
    const char* what;
    std::vector<const std::uint8_t*> rows;
    std::int32_t stride;
  };
  // A result of 0 covers uneven rows, a single row with no distance to measure, coinciding rows
  // and distances beyond 32767. A caller cannot tell these cases apart and must use the row table
  // for all of them.
  const Case cases[] = {
      {"top-down", rowsAt({0, 64, 128, 192}), 64},
      {"bottom-up", rowsAt({192, 128, 64, 0}), -64},
      {"one row apart from the others", rowsAt({0, 64, 136, 192}), 0},
      {"the last row apart", rowsAt({0, 64, 128, 200}), 0},
      {"all rows at one place", rowsAt({0, 0, 0}), 0},
      {"the largest stride the lanes hold", rowsAt({0, 32767}), 32767},
      {"one byte further apart", rowsAt({0, 32768}), 0},
      {"one row", rowsAt({0}), 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EvenRowStride(c.rows.data(), static_cast<std::int32_t>(c.rows.size())), c.stride) << c.what;
}

// The column fetched for integer parts of u, one pixel each.
std::vector<int> ColumnsFetched(SpanRoutine routine, int width, std::initializer_list<int> integers) {
  const Texture tex(width, 1, [](int c, int) { return c + 1; });
  const Tables tables;
  std::vector<int> columns;
  for (int integer : integers) {
    std::uint32_t pixel = 0;
    // The added quarter keeps the position inside the texel, so the integer part alone decides the
    // column.
    routine(Context(tex, tables, 32, reinterpret_cast<std::uint8_t*>(&pixel), 1, integer * FixedOne + 0x4000,
                    FixedOne, 0, 0));
    for (int c = 0; c < 256; ++c)
      if (tables.wide32[c] == pixel) columns.push_back(c - 1);
  }
  return columns;
}

TEST(TextureSpans, WrapsAndMirrorsTheColumn) {
  struct Case {
    const char* what;
    SpanRoutine routine;
    int width;
    std::initializer_list<int> integers;
    std::vector<int> columns;
  };
  // In the mirrored rows the edge texel appears twice: 47 and 48 both give column 47 at width 48.
  // At width 64 the mirrored period is 128, so 127 and 128 both give column 0.
  const Case cases[] = {
      {"repeat, width 48", &TextureSpan32, 48, {-1, 48, 100}, {47, 0, 4}},
      {"mirrored, width 48", &TextureSpan32U, 48, {47, 48, 95}, {47, 47, 0}},
      {"masked and mirrored, width 64", &TextureSpan32PU, 64, {64, 127, 128}, {63, 0, 0}},
      {"masked, free-running past 16 bits", &TextureSpan32P, 64, {32767, -32768, -1}, {63, 0, 63}},
  };
  for (const Case& c : cases) EXPECT_EQ(ColumnsFetched(c.routine, c.width, c.integers), c.columns) << c.what;
}

TEST(TextureSpans, WriteExactlyCountPixels) {
  // Both sides are powers of two, so masking and general members can share this texture. The texel
  // is nonzero, so the transparent members have pixels to write as well.
  const Texture tex(4, 4, [](int, int) { return 9; });
  const Tables tables;
  for (const Member& m : AllMembers()) {
    for (int count : {0, 1, 5}) {
      Destination d(64);
      m.routine(Context(tex, tables, m.bits, d.at(8), count, 0, FixedOne, 0, 0));
      // Five 24-bit pixels end at byte 8 + 15 = 23. With count 0 the end is 8, so the whole buffer
      // must still hold guard bytes.
      const std::size_t end = 8 + static_cast<std::size_t>(count * m.bits / 8);
      for (std::size_t i = 0; i < d.bytes.size(); ++i)
        if (i < 8 || i >= end) {
          EXPECT_EQ(d.bytes[i], kGuard) << m.bits << " bits, row " << m.row << ", count " << count;
        }
    }
  }
}

TEST(TextureSpans, EightBitPixelsTakeTheirTableByAddressParity) {
  const Texture tex(4, 1, [](int, int) { return 3; });
  const Tables tables;
  Destination d(16);
  // Starting at the odd offset 5 makes the first pixel use the odd table, which separates choice
  // by address from choice by pixel number.
  TextureSpan8(Context(tex, tables, 8, d.at(5), 3, 0, FixedOne, 0, 0));
  EXPECT_EQ(d.bytes[5], tables.odd[3]);
  EXPECT_EQ(d.bytes[6], tables.even[3]);
  EXPECT_EQ(d.bytes[7], tables.odd[3]);
}

TEST(TextureSpans, ATransparentTexelLeavesItsPixelAndTheNextLandsFurtherOn) {
  const Texture tex(4, 1, [](int c, int) { return c == 1 ? 0 : 7; });
  const Tables tables;
  Destination d(32);
  // The three pixels start at bytes 4, 7 and 10. Column 1 is zero, so bytes 7 to 9 keep their
  // guard while the third pixel still lands at 10.
  TextureSpan24T(Context(tex, tables, 24, d.at(4), 3, 0, FixedOne, 0, 0));
  const std::uint32_t seven = tables.wide32[7];
  const std::vector<std::uint8_t> expected = {
      kGuard, kGuard, kGuard, kGuard,
      static_cast<std::uint8_t>(seven), static_cast<std::uint8_t>(seven >> 8), static_cast<std::uint8_t>(seven >> 16),
      kGuard, kGuard, kGuard,  // the transparent texel
      static_cast<std::uint8_t>(seven), static_cast<std::uint8_t>(seven >> 8), static_cast<std::uint8_t>(seven >> 16),
      kGuard};
  EXPECT_EQ(std::vector<std::uint8_t>(d.bytes.begin(), d.bytes.begin() + 14), expected);
}

// Selection: a bare port of the given depth and a texture of the given size.
struct Selection {
  std::int16_t format;
  std::int16_t column;
  SpanRoutine routine;
};
// Runs the mapping setup with a real 8-bit image but a port that has only its depth set, which is
// enough because nothing is drawn. `params` is taken by value, so the pointers to the local image
// and tables stay in this call. `coords` is changed in place when a flip is on.
Selection Select(int width, int height, std::int16_t bits, std::int16_t planes, TextureParams params,
                 std::vector<PoolPair>* coords = nullptr) {
  MemoryOffscreen image;
  // A fatal gtest assertion cannot be used in a function that returns a value, so a failed
  // creation is reported and the call goes on.
  EXPECT_EQ(MemoryOffscreenCreate(image, {0, 0, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height)}, 8),
            0);
  Q_Offscreen port;
  port.bitsPerPixel = bits;
  port.planes = planes;
  ShadeTableSet set;
  params.image = &image;
  params.shadeTables = &set;
  TextureMapping mapping;
  std::vector<PoolPair> none;
  std::vector<PoolPair>& c = coords != nullptr ? *coords : none;
  SetUpTextureMapping(params, port, c.data(), static_cast<std::int32_t>(c.size()), &mapping);
  EXPECT_EQ(mapping.width, width);
  EXPECT_EQ(mapping.uMax, width - 1);
  EXPECT_EQ(mapping.vMax, height - 1);
  return {mapping.format, mapping.column, mapping.spanRoutine};
}

TEST(TextureSpanTable, RowsComeFromTheOptionsAndTheSizes) {
  TextureParams plain;
  TextureParams mirroredTransparent;
  mirroredTransparent.mirrorU = 1;
  mirroredTransparent.transparentZero = 1;
  TextureParams mirroredV;
  mirroredV.mirrorV = 1;
  EXPECT_EQ(Select(64, 64, 32, 1, plain).routine, &TextureSpan32P);
  EXPECT_EQ(Select(64, 64, 32, 1, mirroredTransparent).routine, &TextureSpan32PUT);
  // One side that is not a power of two is enough to lose the masking routine: here the width is
  // 48, and in the next check the height is.
  EXPECT_EQ(Select(48, 64, 32, 1, mirroredTransparent).routine, &TextureSpan32UT);
  EXPECT_EQ(Select(64, 48, 8, 1, mirroredV).routine, &TextureSpan8V);
  EXPECT_EQ(Select(16, 2, 16, 1, mirroredV).routine, &TextureSpan16PV);
}

TEST(TextureSpanTable, FormatAndColumnComeFromThePortsDepth) {
  struct Case {
    std::int16_t bits;
    std::int16_t planes;
    std::int16_t format;
    std::int16_t column;
    SpanRoutine routine;
  };
  // A four-plane bitmap has 1 bit a pixel in each plane.
  const Case cases[] = {
      {8, 1, kSpanFormat8, 1, &TextureSpan8P},   {0, 1, kSpanFormat8, 1, &TextureSpan8P},
      {16, 1, kSpanFormat16, 2, &TextureSpan16P}, {24, 1, kSpanFormat24, 3, &TextureSpan24P},
      {32, 1, kSpanFormat32, 4, &TextureSpan32P}, {1, 4, kSpanFormatPlanar, 5, &PlanarTextureSpanP},
      {4, 1, kSpanFormat4, 0, &PackedTextureSpanP}, {1, 1, -1, -1, nullptr},
  };
  for (const Case& c : cases) {
    const Selection s = Select(8, 8, c.bits, c.planes, TextureParams{});
    EXPECT_EQ(s.format, c.format) << c.bits << " bits, " << c.planes << " planes";
    EXPECT_EQ(s.column, c.column) << c.bits << " bits, " << c.planes << " planes";
    EXPECT_EQ(s.routine, c.routine) << c.bits << " bits, " << c.planes << " planes";
  }
}

TEST(TextureSpanTable, FlipsRewriteTheVertexCoordinates) {
  TextureParams params;
  params.flipU = 1;
  // A flip subtracts the coordinate from the last texel index, so 10.5 becomes 63 - 10.5 = 52.5
  // and the other axis keeps its value. The second call reuses the changed list, so flipping an
  // axis twice would bring back the original coordinates.
  std::vector<PoolPair> coords = {{0, 5 * FixedOne}, {10 * FixedOne + FixedOne / 2, 0}};
  Select(64, 32, 32, 1, params, &coords);
  EXPECT_EQ(coords[0].a, 63 * FixedOne);
  EXPECT_EQ(coords[1].a, 52 * FixedOne + FixedOne / 2);
  EXPECT_EQ(coords[0].b, 5 * FixedOne);
  params.flipU = 0;
  params.flipV = 1;
  Select(64, 32, 32, 1, params, &coords);
  EXPECT_EQ(coords[0].b, 26 * FixedOne);
  EXPECT_EQ(coords[1].b, 31 * FixedOne);
}

TEST(TextureSpanTable, SpansOfTheFormatGetTheirDestinationAndTables) {
  MemoryOffscreen image;
  ASSERT_EQ(MemoryOffscreenCreate(image, {0, 0, 8, 8}, 8), 0);
  std::array<std::array<std::uint8_t, 256>, 16> packed{};
  std::array<std::uint32_t, 256> wide{};
  ShadeTableSet set;
  // The tables hold only zeros, as just their addresses are compared. Set f and cell map to array
  // 4 * f + cell, so packed[3][2] is array 14.
  for (int f = 0; f < 4; ++f)
    for (int cell = 0; cell < 4; ++cell) set.packed[f][cell] = packed[static_cast<std::size_t>(4 * f + cell)].data();
  set.pixel24 = wide.data();
  TextureParams params;
  params.image = &image;
  params.shadeTables = &set;
  Q_Offscreen port;
  std::uint8_t row[64] = {};
  for (std::int16_t bits : {std::int16_t{8}, std::int16_t{24}}) {
    port.bitsPerPixel = bits;
    TextureMapping mapping;
    SetUpTextureMapping(params, port, nullptr, 0, &mapping);
    SpanContext span;
    PrepareSpanDestination(mapping, row, 5, &span);
    EXPECT_EQ(span.dest, row + 5 * bits / 8);
    // The second argument is the row number, and its parity picks the pair at 8 bits: cells 0 and
    // 1 on even rows, 2 and 3 on odd ones. Together with the address parity this gives a 2 by 2
    // pattern. At 24 bits the same table serves all four places.
    const SpanTablePair even = SpanTablesFor(mapping, 0);
    const SpanTablePair odd = SpanTablesFor(mapping, 1);
    if (bits == 8) {
      EXPECT_EQ(even.table, set.packed[3][0]);
      EXPECT_EQ(even.oddTable, set.packed[3][1]);
      EXPECT_EQ(odd.table, set.packed[3][2]);
      EXPECT_EQ(odd.oddTable, set.packed[3][3]);
    } else {
      EXPECT_EQ(even.table, set.pixel24);
      EXPECT_EQ(odd.oddTable, set.pixel24);
    }
  }
}

}  // namespace
}  // namespace qc
