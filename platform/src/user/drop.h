// Files dropped on the host window, delivered as WM_DROPFILES.
#pragma once

#include <string>
#include <vector>

#include "w16/types.h"

namespace w16::detail {

// Posts WM_DROPFILES to the top-most accepting top-level window under the
// point (screen), else to the active window when it accepts; refused (false,
// a beep) when that window is disabled or none accepts.
bool DeliverDrop(const std::vector<std::string>& paths, POINT point);

}  // namespace w16::detail
