// The packed and planar texture spans on plain bytes: the texels they take,
// the bits they write, and every member against one plain loop.
#include "render/texture_spans_4bit.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "texel_grid.h"

namespace qc {
namespace {

constexpr Fixed kOne = FixedOne;
constexpr Fixed kHalf = FixedOne / 2;
constexpr int kPlanes = 4;
constexpr int kStride = 16;  // bytes from one plane row to the next

using test::Texture;

// Packed entries hold one value in both nibbles; planar ones the value's
// bit k in every bit of plane k's byte.
constexpr std::uint8_t PackedEntry(int value) { return static_cast<std::uint8_t>((value & 0xF) * 0x11); }
constexpr std::uint32_t PlanarEntry(int value) {
  std::uint32_t e = 0;
  for (int k = 0; k < kPlanes; ++k)
    if (((value >> k) & 1) != 0) e |= 0xFFu << (24 - 8 * k);
  return e;
}

// Tables that show the texel value as the pixel value.
struct ValueTables {
  std::array<std::uint8_t, 256> packed{};
  std::array<std::uint32_t, 256> planar{};
  ValueTables() {
    for (int t = 0; t < 256; ++t) {
      packed[t] = PackedEntry(t);
      planar[t] = PlanarEntry(t);
    }
  }
};

enum class Layout { Packed, Planar };

// Eight pixels of one packed row (4 bytes) or of four plane bytes kStride
// apart, with guard bytes around them.
struct Bitmap {
  Layout layout;
  std::vector<std::uint8_t> bytes;
  explicit Bitmap(Layout l, std::uint8_t fill = 0) : layout(l), bytes(kPlanes * kStride + 8, fill) {}
  std::uint8_t* first() { return bytes.data() + 4; }  // plane 0's first byte, after the guard
  int Pixel(int x) {
    const std::uint8_t* p = first();
    if (layout == Layout::Packed) return (x & 1) != 0 ? p[x >> 1] & 0xF : p[x >> 1] >> 4;
    int v = 0;
    for (int k = 0; k < kPlanes; ++k) v |= ((p[k * kStride + (x >> 3)] >> (7 - (x & 7))) & 1) << k;
    return v;
  }
};

using Routine = void (*)(const SpanContext&);

#define QC_PACKED_ENTRY(UNUSED, OPTIONS) &PackedTextureSpan##OPTIONS,
#define QC_PLANAR_ENTRY(UNUSED, OPTIONS) &PlanarTextureSpan##OPTIONS,
constexpr Routine kPacked[kSpanRows] = {QC_TEXTURE_SPAN_MEMBERS(QC_PACKED_ENTRY, 0)};
constexpr Routine kPlanar[kSpanRows] = {QC_TEXTURE_SPAN_MEMBERS(QC_PLANAR_ENTRY, 0)};
#undef QC_PACKED_ENTRY
#undef QC_PLANAR_ENTRY

struct Span {
  int row = 0;
  int start = 0;  // the first pixel's position in its byte
  int count = 0;
  Fixed u = 0, du = 0, v = 0, dv = 0;
};

// Runs the member of the layout and row over the bitmap from its first byte.
void Draw(Bitmap& bitmap, const Texture& tex, const void* even, const void* odd, const Span& s) {
  SpanContext c;
  c.count = static_cast<std::int16_t>(s.count);
  c.u = s.u;
  c.du = s.du;
  c.v = s.v;
  c.dv = s.dv;
  c.table = even;
  c.oddTable = odd;
  c.dest = bitmap.first();
  c.planeBase = bitmap.first();
  c.planeStride = kStride;
  c.uMask = static_cast<std::int16_t>(tex.width - 1);
  c.width = static_cast<std::int16_t>(tex.width);
  c.vMask = static_cast<std::int16_t>(tex.height - 1);
  c.height = static_cast<std::int16_t>(tex.height);
  c.rows = tex.rows.data();
  CurrentSpanFormat = kSpanFormat4;
  SpanStartBit = static_cast<std::int16_t>(s.start);
  (bitmap.layout == Layout::Packed ? kPacked : kPlanar)[s.row](c);
}

void DrawValues(Bitmap& bitmap, const Texture& tex, const Span& s) {
  static const ValueTables tables;
  if (bitmap.layout == Layout::Packed) {
    Draw(bitmap, tex, tables.packed.data(), tables.packed.data(), s);
  } else {
    Draw(bitmap, tex, tables.planar.data(), tables.planar.data(), s);
  }
}

TEST(TextureSpan4, TakesTheTexelsOfWrappedAndMirroredCoordinates) {
  constexpr int U = kSpanRowMirrorU, V = kSpanRowMirrorV, P = kSpanRowPowerOfTwo;
  // Texel value = column + 1 (4 x 1), or row + 1 (1 x 4).
  const Texture across(4, 1, [](int c, int) { return c + 1; });
  const Texture down(1, 4, [](int, int r) { return r + 1; });
  struct Case {
    const char* what;
    int row;
    bool inV;  // the coordinates run in v over the 1 x 4 texture
    Fixed start, step;
    std::vector<int> columns;
  };
  const Case cases[] = {
      {"mirrored by size", U, false, 0, kOne, {0, 1, 2, 3, 3, 2, 1, 0}},
      {"mirrored by mask", P | U, false, 0, kOne, {0, 1, 2, 3, 3, 2, 1, 0}},
      {"before 0 by size", 0, false, -kHalf, 0, {3, 3}},
      {"before 0 by mask", P, false, -kHalf, 0, {3, 3}},
      {"before 0 mirrored by size", U, false, -kHalf, 0, {0, 0}},
      {"before 0 mirrored by mask", P | U, false, -kHalf, 0, {0, 0}},
      {"repeated by size", 0, false, 2 * kOne, kOne, {2, 3, 0, 1, 2, 3, 0, 1}},
      {"backwards, mirrored by size", U, false, kOne + kHalf, -kOne, {1, 0, 0, 1, 2, 3, 3, 2}},
      {"backwards, mirrored by mask", P | U, false, kOne + kHalf, -kOne, {1, 0, 0, 1, 2, 3, 3, 2}},
      {"far copies by size", U, false, 13 * kOne, 3 * kOne, {2, 0, 3, 1, 1, 3, 0, 2}},
      {"mirrored in v by size", V, true, 0, kOne, {0, 1, 2, 3, 3, 2, 1, 0}},
      {"mirrored in v by mask", P | V, true, 0, kOne, {0, 1, 2, 3, 3, 2, 1, 0}},
      {"mirror in u only", U, true, 0, kOne, {0, 1, 2, 3, 0, 1, 2, 3}},
  };
  for (Layout layout : {Layout::Packed, Layout::Planar}) {
    for (const Case& c : cases) {
      for (int start = 0; start < (layout == Layout::Packed ? 2 : 8); ++start) {
        SCOPED_TRACE(::testing::Message() << (layout == Layout::Packed ? "packed: " : "planar: ") << c.what
                                          << " from position " << start);
        Bitmap bitmap(layout);
        Span s;
        s.row = c.row;
        s.start = start;
        s.count = static_cast<int>(c.columns.size());
        (c.inV ? s.v : s.u) = c.start;
        (c.inV ? s.dv : s.du) = c.step;
        DrawValues(bitmap, c.inV ? down : across, s);
        for (std::size_t i = 0; i < c.columns.size(); ++i)
          EXPECT_EQ(bitmap.Pixel(start + static_cast<int>(i)), c.columns[i] + 1) << "pixel " << i;
      }
    }
  }
}

TEST(TextureSpan4, WritesOnlyItsOwnPixels) {
  // Row 0 holds the texels 0, 4, 0, 6.
  const Texture tex(4, 4, [](int c, int r) { return (c + r) % 2 == 0 ? 0 : 3 + c; });
  using Bytes = std::vector<std::pair<int, std::uint8_t>>;  // offset from the first byte, value
  constexpr int T = kSpanRowTransparent;
  struct Case {
    const char* what;
    Layout layout;
    Span span;
    Bytes before, after;
  };
  const Case cases[] = {
      {"count 0 at position 0", Layout::Packed, {0, 0, 0, kOne, 0, 0, 0}, {{0, 0xAB}}, {{0, 0xAB}}},
      {"count 0 at position 1", Layout::Packed, {0, 1, 0, kOne, 0, 0, 0}, {{0, 0xAB}}, {{0, 0xAB}}},
      {"one pixel at position 1", Layout::Packed, {0, 1, 1, kOne, 0, 0, 0}, {{0, 0xAB}, {1, 0xCD}},
       {{0, 0xA4}, {1, 0xCD}}},
      {"one pixel at position 0", Layout::Packed, {0, 0, 1, kOne, 0, 0, 0}, {{0, 0xAB}}, {{0, 0x4B}}},
      {"transparent in whole bytes", Layout::Packed, {T, 0, 4, 0, kOne, 0, 0}, {{0, 0xAB}, {1, 0xCD}, {2, 0xEF}},
       {{0, 0xA4}, {1, 0xC6}, {2, 0xEF}}},
      {"opaque over the same texels", Layout::Packed, {0, 0, 4, 0, kOne, 0, 0}, {{0, 0xAB}, {1, 0xCD}, {2, 0xEF}},
       {{0, 0x04}, {1, 0x06}, {2, 0xEF}}},
      {"count 0 at position 5", Layout::Planar, {0, 5, 0, kOne, 0, 0, 0}, {{0, 0xA5}}, {{0, 0xA5}}},
      // Value 6: bits 1 and 2, at bit 7 - 3 of the plane bytes.
      {"one pixel at position 3", Layout::Planar, {0, 3, 1, 3 * kOne, 0, 0, 0}, {{0, 0xFF}, {1, 0xFF}},
       {{0, 0xEF}, {1, 0xFF}, {kStride, 0x10}, {2 * kStride, 0x10}}},
      // Texels 0, 4, 0, 6 at x = 6 to 9: the zeros keep their pixels in plane 0.
      {"transparent across plane bytes", Layout::Planar, {T, 6, 4, 0, kOne, 0, 0}, {{0, 0xFF}, {1, 0xFF}},
       {{0, 0xFE}, {1, 0xBF}, {kStride + 1, 0x40}, {2 * kStride, 0x01}, {2 * kStride + 1, 0x40}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bitmap bitmap(c.layout);
    for (const auto& [at, value] : c.before) bitmap.first()[at] = value;
    std::vector<std::uint8_t> expected = bitmap.bytes;
    for (const auto& [at, value] : c.after) expected[static_cast<std::size_t>(at + (bitmap.first() - bitmap.bytes.data()))] = value;
    DrawValues(bitmap, tex, c.span);
    EXPECT_EQ(bitmap.bytes, expected);
  }
}

TEST(TextureSpan4, TablesByPositionAndByPlane) {
  const Texture tex(2, 1, [](int c, int) { return c == 0 ? 7 : 255; });
  // Packed: pixels of odd x take the odd table, from the first one on.
  std::array<std::uint8_t, 256> even{}, odd{};
  even.fill(0x11);
  odd.fill(0x22);
  Bitmap packed(Layout::Packed);
  Draw(packed, tex, even.data(), odd.data(), {0, 1, 4, 0, kOne, 0, 0});
  EXPECT_EQ(packed.Pixel(0), 0);
  EXPECT_EQ(packed.Pixel(1), 2);
  EXPECT_EQ(packed.Pixel(2), 1);
  EXPECT_EQ(packed.Pixel(3), 2);
  EXPECT_EQ(packed.Pixel(4), 1);
  EXPECT_EQ(packed.Pixel(5), 0);

  // Planar: entry 0xFF00FF00 sets planes 0 and 2 and clears 1 and 3; each
  // plane byte takes its own bit of each pixel (texel 255 reads the last
  // entry, texel 7 a horizontal pattern).
  std::array<std::uint32_t, 256> planar{};
  planar[255] = 0xFF00FF00;
  planar[7] = 0x80402010;  // bit 7 in plane 0, 6 in plane 1, 5 in plane 2, 4 in plane 3
  Bitmap planes(Layout::Planar, 0x5A);
  Draw(planes, tex, planar.data(), planar.data(), {0, 0, 8, 0, kOne, 0, 0});
  const std::uint8_t* p = planes.first();
  // Texel 7 shows its bit only where its pixels lie: pixel 0 in plane 0,
  // pixel 2 in plane 2; the odd pixels (texel 255) are set in planes 0 and 2.
  EXPECT_EQ(p[0], 0x80 | 0x55);
  EXPECT_EQ(p[kStride], 0x00);
  EXPECT_EQ(p[2 * kStride], 0x20 | 0x55);
  EXPECT_EQ(p[3 * kStride], 0x00);
  EXPECT_EQ(p[1], 0x5A);  // the next byte is not touched
}

// The plain rule: repeat (mirrored every second copy) over the integer part.
int ReferenceIndex(std::int64_t coordinate, int size, bool mirror) {
  const std::int64_t integer = coordinate >> 16;
  const std::int64_t period = mirror ? 2 * size : size;
  std::int64_t c = ((integer % period) + period) % period;
  if (mirror && c >= size) c = 2 * size - 1 - c;
  return static_cast<int>(c);
}

// The plain loop every member must equal: pixel by pixel into the bitmap.
void ReferenceSpan(Bitmap& bitmap, const Texture& tex, const std::uint8_t* even, const std::uint8_t* odd,
                   const std::uint32_t* planar, const Span& s) {
  for (int i = 0; i < s.count; ++i) {
    const int c = ReferenceIndex(std::int64_t{s.u} + std::int64_t{i} * s.du, tex.width, (s.row & kSpanRowMirrorU) != 0);
    const int r = ReferenceIndex(std::int64_t{s.v} + std::int64_t{i} * s.dv, tex.height, (s.row & kSpanRowMirrorV) != 0);
    const std::uint8_t t = tex.rows[static_cast<std::size_t>(r)][c];
    if ((s.row & kSpanRowTransparent) != 0 && t == 0) continue;
    const int x = s.start + i;
    std::uint8_t* p = bitmap.first();
    if (bitmap.layout == Layout::Packed) {
      const std::uint8_t entry = ((x & 1) != 0 ? odd : even)[t];
      const std::uint8_t keep = (x & 1) != 0 ? 0xF0 : 0x0F;
      p[x >> 1] = static_cast<std::uint8_t>((p[x >> 1] & keep) | (entry & ~keep));
    } else {
      const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
      for (int k = 0; k < kPlanes; ++k) {
        std::uint8_t& b = p[k * kStride + (x >> 3)];
        const auto plane = static_cast<std::uint8_t>(planar[t] >> (24 - 8 * k));
        b = static_cast<std::uint8_t>((b & ~bit) | (plane & bit));
      }
    }
  }
}

TEST(TextureSpan4, EveryMemberMatchesThePlainLoop) {
  std::array<std::uint8_t, 256> even{}, odd{};
  std::array<std::uint32_t, 256> planar{};
  for (int t = 0; t < 256; ++t) {
    even[t] = static_cast<std::uint8_t>(t * 37 + 11);
    odd[t] = static_cast<std::uint8_t>(t * 53 + 200);
    planar[t] = static_cast<std::uint32_t>(t) * 0x9E3779B1u;
  }
  // Texels over the whole byte range, with zeros for the transparent rows.
  const auto texel = [](int c, int r) { return (c * 7 + r * 3) % 5 == 0 ? 0 : (c * 97 + r * 61 + 5) % 256; };
  const Texture powerOfTwo(8, 4, texel);
  const Texture other(6, 5, texel);
  struct Step {
    Fixed u, du, v, dv;
  };
  const Step steps[] = {
      {kHalf, kOne, kHalf, 0},
      {-3 * kOne - 0x3000, 0x13000, 5 * kOne + 0x0800, -0x9000},
      {40 * kOne, -0x28000, -7 * kOne, 0x4321},
      {0x7FFF, 0x00FF, 0x1234, 0x10000},
  };
  for (Layout layout : {Layout::Packed, Layout::Planar}) {
    for (int row = 0; row < kSpanRows; ++row) {
      const Texture& tex = (row & kSpanRowPowerOfTwo) != 0 ? powerOfTwo : other;
      for (const Step& st : steps) {
        for (int start = 0; start < (layout == Layout::Packed ? 2 : 8); ++start) {
          for (int count = 0; count <= 21; ++count) {
            SCOPED_TRACE(::testing::Message() << (layout == Layout::Packed ? "packed" : "planar") << " row " << row
                                              << " start " << start << " count " << count << " u " << st.u);
            const Span s{row, start, count, st.u, st.du, st.v, st.dv};
            Bitmap drawn(layout, 0xC3);
            Bitmap expected(layout, 0xC3);
            Draw(drawn, tex, layout == Layout::Packed ? static_cast<const void*>(even.data()) : planar.data(),
                 odd.data(), s);
            ReferenceSpan(expected, tex, even.data(), odd.data(), planar.data(), s);
            ASSERT_EQ(drawn.bytes, expected.bytes);
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace qc
