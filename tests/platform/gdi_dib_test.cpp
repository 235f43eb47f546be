// GetDIBits and SetDIBits: row order, bands, colour tables and the mapping of
// colours into every bitmap format.
#include <cstdint>
#include <cstring>
#include <vector>

#include "gdi_test_util.h"

namespace w16::testing {
namespace {

// A BITMAPINFO with room for 256 colours.
struct Info {
  // The header has to stay first, with the colour table directly behind it, because get() hands
  // this memory out as a BITMAPINFO.
  BITMAPINFOHEADER header;
  // BITMAPINFO itself declares a single colour entry. The 256 here give GetDIBits room to write
  // the full table of an 8-bit DIB.
  RGBQUAD colours[256];
  // The pointer is into this object, so call it on a named Info that outlives the GDI call. Colour
  // entries written through it can be read from colours afterwards.
  BITMAPINFO* get() { return reinterpret_cast<BITMAPINFO*>(this); }
};

// Fields not set here stay zero from the value initialisation, so biSizeImage and biClrUsed start
// at 0. Sizes and depths are passed on unchecked, which lets the refusal test build malformed
// headers with it.
Info Header(int width, int height, int bits) {
  Info info{};
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = width;
  info.header.biHeight = height;
  info.header.biPlanes = 1;
  info.header.biBitCount = static_cast<WORD>(bits);
  info.header.biCompression = BI_RGB;
  return info;
}

// A bitmap of the screen format with a small scene in it, deselected.
HBITMAP Scene(int width, int height) {
  // The scene is drawn on a canvas and then copied to a bitmap of its own, since the canvas keeps
  // its bitmap selected and GetDIBits refuses a selected one. The caller owns the returned bitmap
  // and has to delete it.
  MemoryCanvas canvas(width, height);
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
  SelectObject(canvas.dc(), brush);
  Ellipse(canvas.dc(), 1, 1, width - 1, height - 1);
  // The ellipse is symmetrical; the red and green corners are not.
  SetPixel(canvas.dc(), 0, 0, RGB(255, 0, 0));
  SetPixel(canvas.dc(), width - 1, height - 1, RGB(0, 255, 0));
  // The brush has to leave the DC first, as DeleteObject fails on a selected object.
  SelectObject(canvas.dc(), StockBrush(WHITE_BRUSH));
  DeleteObject(brush);
  // Planes and bits per pixel come from the canvas DC, so the copy has the same format. It is
  // created without initial pixels, and the BitBlt below fills all of it.
  HBITMAP copy = CreateBitmap(width, height, static_cast<UINT>(GetDeviceCaps(canvas.dc(), PLANES)),
                              static_cast<UINT>(GetDeviceCaps(canvas.dc(), BITSPIXEL)), nullptr);
  HDC memory = CreateCompatibleDC(HDC{});
  HBITMAP old = SelectObject(memory, copy);
  BitBlt(memory, 0, 0, width, height, canvas.dc(), 0, 0, SRCCOPY);
  // Deselecting leaves the bitmap free for GetDIBits and SetDIBits.
  SelectObject(memory, old);
  DeleteDC(memory);
  return copy;
}

// Pixels survive GetDIBits and SetDIBits at the format's own depth, and at 24.
TEST(GdiDibTest, RoundTripInEveryFormat) {
  for (const FormatCase& f : kAllFormats) {
    Session session(WithFormat(f.format));
    HDC screen = GetDC(HWND{});
    int depth = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
    // Five bits of green cannot hold the six of a 5-6-5 screen: a six-bit 33 would become 16 and
    // not come back. Four planes of one bit count as depth 4 here.
    int dibBits = depth == 16 ? 24 : depth;  // 16-bit DIBs are 5-5-5
    // On 16-bit and 24-bit screens both values are 24, so the same pass simply runs twice.
    for (int bits : {dibBits, 24}) {
      HBITMAP scene = Scene(13, 9);
      Info info = Header(13, 9, bits);
      // The largest case is 32 bits: 13 pixels take 52 bytes a row, 468 bytes for 9 rows.
      std::vector<std::uint8_t> data(4096);
      ASSERT_EQ(GetDIBits(screen, scene, 0, 9, data.data(), info.get(), DIB_RGB_COLORS), 9) << f.name;
      HBITMAP back = CreateCompatibleBitmap(screen, 13, 9);
      // The same info goes back in, so for the low depths SetDIBits reads the pixel indices
      // through the colour table that GetDIBits has just written.
      ASSERT_EQ(SetDIBits(screen, back, 0, 9, data.data(), info.get(), DIB_RGB_COLORS), 9) << f.name;
      EXPECT_EQ(ReadBitmap(back).pixels, ReadBitmap(scene).pixels) << f.name << " at " << bits << " bits";
      DeleteObject(scene);
      DeleteObject(back);
    }
    ReleaseDC(HWND{}, screen);
  }
}

TEST(GdiDibTest, ScanLinesRunBottomUpAndComeInBands) {
  Session session;
  HDC screen = GetDC(HWND{});
  // A 24-bit DIB of 2 x 3: rows of 6 bytes padded to 8; scan line 0 is the bottom row.
  const std::uint8_t data[24] = {0, 0, 255, 0, 0, 255, 0, 0,    // bottom: red red
                                 0, 255, 0, 0, 255, 0, 0, 0,    // middle: green green
                                 255, 0, 0, 255, 255, 255, 0, 0};  // top: blue white
  // The header describes the whole DIB and keeps its height of 3 for the band calls too; start and
  // count alone choose the band.
  Info info = Header(2, 3, 24);
  HBITMAP whole = CreateCompatibleBitmap(screen, 2, 3);
  ASSERT_EQ(SetDIBits(screen, whole, 0, 3, data, info.get(), DIB_RGB_COLORS), 3);
  Image image = ReadBitmap(whole);
  EXPECT_EQ(image.RgbAt(0, 0), RGB(0, 0, 255));
  EXPECT_EQ(image.RgbAt(1, 0), RGB(255, 255, 255));
  EXPECT_EQ(image.RgbAt(0, 1), RGB(0, 255, 0));
  EXPECT_EQ(image.RgbAt(1, 2), RGB(255, 0, 0));
  // The same in bands of one and two scan lines.
  HBITMAP banded = CreateCompatibleBitmap(screen, 2, 3);
  EXPECT_EQ(SetDIBits(screen, banded, 0, 1, data, info.get(), DIB_RGB_COLORS), 1);
  EXPECT_EQ(SetDIBits(screen, banded, 1, 2, data + 8, info.get(), DIB_RGB_COLORS), 2);
  EXPECT_EQ(ReadBitmap(banded).pixels, image.pixels);
  // Reading a band back gives those scan lines only.
  std::uint8_t band[8] = {};
  EXPECT_EQ(GetDIBits(screen, whole, 2, 1, band, info.get(), DIB_RGB_COLORS), 1);
  EXPECT_EQ(0, std::memcmp(band, data + 16, 6));
  // With 3 rows the valid scan lines are 0 to 2. A start of 3 leaves no lines to set, so the
  // result is 0 whatever the count.
  EXPECT_EQ(SetDIBits(screen, banded, 3, 5, data, info.get(), DIB_RGB_COLORS), 0) << "beyond the last scan line";
  DeleteObject(whole);
  DeleteObject(banded);
  ReleaseDC(HWND{}, screen);
}

TEST(GdiDibTest, RefusedWhileSelectedOrMalformed) {
  Session session;
  MemoryCanvas canvas(4, 4);
  Info info = Header(4, 4, 24);
  // Enough for the valid header: 4 pixels of 3 bytes make rows of 12, 48 bytes in all.
  std::vector<std::uint8_t> data(64);
  // The canvas bitmap is selected in the canvas DC, which alone makes both calls return 0; header
  // and buffer are valid.
  EXPECT_EQ(GetDIBits(canvas.dc(), canvas.bitmap(), 0, 4, data.data(), info.get(), DIB_RGB_COLORS), 0);
  EXPECT_EQ(SetDIBits(canvas.dc(), canvas.bitmap(), 0, 4, data.data(), info.get(), DIB_RGB_COLORS), 0);
  HBITMAP free = CreateCompatibleBitmap(canvas.dc(), 4, 4);
  // Each case has one fault: zero width, negative height, a depth of 7, RLE compression, palette
  // indices instead of RGB colours, or a width of 40000. That last one would need 480000 bytes
  // against a buffer of 64, so it must be refused before any pixel is touched.
  struct Case {
    LONG width, height;
    WORD bits;
    DWORD compression;
    UINT usage;
  } cases[] = {{0, 4, 24, BI_RGB, DIB_RGB_COLORS},  {4, -4, 24, BI_RGB, DIB_RGB_COLORS}, {4, 4, 7, BI_RGB, DIB_RGB_COLORS},
               {4, 4, 8, BI_RLE8, DIB_RGB_COLORS}, {4, 4, 24, BI_RGB, 1},
               {40000, 4, 24, BI_RGB, DIB_RGB_COLORS}};
  for (const Case& c : cases) {
    Info bad = Header(c.width, c.height, c.bits);
    bad.header.biCompression = c.compression;
    EXPECT_EQ(SetDIBits(canvas.dc(), free, 0, 4, data.data(), bad.get(), c.usage), 0) << c.width << " " << c.bits;
    EXPECT_EQ(GetDIBits(canvas.dc(), free, 0, 4, data.data(), bad.get(), c.usage), 0) << c.width << " " << c.bits;
  }
  // Null bits are an error for SetDIBits, while for GetDIBits they turn the call into the query
  // below.
  EXPECT_EQ(SetDIBits(canvas.dc(), free, 0, 4, nullptr, info.get(), DIB_RGB_COLORS), 0);
  EXPECT_EQ(GetDIBits(HDC{}, free, 0, 4, data.data(), info.get(), DIB_RGB_COLORS), 0);
  // Without bits only the size and the colour table are filled.
  Info query = Header(5, 3, 4);
  // The size follows from the header's 5 x 3, not from the 4 x 4 bitmap, and the result is still
  // the number of scan lines.
  EXPECT_EQ(GetDIBits(canvas.dc(), free, 0, 3, nullptr, query.get(), DIB_RGB_COLORS), 3);
  EXPECT_EQ(query.header.biSizeImage, 12u) << "5 four-bit pixels padded to 4 bytes, 3 rows";
  EXPECT_EQ(query.colours[9].rgbRed, 255);
  EXPECT_EQ(query.colours[9].rgbGreen, 0);
  DeleteObject(free);
}

// Colours into each bitmap format.
TEST(GdiDibTest, ColoursMapIntoTheBitmapsFormat) {
  // A monochrome case gets a one-bit bitmap whatever the screen format. For 5-6-5, red 0x12 keeps
  // its top five bits, 2, and widens to 0x10; green 0x34 keeps six, 13, and returns as 0x34; blue
  // 0x56 keeps five, 10, and becomes 0x52. The first mono case sums to 383, which divides to 127
  // and gives black; 384 gives 128 and white.
  struct Case {
    ScreenFormat format;
    bool monochrome;
    COLORREF colour, shown;
  } cases[] = {
      {ScreenFormat::Rgb32, true, RGB(127, 128, 128), RGB(0, 0, 0)},  // (r + g + b) / 3 below 128
      {ScreenFormat::Rgb32, true, RGB(128, 128, 128), RGB(255, 255, 255)},
      {ScreenFormat::Planar4, false, RGB(0x90, 0x10, 0x10), RGB(0x80, 0, 0)},
      {ScreenFormat::Index8, false, RGB(0x90, 0x90, 0x90), RGB(0x80, 0x80, 0x80)},  // the static colours
      {ScreenFormat::Rgb565, false, RGB(0x12, 0x34, 0x56), RGB(0x10, 0x34, 0x52)},
      {ScreenFormat::Rgb24, false, RGB(0x12, 0x34, 0x56), RGB(0x12, 0x34, 0x56)},
  };
  for (const Case& c : cases) {
    Session session(WithFormat(c.format));
    HDC screen = GetDC(HWND{});
    HBITMAP b = c.monochrome ? CreateBitmap(1, 1, 1, 1, nullptr) : CreateCompatibleBitmap(screen, 1, 1);
    // The DIB stores blue first and a fourth, unused byte last, so the order is the reverse of
    // COLORREF.
    const std::uint8_t pixel[4] = {GetBValue(c.colour), GetGValue(c.colour), GetRValue(c.colour), 0};
    Info info = Header(1, 1, 32);
    ASSERT_EQ(SetDIBits(screen, b, 0, 1, pixel, info.get(), DIB_RGB_COLORS), 1);
    EXPECT_EQ(ReadBitmap(b).RgbAt(0, 0), c.shown) << static_cast<int>(c.format) << " " << std::hex << c.colour;
    DeleteObject(b);
    ReleaseDC(HWND{}, screen);
  }
}

// 16-bit DIBs are 5-5-5 whatever the bitmap; 8-bit DIBs off the 8-bit screen
// carry the DC's palette padded with black.
TEST(GdiDibTest, SixteenBitDibsAreFiveFiveFive) {
  Session session(WithFormat(ScreenFormat::Rgb565));
  HDC screen = GetDC(HWND{});
  HBITMAP b = CreateCompatibleBitmap(screen, 1, 1);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP old = SelectObject(memory, b);
  SetPixel(memory, 0, 0, RGB(0xFF, 0x84, 0x08));
  // The bitmap is deselected so that GetDIBits accepts it. The DC is still passed below, as its
  // palette supplies the 8-bit colour table.
  SelectObject(memory, old);
  Info info = Header(1, 1, 16);
  // One row of a single pixel is padded to 4 bytes at 16 bits as well as at 8.
  std::uint8_t out[4] = {};
  ASSERT_EQ(GetDIBits(memory, b, 0, 1, out, info.get(), DIB_RGB_COLORS), 1);
  // The low byte comes first. Red FF gives 31; green 84 is stored as 33 of 63 and drops its last
  // bit to 16; blue 08 gives 1.
  EXPECT_EQ(out[0] | (out[1] << 8), (31 << 10) | (16 << 5) | 1);
  Info eight = Header(1, 1, 8);
  ASSERT_EQ(GetDIBits(memory, b, 0, 1, out, eight.get(), DIB_RGB_COLORS), 1);
  EXPECT_EQ(eight.colours[13].rgbRed, 255) << "the default palette: static colours";
  EXPECT_EQ(eight.colours[100].rgbRed, 0);
  EXPECT_EQ(out[0], 15) << "the nearest entry to FF8608: yellow FFFF00";
  DeleteDC(memory);
  DeleteObject(b);
  ReleaseDC(HWND{}, screen);
}

}  // namespace
}  // namespace w16::testing
