// A model document's walk window going full screen and back, with the Tools
// window that holds its palette panes, in the headless harness.
#include <gtest/gtest.h>

#include <vector>

#include "paned_walk_window.h"
#include "program_script.h"
#include "editing/editor_document.h"
#include "walk_window/walk_menu.h"
#include "walk_window/walk_navigation_pane.h"
#include "walk_window/walk_view_window.h"
#include "framework/offscreen.h"
#include "framework/screen_devices.h"
#include "model/records/preference_set.h"
#include "model/records/window_layout.h"
#include "model/undo/undo_group.h"
#include "w16test/input_script.h"
#include "w16test/running.h"
#include "w16test/session.h"

namespace qc {
namespace {

class FullScreenTest : public ::testing::Test {
 protected:
  // The paned walk window has two panes, which lets the tests check that both move and keep their
  // order. The maker must be set before the program runs.
  void SetUp() override { SetWalkWindowMaker(&MakePanedWalkWindow); }
  void TearDown() override {
    SetWalkWindowMaker(nullptr);
    ReleaseUndoList();
  }
};

EditorDocument* FrontContent() {
  ModelFileDocument* frame = FrontModel();
  return frame != nullptr ? dynamic_cast<EditorDocument*>(frame->content) : nullptr;
}

// Opens the window through the document and then looks it up by kind. The cast gives null for a
// walk window of another class, so this needs the maker set by the fixture.
PanedWalkWindow* OpenWalkWindow(EditorDocument& document) {
  document.OpenWindow(ScreenRect{30, 80, 330, 280}, 0, FixedOne, nullptr, kKindWalkView);
  return dynamic_cast<PanedWalkWindow*>(FindViewByKind(document, kKindWalkView));
}

ScreenRect OnScreen(const Window& window) {
  ScreenRect rect{};
  WindowContentRectOnScreen(window, &rect);
  return rect;
}

// An ordinary document window is a child of the frame's MDI client; the full-screen one is not.
// That is how the tests tell the two apart. A front model must be open.
bool IsChildOfFrame(const Window& window) {
  return w16::GetParent(window.handle) == FrontModel()->mdiClient;
}

// The walk window's content and panes stay the same objects throughout, while the window around
// them is replaced on each switch. So the window has to be asked for again after each change, and
// the earlier pointer is not used again.
TEST_F(FullScreenTest, AWalkWindowGoesFullScreenAndComesBackAsItWasWithItsPanes) {
  struct Case {
    bool maximised;
    bool toolsShown;
  };
  // One case starts maximised with Tools hidden, the other at normal size with Tools shown. Each
  // state must be found again on the way back, so neither result can come from a fixed default.
  for (const Case c : {Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(c.maximised);
    w16::testing::Session session;
    w16::testing::WhenIdle([c] {
      EditorDocument* document = FrontContent();
      ASSERT_NE(document, nullptr);
      PanedWalkWindow* walk = OpenWalkWindow(*document);
      ASSERT_NE(walk, nullptr);
      Window* child = walk->WindowForKind(kKindWalkView);
      ASSERT_NE(child, nullptr);
      EXPECT_TRUE(IsChildOfFrame(*child));
      Window* tools = document->WindowForKind(kKindFloatingPalette);
      ASSERT_NE(tools, nullptr);
      EXPECT_EQ(document->WindowForKind(kKindFloatingPalette), tools) << "one Tools window";
      // The layout reopened it; the case shows or hides it.
      if (c.toolsShown) WindowShow(*tools);
      else WindowHide(*tools);
      if (c.maximised) w16::SendMessage(child->handle, w16::WM_SYSCOMMAND, w16::SC_MAXIMIZE, 0);
      EXPECT_EQ(w16::IsZoomed(child->handle) != 0, c.maximised);
      // Taken after the maximising, so it holds the place to come back to in either case.
      const ScreenRect before = OnScreen(*child);

      EXPECT_EQ(document->SetFullScreen(*walk, 1), 1);
      Window* popUp = walk->WindowForKind(kKindWalkView);
      ASSERT_NE(popUp, nullptr);
      EXPECT_FALSE(IsChildOfFrame(*popUp));
      const ScreenRect screen = FindLargestDevice()->bounds;
      // Each edge is the screen's less one: bounds of {0, 0, 640, 480} would give {-1, -1, 639,
      // 479}. The casts are needed because the subtraction yields int, which may not be narrowed
      // inside braces.
      EXPECT_EQ(OnScreen(*popUp), (ScreenRect{static_cast<std::int16_t>(screen.left - 1),
                                              static_cast<std::int16_t>(screen.top - 1),
                                              static_cast<std::int16_t>(screen.right - 1),
                                              static_cast<std::int16_t>(screen.bottom - 1)}));
      EXPECT_EQ(w16::GetActiveWindow(), popUp->handle);
      EXPECT_TRUE(WindowIsVisible(*popUp));
      ASSERT_EQ(WindowPaneCount(*popUp), 2);
      // The same pane pointers in the same order: the panes were moved to the new window and not
      // made again.
      EXPECT_EQ(WindowPaneAt(*popUp, 0), walk->panes[0]);
      EXPECT_EQ(WindowPaneAt(*popUp, 1), walk->panes[1]);
      char caption[256] = {};
      WindowText(*popUp, caption);
      EXPECT_STREQ(caption, "Walk View");
      EXPECT_FALSE(WindowIsVisible(*tools));
      EXPECT_EQ(FrontModel()->frontWindowKind, kKindWalkView);
      // SetFullScreen returns the state the window is in afterwards. Asking for the state it
      // already has changes nothing, and the pop-up stays the same window.
      EXPECT_EQ(document->SetFullScreen(*walk, 1), 1) << "already full screen";
      EXPECT_EQ(walk->WindowForKind(kKindWalkView), popUp);

      EXPECT_EQ(document->SetFullScreen(*walk, 0), 0);
      Window* back = walk->WindowForKind(kKindWalkView);
      ASSERT_NE(back, nullptr);
      EXPECT_TRUE(IsChildOfFrame(*back));
      EXPECT_EQ(w16::IsZoomed(back->handle) != 0, c.maximised);
      EXPECT_EQ(OnScreen(*back), before);
      ASSERT_EQ(WindowPaneCount(*back), 2);
      EXPECT_EQ(WindowPaneAt(*back, 0), walk->panes[0]);
      EXPECT_EQ(WindowPaneAt(*back, 1), walk->panes[1]);
      // Tools was hidden during full screen in both cases; it comes back only where it had been
      // visible before.
      EXPECT_EQ(WindowIsVisible(*tools), c.toolsShown);
      EXPECT_EQ(FrontModel()->frontWindowKind, kKindWalkView);
      ASSERT_EQ(WindowPaneCount(*tools), 1) << "the palette pane stayed where it was";
      // Once more, and the program ends while the walk window is full screen.
      EXPECT_EQ(document->SetFullScreen(*walk, 1), 1);
    });
    w16::testing::QuitRequest();
    EXPECT_EQ(w16::testing::RunProgram(), 0);
  }
}

TEST_F(FullScreenTest, TheFloatingWindowsComeBackAsTheyWereAndTheLayoutKeepsThem) {
  w16::testing::Session session;
  w16::testing::WhenIdle([] {
    EditorDocument* document = FrontContent();
    ASSERT_NE(document, nullptr);
    PanedWalkWindow* walk = OpenWalkWindow(*document);
    ASSERT_NE(walk, nullptr);
    // One floating window is hidden and the other shown, so that coming back cannot pass by simply
    // showing both or neither.
    document->ToggleDocumentWindow(kKindToolsWindow, kToggleHide);
    document->ToggleDocumentWindow(kKindDepthWindow, kToggleShow);
    ASSERT_EQ(document->VisiblePalettes(), kPaletteDepthShown);
    ASSERT_EQ(document->SetFullScreen(*walk, 1), 1);
    EXPECT_EQ(document->VisiblePalettes(), 0);
    // Stored while full screen: the Depth window as it was before.
    document->StoreLayout(document->preferences);
    std::vector<std::int16_t> numbers;
    for (const auto& entry : document->preferences->windowLayout->entries) numbers.push_back(entry->number);
    EXPECT_EQ(numbers, (std::vector<std::int16_t>{kLayoutDepth, kLayoutFrame, kLayoutWalk}));
    ASSERT_EQ(document->SetFullScreen(*walk, 0), 0);
    EXPECT_EQ(document->VisiblePalettes(), kPaletteDepthShown);
  });
  w16::testing::QuitRequest();
  EXPECT_EQ(w16::testing::RunProgram(), 0);
}

TEST_F(FullScreenTest, ThePalettePanesStayTheDocumentsWhenTheirWindowsGo) {
  w16::testing::Session session;
  w16::testing::WhenIdle([] {
    EditorDocument* document = FrontContent();
    ASSERT_NE(document, nullptr);
    PanedWalkWindow* walk = OpenWalkWindow(*document);
    ASSERT_NE(walk, nullptr);
    Window* tools = document->FloatingPaletteWindow(kKindToolsWindow);
    ASSERT_NE(tools, nullptr);
    ASSERT_EQ(WindowPaneCount(*tools), 1);
    Pane* palettePane = WindowPaneAt(*tools, 0);
    // Asking for the pane again gives the one already in the Tools window. The document makes it
    // once and keeps it, so the windows only borrow it.
    EXPECT_EQ(document->CreatePane(walk, kPalettePaneKind), palettePane) << "kept by the document";
    WindowShow(*tools);
    // The end of the last window puts the Tools window away, empty, so that
    // the next walk window puts the same pane in once.
    WindowDestroy(walk->WindowForKind(kKindWalkView));
    EXPECT_EQ(FindViewByKind(*document, kKindWalkView), nullptr);
    EXPECT_EQ(WindowPaneCount(*tools), 0);
    EXPECT_FALSE(WindowIsVisible(*tools));
    walk = OpenWalkWindow(*document);
    ASSERT_NE(walk, nullptr);
    // Exactly one pane: had the pane stayed in the hidden Tools window, putting it in again would
    // make two.
    ASSERT_EQ(WindowPaneCount(*tools), 1);
    EXPECT_EQ(WindowPaneAt(*tools, 0), palettePane);
    // A revert replaces the content and destroys the frame's windows first.
    MakeModelContent(*FrontModel());
    // The content was replaced, so the document, walk and tools pointers from before are stale.
    // The document is fetched anew and the others are reached through it.
    document = FrontContent();
    ASSERT_NE(document, nullptr);
    walk = OpenWalkWindow(*document);
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(WindowPaneCount(*document->FloatingPaletteWindow(kKindToolsWindow)), 1);
  });
  // Closing the frame with the pane in the Tools window frees it once.
  w16::testing::QuitRequest();
  EXPECT_EQ(w16::testing::RunProgram(), 0);
}

// Walk > Full Screen, then Esc.
TEST(WalkFullScreenTest, EscGivesTheProgramsWalkWindowBackMaximisedWithItsPane) {
  // These tests use no fixture, so they set the maker themselves and clear it at the end. The
  // inner block ends the Session before the maker is cleared and the undo list released.
  SetWalkWindowMaker(&MakeWalkViewWindow);
  {
    w16::testing::Session session;
    w16::testing::WhenIdle([] {
      EditorDocument* document = FrontContent();
      ASSERT_NE(document, nullptr);
      auto* walk = dynamic_cast<WalkViewWindow*>(FindViewByKind(*document, kKindWalkView));
      ASSERT_NE(walk, nullptr);
      Window* child = walk->WindowForKind(kKindWalkView);
      ASSERT_NE(child, nullptr);
      w16::SendMessage(child->handle, w16::WM_SYSCOMMAND, w16::SC_MAXIMIZE, 0);
      ASSERT_NE(walk->walkPane->walkMenu, nullptr);
      // The switch goes through the menu command, the way a user's choice does, and has taken
      // effect when the call returns.
      WalkMenuCommand(*walk->walkPane->walkMenu, kWalkItemFullScreen, 0);
      Window* popUp = walk->WindowForKind(kKindWalkView);
      ASSERT_NE(popUp, nullptr);
      EXPECT_FALSE(IsChildOfFrame(*popUp));
      ASSERT_EQ(WindowPaneCount(*popUp), 1);
      EXPECT_EQ(WindowPaneAt(*popUp, 0), walk->walkPane);
      EXPECT_EQ(walk->walkPane->fullScreen, 1);
      // The keys are only queued here. They are handled after this step returns, which is why the
      // way back is checked in a second idle step.
      w16::testing::KeyDown(w16::VK_ESCAPE);
      w16::testing::KeyUp(w16::VK_ESCAPE);
      w16::testing::WhenIdle([walk] {
        Window* back = walk->WindowForKind(kKindWalkView);
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(IsChildOfFrame(*back));
        EXPECT_NE(w16::IsZoomed(back->handle), 0);
        ASSERT_EQ(WindowPaneCount(*back), 1);
        EXPECT_EQ(WindowPaneAt(*back, 0), walk->walkPane);
        EXPECT_EQ(walk->walkPane->fullScreen, 0);
        // Quitting is asked for only after Esc has been handled, so the program cannot end before
        // the window is back.
        w16::testing::QuitRequest();
      });
    });
    EXPECT_EQ(w16::testing::RunProgram(), 0);
  }
  SetWalkWindowMaker(nullptr);
  ReleaseUndoList();
}

// Switched without the menu, the menu's check follows and one Esc leaves.
TEST(WalkFullScreenTest, TheMenusCheckFollowsAWindowSwitchedWithoutIt) {
  SetWalkWindowMaker(&MakeWalkViewWindow);
  {
    w16::testing::Session session;
    w16::testing::WhenIdle([] {
      EditorDocument* document = FrontContent();
      ASSERT_NE(document, nullptr);
      auto* walk = dynamic_cast<WalkViewWindow*>(FindViewByKind(*document, kKindWalkView));
      ASSERT_NE(walk, nullptr);
      // The menu belongs to the walk pane, which moves between the windows, so this pointer can be
      // used before and after the switch.
      WalkMenu* menu = walk->walkPane->walkMenu;
      ASSERT_NE(menu, nullptr);
      // Called directly, past the menu command. The check must still be set: if the menu missed
      // the switch, it would show the window as not full screen.
      SetWalkFullScreen(*walk, 1);
      EXPECT_FALSE(IsChildOfFrame(*walk->WindowForKind(kKindWalkView)));
      EXPECT_TRUE(MenuIsItemChecked(*menu, kWalkItemFullScreen));
      w16::testing::KeyDown(w16::VK_ESCAPE);
      w16::testing::KeyUp(w16::VK_ESCAPE);
      w16::testing::WhenIdle([walk, menu] {
        Window* back = walk->WindowForKind(kKindWalkView);
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(IsChildOfFrame(*back));
        // The check is cleared by Esc as well, so the menu and the window agree in both
        // directions.
        EXPECT_FALSE(MenuIsItemChecked(*menu, kWalkItemFullScreen));
        w16::testing::QuitRequest();
      });
    });
    EXPECT_EQ(w16::testing::RunProgram(), 0);
  }
  SetWalkWindowMaker(nullptr);
  ReleaseUndoList();
}

}  // namespace
}  // namespace qc
