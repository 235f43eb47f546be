/*
 * Builds edges, arrows and check marks out of small solid rectangles in system colours, nearly all
 * through FillSys, which skips empty ones. The drawing functions work on the caller's DC, while
 * TextWidth borrows a screen DC and gives it back. WithoutPrefixes serves TextWidth, so that a
 * label is measured as it appears.
 */
#include "user/draw_helpers.h"

#include <algorithm>

#include "gdi/dc_internal.h"
#include "user/controls/control_classes.h"

namespace w16::detail {

void FillSys(HDC dc, const RECT& r, int colourIndex) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  FillSolid(dc, r, GetSysColor(colourIndex));
}

void FrameSys(HDC dc, const RECT& r, int colourIndex) { FrameSolid(dc, r, GetSysColor(colourIndex)); }

void RaisedEdge(HDC dc, const RECT& r, int depth) {
  for (int i = 0; i < depth; ++i) {
    // Each pass draws a ring one pixel further in: for a rectangle 0,0,20,10 the second top line
    // is 1,1,19,2. The shadow comes last and so takes the top right and bottom left corner pixels.
    FillSys(dc, {r.left + i, r.top + i, r.right - i, r.top + i + 1}, COLOR_BTNHIGHLIGHT);
    FillSys(dc, {r.left + i, r.top + i, r.left + i + 1, r.bottom - i}, COLOR_BTNHIGHLIGHT);
    FillSys(dc, {r.left + i, r.bottom - i - 1, r.right - i, r.bottom - i}, COLOR_BTNSHADOW);
    FillSys(dc, {r.right - i - 1, r.top + i, r.right - i, r.bottom - i}, COLOR_BTNSHADOW);
  }
}

HDC NonClientDC(const Window& w) {
  RECT r = ScreenRect(w);
  return CreateScreenDC({r.left, r.top}, VisibleRegion(w, true));
}

std::string WithoutPrefixes(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The mark is skipped and the next character kept, whatever it is: "&File" gives "File" and
    // "A&&B" gives "A&B". A lone "&" at the end stays.
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    out.push_back(text[i]);
  }
  return out;
}

int TextWidth(const std::string& text) {
  std::string shown = WithoutPrefixes(text);
  if (shown.empty()) return 0;
  HDC dc = GetDC(HWND{});
  SIZE size{};
  GetTextExtentPoint(dc, shown.data(), static_cast<int>(shown.size()), &size);
  ReleaseDC(HWND{}, dc);
  return size.cx;
}

void DrawArrow(HDC dc, const RECT& r, Arrow direction, int colourIndex) {
  // A triangle whose base is about half the smaller side, centred.
  int w = r.right - r.left, h = r.bottom - r.top;
  // A 16 by 16 rectangle gives half = 4: five lines of 9, 7, 5, 3 and 1 pixels, the last being the
  // tip. The minimum of 1 keeps a tiny arrow visible.
  int half = std::max(1, std::min(w, h) / 4);
  int cx = r.left + w / 2, cy = r.top + h / 2;
  for (int i = 0; i <= half; ++i) {
    int len = half - i;  // rows shrink towards the tip
    RECT line{};
    switch (direction) {
      case Arrow::Right: line = {cx - half / 2 + i, cy - len, cx - half / 2 + i + 1, cy + len + 1}; break;
      case Arrow::Left: line = {cx + half / 2 - i, cy - len, cx + half / 2 - i + 1, cy + len + 1}; break;
      case Arrow::Down: line = {cx - len, cy - half / 2 + i, cx + len + 1, cy - half / 2 + i + 1}; break;
      case Arrow::Up: line = {cx - len, cy + half / 2 - i, cx + len + 1, cy + half / 2 - i + 1}; break;
    }
    FillSys(dc, line, colourIndex);
  }
}

void DrawCheck(HDC dc, const RECT& r, int colourIndex) {
  // Two strokes, two pixels thick: down to the right, then up to the right.
  int x = r.left + (r.right - r.left - 7) / 2, y = r.top + (r.bottom - r.top - 7) / 2;
  // The drop of each of the seven columns from y; the third column is the lowest, where the
  // strokes meet.
  static constexpr int kDrop[7] = {3, 4, 5, 4, 3, 2, 1};
  for (int i = 0; i < 7; ++i) FillSys(dc, {x + i, y + kDrop[i], x + i + 1, y + kDrop[i] + 2}, colourIndex);
}

}  // namespace w16::detail
