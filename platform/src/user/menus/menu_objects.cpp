// Menu objects: creating and destroying them, their items and states, the
// window's bar and its system menu.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "user/frames_state.h"
#include "user/mdi_client.h"
#include "user/menus/menu_draw.h"
#include "user/user_state.h"

namespace w16 {

namespace detail {

namespace {
// Returns the pointer by reference so that ResetFrames can put a new state in its place.
FramesState*& StatePointer() {
  static FramesState* state = new FramesState();
  return state;
}

// Items start out enabled; the tracker greys those that do not fit the window's state just before
// it opens the menu. The text after a tab is drawn as the shortcut.
HMENU MakeSystemMenu(const Window& w) {
  HMENU m = CreatePopupMenu();
  AppendMenu(m, MF_STRING, SC_RESTORE, "&Restore");
  AppendMenu(m, MF_STRING, SC_MOVE, "&Move");
  AppendMenu(m, MF_STRING, SC_SIZE, "&Size");
  AppendMenu(m, MF_STRING, SC_MINIMIZE, "Mi&nimize");
  AppendMenu(m, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
  AppendMenu(m, MF_SEPARATOR, 0u, nullptr);
  if (IsMdiChild(w)) {
    AppendMenu(m, MF_STRING, SC_CLOSE, "&Close\tCtrl+F4");
    AppendMenu(m, MF_SEPARATOR, 0u, nullptr);
    AppendMenu(m, MF_STRING, SC_NEXTWINDOW, "Nex&t\tCtrl+F6");
  } else {
    AppendMenu(m, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
  }
  return m;
}

// The mask drops bits such as MF_BYPOSITION, which say how to find an item and not what it is. A
// separator also loses its text and MF_POPUP, so its id is never followed as a menu handle.
MenuItem MakeItem(UINT flags, UINT idOrPopup, LPCSTR text) {
  MenuItem item;
  item.flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_HILITE | MF_SEPARATOR);
  item.id = static_cast<WORD>(idOrPopup);
  if (!item.IsSeparator() && text) item.text = text;
  if (item.IsSeparator()) item.flags &= ~MF_POPUP;
  return item;
}

// A pop-up item must name a live menu when it is added; other items need no check.
bool ValidItem(UINT flags, UINT idOrPopup) {
  return !(flags & MF_POPUP) || FindMenu(HMENU{static_cast<WORD>(idOrPopup)});
}

// Sets the `mask` bits of an item's flags from `flags`; the previous bits,
// -1 when there is no such item.
int ChangeItemFlags(HMENU menu, UINT item, UINT flags, UINT mask) {
  // For a command id the item may sit in a nested pop-up, so the index belongs to holder and not
  // necessarily to menu.
  HMENU holder{};
  int i = FindItem(menu, item, flags, &holder);
  if (i < 0) return -1;
  MenuItem& it = FindMenu(holder)->items[static_cast<std::size_t>(i)];
  int previous = static_cast<int>(it.flags & mask);
  it.flags = (it.flags & ~mask) | (flags & mask);
  return previous;
}

void DestroyMenuTree(HMENU h) {
  // The record leaves the table before its items are walked, and m keeps it alive meanwhile. A
  // pop-up reached a second time is no longer found, which ends the recursion there.
  std::unique_ptr<Menu> m = Frames().menus.Remove(HandleWord(h));
  if (!m) return;
  for (const MenuItem& item : m->items) {
    if (item.IsPopup()) DestroyMenuTree(item.Popup());
  }
}

}  // namespace

FramesState& Frames() { return *StatePointer(); }

// Pointers and references obtained earlier through Frames or FindMenu are dangling after this.
void ResetFrames() {
  delete StatePointer();
  StatePointer() = new FramesState();
}

// Must run while the window's record is still in the table, since the bar's handle is read from
// it. A child's id is left alone because it names no menu.
void ForgetWindowFrames(HWND hwnd) {
  FramesState& s = Frames();
  s.captionActive.erase(hwnd);
  s.mdiClients.erase(hwnd);
  s.scrollBars.erase(hwnd);
  auto it = s.systemMenus.find(hwnd);
  if (it != s.systemMenus.end()) {
    DestroyMenuTree(it->second);
    s.systemMenus.erase(it);
  }
  Window* w = User().windows.Get(HandleWord(hwnd));
  if (w && !w->IsChild() && w->id) {
    DestroyMenuTree(HMENU{w->id});
    w->id = 0;
  }
}

Menu* FindMenu(HMENU h) { return Frames().menus.Get(HandleWord(h)); }

// By position it looks in the given menu alone. By command it goes depth first and the first match
// wins: if the first bar item is a pop-up holding ids 1 and 2, a search for 2 returns index 1 with
// that pop-up as owner. Pop-up items and separators never match a command, as a pop-up's id is a
// handle word. On failure owner is not written.
int FindItem(HMENU menu, UINT item, UINT flags, HMENU* owner) {
  Menu* m = FindMenu(menu);
  if (!m) return -1;
  if (flags & MF_BYPOSITION) {
    if (item >= m->items.size()) return -1;
    if (owner) *owner = menu;
    return static_cast<int>(item);
  }
  for (std::size_t i = 0; i < m->items.size(); ++i) {
    const MenuItem& it = m->items[i];
    if (it.IsPopup()) {
      if (int found = FindItem(it.Popup(), item, flags, owner); found >= 0) return found;
    } else if (!it.IsSeparator() && it.id == static_cast<WORD>(item)) {
      if (owner) *owner = menu;
      return static_cast<int>(i);
    }
  }
  return -1;
}

// "&Close\tAlt+F4" gives the label "&Close", and ItemShortcut gives "Alt+F4". Without a tab the
// whole text is the label.
std::string ItemLabel(const MenuItem& item) {
  std::size_t tab = item.text.find('\t');
  return tab == std::string::npos ? item.text : item.text.substr(0, tab);
}

std::string ItemShortcut(const MenuItem& item) {
  std::size_t tab = item.text.find('\t');
  return tab == std::string::npos ? std::string() : item.text.substr(tab + 1);
}

// "Ma&ximize" gives 'X'. The loop stops one short of the end, so a trailing "&" marks nothing.
char Mnemonic(const std::string& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;  // "&&" is a literal "&"
      continue;
    }
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
  }
  return 0;
}

}  // namespace detail

using namespace detail;

HMENU CreateMenu() {
  auto m = std::make_unique<Menu>();
  m->bar = true;
  return HMENU{Frames().menus.Add(std::move(m))};
}

HMENU CreatePopupMenu() { return HMENU{Frames().menus.Add(std::make_unique<Menu>())}; }

// Takes the nested pop-ups with it, so a pop-up still wanted elsewhere must be detached with
// RemoveMenu first.
BOOL DestroyMenu(HMENU menu) {
  if (!FindMenu(menu)) return FALSE;
  DestroyMenuTree(menu);
  return TRUE;
}

// Does not repaint: after changing the bar of a visible window, call DrawMenuBar. A pop-up added
// here is destroyed together with this menu.
BOOL AppendMenu(HMENU menu, UINT flags, UINT idOrPopup, LPCSTR text) {
  Menu* m = FindMenu(menu);
  if (!m || !ValidItem(flags, idOrPopup)) return FALSE;
  m->items.push_back(MakeItem(flags, idOrPopup, text));
  return TRUE;
}

BOOL AppendMenu(HMENU menu, UINT flags, HMENU popup, LPCSTR text) {
  return AppendMenu(menu, flags | MF_POPUP, HandleWord(popup), text);
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT idOrPopup, LPCSTR text) {
  Menu* m = FindMenu(menu);
  if (!m || !ValidItem(flags, idOrPopup)) return FALSE;
  HMENU holder = menu;
  std::size_t at = m->items.size();  // a position past the end appends
  if (flags & MF_BYPOSITION) {
    at = std::min<std::size_t>(position, m->items.size());
  } else {
    // By command the new item goes in front of the found one, in whichever nested menu holds it,
    // hence the switch of m to holder.
    int found = FindItem(menu, position, MF_BYCOMMAND, &holder);
    if (found < 0) return FALSE;
    at = static_cast<std::size_t>(found);
    m = FindMenu(holder);
  }
  m->items.insert(m->items.begin() + static_cast<std::ptrdiff_t>(at), MakeItem(flags, idOrPopup, text));
  return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, HMENU popup, LPCSTR text) {
  return InsertMenu(menu, position, flags | MF_POPUP, HandleWord(popup), text);
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT idOrPopup, LPCSTR text) {
  HMENU holder{};
  int i = FindItem(menu, position, flags, &holder);
  // Checked before anything is written, so a refused change leaves the old item whole.
  if (i < 0 || !ValidItem(flags, idOrPopup)) return FALSE;
  MenuItem& item = FindMenu(holder)->items[static_cast<std::size_t>(i)];
  // The hilite survives a change of text.
  UINT hilite = item.flags & MF_HILITE;
  item = MakeItem(flags, idOrPopup, text);
  item.flags |= hilite;
  return TRUE;
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, HMENU popup, LPCSTR text) {
  return ModifyMenu(menu, position, flags | MF_POPUP, HandleWord(popup), text);
}

// An attached pop-up is only detached and its handle stays valid; DeleteMenu destroys it as well.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
  HMENU holder{};
  int i = FindItem(menu, position, flags, &holder);
  if (i < 0) return FALSE;
  Menu* m = FindMenu(holder);
  m->items.erase(m->items.begin() + i);
  return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
  HMENU holder{};
  int i = FindItem(menu, position, flags, &holder);
  if (i < 0) return FALSE;
  // The handle has to be read before the item is erased. Removal then goes by holder and position,
  // so the command is not searched for twice.
  HMENU popup = FindMenu(holder)->items[static_cast<std::size_t>(i)].Popup();
  RemoveMenu(holder, static_cast<UINT>(i), MF_BYPOSITION);
  if (!IsNull(popup)) DestroyMenuTree(popup);
  return TRUE;
}

// MF_ENABLED has no bits set, so passing it clears both grey and disabled. Enabling a grey item
// returns MF_GRAYED, its former state.
int EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  return ChangeItemFlags(menu, item, flags, MF_GRAYED | MF_DISABLED);
}

int CheckMenuItem(HMENU menu, UINT item, UINT flags) { return ChangeItemFlags(menu, item, flags, MF_CHECKED); }

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  HMENU holder{};
  int i = FindItem(menu, item, flags, &holder);
  if (i < 0) return kNoMenuItem;
  const MenuItem& it = FindMenu(holder)->items[static_cast<std::size_t>(i)];
  UINT state = it.flags;
  if (it.IsPopup()) {
    const Menu* sub = FindMenu(it.Popup());
    // A pop-up's item count goes into the high byte, capped at 255 to fit. With MF_POPUP as 0x10
    // and five items the result is 0x0510.
    state |= static_cast<UINT>(std::min<std::size_t>(sub ? sub->items.size() : 0, 0xFF)) << 8;
  }
  return state;
}

int GetMenuItemCount(HMENU menu) {
  const Menu* m = FindMenu(menu);
  return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  const Menu* m = FindMenu(menu);
  if (!m || position < 0 || static_cast<std::size_t>(position) >= m->items.size()) return kNoMenuItem;
  const MenuItem& it = m->items[static_cast<std::size_t>(position)];
  return it.IsPopup() ? kNoMenuItem : it.id;
}

// Returns the length without the terminator, or the full length when there is no buffer. For
// "&Restore" and size 5 it copies "&Res" and returns 4. Ampersands and tabs are kept.
int GetMenuString(HMENU menu, UINT item, LPSTR buf, int size, UINT flags) {
  HMENU holder{};
  int i = FindItem(menu, item, flags, &holder);
  if (i < 0) return 0;
  const std::string& text = FindMenu(holder)->items[static_cast<std::size_t>(i)].text;
  if (!buf || size <= 0) return static_cast<int>(text.size());
  int n = std::min<int>(static_cast<int>(text.size()), size - 1);
  std::memcpy(buf, text.data(), static_cast<std::size_t>(n));
  buf[n] = '\0';
  return n;
}

HMENU GetSubMenu(HMENU menu, int position) {
  const Menu* m = FindMenu(menu);
  if (!m || position < 0 || static_cast<std::size_t>(position) >= m->items.size()) return HMENU{};
  return m->items[static_cast<std::size_t>(position)].Popup();
}

HMENU GetMenu(HWND hwnd) {
  Window* w = LiveWindow(hwnd);
  if (!w || w->IsChild()) return HMENU{};
  return HMENU{w->id};
}

// A null menu takes the bar away. The previous menu is not destroyed and remains the caller's to
// free.
BOOL SetMenu(HWND hwnd, HMENU menu) {
  Window* w = LiveWindow(hwnd);
  if (!w || w->IsChild() || (!IsNull(menu) && !FindMenu(menu))) return FALSE;
  bool hadBar = w->id != 0;
  w->id = HandleWord(menu);
  if (hadBar != !IsNull(menu)) {
    // The client area changes: the bar comes or goes.
    SetWindowPos(hwnd, HWND{}, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  } else {
    DrawMenuBar(hwnd);
  }
  return TRUE;
}

BOOL DrawMenuBar(HWND hwnd) {
  Window* w = LiveWindow(hwnd);
  if (!w || w->IsChild() || !w->id) return FALSE;
  PaintMenuBar(*w);
  return TRUE;
}

BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT flags) {
  if (!LiveWindow(hwnd)) return FALSE;
  HMENU holder{};
  int i = FindItem(menu, item, flags, &holder);
  if (i < 0) return FALSE;
  MenuItem& it = FindMenu(holder)->items[static_cast<std::size_t>(i)];
  // Clearing first lets the same call remove the hilite when flags lack MF_HILITE.
  it.flags = (it.flags & ~MF_HILITE) | (flags & MF_HILITE);
  return TRUE;
}

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  Window* w = LiveWindow(hwnd);
  if (!w) return HMENU{};
  FramesState& s = Frames();
  auto it = s.systemMenus.find(hwnd);
  // Reverting drops the window's copy and returns null; the next plain call builds a fresh menu.
  if (revert) {
    if (it != s.systemMenus.end()) {
      DestroyMenuTree(it->second);
      s.systemMenus.erase(it);
    }
    return HMENU{};
  }
  // The handle is checked again because the program may have passed it to DestroyMenu; a new menu
  // then replaces the dead entry.
  if (it != s.systemMenus.end() && FindMenu(it->second)) return it->second;
  HMENU m = MakeSystemMenu(*w);
  s.systemMenus[hwnd] = m;
  return m;
}

}  // namespace w16
