/*
 * Runs a list box with one selected row on top of the shared list drawing and hit testing. The
 * items, the selection and the first visible row live in a state object attached at WM_NCCREATE,
 * which the other entry points look up from the window. Clicks on a row, movement keys and typed
 * letters all go through Select, which scrolls, stores the choice and tells the parent. Loading
 * new items resets the choice without a notification.
 */
#include "user/controls/listbox.h"

#include <algorithm>
#include <cctype>

#include "user/controls/control_classes.h"
#include "user/controls/list_view.h"

namespace w16::detail {

namespace {

struct ListBoxState : ControlBase {
  std::vector<std::string> items;
  // Either -1 for no choice or a valid index into the items.
  int selection = -1;
  int top = 0;
};

int Count(const ListBoxState& s) { return static_cast<int>(s.items.size()); }

int RowHeight(HWND h, const ListBoxState& s) {
  HDC dc = GetDC(h);
  SelectControlFont(dc, s);
  int height = TextHeight(dc);
  ReleaseDC(h, dc);
  return height;
}

RECT ClientOf(const Window& w) { return {0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top}; }

// The 2 is the frame's pixel at the top and at the bottom: a client height of 100 with rows of 16
// gives 98 / 16 = 6 whole rows. At least one row is assumed.
int Rows(const Window& w, int rowHeight) { return std::max(1, (ClientOf(w).bottom - 2) / std::max(1, rowHeight)); }

ListGeometry Layout(const Window& w, const ListBoxState& s, int rowHeight) {
  return ListLayout(ClientOf(w), rowHeight, Count(s) > Rows(w, rowHeight));
}

// A change by the user: the selection, kept in view, and the notification.
void Select(HWND h, ListBoxState& s, int index) {
  Window* w = LiveWindow(h);
  if (!w || Count(s) == 0) return;
  // Callers may pass an index beyond either end, which is how the movement keys stop at the first
  // and last item.
  index = std::clamp(index, 0, Count(s) - 1);
  s.top = ListTopFor(index, s.top, Count(s), Rows(*w, RowHeight(h, s)));
  Redraw(h);
  // Choosing the same row again still scrolls it into view but sends no notification.
  if (index == s.selection) return;
  s.selection = index;
  // Sent after the selection is stored, so the parent can read the new one, and last, because its
  // handler may destroy the list.
  NotifyParent(h, kListSelChange);
}

}  // namespace

void SetListItems(HWND list, std::vector<std::string> items) {
  auto* s = StateOf<ListBoxState>(list);
  if (!s) return;
  s->items = std::move(items);
  s->selection = -1;
  s->top = 0;
  Redraw(list);
}

int ListSelection(HWND list) {
  auto* s = StateOf<ListBoxState>(list);
  return s ? s->selection : -1;
}

LRESULT ListBoxProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = LiveWindow(h);
  if (!w) return 0;
  if (msg == WM_NCCREATE) w->control = std::make_unique<ListBoxState>();
  auto* s = dynamic_cast<ListBoxState*>(w->control.get());
  if (!s) return DefWindowProc(h, msg, wParam, lParam);
  LRESULT result = 0;
  if (HandleFontMessage(*s, h, msg, wParam, lParam, &result)) return result;
  switch (msg) {
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      // The window's text is refreshed on request, so the default handling answers with the
      // selected row, or with an empty text when there is none.
      w->text = s->selection >= 0 ? s->items[static_cast<std::size_t>(s->selection)] : std::string();
      return DefWindowProc(h, msg, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (GetFocus() != h) SetFocus(h);
      if (!(s = StateOf<ListBoxState>(h)) || !(w = LiveWindow(h))) return 0;
      int rowHeight = RowHeight(h, *s);
      ListGeometry g = Layout(*w, *s, rowHeight);
      POINT p = MAKEPOINT(lParam);
      int item = ListItemAt(g, s->top, Count(*s), p);
      if (item >= 0) {
        Select(h, *s, item);
        // The selection notice may have destroyed the list, so its state is looked up again before
        // the second notice.
        if (msg == WM_LBUTTONDBLCLK && StateOf<ListBoxState>(h)) NotifyParent(h, kListDoubleClick);
      } else if (PtInRect(&g.bar, p)) {
        // Scrolling by the bar moves only the view; the selected row may go out of sight.
        s->top = ListScrolled(g, s->top, Count(*s), Rows(*w, rowHeight), p);
        Redraw(h);
      }
      return 0;
    }
    case WM_KEYDOWN: {
      int rows = Rows(*w, RowHeight(h, *s));
      switch (wParam) {
        // With no selection, Up asks for -2 and Down for 0, and both end on the first row.
        case VK_UP: Select(h, *s, s->selection - 1); break;
        case VK_DOWN: Select(h, *s, s->selection + 1); break;
        case VK_PRIOR: Select(h, *s, s->selection - rows); break;
        case VK_NEXT: Select(h, *s, s->selection + rows); break;
        case VK_HOME: Select(h, *s, 0); break;
        case VK_END: Select(h, *s, Count(*s) - 1); break;
        default: return DefWindowProc(h, msg, wParam, lParam);
      }
      return 0;
    }
    case WM_CHAR: {
      // The next item starting with the letter, wrapping.
      auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
      for (int k = 1; k <= Count(*s); ++k) {
        // The search starts after the selection and comes to the selected row last: with 5 items
        // and row 3 selected, k = 2 gives row 0. An empty list never enters the loop, so there is
        // no division by zero.
        int i = ((s->selection + k) % Count(*s) + Count(*s)) % Count(*s);
        const std::string& t = s->items[static_cast<std::size_t>(i)];
        if (!t.empty() && lower(t[0]) == lower(static_cast<char>(wParam))) {
          Select(h, *s, i);
          // Leaving at once also matters because the parent's handler may have destroyed the state
          // that the loop condition reads.
          break;
        }
      }
      return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
      Redraw(h);
      return 0;
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      if (!IsNull(dc)) {
        SelectControlFont(dc, *s);
        int rowHeight = TextHeight(dc);
        // The row height comes from the font selected in this DC, and the same value feeds both
        // the layout and the row count.
        PaintListView(dc, ClientOf(*w), Layout(*w, *s, rowHeight), s->items, s->top, Rows(*w, rowHeight), s->selection,
                      GetFocus() == h);
      }
      EndPaint(h, &ps);
      return 0;
    }
    default: return DefWindowProc(h, msg, wParam, lParam);
  }
}

}  // namespace w16::detail
