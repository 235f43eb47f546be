// Tool button groups: the target, the click and the marking of one button.
#include "walk_window/tool_button_group.h"

#include "documents/window_content.h"
#include "framework/pane.h"
#include "framework/pop_up_item_list.h"

namespace qc {

void ToolButtonGroup::ItemChosen(std::int32_t index, std::int32_t mouseFlags) { Click(index, mouseFlags); }

void ToolButtonGroup::Click(std::int32_t index, std::int32_t mouseFlags) {
  const ItemRecord* button = ItemListRecord(*this, index);
  if (button == nullptr) return;
  const std::int16_t character = button->glyph;
  previousIndex = homeIndex;
  if (target != nullptr)
    target->ToolCommand(character, mouseFlags,
                        (mouseFlags & kToolDoubleClick) != 0 ? kToolUseDoubleClick : kToolUsePress);
  ButtonGroupMarkOnly(*this, index);
}

void ButtonGroupInit(ToolButtonGroup& group) {
  group.target = nullptr;
  group.previousIndex = 0;
  group.homeIndex = 0;
}

void ButtonGroupSetTarget(ToolButtonGroup& group, WindowContent* target) {
  group.target = target;
  for (std::int32_t i = 0; i < group.ArrayCount(); ++i) {
    if (auto* sub = dynamic_cast<ToolButtonGroup*>(ItemListRecord(group, i)->subList))
      ButtonGroupSetTarget(*sub, target);
  }
}

void ButtonGroupMarkOnly(ToolButtonGroup& group, std::int32_t index) {
  for (std::int32_t i = 0; i < group.ArrayCount(); ++i) ItemListSetState(group, i, i == index ? 1 : 0);
  PopUpItemList* pane = group.ownerPane;
  if (pane == nullptr) return;
  // Within the pane's own drawing (a press) the buttons are drawn at once;
  // a redraw would end that drawing under the pane.
  if (CurrentPane() == pane) pane->Draw(kDrawChangedButtons, 0, 0);
  else PaneRedraw(*pane, kDrawChangedButtons);
}

}  // namespace qc
