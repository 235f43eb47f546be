// The program's window classes: the document frame, MDI children, floating
// windows and pop-ups, and the panes' child windows.
#pragma once

#include "w16/user.h"

namespace qc {

inline constexpr const char* kDocumentClass = "Quarle:DocProc";
inline constexpr const char* kWindowClass = "Quarle:WindowProc";
inline constexpr const char* kWindoidClass = "Quarle:WindoidProc";
inline constexpr const char* kPaneClass = "Quarle:PaneProc";

// Registers the window, floating-window and pane classes; false when one of
// them could not be registered (a second instance finds them registered).
bool RegisterWindowClasses(w16::HINSTANCE instance);

}  // namespace qc
