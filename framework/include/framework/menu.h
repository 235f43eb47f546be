// Menus: every menu of the program is an object that keeps its own items and
// builds the system pop-up from them only while it is in the menu bar. An
// item is known in WM_COMMAND by its menu's number, given out when the bar
// is built, and its position; shortcuts are the program's own, matched by
// the message loop against the enabled items of the menus in the bar.
#pragma once

#include <cstdint>
#include <string>

#include "framework/dynamic_array.h"
#include "w16/menus.h"

namespace qc {

class Document;
class Menu;
class OwnerMenuList;

// Item state bits.
inline constexpr std::uint16_t kMenuItemEnabled = 0x1;
inline constexpr std::uint16_t kMenuItemChecked = 0x2;

// Texts of titles and items: up to 63 characters.
inline constexpr std::size_t kMenuTextSize = 64;

// WM_COMMAND id = kFirstMenuCommand + number x kMenuPositions + position.
// Positions have 6 bits; items past the last position are not built.
inline constexpr int kFirstMenuCommand = 5012;
inline constexpr int kMenuPositions = 64;
inline constexpr int kLastMenuPosition = kMenuPositions - 1;

// The shortcut word: a character in the low byte (always with Ctrl), or a
// special key by its index in bits 8 to 12; the modifier bits above.
inline constexpr std::uint32_t kShortcutCharMask = 0x00FF;
inline constexpr std::uint32_t kShortcutKeyMask = 0x1F00;
inline constexpr int kShortcutKeyShift = 8;
inline constexpr std::uint32_t kShortcutShiftBit = 0x2000;
inline constexpr std::uint32_t kShortcutCtrlBit = 0x4000;
inline constexpr std::uint32_t kShortcutAltBit = 0x8000;
// The one special key that is matched: "Del" without modifiers (Backspace
// and Delete both arrive as it).
inline constexpr std::uint32_t kShortcutDel = 0x0200;

// Places in the menu bar.
inline constexpr std::int16_t kSortFile = 0;
inline constexpr std::int16_t kSortEdit = 1;
inline constexpr std::int16_t kSortView = 2;
inline constexpr std::int16_t kSortWindowOwn = 3;
inline constexpr std::int16_t kSortWindowList = 5;
inline constexpr std::int16_t kSortHelp = 6;

// What follows a menu's items in its pop-up.
inline constexpr std::int16_t kChainNone = 0;        // nothing: the menu stands alone
inline constexpr std::int16_t kChainEnd = -1;        // positions beyond do nothing
inline constexpr std::int16_t kChainWindowList = -2;  // the document's window list

struct MenuItem {
  Menu* submenu = nullptr;  // owned by the item
  char text[kMenuTextSize] = {};
  std::uint16_t state = kMenuItemEnabled;
  std::int16_t mnemonicPosition = 0;  // "&" goes before this index; negative: none
  std::int16_t mnemonicLetter = 0;    // kept only
  std::uint32_t shortcut = 0;
  std::int16_t separator = 0;
};

// A DynamicArray of owned MenuItem pointers.
class Menu : public DynamicArray {
 public:
  Menu(const char* title, Document* document);
  // Leaves its owner list and the menu bar, frees its items and their
  // submenus and its pop-up; a menu chained to the window list takes the
  // document's window list menu with it.
  ~Menu() override;

  // The new item's 0-based index, or a negative array result.
  virtual std::int32_t MenuAppendItem(const char* text);
  // 1-based positions; 0 or a negative array result.
  virtual std::int16_t MenuInsertItem(std::int16_t position, const char* text);
  virtual std::int16_t MenuRemoveItem(std::int16_t position);
  // The item chosen (1-based) with the modifiers; the base does nothing.
  virtual void DoCommand(std::int16_t item, std::int32_t modifiers);
  // Enables, disables and checks the items before the menu opens or a
  // shortcut is matched; the base does nothing.
  virtual void UpdateMenu();

  std::int16_t built = 0;
  std::int16_t leadingSeparator = 1;
  char title[kMenuTextSize] = {};
  std::int16_t titleMnemonicPosition = 0;
  std::int16_t titleMnemonicLetter = 0;
  std::int16_t mnemonicsEnabled = 1;
  w16::HMENU systemMenu{};
  std::int16_t number = 0;
  std::int16_t sortKey = kSortFile;
  Document* document = nullptr;
  OwnerMenuList* ownerList = nullptr;
  Menu* next = nullptr;  // with chainCode kChainNone
  std::int16_t chainCode = kChainNone;
  Menu* previous = nullptr;
};

// The item at a 1-based position, or null.
MenuItem* MenuItemAt(const Menu& menu, std::int16_t position);
std::int16_t MenuItemCount(const Menu& menu);

std::int32_t MenuAppendSeparator(Menu& menu);
void MenuSetItemText(Menu& menu, std::int16_t position, const char* text);
std::string MenuGetItemText(const Menu& menu, std::int16_t position);
// The item owns the submenu; the old one is unbuilt and destroyed.
void MenuSetItemSubmenu(Menu& menu, std::int16_t position, Menu* submenu);
void MenuSetItemShortcut(Menu& menu, std::int16_t position, std::uint32_t shortcut);
void MenuSetItemMnemonicPosition(Menu& menu, std::int16_t position, std::int16_t index);
void MenuSetItemMnemonic(Menu& menu, std::int16_t position, std::int16_t letter);
void MenuCheckItem(Menu& menu, std::int16_t position, bool checked);
void MenuEnableItem(Menu& menu, std::int16_t position, bool enabled);
bool MenuIsItemChecked(const Menu& menu, std::int16_t position);

void MenuSetNext(Menu& menu, Menu* next);
// kChainEnd or kChainWindowList after the menu's items.
void MenuSetChainEnd(Menu& menu, std::int16_t code);
void MenuSetSortKey(Menu& menu, std::int16_t key);
void MenuSetTitleMnemonicPosition(Menu& menu, std::int16_t index);
void MenuSetTitleMnemonic(Menu& menu, std::int16_t letter);
void MenuSetTitleMnemonicEnabled(Menu& menu, bool enabled);

// The numbers of a bar's menus are given out from 1 each time it is built.
void ResetMenuNumbers();
// Builds the pop-up (and those of the submenus and the chain); returns it.
w16::HMENU MenuBuild(Menu& menu);
void MenuUnbuild(Menu& menu);
// The item's text as shown: "&" at its mnemonic, a tab and the shortcut.
std::string MenuShortcutText(const Menu& menu, const MenuItem& item);
// The title as shown in the bar, with its "&".
std::string MenuTitleText(const Menu& menu);
// The 1-based position of an item in its pop-up: the items of the menus
// chained in front of it count too.
int MenuItemPosition(const Menu& menu, std::int16_t position);

// The menus of one owner (a document, window or pane) in the bar.
class OwnerMenuList : public DynamicArray {
 public:
  OwnerMenuList();
  // Unlinks every menu from it; the menus stay.
  ~OwnerMenuList() override;
  // Each takes the menu out of any other owner list first and rebuilds the
  // bar when it shows one of this list's menus.
  std::int32_t ArrayAppend(const void* element) override;
  std::int16_t ArrayInsertAt(std::int32_t index, const void* element) override;
  std::int16_t ArraySetAt(std::int32_t index, const void* element) override;
};

void OwnerMenuListRemove(OwnerMenuList& list, Menu* menu);
Menu* OwnerMenuAt(const OwnerMenuList& list, std::int32_t index);

// The menus now in the bar, in sort-key order, with the document whose bar
// it is.
class MenuList : public DynamicArray {
 public:
  MenuList();
  std::int16_t ArrayCompare(const void* a, const void* b) const override;
  // Sorts by sort key, keeping the order of menus with equal keys.
  void SortBySortKey();
  Document* document = nullptr;
};

// The process-wide list of the bar's menus (made at start-up).
MenuList* GlobalMenuList();
void SetGlobalMenuList(MenuList* list);
Menu* MenuListAt(const DynamicArray& list, std::int32_t index);
bool MenuListContains(const DynamicArray& list, const Menu* menu);

// Runs UpdateMenu of the menu, its submenus and the menus chained to it.
void MenuUpdateAll(Menu& menu);
// The command id of the enabled item whose shortcut is this key with these
// modifiers, searched through submenus and the chain; 0 when none.
std::uint16_t MenuFindItemForKey(Menu& menu, std::uint16_t key, std::uint16_t modifiers);
// Each menu of the list brought up to date and then searched, in order.
std::uint16_t FindMenuCommandForKey(DynamicArray& list, std::uint16_t key, std::uint16_t modifiers);
// Hands a position to the menu of the chain that holds it; true when taken.
bool MenuChainCommand(Document* document, Menu& menu, int position, std::int32_t modifiers);

}  // namespace qc
