// Bit transfers between formats, overlapping and outside their surfaces, and
// stretched.
#include <cstdint>
#include <cstring>
#include <string>

#include "gdi_test_util.h"

namespace w16::testing {
namespace {

TEST(GdiBlitTest, MonochromeSourceTakesTheDestinationsTextAndBackgroundColours) {
  for (const FormatCase& f : kAllFormats) {
    // The session is declared before the canvases, so it is destroyed after them: they need the
    // screen format it sets up.
    Session session(WithFormat(f.format));
    MemoryCanvas mono(8, 1, true), colour(8, 1);
    // Rows of a bitmap passed to CreateBitmap are padded to 16 bits, so the second byte is filler.
    // In 0xF0 the highest bit is the leftmost pixel, which makes pixels 0 to 3 one and 4 to 7
    // zero.
    const std::uint8_t row[2] = {0xF0, 0};  // 1 bits at the left
    HBITMAP bits = CreateBitmap(8, 1, 1, 1, row);
    HBITMAP old = SelectObject(mono.dc(), bits);
    SetTextColor(colour.dc(), RGB(255, 0, 0));
    SetBkColor(colour.dc(), RGB(0, 0, 255));
    ASSERT_TRUE(BitBlt(colour.dc(), 0, 0, 8, 1, mono.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(colour.Rgb(0, 0), RGB(0, 0, 255)) << f.name << ": 1 bits take the background colour";
    EXPECT_EQ(colour.Rgb(7, 0), RGB(255, 0, 0)) << f.name << ": 0 bits take the text colour";
    // A bitmap must not be deleted while it is selected, so the old one goes back first.
    SelectObject(mono.dc(), old);
    DeleteObject(bits);
  }
}

TEST(GdiBlitTest, ColourSourceGivesOneWhereItShowsItsBackgroundColour) {
  for (const FormatCase& f : kAllFormats) {
    Session session(WithFormat(f.format));
    MemoryCanvas colour(4, 1), mono(4, 1, true);
    SetPixel(colour.dc(), 0, 0, RGB(255, 0, 0));
    SetPixel(colour.dc(), 1, 0, RGB(0, 255, 0));
    // Pixels 0 and 2 match the background colour and pixel 1 does not. Pixel 3 is never set and
    // keeps the white of a new canvas, which shows that white gets no special treatment.
    SetPixel(colour.dc(), 2, 0, RGB(255, 0, 0));
    // The colour is set on the source context, since that is the one consulted when colour turns
    // into monochrome.
    SetBkColor(colour.dc(), RGB(255, 0, 0));
    ASSERT_TRUE(BitBlt(mono.dc(), 0, 0, 4, 1, colour.dc(), 0, 0, SRCCOPY));
    Image out = mono.Read();
    EXPECT_EQ(out.At(0, 0), 1u) << f.name;
    EXPECT_EQ(out.At(1, 0), 0u) << f.name;
    EXPECT_EQ(out.At(2, 0), 1u) << f.name;
    EXPECT_EQ(out.At(3, 0), 0u) << f.name << ": white is not the background colour here";
  }
}

TEST(GdiBlitTest, BetweenColourFormatsThroughRgb) {
  Session session;  // 32-bit screen
  MemoryCanvas dst(2, 1);
  HDC memory = CreateCompatibleDC(HDC{});
  // The high nibble is the left pixel, so 0x9C gives 9 first and then 12.
  const std::uint8_t nibbles[2] = {0x9C, 0};  // VGA 9 red, 12 blue
  HBITMAP packed = CreateBitmap(2, 1, 1, 4, nibbles);
  HBITMAP old = SelectObject(memory, packed);
  BitBlt(dst.dc(), 0, 0, 2, 1, memory, 0, 0, SRCCOPY);
  EXPECT_EQ(dst.Rgb(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(dst.Rgb(1, 0), RGB(0, 0, 255));
  SelectObject(memory, old);
  DeleteObject(packed);
  DeleteDC(memory);
}

// The program's transparent copy: where the mask is black the source shows,
// where it is white the destination stays.
TEST(GdiBlitTest, MaskedCopySequence) {
  for (const FormatCase& f : kAllFormats) {
    Session session(WithFormat(f.format));
    MemoryCanvas source(4, 1), destination(4, 1), mask(4, 1, true), a(4, 1), b(4, 1);
    RECT all{0, 0, 4, 1};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(source.dc(), &all, red);
    FillRect(destination.dc(), &all, blue);
    // A new monochrome canvas is white, so blackening pixels 1 and 2 opens the mask just there.
    SetPixel(mask.dc(), 1, 0, RGB(0, 0, 0));
    SetPixel(mask.dc(), 2, 0, RGB(0, 0, 0));
    // Traced at x 1, where the mask is black: the AND clears b to 0, a keeps its red, and the OR
    // gives red. At x 0, where it is white, b keeps its blue, a is cleared and the OR gives blue.
    // The copies in a and b leave the source untouched and let the destination change in a single
    // step.
    BitBlt(a.dc(), 0, 0, 4, 1, source.dc(), 0, 0, SRCCOPY);
    BitBlt(b.dc(), 0, 0, 4, 1, destination.dc(), 0, 0, SRCCOPY);
    BitBlt(b.dc(), 0, 0, 4, 1, mask.dc(), 0, 0, SRCAND);
    // This operation keeps the destination where the source is 0 and clears it where the source is
    // 1, the reverse of SRCAND.
    BitBlt(a.dc(), 0, 0, 4, 1, mask.dc(), 0, 0, 0x220326);
    BitBlt(b.dc(), 0, 0, 4, 1, a.dc(), 0, 0, SRCPAINT);
    BitBlt(destination.dc(), 0, 0, 4, 1, b.dc(), 0, 0, SRCCOPY);
    const COLORREF want[4] = {RGB(0, 0, 255), RGB(255, 0, 0), RGB(255, 0, 0), RGB(0, 0, 255)};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(destination.Rgb(x, 0), want[x]) << f.name << " x " << x;
    DeleteObject(red);
    DeleteObject(blue);
  }
}

// Overlapping source and destination in one surface copy as if through a
// temporary, in every direction and in every format (fast and general paths).
TEST(GdiBlitTest, OverlappingCopies) {
  struct Move {
    int dx, dy;
  } moves[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {2, 2}, {-2, -1}};
  for (const FormatCase& f : kAllFormats) {
    Session session(WithFormat(f.format));
    for (const Move& m : moves) {
      MemoryCanvas canvas(8, 8);
      // A diagonal differs in each row and each column, so a copy that reads pixels it has already
      // overwritten shows up in any direction.
      for (int i = 0; i < 8; ++i) SetPixel(canvas.dc(), i, i, RGB(0, 0, 0));
      // The expected pixels come from this snapshot, because the copy overwrites part of its own
      // source.
      Image before = canvas.Read();
      // The 4 by 4 block starts at (2, 2). The largest move, (2, 2), ends at 8 and the smallest
      // start is 0, so no move leaves the canvas.
      BitBlt(canvas.dc(), 2 + m.dx, 2 + m.dy, 4, 4, canvas.dc(), 2, 2, SRCCOPY);
      Image after = canvas.Read();
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
          ASSERT_EQ(after.RgbAt(2 + m.dx + x, 2 + m.dy + y), before.RgbAt(2 + x, 2 + y))
              << f.name << " move " << m.dx << ", " << m.dy << " at " << x << ", " << y;
    }
  }
}

// With a clip of several rectangles, one rectangle's copy must not overwrite
// the source of the next.
TEST(GdiBlitTest, OverlappingCopiesThroughAComplexClip) {
  for (ScreenFormat format : {ScreenFormat::Rgb32, ScreenFormat::Index8, ScreenFormat::Planar4}) {
    Session session(WithFormat(format));
    MemoryCanvas canvas(12, 12);
    // Using just black and red keeps the expected result of the XOR in the red channel, which is
    // why the other channels are 0 below.
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x) SetPixel(canvas.dc(), x, y, (x + 2 * y) % 3 ? RGB(0, 0, 0) : RGB(255, 0, 0));
    HRGN clip = CreateRectRgn(0, 0, 12, 12);
    HRGN hole = CreateRectRgn(4, 0, 8, 6);
    // Cutting the hole out of the top edge leaves areas to its left, to its right and below it, so
    // the clip cannot be a single rectangle. The copy down by 2 then reads rows for the lower area
    // that the upper ones also write.
    CombineRgn(clip, clip, hole, RGN_DIFF);
    SelectClipRgn(canvas.dc(), clip);
    for (DWORD rop : {SRCCOPY, SRCINVERT}) {
      // A fresh snapshot is needed for each operation, as the second works on what the first left
      // behind.
      Image start = canvas.Read();
      BitBlt(canvas.dc(), 0, 2, 12, 10, canvas.dc(), 0, 0, rop);  // down by 2
      Image after = canvas.Read();
      for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
          bool drawn = y >= 2 && !(x >= 4 && x < 8 && y < 6);
          // Rows 0 and 1 receive nothing, and the offset is dropped there to avoid reading at a
          // negative row.
          COLORREF source = start.RgbAt(x, y - (y >= 2 ? 2 : 0));
          COLORREF want = !drawn ? start.RgbAt(x, y)
                          : rop == SRCCOPY ? source
                                           : RGB(GetRValue(source) ^ GetRValue(start.RgbAt(x, y)), 0, 0);
          // In the palette formats an XOR combines stored pixel values, not colours, so the colour
          // arithmetic above holds only for 32 bits. The plain copy is checked in each format.
          if (format == ScreenFormat::Rgb32) {
            ASSERT_EQ(after.RgbAt(x, y), want) << std::hex << rop << " at " << std::dec << x << ", " << y;
          } else if (rop == SRCCOPY) {
            ASSERT_EQ(after.RgbAt(x, y), want) << static_cast<int>(format) << " at " << x << ", " << y;
          }
        }
    }
    // Selecting a clip region copies it, so the handle can go while the canvas still exists.
    DeleteObject(clip);
    DeleteObject(hole);
  }
}

TEST(GdiBlitTest, PixelsWhoseSourceIsOutsideAreNotDrawn) {
  for (ScreenFormat format : {ScreenFormat::Rgb32, ScreenFormat::Planar4}) {
    Session session(WithFormat(format));
    MemoryCanvas src(4, 4), dst(8, 8);
    RECT all{0, 0, 4, 4};
    FillRect(src.dc(), &all, StockBrush(BLACK_BRUSH));
    // Destination (0, 0) would read source (-2, -2). Source column 0 thus lands at 2 and column 3
    // at 5, and the same holds for rows; the remaining pixels keep their white.
    BitBlt(dst.dc(), 0, 0, 8, 8, src.dc(), -2, -2, SRCCOPY);
    Image out = dst.Read();
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        bool inside = x >= 2 && x < 6 && y >= 2 && y < 6;
        EXPECT_EQ(out.RgbAt(x, y), inside ? RGB(0, 0, 0) : RGB(255, 255, 255)) << x << ", " << y;
      }
  }
}

TEST(GdiBlitTest, StretchTakesTheNearestSourceColumnsAndRows) {
  Session session;
  MemoryCanvas src(4, 1), dst(8, 2);
  const COLORREF colours[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(0, 0, 0)};
  for (int x = 0; x < 4; ++x) SetPixel(src.dc(), x, 0, colours[x]);
  // The setter returns the previous mode, which on a new context is the default BLACKONWHITE.
  EXPECT_EQ(SetStretchBltMode(dst.dc(), COLORONCOLOR), BLACKONWHITE);
  EXPECT_EQ(GetStretchBltMode(dst.dc()), COLORONCOLOR);
  // Growing repeats: destination column i takes source column i * 4 / 8.
  ASSERT_TRUE(StretchBlt(dst.dc(), 0, 0, 8, 2, src.dc(), 0, 0, 4, 1, SRCCOPY));
  // Destination column 5 takes 5 * 4 / 8 = 2, the blue one, and both rows repeat the single source
  // row.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(dst.Rgb(x, y), colours[x / 2]) << x << ", " << y;
  // Shrinking drops: column i takes source column i * 4 / 3 (0, 1, 2).
  ASSERT_TRUE(StretchBlt(dst.dc(), 0, 0, 3, 1, src.dc(), 0, 0, 4, 1, SRCCOPY));
  // Column 2 takes 8 / 3 = 2 after rounding down, so source column 3 is the one dropped.
  EXPECT_EQ(dst.Rgb(0, 0), colours[0]);
  EXPECT_EQ(dst.Rgb(1, 0), colours[1]);
  EXPECT_EQ(dst.Rgb(2, 0), colours[2]);
  // Negative extents are refused and draw nothing.
  EXPECT_FALSE(StretchBlt(dst.dc(), 0, 0, -8, 2, src.dc(), 0, 0, 4, 1, SRCCOPY));
  EXPECT_FALSE(StretchBlt(dst.dc(), 0, 0, 8, 2, src.dc(), 0, 0, 4, -1, SRCCOPY));
  EXPECT_FALSE(BitBlt(dst.dc(), 0, 0, 8, 2, HDC{}, 0, 0, SRCCOPY)) << "no source";
  // A zero width is valid and succeeds without drawing, unlike the negative extents and the absent
  // source above.
  EXPECT_TRUE(BitBlt(dst.dc(), 0, 0, 0, 2, src.dc(), 0, 0, SRCCOPY)) << "an empty transfer";
}

// A colour scene to monochrome by the source's background colour, and back
// to colour in the destination's text and background colours.
TEST(GdiBlitTest, ConversionsGolden) {
  for (const FormatCase& f : kAllFormats) {
    Session session(WithFormat(f.format));
    MemoryCanvas scene(16, 16), mono(16, 16, true), back(32, 16);
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    SelectObject(scene.dc(), green);
    Ellipse(scene.dc(), 2, 2, 14, 14);
    SelectObject(scene.dc(), StockBrush(WHITE_BRUSH));
    // With green as background colour the inside of the ellipse becomes 1, and its outline and
    // surroundings become 0.
    SetBkColor(scene.dc(), RGB(0, 255, 0));
    BitBlt(mono.dc(), 0, 0, 16, 16, scene.dc(), 0, 0, SRCCOPY);
    // Going back, the 1 bits turn yellow and the 0 bits dark blue in the left half; the right half
    // shows the inverted transfer.
    SetTextColor(back.dc(), RGB(0, 0, 128));
    SetBkColor(back.dc(), RGB(255, 255, 0));
    BitBlt(back.dc(), 0, 0, 16, 16, mono.dc(), 0, 0, SRCCOPY);
    BitBlt(back.dc(), 16, 0, 16, 16, mono.dc(), 0, 0, NOTSRCCOPY);
    ExpectImage(back.Read(), std::string("golden/conversions_") + f.name);
    DeleteObject(green);
  }
}

// The ternary operations the program uses, on a small scene, in every format.
TEST(GdiBlitTest, TernaryOperationsGolden) {
  struct Op {
    DWORD rop;
    const char* name;
  } ops[] = {{SRCCOPY, "srccopy"},     {SRCAND, "srcand"},   {SRCPAINT, "srcpaint"},   {SRCINVERT, "srcinvert"},
             {NOTSRCCOPY, "notsrccopy"}, {PATCOPY, "patcopy"}, {PATINVERT, "patinvert"}, {DSTINVERT, "dstinvert"},
             {0x220326, "dsna"}};
  for (const FormatCase& f : kAllFormats) {
    Session session(WithFormat(f.format));
    MemoryCanvas src(12, 12), dst(12 * 9, 12);
    HBRUSH green = CreateSolidBrush(RGB(0, 128, 0));
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT box{0, 0, 8, 8};
    FillRect(src.dc(), &box, red);
    HBRUSH hatch;
    {
      // Again two bytes a row, the second one filler. The bits form an X: 0x81 sets both ends of a
      // row, 0x18 its two middle pixels.
      const std::uint8_t rows[16] = {0x81, 0, 0x42, 0, 0x24, 0, 0x18, 0, 0x18, 0, 0x24, 0, 0x42, 0, 0x81, 0};
      HBITMAP pattern = CreateBitmap(8, 8, 1, 1, rows);
      hatch = CreatePatternBrush(pattern);
      // The brush has its own copy of the pattern, so it outlives the bitmap and can be used
      // below.
      DeleteObject(pattern);
    }
    SelectObject(dst.dc(), hatch);
    SetTextColor(dst.dc(), RGB(0, 0, 255));
    for (int i = 0; i < 9; ++i) {
      // The red box covers 0 to 7 of the source and this stripe 4 to 11 of the destination, both
      // ways. Each tile therefore shows all four pairings of drawn and white source with drawn and
      // white destination.
      RECT stripe{i * 12 + 4, 4, i * 12 + 12, 12};
      FillRect(dst.dc(), &stripe, green);
      BitBlt(dst.dc(), i * 12, 0, 12, 12, src.dc(), 0, 0, ops[i].rop);
    }
    ExpectImage(dst.Read(), std::string("golden/rop3_") + f.name);
    // The hatch must leave the context before it can be deleted.
    SelectObject(dst.dc(), StockBrush(WHITE_BRUSH));
    for (HBRUSH b : {green, red, hatch}) DeleteObject(b);
  }
}

}  // namespace
}  // namespace w16::testing
