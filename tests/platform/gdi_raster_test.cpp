// Pixel layouts, device capabilities, the binary and ternary raster
// operations, and the line rule.
#include <algorithm>
#include <cstdint>
#include <string>
#include <cstring>
#include <vector>

#include "gdi_test_util.h"

namespace w16::testing {
namespace {

// Checks drawing at the level of stored bytes and reported device values. Tests open a Session for
// a screen format, draw through a MemoryCanvas, then compare raw bitmap memory or the pixels read
// back as colours. Bits returns the address of the bitmap's own memory, so a test can plant
// operands with memset and inspect results without any colour conversion. The Session has to exist
// before a canvas is made, and as the earlier local it also outlives it. The canvas puts back only
// its bitmap, so tests that select a pen or brush of their own return a stock one before deleting
// it.
std::uint8_t* Bits(HBITMAP b, BITMAP* out = nullptr) {
  BITMAP bm{};
  GetObject(b, sizeof bm, &bm);
  if (out) *out = bm;
  return static_cast<std::uint8_t*>(bm.bmBits);
}

TEST(GdiRasterTest, DeviceCapsOfEveryScreenFormat) {
  struct Case {
    ScreenFormat format;
    // NUMCOLORS is 16 for both 4-bit layouts, 20 on the palette format although a pixel there can
    // hold 256 values, and -1 above 8 bits. The depth is planes times bits, so Planar4 is 4 x 1
    // and Packed4 is 1 x 4.
    int planes, bits, colours, sizePalette;
    bool palette;
  } cases[] = {
      {ScreenFormat::Planar4, 4, 1, 16, 0, false}, {ScreenFormat::Packed4, 1, 4, 16, 0, false},
      {ScreenFormat::Index8, 1, 8, 20, 256, true}, {ScreenFormat::Rgb565, 1, 16, -1, 0, false},
      {ScreenFormat::Rgb555, 1, 16, -1, 0, false}, {ScreenFormat::Rgb24, 1, 24, -1, 0, false},
      {ScreenFormat::Rgb32, 1, 32, -1, 0, false},
  };
  for (const Case& c : cases) {
    SessionOptions options = WithFormat(c.format);
    // This size differs from the 640 x 480 that a too small request is raised to, so HORZRES and
    // VERTRES prove that the options were used.
    options.width = 800;
    options.height = 600;
    Session session(options);
    HDC screen = GetDC(HWND{});
    HDC memory = CreateCompatibleDC(screen);
    for (HDC dc : {screen, memory}) {  // memory DCs answer for their device
      EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASDISPLAY);
      EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 800);
      EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 600);
      EXPECT_EQ(GetDeviceCaps(dc, PLANES), c.planes);
      EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), c.bits);
      EXPECT_EQ(GetDeviceCaps(dc, NUMCOLORS), c.colours);
      EXPECT_EQ(GetDeviceCaps(dc, SIZEPALETTE), c.sizePalette);
      EXPECT_EQ(GetDeviceCaps(dc, NUMRESERVED), c.palette ? 20 : 0);
      EXPECT_EQ(GetDeviceCaps(dc, COLORRES), c.palette ? 24 : 0);
      int caps = GetDeviceCaps(dc, RASTERCAPS);
      EXPECT_EQ((caps & RC_PALETTE) != 0, c.palette);
      EXPECT_NE(caps & RC_BITBLT, 0);
      EXPECT_NE(caps & RC_STRETCHBLT, 0);
      // An index that names no capability answers 0 instead of failing.
      EXPECT_EQ(GetDeviceCaps(dc, 9999), 0);
    }
    DeleteDC(memory);
    ReleaseDC(HWND{}, screen);
  }
}

TEST(GdiRasterTest, BitBltCapabilityCanBeHidden) {
  SessionOptions options;
  options.reportBitBlt = false;
  Session session(options);
  HDC screen = GetDC(HWND{});
  EXPECT_EQ(GetDeviceCaps(screen, RASTERCAPS) & RC_BITBLT, 0);
  ReleaseDC(HWND{}, screen);
}

TEST(GdiRasterTest, ScreenSizeHasAMinimum) {
  SessionOptions options;
  // Both sides are below the minimum, and each is raised to its own limit: 20 becomes 640 and 10
  // becomes 480.
  options.width = 20;
  options.height = 10;
  Session session(options);
  HDC screen = GetDC(HWND{});
  EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 640);
  EXPECT_EQ(GetDeviceCaps(screen, VERTRES), 480);
  ReleaseDC(HWND{}, screen);
}

// SetPixel at (1, 0) on white: the bytes in memory and what GetPixel reads.
TEST(GdiRasterTest, PixelLayoutOfEveryFormat) {
  struct Case {
    ScreenFormat format;
    COLORREF colour;
    std::vector<int> offsets;  // byte offsets in the bitmap memory
    // The 16-bit values are stored low byte first. In Rgb565 the fields are 0x12 >> 3 = 2, 0x34 >>
    // 2 = 13 and 0x56 >> 3 = 10, packed as 0x1000 + 0x1A0 + 0x0A = 0x11AA. In Index8 the untouched
    // white pixel is 255 and red is 249; in Packed4 the left pixel is the high half of the byte,
    // so white 15 then red 9 gives 0xF9.
    std::vector<std::uint8_t> bytes;
    // Bits lost in storing are refilled from the top bits of the same field: blue 10 comes back as
    // 10 * 8 + 10 / 4 = 0x52, and green in Rgb555, stored as 6, as 48 + 1 = 0x31.
    COLORREF readBack;
  } cases[] = {
      {ScreenFormat::Rgb32, RGB(0x12, 0x34, 0x56), {4, 5, 6, 7}, {0x56, 0x34, 0x12, 0}, RGB(0x12, 0x34, 0x56)},
      {ScreenFormat::Rgb24, RGB(0x12, 0x34, 0x56), {3, 4, 5}, {0x56, 0x34, 0x12}, RGB(0x12, 0x34, 0x56)},
      {ScreenFormat::Rgb565, RGB(0x12, 0x34, 0x56), {2, 3}, {0xAA, 0x11}, RGB(0x10, 0x34, 0x52)},
      {ScreenFormat::Rgb555, RGB(0x12, 0x34, 0x56), {2, 3}, {0xCA, 0x08}, RGB(0x10, 0x31, 0x52)},
      {ScreenFormat::Index8, RGB(255, 0, 0), {0, 1}, {255, 249}, RGB(255, 0, 0)},
      {ScreenFormat::Packed4, RGB(255, 0, 0), {0}, {0xF9}, RGB(255, 0, 0)},
      // Red is VGA 9 = 1001b: planes 0 and 3 keep the bit, 1 and 2 lose it
      // (plane rows 8 bytes apart; the four white pixels are the high bits).
      {ScreenFormat::Planar4, RGB(255, 0, 0), {0, 8, 16, 24}, {0xF0, 0xB0, 0xB0, 0xF0}, RGB(255, 0, 0)},
  };
  for (const Case& c : cases) {
    Session session(WithFormat(c.format));
    MemoryCanvas canvas(4, 2);
    // SetPixel returns the colour the format could hold, not the one asked for, so it must agree
    // with GetPixel.
    COLORREF set = SetPixel(canvas.dc(), 1, 0, c.colour);
    EXPECT_EQ(set, c.readBack);
    EXPECT_EQ(GetPixel(canvas.dc(), 1, 0), c.readBack);
    const std::uint8_t* bits = Bits(canvas.bitmap());
    for (std::size_t i = 0; i < c.offsets.size(); ++i)
      EXPECT_EQ(bits[c.offsets[i]], c.bytes[i]) << "format " << static_cast<int>(c.format) << " byte " << c.offsets[i];
  }
}

TEST(GdiRasterTest, PixelsOutsideTheClipAreRefused) {
  Session session;
  MemoryCanvas canvas(8, 8);
  // Bounds are half open: on an 8 pixel wide bitmap x = 7 is the last column and 8 is already
  // refused.
  EXPECT_EQ(SetPixel(canvas.dc(), 8, 0, 0), CLR_INVALID);
  EXPECT_EQ(SetPixel(canvas.dc(), -1, 0, 0), CLR_INVALID);
  EXPECT_EQ(GetPixel(canvas.dc(), 0, 8), CLR_INVALID);
  // The clip now holds columns and rows 2 and 3 only. It limits reading as well as writing, which
  // is why GetPixel at x = 4 fails although the bitmap has that pixel.
  IntersectClipRect(canvas.dc(), 2, 2, 4, 4);
  EXPECT_EQ(SetPixel(canvas.dc(), 1, 2, 0), CLR_INVALID);
  EXPECT_EQ(SetPixel(canvas.dc(), 2, 2, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(canvas.dc(), 4, 3), CLR_INVALID);
}

// With pen 1100b over destination 1010b every bit position meets one of the
// four (pen, destination) combinations, so the result is the mix's truth
// table itself: code - 1.
TEST(GdiRasterTest, AllSixteenMixes) {
  Session session(WithFormat(ScreenFormat::Packed4));
  MemoryCanvas canvas(4, 1);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));  // VGA 12
  SelectObject(canvas.dc(), pen);
  // The codes run from 1 to 16 without a gap, so the loop meets each mix once.
  for (int rop2 = R2_BLACK; rop2 <= R2_WHITE; ++rop2) {
    // The previous mix overwrote the pixel, so the destination operand is set again on each pass.
    SetPixel(canvas.dc(), 0, 0, RGB(0, 255, 0));  // VGA 10
    SetROP2(canvas.dc(), rop2);
    MoveToEx(canvas.dc(), 0, 0, nullptr);
    // The end point is left out, so this line draws exactly the pixel at (0, 0).
    LineTo(canvas.dc(), 1, 0);
    // At gives the stored pixel value, not a colour. For example R2_XORPEN is 7, and 1100b XOR
    // 1010b is 0110b = 6.
    EXPECT_EQ(canvas.Read().At(0, 0), static_cast<std::uint32_t>(rop2 - 1)) << "R2 code " << rop2;
  }
  SelectObject(canvas.dc(), StockPen(BLACK_PEN));
  DeleteObject(pen);
}

// Likewise pattern 0xF0, source 0xCC and destination 0xAA give every
// ternary operation's code byte, on 8-bit pixel values.
TEST(GdiRasterTest, AllTernaryOperations) {
  Session session(WithFormat(ScreenFormat::Index8));
  MemoryCanvas dst(4, 1), src(4, 1), pattern(8, 8);
  // At one byte per pixel the 8 x 8 pattern is 64 contiguous bytes. They are filled before the
  // brush is made, so the test does not depend on whether the brush copies the bits.
  std::memset(Bits(pattern.bitmap()), 0xF0, 8 * 8);
  std::memset(Bits(src.bitmap()), 0xCC, 8);
  HBRUSH brush = CreatePatternBrush(pattern.bitmap());
  SelectObject(dst.dc(), brush);
  std::uint8_t* d = Bits(dst.bitmap());
  // The operation's index sits in bits 16 to 23 of the raster code, and the low word is left at 0
  // here. Code 0x66, for instance, is source XOR destination: 0xCC ^ 0xAA = 0x66.
  for (unsigned code = 0; code < 256; ++code) {
    // Each transfer changes the destination, and most codes read it, so it has to start from 0xAA
    // again.
    std::memset(d, 0xAA, 4);
    ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 4, 1, src.dc(), 0, 0, code << 16));
    EXPECT_EQ(d[0], code) << "code " << code;
    EXPECT_EQ(d[3], code) << "code " << code;
  }
  SelectObject(dst.dc(), StockBrush(WHITE_BRUSH));
  DeleteObject(brush);

  // The same with a solid brush of value 0xF0 (an explicit palette index),
  // which takes the word-wise path.
  std::vector<std::uint8_t> block(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
  auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = 256;
  // PC_EXPLICIT makes an entry name a device palette index in its low bytes, so logical entry i
  // stands for pixel value i.
  for (int i = 0; i < 256; ++i) lp->palPalEntry[i] = PALETTEENTRY{static_cast<BYTE>(i), 0, 0, PC_EXPLICIT};
  HPALETTE identity = CreatePalette(lp);
  // The identity palette has to be in the DC for PALETTEINDEX(0xF0) to mean pixel value 0xF0.
  HPALETTE oldPalette = SelectPalette(dst.dc(), identity, FALSE);
  HBRUSH solid = CreateSolidBrush(PALETTEINDEX(0xF0));
  SelectObject(dst.dc(), solid);
  for (unsigned code = 0; code < 256; ++code) {
    std::memset(d, 0xAA, 4);
    // Three pixels end in the middle of a 4-byte word, so the last write has to spare the fourth
    // byte. The check of d[3] below catches a fill that rounds up to whole words.
    ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 3, 1, src.dc(), 0, 0, code << 16));
    EXPECT_EQ(d[0], code) << "code " << code;
    EXPECT_EQ(d[2], code) << "code " << code;
    EXPECT_EQ(d[3], 0xAA) << "code " << code << ": outside the transfer";
  }
  SelectObject(dst.dc(), StockBrush(WHITE_BRUSH));
  // The palette goes back as the brush does, so that neither is still selected when it is deleted.
  SelectPalette(dst.dc(), oldPalette, FALSE);
  DeleteObject(solid);
  DeleteObject(identity);
}

// At 32 bits the operations stay within the 24 colour bits.
TEST(GdiRasterTest, TernaryOperationsKeepTheFourthByteZero) {
  Session session;
  MemoryCanvas dst(3, 1), src(3, 1);
  // Each of these operations turns a zero pair of operands into ones. Without masking, NOT 0 would
  // leave 0xFF in the fourth byte.
  for (DWORD rop : {NOTSRCCOPY, DSTINVERT, 0x00990066u /* DSxn */}) {
    ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 3, 1, src.dc(), 0, 0, rop));
    const std::uint8_t* d = Bits(dst.bitmap());
    for (int x = 0; x < 3; ++x) EXPECT_EQ(d[4 * x + 3], 0) << std::hex << rop << " pixel " << x;
  }
}

// The ternary operations that need no source, through PatBlt.
TEST(GdiRasterTest, PatBltOperations) {
  Session session(WithFormat(ScreenFormat::Index8));
  MemoryCanvas dst(4, 1), pattern(8, 8);
  std::memset(Bits(pattern.bitmap()), 0xF0, 8 * 8);
  HBRUSH brush = CreatePatternBrush(pattern.bitmap());
  SelectObject(dst.dc(), brush);
  std::uint8_t* d = Bits(dst.bitmap());
  struct Case {
    // The expected bytes follow from pattern 0xF0 and destination 0xAA: PATINVERT gives 0xF0 ^
    // 0xAA = 0x5A, and DSTINVERT gives 0x55 without using the pattern.
    DWORD rop;
    std::uint8_t expected;
  } cases[] = {{PATCOPY, 0xF0}, {PATINVERT, 0x5A}, {DSTINVERT, 0x55}, {BLACKNESS, 0x00}, {WHITENESS, 0xFF}};
  for (const Case& c : cases) {
    std::memset(d, 0xAA, 4);
    ASSERT_TRUE(PatBlt(dst.dc(), 0, 0, 4, 1, c.rop));
    EXPECT_EQ(d[2], c.expected) << std::hex << c.rop;
  }
  // PatBlt has no source DC to offer, so an operation that reads one is refused.
  EXPECT_FALSE(PatBlt(dst.dc(), 0, 0, 4, 1, SRCCOPY)) << "needs a source";
  SelectObject(dst.dc(), StockBrush(WHITE_BRUSH));
  DeleteObject(brush);
}

std::vector<POINT> BlackPixels(const MemoryCanvas& canvas, int width, int height) {
  std::vector<POINT> out;
  // One snapshot serves the whole scan; canvas.Rgb would read the entire bitmap again for each
  // pixel.
  Image image = canvas.Read();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (image.RgbAt(x, y) == RGB(0, 0, 0)) out.push_back(POINT{x, y});
  return out;
}

bool Same(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }

TEST(GdiRasterTest, LinesLeaveOutTheirLastPixelAndRoundTiesTowardTheStart) {
  struct Case {
    POINT from, to;
    // Pixels are listed without regard to order. From (0, 0) to (4, 2) the exact height at x = 1
    // is 0.5, a tie that goes to 0, the start's side. Drawn from (4, 2) the same tie goes to 1, so
    // the two directions differ.
    std::vector<POINT> pixels;
  } cases[] = {
      {{0, 0}, {5, 0}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
      {{4, 1}, {0, 1}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
      {{0, 0}, {4, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
      {{4, 2}, {0, 0}, {{4, 2}, {3, 2}, {2, 1}, {1, 1}}},  // the reverse line takes other pixels
      {{1, 0}, {2, 4}, {{1, 0}, {1, 1}, {1, 2}, {2, 3}}},
      {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
      {{2, 2}, {2, 2}, {}},
  };
  Session session;
  for (const Case& c : cases) {
    // A fresh white canvas keeps the pixels of one case out of the next. The DC's initial pen
    // draws in black, so none is selected.
    MemoryCanvas canvas(6, 6);
    MoveToEx(canvas.dc(), c.from.x, c.from.y, nullptr);
    LineTo(canvas.dc(), c.to.x, c.to.y);
    std::vector<POINT> got = BlackPixels(canvas, 6, 6);
    std::vector<POINT> want = c.pixels;
    // The scan returns pixels row by row while the cases follow other orders, so both lists are
    // sorted the same way before comparing.
    auto order = [](const POINT& a, const POINT& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; };
    std::sort(got.begin(), got.end(), order);
    std::sort(want.begin(), want.end(), order);
    // With both end iterators given, std::equal also fails on different lengths, so an extra or
    // missing pixel is caught.
    EXPECT_TRUE(std::equal(got.begin(), got.end(), want.begin(), want.end(), Same)) << "line (" << c.from.x << ", " << c.from.y << ") to (" << c.to.x << ", " << c.to.y
                             << "): " << got.size() << " pixels";
    // The current position moved to the end point.
    POINT pos{};
    // MoveToEx hands back the position it replaces, which is the way to read it here. It must be
    // the end point even for the line of length zero, which draws nothing.
    MoveToEx(canvas.dc(), 0, 0, &pos);
    EXPECT_TRUE(Same(pos, c.to));
  }
}

// The marching ants: a black dotted pen on white, OPAQUE, alternating XOR
// and NOT-XOR moves the dots by one.
TEST(GdiRasterTest, DottedPenPhaseAndGaps) {
  Session session;
  struct Case {
    // Dots fall on even x, and OPAQUE draws the gaps in the white background colour. Under XOR a
    // black dot leaves white as it is while a white gap turns it black, hence ".#.#.#.#". With
    // TRANSPARENT the gaps are skipped, so XOR changes nothing at all.
    int rop2, bkMode;
    const char* row;  // '#' black, '.' white, after drawing (0,0)-(3,0)-(7,0) on white
  } cases[] = {
      {R2_COPYPEN, OPAQUE, "#.#.#.#."},
      {R2_XORPEN, OPAQUE, ".#.#.#.#"},
      {R2_NOTXORPEN, OPAQUE, "#.#.#.#."},
      {R2_COPYPEN, TRANSPARENT, "#.#.#.#."},
      {R2_XORPEN, TRANSPARENT, "........"},
  };
  HPEN dotted = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
  for (const Case& c : cases) {
    MemoryCanvas canvas(8, 1);
    SelectObject(canvas.dc(), dotted);
    SetROP2(canvas.dc(), c.rop2);
    SetBkMode(canvas.dc(), c.bkMode);
    MoveToEx(canvas.dc(), 0, 0, nullptr);
    LineTo(canvas.dc(), 3, 0);  // the phase carries on into the next segment
    // The first segment covers x = 0 to 2, so this one begins in a gap at x = 3. Restarting the
    // pattern here would give "#.##.#.#".
    LineTo(canvas.dc(), 8, 0);
    std::string row;
    Image image = canvas.Read();
    for (int x = 0; x < 8; ++x) row += image.RgbAt(x, 0) == RGB(0, 0, 0) ? '#' : '.';
    EXPECT_EQ(row, c.row) << "rop2 " << c.rop2 << " mode " << c.bkMode;
    SelectObject(canvas.dc(), StockPen(BLACK_PEN));
  }
  DeleteObject(dotted);
}

TEST(GdiRasterTest, WidePensDrawSquaresAndNullPensNothing) {
  Session session;
  MemoryCanvas canvas(8, 8);
  HPEN wide = CreatePen(PS_DOT, 3, RGB(0, 0, 0));  // styled and wide: solid
  SelectObject(canvas.dc(), wide);
  MoveToEx(canvas.dc(), 2, 4, nullptr);
  LineTo(canvas.dc(), 5, 4);
  std::vector<POINT> black = BlackPixels(canvas, 8, 8);
  EXPECT_EQ(black.size(), 15u) << "3 x 3 squares at x 2..4: columns 1..5, rows 3..5";
  // Fifteen pixels inside a box of 5 x 3 leave no room for a hole, so the count and these bounds
  // together fix the exact shape.
  for (const POINT& p : black) {
    EXPECT_GE(p.x, 1);
    EXPECT_LE(p.x, 5);
    EXPECT_GE(p.y, 3);
    EXPECT_LE(p.y, 5);
  }
  // Under XOR each covered pixel is inverted once, however the squares overlap.
  MemoryCanvas xored(8, 8);
  HPEN white = CreatePen(PS_SOLID, 3, RGB(255, 255, 255));  // white XOR white gives black
  SelectObject(xored.dc(), white);
  SetROP2(xored.dc(), R2_XORPEN);
  // Squares centred on x = 2, 3 and 4 cover columns 2 and 4 twice. Inverting them square by square
  // would turn those 6 pixels white again and leave 9 black instead of 15.
  MoveToEx(xored.dc(), 2, 4, nullptr);
  LineTo(xored.dc(), 5, 4);
  EXPECT_EQ(BlackPixels(xored, 8, 8).size(), 15u);
  SelectObject(xored.dc(), StockPen(BLACK_PEN));
  DeleteObject(white);
  SelectObject(canvas.dc(), StockPen(NULL_PEN));
  // The line starts at (5, 4), where the last one ended, and would blacken new pixels above the
  // bar if the null pen drew anything.
  LineTo(canvas.dc(), 5, 0);
  EXPECT_EQ(BlackPixels(canvas, 8, 8).size(), 15u);
  SelectObject(canvas.dc(), StockPen(BLACK_PEN));
  DeleteObject(wide);
}

}  // namespace
}  // namespace w16::testing
