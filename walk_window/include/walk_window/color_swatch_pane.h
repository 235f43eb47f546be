// ColorSwatchPane: the small pane that shows the colour a window applies,
// attached to the window that holds it and sharing the colour picker of
// that window's document. Holding the mouse on it opens the picker beside
// it; a picked colour, a double click or the command "COLR" asks the window
// to apply the colour.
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
// A press held longer than this many ticks of 16 ms opens the picker.
inline constexpr std::uint16_t kSwatchHoldTicks = 15;

// Shows the picker at `point` (the swatch's coordinates) beside `area`
// (screen coordinates) on `colour`; 1 and the picked colour, or 0. The
// editing views install it; without one holding opens nothing.
using SwatchPickerRunner = std::int16_t (*)(ColorPicker& picker, ScreenPoint point, RGBColor* colour,
                                            const ScreenRect& area);
void SetSwatchPickerRunner(SwatchPickerRunner runner);
// The runner installed, or null; other panes that pick a colour use it too.
SwatchPickerRunner InstalledSwatchPickerRunner();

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
  // Held inside for more than kSwatchHoldTicks: the picker, 2 pixels right
  // of the swatch at its top; a picked colour is taken and applied.
  void MouseMoved(ScreenPoint point, std::int32_t mouseFlags, bool inside) override;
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
  bool holding_ = false;          // a press that may still open the picker
};

// The owner becomes the window, the picker its document's new-model
// defaults' picker, and the colour that picker's most recent one.
void SwatchAttach(ColorSwatchPane& swatch, WindowContent* window);
void SwatchColor(RGBColor* out, const ColorSwatchPane& swatch);
void SwatchSetColor(ColorSwatchPane& swatch, const RGBColor& color);
// Remembers the colour first among the picker's recent colours.
void SwatchAddRecent(ColorSwatchPane& swatch, const RGBColor& color);

}  // namespace qc
