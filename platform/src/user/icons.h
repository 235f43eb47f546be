// Icons' part in the harness's resets.
#pragma once

namespace w16::detail {

// Forgets every icon (the cursor table they reserve their handles in is
// reset with it).
void ResetIcons();

}  // namespace w16::detail
