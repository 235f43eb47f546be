/*
 * Draws a box 16 pixels high with a line along its top, a vertical line near its right side and a
 * glyph beyond that, and hands a mouse press to its owner's SizeCheck.
 */
#include "editing/ruler_corner_pane.h"

#include "framework/drawing.h"
#include "w16/user.h"

namespace qc {

namespace {

constexpr std::int16_t kCornerHeight = 16;
constexpr std::int16_t kLineFromRight = 15;
constexpr std::int16_t kGlyphFromRight = 12;
constexpr std::int16_t kGlyphFont = 125, kGlyphSize = 16;
constexpr char kSizeGlyph = ':';
constexpr int kArrowCursor = 0;

}  // namespace

void RulerCornerPane::Layout(ScreenRect* rect, ScreenPoint*, std::int16_t, std::int16_t) {
  // The bottom stays where the caller put it and the top moves.
  rect->top = static_cast<std::int16_t>(rect->bottom - kCornerHeight);
}

void RulerCornerPane::Draw(std::int16_t, std::int16_t, std::int16_t) {
  EraseRect(content);
  SetForeColor({0, 0, 0});
  const int line = content.right - kLineFromRight;
  PenMoveTo(line, content.top);
  PenLineTo(line, content.bottom);
  PenMoveTo(content.left, content.top);
  PenLineTo(line, content.top);
  SetTextMode(kTextTransparent);
  SetFont(kGlyphFont, kGlyphSize, 0);
  DrawChar(kSizeGlyph, {static_cast<std::int16_t>(content.right - kGlyphFromRight), content.top});
  SetTextMode(0);
}

void RulerCornerPane::MouseDown(ScreenPoint point, std::int32_t) {
  w16::POINT screen{point.x, point.y};
  // Rewrites the point in place, so SizeCheck gets screen coordinates, not the pane's own. Without
  // an owner the press has no effect.
  w16::ClientToScreen(childWindow, &screen);
  if (owner != nullptr)
    owner->SizeCheck({static_cast<std::int16_t>(screen.x), static_cast<std::int16_t>(screen.y)});
}

void RulerCornerPane::MouseMoved(ScreenPoint, std::int32_t, bool) { SetCursorShape(kArrowCursor); }

}  // namespace qc
