// Menus and their items, building and unbuilding their pop-ups, and the
// texts they show.
#include "framework/menu.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "framework/document.h"
#include "framework/message_loop.h"
#include "framework/typed_array.h"

namespace qc {
namespace {

constexpr std::int32_t kMenuGrowBy = 4;
constexpr std::int32_t kOwnerListGrowBy = 16;

// Held in a function so that MenuBuild and ResetMenuNumbers share one counter. It starts at 1
// because dispatch takes number 0 for no menu.
std::int16_t& NumberCounter() {
  static std::int16_t counter = 1;
  return counter;
}

// A null text becomes an empty one, and a long text is cut to leave room for the closing zero.
void CopyText(char* out, const char* text) {
  std::snprintf(out, kMenuTextSize, "%s", text ? text : "");
}

// "&" before the index, unless the index is negative or past the text.
std::string WithMnemonic(const char* text, std::int16_t index, bool enabled) {
  std::string shown(text);
  // "File" with index 1 becomes "F&ile". An index equal to the length is accepted and puts the "&"
  // at the end.
  if (enabled && index >= 0 && static_cast<std::size_t>(index) <= shown.size())
    shown.insert(static_cast<std::size_t>(index), 1, '&');
  return shown;
}

// The special keys by their index in bits 8 to 12 of a shortcut word.
const char* KeyName(unsigned index) {
  static const char* const kNames[] = {"",   "Ins", "Del", "Tab", "BkSp", "Enter", "",   "",
                                       "",   "",    "",    "",    "",     "",      "",   "",
                                       "",   "F1",  "F2",  "F3",  "F4",   "F5",    "F6", "F7",
                                       "F8", "F9",  "F10", "F11", "F12",  "",      "",   ""};
  // The mask limits the index to 0 to 31, matching the 32 entries, so no shortcut word can read
  // past the table. Index 17 gives "F1".
  return kNames[index & 0x1F];
}

MenuItem* NewItem(const char* text) {
  MenuItem* item = new (std::nothrow) MenuItem;
  if (item) CopyText(item->text, text);
  return item;
}

// An item owns its submenu: deleting the submenu runs its destructor, which unbuilds it and frees
// its own items in turn.
void FreeItem(MenuItem* item) {
  if (!item) return;
  delete item->submenu;
  delete item;
}

// The command id of an item of a built pop-up, 0 when it has none.
std::uint16_t BuiltCommandId(const Menu& menu, std::int16_t position) {
  if (!menu.built || w16::IsNull(menu.systemMenu)) return 0;
  // System positions start at 0 and run through the whole chain, hence the translated position
  // less one. An item that opens a pop-up has no id and ends up as 0.
  const w16::UINT id = w16::GetMenuItemID(menu.systemMenu, MenuItemPosition(menu, position) - 1);
  return id == w16::kNoMenuItem ? 0 : static_cast<std::uint16_t>(id);
}

// One menu of the list found in the bar is enough to count the list as shown.
bool ListShowsOwnerList(const OwnerMenuList& list) {
  MenuList* bar = GlobalMenuList();
  if (!bar) return false;
  for (std::int32_t i = 0; i < list.ArrayCount(); ++i)
    if (MenuListContains(*bar, OwnerMenuAt(list, i))) return true;
  return false;
}

// A menu belongs to one owner list at a time, so it leaves its former list before joining another.
// A menu already in this list is left alone.
void TakeFromOtherOwner(const OwnerMenuList& list, Menu* menu) {
  if (menu && menu->ownerList && menu->ownerList != &list) OwnerMenuListRemove(*menu->ownerList, menu);
}

}  // namespace

Menu::Menu(const char* title, Document* owner) : DynamicArray(0, sizeof(MenuItem*), kMenuGrowBy), document(owner) {
  CopyText(this->title, title);
}

Menu::~Menu() {
  // The order matters. The menu leaves its owner list while it is still whole, and is unbuilt
  // while its items exist, because MenuUnbuild walks them to reach the submenus. The items are
  // freed after that.
  if (ownerList) OwnerMenuListRemove(*ownerList, this);
  MenuUnbuild(*this);
  if (MenuList* bar = GlobalMenuList()) {
    Menu* self = this;
    const std::int32_t at = bar->ArrayIndexOf(&self);
    if (at >= 0) static_cast<void>(bar->ArrayRemoveAt(at));  // a found index is in range
  }
  for (std::int16_t i = MenuItemCount(*this); i >= 1; --i) FreeItem(MenuItemAt(*this, i));
  // A menu whose chain ends in the window list takes the document's list menu with it; the
  // unbuilding above has already unhooked that list if it followed this menu.
  if (chainCode == kChainWindowList && document) DocumentDestroyWindowListMenu(*document);
  // Neither neighbour in a chain keeps naming a menu that is gone.
  if (next && next->previous == this) next->previous = nullptr;
  if (previous && previous->next == this) previous->next = nullptr;
}

// Returns the index counted from 0, or a negative code; the item's position for the other
// functions is that index plus 1.
std::int32_t Menu::MenuAppendItem(const char* text) {
  MenuItem* item = NewItem(text);
  if (!item) return kArrayOutOfMemory;
  const std::int32_t index = ArrayAppend(&item);
  // The array did not take the pointer, so the item still belongs to this method and would leak.
  if (index < 0) delete item;
  return index;
}

std::int16_t Menu::MenuInsertItem(std::int16_t position, const char* text) {
  MenuItem* item = NewItem(text);
  if (!item) return kArrayOutOfMemory;
  // Position 1 inserts before the first item, which is element 0 of the array.
  const std::int16_t result = ArrayInsertAt(position - 1, &item);
  if (result != kArrayOk) delete item;
  return result;
}

std::int16_t Menu::MenuRemoveItem(std::int16_t position) {
  MenuItem* item = MenuItemAt(*this, position);
  if (!item) return kArrayBadIndex;
  // The pointer leaves the array before the item is freed, so the array does not hold a dead item
  // in between.
  static_cast<void>(ArrayRemoveAt(position - 1));  // the item was found there
  FreeItem(item);
  return kArrayOk;
}

void Menu::DoCommand(std::int16_t, std::int32_t) {}
void Menu::UpdateMenu() {}

// Positions count from 1 within this menu alone, array elements from 0. Callers test the result
// for null before using a position handed to them.
MenuItem* MenuItemAt(const Menu& menu, std::int16_t position) { return PointerAt<MenuItem>(&menu, position - 1); }
std::int16_t MenuItemCount(const Menu& menu) { return static_cast<std::int16_t>(menu.ArrayCount()); }

std::int32_t MenuAppendSeparator(Menu& menu) {
  const std::int32_t index = menu.MenuAppendItem("");
  // Appending answers with an index from 0, while the lookup wants a position from 1.
  if (index >= 0) MenuItemAt(menu, static_cast<std::int16_t>(index + 1))->separator = 1;
  return index;
}

void MenuSetItemText(Menu& menu, std::int16_t position, const char* text) {
  MenuItem* item = MenuItemAt(menu, position);
  if (!item) return;
  CopyText(item->text, text);
  // For a menu not yet built the stored text is enough, since MenuBuild reads it later. A
  // separator shows no text.
  if (!menu.built || w16::IsNull(menu.systemMenu) || item->separator) return;
  // The new text replaces the whole item: its state goes with it.
  w16::UINT flags = w16::MF_BYPOSITION | w16::MF_STRING;
  if (item->state & kMenuItemChecked) flags |= w16::MF_CHECKED;
  if (!(item->state & kMenuItemEnabled)) flags |= w16::MF_GRAYED;
  const auto at = static_cast<w16::UINT>(MenuItemPosition(menu, position) - 1);
  const std::string shown = MenuShortcutText(menu, *item);
  // The system call replaces the id along with the text, so a submenu's handle or the present
  // command id has to be passed again. Otherwise the item would no longer open its pop-up or be
  // found by dispatch.
  if (item->submenu && item->submenu->built)
    w16::ModifyMenu(menu.systemMenu, at, flags | w16::MF_POPUP, item->submenu->systemMenu, shown.c_str());
  else
    w16::ModifyMenu(menu.systemMenu, at, flags, BuiltCommandId(menu, position), shown.c_str());
}

std::string MenuGetItemText(const Menu& menu, std::int16_t position) {
  const MenuItem* item = MenuItemAt(menu, position);
  return item ? std::string(item->text) : std::string();
}

void MenuSetItemSubmenu(Menu& menu, std::int16_t position, Menu* submenu) {
  MenuItem* item = MenuItemAt(menu, position);
  if (!item) return;
  // The menu owns its items' submenus, so a replaced one is deleted here and the caller must not
  // keep using it. Setting the same submenu again must not delete it, and null just clears the
  // item.
  if (item->submenu && item->submenu != submenu) {
    if (menu.built) MenuUnbuild(*item->submenu);
    delete item->submenu;
  }
  item->submenu = submenu;
}

void MenuSetItemShortcut(Menu& menu, std::int16_t position, std::uint32_t shortcut) {
  if (MenuItem* item = MenuItemAt(menu, position)) item->shortcut = shortcut;
}
void MenuSetItemMnemonicPosition(Menu& menu, std::int16_t position, std::int16_t index) {
  if (MenuItem* item = MenuItemAt(menu, position)) item->mnemonicPosition = index;
}
void MenuSetItemMnemonic(Menu& menu, std::int16_t position, std::int16_t letter) {
  if (MenuItem* item = MenuItemAt(menu, position)) item->mnemonicLetter = letter;
}

void MenuCheckItem(Menu& menu, std::int16_t position, bool checked) {
  MenuItem* item = MenuItemAt(menu, position);
  if (!item) return;
  // The state is recorded whether or not the menu is built, so the mark survives a rebuild; a
  // built pop-up is changed as well to stay in step.
  item->state = checked ? (item->state | kMenuItemChecked) : (item->state & ~kMenuItemChecked);
  if (menu.built && !w16::IsNull(menu.systemMenu))
    w16::CheckMenuItem(menu.systemMenu, static_cast<w16::UINT>(MenuItemPosition(menu, position) - 1),
                       w16::MF_BYPOSITION | (checked ? w16::MF_CHECKED : w16::MF_UNCHECKED));
}

void MenuEnableItem(Menu& menu, std::int16_t position, bool enabled) {
  MenuItem* item = MenuItemAt(menu, position);
  if (!item) return;
  item->state = enabled ? (item->state | kMenuItemEnabled) : (item->state & ~kMenuItemEnabled);
  if (menu.built && !w16::IsNull(menu.systemMenu))
    w16::EnableMenuItem(menu.systemMenu, static_cast<w16::UINT>(MenuItemPosition(menu, position) - 1),
                        w16::MF_BYPOSITION | (enabled ? w16::MF_ENABLED : w16::MF_GRAYED));
}

bool MenuIsItemChecked(const Menu& menu, std::int16_t position) {
  const MenuItem* item = MenuItemAt(menu, position);
  return item && (item->state & kMenuItemChecked) != 0;
}

// Makes the next menu continue this one in the same pop-up. The back link lets MenuItemPosition
// count the items before it and tells MenuBuild not to create a second pop-up. Clearing the code
// matters because MenuBuild looks at it before the next menu.
void MenuSetNext(Menu& menu, Menu* next) {
  menu.next = next;
  menu.chainCode = kChainNone;
  if (next) next->previous = &menu;
}

// Ends the chain with a code in place of a menu; kChainWindowList makes MenuBuild continue with
// the document's window list.
void MenuSetChainEnd(Menu& menu, std::int16_t code) {
  menu.next = nullptr;
  menu.chainCode = code;
}

void MenuSetSortKey(Menu& menu, std::int16_t key) { menu.sortKey = key; }
void MenuSetTitleMnemonicPosition(Menu& menu, std::int16_t index) { menu.titleMnemonicPosition = index; }
void MenuSetTitleMnemonic(Menu& menu, std::int16_t letter) { menu.titleMnemonicLetter = letter; }
void MenuSetTitleMnemonicEnabled(Menu& menu, bool enabled) { menu.mnemonicsEnabled = enabled ? 1 : 0; }

void ResetMenuNumbers() { NumberCounter() = 1; }

// Turns a position within one menu into the position in the shared pop-up. If the menus before it
// hold 3 and 2 items, position 1 here becomes 6.
int MenuItemPosition(const Menu& menu, std::int16_t position) {
  int before = 0;
  for (const Menu* m = menu.previous; m; m = m->previous) before += MenuItemCount(*m);
  return before + position;
}

w16::HMENU MenuBuild(Menu& menu) {
  menu.built = 1;
  if (menu.previous) {
    // A continuation adds to the pop-up of the menu before it and shares its number, so that menu
    // has to be built first.
    menu.systemMenu = menu.previous->systemMenu;
    menu.number = menu.previous->number;
  } else {
    // The number is taken before the items are walked, so a menu's number comes before those of
    // the submenus built below it.
    menu.number = NumberCounter()++;
    menu.systemMenu = w16::CreatePopupMenu();
  }
  for (std::int16_t i = 1; i <= MenuItemCount(menu); ++i) {
    const int position = MenuItemPosition(menu, i);
    // An id holds 6 bits of position: a later item would name another menu's.
    if (position > kLastMenuPosition) break;
    MenuItem& item = *MenuItemAt(menu, i);
    w16::UINT flags = 0;
    if (item.state & kMenuItemChecked) flags |= w16::MF_CHECKED;
    if (!(item.state & kMenuItemEnabled)) flags |= w16::MF_DISABLED;
    const std::string text = item.separator ? std::string() : MenuShortcutText(menu, item);
    if (item.separator) {
      w16::AppendMenu(menu.systemMenu, flags | w16::MF_SEPARATOR, 0u, "");
    } else if (item.submenu) {
      // The submenu is built first because appending needs its finished pop-up handle. It starts
      // its own pop-up and takes its own number.
      w16::HMENU popup = MenuBuild(*item.submenu);
      w16::AppendMenu(menu.systemMenu, flags | w16::MF_POPUP, popup, text.c_str());
    } else {
      // The id packs the menu number and the position: number 3 at position 5 gives
      // kFirstMenuCommand + 3 * kMenuPositions + 5. Since the position counts through the chain,
      // chained menus can share a number without sharing ids.
      const w16::UINT id = static_cast<w16::UINT>(kFirstMenuCommand + menu.number * kMenuPositions + position);
      w16::AppendMenu(menu.systemMenu, flags, id, text.c_str());
    }
  }
  if (menu.chainCode == kChainWindowList) {
    if (Menu* list = menu.document ? DocumentWindowListMenu(*menu.document) : nullptr) {
      // The back link has to be set before building, or the list would open a pop-up of its own
      // instead of continuing this one.
      list->previous = &menu;
      MenuBuild(*list);
    }
  } else if (menu.next) {
    MenuBuild(*menu.next);
  }
  return menu.systemMenu;
}

void MenuUnbuild(Menu& menu) {
  if (!menu.built) return;
  // Cleared before the walk through submenus and chain, so that a second call, such as the one
  // from the destructor, returns at once.
  menu.built = 0;
  // The first menu of a chain owns the pop-up: its items go first, so that
  // destroying it leaves the submenus' pop-ups to their menus.
  if (!menu.previous && !w16::IsNull(menu.systemMenu)) {
    // Removing at position 0 moves the rest up, so the same position is used until none is left.
    for (int n = w16::GetMenuItemCount(menu.systemMenu); n > 0; --n)
      w16::RemoveMenu(menu.systemMenu, 0, w16::MF_BYPOSITION);
  }
  for (std::int16_t i = 1; i <= MenuItemCount(menu); ++i)
    if (MenuItem* item = MenuItemAt(menu, i); item->submenu) MenuUnbuild(*item->submenu);
  // A continued menu only shares the handle. It forgets it below and leaves the destroying to the
  // first menu of the chain.
  if (!menu.previous && !w16::IsNull(menu.systemMenu)) w16::DestroyMenu(menu.systemMenu);
  menu.systemMenu = w16::HMENU{};
  if (menu.chainCode == kChainWindowList) {
    if (Menu* list = menu.document ? DocumentWindowListMenu(*menu.document) : nullptr) {
      // The document's list may be hooked behind another menu, or behind none; then it is not this
      // menu's to unbuild.
      if (list->previous == &menu) {
        MenuUnbuild(*list);
        // Cleared only after the unbuilding: with no previous menu the list would take itself for
        // the owner of the shared pop-up and destroy it a second time.
        list->previous = nullptr;
      }
    }
  } else if (menu.next) {
    MenuUnbuild(*menu.next);
  }
}

std::string MenuShortcutText(const Menu& menu, const MenuItem& item) {
  std::string shown = WithMnemonic(item.text, item.mnemonicPosition, menu.mnemonicsEnabled != 0);
  std::uint32_t word = item.shortcut;
  if (word == 0) return shown;
  const char character = static_cast<char>(word & kShortcutCharMask);
  // A character shortcut implies Ctrl, so the bit is set before the prefixes are written: "Save"
  // with the character S shows as "Save", a tab and "Ctrl+S". Keys named by index show only the
  // modifiers their word carries.
  if (character) word |= kShortcutCtrlBit;
  shown += '\t';
  if (word & kShortcutAltBit) shown += "Alt+";
  if (word & kShortcutCtrlBit) shown += "Ctrl+";
  if (word & kShortcutShiftBit) shown += "Shift+";
  if (character) shown += character;
  else shown += KeyName((word & kShortcutKeyMask) >> kShortcutKeyShift);
  return shown;
}

std::string MenuTitleText(const Menu& menu) {
  return WithMnemonic(menu.title, menu.titleMnemonicPosition, menu.mnemonicsEnabled != 0);
}

OwnerMenuList::OwnerMenuList() : DynamicArray(0, sizeof(Menu*), kOwnerListGrowBy) {}

// The list does not own its menus. It clears their back links, or a menu deleted later would try
// to remove itself from a list that is gone.
OwnerMenuList::~OwnerMenuList() {
  for (std::int32_t i = 0; i < ArrayCount(); ++i)
    if (Menu* menu = OwnerMenuAt(*this, i); menu && menu->ownerList == this) menu->ownerList = nullptr;
}

std::int32_t OwnerMenuList::ArrayAppend(const void* element) {
  // The pointer is copied out first, since the element may lie in the very list the menu is about
  // to leave.
  Menu* menu = *static_cast<Menu* const*>(element);
  TakeFromOtherOwner(*this, menu);
  const std::int32_t index = DynamicArray::ArrayAppend(&menu);
  // The back link is set only once the array has taken the menu, so a failed append does not leave
  // a menu naming a list that lacks it.
  if (index >= 0 && menu) menu->ownerList = this;
  // The bar is not rebuilt on the spot but asked for by message, and only when some menu of this
  // list is in the bar.
  if (index >= 0 && ListShowsOwnerList(*this)) PostAppMessage(kCodeRebuildMenuBar);
  return index;
}

std::int16_t OwnerMenuList::ArrayInsertAt(std::int32_t index, const void* element) {
  Menu* menu = *static_cast<Menu* const*>(element);
  TakeFromOtherOwner(*this, menu);
  const std::int16_t result = DynamicArray::ArrayInsertAt(index, &menu);
  if (result == kArrayOk && menu) menu->ownerList = this;
  if (result == kArrayOk && ListShowsOwnerList(*this)) PostAppMessage(kCodeRebuildMenuBar);
  return result;
}

std::int16_t OwnerMenuList::ArraySetAt(std::int32_t index, const void* element) {
  Menu* menu = *static_cast<Menu* const*>(element);
  TakeFromOtherOwner(*this, menu);
  // Read before the element is overwritten, as the replaced menu must lose its back link
  // afterwards. It is looked up after the new menu has left its former list.
  Menu* old = OwnerMenuAt(*this, index);
  const std::int16_t result = DynamicArray::ArraySetAt(index, &menu);
  if (result == kArrayOk) {
    // Putting the same menu back in its place must not cost it its owner, hence the comparison.
    if (old && old != menu && old->ownerList == this) old->ownerList = nullptr;
    if (menu) menu->ownerList = this;
    if (ListShowsOwnerList(*this)) PostAppMessage(kCodeRebuildMenuBar);
  }
  return result;
}

void OwnerMenuListRemove(OwnerMenuList& list, Menu* menu) {
  // Asked before the removal: if this menu is the list's only one in the bar, the answer
  // afterwards would be no and the bar would go on showing it.
  const bool shown = ListShowsOwnerList(list);
  const std::int32_t at = list.ArrayIndexOf(&menu);
  if (at < 0) return;
  static_cast<void>(list.ArrayRemoveAt(at));  // a found index is in range
  if (menu && menu->ownerList == &list) menu->ownerList = nullptr;
  if (shown) PostAppMessage(kCodeRebuildMenuBar);
}

Menu* OwnerMenuAt(const OwnerMenuList& list, std::int32_t index) { return PointerAt<Menu>(&list, index); }

}  // namespace qc
