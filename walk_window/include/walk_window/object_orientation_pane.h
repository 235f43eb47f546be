// ObjectOrientationPane: the pane that shows an orientation to the window
// content that owns it. This form keeps its owner and the three angles it
// is given and draws a plain panel; the turnable preview comes later.
#pragma once

#include <cstdint>

#include "framework/pane.h"

namespace qc {

class WindowContent;

// The pane kind by which the pane asks its owner for its rectangle.
inline constexpr std::int16_t kOrientationPaneKind = 20;

class ObjectOrientationPane : public Pane {
 public:
  void Init(std::uint16_t paneFlags) override;
  // Grey (white on displays below 4 bits per pixel), framed in black.
  void Draw(std::int16_t reason, std::int16_t horizontal, std::int16_t vertical) override;
  // The owner's rectangle for kind 20.
  void Layout(ScreenRect* rect, ScreenPoint* scroll, std::int16_t mode, std::int16_t collapse) override;

  WindowContent* owner = nullptr;  // receives the pane's notifications; none at start
  // Roll, pitch and heading in 1/256 turn, as last given.
  std::int16_t roll = 0;
  std::int16_t pitch = 0;
  std::int16_t heading = 0;
};

void SetOrientationPaneOwner(ObjectOrientationPane& pane, WindowContent* owner);
// Keeps the angles and draws the pane again.
void SetOrientationAngles(ObjectOrientationPane& pane, std::int16_t roll, std::int16_t pitch, std::int16_t heading);

}  // namespace qc
