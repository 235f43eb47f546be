// The default window procedure: what ordinary windows do with the messages
// the program leaves alone.
#include <algorithm>
#include <cstring>

#include "user/cursors.h"
#include "user/nonclient.h"
#include "user/user_state.h"
#include "w16/gdi.h"

namespace w16 {

namespace detail {

// Tests pt, in screen coordinates, in a fixed order: client area, scroll bars, frame, caption, and
// the menu bar as what remains. Each step relies on the earlier ones having returned.
LRESULT DefaultHitTest(const Window& w, POINT pt) {
  RECT wr = ScreenRect(w);
  if (!PtInRect(&wr, pt)) return HTNOWHERE;
  if (w.style & WS_MINIMIZE) return HTCAPTION;  // an icon moves and restores as a caption does
  RECT cr = ScreenClientRect(w);
  if (PtInRect(&cr, pt)) return HTCLIENT;
  int bar = GetSystemMetrics(SM_CXVSCROLL);
  bool inRows = pt.y >= cr.top && pt.y < cr.bottom;
  bool inColumns = pt.x >= cr.left && pt.x < cr.right;
  // The scroll bars lie just outside the client rectangle. With a client right edge of 300 and a
  // bar of 16, x from 300 to 315 is in the vertical bar's column; the square where both bars meet
  // is the grow box.
  if ((w.style & WS_VSCROLL) && pt.x >= cr.right && pt.x < cr.right + bar) {
    if (inRows) return HTVSCROLL;
    if ((w.style & WS_HSCROLL) && pt.y >= cr.bottom && pt.y < cr.bottom + bar) return HTGROWBOX;
  }
  if ((w.style & WS_HSCROLL) && pt.y >= cr.bottom && pt.y < cr.bottom + bar && inColumns) return HTHSCROLL;

  // The scroll bar styles are masked out so that the left and bottom insets are the bare frame.
  // The bottom inset serves for the top edge as well, since the caption lies inside the top one.
  RECT in = NonClientInsets(w.style & ~(WS_VSCROLL | WS_HSCROLL), w.exStyle);
  int fx = in.left;
  int fy = in.bottom;
  if ((w.style & WS_THICKFRAME) &&
      (pt.x < wr.left + fx || pt.x >= wr.right - fx || pt.y < wr.top + fy || pt.y >= wr.bottom - fy)) {
    // Corners reach one caption button's width along each edge.
    int corner = GetSystemMetrics(SM_CXSIZE) + fx;
    // With a frame of 4 and a caption button of 18, corner is 22: on the top edge a point 10 from
    // the left is HTTOPLEFT, and one 30 from the left is HTTOP.
    bool left = pt.x < wr.left + corner, right = pt.x >= wr.right - corner;
    bool top = pt.y < wr.top + corner, bottom = pt.y >= wr.bottom - corner;
    if (pt.y < wr.top + fy) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    if (pt.y >= wr.bottom - fy) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    if (pt.x < wr.left + fx) return top ? HTTOPLEFT : bottom ? HTBOTTOMLEFT : HTLEFT;
    return top ? HTTOPRIGHT : bottom ? HTBOTTOMRIGHT : HTRIGHT;
  }
  // Without WS_THICKFRAME the same strip is a plain border that can't be dragged to size the
  // window.
  if (pt.x < wr.left + fx || pt.x >= wr.right - fx || pt.y < wr.top + fy || pt.y >= wr.bottom - fy) return HTBORDER;
  // WS_CAPTION is made of two style bits, one of which is WS_BORDER, so the whole mask must match.
  if ((w.style & WS_CAPTION) == WS_CAPTION && pt.y < wr.top + fy + GetSystemMetrics(SM_CYCAPTION)) {
    int box = GetSystemMetrics(SM_CXSIZE);
    if ((w.style & WS_SYSMENU) && pt.x < wr.left + fx + box) return HTSYSMENU;
    // The boxes are counted inwards from the right. A maximize box moves `right` one box to the
    // left, so the minimize box is tested beside it, or at the edge when there is none.
    int right = wr.right - fx;
    if (w.style & WS_MAXIMIZEBOX) {
      if (pt.x >= right - box) return HTZOOM;
      right -= box;
    }
    if ((w.style & WS_MINIMIZEBOX) && pt.x >= right - box && pt.x < right) return HTREDUCE;
    return HTCAPTION;
  }
  return HTMENU;
}

namespace {

HCURSOR NonClientCursor(LRESULT hit) {
  // Opposite edges, and diagonally opposite corners, share one cursor.
  switch (hit) {
    case HTLEFT: case HTRIGHT: return SystemCursor(32644);
    case HTTOP: case HTBOTTOM: return SystemCursor(32645);
    case HTTOPLEFT: case HTBOTTOMRIGHT: return SystemCursor(32642);
    case HTTOPRIGHT: case HTBOTTOMLEFT: return SystemCursor(32643);
    default: return SystemCursor(32512);
  }
}

bool IsButtonDown(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

LRESULT SetCursorDefault(Window* w, WPARAM wParam, LPARAM lParam) {
  // The parent is asked first.
  if (w->IsChild() && Send(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
  // The hit code is signed: HTERROR is -2 and arrives as 0xFFFE, which would not compare equal
  // without the cast to short.
  auto hit = static_cast<short>(LOWORD(lParam));
  if (hit == HTERROR) {
    // The high word is the mouse message that led here, so the beep comes on a press and not on
    // mere movement.
    if (IsButtonDown(HIWORD(lParam))) MessageBeep(0);
    return FALSE;
  }
  if (hit == HTCLIENT) {
    // Over client areas the class cursor, or the shape the program set.
    HCURSOR shape = IsNull(w->cls->cursor) ? User().programCursor : w->cls->cursor;
    if (User().cursor != shape) SetCursorInternal(shape);
    return IsNull(w->cls->cursor) ? FALSE : TRUE;
  }
  SetCursorInternal(NonClientCursor(hit));
  return TRUE;
}

}  // namespace

}  // namespace detail

using namespace detail;

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = LiveWindow(hwnd);
  if (!w) return 0;
  // The non-client code sees each message first, and the switch below runs only for what it
  // declines.
  if (LRESULT r; DefNonClient(w, msg, wParam, lParam, &r)) return r;
  switch (msg) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
      // An integer in place of the name is not a pointer to text and must not be copied. The TRUE
      // matters, since a zero answer to WM_NCCREATE makes the creation fail.
      if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
      return TRUE;
    }
    case WM_NCHITTEST: return DefaultHitTest(*w, MAKEPOINT(lParam));
    case WM_NCACTIVATE: return TRUE;
    case WM_WINDOWPOSCHANGING: {
      auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
      // The tracking limits hold for windows with a sizing frame and for overlapped ones, which
      // are neither pop-up nor child. Minimized and maximized windows are exempt.
      bool tracks = (w->style & WS_THICKFRAME) || !(w->style & (WS_POPUP | WS_CHILD));
      if (wp && tracks && !(wp->flags & SWP_NOSIZE) && !(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) {
        MINMAXINFO mmi = DefaultMinMaxInfo(*w);
        // The program may change the defaults in mmi before they are applied.
        Send(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        // The upper bound is raised to the lower one because std::clamp is undefined when they
        // cross. A minimum of 200 with a maximum of 100 gives a width of 200.
        wp->cx = std::clamp(wp->cx, mmi.ptMinTrackSize.x, std::max(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x));
        wp->cy = std::clamp(wp->cy, mmi.ptMinTrackSize.y, std::max(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y));
      }
      return 0;
    }
    case WM_WINDOWPOSCHANGED: {
      auto* wp = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (!wp) return 0;
      // WM_MOVE and WM_SIZE are sent from here, so a window procedure that keeps
      // WM_WINDOWPOSCHANGED to itself gets neither from this path.
      if (!(wp->flags & SWP_NOMOVE)) Send(w, WM_MOVE, 0, MAKELPARAM_POINT({w->client.left, w->client.top}));
      // The WM_MOVE handler may destroy the window, so it is looked up again before its size is
      // read.
      if (!(wp->flags & SWP_NOSIZE) && (w = LiveWindow(hwnd))) {
        WPARAM type = (w->style & WS_MINIMIZE) ? SIZE_MINIMIZED : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
        Send(w, WM_SIZE, type,
             MAKELPARAM(static_cast<WORD>(w->client.right - w->client.left),
                        static_cast<WORD>(w->client.bottom - w->client.top)));
      }
      return 0;
    }
    case WM_ACTIVATE:
      // A nonzero high word means the window is minimized, and it then gets no focus.
      if (wParam != WA_INACTIVE && HIWORD(lParam) == 0) SetFocus(hwnd);
      return 0;
    case WM_MOUSEACTIVATE:
      if (w->IsChild()) {
        // A nonzero answer from the parent decides for the child as well.
        if (LRESULT r = Send(w->parent, WM_MOUSEACTIVATE, wParam, lParam)) return r;
      }
      return MA_ACTIVATE;
    case WM_SETCURSOR: return SetCursorDefault(w, wParam, lParam);
    case WM_CANCELMODE:
      if (User().capture == hwnd) ReleaseCapture();
      return 0;
    case WM_SETTEXT: {
      auto* text = reinterpret_cast<LPCSTR>(lParam);
      w->text = text ? text : "";
      return TRUE;
    }
    case WM_GETTEXT: {
      auto* buf = reinterpret_cast<LPSTR>(lParam);
      if (!buf || wParam == 0) return 0;
      // wParam is the buffer's size with the terminator: with 5, "Hello" is cut to "Hell" and 4 is
      // returned. A size of 0 was refused above, as the subtraction would wrap.
      std::size_t n = std::min<std::size_t>(w->text.size(), wParam - 1u);
      std::memcpy(buf, w->text.data(), n);
      buf[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of a system command are not part of its code: 0xF063 is still SC_CLOSE,
      // 0xF060.
      switch (wParam & 0xFFF0) {
        // Closing goes through WM_CLOSE, so the program can ask the user or refuse.
        case SC_CLOSE: Send(hwnd, WM_CLOSE, 0, 0); break;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_SHOWMAXIMIZED); break;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
        default: break;
      }
      return 0;
    case WM_SYSKEYDOWN:
      // Alt+F4 closes the top-level window.
      if (wParam == VK_F4 && (static_cast<DWORD>(lParam) & (1u << 29))) {
        // Bit 29 of lParam says that Alt is down. The command goes to the top-level window even
        // when a child has the focus.
        Send(TopLevelOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    case WM_QUERYENDSESSION: return TRUE;
    case WM_CTLCOLOR: {
      HDC dc{wParam};
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(dc, GetSysColor(COLOR_WINDOW));
      // The COLOR_WINDOW brush: that colour is white, so the stock white brush.
      return HandleWord(GetStockObject(WHITE_BRUSH));
    }
    case WM_PAINT: return DefaultPaint(hwnd);
    case WM_ERASEBKGND: return EraseBackground(hwnd, HDC{wParam});
    default: return 0;
  }
}

}  // namespace w16
