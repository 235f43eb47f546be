// Brushes: solid, dithered and pattern brushes, their alignment, and the
// fills that use them.
#include <cstdint>
#include <set>
#include <string>

#include "gdi_test_util.h"

namespace w16::testing {
namespace {

// Takes exactly eight rows, one byte each with the highest bit leftmost, and spreads them to the
// 16-bit rows CreateBitmap expects: row i goes to byte 2 * i and the byte after it stays 0. The
// caller owns the brush and deletes it.
HBRUSH PatternBrush(const std::uint8_t (&rows)[8]) {
  std::uint8_t padded[16] = {};
  for (int i = 0; i < 8; ++i) padded[2 * i] = rows[i];
  HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, padded);
  HBRUSH brush = CreatePatternBrush(bitmap);
  DeleteObject(bitmap);  // the brush keeps its own copy
  return brush;
}

TEST(GdiBrushTest, MonochromePatternsTakeTextAndBackgroundColoursInEitherMode) {
  Session session;
  // 0xAA starts with a 1 bit and 0x55 with a 0 bit, so neighbours differ both across and down: (0,
  // 0) takes the background colour, (1, 0) and (0, 1) the text colour.
  const std::uint8_t checker[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
  HBRUSH brush = PatternBrush(checker);
  // The background mode governs text and the gaps of dotted lines and hatches. A pattern brush
  // must fill both colours in TRANSPARENT too, without leaving holes.
  for (int mode : {OPAQUE, TRANSPARENT}) {
    MemoryCanvas canvas(8, 2);
    SetTextColor(canvas.dc(), RGB(255, 0, 0));
    SetBkColor(canvas.dc(), RGB(0, 0, 255));
    SetBkMode(canvas.dc(), mode);
    RECT r{0, 0, 8, 2};
    FillRect(canvas.dc(), &r, brush);
    EXPECT_EQ(canvas.Rgb(0, 0), RGB(0, 0, 255)) << "1 bit: background colour";
    EXPECT_EQ(canvas.Rgb(1, 0), RGB(255, 0, 0)) << "0 bit: text colour";
    EXPECT_EQ(canvas.Rgb(0, 1), RGB(255, 0, 0));
  }
  DeleteObject(brush);
}

// The rule holds on every destination: a monochrome destination does not
// simply receive the pattern's bits.
TEST(GdiBrushTest, MonochromePatternsTakeTextAndBackgroundColoursOnMonoAndColourDestinations) {
  Session session;
  constexpr COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255);
  struct Case {
    const char* name;
    bool monochrome;
    COLORREF text, background;
  };
  // The inverted row is the one that tells the rule from a raw copy: its 1 bits must come out
  // black, whereas copied bits would come out white. With both colours equal, the stripes must
  // vanish altogether.
  const Case cases[] = {
      {"mono, inverted colours", true, kWhite, kBlack},
      {"mono, default colours", true, kBlack, kWhite},
      {"mono, both black", true, kBlack, kBlack},
      {"mono, both white", true, kWhite, kWhite},
      {"colour", false, RGB(255, 0, 0), RGB(0, 0, 255)},
  };
  const std::uint8_t stripes[8] = {0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0};  // 1 bits on the left
  HBRUSH brush = PatternBrush(stripes);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryCanvas canvas(8, 1, c.monochrome);
    SetTextColor(canvas.dc(), c.text);
    SetBkColor(canvas.dc(), c.background);
    RECT r{0, 0, 8, 1};
    FillRect(canvas.dc(), &r, brush);
    EXPECT_EQ(canvas.Rgb(0, 0), c.background) << "1 bit: background colour";
    EXPECT_EQ(canvas.Rgb(7, 0), c.text) << "0 bit: text colour";
    // A pattern transfer takes the same colours as a fill.
    FillRect(canvas.dc(), &r, HBRUSH{HandleWord(GetStockObject(WHITE_BRUSH))});
    HBRUSH old = SelectObject(canvas.dc(), brush);
    PatBlt(canvas.dc(), 0, 0, 8, 1, PATCOPY);
    // The brush is deleted after the loop, so no canvas may still have it selected.
    SelectObject(canvas.dc(), old);
    EXPECT_EQ(canvas.Rgb(0, 0), c.background);
    EXPECT_EQ(canvas.Rgb(7, 0), c.text);
  }
  DeleteObject(brush);
}

// Device pixel (x, y) uses pattern row y mod 8 and column x mod 8, whatever
// the viewport origin.
TEST(GdiBrushTest, PatternsAlignToTheDeviceOrigin) {
  Session session;
  const std::uint8_t dot[8] = {0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};  // a 0 bit at column 0, row 0
  HBRUSH brush = PatternBrush(dot);
  MemoryCanvas canvas(16, 16);
  SetViewportOrgEx(canvas.dc(), 3, 5, nullptr);
  // With the viewport origin at (3, 5), logical (-3, -5) is device (0, 0), and the rectangle
  // covers the whole canvas. A pattern tied to the logical origin would put its dots at x mod 8 =
  // 3 and y mod 8 = 5, not at 0.
  RECT r{-3, -5, 13, 11};
  FillRect(canvas.dc(), &r, brush);
  Image image = canvas.Read();
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      EXPECT_EQ(image.RgbAt(x, y) == RGB(0, 0, 0), x % 8 == 0 && y % 8 == 0) << x << ", " << y;
  DeleteObject(brush);
}

TEST(GdiBrushTest, FillRectCoversTheHalfOpenRectangleAndIgnoresTheMix) {
  Session session;
  // The counts follow from the right and bottom edges being left out: (1, 1)-(4, 3) is 3 * 2 = 6
  // pixels. An empty or reversed rectangle gives 0, and one that sticks out is clipped: (-5,
  // -5)-(2, 1) leaves 2 * 1, and (6, 6)-(99, 99) leaves 2 * 2.
  struct Case {
    RECT rect;
    int black;
  } cases[] = {{{1, 1, 4, 3}, 6}, {{2, 2, 2, 5}, 0}, {{4, 1, 1, 3}, 0}, {{-5, -5, 2, 1}, 2}, {{6, 6, 99, 99}, 4}};
  for (const Case& c : cases) {
    MemoryCanvas canvas(8, 8);
    // XOR with black would leave the white canvas as it is, so a fill that obeyed the mix would
    // count no black pixels.
    SetROP2(canvas.dc(), R2_XORPEN);
    FillRect(canvas.dc(), &c.rect, StockBrush(BLACK_BRUSH));
    Image image = canvas.Read();
    int black = 0;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) black += image.RgbAt(x, y) == RGB(0, 0, 0);
    EXPECT_EQ(black, c.black) << c.rect.left << ", " << c.rect.top << ", " << c.rect.right << ", " << c.rect.bottom;
  }
}

// Solid fills of the bit formats set whole bytes between partial ones:
// every start and end within and across bytes.
TEST(GdiBrushTest, SolidFillsOfEveryRunInTheBitFormats) {
  struct Case {
    ScreenFormat format;
    bool monochrome;
  } cases[] = {{ScreenFormat::Planar4, false}, {ScreenFormat::Packed4, false}, {ScreenFormat::Rgb32, true}};
  for (const Case& c : cases) {
    Session session(WithFormat(c.format));
    // At one bit a pixel, 26 pixels are three whole bytes and two bits. Runs can thus start and
    // end in the same byte, in adjacent ones, or with whole bytes in between.
    MemoryCanvas canvas(26, 1, c.monochrome);
    // The monochrome canvas gets black, a colour it shows exactly, so that dithering cannot
    // disturb the comparison.
    HBRUSH red = CreateSolidBrush(c.monochrome ? RGB(0, 0, 0) : RGB(255, 0, 0));
    COLORREF ink = c.monochrome ? RGB(0, 0, 0) : RGB(255, 0, 0);
    for (int x0 = 0; x0 < 18; ++x0) {
      // Starting at x0 includes the empty run, which must leave the canvas white.
      for (int x1 = x0; x1 <= 26; ++x1) {
        RECT all{0, 0, 26, 1}, run{x0, 0, x1, 1};
        // Clearing before each run makes a pixel written outside its bounds visible, whichever run
        // came before.
        FillRect(canvas.dc(), &all, StockBrush(WHITE_BRUSH));
        FillRect(canvas.dc(), &run, red);
        Image image = canvas.Read();
        for (int x = 0; x < 26; ++x)
          ASSERT_EQ(image.RgbAt(x, 0), x >= x0 && x < x1 ? ink : RGB(255, 255, 255))
              << static_cast<int>(c.format) << " run " << x0 << ".." << x1 << " at " << x;
      }
    }
    DeleteObject(red);
  }
}

// Collects the raw pixel values, not their colours: a solid fill yields one value, a dithered one
// more.
std::set<std::uint32_t> ValuesIn(const Image& image) { return {image.pixels.begin(), image.pixels.end()}; }

// Solid colours a device shows exactly stay solid; others dither.
TEST(GdiBrushTest, SolidBrushesDitherOnlyWhereTheDeviceLacksTheColour) {
  // The same grey 0x40 shows the rule on the 8-bit device: as a plain RGB it dithers into two
  // values, as a PALETTERGB it settles on one palette entry. The planar device dithers both forms.
  struct Case {
    ScreenFormat format;
    bool monochrome;
    COLORREF colour;
    std::size_t values;  // distinct pixel values in an 8 x 8 fill
  } cases[] = {
      {ScreenFormat::Rgb32, false, RGB(0x40, 0x41, 0x42), 1},
      {ScreenFormat::Rgb565, false, RGB(0x40, 0x41, 0x42), 1},
      {ScreenFormat::Planar4, false, RGB(0xC0, 0xC0, 0xC0), 1},
      {ScreenFormat::Planar4, false, RGB(0x40, 0x40, 0x40), 2},     // black and dark grey
      {ScreenFormat::Planar4, false, PALETTERGB(0x40, 0x40, 0x40), 2},
      {ScreenFormat::Packed4, false, PALETTEINDEX(0), 1},
      {ScreenFormat::Index8, false, RGB(0x80, 0x80, 0x80), 1},
      {ScreenFormat::Index8, false, RGB(0x40, 0x40, 0x40), 2},
      {ScreenFormat::Index8, false, PALETTERGB(0x40, 0x40, 0x40), 1},
      {ScreenFormat::Rgb32, true, RGB(0x80, 0x80, 0x80), 2},
      {ScreenFormat::Rgb32, true, RGB(255, 255, 255), 1},
  };
  for (const Case& c : cases) {
    Session session(WithFormat(c.format));
    MemoryCanvas canvas(8, 8, c.monochrome);
    HBRUSH brush = CreateSolidBrush(c.colour);
    RECT r{0, 0, 8, 8};
    FillRect(canvas.dc(), &r, brush);
    EXPECT_EQ(ValuesIn(canvas.Read()).size(), c.values) << "format " << static_cast<int>(c.format) << " colour "
                                                        << std::hex << c.colour;
    DeleteObject(brush);
  }
}

TEST(GdiBrushTest, DitherGolden) {
  struct Case {
    ScreenFormat format;
    bool monochrome;
    const char* name;
  } cases[] = {{ScreenFormat::Planar4, false, "4p"}, {ScreenFormat::Index8, false, "8"}, {ScreenFormat::Rgb32, true, "1"}};
  const COLORREF colours[] = {RGB(0x20, 0x20, 0x20), RGB(0x60, 0x60, 0x60), RGB(0xA0, 0xA0, 0xA0),
                              RGB(0xE0, 0xE0, 0xE0), RGB(0xFF, 0x80, 0x00), RGB(0x40, 0x80, 0xC0)};
  for (const Case& c : cases) {
    Session session(WithFormat(c.format));
    MemoryCanvas canvas(16 * 6, 16, c.monochrome);
    for (int i = 0; i < 6; ++i) {
      HBRUSH brush = CreateSolidBrush(colours[i]);
      RECT r{16 * i, 0, 16 * i + 16, 16};
      FillRect(canvas.dc(), &r, brush);
      // FillRect takes the brush as an argument and never selects it, so it can be deleted at
      // once.
      DeleteObject(brush);
    }
    ExpectImage(canvas.Read(), std::string("golden/dither_") + c.name);
  }
}

TEST(GdiBrushTest, EllipsesGolden) {
  for (const FormatCase& f : kAllFormats) {
    Session session(WithFormat(f.format));
    MemoryCanvas canvas(48, 24);
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    SelectObject(canvas.dc(), brush);
    Ellipse(canvas.dc(), 1, 1, 12, 8);
    Ellipse(canvas.dc(), 14, 1, 22, 23);
    // From here on the outline is two pixels wide and red, while the blue brush still fills the
    // interior.
    HPEN wide = CreatePen(PS_SOLID, 2, RGB(255, 0, 0));
    SelectObject(canvas.dc(), wide);
    Ellipse(canvas.dc(), 24, 2, 40, 18);
    // The plan views invert their handles: interiors go through the mix.
    SelectObject(canvas.dc(), StockPen(NULL_PEN));
    SelectObject(canvas.dc(), StockBrush(BLACK_BRUSH));
    SetROP2(canvas.dc(), R2_NOT);
    Ellipse(canvas.dc(), 30, 8, 46, 22);
    ExpectImage(canvas.Read(), std::string("golden/ellipse_") + f.name);
    // Stock objects replace the brush and the pen before these are deleted.
    SelectObject(canvas.dc(), StockPen(BLACK_PEN));
    SelectObject(canvas.dc(), StockBrush(WHITE_BRUSH));
    DeleteObject(brush);
    DeleteObject(wide);
  }
}

TEST(GdiBrushTest, LinesGolden) {
  for (const FormatCase& f : kAllFormats) {
    Session session(WithFormat(f.format));
    // An odd size puts the centre at (16, 16) with 16 pixels on each side, so opposite lines can
    // be compared for symmetry.
    MemoryCanvas canvas(33, 33);
    HPEN pens[] = {CreatePen(PS_SOLID, 1, RGB(0, 0, 0)), CreatePen(PS_SOLID, 1, RGB(255, 0, 0)),
                   CreatePen(PS_DOT, 1, RGB(0, 0, 255))};
    int i = 0;
    // A fan of every octant from the centre.
    for (POINT end : {POINT{32, 16}, POINT{32, 24}, POINT{32, 32}, POINT{24, 32}, POINT{16, 32}, POINT{8, 32},
                      POINT{0, 32}, POINT{0, 24}, POINT{0, 16}, POINT{0, 5}, POINT{0, 0}, POINT{9, 0}, POINT{16, 0},
                      POINT{27, 0}, POINT{32, 0}, POINT{32, 11}}) {
      // Taking the pens in turn gives solid black, solid red and dotted blue lines, and spreads
      // each style over different slopes.
      SelectObject(canvas.dc(), pens[i++ % 3]);
      // LineTo moves the current position to its end point, so each line has to be sent back to
      // the centre first.
      MoveToEx(canvas.dc(), 16, 16, nullptr);
      LineTo(canvas.dc(), end.x, end.y);
    }
    ExpectImage(canvas.Read(), std::string("golden/lines_") + f.name);
    SelectObject(canvas.dc(), StockPen(BLACK_PEN));
    for (HPEN p : pens) DeleteObject(p);
  }
}

// The sixteen mixes with a red pen, solid and dotted (opaque gaps in blue),
// over stripes of four colours.
TEST(GdiBrushTest, PenModesGolden) {
  for (const FormatCase& f : kAllFormats) {
    Session session(WithFormat(f.format));
    MemoryCanvas canvas(34, 20);
    const COLORREF stripes[4] = {RGB(0, 0, 0), RGB(0, 128, 128), RGB(255, 255, 0), RGB(255, 255, 255)};
    for (int i = 0; i < 4; ++i) {
      HBRUSH b = CreateSolidBrush(stripes[i]);
      // Four bands of five rows fill the 20 rows of the canvas, so a vertical line crosses each
      // background colour.
      RECT r{0, 5 * i, 34, 5 * i + 5};
      FillRect(canvas.dc(), &r, b);
      DeleteObject(b);
    }
    HPEN solid = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HPEN dotted = CreatePen(PS_DOT, 1, RGB(255, 0, 0));
    // The background mode is left at its default, OPAQUE, so the gaps of the dotted pen are drawn
    // in this blue and go through the mix as well.
    SetBkColor(canvas.dc(), RGB(0, 0, 255));
    for (int rop2 = R2_BLACK; rop2 <= R2_WHITE; ++rop2) {
      SetROP2(canvas.dc(), rop2);
      for (int k = 0; k < 2; ++k) {
        SelectObject(canvas.dc(), k ? dotted : solid);
        // Each mix gets two neighbouring columns, solid then dotted. The mixes number from 1 to
        // 16, so R2_COPYPEN, which is 13, uses columns 24 and 25, and the last used column is 31.
        int x = 2 * (rop2 - 1) + k;
        MoveToEx(canvas.dc(), x, 0, nullptr);
        // LineTo leaves out its end point, so ending at 20 still covers the bottom row, 19.
        LineTo(canvas.dc(), x, 20);
      }
    }
    ExpectImage(canvas.Read(), std::string("golden/pen_modes_") + f.name);
    SelectObject(canvas.dc(), StockPen(BLACK_PEN));
    DeleteObject(solid);
    DeleteObject(dotted);
  }
}

// The program's six patterns in its colours, filled at odd offsets and
// through a viewport origin: the phase follows device pixels.
TEST(GdiBrushTest, PatternsGolden) {
  // A 0 bit takes the text colour and a 1 bit the background colour, so the first pattern is solid
  // dark red and the fifth solid grey. The last has a single 0 bit, at column 7 of row 0.
  const std::uint8_t patterns[6][8] = {
      {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, {0xFF, 0x55, 0xFF, 0x55, 0xFF, 0x55, 0xFF, 0x55},
      {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}, {0x00, 0x55, 0x00, 0x55, 0x00, 0x55, 0x00, 0x55},
      {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
  };
  for (const FormatCase& f : kAllFormats) {
    Session session(WithFormat(f.format));
    MemoryCanvas canvas(6 * 13, 13);
    SetTextColor(canvas.dc(), RGB(128, 0, 0));
    SetBkColor(canvas.dc(), RGB(192, 192, 192));
    SetViewportOrgEx(canvas.dc(), 1, 0, nullptr);
    for (int i = 0; i < 6; ++i) {
      HBRUSH brush = PatternBrush(patterns[i]);
      // Tiles are 13 apart and 11 wide, so with the origin shifted by 1 they start at device
      // columns 1, 14, 27 and so on, which are 1, 6 and 3 modulo 8. Odd tiles also start three
      // rows lower. A pattern restarted at each rectangle's corner would therefore differ from the
      // golden.
      RECT r{13 * i, 3 * (i % 2), 13 * i + 11, 13};
      FillRect(canvas.dc(), &r, brush);
      DeleteObject(brush);
    }
    ExpectImage(canvas.Read(), std::string("golden/patterns_") + f.name);
  }
}

}  // namespace
}  // namespace w16::testing
