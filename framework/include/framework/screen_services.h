// Small services on top of the platform that the framework and the later
// libraries share: the screen rectangle and a few metrics, the modifier
// state word, the input queue, point conversions for the current pane, and
// the placement of pop-up rectangles on the screen.
#pragma once

#include <cstdint>

#include "framework/short_types.h"

namespace qc {

// The modifier state word: bits that MouseButtonState sets.
inline constexpr std::int32_t kStateLeftButton = 0x01;
inline constexpr std::int32_t kStateShift = 0x04;
inline constexpr std::int32_t kStateRightOrCtrl = 0x08;
inline constexpr std::int32_t kStateAlt = 0x12;

// (0, 0, HORZRES, VERTRES) of the screen. (Named apart from the ScreenRect
// type, which a function of that name would hide.)
void GetScreenRect(ScreenRect* out);
// The screen rectangle, at most 640 wide and 480 high: the right or bottom
// edge is pulled in.
void ScreenRectLimited(ScreenRect* out);
std::int16_t CaptionHeight();
// The height of a vertical scroll-bar thumb plus 1.
std::int16_t ScrollThumbSize();

// 1 left button, 8 right button or Ctrl, 4 Shift, 0x12 Alt, each while down.
std::int32_t MouseButtonState();
// The queue status for those QS_ flags: the high word the kinds queued now,
// the low word the kinds that arrived since the last look.
std::uint32_t QueueStatus(std::uint32_t flags);
std::int16_t ButtonStillDown();
std::int16_t AlwaysZero();
// The global low-memory level: the renderer stops a frame while it is not 0.
// Nothing in the program raises it; only tests set it.
std::int16_t CheckLowMemoryLevel();
void SetLowMemoryLevel(std::int16_t level);

// Left and top inclusive, right and bottom exclusive.
bool PointInRect(ScreenPoint point, const ScreenRect& rect);
// Between the current pane's client coordinates and the screen; without a
// current pane the point stays as it is.
void ClientToScreenPoint(ScreenPoint* point);
void ScreenToClientPoint(ScreenPoint* point);

// Moves `rect` without changing its size so that it lies inside `bounds`:
// vertically first, then horizontally. A rectangle larger than the bounds
// ends aligned with their bottom and right edges.
void KeepRectInside(ScreenRect* rect, const ScreenRect& bounds);
// Places a pop-up rectangle next to `anchor` inside `bounds`: right of it
// when there is room, else left, below, above, else simply inside.
void PlaceRectBeside(ScreenRect* rect, const ScreenRect& bounds, const ScreenRect& anchor);

// Rubber-band feedback: black, and with `flag` 0 the marching-ants phase
// toggled and the solid inverting mode, otherwise the dotted marching-ants
// mode.
void MarchingAntsColor(std::int16_t flag);

}  // namespace qc
