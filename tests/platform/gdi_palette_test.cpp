// Logical palettes, the emulated palette manager of the 8-bit screen, and
// colour matching on every kind of screen.
#include <cstdint>
#include <memory>
#include <vector>

#include "gdi_test_util.h"
#include "gdi/dc_internal.h"

namespace w16::testing {
namespace {

// A logical palette of the given entries.
HPALETTE MakePalette(const std::vector<PALETTEENTRY>& entries) {
  // LOGPALETTE already includes one entry, so the block has room for one more than is used, and an
  // empty list still gives a whole structure. The block is freed on return; the caller owns the
  // palette and has to delete it.
  std::vector<std::uint8_t> block(sizeof(LOGPALETTE) + entries.size() * sizeof(PALETTEENTRY));
  auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
  // CreatePalette refuses other versions, as the 0x200 case in the last test shows.
  lp->palVersion = 0x300;
  lp->palNumEntries = static_cast<WORD>(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) lp->palPalEntry[i] = entries[i];
  return CreatePalette(lp);
}

// The program's 216-colour cube: levels 255, 224, 192, 128, 64, 0.
std::vector<PALETTEENTRY> Cube() {
  // Red changes slowest and blue fastest, so an entry's index is 36 r + 6 g + b in level
  // positions. Entry 0 is white, entry 1 is (255, 255, 224) and entry 215 is black; the tests
  // below rely on these places.
  const BYTE levels[6] = {255, 224, 192, 128, 64, 0};
  std::vector<PALETTEENTRY> out;
  for (BYTE r : levels)
    for (BYTE g : levels)
      for (BYTE b : levels) out.push_back(PALETTEENTRY{r, g, b, 0});
  return out;
}

// With PC_EXPLICIT the red byte is a hardware palette index and not a colour, so entry i stands
// for index i. The cast to BYTE limits n to 256.
std::vector<PALETTEENTRY> Identity(int n) {
  std::vector<PALETTEENTRY> out;
  for (int i = 0; i < n; ++i) out.push_back(PALETTEENTRY{static_cast<BYTE>(i), 0, 0, PC_EXPLICIT});
  return out;
}

// Shared by the hook and the test that installs it, which sets it to 0 first.
int changes = 0;
void CountChange(HDC) { ++changes; }

TEST(GdiPaletteTest, TheCubeTakesTwoHundredNewEntriesOnce) {
  Session session(WithFormat(ScreenFormat::Index8));
  changes = 0;
  // The hook outlives the Session unless it is put back, so the previous one is restored at the
  // end of the test.
  auto previous = detail::SetPaletteChangedHook(CountChange);
  HDC screen = GetDC(HWND{});
  HPALETTE cube = MakePalette(Cube());
  // Selecting does not touch the system palette: entry 10 is still black until RealizePalette
  // runs.
  HPALETTE old = SelectPalette(screen, cube, FALSE);
  EXPECT_EQ(ReadSystemPalette()[10], RGB(0, 0, 0)) << "free entries start black";
  // The 216 colours less the 16 static ones leave 200, which fill entries 10 to 209 in cube order.
  // White, entry 0 of the cube, is static, so entry 1 is the first to be placed; black, the last,
  // is static too, so entry 214 ends the run.
  EXPECT_EQ(RealizePalette(screen), 200u) << "16 cube colours are static colours";
  std::vector<COLORREF> system = ReadSystemPalette();
  EXPECT_EQ(system[10], RGB(255, 255, 224)) << "the first cube colour that is not static";
  EXPECT_EQ(system[209], RGB(0, 0, 64)) << "the last of the 200";
  EXPECT_EQ(system[210], RGB(0, 0, 0)) << "still free";
  EXPECT_EQ(system[246], RGB(0xFF, 0xFB, 0xF0)) << "static colours stay";
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(RealizePalette(screen), 0u) << "realizing again changes nothing";
  EXPECT_EQ(changes, 1);
  HPALETTE identity = MakePalette(Identity(256));
  // This also takes the cube out of the DC, so that it can be deleted below.
  SelectPalette(screen, identity, TRUE);
  EXPECT_EQ(RealizePalette(screen), 0u) << "explicit entries change nothing";
  EXPECT_FALSE(DeleteObject(identity)) << "selected";
  SelectPalette(screen, old, TRUE);
  ReleaseDC(HWND{}, screen);
  EXPECT_TRUE(DeleteObject(cube));
  EXPECT_TRUE(DeleteObject(identity));
  detail::SetPaletteChangedHook(previous);
}

// The colour tables of the program: PALETTEINDEX colours drawn into a bitmap
// give the system index each cube entry got.
TEST(GdiPaletteTest, PaletteIndexColoursDrawTheRealizedIndex) {
  Session session(WithFormat(ScreenFormat::Index8));
  HDC screen = GetDC(HWND{});
  HPALETTE cube = MakePalette(Cube());
  SelectPalette(screen, cube, FALSE);
  // Realizing on the screen must come before the drawing, since it is what gives cube entry 1 its
  // system index of 10. The canvas DC then only selects the same palette.
  RealizePalette(screen);
  MemoryCanvas canvas(4, 1);
  SelectPalette(canvas.dc(), cube, FALSE);
  SetPixel(canvas.dc(), 0, 0, PALETTEINDEX(0));    // white: static 255
  SetPixel(canvas.dc(), 1, 0, PALETTEINDEX(215));  // black: static 0
  SetPixel(canvas.dc(), 2, 0, PALETTEINDEX(1));    // (255, 255, 224): the first free entry
  Image image = canvas.Read();
  EXPECT_EQ(image.At(0, 0), 255u);
  EXPECT_EQ(image.At(1, 0), 0u);
  EXPECT_EQ(image.At(2, 0), 10u);
  EXPECT_EQ(GetNearestColor(canvas.dc(), PALETTEINDEX(1)), RGB(255, 255, 224));
  // PALETTERGB searches the DC's own palette: the entry found is 5, 5 and 4 away. The plain RGB
  // form of the same colour, further down, does not see that entry.
  EXPECT_EQ(GetNearestColor(canvas.dc(), PALETTERGB(250, 250, 220)), RGB(255, 255, 224));
  EXPECT_EQ(GetPixel(canvas.dc(), 2, 0), RGB(255, 255, 224));
  // A plain RGB colour takes the nearest static colour.
  EXPECT_EQ(GetNearestColor(canvas.dc(), RGB(250, 250, 220)), RGB(0xFF, 0xFB, 0xF0));
  // The cube is selected in two DCs, and both have to let go of it before DeleteObject can
  // succeed.
  SelectPalette(canvas.dc(), HPALETTE{HandleWord(GetStockObject(DEFAULT_PALETTE))}, FALSE);
  SelectPalette(screen, HPALETTE{HandleWord(GetStockObject(DEFAULT_PALETTE))}, FALSE);
  ReleaseDC(HWND{}, screen);
  DeleteObject(cube);
}

TEST(GdiPaletteTest, NearestColourOnEveryKindOfScreen) {
  // Grey 0x90 is 16 away from 0x80 in each channel, but 16, 16 and 20 from the static A0A0A4, so
  // 0x80 wins. The 5-6-5 screen drops low bits, and the 24-bit and 32-bit ones return the colour
  // unchanged, also when it is asked for with PALETTERGB.
  struct Case {
    ScreenFormat format;
    COLORREF asked, shown;
  } cases[] = {
      {ScreenFormat::Index8, RGB(0x90, 0x90, 0x90), RGB(0x80, 0x80, 0x80)},
      {ScreenFormat::Planar4, RGB(0x90, 0x90, 0x90), RGB(0x80, 0x80, 0x80)},
      {ScreenFormat::Packed4, PALETTERGB(0xF0, 0x10, 0x10), RGB(0xFF, 0, 0)},
      {ScreenFormat::Rgb565, RGB(0x12, 0x34, 0x56), RGB(0x10, 0x34, 0x52)},
      {ScreenFormat::Rgb24, PALETTERGB(0x12, 0x34, 0x56), RGB(0x12, 0x34, 0x56)},
      {ScreenFormat::Rgb32, RGB(0x12, 0x34, 0x56), RGB(0x12, 0x34, 0x56)},
  };
  for (const Case& c : cases) {
    Session session(WithFormat(c.format));
    HDC screen = GetDC(HWND{});
    EXPECT_EQ(GetNearestColor(screen, c.asked), c.shown) << static_cast<int>(c.format);
    ReleaseDC(HWND{}, screen);
  }
}

// Explicit entries name hardware indices, also on the 4-bit screen; palettes
// change nothing on screens without one.
TEST(GdiPaletteTest, ExplicitEntriesAndScreensWithoutPalette) {
  for (ScreenFormat format : {ScreenFormat::Planar4, ScreenFormat::Rgb32}) {
    Session session(WithFormat(format));
    MemoryCanvas canvas(2, 1);
    HPALETTE identity = MakePalette(Identity(16));
    SelectPalette(canvas.dc(), identity, FALSE);
    EXPECT_EQ(RealizePalette(canvas.dc()), 0u);
    SetPixel(canvas.dc(), 0, 0, PALETTEINDEX(9));
    // The index is checked on the 4-bit screen alone, since a 32-bit pixel holds a colour and not
    // an index.
    if (format == ScreenFormat::Planar4) {
      EXPECT_EQ(canvas.Read().At(0, 0), 9u);
    }
    SelectPalette(canvas.dc(), HPALETTE{HandleWord(GetStockObject(DEFAULT_PALETTE))}, FALSE);
    DeleteObject(identity);
  }
}

TEST(GdiPaletteTest, BadPalettesAreRefused) {
  Session session;
  // One entry fits in the structure as declared, so no larger block is needed. The second palette
  // has the right version and fails on its count of 0.
  LOGPALETTE wrongVersion{0x200, 1, {{1, 2, 3, 0}}};
  EXPECT_TRUE(IsNull(CreatePalette(&wrongVersion)));
  LOGPALETTE empty{0x300, 0, {{0, 0, 0, 0}}};
  EXPECT_TRUE(IsNull(CreatePalette(&empty)));
  HDC screen = GetDC(HWND{});
  EXPECT_TRUE(IsNull(SelectPalette(screen, HPALETTE{HandleWord(GetStockObject(WHITE_BRUSH))}, FALSE)));
  // A null DC gives 0, the same value as a call that changed no entries.
  EXPECT_EQ(RealizePalette(HDC{}), 0u);
  ReleaseDC(HWND{}, screen);
}

}  // namespace
}  // namespace w16::testing
