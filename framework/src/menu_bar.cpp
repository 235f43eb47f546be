// The menu bar, the window list menu, command dispatch and context menus.
#include "framework/menu_bar.h"

#include <string>
#include <new>
#include <vector>

#include "framework/document.h"
#include "framework/drawing.h"
#include "framework/message_loop.h"
#include "framework/pane.h"
#include "framework/typed_array.h"
#include "framework/window.h"
#include "w16/mdi.h"

namespace qc {
namespace {

constexpr int kArrowCursorShape = 0;  // any id without a cursor of its own
constexpr std::uint16_t kNotNormal = kWindowFloating | kWindowPopUp | kWindowModal | kWindowPositioned;
// Window items 2 to 9 get Ctrl+1 to Ctrl+8.
constexpr std::int16_t kShortcutItemLimit = 10;
constexpr int kLastNumberedDocument = 9;
// The area around a context menu's point in which a click keeps it open.
constexpr int kKeepLeft = 20, kKeepTop = 10, kKeepRight = 10, kKeepBottom = 10;

// Item texts keep their first 63 characters.
std::string Clipped(const std::string& text) { return text.substr(0, kMenuTextSize - 1); }

// Menus are kept for the parent document where there is one; this climbs a single level.
Document* Root(Document& document) { return document.parent ? document.parent : &document; }

std::int32_t OpenDocumentCount() { return ArrayCountOf(GlobalDocumentList()); }

Window* ActiveWindowOf(const Document& document) {
  if (w16::IsNull(document.mdiClient)) return nullptr;
  const w16::LRESULT active = w16::SendMessage(document.mdiClient, w16::WM_MDIGETACTIVE, 0, 0);
  // The low word of the answer is the handle of the active child; the high word is no part of it
  // and is cut off.
  return WindowFromHandle(w16::HWND{w16::LOWORD(static_cast<w16::DWORD>(active))});
}

void AppendOwnerMenus(MenuList& bar, OwnerMenuList* owner) {
  for (std::int32_t i = 0; i < ArrayCountOf(owner); ++i) {
    Menu* menu = OwnerMenuAt(*owner, i);
    // A menu the list cannot hold stays out of the bar.
    if (menu && bar.ArrayAppend(&menu) < 0) return;
  }
}

// Whether a menu of the bar reached the window list through its chain.
bool ChainReachesWindowList(const Menu& menu) {
  // The walk follows the next links and includes the given menu, so a menu that ends in the list
  // by itself counts too.
  for (const Menu* m = &menu; m; m = m->next)
    if (m->chainCode == kChainWindowList) return true;
  return false;
}

bool SubmenuChainCommand(Document* document, Menu& menu, int number, int position, std::int32_t modifiers);

// Looks at the submenus of the menu's items for the number.
bool SearchSubmenus(Document* document, Menu& menu, int number, int position, std::int32_t modifiers) {
  for (std::int16_t i = 1; i <= MenuItemCount(menu); ++i) {
    MenuItem* item = MenuItemAt(menu, i);
    if (item->submenu && SubmenuChainCommand(document, *item->submenu, number, position, modifiers)) return true;
  }
  return false;
}

bool SubmenuChainCommand(Document* document, Menu& menu, int number, int position, std::int32_t modifiers) {
  // Unbuilding leaves the old number in place, so a number counts only while the menu is built. On
  // a match the chain's answer is final; otherwise the search goes deeper through SearchSubmenus.
  if (menu.built && menu.number == number) return MenuChainCommand(document, menu, position, modifiers);
  return SearchSubmenus(document, menu, number, position, modifiers);
}

}  // namespace

WindowListMenu::WindowListMenu(Document* owner) : Menu("Window", owner) {
  MenuSetTitleMnemonic(*this, 'W');
  MenuSetSortKey(*this, kSortWindowList);
}

bool IsNormalWindow(const Window& window) { return (window.style & kNotNormal) == 0; }

void WindowListMenu::DoCommand(std::int16_t item, std::int32_t) {
  if (!document) return;
  // The list shows every normal window; positions count them all.
  std::vector<Window*> listed;
  for (std::int32_t i = 0; i < ArrayCountOf(document->windows); ++i)
    if (Window* w = PointerAt<Window>(document->windows, i); w && IsNormalWindow(*w)) listed.push_back(w);
  // This has to mirror the layout made by BuildWindowListMenu: a single window is not listed, so
  // it takes up no positions here.
  const std::int32_t windowCount = listed.size() > 1 ? static_cast<std::int32_t>(listed.size()) : 0;
  // Turns the position into an index from 0: with the leading separator the first entry is item 2,
  // without it item 1.
  const std::int32_t reduced = item - (leadingSeparator ? 2 : 1);
  if (windowCount > 0 && reduced >= 0 && reduced < windowCount) {
    Window* chosen = listed[static_cast<std::size_t>(reduced)];
    // The window that is already active and visible needs no change; an active but hidden one is
    // still brought up.
    if (chosen != ActiveWindowOf(*document) || !WindowIsVisible(*chosen)) DocumentBringToFront(*document, chosen);
    return;
  }
  if (OpenDocumentCount() < 2) return;
  // Skips the windows and the separator after them. With a leading separator and 3 windows, item 7
  // gives 5 reduced, then 5 - 3 - 1 = 1, the second document.
  const std::int32_t index = windowCount > 0 ? reduced - windowCount - 1 : reduced;
  Document* chosen = PointerAt<Document>(GlobalDocumentList(), index);
  if (chosen && chosen != document) DocumentBringToFront(*chosen, nullptr);
}

void BuildWindowListMenu(Document& document) {
  // The former list goes first, so the document does not hold two. The new one is stored in the
  // document even if it ends up with few items or none.
  DocumentDestroyWindowListMenu(document);
  WindowListMenu* menu = new (std::nothrow) WindowListMenu(&document);
  if (!menu) return;
  document.windowListMenu = menu;
  std::vector<Window*> normal;
  for (std::int32_t i = 0; i < ArrayCountOf(document.windows); ++i)
    if (Window* w = PointerAt<Window>(document.windows, i); w && IsNormalWindow(*w)) normal.push_back(w);
  MenuAppendSeparator(*menu);
  menu->leadingSeparator = 1;
  if (normal.size() > 1) {
    Window* active = ActiveWindowOf(document);
    for (Window* w : normal) {
      char whole[256] = {};
      WindowText(*w, whole);
      const std::int32_t index = menu->MenuAppendItem(Clipped(whole).c_str());
      if (index < 0) break;
      const auto position = static_cast<std::int16_t>(index + 1);
      // The count already includes the new item and the separator above it: item 2 gets '1' and
      // item 9 gets '8', the last one.
      if (MenuItemCount(*menu) < kShortcutItemLimit) MenuSetItemShortcut(*menu, position, '0' + (position - 1));
      if (w == active) MenuCheckItem(*menu, position, true);
      // A negative index keeps WithMnemonic from putting an "&" into a window's title.
      MenuSetItemMnemonicPosition(*menu, position, -1);
    }
  }
  const std::int32_t documents = OpenDocumentCount();
  // With no windows listed the count is 1, the leading separator alone, and a second one would
  // stand right below it.
  if (MenuItemCount(*menu) >= 2 && documents > 1) MenuAppendSeparator(*menu);
  if (documents > 1) {
    for (std::int32_t k = 1; k <= documents; ++k) {
      Document* d = PointerAt<Document>(GlobalDocumentList(), k - 1);
      const std::string text =
          k <= kLastNumberedDocument ? std::to_string(k) + " " + d->title : std::string(d->title);
      const std::int32_t index = menu->MenuAppendItem(Clipped(text).c_str());
      if (index < 0) break;
      const auto position = static_cast<std::int16_t>(index + 1);
      // From the tenth document on the text has no number in front, so no letter is marked either.
      if (k > kLastNumberedDocument) MenuSetItemMnemonicPosition(*menu, position, -1);
      if (d == &document) MenuCheckItem(*menu, position, true);
    }
  }
  // Nothing but the separator was added, so the list is left empty. DocumentBuildMenuBar then
  // gives it no title of its own.
  if (MenuItemCount(*menu) == 1 && documents == 1) {
    menu->MenuRemoveItem(1);
    menu->leadingSeparator = 0;
  }
}

void DocumentBuildMenuBar(Document& given) {
  Document& document = *Root(given);
  MenuList* bar = GlobalMenuList();
  if (!bar || w16::IsNull(document.frameWindow)) return;
  // The menus of the bar are unbuilt below and numbered afresh, so the numbers can start again at
  // 1.
  ResetMenuNumbers();
  w16::HMENU old = w16::GetMenu(document.frameWindow);
  // The old bar is emptied before it is destroyed further down, because the pop-ups in it belong
  // to the menus and are destroyed by MenuUnbuild.
  if (!w16::IsNull(old))
    for (int n = w16::GetMenuItemCount(old); n > 0; --n) w16::RemoveMenu(old, 0, w16::MF_BYPOSITION);
  for (std::int32_t i = 0; i < bar->ArrayCount(); ++i)
    if (Menu* m = MenuListAt(*bar, i)) MenuUnbuild(*m);
  static_cast<void>(bar->ArraySetCount(0));  // shrinking keeps the block

  // Comes before the bar is built, since a menu chained to the window list looks the list up in
  // the document while building.
  BuildWindowListMenu(document);
  AppendOwnerMenus(*bar, document.menus);
  if (Window* active = ActiveWindowOf(document)) {
    AppendOwnerMenus(*bar, active->menus);
    for (std::int32_t i = 0; i < WindowPaneCount(*active); ++i) AppendOwnerMenus(*bar, WindowPaneAt(*active, i)->menus);
  }
  // Gathering goes by document, active window and panes; the sort keys then settle the order of
  // the titles.
  bar->SortBySortKey();
  bar->document = &document;

  w16::HMENU menuBar = w16::CreateMenu();
  bool listBuilt = false;
  for (std::int32_t i = 0; i < bar->ArrayCount(); ++i) {
    Menu* m = MenuListAt(*bar, i);
    w16::AppendMenu(menuBar, w16::MF_POPUP, MenuBuild(*m), MenuTitleText(*m).c_str());
    listBuilt = listBuilt || ChainReachesWindowList(*m);
  }
  Menu* list = document.windowListMenu;
  // A list already built at the end of a chain gets no title. Otherwise it needs more than 2
  // items, the separator and at least two entries. Adding it to the bar's list lets dispatch find
  // it and the next rebuild unbuild it.
  if (list && !listBuilt && MenuItemCount(*list) > 2 && bar->ArrayAppend(&list) >= 0) {
    static_cast<void>(list->MenuRemoveItem(1));  // the leading separator is there
    // The flag must follow the removal, or DoCommand would count one item too many. Both happen
    // before MenuBuild, which fixes the positions in the ids.
    list->leadingSeparator = 0;
    const int titles = w16::GetMenuItemCount(menuBar);
    const w16::HMENU popup = MenuBuild(*list);
    const std::string title = MenuTitleText(*list);
    // The window list goes in before the last title: with 3 titles it is inserted at index 2. In
    // an empty bar it is simply appended.
    if (titles > 0)
      w16::InsertMenu(menuBar, static_cast<w16::UINT>(titles - 1), w16::MF_BYPOSITION | w16::MF_POPUP, popup,
                      title.c_str());
    else
      w16::AppendMenu(menuBar, w16::MF_POPUP, popup, title.c_str());
  }
  if (!w16::IsNull(document.mdiClient)) {
    // An MDI client has to be told of the new menu by message, and it answers with the one
    // replaced, which is then no longer owned by a window and is destroyed here.
    const w16::LRESULT replaced = w16::SendMessage(document.mdiClient, w16::WM_MDISETMENU, 0,
                                                   w16::MAKELONG(w16::HandleWord(menuBar), 0));
    const w16::HMENU previous{static_cast<w16::WORD>(replaced)};
    if (!w16::IsNull(previous) && previous != menuBar) w16::DestroyMenu(previous);
  } else {
    w16::SetMenu(document.frameWindow, menuBar);
    if (!w16::IsNull(old) && old != menuBar) w16::DestroyMenu(old);
  }
  // Changing the menu does not by itself redraw the bar of a window already on screen.
  w16::DrawMenuBar(document.frameWindow);
}

void RebuildActiveMenuBar() {
  SetCursorShape(kArrowCursorShape);
  Document* current = CurrentDocument();
  if (Window* active = current ? ActiveWindowOf(*current) : nullptr) {
    // An active window without a document falls back to the first open document.
    Document* owner = active->document ? active->document : PointerAt<Document>(GlobalDocumentList(), 0);
    if (owner) DocumentBuildMenuBar(*owner);
    return;
  }
  // The application document's menus while it holds the frame; a document
  // that took the frame over shows its own, windows or not.
  Document* application = ApplicationDocument();
  if (application && !w16::IsNull(application->frameWindow)) {
    // The document hears that no window is active before its bar is built, so that what it changes
    // in its menus can still show.
    application->WindowChanged(nullptr, kWindowActivated);
    DocumentBuildMenuBar(*application);
    return;
  }
  if (current) DocumentBuildMenuBar(*current);
}

void UpdateAllMenus(Document&) {
  MenuList* bar = GlobalMenuList();
  if (!bar) return;
  for (std::int32_t i = 0; i < bar->ArrayCount(); ++i) {
    Menu* m = MenuListAt(*bar, i);
    if (m) MenuUpdateAll(*m);
  }
}

bool DispatchMenuCommand(Document* document, int number, int position, std::int32_t modifiers) {
  if (document && document->parent) return DispatchMenuCommand(document->parent, number, position, modifiers);
  // MenuBuild counts numbers and positions from 1, so a zero in either names no item.
  if (number == 0 || position == 0) return false;
  MenuList* bar = GlobalMenuList();
  if (!bar) return false;
  for (std::int32_t i = 0; i < bar->ArrayCount(); ++i) {
    Menu* m = MenuListAt(*bar, i);
    if (!m) continue;
    if (m->number == number) {
      // A chain that does not take the command does not end the search; the remaining menus of the
      // bar are still tried.
      if (MenuChainCommand(document, *m, position, modifiers)) return true;
      continue;
    }
    if (SearchSubmenus(document, *m, number, position, modifiers)) return true;
  }
  return false;
}

std::uint16_t FindBarCommandForKey(std::uint16_t key, std::uint16_t modifiers) {
  MenuList* bar = GlobalMenuList();
  return bar ? FindMenuCommandForKey(*bar, key, modifiers) : 0;
}

std::int16_t PopUpMenuAt(Menu& menu, Pane& pane, ScreenPoint point) {
  const w16::HMENU popup = MenuBuild(menu);
  const w16::HWND child = PaneWindowHandle(pane);
  w16::POINT at{point.x, point.y};
  // The point is relative to the pane, while tracking wants screen coordinates.
  w16::ClientToScreen(child, &at);
  Document* front = FrontDocument();
  const w16::HWND owner = front ? front->frameWindow : CurrentFrameWindow();
  // A point at 100, 50 on the screen gives an area from 80 to 110 across and 40 to 60 down.
  const w16::RECT keep{at.x - kKeepLeft, at.y - kKeepTop, at.x + kKeepRight, at.y + kKeepBottom};
  {
    const ModalLoopScope modal;
    w16::TrackPopupMenu(popup, w16::TPM_LEFTBUTTON, at.x, at.y, 0, owner, &keep);
  }
  // The pane's press ends here: the menu took the release.
  w16::PostMessage(child, w16::WM_LBUTTONUP, 0, w16::MAKELONG(static_cast<w16::WORD>(point.x), static_cast<w16::WORD>(point.y)));
  std::int16_t chosen = 0;
  w16::MSG command{};
  // The choice arrives as a posted command, with lParam 0 for a menu. It is taken out of the queue
  // so that it is not dispatched as well. The remainder drops the menu number from the id and
  // leaves the position; without a choice the answer is 0.
  if (w16::PeekMessage(&command, owner, w16::WM_COMMAND, w16::WM_COMMAND, w16::PM_REMOVE) && command.lParam == 0)
    chosen = static_cast<std::int16_t>((command.wParam - kFirstMenuCommand) % kMenuPositions);
  // Unbuilding destroys the pop-up, so it waits until tracking is over. The next call builds a new
  // one.
  MenuUnbuild(menu);
  return chosen;
}

}  // namespace qc
