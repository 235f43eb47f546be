/*
 * Turns non-client messages into geometry, drawing and modal tracking loops. DefNonClient is the
 * entry and hands each message to a helper. Presses on the caption, borders and size boxes, and
 * the menu keys, mostly become a WM_SYSCOMMAND sent to the window, so its procedure sees the
 * command first; what it passes on returns here to SysCommand, which runs the loop. Menu bar,
 * system menu and scroll bar presses start their loops directly. The helpers answer true once a
 * message is dealt with, even when nothing came of it.
 */
#include "user/nonclient.h"

#include <algorithm>
#include <cctype>

#include "user/frame.h"
#include "user/mdi_client.h"
#include "user/menus/menu_draw.h"
#include "user/frames_state.h"
#include "user/menus/menu_tracking.h"
#include "user/scrollbar.h"
#include "w16/scrollbars.h"

namespace w16::detail {

namespace {

// The bit of a key message's lParam that is set while Alt is held.
constexpr DWORD kAltBit = 1u << 29;

// Takes the window rectangle in `r` and leaves the client rectangle in its place.
LRESULT CalcSize(Window* w, RECT* r) {
  if (!r) return 0;
  if (w->style & WS_MINIMIZE) {
    // A minimised window whose class has an icon is all icon, drawn by the
    // layer; without one, its client covers the icon area and paints it.
    if (w->cls != nullptr && !IsNull(w->cls->icon)) {
      r->right = r->left;
      r->bottom = r->top;
    }
    return 0;
  }
  RECT in = NonClientInsets(w->style, w->exStyle);
  // For a top-level window `id` holds the menu; for a child it is no menu, hence the test for
  // both.
  if (!w->IsChild() && w->id) in.top += GetSystemMetrics(SM_CYMENU);
  r->left += in.left;
  r->top += in.top;
  // The clamp keeps a window smaller than its frame from getting an inverted client: left 10,
  // right 14 and insets of 4 give left 14 and right 14, an empty width.
  r->right = std::max(r->left, r->right - in.right);
  r->bottom = std::max(r->top, r->bottom - in.bottom);
  return 0;
}

// Keys that reach DefWindowProc with Alt held, and F10, enter the menu bar.
bool SysKey(Window* w, UINT msg, WPARAM vk, LPARAM lParam) {
  FramesState& s = Frames();
  // The key goes to whichever window has the focus, often a child, but the menu bar belongs to the
  // top-level window.
  HWND top = TopLevelOf(w->self);
  if (msg == WM_SYSKEYDOWN) {
    bool alone = vk == VK_MENU;
    // Set anew by each key down: in Alt+F the F clears it, so letting go of Alt afterwards doesn't
    // enter the bar.
    s.altAlone = alone;
    if (alone) return true;
    // Tested ahead of the Alt bit below, since F10 arrives as a system key without Alt.
    if (vk == VK_F10) {
      Send(top, WM_SYSCOMMAND, SC_KEYMENU, 0);
      return true;
    }
    bool letter = (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9') || vk == VK_SPACE;
    bool minus = vk == VK_OEM_MINUS || vk == VK_SUBTRACT;  // Alt+- : the MDI child's system menu
    if ((letter || minus) && (static_cast<DWORD>(lParam) & kAltBit)) {
      // Codes of letters and digits equal their characters, so `vk` serves as the mnemonic; both
      // minus keys become '-', which KeyMenu looks for.
      Send(top, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(minus ? '-' : vk));
      return true;
    }
    return false;
  }
  // WM_SYSKEYUP: the release of an Alt pressed alone.
  bool enter = vk == VK_MENU && s.altAlone;
  // Cleared before the Send, which runs the whole menu loop before it returns.
  s.altAlone = false;
  if (enter) Send(top, WM_SYSCOMMAND, SC_KEYMENU, 0);
  return enter;
}

// `key` is the lParam of SC_KEYMENU: 0 for Alt alone or F10, otherwise a space, '-' or the
// mnemonic.
void KeyMenu(Window* w, LPARAM key) {
  HWND h = w->self;
  if (key == VK_SPACE) {
    if (w->style & WS_SYSMENU) TrackSystemMenu(h, nullptr);
    return;
  }
  if (key == '-') {
    HWND client = MdiClientOf(h);
    // The low word of the answer is the active child's handle; the high word is not part of it.
    HWND child{LOWORD(static_cast<DWORD>(SendMessage(client, WM_MDIGETACTIVE, 0, 0)))};
    Window* c = LiveWindow(child);
    if (c && (c->style & WS_SYSMENU)) TrackSystemMenu(child, nullptr);
    else MessageBeep(0);
    return;
  }
  // Without a bar Alt and F10 do nothing, a mnemonic beeps.
  if (!w->IsChild() && w->id) {
    TrackMenuBarKey(h, static_cast<char>(key));
  } else if (key != 0) {
    MessageBeep(0);
  }
}

bool NonClientPress(Window* w, LRESULT hit, POINT pt) {
  HWND h = w->self;
  LPARAM at = MAKELPARAM_POINT(pt);
  switch (hit) {
    case HTMENU: TrackMenuBarMouse(h, pt); return true;
    case HTVSCROLL: TrackScrollBar(h, SB_VERT, pt); return true;
    case HTGROWBOX:
      // The size box between the scroll bars sizes the bottom-right corner.
      if (w->style & WS_THICKFRAME) Send(h, WM_SYSCOMMAND, static_cast<WPARAM>(SC_SIZE + (HTBOTTOMRIGHT - HTLEFT + 1)), at);
      return true;
    case HTHSCROLL: TrackScrollBar(h, SB_HORZ, pt); return true;
    case HTSYSMENU: {
      // The box is relative to the window's corner, while TrackSystemMenu expects screen
      // coordinates.
      FrameParts p = FramePartsOf(*w);
      RECT o = ScreenRect(*w);
      RECT box{p.sysBox.left + o.left, p.sysBox.top + o.top, p.sysBox.right + o.left, p.sysBox.bottom + o.top};
      TrackSystemMenu(h, &box);
      return true;
    }
    case HTCAPTION: Send(h, WM_SYSCOMMAND, static_cast<WPARAM>(SC_MOVE | HTCAPTION), at); return true;
    case HTREDUCE:
      // The command goes out only if TrackBox answers true; the press counts as handled either
      // way.
      if (TrackBox(h, hit)) Send(h, WM_SYSCOMMAND, SC_MINIMIZE, at);
      return true;
    case HTZOOM:
      if (TrackBox(h, hit)) Send(h, WM_SYSCOMMAND, IsZoomed(h) ? SC_RESTORE : SC_MAXIMIZE, at);
      return true;
    default:
      if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT) {
        // SC_SIZE carries the edge as 1 (left) to 8 (bottom right).
        Send(h, WM_SYSCOMMAND, static_cast<WPARAM>(SC_SIZE + (hit - HTLEFT + 1)), at);
        return true;
      }
      return false;
  }
}

// Only the menu bar, system box and caption treat a double click specially. The rest take it as
// another press, so quick clicks on a scroll bar all count.
bool NonClientDoubleClick(Window* w, LRESULT hit, POINT pt) {
  HWND h = w->self;
  LPARAM at = MAKELPARAM_POINT(pt);
  switch (hit) {
    case HTMENU: TrackMenuBarMouse(h, pt); return true;  // a quick second press on the bar is a press
    case HTSYSMENU: Send(h, WM_SYSCOMMAND, SC_CLOSE, at); return true;
    case HTCAPTION:
      // Comes first so that a minimised window is restored even when it has no maximise box.
      if (w->style & WS_MINIMIZE) Send(h, WM_SYSCOMMAND, SC_RESTORE, at);
      else if (w->style & WS_MAXIMIZEBOX) Send(h, WM_SYSCOMMAND, IsZoomed(h) ? SC_RESTORE : SC_MAXIMIZE, at);
      return true;
    default: return NonClientPress(w, hit, pt);
  }
}

bool SysCommand(Window* w, WPARAM command, LPARAM lParam) {
  HWND h = w->self;
  // The low four bits carry a hit code or an edge and are masked off: 0xF012 from a caption press
  // becomes 0xF010, SC_MOVE.
  switch (command & 0xFFF0) {
    case SC_KEYMENU: KeyMenu(w, lParam); return true;
    case SC_MOUSEMENU: TrackMenuBarMouse(h, MAKEPOINT(lParam)); return true;
    case SC_MOVE:
      // An lParam of 0 gives no press point, so the move starts from the current pointer position.
      if (!(w->style & WS_MAXIMIZE)) TrackMove(h, lParam ? MAKEPOINT(lParam) : User().pointer);
      return true;
    case SC_SIZE:
      // From the keyboard (no edge given) the arrows move the bottom-right corner.
      if ((w->style & WS_THICKFRAME) && !(w->style & (WS_MAXIMIZE | WS_MINIMIZE))) {
        // Undoes the packing in NonClientPress: edge 8 gives HTLEFT - 1 + 8 = 17, HTBOTTOMRIGHT.
        LRESULT edge = (command & 0xF) ? static_cast<LRESULT>(HTLEFT - 1 + (command & 0xF)) : HTBOTTOMRIGHT;
        TrackSize(h, lParam ? MAKEPOINT(lParam) : User().pointer, edge);
      }
      return true;
    default: return false;
  }
}

}  // namespace

void PaintNonClient(HWND hwnd) {
  Window* w = LiveWindow(hwnd);
  if (!w || !IsVisibleChain(*w)) return;
  PaintFrame(*w);
  PaintMenuBar(*w);
  PaintScrollBars(*w);
}

bool DefNonClient(Window* w, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  *result = 0;
  HWND h = w->self;
  switch (msg) {
    case WM_NCCALCSIZE: *result = CalcSize(w, reinterpret_cast<RECT*>(lParam)); return true;
    case WM_NCPAINT: PaintNonClient(h); return true;
    case WM_NCACTIVATE:
      SetCaptionActive(h, wParam != FALSE);
      PaintNonClient(h);
      *result = TRUE;
      return true;
    case WM_SETTEXT: {
      auto* text = reinterpret_cast<LPCSTR>(lParam);
      // A null pointer sets an empty caption.
      w->text = text ? text : "";
      PaintNonClient(h);
      *result = TRUE;
      return true;
    }
    // The hit code is signed 16-bit: without the cast through short, 0xFFFF would read as 65535
    // and not -1.
    case WM_NCLBUTTONDOWN: return NonClientPress(w, static_cast<LRESULT>(static_cast<short>(wParam)), MAKEPOINT(lParam));
    case WM_NCLBUTTONDBLCLK: return NonClientDoubleClick(w, static_cast<LRESULT>(static_cast<short>(wParam)), MAKEPOINT(lParam));
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP: return SysKey(w, msg, wParam, lParam);
    case WM_SYSCOMMAND: return SysCommand(w, wParam, lParam);
    default: return false;
  }
}

}  // namespace w16::detail
