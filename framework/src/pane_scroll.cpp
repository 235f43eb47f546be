// The pane's scroll bars: the child window's own bars, driven by the pane's
// scroll ranges, positions and steps.
#include "framework/pane.h"
#include "framework/window.h"

namespace qc {
namespace {

short Short(int v) { return static_cast<short>(v); }

// Both parts are needed: the bar item and the child window that owns the real scroll bar. Without
// either, a position reads as 0 and setting one does nothing.
bool HasBar(const Pane& pane, const ScrollBarItem* bar) { return bar && !w16::IsNull(pane.childWindow); }

std::int16_t Position(const Pane& pane, const ScrollBarItem* bar) {
  return HasBar(pane, bar) ? Short(w16::GetScrollPos(pane.childWindow, bar->bar)) : 0;
}

void SetPosition(Pane& pane, const ScrollBarItem* bar, std::int16_t position) {
  if (HasBar(pane, bar)) w16::SetScrollPos(pane.childWindow, bar->bar, position, w16::TRUE);
}

// Low is tested first: with a range of 0 to 100, -5 gives 0 and 130 gives 100.
short Clamp(int value, int low, int high) { return Short(value < low ? low : (value > high ? high : value)); }

}  // namespace

std::int16_t PaneVScrollPos(const Pane& pane) { return Position(pane, pane.verticalBar); }
std::int16_t PaneHScrollPos(const Pane& pane) { return Position(pane, pane.horizontalBar); }
void PaneSetVScrollPos(Pane& pane, std::int16_t position) { SetPosition(pane, pane.verticalBar, position); }
void PaneSetHScrollPos(Pane& pane, std::int16_t position) { SetPosition(pane, pane.horizontalBar, position); }

// Answers from the pane's own scrollRanges, where top and bottom hold the vertical minimum and
// maximum, and gives 0 and 0 when there is no bar.
void PaneVScrollRange(const Pane& pane, std::int16_t* minimum, std::int16_t* maximum) {
  const bool bar = HasBar(pane, pane.verticalBar);
  *minimum = bar ? pane.scrollRanges.top : 0;
  *maximum = bar ? pane.scrollRanges.bottom : 0;
}
void PaneHScrollRange(const Pane& pane, std::int16_t* minimum, std::int16_t* maximum) {
  const bool bar = HasBar(pane, pane.horizontalBar);
  *minimum = bar ? pane.scrollRanges.left : 0;
  *maximum = bar ? pane.scrollRanges.right : 0;
}
// The stored range and the window's are set together. With no bar or child window the call leaves
// both alone, so a range has to be set after they exist.
void PaneSetVScrollRange(Pane& pane, std::int16_t minimum, std::int16_t maximum) {
  if (!HasBar(pane, pane.verticalBar)) return;
  pane.scrollRanges.top = minimum;
  pane.scrollRanges.bottom = maximum;
  w16::SetScrollRange(pane.childWindow, w16::SB_VERT, minimum, maximum, w16::TRUE);
}
void PaneSetHScrollRange(Pane& pane, std::int16_t minimum, std::int16_t maximum) {
  if (!HasBar(pane, pane.horizontalBar)) return;
  pane.scrollRanges.left = minimum;
  pane.scrollRanges.right = maximum;
  w16::SetScrollRange(pane.childWindow, w16::SB_HORZ, minimum, maximum, w16::TRUE);
}
void PaneSetVScrollValue(Pane& pane, std::int16_t value) {
  if (pane.verticalBar) pane.verticalBar->value = value;
}
void PaneSetHScrollValue(Pane& pane, std::int16_t value) {
  if (pane.horizontalBar) pane.horizontalBar->value = value;
}

// Steps live in the bar item alone, so they can be set before the child window exists.
// PaneHandleScrollCode reads them at each scroll message.
void PaneSetVScrollPage(Pane& pane, std::int16_t step) {
  if (pane.verticalBar) pane.verticalBar->pageStep = step;
}
void PaneSetHScrollPage(Pane& pane, std::int16_t step) {
  if (pane.horizontalBar) pane.horizontalBar->pageStep = step;
}
void PaneSetVScrollLine(Pane& pane, std::int16_t step) {
  if (pane.verticalBar) pane.verticalBar->lineStep = step;
}
void PaneSetHScrollLine(Pane& pane, std::int16_t step) {
  if (pane.horizontalBar) pane.horizontalBar->lineStep = step;
}

// Both positions are saved, horizontal in x and vertical in y. There is one slot, so a second save
// replaces the first.
void PaneSaveVScroll(Pane& pane) { pane.savedScroll = {PaneHScrollPos(pane), PaneVScrollPos(pane)}; }

// Moves the bars only; redrawing the pane at the restored positions is left to the caller.
void PaneRestoreVScroll(Pane& pane) {
  PaneSetHScrollPos(pane, pane.savedScroll.x);
  PaneSetVScrollPos(pane, pane.savedScroll.y);
}

void PaneUpdateScrollBars(Pane& pane, bool redraw) {
  if (w16::IsNull(pane.childWindow)) return;
  if (ScrollBarItem* bar = pane.verticalBar) {
    w16::EnableScrollBar(pane.childWindow, w16::SB_VERT, w16::ESB_ENABLE_BOTH);
    w16::SetScrollRange(pane.childWindow, bar->bar, pane.scrollRanges.top, pane.scrollRanges.bottom, w16::TRUE);
    // The position is brought inside the range just set, before the hook runs: a bar at 80 whose
    // range shrank to 0 to 50 ends at 50.
    PaneSetVScrollPos(pane, Clamp(PaneVScrollPos(pane), pane.scrollRanges.top, pane.scrollRanges.bottom));
    pane.VerticalScrollHook();
  }
  if (ScrollBarItem* bar = pane.horizontalBar) {
    w16::EnableScrollBar(pane.childWindow, w16::SB_HORZ, w16::ESB_ENABLE_BOTH);
    w16::SetScrollRange(pane.childWindow, bar->bar, pane.scrollRanges.left, pane.scrollRanges.right, w16::TRUE);
    PaneSetHScrollPos(pane, Clamp(PaneHScrollPos(pane), pane.scrollRanges.left, pane.scrollRanges.right));
    pane.HorizontalScrollHook();
  }
  // Runs even for a pane without bars, and after both positions are settled, so that layout and
  // the redraw see final values.
  pane.AfterLayout();
  if (redraw) PaneRedraw(pane, pane.active ? kDrawBarsActive : kDrawBarsInactive);
}

// Takes absolute positions and limits them to the stored ranges. A reason of 0 stands for
// kDrawScrolled, and the pane is redrawn even if neither position changed.
void PaneScrollTo(Pane& pane, std::int16_t horizontal, std::int16_t vertical, std::int16_t reason) {
  PaneSetHScrollPos(pane, Clamp(horizontal, pane.scrollRanges.left, pane.scrollRanges.right));
  PaneSetVScrollPos(pane, Clamp(vertical, pane.scrollRanges.top, pane.scrollRanges.bottom));
  PaneRedraw(pane, reason != 0 ? reason : kDrawScrolled);
}

// The press only records where the drag starts. Later phases scroll by the distance since the
// previous call: a press at x 10, then points at 14 and 15, scroll by 4 and then 1.
void PaneTrackScroll(Pane& pane, ScreenPoint point, std::int16_t phase) {
  if (phase != kTrackPress) {
    const int dx = point.x - pane.trackScrollPoint.x, dy = point.y - pane.trackScrollPoint.y;
    if (dx != 0 || dy != 0) pane.ScrollBy(Short(dx), Short(dy));
  }
  // Moved on at every call; otherwise distance already scrolled would be counted again.
  pane.trackScrollPoint = point;
}

namespace detail {

// A bar's scroll code: lines and pages by the bar's steps, the thumb to its
// position, top and bottom to the ends of the range.
void PaneHandleScrollCode(Pane& pane, ScrollBarItem* bar, w16::WPARAM code, std::int16_t thumb) {
  if (!HasBar(pane, bar)) return;
  int low = 0, high = 0;
  w16::GetScrollRange(pane.childWindow, bar->bar, &low, &high);
  const int position = Position(pane, bar);
  int next = position;
  switch (code) {
    case w16::SB_LINEUP: next = position - bar->lineStep; break;
    case w16::SB_LINEDOWN: next = position + bar->lineStep; break;
    case w16::SB_PAGEUP: next = position - bar->pageStep; break;
    case w16::SB_PAGEDOWN: next = position + bar->pageStep; break;
    case w16::SB_THUMBPOSITION:
    case w16::SB_THUMBTRACK: next = thumb; break;
    case w16::SB_TOP: next = low; break;
    case w16::SB_BOTTOM: next = high; break;
    // Other codes, such as the end of scrolling, neither move the bar nor redraw.
    default: return;
  }
  w16::SetScrollPos(pane.childWindow, bar->bar, next, w16::TRUE);
  // While the thumb is dragged only the bar moves; the redraw waits for the SB_THUMBPOSITION sent
  // on release.
  if (code != w16::SB_THUMBTRACK) PaneRedraw(pane, kDrawScrolled);
}

}  // namespace detail
}  // namespace qc
