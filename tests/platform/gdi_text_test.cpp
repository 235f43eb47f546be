// Fonts by LOGFONT, TextOut, text extents and DrawText.
#include <string>

#include "gdi_test_util.h"

namespace w16::testing {
namespace {

// Measures text and compares the figures with the pixels that drawing leaves on a MemoryCanvas.
// Font passes its height negated, which asks for a character size and not a cell height, so 11
// pixels of sans serif give lines of 13. Ink counts black pixels in a rectangle and backs the
// checks on clipping, centring and underlines. Tests that create fonts for drawing select the
// system font again before deleting them.
HFONT Font(int height, int weight, const char* face) {
  return CreateFont(-height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, face);
}

// Black pixels of a canvas within a rectangle.
int Ink(const MemoryCanvas& canvas, RECT r) {
  Image image = canvas.Read();
  int n = 0;
  // Right and bottom are exclusive. The rectangle is not cut to the canvas, so callers pass one
  // that lies within it.
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += image.RgbAt(x, y) == RGB(0, 0, 0);
  return n;
}

TEST(GdiTextTest, ExtentsAreAdvancesAndTheCellHeight) {
  Session session;
  MemoryCanvas canvas(8, 8);
  SIZE size{};
  // An empty string is valid: it has no width but still the full height of the font.
  ASSERT_TRUE(GetTextExtentPoint(canvas.dc(), "", 0, &size));
  EXPECT_EQ(size.cx, 0);
  EXPECT_EQ(size.cy, 15) << "the system font's cell";
  HFONT sans = Font(11, FW_NORMAL, "MS Sans Serif");
  SelectObject(canvas.dc(), sans);
  SIZE one{}, two{}, both{};
  GetTextExtentPoint(canvas.dc(), "W", 1, &one);
  GetTextExtentPoint(canvas.dc(), "i", 1, &two);
  GetTextExtentPoint(canvas.dc(), "Wi", 2, &both);
  EXPECT_EQ(both.cy, 13) << "DejaVu Sans at 11 pixels: 10 + 3";
  EXPECT_EQ(both.cx, one.cx + two.cx) << "no kerning";
  EXPECT_GT(one.cx, two.cx);
  // A negative count and a missing result are both refused.
  EXPECT_FALSE(GetTextExtentPoint(canvas.dc(), "W", -1, &one));
  EXPECT_FALSE(GetTextExtentPoint(canvas.dc(), "W", 1, nullptr));
  SelectObject(canvas.dc(), HFONT{HandleWord(GetStockObject(SYSTEM_FONT))});
  DeleteObject(sans);
}

TEST(GdiTextTest, TheMetricsSplitTheCellAtTheBaselineWhereTextOutPutsIt) {
  Session session;
  MemoryCanvas canvas(40, 30);
  HFONT sans = Font(11, FW_NORMAL, "MS Sans Serif");
  SelectObject(canvas.dc(), sans);
  TEXTMETRIC metrics{};
  ASSERT_TRUE(GetTextMetrics(canvas.dc(), &metrics));
  SIZE size{};
  GetTextExtentPoint(canvas.dc(), "H", 1, &size);
  EXPECT_EQ(metrics.tmHeight, size.cy);
  EXPECT_EQ(metrics.tmAscent + metrics.tmDescent, metrics.tmHeight);
  EXPECT_GT(metrics.tmAscent, metrics.tmDescent);
  // "H" stands on the baseline: its lowest ink row is the one above it.
  RECT all{0, 0, 40, 30};
  FillRect(canvas.dc(), &all, StockBrush(WHITE_BRUSH));
  TextOut(canvas.dc(), 2, 4, "H", 1);
  const Image image = canvas.Read();
  // Rows are scanned downwards, so the last hit is the lowest one. If nothing was drawn, -1
  // remains and the check fails.
  int lowest = -1;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      if (image.RgbAt(x, y) == RGB(0, 0, 0)) lowest = y;
  // TextOut takes the top of the cell, so the baseline lies tmAscent rows below 4. With an ascent
  // of 10 the letter ends in row 4 + 10 - 1 = 13.
  EXPECT_EQ(lowest, 4 + metrics.tmAscent - 1);
  EXPECT_FALSE(GetTextMetrics(canvas.dc(), nullptr));
  SelectObject(canvas.dc(), HFONT{HandleWord(GetStockObject(SYSTEM_FONT))});
  DeleteObject(sans);
}

TEST(GdiTextTest, OpaqueTextFillsTheCellAndTransparentTextDoesNot) {
  Session session;
  for (int mode : {OPAQUE, TRANSPARENT}) {
    MemoryCanvas canvas(60, 20);
    RECT all{0, 0, 60, 20};
    // Gray is neither the text nor the background colour, so untouched pixels stay out of both
    // counts.
    FillRect(canvas.dc(), &all, StockBrush(GRAY_BRUSH));
    SetBkMode(canvas.dc(), mode);
    SetBkColor(canvas.dc(), RGB(255, 255, 255));
    SIZE size{};
    GetTextExtentPoint(canvas.dc(), "Ab", 2, &size);
    ASSERT_TRUE(TextOut(canvas.dc(), 2, 3, "Ab", 2));
    Image image = canvas.Read();
    int white = 0, black = 0;
    for (COLORREF c : image.pixels) {
      white += c == RGB(255, 255, 255);
      black += c == RGB(0, 0, 0);
    }
    EXPECT_GT(black, 10) << "glyph pixels in the text colour";
    if (mode == OPAQUE) {
      // Glyph pixels are either text or background colour with no shades between, so the two
      // counts add up to the whole cell box.
      EXPECT_EQ(white + black, size.cx * size.cy) << "the cell box, and nothing outside it";
      EXPECT_EQ(image.RgbAt(2, 3), RGB(255, 255, 255));
    } else {
      // The background colour is set in this mode too, but must not appear.
      EXPECT_EQ(white, 0);
    }
  }
}

TEST(GdiTextTest, TextGolden) {
  for (ScreenFormat format : {ScreenFormat::Rgb32, ScreenFormat::Planar4}) {
    Session session(WithFormat(format));
    MemoryCanvas canvas(120, 48);
    // This line is drawn before colour and mode are changed, so it shows the DC's initial
    // settings. The system font's cell takes rows 0 to 14.
    TextOut(canvas.dc(), 1, 0, "System 0123", 11);
    HFONT fonts[] = {Font(8, FW_BOLD, "MS Sans Serif"), Font(9, FW_NORMAL, "QTimes"), Font(9, FW_NORMAL, "QMonaco")};
    const char* texts[] = {"Bold 8 Dialog", "Times 9 mm", "Monaco 9 Layer"};
    SetTextColor(canvas.dc(), RGB(0, 0, 255));
    SetBkMode(canvas.dc(), TRANSPARENT);
    for (int i = 0; i < 3; ++i) {
      SelectObject(canvas.dc(), fonts[i]);
      // The lines start at rows 15, 26 and 37, just below the system font's cell.
      TextOut(canvas.dc(), 1, 15 + 11 * i, texts[i], static_cast<int>(std::string(texts[i]).size()));
    }
    ExpectImage(canvas.Read(), std::string("golden/text_") + (format == ScreenFormat::Rgb32 ? "32" : "4p"));
    SelectObject(canvas.dc(), HFONT{HandleWord(GetStockObject(SYSTEM_FONT))});
    for (HFONT f : fonts) DeleteObject(f);
  }
}

TEST(GdiTextTest, DrawTextBreaksAtBlanksAndNewLines) {
  Session session;
  MemoryCanvas canvas(200, 100);
  HFONT sans = Font(11, FW_NORMAL, "MS Sans Serif");
  SelectObject(canvas.dc(), sans);
  SIZE word{};
  // The measured width puts the box exactly at the break: the text fits at word.cx and wraps one
  // pixel below it.
  GetTextExtentPoint(canvas.dc(), "alpha beta", 10, &word);
  struct Case {
    const char* text;
    int width;
    // "\r\n" counts as one break, and a newline at the end opens another, empty line, so
    // "alpha\r\nbeta\n" has 3. Empty text still counts as one line.
    int lines;
  } cases[] = {
      {"alpha beta", 200, 1},
      {"alpha beta", word.cx - 1, 2},   // the second word moves down
      {"alpha beta", word.cx, 1},
      {"alpha\nbeta", 200, 2},
      {"alpha\r\nbeta\n", 200, 3},
      {"averyveryverylongword x", 10, 2},  // a word wider than the box stands alone
      {"", 200, 1},
  };
  for (const Case& c : cases) {
    RECT r{0, 0, c.width, 100};
    // A count of -1 means the text ends at its terminating zero. The strings pile up on one
    // canvas, which does no harm because only heights are compared.
    int height = DrawText(canvas.dc(), c.text, -1, &r, DT_NOPREFIX | DT_WORDBREAK);
    EXPECT_EQ(height, 13 * c.lines) << '"' << c.text << "\" in " << c.width;
    // The bottom starts at 0, so the expected value can only come from DT_CALCRECT, for example 13
    // * 3 = 39.
    RECT calc{0, 0, c.width, 0};
    EXPECT_EQ(DrawText(canvas.dc(), c.text, -1, &calc, DT_NOPREFIX | DT_WORDBREAK | DT_CALCRECT), 13 * c.lines);
    EXPECT_EQ(calc.bottom, 13 * c.lines);
  }
  EXPECT_EQ(DrawText(HDC{}, "x", 1, nullptr, 0), 0);
  SelectObject(canvas.dc(), HFONT{HandleWord(GetStockObject(SYSTEM_FONT))});
  DeleteObject(sans);
}

TEST(GdiTextTest, DrawTextClipsToItsRectangleAndAlignsLines) {
  Session session;
  MemoryCanvas canvas(200, 40);
  SetBkMode(canvas.dc(), TRANSPARENT);
  // The text has no blank to break at, so it runs on past the right edge at x = 30 and has to be
  // cut there.
  RECT box{10, 10, 30, 25};
  DrawText(canvas.dc(), "WWWWWWWW", -1, &box, DT_NOPREFIX | DT_WORDBREAK);
  // Without some ink inside the box the next check would also pass for text that was never drawn.
  EXPECT_GT(Ink(canvas, box), 0);
  EXPECT_EQ(Ink(canvas, RECT{30, 0, 200, 40}), 0) << "cut at the edge";
  // Centred and single-line, vertically centred, no clip.
  MemoryCanvas other(200, 40);
  SetBkMode(other.dc(), TRANSPARENT);
  RECT wide{0, 0, 200, 40};
  DrawText(other.dc(), "Hi", 2, &wide, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  EXPECT_EQ(Ink(other, RECT{0, 0, 90, 40}), 0);
  EXPECT_EQ(Ink(other, RECT{110, 0, 200, 40}), 0);
  // The middle of the box is x = 100, and a 15 pixel cell centred in 40 rows starts at about row
  // 12, which gives this window.
  EXPECT_GT(Ink(other, RECT{90, 12, 110, 28}), 0);
}

TEST(GdiTextTest, PrefixUnderlinesTheNextCharacter) {
  Session session;
  MemoryCanvas plain(100, 20), prefixed(100, 20);
  RECT r{0, 0, 100, 20};
  DrawText(plain.dc(), "Save", -1, &r, DT_SINGLELINE);
  // The ampersand itself is not drawn and takes no part in the ink, so the surplus over "Save" is
  // the line below the letter.
  DrawText(prefixed.dc(), "&Save", -1, &r, DT_SINGLELINE);
  EXPECT_GT(Ink(prefixed, r), Ink(plain, r)) << "the underline under S";
  MemoryCanvas doubled(100, 20), single(100, 20);
  DrawText(doubled.dc(), "a&&b", -1, &r, DT_SINGLELINE);
  // DT_NOPREFIX draws the ampersand as it stands. Equal images therefore also show that the
  // doubled form underlines nothing.
  DrawText(single.dc(), "a&b", -1, &r, DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_EQ(doubled.Read().pixels, single.Read().pixels) << "&& draws one &";
}

TEST(GdiTextTest, FontResources) {
  Session session;
  EXPECT_EQ(AddFontResource("fonts/does_not_exist.bdf"), 0);
  EXPECT_EQ(AddFontResource(nullptr), 0);
  // The result is the number of faces added, so 0 means failure and this file counts twice.
  ASSERT_EQ(AddFontResource("fonts/two_faces.bdf"), 2);
  // Removal takes the bare file name although the font was added with its directory. The second
  // call finds nothing left to remove.
  EXPECT_TRUE(RemoveFontResource("two_faces.bdf"));
  EXPECT_FALSE(RemoveFontResource("two_faces.bdf"));
  // The failure strikes one creation only; the next font is made normally.
  FailNthGdiCreation(GdiCreation::Font, 1);
  EXPECT_TRUE(IsNull(Font(9, 0, "QTimes")));
  HFONT unknown = Font(9, 0, "No Such Face");
  EXPECT_FALSE(IsNull(unknown)) << "never fails for an unknown face";
  LOGFONT lf{};
  // GetObject returns the number of bytes it filled in. The LOGFONT holds the request, height -9
  // and the unknown name, not the face used in its place.
  ASSERT_EQ(GetObject(unknown, sizeof lf, &lf), static_cast<int>(sizeof lf));
  EXPECT_EQ(lf.lfHeight, -9);
  EXPECT_EQ(std::string(lf.lfFaceName), "No Such Face");
  DeleteObject(unknown);
}

}  // namespace
}  // namespace w16::testing
