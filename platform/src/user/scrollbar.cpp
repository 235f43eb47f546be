// Standard scroll bars: their state, the calls that set it, their look in
// the Windows 3.1 style and DefWindowProc's tracking loop, which sends
// WM_HSCROLL and WM_VSCROLL.
#include "user/scrollbar.h"

#include <algorithm>

#include "gdi/dc_internal.h"
#include "user/draw_helpers.h"
#include "user/frames_state.h"
#include "user/nonclient.h"
#include "w16/scrollbars.h"

namespace w16 {

namespace detail {

namespace {

// In the units of the backend's Now(): a held arrow or track repeats first after the delay, then
// at each interval.
constexpr DWORD kRepeatDelay = 400, kRepeatInterval = 50;

DWORD StyleOf(int bar) { return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL; }

// Slot 1 is the vertical bar and any other value lands in slot 0, so the public calls check `bar`
// first. The reference lets them change the state in place.
ScrollBar& StateOf(HWND hwnd, int bar) { return Frames().scrollBars[hwnd].bars[bar == SB_VERT ? 1 : 0]; }

// A minimised window may keep its scroll styles but has no bars to draw or hit.
bool Shown(const Window& w, int bar) { return (w.style & StyleOf(bar)) && !(w.style & WS_MINIMIZE); }

RECT Offset(RECT r, POINT by) { return {r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y}; }

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Where the thumb of a bar lies for a position: its leading edge along the track.
int ThumbStart(const ScrollBar& s, int trackStart, int trackLength, int thumb) {
  // An empty range has nothing to scale by and would divide by zero below.
  if (s.max <= s.min) return trackStart;
  // The range maps onto the track less the thumb, rounded down: for 0 to 100, position 50, a track
  // of 100 and a thumb of 16, the thumb starts 50 * 84 / 100 = 42 in. The product is 64-bit
  // because a wide range times the track can exceed an int.
  return trackStart + static_cast<int>(static_cast<long long>(s.pos - s.min) * (trackLength - thumb) / (s.max - s.min));
}

// The position a thumb whose leading edge is at `edge` stands for.
int PositionAt(const ScrollBar& s, int trackStart, int trackLength, int thumb, int edge) {
  int span = trackLength - thumb;
  if (span <= 0 || s.max <= s.min) return s.pos;
  long long offset = std::clamp(edge - trackStart, 0, span);
  // Half the span is added to round to the nearest position, which makes up for ThumbStart
  // rounding down: with a range of 0 to 10 and a span of 84, position 3 lies at 25, and (250 + 42)
  // / 84 gives 3 again, where 250 / 84 would give 2.
  return s.min + static_cast<int>((offset * (s.max - s.min) + span / 2) / span);
}

// Lets one piece of code serve both bars: coordinates are read along the scrolling direction, and
// span cuts a slice across the bar's full width.
struct Axis {
  bool vertical;
  int along(POINT p) const { return vertical ? p.y : p.x; }
  int start(const RECT& r) const { return vertical ? r.top : r.left; }
  int end(const RECT& r) const { return vertical ? r.bottom : r.right; }
  RECT span(const RECT& bar, int from, int to) const {
    return vertical ? RECT{bar.left, from, bar.right, to} : RECT{from, bar.top, to, bar.bottom};
  }
};

// The state is an argument so that a drag can lay out the bar from its own copy. Parts not reached
// below stay empty.
ScrollBarParts PartsAt(const Window& w, int bar, const ScrollBar& s) {
  ScrollBarParts p;
  if (!Shown(w, bar)) return p;
  RECT c = ScreenClientRect(w);
  Axis axis{bar == SB_VERT};
  // The bars lie just outside the client area, in the strips that NonClientInsets adds for them.
  p.bar = axis.vertical ? RECT{c.right, c.top, c.right + GetSystemMetrics(SM_CXVSCROLL), c.bottom}
                        : RECT{c.left, c.bottom, c.right, c.bottom + GetSystemMetrics(SM_CYHSCROLL)};
  int arrow = GetSystemMetrics(axis.vertical ? SM_CYVSCROLL : SM_CXHSCROLL);
  int thumb = GetSystemMetrics(axis.vertical ? SM_CYVTHUMB : SM_CXHTHUMB);
  int a = axis.start(p.bar), b = axis.end(p.bar);
  // Arrows share a bar too short for both.
  arrow = std::min(arrow, (b - a) / 2);
  // A bar 20 long with arrows of 16 gets two arrows of 10 and a track of length 0.
  p.lineUp = axis.span(p.bar, a, a + arrow);
  p.lineDown = axis.span(p.bar, b - arrow, b);
  int trackStart = a + arrow, trackLength = b - a - 2 * arrow;
  // With no room or no range there is no thumb, and the whole track becomes pageUp.
  if (trackLength < thumb || s.max <= s.min) {
    p.pageUp = axis.span(p.bar, trackStart, trackStart + trackLength);
    return p;
  }
  int t = ThumbStart(s, trackStart, trackLength, thumb);
  p.pageUp = axis.span(p.bar, trackStart, t);
  p.thumb = axis.span(p.bar, t, t + thumb);
  p.pageDown = axis.span(p.bar, t + thumb, trackStart + trackLength);
  return p;
}

void DrawArrowButton(HDC dc, RECT r, Arrow direction, bool enabled) {
  FillSys(dc, r, COLOR_BTNFACE);
  FrameSys(dc, r, COLOR_WINDOWFRAME);
  RaisedEdge(dc, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, 1);
  DrawArrow(dc, r, direction, enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
}

void PaintBar(HDC dc, const Window& w, int bar, const ScrollBar& s) {
  ScrollBarParts p = PartsAt(w, bar, s);
  if (Empty(p.bar)) return;
  RECT o = ScreenRect(w);
  // The parts are in screen coordinates, while this DC is drawn relative to the window's corner:
  // for a window at x 100, a bar at 300 is drawn at 200.
  POINT by{-o.left, -o.top};
  bool vertical = bar == SB_VERT;
  RECT track = Offset(p.bar, by);
  FillSys(dc, track, COLOR_SCROLLBAR);
  FrameSys(dc, track, COLOR_WINDOWFRAME);
  // An arrow turns grey through its own disable bit or an empty range, matching what PartEnabled
  // refuses.
  bool upOn = !(s.disabled & ESB_DISABLE_LTUP), downOn = !(s.disabled & ESB_DISABLE_RTDN);
  DrawArrowButton(dc, Offset(p.lineUp, by), vertical ? Arrow::Up : Arrow::Left, upOn && s.max > s.min);
  DrawArrowButton(dc, Offset(p.lineDown, by), vertical ? Arrow::Down : Arrow::Right, downOn && s.max > s.min);
  if (!Empty(p.thumb)) {
    RECT t = Offset(p.thumb, by);
    FillSys(dc, t, COLOR_BTNFACE);
    FrameSys(dc, t, COLOR_WINDOWFRAME);
    RaisedEdge(dc, {t.left + 1, t.top + 1, t.right - 1, t.bottom - 1}, 1);
  }
}

// Takes a handle and looks it up afresh, since a procedure called in between may have destroyed
// the window.
void Redraw(HWND hwnd) {
  if (Window* w = LiveWindow(hwnd)) PaintScrollBars(*w);
}

// Shows or hides a bar by its style; the client area follows.
void SetShown(HWND hwnd, int bar, bool show) {
  Window* w = LiveWindow(hwnd);
  if (!w || ((w->style & StyleOf(bar)) != 0) == show) return;
  if (show) w->style |= StyleOf(bar);
  else w->style &= ~StyleOf(bar);
  // Position, size and z-order are left alone; SWP_FRAMECHANGED has the frame worked out again for
  // the new style.
  SetWindowPos(hwnd, HWND{}, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

enum class Part { None, LineUp, LineDown, PageUp, PageDown, Thumb };

// PtInRect leaves out the right and bottom edges, so a point where two parts meet belongs to the
// one starting there, and an empty part is never hit.
Part PartAt(const ScrollBarParts& p, POINT pt) {
  if (PtInRect(&p.lineUp, pt)) return Part::LineUp;
  if (PtInRect(&p.lineDown, pt)) return Part::LineDown;
  if (PtInRect(&p.thumb, pt)) return Part::Thumb;
  if (PtInRect(&p.pageUp, pt)) return Part::PageUp;
  if (PtInRect(&p.pageDown, pt)) return Part::PageDown;
  return Part::None;
}

// Thumb and None would fall into the default, so the tracking loop rules them out before calling.
WPARAM CodeOf(Part part) {
  switch (part) {
    case Part::LineUp: return SB_LINEUP;
    case Part::LineDown: return SB_LINEDOWN;
    case Part::PageUp: return SB_PAGEUP;
    default: return SB_PAGEDOWN;
  }
}

bool PartEnabled(const ScrollBar& s, Part part) {
  if (s.max <= s.min) return false;
  bool up = part == Part::LineUp || part == Part::PageUp;
  bool down = part == Part::LineDown || part == Part::PageDown;
  if (up && (s.disabled & ESB_DISABLE_LTUP)) return false;
  if (down && (s.disabled & ESB_DISABLE_RTDN)) return false;
  // One disabled arrow leaves the thumb usable; only both bits together block it. EnableScrollBar
  // masks the flags, so the equality test holds.
  return !(part == Part::Thumb && s.disabled == ESB_DISABLE_BOTH);
}

}  // namespace

ScrollBarParts ScrollBarPartsOf(const Window& w, int bar) { return PartsAt(w, bar, StateOf(w.self, bar)); }

void PaintScrollBars(const Window& w) {
  if (!(w.style & (WS_VSCROLL | WS_HSCROLL)) || (w.style & WS_MINIMIZE)) return;
  HDC dc = NonClientDC(w);
  if (IsNull(dc)) return;
  for (int bar : {SB_HORZ, SB_VERT}) PaintBar(dc, w, bar, StateOf(w.self, bar));
  if ((w.style & WS_VSCROLL) && (w.style & WS_HSCROLL)) {
    RECT c = ScreenClientRect(w), o = ScreenRect(w);
    // The corner beside one bar and below the other belongs to neither, so it is filled
    // separately.
    RECT box{c.right - o.left, c.bottom - o.top, c.right - o.left + GetSystemMetrics(SM_CXVSCROLL),
             c.bottom - o.top + GetSystemMetrics(SM_CYHSCROLL)};
    FillSys(dc, box, COLOR_BTNFACE);
  }
  DeleteScreenDC(dc);
}

// Runs its own message loop until the button goes up, Escape is pressed, WM_QUIT arrives, or the
// window or its capture is lost. It only reports to the window; the stored position changes when
// the program calls SetScrollPos.
void TrackScrollBar(HWND hwnd, int bar, POINT pt) {
  Window* w = LiveWindow(hwnd);
  if (!w) return;
  UINT message = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
  Axis axis{bar == SB_VERT};
  ScrollBarParts parts = ScrollBarPartsOf(*w, bar);
  Part part = PartAt(parts, pt);
  if (part == Part::None || !PartEnabled(StateOf(hwnd, bar), part)) return;
  if (HWND c = GetCapture(); !IsNull(c) && c != hwnd) Send(c, WM_CANCELMODE, 0, 0);
  SetCapture(hwnd);

  // Dragging the thumb: the bar draws it where the pointer puts it.
  int grab = axis.along(pt) - axis.start(parts.thumb);
  int arrow = axis.end(parts.lineUp) - axis.start(parts.lineUp);
  int trackStart = axis.start(parts.bar) + arrow;
  int trackLength = axis.end(parts.bar) - axis.start(parts.bar) - 2 * arrow;
  int thumb = axis.end(parts.thumb) - axis.start(parts.thumb);
  // Dragging moves this copy, not the stored state.
  ScrollBar dragged = StateOf(hwnd, bar);
  int lastTrack = dragged.pos;

  POINT pointer = pt;
  DWORD nextRepeat = CurrentBackend().Now() + kRepeatDelay;
  // The first step goes out at once. The procedure may destroy the window, hence the check in the
  // loop condition.
  if (part != Part::Thumb) Send(hwnd, message, CodeOf(part), 0);
  bool done = false;
  while (!done && LiveWindow(hwnd) && GetCapture() == hwnd) {
    MSG m;
    if (PeekMessage(&m, HWND{}, 0, 0, PM_REMOVE)) {
      if (m.message == WM_QUIT) {
        // The quit was taken out of the queue here, so it is put back for the loop outside.
        PostQuitMessage(static_cast<int>(m.wParam));
        break;
      }
      if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) {
        pointer = m.pt;
        if (m.message == WM_LBUTTONUP) done = true;
        if (part == Part::Thumb && (m.message == WM_MOUSEMOVE || done)) {
          int pos = PositionAt(dragged, trackStart, trackLength, thumb, axis.along(pointer) - grab);
          // The release is reported even when the position is unchanged, so the program gets its
          // SB_THUMBPOSITION.
          if (pos != lastTrack || done) {
            lastTrack = pos;
            dragged.pos = pos;
            if (Window* x = LiveWindow(hwnd)) {
              HDC dc = NonClientDC(*x);
              PaintBar(dc, *x, bar, dragged);
              DeleteScreenDC(dc);
            }
            Send(hwnd, message, done ? SB_THUMBPOSITION : SB_THUMBTRACK, MAKELPARAM(static_cast<WORD>(pos), 0));
          }
        }
      } else if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) {
        // Ends a drag without SB_THUMBPOSITION; the final redraw puts the thumb back at the stored
        // position.
        done = true;
      } else if (m.message < WM_KEYFIRST || m.message > WM_KEYLAST) {
        // Paint, timer and other messages still reach their windows. Mouse and other key messages
        // are swallowed while tracking.
        TranslateMessage(&m);
        DispatchMessage(&m);
      }
      continue;
    }
    // Repeats while held over the part; on the track until the thumb reaches the pointer.
    if (part != Part::Thumb && CurrentBackend().Now() >= nextRepeat) {
      // Counted from now, so missed repeats are not made up in a burst.
      nextRepeat = CurrentBackend().Now() + kRepeatInterval;
      Window* x = LiveWindow(hwnd);
      // The parts are computed anew because the program may have moved the thumb since the last
      // step.
      if (x && PartAt(ScrollBarPartsOf(*x, bar), pointer) == part) Send(hwnd, message, CodeOf(part), 0);
      continue;
    }
    CurrentBackend().Present();
    CurrentBackend().WaitForInput("the scroll-bar loop");
  }
  // Another window may have taken the capture meanwhile and must keep it.
  if (GetCapture() == hwnd) ReleaseCapture();
  Send(hwnd, message, SB_ENDSCROLL, 0);
  Redraw(hwnd);
}

}  // namespace detail

using namespace detail;

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  if (!LiveWindow(hwnd) || (bar != SB_HORZ && bar != SB_VERT)) return 0;
  ScrollBar& s = StateOf(hwnd, bar);
  int previous = s.pos;
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp
  // requires. In a range of 0 to 100, 130 is stored as 100.
  s.pos = std::clamp(pos, s.min, std::max(s.min, s.max));
  if (redraw) Redraw(hwnd);
  return previous;
}

int GetScrollPos(HWND hwnd, int bar) {
  if (!LiveWindow(hwnd) || (bar != SB_HORZ && bar != SB_VERT)) return 0;
  return StateOf(hwnd, bar).pos;
}

void SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw) {
  if (!LiveWindow(hwnd) || (bar != SB_HORZ && bar != SB_VERT)) return;
  ScrollBar& s = StateOf(hwnd, bar);
  s.min = min;
  s.max = max;
  // The old position is pulled into the new range: 80 becomes 50 when the range shrinks to 0 to
  // 50.
  s.pos = std::clamp(s.pos, min, std::max(min, max));
  // An empty range hides the bar, a range shows it again.
  SetShown(hwnd, bar, min < max);
  if (redraw) Redraw(hwnd);
}

void GetScrollRange(HWND hwnd, int bar, int* min, int* max) {
  int lo = 0, hi = 0;
  // A bar without its style reports 0, 0, even if a range is stored for it; GetScrollPos makes no
  // such check.
  if (Window* w = LiveWindow(hwnd); w && (bar == SB_HORZ || bar == SB_VERT) && (w->style & StyleOf(bar))) {
    const ScrollBar& s = StateOf(hwnd, bar);
    lo = s.min;
    hi = s.max;
  }
  if (min) *min = lo;
  if (max) *max = hi;
}

// Changes only the style, so range and position survive hiding.
void ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  if (bar == SB_HORZ || bar == SB_BOTH) SetShown(hwnd, SB_HORZ, show != FALSE);
  if (bar == SB_VERT || bar == SB_BOTH) SetShown(hwnd, SB_VERT, show != FALSE);
}

BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows) {
  // 2 is SB_CTL, which means a control and not a standard bar.
  if (!LiveWindow(hwnd) || bar > SB_BOTH || bar == 2) return FALSE;
  if (bar == SB_HORZ || bar == SB_BOTH) StateOf(hwnd, SB_HORZ).disabled = arrows & ESB_DISABLE_BOTH;
  if (bar == SB_VERT || bar == SB_BOTH) StateOf(hwnd, SB_VERT).disabled = arrows & ESB_DISABLE_BOTH;
  Redraw(hwnd);
  return TRUE;
}

}  // namespace w16
