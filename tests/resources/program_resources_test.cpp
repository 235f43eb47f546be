// The program's own resources: its icons and cursors in the resource table
// and the font file beside the executable with the glyphs the program draws.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "kernel/process.h"
#include "w16/gdi.h"
#include "w16/kernel.h"
#include "w16/user.h"
#include "w16test/session.h"

namespace {

using namespace w16;

// Keeps the module path up to and including its last slash and puts the name after it. For a path
// without a slash, rfind gives npos, and npos + 1 wraps to 0, so the name comes back alone.
std::string BesideExecutable(const char* name) {
  char path[512] = {};
  GetModuleFileName(HINSTANCE{}, path, sizeof path);
  std::string beside(path);
  return beside.substr(0, beside.rfind('/') + 1) + name;
}

TEST(ProgramResourcesTest, IconsAndCursorsAreThere) {
  w16::testing::Session session;
  for (int id : {1, 4}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(IsNull(LoadIcon(detail::kProgramInstance, MAKEINTRESOURCE(static_cast<WORD>(id)))));
  }
  std::vector<int> cursors;
  // Two unbroken ranges of ids: thirteen from 10000 and seven from 128.
  for (int id = 10000; id <= 10012; ++id) cursors.push_back(id);
  for (int id = 128; id <= 134; ++id) cursors.push_back(id);
  for (int id : cursors) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(IsNull(LoadCursor(detail::kProgramInstance, MAKEINTRESOURCE(static_cast<WORD>(id)))));
  }
}

TEST(ProgramResourcesTest, TheLensKnobAndItsMaskAreBitmapsOfOneSize) {
  w16::testing::Session session;
  BITMAP sizes[2] = {};
  for (int i = 0; i < 2; ++i) {
    HBITMAP bitmap = LoadBitmap(detail::kProgramInstance, MAKEINTRESOURCE(static_cast<WORD>(32761 + i)));
    ASSERT_FALSE(IsNull(bitmap)) << 32761 + i;
    // The sizes are copied out while the bitmap exists, so they can be compared after both bitmaps
    // are deleted.
    GetObject(bitmap, sizeof sizes[i], &sizes[i]);
    DeleteObject(bitmap);
  }
  EXPECT_EQ(sizes[0].bmWidth, sizes[1].bmWidth);
  EXPECT_EQ(sizes[0].bmHeight, sizes[1].bmHeight);
  EXPECT_EQ(sizes[1].bmBitsPixel * sizes[1].bmPlanes, 1) << "the mask is black and white";
}

// The glyph of one byte in a face, as rows of pixels ('#' ink).
std::string GlyphPicture(const char* face, int height, unsigned char code) {
  // Draws the character in black at (2, 2) on a white 24 x 24 cell and reads the cell back pixel
  // by pixel. The result is 576 characters without row breaks, so two glyphs can be compared as
  // plain strings.
  HDC dc = CreateCompatibleDC(HDC{});
  constexpr int kCell = 24;
  HBITMAP bitmap = CreateBitmap(kCell, kCell, 1, 1, nullptr);
  HBITMAP oldBitmap = SelectObject(dc, bitmap);
  RECT all{0, 0, kCell, kCell};
  // The bitmap was created without bits, so its contents are undefined until this fill. Leftover
  // black pixels would count as ink.
  FillRect(dc, &all, HBRUSH{HandleWord(GetStockObject(WHITE_BRUSH))});
  // A negative height asks for the height of the characters, without the internal leading that a
  // positive one includes.
  HFONT font = CreateFont(-height, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, face);
  HFONT oldFont = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  const char text[2] = {static_cast<char>(code), 0};
  TextOut(dc, 2, 2, text, 1);
  std::string picture;
  for (int y = 0; y < kCell; ++y)
    for (int x = 0; x < kCell; ++x) picture += GetPixel(dc, x, y) == RGB(0, 0, 0) ? '#' : '.';
  // The old objects go back in first, because a font or bitmap must not be deleted while a device
  // context has it selected.
  SelectObject(dc, oldFont);
  DeleteObject(font);
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return picture;
}

bool HasInk(const std::string& picture) { return picture.find('#') != std::string::npos; }

TEST(ProgramFontFileTest, BothFacesLoadFromBesideTheExecutable) {
  w16::testing::Session session;
  EXPECT_EQ(AddFontResource(BesideExecutable("QCORVX.FON").c_str()), 2);
}

TEST(ProgramFontFileTest, EveryCodeTheProgramDrawsHasAGlyphOfItsOwn) {
  w16::testing::Session session;
  ASSERT_EQ(AddFontResource(BesideExecutable("QCORVX.FON").c_str()), 2);
  // The tool buttons, markers, list marks and symbols: the printable
  // characters and the symbol codes above them.
  std::vector<unsigned char> codes;
  // Starts after the space, which has no ink and would fail the check below.
  for (int c = 0x21; c <= 0x7E; ++c) codes.push_back(static_cast<unsigned char>(c));
  for (int c : {0x8F, 0x94, 128, 134, 135, 136, 138, 140}) codes.push_back(static_cast<unsigned char>(c));
  std::map<std::string, int> seen;
  for (unsigned char code : codes) {
    SCOPED_TRACE(static_cast<int>(code));
    const std::string picture = GlyphPicture("BtnFnt", 16, code);
    EXPECT_TRUE(HasInk(picture));
    // emplace leaves an existing entry alone, so on a duplicate at->second is still the earlier
    // code with that picture.
    auto [at, fresh] = seen.emplace(picture, code);
    EXPECT_TRUE(fresh) << "the same picture as code " << at->second;
  }
}

TEST(ProgramFontFileTest, TheVerticalFaceHoldsTheCharactersOfLengths) {
  w16::testing::Session session;
  ASSERT_EQ(AddFontResource(BesideExecutable("QCORVX.FON").c_str()), 2);
  for (unsigned char code : std::string("0123456789.-'\"/mcinft")) {
    SCOPED_TRACE(code);
    EXPECT_TRUE(HasInk(GlyphPicture("VertFnt", 6, code)));
  }
}

}  // namespace
