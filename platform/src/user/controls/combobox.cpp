// The "COMBOBOX" class as a drop-down list: a closed field showing the
// selected string with a drop button, and the dropped list, a pop-up window
// of the class "ComboLBox" that holds the mouse capture while it is open.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "user/controls/control_classes.h"
#include "user/controls/list_view.h"

namespace w16::detail {

namespace {

// Runs a drop-down list as two windows over one state: the field's ComboState owns the items, and
// the list window's ListState holds just the field's handle. The field creates the list window in
// WM_CREATE and destroys it in WM_DESTROY. Open shows the list and gives it the mouse capture,
// mouse and keys then move the highlight, and Close hides it and may turn the highlight into the
// selection. While the list is closed, keys change the selection directly through Choose.
// Notifications to the parent can destroy the combo box, so state pointers must be fetched again
// before any use after them.
constexpr int kFieldPadding = 8;  // the closed field is the text height + 8

struct ComboState : ControlBase {
  std::vector<std::string> items;
  // An index into `items`, or -1 for none. Code that removes or inserts items must adjust it,
  // because painting and WM_GETTEXT index with it unchecked.
  int selection = -1;
  int totalHeight = 0;  // the program's rectangle, which includes the dropped list
  bool listScrollBar = false;
  HWND list{};
  // While the list is open.
  bool open = false;
  // Starts as the selection and replaces it only when the list closes with a choice, so Escape
  // leaves the selection as it was.
  int highlight = -1;
  int top = 0;  // first item shown
};

struct ListState : ControlState {
  HWND combo{};
};

int ItemHeight(const ControlBase& s) {
  // The null window gives the screen's DC, so the height can be measured outside painting, even in
  // WM_NCCREATE before the state is attached to the window.
  HDC dc = GetDC(HWND{});
  SelectControlFont(dc, s);
  int h = TextHeight(dc);
  ReleaseDC(HWND{}, dc);
  return h;
}

int FieldHeight(const ComboState& s) { return ItemHeight(s) + kFieldPadding; }

int Count(const ComboState& s) { return static_cast<int>(s.items.size()); }

// Rows the open list shows: what the program's rectangle leaves below the
// field, at least one, at most the items.
int VisibleRows(const ComboState& s) {
  // The 2 is the same 2 that Open adds to the list's height. With items 16 high the field takes
  // 24, so a total height of 100 leaves 74 / 16 = 4 rows. The inner max avoids a division by zero.
  int rows = (s.totalHeight - FieldHeight(s) - 2) / std::max(1, ItemHeight(s));
  // The upper bound is raised to 1 for an empty list, since std::clamp needs its low bound to be
  // no greater than its high one.
  return std::clamp(rows, 1, std::max(1, Count(s)));
}

bool ListNeedsBar(const ComboState& s) { return s.listScrollBar && Count(s) > VisibleRows(s); }

void KeepVisible(ComboState& s) { s.top = ListTopFor(s.highlight, s.top, Count(s), VisibleRows(s)); }

void Open(HWND combo) {
  auto* s = StateOf<ComboState>(combo);
  Window* w = LiveWindow(combo);
  // An open list returns here, so the parent gets no second CBN_DROPDOWN.
  if (!s || !w || s->open || !LiveWindow(s->list)) return;
  NotifyParent(combo, CBN_DROPDOWN);
  // The parent may have filled the list or destroyed the combo box during the notification. The
  // height is worked out only after this, so it counts items just added.
  if (!(s = StateOf<ComboState>(combo)) || !(w = LiveWindow(combo))) return;
  s->open = true;
  s->highlight = s->selection;
  KeepVisible(*s);
  RECT r = ScreenRect(*w);
  int height = VisibleRows(*s) * ItemHeight(*s) + 2;
  int y = r.bottom;
  // With a screen 480 high, a field from 416 to 440 and a list 66 high, 440 + 66 passes the bottom
  // and the list opens at 416 - 66 = 350. If it fits neither below nor above, it stays below.
  if (y + height > ScreenHeight() && r.top - height >= 0) y = r.top - height;  // no room below
  // SWP_NOACTIVATE leaves the focus where it is, so keys keep going to the field, which handles
  // them for the list.
  SetWindowPos(s->list, HWND_TOP, r.left, y, r.right - r.left, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  // The capture brings presses outside the list to ListMouse, which closes it.
  SetCapture(s->list);
  Redraw(combo);
}

// Closes the list; with `choose` the highlighted item becomes the selection.
void Close(HWND combo, bool choose) {
  auto* s = StateOf<ComboState>(combo);
  if (!s || !s->open) return;
  // Cleared first, so a nested Close during the steps below returns at once and the parent gets
  // one set of notifications.
  s->open = false;
  if (GetCapture() == s->list) ReleaseCapture();
  ShowWindow(s->list, SW_HIDE);
  Redraw(combo);
  // A choice with nothing highlighted counts as a cancel.
  if (!choose || s->highlight < 0) {
    NotifyParent(combo, CBN_SELENDCANCEL);
  } else {
    bool changed = s->highlight != s->selection;
    // Stored before the notifications, so a parent that asks for CB_GETCURSEL in its handler gets
    // the new item.
    s->selection = s->highlight;
    if (changed) NotifyParent(combo, CBN_SELCHANGE);
    NotifyParent(combo, CBN_SELENDOK);
  }
  NotifyParent(combo, CBN_CLOSEUP);
}

// A change of the closed field's selection by the user.
void Choose(HWND combo, ComboState& s, int index) {
  // An empty list has no valid index, and the clamp below would get a high bound of -1.
  if (Count(s) == 0) return;
  index = std::clamp(index, 0, Count(s) - 1);
  // Up on the first item asks for -1, is clamped to 0 and ends here without a notification.
  if (index == s.selection) return;
  s.selection = index;
  Redraw(combo);
  NotifyParent(combo, CBN_SELCHANGE);
  NotifyParent(combo, CBN_SELENDOK);
}

// The next item after `from` whose text starts with the letter, wrapping.
int ItemByLetter(const ComboState& s, int from, char letter) {
  int n = Count(s);
  // The cast matters for bytes above 127: std::tolower is undefined for negative values other than
  // EOF.
  auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
  for (int k = 1; k <= n; ++k) {
    // Wraps past the end: with 3 items and `from` 2 the order is 0, 1, 2, so the starting item is
    // tried last. With `from` -1 the search begins at item 0.
    int i = ((from + k) % n + n) % n;
    const std::string& t = s.items[static_cast<std::size_t>(i)];
    if (!t.empty() && lower(t[0]) == lower(letter)) return i;
  }
  return -1;
}

void PaintField(HWND h, ComboState& s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  Window* w = LiveWindow(h);
  if (!IsNull(dc) && w) {
    SelectControlFont(dc, s);
    RECT r{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    HBRUSH background = ControlBrush(h, dc, CTLCOLOR_EDIT);
    FillRect(dc, &r, background);
    FrameSolid(dc, r, GetSysColor(COLOR_WINDOWFRAME));
    int bar = GetSystemMetrics(SM_CXVSCROLL);
    RECT button{r.right - kComboFrame - bar, r.top + kComboFrame, r.right - kComboFrame, r.bottom - kComboFrame};
    FillSolid(dc, {button.left - 1, r.top, button.left, r.bottom}, GetSysColor(COLOR_WINDOWFRAME));
    DrawArrowButton(dc, button);
    RECT text{r.left + kComboTextLeft, r.top + kComboTextLeft, button.left - kComboTextBeforeButton,
              r.bottom - kComboTextLeft};
    bool enabled = IsEnabledChain(*w);
    SetBkMode(dc, TRANSPARENT);
    // While the list is open its highlighted row shows the current item, so the field is drawn
    // plain.
    if (GetFocus() == h && !s.open && enabled) {
      FillSolid(dc, text, GetSysColor(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      DrawFocusDots(dc, text);
    } else if (!enabled) {
      SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    }
    if (s.selection >= 0) {
      const std::string& t = s.items[static_cast<std::size_t>(s.selection)];
      RECT tr{text.left + 1, text.top, text.right, text.bottom};
      // DT_NOPREFIX shows an "&" in an item as it is instead of underlining the next letter.
      DrawText(dc, t.c_str(), static_cast<int>(t.size()), &tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
  }
  EndPaint(h, &ps);
}

RECT ClientOf(const Window& w) { return {0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top}; }

// Painting and mouse handling both take their layout from here, so a row is hit where it was
// drawn.
ListGeometry LayoutOf(const Window& list, const ComboState& s) {
  return ListLayout(ClientOf(list), ItemHeight(s), ListNeedsBar(s));
}

void PaintList(HWND list, ComboState& s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(list, &ps);
  Window* w = LiveWindow(list);
  if (!IsNull(dc) && w) {
    SelectControlFont(dc, s);
    PaintListView(dc, ClientOf(*w), LayoutOf(*w, s), s.items, s.top, VisibleRows(s), s.highlight, false);
  }
  EndPaint(list, &ps);
}

LRESULT ListMouse(HWND list, UINT msg, LPARAM lParam) {
  auto* ls = StateOf<ListState>(list);
  Window* lw = LiveWindow(list);
  HWND combo = ls ? ls->combo : HWND{};
  auto* s = StateOf<ComboState>(combo);
  // Messages that come before the list is linked to a field, or after it closed, are ignored.
  if (!ls || !lw || !s || !s->open) return 0;
  POINT p = MAKEPOINT(lParam);
  RECT client{0, 0, lw->client.right - lw->client.left, lw->client.bottom - lw->client.top};
  int item = ListItemAt(LayoutOf(*lw, *s), s->top, Count(*s), p);
  switch (msg) {
    case WM_MOUSEMOVE:
      // Moving off the items keeps the last highlight.
      if (item >= 0 && item != s->highlight) {
        s->highlight = item;
        Redraw(list);
      }
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (item >= 0) {
        s->highlight = item;
        Redraw(list);
      } else if (PtInRect(&client, p)) {
        // Inside the window but on no item: the press goes to the scroll logic, which gives the
        // new first row.
        s->top = ListScrolled(LayoutOf(*lw, *s), s->top, Count(*s), VisibleRows(*s), p);
        Redraw(list);
      } else {
        Close(combo, false);  // a press outside the list (the field included) closes it
      }
      return 0;
    }
    case WM_LBUTTONUP:
      // The release of the press that opened the list, outside the items,
      // leaves it open; a release on an item chooses it.
      if (item >= 0) {
        s->highlight = item;
        Close(combo, true);
      }
      return 0;
    default: return 0;
  }
}

// Keys while the list is open; true when handled.
bool OpenListKey(HWND h, ComboState& s, WPARAM vk) {
  int rows = VisibleRows(s);
  int n = Count(s);
  int to = s.highlight;
  switch (vk) {
    case VK_UP: to = std::max(0, s.highlight - 1); break;
    // From no highlight, -1, Down goes to 0. In an empty list `to` becomes -1, but the test on `n`
    // below keeps it from being used.
    case VK_DOWN: to = std::min(n - 1, s.highlight + 1); break;
    case VK_PRIOR: to = std::max(0, s.highlight - rows); break;
    case VK_NEXT: to = std::min(n - 1, s.highlight + rows); break;
    case VK_HOME: to = 0; break;
    case VK_END: to = n - 1; break;
    // Close notifies the parent, so `s` may be gone; return without touching it.
    case VK_RETURN: Close(h, true); return true;
    case VK_ESCAPE: Close(h, false); return true;
    default: return false;
  }
  if (n > 0) {
    s.highlight = to;
    KeepVisible(s);
    Redraw(s.list);
  }
  return true;
}

bool ClosedKey(HWND h, ComboState& s, WPARAM vk) {
  switch (vk) {
    // With nothing selected, Up picks the first item just as Down does.
    case VK_UP: Choose(h, s, s.selection < 0 ? 0 : s.selection - 1); return true;
    case VK_DOWN: Choose(h, s, s.selection + 1); return true;
    case VK_HOME: Choose(h, s, 0); return true;
    case VK_END: Choose(h, s, Count(s) - 1); return true;
    case VK_F4: Open(h); return true;
    default: return false;
  }
}

LRESULT InsertString(HWND h, ComboState& s, int index, LPCSTR text) {
  if (!text) return CB_ERR;
  // A negative index appends; an index equal to the count is also valid and does the same.
  if (index < 0) index = Count(s);
  if (index > Count(s)) return CB_ERR;
  s.items.insert(s.items.begin() + index, text);
  // Keeps the selection on the same string: with item 2 selected, an insertion at 1 moves it to 3.
  // A selection of -1 stays.
  if (s.selection >= index) ++s.selection;
  Redraw(h);
  Redraw(s.list);
  return index;
}

}  // namespace

LRESULT ComboBoxProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = LiveWindow(h);
  if (!w) return 0;
  if (msg == WM_NCCREATE) {
    auto state = std::make_unique<ComboState>();
    auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
    state->totalHeight = cs ? cs->cy : 0;
    // The style's WS_VSCROLL asks for a bar in the dropped list, not on the field.
    state->listScrollBar = (w->style & WS_VSCROLL) != 0;
    w->style &= ~(WS_VSCROLL | WS_HSCROLL);
    // The window starts out only as high as the field; the requested height was saved above for
    // the list.
    w->rect.bottom = w->rect.top + FieldHeight(*state);
    w->control = std::move(state);
    return DefWindowProc(h, msg, wParam, lParam);
  }
  auto* s = dynamic_cast<ComboState*>(w->control.get());
  if (!s) return DefWindowProc(h, msg, wParam, lParam);
  switch (msg) {
    case WM_CREATE: {
      // Created hidden with a placeholder size; Open places and sizes it each time.
      HWND list = CreateWindowEx(0, "ComboLBox", "", WS_POPUP, 0, 0, 10, 10, TopLevelOf(h), HMENU{}, w->instance,
                                 nullptr);
      if (auto* ls = StateOf<ListState>(list)) ls->combo = h;
      if ((s = StateOf<ComboState>(h))) s->list = list;
      // Returning -1 from WM_CREATE makes the creation of the combo box fail.
      return IsNull(list) ? -1 : 0;
    }
    case WM_DESTROY:
      if (LiveWindow(s->list)) DestroyWindow(s->list);
      s->list = HWND{};
      return 0;
    case WM_SETFONT:
      s->font = HFONT{wParam};
      // The field's height follows the font. The new height equals FieldHeight, so
      // WM_WINDOWPOSCHANGING leaves `totalHeight` alone.
      SetWindowPos(h, HWND{}, 0, 0, w->rect.right - w->rect.left, FieldHeight(*s),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      if (LOWORD(lParam)) Redraw(h);
      return 0;
    case WM_GETFONT: return HandleWord(s->font);
    case WM_WINDOWPOSCHANGING: {
      // The program's heights include the dropped list; the field keeps its own.
      auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
      // For a 24-pixel field, a request for 100 stores 100 as the total and shrinks the window to
      // 24. A request for exactly 24 is taken as the field's own height and leaves the total
      // unchanged.
      if (wp && !(wp->flags & SWP_NOSIZE) && wp->cy != FieldHeight(*s)) {
        s->totalHeight = wp->cy;
        wp->cy = FieldHeight(*s);
      }
      return 0;
    }
    // An open list asks for all keys, so that Enter and Escape reach it instead of working the
    // dialog's buttons.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | (s->open ? DLGC_WANTALLKEYS : 0);
    case CB_ADDSTRING: return InsertString(h, *s, -1, reinterpret_cast<LPCSTR>(lParam));
    // The index is a signed 16-bit value: 0xFFFF becomes -1 and appends.
    case CB_INSERTSTRING: return InsertString(h, *s, static_cast<short>(wParam), reinterpret_cast<LPCSTR>(lParam));
    case CB_DELETESTRING: {
      int i = static_cast<short>(wParam);
      if (i < 0 || i >= Count(*s)) return CB_ERR;
      s->items.erase(s->items.begin() + i);
      // Deleting the selected item leaves none selected; deleting one before it shifts the index
      // down, so 3 becomes 2.
      if (s->selection == i) s->selection = -1;
      else if (s->selection > i) --s->selection;
      Redraw(h);
      return Count(*s);
    }
    case CB_RESETCONTENT:
      // Closed before the items go, because the highlight refers to them. Closing notifies the
      // parent, hence the new lookup.
      Close(h, false);
      if (!(s = StateOf<ComboState>(h))) return 0;
      s->items.clear();
      s->selection = -1;
      Redraw(h);
      return 0;
    case CB_GETCOUNT: return Count(*s);
    case CB_GETCURSEL: return s->selection;
    case CB_SETCURSEL: {
      int i = static_cast<short>(wParam);
      // An index out of range, -1 included, clears the selection and returns CB_ERR. The parent is
      // not notified of changes made by message.
      bool valid = i >= 0 && i < Count(*s);
      s->selection = valid ? i : -1;
      Redraw(h);
      return valid ? i : CB_ERR;
    }
    case CB_GETLBTEXT:
    case CB_GETLBTEXTLEN: {
      int i = static_cast<short>(wParam);
      if (i < 0 || i >= Count(*s)) return CB_ERR;
      const std::string& t = s->items[static_cast<std::size_t>(i)];
      if (msg == CB_GETLBTEXT) {
        auto* buf = reinterpret_cast<LPSTR>(lParam);
        if (!buf) return CB_ERR;
        std::memcpy(buf, t.c_str(), t.size() + 1);  // the caller's buffer holds CB_GETLBTEXTLEN + 1 bytes
      }
      return static_cast<LRESULT>(t.size());
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
      // Copies the selected string into the window text first, so that DefWindowProc can answer
      // both messages from it.
      w->text = s->selection >= 0 ? s->items[static_cast<std::size_t>(s->selection)] : std::string();
      return DefWindowProc(h, msg, wParam, lParam);
    }
    case CB_SHOWDROPDOWN:
      if (wParam) Open(h);
      else Close(h, false);
      return TRUE;
    case CB_GETDROPPEDSTATE: return s->open ? TRUE : FALSE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (GetFocus() != h) SetFocus(h);
      // The focus change can destroy the combo box, so the state is looked up again.
      if ((s = StateOf<ComboState>(h)) && !s->open) Open(h);
      return 0;
    case WM_KEYDOWN:
      if (s->open ? OpenListKey(h, *s, wParam) : ClosedKey(h, *s, wParam)) return 0;
      return DefWindowProc(h, msg, wParam, lParam);
    case WM_SYSKEYDOWN:
      if (wParam == VK_DOWN || wParam == VK_UP) {
        if (s->open) Close(h, true);
        else Open(h);
        return 0;
      }
      return DefWindowProc(h, msg, wParam, lParam);
    case WM_CHAR: {
      // The search starts after the current item, so typing the same letter again steps through
      // the items that begin with it.
      int from = s->open ? s->highlight : s->selection;
      int i = Count(*s) ? ItemByLetter(*s, from, static_cast<char>(wParam)) : -1;
      if (i < 0) return 0;
      if (s->open) {
        s->highlight = i;
        KeepVisible(*s);
        Redraw(s->list);
      } else {
        Choose(h, *s, i);
      }
      return 0;
    }
    case WM_SETFOCUS:
      Redraw(h);
      return 0;
    case WM_KILLFOCUS:
    case WM_CANCELMODE:
      Close(h, false);
      Redraw(h);
      return 0;
    case WM_ENABLE:
      if (!wParam) Close(h, false);
      Redraw(h);
      return 0;
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT:
      PaintField(h, *s);
      return 0;
    default: return DefWindowProc(h, msg, wParam, lParam);
  }
}

LRESULT ComboListProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = LiveWindow(h);
  if (!w) return 0;
  if (msg == WM_NCCREATE) w->control = std::make_unique<ListState>();
  auto* ls = dynamic_cast<ListState*>(w->control.get());
  if (!ls) return DefWindowProc(h, msg, wParam, lParam);
  switch (msg) {
    case WM_MOUSEACTIVATE: return 3;  // MA_NOACTIVATE: the list never takes the activation
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP: return ListMouse(h, msg, lParam);
    case WM_CANCELMODE:
      Close(ls->combo, false);
      return 0;
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT:
      // With no combo state to draw from, default handling still validates the window; otherwise
      // WM_PAINT would keep coming.
      if (auto* s = StateOf<ComboState>(ls->combo)) {
        PaintList(h, *s);
      } else {
        DefWindowProc(h, msg, wParam, lParam);
      }
      return 0;
    default: return DefWindowProc(h, msg, wParam, lParam);
  }
}

}  // namespace w16::detail
