// The pane base class: init and destruction, its child window, layout,
// drawing straight into the child window or through the shared back
// buffer, and activation.
#include "framework/pane.h"

#include "framework/menu.h"

#include "framework/direct_drawing.h"
#include "framework/drawing.h"
#include "framework/item_list.h"
#include "framework/message_loop.h"
#include "framework/offscreen.h"
#include "framework/window.h"
#include "framework/window_classes.h"
#include "pane_internal.h"

namespace qc {
namespace {

// The transfer mode of the inactive overlay, drawn in the checkerboard pattern.
constexpr std::int16_t kOverlayMode = 2;
// The draw reasons of an inactive pane that get the overlay (besides
// kDrawBarsInactive).
constexpr std::int16_t kDrawInactive = 6;
constexpr std::int16_t kDrawRefreshedInactive = 8;
// OffscreenResize takes a mode that changes nothing.
constexpr std::int16_t kResizeMode = 0;

short Short(int v) { return static_cast<short>(v); }
int Width(const ScreenRect& r) { return r.right - r.left; }
int Height(const ScreenRect& r) { return r.bottom - r.top; }

// GetBounds is not const, hence the cast. A null window gives an empty rectangle at the origin.
ScreenRect ClientRectOf(const Window* window) {
  ScreenRect r{0, 0, 0, 0};
  if (window) const_cast<Window*>(window)->GetBounds(&r);
  return r;
}

w16::HPALETTE PanePalette() { return DisplayCaps().canBitBlt ? ProgramPalette() : w16::HPALETTE{}; }

void ForEachBar(Pane& pane, void (*fn)(Pane&, ScrollBarItem&)) {
  if (pane.verticalBar) fn(pane, *pane.verticalBar);
  if (pane.horizontalBar) fn(pane, *pane.horizontalBar);
}

}  // namespace

namespace detail {

PaneGlobals& Panes() {
  static PaneGlobals globals;
  return globals;
}

// Moves the frame's size to the origin: a frame of {10, 20, 110, 80} gives content {0, 0, 100, 60}
// and centre {50, 30}. The frame must be set before this is called.
void PaneResetScroll(Pane& pane) {
  pane.content = {0, 0, Short(Width(pane.frame)), Short(Height(pane.frame))};
  pane.centre = {Short(Width(pane.frame) / 2), Short(Height(pane.frame) / 2)};
}

}  // namespace detail

Pane* CurrentPane() { return detail::Panes().current; }
void SetCurrentPane(Pane* pane) { detail::Panes().current = pane; }
Pane* PaneBeingCreated() { return detail::Panes().beingCreated; }
Pane* HoverPane() { return detail::Panes().hover; }

Pane::Pane() : GraphicsPort(kPortPane, kDepthFromPort) {}

// A pane that goes leaves no global naming it.
Pane::~Pane() {
  detail::PaneGlobals& g = detail::Panes();
  // Drawing ends first, while the DC and the child window handle are still there for giving the DC
  // back.
  if (g.current == this) PaneEndDraw(*this);
  if (g.hover == this) g.hover = nullptr;
  if (g.beingCreated == this) g.beingCreated = nullptr;
  // The back buffer is shared and outlives the pane, so it only loses its owner; a later GetOwner
  // must not return a deleted pane.
  if (BackBuffer() && GetOwner(*BackBuffer()) == this) SetOwner(*BackBuffer(), nullptr);
  delete items;
  delete verticalBar;
  delete horizontalBar;
  delete menus;
}

// Asks Layout anew instead of returning the stored frame. Layout gets copies of the client
// rectangle and the scroll position, so whatever it does to the scroll is dropped here. Without a
// window the result is empty.
void Pane::GetBounds(ScreenRect* out) {
  ScreenRect r{0, 0, 0, 0};
  if (window) {
    r = ClientRectOf(window);
    ScreenPoint scroll{PaneHScrollPos(*this), PaneVScrollPos(*this)};
    Layout(&r, &scroll, kLayoutBounds, 0);
  }
  *out = r;
}

w16::HDC Pane::GetPortDC(ScreenRect* out) {
  Activate();
  if (out) *out = content;
  return dc;
}

// Nothing to give back here: the DC belongs to the drawing pass and PaneEndDraw releases it.
void Pane::ReleasePortDC(w16::HDC) {}

// Prepares the shared back buffer for this pane: fits its size, takes ownership, locks it and sets
// the clips. The size must be settled before the buffer is locked, because OffscreenResize refuses
// a port whose lock count is not 0.
std::int16_t Pane::Lock() {
  if (redirect) return 0;
  ScreenRect rect{};
  GetBounds(&rect);
  // Taken to the origin because a buffer's bounds start there; otherwise the comparison would fail
  // for a pane that lies elsewhere in the window.
  const ScreenRect size{0, 0, Short(Width(rect)), Short(Height(rect))};
  Q_Offscreen* buffer = BackBuffer();
  if (buffer && buffer->bounds != size) OffscreenResize(*buffer, size, kResizeMode);
  if (!buffer) {
    buffer = new Q_Offscreen();
    if (OffscreenCreate(*buffer, size, kDepthFromPort, nullptr, nullptr) != 0) {
      // The failed buffer never reaches the shared slot, so the matching Unlock finds no buffer
      // and does nothing.
      delete buffer;
      return 0;
    }
    SetBackBuffer(buffer);
  }
  // Unlock and PaneDrawFromOffscreen serve only the owner. It is set after creation, which clears
  // the owner field.
  SetOwner(*buffer, this);
  if (window) window->positioned = 0;
  buffer->Lock();
  // The buffer's own Lock publishes the drawing target only when the count goes from 0 to 1; this
  // call does so for a nested lock as well. SetClipRect then narrows the published target, so it
  // has to follow.
  OffscreenMakeCurrent(*buffer);
  SetClipRect(*buffer, content);
  if (items) ItemListBackBufferDrawing(*items, 1);
  // SetClipRect limits drawing that goes straight to the bits; GDI calls need the same limit in
  // the DC.
  w16::IntersectClipRect(buffer->dc, content.left, content.top, content.right, content.bottom);
  return 0;
}

// The owner stays set, so PaneDrawFromOffscreen can still copy the finished picture after the
// unlock.
void Pane::Unlock() {
  if (redirect) return;
  Q_Offscreen* buffer = BackBuffer();
  if (!buffer || GetOwner(*buffer) != this) return;
  // IntersectClipRect can only shrink a clip, so the region is removed here; otherwise it would
  // still limit the next pane that uses this DC.
  w16::SelectClipRgn(buffer->dc, w16::HRGN{});
  buffer->Unlock();
  if (items) ItemListBackBufferDrawing(*items, 0);
  // An empty target takes the buffer's rows away from direct drawing until the next lock.
  PublishDirectTarget(DirectDrawingTarget{});
}

std::int16_t Pane::WantsContinuousTracking() { return 0; }
void Pane::Init(std::uint16_t paneFlags) { PaneInit(*this, paneFlags); }

// The pane deletes itself, so it must have been made with new, and the caller must not touch it
// afterwards.
void Pane::Destroy() {
  if (window) RemovePane(*window, this);
  if (!w16::IsNull(gdiObject)) w16::DeleteObject(gdiObject);
  delete this;
}

// The amounts are subtracted: at vertical position 90 with a range up to 100, an amount of -30
// gives 120, clamped to 100, and the result is 0. The same call again cannot move and returns 1.
// Bit 1 reports a blocked vertical move, bit 2 a blocked horizontal one. A direction without a bar
// stays where it is.
std::int16_t Pane::ScrollBy(std::int16_t horizontal, std::int16_t vertical) {
  ComputeScrollRanges();
  PaneUpdateScrollBars(*this, false);
  const std::int16_t h = PaneHScrollPos(*this), v = PaneVScrollPos(*this);
  auto clamp = [](int value, int low, int high) { return Short(value < low ? low : (value > high ? high : value)); };
  const std::int16_t newH = horizontalBar ? clamp(h - horizontal, scrollRanges.left, scrollRanges.right) : h;
  const std::int16_t newV = verticalBar ? clamp(v - vertical, scrollRanges.top, scrollRanges.bottom) : v;
  std::int16_t result = 0;
  if (vertical != 0 && newV == v) result |= 1;
  if (horizontal != 0 && newH == h) result |= 2;
  // One blocked direction cancels the whole move, so a diagonal scroll that is stuck on one axis
  // does not slide along the other.
  if (result != 0) return result;
  PaneSetHScrollPos(*this, newH);
  PaneSetVScrollPos(*this, newV);
  PaneRedraw(*this, kDrawScrolled);
  return 0;
}

void Pane::ActivatePane() {
  active = 1;
  palette = PanePalette();
  if (items) {
    // Drawing is closed only if it was opened here, so a caller in the middle of drawing this pane
    // keeps its DC.
    const bool began = CurrentPane() != this;
    PaneBeginDraw(*this);
    ItemListEnableAll(*items, 1);
    if (began) PaneEndDraw(*this);
  }
  ForEachBar(*this, [](Pane& p, ScrollBarItem& bar) {
    w16::EnableScrollBar(p.childWindow, static_cast<w16::UINT>(bar.bar), w16::ESB_ENABLE_BOTH);
  });
  if (!w16::IsNull(childWindow)) w16::EnableWindow(childWindow, w16::TRUE);
}

void PaneInvalidate(Pane& pane) {
  if (!w16::IsNull(pane.childWindow)) w16::InvalidateRect(pane.childWindow, nullptr, w16::TRUE);
}

void Pane::FitToWindow() {
  // The extent is refreshed before the move, because PaneMove computes the scroll ranges from it.
  GetExtent(&extent);
  PaneMove(*this, 0);
  if (!w16::IsNull(childWindow)) w16::InvalidateRect(childWindow, nullptr, w16::TRUE);
}

// The last position shows the far edge of the extent at the far edge of the content: an extent of
// 0 to 500 in a content 200 wide gives 0 to 300. An extent of 0 to 150 would give -50, which is
// raised to 0, so there is nothing to scroll.
void Pane::ComputeScrollRanges() {
  auto atLeast = [](int value, int low) { return Short(value < low ? low : value); };
  scrollRanges.left = extent.left;
  scrollRanges.top = extent.top;
  scrollRanges.right = atLeast(extent.right + content.left - content.right, extent.left);
  scrollRanges.bottom = atLeast(extent.bottom + content.top - content.bottom, extent.top);
}

void Pane::Draw(std::int16_t, std::int16_t, std::int16_t) { PaneDrawItems(*this); }
// By default the rectangle is left alone, so the pane fills the client area of its window.
void Pane::Layout(ScreenRect*, ScreenPoint*, std::int16_t, std::int16_t) {}
void Pane::AfterLayout() {}
void Pane::MouseDown(ScreenPoint, std::int32_t) {}
void Pane::MouseUp(ScreenPoint, std::int32_t) {}
std::int16_t Pane::Key(std::uint16_t, std::int32_t) { return 0; }
std::int32_t Pane::Command(std::int32_t, std::int32_t) { return 0; }
void Pane::MouseMoved(ScreenPoint point, std::int32_t mouseFlags, bool inside) {
  if (inside && items) ItemListMouseOver(*items, point, mouseFlags);
}
void Pane::GetExtent(ScreenRect* out) { *out = extent; }
std::int16_t Pane::VerticalScrollHook() { return Short(Height(frame) / 2); }
std::int16_t Pane::HorizontalScrollHook() { return Short(Height(frame) / 2); }
void Pane::Cursor(ScreenPoint, std::int32_t) {}

void PaneInit(Pane& pane, std::uint16_t paneFlags) {
  pane.kind = kPortPane;
  pane.layoutInset = 16;
  pane.active = 0;
  pane.resolutionH = pane.resolutionV = kPortResolution;
  pane.painting = 0;
  pane.created = 0;
  pane.redirect = nullptr;
  // Items and bars are made only when absent, so a second init keeps the existing ones, even a bar
  // whose flag is no longer given.
  if (!pane.items) pane.items = new PaneItemList();
  pane.flags = paneFlags;
  if ((paneFlags & kPaneVerticalBar) && !pane.verticalBar) pane.verticalBar = new VerticalScrollBarItem;
  if ((paneFlags & kPaneHorizontalBar) && !pane.horizontalBar)
    pane.horizontalBar = new HorizontalScrollBarItem;
  detail::PaneGlobals& g = detail::Panes();
  // A capture left over from a held button would keep sending mouse input to the capturing window.
  if (g.buttonHeld) {
    w16::ReleaseCapture();
    g.buttonHeld = false;
  }
  pane.savedScroll = {0, 0};
  pane.inactiveOverlay = (paneFlags & kPaneInactiveOverlay) ? 1 : 0;
}

// Lays the pane out first, since the child window is created with the resulting frame, then
// creates that window and sets up its bars. The scroll ranges need both content and extent, so
// they are computed after these two.
void PaneCreateWindow(Pane& pane, Window& window) {
  pane.window = &window;
  ResetDrawingMode();
  ScreenRect rect = ClientRectOf(&window);
  const ScreenRect given = rect;
  ScreenPoint scroll{0, 0};
  pane.Layout(&rect, &scroll, kLayoutCreate, 0);
  pane.frame = pane.boundsRect = rect;
  // Only the size counts; a pane that Layout merely shifted still gets 1.
  pane.layoutKeptSize = (Width(rect) == Width(given) && Height(rect) == Height(given)) ? 1 : 0;
  detail::PaneResetScroll(pane);
  pane.GetExtent(&pane.extent);
  pane.ComputeScrollRanges();

  w16::DWORD style = w16::WS_CHILD | w16::WS_VISIBLE;
  if (pane.verticalBar) style |= w16::WS_VSCROLL;
  if (pane.horizontalBar) style |= w16::WS_HSCROLL;
  // CreateWindow sends messages before it returns, when childWindow is not yet set. Meanwhile
  // PaneBeingCreated names the pane they belong to.
  detail::Panes().beingCreated = &pane;
  pane.childWindow = w16::CreateWindow(kPaneClass, "", style, rect.left, rect.top, Width(rect), Height(rect),
                                       window.handle, w16::HMENU{}, w16::HINSTANCE{}, nullptr);
  detail::Panes().beingCreated = nullptr;
  if (w16::IsNull(pane.childWindow)) return;

  // AfterLayout and the scroll hooks run with this pane current and its DC selected.
  PaneBeginDraw(pane);
  pane.palette = PanePalette();
  pane.AfterLayout();
  if (ScrollBarItem* bar = pane.verticalBar) {
    // The range goes first because a position has to lie within it. A new bar stands at 0, so only
    // another position is set.
    w16::SetScrollRange(pane.childWindow, bar->bar, pane.scrollRanges.top, pane.scrollRanges.bottom, w16::TRUE);
    if (scroll.y != 0) w16::SetScrollPos(pane.childWindow, bar->bar, scroll.y, w16::TRUE);
    w16::EnableScrollBar(pane.childWindow, w16::SB_VERT, w16::ESB_ENABLE_BOTH);
    pane.VerticalScrollHook();
  }
  if (ScrollBarItem* bar = pane.horizontalBar) {
    w16::SetScrollRange(pane.childWindow, bar->bar, pane.scrollRanges.left, pane.scrollRanges.right, w16::TRUE);
    if (scroll.x != 0) w16::SetScrollPos(pane.childWindow, bar->bar, scroll.x, w16::TRUE);
    w16::EnableScrollBar(pane.childWindow, w16::SB_HORZ, w16::ESB_ENABLE_BOTH);
    pane.HorizontalScrollHook();
  }
  PaneEndDraw(pane);
  if (pane.items) ItemListAttachPane(*pane.items, &pane);
  pane.created = 1;
}

// Takes the window away but keeps the pane object. Drawing must end before the window is
// destroyed, because giving the DC back needs its handle.
void PaneDestroyWindow(Pane& pane) {
  pane.created = 0;
  ResetDrawingMode();
  if (CurrentPane() == &pane) PaneEndDraw(pane);
  if (pane.items) ItemListDetachAll(*pane.items);
  if (!w16::IsNull(pane.childWindow)) {
    // Drops any pending repaint of a window that is about to go.
    w16::ValidateRect(pane.childWindow, nullptr);
    w16::DestroyWindow(pane.childWindow);
  }
  pane.childWindow = w16::HWND{};
  pane.window = nullptr;
}

// Only one pane draws at a time: another current pane is ended here and is not resumed later.
// Beginning twice does nothing the second time. A redirected pane never becomes current and gets
// no DC.
void PaneBeginDraw(Pane& pane) {
  detail::PaneGlobals& g = detail::Panes();
  if (pane.redirect || g.current == &pane) return;
  if (g.current) PaneEndDraw(*g.current);
  g.current = &pane;
  if (!w16::IsNull(pane.childWindow)) {
    // PaneEndDraw reads the same flag to choose between EndPaint and a plain release, so painting
    // must not change between the two calls.
    pane.dc = pane.painting ? w16::BeginPaint(pane.childWindow, &pane.paintStruct)
                            : GetDrawingDC(pane.childWindow);
    PortSelectDefaults(pane);
    SetCurrentDC(pane.dc);
    w16::IntersectClipRect(pane.dc, pane.content.left, pane.content.top, pane.content.right, pane.content.bottom);
  }
  pane.originOffset = {0, 0};
}

void PaneEndDraw(Pane& pane) {
  detail::PaneGlobals& g = detail::Panes();
  // Makes the call harmless for a pane that is not current, such as a redirected one or one
  // already ended by another pane's begin.
  if (g.current != &pane) return;
  if (!w16::IsNull(pane.dc)) {
    // The port's defaults must leave the DC before it is given back.
    PortRestoreDefaults(pane);
    if (pane.painting) w16::EndPaint(pane.childWindow, &pane.paintStruct);
    else ReleaseDrawingDC(pane.childWindow, pane.dc);
  }
  pane.dc = w16::HDC{};
  g.current = nullptr;
}

// Draws at once, without waiting for a paint message, and does nothing while the window is hidden
// or locked. It ends the drawing even if the caller had begun it, so such a caller must begin
// again.
void PaneRedraw(Pane& pane, std::int16_t reason) {
  if (!pane.window || w16::IsNull(pane.childWindow) || pane.window->lockWord != 0 || !WindowIsVisible(*pane.window))
    return;
  PaneBeginDraw(pane);
  pane.Draw(reason, PaneHScrollPos(pane), PaneVScrollPos(pane));
  if (pane.inactiveOverlay &&
      (reason == kDrawBarsInactive || reason == kDrawInactive || reason == kDrawRefreshedInactive)) {
    // The overlay goes over the finished picture. Pattern and mode are set back afterwards, or
    // later painting would come out as a checkerboard.
    SetPenPattern(kPatternCheckerboard);
    SetTransferMode(kOverlayMode);
    PaintRect(pane.content);
    SetPenPattern(kPatternSolid);
    SetTransferMode(kModeCopy);
  }
  PaneEndDraw(pane);
}

// Lays the pane out anew in its window's client area. The order matters: the frame gives the
// content, the content gives the ranges, and the bars are updated from those. The extent is taken
// as it stands; FitToWindow refreshes it first.
void PaneMove(Pane& pane, std::int16_t collapse) {
  if (!pane.window) return;
  ResetDrawingMode();
  ScreenRect rect = ClientRectOf(pane.window);
  const ScreenPoint before{PaneHScrollPos(pane), PaneVScrollPos(pane)};
  ScreenPoint scroll = before;
  pane.Layout(&rect, &scroll, kLayoutMove, collapse);
  // Only a position that Layout really changed is written back.
  if (scroll.x != before.x) PaneSetHScrollPos(pane, scroll.x);
  if (scroll.y != before.y) PaneSetVScrollPos(pane, scroll.y);
  pane.frame = pane.boundsRect = rect;
  detail::PaneResetScroll(pane);
  pane.ComputeScrollRanges();
  PaneUpdateScrollBars(pane, false);
  if (w16::IsNull(pane.childWindow)) return;
  w16::MoveWindow(pane.childWindow, rect.left, rect.top, Width(rect), Height(rect), w16::TRUE);
  w16::InvalidateRect(pane.childWindow, nullptr, w16::TRUE);
}

void PaneSetLayoutInset(Pane& pane, std::int16_t inset) {
  pane.layoutInset = inset;
  // Without a window the inset is just stored; Layout runs later, when the window is created.
  if (pane.window) pane.FitToWindow();
}

// The counterpart of ActivatePane, with the same care for a drawing pass already open.
void PaneDeactivate(Pane& pane) {
  pane.active = 0;
  pane.palette = PanePalette();
  if (pane.items) {
    const bool began = CurrentPane() != &pane;
    PaneBeginDraw(pane);
    ItemListEnableAll(*pane.items, 0);
    if (began) PaneEndDraw(pane);
  }
  ForEachBar(pane, [](Pane& p, ScrollBarItem& bar) {
    w16::EnableScrollBar(p.childWindow, static_cast<w16::UINT>(bar.bar), w16::ESB_DISABLE_BOTH);
  });
  // A disabled child window gets no keyboard input, and Windows passes mouse clicks on it to the
  // parent.
  if (!w16::IsNull(pane.childWindow)) w16::EnableWindow(pane.childWindow, w16::FALSE);
}

void PaneDrawFromOffscreen(Pane& pane, const ScreenRect& rect) {
  Q_Offscreen* buffer = BackBuffer();
  // The buffer is shared, so without the owner check another pane's picture could be copied in
  // here.
  if (!buffer || GetOwner(*buffer) != &pane || pane.redirect) return;
  // Buffer and pane content both start at the origin, so one rectangle serves as source and
  // destination.
  CopyPortRect(*buffer, pane, rect, rect);
}

std::int16_t PaneAddItem(Pane& pane, DialogItem* item) {
  return pane.items ? ItemListAddItem(*pane.items, item) : kArrayNotFound;
}

std::int16_t PaneRemoveItem(Pane& pane, DialogItem* item) {
  return pane.items ? ItemListRemoveItem(*pane.items, item) : kArrayNotFound;
}

void PaneDrawItems(Pane& pane) {
  if (pane.items) ItemListDrawAll(*pane.items);
}

w16::HWND PaneWindowHandle(const Pane& pane) { return pane.childWindow; }

}  // namespace qc
