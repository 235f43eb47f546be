// The menu loops: the bar (entered by mouse or keyboard), system menus and
// context menus. Each is a modal loop that consumes the mouse and keyboard
// input it uses and dispatches everything else.
#pragma once

#include <functional>

#include "w16/types.h"

namespace w16::detail {

// The title of this window's bar that is selected by the running loop, -1
// when none is.
int TrackedBarTitle(HWND hwnd);

// Enters the window's bar: with a press at `pressAt` (screen) on a title, or
// from the keyboard with the mnemonic letter (0: the first title).
void TrackMenuBarMouse(HWND hwnd, POINT pressAt);
void TrackMenuBarKey(HWND hwnd, char mnemonic);
// The system menu of a window, opened by a press on its system-menu box
// (screen rectangle) or from the keyboard (null).
void TrackSystemMenu(HWND hwnd, const RECT* box);

// Answers in place of the user (the harness). `pick` gets each menu as it
// opens (the bar or a context menu is level 0) and answers the position to
// open or choose there, or -1 to cancel. With no answerer installed, or when
// `interactive` answers true, the menus are tracked for real.
struct MenuAnswerer {
  std::function<bool()> interactive;
  std::function<int(HMENU menu, int level, bool bar)> pick;
};
void SetMenuAnswerer(MenuAnswerer answerer);

}  // namespace w16::detail
