// The offscreen bitmap port: creation, resizing with the row table, the
// drawing and memory locks, the pixel operations, the shared back buffer and
// the screen-device records.
#include "framework/offscreen.h"

#include <algorithm>

#include "framework/direct_drawing.h"
#include "framework/drawing.h"
#include "offscreen_internal.h"
#include "w16/mempool.h"

namespace qc {
namespace {

constexpr int kPlaceholderSide = 32;  // the bitmap a fresh port holds
constexpr int kBitmapWidthStep = 32;  // bitmap widths are multiples of this
constexpr int kBitmapWidthSlack = 8;  // and at least this much wider than asked
constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
constexpr std::uint16_t kWiden = 257;  // an 8-bit channel to 16 bits

Q_Offscreen*& BackBufferSlot() {
  static Q_Offscreen* backBuffer = nullptr;
  return backBuffer;
}

Q_Offscreen*& WorkPortSlot() {
  static Q_Offscreen* workPort = nullptr;
  return workPort;
}

ScreenRect AtOrigin(const ScreenRect& r) {
  return {0, 0, static_cast<std::int16_t>(r.right - r.left), static_cast<std::int16_t>(r.bottom - r.top)};
}

// `r` cut to the bounds; an empty result keeps its corner inside them.
ScreenRect InsideBounds(const ScreenRect& r, const ScreenRect& bounds) {
  auto clamp = [](std::int16_t v, std::int16_t lo, std::int16_t hi) { return std::clamp(v, lo, hi); };
  ScreenRect out{clamp(r.left, bounds.left, bounds.right), clamp(r.top, bounds.top, bounds.bottom),
                 clamp(r.right, bounds.left, bounds.right), clamp(r.bottom, bounds.top, bounds.bottom)};
  out.right = std::max(out.right, out.left);
  out.bottom = std::max(out.bottom, out.top);
  return out;
}

// What the renderer must stop using when the port changes or goes away.
void WithdrawIfCurrent(Q_Offscreen& port) {
  if (CurrentDirectTarget().port == &port) PublishDirectTarget(DirectDrawingTarget{});
}

// As many earlier sizes as a view window's panes have besides the one drawing.
constexpr std::size_t kSpareBitmaps = 3;

void FreeSpareBitmaps(Q_Offscreen& port) {
  for (w16::HBITMAP spare : port.spareBitmaps) w16::DeleteObject(spare);
  port.spareBitmaps.clear();
}

// A spare bitmap of exactly this size, taken out of the spares; null when
// there is none.
w16::HBITMAP TakeSpareBitmap(Q_Offscreen& port, int width, int height) {
  for (auto it = port.spareBitmaps.begin(); it != port.spareBitmaps.end(); ++it) {
    w16::BITMAP bm{};
    if (w16::GetObject(*it, sizeof bm, &bm) == 0 || bm.bmWidth != width || bm.bmHeight != height) continue;
    const w16::HBITMAP found = *it;
    port.spareBitmaps.erase(it);
    return found;
  }
  return w16::HBITMAP{};
}

void KeepSpareBitmap(Q_Offscreen& port, w16::HBITMAP bitmap) {
  if (port.spareBitmaps.size() == kSpareBitmaps) {
    w16::DeleteObject(port.spareBitmaps.front());
    port.spareBitmaps.erase(port.spareBitmaps.begin());
  }
  port.spareBitmaps.push_back(bitmap);
}

// Gives back the DC and every bitmap the port selected into it or kept.
void ReleaseBitmapAndDC(Q_Offscreen& port) {
  FreeSpareBitmaps(port);
  if (w16::IsNull(port.dc)) return;
  if (!w16::IsNull(port.originalBitmap)) {
    w16::HBITMAP out = w16::SelectObject(port.dc, port.originalBitmap);
    if (!w16::IsNull(out) && out != port.originalBitmap) w16::DeleteObject(out);
  }
  w16::DeleteDC(port.dc);
  port.dc = w16::HDC{};
  port.bitmap = w16::HBITMAP{};
  port.originalBitmap = w16::HBITMAP{};
}

// A memory DC holding a 32 x 32 bitmap of `like`'s format.
bool MakeDCWithPlaceholder(Q_Offscreen& port, w16::HDC like) {
  port.dc = CreateDrawingMemoryDC(like);
  if (w16::IsNull(port.dc)) return false;
  port.bitmap = w16::CreateCompatibleBitmap(like, kPlaceholderSide, kPlaceholderSide);
  if (!w16::IsNull(port.bitmap)) port.originalBitmap = w16::SelectObject(port.dc, port.bitmap);
  return true;
}

// The fields every creation starts from.
void ResetPort(Q_Offscreen& port, std::int16_t depth) {
  port.directReady = 0;
  port.resolutionH = kPortResolution;
  port.resolutionV = kPortResolution;
  port.lockCount = 0;
  port.drawable = 0;
  port.owner = nullptr;
  port.isDevice = 0;
  port.kind = kPortOffscreen;
  port.depth = depth;
  ReleaseColorTables(port);
  port.colorDevice = nullptr;
  port.deviceColors.reset();
  port.savedBrush = w16::HBRUSH{};
  port.savedPen = w16::HPEN{};
  port.savedFont = w16::HFONT{};
  port.savedPalette = w16::HPALETTE{};
}

}  // namespace

Q_Offscreen::Q_Offscreen() : GraphicsPort(kPortOffscreen, 0) {}

Q_Offscreen::~Q_Offscreen() {
  // A port destroyed while locked (a back buffer replaced in the middle of a
  // drawing pass) gives the drawing layer its previous DC back first.
  if (lockCount > 0 && !w16::IsNull(dc) && CurrentDC() == dc) PortRestoreDefaults(*this);
  WithdrawIfCurrent(*this);
  if (BackBufferSlot() == this) BackBufferSlot() = nullptr;
  if (WorkPortSlot() == this) WorkPortSlot() = nullptr;
  ReleaseColorTables(*this);
  ReleaseBitmapAndDC(*this);
  w16::HeapFreeBlock(pixelBlock);
}

std::int16_t Q_Offscreen::Transfer(Stream&) { return 0; }

std::int16_t Q_Offscreen::Activate() {
  Q_Offscreen*& slot = BackBufferSlot();
  if (slot && slot != this) OffscreenDestroy(slot);
  slot = this;
  Lock();
  return 0;
}

std::int16_t Q_Offscreen::Deactivate() {
  if (BackBufferSlot() == this) BackBufferSlot() = nullptr;
  Unlock();
  return 0;
}

std::int16_t Q_Offscreen::GetDepth() {
  if (isDevice && !DisplayCaps().canBitBlt) return 0;
  return static_cast<std::int16_t>(ScreenDepth());
}

w16::HDC Q_Offscreen::GetPortDC(ScreenRect* out) {
  if (out) *out = bounds;
  return dc;
}

std::int16_t Q_Offscreen::Lock() {
  if (++lockCount == 1) {
    PortSelectDefaults(*this);
    SetCurrentDC(dc);
    OffscreenMakeCurrent(*this);
  }
  SetForeColor(kBlack);
  SetBackColor(kWhite);
  return 0;
}

void Q_Offscreen::Unlock() {
  if (lockCount <= 0) return;
  if (--lockCount == 0) {
    PortRestoreDefaults(*this);
    ReleaseColorTables(*this);
  }
}

std::int16_t Q_Offscreen::GetRowBytes() { return static_cast<std::int16_t>(widthBytes * planes); }

RGBColor Q_Offscreen::GetPixel(std::int16_t x, std::int16_t y) {
  // Outside the bitmap GDI answers CLR_INVALID, whose channels read white.
  const w16::COLORREF c = w16::GetPixel(dc, x, y);
  return {static_cast<std::uint16_t>(w16::GetRValue(c) * kWiden), static_cast<std::uint16_t>(w16::GetGValue(c) * kWiden),
          static_cast<std::uint16_t>(w16::GetBValue(c) * kWiden)};
}

void Q_Offscreen::SetPixel(std::int16_t x, std::int16_t y, const RGBColor& c) {
  w16::SetPixel(dc, x, y,
                w16::PALETTERGB(static_cast<w16::BYTE>(c.red >> 8), static_cast<w16::BYTE>(c.green >> 8),
                                static_cast<w16::BYTE>(c.blue >> 8)));
}

std::uint8_t* const* Q_Offscreen::LockRows() { return rowTable; }
void Q_Offscreen::UnlockRows() {}
std::uint8_t* Q_Offscreen::GetBits() { return bitsStart; }

std::int16_t Q_Offscreen::Recreate(const ScreenRect& rect, std::int16_t newDepth, const DynamicArray* colorTable) {
  return OffscreenCreate(*this, rect, newDepth, nullptr, colorTable);
}

std::int16_t Q_Offscreen::LockMemory() {
  ++lockCount;
  return 0;
}

void Q_Offscreen::UnlockMemory() {
  if (lockCount > 0) --lockCount;
}

std::int16_t OffscreenCreate(Q_Offscreen& port, const ScreenRect& rect, std::int16_t depth, const RGBColor* fill,
                             const DynamicArray*) {
  // A port made again gives back what it held first.
  WithdrawIfCurrent(port);
  ReleaseBitmapAndDC(port);
  ForgetRows(port);
  ResetPort(port, depth);
  port.placement = rect;
  port.bounds = AtOrigin(rect);
  port.clip = InsideBounds(rect, port.bounds);

  w16::HDC screen = GetDrawingDC(w16::HWND{});
  const bool made = MakeDCWithPlaceholder(port, screen);
  ReleaseDrawingDC(w16::HWND{}, screen);
  if (!made) return -1;
  if (OffscreenResize(port, port.bounds, 0) != 0) return -1;

  if (fill) {
    port.Lock();
    SetPenPattern(kPatternSolid);
    SetForeColor(*fill);
    PaintRect(port.bounds);
    SetForeColor(kBlack);
    port.Unlock();
  }
  if (depth == kDepthFromPort) port.depth = port.GetDepth();
  return 0;
}

std::int16_t OffscreenResize(Q_Offscreen& port, const ScreenRect& rect, std::int16_t) {
  // A locked port's bits are in use by the drawing pass and the renderer.
  if (port.lockCount != 0) return -1;
  if (port.isDevice) return -1;
  port.drawable = 1;
  port.placement = rect;
  port.bounds = AtOrigin(rect);
  port.clip = InsideBounds(port.clip, port.bounds);

  const int h = std::max(port.bounds.bottom, std::int16_t{1});
  const int w = std::max(port.bounds.right, std::int16_t{1}) + kBitmapWidthSlack;
  const int bitmapWidth = (w + kBitmapWidthStep - 1) / kBitmapWidthStep * kBitmapWidthStep;
  port.directReady = 0;
  // A spare holds what panes drew before; whoever locks the port draws
  // its own picture over it, as over a new bitmap's zeros.
  w16::HBITMAP made = TakeSpareBitmap(port, bitmapWidth, h);
  if (w16::IsNull(made)) made = w16::CreateCompatibleBitmap(port.dc, bitmapWidth, h);
  if (w16::IsNull(made)) {
    // The previous bitmap stays selected (the port's destruction frees it);
    // the renderer must not keep writing into rows of the old size.
    port.bitmap = w16::HBITMAP{};
    ForgetRows(port);
    WithdrawIfCurrent(port);
    return -1;
  }
  w16::HBITMAP previous = w16::SelectObject(port.dc, made);
  if (!w16::IsNull(previous) && previous != port.originalBitmap) KeepSpareBitmap(port, previous);
  port.bitmap = made;

  LockBitmapBits(port, port.dc, made);
  if (port.directAccess) {
    if (SelectRasterizers(port)) port.directReady = 1;
    ReleaseColorTables(port);
    if (port.directReady) SetDirectDrawingAvailable(1);
  }
  OffscreenMakeCurrent(port);
  ReleaseColorTables(port);
  return 0;
}

std::int16_t OffscreenMakeCurrent(Q_Offscreen& port) {
  port.rowBytes = port.GetRowBytes();
  port.bits = port.GetBits();
  port.originX = 0;
  port.originY = 0;
  DirectDrawingTarget target;
  target.port = &port;
  target.width = port.width;
  target.height = port.height;
  target.widthBytes = port.widthBytes;
  target.planeStride = port.planeStride;
  target.bitsStart = port.bitsStart;
  target.planes = port.planes;
  target.bitsPerPixel = port.bitsPerPixel;
  target.directAccess = port.directAccess;
  target.rowArray = port.rowArray.get();
  target.rowTable = port.rowTable;
  target.originX = port.originX;
  target.originY = port.originY;
  target.clip = port.clip;
  PublishDirectTarget(target);
  return SelectRasterizers(port);
}

void OffscreenDestroy(Q_Offscreen* port) { delete port; }

std::int16_t ScreenDeviceInit(Q_Offscreen& port, w16::HDC deviceDC) {
  WithdrawIfCurrent(port);
  ReleaseBitmapAndDC(port);
  ForgetRows(port);
  ResetPort(port, 0);
  if (!MakeDCWithPlaceholder(port, deviceDC)) return 0;
  port.bounds = {0, 0, static_cast<std::int16_t>(w16::GetDeviceCaps(port.dc, w16::HORZRES)),
                 static_cast<std::int16_t>(w16::GetDeviceCaps(port.dc, w16::VERTRES))};
  port.placement = port.bounds;
  port.clip = port.bounds;
  port.drawable = 1;
  port.depth = static_cast<std::int16_t>(w16::GetDeviceCaps(port.dc, w16::BITSPIXEL) *
                                         w16::GetDeviceCaps(port.dc, w16::PLANES));
  const std::int16_t direct = LockBitmapBits(port, port.dc, port.bitmap);
  port.isDevice = 1;
  return direct;
}

void SetClipRect(Q_Offscreen& port, const ScreenRect& rect) {
  port.clip = InsideBounds(rect, port.bounds);
  if (CurrentDirectTarget().port == &port) {
    DirectDrawingTarget target = CurrentDirectTarget();
    target.clip = port.clip;
    PublishDirectTarget(target);
  }
}
void GetClipRect(const Q_Offscreen& port, ScreenRect* rect) { *rect = port.clip; }
void SetOwner(Q_Offscreen& port, Pane* pane) { port.owner = pane; }
Pane* GetOwner(const Q_Offscreen& port) { return port.owner; }

Q_Offscreen* WorkPort() { return WorkPortSlot(); }
void SetWorkPort(Q_Offscreen* port) { WorkPortSlot() = port; }
Q_Offscreen* BackBuffer() { return BackBufferSlot(); }
void SetBackBuffer(Q_Offscreen* port) { BackBufferSlot() = port; }

}  // namespace qc
