// The small pane below a View window's rulers: a size glyph, and a press
// that goes to the window's size check.
#pragma once

#include <cstdint>

#include "editing/ruler.h"
#include "framework/pane.h"

namespace qc {

class RulerCornerPane : public Pane {
 public:
  // DrawRulerCorner.
  void Draw(std::int16_t reason, std::int16_t horizontal, std::int16_t vertical) override;
  // RulerCornerLayoutRect: the bottom 16 pixels of the rectangle given.
  void Layout(ScreenRect* rect, ScreenPoint* scroll, std::int16_t mode, std::int16_t collapse) override;
  void MouseDown(ScreenPoint point, std::int32_t flags) override;
  // RulerCornerCursor: the arrow.
  void MouseMoved(ScreenPoint point, std::int32_t flags, bool inside) override;

  RulerOwner* owner = nullptr;
};

}  // namespace qc
