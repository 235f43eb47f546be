// ToolButtonGroup: a grid of tool buttons, each showing one glyph of the
// program's button font, that hands the character of a pressed button to the
// window content it serves (its target). A button may carry a sub-group of
// alternative tools; the target reaches the sub-groups too.
#pragma once

#include <cstdint>

#include "framework/button_list.h"

namespace qc {

class WindowContent;

// Bit 16 of the mouse flags: the press was a double click.
inline constexpr std::int32_t kToolDoubleClick = 0x10000;
// The uses passed with a tool character.
inline constexpr std::int16_t kToolUsePress = 1;
inline constexpr std::int16_t kToolUseDoubleClick = 2;

class ToolButtonGroup : public ItemList {
 public:
  // The pane's press: the group's Click.
  void ItemChosen(std::int32_t index, std::int32_t mouseFlags) override;
  // Hands the button's character to the target (use 2 for a double click,
  // else 1) and leaves the button the only one down; the home button
  // becomes the one a swap goes back to.
  virtual void Click(std::int32_t index, std::int32_t mouseFlags);

  WindowContent* target = nullptr;  // null until ButtonGroupSetTarget
  std::int16_t previousIndex = 0;
  std::int16_t homeIndex = 0;
};

// No target; previous and home index 0.
void ButtonGroupInit(ToolButtonGroup& group);
// The group and, through every button's sub-group, its sub-groups.
void ButtonGroupSetTarget(ToolButtonGroup& group, WindowContent* target);
// Every button up but the one at `index` (none for -1); the owner pane
// draws the buttons that changed.
void ButtonGroupMarkOnly(ToolButtonGroup& group, std::int32_t index);

}  // namespace qc
