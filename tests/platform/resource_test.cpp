// The resource table built from tests/platform/resources/resources.list, and
// LoadBitmap over it.
#include <cstring>
#include <string>

#include "gdi_test_util.h"
#include "kernel/process.h"
#include "resources/resource_lookup.h"

namespace w16::testing {
namespace {

const HINSTANCE kProgram = detail::kProgramInstance;

TEST(ResourceTest, TheTableHoldsTheListedFilesByTypeAndName) {
  Session session;
  const ResourceEntry* sound = detail::FindResourceEntry("SND", MAKEINTRESOURCE(128));
  // These are ASSERTs because memcmp below may read four bytes only once the pointer and then the
  // size have been checked.
  ASSERT_NE(sound, nullptr) << "type names compare without case";
  ASSERT_EQ(sound->size, 12u);
  EXPECT_EQ(std::memcmp(sound->data, "RIFF", 4), 0);
  EXPECT_EQ(detail::FindResourceEntry("snd", MAKEINTRESOURCE(129)), nullptr);
  EXPECT_NE(detail::FindResourceEntry(RT_BITMAP, "knob"), nullptr) << "string names compare without case";
  EXPECT_EQ(detail::FindResourceEntry(RT_BITMAP, MAKEINTRESOURCE(999)), nullptr);
  // Id 128 exists both as a sound and as a bitmap, so only the type can make this lookup fail.
  EXPECT_EQ(detail::FindResourceEntry(RT_ICON, MAKEINTRESOURCE(128)), nullptr) << "another type";
}

TEST(ResourceTest, ATestMayProvideItsOwnTable) {
  const BYTE bytes[3] = {1, 2, 3};
  // The program's table has no sound 129, so a hit can only come from this one; the missing 128
  // below shows that the tables are swapped, not merged.
  const ResourceEntry entries[] = {{"snd", MAKEINTRESOURCE(129), bytes, 3}};
  const ResourceTable table{entries, 1};
  SessionOptions options;
  // The options hold a pointer, so the table, its entries and the bytes are declared outside the
  // block and outlive the session that uses them.
  options.resources = &table;
  {
    Session session(options);
    EXPECT_NE(detail::FindResourceEntry("snd", MAKEINTRESOURCE(129)), nullptr);
    EXPECT_EQ(detail::FindResourceEntry("snd", MAKEINTRESOURCE(128)), nullptr);
  }
  Session session;
  EXPECT_NE(detail::FindResourceEntry("snd", MAKEINTRESOURCE(128)), nullptr) << "the program's table again";
}

struct BitmapFacts {
  int planes, bits;
  Image image;
};

// Gathers what the tests compare before deleting the handle, so the facts outlive the bitmap. When
// the load fails, GetObject returns 0 and the facts stay zero with an empty image.
BitmapFacts Load(WORD id) {
  HBITMAP b = LoadBitmap(kProgram, MAKEINTRESOURCE(id));
  BitmapFacts facts{0, 0, {}};
  BITMAP bm{};
  if (GetObject(b, sizeof bm, &bm)) {
    facts.planes = bm.bmPlanes;
    facts.bits = bm.bmBitsPixel;
    facts.image = ReadBitmap(b);
  }
  DeleteObject(b);
  return facts;
}

TEST(ResourceTest, BlackAndWhiteBitmapsBecomeMonochrome) {
  Session session;
  for (WORD id : {128, 129}) {  // black then white, and white then black
    BitmapFacts f = Load(id);
    ASSERT_EQ(f.planes * f.bits, 1) << id;
    ASSERT_EQ(f.image.width, 8);
    ASSERT_EQ(f.image.height, 2);
    // Top row 0 1 0 1 ..., bottom row 1 1 1 1 0 0 0 0 as indices of the file's table.
    for (int x = 0; x < 8; ++x) {
      bool firstIsWhite = id == 129;
      // Index 1 is white in bitmap 128 and black in 129, and != firstIsWhite makes that flip. At x
      // 1 the top index is 1: white for 128, while for 129 true != true is false, so black.
      EXPECT_EQ(f.image.RgbAt(x, 0) == RGB(255, 255, 255), (x % 2 == 1) != firstIsWhite) << id << " x " << x;
      EXPECT_EQ(f.image.RgbAt(x, 1) == RGB(255, 255, 255), (x < 4) != firstIsWhite) << id << " x " << x;
    }
  }
  BitmapFacts core = Load(133);  // the old 12-byte header
  ASSERT_EQ(core.bits, 1);
  EXPECT_EQ(core.image.RgbAt(0, 0), RGB(255, 255, 255));
  EXPECT_EQ(core.image.RgbAt(1, 0), RGB(0, 0, 0));
}

TEST(ResourceTest, OtherBitmapsTakeTheScreenFormat) {
  struct Case {
    ScreenFormat format;
    int x, y;
    COLORREF shown;
  } cases[] = {
      {ScreenFormat::Rgb32, 0, 0, RGB(255, 0, 0)},   {ScreenFormat::Rgb32, 3, 1, RGB(255, 255, 0)},
      {ScreenFormat::Planar4, 2, 0, RGB(0, 0, 255)}, {ScreenFormat::Index8, 1, 1, RGB(0xC0, 0xC0, 0xC0)},
      {ScreenFormat::Rgb565, 1, 0, RGB(0, 255, 0)},
  };
  for (const Case& c : cases) {
    Session session(WithFormat(c.format));
    HDC screen = GetDC(HWND{});
    BitmapFacts f = Load(131);  // the 16 VGA colours
    EXPECT_EQ(f.planes, GetDeviceCaps(screen, PLANES));
    EXPECT_EQ(f.bits, GetDeviceCaps(screen, BITSPIXEL));
    ASSERT_EQ(f.image.width, 4);
    EXPECT_EQ(f.image.RgbAt(c.x, c.y), c.shown);
    ReleaseDC(HWND{}, screen);
  }
  Session session;
  // Two colours alone do not make a bitmap monochrome: red and blue must survive, so it takes the
  // 32 bits of the default session's screen.
  BitmapFacts two = Load(130);  // two colours, not black and white
  EXPECT_EQ(two.bits, 32);
  EXPECT_EQ(two.image.RgbAt(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(two.image.RgbAt(1, 0), RGB(0, 0, 255));
  BitmapFacts rgb = Load(132);
  // The three channel values differ, so swapped red and blue would show.
  EXPECT_EQ(rgb.image.RgbAt(0, 1), RGB(18, 52, 86));
  EXPECT_EQ(rgb.image.RgbAt(2, 0), RGB(0, 0, 255));
}

TEST(ResourceTest, MissingOrBrokenBitmapsGiveNothing) {
  Session session;
  EXPECT_TRUE(IsNull(LoadBitmap(kProgram, MAKEINTRESOURCE(999))));
  EXPECT_TRUE(IsNull(LoadBitmap(kProgram, MAKEINTRESOURCE(134)))) << "truncated pixels";
  // Bitmap 128 loads under kProgram, so the instance alone causes this null.
  EXPECT_TRUE(IsNull(LoadBitmap(HINSTANCE{}, MAKEINTRESOURCE(128)))) << "the layer has no bitmaps";
  EXPECT_TRUE(IsNull(LoadBitmap(kProgram, nullptr)));
}

}  // namespace
}  // namespace w16::testing
