// The walk window's record buttons: Record, Stop and Play with their modes,
// and showing a mode marks only its button and draws the change.
#include "walk_window/walk_record_buttons.h"

#include <gtest/gtest.h>

#include "../documents/document_fixture.h"
#include "walk_window/walk_view_window.h"
#include "framework/pop_up_item_list.h"
#include "palette_fixture.h"
#include "render/path_observer.h"
#include "w16test/image.h"
#include "w16test/running.h"
#include "w16test/session.h"
#include "w16test/windows.h"

namespace qc::testing {
namespace {

// Checks the record button group on its own, inside a walk window opened by a document, and in a
// pane whose pixels are read from the screen. States are gathered in list order, Record, Stop,
// Play, so {0, 1, 0} means that Stop is down. The modes do not follow that order: indices 0, 1 and
// 2 stand for modes 1, 4 and 2. In a walk window a click travels from the group to the window's
// mode and the observer, and the mode comes back as button states.
std::vector<std::int16_t> States(const ItemList& list) {
  std::vector<std::int16_t> out;
  for (std::int32_t i = 0; i < list.ArrayCount(); ++i) out.push_back(ItemListGetState(list, i));
  return out;
}

TEST(WalkRecordButtonsTest, ThreeButtonsInARowWithTheirModes) {
  ToolButtonGroup group;
  ButtonGroupInit(group);
  ASSERT_GE(ItemListAppend(group, 'x'), 0);  // what was there goes
  InitWalkRecordButtons(group);
  ASSERT_EQ(group.ArrayCount(), 3);
  EXPECT_EQ(group.columns, 3);
  const std::uint8_t glyphs[] = {121, 122, 123};
  const std::int16_t modes[] = {1, 4, 2};
  for (std::int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(ItemListRecord(group, i)->glyph, glyphs[i]);
    EXPECT_EQ(RecordButtonMode(group, i), modes[i]);
    EXPECT_EQ(ItemListGetData(group, i), 0u);  // the empty caption
  }
  EXPECT_EQ(States(group), (std::vector<std::int16_t>{0, 0, 0}));
  // One past the last button answers 0, which is the mode of none of the three.
  EXPECT_EQ(RecordButtonMode(group, 3), 0);
}

TEST(WalkRecordButtonsTest, ShowingAModeMarksOnlyItsButton) {
  // One group runs through all the cases, so each also checks that the button of the case before
  // comes up. Mode 3 belongs to no button and leaves all three up.
  const struct {
    std::int16_t mode;
    std::vector<std::int16_t> states;
  } cases[] = {{1, {1, 0, 0}}, {4, {0, 1, 0}}, {2, {0, 0, 1}}, {3, {0, 0, 0}}};
  ToolButtonGroup group;
  ButtonGroupInit(group);
  InitWalkRecordButtons(group);
  // Record and Play start down together, so the first case has to lift Play as well as keep Record
  // down.
  ItemListSetState(group, 0, 1);
  ItemListSetState(group, 2, 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    ShowWalkRecordMode(group, c.mode);
    EXPECT_EQ(States(group), c.states);
  }
}

TEST(WalkRecordButtonsTest, AClickSetsTheWalkWindowsModeAndAReleaseShowsItAgain) {
  w16::testing::Session session;
  SetWalkWindowMaker(&MakeWalkViewWindow);
  test::DocumentPtr document = test::NewDocument();
  document->OpenWindow(ScreenRect{0, 0, 640, 300}, 0, FixedOne, nullptr, kKindWalkView);
  auto* walk = dynamic_cast<WalkViewWindow*>(FindViewByKind(*document, kKindWalkView));
  ASSERT_NE(walk, nullptr);
  ASSERT_NE(walk->recordButtons, nullptr);
  ToolButtonGroup& group = *walk->recordButtons;
  EXPECT_EQ(group.target, walk);
  EXPECT_EQ(States(group), (std::vector<std::int16_t>{0, 1, 0})) << "stopped";

  group.ItemChosen(0, 0);
  EXPECT_EQ(WalkRecordMode(*walk), kWalkRecording);
  EXPECT_EQ(document->walkObserver->recording, 1);
  EXPECT_EQ(States(group), (std::vector<std::int16_t>{1, 0, 0}));
  // A drag from Record to Play marks Play without pressing it.
  ItemListSetState(group, 0, 0);
  // The states are now {0, 0, 1} while the window still records. The release must take the states
  // from the window's mode, not from the button it ends on.
  ItemListSetState(group, 2, 1);
  group.ItemReleased(2, 0, 0);
  EXPECT_EQ(WalkRecordMode(*walk), kWalkRecording);
  EXPECT_EQ(States(group), (std::vector<std::int16_t>{1, 0, 0}));

  group.ItemChosen(1, 0);
  EXPECT_EQ(WalkRecordMode(*walk), kWalkStopped);
  EXPECT_EQ(document->walkObserver->recording, 0);
  EXPECT_EQ(States(group), (std::vector<std::int16_t>{0, 1, 0}));
  document.reset();
  SetWalkWindowMaker(nullptr);
}

TEST_F(PalettePaneTest, ShowingAModeDrawsTheButtonsThatChanged) {
  auto* group = new ToolButtonGroup();
  ButtonGroupInit(*group);
  InitWalkRecordButtons(*group);
  Window* window = MakeWindow(kDocumentWindowStyle, {20, 20, 320, 220});
  auto* pane = new PopUpItemList();
  pane->Init(0);
  ItemPaneSetExtraHeight(*pane, 6);
  ItemListSetOwner(*pane, group);
  AddPane(*window, pane);
  // Lets the window paint before the first reading; the raised colour has to come from a drawn
  // button.
  w16::testing::Pump();
  ScreenRect stop{};
  ItemListItemRect(*group, 1, &stop);
  // A point of the button's face that no glyph covers.
  const int x = stop.left + 2, y = stop.top + 2;
  const w16::COLORREF up = w16::testing::ReadWindow(pane->childWindow).RgbAt(x, y);
  // Mode 4 is Stop, the button at index 1 whose face is sampled. No Pump comes before the second
  // reading, so the call itself has to draw the change.
  ShowWalkRecordMode(*group, 4);
  const w16::COLORREF down = w16::testing::ReadWindow(pane->childWindow).RgbAt(x, y);
  EXPECT_EQ(up, w16::RGB(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(down, w16::RGB(0xB0, 0xB0, 0xB0));
  WindowDestroy(window);
}

}  // namespace
}  // namespace qc::testing
