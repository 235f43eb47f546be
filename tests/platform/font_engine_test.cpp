/*
 * Checks the font engine by the fonts it hands out: their metrics, advances, drawn masks, caching
 * and the loading of bitmap font files. A test fills in a FontRequest, passes it to RealizeFont
 * and then reads numbers from the font or asks it to render bytes. Rendered masks are turned into
 * text by one helper, so that they can be compared, stored as goldens and printed on a failure.
 * The engine holds state across calls, which is why the fixture resets it around each test. File
 * names are relative, so the working directory must hold the fonts and golden folders.
 */
#include "../../platform/src/gdi/font_engine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace w16::detail {
namespace {

constexpr const char* kFontFile = "fonts/two_faces.bdf";

class FontEngineTest : public ::testing::Test {
 protected:
  // A font file or cached font left by one test would change the next: the test of bad files
  // expects BtnFnt to be unknown, though another test loads it. Resetting on both sides makes the
  // test order irrelevant.
  void SetUp() override { ResetFontEngine(); }
  void TearDown() override { ResetFontEngine(); }
};

// The sign of the height matters: a negative one asks for a character size, a positive one for a
// cell height, and 0 for the default size. A weight left at 0 lets the face decide, which gives
// 400 for most faces below and 700 for Chicago.
FontRequest Request(const char* face, int height, int weight = 0) {
  FontRequest r;
  r.face = face;
  r.height = height;
  r.weight = weight;
  return r;
}

// The length goes along explicitly because Render takes counted bytes. A string made from a
// literal ends at its first NUL, so the check of byte 0x00 calls Render itself with a one-byte
// array.
TextMask RenderText(const FontRequest& request, const std::string& text) {
  return RealizeFont(request)->Render(text.data(), static_cast<int>(text.size()));
}

// A mask as text: its placement on the first line, then one line per row.
std::string Picture(const TextMask& m) {
  std::ostringstream out;
  out << m.left << ' ' << m.top << ' ' << m.width << ' ' << m.height << '\n';
  for (int y = 0; y < m.height; ++y) {
    // Pixels lie row by row with a stride of width and no padding. The cast makes the
    // multiplication run in size_t instead of int.
    for (int x = 0; x < m.width; ++x) out << (m.pixels[static_cast<std::size_t>(y) * m.width + x] ? '#' : '.');
    out << '\n';
  }
  return out.str();
}

// Placement is part of the picture, so equal shapes at different offsets count as different.
bool SameMask(const TextMask& a, const TextMask& b) { return Picture(a) == Picture(b); }

// Compares with a golden picture beside the tests; on a difference (or a
// missing golden) the actual picture is written next to it for review.
void ExpectGolden(const TextMask& mask, const std::string& name) {
  const std::string path = "golden/" + name + ".txt";
  std::ifstream in(path);
  std::stringstream want;
  // Reading through the buffer leaves the state of the file stream as opening it set it. The test
  // of that stream below therefore tells a golden that could not be opened from one with other
  // contents.
  want << in.rdbuf();
  const std::string got = Picture(mask);
  if (!in || want.str() != got) {
    // The temporary stream closes at the end of this statement, so the picture is complete on disk
    // before the failure names it.
    std::ofstream(path + ".actual") << got;
    ADD_FAILURE() << "text differs from " << path << "; actual picture in " << path << ".actual\n" << got;
  }
}

TEST_F(FontEngineTest, TheDejaVuFilesAreInstalled) {
  std::string error;
  EXPECT_TRUE(CheckFontFiles(&error)) << error;
}

TEST_F(FontEngineTest, MetricsFollowTheFaceTableAndSizeRules) {
  struct Case {
    FontRequest request;
    int ascent;
    int descent;
    int weight;
    bool fixedPitch;
    const char* faceName;
  };
  // Names match without regard to case, and the metrics report the table's spelling: "ms sans
  // serif" comes back as "MS Sans Serif". Sizes -8, -9 and -11 all give 10 + 3 rows, while -13
  // gives 12 + 3.
  const std::vector<Case> cases = {
      // The dialog face never goes below 11 pixels: 10 + 3 = 13-pixel rows.
      {Request("MS Sans Serif", -8, 700), 10, 3, 700, false, "MS Sans Serif"},
      {Request("MS Sans Serif", -9), 10, 3, 400, false, "MS Sans Serif"},
      {Request("ms sans serif", -11), 10, 3, 400, false, "MS Sans Serif"},
      {Request("MS Sans Serif", -13), 12, 3, 400, false, "MS Sans Serif"},
      // A positive height is a cell height: 13 is the 11-pixel size's cell.
      {Request("MS Sans Serif", 13), 10, 3, 400, false, "MS Sans Serif"},
      {Request("Courier", -8), 10, 3, 400, true, "Courier"},
      {Request("QMonaco", -9), 8, 2, 400, true, "QMonaco"},
      {Request("QMonaco", -9, 700), 8, 2, 700, true, "QMonaco"},
      {Request("Chicago", -12), 11, 3, 700, false, "Chicago"},
      {SystemFontRequest(), 12, 3, 700, false, "System"},
      // Unknown faces are served by DejaVu Sans; 0 asks for 12 pixels.
      {Request("Helvetica", 0), 11, 3, 400, false, "DejaVu Sans"},
      {Request("", -11), 10, 3, 400, false, "DejaVu Sans"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request.face + " " + std::to_string(c.request.height));
    const FontMetrics& m = RealizeFont(c.request)->Metrics();
    EXPECT_EQ(m.ascent, c.ascent);
    EXPECT_EQ(m.descent, c.descent);
    EXPECT_EQ(m.height, c.ascent + c.descent);
    EXPECT_EQ(m.weight, c.weight);
    EXPECT_EQ(m.fixedPitch, c.fixedPitch);
    EXPECT_EQ(m.faceName, c.faceName);
    EXPECT_GT(m.aveCharWidth, 0);
    EXPECT_GE(m.maxCharWidth, m.aveCharWidth);
  }
}

TEST_F(FontEngineTest, AdvancesAreHintedIntegersWithoutKerning) {
  const auto sans = RealizeFont(Request("MS Sans Serif", -8));
  // The text is rich in pairs that kerning would pull together, such as AV, WA and To. If pairs
  // were kerned, the width would fall below the plain sum of the advances.
  const std::string text = "AVAWAY To.";
  int sum = 0;
  for (char c : text) sum += sans->Advance(static_cast<unsigned char>(c));
  EXPECT_EQ(sans->TextWidth(text.data(), static_cast<int>(text.size())), sum) << "no kerning pairs";
  EXPECT_EQ(sans->TextWidth(text.data(), 0), 0);
  EXPECT_GT(sans->Advance('W'), sans->Advance('i'));

  const auto mono = RealizeFont(Request("QMonaco", -9));
  for (int c = 0x20; c < 0x7F; ++c) EXPECT_EQ(mono->Advance(static_cast<unsigned char>(c)), mono->Advance('m')) << c;
  const auto bold = RealizeFont(Request("MS Sans Serif", -8, 700));
  EXPECT_GT(bold->TextWidth(text.data(), static_cast<int>(text.size())), sum) << "the bold file is wider";
}

TEST_F(FontEngineTest, RenderedTextMatchesItsGolden) {
  // The golden's name ends in 11, not 8, because this face is raised to its 11-pixel minimum.
  ExpectGolden(RenderText(Request("MS Sans Serif", -8), "Hello, 0.5 mm"), "ms_sans_serif_11");
  FontRequest styled = Request("QTimes", -9);
  styled.italic = true;
  styled.underline = true;
  ExpectGolden(RenderText(styled, "Mill"), "qtimes_9_italic_underlined");
}

TEST_F(FontEngineTest, ItalicShearsAndUnderlineRunsUnderTheText) {
  FontRequest plain = Request("MS Sans Serif", -13);
  FontRequest italic = plain;
  italic.italic = true;
  const auto upright = RealizeFont(plain);
  const auto slanted = RealizeFont(italic);
  EXPECT_EQ(slanted->Advance('l'), upright->Advance('l')) << "the shear keeps advances";
  EXPECT_TRUE(slanted->Metrics().italic);
  // The stem of 'l' leans right: its top row starts right of its bottom row.
  const TextMask l = slanted->Render("l", 1);
  // Gives the column of the first set pixel in a row, or -1 for a blank row.
  auto firstSet = [&](int row) {
    for (int x = 0; x < l.width; ++x) {
      if (l.pixels[static_cast<std::size_t>(row) * l.width + x]) return x;
    }
    return -1;
  };
  // An empty mask would make the last row -1 and the lookup would index outside the pixels, so the
  // test has to stop here.
  ASSERT_GT(l.height, 6);
  EXPECT_GT(firstSet(0), firstSet(l.height - 1));

  FontRequest underlined = plain;
  underlined.underline = true;
  const auto font = RealizeFont(underlined);
  const TextMask m = font->Render("a b", 3);
  // The underline lies one row below the baseline, counted from the top of the cell, while mask
  // rows count from m.top. With an ascent of 12 it is cell row 13, which would be row 11 of a mask
  // whose top is 2.
  const int row = font->Metrics().ascent + 1 - m.top;
  const int width = font->TextWidth("a b", 3);
  ASSERT_TRUE(row >= 0 && row < m.height);
  // Ink may reach beyond the advance box on either side. The underline may not: it fills exactly
  // columns 0 to width - 1, including the gap under the space.
  for (int x = m.left; x < m.left + m.width; ++x) {
    EXPECT_EQ(m.pixels[static_cast<std::size_t>(row) * m.width + (x - m.left)], x >= 0 && x < width ? 1 : 0) << x;
  }
  EXPECT_TRUE(RenderText(underlined, "").pixels.empty());
}

TEST_F(FontEngineTest, CodePageCharactersAndMissingGlyphs) {
  const FontRequest sans = Request("MS Sans Serif", -9);
  // This mask is the yardstick for a missing character: a byte that draws the same picture has no
  // glyph of its own.
  const TextMask question = RenderText(sans, "?");
  ASSERT_FALSE(question.pixels.empty());
  // 0x8F is the program's Angstrom sign, the same letter as Latin-1's 0xC5.
  const TextMask angstrom = RenderText(sans, "\x8F");
  EXPECT_TRUE(SameMask(angstrom, RenderText(sans, "\xC5")));
  const TextMask degree = RenderText(sans, "\xB0");
  const TextMask micro = RenderText(sans, "\xB5");
  for (const TextMask* m : {&angstrom, &degree, &micro}) {
    EXPECT_FALSE(m->pixels.empty());
    EXPECT_FALSE(SameMask(*m, question));
  }
  EXPECT_FALSE(SameMask(degree, micro));
  EXPECT_FALSE(SameMask(RenderText(sans, "\x80"), question)) << "the euro sign has a glyph";

  // Bytes without a character draw '?' with its advance.
  const auto font = RealizeFont(sans);
  // Control codes and the positions Windows-1252 leaves undefined. 0x8F is also undefined there
  // but is absent here, because the engine maps it to a letter.
  for (unsigned char b : {0x00, 0x01, 0x0A, 0x1F, 0x81, 0x8D, 0x90, 0x9D}) {
    const char text[1] = {static_cast<char>(b)};
    EXPECT_TRUE(SameMask(font->Render(text, 1), question)) << static_cast<int>(b);
    EXPECT_EQ(font->Advance(b), font->Advance('?')) << static_cast<int>(b);
  }
}

TEST_F(FontEngineTest, RealizedFontsAreCached) {
  FontRequest r = Request("QTimes", -9);
  const auto first = RealizeFont(r);
  EXPECT_EQ(RealizeFont(r), first);
  r.underline = true;
  // The first font is still held, so a different pointer really means a different font and not a
  // reused address.
  EXPECT_NE(RealizeFont(r), first);
  // The dialog face's sizes up to 11 are one font.
  EXPECT_EQ(RealizeFont(Request("MS Sans Serif", -8)), RealizeFont(Request("MS Sans Serif", -11)));
}

TEST_F(FontEngineTest, BitmapFontFileServesItsFacesAtTheirOneSize) {
  ASSERT_EQ(AddFontFile(kFontFile), 2);
  EXPECT_EQ(AddFontFile(kFontFile), 2) << "loading again adds nothing";

  const auto btn = RealizeFont(Request("BtnFnt", 16));
  EXPECT_EQ(RealizeFont(Request("BtnFnt", -30)), btn) << "one size whatever is asked";
  EXPECT_EQ(btn->Metrics().ascent, 7);
  EXPECT_EQ(btn->Metrics().descent, 1);
  EXPECT_EQ(btn->Metrics().faceName, "BtnFnt");
  // Byte 1 is the box glyph, 'A' follows at advance 8; 'Z' is missing and
  // draws the face's default character '?'.
  const TextMask m = btn->Render("\x01" "AZ", 3);
  // The box fills columns 0 to 7, 'A' starts at 8 and '?' at 8 + 6 = 14. The ink of '?' is 5 wide,
  // so the mask ends at 19, one short of the text width.
  EXPECT_EQ(Picture(m),
            "0 0 19 8\n"
            "########..#....###.\n"
            "#......#.#.#..#...#\n"
            "#......##...#.....#\n"
            "#..##..##...#....#.\n"
            "#..##..######...#..\n"
            "#......##...#......\n"
            "#......##...#...#..\n"
            "########...........\n");
  // The literal is split because a hex escape swallows all hex digits that follow: without the
  // split, the 'A' would become part of the escape.
  EXPECT_EQ(btn->TextWidth("\x01" "AZ", 3), 8 + 6 + 6);

  // Bold: each glyph twice, one pixel apart, one pixel wider.
  const auto bold = RealizeFont(Request("BtnFnt", 16, 700));
  // The advance grows from 6 to 7 and the ink from 5 to 6 columns. The crossbar of five pixels
  // becomes six, and .#.#. becomes .####. as the copies merge.
  EXPECT_EQ(bold->Advance('A'), 7);
  EXPECT_EQ(Picture(bold->Render("A", 1)),
            "0 0 6 7\n"
            "..##..\n"
            ".####.\n"
            "##..##\n"
            "##..##\n"
            "######\n"
            "##..##\n"
            "##..##\n");

  const auto vert = RealizeFont(Request("VertFnt", -6));
  EXPECT_EQ(vert->Metrics().height, 6);
  EXPECT_EQ(Picture(vert->Render("1", 1)), "0 0 3 5\n.#.\n##.\n.#.\n.#.\n###\n");

  // Removed by bare name: the face falls back to DejaVu Sans, while the font
  // realized before stays usable.
  EXPECT_TRUE(RemoveFontFile("two_faces.bdf"));
  EXPECT_FALSE(RemoveFontFile("two_faces.bdf"));
  EXPECT_EQ(RealizeFont(Request("BtnFnt", -16))->Metrics().faceName, "DejaVu Sans");
  // Nine characters take in the placement line, its line break and the first pixel, enough to show
  // that the box still draws.
  EXPECT_EQ(Picture(btn->Render("\x01", 1)).substr(0, 9), "0 0 8 8\n#");
}

TEST_F(FontEngineTest, BadFontFilesAddNothing) {
  EXPECT_EQ(AddFontFile("fonts/does_not_exist.bdf"), 0);
  EXPECT_EQ(AddFontFile("fonts/broken.bdf"), 0);
  EXPECT_EQ(AddFontFile("font_engine_test.cpp"), 0) << "no STARTFONT line";
  EXPECT_EQ(AddFontFile(nullptr), 0);
  EXPECT_EQ(RealizeFont(Request("BtnFnt", -16))->Metrics().faceName, "DejaVu Sans");
  EXPECT_FALSE(RemoveFontFile("two_faces.bdf"));
}

}  // namespace
}  // namespace w16::detail
