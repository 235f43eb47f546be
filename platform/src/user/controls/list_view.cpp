/*
 * Draws a framed list of text rows with an optional scroll bar, and works out which row or scroll
 * position a mouse point means. Nothing is remembered between calls: the caller keeps the first
 * visible row and passes it in. ListLayout comes first, and its geometry should serve both
 * painting and hit testing so that clicks match what is on screen. The scrolling functions only
 * return a new first row, which the caller stores and repaints.
 */
#include "user/controls/list_view.h"

#include <algorithm>

#include "user/controls/control_classes.h"

namespace w16::detail {

namespace {
// Half the bar is the most an arrow box may take, so the two boxes never overlap in a short list.
int ArrowBox(const RECT& bar) { return std::min(GetSystemMetrics(SM_CYVSCROLL), (bar.bottom - bar.top) / 2); }
}  // namespace

void DrawRaisedBox(HDC dc, RECT b) {
  FillSolid(dc, b, GetSysColor(COLOR_BTNFACE));
  FillSolid(dc, {b.left, b.top, b.right - 1, b.top + 1}, GetSysColor(COLOR_BTNHIGHLIGHT));
  FillSolid(dc, {b.left, b.top, b.left + 1, b.bottom - 1}, GetSysColor(COLOR_BTNHIGHLIGHT));
  FillSolid(dc, {b.left + 1, b.bottom - 1, b.right, b.bottom}, GetSysColor(COLOR_BTNSHADOW));
  FillSolid(dc, {b.right - 1, b.top + 1, b.right, b.bottom}, GetSysColor(COLOR_BTNSHADOW));
}

void DrawArrowButton(HDC dc, RECT b, bool down) {
  DrawRaisedBox(dc, b);
  // A triangle of 7, 5, 3, 1 pixels.
  int cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2 - 2;
  for (int row = 0; row < 4; ++row) {
    // Row 0 is the widest, so an up arrow places the rows in reverse, from the bottom upwards.
    int y = down ? cy + row : cy + 3 - row;
    FillSolid(dc, {cx - 3 + row, y, cx + 4 - row, y + 1}, GetSysColor(COLOR_BTNTEXT));
  }
}

ListGeometry ListLayout(RECT r, int rowHeight, bool bar) {
  // The row height is kept at 1 or more because ListItemAt divides by it.
  ListGeometry g{{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, {}, std::max(1, rowHeight)};
  if (bar) {
    g.bar = {g.items.right - GetSystemMetrics(SM_CXVSCROLL), g.items.top, g.items.right, g.items.bottom};
    g.items.right = g.bar.left;
  }
  return g;
}

void PaintListView(HDC dc, RECT r, const ListGeometry& g, const std::vector<std::string>& items, int top, int rows,
                   int highlight, bool focusRect) {
  auto count = static_cast<int>(items.size());
  FillSolid(dc, r, GetSysColor(COLOR_WINDOW));
  FrameSolid(dc, r, GetSysColor(COLOR_WINDOWFRAME));
  SetBkMode(dc, TRANSPARENT);
  for (int i = top; i < count && i < top + rows; ++i) {
    RECT row{g.items.left, g.items.top + (i - top) * g.rowHeight, g.items.right, g.items.top + (i - top + 1) * g.rowHeight};
    bool lit = i == highlight;
    if (lit) FillSolid(dc, row, GetSysColor(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(lit ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    const std::string& t = items[static_cast<std::size_t>(i)];
    RECT tr{row.left + 2, row.top, row.right, row.bottom};
    DrawText(dc, t.c_str(), static_cast<int>(t.size()), &tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (lit && focusRect) DrawFocusDots(dc, row);
  }
  if (g.bar.right > g.bar.left) {
    int box = ArrowBox(g.bar);
    FillSolid(dc, g.bar, GetSysColor(COLOR_SCROLLBAR));
    FillSolid(dc, {g.bar.left, g.bar.top, g.bar.left + 1, g.bar.bottom}, GetSysColor(COLOR_WINDOWFRAME));
    RECT up{g.bar.left + 1, g.bar.top, g.bar.right, g.bar.top + box};
    RECT down{g.bar.left + 1, g.bar.bottom - box, g.bar.right, g.bar.bottom};
    DrawArrowButton(dc, up, false);
    DrawArrowButton(dc, down);
    int track = down.top - up.bottom;
    // The number of positions the first row can take beyond 0, at least 1 to avoid dividing by
    // zero. With 30 items, 10 rows, a free track of 84 pixels and top 10, the thumb sits 84 * 10 /
    // 20 = 42 pixels down.
    int span = std::max(1, count - rows);
    int thumb = std::min(box, track);
    int y = up.bottom + (track - thumb) * top / span;
    DrawRaisedBox(dc, {g.bar.left + 1, y, g.bar.right, y + thumb});
  }
}

int ListItemAt(const ListGeometry& g, int top, int count, POINT p) {
  if (!PtInRect(&g.items, p)) return -1;
  int i = top + (p.y - g.items.top) / g.rowHeight;
  return i < count ? i : -1;
}

// Expects a point already known to be on the bar. In the track, the middle of the bar decides
// between page up and page down, not the thumb.
int ListScrolled(const ListGeometry& g, int top, int count, int rows, POINT p) {
  int box = ArrowBox(g.bar);
  int half = (g.bar.top + g.bar.bottom) / 2;
  if (p.y < g.bar.top + box) top -= 1;
  else if (p.y >= g.bar.bottom - box) top += 1;
  else top += p.y < half ? -rows : rows;
  // The last page stays full: 30 items in 10 rows stop at 20.
  return std::clamp(top, 0, std::max(0, count - rows));
}

int ListTopFor(int index, int top, int count, int rows) {
  if (index >= 0) {
    if (index < top) top = index;
    // With 5 rows from top 0, index 7 gives 3, so rows 3 to 7 show. A negative index only clamps
    // the top.
    if (index >= top + rows) top = index - rows + 1;
  }
  return std::clamp(top, 0, std::max(0, count - rows));
}

}  // namespace w16::detail
