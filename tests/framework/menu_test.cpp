// Menus: the texts they show, shortcut matching, command ids across chains
// and the road from a command to a menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/document.h"
#include "framework/menu.h"
#include "framework/menu_bar.h"
#include "w16/menus.h"
#include "w16/user.h"
#include "w16test/session.h"

namespace qc {
namespace {

// Keeps the positions chosen, counted from 1 within this menu itself and not within a chain it may
// be part of, and how often it was asked to bring itself up to date.
class RecordingMenu : public Menu {
 public:
  using Menu::Menu;
  void DoCommand(std::int16_t item, std::int32_t) override { chosen.push_back(item); }
  void UpdateMenu() override { ++updates; }
  std::vector<int> chosen;
  int updates = 0;
};

// Builds a menu's pop-up for the test and takes it down again.
struct Built {
  // The numbers are reset first so that the menu built here gets number 1, which the ids expected
  // by the tests rely on. The menu is held by reference and taken down in the destructor, so it
  // has to outlive this object.
  explicit Built(Menu& m) : menu(m) {
    ResetMenuNumbers();
    popup = MenuBuild(menu);
  }
  ~Built() { MenuUnbuild(menu); }
  Menu& menu;
  w16::HMENU popup;
};

// Each menu number has a block of kMenuPositions ids. Position kMenuPositions of one menu would
// have the same id as position 0 of the next.
int CommandId(int number, int position) { return kFirstMenuCommand + number * kMenuPositions + position; }

// The mnemonic is the index of a letter counted from 0, so 3 in "Walk" marks the k, and -1 marks
// none. A letter with no modifier bits is shown with Ctrl, while the Del key is shown bare.
TEST(MenuTextTest, ItemsShowTheirMnemonicAndShortcut) {
  struct Case {
    const char* text;
    std::int16_t mnemonic;
    std::uint32_t shortcut;
    bool mnemonicsOn;
    const char* shown;
  };
  const Case cases[] = {
      {"Save", 0, 'S', true, "&Save\tCtrl+S"},
      {"Select All", 0, 'A' | kShortcutShiftBit, true, "&Select All\tCtrl+Shift+A"},
      {"Clear", 0, kShortcutDel, true, "&Clear\tDel"},
      {"Close", 0, 0x9400, true, "&Close\tAlt+F4"},
      {"Help", 0, 0x1100, true, "&Help\tF1"},
      {"Walk", 3, 0, true, "Wal&k"},
      {"Plain", -1, 0, true, "Plain"},
      {"Save", 0, 'S', false, "Save\tCtrl+S"},
      {"Odd", 9, 0, true, "Odd"},  // past the text: no "&"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    Menu menu("Menu", nullptr);
    menu.MenuAppendItem(c.text);
    MenuSetItemMnemonicPosition(menu, 1, c.mnemonic);
    MenuSetItemShortcut(menu, 1, c.shortcut);
    // Named for the title, but switching it off also removes the "&" from the items, as the second
    // "Save" case shows.
    MenuSetTitleMnemonicEnabled(menu, c.mnemonicsOn);
    EXPECT_EQ(MenuShortcutText(menu, *MenuItemAt(menu, 1)), c.shown);
  }
  Menu walk("Walk", nullptr);
  MenuSetTitleMnemonicPosition(walk, 3);
  EXPECT_EQ(MenuTitleText(walk), "Wal&k");
}

// A letter needs Ctrl held and Shift just as the item has it, and Alt rules it out. Del is found
// both with no modifiers and with Ctrl and Shift. Alt+F4 can be shown beside an item but is not
// matched here, neither by the virtual key nor by the item's own code.
TEST(MenuShortcutTest, KeysMatchOnlyEnabledItemsWithTheirExactModifiers) {
  w16::testing::Session session;
  RecordingMenu menu("Edit", nullptr);
  for (const char* text : {"Ctrl A", "Ctrl Shift A", "Clear", "Close", "Disabled"}) menu.MenuAppendItem(text);
  MenuSetItemShortcut(menu, 1, 'A');
  MenuSetItemShortcut(menu, 2, 'A' | kShortcutShiftBit);
  MenuSetItemShortcut(menu, 3, kShortcutDel);
  MenuSetItemShortcut(menu, 4, 0x9400);
  MenuSetItemShortcut(menu, 5, 'D');
  MenuEnableItem(menu, 5, false);
  Built built(menu);
  struct Case {
    std::uint16_t key, modifiers;
    int position;  // 0: no match
  };
  const std::uint16_t ctrl = kShortcutCtrlBit, shift = kShortcutShiftBit, alt = kShortcutAltBit;
  const Case cases[] = {
      {'A', ctrl, 1},           {'A', static_cast<std::uint16_t>(ctrl | shift), 2}, {'A', 0, 0},
      {'A', static_cast<std::uint16_t>(ctrl | alt), 0}, {kShortcutDel, 0, 3},
      {kShortcutDel, static_cast<std::uint16_t>(ctrl | shift), 3}, {w16::VK_F4, alt, 0},
      {0x9400, alt, 0},         {'D', ctrl, 0},
  };
  MenuList list;
  Menu* listed = &menu;
  ASSERT_GE(list.ArrayAppend(&listed), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.key) + " " + std::to_string(c.modifiers));
    EXPECT_EQ(FindMenuCommandForKey(list, c.key, c.modifiers), c.position ? CommandId(1, c.position) : 0);
  }
  // Searches that find nothing count as well, so the update must come before the matching and not
  // depend on it.
  EXPECT_EQ(menu.updates, static_cast<int>(std::size(cases))) << "each search brings the menu up to date first";
}

// The view menu has two items, so the window list's first item becomes position 3 of the same menu
// number. Choosing position 3 must reach the other menu as its own item 3 - 2 = 1.
TEST(MenuChainTest, AWindowListChainContinuesTheIdsAndTakesItsPositions) {
  w16::testing::Session session;
  Document document;
  RecordingMenu view("View", &document);
  view.MenuAppendItem("Top");
  view.MenuAppendItem("Front");
  MenuSetChainEnd(view, kChainWindowList);
  auto* list = new RecordingMenu("Window", &document);
  list->MenuAppendItem("First window");
  document.windowListMenu = list;
  MenuList bar;
  Menu* shown = &view;
  ASSERT_GE(bar.ArrayAppend(&shown), 0);
  // The dispatcher finds a menu by its number through this global list. The list is a local of the
  // test, so the global must be cleared again before the test returns.
  SetGlobalMenuList(&bar);
  {
    Built built(view);
    ASSERT_EQ(w16::GetMenuItemCount(built.popup), 3);
    EXPECT_EQ(w16::GetMenuItemID(built.popup, 1), static_cast<w16::UINT>(CommandId(1, 2)));
    EXPECT_EQ(w16::GetMenuItemID(built.popup, 2), static_cast<w16::UINT>(CommandId(1, 3)));
    EXPECT_TRUE(DispatchMenuCommand(&document, 1, 3, 0));
    EXPECT_TRUE(DispatchMenuCommand(&document, 1, 2, 0));
    EXPECT_FALSE(DispatchMenuCommand(&document, 7, 1, 0)) << "an unknown number goes to the default";
    EXPECT_FALSE(DispatchMenuCommand(&document, 1, 0, 0));
  }
  EXPECT_EQ(list->chosen, std::vector<int>{1});
  EXPECT_EQ(view.chosen, std::vector<int>{2});
  SetGlobalMenuList(nullptr);
}

// Position 4 does not exist in a menu of one item. With the chain marked as ended the command
// counts as handled though nothing is chosen; with no chain it is refused, so that the caller can
// try elsewhere.
TEST(MenuChainTest, PositionsBeyondAnEndedChainDoNothing) {
  RecordingMenu menu("File", nullptr);
  menu.MenuAppendItem("New");
  MenuSetChainEnd(menu, kChainEnd);
  EXPECT_TRUE(MenuChainCommand(nullptr, menu, 4, 0));
  EXPECT_TRUE(menu.chosen.empty());
  MenuSetChainEnd(menu, kChainNone);
  EXPECT_FALSE(MenuChainCommand(nullptr, menu, 4, 0)) << "a menu alone does not take what it lacks";
}

// The two chained menus have 80 items together and share one menu number. Items past the last
// position would get ids that belong to the next number, so the building stops there, partway
// through the chain.
TEST(MenuBuildTest, ItemsPastThePositionsAnIdHoldsAreNotBuilt) {
  w16::testing::Session session;
  Menu first("Windows", nullptr);
  Menu second("More", nullptr);
  for (int i = 0; i < 40; ++i) first.MenuAppendItem(("Window " + std::to_string(i)).c_str());
  for (int i = 0; i < 40; ++i) second.MenuAppendItem(("More " + std::to_string(i)).c_str());
  MenuSetNext(first, &second);
  Built built(first);
  ASSERT_EQ(w16::GetMenuItemCount(built.popup), kLastMenuPosition);
  EXPECT_EQ(w16::GetMenuItemID(built.popup, kLastMenuPosition - 1),
            static_cast<w16::UINT>(CommandId(1, kLastMenuPosition)));
}

// Changes made after building must show in the pop-up without building it again. The framework
// counts items from 1 and the system's by-position calls count from 0, so item 2 is looked up as
// 1.
TEST(MenuBuildTest, BuiltStatesFollowLaterChanges) {
  w16::testing::Session session;
  Menu menu("Edit", nullptr);
  menu.MenuAppendItem("Cut");
  menu.MenuAppendItem("Paste");
  MenuEnableItem(menu, 2, false);
  Built built(menu);
  EXPECT_NE(w16::GetMenuState(built.popup, 1, w16::MF_BYPOSITION) & w16::MF_DISABLED, 0u);
  MenuCheckItem(menu, 1, true);
  MenuSetItemText(menu, 1, "Cut All");
  EXPECT_NE(w16::GetMenuState(built.popup, 0, w16::MF_BYPOSITION) & w16::MF_CHECKED, 0u);
  char text[32] = {};
  w16::GetMenuString(built.popup, 0, text, sizeof text, w16::MF_BYPOSITION);
  // No mnemonic was set, so the first letter has it, and the new text gets its "&" as the old one
  // did.
  EXPECT_STREQ(text, "&Cut All");
  EXPECT_EQ(w16::GetMenuItemID(built.popup, 0), static_cast<w16::UINT>(CommandId(1, 1)));
}

}  // namespace
}  // namespace qc
