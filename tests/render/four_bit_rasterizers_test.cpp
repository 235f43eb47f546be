// The packed 4-bit and planar members: their words in the bitmap, their
// patterns and line colours, and that both layouts draw one picture.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "direct_canvas.h"
#include "framework/color_matching.h"
#include "render/direct_rasterizers.h"
#include "render/region_ops.h"

namespace qc {
namespace {

using namespace testing;

constexpr std::uint32_t kOnes = 0xFFFFFFFF;
constexpr RGBColor kGreen{0, 0xFFFF, 0};  // VGA value 10

std::uint32_t Word(const std::uint8_t* p) {
  std::uint32_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// A colour whose 4-bit dither mixes two pixel values on even rows, so that
// fills and lines show which of them lands where.
RGBColor MixedColour(Canvas& canvas) {
  for (std::uint16_t r = 0; r <= 0xF000; r += 0x1000)
    for (std::uint16_t g = 0; g <= 0xF000; g += 0x1000) {
      const RGBColor c{r, g, 0x4000};
      const std::uint32_t even = ColorToIndex(canvas.port(), c) >> 16;
      if (((even >> 4) & 0xF) != (even & 0xF)) return c;
    }
  ADD_FAILURE() << "no colour dithers on this screen";
  return {};
}

// Spans written with zero patterns into a row of ones: the words that come
// out are the keep masks, byte for byte.
TEST(FourBitSpan, KeepsExactlyTheBitsOutsideItsPixels) {
  struct Case {
    const char* what;
    const Member& member;
    int x, count;
    int door;  // 0 opaque, 1 the screen door
    std::int16_t parity;
    std::array<std::uint32_t, 3> words;  // the row's first three words, in every plane
  };
  const Case cases[] = {
      {"one pixel at index 7", kPacked, 7, 1, 0, 0, {0xF0FFFFFF, kOnes, kOnes}},
      {"eight from index 0: one whole word", kPacked, 0, 8, 0, 0, {0, kOnes, kOnes}},
      {"eight from index 3", kPacked, 3, 8, 0, 0, {0x0000F0FF, 0xFFFF0F00, kOnes}},
      {"ending on the word boundary", kPacked, 3, 5, 0, 0, {0x0000F0FF, kOnes, kOnes}},
      {"a first word written whole", kPacked, 0, 12, 0, 0, {0, 0xFFFF0000, kOnes}},
      {"count 0 at index 0", kPacked, 0, 0, 0, 0, {kOnes, kOnes, kOnes}},
      {"screen door, even row", kPacked, 0, 16, 1, 0, {0xF0F0F0F0, 0xF0F0F0F0, kOnes}},
      {"screen door, odd row", kPacked, 2, 3, 1, 1, {0xFF0F0FFF, kOnes, kOnes}},
      {"one pixel at index 31", kPlanar, 31, 1, 0, 0, {0xFEFFFFFF, kOnes, kOnes}},
      {"from index 9: left keep 9", kPlanar, 9, 23, 0, 0, {0x000080FF, kOnes, kOnes}},
      {"one pixel at index 0: right keep 1", kPlanar, 0, 1, 0, 0, {0xFFFFFF7F, kOnes, kOnes}},
      {"across a word boundary", kPlanar, 20, 40, 0, 0, {0x00F0FFFF, 0x0F000000, kOnes}},
      {"three words", kPlanar, 0, 96, 0, 0, {0, 0, 0}},
      {"count 0 at index 0", kPlanar, 0, 0, 0, 0, {kOnes, kOnes, kOnes}},
      {"screen door, even row", kPlanar, 0, 32, 1, 0, {0xAAAAAAAA, kOnes, kOnes}},
      {"screen door, odd row", kPlanar, 32, 64, 1, 1, {kOnes, 0x55555555, 0x55555555}},
  };
  const std::uint32_t zeros[8] = {};
  constexpr int kRow = 7;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.member.name << ": " << c.what);
    Canvas canvas(c.member);
    Q_Offscreen& port = canvas.port();
    std::memset(port.rowTable[kRow], 0xFF, port.rowBytes);
    const std::vector<std::uint8_t> before = canvas.Bytes();
    const SpanCursor at = canvas.r().cursorAt(static_cast<std::int16_t>(c.x), kRow);
    (c.door != 0 ? canvas.r().fillSpanScreenDoor : canvas.r().fillSpanOpaque)(
        at, c.parity, static_cast<std::uint16_t>(c.count), zeros);
    std::vector<std::uint8_t> expected = before;
    const int planes = c.member.format == RasterFormat::Planar4 ? 4 : 1;
    const std::size_t row = static_cast<std::size_t>(kRow) * static_cast<std::size_t>(port.rowBytes);
    for (int k = 0; k < planes; ++k)
      for (std::size_t i = 0; i < c.words.size(); ++i)
        std::memcpy(&expected[row + static_cast<std::size_t>(k * port.planeStride) + 4 * i], &c.words[i], 4);
    EXPECT_EQ(canvas.Bytes(), expected);
  }
}

TEST(FourBitFill, PatternsFromTheDitherOrTheNearestValue) {
  for (const Member& m : {kPacked, kPlanar}) {
    SCOPED_TRACE(m.name);
    Canvas canvas(m);
    const RGBColor mixed = MixedColour(canvas);
    const std::uint32_t dither = ColorToIndex(canvas.port(), mixed);
    const std::uint32_t nearest = ColorToPixel(canvas.port(), mixed) & 0xF;
    ASSERT_EQ(canvas.Fill(RectPolygon(3, 4, 40, 8), kDrawFill | kDrawDither, 0, mixed), 1);
    ASSERT_EQ(canvas.Fill(RectPolygon(3, 20, 40, 24), kDrawFill, 0, mixed), 1);
    for (int y = 4; y < 8; ++y)
      for (int x = 3; x < 40; ++x) {
        // A pattern byte holds two pixels, the high nibble first; the high
        // half of the dither serves even rows.
        const std::uint32_t byte = (y % 2 == 0 ? dither >> 16 : dither) & 0xFF;
        EXPECT_EQ(canvas.Pixel(x, y), x % 2 == 0 ? byte >> 4 : byte & 0xF) << x << ", " << y;
        EXPECT_EQ(canvas.Pixel(x, y + 16), nearest) << x << ", " << y + 16;
      }
  }
}

TEST(FourBitFill, PlanesHoldTheBitsOfTheValue) {
  Canvas canvas(kPlanar);
  ASSERT_EQ(ColorToPixel(canvas.port(), kGreen) & 0xF, 10u);
  ASSERT_EQ(canvas.Fill(RectPolygon(0, 2, 64, 3), kDrawFill, 0, kGreen), 1);
  const std::uint8_t* row = canvas.port().rowTable[2];
  const std::uint16_t stride = static_cast<std::uint16_t>(canvas.port().planeStride);
  const std::uint32_t planes[4] = {0, kOnes, 0, kOnes};  // 10: bits 1 and 3
  for (int k = 0; k < 4; ++k)
    for (int w = 0; w < 2; ++w) EXPECT_EQ(Word(row + k * stride + 4 * w), planes[k]) << "plane " << k;

  struct Case {
    std::uint32_t pattern;
    std::array<std::uint32_t, 4> planes;
  };
  const Case patterns[] = {
      {0x5A5A, {0xAAAAAAAA, 0x55555555, 0xAAAAAAAA, 0x55555555}},  // 5, 10, 5, 10
      {0xAAAA, {0, kOnes, 0, kOnes}},
      {0xF0F0, {0xAAAAAAAA, 0xAAAAAAAA, 0xAAAAAAAA, 0xAAAAAAAA}},  // 15, 0, 15, 0
  };
  for (const Case& c : patterns)
    for (int k = 0; k < 4; ++k) EXPECT_EQ(PlanePattern(c.pattern, k), c.planes[k]) << c.pattern << " plane " << k;
}

// Lines take the two values of the dither's even row in turn, the
// low-nibble one first, from the end the line is drawn from: the upper end,
// and the right end of a line going left.
TEST(FourBitLine, AlternatesItsTwoColours) {
  struct Case {
    const char* what;
    ScreenPoint a, b;
    std::vector<std::pair<int, int>> pixels;  // in drawing order
  };
  const Case cases[] = {
      {"flat right", {12, 15}, {17, 15}, {{12, 15}, {13, 15}, {14, 15}, {15, 15}, {16, 15}}},
      {"flat left", {17, 15}, {12, 15}, {{16, 15}, {15, 15}, {14, 15}, {13, 15}, {12, 15}}},
      {"steep, given upwards", {30, 14}, {30, 10}, {{30, 10}, {30, 11}, {30, 12}, {30, 13}}},
      {"diagonal across a word", {29, 20}, {35, 26}, {{29, 20}, {30, 21}, {31, 22}, {32, 23}, {33, 24}, {34, 25}}},
  };
  for (const Member& m : {kPacked, kPlanar}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << m.name << ": " << c.what);
      Canvas canvas(m);
      const RGBColor mixed = MixedColour(canvas);
      const std::uint32_t even = (ColorToIndex(canvas.port(), mixed) >> 16) & 0xFF;
      const std::uint32_t colours[2] = {even & 0xF, even >> 4};
      canvas.r().drawClippedLine(canvas.port(), c.a, c.b, &mixed);
      Pixels drawn;
      for (std::size_t i = 0; i < c.pixels.size(); ++i) {
        const auto [x, y] = c.pixels[i];
        EXPECT_EQ(canvas.Pixel(x, y), colours[i % 2]) << x << ", " << y;
        drawn.insert(c.pixels[i]);
      }
      Pixels set = canvas.Set();
      if (colours[0] == 0 || colours[1] == 0) continue;  // a zero value hides in the cleared bitmap
      EXPECT_EQ(set, drawn);
    }
  }
}

// Fills and frames of every kind, dithered, through the screen door and
// clipped to a Region, give the same pixel values in both layouts.
TEST(FourBitLayouts, DrawOnePicture) {
  const auto draw = [](Canvas& canvas) {
    const RGBColor mixed = MixedColour(canvas);
    const RGBColor grey{0x9000, 0x9000, 0x9000};
    EXPECT_EQ(canvas.Fill({{5, 3}, {60, 9}, {41, 50}, {2, 30}}, kDrawFill | kDrawFrame | kDrawDither, 0, mixed), 1);
    EXPECT_EQ(canvas.Fill({{50, 40}, {97, 45}, {70, 98}}, kDrawFill | kDrawFrame, 1, grey), 1);
    EXPECT_EQ(canvas.Fill(RectPolygon(33, 60, 66, 93), kDrawFill | kDrawDither, 1, grey), 1);
    canvas.ChooseEdgeForm();
    OwnedRegion screen;
    OwnedRegion window(RegionFromRect(screen.get(), {7, 55, 45, 97}));
    ASSERT_NE(window.get(), nullptr);
    EXPECT_EQ(canvas.FillIn(*window, {{0, 50}, {50, 70}, {10, 99}}, kDrawFill | kDrawFrame | kDrawDither), 1);
  };
  // One harness session at a time: each picture is read before the next.
  const auto picture = [&draw](const Member& m) {
    Canvas canvas(m);
    draw(canvas);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < Canvas::kSize; ++y)
      for (int x = 0; x < Canvas::kSize; ++x) pixels.push_back(canvas.Pixel(x, y));
    EXPECT_GT(canvas.Set().size(), 3000u);
    return pixels;
  };
  const std::vector<std::uint32_t> packed = picture(kPacked);
  const std::vector<std::uint32_t> planar = picture(kPlanar);
  for (std::size_t i = 0; i < packed.size(); ++i)
    ASSERT_EQ(planar[i], packed[i]) << i % Canvas::kSize << ", " << i / Canvas::kSize;
}

}  // namespace
}  // namespace qc
