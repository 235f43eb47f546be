// GetDC of a window: a DC on its client area clipped to its visible region.
#pragma once

#include "w16/types.h"

namespace w16::detail {

// In the default state; 0 for a dead window or when no DC can be made.
HDC WindowDC(HWND hwnd);

}  // namespace w16::detail
