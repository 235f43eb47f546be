/*
 * Runs the Walk menu without a menu bar: commands go straight to WalkMenuCommand, and
 * MenuUpdateAll brings the marks in line with the state. That state lies in the walk window's
 * navigation and rendering preferences, its record mode, a program-wide flag for moving without
 * the button, and the menu's own full-screen state. The tests change one side and check the other,
 * along with the messages the window receives. The menu has to be given its window first; without
 * one, commands and updates leave the preferences alone.
 */
#include "walk_window/walk_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/menu.h"
#include "walk_pane_fixture.h"

namespace qc::test {
namespace {

// Adds a menu to the walk pane set-up and links it to the noting walk window that the base class
// makes, so the base SetUp runs first. TearDown deletes the menu while that window still exists,
// and clears the move-without-button flag, which belongs to no object and would carry over into
// the next test.
class WalkMenuTest : public WalkPaneTest {
 protected:
  void SetUp() override {
    WalkPaneTest::SetUp();
    menu = BuildWalkMenu();
    ASSERT_NE(menu, nullptr);
    SetWalkMenuWindow(*menu, walkWindow.get());
  }
  void TearDown() override {
    delete menu;
    SetMoveWithoutButton(false);
    WalkPaneTest::TearDown();
  }
  // Menu items count from 1 and the vector from 0, so the mark of item 5 is found at checks[4].
  std::vector<bool> Checks() const {
    std::vector<bool> checks;
    for (std::int16_t i = 1; i <= MenuItemCount(*menu); ++i) checks.push_back(MenuIsItemChecked(*menu, i));
    return checks;
  }
  bool Enabled(std::int16_t item) const { return (MenuItemAt(*menu, item)->state & kMenuItemEnabled) != 0; }

  WalkMenu* menu = nullptr;
};

TEST_F(WalkMenuTest, ItemsAsShown) {
  // Positions 4, 8 and 12 are the separators. They take item numbers too, which is why Record is
  // item 9 and Full Screen item 14.
  const std::vector<std::string> shown{"&Button Down", "&Cross Hair", "&Velocity Grid", "",         "&Normal",
                                       "&Faster",      "Fas&test",    "",               "&Record",  "&Play",
                                       "&Stop",        "",            "&Aspect Ratio",  "F&ull Screen"};
  ASSERT_EQ(MenuItemCount(*menu), static_cast<std::int16_t>(shown.size()));
  for (std::int16_t i = 1; i <= MenuItemCount(*menu); ++i) {
    const MenuItem& item = *MenuItemAt(*menu, i);
    EXPECT_EQ(item.separator != 0, shown[i - 1].empty()) << i;
    if (item.separator == 0) {
      EXPECT_EQ(MenuShortcutText(*menu, item), shown[i - 1]) << i;
    }
  }
  EXPECT_EQ(MenuTitleText(*menu), "&Walk");
  EXPECT_EQ(menu->sortKey, 3);
}

TEST_F(WalkMenuTest, UpdateChecksFromTheRecordsAndTheRecordMode) {
  struct Row {
    std::uint32_t navigation;
    std::int16_t aspectShown;
    std::int32_t drawing, openings;
    std::int16_t mode;
    std::vector<std::int16_t> checked;
  };
  // In the first row the two navigation bits give items 1 and 3, drawing 3 with openings 7 gives
  // Normal (5), the stopped mode gives Stop (11) and the aspect frame gives 13. Drawing 2 is
  // Fastest (7) whatever the openings: the third row has 7 there, though the command itself stores
  // 0. The collisions bit of the last row has no item.
  const Row rows[] = {
      {kNavButtonDown | kNavVelocityGrid, 1, 3, 7, kWalkStopped, {1, 3, 5, 11, 13}},
      {kNavCrossHair, 0, 3, 4, kWalkRecording, {2, 6, 9}},
      {0, 0, 2, 7, kWalkPlaying, {7, 10}},
      {kNavCollisions, 0, 1, 7, kWalkStopped, {11}},  // fill alone is no speed of the menu
  };
  for (const Row& row : rows) {
    Navigation().flags = row.navigation;
    Navigation().aspectFrameShown = row.aspectShown;
    Rendering().drawing = row.drawing;
    Rendering().openings = row.openings;
    walkWindow->recordMode = row.mode;
    MenuUpdateAll(*menu);
    std::vector<bool> expected(14, false);
    for (const std::int16_t item : row.checked) expected[item - 1] = true;
    EXPECT_EQ(Checks(), expected) << row.navigation << " " << row.drawing << " " << row.mode;
    for (std::int16_t item = kWalkItemRecord; item <= kWalkItemStop; ++item) EXPECT_TRUE(Enabled(item));
  }
}

// A library's walk window records nothing: its record items are grey.
TEST_F(WalkMenuTest, ALibrarysWalkWindowDisablesRecording) {
  WindowContentSetKind(*walkWindow, kKindLibraryWalkView);
  // The mode says recording, so a mark on Record would appear if the window's kind were not looked
  // at first.
  walkWindow->recordMode = kWalkRecording;
  MenuUpdateAll(*menu);
  for (std::int16_t item = kWalkItemRecord; item <= kWalkItemStop; ++item) {
    EXPECT_FALSE(Enabled(item)) << item;
    EXPECT_FALSE(MenuIsItemChecked(*menu, item)) << item;
  }
  EXPECT_TRUE(Enabled(kWalkItemButtonDown));
}

TEST_F(WalkMenuTest, TheAidsToggleTheirBitsAndButtonDownTheProgramFlag) {
  // The program flag is the reverse of the bit: clearing Button Down makes MoveWithoutButton true,
  // and setting it makes it false again. This item sends the window no message.
  Navigation().flags = kNavButtonDown;
  WalkMenuCommand(*menu, kWalkItemButtonDown, 0);
  EXPECT_EQ(Navigation().flags, 0u);
  EXPECT_FALSE(MenuIsItemChecked(*menu, kWalkItemButtonDown));
  EXPECT_TRUE(MoveWithoutButton());
  EXPECT_TRUE(walkWindow->messages.empty());
  WalkMenuCommand(*menu, kWalkItemButtonDown, 0);
  EXPECT_EQ(Navigation().flags, kNavButtonDown);
  EXPECT_FALSE(MoveWithoutButton());

  WalkMenuCommand(*menu, kWalkItemCrossHair, 0);
  WalkMenuCommand(*menu, kWalkItemVelocityGrid, 0);
  EXPECT_EQ(Navigation().flags, kNavButtonDown | kNavCrossHair | kNavVelocityGrid);
  EXPECT_TRUE(MenuIsItemChecked(*menu, kWalkItemCrossHair));
  WalkMenuCommand(*menu, kWalkItemCrossHair, 0);
  EXPECT_EQ(Navigation().flags, kNavButtonDown | kNavVelocityGrid);
  EXPECT_FALSE(MenuIsItemChecked(*menu, kWalkItemCrossHair));
  // One message for each of the three commands on the cross hair and the grid, whether they switch
  // on or off.
  const std::vector<WalkMessage> told(3, WalkMessage{5, 1014});
  EXPECT_EQ(walkWindow->messages, told);
}

TEST_F(WalkMenuTest, TheSpeedsSetDrawingAndOpenings) {
  struct Row {
    std::int16_t item;
    std::int32_t drawing, openings;
  };
  for (const Row row : {Row{kWalkItemFastest, 2, 0}, Row{kWalkItemFaster, 3, 4}, Row{kWalkItemNormal, 3, 7}}) {
    walkWindow->messages.clear();
    WalkMenuCommand(*menu, row.item, 0);
    EXPECT_EQ(Rendering().drawing, row.drawing) << row.item;
    EXPECT_EQ(Rendering().openings, row.openings) << row.item;
    // The marks are read with no MenuUpdateAll in between, so the command itself must move the
    // mark and take it off the other two speeds.
    for (std::int16_t item = kWalkItemNormal; item <= kWalkItemFastest; ++item)
      EXPECT_EQ(MenuIsItemChecked(*menu, item), item == row.item) << row.item;
    EXPECT_EQ(walkWindow->messages, (std::vector<WalkMessage>{{5, 1014}})) << row.item;
  }
}

TEST_F(WalkMenuTest, RecordStopAspectAndFullScreen) {
  WalkMenuCommand(*menu, kWalkItemRecord, 0);
  EXPECT_EQ(WalkRecordMode(*walkWindow), kWalkRecording);
  WalkMenuCommand(*menu, kWalkItemStop, 0);
  EXPECT_EQ(WalkRecordMode(*walkWindow), kWalkStopped);

  Navigation().aspectFrameShown = 0;
  WalkMenuCommand(*menu, kWalkItemAspectRatio, 0);
  EXPECT_EQ(Navigation().aspectFrameShown, 1);
  WalkMenuCommand(*menu, kWalkItemAspectRatio, 0);
  EXPECT_EQ(Navigation().aspectFrameShown, 0);
  // Both toggles of the aspect ratio, on and off, apply the preferences with force 1; Record and
  // Stop before them applied nothing.
  EXPECT_EQ(walkWindow->applied, (std::vector<std::int16_t>{1, 1}));

  // Full screen is kept in the menu itself and not in the preferences.
  WalkMenuCommand(*menu, kWalkItemFullScreen, 0);
  EXPECT_EQ(menu->fullScreenState, 1);
  EXPECT_TRUE(MenuIsItemChecked(*menu, kWalkItemFullScreen));
  MenuUpdateAll(*menu);  // the update leaves it alone
  EXPECT_TRUE(MenuIsItemChecked(*menu, kWalkItemFullScreen));
  WalkMenuCommand(*menu, kWalkItemFullScreen, 0);
  EXPECT_EQ(menu->fullScreenState, 0);
  EXPECT_FALSE(MenuIsItemChecked(*menu, kWalkItemFullScreen));
}

TEST_F(WalkMenuTest, WithoutAWindowNothingHappens) {
  // Just the menu's link is cut. The window and its preferences live on in the fixture, so they
  // can still be read to see that nothing changed.
  SetWalkMenuWindow(*menu, nullptr);
  const std::uint32_t flags = Navigation().flags;
  // Runs over all 14 numbers, the separators 4, 8 and 12 included.
  for (std::int16_t item = 1; item <= 14; ++item) WalkMenuCommand(*menu, item, 0);
  MenuUpdateAll(*menu);
  EXPECT_EQ(Navigation().flags, flags);
  EXPECT_EQ(menu->fullScreenState, 0);
  for (std::int16_t item = kWalkItemRecord; item <= kWalkItemStop; ++item) EXPECT_FALSE(Enabled(item));
}

}  // namespace
}  // namespace qc::test
