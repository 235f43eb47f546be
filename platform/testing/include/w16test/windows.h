// Finding windows for tests, reading them back, and window-creation failures.
#pragma once

#include <optional>
#include <string>

#include "w16/types.h"
#include "w16test/image.h"

namespace w16::testing {

// The top-most top-level window of that class (case-insensitive) whose title
// is `title` (any title when null); 0 when there is none.
HWND FindTopLevel(const char* className, const char* title = nullptr);
// A child (at any depth) with that id, or with that text when `id` is 0.
HWND FindChild(HWND parent, WORD id, const char* text = nullptr);

// The window tree with every state (class, title, rectangle, visible,
// enabled, owner, z-order, active, focus, capture) and the queue, as text.
std::string DescribeWindows();

// What the screen shows of a window: its client area, or its whole rectangle.
Image ReadWindow(HWND window, bool wholeWindow = false);

// The cursor shown now: a system cursor (IDC_ id) or a program cursor
// (resource id); nullopt while hidden (SetCursor(0)).
struct CursorShape {
  bool system;
  WORD id;
};
std::optional<CursorShape> CurrentCursor();

// The n-th CreateWindow of that class from now on fails (1 = the next one,
// 0 turns it off). Reset by each session.
void FailNthCreateWindow(const std::string& className, unsigned n);

}  // namespace w16::testing
