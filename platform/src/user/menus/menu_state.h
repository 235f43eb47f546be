// Menus as the layer keeps them: one record per handle, items in order, and
// the system menus made for windows.
#pragma once

#include <string>
#include <vector>

#include "handle_table.h"
#include "w16/menus.h"
#include "w16/user.h"

namespace w16::detail {

struct MenuItem {
  UINT flags = 0;  // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_POPUP, MF_HILITE, MF_SEPARATOR
  WORD id = 0;     // the command id; for MF_POPUP the pop-up's handle word
  std::string text;

  bool IsPopup() const { return (flags & MF_POPUP) != 0; }
  bool IsSeparator() const { return (flags & MF_SEPARATOR) != 0; }
  // Grey and separator items cannot be chosen.
  bool Choosable() const { return !(flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR)); }
  HMENU Popup() const { return IsPopup() ? HMENU{id} : HMENU{}; }
};

struct Menu {
  bool bar = false;  // CreateMenu rather than CreatePopupMenu
  std::vector<MenuItem> items;
};

Menu* FindMenu(HMENU h);
// The index of an item found by command (searching pop-ups too; `owner`
// receives the menu that holds it) or by position; -1 when there is none.
int FindItem(HMENU menu, UINT item, UINT flags, HMENU* owner);
// The text as the menu draws it: before the tab, and the shortcut after it.
std::string ItemLabel(const MenuItem& item);
std::string ItemShortcut(const MenuItem& item);
// The mnemonic character of a text (upper case), 0 when it has none.
char Mnemonic(const std::string& text);

}  // namespace w16::detail
