// The walk pane and its menu in a walk window its document opened: the
// menu works on the document's records and reaches the pane and the
// observer, and a step moves the document's observer and marks the model
// modified.
#include <gtest/gtest.h>

#include "../documents/document_fixture.h"
#include "walk_window/walk_menu.h"
#include "walk_window/walk_navigation_pane.h"
#include "walk_window/walk_view_window.h"
#include "model/records/preference_set.h"
#include "render/path_observer.h"
#include "w16test/input_script.h"
#include "w16test/session.h"
#include "w16test/sound.h"

namespace qc {
namespace {

// Opens a walk window through a document, drives its pane and menu directly, and reads the results
// back from the pane, the observer and the document's modified mark. SetUp installs the window
// maker before it opens the window, since the window is made through it, and a failed assertion
// there keeps the test body from running. The helpers reach the document's own records and
// observer, so a test changes the same data the menu works on. TearDown drops the document first
// and then resets the settings that would outlive it.
class WalkPaneInWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetWalkWindowMaker(&MakeWalkViewWindow);
    document_ = test::NewDocument();
    document_->OpenWindow(ScreenRect{0, 0, 640, 300}, 0, FixedOne, nullptr, kKindWalkView);
    walk_ = dynamic_cast<WalkViewWindow*>(FindViewByKind(*document_, kKindWalkView));
    ASSERT_NE(walk_, nullptr);
    ASSERT_NE(walk_->walkPane, nullptr);
    pane_ = walk_->walkPane;
    ASSERT_NE(pane_->walkMenu, nullptr);
  }
  void TearDown() override {
    document_.reset();
    SetWalkWindowMaker(nullptr);
    // Choosing Button Down in the first test turns this setting on, and it belongs to no pane or
    // document; left on, it would carry over into later tests.
    SetMoveWithoutButton(false);
  }

  void Choose(std::int16_t item) { WalkMenuCommand(*pane_->walkMenu, item, 0); }
  PathObserver& Observer() { return *document_->walkObserver; }
  NavigationPrefs& Navigation() { return *document_->preferences->navigation; }
  RenderPrefs& Rendering() { return *document_->preferences->rendering; }

  w16::testing::Session session_;
  test::DocumentPtr document_;
  WalkViewWindow* walk_ = nullptr;
  WalkNavigationPane* pane_ = nullptr;
};

TEST_F(WalkPaneInWindowTest, TheMenuSwitchesThePanesAidsAndTheObserversDrawing) {
  // Starting from the button-down aid alone lets the whole option word be compared after each
  // choice: the first adds the grid, the second takes button-down away and leaves the grid.
  Navigation().flags = kNavButtonDown;
  ApplyRenderPrefsToWalkView(*walk_);
  Choose(kWalkItemVelocityGrid);
  EXPECT_EQ(WalkPaneOption(*pane_, 0xFFFF), kWalkButtonDown | kWalkVelocityGrid);
  Choose(kWalkItemButtonDown);
  EXPECT_EQ(WalkPaneOption(*pane_, 0xFFFF), kWalkVelocityGrid);
  EXPECT_TRUE(MoveWithoutButton());
  EXPECT_EQ(pane_->WantsContinuousTracking(), 1);

  Choose(kWalkItemFaster);
  EXPECT_EQ(GetObserverOptions(Observer(), kOptionSeeIn | kOptionSeeOut | kOptionSeeThrough | kOptionFill),
            kOptionSeeThrough | kOptionFill);
  Choose(kWalkItemFastest);
  EXPECT_EQ(GetObserverOptions(Observer(), kOptionSeeIn | kOptionSeeOut | kOptionSeeThrough | kOptionFill |
                                               kOptionFrame),
            kOptionFrame);
}

TEST_F(WalkPaneInWindowTest, RecordStopAndPlayFromTheMenu) {
  Choose(kWalkItemRecord);
  EXPECT_EQ(Observer().recording, 1);
  MenuUpdateAll(*pane_->walkMenu);
  EXPECT_TRUE(MenuIsItemChecked(*pane_->walkMenu, kWalkItemRecord));
  Choose(kWalkItemStop);
  EXPECT_EQ(Observer().recording, 0);
  // The beep count runs on through the session, so only the difference from this reading counts.
  const int beeps = w16::testing::Beeps();
  Choose(kWalkItemPlay);  // the path is empty
  EXPECT_EQ(w16::testing::Beeps(), beeps + 1);
  MenuUpdateAll(*pane_->walkMenu);
  EXPECT_TRUE(MenuIsItemChecked(*pane_->walkMenu, kWalkItemStop));
  EXPECT_FALSE(MenuIsItemChecked(*pane_->walkMenu, kWalkItemPlay));
}

TEST_F(WalkPaneInWindowTest, TheAspectItemFramesThePaneThroughTheWindow) {
  Navigation().aspectWidth = 133;
  Navigation().aspectHeight = 100;
  Navigation().aspectFrameShown = 0;
  Choose(kWalkItemAspectRatio);
  EXPECT_EQ(pane_->aspectWidth, 133);
  EXPECT_EQ(pane_->aspectHeight, 100);
  // The item is a toggle: the first choice gives the pane the record's 133:100, the second brings
  // the width back to 0, which means no frame.
  Choose(kWalkItemAspectRatio);
  EXPECT_EQ(pane_->aspectWidth, 0);
}

TEST_F(WalkPaneInWindowTest, AStepMovesTheDocumentsObserverAndMarksTheModelModified) {
  // The geometry is set by hand so that the step does not depend on the window's own layout; the
  // press at 129 lies 21 pixels above the centre at 150.
  pane_->content = {0, 0, 640, 300};
  pane_->centre = {320, 150};
  LayoutWalkPane(*pane_);
  SetWalkPaneOptions(*pane_, kWalkButtonDown);
  // Cleared after the layout and the options, so neither of them can account for the mark checked
  // at the end.
  document_->SetModified(0);
  const std::int16_t y = Observer().y;
  constexpr w16::DWORD kTenth = 100;
  pane_->MouseDown({320, 129}, kMouseButtonHeld);
  w16::testing::Advance(kTenth);
  StepWalkObserver(*pane_, {320, 129}, kMouseButtonHeld, true);  // one cell above: 4 forward a tenth
  EXPECT_EQ(Observer().y, y + 4);  // heading 0 looks along +y
  EXPECT_EQ(DocumentModified(*document_), 1);
}

}  // namespace
}  // namespace qc
