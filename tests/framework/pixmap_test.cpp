/*
 * Checks the byte format of stored pixel maps and the way TransferPixmap moves them in both
 * directions, the stream's mode deciding which. Most tests draw a few marker pixels into an
 * offscreen, write it to bytes, compare those at computed offsets, then read them into a fresh
 * offscreen and compare pixels or a second writing. Others assemble streams by hand from a header
 * and tagged chunks, to try unusual orders, row lengths and malformed input. A last test covers
 * picture files, of which only the 512-byte header is handled. The tests open a ScreenSession
 * before they make any offscreen.
 */
#include "framework/pixmap.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/color_matching.h"
#include "framework/memory_offscreen.h"
#include "offscreen_fixture.h"
#include "stream_bytes.h"

namespace qc {
namespace {

using testing::Bytes;
using testing::ReaderOf;
using testing::ScreenSession;
using testing::StreamBytes;

constexpr RGBColor kRed{0xFFFF, 0, 0};
constexpr RGBColor kBlue{0, 0, 0xFFFF};
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};

// Starts out white, so that pixels a test leaves alone have a known colour. A failed creation is
// recorded but does not stop the test, and the port is returned all the same.
std::unique_ptr<Q_Offscreen> MakePort(const ScreenRect& rect, std::int16_t depth) {
  auto port = std::make_unique<Q_Offscreen>();
  EXPECT_EQ(OffscreenCreate(*port, rect, depth, &kWhite, nullptr), 0);
  return port;
}

// With a table handed in, the written map has no "CMAP" chunk, so the offsets in Layout hold only
// for the default of no table.
Bytes Write(Q_Offscreen& port, const DynamicArray* table = nullptr) {
  Stream stream(kStreamWrite);
  EXPECT_EQ(TransferPixmap(port, stream, table, 0), 0);
  return StreamBytes(stream);
}

// Reads four bytes, highest first: 00 00 20 80 gives 0x2080. The first byte is widened to unsigned
// before its shift, since a value of 0x80 or more shifted by 24 would not fit a signed int. The
// caller must make sure that at + 3 is inside the bytes.
std::uint32_t Long(const Bytes& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
}

// Offsets of a written map: the header, "CMAP" and its entries, then "DATA".
struct Layout {
  std::size_t colorMap = 16;
  std::size_t colorBytes;
  // Each 8 is a chunk's tag and length, four bytes apiece. With 256 entries of 4 bytes the pixels
  // begin at 16 + 8 + 1024 + 8 = 1056; with an empty table, at 32.
  std::size_t data() const { return colorMap + 8 + colorBytes + 8; }
};

// Builds the 16 header bytes, highest byte first: three 16-bit fields, two zero bytes, then two
// 32-bit sizes. Nothing is checked, so tests can describe impossible maps; rows of 0xFFFF, for
// instance, stand for -1.
Bytes Header(int width, int rows, int depth, std::uint32_t rowBytes, std::uint32_t dataSize) {
  Bytes b = {static_cast<unsigned char>(width >> 8), static_cast<unsigned char>(width), static_cast<unsigned char>(rows >> 8),
             static_cast<unsigned char>(rows), static_cast<unsigned char>(depth >> 8), static_cast<unsigned char>(depth),
             0, 0};
  for (std::uint32_t v : {rowBytes, dataSize})
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<unsigned char>(v >> shift));
  return b;
}

Bytes Chunk(const char* tag, const Bytes& body) {
  Bytes out(tag, tag + 4);
  const auto n = static_cast<std::uint32_t>(body.size());
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(n >> shift));
  out.insert(out.end(), body.begin(), body.end());
  // An odd body gets one byte of padding that the length leaves out: three bytes of body take 4 +
  // 4 + 3 + 1 = 12 bytes, with a length of 3.
  if (n & 1) out.push_back(0);
  return out;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(Pixmap, AnEightBitOffscreenWritesItsWholeBitmapRows) {
  ScreenSession screen;
  auto port = MakePort({0, 0, 100, 50}, 8);
  port->SetPixel(0, 0, kRed);
  port->SetPixel(99, 49, kBlue);
  const Bytes bytes = Write(*port);
  // Width 0x64 = 100, 0x32 = 50 rows, depth 8. The row is 100 + 8 pixels rounded up to a multiple
  // of 32, so 0x80 = 128 bytes, and the data 50 * 128 = 6400 = 0x1900.
  const Bytes header = {0x00, 0x64, 0x00, 0x32, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x19, 0x00};
  ASSERT_GE(bytes.size(), 16u + 8 + 1024 + 8 + 6400);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 16), header);
  EXPECT_EQ(Bytes(bytes.begin() + 16, bytes.begin() + 24), (Bytes{'C', 'M', 'A', 'P', 0, 0, 4, 0}));
  const Layout layout{16, 1024};
  EXPECT_EQ(Bytes(bytes.begin() + layout.data() - 8, bytes.begin() + layout.data()),
            (Bytes{'D', 'A', 'T', 'A', 0, 0, 0x19, 0}));
  EXPECT_EQ(bytes.size(), layout.data() + 6400);
  // Top row first: the red pixel opens the data, the blue one is in the last row.
  const auto entry = [&](std::size_t index) {
    // The entries start at 24, after the header and the chunk's tag and length. Each has an unused
    // byte here, then the high bytes of red, green and blue, so 0xFFFF comes back as 0xFF00.
    const std::size_t at = 24 + 4 * index;
    return RGBColor{static_cast<std::uint16_t>(bytes[at + 1] << 8), static_cast<std::uint16_t>(bytes[at + 2] << 8),
                    static_cast<std::uint16_t>(bytes[at + 3] << 8)};
  };
  EXPECT_EQ(entry(bytes[layout.data()]), (RGBColor{0xFF00, 0, 0}));
  EXPECT_EQ(entry(bytes[layout.data() + 49 * 128 + 99]), (RGBColor{0, 0, 0xFF00}));
  EXPECT_EQ(entry(bytes[layout.data() + 1]), (RGBColor{0xFF00, 0xFF00, 0xFF00}));

  // Read into another offscreen and written again: the same bytes.
  Q_Offscreen copy;
  auto reader = ReaderOf(bytes);
  ASSERT_EQ(TransferPixmap(copy, *reader, nullptr, 0), 0);
  EXPECT_EQ(copy.bounds, (ScreenRect{0, 0, 100, 50}));
  EXPECT_EQ(copy.depth, 8);
  EXPECT_EQ(Write(copy), bytes);
}

TEST(Pixmap, BandsKeepTheRowsInOrder) {
  ScreenSession screen;
  // 608 bytes a row: two bands of 100 rows.
  auto port = MakePort({0, 0, 600, 200}, 8);
  // The marked rows are the first and last of each band, so swapped, repeated or shifted bands
  // would put a colour in the wrong row.
  for (std::int16_t y : {0, 99, 100, 199}) port->SetPixel(5, y, y < 100 ? kRed : kBlue);
  const Bytes bytes = Write(*port);
  const Layout layout{16, 1024};
  const std::size_t rowBytes = Long(bytes, 8);
  ASSERT_EQ(rowBytes, 608u);
  // The indices are taken from the written data, so the test does not depend on where the colour
  // table holds red and blue.
  const unsigned char red = bytes[layout.data() + 5];
  const unsigned char blue = bytes[layout.data() + 199 * rowBytes + 5];
  EXPECT_NE(red, blue);
  for (std::size_t y : {0, 99}) EXPECT_EQ(bytes[layout.data() + y * rowBytes + 5], red) << y;
  for (std::size_t y : {100, 199}) EXPECT_EQ(bytes[layout.data() + y * rowBytes + 5], blue) << y;
  // Row 50 was never marked; this shows that the red matches above are not just the background.
  EXPECT_NE(bytes[layout.data() + 50 * rowBytes + 5], red);

  Q_Offscreen copy;
  auto reader = ReaderOf(bytes);
  ASSERT_EQ(TransferPixmap(copy, *reader, nullptr, 0), 0);
  copy.Lock();
  for (std::int16_t y : {0, 99}) EXPECT_EQ(copy.GetPixel(5, y), port->GetPixel(5, y)) << y;
  for (std::int16_t y : {100, 199}) EXPECT_EQ(copy.GetPixel(5, y), port->GetPixel(5, y)) << y;
  copy.Unlock();
  EXPECT_EQ(Write(copy), bytes);
}

TEST(Pixmap, DeepPixelsHaveAnEmptyColourTable) {
  ScreenSession screen;
  auto port = MakePort({0, 0, 20, 3}, 24);
  port->SetPixel(1, 2, kRed);
  const Bytes bytes = Write(*port);
  EXPECT_EQ(Long(bytes, 8), 32u * 3);  // 20 + 8 rounded up to 32 pixels of 3 bytes
  // The chunk is still written, with a length of 0, so the pixels begin at 16 + 8 + 8 = 32. The
  // red pixel at (1, 2) lies two rows of 96 bytes and one pixel of 3 bytes further on.
  EXPECT_EQ(Bytes(bytes.begin() + 16, bytes.begin() + 24), (Bytes{'C', 'M', 'A', 'P', 0, 0, 0, 0}));
  // Blue, green, red.
  EXPECT_EQ(Bytes(bytes.begin() + 32 + 2 * 96 + 3, bytes.begin() + 32 + 2 * 96 + 6), (Bytes{0, 0, 0xFF}));
  Q_Offscreen copy;
  auto reader = ReaderOf(bytes);
  ASSERT_EQ(TransferPixmap(copy, *reader, nullptr, 0), 0);
  copy.Lock();
  EXPECT_EQ(copy.GetPixel(1, 2), port->GetPixel(1, 2));
  EXPECT_EQ(copy.GetPixel(0, 0), port->GetPixel(0, 0));
  copy.Unlock();
  EXPECT_EQ(Write(copy), bytes);
}

TEST(Pixmap, RowBytesOfWideDeepMapsNeedMoreThanSixteenBits) {
  ScreenSession screen;
  auto port = MakePort({0, 0, 2048, 2}, 32);
  const Bytes bytes = Write(*port);
  // 2048 + 8 rounds up to 2080 pixels, and 2080 * 4 = 8320 = 0x2080 bytes a row.
  EXPECT_EQ(Bytes(bytes.begin() + 8, bytes.begin() + 12), (Bytes{0x00, 0x00, 0x20, 0x80}));
  EXPECT_EQ(Long(bytes, 12), 2u * 0x2080);
}

TEST(Pixmap, ChunksInAnyOrderAndATableHandedIn) {
  ScreenSession screen;
  auto port = MakePort({0, 0, 4, 2}, 8);
  const Bytes bytes = Write(*port);
  const Bytes header(bytes.begin(), bytes.begin() + 16);
  const Bytes colorMap(bytes.begin() + 16, bytes.begin() + 16 + 8 + 1024);
  const Bytes data(bytes.begin() + 16 + 8 + 1024, bytes.end());
  // Pixels before any colour table: nothing to read them with.
  {
    Q_Offscreen copy;
    auto reader = ReaderOf(Join({header, data, colorMap}));
    EXPECT_EQ(TransferPixmap(copy, *reader, nullptr, 0), -1);
  }
  // Other chunks between the two are passed by.
  {
    Q_Offscreen copy;
    // The odd length of the extra chunk matters: a reader that skipped three bytes without the
    // padding would miss the tag of the data that follows.
    auto reader = ReaderOf(Join({header, colorMap, Chunk("JUNK", {1, 2, 3}), data}));
    ASSERT_EQ(TransferPixmap(copy, *reader, nullptr, 0), 0);
    EXPECT_EQ(copy.bounds, (ScreenRect{0, 0, 4, 2}));
  }
  // A table handed in stands in for the missing one.
  {
    DynamicArray table(0, sizeof(RGBColor), kColorArrayGrowBy);
    // All 256 entries are white, so whichever index the blank port stored, the copy must show
    // white, as the port does.
    for (int i = 0; i < 256; ++i) EXPECT_GE(table.ArrayAppend(&kWhite), 0);
    Q_Offscreen copy;
    auto reader = ReaderOf(Join({header, data}));
    ASSERT_EQ(TransferPixmap(copy, *reader, &table, 0), 0);
    copy.Lock();
    EXPECT_EQ(copy.GetPixel(0, 0), port->GetPixel(0, 0));
    copy.Unlock();
    // And it leaves the written colour table out.
    Stream stream(kStreamWrite);
    ASSERT_EQ(TransferPixmap(*port, stream, &table, 0), 0);
    EXPECT_EQ(StreamBytes(stream), Join({header, data}));
  }
}

TEST(Pixmap, HeadersThatDescribeNoMapAreRefusedUntouched) {
  ScreenSession screen;
  const Bytes colorMap = Chunk("CMAP", {});
  struct Case {
    const char* name;
    Bytes bytes;
  };
  // The sizes are inconsistent on purpose. Two rows of 128 bytes need 256 bytes, not 8; 400 rows
  // of 1664 need 665600, not 16; and a table of 40 bytes holds only ten entries.
  const Case cases[] = {
      {"depth 7", Join({Header(4, 2, 7, 4, 8), colorMap, Chunk("DATA", Bytes(8))})},
      {"depth 0", Join({Header(4, 2, 0, 4, 8), colorMap, Chunk("DATA", Bytes(8))})},
      {"no width", Join({Header(0, 2, 32, 4, 8), colorMap, Chunk("DATA", Bytes(8))})},
      {"negative rows", Join({Header(4, 0xFFFF, 32, 4, 8), colorMap, Chunk("DATA", Bytes(8))})},
      {"no row bytes", Join({Header(4, 2, 32, 0, 0), colorMap, Chunk("DATA", Bytes(8))})},
      {"data size not rows times row bytes", Join({Header(4, 2, 32, 128, 8), colorMap, Chunk("DATA", Bytes(8))})},
      {"wider than a bitmap can be", Join({Header(32767, 1, 32, 4, 4), colorMap, Chunk("DATA", Bytes(4))})},
      {"fewer data bytes than the header says", Join({Header(400, 400, 32, 1664, 1664 * 400), colorMap,
                                                       Chunk("DATA", Bytes(16))})},
      {"a colour table cut short", Join({Header(4, 2, 8, 32, 64), Chunk("CMAP", Bytes(40)), Chunk("DATA", Bytes(64))})},
      {"header cut short", Bytes{0, 4, 0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new port for each case, with bounds that none of the headers describe, so that a partial
    // change by a refused read is noticed.
    auto port = MakePort({0, 0, 6, 6}, 32);
    auto reader = ReaderOf(c.bytes);
    EXPECT_NE(TransferPixmap(*port, *reader, nullptr, 0), 0);
    EXPECT_EQ(port->bounds, (ScreenRect{0, 0, 6, 6}));
  }
}

TEST(Pixmap, StoredRowsShorterOrLongerThanTheBitmapsRows) {
  ScreenSession screen;
  // Two rows of a 4-pixel 32-bit map: the bitmap's rows are 32 pixels (128
  // bytes). Stored rows of 8 bytes leave the rest 0; of 200 bytes are cut.
  for (std::uint32_t rowBytes : {8u, 200u}) {
    SCOPED_TRACE(rowBytes);
    // Row 1 starts at rowBytes in the stored data, not at 128, so its red pixel is found only if
    // the reader steps by the stored length. From rows of 200 bytes the last 72 are dropped.
    Bytes data(2 * rowBytes, 0);
    data[0] = 0xFF;             // row 0, pixel 0: blue
    data[rowBytes + 2] = 0xFF;  // row 1, pixel 0: red
    Q_Offscreen copy;
    auto reader = ReaderOf(Join({Header(4, 2, 32, rowBytes, 2 * rowBytes), Chunk("CMAP", {}), Chunk("DATA", data)}));
    ASSERT_EQ(TransferPixmap(copy, *reader, nullptr, 0), 0);
    copy.Lock();
    EXPECT_EQ(copy.GetPixel(0, 0), (RGBColor{0, 0, 0xFFFF}));
    EXPECT_EQ(copy.GetPixel(0, 1), (RGBColor{0xFFFF, 0, 0}));
    EXPECT_EQ(copy.GetPixel(1, 0), (RGBColor{0, 0, 0}));
    copy.Unlock();
  }
}

TEST(Pixmap, AMemoryOffscreenWritesCubeColoursAndIndices) {
  ScreenSession screen;
  BuildColorCube();
  MemoryOffscreen port;
  ASSERT_EQ(MemoryOffscreenCreate(port, {0, 0, 10, 3}, 8), 0);
  port.rowTable[0][0] = 215;
  port.rowTable[2][9] = 42;
  const Bytes bytes = Write(port);
  // Rows here are rounded up to 4 bytes only: 10 pixels take 12 bytes, and three rows 36. The
  // index set at row 2, column 9 is therefore at 2 * 12 + 9 = 33 in the data.
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 16), Header(10, 3, 8, 12, 36));
  const Layout layout{16, 1024};
  EXPECT_EQ(Bytes(bytes.begin() + 24, bytes.begin() + 28), (Bytes{0, 0xFF, 0xFF, 0xFF}));  // white
  EXPECT_EQ(Bytes(bytes.begin() + 24 + 4 * 215, bytes.begin() + 24 + 4 * 216), (Bytes{0, 0, 0, 0}));
  EXPECT_EQ(Bytes(bytes.begin() + 24 + 4 * 1, bytes.begin() + 24 + 4 * 2), (Bytes{0, 0xFF, 0xFF, 0xE0}));
  ASSERT_EQ(bytes.size(), layout.data() + 36);
  EXPECT_EQ(bytes[layout.data()], 215);
  EXPECT_EQ(bytes[layout.data() + 2 * 12 + 9], 42);
  // Nothing reads a map into a memory offscreen.
  auto reader = ReaderOf(bytes);
  EXPECT_EQ(TransferPixmap(port, *reader, nullptr, 0), -1);
}

TEST(PictFiles, OnlyTheZeroHeaderIsWrittenAndRead) {
  ScreenSession screen;
  Q_Offscreen picture;
  Stream stream(kStreamWrite);
  ASSERT_EQ(TransferPictFile(picture, stream), 0);
  EXPECT_EQ(StreamBytes(stream), Bytes(512, 0));

  Bytes file(512, 0);
  file.insert(file.end(), {1, 2, 3, 4});
  auto reader = ReaderOf(file);
  ASSERT_EQ(TransferPictFile(picture, *reader), 0);
  // The four bytes after the header are left unread.
  EXPECT_EQ(reader->StreamPosition(), 512);
  // No decoder: the picture comes out empty and the offscreen stays.
  auto port = MakePort({0, 0, 5, 5}, 8);
  auto again = ReaderOf(file);
  // The whole header is there, yet the result is -1; the stream of 100 bytes below ends inside the
  // header and gives the short-read code instead.
  EXPECT_EQ(ReadPictFile(*port, *again, 8), -1);
  EXPECT_EQ(port->bounds, (ScreenRect{0, 0, 5, 5}));
  auto cut = ReaderOf(Bytes(100, 0));
  EXPECT_EQ(ReadPictFile(*port, *cut, 8), kStreamShortRead);
}

}  // namespace
}  // namespace qc
