// The look and geometry of menus: the bar below the caption and the pop-up
// menus, both in the system font on COLOR_MENU.
#pragma once

#include <vector>

#include "user/menus/menu_state.h"
#include "user/user_state.h"

namespace w16::detail {

// The bar's rectangle in screen coordinates (empty when the window has none).
RECT MenuBarRect(const Window& w);
// The maximised MDI child's system-menu box at the left end of the bar and
// its restore box at the right end (screen); child 0 when there is none.
struct BarBoxes {
  HWND child{};
  RECT sysBox{};
  RECT restoreBox{};
};
BarBoxes MenuBarBoxes(const Window& w);
// Each title's rectangle in screen coordinates.
std::vector<RECT> MenuBarTitles(const Window& w);
// Draws the bar, the title `selected` (or a hilited one) inverted.
void PaintMenuBar(const Window& w);

// A pop-up's size with its border, and each item's rectangle inside it.
SIZE PopupSize(HMENU menu);
std::vector<RECT> PopupItems(HMENU menu);
// Draws a pop-up whose top-left is the DC's origin, item `selected` hilited.
void PaintPopup(HDC dc, HMENU menu, int selected);

}  // namespace w16::detail
