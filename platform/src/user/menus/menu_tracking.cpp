/*
 * Runs menus as a modal loop, from the bar, from a system menu box or as a context menu. Each
 * entry function builds a Tracker on its stack, and Run publishes it as `current`, which the
 * pop-up windows and the bar's painting read. After WM_INITMENU, either the installed answerer
 * picks positions without opening windows, or RunInteractive feeds mouse and key messages to
 * OnMouse and OnKey. These grow and shrink the stack of open pop-ups until `done` is set. Finish
 * closes what is open and posts the chosen command. Owner windows get messages on the way and may
 * change the menus, so menus are looked up by handle again and again.
 */
#include "user/menus/menu_tracking.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "user/draw_helpers.h"
#include "user/menus/menu_draw.h"
#include "user/frames_state.h"
#include "user/user_state.h"

namespace w16::detail {

namespace {

constexpr char kPopupClass[] = "#32768";
// Answer to WM_MOUSEACTIVATE: a press on a pop-up must not take the activation from the owner.
constexpr LRESULT kNoActivate = 3;
constexpr DWORD kDoubleClickTime = 500;

MenuAnswerer& Answerer() {
  static MenuAnswerer answerer;
  return answerer;
}

// Scripted answers are used when a pick function is set and the optional interactive callback does
// not ask for the real loop.
bool Answered() {
  const MenuAnswerer& a = Answerer();
  return a.pick && !(a.interactive && a.interactive());
}

// One open pop-up. In Tracker::popups each level after the first was opened from an item of the
// level before it, so closing one means closing those after it. Only the first level carries
// systemOf; deeper ones are judged by popups[0].
struct Level {
  HMENU menu{};
  HWND window{};
  int selected = -1;
  HWND systemOf{};  // a system menu opened from the bar: the window it belongs to
};

// The bar's entries left of its titles: the window's own system menu and
// that of its maximised MDI child.
constexpr int kFrameSystem = -2, kChildSystem = -3;

struct Tracker {
  HWND owner{};      // gets WM_INITMENU, WM_MENUSELECT and the command
  HWND barWindow{};  // the window whose bar is tracked, if any
  HMENU bar{};
  // A title index, -1 for none, or one of the negative system entries above.
  int barSelected = -1;
  bool system = false;  // choices become WM_SYSCOMMAND
  bool hasKeep = false;
  RECT keep{};  // a press here does not dismiss a context menu
  // A system menu opened from its box: a second press on the box closes the
  // menu, and within the double-click time the window too.
  RECT box{};
  // Compared with message times, so it is taken from the backend's clock.
  DWORD openedAt = 0;
  std::vector<Level> popups;
  // Tells a drag with the button down from plain movement.
  bool buttonHeld = false;
  bool done = false;
  bool chosen = false;
  WORD command = 0;
  HWND commandTo{};  // a system-menu choice from the bar: WM_SYSCOMMAND to it
};

// Null outside Run. It points at a tracker on the stack of the entry function.
Tracker* current = nullptr;

// The pointer goes stale as soon as a pop-up is opened or closed, since the vector may move. Null
// for a window that is not, or no longer, a level.
Level* LevelOf(HWND popup) {
  if (!current) return nullptr;
  for (Level& l : current->popups) {
    if (l.window == popup) return &l;
  }
  return nullptr;
}

LRESULT PopupProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      if (Level* l = LevelOf(h)) PaintPopup(dc, l->menu, l->selected);
      EndPaint(h, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return 1;  // the menu covers all of it
    case WM_MOUSEACTIVATE: return kNoActivate;
    default: return DefWindowProc(h, msg, wParam, lParam);
  }
}

void EnsurePopupClass() {
  if (FindClass(kPopupClass)) return;
  WNDCLASS wc{};
  wc.lpfnWndProc = &PopupProc;
  wc.lpszClassName = kPopupClass;
  if (RegisterClass(&wc)) User().classes.back()->transient = true;
}

// Null for a dead menu or an index out of range, including the -1 of no selection. Do not keep the
// pointer across a message to the owner, whose handler may alter the items.
const MenuItem* ItemAt(HMENU menu, int index) {
  const Menu* m = FindMenu(menu);
  if (!m || index < 0 || static_cast<std::size_t>(index) >= m->items.size()) return nullptr;
  return &m->items[static_cast<std::size_t>(index)];
}

// Unlike GetMenuItemCount this gives 0 for a dead menu, so loops over it simply do not run.
int ItemCount(HMENU menu) {
  const Menu* m = FindMenu(menu);
  return m ? static_cast<int>(m->items.size()) : 0;
}

RECT ScreenOfPopup(const Level& l) {
  RECT r{};
  GetWindowRect(l.window, &r);
  return r;
}

// Sends nothing for an index without an item, which covers cleared selections and the bar's system
// entries. MF_HILITE is a drawing state and is kept from the owner.
void SendMenuSelect(Tracker& t, HMENU menu, int index) {
  const MenuItem* item = ItemAt(menu, index);
  if (!item) return;
  UINT flags = item->flags & ~MF_HILITE;
  if (t.system || (!t.popups.empty() && !IsNull(t.popups[0].systemOf))) flags |= 0x2000;  // MF_SYSMENU
  Send(t.owner, WM_MENUSELECT, item->id, MAKELPARAM(static_cast<WORD>(flags), HandleWord(menu)));
}

void RepaintBar(Tracker& t) {
  if (Window* w = LiveWindow(t.barWindow)) PaintMenuBar(*w);
}

// No erase is needed because PaintPopup fills the whole window. UpdateWindow paints at once,
// without waiting for the queue to run dry.
void RepaintPopup(const Level& l) {
  InvalidateRect(l.window, nullptr, FALSE);
  UpdateWindow(l.window);
}

// Keeps the first `level` pop-ups and closes the rest, deepest first: with three open, level 1
// closes the third and then the second. Each entry leaves the vector before its window is
// destroyed, so messages sent meanwhile find no level for it.
void ClosePopupsFrom(Tracker& t, std::size_t level) {
  while (t.popups.size() > level) {
    HWND w = t.popups.back().window;
    t.popups.pop_back();
    DestroyWindow(w);
  }
}

void Select(Tracker& t, std::size_t level, int index) {
  Level& l = t.popups[level];
  // Mouse movement calls this constantly; without the test it would repaint and notify for each
  // move within one item.
  if (l.selected == index) return;
  l.selected = index;
  RepaintPopup(l);
  SendMenuSelect(t, l.menu, index);
}

// Grey items count: the keyboard can rest on them, though Choose refuses them.
int FirstItem(HMENU menu) {
  for (int i = 0; i < ItemCount(menu); ++i) {
    if (!ItemAt(menu, i)->IsSeparator()) return i;
  }
  return -1;
}

void OpenPopup(Tracker& t, HMENU menu, int positionInParent, POINT at, bool keyboard, HWND systemOf = HWND{}) {
  bool system = t.system || !IsNull(systemOf) || (!t.popups.empty() && !IsNull(t.popups[0].systemOf));
  // Sent before the menu is measured, so the owner can still add or grey items. Its handler may
  // also destroy the menu, hence the check that follows.
  Send(t.owner, WM_INITMENUPOPUP, HandleWord(menu),
       MAKELPARAM(static_cast<WORD>(positionInParent), static_cast<WORD>(system ? 1 : 0)));
  if (!FindMenu(menu) || t.done) return;
  SIZE size = PopupSize(menu);
  // Kept on the screen.
  int x = std::max(0, std::min(at.x, ScreenWidth() - size.cx));
  // On a screen 480 high a menu 44 high asked for at 470 opens at 436. The outer max wins for a
  // menu taller than the screen, which then starts at 0.
  int y = std::max(0, std::min(at.y, ScreenHeight() - size.cy));
  EnsurePopupClass();
  HWND w = CreateWindowEx(0, kPopupClass, "", WS_POPUP, x, y, size.cx, size.cy, HWND{}, HMENU{}, HINSTANCE{}, nullptr);
  if (IsNull(w)) return;
  // Entered before the window is shown, because PopupProc paints from this entry.
  t.popups.push_back({menu, w, -1, systemOf});
  SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (keyboard) Select(t, t.popups.size() - 1, FirstItem(menu));
  UpdateWindow(w);
}

// Marks the entry without opening it. For a system entry the bar is repainted with no title
// inverted.
void SelectTitle(Tracker& t, int index) {
  if (t.barSelected == index) return;
  t.barSelected = index;
  RepaintBar(t);
  SendMenuSelect(t, t.bar, index);
}

void OpenSystemEntry(Tracker& t, bool keyboard);

// Replaces whatever is open with the pop-up of the selected entry. A title that is grey or has no
// pop-up leaves everything closed.
void OpenTitle(Tracker& t, bool keyboard) {
  ClosePopupsFrom(t, 0);
  if (t.barSelected < 0) {
    OpenSystemEntry(t, keyboard);
    return;
  }
  const MenuItem* item = ItemAt(t.bar, t.barSelected);
  Window* w = LiveWindow(t.barWindow);
  if (!item || !w || !item->IsPopup() || !item->Choosable()) return;
  std::vector<RECT> titles = MenuBarTitles(*w);
  RECT bar = MenuBarRect(*w);
  OpenPopup(t, item->Popup(), t.barSelected, {titles[static_cast<std::size_t>(t.barSelected)].left, bar.bottom},
            keyboard);
}

void OpenSub(Tracker& t, std::size_t level, int index, bool keyboard) {
  const MenuItem* item = ItemAt(t.popups[level].menu, index);
  if (!item || !item->IsPopup() || !item->Choosable()) return;
  // Keeps an open sub-menu from being closed and opened again on each mouse move over its item.
  if (t.popups.size() > level + 1 && t.popups[level + 1].menu == item->Popup()) return;  // open already
  ClosePopupsFrom(t, level + 1);
  RECT r = ScreenOfPopup(t.popups[level]);
  RECT itemRect = PopupItems(t.popups[level].menu)[static_cast<std::size_t>(index)];
  // Overlaps the parent by two pixels. The minus 1 makes up for the new pop-up's border: for an
  // item at top 18 the window starts at 17, and its own first item lies at 18, level with the
  // parent's.
  OpenPopup(t, item->Popup(), index, {r.right - 2, r.top + itemRect.top - 1}, keyboard);
}

// An item that cannot be chosen (grey, separator) closes nothing.
void Choose(Tracker& t, std::size_t level, int index, bool keyboard) {
  const MenuItem* item = ItemAt(t.popups[level].menu, index);
  if (!item || !item->Choosable()) return;
  if (item->IsPopup()) {
    OpenSub(t, level, index, keyboard);
    return;
  }
  t.chosen = true;
  t.command = item->id;
  // Null unless the menu came from a system entry of the bar; Finish picks the receiver by it.
  t.commandTo = t.popups[0].systemOf;
  t.done = true;
}

struct Hit {
  int level = -1;  // the pop-up under the point
  int item = -1;   // its item under the point
  int title = -1;  // the bar title under the point
};

// Takes a screen point. Pop-ups are tested deepest first, since a sub-menu overlaps its parent. A
// point on a pop-up's border gives a level but no item, and the bar beneath is not consulted.
Hit HitTest(const Tracker& t, POINT pt) {
  Hit h;
  for (int k = static_cast<int>(t.popups.size()) - 1; k >= 0; --k) {
    RECT r = ScreenOfPopup(t.popups[static_cast<std::size_t>(k)]);
    if (!PtInRect(&r, pt)) continue;
    h.level = k;
    std::vector<RECT> items = PopupItems(t.popups[static_cast<std::size_t>(k)].menu);
    POINT local{pt.x - r.left, pt.y - r.top};
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (PtInRect(&items[i], local)) h.item = static_cast<int>(i);
    }
    return h;
  }
  if (Window* w = LiveWindow(t.barWindow)) {
    std::vector<RECT> titles = MenuBarTitles(*w);
    for (std::size_t i = 0; i < titles.size(); ++i) {
      if (PtInRect(&titles[i], pt)) h.title = static_cast<int>(i);
    }
  }
  return h;
}

bool IsPress(UINT m) {
  return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN || m == WM_LBUTTONDBLCLK ||
         m == WM_RBUTTONDBLCLK || m == WM_MBUTTONDBLCLK;
}
bool IsRelease(UINT m) { return m == WM_LBUTTONUP || m == WM_RBUTTONUP || m == WM_MBUTTONUP; }

// Serves both styles: press, drag and release on an item, or click to open and click again to
// choose. An item is chosen on release, while bar titles react to the press.
void OnMouse(Tracker& t, const MSG& m) {
  bool press = IsPress(m.message), release = IsRelease(m.message);
  bool wasHeld = t.buttonHeld;
  if (press) t.buttonHeld = true;
  if (release) t.buttonHeld = false;
  Hit h = HitTest(t, m.pt);
  if (h.level >= 0) {
    std::size_t level = static_cast<std::size_t>(h.level);
    const MenuItem* item = ItemAt(t.popups[level].menu, h.item);
    bool opensHere = item && item->IsPopup() && t.popups.size() > level + 1 &&
                     t.popups[level + 1].menu == item->Popup();
    // The sub-menu stays open while the pointer is on the item it came from; moving to another
    // item closes it.
    if (!opensHere) ClosePopupsFrom(t, level + 1);
    Select(t, level, h.item);
    if (item && item->IsPopup()) OpenSub(t, level, h.item, false);
    if (release && item) Choose(t, level, h.item, false);
    return;
  }
  if (h.title >= 0) {
    if (press && !wasHeld && h.title == t.barSelected && !t.popups.empty()) {
      t.done = true;  // a click on the open title closes the menu
      return;
    }
    // Once a menu is open, or while the button is down, passing over another title switches to it.
    if ((press || t.buttonHeld || !t.popups.empty()) && h.title != t.barSelected) {
      SelectTitle(t, h.title);
      OpenTitle(t, false);
    } else if (press && t.popups.empty()) {
      OpenTitle(t, false);
    }
    return;
  }
  if (press) {
    // A menu opened at 1000 and pressed on its box at 1400 gives 400, within 500, and so picks
    // SC_CLOSE. The unsigned difference stays right when the clock wraps. Other trackers have an
    // empty box, which contains no point.
    if (PtInRect(&t.box, m.pt) && m.time - t.openedAt <= kDoubleClickTime) {
      t.chosen = true;
      t.command = static_cast<WORD>(SC_CLOSE);
    }
    if (!(t.hasKeep && PtInRect(&t.keep, m.pt))) t.done = true;  // a press outside dismisses
    return;
  }
  if (!t.popups.empty()) {
    // Over nothing: the deepest menu loses its highlight unless a sub-menu is open from it.
    Select(t, t.popups.size() - 1, -1);
  }
}

void MoveSelection(Tracker& t, std::size_t level, int step) {
  HMENU menu = t.popups[level].menu;
  int n = ItemCount(menu);
  if (n == 0) return;
  int i = t.popups[level].selected;
  // At most one round, so a menu of nothing but separators ends the search with the selection as
  // it was.
  for (int tries = 0; tries < n; ++tries) {
    // With five items, down from 4 gives (4 + 1 + 5) % 5 = 0 and up from 0 gives (0 - 1 + 5) % 5 =
    // 4. With nothing selected, down starts at the first item and up at the last.
    i = i < 0 ? (step > 0 ? 0 : n - 1) : (i + step + n) % n;
    if (!ItemAt(menu, i)->IsSeparator()) {
      ClosePopupsFrom(t, level + 1);
      Select(t, level, i);
      return;
    }
  }
}

// The bar's entries in order: the system menus, then the titles.
std::vector<int> BarEntries(const Tracker& t) {
  std::vector<int> entries;
  Window* w = LiveWindow(t.barWindow);
  if (w && (w->style & WS_SYSMENU)) entries.push_back(kFrameSystem);
  if (w && !IsNull(MenuBarBoxes(*w).child)) entries.push_back(kChildSystem);
  for (int i = 0; i < ItemCount(t.bar); ++i) entries.push_back(i);
  return entries;
}

// Wraps around the ends: with entries -2, 0, 1, a step left from title 0 reaches the frame's
// system menu and another one title 1.
void MoveTitle(Tracker& t, int step) {
  std::vector<int> entries = BarEntries(t);
  auto it = std::find(entries.begin(), entries.end(), t.barSelected);
  if (entries.empty() || it == entries.end()) return;
  int n = static_cast<int>(entries.size());
  int at = (static_cast<int>(it - entries.begin()) + step + n) % n;
  // Read before the pop-ups close; a neighbour is opened only if a menu was open before.
  bool wasOpen = !t.popups.empty();
  ClosePopupsFrom(t, 0);
  SelectTitle(t, entries[static_cast<std::size_t>(at)]);
  if (wasOpen) OpenTitle(t, true);
}

// Expects an upper-case character; of several items with the same one the first is taken.
int MnemonicIndex(HMENU menu, char c) {
  for (int i = 0; i < ItemCount(menu); ++i) {
    if (Mnemonic(ItemAt(menu, i)->text) == c) return i;
  }
  return -1;
}

// Keys act on the deepest open pop-up, or on the bar when none is open.
void OnKey(Tracker& t, WORD vk) {
  bool open = !t.popups.empty();
  std::size_t deepest = open ? t.popups.size() - 1 : 0;
  bool hasBar = !IsNull(t.barWindow);
  switch (vk) {
    case VK_ESCAPE:
      if (open) ClosePopupsFrom(t, deepest);
      // With a bar, Escape first closes the pop-ups one by one and ends the loop on a further
      // press. Without a bar, closing the last pop-up ends it.
      if (!open || (t.popups.empty() && !hasBar)) t.done = true;
      return;
    case VK_MENU:
    case VK_F10: t.done = true; return;
    case VK_UP:
    case VK_DOWN:
      if (open) MoveSelection(t, deepest, vk == VK_DOWN ? 1 : -1);
      else if (hasBar && vk == VK_DOWN) OpenTitle(t, true);
      return;
    case VK_LEFT:
      // Left backs out of a sub-menu; in the first pop-up it moves along the bar.
      if (open && deepest > 0) ClosePopupsFrom(t, deepest);
      else if (hasBar) MoveTitle(t, -1);
      return;
    case VK_RIGHT: {
      const MenuItem* item = open ? ItemAt(t.popups[deepest].menu, t.popups[deepest].selected) : nullptr;
      if (item && item->IsPopup()) OpenSub(t, deepest, t.popups[deepest].selected, true);
      else if (hasBar) MoveTitle(t, 1);
      return;
    }
    case VK_RETURN:
      if (open) Choose(t, deepest, t.popups[deepest].selected, true);
      else if (hasBar) OpenTitle(t, true);
      return;
    default: break;
  }
  // The virtual keys of letters and digits equal their upper-case characters, so vk can be
  // compared with mnemonics directly.
  if (!std::isalnum(vk) || vk > 'Z') return;
  char c = static_cast<char>(vk);
  if (open) {
    int i = MnemonicIndex(t.popups[deepest].menu, c);
    if (i < 0) {
      MessageBeep(0);
      return;
    }
    ClosePopupsFrom(t, deepest + 1);
    Select(t, deepest, i);
    Choose(t, deepest, i, true);
  } else if (hasBar) {
    int i = MnemonicIndex(t.bar, c);
    if (i < 0) {
      MessageBeep(0);
      return;
    }
    SelectTitle(t, i);
    OpenTitle(t, true);
  }
}

bool IsMouse(UINT m) { return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST; }

void RunInteractive(Tracker& t) {
  // Whoever holds the mouse is told to give up its own mode before the capture moves to the owner.
  if (HWND c = GetCapture(); !IsNull(c)) Send(c, WM_CANCELMODE, 0, 0);
  SetCapture(t.owner);
  MSG m;
  while (!t.done) {
    if (!GetMessage(&m, HWND{}, 0, 0)) {
      // GetMessage has taken WM_QUIT from the queue; without posting it again the program's outer
      // loop would never see it.
      PostQuitMessage(static_cast<int>(m.wParam));  // for the loop that ends on it
      break;
    }
    if (IsMouse(m.message)) {
      OnMouse(t, m);
    } else if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
      OnKey(t, m.wParam);
    } else if (m.message == WM_KEYUP || m.message == WM_SYSKEYUP || m.message == WM_CHAR ||
               m.message == WM_SYSCHAR) {
      // consumed
    } else {
      // Everything but mouse and keys is dispatched as usual, so windows keep painting and timers
      // keep running while a menu is open.
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
    // A handler may have destroyed the owner or moved the capture; either ends the menu without a
    // choice unless one was already made.
    if (!LiveWindow(t.owner) || GetCapture() != t.owner) break;  // someone took the mouse
  }
  if (GetCapture() == t.owner) ReleaseCapture();
}

// The harness's answers: each level's position in turn.
void RunAnswered(Tracker& t, HMENU top, bool bar) {
  HMENU menu = top;
  // The bar itself is no pop-up, so its level sends no WM_INITMENUPOPUP.
  if (!bar) Send(t.owner, WM_INITMENUPOPUP, HandleWord(menu), MAKELPARAM(0, static_cast<WORD>(t.system ? 1 : 0)));
  for (int level = 0;; ++level) {
    int pos = Answerer().pick(menu, level, bar && level == 0);
    const MenuItem* item = ItemAt(menu, pos);
    // A position without an item, or one that cannot be chosen, ends the run with nothing chosen.
    if (!item || !item->Choosable()) return;
    if (!item->IsPopup()) {
      t.chosen = true;
      t.command = item->id;
      return;
    }
    menu = item->Popup();
    Send(t.owner, WM_INITMENUPOPUP, HandleWord(menu),
         MAKELPARAM(static_cast<WORD>(pos), static_cast<WORD>(t.system ? 1 : 0)));
  }
}

// The menus are gone from the screen before the owner hears of the end through the 0xFFFF flags.
// The command is posted, not sent, so it is handled after this code has returned to a message
// loop.
void Finish(Tracker& t) {
  ClosePopupsFrom(t, 0);
  t.barSelected = -1;
  RepaintBar(t);
  Send(t.owner, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
  if (!t.chosen) return;
  if (!IsNull(t.commandTo)) PostMessage(t.commandTo, WM_SYSCOMMAND, t.command, 0);
  else PostMessage(t.owner, t.system ? WM_SYSCOMMAND : WM_COMMAND, t.command, 0);
}

// Runs one menu loop with `t` as the current tracker (menus do not nest).
template <typename Body>
void Run(Tracker& t, Body body) {
  // A handler that asks for a second menu while one is tracked gets nothing; body does not run.
  if (current) return;
  // Also when a test's script runs out inside the loop (an exception).
  struct Current {
    explicit Current(Tracker* t) { current = t; }
    ~Current() { current = nullptr; }
  } guard(&t);
  body();
  Finish(t);
}

// For a maximised window Restore is enabled while Move, Size and Maximize are grey; for a
// minimised one Size and Minimize are grey. Close and other items keep the state the program gave
// them.
void UpdateSystemMenu(const Window& w, HMENU menu) {
  bool minimised = (w.style & WS_MINIMIZE) != 0, maximised = (w.style & WS_MAXIMIZE) != 0;
  auto enable = [menu](UINT id, bool on) { EnableMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); };
  enable(SC_RESTORE, minimised || maximised);
  enable(SC_MOVE, !maximised);
  enable(SC_SIZE, (w.style & WS_THICKFRAME) && !minimised && !maximised);
  enable(SC_MINIMIZE, (w.style & WS_MINIMIZEBOX) && !minimised);
  enable(SC_MAXIMIZE, (w.style & WS_MAXIMIZEBOX) && !maximised);
}

void OpenSystemEntry(Tracker& t, bool keyboard) {
  Window* w = LiveWindow(t.barWindow);
  if (!w) return;
  BarBoxes boxes = MenuBarBoxes(*w);
  // The pop-up belongs either to the maximised MDI child or to the frame; passing this window on
  // as systemOf makes a choice go there and not to the bar's owner.
  HWND of = t.barSelected == kChildSystem ? boxes.child : t.barWindow;
  Window* owner = LiveWindow(of);
  if (!owner) return;
  HMENU menu = GetSystemMenu(of, FALSE);
  UpdateSystemMenu(*owner, menu);
  POINT at{};
  if (t.barSelected == kChildSystem) {
    at = {boxes.sysBox.left, boxes.sysBox.bottom + 1};
  } else {
    RECT r = ScreenRect(*w);
    RECT in = NonClientInsets(w->style & ~(WS_VSCROLL | WS_HSCROLL), w->exStyle);
    at = {r.left + in.left, r.top + in.top};
  }
  OpenPopup(t, menu, 0, at, keyboard, of);
}

}  // namespace

// Read by PaintMenuBar. The negative system entries match no title index, so nothing is inverted
// for them.
int TrackedBarTitle(HWND hwnd) { return (current && current->barWindow == hwnd) ? current->barSelected : -1; }

void SetMenuAnswerer(MenuAnswerer answerer) { Answerer() = std::move(answerer); }

void TrackMenuBarMouse(HWND hwnd, POINT pressAt) {
  Window* w = LiveWindow(hwnd);
  if (!w || !w->id) return;
  // A maximised MDI child's boxes at the ends of the bar.
  BarBoxes boxes = MenuBarBoxes(*w);
  // The boxes are tested before the titles, since a long row of titles can reach under the restore
  // box.
  if (!IsNull(boxes.child) && PtInRect(&boxes.sysBox, pressAt)) {
    TrackSystemMenu(boxes.child, &boxes.sysBox);
    return;
  }
  if (!IsNull(boxes.child) && PtInRect(&boxes.restoreBox, pressAt)) {
    Send(boxes.child, WM_SYSCOMMAND, SC_RESTORE, MAKELPARAM_POINT(pressAt));
    return;
  }
  std::vector<RECT> titles = MenuBarTitles(*w);
  int title = -1;
  for (std::size_t i = 0; i < titles.size(); ++i) {
    if (PtInRect(&titles[i], pressAt)) title = static_cast<int>(i);
  }
  if (title < 0) return;
  Tracker t;
  t.owner = t.barWindow = hwnd;
  t.bar = HMENU{w->id};
  Run(t, [&] {
    // Comes before any pop-up opens, so the owner can bring its menus up to date.
    Send(hwnd, WM_INITMENU, HandleWord(t.bar), 0);
    if (Answered()) {
      RunAnswered(t, t.bar, true);
      return;
    }
    // The press that led here never passes through OnMouse, so the button state is set by hand.
    t.buttonHeld = true;
    SelectTitle(t, title);
    OpenTitle(t, false);
    RunInteractive(t);
  });
}

// With mnemonic 0 the first title is selected but stays closed, waiting for arrows or a letter.
// Otherwise the matching title opens, and a character that matches none beeps.
void TrackMenuBarKey(HWND hwnd, char mnemonic) {
  Window* w = LiveWindow(hwnd);
  if (!w || !w->id) return;
  HMENU bar{w->id};
  int title = 0;
  if (mnemonic) {
    title = MnemonicIndex(bar, static_cast<char>(std::toupper(static_cast<unsigned char>(mnemonic))));
    if (title < 0) {
      MessageBeep(0);
      return;
    }
  }
  if (ItemCount(bar) == 0) return;
  Tracker t;
  t.owner = t.barWindow = hwnd;
  t.bar = bar;
  Run(t, [&] {
    Send(hwnd, WM_INITMENU, HandleWord(bar), 0);
    if (Answered()) {
      RunAnswered(t, bar, true);
      return;
    }
    SelectTitle(t, title);
    if (mnemonic) OpenTitle(t, true);
    RunInteractive(t);
  });
}

// With a box the menu was opened by mouse: it hangs below the box, and a quick second press there
// closes the window. Without one it opens inside the frame's top-left corner with its first item
// selected. No bar is set, so left and right do not lead to other titles.
void TrackSystemMenu(HWND hwnd, const RECT* box) {
  Window* w = LiveWindow(hwnd);
  if (!w) return;
  HMENU menu = GetSystemMenu(hwnd, FALSE);
  UpdateSystemMenu(*w, menu);
  RECT r = ScreenRect(*w);
  RECT in = NonClientInsets(w->style & ~(WS_VSCROLL | WS_HSCROLL), w->exStyle);
  POINT where = box ? POINT{box->left, box->bottom + 1} : POINT{r.left + in.left, r.top + in.top};
  Tracker t;
  t.owner = hwnd;
  t.system = true;
  if (box) {
    t.box = *box;
    t.openedAt = CurrentBackend().Now();
  }
  Run(t, [&] {
    Send(hwnd, WM_INITMENU, HandleWord(menu), 0);
    if (Answered()) {
      RunAnswered(t, menu, false);
      return;
    }
    OpenPopup(t, menu, 0, where, !box);
    RunInteractive(t);
  });
}

}  // namespace w16::detail

namespace w16 {

using namespace detail;

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT* rect) {
  if (!FindMenu(menu) || !LiveWindow(owner)) return FALSE;
  SIZE size = PopupSize(menu);
  // For x 300 and a menu 146 wide, centring gives 227 and right alignment 154.
  if (flags & TPM_CENTERALIGN) x -= size.cx / 2;
  else if (flags & TPM_RIGHTALIGN) x -= size.cx;
  Tracker t;
  t.owner = owner;
  if (rect) {
    t.hasKeep = true;
    t.keep = *rect;
  }
  // The press that opened the menu may still be held.
  t.buttonHeld = GetKeyState(VK_LBUTTON) < 0 || GetKeyState(VK_RBUTTON) < 0;
  Run(t, [&] {
    Send(owner, WM_INITMENU, HandleWord(menu), 0);
    if (Answered()) {
      RunAnswered(t, menu, false);
      return;
    }
    OpenPopup(t, menu, 0, {x, y}, false);
    RunInteractive(t);
  });
  // TRUE says nothing about a choice; that reaches the owner later as a posted WM_COMMAND.
  return TRUE;
}

}  // namespace w16
