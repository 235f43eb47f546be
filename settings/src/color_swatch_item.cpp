// The colour box of the Editor page: a framed, shadowed box left of its
// label that opens the colour picker and keeps the dialog modal after it.
#include "editing/color_picker_pane.h"
#include "framework/drawing.h"
#include "framework/pane.h"
#include "framework/window.h"
#include "geometry/screen_drawing.h"
#include "w16/kernel.h"
#include "settings/preferences_dialog.h"

namespace qc {
namespace {

constexpr std::int16_t kSwatchHeight = 12;
constexpr std::int16_t kSwatchWidth = 44;
constexpr std::int16_t kSwatchGap = 4;  // between the box and its label
constexpr std::int16_t kSolidPattern = 1;
// Below this depth the colours cannot be told apart: the boxes show white.
constexpr std::int16_t kColourSwatchDepth = 4;
constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};

bool Inside(const ScreenRect& r, ScreenPoint p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// Every window of the task but the dialog is disabled again and the dialog
// is active: the picker re-enabled them all as it closed.
void RestoreModalState(w16::HWND dialog) {
  const w16::LPARAM value = static_cast<w16::LPARAM>(w16::MAKELONG(w16::HandleWord(dialog), 0));
  w16::EnumTaskWindows(w16::GetCurrentTask(), &ENUMWINDOWSPROC, value);
  if (!w16::IsNull(dialog)) w16::SetActiveWindow(dialog);
}

}  // namespace

void ColorSwatchItem::SetRect(const ScreenRect& r) {
  StaticTextItem::SetRect(r);
  swatchBox.top = r.top;
  swatchBox.bottom = static_cast<std::int16_t>(r.top + kSwatchHeight);
  swatchBox.right = static_cast<std::int16_t>(r.left - kSwatchGap);
  swatchBox.left = static_cast<std::int16_t>(swatchBox.right - kSwatchWidth);
}

void ColorSwatchItem::Draw() {
  if (owner == nullptr) return;
  SetPenPattern(kSolidPattern);
  SetForeColor(kBlack);
  DrawShadowBox(CurrentDC(), swatchBox);
  SetForeColor(owner->depth < kColourSwatchDepth ? kWhite : colour);
  const ScreenRect inner{static_cast<std::int16_t>(swatchBox.left + 1), static_cast<std::int16_t>(swatchBox.top + 1),
                         static_cast<std::int16_t>(swatchBox.right - 1), static_cast<std::int16_t>(swatchBox.bottom - 1)};
  PaintRect(inner);
  SetForeColor(kBlack);
  TextItemDraw(*this);
}

std::int16_t ColorSwatchItem::MouseDown(ScreenPoint point, std::int32_t) {
  if (!Inside(swatchBox, point)) return 0;
  // The pages always give the picker before a press can arrive.
  if (picker == nullptr || owner == nullptr) return 1;
  const ScreenPoint anchor{swatchBox.left, swatchBox.top};
  RGBColor chosen = colour;
  w16::POINT corner{anchor.x, anchor.y};
  w16::ClientToScreen(owner->childWindow, &corner);
  const ScreenRect area{static_cast<std::int16_t>(corner.x), static_cast<std::int16_t>(corner.y),
                        static_cast<std::int16_t>(corner.x + kSwatchWidth),
                        static_cast<std::int16_t>(corner.y + kSwatchHeight)};
  const w16::HWND active = w16::GetActiveWindow();
  if (ColorPickerRun(*picker, anchor, &chosen, area) != 0) {
    colour = chosen;
    if (!w16::IsNull(owner->childWindow)) w16::InvalidateRect(owner->childWindow, nullptr, w16::TRUE);
  }
  RestoreModalState(active);
  return 1;
}

void SwatchItemSetPicker(ColorSwatchItem& item, ColorPicker* picker) { item.picker = picker; }
void SwatchItemSetColor(ColorSwatchItem& item, RGBColor colour) { item.colour = colour; }
void SwatchItemColor(const ColorSwatchItem& item, RGBColor* out) { *out = item.colour; }

}  // namespace qc
