// The tool palettes: every palette's buttons, and clicks in a pane showing
// each group with a recording target: the characters and uses sent, the
// swaps and variant steps from outside the group, the held variants, the
// toggles, the zoom buttons and the two radio sets.
#include "editing/tool_palettes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../walk_window/palette_fixture.h"
#include "documents/view_record.h"
#include "framework/alert_sound.h"
#include "framework/pop_up_item_list.h"
#include "w16/resource_table.h"
#include "w16test/image.h"
#include "w16test/input_script.h"
#include "w16test/running.h"
#include "w16test/sound.h"
#include "w16test/windows.h"

namespace qc::testing {
namespace {

using w16::testing::ExpectImage;

// A blank cell has glyph 0 and still adds its '\0' to the result, so string position equals item
// index and the expected texts must hold that zero byte too.
std::string Glyphs(const ItemList& list) {
  std::string out;
  for (std::int32_t i = 0; i < list.ArrayCount(); ++i) out += static_cast<char>(ItemListRecord(list, i)->glyph);
  return out;
}

std::vector<std::int16_t> States(const ItemList& list) {
  std::vector<std::int16_t> out;
  for (std::int32_t i = 0; i < list.ArrayCount(); ++i) out.push_back(ItemListGetState(list, i));
  return out;
}

// Only the characters are kept, in the order they were sent. Tests that care about use or
// mouseFlags read target.tools directly.
std::string Sent(const RecordingContent& target) {
  std::string out;
  for (const ToolCall& call : target.tools) out += static_cast<char>(call.character);
  return out;
}

TEST(ToolPaletteBuildTest, EveryPaletteHasItsButtonsColumnsAndTheButtonDown) {
  ToolButtonGroup main, u, a, hash, rotate, tumble;
  TwoSetButtonGroup opacity;
  ObjectStylePalette style;
  ToggleButtonGroup toggles;
  ZoomButtonGroup zoom;
  BuildMainToolPalette(main);
  BuildUToolSubGroup(u);
  BuildAToolSubGroup(a);
  BuildHashToolSubGroup(hash);
  BuildRotateToolSubGroup(rotate);
  BuildOpacityGroup(opacity);
  ASSERT_TRUE(BuildObjectStylePalette(style));
  BuildTumbleToolPalette(tumble);
  BuildToggleButtonGroup(toggles);
  BuildZoomButtonGroup(zoom);
  // In glyphs and down, position i describes button i. For main, "001000000000" means that only
  // index 2, the '8', is down among twelve buttons, which agrees with the homeIndex of 2 checked
  // below.
  struct Case {
    const char* name;
    const ItemList* group;
    std::int16_t columns;
    std::string glyphs;
    std::string down;  // a 1 for every button down
  };
  // The zero byte is added as a char because a plain literal passed to std::string would end at
  // it. "\x8A" and "9" are separate literals because a hex escape takes in every hex digit that
  // follows. "100100" for style shows its two radio sets, each with its first button down.
  const Case cases[] = {
      {"main", &main, 3, std::string("UA8#52C?I") + '\0' + "=j", "001000000000"},
      {"U", &u, 2, "eU", "10"},
      {"A", &a, 2, "\x8A" "9", "10"},
      {"hash", &hash, 5, "'&%$#", "10000"},
      {"rotate", &rotate, 3, "I\x8C\x8B", "100"},
      {"opacity", &opacity, 3, "`_^", "000"},
      {"style", &style, 3, "`_^nko", "100100"},
      {"style 3", style.subGroups[0], 3, "nif", "100"},
      {"style 4", style.subGroups[1], 2, "kg", "00"},
      {"style 5", style.subGroups[2], 2, "oh", "00"},
      {"tumble", &tumble, 3, std::string("eA8") + '\0' + "=K", "010000"},
      {"toggles", &toggles, 3, "FDE", "111"},
      {"zoom", &zoom, 3, "]\\[", "000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.group->columns, c.columns);
    EXPECT_EQ(c.group->cellWidth, kCellWidth);
    EXPECT_EQ(c.group->cellHeight, kTallCellHeight);
    EXPECT_EQ(Glyphs(*c.group), c.glyphs);
    std::string down;
    for (std::int16_t s : States(*c.group)) down += s != 0 ? '1' : '0';
    EXPECT_EQ(down, c.down);
  }
  EXPECT_EQ(main.homeIndex, 2);
  EXPECT_EQ(main.previousIndex, 2);
  EXPECT_EQ(tumble.homeIndex, 1);
  // One bit for each toggle, the first button having the highest: 4 + 2 + 1 = 7 with all three
  // down.
  EXPECT_EQ(toggles.mask, 7);
  // Items 3 to 5 and subGroups point to the same three objects, so whoever replaces one of the
  // pointers must replace the other.
  for (std::int32_t i = 0; i < 3; ++i) EXPECT_EQ(ItemListRecord(style, 3 + i)->subList, style.subGroups[i]);
}

// A sub-group that runs a script at its first tracking step while it is
// shown as the held button's variants.
class ScriptedSubGroup : public ToolButtonGroup {
 public:
  // The script is moved out and the member emptied before it runs, so tracking steps caused by the
  // script itself find nothing to run. The explicit null is needed because a moved-from
  // std::function has no specified content.
  void ItemTracked(std::int32_t, std::int32_t, std::int32_t) override {
    if (ownerPane == nullptr || !onShown) return;
    auto run = std::move(onShown);
    onShown = nullptr;
    run(*ownerPane);
  }
  // Receives the pane that shows the variants. It is empty once it has run, so a test can also
  // read it as a sign that the variants appeared.
  std::function<void(PopUpItemList&)> onShown;
};

// The program's resources hold the click sound.
class ToolPalettePaneTest : public WindowTest {
 protected:
  ToolPalettePaneTest() : WindowTest(&w16::ProgramResources()) {}
  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_EQ(LoadAlertSounds(kProgram), 0);
    window_ = MakeWindow(kDocumentWindowStyle, {20, 20, 320, 220});
  }
  void TearDown() override {
    // A test that has destroyed the window itself sets window_ to null, so that the same window is
    // not destroyed twice.
    WindowDestroy(window_);
    FreeAlertSounds();
    WindowTest::TearDown();
  }
  // The group in a pane of the window, serving the recording target.
  PopUpItemList* Show(ToolButtonGroup& group) {
    // The target is set before the pane is shown, so the first click already reaches the recorder.
    // The closing Pump handles the waiting messages before a test clicks or reads the pane's
    // image.
    ButtonGroupSetTargetAll(group, target_.get());
    pane_ = new PopUpItemList();
    pane_->Init(0);
    ItemPaneSetExtraHeight(*pane_, 6);
    ItemListSetOwner(*pane_, &group);
    AddPane(*window_, pane_);
    w16::testing::Pump();
    return pane_;
  }
  // The rectangle is relative to whichever pane shows the list, so the result also serves for a
  // variant group in its pop-up, provided the pointer is moved in that pop-up's window.
  w16::POINT Centre(const ItemList& list, std::int32_t index) const {
    ScreenRect r{};
    ItemListItemRect(list, index, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // The list must be the one shown in pane_, since the point is taken relative to that pane's
  // child window.
  void Click(const ItemList& list, std::int32_t index, bool twice = false) {
    const w16::POINT c = Centre(list, index);
    w16::testing::MoveTo(pane_->childWindow, c.x, c.y);
    if (twice) w16::testing::DoubleClick();
    else w16::testing::Click();
    w16::testing::Wait(1000);  // the next click is no double click
    w16::testing::Pump();
  }

  RecordingContentPtr target_ = NewRecordingContent();
  Window* window_ = nullptr;
  PopUpItemList* pane_ = nullptr;
};

TEST_F(ToolPalettePaneTest, AClickSendsTheCharacterWithUseOneADoubleClickUseTwoAndEveryPressClicks) {
  auto* main = new ToolButtonGroup();
  BuildMainToolPalette(*main);
  Show(*main);
  // By the main palette's glyphs, index 5 is '2' and index 7 is '?'.
  Click(*main, 5);
  Click(*main, 7, true);
  // The number of calls a double click makes is left open, with at least one expected. That is why
  // the checks below take the first call and the last one rather than fixed positions.
  ASSERT_GE(target_->tools.size(), 2u);
  EXPECT_EQ(target_->tools[0].character, '2');
  EXPECT_EQ(target_->tools[0].use, kToolUsePress);
  EXPECT_EQ(target_->tools.back().character, '?');
  EXPECT_EQ(target_->tools.back().use, kToolUseDoubleClick);
  EXPECT_NE(target_->tools.back().mouseFlags & kToolDoubleClick, 0);
  EXPECT_EQ(States(*main)[7], 1);
  // Every press plays the click.
  EXPECT_EQ(static_cast<int>(w16::testing::PlayedSounds().size()), 3);
}

TEST_F(ToolPalettePaneTest, TheMainPaletteShowsTheSubGroupsToolsAndItsBlankCellTakesNoClick) {
  auto* main = new ToolButtonGroup();
  BuildMainToolPalette(*main);
  ToolButtonGroup u, a, hash, rotate;
  BuildUToolSubGroup(u);
  BuildAToolSubGroup(a);
  BuildHashToolSubGroup(hash);
  BuildRotateToolSubGroup(rotate);
  ItemListSetSubList(*main, 0, &u);
  ItemListSetSubList(*main, 1, &a);
  ItemListSetSubList(*main, 3, &hash);
  ItemListSetSubList(*main, 8, &rotate);
  EXPECT_EQ(Glyphs(*main), std::string("e\x8A" "8'52C?I") + '\0' + "=j");
  Show(*main);
  ExpectImage(w16::testing::ReadWindow(pane_->childWindow), "golden/main_tool_palette_32");
  // Index 9 is the cell with glyph 0. The click must send nothing and must leave index 2, down
  // since the build, as it was.
  Click(*main, 9);
  EXPECT_TRUE(target_->tools.empty());
  EXPECT_EQ(States(*main)[2], 1);
  // The sub-groups stay the test's.
  for (std::int32_t i = 0; i < main->ArrayCount(); ++i) ItemListRecord(*main, i)->subList = nullptr;
}

TEST_F(ToolPalettePaneTest, TwoSwapsGoToThePointerAndBackToTheClickedTool) {
  auto* main = new ToolButtonGroup();
  BuildMainToolPalette(*main);
  Show(*main);
  Click(*main, 4);
  // The index 0 does not pick the button in this mode: the swap goes to '8' at index 2, not to 'U'
  // at index 0. The click on 4 made index 2 the previous button, and each swap exchanges the two.
  ButtonGroupSelectTool(*main, 0, kSwapTools);
  EXPECT_EQ(ButtonGroupSelectedChar(*main, 0), '8');
  ButtonGroupSelectTool(*main, 0, kSwapTools);
  EXPECT_EQ(ButtonGroupSelectedChar(*main, 0), '5');
  EXPECT_EQ(Sent(*target_), "585");
  for (const ToolCall& call : target_->tools) EXPECT_EQ(call.use, kToolUsePress);
  // Mode 3 on a button without variants swaps too; mode 1 selects a given
  // button, whose predecessor the next swap returns to.
  ButtonGroupSelectTool(*main, 0, kNextVariant);
  EXPECT_EQ(ButtonGroupSelectedChar(*main, 0), '8');
  // Index 6 is 'C'. The down button before it was '8', so the swap that follows returns there and
  // the record grows from "5858" to "5858C8".
  ButtonGroupSelectTool(*main, 6, kSelectGivenTool);
  ButtonGroupSelectTool(*main, 0, kSwapTools);
  EXPECT_EQ(Sent(*target_), "5858C8");
  // A selection made by a call and not by the mouse carries no flags.
  EXPECT_EQ(target_->tools.back().mouseFlags, 0);
  // Outside the group, or in an unknown mode, nothing goes.
  ButtonGroupSelectTool(*main, 40, kSelectGivenTool);
  ButtonGroupSelectTool(*main, 0, 7);
  ButtonGroupClick(*main, -1, 0);
  // Indices run from 0 to 11, so 12 is the first one past the end.
  ButtonGroupClick(*main, 12, 0);
  EXPECT_EQ(Sent(*target_), "5858C8");
}

TEST_F(ToolPalettePaneTest, ModeThreeStepsTheHashButtonThroughItsPolygonsAndBack) {
  auto* main = new ToolButtonGroup();
  BuildMainToolPalette(*main);
  auto* hash = new ToolButtonGroup();
  BuildHashToolSubGroup(*hash);
  ItemListSetSubList(*main, 3, hash);
  Show(*main);
  Click(*main, 3);
  // The click on button 3 has sent its own character, which would otherwise stand before the five
  // steps.
  target_->tools.clear();
  std::string shown;
  // Five steps for five variants: from ' the glyph goes to &, %, $ and #, and the fifth step wraps
  // round to ' again.
  for (int i = 0; i < 5; ++i) {
    ButtonGroupSelectTool(*main, 0, kNextVariant);
    shown += static_cast<char>(ItemListRecord(*main, 3)->glyph);
  }
  EXPECT_EQ(shown, "&%$#'");
  EXPECT_EQ(Sent(*target_), "&%$#'");
  EXPECT_EQ(ButtonGroupSelectedChar(*hash, 0), kToolOctagon);
  // The window goes while hash still exists, because item 3 of the shown palette points to it.
  WindowDestroy(window_);
  window_ = nullptr;
  ItemListDestroyAll(hash);
}

TEST_F(ToolPalettePaneTest, HoldingTheAButtonAndChoosingTheHideToolShowsAndSendsIt) {
  auto* main = new ToolButtonGroup();
  BuildMainToolPalette(*main);
  ScriptedSubGroup a;
  BuildAToolSubGroup(a);
  ItemListSetSubList(*main, 1, &a);
  Show(*main);
  // Set before the press, because the script supplies the only Release of this test. It runs from
  // inside the tracking, with the button still held, and lets go over variant 1, the '9'.
  a.onShown = [this, &a](PopUpItemList& popUp) {
    const w16::POINT c = Centre(a, 1);
    w16::testing::MoveTo(popUp.childWindow, c.x, c.y);
    w16::testing::Release();
  };
  const w16::POINT c = Centre(*main, 1);
  w16::testing::MoveTo(pane_->childWindow, c.x, c.y);
  w16::testing::Press();
  w16::testing::Wait(kHoldUnits * kHoldUnitMs);
  // One pixel keeps the pointer on the same button but gives the tracking a mouse move after the
  // hold time has passed.
  w16::testing::MoveTo(pane_->childWindow, c.x + 1, c.y);
  w16::testing::Pump();
  EXPECT_FALSE(a.onShown);  // the variants were shown
  EXPECT_EQ(ItemListRecord(*main, 1)->glyph, '9');
  ASSERT_FALSE(target_->tools.empty());
  EXPECT_EQ(target_->tools.back().character, '9');
  EXPECT_EQ(States(*main)[1], 1);
  // The sub-group is a local that the palette still points to. Leaving the window to TearDown
  // would destroy it after the sub-group is gone.
  WindowDestroy(window_);
  window_ = nullptr;
}

TEST_F(ToolPalettePaneTest, TheLastToggleDownStaysDownAndTheWindowIsToldEachTime) {
  auto* toggles = new ToggleButtonGroup();
  BuildToggleButtonGroup(*toggles);
  Show(*toggles);
  Click(*toggles, 0);
  // Each click clears that button's bit: 7 - 4 = 3, then 3 - 2 = 1. The third click would give 0,
  // so it is refused and the mask stays 1.
  EXPECT_EQ(toggles->mask, 3);
  Click(*toggles, 1);
  EXPECT_EQ(toggles->mask, 1);
  Click(*toggles, 2);  // the last one down
  EXPECT_EQ(toggles->mask, 1);
  EXPECT_EQ(States(*toggles), (std::vector<std::int16_t>{0, 0, 1}));
  // Three clicks give three messages, although the last one changed nothing.
  ASSERT_EQ(target_->messages.size(), 3u);
  for (const ContentMessage& m : target_->messages) {
    EXPECT_EQ(m.sender, toggles);
    EXPECT_EQ(m.kind, kToggleMessageKind);
    EXPECT_EQ(m.code, kCodeTogglesChanged);
  }
  EXPECT_TRUE(target_->tools.empty());
}

TEST_F(ToolPalettePaneTest, ZoomInAndOutSpringBackAndTheZoomBoxStaysDown) {
  auto* zoom = new ZoomButtonGroup();
  BuildZoomButtonGroup(*zoom);
  Show(*zoom);
  // The box at index 2 is clicked last, so the state checked below also shows that the first two
  // buttons came up again.
  for (std::int32_t i : {0, 1, 2}) Click(*zoom, i);
  EXPECT_EQ(States(*zoom), (std::vector<std::int16_t>{0, 0, 1}));
  EXPECT_EQ(Sent(*target_), "]\\[");
  for (const ToolCall& call : target_->tools) EXPECT_EQ(call.use, kToolUseZoom);
}

TEST_F(ToolPalettePaneTest, TheTwoSetsOfTheStylePaletteNeverTouchEachOther) {
  auto* style = new ObjectStylePalette();
  ASSERT_TRUE(BuildObjectStylePalette(*style));
  Show(*style);
  ObjectStylePaletteSetTarget(*style, target_.get());
  for (ToolButtonGroup* sub : style->subGroups) EXPECT_EQ(sub->target, target_.get());
  // The palette starts as 100100. Clicking 1 moves the first set to 010, and clicking 4 moves the
  // second set to 010, neither changing the other half.
  Click(*style, 1);
  Click(*style, 4);
  EXPECT_EQ(States(*style), (std::vector<std::int16_t>{0, 1, 0, 0, 1, 0}));
  Click(*style, 5);
  EXPECT_EQ(States(*style), (std::vector<std::int16_t>{0, 1, 0, 0, 0, 1}));
  // The index picks the set: 3 asks for the down button among items 3 to 5, and 0 for the one
  // among items 0 to 2.
  EXPECT_EQ(ButtonGroupSelectedChar(*style, 3), 'o');
  EXPECT_EQ(ButtonGroupSelectedChar(*style, 0), '_');
  EXPECT_EQ(Sent(*target_), "_ko");
}

// A sub-group that counts its end.
class CountedGroup : public ToolButtonGroup {
 public:
  // The counter is borrowed and must outlive the group, since the destructor writes to it.
  explicit CountedGroup(int* ends) : ends_(ends) {}
  ~CountedGroup() override { ++*ends_; }

 private:
  int* ends_;
};

// A style palette whose three sub-groups count their ends.
ObjectStylePalette* CountedStylePalette(int* ends) {
  auto* palette = new ObjectStylePalette();
  // An EXPECT and not an ASSERT, because a fatal assertion returns without a value and cannot
  // stand in a function that returns a pointer.
  EXPECT_TRUE(BuildObjectStylePalette(*palette));
  for (std::int32_t i = 0; i < 3; ++i) {
    // The built sub-group is destroyed first, then both pointers to it, in subGroups and in the
    // item's subList, are replaced. Either one left behind would point to a destroyed group.
    ItemListDestroyAll(palette->subGroups[i]);
    palette->subGroups[i] = new CountedGroup(ends);
    EXPECT_GE(ItemListAppend(*palette->subGroups[i], 'x'), 0);
    ItemListSetSubList(*palette, 3 + i, palette->subGroups[i]);
  }
  return palette;
}

TEST(FreeToolPaletteTest, FreesTheThreeSubGroupsOnceWhetherFreedAsAPaletteOrAsTheDocumentsRecord) {
  int ends = 0;
  ObjectStylePalette* palette = CountedStylePalette(&ends);
  FreeToolPalette(palette);
  EXPECT_EQ(ends, 3);
  // Counted afresh for the second palette, which is freed through the record that holds it.
  ends = 0;
  auto* record = new ViewRecord();
  InitViewRecord(*record, CountedStylePalette(&ends), kStylePalettePaneKind);
  DestroyViewRecord(record);
  EXPECT_EQ(ends, 3);
}

}  // namespace
}  // namespace qc::testing
