// SHELL: files dropped on the program's windows.
#pragma once

#include "w16/types.h"

namespace w16 {

// wParam: the HDROP, to be given back with DragFinish.
inline constexpr UINT WM_DROPFILES = 0x0233;

// Marks a top-level window as accepting dropped files (WS_EX_ACCEPTFILES).
void DragAcceptFiles(HWND hwnd, BOOL accept);
// With index 0xFFFF the number of files; else copies path `index` (native
// bytes, truncated to size - 1 and terminated) and returns its length; with
// a null buffer the length it needs.
UINT DragQueryFile(HDROP drop, UINT index, LPSTR buf, UINT size);
void DragFinish(HDROP drop);

}  // namespace w16
