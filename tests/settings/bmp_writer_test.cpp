// The BMP writer: the RLE codes of single rows, the headers by depth and
// compression, the grey table, golden files, round trips through the BMP
// reader at every depth, plain and compressed, and the failures.
#include "settings/bmp_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "../framework/temp_directory.h"
#include "../model/stream_fakes.h"
#include "framework/drawing.h"
#include "framework/pane.h"
#include "settings/bmp_reader.h"
#include "w16/user.h"
#include "w16test/dialogs.h"
#include "w16test/session.h"

namespace qc {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The buffer starts at the capacity the encoder may need and is then cut to the length it reports.
Bytes Rle8(const Bytes& row) {
  Bytes out(static_cast<std::size_t>(RleRowCapacity(static_cast<std::int32_t>(row.size()))));
  out.resize(static_cast<std::size_t>(EncodeRle8Row(row.data(), static_cast<std::int32_t>(row.size()), out.data())));
  return out;
}

// Pixels one per entry, packed two per byte for the encoder.
Bytes Rle4(const Bytes& pixels) {
  // The first pixel of a pair takes the high half, so 1, 2, 3 packs to 0x12, 0x30. With an odd
  // count the last low half stays 0.
  Bytes packed((pixels.size() + 1) / 2);
  for (std::size_t k = 0; k < pixels.size(); ++k) packed[k / 2] |= static_cast<std::uint8_t>(k & 1 ? pixels[k] : pixels[k] << 4);
  Bytes out(static_cast<std::size_t>(RleRowCapacity(static_cast<std::int32_t>(pixels.size()))));
  out.resize(static_cast<std::size_t>(EncodeRle4Row(packed.data(), static_cast<std::int32_t>(pixels.size()), out.data())));
  return out;
}

Bytes Repeat(std::size_t n, std::uint8_t v) { return Bytes(n, v); }

// The export settings the writer reads.
ExportSettingsRecord Settings(std::int16_t depth, std::uint8_t colorFlag, std::int16_t compression) {
  // A colour flag of 1 keeps colours and 0 asks for greys. Compression is 0 for plain rows and 1
  // for RLE, and the writer picks the kind that suits the depth.
  ExportSettingsRecord record;
  record.colorDepth = depth;
  record.colorFlag = colorFlag;
  record.compression = compression;
  return record;
}

// Covers the codes of one row by themselves. The encoder adds no end of line or end of bitmap,
// which are checked in the file tests.
TEST(RleEncoderTest, EightBitRowsAsCodes) {
  struct Case {
    const char* what;
    Bytes row;
    Bytes codes;
  };
  // No two neighbours are equal, so a run never pays and the row has to be a literal.
  Bytes alternating;
  for (int i = 0; i < 256; ++i) alternating.push_back(static_cast<std::uint8_t>(i & 1));
  const Bytes longLiteral(alternating.begin(), alternating.begin() + 255);
  // After a zero the counts 0, 1 and 2 mean end of line, end of bitmap and delta, so an absolute
  // run needs at least 3 bytes. That is why the literal 1, 2 becomes two runs of one. A count fits
  // in one byte, so 300 equal bytes split into 255 + 45.
  const Case cases[] = {
      {"pairs break literals", {1, 2, 3, 3, 4}, {1, 1, 1, 2, 2, 3, 1, 4}},
      {"300 equal bytes", Repeat(300, 7), {255, 7, 45, 7}},
      {"one pixel", {9}, {1, 9}},
      {"two different", {9, 8}, {1, 9, 1, 8}},
      {"three different: absolute, padded", {1, 2, 3}, {0, 3, 1, 2, 3, 0}},
      {"four different: absolute", {1, 2, 3, 4}, {0, 4, 1, 2, 3, 4}},
  };
  for (const Case& c : cases) EXPECT_EQ(Rle8(c.row), c.codes) << c.what;
  // A literal of 255 bytes is written as one absolute run with its pad.
  const Bytes codes = Rle8(longLiteral);
  // Two bytes of code, 255 of pixels and one of padding, since absolute data is padded to an even
  // length.
  ASSERT_EQ(codes.size(), 258u);
  EXPECT_EQ(codes[0], 0);
  EXPECT_EQ(codes[1], 255);
  EXPECT_EQ(codes[257], 0);
}

TEST(RleEncoderTest, FourBitRowsAsCodes) {
  struct Case {
    const char* what;
    Bytes pixels;
    Bytes codes;
  };
  // A run code carries two colours and alternates them, so {5, 0x12} gives 1, 2, 1, 2, 1 and one
  // code covers what 8 bits would need a literal for. Counts are in pixels, not bytes. Three
  // unlike pixels would be an absolute run of odd length, so they are written as a run of two and
  // a run of one.
  const Case cases[] = {
      {"20 pixels of one colour", Repeat(20, 0xA), {20, 0xAA}},
      {"alternating pixels are one run", {1, 2, 1, 2, 1}, {5, 0x12}},
      {"one pixel", {3}, {1, 0x30}},
      {"two pixels", {3, 4}, {2, 0x34}},
      // Absolute runs are even; an odd pixel is a run of its own.
      {"three pixels without a pattern", {1, 2, 3}, {2, 0x12, 1, 0x30}},
      {"four pixels without a pattern", {1, 2, 3, 4}, {0, 4, 0x12, 0x34}},
      {"five pixels without a pattern", {1, 2, 3, 4, 5}, {0, 4, 0x12, 0x34, 1, 0x50}},
      {"a literal, then a run", {1, 2, 3, 5, 5, 5, 5}, {2, 0x12, 1, 0x30, 4, 0x55}},
      {"300 of one colour", Repeat(300, 6), {255, 0x66, 45, 0x66}},
  };
  for (const Case& c : cases) EXPECT_EQ(Rle4(c.pixels), c.codes) << c.what;
}

// The drawing layer lives inside the session: it starts after the session is built and stops in
// the destructor's body, before the session member goes.
class BmpWriterTest : public ::testing::Test {
 protected:
  BmpWriterTest() : session_(Options()) { InitDrawingLayer(w16::HINSTANCE{}); }
  ~BmpWriterTest() override { ShutdownDrawingLayer(); }
  static w16::testing::SessionOptions Options() {
    w16::testing::SessionOptions o;
    o.format = w16::testing::ScreenFormat::Rgb32;
    return o;
  }

  // An offscreen of the screen's depth with the colours (0xRRGGBB), rows
  // top first.
  static std::unique_ptr<Q_Offscreen> Picture(int width, int height, const std::vector<std::uint32_t>& colours) {
    // Creates the offscreen at the screen's depth and sets its pixels one at a time. The colours
    // must hold at least width * height entries.
    auto port = std::make_unique<Q_Offscreen>();
    const ScreenRect rect{0, 0, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height)};
    EXPECT_EQ(OffscreenCreate(*port, rect, kDepthFromPort, nullptr, nullptr), 0);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        // Multiplying by 257 repeats the byte, so 0x80 becomes 0x8080 and 0xFF becomes 0xFFFF. The
        // high byte read back later is then the one given here.
        const std::uint32_t c = colours[static_cast<std::size_t>(y * width + x)];
        port->SetPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                       {static_cast<std::uint16_t>((c >> 16 & 0xFF) * 257), static_cast<std::uint16_t>((c >> 8 & 0xFF) * 257),
                        static_cast<std::uint16_t>((c & 0xFF) * 257)});
      }
    return port;
  }

  // The file of the picture at those settings, or empty on failure.
  static Bytes Write(Q_Offscreen& picture, ExportSettingsRecord settings, std::int16_t* result = nullptr,
                     Stream* into = nullptr) {
    // A caller may pass its own stream, as the failure test does with one that refuses bytes.
    // Otherwise the file goes to the local one in memory.
    Stream memory(kStreamWrite);
    Stream& stream = into ? *into : memory;
    BmpWriter writer;
    InitImageWriter(writer, &stream, &picture);
    const std::int16_t written = writer.Write(settings);
    if (result) *result = written;
    // A failed write may have left part of a file in the stream, and that part is not handed on.
    if (written != 0) return {};
    const std::string bytes = test::StreamBytes(stream);
    return Bytes(bytes.begin(), bytes.end());
  }

  static std::uint32_t Le32(const Bytes& b, std::size_t at) {
    // The top byte is made unsigned before the shift. As an int, a value of 0x80 or more would be
    // shifted into the sign bit.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
  }
  static std::uint32_t Le16(const Bytes& b, std::size_t at) { return b[at] | b[at + 1] << 8; }

  // The colour table of a file, as 0xRRGGBB.
  static std::vector<std::uint32_t> Table(const Bytes& file) {
    std::vector<std::uint32_t> table;
    // The table runs from the end of the two headers, 14 + 40 = 54, to the pixel offset stored at
    // byte 10. With an offset of 1078 that is 256 entries, and a 24-bit file, with offset 54,
    // gives an empty list.
    for (std::size_t at = 54; at < Le32(file, 10); at += 4)
      table.push_back(static_cast<std::uint32_t>(file[at + 2] << 16 | file[at + 1] << 8 | file[at]));
    return table;
  }

  // The file read back by the program's reader, as 0xRRGGBB, top row first.
  static std::vector<std::uint32_t> ReadBack(const Bytes& file) {
    // The stream is filled, switched to reading and rewound, because writing leaves its position
    // at the end.
    Stream stream(kStreamWrite);
    Bytes copy = file;
    EXPECT_EQ(stream.StreamTransferBytes(copy.data(), static_cast<std::int32_t>(copy.size())), 0);
    EXPECT_EQ(stream.StreamSetMode(kStreamRead), 0);
    EXPECT_EQ(stream.StreamSeek(0), 0);
    BmpReader reader;
    InitBmpReader(reader, &stream);
    EXPECT_EQ(BmpReaderRead(reader, 8), 0);
    std::vector<std::uint32_t> out;
    // The image is used through the reader's pointer, so the pixels are copied out while the
    // reader is still in scope.
    Q_Offscreen* image = GetReaderImage(reader);
    // Without an image the list stays empty, and the caller's comparison fails instead of the test
    // crashing.
    if (!image) return out;
    ScreenRect b{};
    image->GetBounds(&b);
    for (std::int16_t y = 0; y < b.bottom; ++y)
      for (std::int16_t x = 0; x < b.right; ++x) {
        const RGBColor c = image->GetPixel(x, y);
        out.push_back(static_cast<std::uint32_t>((c.red >> 8) << 16 | (c.green >> 8) << 8 | (c.blue >> 8)));
      }
    return out;
  }

  // The caller passes the count of boxes it saw before, so alerts from earlier cases are left out.
  static std::vector<std::string> AlertsSince(std::size_t from) {
    std::vector<std::string> texts;
    const auto shown = w16::testing::ShownMessageBoxes();
    for (std::size_t i = from; i < shown.size(); ++i) texts.push_back(shown[i].text);
    return texts;
  }

 private:
  w16::testing::Session session_;
};

const std::vector<std::uint32_t> kFourColours = {0x000000, 0xFFFFFF, 0xFF0000, 0x0000FF};

// Colours change every two pixels, and a row starts one colour further than the row above. Row 0
// at width 9 is two black, two white, two red, two blue and one black, so the codes include pairs
// and a single pixel.
std::vector<std::uint32_t> Stripes(int width, int height) {
  std::vector<std::uint32_t> c;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) c.push_back(kFourColours[static_cast<std::size_t>((x / 2 + y) % 4)]);
  return c;
}

TEST_F(BmpWriterTest, TheHeaderFollowsTheDepthAndCompressionSettings) {
  struct Case {
    std::int16_t depth;
    std::int16_t compression;
    std::uint32_t bits;
    std::uint32_t stored;  // compression in the header
    std::uint32_t pixelOffset;
  };
  // The offset is 54 plus 4 bytes for each table entry: 2 entries give 62, 16 give 118 and 256
  // give 1078. Without a table it stays 54. The stored compression is 1 for RLE8 and 2 for RLE4,
  // although the setting is 1 for both.
  const Case cases[] = {
      {1, 0, 1, 0, 62},  {1, 1, 1, 0, 62},     // 1 bit is never compressed
      {2, 0, 4, 0, 118}, {4, 1, 4, 2, 118},    // 2 writes 4 bits
      {8, 0, 8, 0, 1078}, {8, 1, 8, 1, 1078},
      {16, 0, 24, 0, 54}, {24, 1, 24, 0, 54},  // 24 bits is never compressed
      {32, 0, 24, 0, 54},
  };
  auto picture = Picture(9, 3, Stripes(9, 3));
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "depth " << c.depth << " compression " << c.compression);
    const Bytes file = Write(*picture, Settings(c.depth, 1, c.compression));
    ASSERT_GE(file.size(), 54u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    // The size field has to match the bytes really written, compressed or not.
    EXPECT_EQ(Le32(file, 2), file.size());
    EXPECT_EQ(Le32(file, 10), c.pixelOffset);
    EXPECT_EQ(Le32(file, 14), 40u);
    EXPECT_EQ(Le32(file, 18), 9u);
    EXPECT_EQ(Le32(file, 22), 3u);
    EXPECT_EQ(Le16(file, 26), 1u);
    EXPECT_EQ(Le16(file, 28), c.bits);
    EXPECT_EQ(Le32(file, 30), c.stored);
    // The image size counts the data after the pixel offset, which for compressed files is the
    // length of the codes.
    EXPECT_EQ(Le32(file, 34), file.size() - c.pixelOffset);
    if (c.stored == 0) {
      // Rounds the row's bits up to whole groups of 32: 9 pixels at 4 bits are 36 bits and take 8
      // bytes, and at 24 bits they are 216 bits and take 28.
      const std::size_t row = (c.bits * 9 + 31) / 32 * 4;
      EXPECT_EQ(file.size(), c.pixelOffset + 3 * row);
    }
  }
}

TEST_F(BmpWriterTest, CompressedRowsEndWithEndOfLineAndTheLastWithEndOfBitmap) {
  auto picture = Picture(5, 3, std::vector<std::uint32_t>(15, 0x0000FF));
  const Bytes file = Write(*picture, Settings(8, 1, 1));
  ASSERT_GT(file.size(), 1078u);
  const Bytes codes(file.begin() + 1078, file.end());
  // The index of blue is read from the file, so the test does not depend on where the table puts
  // it. The last check confirms that the entry is blue.
  const std::uint8_t v = codes[1];
  EXPECT_EQ(codes, (Bytes{5, v, 0, 0, 5, v, 0, 0, 5, v, 0, 1}));
  EXPECT_EQ(Table(file)[v], 0x0000FFu);
}

TEST_F(BmpWriterTest, GreysApplyToTheTableAboveOneBit) {
  auto picture = Picture(9, 3, Stripes(9, 3));
  const Bytes colour = Write(*picture, Settings(8, 1, 0));
  const Bytes grey = Write(*picture, Settings(8, 0, 0));
  ASSERT_FALSE(colour.empty());
  ASSERT_FALSE(grey.empty());
  // Greys change the table and leave the pixels alone, so everything from offset 1078 on must be
  // equal.
  EXPECT_TRUE(std::equal(colour.begin() + 1078, colour.end(), grey.begin() + 1078));  // same indices
  const std::vector<std::uint32_t> colours = Table(colour), greys = Table(grey);
  // An 8-bit table on a 32-bit screen is a real one, not black.
  EXPECT_GE(std::set<std::uint32_t>(colours.begin(), colours.end()).size(), 200u);
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const std::uint32_t c = colours[i];
    // The grey is the plain mean of the three channels, rounded down: pure red gives 255 / 3 = 85,
    // which is 0x55 in each channel.
    const std::uint32_t g = ((c >> 16) + (c >> 8 & 0xFF) + (c & 0xFF)) / 3;
    EXPECT_EQ(greys[i], g << 16 | g << 8 | g) << i;
  }
  // At 24 and 1 bits the flag changes nothing.
  EXPECT_EQ(Write(*picture, Settings(24, 0, 0)), Write(*picture, Settings(24, 1, 0)));
  EXPECT_EQ(Write(*picture, Settings(1, 0, 0)), Write(*picture, Settings(1, 1, 0)));
}

// The golden files: the stripes at every depth, plain and compressed.
TEST_F(BmpWriterTest, FilesMatchTheirGoldenCopies) {
  struct Case {
    const char* name;
    ExportSettingsRecord settings;  // depth, colour flag, compression
    bool sameColours;  // the stripes' colours are in the file's table
  };
  // Red and blue have no place in the two colours of 1 bit or in a grey table, so those two files
  // are compared by their bytes and not read back to the stripes.
  const Case cases[] = {{"stripes_1", Settings(1, 1, 0), false},    {"stripes_4", Settings(4, 1, 0), true},
                        {"stripes_4_rle", Settings(4, 1, 1), true}, {"stripes_8", Settings(8, 1, 0), true},
                        {"stripes_8_rle", Settings(8, 1, 1), true}, {"stripes_8_grey", Settings(8, 0, 0), false},
                        {"stripes_24", Settings(24, 1, 0), true}};
  auto picture = Picture(13, 5, Stripes(13, 5));
  // When the variable is set, the copies are rewritten and then read again, so the comparison
  // holds for whatever the writer now produces.
  const bool update = std::getenv("W16_UPDATE_GOLDEN") != nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes file = Write(*picture, c.settings);
    // A relative path, so the test has to run in the folder that contains golden.
    const std::string path = std::string("golden/") + c.name + ".bmp";
    if (update) {
      std::ofstream out(path, std::ios::binary);
      out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
    std::ifstream in(path, std::ios::binary);
    // If the copy cannot be opened this is empty, and the comparison below fails.
    const Bytes golden{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(file, golden) << "run with W16_UPDATE_GOLDEN=1 to remake " << path;
    if (c.sameColours) {
      EXPECT_EQ(ReadBack(file), Stripes(13, 5));
    }
  }
}

// Seeded random pictures 1 to 40 pixels wide, drawn in colours of each
// depth's table, come back unchanged, plain and compressed.
TEST_F(BmpWriterTest, RandomPicturesComeBackThroughTheReaderAtEveryDepth) {
  // Written just for its colour tables. Pixels drawn from the table's own colours need no matching
  // to a nearest one, so exact equality can be asked for.
  auto probe = Picture(4, 1, kFourColours);
  std::vector<std::uint32_t> table8 = Table(Write(*probe, Settings(8, 1, 0)));
  std::vector<std::uint32_t> table4 = Table(Write(*probe, Settings(4, 1, 0)));
  const std::vector<std::uint32_t> table1 = {0x000000, 0xFFFFFF};
  // A fixed seed gives the same pictures on each run, so a failure can be repeated.
  std::mt19937 random(20261227);
  struct Depth {
    std::int16_t depth;
    const std::vector<std::uint32_t>* table;  // null: any colour
  };
  const Depth depths[] = {{1, &table1}, {4, &table4}, {8, &table8}, {24, nullptr}};
  // Widths from 1 to 40 go through the possible row paddings at each depth, and through odd and
  // even lengths of absolute runs.
  for (int width = 1; width <= 40; ++width) {
    for (const Depth& d : depths) {
      const int height = 1 + static_cast<int>(random() % 4);
      std::vector<std::uint32_t> colours;
      // Runs and single pixels, so that both kinds of code appear.
      while (colours.size() < static_cast<std::size_t>(width * height)) {
        const std::uint32_t c = d.table ? (*d.table)[random() % d.table->size()] : random() & 0xFFFFFF;
        // About one draw in three adds a run of 1 to 6 equal pixels, and the others add a single
        // one. Runs may cross the end of a row, where the encoder has to stop them.
        colours.insert(colours.end(), random() % 3 == 0 ? 1 + random() % 6 : 1, c);
      }
      // The last run may overshoot, so the list is cut to the exact number of pixels.
      colours.resize(static_cast<std::size_t>(width * height));
      auto picture = Picture(width, height, colours);
      for (std::int16_t compression : {0, 1}) {
        SCOPED_TRACE(::testing::Message() << "width " << width << " depth " << d.depth << " compression " << compression);
        const Bytes file = Write(*picture, Settings(d.depth, 1, compression));
        ASSERT_FALSE(file.empty());
        EXPECT_EQ(ReadBack(file), colours);
      }
    }
  }
}

Bytes ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Joins three bytes to a pixel and ignores a remainder of one or two bytes. A wrong number of
// pixels still shows when the lists are compared.
std::vector<std::uint32_t> FromRgb(const Bytes& rgb) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
    out.push_back(static_cast<std::uint32_t>(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]));
  return out;
}

// Other programs read the files to the same pixels: Pillow and ImageMagick,
// each asked for the RGB bytes of every pixel, top row first.
TEST_F(BmpWriterTest, PillowAndImageMagickReadTheSamePixels) {
  // The script takes the input path first and the output path second. It sits in single quotes for
  // the shell, so its own strings have to use double quotes.
  const std::string pillow =
      "/usr/bin/python3 -c 'import sys; from PIL import Image; "
      "open(sys.argv[2], \"wb\").write(Image.open(sys.argv[1]).convert(\"RGB\").tobytes())'";
  const std::string magick = "/usr/bin/convert";
  // Both tools are tried before any work, and the test is skipped unless both of them run.
  if (std::system("/usr/bin/python3 -c 'import PIL' 2>/dev/null") != 0 ||
      std::system((magick + " -version >/dev/null 2>&1").c_str()) != 0)
    GTEST_SKIP() << "python3-pil or imagemagick is not installed (scripts/deps.sh installs them)";
  auto probe = Picture(4, 1, kFourColours);
  const std::vector<std::uint32_t> table8 = Table(Write(*probe, Settings(8, 1, 0)));
  const std::vector<std::uint32_t> table4 = Table(Write(*probe, Settings(4, 1, 0)));
  const std::vector<std::uint32_t> table1 = {0x000000, 0xFFFFFF};
  testing::TempDirectory directory;
  std::mt19937 random(36);
  struct Depth {
    std::int16_t depth;
    const std::vector<std::uint32_t>* table;
  };
  for (const Depth& d : {Depth{1, &table1}, Depth{4, &table4}, Depth{8, &table8}, Depth{24, nullptr}}) {
    for (int width : {1, 2, 3, 7, 40}) {
      std::vector<std::uint32_t> colours;
      for (int i = 0; i < width * 3; ++i)
        colours.push_back(d.table ? (*d.table)[random() % d.table->size()] : random() & 0xFFFFFF);
      // Random pixels seldom repeat, so the first half of the top row is made one colour: 3 pixels
      // at width 7 and 20 at width 40.
      if (width > 3) std::fill(colours.begin(), colours.begin() + width / 2, colours[0]);  // a run
      auto picture = Picture(width, 3, colours);
      for (std::int16_t compression : {0, 1}) {
        SCOPED_TRACE(::testing::Message() << "width " << width << " depth " << d.depth << " compression " << compression);
        const std::string bmp = directory.PathOf("picture.bmp"), rgb = directory.PathOf("picture.rgb");
        const Bytes file = Write(*picture, Settings(d.depth, 1, compression));
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete on disk before the other programs open it.
        std::ofstream(bmp, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                  static_cast<std::streamsize>(file.size()));
        // The output path is used again for each picture and by both programs. Stopping on a
        // failed command keeps an older result from being compared.
        ASSERT_EQ(std::system((pillow + " " + bmp + " " + rgb).c_str()), 0);
        EXPECT_EQ(FromRgb(ReadWhole(rgb)), colours) << "Pillow";
        // The rgb: prefix asks for raw samples without a header, and the depth of 8 makes them one
        // byte each.
        ASSERT_EQ(std::system((magick + " " + bmp + " -depth 8 rgb:" + rgb).c_str()), 0);
        EXPECT_EQ(FromRgb(ReadWhole(rgb)), colours) << "ImageMagick";
      }
    }
  }
}

TEST_F(BmpWriterTest, FailuresAlertAndAnswerMinusOne) {
  auto picture = Picture(9, 3, Stripes(9, 3));
  struct Case {
    const char* what;
    std::int32_t budget;  // bytes the stream takes before it refuses
    ExportSettingsRecord settings;
    const char* alert;
  };
  // The budgets place the refusal. 20 bytes end inside the 54 of the headers. 54 + 40 passes the
  // first row of 28 bytes and stops the second. 1078 + 3 passes the headers and table and stops
  // within the first compressed row, which has an alert of its own.
  const Case cases[] = {
      {"the headers", 20, Settings(24, 1, 0), "Error in saving file \".\""},
      {"a plain row", 54 + 40, Settings(24, 1, 0), "Error in saving file \".\""},
      {"a compressed row", 1078 + 3, Settings(8, 1, 1), "An error occurred while compressing data.  Cannot write bitmap "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new stream for each case, so its budget starts full.
    test::FailingStream stream(c.budget);
    const std::size_t before = w16::testing::ShownMessageBoxes().size();
    w16::testing::AnswerMessageBox(w16::IDOK);
    std::int16_t result = 0;
    Write(*picture, c.settings, &result, &stream);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(AlertsSince(before), std::vector<std::string>{c.alert});
  }
  // Bounds taller than the bitmap: no rows to read.
  PortSetBounds(*picture, {0, 0, 9, 30});
  const std::size_t before = w16::testing::ShownMessageBoxes().size();
  w16::testing::AnswerMessageBox(w16::IDOK);
  std::int16_t result = 0;
  Write(*picture, Settings(24, 1, 0), &result);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(AlertsSince(before),
            std::vector<std::string>{"Cannot interrogate the driver for bitmap data.  Cannot write bitmap "});
}

TEST_F(BmpWriterTest, CompressionIsKeptOnlyForItsDepth) {
  struct Case {
    std::int16_t bits, mode, kept;
  };
  // RLE8 is mode 1 and stays at 8 bits, and RLE4 is mode 2 and stays at 4. The other pairs fall
  // back to 0, no compression, without an error.
  const Case cases[] = {{8, 1, 1}, {4, 2, 2}, {8, 2, 0}, {4, 1, 0}, {24, 1, 0}, {1, 2, 0}};
  for (const Case& c : cases) {
    BmpWriter writer;
    SetBmpBitsPerPixel(writer, c.bits);
    SetBmpCompression(writer, c.mode);
    EXPECT_EQ(GetBmpCompression(writer), c.kept) << c.bits << " " << c.mode;
  }
}

// A pane that fills its content in one colour and keeps the draw reason.
class FilledPane : public Pane {
 public:
  FilledPane() { Init(0); }
  // Fills the content in pure green and notes the reason, which shows how the pane was asked to
  // draw.
  void Draw(std::int16_t reason, std::int16_t, std::int16_t) override {
    lastReason = reason;
    SetForeColor({0, 0xFFFF, 0});
    PaintRect(content);
  }
  std::int16_t lastReason = 0;
};

TEST_F(BmpWriterTest, APaneDrawnIntoTheWriterIsWhatTheFileHolds) {
  // Starts white, so green in the file can only have come from the pane.
  auto picture = Picture(6, 2, std::vector<std::uint32_t>(12, 0xFFFFFF));
  PortSetKind(*picture, kPortPicture);
  auto* pane = new FilledPane();
  BmpWriter writer;
  Stream stream(kStreamWrite);
  InitImageWriter(writer, &stream, picture.get());
  // The pane draws into the picture the writer was given in InitImageWriter, so that call comes
  // first. The file is made later by Write.
  RenderPaneIntoWriter(writer, *pane);
  EXPECT_EQ(pane->lastReason, kDrawPicture);
  ASSERT_EQ(writer.Write(Settings(24, 1, 0)), 0);
  const std::string bytes = test::StreamBytes(stream);
  EXPECT_EQ(ReadBack(Bytes(bytes.begin(), bytes.end())), std::vector<std::uint32_t>(12, 0x00FF00));
  pane->Destroy();
  SetBackBuffer(nullptr);  // the picture was the back buffer while the pane drew
}

}  // namespace
}  // namespace qc
