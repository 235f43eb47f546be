/*
 * Checks how GDI objects are created, selected, queried and deleted, mostly through the values the
 * calls return. A Session is opened before the first GDI call of each test, and the tests that
 * walk through screen formats open a new one per format. Objects pass from a creating call into a
 * DC by SelectObject, which returns the object it replaces; that one goes back in, or a stock
 * object takes its place, before deletion, as a selected object cannot be deleted. The last tests
 * reach the pixel memory itself and the limits of coordinate arithmetic.
 */
#include <cstdint>
#include <cstring>

#include "gdi_test_util.h"

namespace w16::testing {
namespace {

// DeleteObject reports success on a stock object and yet leaves it in place, so asking for the
// same index gives the same handle word before and after.
TEST(GdiObjectsTest, StockObjectsHaveFixedHandlesAndSurviveDeletion) {
  Session session;
  HGDIOBJ white = GetStockObject(WHITE_BRUSH);
  EXPECT_FALSE(IsNull(white));
  EXPECT_EQ(HandleWord(GetStockObject(WHITE_BRUSH)), HandleWord(white));
  for (int index : {WHITE_BRUSH, BLACK_BRUSH, NULL_BRUSH, BLACK_PEN, NULL_PEN, SYSTEM_FONT, DEFAULT_PALETTE}) {
    HGDIOBJ h = GetStockObject(index);
    ASSERT_FALSE(IsNull(h)) << index;
    EXPECT_TRUE(DeleteObject(h)) << index;
    EXPECT_EQ(HandleWord(GetStockObject(index)), HandleWord(h)) << "still there after DeleteObject";
  }
  // Indices past the end and below zero both give a null handle.
  EXPECT_TRUE(IsNull(GetStockObject(99)));
  EXPECT_TRUE(IsNull(GetStockObject(-1)));
}

// The defaults are read in two ways: through the getters, and through the handle that each first
// selection returns.
TEST(GdiObjectsTest, DefaultStateOfANewDc) {
  Session session;
  HDC dc = CreateCompatibleDC(HDC{});
  ASSERT_FALSE(IsNull(dc));
  EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
  EXPECT_EQ(GetPolyFillMode(dc), ALTERNATE);
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
  EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
  EXPECT_EQ(GetStretchBltMode(dc), BLACKONWHITE);
  // Selecting returns what was selected: the defaults.
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
  EXPECT_EQ(HandleWord(SelectObject(dc, pen)), HandleWord(GetStockObject(BLACK_PEN)));
  EXPECT_EQ(HandleWord(SelectObject(dc, StockBrush(BLACK_BRUSH))), HandleWord(GetStockObject(WHITE_BRUSH)));
  // GetStockObject returns a general handle, so its word is wrapped again as a palette handle.
  // Selecting the default over itself changes nothing but still returns the old one.
  EXPECT_EQ(HandleWord(SelectPalette(dc, HPALETTE{HandleWord(GetStockObject(DEFAULT_PALETTE))}, FALSE)),
            HandleWord(GetStockObject(DEFAULT_PALETTE)));
  // The 1 x 1 monochrome bitmap of a fresh memory DC.
  HBITMAP mine = CreateBitmap(4, 4, 1, 1, nullptr);
  // Keep this handle: selecting it again is what frees the new bitmap for deletion.
  HBITMAP original = SelectObject(dc, mine);
  BITMAP bm{};
  ASSERT_EQ(GetObject(original, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 1);
  EXPECT_EQ(bm.bmHeight, 1);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  // The bitmap and the pen both leave the DC here; while selected, neither could be deleted.
  SelectObject(dc, original);
  SelectObject(dc, StockPen(BLACK_PEN));
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_TRUE(DeleteObject(mine));
  EXPECT_TRUE(DeleteDC(dc));
}

TEST(GdiObjectsTest, SelectedObjectsCannotBeDeleted) {
  Session session;
  HDC a = CreateCompatibleDC(HDC{});
  HDC b = CreateCompatibleDC(HDC{});
  HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
  SelectObject(a, brush);
  EXPECT_FALSE(DeleteObject(brush)) << "selected into a DC";
  // Selecting another brush is enough to make the first one deletable.
  SelectObject(a, StockBrush(WHITE_BRUSH));
  EXPECT_TRUE(DeleteObject(brush));

  HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, nullptr);
  // The refusals that follow all depend on the bitmap staying selected in a; b and the screen are
  // never given it.
  HBITMAP original = SelectObject(a, bitmap);
  EXPECT_TRUE(IsNull(SelectObject(b, bitmap))) << "a bitmap lives in one memory DC at a time";
  EXPECT_FALSE(DeleteObject(bitmap));
  HDC screen = GetDC(HWND{});
  EXPECT_TRUE(IsNull(SelectObject(screen, bitmap))) << "only memory DCs take bitmaps";
  ReleaseDC(HWND{}, screen);
  // Deleting the DC lets go of the bitmap, but does not delete it.
  EXPECT_TRUE(DeleteDC(a));
  BITMAP bm{};
  // A positive size shows that the handle is still valid after its DC has gone, and b now accepts
  // the bitmap it refused before.
  EXPECT_GT(GetObject(bitmap, sizeof bm, &bm), 0);
  EXPECT_FALSE(IsNull(SelectObject(b, bitmap)));
  // This is the bitmap that a started with. Selecting it into b pushes out the other one, which
  // can then be deleted.
  SelectObject(b, original);
  EXPECT_TRUE(DeleteObject(bitmap));
  DeleteDC(b);
}

// Three bad DC handles go through the same calls: null, deleted, and one that names a pen. The
// failure value depends on the call: 0 or FALSE, a null handle, ERROR for clipping, and
// CLR_INVALID for colours.
TEST(GdiObjectsTest, BadHandlesFailTheWin16Way) {
  Session session;
  HBRUSH stale = CreateSolidBrush(RGB(1, 1, 1));
  DeleteObject(stale);
  HDC staleDc = CreateCompatibleDC(HDC{});
  DeleteDC(staleDc);
  // The word is a live handle, but of a pen, so a check that it is in use would not be enough; its
  // kind has to match too.
  HDC wrongKind{HandleWord(GetStockObject(BLACK_PEN))};
  RECT r{0, 0, 4, 4};
  POINT pts[3] = {{0, 0}, {4, 0}, {0, 4}};
  for (HDC dc : {HDC{}, staleDc, wrongKind}) {
    EXPECT_EQ(SetROP2(dc, R2_XORPEN), 0);
    // Zero would be a valid previous colour, black, so failure needs a value of its own.
    EXPECT_EQ(SetBkColor(dc, 0), CLR_INVALID);
    EXPECT_FALSE(MoveToEx(dc, 0, 0, nullptr));
    EXPECT_FALSE(LineTo(dc, 3, 3));
    EXPECT_EQ(FillRect(dc, &r, StockBrush(BLACK_BRUSH)), 0);
    EXPECT_FALSE(Ellipse(dc, 0, 0, 4, 4));
    EXPECT_FALSE(Polyline(dc, pts, 3));
    EXPECT_EQ(SetPixel(dc, 0, 0, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
    EXPECT_FALSE(BitBlt(dc, 0, 0, 1, 1, dc, 0, 0, SRCCOPY));
    EXPECT_FALSE(PatBlt(dc, 0, 0, 1, 1, PATCOPY));
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 0);
    EXPECT_TRUE(IsNull(CreateCompatibleBitmap(dc, 4, 4)));
    EXPECT_TRUE(IsNull(SelectObject(dc, StockPen(BLACK_PEN))));
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_EQ(IntersectClipRect(dc, 0, 0, 1, 1), ERROR);
  }
  // Deleting a second time fails, as does deleting a null handle or one wrapped as the wrong kind.
  EXPECT_FALSE(DeleteObject(stale));
  EXPECT_FALSE(DeleteObject(HBRUSH{}));
  EXPECT_FALSE(DeleteObject(HBITMAP{HandleWord(GetStockObject(WHITE_BRUSH))})) << "a brush is not a bitmap";
  BITMAP bm{};
  EXPECT_EQ(GetObject(HBITMAP{HandleWord(stale)}, sizeof bm, &bm), 0);
  EXPECT_TRUE(IsNull(CreatePatternBrush(HBITMAP{})));
  EXPECT_TRUE(IsNull(CreatePalette(nullptr)));
  EXPECT_TRUE(IsNull(CreatePen(77, 1, 0)));
}

TEST(GdiObjectsTest, BitmapSizesOutOfRangeAreRefused) {
  Session session;
  HDC screen = GetDC(HWND{});
  // A side may be at most 32767, the largest signed 16-bit value; 32768 and negative sides are
  // refused. Both creating calls keep the same range.
  struct Case {
    int width, height;
    bool made;
  } cases[] = {{-1, 4, false}, {4, -1, false}, {32768, 1, false}, {1, 32768, false}, {1, 1, true}, {100, 3, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(!IsNull(CreateCompatibleBitmap(screen, c.width, c.height)), c.made) << c.width << " x " << c.height;
    EXPECT_EQ(!IsNull(CreateBitmap(c.width, c.height, 1, 1, nullptr)), c.made) << c.width << " x " << c.height;
  }
  // Each side is in range here, so the refusal has to come from the product, which must be worked
  // out in more than 32 bits.
  EXPECT_TRUE(IsNull(CreateCompatibleBitmap(screen, 32767, 32767))) << "4 GB of pixels is more than a bitmap may take";
  // Width or height 0 gives a 1 x 1 monochrome bitmap.
  HBITMAP empty = CreateCompatibleBitmap(screen, 0, 5);
  BITMAP bm{};
  ASSERT_GT(GetObject(empty, sizeof bm, &bm), 0);
  EXPECT_EQ(bm.bmWidth, 1);
  EXPECT_EQ(bm.bmHeight, 1);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  EXPECT_TRUE(IsNull(CreateBitmap(4, 4, 3, 3, nullptr))) << "no such format";
  ReleaseDC(HWND{}, screen);
}

TEST(GdiObjectsTest, CreationFailureInjection) {
  Session session;
  // The count starts at 1 with the next creation of that kind. With 2, the first bitmap succeeds,
  // the second fails and the third succeeds again, as the request is used up by one failure.
  FailNthGdiCreation(GdiCreation::Bitmap, 2);
  EXPECT_FALSE(IsNull(CreateBitmap(2, 2, 1, 1, nullptr)));
  EXPECT_TRUE(IsNull(CreateBitmap(2, 2, 1, 1, nullptr)));
  EXPECT_FALSE(IsNull(CreateBitmap(2, 2, 1, 1, nullptr)));
  FailNthGdiCreation(GdiCreation::DC, 1);
  EXPECT_TRUE(IsNull(CreateCompatibleDC(HDC{})));
  EXPECT_FALSE(IsNull(CreateCompatibleDC(HDC{})));
}

TEST(GdiObjectsTest, CreationFailureInjectionEndsWithTheSession) {
  {
    Session session;
    // The request is still pending when the inner Session ends. Were it kept, the first DC of the
    // next Session would come back null.
    FailNthGdiCreation(GdiCreation::DC, 1);
  }
  Session session;
  EXPECT_FALSE(IsNull(CreateCompatibleDC(HDC{})));
}

// The compatible format follows the bitmap selected in a memory DC now.
TEST(GdiObjectsTest, CompatibleBitmapsTakeTheFormatOfTheDc) {
  for (const FormatCase& f : kAllFormats) {
    Session session(WithFormat(f.format));
    HDC screen = GetDC(HWND{});
    // Being compatible with the screen does not give the DC a screen-format bitmap. It starts with
    // a monochrome one, and that is what CreateCompatibleBitmap follows until another is selected.
    HDC memory = CreateCompatibleDC(screen);
    BITMAP bm{};
    HBITMAP mono = CreateCompatibleBitmap(memory, 10, 10);
    GetObject(mono, sizeof bm, &bm);
    EXPECT_EQ(bm.bmPlanes * bm.bmBitsPixel, 1) << f.name << ": a fresh memory DC holds a monochrome bitmap";
    HBITMAP screenFormat = CreateCompatibleBitmap(screen, 32, 32);
    HBITMAP original = SelectObject(memory, screenFormat);
    HBITMAP made = CreateCompatibleBitmap(memory, 10, 10);
    GetObject(made, sizeof bm, &bm);
    EXPECT_EQ(bm.bmPlanes, GetDeviceCaps(screen, PLANES)) << f.name;
    EXPECT_EQ(bm.bmBitsPixel, GetDeviceCaps(screen, BITSPIXEL)) << f.name;
    // The screen-format bitmap has to leave the DC before the loop below deletes it with the other
    // two.
    SelectObject(memory, original);
    for (HBITMAP b : {mono, screenFormat, made}) DeleteObject(b);
    DeleteDC(memory);
    ReleaseDC(HWND{}, screen);
  }
}

// Direct access: bmBits is the pixel memory, rows padded to 8 bytes, the
// memory aligned to 64 bytes, planar rows plane after plane.
TEST(GdiObjectsTest, GetObjectGivesThePixelMemory) {
  // The width in bytes is that of one plane, rounded up to 8. Ten pixels in one-bit planes need 2
  // bytes and take 8; 17 four-bit pixels need 9 and take 16; three 24-bit pixels also need 9 and
  // take 16.
  struct Case {
    ScreenFormat format;
    int width;
    int planes, bits, widthBytes;
  } cases[] = {
      {ScreenFormat::Planar4, 10, 4, 1, 8},  {ScreenFormat::Packed4, 17, 1, 4, 16},
      {ScreenFormat::Index8, 9, 1, 8, 16},   {ScreenFormat::Rgb565, 5, 1, 16, 16},
      {ScreenFormat::Rgb24, 3, 1, 24, 16},   {ScreenFormat::Rgb32, 2, 1, 32, 8},
  };
  for (const Case& c : cases) {
    Session session(WithFormat(c.format));
    MemoryCanvas canvas(c.width, 3);
    BITMAP bm{};
    ASSERT_EQ(GetObject(canvas.bitmap(), sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmType, 0);
    EXPECT_EQ(bm.bmWidth, c.width);
    EXPECT_EQ(bm.bmHeight, 3);
    EXPECT_EQ(bm.bmPlanes, c.planes);
    EXPECT_EQ(bm.bmBitsPixel, c.bits);
    EXPECT_EQ(bm.bmWidthBytes, c.widthBytes);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bm.bmBits) % 64, 0u);
    // A byte written straight into row 1 shows through GDI, and GDI writes
    // show in the memory: the layer keeps no copy of the pixels.
    auto* bits = static_cast<std::uint8_t*>(bm.bmBits);
    // A full row holds every plane, so the step from row to row is planes times bmWidthBytes: 4 x
    // 8 = 32 bytes for the planar case. Using bmWidthBytes alone would land in another plane of
    // the same row.
    std::size_t row1 = static_cast<std::size_t>(bm.bmPlanes) * bm.bmWidthBytes;
    std::memset(bits + row1, 0, row1);
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 1), RGB(0, 0, 0));
    SetPixel(canvas.dc(), 0, 2, RGB(255, 255, 255));
    EXPECT_NE(bits[2 * row1], 0);
  }
}

// Win16 rows are padded to 2 bytes, the bitmap's own to 8, so the data cannot be copied in one
// block. The first row is the top one, unlike in a DIB, and the high bit is the leftmost pixel:
// 0x80 sets x = 0 in row 0 and 0x40 sets x = 1 in row 1, giving a diagonal.
TEST(GdiObjectsTest, CreateBitmapReadsWin16Rows) {
  Session session;
  // 8 x 8 pattern: each row byte followed by a pad byte.
  const std::uint8_t rows[16] = {0x80, 0, 0x40, 0, 0x20, 0, 0x10, 0, 0x08, 0, 0x04, 0, 0x02, 0, 0x01, 0};
  HBITMAP b = CreateBitmap(8, 8, 1, 1, rows);
  Image image = ReadBitmap(b);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(image.At(x, y), x == y ? 1u : 0u) << x << ", " << y;
  DeleteObject(b);
}

}  // namespace
}  // namespace w16::testing

namespace w16::testing {
namespace {

// Coordinates and extents far outside any surface draw what falls on it,
// promptly, and never overflow.
TEST(GdiObjectsTest, HugeCoordinatesAreHarmless) {
  Session session;
  MemoryCanvas canvas(16, 16), source(16, 16);
  // The smallest int is written as a subtraction because 2147483648 does not fit in an int before
  // the minus sign is applied.
  constexpr int kBig = 2147483647, kSmall = -2147483647 - 1;
  HDC dc = canvas.dc();
  // The origin pushes the extremes past the int range: kBig + 1000 in x and kSmall - 1000 in y.
  // Mapping to device coordinates therefore has to use wider arithmetic or clamp.
  SetViewportOrgEx(dc, 1000, -1000, nullptr);
  POINT far[3] = {{kSmall, kSmall}, {kBig, 0}, {0, kBig}};
  // Its width is 4294967295, which does not fit in an int either.
  RECT huge{kSmall, kSmall, kBig, kBig};
  MoveToEx(dc, kSmall, kSmall, nullptr);
  EXPECT_TRUE(LineTo(dc, kBig, kBig));
  EXPECT_TRUE(LineTo(dc, kSmall, 3));
  EXPECT_TRUE(Polyline(dc, far, 3));
  EXPECT_TRUE(Polygon(dc, far, 3));
  EXPECT_TRUE(Ellipse(dc, kSmall, kSmall, kBig, kBig));
  EXPECT_EQ(FillRect(dc, &huge, StockBrush(BLACK_BRUSH)), 1);
  // Position plus extent is -1, which the origin moves to 999 in x and -1001 in y. The area ends
  // above the canvas, and the call still succeeds.
  EXPECT_TRUE(PatBlt(dc, kSmall, kSmall, kBig, kBig, DSTINVERT));
  EXPECT_TRUE(BitBlt(dc, kSmall, kSmall, kBig, kBig, source.dc(), kBig, kSmall, SRCCOPY));
  EXPECT_TRUE(BitBlt(dc, kBig, kBig, kBig, kBig, dc, kSmall, kSmall, SRCINVERT));
  EXPECT_TRUE(BitBlt(dc, kBig, kSmall, 16, 16, source.dc(), kSmall, kBig, SRCCOPY));
  EXPECT_TRUE(BitBlt(dc, kSmall, kBig, 16, 16, source.dc(), kBig, kSmall, SRCAND));
  EXPECT_TRUE(StretchBlt(dc, kSmall, kSmall, kBig, kBig, source.dc(), 0, 0, 16, 16, SRCCOPY));
  // Here the source is the huge side, and it is the same DC as the destination.
  EXPECT_TRUE(StretchBlt(dc, 0, 0, 16, 16, dc, kSmall, kSmall, kBig, kBig, SRCAND));
  EXPECT_NE(IntersectClipRect(dc, kSmall, kSmall, kBig, kBig), ERROR);
  HRGN everything = CreateRectRgn(kSmall, kSmall, kBig, kBig);
  EXPECT_NE(SelectClipRgn(dc, everything), ERROR);
  EXPECT_TRUE(TextOut(dc, kBig, kBig, "far", 3));
  RECT text{kSmall, kSmall, kBig, kBig};
  // Centring needs the middle of a rectangle whose width and height both exceed an int.
  EXPECT_GT(DrawText(dc, "far away", -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE), 0);
  EXPECT_GT(DrawText(dc, "far away", -1, &text, DT_WORDBREAK | DT_RIGHT), 0);
  // Unlike the drawing calls above, SetPixel reports a point off the surface as a failure.
  EXPECT_EQ(SetPixel(dc, kBig, kBig, 0), CLR_INVALID);
  DeleteObject(everything);
}

}  // namespace
}  // namespace w16::testing
