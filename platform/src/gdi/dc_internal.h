// Device contexts inside the layer: their state, the surface they draw on,
// their clip, and how colours and brushes become pixel values on it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "gdi/objects.h"
#include "gdi/region_data.h"
#include "gdi/surface.h"
#include "w16/gdi.h"

namespace w16::detail {

enum class DcKind : std::uint8_t { Screen, Memory, Printer };

// Printer DCs and information contexts: the printer and its job, made by
// the printing library; the DC owns it and asks it only for the page it
// draws on and the device capabilities, so the core links no printing.
class PrinterDevice {
 public:
  virtual ~PrinterDevice() = default;
  virtual Surface* Page() const = 0;  // none for an information context
  virtual int DeviceCaps(int index) const = 0;
};
using PrinterDevicePtr = std::unique_ptr<PrinterDevice>;

struct DeviceContext {
  DcKind kind = DcKind::Memory;
  HPEN pen{StockHandle(BLACK_PEN)};
  HBRUSH brush{StockHandle(WHITE_BRUSH)};
  HFONT font{StockHandle(SYSTEM_FONT)};
  HPALETTE palette{StockHandle(DEFAULT_PALETTE)};
  HBITMAP bitmap{};  // memory DCs
  int rop2 = R2_COPYPEN;
  int bkMode = OPAQUE;
  int polyFillMode = ALTERNATE;
  int stretchMode = BLACKONWHITE;
  COLORREF bkColour = RGB(255, 255, 255);
  COLORREF textColour = RGB(0, 0, 0);
  POINT position{0, 0};
  POINT viewportOrigin{0, 0};
  int dotPhase = 0;  // of styled pens, from the last MoveToEx
  // Screen DCs: where logical (0, 0) lies on the screen (before the viewport
  // origin) and the visible part of the screen, in screen pixels.
  POINT origin{0, 0};
  std::optional<RegionData> visible;
  // The program's clip region in DC device coordinates (logical + viewport
  // origin at the time it was set); none means no clip region.
  std::optional<RegionData> clipRegion;
  PrinterDevicePtr printer;  // printer DCs
};

DeviceContext* FindDc(HDC hdc);
// A new DC in the default state; 0 when the DC range is full or a creation
// failure was injected.
HDC AddDc(DeviceContext dc);

// The surface a DC draws on (null for a memory DC without bitmap, which
// cannot happen through the API).
Surface* TargetSurface(const DeviceContext& dc);
PixelFormat TargetFormat(const DeviceContext& dc);

// Coordinates far outside any surface are held to +-2^30, so that sums of a
// few of them cannot overflow.
inline constexpr long long kCoordinateLimit = 1LL << 30;
constexpr int ClampCoordinate(long long v) {
  return static_cast<int>(v < -kCoordinateLimit ? -kCoordinateLimit : (v > kCoordinateLimit ? kCoordinateLimit : v));
}

// Logical to surface coordinates.
inline int SurfaceX(const DeviceContext& dc, int x) {
  return ClampCoordinate(static_cast<long long>(x) + dc.origin.x + dc.viewportOrigin.x);
}
inline int SurfaceY(const DeviceContext& dc, int y) {
  return ClampCoordinate(static_cast<long long>(y) + dc.origin.y + dc.viewportOrigin.y);
}

// Where drawing may land, in surface coordinates: the surface bounds
// intersected with the visible region and the clip region.
RegionData EffectiveClip(const DeviceContext& dc);
// Whether one surface pixel lies in it (cheaper than making the region).
bool InEffectiveClip(const DeviceContext& dc, int sx, int sy);

// The nearest solid device value for a colour in this DC (palette-relative
// and explicit-index colours through its selected palette).
std::uint32_t SolidValue(const DeviceContext& dc, COLORREF colour);
// The same for a surface of another format drawn through this DC's palette.
std::uint32_t SolidValue(const DeviceContext& dc, PixelFormat format, COLORREF colour);

// A brush as it draws on one DC: nothing, one value, or 8 x 8 values indexed
// by DC device coordinates modulo 8.
struct RealizedBrush {
  enum class Kind : std::uint8_t { Null, Solid, Pattern } kind = Kind::Null;
  std::uint32_t solid = 0;
  std::array<std::uint32_t, 64> pattern{};
  // Pattern index origin: surface coordinates of DC device (0, 0).
  int originX = 0;
  int originY = 0;
  std::uint32_t At(int sx, int sy) const {
    if (kind == Kind::Solid) return solid;
    return pattern[static_cast<unsigned>(((sy - originY) & 7) * 8 + ((sx - originX) & 7))];
  }
};
RealizedBrush RealizeBrush(const DeviceContext& dc, HBRUSH brush);

// The realized font of the DC's selected font, with its metrics (what
// GetTextMetrics would tell the layer's own controls); null when the font
// files are missing.
const RealizedFont* SelectedFont(const DeviceContext& dc);

// Window DCs for USER: a DC on the virtual screen whose logical (0, 0) lies
// at `origin` (screen pixels) and whose drawing is clipped to `visible`
// (screen coordinates) as well as to the program's clip region. In the
// default state; 0 on failure.
HDC CreateScreenDC(POINT origin, const RegionData& visible);
// Moves a window DC's origin and replaces its visible region; the program's
// clip region stays (it is relative to the origin).
void SetDCVisibleRegion(HDC hdc, POINT origin, const RegionData& visible);
// Deletes a screen DC (GetDC's, or one of CreateScreenDC); FALSE for any
// other handle.
BOOL DeleteScreenDC(HDC hdc);

// A printer DC (or information context) over its printer, in the default
// state; 0 on failure. Printer DCs draw on the printer's page (none for an
// information context, which draws nothing) in its 24-bit format.
HDC CreatePrinterDC(PrinterDevicePtr printer);

// Called after a realization changed the system palette (USER broadcasts
// WM_PALETTECHANGED from it); returns the previous hook.
using PaletteChangedHook = void (*)(HDC realizedOn);
PaletteChangedHook SetPaletteChangedHook(PaletteChangedHook hook);

}  // namespace w16::detail
