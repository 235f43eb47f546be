// The pixel-depth converters: table sizes, rows converted in pieces of every
// length against the whole row, the layouts of direct pixels, the colour
// model, the hue buckets, greys through the achromatic records, the inverse
// table of a 16-colour palette as a golden file, and refused depths.
#include "settings/pixel_converter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "../framework/window_fixture.h"
#include "w16test/dialogs.h"

namespace qc::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Multiplying by 0x101 repeats the byte in both halves, so 0x80 becomes 0x8080 and 0xFF becomes
// 0xFFFF. The full range is reached and the high byte is the number passed in.
RGBColor Rgb(int r, int g, int b) {
  return {static_cast<std::uint16_t>(r * 0x101), static_cast<std::uint16_t>(g * 0x101),
          static_cast<std::uint16_t>(b * 0x101)};
}

// The 16 colours of a common 4-bit palette.
std::vector<RGBColor> Palette16() {
  // The order matters to the tests: black must be entry 0 and white entry 15, and the golden
  // inverse table holds indices into this list.
  return {Rgb(0, 0, 0),       Rgb(128, 0, 0),   Rgb(0, 128, 0),   Rgb(128, 128, 0), Rgb(0, 0, 128),   Rgb(128, 0, 128),
          Rgb(0, 128, 128),   Rgb(192, 192, 192), Rgb(128, 128, 128), Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(255, 255, 0),
          Rgb(0, 0, 255),     Rgb(255, 0, 255), Rgb(0, 255, 255), Rgb(255, 255, 255)};
}

// Despite the name these are mostly not grey: red rises, blue falls and green jumps about, so
// swapped components change the output. Entry 1 of Greys(4) is 85, 37, 170. n must be at least 2,
// because the steps are divided by n - 1.
std::vector<RGBColor> Greys(int n) {
  std::vector<RGBColor> colours;
  for (int i = 0; i < n; ++i) colours.push_back(Rgb(i * 255 / (n - 1), i * 37 % 256, 255 - i * 255 / (n - 1)));
  return colours;
}

// The kind holds a function that makes the converter and not a converter, as every conversion
// starts with a new one. The colours stay empty for kinds that convert without a palette.
struct Kind {
  const char* name;
  std::function<PixelConverter*()> make;
  std::int16_t source, destination, flag;
  std::vector<RGBColor> colours;
};

// Rows are rounded up to whole bytes: 13 pixels of 1 bit take 2 bytes, and 13 of 2 bits take 26
// bits and so 4 bytes.
std::int32_t RowBytes(int width, int depth) { return (width * depth + 7) / 8; }

// Converts the rows in pieces of `piece` input bytes (0: whole), the output
// always large enough.
Bytes Convert(const Kind& k, const Bytes& input, int width, int piece, std::int32_t* pixels = nullptr) {
  // A new converter for every call means that nothing held over from one piece size can reach the
  // next.
  std::unique_ptr<PixelConverter> converter(k.make());
  EXPECT_EQ(InitPixelConverter(*converter, k.source, k.destination, width, k.flag, k.colours), 0);
  const std::int32_t rows = static_cast<std::int32_t>(input.size()) / RowBytes(width, k.source);
  // The filler lets a byte that one run writes and another leaves alone show up as a difference
  // between their outputs.
  Bytes output(static_cast<std::size_t>(rows * RowBytes(width, k.destination)), 0xEE);
  std::int32_t in = 0, out = 0, converted = 0;
  const std::int32_t step = piece == 0 ? static_cast<std::int32_t>(input.size()) : piece;
  // The last piece may be shorter than the others: 7 bytes in steps of 3 go in as 3, 3 and 1.
  for (std::int32_t start = 0; start < static_cast<std::int32_t>(input.size()); start += step) {
    const std::int32_t end = std::min<std::int32_t>(start + step, static_cast<std::int32_t>(input.size()));
    // Each piece in a buffer of its own, as a reader hands them over.
    const Bytes chunk(input.begin() + start, input.begin() + end);
    // The input position counts within one piece and starts again at 0. The output position goes
    // on from call to call, because all pieces write into the same buffer.
    std::int32_t at = 0;
    converted += ConvertPixels(*converter, chunk.data(), static_cast<std::int32_t>(chunk.size()), &at, output.data(),
                               static_cast<std::int32_t>(output.size()), &out);
    in += at;
  }
  // The whole input must have been taken even when a piece ended inside a pixel. With 24-bit
  // pixels in pieces of 1 byte, the converter has to keep the first two bytes itself until the
  // third arrives.
  EXPECT_EQ(in, static_cast<std::int32_t>(input.size()));
  EXPECT_EQ(out, static_cast<std::int32_t>(output.size()));
  if (pixels) *pixels = converted;
  return output;
}

// A session without windows: the alerts come as message boxes.
class PixelConverterTest : public ::testing::Test {
 protected:
  LayerSession layer_;
};

// The list is built at the first call and shared after that. It has narrowing, widening and equal
// depths, and both values of the flag.
const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds = {
      {"1 to 8", [] { return new IndexedDepthConverter; }, 1, 8, 0, {}},
      {"2 to 4", [] { return new IndexedDepthConverter; }, 2, 4, 0, {}},
      {"4 to 4", [] { return new IndexedDepthConverter; }, 4, 4, 0, {}},
      {"8 to 2", [] { return new IndexedDepthConverter; }, 8, 2, 0, {}},
      {"4 to 1", [] { return new IndexedDepthConverter; }, 4, 1, 0, {}},
      {"1 to 32", [] { return new IndexedToDirectConverter; }, 1, 32, 0, Greys(2)},
      {"2 to 16", [] { return new IndexedToDirectConverter; }, 2, 16, 1, Greys(4)},
      {"4 to 24", [] { return new IndexedToDirectConverter; }, 4, 24, 0, Palette16()},
      {"8 to 16", [] { return new IndexedToDirectConverter; }, 8, 16, 0, Greys(256)},
      {"24 to 16", [] { return new DirectDepthConverter; }, 24, 16, 1, {}},
      {"16 to 32", [] { return new DirectDepthConverter; }, 16, 32, 0, {}},
      {"32 to 24", [] { return new DirectDepthConverter; }, 32, 24, 1, {}},
      {"24 to 24", [] { return new DirectDepthConverter; }, 24, 24, 0, {}},
      {"32 to 4", [] { return new DirectToIndexedConverter; }, 32, 4, 0, Palette16()},
      {"16 to 8", [] { return new DirectToIndexedConverter; }, 16, 8, 1, Greys(256)},
      {"24 to 1", [] { return new DirectToIndexedConverter; }, 24, 1, 0, {Rgb(0, 0, 0), Rgb(255, 255, 255)}},
      {"24 to 2", [] { return new DirectToIndexedConverter; }, 24, 2, 1, Palette16()},
  };
  return kinds;
}

TEST_F(PixelConverterTest, ARowConvertedInPiecesOfEveryLengthEqualsItConvertedWhole) {
  // At 1 bit per pixel, 13 pixels leave 3 bits of the second byte unused, and at 4 bits they leave
  // half a byte. The converter has to skip this padding at the end of a row.
  constexpr int kWidth = 13;  // cuts indexed bytes and direct pixels alike
  for (const Kind& k : Kinds()) {
    SCOPED_TRACE(k.name);
    // Two rows are needed so that pieces also run across the end of one row into the next.
    Bytes input(static_cast<std::size_t>(2 * RowBytes(kWidth, k.source)));
    // The seed is fixed so that a failure can be repeated with the same bytes.
    std::srand(7);
    for (std::uint8_t& b : input) b = static_cast<std::uint8_t>(std::rand());
    std::int32_t pixels = 0;
    const Bytes whole = Convert(k, input, kWidth, 0, &pixels);
    // Two rows of 13 make 26 pixels; the padding bits must not be counted.
    EXPECT_EQ(pixels, 2 * kWidth);
    for (int piece = 1; piece < static_cast<int>(input.size()); ++piece)
      EXPECT_EQ(Convert(k, input, kWidth, piece), whole) << "pieces of " << piece;
  }
}

TEST_F(PixelConverterTest, TheTablesOfTheIndexedKindsHoldAnEntryPerSourceByte) {
  struct Case {
    std::function<PixelConverter*()> make;
    std::int16_t source, destination;
    std::int32_t entrySize;
  };
  // An entry holds the output of one source byte. A byte of 1-bit pixels holds 8 of them, which at
  // 32 bits is 32 bytes; a byte of 4-bit pixels holds 2, which at 24 bits is 6. From 8 to 4 bits
  // the result is half a byte, and the entry still takes a whole one.
  const Case cases[] = {{[] { return new IndexedToDirectConverter; }, 1, 32, 32},
                        {[] { return new IndexedToDirectConverter; }, 8, 16, 2},
                        {[] { return new IndexedToDirectConverter; }, 4, 24, 6},
                        {[] { return new IndexedDepthConverter; }, 1, 4, 4},
                        {[] { return new IndexedDepthConverter; }, 8, 4, 1}};
  for (const Case& c : cases) {
    std::unique_ptr<PixelConverter> converter(c.make());
    // Two colours are accepted even for an 8-bit source, and the table still has its 256 entries.
    ASSERT_EQ(InitPixelConverter(*converter, c.source, c.destination, 8, 0, Greys(2)), 0);
    EXPECT_EQ(converter->entrySize, c.entrySize) << c.source << " to " << c.destination;
    EXPECT_EQ(converter->table->ArrayCount(), 256 * c.entrySize) << c.source << " to " << c.destination;
  }
}

TEST_F(PixelConverterTest, PixelsComeOutInTheirLayouts) {
  struct Case {
    const char* name;
    std::function<PixelConverter*()> make;
    std::int16_t source, destination, flag;
    std::vector<RGBColor> colours;
    Bytes input, output;
  };
  // Within each colour the three bytes differ, so a wrong component order shows. Take 16 bits with
  // fields 31, 16, 1. Flag clear: 31 << 10 | 16 << 5 | 1 = 0x7E01, written as 01 7E. Flag set: 1
  // << 11 | 16 << 6 | 31 << 1 = 0x0C3E, written as 3E 0C. The low byte comes first in both.
  const std::vector<RGBColor> two{Rgb(0x10, 0x20, 0x30), Rgb(0xF8, 0x80, 0x08)};
  // 0xF8, 0x80, 0x08 as 5-bit fields: 31, 16, 1.
  const Case cases[] = {
      {"1 to 32: c3, c2, c1, 0", [] { return new IndexedToDirectConverter; }, 1, 32, 0, two, {0x40},
       {0x30, 0x20, 0x10, 0, 0x08, 0x80, 0xF8, 0}},
      {"1 to 24, whatever the flag", [] { return new IndexedToDirectConverter; }, 1, 24, 1, two, {0x80},
       {0x08, 0x80, 0xF8, 0x30, 0x20, 0x10}},
      {"2 to 16, flag set", [] { return new IndexedToDirectConverter; }, 2, 16, 1, two, {0x40},
       {0x3E, 0x0C, 0x04, 0x31}},
      {"4 to 16, flag clear", [] { return new IndexedToDirectConverter; }, 4, 16, 0, two, {0x10},
       {0x01, 0x7E, 0x86, 0x08}},
      {"24 to 32, flag set", [] { return new DirectDepthConverter; }, 24, 32, 1, {}, {1, 2, 3}, {1, 2, 3, 0}},
      {"16 to 24, flag clear", [] { return new DirectDepthConverter; }, 16, 24, 0, {}, {0x01, 0x7E},
       {0xF8, 0x80, 0x08}},
      {"1 to 4: the index kept", [] { return new IndexedDepthConverter; }, 1, 4, 0, {}, {0xA0}, {0x10, 0x10}},
      {"8 to 2: its top bits", [] { return new IndexedDepthConverter; }, 8, 2, 0, {}, {0xC0, 0x40, 0xFF}, {0xDC}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The width follows from the expected output, so 4 bytes at 16 bits make 2 pixels. In the "8
    // to 2" case it is 4 with an input of three: top bits 3, 1 and 3 give 11 01 11, and the last
    // two bits stay 0, which makes 0xDC.
    const int width = static_cast<int>(c.output.size()) * 8 / c.destination;
    std::unique_ptr<PixelConverter> converter(c.make());
    ASSERT_EQ(InitPixelConverter(*converter, c.source, c.destination, width, c.flag, c.colours), 0);
    Bytes out(c.output.size());
    std::int32_t in = 0, at = 0;
    ConvertPixels(*converter, c.input.data(), static_cast<std::int32_t>(c.input.size()), &in, out.data(),
                  static_cast<std::int32_t>(out.size()), &at);
    EXPECT_EQ(out, c.output);
  }
}

TEST(RgbToHlsTest, PrimariesAndGreys) {
  struct Case {
    int r, g, b;
    HlsColor hls;
  };
  // The hue circle has 256 steps, with the primaries a third apart at 0, 85 and 170. A red with
  // some blue lies just below the wrap, at 246 and not at a negative hue. Greys have no hue and
  // get 512, a value outside the circle. Lightness is the middle of the largest and smallest
  // component: (200 + 100) / 2 = 150, and 127.5 counts as 128.
  const Case cases[] = {{255, 0, 0, {0, 128, 255}},     {0, 255, 0, {85, 128, 255}}, {0, 0, 255, {170, 128, 255}},
                        {128, 128, 128, {512, 128, 0}}, {0, 0, 0, {512, 0, 0}},      {255, 255, 255, {512, 255, 0}},
                        {255, 0, 64, {246, 128, 255}},  {200, 150, 100, {22, 150, 122}}};
  for (const Case& c : cases) {
    const HlsColor hls = RgbToHls(c.r, c.g, c.b);
    EXPECT_EQ(hls.hue, c.hls.hue) << c.r << ", " << c.g << ", " << c.b;
    EXPECT_EQ(hls.lightness, c.hls.lightness) << c.r << ", " << c.g << ", " << c.b;
    EXPECT_EQ(hls.saturation, c.hls.saturation) << c.r << ", " << c.g << ", " << c.b;
  }
}

TEST_F(PixelConverterTest, HuesNearABucketsEdgeSearchTheNeighbourToo) {
  // One record in each of the first, second and last buckets.
  DirectToIndexedConverter converter;
  // The three colours are pure or nearly pure, so none of them is achromatic and each falls into a
  // different bucket.
  ASSERT_EQ(InitPixelConverter(converter, 24, 4, 1, 0, {Rgb(255, 0, 0), Rgb(255, 200, 0), Rgb(255, 0, 40)}), 0);
  ASSERT_EQ(converter.chromaticCount, 3);
  const int first = converter.bucketFirst[0], second = converter.bucketFirst[1], last = converter.bucketFirst[11];
  EXPECT_EQ(converter.bucketCount[0], 1);
  EXPECT_EQ(converter.bucketCount[1], 1);
  EXPECT_EQ(converter.bucketCount[11], 1);
  // Hue 3 lies in the first bucket close to its lower edge, so the search begins in the neighbour
  // below, which on a circle is the last bucket.
  const HueRange three = HueBucketRange(converter, 3);
  EXPECT_EQ(three.first, last) << "the last bucket";
  EXPECT_EQ(three.count, 2) << "and the first, which holds hue 3";
  // A range is a start and a count that may run past the end of the records. Whoever walks it has
  // to take the index modulo chromaticCount, as is done here to get from the last record to the
  // first.
  EXPECT_EQ((three.first + 1) % converter.chromaticCount, first);
  // Hue 22 is just inside the second bucket, so the first one is searched as well. Here the range
  // does not wrap.
  const HueRange twentyTwo = HueBucketRange(converter, 22);
  EXPECT_EQ(twentyTwo.first, first);
  EXPECT_EQ(twentyTwo.count, 2);
  EXPECT_EQ(twentyTwo.first + 1, second);
  // Hue 10 is far from both edges, and its own bucket is enough.
  const HueRange middle = HueBucketRange(converter, 10);
  EXPECT_EQ(middle.first, first);
  EXPECT_EQ(middle.count, 1);
}

TEST_F(PixelConverterTest, GreysGoThroughTheAchromaticRecordsAndBlackAndWhiteToTheirIndices) {
  const std::vector<RGBColor> palette = Palette16();
  DirectToIndexedConverter converter;
  ASSERT_EQ(InitPixelConverter(converter, 24, 4, 1, 0, palette), 0);
  EXPECT_EQ(converter.blackIndex, 0);
  EXPECT_EQ(converter.whiteIndex, 15);
  // Steps of 5 reach both ends, since 255 is 51 times 5, so pure black and pure white are
  // converted too.
  for (int g = 0; g < 256; g += 5) {
    const std::uint8_t pixel[3] = {static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(g)};
    std::uint8_t out = 0;
    std::int32_t in = 0, at = 0;
    ConvertPixels(converter, pixel, 3, &in, &out, 1, &at);
    // The single 4-bit pixel is in the upper half of the output byte, hence the shift.
    const RGBColor& c = palette[out >> 4];
    EXPECT_TRUE(c.red == c.green && c.green == c.blue) << g << " became " << (out >> 4);
  }
  // Without black or white in the table the darkest and lightest stand in.
  DirectToIndexedConverter dim;
  // Lightness decides and not greyness: the blue of 90 has lightness 45 and is darker than the
  // grey of 60, so entry 3 stands for black. The red of 200 has lightness 100, less than the grey
  // of 180, so entry 2 stands for white.
  ASSERT_EQ(InitPixelConverter(dim, 24, 2, 1, 0, {Rgb(200, 0, 0), Rgb(60, 60, 60), Rgb(180, 180, 180), Rgb(0, 0, 90)}), 0);
  EXPECT_EQ(dim.blackIndex, 3);
  EXPECT_EQ(dim.whiteIndex, 2);
}

TEST_F(PixelConverterTest, TheInverseTableOf16ColoursIsItsGoldenCopy) {
  DirectToIndexedConverter converter;
  ASSERT_EQ(InitPixelConverter(converter, 32, 4, 1, 0, Palette16()), 0);
  ASSERT_EQ(converter.table->ArrayCount(), kInverseTableSize);
  const auto* data = static_cast<const std::uint8_t*>(converter.table->ArrayData());
  const Bytes table(data, data + kInverseTableSize);
  const std::string path = "golden/inverse_table_16.bin";
  // When the variable is set, the file is written before it is read back, so that run compares the
  // table with itself. A changed file has to be looked at by hand. The path is relative, so the
  // test depends on the directory it is started in.
  if (std::getenv("W16_UPDATE_GOLDEN") != nullptr) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(table.data()), static_cast<std::streamsize>(table.size()));
  }
  std::ifstream in(path, std::ios::binary);
  // If the file cannot be opened the vector is empty, and the comparison below fails instead of
  // passing unnoticed.
  const Bytes golden{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(table, golden) << "run with W16_UPDATE_GOLDEN=1 to remake " << path;
  // The palette's own colours find themselves.
  const std::vector<RGBColor> palette = Palette16();
  for (std::size_t i = 0; i < palette.size(); ++i) {
    // The table is addressed by the top 4 bits of each component, red highest: 192, 192, 192 gives
    // 0xC three times and so key 0xCCC. The palette's colours have 16 different keys, so no two of
    // them compete for one place.
    const int key = (palette[i].red >> 12) << 8 | (palette[i].green >> 12) << 4 | palette[i].blue >> 12;
    const RGBColor& found = palette[table[static_cast<std::size_t>(key)]];
    EXPECT_EQ(found, palette[i]) << i;
  }
}

TEST_F(PixelConverterTest, DepthPairsOutsideAKindsListsAreRefusedWithAnAlert) {
  const std::function<PixelConverter*()> kinds[] = {[] { return new IndexedDepthConverter; },
                                                     [] { return new IndexedToDirectConverter; },
                                                     [] { return new DirectDepthConverter; },
                                                     [] { return new DirectToIndexedConverter; }};
  // These are depths that the four kinds accept as a source. When 12 is the destination, the
  // refusal can therefore come from nothing but the 12.
  const std::int16_t sources[] = {4, 4, 24, 24};
  for (std::size_t i = 0; i < std::size(kinds); ++i) {
    for (const bool twelveIsSource : {true, false}) {
      SCOPED_TRACE(i * 2 + twelveIsSource);
      // The answer must be lined up before the converter is initialised, because the alert waits
      // for it inside that call.
      w16::testing::AnswerMessageBox(w16::IDOK, kColorComplexityAlert);
      PixelConverter* converter = kinds[i]();
      const std::int16_t source = twelveIsSource ? 12 : sources[i];
      const std::int16_t destination = twelveIsSource ? sources[i] : 12;
      EXPECT_EQ(InitPixelConverter(*converter, source, destination, 8, 0, {}), -1);
      // A refused converter still belongs to the caller, who has to destroy it.
      DestroyPixelConverter(converter);
    }
  }
  const auto shown = w16::testing::ShownMessageBoxes();
  // Four kinds, each with 12 once as source and once as destination, make 8 alerts: one for each
  // refusal and no second one for the same pair.
  ASSERT_EQ(shown.size(), 8u);
  for (const auto& box : shown) EXPECT_EQ(box.text, kColorComplexityAlert);
}

}  // namespace
}  // namespace qc::testing
