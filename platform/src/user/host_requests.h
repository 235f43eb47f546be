// What the host asks of the program as a whole, for the backends and the
// harness.
#pragma once

#include "user/user_state.h"

namespace w16::detail {

// The host window's close button: WM_SYSCOMMAND SC_CLOSE to the top-most
// visible document frame (an unowned window with a caption and a sizing
// border); a beep when a modal window has disabled it.
void DeliverCloseRequest();
// The top-most visible document frame, 0 when there is none.
HWND TopDocumentFrame();

}  // namespace w16::detail
