// Tool button groups: the target, the click, the marking of one button and
// the selection of a tool from outside the group.
#include "walk_window/tool_button_group.h"

#include "documents/window_content.h"
#include "framework/pane.h"
#include "framework/pop_up_item_list.h"

namespace qc {

namespace {

// A button that holds a tool: blank cells and layout glyphs hold none.
const ItemRecord* ToolButton(const ToolButtonGroup& group, std::int32_t index) {
  const ItemRecord* button = ItemListRecord(group, index);
  return button != nullptr && button->glyph > kLastLayoutGlyph ? button : nullptr;
}

void SendTool(ToolButtonGroup& group, std::uint8_t character) {
  if (group.target != nullptr) group.target->ToolCommand(character, 0, kToolUsePress);
}

}  // namespace

void ToolButtonGroup::ItemChosen(std::int32_t index, std::int32_t mouseFlags) { Click(index, mouseFlags); }

void ToolButtonGroup::Click(std::int32_t index, std::int32_t mouseFlags) { ButtonGroupClick(*this, index, mouseFlags); }

// The target gets the command while the old button is still marked; the marks move only
// afterwards. A click on a blank cell or layout glyph changes nothing, not even previousIndex.
void ButtonGroupClick(ToolButtonGroup& group, std::int32_t index, std::int32_t mouseFlags) {
  const ItemRecord* button = ToolButton(group, index);
  if (button == nullptr) return;
  const std::int16_t character = button->glyph;
  // A later swap goes to the home button, not to the one that was down before this click. With
  // home 0 and a click on 5, kSwapTools selects 0 and stores 5, so the next swap returns to 5.
  group.previousIndex = group.homeIndex;
  if (group.target != nullptr)
    group.target->ToolCommand(character, mouseFlags,
                              (mouseFlags & kToolDoubleClick) != 0 ? kToolUseDoubleClick : kToolUsePress);
  ButtonGroupMarkOnly(group, index);
}

void ButtonGroupSelectTool(ToolButtonGroup& group, std::int32_t index, std::int16_t mode) {
  if (mode == kSelectGivenTool) {
    const ItemRecord* button = ToolButton(group, index);
    if (button == nullptr) return;
    SendTool(group, button->glyph);
    // This has to run before ButtonGroupMarkOnly clears the old marks. With several buttons marked
    // the highest index wins; with none marked previousIndex keeps its value.
    for (std::int32_t i = 0; i < group.ArrayCount(); ++i)
      if (ItemListGetState(group, i) != 0) group.previousIndex = static_cast<std::int16_t>(i);
    ButtonGroupMarkOnly(group, index);
    return;
  }
  if (mode != kSwapTools && mode != kNextVariant) return;
  const std::int32_t down = ItemListFirstChecked(group);
  ItemRecord* button = ItemListRecord(group, down);
  // A marked button without a sublist has no variants to step through, so kNextVariant falls
  // through and acts as kSwapTools.
  if (mode == kNextVariant && button != nullptr && button->subList != nullptr) {
    ItemListSelectNext(*button);
    ButtonGroupRedraw(group);
    SendTool(group, button->glyph);
    return;
  }
  const ItemRecord* previous = ToolButton(group, group.previousIndex);
  if (previous == nullptr) return;
  ItemListSelectOne(group, group.previousIndex);
  SendTool(group, previous->glyph);
  group.previousIndex = static_cast<std::int16_t>(down);
}

// A negative start counts as 0. The result is 0 when no button from start on is marked, or when
// start lies past the end.
std::uint8_t ButtonGroupSelectedChar(const ToolButtonGroup& group, std::int32_t start) {
  for (std::int32_t i = start < 0 ? 0 : start; i < group.ArrayCount(); ++i) {
    const ItemRecord* button = ItemListRecord(group, i);
    if (button->state != 0) return button->glyph;
  }
  return 0;
}

void ButtonGroupInit(ToolButtonGroup& group) {
  group.target = nullptr;
  group.previousIndex = 0;
  group.homeIndex = 0;
}

// Groups nested as sublists get the same target by recursion. The cast gives null for a missing
// sublist or one of another type, which is skipped. A group must not contain itself, or the
// recursion would not end.
void ButtonGroupSetTarget(ToolButtonGroup& group, WindowContent* target) {
  group.target = target;
  for (std::int32_t i = 0; i < group.ArrayCount(); ++i) {
    if (auto* sub = dynamic_cast<ToolButtonGroup*>(ItemListRecord(group, i)->subList))
      ButtonGroupSetTarget(*sub, target);
  }
}

void ButtonGroupSetTargetAll(ToolButtonGroup& group, WindowContent* target) { ButtonGroupSetTarget(group, target); }

// An index outside the group, such as -1, leaves every button unmarked.
void ButtonGroupMarkOnly(ToolButtonGroup& group, std::int32_t index) {
  for (std::int32_t i = 0; i < group.ArrayCount(); ++i) ItemListSetState(group, i, i == index ? 1 : 0);
  ButtonGroupRedraw(group);
}

void ButtonGroupRedraw(ToolButtonGroup& group) {
  PopUpItemList* pane = group.ownerPane;
  if (pane == nullptr) return;
  // Within the pane's own drawing (a press) the buttons are drawn at once;
  // a redraw would end that drawing under the pane.
  if (CurrentPane() == pane) pane->Draw(kDrawChangedButtons, 0, 0);
  else PaneRedraw(*pane, kDrawChangedButtons);
}

}  // namespace qc
