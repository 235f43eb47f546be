/*
 * Keeps the GDI objects behind the program's handles: it makes the stock set and creates pens,
 * brushes, bitmaps and palettes, and it describes and deletes what the handles name. One
 * GdiTables, built by the first call of Tables(), owns the objects and is refilled in place by
 * Restock. A creation function checks its arguments, fills in an object and passes it to AddObject
 * for a handle, and later calls look that handle up again. A null handle, 0 or FALSE reports
 * failure.
 */
#include "gdi/objects.h"

#include <algorithm>
#include <cstring>

#include "gdi/colour.h"
#include "gdi/gdi_tables.h"
#include "gdi/virtual_screen.h"

namespace w16 {
namespace detail {

namespace {
// Takes the tables as a parameter because it also runs while the static in Tables() is being
// initialised; calling Tables() from inside it would re-enter that initialisation.
void Restock(GdiTables& t);
}

namespace {
// Kept out of line, so that the look-up path stays a short function.
[[gnu::noinline]] GdiTables StockedTables() {
  GdiTables tables;
  Restock(tables);
  return tables;
}
}  // namespace

// Every handle look-up comes here: past the first call it costs only the
// check that the tables are made.
GdiTables& Tables() {
  static GdiTables tables = StockedTables();
  return tables;
}

GdiObject* FindObject(std::uint16_t handle) { return Tables().objects.Get(handle); }

std::uint16_t AddObject(std::unique_ptr<GdiObject> object) { return Tables().objects.Add(std::move(object)); }

// Counts creations only while a failure is armed, and fails just one of them. With failNth 3, the
// first two calls return false, the third true, and the fourth false again as 4 != 3. Each call
// counts, so ask once per creation.
bool CreationFails(CreationKind kind) {
  auto& t = Tables();
  auto k = static_cast<std::size_t>(kind);
  if (t.failNth[k] == 0) return false;
  return ++t.creations[k] == t.failNth[k];
}

// The count restarts, so n is relative to this call: 1 fails the very next creation of the kind,
// and 0 turns the injection off.
void FailNthCreation(CreationKind kind, unsigned long n) {
  auto& t = Tables();
  auto k = static_cast<std::size_t>(kind);
  t.failNth[k] = n;
  t.creations[k] = 0;
}

namespace {

template <typename T>
void AddStock(GdiTables& t, int index, std::unique_ptr<T> object) {
  // The flag makes DeleteObject leave the object in place. The handle follows from the index
  // alone, which lets GetStockObject work it out again.
  object->stock = true;
  t.objects.AddAt(StockHandle(index), std::move(object));
}

std::unique_ptr<BrushObject> SolidBrush(COLORREF c, BrushObject::Style style = BrushObject::Style::Solid) {
  auto b = std::make_unique<BrushObject>();
  b->style = style;
  b->colour = c;
  return b;
}

std::unique_ptr<PenObject> Pen(int style, int width, COLORREF c) {
  auto p = std::make_unique<PenObject>();
  p->style = style;
  p->width = width;
  p->colour = c;
  return p;
}

// Serves both fresh tables and a reset of used ones, so it empties everything first, armed
// creation failures included.
void Restock(GdiTables& t) {
  t.dcs.Reset();
  t.objects.Reset();
  t.failNth.fill(0);
  t.creations.fill(0);
  AddStock(t, WHITE_BRUSH, SolidBrush(RGB(255, 255, 255)));
  AddStock(t, LTGRAY_BRUSH, SolidBrush(RGB(0xC0, 0xC0, 0xC0)));
  AddStock(t, GRAY_BRUSH, SolidBrush(RGB(0x80, 0x80, 0x80)));
  AddStock(t, DKGRAY_BRUSH, SolidBrush(RGB(0x40, 0x40, 0x40)));
  AddStock(t, BLACK_BRUSH, SolidBrush(RGB(0, 0, 0)));
  AddStock(t, NULL_BRUSH, SolidBrush(0, BrushObject::Style::Null));
  AddStock(t, WHITE_PEN, Pen(PS_SOLID, 1, RGB(255, 255, 255)));
  AddStock(t, BLACK_PEN, Pen(PS_SOLID, 1, RGB(0, 0, 0)));
  AddStock(t, NULL_PEN, Pen(PS_NULL, 1, 0));
  auto font = std::make_unique<FontObject>();
  font->logFont.lfWeight = FW_BOLD;
  std::strcpy(font->logFont.lfFaceName, "System");
  AddStock(t, SYSTEM_FONT, std::move(font));
  // The default palette: the 20 static colours where the 8-bit screen keeps them.
  auto palette = std::make_unique<PaletteObject>();
  for (int i = 0; i < 20; ++i) {
    COLORREF c = kStaticColours[i];
    palette->entries.push_back(PALETTEENTRY{GetRValue(c), GetGValue(c), GetBValue(c), 0});
    // The first kStaticLow colours keep their own index and the rest go to the end of the system
    // palette: entry 19 maps to kSystemPaletteSize - 1.
    palette->mapping.push_back(static_cast<std::uint8_t>(i < kStaticLow ? i : kSystemPaletteSize - 20 + i));
  }
  // The mapping is already final here, unlike that of a palette from CreatePalette, which starts
  // as zeros.
  palette->realized = true;
  AddStock(t, DEFAULT_PALETTE, std::move(palette));
  auto bitmap = std::make_unique<BitmapObject>();
  bitmap->surface = Surface::Create(1, 1, PixelFormat::Mono1);
  // This bitmap has a handle of its own and not a stock index, so it bypasses AddStock and needs
  // the flag set by hand.
  bitmap->stock = true;
  t.objects.AddAt(kDefaultBitmap, std::move(bitmap));
}

}  // namespace

void ResetObjects() { Restock(Tables()); }

std::optional<PixelFormat> FormatFor(UINT planes, UINT bitsPerPixel) {
  // Planes and bits are folded into one number: 4 planes of 1 bit give 401, 1 plane of 4 bits
  // gives 104.
  switch (planes * 100 + bitsPerPixel) {
    case 101: return PixelFormat::Mono1;
    case 401: return PixelFormat::Planar4;
    case 104: return PixelFormat::Packed4;
    case 108: return PixelFormat::Index8;
    // 16-bit bitmaps follow the screen when it is 5-5-5; on a screen of any other format they are
    // 5-6-5.
    case 116: return Screen().Format() == PixelFormat::Rgb555 ? PixelFormat::Rgb555 : PixelFormat::Rgb565;
    case 124: return PixelFormat::Rgb24;
    case 132: return PixelFormat::Rgb32;
    default: return std::nullopt;
  }
}

HBITMAP NewBitmap(int width, int height, PixelFormat format) {
  if (width < 0 || height < 0) return HBITMAP{};
  if (width == 0 || height == 0) {
    width = height = 1;
    format = PixelFormat::Mono1;
  }
  // Asked after the size check, so a request with a negative size does not use up a count.
  if (CreationFails(CreationKind::Bitmap)) return HBITMAP{};
  auto surface = Surface::Create(width, height, format);
  if (!surface) return HBITMAP{};
  auto bitmap = std::make_unique<BitmapObject>();
  bitmap->surface = std::move(surface);
  return HBITMAP{AddObject(std::move(bitmap))};
}

}  // namespace detail

using namespace detail;

HGDIOBJ GetStockObject(int index) {
  // The look-up also turns away an index that is in range but has no object stocked.
  if (index < 0 || index >= kStockCount || !FindObject(StockHandle(index))) return HGDIOBJ{};
  return HGDIOBJ{StockHandle(index)};
}

HPEN CreatePen(int style, int width, COLORREF colour) {
  if (style != PS_SOLID && style != PS_DASH && style != PS_DOT && style != PS_NULL) return HPEN{};
  auto pen = std::make_unique<PenObject>();
  pen->style = style;
  // Width 0 (and below) draws one pixel wide; Win16 widths were 16-bit.
  pen->width = std::clamp(width, 1, 32767);
  pen->colour = colour;
  return HPEN{AddObject(std::move(pen))};
}

// Only the x of lopnWidth is the pen's width; y is ignored.
HPEN CreatePenIndirect(const LOGPEN* pen) {
  if (!pen) return HPEN{};
  return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF colour) { return HBRUSH{AddObject(SolidBrush(colour))}; }

// The pixels are copied into the brush, so later changes to the bitmap, or its deletion, do not
// affect it. In a bitmap 3 pixels wide, column 7 of the cell reads column 1; of a larger bitmap
// only the top-left 8 x 8 is used.
HBRUSH CreatePatternBrush(HBITMAP hBitmap) {
  BitmapObject* bitmap = FindBitmap(hBitmap);
  if (!bitmap) return HBRUSH{};
  const Surface& s = *bitmap->surface;
  auto brush = std::make_unique<BrushObject>();
  brush->style = BrushObject::Style::Pattern;
  brush->patternFormat = s.Format();
  // A bitmap smaller than 8 x 8 repeats across the cell.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) brush->pattern[y * 8 + x] = s.Get(x % s.Width(), y % s.Height());
  return HBRUSH{AddObject(std::move(brush))};
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  auto format = FormatFor(planes, bitsPerPixel);
  if (!format) return HBITMAP{};
  HBITMAP h = NewBitmap(width, height, *format);
  BitmapObject* bitmap = FindBitmap(h);
  // Without bits the bitmap stays zeroed. A differing format means that NewBitmap replaced a
  // zero-sized request by its 1 x 1 monochrome bitmap, so the caller's bits do not fit its layout.
  if (!bitmap || !bits || bitmap->surface->Format() != *format) return h;
  // The caller's rows are in the Win16 layout: each plane's row padded to a
  // multiple of 2 bytes, the planes of a row one after another.
  Surface& s = *bitmap->surface;
  // Rounds the bits up to whole 16-bit words: 3 pixels of 24 bits are 72 bits, (72 + 15) / 16 = 5
  // words, 10 bytes.
  std::size_t planeRow = (static_cast<std::size_t>(s.Width()) * BitsPixelOf(*format) + 15) / 16 * 2;
  const auto* src = static_cast<const std::uint8_t*>(bits);
  // The surface's rows may be padded differently from the caller's; the smaller length keeps the
  // copy inside both.
  std::size_t copy = std::min<std::size_t>(planeRow, static_cast<std::size_t>(s.WidthBytes()));
  for (int y = 0; y < s.Height(); ++y) {
    for (int k = 0; k < PlanesOf(*format); ++k) {
      std::memcpy(s.Row(y) + static_cast<std::size_t>(k) * s.WidthBytes(), src, copy);
      // Steps over the full padded row, even when fewer bytes were copied.
      src += planeRow;
    }
  }
  return h;
}

HPALETTE CreatePalette(const LOGPALETTE* logPalette) {
  if (!logPalette || logPalette->palVersion != 0x300 || logPalette->palNumEntries == 0) return HPALETTE{};
  auto palette = std::make_unique<PaletteObject>();
  // Reads palNumEntries entries, so the caller's structure must really extend that far.
  palette->entries.assign(logPalette->palPalEntry, logPalette->palPalEntry + logPalette->palNumEntries);
  // Keeps one mapping slot for each entry.
  palette->mapping.assign(palette->entries.size(), 0);
  return HPALETTE{AddObject(std::move(palette))};
}

// Deleting a stock object reports success but does nothing. An object still selected is refused,
// and for a bitmap selectedInto must be null as well. The order matters: the stock test comes
// first, so a selected stock object still gives TRUE.
BOOL DeleteObject(HGDIOBJ object) {
  std::uint16_t h = HandleWord(object);
  GdiObject* o = FindObject(h);
  if (!o) return FALSE;
  if (o->stock) return TRUE;
  if (o->selections > 0) return FALSE;
  if (o->kind == ObjectKind::Bitmap && !IsNull(static_cast<BitmapObject*>(o)->selectedInto)) return FALSE;
  Tables().objects.Remove(h);
  return TRUE;
}
// The typed overloads add a look-up by their own type, then leave the stock and selection rules to
// the general one.
BOOL DeleteObject(HPEN pen) { return FindPen(pen) ? DeleteObject(ToGdiObj(pen)) : FALSE; }
BOOL DeleteObject(HBRUSH brush) { return FindBrush(brush) ? DeleteObject(ToGdiObj(brush)) : FALSE; }
BOOL DeleteObject(HFONT font) { return FindFont(font) ? DeleteObject(ToGdiObj(font)) : FALSE; }
BOOL DeleteObject(HBITMAP bitmap) { return FindBitmap(bitmap) ? DeleteObject(ToGdiObj(bitmap)) : FALSE; }
BOOL DeleteObject(HRGN region) { return FindRegion(region) ? DeleteObject(ToGdiObj(region)) : FALSE; }
BOOL DeleteObject(HPALETTE palette) { return FindPalette(palette) ? DeleteObject(ToGdiObj(palette)) : FALSE; }

namespace {
// Copies as much as fits and returns that number of bytes, so a short buffer gets the leading part
// of the structure and a size above sizeof(T) is cut down to it.
template <typename T>
int CopyOut(const T& value, int size, void* out) {
  if (!out || size <= 0) return 0;
  int n = std::min(size, static_cast<int>(sizeof(T)));
  std::memcpy(out, &value, static_cast<std::size_t>(n));
  return n;
}
}  // namespace

// The figures come from the surface, so a bitmap requested with width 0 reports 1 x 1 monochrome.
int GetObject(HBITMAP hBitmap, int size, void* out) {
  BitmapObject* bitmap = FindBitmap(hBitmap);
  if (!bitmap) return 0;
  const Surface& s = *bitmap->surface;
  BITMAP bm{0,
            s.Width(),
            s.Height(),
            s.WidthBytes(),
            static_cast<BYTE>(PlanesOf(s.Format())),
            static_cast<BYTE>(BitsPixelOf(s.Format())),
            s.Bits()};
  return CopyOut(bm, size, out);
}

int GetObject(HPEN hPen, int size, void* out) {
  PenObject* pen = FindPen(hPen);
  if (!pen) return 0;
  // Reports the width as stored, after clamping: a pen created with width 0 gives 1.
  LOGPEN lp{static_cast<UINT>(pen->style), POINT{pen->width, 0}, pen->colour};
  return CopyOut(lp, size, out);
}

int GetObject(HFONT hFont, int size, void* out) {
  FontObject* font = FindFont(hFont);
  return font ? CopyOut(font->logFont, size, out) : 0;
}

int GetObject(HPALETTE hPalette, int size, void* out) {
  PaletteObject* palette = FindPalette(hPalette);
  // A palette yields only its number of entries, as one WORD.
  return palette ? CopyOut(static_cast<WORD>(palette->entries.size()), size, out) : 0;
}

int GetObject(HGDIOBJ object, int size, void* out) {
  GdiObject* o = FindObject(HandleWord(object));
  if (!o) return 0;
  // Picks the typed overload from the kind stored in the object; a kind without a case gives 0.
  switch (o->kind) {
    case ObjectKind::Pen: return GetObject(HPEN{HandleWord(object)}, size, out);
    case ObjectKind::Font: return GetObject(HFONT{HandleWord(object)}, size, out);
    case ObjectKind::Bitmap: return GetObject(HBITMAP{HandleWord(object)}, size, out);
    case ObjectKind::Palette: return GetObject(HPALETTE{HandleWord(object)}, size, out);
    default: return 0;
  }
}

}  // namespace w16
