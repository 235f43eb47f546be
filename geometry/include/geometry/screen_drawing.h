// Small drawing routines on a device context: the shadowed box of the
// swatches, text shortened with "..." to a width, and a stretched copy that
// survives destinations beyond the 16-bit coordinate range.
#pragma once

#include <cstdint>
#include <string>

#include "framework/short_types.h"
#include "w16/types.h"

namespace qc {

// Erases the rectangle to white and frames it with the current pen, then
// draws its shadow: from (left + 2, bottom) to (right, bottom) and on up to
// (right, top + 2).
void DrawShadowBox(w16::HDC dc, const ScreenRect& rect);

// Draws the outline of the rectangle spanned by two points with the current
// pen: from (left, top) to (right, top), (right, bottom), (left, bottom) and
// back.
void FrameRectFromPoints(w16::HDC dc, ScreenPoint a, ScreenPoint b);

// Shortens the text until its width in the DC's font is at most `width`:
// characters come off the end one at a time with "..." appended. At most 252
// characters are kept; "..." alone is the shortest result, even when it is
// still too wide. A text that fits stays as it is.
void TruncateTextToWidth(w16::HDC dc, std::string& text, int width);

// A destination in 32-bit view coordinates: top, left, bottom, right.
struct StretchDestination {
  std::int32_t top;
  std::int32_t left;
  std::int32_t bottom;
  std::int32_t right;
};

// Copies the source (its DC and bounds) stretched into the destination on
// `dc`, colour on colour (the DC's stretch mode is restored afterwards).
// Where the destination reaches beyond -32766 .. 32766 only the part within
// that range is drawn, from the source pixels that land there, so a view
// zoomed in far still shows its visible part in place.
void StretchBltClamped(w16::HDC dc, w16::HDC source, const ScreenRect& sourceBounds, const StretchDestination& destination);

}  // namespace qc
