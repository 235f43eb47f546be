// The walk window's record buttons: Record, Stop and Play, drawn with the
// button font's glyphs 121, 122 and 123, each standing for a record mode.
// The group is shown by the walk window's button pop-up, which keeps it.
#pragma once

#include <cstdint>

#include "walk_window/tool_button_group.h"

namespace qc {

inline constexpr std::uint8_t kRecordGlyph = 121;
inline constexpr std::uint8_t kStopGlyph = 122;
inline constexpr std::uint8_t kPlayGlyph = 123;

// The group of a walk window: a press sets the window's record mode to the
// button's.
class WalkRecordButtons : public ToolButtonGroup {
 public:
  void Click(std::int32_t index, std::int32_t mouseFlags) override;
  // A drag across the buttons marks the one under the mouse without
  // pressing it: the release shows the window's mode again.
  void ItemReleased(std::int32_t index, std::int32_t pressedIndex, std::int32_t mouseFlags) override;
};

// Empties the group and gives it the three buttons in one row with empty
// captions; none is down.
void InitWalkRecordButtons(ToolButtonGroup& group);
// Only the button of the mode is down; the group's pane draws the change.
void ShowWalkRecordMode(ToolButtonGroup& group, std::int16_t mode);
// The mode of the button at the index (1 Record, 4 Stop, 2 Play), or 0.
std::int16_t RecordButtonMode(const ToolButtonGroup& group, std::int32_t index);

}  // namespace qc
