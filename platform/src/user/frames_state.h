// The state of the layer's frames, menus and MDI clients: one instance,
// reset with the window manager.
#pragma once

#include <map>

#include "handle_table.h"
#include "user/menus/menu_state.h"

namespace w16::detail {

// A standard scroll bar's range, position and disabled arrows
// (ESB_DISABLE_ bits). Win16 gave a new bar the range 0 to 100.
struct ScrollBar {
  int min = 0;
  int max = 100;
  int pos = 0;
  UINT disabled = 0;
};
struct ScrollBars {
  ScrollBar bars[2];  // SB_HORZ, SB_VERT
};

// What an MDI client keeps besides its children (which are its z-order).
struct MdiClient {
  HWND active{};
  bool maximised = false;  // the active child is maximised
  UINT idFirstChild = 0;
  bool scrolling = false;  // the children move with a scroll
  bool measuring = false;  // its bars change its size while it measures
};

struct FramesState {
  HandleTable<Menu> menus{kMenuHandles};
  std::map<HWND, HMENU> systemMenus;
  // An Alt press not yet followed by another key: its release enters the bar.
  bool altAlone = false;
  // Windows whose caption WM_NCACTIVATE last drew active.
  std::map<HWND, bool> captionActive;
  std::map<HWND, MdiClient> mdiClients;
  std::map<HWND, ScrollBars> scrollBars;
};

FramesState& Frames();
// Forgets every menu (with ResetUser).
void ResetFrames();
// Destroys the bar and system menu of a window being destroyed and forgets
// its non-client state.
void ForgetWindowFrames(HWND hwnd);

}  // namespace w16::detail
