// Answers for menus in place of the user: menu-bar choices and context menus
// (TrackPopupMenu) take the next answer, and every menu shown is recorded.
// A menu that opens with no answer queued fails the test and is cancelled.
#pragma once

#include <string>
#include <vector>

#include "w16/types.h"

namespace w16::testing {

// By command id (found in the menu or its pop-ups), by text path ("File/Save
// As...": titles and items as shown, without "&" and the shortcut text), by
// positions (one per level), or Cancel. An answer that names an item which
// cannot be chosen (grey, a separator) chooses nothing.
void AnswerMenuCommand(UINT id);
void AnswerMenuPath(const std::string& path);
void AnswerMenuPositions(const std::vector<int>& positions);
void CancelMenu();

// Enters the active window's bar from the keyboard (an Alt press and
// release) with the path as its answer.
void ChooseFromMenuBar(const std::string& path);

// Menus tracked for real, driven by scripted input (keys and the mouse).
void SetInteractiveMenus(bool interactive);

// Every menu the answers saw, in the order they opened: the bar or context
// menu first, then each pop-up on the way to the choice.
struct ShownMenuItem {
  std::string text;  // as stored, with "&" and the shortcut
  UINT state = 0;    // GetMenuState by position
  UINT id = 0;       // GetMenuItemID
};
struct ShownMenu {
  bool bar = false;
  std::vector<ShownMenuItem> items;
};
std::vector<ShownMenu> ShownMenus();

}  // namespace w16::testing
