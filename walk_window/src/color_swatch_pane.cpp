// The colour swatch: its drawing, its owner's rectangle, the held press
// that opens the picker, and the double click and command that apply its
// colour.
#include "walk_window/color_swatch_pane.h"

#include "documents/window_content.h"
#include "framework/drawing.h"
#include "framework/four_char_code.h"
#include "model/records/color_picker.h"
#include "model/records/preference_set.h"
#include "w16/kernel.h"

namespace qc {
namespace {

constexpr RGBColor kPaletteGrey{0xBAE1, 0xBAE1, 0xBAE1};
constexpr RGBColor kBlack{0, 0, 0};
// Swatches are grey from this depth on, white below it.
constexpr std::int16_t kGreySwatchDepth = 3;
constexpr std::int16_t kColorInset = 2;
// A fill of the drawing layer with a solid brush of the fore colour.
constexpr std::int16_t kPatternFill = 7;
constexpr std::uint32_t kTickUnitMs = 16;
constexpr int kArrowCursor = 0;  // any id without a cursor of its own
constexpr std::int16_t kPickerGap = 2;  // the picker opens this far right of the swatch
constexpr std::int32_t kCommandApplyColor = static_cast<std::int32_t>(FourCharCode("COLR"));

short Short(int v) { return static_cast<short>(v); }

SwatchPickerRunner& PickerRunner() {
  static SwatchPickerRunner runner = nullptr;
  return runner;
}

std::uint16_t TickNow() { return static_cast<std::uint16_t>(w16::GetTickCount() / kTickUnitMs); }

void SendApply(ColorSwatchPane& swatch) {
  if (swatch.owner != nullptr) swatch.owner->Message(nullptr, kSwatchMessageKind, kCodeApplySwatchColor, 0);
}

// Four vertical strokes of 6, 4, 2 and 0 pixels (the pen leaves out a
// line's end): a triangle pointing right below the area's top right.
void DrawPopUpTriangle(const ScreenRect& area) {
  for (int i = 0; i < 4; ++i) {
    const int x = area.right - 7 + i;
    PenMoveTo(x, area.top + 2 + i);
    PenLineTo(x, area.top + 8 - i);
  }
}

}  // namespace

void ColorSwatchPane::Init(std::uint16_t paneFlags) {
  PaneInit(*this, paneFlags);
  owner = nullptr;
  color = {};
  pressTime = 0;
  picker = nullptr;
  doubleClickHeld_ = false;
  holding_ = false;
}

void ColorSwatchPane::Draw(std::int16_t, std::int16_t, std::int16_t) {
  std::int16_t penMode = 0;
  GetPenMode(&penMode);
  SetTransferMode(kModeCopy);
  if (depth >= kGreySwatchDepth) {
    SetForeColor(kPaletteGrey);
    PaintRect(content);
    SetForeColor(kBlack);
  } else {
    EraseRect(content);
  }
  FrameRect(content);
  const ScreenRect inner{Short(content.left + kColorInset), Short(content.top + kColorInset),
                         Short(content.right - kColorInset), Short(content.bottom - kColorInset)};
  SetPenPattern(kPatternFill);
  SetForeColor(color);
  PaintRect(inner);
  SetPenPattern(kPatternSolid);
  SetForeColor(kBlack);
  DrawPopUpTriangle(inner);
  FrameRect(inner);
  SetPenModeFrom(&penMode);
}

void ColorSwatchPane::Layout(ScreenRect* rect, ScreenPoint*, std::int16_t, std::int16_t) {
  if (owner != nullptr) owner->PaneRect(rect, kSwatchPaneKind);
}

void ColorSwatchPane::MouseDown(ScreenPoint, std::int32_t mouseFlags) {
  pressTime = TickNow();
  holding_ = true;
  doubleClickHeld_ = (mouseFlags & kMouseDoubleClick) != 0;
  if (doubleClickHeld_) SendApply(*this);
}

void ColorSwatchPane::MouseUp(ScreenPoint, std::int32_t mouseFlags) {
  // The release of a double click applies the colour again.
  if (doubleClickHeld_ || (mouseFlags & kMouseDoubleClick) != 0) SendApply(*this);
  doubleClickHeld_ = false;
  holding_ = false;
}

void ColorSwatchPane::MouseMoved(ScreenPoint, std::int32_t mouseFlags, bool inside) {
  if (!holding_ || (mouseFlags & kMouseButtonHeld) == 0 || !inside) return;
  // The tick count wraps at 16 bits; the difference stays right across it.
  if (static_cast<std::uint16_t>(TickNow() - pressTime) <= kSwatchHoldTicks) return;
  holding_ = false;
  if (picker == nullptr || PickerRunner() == nullptr) return;
  w16::POINT corner{content.left, content.top}, far{content.right, content.bottom};
  w16::ClientToScreen(childWindow, &corner);
  w16::ClientToScreen(childWindow, &far);
  const ScreenRect area{Short(corner.x), Short(corner.y), Short(far.x), Short(far.y)};
  RGBColor chosen = color;
  if (PickerRunner()(*picker, {Short(content.right + kPickerGap), content.top}, &chosen, area) == 0) return;
  color = chosen;
  Draw(kDrawFirst, 0, 0);
  SendApply(*this);
}

std::int32_t ColorSwatchPane::Command(std::int32_t code, std::int32_t) {
  if (code != kCommandApplyColor) return 0;
  SendApply(*this);
  return 1;
}

void ColorSwatchPane::Cursor(ScreenPoint, std::int32_t) { SetCursorShape(kArrowCursor); }

void SwatchAttach(ColorSwatchPane& swatch, WindowContent* window) {
  swatch.owner = window;
  swatch.picker = nullptr;
  PreferenceSet* set = window != nullptr ? window->PreferenceSetOf() : nullptr;
  if (set != nullptr && set->modelDefaults != nullptr) swatch.picker = set->modelDefaults->colorPicker.get();
  if (swatch.picker != nullptr) MostRecentColor(&swatch.color, *swatch.picker);
}

void SwatchColor(RGBColor* out, const ColorSwatchPane& swatch) { *out = swatch.color; }

void SwatchSetColor(ColorSwatchPane& swatch, const RGBColor& color) { swatch.color = color; }

void SwatchAddRecent(ColorSwatchPane& swatch, const RGBColor& color) {
  if (swatch.picker != nullptr) ColorPickerSelect(*swatch.picker, &color);
}

void SetSwatchPickerRunner(SwatchPickerRunner runner) { PickerRunner() = runner; }
SwatchPickerRunner InstalledSwatchPickerRunner() { return PickerRunner(); }

}  // namespace qc
