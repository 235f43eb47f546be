// The MDI client: the "MDICLIENT" class and what the frame's non-client
// parts ask of it.
#pragma once

#include "user/frames_state.h"
#include "user/user_state.h"

namespace w16::detail {

// The layer's "MDICLIENT" class for that name, else null.
const WindowClass* FindMdiClientClass(const char* name);
// Whether the window is a child of an MDI client.
bool IsMdiChild(const Window& w);
// The MDI client among a frame's children, 0 when it has none.
HWND MdiClientOf(HWND frame);
// Where a child of an MDI client goes when it is minimised: the first icon
// cell along the client's bottom edge that no other icon covers.
POINT MdiIconPosition(HWND child);
// The maximised active child of a frame's MDI client, 0 when there is none.
HWND MaximisedChildOf(HWND frame);
// An MDI child (the window or the MDI child it lies in) is activated by a
// press on it (from the input path).
void ActivateMdiChildAt(HWND pressed);

}  // namespace w16::detail
