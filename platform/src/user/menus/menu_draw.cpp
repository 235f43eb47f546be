/*
 * Works out where the parts of the menu bar and of pop-up menus lie, and paints them. Geometry and
 * painting share the same helpers: MenuBarRect feeds the boxes and titles, PopupColumns and
 * PopupSize feed the item rectangles. The menu tracker hit-tests against those same rectangles, so
 * a changed size moves the picture and the mouse target together. Nothing is cached: a call
 * measures the menu as it stands at that moment. Bar rectangles are in screen coordinates, pop-up
 * ones count from the pop-up's top-left corner.
 */
#include "user/menus/menu_draw.h"

#include <algorithm>

#include "gdi/dc_internal.h"
#include "user/draw_helpers.h"
#include "user/frame.h"
#include "user/mdi_client.h"
#include "user/menus/menu_tracking.h"

namespace w16::detail {

namespace {

constexpr int kTitlePad = 8;      // blank at each side of a bar title
constexpr int kItemHeight = 17;   // a pop-up item: the system font's cell and a pixel above and below
constexpr int kSeparatorHeight = 8;
constexpr int kCheckColumn = 14;  // the check mark's column at the left
constexpr int kArrowColumn = 14;  // the sub-menu triangle's column at the right
constexpr int kShortcutGap = 16;  // between the widest label and the shortcut column

void DrawLabel(HDC dc, const std::string& text, RECT r, UINT align, int colour) {
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(colour));
  DrawText(dc, text.data(), static_cast<int>(text.size()), &r, align | DT_SINGLELINE | DT_VCENTER);
}

// Searches nested pop-ups too, so an item hilited deep inside a closed menu still inverts its bar
// title. A handle whose menu is gone counts as not hilited.
bool HasHilitedItem(HMENU popup) {
  const Menu* m = FindMenu(popup);
  if (!m) return false;
  return std::any_of(m->items.begin(), m->items.end(),
                     [](const MenuItem& item) { return (item.flags & MF_HILITE) || HasHilitedItem(item.Popup()); });
}

struct Columns {
  int label = 0;
  int shortcut = 0;
};

// One width per column for the whole menu, so that shortcuts line up. The shortcut width stays 0
// when no item has one, and PopupSize then leaves the column and its gap out.
Columns PopupColumns(const Menu& m) {
  Columns c;
  for (const MenuItem& item : m.items) {
    if (item.IsSeparator()) continue;
    c.label = std::max(c.label, TextWidth(ItemLabel(item)));
    c.shortcut = std::max(c.shortcut, TextWidth(ItemShortcut(item)));
  }
  return c;
}

}  // namespace

RECT MenuBarRect(const Window& w) {
  // A top-level window keeps its menu's handle word in id; a child's id must not be read as one.
  if (w.IsChild() || !w.id || (w.style & WS_MINIMIZE)) return {};
  // The scroll bar styles are masked out so that their insets do not narrow the menu bar.
  RECT in = NonClientInsets(w.style & ~(WS_VSCROLL | WS_HSCROLL), w.exStyle);
  RECT r = ScreenRect(w);
  return {r.left + in.left, r.top + in.top, std::max(r.left + in.left, r.right - in.right),
          r.top + in.top + GetSystemMetrics(SM_CYMENU)};
}

BarBoxes MenuBarBoxes(const Window& w) {
  BarBoxes b;
  RECT bar = MenuBarRect(w);
  b.child = bar.right > bar.left ? MaximisedChildOf(w.self) : HWND{};
  if (IsNull(b.child)) return b;
  int box = GetSystemMetrics(SM_CXSIZE);
  // The boxes and titles stop one pixel above the bar's bottom, where PaintMenuBar draws the
  // dividing line.
  b.sysBox = {bar.left, bar.top, bar.left + box, bar.bottom - 1};
  b.restoreBox = {bar.right - box, bar.top, bar.right, bar.bottom - 1};
  return b;
}

std::vector<RECT> MenuBarTitles(const Window& w) {
  std::vector<RECT> titles;
  RECT bar = MenuBarRect(w);
  const Menu* m = FindMenu(HMENU{w.id});
  if (!m || bar.right <= bar.left) return titles;
  BarBoxes boxes = MenuBarBoxes(w);
  int x = IsNull(boxes.child) ? bar.left : boxes.sysBox.right;
  for (const MenuItem& item : m->items) {
    // A label 30 pixels wide gives a title of 30 + 2 * 8 = 46. There is one rectangle per item, so
    // indexes match m->items. Titles do not wrap and may run past the bar's right end.
    int width = TextWidth(ItemLabel(item)) + 2 * kTitlePad;
    titles.push_back({x, bar.top, x + width, bar.bottom - 1});
    x += width;
  }
  return titles;
}

void PaintMenuBar(const Window& w) {
  RECT bar = MenuBarRect(w);
  const Menu* m = FindMenu(HMENU{w.id});
  if (!m || bar.right <= bar.left) return;
  HDC dc = NonClientDC(w);
  if (IsNull(dc)) return;
  // The drawing below counts from the window's own corner, so screen rectangles are shifted by the
  // window's origin.
  RECT origin = ScreenRect(w);
  auto local = [&](RECT r) {
    return RECT{r.left - origin.left, r.top - origin.top, r.right - origin.left, r.bottom - origin.top};
  };
  RECT area = local(bar);
  FillSys(dc, {area.left, area.top, area.right, area.bottom - 1}, COLOR_MENU);
  FillSys(dc, {area.left, area.bottom - 1, area.right, area.bottom}, COLOR_WINDOWFRAME);
  std::vector<RECT> titles = MenuBarTitles(w);
  int selected = TrackedBarTitle(w.self);
  for (std::size_t i = 0; i < titles.size(); ++i) {
    const MenuItem& item = m->items[i];
    RECT r = local(titles[i]);
    if (r.left >= area.right) break;
    r.right = std::min(r.right, area.right);
    // A title is inverted while it is open or it or one of its items is hilited.
    bool hilited = static_cast<int>(i) == selected || (item.flags & MF_HILITE) || HasHilitedItem(item.Popup());
    if (hilited) FillSys(dc, r, COLOR_HIGHLIGHT);
    int colour = !item.Choosable() ? COLOR_GRAYTEXT : hilited ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT;
    DrawLabel(dc, ItemLabel(item), r, DT_CENTER, colour);
  }
  // Drawn after the titles, so that the restore box stays visible over a title that reaches under
  // it.
  BarBoxes boxes = MenuBarBoxes(w);
  if (!IsNull(boxes.child)) {
    DrawSysBox(dc, local(boxes.sysBox));
    DrawRestoreBox(dc, local(boxes.restoreBox));
  }
  DeleteScreenDC(dc);
}

SIZE PopupSize(HMENU menu) {
  const Menu* m = FindMenu(menu);
  if (!m) return {0, 0};
  Columns c = PopupColumns(*m);
  // The 2 is the border, one pixel on each side. Two items with a separator between them give 2 +
  // 17 + 8 + 17 = 44.
  int height = 2;
  for (const MenuItem& item : m->items) height += item.IsSeparator() ? kSeparatorHeight : kItemHeight;
  int width = 2 + kCheckColumn + c.label + (c.shortcut ? kShortcutGap + c.shortcut : 0) + kArrowColumn;
  return {width, height};
}

std::vector<RECT> PopupItems(HMENU menu) {
  std::vector<RECT> rects;
  const Menu* m = FindMenu(menu);
  if (!m) return rects;
  SIZE size = PopupSize(menu);
  // Starts below the top border. For item, separator, item the tops are 1, 18 and 26, and the last
  // bottom is 43, just above the lower border of a menu 44 high.
  int y = 1;
  for (const MenuItem& item : m->items) {
    int h = item.IsSeparator() ? kSeparatorHeight : kItemHeight;
    rects.push_back({1, y, size.cx - 1, y + h});
    y += h;
  }
  return rects;
}

void PaintPopup(HDC dc, HMENU menu, int selected) {
  const Menu* m = FindMenu(menu);
  if (!m) return;
  SIZE size = PopupSize(menu);
  Columns c = PopupColumns(*m);
  FillSys(dc, {1, 1, size.cx - 1, size.cy - 1}, COLOR_MENU);
  FrameSys(dc, {0, 0, size.cx, size.cy}, COLOR_WINDOWFRAME);
  std::vector<RECT> rects = PopupItems(menu);
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const MenuItem& item = m->items[i];
    RECT r = rects[i];
    if (item.IsSeparator()) {
      // A separator at 18 to 26 gets its one-pixel line at 18 + 4 = 22.
      int mid = r.top + kSeparatorHeight / 2;
      FillSys(dc, {r.left, mid, r.right, mid + 1}, COLOR_WINDOWFRAME);
      continue;
    }
    bool hilited = static_cast<int>(i) == selected || (item.flags & MF_HILITE);
    if (hilited) FillSys(dc, r, COLOR_HIGHLIGHT);
    int colour = !item.Choosable() ? COLOR_GRAYTEXT : hilited ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT;
    if (item.flags & MF_CHECKED) DrawCheck(dc, {r.left, r.top, r.left + kCheckColumn, r.bottom}, colour);
    DrawLabel(dc, ItemLabel(item), {r.left + kCheckColumn, r.top, r.right, r.bottom}, DT_LEFT, colour);
    std::string shortcut = ItemShortcut(item);
    if (!shortcut.empty()) {
      int left = r.left + kCheckColumn + c.label + kShortcutGap;
      DrawLabel(dc, shortcut, {left, r.top, left + c.shortcut, r.bottom}, DT_RIGHT, colour);
    }
    if (item.IsPopup()) DrawArrow(dc, {r.right - kArrowColumn, r.top, r.right, r.bottom}, Arrow::Right, colour);
  }
}

}  // namespace w16::detail
