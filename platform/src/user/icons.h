// Icons' images for the host, and their part in the harness's resets.
#pragma once

#include "user/icon_image.h"
#include "w16/types.h"

namespace w16::detail {

// The image of a live icon handle, or null.
const IconImage* FindIconImage(HICON icon);

// Forgets every icon (the cursor table they reserve their handles in is
// reset with it).
void ResetIcons();

}  // namespace w16::detail
