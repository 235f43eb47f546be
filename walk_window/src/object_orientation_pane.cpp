// The orientation pane as a plain panel that keeps its owner and angles.
#include "walk_window/object_orientation_pane.h"

#include "documents/window_content.h"
#include "framework/drawing.h"

namespace qc {
namespace {

constexpr RGBColor kPaletteGrey{0xBAE1, 0xBAE1, 0xBAE1};
constexpr RGBColor kBlack{0, 0, 0};
// Panels are grey from this depth on, white below it.
constexpr std::int16_t kGreyPanelDepth = 4;

}  // namespace

void ObjectOrientationPane::Init(std::uint16_t paneFlags) {
  PaneInit(*this, paneFlags);
  owner = nullptr;
  roll = pitch = heading = 0;
}

void ObjectOrientationPane::Draw(std::int16_t, std::int16_t, std::int16_t) {
  SetTransferMode(kModeCopy);
  if (depth >= kGreyPanelDepth) {
    SetForeColor(kPaletteGrey);
    PaintRect(content);
    SetForeColor(kBlack);
  } else {
    EraseRect(content);
  }
  FrameRect(content);
}

void ObjectOrientationPane::Layout(ScreenRect* rect, ScreenPoint*, std::int16_t, std::int16_t) {
  if (owner != nullptr) owner->PaneRect(rect, kOrientationPaneKind);
}

void SetOrientationPaneOwner(ObjectOrientationPane& pane, WindowContent* owner) { pane.owner = owner; }

void SetOrientationAngles(ObjectOrientationPane& pane, std::int16_t roll, std::int16_t pitch, std::int16_t heading) {
  pane.roll = roll;
  pane.pitch = pitch;
  pane.heading = heading;
  if (!w16::IsNull(pane.childWindow)) w16::InvalidateRect(pane.childWindow, nullptr, w16::TRUE);
}

}  // namespace qc
