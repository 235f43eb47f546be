// Painting: update regions, WM_PAINT synthesis and window DCs.
#include "user/user_state.h"

namespace w16::detail {

HWND WindowNeedingPaint(HWND) { return HWND{}; }
void NoteWindowChanged(HWND, const RECT&, bool) {}
LRESULT DefaultPaint(HWND) { return 0; }
LRESULT EraseBackground(HWND, HDC) { return 0; }

}  // namespace w16::detail
