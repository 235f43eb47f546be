// ColorSwatchPane: the small pane that shows the colour a window applies,
// attached to the window that holds it and sharing the colour picker of
// that window's document. A double click or the command "COLR" asks the
// window to apply the colour.
#pragma once

#include <cstdint>

#include "framework/pane.h"
#include "framework/rgb_color.h"

namespace qc {

class ColorPicker;
class WindowContent;

// The pane kind by which a swatch asks its window for its rectangle.
inline constexpr std::int16_t kSwatchPaneKind = 7;
// The message the swatch sends its window: apply the swatch colour.
inline constexpr std::int16_t kSwatchMessageKind = 6;
inline constexpr std::int16_t kCodeApplySwatchColor = 1006;

class ColorSwatchPane : public Pane {
 public:
  void Init(std::uint16_t paneFlags) override;
  // Grey (white on displays of 2 bits or fewer) framed in black, the colour
  // inset by 2 with a small pop-up triangle at its top right.
  void Draw(std::int16_t reason, std::int16_t horizontal, std::int16_t vertical) override;
  // The owner window's rectangle for kind 7.
  void Layout(ScreenRect* rect, ScreenPoint* scroll, std::int16_t mode, std::int16_t collapse) override;
  void MouseDown(ScreenPoint point, std::int32_t mouseFlags) override;
  void MouseUp(ScreenPoint point, std::int32_t mouseFlags) override;
  // "COLR" sends the colour to the owner and answers 1; other codes 0.
  std::int32_t Command(std::int32_t code, std::int32_t extra) override;
  // The arrow.
  void Cursor(ScreenPoint point, std::int32_t mouseFlags) override;

  WindowContent* owner = nullptr;
  RGBColor color{};
  std::uint16_t pressTime = 0;   // GetTickCount / 16 at the last press
  ColorPicker* picker = nullptr;  // the owner document's, not owned

 private:
  bool doubleClickHeld_ = false;  // the held press was a double click
};

// The owner becomes the window, the picker its document's new-model
// defaults' picker, and the colour that picker's most recent one.
void SwatchAttach(ColorSwatchPane& swatch, WindowContent* window);
void SwatchColor(RGBColor* out, const ColorSwatchPane& swatch);

}  // namespace qc
