// The menus of the bar: the process-wide list, bringing menus up to date,
// shortcut matching and the road from a position to a menu's DoCommand.
#include <algorithm>
#include <vector>

#include "framework/document.h"
#include "framework/menu.h"
#include "framework/typed_array.h"

namespace qc {
namespace {

constexpr std::int32_t kMenuListGrowBy = 4;

// Returns a reference to the pointer, so the getter and the setter share one slot. The slot does
// not own the list: SetGlobalMenuList overwrites it and deletes nothing.
MenuList*& TheList() {
  static MenuList* list = nullptr;
  return list;
}

// The menu that follows in the chain, for updates and searches.
Menu* ChainedMenu(const Menu& menu) {
  if (menu.chainCode == kChainWindowList) return menu.document ? DocumentWindowListMenu(*menu.document) : nullptr;
  return menu.next;
}

// A character shortcut needs Ctrl held, and Alt and Shift exactly as the item has them: an item
// with 'S' and neither bit takes Ctrl+S but not Ctrl+Shift+S.
bool ItemMatchesKey(const MenuItem& item, std::uint16_t key, std::uint16_t modifiers) {
  const std::uint32_t character = item.shortcut & kShortcutCharMask;
  // With no character part only the Del shortcut can match, and then the modifiers are not looked
  // at.
  if (character == 0) return item.shortcut == kShortcutDel && key == kShortcutDel;
  constexpr std::uint32_t kAltShift = kShortcutAltBit | kShortcutShiftBit;
  return key == character && (modifiers & kShortcutCtrlBit) != 0 &&
         (modifiers & kAltShift) == (item.shortcut & kAltShift);
}

}  // namespace

MenuList::MenuList() : DynamicArray(0, sizeof(Menu*), kMenuListGrowBy) {}

// The array hands over addresses of its elements, and the elements are themselves Menu pointers,
// hence the double indirection.
std::int16_t MenuList::ArrayCompare(const void* a, const void* b) const {
  const Menu* x = *static_cast<Menu* const*>(a);
  const Menu* y = *static_cast<Menu* const*>(b);
  return x->sortKey < y->sortKey ? -1 : (x->sortKey > y->sortKey ? 1 : 0);
}

// Sorts a copy of the pointers and writes it back. The sort is stable, so menus with equal keys
// keep their order.
void MenuList::SortBySortKey() {
  std::vector<Menu*> menus;
  for (std::int32_t i = 0; i < ArrayCount(); ++i) menus.push_back(MenuListAt(*this, i));
  std::stable_sort(menus.begin(), menus.end(), [](const Menu* a, const Menu* b) { return a->sortKey < b->sortKey; });
  // The same elements in a new order: every index is in range.
  for (std::size_t i = 0; i < menus.size(); ++i) static_cast<void>(ArraySetAt(static_cast<std::int32_t>(i), &menus[i]));
}

MenuList* GlobalMenuList() { return TheList(); }
void SetGlobalMenuList(MenuList* list) { TheList() = list; }

Menu* MenuListAt(const DynamicArray& list, std::int32_t index) { return PointerAt<Menu>(&list, index); }

bool MenuListContains(const DynamicArray& list, const Menu* menu) {
  if (!menu) return false;
  for (std::int32_t i = 0; i < list.ArrayCount(); ++i)
    if (MenuListAt(list, i) == menu) return true;
  return false;
}

// Works depth first: the submenus are brought up to date before UpdateMenu runs on the menu that
// holds them.
void MenuUpdateAll(Menu& menu) {
  for (std::int16_t i = 1; i <= MenuItemCount(menu); ++i)
    if (MenuItem* item = MenuItemAt(menu, i); item->submenu) MenuUpdateAll(*item->submenu);
  menu.UpdateMenu();
  if (menu.next && menu.chainCode == kChainNone) MenuUpdateAll(*menu.next);
}

std::uint16_t MenuFindItemForKey(Menu& menu, std::uint16_t key, std::uint16_t modifiers) {
  for (std::int16_t i = 1; i <= MenuItemCount(menu); ++i) {
    MenuItem& item = *MenuItemAt(menu, i);
    // Skipping a disabled item also skips its whole submenu, so no shortcut below it can match.
    if (!(item.state & kMenuItemEnabled)) continue;
    if (ItemMatchesKey(item, key, modifiers)) {
      if (!menu.built || w16::IsNull(menu.systemMenu)) continue;  // not in the bar: no command id
      // GetMenuItemID counts from 0, the position here from 1. An id of 0 is refused because 0 is
      // this function's answer for "nothing found".
      const w16::UINT id = w16::GetMenuItemID(menu.systemMenu, MenuItemPosition(menu, i) - 1);
      if (id != w16::kNoMenuItem && id != 0) return static_cast<std::uint16_t>(id);
      continue;
    }
    if (item.submenu)
      if (std::uint16_t id = MenuFindItemForKey(*item.submenu, key, modifiers)) return id;
  }
  Menu* chained = ChainedMenu(menu);
  return chained ? MenuFindItemForKey(*chained, key, modifiers) : 0;
}

std::uint16_t FindMenuCommandForKey(DynamicArray& list, std::uint16_t key, std::uint16_t modifiers) {
  for (std::int32_t i = 0; i < list.ArrayCount(); ++i) {
    Menu* menu = MenuListAt(list, i);
    if (!menu) continue;
    // The update comes first because the search reads the enabled state of the items.
    MenuUpdateAll(*menu);
    if (std::uint16_t id = MenuFindItemForKey(*menu, key, modifiers)) return id;
  }
  return 0;
}

// Positions count from 1 through the whole chain. With 5 items here and 4 in the next menu,
// position 7 becomes 7 - 5 = 2, the next menu's second item. False means only that the chain ran
// out of menus; a position past a kChainEnd menu is taken as handled without a command.
bool MenuChainCommand(Document* document, Menu& menu, int position, std::int32_t modifiers) {
  Menu* at = &menu;
  while (position > MenuItemCount(*at)) {
    position -= MenuItemCount(*at);
    if (at->chainCode == kChainEnd) return true;
    if (at->chainCode == kChainWindowList) {
      Menu* list = document ? DocumentWindowListMenu(*document) : nullptr;
      if (list) list->DoCommand(static_cast<std::int16_t>(position), modifiers);
      return true;
    }
    if (!at->next) return false;
    at = at->next;
  }
  at->DoCommand(static_cast<std::int16_t>(position), modifiers);
  return true;
}

}  // namespace qc
