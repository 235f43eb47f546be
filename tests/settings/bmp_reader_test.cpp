/*
 * Builds BMP files in memory, runs them through BmpReader and checks the image, the result code
 * and the alerts that come out. The cases live in lists: GoodFiles gives the colours to expect,
 * BadFiles an alert, and Claims sets header sizes against the amount of data behind them. The
 * fixture's Read carries the bytes through a memory stream and takes the image from the reader,
 * and Colours turns the image into numbers to compare. Message boxes pile up during a test, so the
 * loops note their count before a case and look at what was added.
 */
#include "settings/bmp_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "bmp_builder.h"
#include "framework/drawing.h"
#include "w16/controls.h"
#include "w16test/dialogs.h"
#include "w16test/session.h"

namespace qc {
namespace {

using test::BmpSpec;
using test::BuildBmp;
using test::Bytes;

// The texts of the alerts shown since `from`.
std::vector<std::string> AlertsSince(std::size_t from) {
  std::vector<std::string> texts;
  const auto shown = w16::testing::ShownMessageBoxes();
  for (std::size_t i = from; i < shown.size(); ++i) texts.push_back(shown[i].text);
  return texts;
}

// The session is built before the drawing layer starts. On the way out the destructor's body stops
// the drawing layer first, and the session member goes after it.
class BmpReaderTest : public ::testing::Test {
 protected:
  BmpReaderTest() : session_(Options()) {
    InitDrawingLayer(w16::HINSTANCE{});
  }
  ~BmpReaderTest() override { ShutdownDrawingLayer(); }
  static w16::testing::SessionOptions Options() {
    w16::testing::SessionOptions o;
    // With 32 bits a pixel each channel keeps its 8 bits, which the exact colour comparisons need.
    o.format = w16::testing::ScreenFormat::Rgb32;
    return o;
  }

  // Reads the bytes; the image, or null.
  std::unique_ptr<Q_Offscreen> Read(const Bytes& bytes, std::int16_t* result = nullptr) {
    // Fills a stream in write mode, turns it to reading and rewinds it, since the position is at
    // the end after writing. The result code goes out through the pointer when there is one.
    Stream stream(kStreamWrite);
    // The stream is given a writable pointer, which the const input cannot supply.
    Bytes copy = bytes;
    // The empty file is a case of its own: nothing is transferred and the reader meets an empty
    // stream.
    if (!copy.empty()) {
      EXPECT_EQ(stream.StreamTransferBytes(copy.data(), static_cast<std::int32_t>(copy.size())), 0);
    }
    EXPECT_EQ(stream.StreamSetMode(kStreamRead), 0);
    EXPECT_EQ(stream.StreamSeek(0), 0);
    BmpReader reader;
    InitBmpReader(reader, &stream);
    const std::int16_t read = BmpReaderRead(reader, 8);
    if (result != nullptr) *result = read;
    // Ownership moves out of the local reader here, so the image outlives it.
    return TakeReaderImage(reader);
  }

  // The picture's colours, top row first, as 0xRRGGBB.
  static std::vector<std::uint32_t> Colours(Q_Offscreen& image) {
    // Assumes bounds that start at (0, 0), so right and bottom serve as width and height.
    std::vector<std::uint32_t> out;
    ScreenRect b{};
    image.GetBounds(&b);
    for (std::int16_t y = 0; y < b.bottom; ++y)
      for (std::int16_t x = 0; x < b.right; ++x) {
        const RGBColor c = image.GetPixel(x, y);
        // Channels are 16 bits wide and the high byte is the one compared: a red of 0x8080 becomes
        // 0x80.
        out.push_back(static_cast<std::uint32_t>((c.red >> 8) << 16 | (c.green >> 8) << 8 | (c.blue >> 8)));
      }
    return out;
  }

 private:
  w16::testing::Session session_;
};

// The cases below name these by position: index 1 is red, 2 green, 3 blue, 4 yellow, 5 cyan, 6
// magenta, 7 white and 15 light grey. Reordering the table changes what they expect.
const std::vector<std::uint32_t> kPalette16 = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF,
                                               0xFF00FF, 0xFFFFFF, 0x808080, 0x400000, 0x004000, 0x000040,
                                               0x404000, 0x004040, 0x400040, 0xC0C0C0};

std::vector<std::uint32_t> Palette(int n) {
  std::vector<std::uint32_t> p;
  // Entries from 16 on are greys equal to their index, so entry 255 is 0xFFFFFF.
  for (int i = 0; i < n; ++i) p.push_back(i < 16 ? kPalette16[i] : static_cast<std::uint32_t>(i * 0x010101));
  return p;
}

// The width here counts the leading pixels of a row that the colours list. It equals the width in
// the spec except in the 1-bit case, which is 10 wide and lists 3.
struct Good {
  const char* what;
  BmpSpec spec;
  int width;
  std::vector<std::uint32_t> colours;  // top row first
};

// Lets a case name its header fields in braces and pass the colours and pixel bytes separately.
BmpSpec With(BmpSpec s, std::vector<std::uint32_t> colors, Bytes pixels) {
  s.colors = std::move(colors);
  s.pixels = std::move(pixels);
  return s;
}

std::vector<Good> GoodFiles() {
  std::vector<Good> g;
  // 24 bits, 3 wide: rows of 9 bytes padded to 12, bottom row first.
  g.push_back({"24 bits, padded", With({.width = 3, .height = 2, .bits = 24}, {},
                                       {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0,
                                        255, 255, 255, 0, 0, 0, 128, 128, 128, 0, 0, 0}),
               3, {0xFFFFFF, 0x000000, 0x808080, 0xFF0000, 0x00FF00, 0x0000FF}});
  // Pixels are stored blue, green, red and a fourth byte that does not reach the colour: 0x10,
  // 0x20, 0x30 reads as 0x302010.
  g.push_back({"32 bits", With({.width = 2, .height = 1, .bits = 32}, {}, {0x10, 0x20, 0x30, 0, 0xF0, 0xE0, 0xD0, 0}),
               2, {0x302010, 0xD0E0F0}});
  // With 16 colours used the table takes 64 bytes, not 1024, and the pixels start at 14 + 40 + 64
  // = 118. Index 15 is the last entry present.
  g.push_back({"8 bits, colours used 16",
               With({.width = 3, .height = 1, .bits = 8, .colorsUsed = 16}, Palette(16), {1, 15, 20, 0}), 3,
               {0xFF0000, 0xC0C0C0, 0x000000}});
  {
    // The header counts more colours than 8 bits can index. The 256 entries given take 1024 bytes
    // and the adjustment adds 176 zero bytes, which makes the 1200 bytes of 300 entries, so the
    // pixels begin where the count says they may.
    BmpSpec s{.width = 2, .height = 1, .bits = 8, .colorsUsed = 300};
    s.colors = Palette(256);
    s.offsetAdjust = 44 * 4;  // room for the 300 entries the header counts
    s.pixels = {2, 255, 0, 0};
    g.push_back({"8 bits, colours used 300", s, 2, {0x00FF00, 0xFFFFFF}});
  }
  // The high half of a byte is the left pixel: 0x12, 0x30 holds indices 1, 2, 3 and an unused
  // half.
  g.push_back({"4 bits, padded", With({.width = 3, .height = 1, .bits = 4}, Palette(16), {0x12, 0x30, 0, 0}), 3,
               {0xFF0000, 0x00FF00, 0x0000FF}});
  // 0xA0 is 1010 0000 in binary, so the row starts white, black, white. The ninth and tenth pixels
  // are in the second byte, and the row is padded to 4 bytes.
  g.push_back({"1 bit", With({.width = 10, .height = 1, .bits = 1}, {0x000000, 0xFFFFFF}, {0xA0, 0x40, 0, 0}), 3,
               {0xFFFFFF, 0x000000, 0xFFFFFF}});
  // A 12-byte header stores width and height in 16 bits and is followed by colour entries of 3
  // bytes instead of 4.
  g.push_back({"OS/2, 8 bits", With({.headerSize = 12, .width = 2, .height = 1, .bits = 8}, Palette(256), {4, 3, 0, 0}),
               2, {0xFFFF00, 0x0000FF}});
  g.push_back({"OS/2, 24 bits", With({.headerSize = 12, .width = 1, .height = 1, .bits = 24}, {}, {1, 2, 3, 0}), 1,
               {0x030201}});
  // There are 68 filler bytes between the known fields and the colours. Index 6 comes out magenta
  // only if the table is looked for after the full 108 bytes.
  g.push_back({"108-byte header", With({.headerSize = 108, .width = 1, .height = 1, .bits = 8}, Palette(256), {6, 0, 0, 0}),
               1, {0xFF00FF}});
  g.push_back({"124-byte header", With({.headerSize = 124, .width = 1, .height = 1, .bits = 24}, {}, {9, 8, 7, 0}), 1,
               {0x070809}});
  // The type is little-endian, so 0x4349 is stored as the letters I, C, and 0x5450 in the next
  // case as P, T. Both are read as ordinary bitmaps.
  g.push_back({"IC", With({.type = 0x4349, .width = 1, .height = 1, .bits = 24}, {}, {0, 0, 255, 0}), 1, {0xFF0000}});
  g.push_back({"PT", With({.type = 0x5450, .width = 1, .height = 1, .bits = 24}, {}, {255, 0, 0, 0}), 1, {0x0000FF}});
  // RLE8: a run, a padded absolute run of 3, end of line; then end of bitmap
  // ends the picture early: the top row stays index 0.
  g.push_back({"RLE8 runs, padded absolute run, early end",
               With({.width = 5, .height = 3, .bits = 8, .compression = 1}, Palette(256),
                    {2, 1, 0, 3, 2, 3, 4, 0, 0, 0, 5, 7, 0, 1}),
               5,
               {0, 0, 0, 0, 0, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFF0000, 0xFF0000, 0x00FF00,
                0x0000FF, 0xFFFF00}});
  // Width 4: the input holds 4 bytes at a time, so the absolute run's code
  // and its bytes come in two fills.
  g.push_back({"RLE8 code split over a refill",
               With({.width = 4, .height = 1, .bits = 8, .compression = 1}, Palette(256), {1, 5, 0, 3, 1, 2, 3, 0, 0, 1}),
               4, {0x00FFFF, 0xFF0000, 0x00FF00, 0x0000FF}});
  // RLE4: a run of two colours alternating, then an absolute run of 3.
  g.push_back({"RLE4 alternating run, padded absolute run",
               With({.width = 7, .height = 1, .bits = 4, .compression = 2}, Palette(16), {4, 0x12, 0, 3, 0x34, 0x50, 0, 1}),
               7, {0xFF0000, 0x00FF00, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF}});
  // The last row without its padding, which holds no pixel: every row keeps
  // its place.
  g.push_back({"the last row unpadded",
               With({.width = 1, .height = 3, .bits = 24}, {}, {255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255}), 1,
               {0xFF0000, 0x00FF00, 0x0000FF}});
  return g;
}

TEST_F(BmpReaderTest, GoodFilesGiveTheirExactColours) {
  for (const Good& g : GoodFiles()) {
    // Taken afresh for each file, so an alert is blamed on the file that raised it.
    const std::size_t before = w16::testing::ShownMessageBoxes().size();
    std::int16_t result = 0;
    auto image = Read(BuildBmp(g.spec), &result);
    // These two stop the whole test, because the lines below use the image.
    ASSERT_EQ(result, 0) << g.what;
    ASSERT_NE(image, nullptr) << g.what;
    EXPECT_TRUE(AlertsSince(before).empty()) << g.what;
    ScreenRect bounds{};
    image->GetBounds(&bounds);
    EXPECT_EQ(bounds, (ScreenRect{0, 0, static_cast<std::int16_t>(g.spec.width), static_cast<std::int16_t>(g.spec.height)}))
        << g.what;
    std::vector<std::uint32_t> colours = Colours(*image);
    if (g.spec.width != g.width) {  // only the first pixels of each row are given
      std::vector<std::uint32_t> firsts;
      // Picks x below g.width from rows that are spec.width long: for the 10-wide case, pixels 0,
      // 1 and 2.
      for (int y = 0; y < g.spec.height; ++y)
        for (int x = 0; x < g.width; ++x) firsts.push_back(colours[y * g.spec.width + x]);
      colours = firsts;
    }
    EXPECT_EQ(colours, g.colours) << g.what;
  }
}

TEST_F(BmpReaderTest, SixteenBitRowsReachTheirChannels) {
  // The two pixels are 0x7C00 and 0x001F, low byte first. In five bits a channel these are full
  // red and full blue.
  auto image = Read(BuildBmp(With({.width = 2, .height = 1, .bits = 16}, {}, {0x00, 0x7C, 0x1F, 0x00})));
  ASSERT_NE(image, nullptr);
  const std::vector<std::uint32_t> c = Colours(*image);
  // Full strength in five bits may widen to 0xF8 or to 0xFF, so a lower bound is checked for the
  // lit channel and an exact 0 for the others.
  EXPECT_GE(c[0] >> 16, 0xF0u);
  EXPECT_EQ(c[0] & 0xFFFF, 0u);
  EXPECT_EQ(c[1] >> 8, 0u);
  EXPECT_GE(c[1] & 0xFF, 0xF0u);
}

struct Bad {
  const char* what;
  Bytes bytes;
  const char* alert;
};

// Cuts the end off a finished file, whose headers still describe the full length. The size must be
// below the file's own, or resize would add zeros.
Bytes Cut(Bytes b, std::size_t size) {
  b.resize(size);
  return b;
}

std::vector<Bad> BadFiles() {
  // A valid 2 x 2 picture: two rows of 6 bytes padded to 8. The cases made from it change the
  // fields under test and leave the rest valid.
  const BmpSpec rgb{.width = 2, .height = 2, .bits = 24, .pixels = Bytes(16, 0)};
  auto spec = [&](auto change) {
    BmpSpec s = rgb;
    change(s);
    return BuildBmp(s);
  };
  const BmpSpec rle8{.width = 4, .height = 2, .bits = 8, .compression = 1, .colors = Palette(256)};
  // The palette follows the depth, 256 entries at 8 bits and 16 at 4, so the table cannot be the
  // reason for a refusal.
  auto rle = [&](Bytes codes, std::uint32_t compression = 1, std::uint16_t bits = 8) {
    BmpSpec s = rle8;
    s.compression = compression;
    s.bits = bits;
    s.colors = Palette(1 << bits);
    s.pixels = std::move(codes);
    return BuildBmp(s);
  };
  std::vector<Bad> b;
  b.push_back({"an empty file", {}, kBmpNotBmpType});
  b.push_back({"another type", spec([](BmpSpec& s) { s.type = 0x5858; }), kBmpNotBmpType});
  // 10 bytes end inside the 14-byte file header, with the type intact. The next case, of 30 bytes,
  // ends inside the 40-byte info header.
  b.push_back({"a cut file header", Cut(BuildBmp(rgb), 10), kBmpUnrecognized});
  b.push_back({"a cut info header", Cut(BuildBmp(rgb), 30), kBmpUnrecognized});
  b.push_back({"a header of 64 bytes", spec([](BmpSpec& s) { s.headerSize = 64; }), kBmpUnrecognized});
  b.push_back({"width 0", spec([](BmpSpec& s) { s.width = 0; }), kBmpUnrecognized});
  b.push_back({"a negative width", spec([](BmpSpec& s) { s.width = -2; }), kBmpUnrecognized});
  // One more than a signed 16-bit coordinate can hold.
  b.push_back({"width 32768", spec([](BmpSpec& s) { s.width = 32768; }), kBmpUnrecognized});
  // 65538 cut to 16 bits is 2, the width these pixels really have, so a check made after narrowing
  // would let it through.
  b.push_back({"width 65538", spec([](BmpSpec& s) { s.width = 65538; }), kBmpUnrecognized});
  b.push_back({"a negative height", spec([](BmpSpec& s) { s.height = -2; }), kBmpUnrecognized});
  b.push_back({"height 0", spec([](BmpSpec& s) { s.height = 0; }), kBmpUnrecognized});
  // In the 12-byte header the -1 is stored as the 16-bit value 0xFFFF.
  b.push_back({"OS/2 negative width",
               spec([](BmpSpec& s) { s.headerSize = 12; s.width = -1; }), kBmpUnrecognized});
  b.push_back({"two planes", spec([](BmpSpec& s) { s.planes = 2; }), kBmpUnrecognized});
  // The pixels start 4 bytes early, so the space before them holds 255 entries where 8 bits need
  // 256.
  b.push_back({"no room for the colours", spec([](BmpSpec& s) {
                 s.bits = 8;
                 s.colors = Palette(256);
                 s.offsetAdjust = -4;
               }),
               kBmpBadColorMap});
  // This header has no count of colours, so 8 bits mean 256 entries of 3 bytes, 768 in all. The
  // file has 765.
  b.push_back({"OS/2 without room for its colours", spec([](BmpSpec& s) {
                 s.headerSize = 12;
                 s.bits = 8;
                 s.colors = Palette(255);
               }),
               kBmpBadColorMap});
  // The counterpart of the good file with 300 colours: here the room for the 44 extra entries is
  // absent.
  b.push_back({"colours used 300 in a table of 256", spec([](BmpSpec& s) {
                 s.bits = 8;
                 s.colorsUsed = 300;
                 s.colors = Palette(256);
               }),
               kBmpBadColorMap});
  // Times 4 bytes an entry this wraps in 32 bits to 0xFFFFFFFC, so the room has to be judged
  // without that overflow.
  b.push_back({"colours used 2^32 - 1", spec([](BmpSpec& s) {
                 s.bits = 8;
                 s.colorsUsed = 0xFFFFFFFF;
                 s.colors = Palette(256);
               }),
               kBmpBadColorMap});
  b.push_back({"bit fields at 16 bits", spec([](BmpSpec& s) { s.bits = 16; s.compression = 3; }), kBmpBadCompression});
  b.push_back({"bit fields at 32 bits", spec([](BmpSpec& s) { s.bits = 32; s.compression = 3; }), kBmpBadCompression});
  // The codes are well formed but belong to the other depth: RLE8 goes with 8 bits and RLE4 with
  // 4.
  b.push_back({"RLE8 at 4 bits", rle({0, 1}, 1, 4), kBmpBadCompression});
  b.push_back({"RLE4 at 8 bits", rle({0, 1}, 2, 8), kBmpBadCompression});
  b.push_back({"2 bits", spec([](BmpSpec& s) { s.bits = 2; s.colors = Palette(4); }), kBmpBadDepth});
  // The rows are 4 pixels wide in these three cases, and the codes ask for 5, 5 and 9. Such codes
  // are refused, not clipped or wrapped into the next row.
  b.push_back({"a run past its row", rle({5, 1, 0, 1}), kBmpUnrecognized});
  b.push_back({"an absolute run past its row", rle({0, 5, 1, 2, 3, 4, 5, 0, 0, 1}), kBmpUnrecognized});
  b.push_back({"an RLE4 run past its row", rle({9, 0x11, 0, 1}, 2, 4), kBmpUnrecognized});
  // One full row and an end of line, then nothing for the second row and no end of bitmap. Data
  // that runs out has its own alert, different from that for codes that are wrong.
  b.push_back({"data ending before the end of bitmap", rle({4, 1, 0, 0}), kBmpUncompressError});
  b.push_back({"data ending inside an absolute run", rle({0, 4, 1, 2}), kBmpUncompressError});
  // A delta is 0, 2 and then two distances, and the second distance is cut off.
  b.push_back({"data ending inside a delta", rle({0, 2, 1}), kBmpUncompressError});
  b.push_back({"data ending after a count", rle({3}), kBmpUncompressError});
  return b;
}

TEST_F(BmpReaderTest, BadFilesGiveOneAlertAndNoImage) {
  for (const Bad& b : BadFiles()) {
    const std::size_t before = w16::testing::ShownMessageBoxes().size();
    // Set up before the read, since the alert comes up inside it.
    w16::testing::AnswerMessageBox(w16::IDOK);
    std::int16_t result = 0;
    auto image = Read(b.bytes, &result);
    EXPECT_EQ(result, -1) << b.what;
    EXPECT_EQ(image, nullptr) << b.what;
    // A stream in memory has no name to show.
    std::string expected = b.alert;
    // Searched for first, so an alert without a place for the name is compared as it stands.
    if (const std::size_t at = expected.find("%s"); at != std::string::npos) expected.replace(at, 2, "");
    // Comparing the whole list also catches a second alert for the same file.
    EXPECT_EQ(AlertsSince(before), std::vector<std::string>{expected}) << b.what;
  }
}

// RLE8 rows of `runs` runs of 255 pixels of index `value` each, every row
// ended, the last with the end of bitmap.
Bytes Rle8Runs(int rows, int runs, std::uint8_t value) {
  // A row takes 2 * runs + 2 bytes and covers runs * 255 pixels: 8 runs make 2040 pixels from 18
  // bytes.
  Bytes codes;
  for (int r = 0; r < rows; ++r) {
    for (int k = 0; k < runs; ++k) codes.insert(codes.end(), {255, value});
    codes.insert(codes.end(), {0, static_cast<std::uint8_t>(r + 1 < rows ? 0 : 1)});
  }
  return codes;
}

// A header's claim against the bytes that follow it: the picture is made
// only when they can make it.
struct Claim {
  const char* what;
  BmpSpec spec;
  const char* alert;                      // null: the picture reads
  std::optional<std::uint32_t> top_left;  // its colour when it reads
};

std::vector<Claim> Claims() {
  const std::vector<std::uint32_t> mono = {0x000000, 0xFFFFFF};
  auto rle8 = [](std::int32_t width, std::int32_t height, Bytes codes) {
    return BmpSpec{.width = width, .height = height, .bits = 8, .compression = 1, .colors = Palette(256),
                   .pixels = std::move(codes)};
  };
  std::vector<Claim> c;
  // The 62 bytes are headers and two colours, with no pixels. The size claimed would need 16000
  // rows of 2000 bytes.
  c.push_back({"1 bit, 16000 x 16000 in 62 bytes", {.width = 16000, .height = 16000, .bits = 1, .colors = mono},
               kBmpUnrecognized, {}});
  c.push_back({"32 bits, 4096 x 4096 with one row",
               {.width = 4096, .height = 4096, .bits = 32, .pixels = Bytes(4096 * 4, 0)}, kBmpUnrecognized, {}});
  // Rows are 6 bytes padded to 8. The last may go without its padding, so 8 + 6 = 14 bytes are
  // enough and 13 are not.
  c.push_back({"24 bits, rows short by one byte", {.width = 2, .height = 2, .bits = 24, .pixels = Bytes(13, 0xFF)},
               kBmpUnrecognized, {}});
  // 9 pixels take 2 bytes padded to 4, so the least is 4 + 2 = 6. This case has 5, and the next
  // one has 6 and reads.
  c.push_back({"1 bit, the last row short by one byte",
               {.width = 9, .height = 2, .bits = 1, .colors = mono, .pixels = Bytes(5, 0xFF)}, kBmpUnrecognized, {}});
  c.push_back({"1 bit, 9 wide, the last row unpadded",
               {.width = 9, .height = 2, .bits = 1, .colors = mono, .pixels = Bytes(6, 0xFF)}, nullptr, 0xFFFFFF});
  c.push_back({"RLE8, end of bitmap claiming 4096 x 4096", rle8(4096, 4096, {0, 1}), kBmpUnrecognized, {}});
  {
    // Ends all 2048 rows without drawing a pixel, so counting finished rows would not be enough to
    // refuse it.
    Bytes endsOfLine;
    for (int r = 0; r < 2048; ++r) endsOfLine.insert(endsOfLine.end(), {0, 0});
    c.push_back({"RLE8, ends of line alone claiming 4096 x 2048", rle8(4096, 2048, endsOfLine), kBmpUnrecognized, {}});
  }
  c.push_back({"RLE8, runs of 255 fill 2040 x 1024", rle8(2040, 1024, Rle8Runs(1024, 8, 1)), nullptr, 0xFF0000});
  // The codes are complete and end properly but cover 512 of the 1024 rows, in a picture too large
  // to leave the rest to the background.
  c.push_back({"RLE8, half of 2040 x 1024 and the end of bitmap", rle8(2040, 1024, Rle8Runs(512, 8, 1)),
               kBmpUnrecognized, {}});
  // Small pictures may leave their pixels to the background.
  c.push_back({"RLE8, 1024 x 1024 of background", rle8(1024, 1024, {0, 1}), nullptr, 0x000000});
  // The edge is between these two: 1024 x 1024 is 1048576 pixels and reads from an end of bitmap
  // alone, and 1024 pixels more are refused.
  c.push_back({"RLE8, 1025 x 1024 of background", rle8(1025, 1024, {0, 1}), kBmpUnrecognized, {}});
  return c;
}

TEST_F(BmpReaderTest, PicturesAreMadeOnlyWhenTheirBytesCanMakeThem) {
  for (const Claim& c : Claims()) {
    const std::size_t before = w16::testing::ShownMessageBoxes().size();
    if (c.alert != nullptr) w16::testing::AnswerMessageBox(w16::IDOK);
    std::int16_t result = 0;
    auto image = Read(BuildBmp(c.spec), &result);
    if (c.alert == nullptr) {
      ASSERT_EQ(result, 0) << c.what;
      ASSERT_NE(image, nullptr) << c.what;
      EXPECT_TRUE(AlertsSince(before).empty()) << c.what;
      ScreenRect bounds{};
      image->GetBounds(&bounds);
      EXPECT_EQ(bounds.right, c.spec.width) << c.what;
      EXPECT_EQ(bounds.bottom, c.spec.height) << c.what;
      const RGBColor corner = image->GetPixel(0, 0);
      EXPECT_EQ(static_cast<std::uint32_t>((corner.red >> 8) << 16 | (corner.green >> 8) << 8 | (corner.blue >> 8)),
                c.top_left)
          << c.what;
      continue;
    }
    EXPECT_EQ(result, -1) << c.what;
    EXPECT_EQ(image, nullptr) << c.what;
    std::string expected = c.alert;
    // Needs a %s in the alert, as replace throws when find returns npos. The refused claims all
    // use kBmpUnrecognized.
    expected.replace(expected.find("%s"), 2, "");
    EXPECT_EQ(AlertsSince(before), std::vector<std::string>{expected}) << c.what;
  }
}

}  // namespace
}  // namespace qc
