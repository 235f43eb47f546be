// DefWindowProc's tracking loops on frames: moving by the caption, sizing by
// an edge or a corner (an inverted outline follows the pointer; the window
// moves at the release) and the press of a caption box.
#include <algorithm>
#include <functional>

#include "user/frame.h"
#include "w16/gdi.h"

namespace w16::detail {

namespace {

// Drawing the same rectangle twice restores the screen, so callers erase an outline by repeating
// it. An empty or inverted rectangle draws nothing, both times alike.
void InvertOutline(const RECT& r) {
  int t = GetSystemMetrics(SM_CXFRAME) - 1;  // the outline is as thick as a sizing frame's band
  int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return;
  HDC dc = GetDC(HWND{});
  PatBlt(dc, r.left, r.top, w, std::min(t, h), DSTINVERT);
  if (h > t) PatBlt(dc, r.left, r.bottom - t, w, std::min(t, h - t), DSTINVERT);
  if (h > 2 * t) {
    // The side strips leave out the rows of the top and bottom strips, because a corner inverted
    // twice would vanish. With t at 3, a 100 by 50 outline gets sides 44 high.
    PatBlt(dc, r.left, r.top + t, std::min(t, w), h - 2 * t, DSTINVERT);
    if (w > t) PatBlt(dc, r.right - t, r.top + t, std::min(t, w - t), h - 2 * t, DSTINVERT);
  }
  ReleaseDC(HWND{}, dc);
}

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

enum class Ended { Release, Cancel };

// A modal loop with the mouse captured for `hwnd`: `moved` sees every pointer
// position (screen), until the left button is released, Escape is pressed,
// the capture is taken away or a quit arrives (posted again).
Ended RunDragLoop(HWND hwnd, POINT start, const std::function<void(POINT)>& moved) {
  // Another window holding the capture is told to end its own mode first, before the mouse is
  // taken from it.
  if (HWND c = GetCapture(); !IsNull(c) && c != hwnd) Send(c, WM_CANCELMODE, 0, 0);
  SetCapture(hwnd);
  Ended ended = Ended::Cancel;
  POINT pointer = start;  // the arrow keys move it too
  constexpr int kKeyStep = 8;
  MSG m;
  for (bool done = false; !done;) {
    if (!GetMessage(&m, HWND{}, 0, 0)) {
      // The quit was consumed by this inner loop, so it is posted again with its exit code for the
      // outer loop to see. The drag counts as cancelled.
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) {
      pointer = m.pt;
      if (m.message == WM_MOUSEMOVE) moved(pointer);
      // The release reports its position too, since the button may come up at a point no
      // WM_MOUSEMOVE announced.
      if (m.message == WM_LBUTTONUP) {
        moved(pointer);
        ended = Ended::Release;
        done = true;
      }
    } else if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
      if (m.wParam == VK_ESCAPE) done = true;
      if (m.wParam == VK_RETURN) {
        // Enter accepts the drag at its present position, just as a release does.
        ended = Ended::Release;
        done = true;
      }
      int dx = m.wParam == VK_LEFT ? -kKeyStep : m.wParam == VK_RIGHT ? kKeyStep : 0;
      int dy = m.wParam == VK_UP ? -kKeyStep : m.wParam == VK_DOWN ? kKeyStep : 0;
      if (dx || dy) {
        // Steps add to the last known position: from (100, 50) the right arrow gives (108, 50).
        // The next mouse message puts the real pointer position back.
        pointer = {pointer.x + dx, pointer.y + dy};
        moved(pointer);
      }
    } else if (m.message != WM_KEYUP && m.message != WM_SYSKEYUP && m.message != WM_CHAR && m.message != WM_SYSCHAR) {
      // Mouse and keyboard input is kept from the windows during the drag; other messages, such as
      // paints and timers, still reach them.
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
    // A dispatched message may have destroyed the window or moved the capture, so both are checked
    // after each message, before the loop goes on.
    if (!LiveWindow(hwnd) || GetCapture() != hwnd) return Ended::Cancel;
  }
  if (GetCapture() == hwnd) ReleaseCapture();
  return ended;
}

// Runs an outline drag; the final outline, or nothing when cancelled.
bool DragOutline(HWND hwnd, POINT start, RECT from, const std::function<RECT(POINT)>& outlineAt, RECT* result) {
  // `shown` is the outline now on the screen. It must stay in step with the drawing, because
  // erasing means inverting exactly that rectangle again.
  RECT shown = from;
  InvertOutline(shown);
  Ended ended = RunDragLoop(hwnd, start, [&](POINT pt) {
    RECT r = outlineAt(pt);
    // An unchanged outline is left alone, which avoids flicker while the pointer moves without
    // effect, as at a size limit.
    if (Same(r, shown)) return;
    InvertOutline(shown);
    InvertOutline(r);
    shown = r;
  });
  // The outline is erased however the loop ended. The last rectangle is stored in either case, and
  // the return value tells the caller whether to use it.
  InvertOutline(shown);
  *result = shown;
  return ended == Ended::Release && LiveWindow(hwnd);
}

// Screen rectangle to the coordinates the window is placed in.
RECT ToParent(const Window& w, RECT r) {
  // A child is placed relative to its parent's client area, other windows relative to the screen.
  if (const Window* p = w.IsChild() ? LiveWindow(w.parent) : nullptr) {
    POINT o = ClientOrigin(*p);
    r = {r.left - o.x, r.top - o.y, r.right - o.x, r.bottom - o.y};
  }
  return r;
}

}  // namespace

void TrackMove(HWND hwnd, POINT start) {
  Window* w = LiveWindow(hwnd);
  if (!w) return;
  RECT from = ScreenRect(*w);
  RECT to;
  bool moved = DragOutline(hwnd, start, from, [&](POINT pt) {
    int dx = pt.x - start.x, dy = pt.y - start.y;
    return RECT{from.left + dx, from.top + dy, from.right + dx, from.bottom + dy};
  }, &to);
  // The window is looked up again because the loop dispatched messages that could have destroyed
  // it; the earlier pointer must not be used after the loop.
  if (!moved || Same(to, from) || !(w = LiveWindow(hwnd))) return;
  RECT r = ToParent(*w, to);
  SetWindowPos(hwnd, HWND{}, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TrackSize(HWND hwnd, POINT start, LRESULT hit) {
  Window* w = LiveWindow(hwnd);
  // The range test relies on the eight sizing codes being consecutive, from HTLEFT to
  // HTBOTTOMRIGHT.
  if (!w || hit < HTLEFT || hit > HTBOTTOMRIGHT) return;
  // The defaults are filled in before the window sees the structure, so a window that ignores the
  // message still leaves usable limits.
  MINMAXINFO mmi = DefaultMinMaxInfo(*w);
  Send(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  if (!(w = LiveWindow(hwnd))) return;
  bool left = hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT;
  bool right = hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT;
  bool top = hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT;
  bool bottom = hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT;
  RECT from = ScreenRect(*w);
  // A maximum below the minimum is raised to it, since std::clamp needs ordered bounds: limits of
  // 100 and 50 give 100.
  auto clampSpan = [](int span, int lo, int hi) { return std::clamp(span, lo, std::max(lo, hi)); };
  RECT to;
  bool sized = DragOutline(hwnd, start, from, [&](POINT pt) {
    int dx = pt.x - start.x, dy = pt.y - start.y;
    RECT r = from;
    // The opposite edge is the anchor. Dragging the left edge of a window 200 wide by 30 to the
    // right gives a span of 170, measured back from the right edge; at a limit the anchored edge
    // still stays put.
    if (left) r.left = r.right - clampSpan(from.right - from.left - dx, mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x);
    if (right) r.right = r.left + clampSpan(from.right - from.left + dx, mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x);
    if (top) r.top = r.bottom - clampSpan(from.bottom - from.top - dy, mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y);
    if (bottom) r.bottom = r.top + clampSpan(from.bottom - from.top + dy, mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y);
    return r;
  }, &to);
  if (!sized || Same(to, from) || !(w = LiveWindow(hwnd))) return;
  RECT r = ToParent(*w, to);
  SetWindowPos(hwnd, HWND{}, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool TrackBox(HWND hwnd, LRESULT hit) {
  Window* w = LiveWindow(hwnd);
  if (!w) return false;
  FrameParts p = FramePartsOf(*w);
  RECT box = hit == HTZOOM ? p.maxBox : p.minBox;
  RECT origin = ScreenRect(*w);
  // FramePartsOf works in window coordinates while the loop reports screen points, so the box is
  // shifted by the window's origin.
  box = {box.left + origin.left, box.top + origin.top, box.right + origin.left, box.bottom + origin.top};
  bool inside = true;
  SetBoxPressed(hwnd, hit);
  Ended ended = RunDragLoop(hwnd, User().pointer, [&](POINT pt) {
    bool now = PtInRect(&box, pt) != FALSE;
    // Repaints happen just when the pointer crosses the edge of the box.
    if (now == inside) return;
    inside = now;
    SetBoxPressed(hwnd, inside ? hit : HTNOWHERE);
  });
  // The pressed state is shared by all windows, so it is cleared after a cancel as well as after a
  // release.
  SetBoxPressed(hwnd, HTNOWHERE);
  return ended == Ended::Release && inside;
}

}  // namespace w16::detail
