/*
 * Creates, configures and deletes device contexts, and works out for drawing code which surface a
 * DC targets, where it may draw and which pixel values its colours and brushes become. A DC lives
 * in the handle table and is looked up again on each call. Its kind decides the target: the shared
 * screen, a printer page or the selected bitmap. Colours stay as COLORREFs in the DC and are
 * turned into pixel values on demand, so they follow the target format and the current palette.
 * Selecting an object updates its bookkeeping, which deleting the DC undoes.
 */
#include <algorithm>

#include "gdi/colour.h"
#include "gdi/dc_internal.h"
#include "gdi/gdi_tables.h"
#include "gdi/virtual_screen.h"
#include "user/window_dc.h"

namespace w16 {
namespace detail {

DeviceContext* FindDc(HDC hdc) { return Tables().dcs.Get(HandleWord(hdc)); }

// The table owns the context from here on; callers keep just the handle, which is null when
// creation is made to fail.
HDC AddDc(DeviceContext dc) {
  if (CreationFails(CreationKind::DC)) return HDC{};
  return HDC{Tables().dcs.Add(std::make_unique<DeviceContext>(std::move(dc)))};
}

// Can be null: a printer DC may have no device or no page, and a memory DC's bitmap handle may no
// longer resolve. Callers have to check.
Surface* TargetSurface(const DeviceContext& dc) {
  if (dc.kind == DcKind::Screen) return &Screen().Pixels();
  if (dc.kind == DcKind::Printer) return dc.printer ? dc.printer->Page() : nullptr;
  BitmapObject* bitmap = FindBitmap(dc.bitmap);
  return bitmap ? bitmap->surface.get() : nullptr;
}

// Printers are answered before the surface lookup, so colours can be converted even while there is
// no page to draw on.
PixelFormat TargetFormat(const DeviceContext& dc) {
  if (dc.kind == DcKind::Printer) return PixelFormat::Rgb24;  // also for information contexts
  Surface* s = TargetSurface(dc);
  return s ? s->Format() : PixelFormat::Mono1;
}

// The result is in surface coordinates. The visible region is already in them, but the clip region
// is relative to the DC origin and has to be shifted: with origin (100, 50), a clip of (0, 0)-(10,
// 10) covers (100, 50)-(110, 60). An absent region does not restrict anything, whereas an empty
// one leaves nothing to draw on.
RegionData EffectiveClip(const DeviceContext& dc) {
  Surface* s = TargetSurface(dc);
  if (!s) return {};
  // Most drawing goes through a DC clipped to one rectangle: their
  // intersection needs no region arithmetic.
  const bool simpleVisible = !dc.visible || dc.visible->Complexity() != kComplexRegion;
  const bool simpleClip = !dc.clipRegion || dc.clipRegion->Complexity() != kComplexRegion;
  if (simpleVisible && simpleClip) {
    if ((dc.visible && dc.visible->IsEmpty()) || (dc.clipRegion && dc.clipRegion->IsEmpty())) return {};
    // The sides are 64-bit because a clip edge plus the DC origin can exceed an int; once cut to
    // the surface they fit again.
    long long left = 0, top = 0, right = s->Width(), bottom = s->Height();
    const auto cut = [&](const RECT& r, long long dx, long long dy) {
      left = std::max(left, r.left + dx);
      top = std::max(top, r.top + dy);
      right = std::min(right, r.right + dx);
      bottom = std::min(bottom, r.bottom + dy);
    };
    if (dc.visible) cut(dc.visible->Bounds(), 0, 0);
    if (dc.clipRegion) cut(dc.clipRegion->Bounds(), dc.origin.x, dc.origin.y);
    // Every side now lies within the surface or the box is empty.
    if (left >= right || top >= bottom) return {};
    return RegionData::FromRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                                static_cast<int>(bottom));
  }
  RegionData clip = RegionData::FromRect(0, 0, s->Width(), s->Height());
  if (dc.visible) clip = RegionData::Combine(clip, *dc.visible, RGN_AND);
  if (dc.clipRegion) {
    // Only the part over the surface matters; taking it first keeps the
    // offset from overflowing.
    RegionData over = RegionData::Combine(
        *dc.clipRegion,
        RegionData::FromRect(-dc.origin.x, -dc.origin.y, s->Width() - dc.origin.x, s->Height() - dc.origin.y),
        RGN_AND);
    over.Offset(dc.origin.x, dc.origin.y);
    clip = RegionData::Combine(clip, over, RGN_AND);
  }
  return clip;
}

// Tests one point of the surface against the same limits as EffectiveClip without building a
// region. The two must stay in step, including the shift of the clip region by the DC origin.
bool InEffectiveClip(const DeviceContext& dc, int sx, int sy) {
  Surface* s = TargetSurface(dc);
  if (!s || sx < 0 || sy < 0 || sx >= s->Width() || sy >= s->Height()) return false;
  if (dc.visible && !dc.visible->Contains(sx, sy)) return false;
  return !dc.clipRegion || dc.clipRegion->Contains(sx - dc.origin.x, sy - dc.origin.y);
}

namespace {

// A palette handle that no longer resolves falls back to the stock default palette, so callers get
// a usable reference without checking.
PaletteObject& SelectedPalette(const DeviceContext& dc) {
  PaletteObject* p = FindPalette(dc.palette);
  return p ? *p : *FindPalette(HPALETTE{StockHandle(DEFAULT_PALETTE)});
}

COLORREF EntryColour(const PALETTEENTRY& e) { return RGB(e.peRed, e.peGreen, e.peBlue); }

// The system index an entry of a logical palette shows on the 8-bit screen.
int SystemIndexOf(const PaletteObject& palette, std::size_t i) {
  const PALETTEENTRY& e = palette.entries[i];
  // An explicit entry holds a hardware index in its red and green bytes instead of a colour. Only
  // the low byte survives the mask: red 5 with green 1 is 0x105 and gives 5.
  if (e.peFlags & PC_EXPLICIT) return (e.peRed | (e.peGreen << 8)) & 0xFF;
  // After realization the stored mapping decides; before it, the entry borrows the nearest colour
  // that is in use at this moment, which may change as other palettes are realized.
  if (palette.realized) return palette.mapping[i];
  return NearestUsed(Screen().Palette(), EntryColour(e));
}

// Index formats keep the low bits of the hardware index itself, so 250 becomes 10 on a 4-bit
// format. Direct formats have no index to show and use the colour currently in that hardware slot.
std::uint32_t ExplicitValue(PixelFormat format, int hardwareIndex) {
  switch (format) {
    case PixelFormat::Mono1: return static_cast<std::uint32_t>(hardwareIndex & 1);
    case PixelFormat::Planar4:
    case PixelFormat::Packed4: return static_cast<std::uint32_t>(hardwareIndex & 15);
    case PixelFormat::Index8: return static_cast<std::uint32_t>(hardwareIndex & 255);
    default: return RgbToValue(format, Screen().Palette().colours[hardwareIndex & 255], Screen().Palette());
  }
}

}  // namespace

std::uint32_t SolidValue(const DeviceContext& dc, COLORREF colour) {
  return SolidValue(dc, TargetFormat(dc), colour);
}

// The top byte of the colour selects how the rest is read: as an index into the selected palette,
// as an RGB to be matched within that palette, or as a plain RGB. The format is passed separately
// so that a value can be made for a format other than the DC's own.
std::uint32_t SolidValue(const DeviceContext& dc, PixelFormat format, COLORREF colour) {
  const SystemPalette& system = Screen().Palette();
  switch (colour >> 24) {
    case 0x01: {  // PALETTEINDEX
      const PaletteObject& palette = SelectedPalette(dc);
      std::size_t i = colour & 0xFFFF;
      // An index past the end of the palette falls back to its first entry.
      if (i >= palette.entries.size()) i = 0;
      const PALETTEENTRY& e = palette.entries[i];
      if (e.peFlags & PC_EXPLICIT) return ExplicitValue(format, e.peRed | (e.peGreen << 8));
      if (format == PixelFormat::Index8) return static_cast<std::uint32_t>(SystemIndexOf(palette, i));
      return RgbToValue(format, EntryColour(e), system);
    }
    case 0x02: {  // PALETTERGB
      if (format != PixelFormat::Index8) return RgbToValue(format, RgbOnly(colour), system);
      const PaletteObject& palette = SelectedPalette(dc);
      // Matches in two steps: first to the nearest entry of the logical palette, then from that
      // entry to its system index. Searching the hardware table directly could pick a colour
      // belonging to another palette.
      std::vector<COLORREF> colours;
      for (const PALETTEENTRY& e : palette.entries) colours.push_back(EntryColour(e));
      int i = NearestIndex(colours.data(), static_cast<int>(colours.size()), RgbOnly(colour),
                           [](int) { return true; });
      return static_cast<std::uint32_t>(SystemIndexOf(palette, static_cast<std::size_t>(i)));
    }
    default:
      // Plain RGB is held to the static colours, so its pixel value does not depend on which
      // palettes are realized.
      if (format == PixelFormat::Index8) return static_cast<std::uint32_t>(NearestStatic(system, RgbOnly(colour)));
      return RgbToValue(format, RgbOnly(colour), system);
  }
}

namespace {

// The 8 x 8 ordered-dither thresholds, 0..63.
constexpr std::array<int, 64> kBayer = {
    0,  32, 8,  40, 2,  34, 10, 42, 48, 16, 56, 24, 50, 18, 58, 26, 12, 44, 4,  36, 14, 46,
    6,  38, 60, 28, 52, 20, 62, 30, 54, 22, 3,  35, 11, 43, 1,  33, 9,  41, 51, 19, 59, 27,
    49, 17, 57, 25, 15, 47, 7,  39, 13, 45, 5,  37, 63, 31, 55, 23, 61, 29, 53, 21,
};

// Whether a solid brush of this colour dithers on this format.
bool Dithers(const DeviceContext& dc, COLORREF colour, PixelFormat format) {
  if (!IsIndexed(format)) return false;
  switch (colour >> 24) {
    case 0x01: return false;
    case 0x02:
      if (format == PixelFormat::Index8) return false;
      break;
    default: break;
  }
  // A colour the format can show exactly needs no dither. On a 4-bit format RGB(0x80, 0, 0) stays
  // solid, while RGB(0x90, 0, 0) comes back as (0x80, 0, 0) and is dithered. SolidValue uses the
  // DC's own format here, so the format passed in must be that one.
  COLORREF shown = ValueToRgb(format, SolidValue(dc, RgbOnly(colour)), Screen().Palette());
  return shown != RgbOnly(colour);
}

BYTE ClampChannel(int v) { return static_cast<BYTE>(std::clamp(v, 0, 255)); }

}  // namespace

namespace {

// An 8 x 8 pattern of one value (a monochrome pattern of one bit, as the
// drawing layer's solid pattern is) draws as that value: fills then take the
// row paths of solid brushes.
RealizedBrush Uniform(RealizedBrush r) {
  const std::uint32_t first = r.pattern[0];
  for (std::uint32_t v : r.pattern)
    if (v != first) return r;
  r.kind = RealizedBrush::Kind::Solid;
  r.solid = first;
  return r;
}

}  // namespace

// Turns a brush into pixel values for the DC's current target. The result is a snapshot: a later
// change of text colour, background colour, palette or bitmap does not reach it. An unknown or
// null brush returns with the origin set and the kind left at its default.
RealizedBrush RealizeBrush(const DeviceContext& dc, HBRUSH hBrush) {
  RealizedBrush r;
  r.originX = dc.origin.x;
  r.originY = dc.origin.y;
  BrushObject* brush = FindBrush(hBrush);
  if (!brush || brush->style == BrushObject::Style::Null) return r;
  PixelFormat format = TargetFormat(dc);
  const SystemPalette& system = Screen().Palette();
  if (brush->style == BrushObject::Style::Pattern) {
    r.kind = RealizedBrush::Kind::Pattern;
    std::uint32_t zero = 0, one = 0;
    if (brush->patternFormat == PixelFormat::Mono1) {
      // Monochrome patterns: 0 bits in the text colour, 1 bits in the
      // background colour, on monochrome destinations too.
      zero = SolidValue(dc, dc.textColour);
      one = SolidValue(dc, dc.bkColour);
    }
    for (int i = 0; i < 64; ++i) {
      std::uint32_t v = brush->pattern[static_cast<std::size_t>(i)];
      if (brush->patternFormat == PixelFormat::Mono1) {
        r.pattern[static_cast<std::size_t>(i)] = v ? one : zero;
      } else if (brush->patternFormat == format) {
        // Values already in the target format are copied untouched. Going through RGB could change
        // an index when two palette entries share a colour, since the search takes the first.
        r.pattern[static_cast<std::size_t>(i)] = v;
      } else {
        r.pattern[static_cast<std::size_t>(i)] =
            RgbToValue(format, ValueToRgb(brush->patternFormat, v, system), system);
      }
    }
    // A monochrome pattern becomes solid here when text and background colours give the same
    // value, even if its bits differ.
    return Uniform(r);
  }
  if (!Dithers(dc, brush->colour, format)) {
    r.kind = RealizedBrush::Kind::Solid;
    r.solid = SolidValue(dc, brush->colour);
    return r;
  }
  // Ordered dither: each cell takes the device colour nearest to the brush
  // colour offset by the cell's threshold, spread over the gap between the
  // format's neighbouring levels.
  r.kind = RealizedBrush::Kind::Pattern;
  int spread = format == PixelFormat::Mono1 ? 255 : 128;
  COLORREF c = RgbOnly(brush->colour);
  for (int i = 0; i < 64; ++i) {
    // Centres the thresholds on zero: with spread 255 the offsets run from -125 to 125, with 128
    // from -63 to 63. Mid grey 128 on monochrome turns to 127 or less for thresholds 0..31 and 129
    // or more for 32..63, so half of the cells are white.
    int offset = (2 * kBayer[static_cast<std::size_t>(i)] + 1 - 64) * spread / 128;
    COLORREF cell = RGB(ClampChannel(GetRValue(c) + offset), ClampChannel(GetGValue(c) + offset),
                        ClampChannel(GetBValue(c) + offset));
    // The cell colour has a zero top byte, so on the 8-bit screen the dither mixes static colours
    // only.
    r.pattern[static_cast<std::size_t>(i)] = SolidValue(dc, cell);
  }
  return r;
}

HDC CreateScreenDC(POINT origin, const RegionData& visible) {
  DeviceContext dc;
  dc.kind = DcKind::Screen;
  dc.origin = origin;
  dc.visible = visible;
  return AddDc(std::move(dc));
}

// Updates the DC in place, so its selected objects and drawing modes survive. The clip region is
// stored relative to the origin and therefore moves along with it.
void SetDCVisibleRegion(HDC hdc, POINT origin, const RegionData& visible) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc || dc->kind != DcKind::Screen) return;
  dc->origin = origin;
  dc->visible = visible;
}

namespace {

void Hold(std::uint16_t handle) {
  if (GdiObject* o = FindObject(handle)) ++o->selections;
}
// The count stops at zero rather than wrapping, and a handle that no longer resolves is ignored.
void Release(std::uint16_t handle) {
  if (GdiObject* o = FindObject(handle); o && o->selections > 0) --o->selections;
}

// Moves one selection count from the old object to the new one; reselecting the same object leaves
// its count as it was. The value must already have been checked by the caller, because it is
// stored as is.
template <typename H>
H Swap(H& slot, H value) {
  H old = slot;
  Release(HandleWord(old));
  Hold(HandleWord(value));
  slot = value;
  return old;
}

}  // namespace

namespace {

// Deletes a DC of either kind, letting go of what is selected into it.
BOOL DeleteAnyDc(HDC hdc) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc) return FALSE;
  Release(HandleWord(dc->pen));
  Release(HandleWord(dc->brush));
  Release(HandleWord(dc->font));
  Release(HandleWord(dc->palette));
  // Bitmaps are tracked by owner instead of by count. If the owner were left set, SelectObject
  // would go on refusing this bitmap for other DCs. This has to happen before the removal below,
  // which destroys the context that dc points to.
  if (BitmapObject* b = FindBitmap(dc->bitmap); b && !b->stock) b->selectedInto = HDC{};
  Tables().dcs.Remove(HandleWord(hdc));
  return TRUE;
}

}  // namespace

HDC CreatePrinterDC(PrinterDevicePtr printer) {
  DeviceContext dc;
  dc.kind = DcKind::Printer;
  dc.printer = std::move(printer);
  return AddDc(std::move(dc));
}

// Accepts screen DCs only, the counterpart of DeleteDC, which refuses them; each kind thus has one
// way to be deleted.
BOOL DeleteScreenDC(HDC hdc) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc || dc->kind != DcKind::Screen) return FALSE;
  return DeleteAnyDc(hdc);
}

}  // namespace detail

using namespace detail;

HDC GetDC(HWND hwnd) {
  if (!IsNull(hwnd)) return WindowDC(hwnd);
  // No visible region is set, so only the surface bounds and a later clip region limit drawing.
  DeviceContext dc;
  dc.kind = DcKind::Screen;
  return AddDc(std::move(dc));
}

// The window is ignored; the DC handle alone identifies what to delete.
int ReleaseDC(HWND, HDC hdc) { return DeleteScreenDC(hdc); }

HDC CreateCompatibleDC(HDC hdc) {
  // The source DC is merely checked: null is allowed, a stale handle is not. Nothing is copied
  // from it, and the new DC takes its format from the default bitmap until another is selected.
  if (!IsNull(hdc) && !FindDc(hdc)) return HDC{};
  DeviceContext dc;
  dc.kind = DcKind::Memory;
  dc.bitmap = HBITMAP{kDefaultBitmap};
  return AddDc(std::move(dc));
}

BOOL DeleteDC(HDC hdc) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc || dc->kind == DcKind::Screen) return FALSE;
  return DeleteAnyDc(hdc);
}

int GetDeviceCaps(HDC hdc, int index) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc) return 0;
  // Printers answer for themselves. A memory DC gets the screen's figures below, not those of its
  // selected bitmap.
  if (dc->kind == DcKind::Printer) return dc->printer->DeviceCaps(index);
  VirtualScreen& screen = Screen();
  PixelFormat f = screen.Format();
  bool palette = f == PixelFormat::Index8;
  switch (index) {
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZRES: return screen.Width();
    case VERTRES: return screen.Height();
    case BITSPIXEL: return BitsPixelOf(f);
    case PLANES: return PlanesOf(f);
    // The 8-bit screen reports its 20 static colours, not the 256 palette slots; direct colour
    // formats report -1.
    case NUMCOLORS: return palette ? 20 : (IsIndexed(f) ? 16 : -1);
    case RASTERCAPS: {
      int caps = RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT | RC_STRETCHBLT;
      if (screen.ReportsBitBlt()) caps |= RC_BITBLT;
      if (palette) caps |= RC_PALETTE;
      return caps;
    }
    case SIZEPALETTE: return palette ? 256 : 0;
    case NUMRESERVED: return palette ? 20 : 0;
    case COLORRES: return palette ? 24 : 0;
    default: return 0;
  }
}

namespace {
// Stores a value if it passes the check and returns the previous one. An unknown DC or a rejected
// value changes nothing and returns zero, which the mode setters can use as failure because their
// ranges start at 1.
template <typename T, typename Check>
T SetField(HDC hdc, T DeviceContext::*field, T value, Check valid) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc || !valid(value)) return T{};
  T old = dc->*field;
  dc->*field = value;
  return old;
}
template <typename T>
T GetField(HDC hdc, T DeviceContext::*field) {
  DeviceContext* dc = FindDc(hdc);
  return dc ? dc->*field : T{};
}
auto InRange(int lo, int hi) {
  return [lo, hi](int v) { return v >= lo && v <= hi; };
}
auto Any() {
  return [](COLORREF) { return true; };
}
}  // namespace

int SetROP2(HDC hdc, int rop2) { return SetField(hdc, &DeviceContext::rop2, rop2, InRange(R2_BLACK, R2_WHITE)); }
int GetROP2(HDC hdc) { return GetField(hdc, &DeviceContext::rop2); }
int SetPolyFillMode(HDC hdc, int mode) {
  return SetField(hdc, &DeviceContext::polyFillMode, mode, InRange(ALTERNATE, WINDING));
}
int GetPolyFillMode(HDC hdc) { return GetField(hdc, &DeviceContext::polyFillMode); }
int SetBkMode(HDC hdc, int mode) { return SetField(hdc, &DeviceContext::bkMode, mode, InRange(TRANSPARENT, OPAQUE)); }
int GetBkMode(HDC hdc) { return GetField(hdc, &DeviceContext::bkMode); }
COLORREF SetBkColor(HDC hdc, COLORREF c) {
  DeviceContext* dc = FindDc(hdc);
  // Zero is a real colour, black, so a missing DC needs its own answer, CLR_INVALID, before
  // SetField is reached.
  return dc ? SetField(hdc, &DeviceContext::bkColour, c, Any()) : CLR_INVALID;
}
COLORREF GetBkColor(HDC hdc) { return FindDc(hdc) ? GetField(hdc, &DeviceContext::bkColour) : CLR_INVALID; }
COLORREF SetTextColor(HDC hdc, COLORREF c) {
  DeviceContext* dc = FindDc(hdc);
  return dc ? SetField(hdc, &DeviceContext::textColour, c, Any()) : CLR_INVALID;
}
COLORREF GetTextColor(HDC hdc) { return FindDc(hdc) ? GetField(hdc, &DeviceContext::textColour) : CLR_INVALID; }
int SetStretchBltMode(HDC hdc, int mode) {
  return SetField(hdc, &DeviceContext::stretchMode, mode, InRange(BLACKONWHITE, COLORONCOLOR));
}
int GetStretchBltMode(HDC hdc) { return GetField(hdc, &DeviceContext::stretchMode); }

BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* old) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc) return FALSE;
  if (old) *old = dc->viewportOrigin;
  // Kept apart from the DC origin: this one shifts the caller's coordinates, the other places the
  // DC on its surface.
  dc->viewportOrigin = POINT{x, y};
  return TRUE;
}

// Shrinks the clip region by a rectangle given in the caller's coordinates. With a viewport origin
// of (5, 5), (0, 0)-(20, 20) becomes (5, 5)-(25, 25) relative to the DC origin. The sums are made
// in 64 bits and clamped so that extreme values do not wrap. The returned complexity describes the
// clip region alone, without the visible region.
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc) return ERROR;
  auto dx = [&](int v) { return ClampCoordinate(static_cast<long long>(v) + dc->viewportOrigin.x); };
  auto dy = [&](int v) { return ClampCoordinate(static_cast<long long>(v) + dc->viewportOrigin.y); };
  RegionData r = RegionData::FromRect(dx(left), dy(top), dx(right), dy(bottom));
  if (!dc->clipRegion) {
    // Without a clip region the clip is the whole surface.
    Surface* s = TargetSurface(*dc);
    if (!s) return ERROR;  // an information context has nothing to clip
    // Expresses the surface relative to the DC origin: for 640 x 480 and origin (100, 50) this is
    // (-100, -50)-(540, 430).
    dc->clipRegion =
        RegionData::FromRect(-dc->origin.x, -dc->origin.y, s->Width() - dc->origin.x, s->Height() - dc->origin.y);
  }
  dc->clipRegion = RegionData::Combine(*dc->clipRegion, r, RGN_AND);
  return dc->clipRegion->Complexity();
}

HPEN SelectObject(HDC hdc, HPEN pen) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc || !FindPen(pen)) return HPEN{};
  return Swap(dc->pen, pen);
}

HBRUSH SelectObject(HDC hdc, HBRUSH brush) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc || !FindBrush(brush)) return HBRUSH{};
  return Swap(dc->brush, brush);
}

HFONT SelectObject(HDC hdc, HFONT font) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc || !FindFont(font)) return HFONT{};
  return Swap(dc->font, font);
}

HBITMAP SelectObject(HDC hdc, HBITMAP hBitmap) {
  DeviceContext* dc = FindDc(hdc);
  BitmapObject* bitmap = FindBitmap(hBitmap);
  if (!dc || !bitmap || dc->kind != DcKind::Memory) return HBITMAP{};
  // Must come before the ownership test, which would otherwise refuse a bitmap because this very
  // DC holds it.
  if (dc->bitmap == hBitmap) return hBitmap;
  // An ordinary bitmap can be in one memory DC at a time; stock bitmaps carry no owner and may be
  // shared.
  if (!bitmap->stock && !IsNull(bitmap->selectedInto)) return HBITMAP{};
  HBITMAP old = dc->bitmap;
  if (BitmapObject* previous = FindBitmap(old); previous && !previous->stock) previous->selectedInto = HDC{};
  if (!bitmap->stock) bitmap->selectedInto = hdc;
  dc->bitmap = hBitmap;
  return old;
}

// Dispatches on the kind stored in the object, not on the handle type, so the typed overloads keep
// making the checks.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
  GdiObject* o = FindObject(HandleWord(object));
  if (!o) return HGDIOBJ{};
  WORD w = HandleWord(object);
  switch (o->kind) {
    case ObjectKind::Pen: return ToGdiObj(SelectObject(hdc, HPEN{w}));
    case ObjectKind::Brush: return ToGdiObj(SelectObject(hdc, HBRUSH{w}));
    case ObjectKind::Font: return ToGdiObj(SelectObject(hdc, HFONT{w}));
    case ObjectKind::Bitmap: return ToGdiObj(SelectObject(hdc, HBITMAP{w}));
    // Selecting a region yields a number rather than a previous object, so it is wrapped in a
    // handle only to fit the return type.
    case ObjectKind::Region: return HGDIOBJ{static_cast<WORD>(SelectObject(hdc, HRGN{w}))};
    case ObjectKind::Palette: return HGDIOBJ{};  // palettes go through SelectPalette
  }
  return HGDIOBJ{};
}

// The last argument has no effect. Selection alone realizes nothing: until the palette is
// realized, its entries show as the nearest colours in use.
HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc || !FindPalette(palette)) return HPALETTE{};
  return Swap(dc->palette, palette);
}

}  // namespace w16
