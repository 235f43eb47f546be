/*
 * Checks a picture kept in plain memory at one byte a pixel: the size and row table it is given,
 * the colours it can hold, and the copying and scaling of rectangles between it and other ports.
 * MakeMemory creates an 8-bit port and Picture fills one from an array of colours with SetPixel,
 * so the copying tests can state source and result as colours and read them back with GetPixel.
 * Each test declares its ScreenSession first, so it is the last local to be destroyed, after the
 * ports. Several tests also check that lockCount is back at 0 after a copy.
 */
#include "framework/memory_offscreen.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/color_matching.h"
#include "framework/graphics_port.h"
#include "offscreen_fixture.h"
#include "w16/mempool.h"

namespace qc {
namespace {

using testing::ScreenSession;

// What a newly made memory port reads as, its bytes being 0, and also what a read outside the
// bounds gives.
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};

// A failed creation is reported with EXPECT, because gtest's ASSERT macros need a function that
// returns void. The caller then gets the port all the same.
std::unique_ptr<MemoryOffscreen> MakeMemory(const ScreenRect& rect) {
  auto port = std::make_unique<MemoryOffscreen>();
  EXPECT_EQ(MemoryOffscreenCreate(*port, rect, 8), 0);
  return port;
}

// A row of 5 pixels takes 8 bytes and one of 10 takes 12. An empty rectangle still gets one row of
// 4 bytes, though its bounds stay 0 by 0. The width field is this padded size too, so only bounds
// tells how many columns are pixels. The rectangles start at (2, 3) to show that the bounds are
// moved to the origin.
TEST(MemoryOffscreenCreate, RowsAreTheWidthRoundedUpToFour) {
  ScreenSession screen;
  struct Case {
    std::int16_t width, height;
    int rowBytes, rows;
  };
  const Case cases[] = {{5, 3, 8, 3}, {8, 2, 8, 2}, {1, 1, 4, 1}, {0, 0, 4, 1}, {10, 7, 12, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
    auto port = MakeMemory({2, 3, static_cast<std::int16_t>(2 + c.width), static_cast<std::int16_t>(3 + c.height)});
    EXPECT_EQ(port->rowBytes, c.rowBytes);
    EXPECT_EQ(port->GetRowBytes(), c.rowBytes);
    EXPECT_EQ(port->widthBytes, c.rowBytes);
    EXPECT_EQ(port->width, c.rowBytes);
    EXPECT_EQ(port->height, c.rows);
    EXPECT_EQ(port->bounds, (ScreenRect{0, 0, c.width, c.height}));
    EXPECT_EQ(port->depth, 8);
    EXPECT_EQ(port->GetDepth(), 8);
    EXPECT_EQ(port->bitsPerPixel, 8);
    EXPECT_EQ(port->planes, 1);
    EXPECT_EQ(port->GetBits(), port->pixelBlock);
    ASSERT_EQ(port->rowArray->ArrayCount(), c.rows);
    // Rows follow each other with no gaps.
    for (int y = 0; y < c.rows; ++y) EXPECT_EQ(port->LockRows()[y], port->pixelBlock + y * c.rowBytes);
  }
}

// Going from 2 rows to 40 needs a longer row table as well as more pixels. Writing the last column
// of each row would go astray if the table still had the old length. Going back to 3 must shorten
// the count again.
TEST(MemoryOffscreenCreate, RecreatedTallerItHasARowPointerForEveryRow) {
  ScreenSession screen;
  auto port = MakeMemory({0, 0, 6, 2});
  ASSERT_EQ(port->Recreate({0, 0, 6, 40}, 24, nullptr), 0);
  EXPECT_EQ(port->depth, 8);  // always 8
  ASSERT_EQ(port->rowArray->ArrayCount(), 40);
  for (std::int16_t y = 0; y < 40; ++y) port->SetPixel(5, y, {0, 0, 0});
  EXPECT_EQ(port->rowTable[39][5], kCubeBlack);
  ASSERT_EQ(port->Recreate({0, 0, 6, 3}, 8, nullptr), 0);
  EXPECT_EQ(port->rowArray->ArrayCount(), 3);
}

// The port already holds a 6 by 2 picture when its creation is repeated and fails. The old pixels
// must be gone as well, with both pointers null, and reading and writing must cope with that.
TEST(MemoryOffscreenCreate, WithoutMemoryItKeepsNoPixels) {
  ScreenSession screen;
  auto port = MakeMemory({0, 0, 6, 2});
  w16::HeapFailNthAllocation(1);
  EXPECT_EQ(MemoryOffscreenCreate(*port, {0, 0, 100, 100}, 8), -1);
  // Failures are switched off before the checks, so that no later allocation is affected.
  w16::HeapResetFailureInjection();
  EXPECT_EQ(port->pixelBlock, nullptr);
  EXPECT_EQ(port->rowTable, nullptr);
  EXPECT_EQ(port->GetPixel(0, 0), kWhite);
  port->SetPixel(0, 0, {0, 0, 0});  // nothing to write into
}

// A pixel is stored as an index into a colour cube, so a component reads back as the level it was
// rounded to. In the last case blue 0xD1 is 17 above level 0xC0 and 15 below 0xE0, so it becomes
// 0xE000.
TEST(MemoryOffscreenPixels, CubeColoursReadBackExactly) {
  ScreenSession screen;
  auto port = MakeMemory({0, 0, 4, 4});
  struct Case {
    RGBColor in, out;
  };
  const Case cases[] = {
      {{0xE000, 0x8000, 0x4000}, {0xE000, 0x8000, 0x4000}},
      {{0xE0E0, 0x8080, 0x4040}, {0xE000, 0x8000, 0x4000}},  // the high byte decides the level
      {{0xFFFF, 0xC000, 0x0000}, {0xFFFF, 0xC000, 0x0000}},
      {{0x1000, 0xF000, 0xD100}, {0x0000, 0xFFFF, 0xE000}},
  };
  for (const Case& c : cases) {
    port->SetPixel(1, 2, c.in);
    EXPECT_EQ(port->GetPixel(1, 2), c.out) << std::hex << c.in.red << " " << c.in.green << " " << c.in.blue;
    EXPECT_EQ(port->rowTable[2][1], NearestCubeIndex(c.in));
  }
}

TEST(MemoryOffscreenPixels, OutsideTheBoundsNothingIsWrittenAndWhiteIsRead) {
  ScreenSession screen;
  // Width 5 has rows of 8 bytes: columns 5 to 7 are padding, not pixels.
  auto port = MakeMemory({0, 0, 5, 2});
  // The point (7, 1) lies within the 8 bytes of its row but past the 5 columns, so a check against
  // the row's size would let it through.
  const ScreenPoint outside[] = {{-1, 0}, {0, -1}, {5, 0}, {0, 2}, {7, 1}, {32767, 32767}};
  for (const ScreenPoint p : outside) {
    port->SetPixel(p.x, p.y, {0, 0, 0});
    EXPECT_EQ(port->GetPixel(p.x, p.y), kWhite) << p.x << ", " << p.y;
  }
  // Goes over all 8 * 2 = 16 bytes, padding included, as GetPixel cannot see the padding.
  for (int i = 0; i < port->rowBytes * port->height; ++i) EXPECT_EQ(port->pixelBlock[i], 0) << i;
}

// With no device context to offer, locking must not make one current: it only counts, and
// CurrentDC stays what it was.
TEST(MemoryOffscreen, HasNoDCAndLocksOnlyItsMemory) {
  ScreenSession screen;
  auto port = MakeMemory({0, 0, 4, 4});
  ScreenRect bounds{};
  EXPECT_TRUE(w16::IsNull(port->GetPortDC(&bounds)));
  const w16::HDC current = CurrentDC();
  port->Lock();
  EXPECT_EQ(port->lockCount, 1);
  EXPECT_EQ(CurrentDC(), current);
  port->Unlock();
  EXPECT_EQ(port->lockCount, 0);
}

// A memory offscreen of the given cube colours, row by row.
template <std::size_t W, std::size_t H>
std::unique_ptr<MemoryOffscreen> Picture(const RGBColor (&pixels)[H][W]) {
  // The array's sizes give the port's, with the first index as the row, so a picture is written in
  // the test as it looks.
  auto port = MakeMemory({0, 0, static_cast<std::int16_t>(W), static_cast<std::int16_t>(H)});
  for (std::size_t y = 0; y < H; ++y)
    for (std::size_t x = 0; x < W; ++x)
      port->SetPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), pixels[y][x]);
  return port;
}

// The components of these four are all levels of the cube, so they survive SetPixel and GetPixel
// unchanged and can be compared exactly.
constexpr RGBColor kA{0xFFFF, 0x0000, 0x0000};
constexpr RGBColor kB{0x0000, 0xFFFF, 0x0000};
constexpr RGBColor kC{0x0000, 0x0000, 0xFFFF};
constexpr RGBColor kD{0xC000, 0x4000, 0x8000};

// Each source pixel becomes a block of 2 by 2: destination (3, 1) comes from source column 3 / 2 =
// 1, row 1 / 2 = 0, which is kB.
TEST(SoftCopyPortRect, EnlargingRepeatsSourcePixels) {
  ScreenSession screen;
  const RGBColor source[2][2] = {{kA, kB}, {kC, kD}};
  auto from = Picture(source);
  auto to = MakeMemory({0, 0, 4, 4});
  CopyPortRect(*from, *to, {0, 0, 2, 2}, {0, 0, 4, 4});
  for (std::int16_t y = 0; y < 4; ++y)
    for (std::int16_t x = 0; x < 4; ++x) EXPECT_EQ(to->GetPixel(x, y), source[y / 2][x / 2]) << x << ", " << y;
  EXPECT_EQ(from->lockCount, 0);
  EXPECT_EQ(to->lockCount, 0);
}

// Each destination pixel is the mean of four source pixels, taken for each component. At (1, 0)
// red is (0xC000 + 0x4000) / 2 = 0x8000, green (0 + 0x8000) / 2 = 0x4000 and blue 0x8000. The
// colours are picked so that the means are cube levels too; otherwise rounding would hide a wrong
// mean.
TEST(SoftCopyPortRect, ShrinkingGivesTheExactMeanOfEachCell) {
  ScreenSession screen;
  constexpr RGBColor k80{0x8000, 0x8000, 0x8000};
  constexpr RGBColor k00{0, 0, 0};
  constexpr RGBColor kC0{0xC000, 0x0000, 0x4000};
  constexpr RGBColor k40{0x4000, 0x8000, 0xC000};
  const RGBColor source[4][4] = {
      {k80, k00, kC0, kC0},
      {k80, k00, k40, k40},
      {kA, kA, kD, kD},
      {kA, kA, kD, kD},
  };
  auto from = Picture(source);
  auto to = MakeMemory({0, 0, 2, 2});
  CopyPortRect(*from, *to, {0, 0, 4, 4}, {0, 0, 2, 2});
  EXPECT_EQ(to->GetPixel(0, 0), (RGBColor{0x4000, 0x4000, 0x4000}));  // two columns' means
  EXPECT_EQ(to->GetPixel(1, 0), (RGBColor{0x8000, 0x4000, 0x8000}));  // two rows' means
  EXPECT_EQ(to->GetPixel(0, 1), kA);
  EXPECT_EQ(to->GetPixel(1, 1), kD);
}

// The four points looked at are the left, right, upper and lower neighbours of the copy, so a copy
// one pixel too large in some direction shows up.
TEST(SoftCopyPortRect, PlacesTheCopyAndLeavesTheRestAlone) {
  ScreenSession screen;
  const RGBColor source[1][3] = {{kA, kB, kC}};
  auto from = Picture(source);
  const RGBColor blank[3][5] = {{kD, kD, kD, kD, kD}, {kD, kD, kD, kD, kD}, {kD, kD, kD, kD, kD}};
  auto to = Picture(blank);
  // Source columns 1 and 2 into destination (2, 1) to (4, 2).
  CopyPortRect(*from, *to, {1, 0, 3, 1}, {2, 1, 4, 2});
  EXPECT_EQ(to->GetPixel(2, 1), kB);
  EXPECT_EQ(to->GetPixel(3, 1), kC);
  for (const ScreenPoint p : {ScreenPoint{1, 1}, ScreenPoint{4, 1}, ScreenPoint{2, 0}, ScreenPoint{2, 2}})
    EXPECT_EQ(to->GetPixel(p.x, p.y), kD) << p.x << ", " << p.y;
}

TEST(SoftCopyPortRect, RectanglesBeyondTheBoundsReadWhiteAndWriteNothingOutside) {
  ScreenSession screen;
  const RGBColor source[2][2] = {{kA, kA}, {kA, kA}};
  auto from = Picture(source);
  auto to = MakeMemory({0, 0, 3, 3});
  // The source rectangle runs one pixel past the right edge; the destination
  // one past every edge.
  CopyPortRect(*from, *to, {1, 0, 3, 2}, {-1, -1, 4, 4});
  // The two source columns are spread over five destination columns, from -1 to 3. Column 0 is the
  // second of them and falls in the left half, source column 1, which is kA. Column 2 is the
  // fourth and falls in the right half, source column 2, which is past the edge and reads white.
  EXPECT_EQ(to->GetPixel(0, 0), kA);
  EXPECT_EQ(to->GetPixel(2, 2), kWhite);
  // Empty rectangles copy nothing.
  auto untouched = MakeMemory({0, 0, 3, 3});
  CopyPortRect(*from, *untouched, {0, 0, 0, 2}, {0, 0, 3, 3});
  CopyPortRect(*from, *untouched, {0, 0, 2, 2}, {0, 0, 3, -3});
  EXPECT_EQ(untouched->GetPixel(0, 0), kWhite);
}

// Copies there and back. Note that CopyPortRectFrom takes the destination first, while
// CopyPortRect takes the source first.
TEST(SoftCopyPortRect, BetweenABitmapPortAndAMemoryOffscreen) {
  ScreenSession screen;
  auto bitmap = std::make_unique<Q_Offscreen>();
  ASSERT_EQ(OffscreenCreate(*bitmap, {0, 0, 4, 2}, kDepthFromPort, &kWhite, nullptr), 0);
  bitmap->SetPixel(1, 0, kB);
  bitmap->SetPixel(3, 1, kD);
  auto memory = MakeMemory({0, 0, 4, 2});
  CopyPortRect(*bitmap, *memory, {0, 0, 4, 2}, {0, 0, 4, 2});
  EXPECT_EQ(memory->GetPixel(1, 0), kB);
  EXPECT_EQ(memory->GetPixel(3, 1), kD);
  EXPECT_EQ(memory->GetPixel(0, 0), kWhite);

  auto back = std::make_unique<Q_Offscreen>();
  ASSERT_EQ(OffscreenCreate(*back, {0, 0, 4, 2}, kDepthFromPort, &kA, nullptr), 0);
  CopyPortRectFrom(*back, *memory, {0, 0, 4, 2}, {0, 0, 4, 2});
  EXPECT_EQ(back->GetPixel(1, 0), kB);
  // The bitmap port gives back the high byte in both halves of a component, so the level 0xC000
  // reads as 0xC0C0 here and not as it does in a memory port.
  EXPECT_EQ(back->GetPixel(3, 1), (RGBColor{0xC0C0, 0x4040, 0x8080}));
  EXPECT_EQ(back->lockCount, 0);
}

// The memory port needs no creation of its own before the copy. The source was made at (10, 10) to
// (15, 13), yet its pixels are addressed from 0, and the copy's bounds start at 0 too.
TEST(CopyToMemoryOffscreen, TakesTheSourcesBoundsAndEveryPixel) {
  ScreenSession screen;
  auto bitmap = std::make_unique<Q_Offscreen>();
  ASSERT_EQ(OffscreenCreate(*bitmap, {10, 10, 15, 13}, kDepthFromPort, &kC, nullptr), 0);
  bitmap->SetPixel(4, 2, kA);
  MemoryOffscreen memory;
  ASSERT_EQ(CopyToMemoryOffscreen(memory, *bitmap), 0);
  EXPECT_EQ(memory.bounds, (ScreenRect{0, 0, 5, 3}));
  EXPECT_EQ(memory.rowBytes, 8);
  EXPECT_EQ(memory.GetPixel(4, 2), kA);
  EXPECT_EQ(memory.GetPixel(0, 0), kC);
  EXPECT_EQ(bitmap->lockCount, 0);
  EXPECT_EQ(memory.lockCount, 0);
}

}  // namespace
}  // namespace qc
