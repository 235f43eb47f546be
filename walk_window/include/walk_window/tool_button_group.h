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

// ButtonGroupSelectTool's modes: a given button, a swap with the previous
// tool, the next variant of the button down.
inline constexpr std::int16_t kSelectGivenTool = 1;
inline constexpr std::int16_t kSwapTools = 2;
inline constexpr std::int16_t kNextVariant = 3;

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
// The same; the opacity and style palettes are given their target with it.
void ButtonGroupSetTargetAll(ToolButtonGroup& group, WindowContent* target);
// Every button up but the one at `index` (none for -1); the owner pane
// draws the buttons that changed.
void ButtonGroupMarkOnly(ToolButtonGroup& group, std::int32_t index);
// The owner pane draws the buttons that changed.
void ButtonGroupRedraw(ToolButtonGroup& group);
// The click of a ToolButtonGroup; an index outside the group, or on a blank
// cell, sends nothing.
void ButtonGroupClick(ToolButtonGroup& group, std::int32_t index, std::int32_t mouseFlags);
// A tool chosen from outside the group (the keyboard of the drawing views):
// mode 1 the button at `index`; mode 2 swaps the button down with the
// previous tool; mode 3 steps the button down to its next variant, or swaps
// when it has none. Each sends the new character with flags 0 and use 1.
void ButtonGroupSelectTool(ToolButtonGroup& group, std::int32_t index, std::int16_t mode);
// The character of the first button down at or after `start`; 0 for none.
std::uint8_t ButtonGroupSelectedChar(const ToolButtonGroup& group, std::int32_t start);

}  // namespace qc
