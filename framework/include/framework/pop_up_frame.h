// The frames of the program's pop-ups: the plain one, and the raised one
// drawn on displays deeper than 2 bits per pixel while the pop-up style
// switch is on (it is on from the start).
#pragma once

#include <cstdint>

#include "framework/rgb_color.h"
#include "framework/short_types.h"

namespace qc {

// The switch; the setter returns the previous value.
std::int16_t SetPopUpStyle(std::int16_t on);
std::int16_t PopUpStyleOn();
// Whether a pop-up on a display of that depth gets the raised frame.
bool RaisedPopUpFrame(std::int16_t displayDepth);

inline constexpr std::int16_t kPopUpFrameErase = 0;
inline constexpr std::int16_t kPopUpFramePaint = 1;

// The rectangle, one pixel larger at its left and top, erased
// (kPopUpFrameErase) or painted with the current colour and pattern
// (kPopUpFramePaint), and outlined in black.
void DrawPopUpFrame(const ScreenRect& rect, std::int16_t flag);

// The raised frame's colours.
struct PopUpFrameColors {
  RGBColor face;
  RGBColor top, right, bottom, left;
};

// A black outline one pixel larger at the left and top, the face (the
// rectangle inset by 2) filled, and the four edges one pixel outside the
// face in their colours.
void DrawPopUpTriangle(const ScreenRect& rect, const PopUpFrameColors& colors);

}  // namespace qc
