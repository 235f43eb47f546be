// The layer's non-client areas: their geometry, drawing and what
// DefWindowProc does with the non-client messages.
#pragma once

#include "user/user_state.h"

namespace w16::detail {

// DefWindowProc's handling of the messages of non-client areas, menus and
// scroll bars; false for a message it leaves to the rest of DefWindowProc.
bool DefNonClient(Window* w, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
// Draws the window's non-client area (frame, caption, menu bar, scroll
// bars) where it is visible.
void PaintNonClient(HWND hwnd);

}  // namespace w16::detail
