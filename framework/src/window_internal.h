// What the window module's files share.
#pragma once

#include "framework/window.h"

namespace qc::detail {

// The system style and extended style a style word creates.
struct SystemStyle {
  w16::DWORD style;
  w16::DWORD exStyle;
};
SystemStyle TranslateStyle(std::uint16_t style);

// Enables every other top-level window of the task, or, while another modal
// pop-up stays open, only that one.
void EnableOthers(Window& closing);

void SetWindowBeingCreated(Window* window);
bool FloatingWindowsFrozen();

// The activation steps shared by WM_MDIACTIVATE and showing.
void ActivatePanes(Window& window);
void DeactivatePanes(Window& window);

}  // namespace qc::detail
