// What the pane module's files share: the process-wide state of drawing and
// of the mouse protocol.
#pragma once

#include "framework/pane.h"

namespace qc::detail {

struct PaneGlobals {
  Pane* current = nullptr;
  Pane* beingCreated = nullptr;
  Pane* hover = nullptr;  // the pane that last received a mouse move
  bool buttonHeld = false;
  bool popUpTracking = false;
};
PaneGlobals& Panes();

void PaneResetScroll(Pane& pane);

}  // namespace qc::detail

namespace qc::detail {
void PaneHandleScrollCode(Pane& pane, ScrollBarItem* bar, w16::WPARAM code, std::int16_t thumb);
}  // namespace qc::detail
