// The View menu with Change View and New View, and the Window menu: their
// texts as the bar shows them, what each enables and checks by the kind of
// the document's active content, and the codes they post.
#include "editing/view_menus.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../documents/document_fixture.h"
#include "../framework/window_fixture.h"
#include "editing/drawing_view.h"
#include "editing/editor_document.h"
#include "model/undo/undo_group.h"
#include "w16test/running.h"
#include "w16test/session.h"

namespace qc {
namespace {

// A content of any kind; a View window's carries its view geometry.
class StandInContent : public WindowContent {
 public:
  explicit StandInContent(std::int16_t windowKind, std::int16_t viewType = 0) {
    kind = windowKind;
    geometry.viewType = viewType;
    block.viewGeometry = &geometry;
    context = &block;
  }
  // Members are destroyed before the base destructor runs, so the pointer is cleared first;
  // otherwise the base would see it pointing to a block that has ended.
  ~StandInContent() override { context = nullptr; }
  ViewGeometry geometry{};
  WindowContextBlock block{};
};

std::vector<std::string> Texts(const Menu& menu) {
  std::vector<std::string> texts;
  // Menu items count from 1, so item i lands at texts[i - 1]. A separator adds an empty string to
  // keep that relation.
  for (std::int16_t i = 1; i <= MenuItemCount(menu); ++i) {
    const MenuItem& item = *MenuItemAt(menu, i);
    texts.push_back(item.separator != 0 ? std::string() : MenuShortcutText(menu, item));
  }
  return texts;
}

// '1' enabled, '0' disabled, '-' a separator, for items first to last.
std::string Enabled(const Menu& menu, std::int16_t first, std::int16_t last) {
  std::string states;
  // Both ends are included. With first 1, character n - 1 of the result is item n.
  for (std::int16_t i = first; i <= last; ++i) {
    const MenuItem* item = MenuItemAt(menu, i);
    states += item->separator != 0 ? '-' : ((item->state & kMenuItemEnabled) != 0 ? '1' : '0');
  }
  return states;
}

class ViewMenusTest : public ::testing::Test {
 protected:
  ViewMenusTest() {
    SetViewMenuDocument(*view, document.get());
    SetWindowMenuDocument(*window, document.get());
  }
  ~ViewMenusTest() override {
    // The menus hold a pointer to the document, so they go before it, and the undo list is
    // released last.
    view.reset();
    window.reset();
    document.reset();
    ReleaseUndoList();
  }
  void Activate(WindowContent* content) { document->activeView = content; }

  // Declared first, so the session exists before the document and menus are built and ends after
  // them.
  w16::testing::Session session;
  test::DocumentPtr document = test::NewDocument();
  std::unique_ptr<ViewMenu> view{BuildViewMenu(nullptr)};
  std::unique_ptr<WindowMenu> window{BuildWindowMenu(nullptr)};
};

TEST_F(ViewMenusTest, TheItemsReadAsTheBarShowsThem) {
  ASSERT_NE(view, nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(MenuTitleText(*view), "&View");
  EXPECT_EQ(view->sortKey, kSortView);
  EXPECT_EQ(Texts(*view), (std::vector<std::string>{"&Change View", "&New View", "", "Set Home to E&ditor",
                                                     "Set Home to O&bserver", "", "Home &Editor", "Home &Observer",
                                                     "Cen&ter Observer", "", "&Reset Origin",
                                                     "&Level Observer\tCtrl+Y"}));
  // The item must open the very menu object that the View menu exposes, since later tests update
  // and command it through that member.
  ASSERT_EQ(MenuItemAt(*view, kViewItemChangeView)->submenu, view->changeViewMenu);
  ASSERT_EQ(MenuItemAt(*view, kViewItemNewView)->submenu, view->newViewMenu);
  EXPECT_EQ(Texts(*view->changeViewMenu),
            (std::vector<std::string>{"&Top\tCtrl+T", "Botto&m\tCtrl+Shift+T", "&Front\tCtrl+F", "&Back\tCtrl+Shift+F",
                                      "&Left\tCtrl+L", "&Right\tCtrl+R", "", "&Opposite\tCtrl+/"}));
  EXPECT_EQ(Texts(*view->newViewMenu), (std::vector<std::string>{"&Top", "Botto&m", "&Front", "&Back", "&Left",
                                                                  "&Right", "", "&Walk View"}));
  EXPECT_EQ(MenuTitleText(*window), "&Window");
  EXPECT_EQ(window->titleMnemonicLetter, 'W');
  EXPECT_EQ(window->sortKey, kSortWindowList);
  EXPECT_EQ(window->chainCode, kChainWindowList);
  EXPECT_EQ(Texts(*window), (std::vector<std::string>{"&Cascade", "&Tile", "&Arrange Icons", "",
                                                       "Too&ls Window\tCtrl+]", "&Depth Window\tCtrl+["}));
}

TEST_F(ViewMenusTest, TheViewMenuEnablesByTheActiveKind) {
  struct Case {
    std::int16_t kind;  // 0: no window active
    const char* enabled;  // items 1 to 12
  };
  // Items 3, 6 and 10 are separators. The walk view's "01-01-010-01" therefore enables item 2, New
  // View, and the observer's items 5, 8 and 12. New View is enabled in every row, Change View only
  // for the View window and the surface editor.
  const Case cases[] = {
      {kKindViewWindow, "11-11-111-11"},    {kKindSurfaceEditor, "11-00-000-10"}, {kKindTumbleEditor, "01-00-000-10"},
      {kKindWalkView, "01-01-010-01"},      {kKindModelDocument, "01-00-000-00"}, {kKindNoContent, "01-00-000-00"},
      {kKindLightingEditor, "01-00-000-00"}, {kKindLibraryWalkView, "01-00-000-00"}, {0, "01-00-000-00"},
  };
  for (const Case& c : cases) {
    StandInContent content(c.kind);
    Activate(c.kind != 0 ? &content : nullptr);
    // One menu serves all rows, and the first row enables every item, so the later rows also show
    // that an update turns items off again.
    view->UpdateMenu();
    EXPECT_EQ(Enabled(*view, 1, 12), c.enabled) << c.kind;
    // Without an active window the menu takes the model document's kind, which is why the last
    // row's states equal that kind's row.
    EXPECT_EQ(view->activeKind, c.kind != 0 ? c.kind : kKindModelDocument);
    Activate(nullptr);
  }
}

TEST_F(ViewMenusTest, ChangeViewChecksTheActiveViewWindowsTypeOnly) {
  ChangeViewMenu& change = *view->changeViewMenu;
  struct Case {
    std::int16_t kind, type;
    std::int16_t checked;  // 0: none
  };
  // Right (type 5) stands at item 6, Left (type 6) at item 5.
  const Case cases[] = {{kKindViewWindow, kViewTop, 1},   {kKindViewWindow, kViewBack, 4},
                        {kKindViewWindow, kViewLeft, 5},  {kKindViewWindow, kViewRight, 6},
                        {kKindSurfaceEditor, kViewTop, 0}, {kKindWalkView, kViewFront, 0}};
  // Checked by hand beforehand, so that an update clearing it in any row would show.
  MenuCheckItem(change, kChangeItemOpposite, true);
  for (const Case& c : cases) {
    StandInContent content(c.kind, c.type);
    Activate(&content);
    change.UpdateMenu();
    const bool viewWindow = c.kind == kKindViewWindow;
    // Item 7 is the separator and item 8, Opposite, stays enabled in each row, hence the fixed
    // "-1" after the six directions.
    EXPECT_EQ(Enabled(change, 1, 8), std::string(viewWindow ? "111111" : "000000") + "-1") << c.kind;
    for (std::int16_t item = 1; item <= 6; ++item)
      EXPECT_EQ(MenuIsItemChecked(change, item), item == c.checked) << c.kind << " " << c.type << " " << item;
    // Opposite also serves the surface editor: never touched.
    EXPECT_TRUE(MenuIsItemChecked(change, kChangeItemOpposite));
    Activate(nullptr);
  }
}

TEST_F(ViewMenusTest, TheWindowMenuEnablesByKindAndFullScreen) {
  StandInContent viewWindow(kKindViewWindow, kViewTop), walk(kKindWalkView);
  struct Case {
    WindowContent* active;
    std::uint8_t fullScreen;
    const char* enabled;  // items 5 and 6
  };
  // The last row repeats the first one's window with full screen on, so the flag alone accounts
  // for the change from "11" to "00".
  const Case cases[] = {{&viewWindow, 0, "11"}, {&walk, 0, "10"}, {nullptr, 0, "00"}, {&viewWindow, 1, "00"}};
  for (const Case& c : cases) {
    Activate(c.active);
    document->fullScreen = c.fullScreen;
    window->UpdateMenu();
    EXPECT_EQ(Enabled(*window, kWindowItemTools, kWindowItemDepth), c.enabled);
  }
  document->fullScreen = 0;
  Activate(nullptr);
}

class ViewMenuCodesTest : public testing::WindowTest {
 protected:
  // Members would otherwise be destroyed only after the base TearDown, so the menu and then the
  // document are released here while the test's windows are still up.
  void TearDown() override {
    view_.reset();
    document_.reset();
    ReleaseUndoList();
    WindowTest::TearDown();
  }
  std::vector<std::int32_t> Posted(Menu& menu, std::int16_t item, std::int32_t modifiers = 0) {
    // Codes from the previous case are dropped first. DoCommand posts, so the codes reach the
    // frame only during the Pump, and the returned copy survives the next clear.
    testing::FrameCodes().clear();
    menu.DoCommand(item, modifiers);
    w16::testing::Pump();
    return testing::FrameCodes();
  }
  test::DocumentPtr document_ = test::NewDocument();
  std::unique_ptr<ViewMenu> view_{BuildViewMenu(nullptr)};
};

TEST_F(ViewMenuCodesTest, TheViewItemsPostTheirCodesAndShiftTurnsTopAndFront) {
  SetViewMenuDocument(*view_, document_.get());
  using Codes = std::vector<std::int32_t>;
  struct Case {
    Menu* menu;
    std::int16_t item;
    std::int32_t modifiers;
    Codes codes;
  };
  ChangeViewMenu* change = view_->changeViewMenu;
  // An empty list means that nothing may be posted, as for the separators at items 3 and 7. Shift
  // turns Top into Bottom and Front into Back, but Left with Shift still posts Left.
  const Case cases[] = {
      {view_.get(), kViewItemHomeToEditor, 0, {kCommandHomeToEditor}},
      {view_.get(), kViewItemHomeToObserver, 0, {kCommandHomeToObserver}},
      {view_.get(), kViewItemHomeEditor, 0, {kCommandHomeEditor}},
      {view_.get(), kViewItemHomeObserver, 0, {kCommandHomeObserver}},
      {view_.get(), kViewItemCenterObserver, 0, {kCommandCenterObserver}},
      {view_.get(), kViewItemResetOrigin, 0, {kCommandResetOrigin}},
      {view_.get(), kViewItemLevelObserver, 0, {kCommandLevelObserver}},
      {view_.get(), 3, 0, {}},
      {change, kChangeItemTop, 0, {kCommandViewTop}},
      {change, kChangeItemTop, kFlagShift, {kCommandViewBottom}},
      {change, kChangeItemBottom, 0, {kCommandViewBottom}},
      {change, kChangeItemFront, 0, {kCommandViewFront}},
      {change, kChangeItemFront, kFlagShift, {kCommandViewBack}},
      {change, kChangeItemBack, 0, {kCommandViewBack}},
      {change, kChangeItemLeft, kFlagShift, {kCommandViewLeft}},
      {change, kChangeItemRight, 0, {kCommandViewRight}},
      {change, 7, 0, {}},
      {change, kChangeItemOpposite, 0, {kCommandViewOpposite}},
  };
  for (const Case& c : cases) EXPECT_EQ(Posted(*c.menu, c.item, c.modifiers), c.codes) << c.item;
}

}  // namespace
}  // namespace qc
