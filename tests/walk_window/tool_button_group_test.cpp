// Tool button groups: a click hands the character with its use to the
// target and leaves only that button down, the target reaches every
// sub-group, and in a pane the blank cell takes no press.
#include "walk_window/tool_button_group.h"

#include <gtest/gtest.h>

#include "framework/pop_up_item_list.h"
#include "palette_fixture.h"
#include "w16test/input_script.h"
#include "w16test/running.h"

namespace qc::testing {
namespace {

// Gives the state of each item in index order, so that one comparison shows both the button that
// went down and any other that failed to come up.
std::vector<std::int16_t> States(const ItemList& list) {
  std::vector<std::int16_t> out;
  for (std::int32_t i = 0; i < list.ArrayCount(); ++i) out.push_back(ItemListGetState(list, i));
  return out;
}

// Starts the list afresh and appends one item per code, so a code's place in the braces is its
// item index. A failed ASSERT leaves just this helper: the calling test goes on with the items
// appended so far.
void Fill(ItemList& list, std::int16_t columns, std::initializer_list<std::uint8_t> glyphs) {
  ItemListReset(list, columns);
  for (std::uint8_t g : glyphs) ASSERT_GE(ItemListAppend(list, g), 0);
}

TEST(ToolButtonGroupTest, AClickSendsTheCharacterWithItsUseAndMarksOnlyThatButton) {
  struct Case {
    std::int32_t index;
    std::int32_t flags;
    ToolCall call;
    std::vector<std::int16_t> states;
  };
  // With the items filled as U, A, C, index 1 must send 'A'. The double-click bit alone turns the
  // use from press to double-click, and the flags arrive as they were given.
  const Case cases[] = {
      {1, 0x1, {'A', 0x1, kToolUsePress}, {0, 1, 0}},
      {2, 0x1 | kToolDoubleClick, {'C', 0x1 | kToolDoubleClick, kToolUseDoubleClick}, {0, 0, 1}},
      {0, 0x4, {'U', 0x4, kToolUsePress}, {1, 0, 0}},
  };
  RecordingContentPtr target = NewRecordingContent();
  ToolButtonGroup group;
  ButtonGroupInit(group);
  Fill(group, 3, {'U', 'A', 'C'});
  ButtonGroupSetTarget(group, target.get());
  group.homeIndex = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // Put back to -1 before the click, so the 2 found afterwards must have been written by this
    // click from homeIndex.
    group.previousIndex = -1;
    // In the last case this is the very button clicked, and it must end up down rather than be
    // toggled off again.
    ItemListSetState(group, 0, 1);  // the pane has toggled one already
    group.Click(c.index, c.flags);
    ASSERT_FALSE(target->tools.empty());
    EXPECT_EQ(target->tools.back().character, c.call.character);
    EXPECT_EQ(target->tools.back().mouseFlags, c.call.mouseFlags);
    EXPECT_EQ(target->tools.back().use, c.call.use);
    EXPECT_EQ(States(group), c.states);
    EXPECT_EQ(group.previousIndex, 2);  // a swap goes back to the home button
  }
  // Three clicks, three calls: none is sent twice or on the way.
  EXPECT_EQ(target->tools.size(), 3u);
}

TEST(ToolButtonGroupTest, TheTargetReachesEverySubGroup) {
  ToolButtonGroup outer, inner, innermost;
  for (ToolButtonGroup* g : {&outer, &inner, &innermost}) {
    ButtonGroupInit(*g);
    Fill(*g, 2, {'e', 'U'});
  }
  // The chain is outer item 0 to inner, inner item 1 to innermost. It stands before the target is
  // set, so one call on outer has to travel two levels down.
  ItemListSetSubList(inner, 1, &innermost);
  ItemListSetSubList(outer, 0, &inner);
  EXPECT_EQ(outer.target, nullptr);
  RecordingContentPtr target = NewRecordingContent();
  ButtonGroupSetTarget(outer, target.get());
  EXPECT_EQ(outer.target, target.get());
  EXPECT_EQ(inner.target, target.get());
  EXPECT_EQ(innermost.target, target.get());
}

TEST_F(PalettePaneTest, InAPaneAPressClicksAButtonAndTheBlankCellTakesNone) {
  RecordingContentPtr target = NewRecordingContent();
  auto* group = new ToolButtonGroup();
  ButtonGroupInit(*group);
  Fill(*group, 3, {'8', 0, '='});
  ButtonGroupSetTarget(*group, target.get());
  Window* window = MakeWindow(kDocumentWindowStyle, {20, 20, 320, 220});
  auto* pane = new PopUpItemList();
  pane->Init(0);
  ItemPaneSetExtraHeight(*pane, 6);
  ItemListSetOwner(*pane, group);
  AddPane(*window, pane);
  w16::testing::Pump();

  // Index 1 is the blank cell, made by the code 0, and it is pressed first. If it took the press,
  // the target would hold two calls and the first would not be '='.
  for (std::int32_t index : {1, 2}) {
    ScreenRect r{};
    ItemListItemRect(*group, index, &r);
    w16::testing::MoveTo(pane->childWindow, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    w16::testing::Click();
    w16::testing::Wait(1000);
  }
  w16::testing::Pump();
  ASSERT_EQ(target->tools.size(), 1u);
  EXPECT_EQ(target->tools[0].character, '=');
  EXPECT_EQ(States(*group), (std::vector<std::int16_t>{0, 0, 1}));
  WindowDestroy(window);  // the pane frees the group
}

}  // namespace
}  // namespace qc::testing
