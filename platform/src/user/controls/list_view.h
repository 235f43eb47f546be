// What the combo box's dropped list and the choosers' list boxes share: a
// framed column of text rows with one highlighted and, when they do not all
// fit, a plain scroll bar (arrow boxes at both ends, the thumb between).
#pragma once

#include <string>
#include <vector>

#include "w16/gdi.h"

namespace w16::detail {

struct ListGeometry {
  RECT items;
  RECT bar;  // empty without a scroll bar
  int rowHeight;
};

// `client` is the whole list; the frame takes one pixel all round.
ListGeometry ListLayout(RECT client, int rowHeight, bool bar);
void PaintListView(HDC dc, RECT client, const ListGeometry& g, const std::vector<std::string>& items, int top,
                   int rows, int highlight, bool focusRect);
// The item under a point, or -1.
int ListItemAt(const ListGeometry& g, int top, int count, POINT p);
// The first row after a press on the bar: a line at the arrows, a page in the track.
int ListScrolled(const ListGeometry& g, int top, int count, int rows, POINT p);
// The first row that shows `index` with as little movement as possible.
int ListTopFor(int index, int top, int count, int rows);

// A raised button face, with an arrow (down or up) or without.
void DrawRaisedBox(HDC dc, RECT b);
void DrawArrowButton(HDC dc, RECT b, bool down = true);

}  // namespace w16::detail
