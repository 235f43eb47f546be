// The standard scroll bars: their parts, drawing and tracking.
#pragma once

#include "user/user_state.h"

namespace w16::detail {

// The parts of a bar, in screen coordinates; empty when it is not shown.
struct ScrollBarParts {
  RECT bar{};
  RECT lineUp{};    // the left or top arrow
  RECT lineDown{};  // the right or bottom arrow
  RECT pageUp{};    // the track before the thumb
  RECT thumb{};     // empty when the track is too short for it
  RECT pageDown{};  // the track after the thumb
};
ScrollBarParts ScrollBarPartsOf(const Window& w, int bar);

// Draws the shown bars and the size box between them.
void PaintScrollBars(const Window& w);
// The tracking loop of a press on a bar at `pt` (screen).
void TrackScrollBar(HWND hwnd, int bar, POINT pt);

}  // namespace w16::detail
