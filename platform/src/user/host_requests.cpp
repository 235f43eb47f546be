/*
 * Searches the top-level list front to back, so its order decides which frame gets the close.
 */
#include "user/host_requests.h"

namespace w16::detail {

HWND TopDocumentFrame() {
  for (HWND t : User().topLevel) {
    Window* w = LiveWindow(t);
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so a plain bit test would also accept a
    // window with just a border.
    if (w && w->IsVisibleFlag() && IsNull(w->owner) && (w->style & WS_CAPTION) == WS_CAPTION &&
        (w->style & WS_THICKFRAME)) {
      return t;
    }
  }
  return HWND{};
}

void DeliverCloseRequest() {
  HWND frame = TopDocumentFrame();
  Window* w = LiveWindow(frame);
  if (!w) return;
  if (w->IsDisabledFlag()) MessageBeep(0);
  else SendMessage(frame, WM_SYSCOMMAND, SC_CLOSE, 0);
}

}  // namespace w16::detail
