// PANEWNDPROC: painting, keys, scroll bars and the mouse protocol of panes:
// capture from press to release, and the tracking step 1066 that a pane
// posts itself so that tracking goes on without mouse motion, at most one
// waiting at a time.
#include "framework/drawing.h"
#include "framework/item_list.h"
#include "framework/message_loop.h"
#include "framework/pane.h"
#include "framework/screen_services.h"
#include "framework/window.h"
#include "pane_internal.h"

namespace qc {
namespace {

// Control notifications the pane passes on: clicked, combo box chosen, edit
// field left.
constexpr w16::WORD kNotifyClicked = 0;
constexpr w16::WORD kNotifySelectionMade = 9;
constexpr w16::WORD kNotifyFocusLeft = 0x200;

ScreenPoint PointOf(w16::LPARAM lParam) {
  const w16::POINT p = w16::MAKEPOINT(lParam);
  return {static_cast<std::int16_t>(p.x), static_cast<std::int16_t>(p.y)};
}

bool IsMiddle(w16::UINT m) { return m == w16::WM_MBUTTONDOWN || m == w16::WM_MBUTTONDBLCLK || m == w16::WM_MBUTTONUP; }
bool IsRight(w16::UINT m) { return m == w16::WM_RBUTTONDOWN || m == w16::WM_RBUTTONDBLCLK || m == w16::WM_RBUTTONUP; }

std::int32_t ButtonFlags(w16::UINT message) {
  if (IsMiddle(message)) return kMouseMiddle;
  if (IsRight(message)) return kMouseRight;
  return 0;
}

void CallMouseUp(Pane& pane, ScreenPoint point, std::int32_t flags) {
  PaneMouseMoved(pane, point, flags);
  PaneBeginDraw(pane);
  pane.MouseUp(point, flags);
  PaneEndDraw(pane);
}

void OnMouseDown(Pane& pane, w16::HWND hwnd, w16::UINT message, w16::WPARAM wParam, w16::LPARAM lParam,
                 bool doubleClick) {
  detail::PaneGlobals& g = detail::Panes();
  if (!g.popUpTracking) w16::SetCapture(hwnd);
  g.buttonHeld = true;
  const ScreenPoint point = PointOf(lParam);
  if ((pane.mode & kPanePopUpTracking) && !PointInRect(point, pane.content)) {
    w16::ReleaseCapture();
    g.buttonHeld = g.popUpTracking = false;
    PostAppMessage(kCodeEndLoop);
    return;
  }
  std::int32_t flags = wParam | ButtonFlags(message);
  if (doubleClick) flags |= kMouseDoubleClick;
  ResetDrawingMode();
  PaneBeginDraw(pane);
  pane.lastMouseDown = point;
  if (!pane.items || ItemListMouseDown(*pane.items, point, flags) == 0) pane.MouseDown(point, flags);
  PaneEndDraw(pane);
  w16::PostMessage(hwnd, kPaneTrackMessage, wParam, lParam);
}

void OnMouseUp(Pane& pane, w16::HWND hwnd, w16::UINT message, w16::WPARAM wParam, w16::LPARAM lParam) {
  detail::PaneGlobals& g = detail::Panes();
  const ScreenPoint point = PointOf(lParam);
  if (g.buttonHeld && !g.popUpTracking) {
    CallMouseUp(pane, point, wParam);
    g.buttonHeld = false;
    w16::ReleaseCapture();
    if (pane.mode & kPaneReleaseDismisses) PostAppMessage(kCodeEndLoop);
    w16::PostMessage(hwnd, kPaneTrackMessage, wParam, lParam);
  } else if (g.popUpTracking) {
    CallMouseUp(pane, point, wParam | ButtonFlags(message));
    g.buttonHeld = false;
    if ((pane.mode & kPanePopUpTracking) && PointInRect(point, pane.content)) {
      w16::ReleaseCapture();
      g.popUpTracking = false;
      PostAppMessage(kCodeEndLoop);
    }
  }
}

bool AnyButtonDown() {
  for (const int button : {w16::VK_LBUTTON, w16::VK_RBUTTON, w16::VK_MBUTTON})
    if (w16::GetKeyState(button) < 0) return true;
  return false;
}

// The capture taken away from a press with no button down any more (the
// session ending, the program losing the host's focus): no release will
// come, so the press ends here, where the pointer is, and a pop-up closes
// with nothing chosen. A menu opened by a press takes the capture while the
// button is still down; that press ends when the menu returns.
void OnCancelMode(Pane& pane, w16::HWND hwnd) {
  detail::PaneGlobals& g = detail::Panes();
  if (!g.buttonHeld || w16::GetCapture() != hwnd || AnyButtonDown()) return;
  g.buttonHeld = false;
  if (g.popUpTracking) {
    g.popUpTracking = false;
    w16::ReleaseCapture();
    PostAppMessage(kCodeEndLoop);
    return;
  }
  w16::POINT pointer{};
  w16::GetCursorPos(&pointer);
  w16::ScreenToClient(hwnd, &pointer);
  CallMouseUp(pane, {static_cast<std::int16_t>(pointer.x), static_cast<std::int16_t>(pointer.y)}, 0);
  w16::ReleaseCapture();
  if (pane.mode & kPaneReleaseDismisses) PostAppMessage(kCodeEndLoop);
}

// Whether the program or its session is ending: tracking posts itself no
// further step, so that the quit reaches its loop, even one that only peeks.
bool QuitWaiting() {
  w16::MSG quit{};
  return w16::PeekMessage(&quit, w16::HWND{}, w16::WM_QUIT, w16::WM_QUIT, w16::PM_NOREMOVE | w16::PM_NOYIELD) != 0;
}

// Whether the next step may be posted with a key message waiting, and its
// Shift and Ctrl bits: they follow a waiting Shift or Ctrl key (set on its
// press, cleared on its release), so that the step shows the change without
// mouse motion. Posted steps come before input, so a step posted again over
// any other key, or over a Shift or Ctrl key already followed, would keep
// that key waiting for ever (the Z of Ctrl+Z typed with the pointer still on
// the pane, and the Ctrl release behind it): it is let through instead, and
// the next mouse message takes tracking up again.
bool FollowWaitingKey(w16::WPARAM& wParam) {
  w16::MSG key{};
  if (!w16::PeekMessage(&key, w16::HWND{}, w16::WM_KEYDOWN, w16::WM_KEYUP, w16::PM_NOREMOVE)) return true;
  w16::WPARAM bit = 0;
  if (key.wParam == w16::VK_SHIFT) bit = w16::MK_SHIFT;
  else if (key.wParam == w16::VK_CONTROL) bit = w16::MK_CONTROL;
  const w16::WPARAM followed =
      key.message == w16::WM_KEYDOWN ? static_cast<w16::WPARAM>(wParam | bit) : static_cast<w16::WPARAM>(wParam & ~bit);
  if (followed == wParam) return false;
  wParam = followed;
  return true;
}

// Whether the window still shows the pane: looking at the queue takes in the
// host's requests too, and a session end or a frame's close asked meanwhile
// may have closed the pane's document.
bool StillThePane(w16::HWND hwnd, const Pane& pane) {
  return reinterpret_cast<Pane*>(w16::GetWindowLong(hwnd, 0)) == &pane;
}

bool TrackingMessageWaiting() {
  w16::MSG waiting{};
  return w16::PeekMessage(&waiting, w16::HWND{}, w16::WM_MOUSEFIRST, w16::WM_MOUSELAST, w16::PM_NOREMOVE) ||
         w16::PeekMessage(&waiting, w16::HWND{}, kPaneTrackMessage, kPaneTrackMessage, w16::PM_NOREMOVE);
}

void OnMouseMove(Pane& pane, w16::HWND hwnd, w16::WPARAM wParam, w16::LPARAM lParam) {
  detail::PaneGlobals& g = detail::Panes();
  std::int32_t flags = (wParam & ~kMouseButtonHeld) | (g.buttonHeld ? kMouseButtonHeld : 0);
  if (g.hover && g.hover != &pane) PaneMouseMoved(*g.hover, kMouseGone, flags);
  if (wParam & w16::MK_MBUTTON) flags |= kMouseMiddle;
  else if (wParam & w16::MK_RBUTTON) flags |= kMouseRight;

  // The pane is brought up to date before it tracks.
  w16::MSG paint{};
  if (w16::PeekMessage(&paint, w16::HWND{}, w16::WM_PAINT, w16::WM_PAINT, w16::PM_REMOVE))
    w16::SendMessage(paint.hwnd, w16::WM_PAINT, paint.wParam, paint.lParam);
  if (!StillThePane(hwnd, pane)) return;

  PaneMouseMoved(pane, PointOf(lParam), flags);
  const bool goOn = (flags & (kMouseMiddle | kMouseRight)) || g.buttonHeld || pane.WantsContinuousTracking();
  w16::WPARAM keys = wParam;
  const bool post = goOn && !TrackingMessageWaiting() && !QuitWaiting() && FollowWaitingKey(keys);
  if (!StillThePane(hwnd, pane)) return;
  if (post) w16::PostMessage(hwnd, kPaneTrackMessage, keys, lParam);
  g.hover = &pane;
}

}  // namespace

void PaneMouseMoved(Pane& pane, ScreenPoint point, std::int32_t flags) {
  PaneBeginDraw(pane);
  pane.MouseMoved(point, flags, PointInRect(point, pane.content));
  if (!(flags & kMouseButtonHeld)) pane.Cursor(point, flags);
  PaneEndDraw(pane);
}

void PaneTellHoverMouseLeft(ScreenPoint where, const Pane* except) {
  detail::PaneGlobals& g = detail::Panes();
  Pane* hover = g.hover;
  if (!hover || hover == except) return;
  g.hover = nullptr;
  PaneMouseMoved(*hover, where, 0);
}

w16::LRESULT PANEWNDPROC(w16::HWND hwnd, w16::UINT message, w16::WPARAM wParam, w16::LPARAM lParam) {
  detail::PaneGlobals& g = detail::Panes();
  Pane* pane = reinterpret_cast<Pane*>(w16::GetWindowLong(hwnd, 0));
  if (!pane) pane = g.beingCreated;
  if (!pane) return w16::DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case w16::WM_CREATE:
      w16::SetWindowLong(hwnd, 0, reinterpret_cast<std::intptr_t>(pane));
      pane->childWindow = hwnd;
      if (g.buttonHeld) w16::ReleaseCapture();
      g.buttonHeld = false;
      return 0;
    case w16::WM_DESTROY:
      if (w16::GetCapture() == hwnd) w16::ReleaseCapture();
      g.buttonHeld = false;
      if (g.hover == pane) g.hover = nullptr;
      w16::SetWindowLong(hwnd, 0, 0);
      return 0;
    case w16::WM_PAINT: {
      pane->painting = 1;
      w16::RECT update{};
      PaneRedraw(*pane, w16::GetUpdateRect(hwnd, &update, w16::FALSE) ? kDrawPainted : kDrawFirst);
      pane->painting = 0;
      return 0;
    }
    case w16::WM_ERASEBKGND:
      if (!pane->created) return 0;
      break;
    case w16::WM_WINDOWPOSCHANGING:
      if (!pane->created) {
        reinterpret_cast<w16::WINDOWPOS*>(lParam)->flags &= ~w16::SWP_HIDEWINDOW;
        return 0;
      }
      break;
    case w16::WM_NCHITTEST: {
      const w16::LRESULT hit = w16::DefWindowProc(hwnd, message, wParam, lParam);
      if (hit == w16::HTCLIENT) PaneTellHoverMouseLeft(kMouseGone, pane);
      return hit;
    }
    case w16::WM_KEYDOWN: pane->Key(wParam, MouseButtonState()); return 0;
    case w16::WM_COMMAND: {
      const w16::WORD notification = w16::HIWORD(lParam);
      if (notification != kNotifyClicked && notification != kNotifySelectionMade && notification != kNotifyFocusLeft)
        return 0;
      if (pane->items) ItemListNotify(*pane->items, w16::HWND{w16::LOWORD(lParam)}, notification);
      // The notification may have ended the pane's window (a dismissing button).
      if (Pane* still = reinterpret_cast<Pane*>(w16::GetWindowLong(hwnd, 0)); still && still->window)
        w16::PostMessage(still->window->handle, kGiveActivationBack, 0, 0);
      return 0;
    }
    case w16::WM_VSCROLL:
      detail::PaneHandleScrollCode(*pane, pane->verticalBar, wParam, static_cast<std::int16_t>(w16::LOWORD(lParam)));
      return 0;
    case w16::WM_HSCROLL:
      detail::PaneHandleScrollCode(*pane, pane->horizontalBar, wParam,
                                   static_cast<std::int16_t>(w16::LOWORD(lParam)));
      return 0;
    case w16::WM_LBUTTONDOWN:
    case w16::WM_RBUTTONDOWN:
    case w16::WM_MBUTTONDOWN: OnMouseDown(*pane, hwnd, message, wParam, lParam, false); return 0;
    case w16::WM_LBUTTONDBLCLK:
    case w16::WM_RBUTTONDBLCLK:
    case w16::WM_MBUTTONDBLCLK: OnMouseDown(*pane, hwnd, message, wParam, lParam, true); return 0;
    case w16::WM_LBUTTONUP:
    case w16::WM_RBUTTONUP:
    case w16::WM_MBUTTONUP: OnMouseUp(*pane, hwnd, message, wParam, lParam); return 0;
    case w16::WM_MOUSEMOVE:
    case kPaneTrackMessage: OnMouseMove(*pane, hwnd, wParam, lParam); return 0;
    case w16::WM_CANCELMODE: OnCancelMode(*pane, hwnd); break;
    default: break;
  }
  return w16::DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace qc
