// Windows in scripted sessions: modal pop-ups disabling the rest, floating
// palettes, size limits, the application message, failed creations.
#include <gtest/gtest.h>

#include "w16test/input_script.h"
#include "w16test/running.h"
#include "w16test/windows.h"
#include "window_fixture.h"

namespace qc::testing {
namespace {

// The document window and the palette exist before the dialogs, so each dialog finds windows to
// disable. The two dialogs use MakeWindow's default close mode, kCloseDestroys, so CloseWindow
// ends them and their pointers must not be used afterwards; the palette and the document are
// destroyed by hand.
TEST_F(WindowTest, DialogsDisableTheRestAndANestedOneLeavesTheOuterModal) {
  Window* document = MakeWindow(kDocumentWindowStyle, {10, 10, 300, 200});
  Window* palette = MakeWindow(kPaletteStyle, {400, 40, 500, 140}, kCloseHides);
  RecordingPane* palettePane = AddRecordingPane(*palette, {0, 0, 100, 100});
  Window* outer = MakeWindow(kDialogStyle, {100, 100, 300, 250});
  w16::testing::Pump();
  EXPECT_FALSE(w16::IsWindowEnabled(frame_));
  EXPECT_FALSE(WindowIsEnabled(*palette));

  // The click is aimed at the pane inside the disabled palette. An empty list after pumping shows
  // that the press never reached the pane's MouseDown, which is a stronger check than the enabled
  // state alone.
  w16::testing::MoveTo(palettePane->childWindow, 20, 20);
  w16::testing::Click();
  w16::testing::Pump();
  EXPECT_TRUE(EventsOf(palettePane, kSlotMouseDown).empty());

  Window* inner = MakeWindow(kDialogStyle, {150, 150, 350, 300});
  // The outer dialog is itself disabled by the nested one, so modality stacks: closing the inner
  // dialog must undo one level, not release the frame and the palette as well.
  EXPECT_FALSE(WindowIsEnabled(*outer));
  CloseWindow(inner);
  // The outer dialog is usable again; what lies behind it is not.
  EXPECT_TRUE(WindowIsEnabled(*outer));
  EXPECT_FALSE(w16::IsWindowEnabled(frame_));
  EXPECT_FALSE(WindowIsEnabled(*palette));

  CloseWindow(outer);
  EXPECT_TRUE(w16::IsWindowEnabled(frame_));
  EXPECT_TRUE(WindowIsEnabled(*palette));
  WindowDestroy(palette);
  WindowDestroy(document);
}

TEST_F(WindowTest, APaletteHidesWhileTheProgramIsInactiveAndGivesActivationBack) {
  Window* palette = MakeWindow(kPaletteStyle, {400, 40, 500, 140}, kCloseHides);
  w16::testing::Pump();
  EXPECT_EQ(w16::GetActiveWindow(), frame_);  // showing it activated it, and it gave the activation back

  // Each change of the program's activation is followed by a pump, so that messages posted in
  // response are handled before visibility is read.
  w16::testing::Deactivate();
  w16::testing::Pump();
  EXPECT_FALSE(WindowIsVisible(*palette));
  w16::testing::Activate();
  w16::testing::Pump();
  EXPECT_TRUE(WindowIsVisible(*palette));

  // Activates the palette directly instead of by showing it; once the messages are pumped the
  // frame must again be the active window.
  w16::SetActiveWindow(palette->handle);
  w16::testing::Pump();
  EXPECT_EQ(w16::GetActiveWindow(), frame_);

  // Its close box hides it; the object and its window stay.
  w16::SendMessage(palette->handle, w16::WM_CLOSE, 0, 0);
  w16::testing::Pump();
  EXPECT_FALSE(WindowIsVisible(*palette));
  EXPECT_FALSE(w16::IsNull(palette->handle));
  // Closing has merely hidden the palette, so the test still owns it and has to destroy it.
  WindowDestroy(palette);
}

TEST_F(WindowTest, TheMinimumClientSizeHoldsAgainstADragAndAClampedMove) {
  // The client area starts at 300 by 200 (310 - 10, 210 - 10) with a minimum of 200 by 100, so
  // both ways of shrinking it below ask for less than is allowed.
  Window* window = MakeWindow(kDocumentWindowStyle, {10, 10, 310, 210}, kCloseDestroys, {200, 100});
  w16::testing::Pump();
  w16::RECT outer{};
  w16::GetWindowRect(window->handle, &outer);
  // Takes hold of the sizing border 2 pixels inside the bottom right corner and pulls it to 20
  // pixels from the top left one, far below the minimum in both directions.
  w16::testing::Drag({{outer.right - 2, outer.bottom - 2}, {outer.left + 20, outer.top + 20}});
  w16::testing::Pump();
  w16::RECT client{};
  w16::GetClientRect(window->handle, &client);
  // A client rectangle starts at 0, 0, so right and bottom are the width and the height.
  EXPECT_EQ(client.right, 200);
  EXPECT_EQ(client.bottom, 100);

  ScreenRect tiny{};
  WindowContentRectOnScreen(*window, &tiny);
  // Asks for 5 by 5 pixels at the present origin. The clamped move must keep left and top and grow
  // the size to 200 by 100, extending right and down.
  tiny.right = static_cast<std::int16_t>(tiny.left + 5);
  tiny.bottom = static_cast<std::int16_t>(tiny.top + 5);
  MoveWindowClamped(*window, tiny);
  ScreenRect after{};
  WindowContentRectOnScreen(*window, &after);
  EXPECT_EQ(after, (ScreenRect{tiny.left, tiny.top, static_cast<std::int16_t>(tiny.left + 200),
                               static_cast<std::int16_t>(tiny.top + 100)}));
  WindowDestroy(window);
}

// Goes from the outer rectangle inwards with WindowRemoveFrameRect and compares the result with
// the client area as placed on the screen. A wrong frame width or caption height for a style makes
// the two differ.
TEST_F(WindowTest, ClientAndWindowRectanglesAgreeWithThePlatformsFrames) {
  for (std::uint16_t style : {kDocumentWindowStyle, kPaletteStyle, kDialogStyle, kPopUpPaneStyle,
                              std::uint16_t{0x0000}, std::uint16_t{0x0010}, std::uint16_t{0x0400}}) {
    SCOPED_TRACE(style);
    Window* window = MakeWindow(style, {100, 100, 300, 200}, kCloseDestroys);
    ASSERT_FALSE(w16::IsNull(window->handle));
    w16::RECT outer{};
    w16::GetWindowRect(window->handle, &outer);
    ScreenRect rect{static_cast<std::int16_t>(outer.left), static_cast<std::int16_t>(outer.top),
                    static_cast<std::int16_t>(outer.right), static_cast<std::int16_t>(outer.bottom)};
    WindowRemoveFrameRect(*window, &rect);
    ScreenRect client{};
    WindowContentRectOnScreen(*window, &client);
    EXPECT_EQ(rect, client);
    // MakeWindow was given 100, 100, 300, 200 as the client area, so the content measures 200 by
    // 100 whatever frame the style adds around it.
    EXPECT_EQ(client.right - client.left, 200);
    EXPECT_EQ(client.bottom - client.top, 100);
    WindowDestroy(window);
  }
}

TEST_F(WindowTest, TheApplicationMessageClosesOnCode13AndOffersOtherCodesToThePanes) {
  Window* window = MakeWindow(kDocumentWindowStyle, {10, 10, 310, 210});
  RecordingPane* first = AddRecordingPane(*window, {0, 0, 100, 100});
  RecordingPane* second = AddRecordingPane(*window, {100, 0, 200, 100});
  // The first pane answers 0 and so lets the command pass on to the second, which answers 1; that
  // 1 becomes the result of the whole call.
  second->takesCommands = true;
  EXPECT_EQ(WindowHandleAppMessage(*window, kCodeWindowCommand, 0), 1);
  std::vector<PaneEvent> commands = EventsOf(first, kSlotCommand);
  ASSERT_EQ(commands.size(), 1u);
  // The panes receive a different code from the one sent to the window: kCodeWindowCommand arrives
  // as kCodePaneWindowCommand.
  EXPECT_EQ(commands[0].extra, kCodePaneWindowCommand);
  EXPECT_EQ(EventsOf(second, kSlotCommand).size(), 1u);

  // Copied beforehand, because closing destroys the window and its object can't be read
  // afterwards. GetClassName then returns 0 for a handle that no longer names a window.
  const w16::HWND handle = window->handle;
  EXPECT_EQ(WindowHandleAppMessage(*window, kCodeEndLoop, 0), 1);  // closes (close mode 2: destroyed)
  char name[33] = {};
  EXPECT_EQ(w16::GetClassName(handle, name, 33), 0);
}

TEST_F(WindowTest, FailedCreationsLeaveHandle0AndLaterCallsDoNothing) {
  // Makes the next creation of this class fail, which is the one behind the dialog below; the
  // frame already exists and is not affected.
  w16::testing::FailNthCreateWindow(kWindoidClass, 1);
  Window* palette = MakeWindow(kDialogStyle, {10, 10, 110, 110});
  EXPECT_TRUE(w16::IsNull(palette->handle));
  EXPECT_TRUE(w16::IsWindowEnabled(frame_));  // a dialog that is not there disables nothing
  // Without a parent window the pane gets no child window either, yet it is still attached to the
  // Window object, so the calls below meet null handles on both levels.
  RecordingPane* orphan = AddRecordingPane(*palette, {0, 0, 50, 50});
  EXPECT_TRUE(w16::IsNull(orphan->childWindow));
  WindowSetTitle(*palette, "Title");
  MoveWindowClamped(*palette, {0, 0, 100, 100});
  BringWindowToFront(*palette);
  PaneRedraw(*orphan, kDrawFirst);
  EXPECT_EQ(orphan->ScrollBy(5, 5), 3);
  EXPECT_FALSE(WindowIsVisible(*palette));
  EXPECT_TRUE(EventsOf(orphan, kSlotDraw).empty());
  // The object outlives the failed creation and still has to be destroyed, although its handle is
  // null.
  WindowDestroy(palette);

  Window* window = MakeWindow(kDocumentWindowStyle, {10, 10, 310, 210});
  // Now the window succeeds and its pane fails. The pane asks for a vertical bar, so reading the
  // scroll position has to cope with a bar that was never made, and gives 0.
  w16::testing::FailNthCreateWindow(kPaneClass, 1);
  RecordingPane* pane = AddRecordingPane(*window, {0, 0, 100, 100}, kPaneVerticalBar);
  EXPECT_TRUE(w16::IsNull(pane->childWindow));
  PaneRedraw(*pane, kDrawFirst);
  PaneMove(*pane, 0);
  EXPECT_EQ(PaneVScrollPos(*pane), 0);
  EXPECT_TRUE(EventsOf(pane, kSlotDraw).empty());
  WindowDestroy(window);
}

// Sets up the hovered pane, the back buffer's owner and the current pane one after another. The
// assertions matter: without them a null after Destroy could mean that the value had never been
// set.
TEST_F(WindowTest, ADestroyedPaneLeavesNoGlobalNamingIt) {
  Window* window = MakeWindow(kDocumentWindowStyle, {10, 10, 310, 210});
  RecordingPane* pane = AddRecordingPane(*window, {0, 0, 100, 100});
  w16::testing::MoveTo(pane->childWindow, 10, 10);
  w16::testing::Pump();
  ASSERT_EQ(HoverPane(), pane);
  pane->Lock();  // draws through the back buffer, which it now owns
  pane->Unlock();
  ASSERT_NE(BackBuffer(), nullptr);
  ASSERT_EQ(GetOwner(*BackBuffer()), pane);
  // Deliberately left without a matching end of drawing, so that the pane is still the current one
  // when it is destroyed.
  PaneBeginDraw(*pane);
  ASSERT_EQ(CurrentPane(), pane);

  pane->Destroy();
  EXPECT_EQ(CurrentPane(), nullptr);
  EXPECT_EQ(HoverPane(), nullptr);
  // The back buffer itself survives and merely loses its owner; TearDown destroys it later. The
  // pane has also left the window's list, so WindowDestroy won't meet it again.
  EXPECT_EQ(GetOwner(*BackBuffer()), nullptr);
  EXPECT_EQ(WindowPaneCount(*window), 0);
  WindowDestroy(window);
}

}  // namespace
}  // namespace qc::testing

namespace qc::testing {
namespace {

// The frame away from the screen's origin, so that a move relative to the
// wrong window shows.
class MovedFrameTest : public WindowTest {
 protected:
  // The base SetUp has to run first, since it creates the frame that is moved here.
  void SetUp() override {
    WindowTest::SetUp();
    w16::MoveWindow(frame_, 50, 40, 560, 420, w16::TRUE);
  }
};

// The wanted rectangle is in screen coordinates, while a document window is positioned relative to
// the MDI client; comparing on the screen covers that conversion too. At 200 by 100 it exceeds the
// 50 by 50 minimum, so clamping leaves the size alone.
TEST_F(MovedFrameTest, AClampedMovePlacesTheClientAreaWhereAsked) {
  for (std::uint16_t style : {kDocumentWindowStyle, kPaletteStyle, kDialogStyle}) {
    SCOPED_TRACE(style);
    Window* window = MakeWindow(style, {10, 10, 210, 110});
    const ScreenRect wanted{120, 130, 320, 230};
    MoveWindowClamped(*window, wanted);
    ScreenRect client{};
    WindowContentRectOnScreen(*window, &client);
    EXPECT_EQ(client, wanted);
    EXPECT_EQ(window->positioned, 1);
    WindowDestroy(window);
  }
}

TEST_F(WindowTest, FrozenFloatingWindowsStayWhereTheyAre) {
  Window* palette = MakeWindow(kPaletteStyle, {400, 40, 500, 140}, kCloseHides);
  w16::RECT before{};
  w16::GetWindowRect(palette->handle, &before);
  SetFloatingWindowsFrozen(true);
  // Calls the platform's MoveWindow directly, so the refusal has to come from the palette's own
  // message handling and not from MoveWindowClamped.
  w16::MoveWindow(palette->handle, 10, 10, 300, 300, w16::TRUE);
  w16::RECT frozen{};
  w16::GetWindowRect(palette->handle, &frozen);
  SetFloatingWindowsFrozen(false);
  EXPECT_EQ(frozen.left, before.left);
  EXPECT_EQ(frozen.right, before.right);
  // The same move succeeds once the freeze is lifted, which shows that the freeze had held the
  // window in place.
  w16::MoveWindow(palette->handle, 10, 10, 300, 300, w16::TRUE);
  w16::GetWindowRect(palette->handle, &frozen);
  EXPECT_EQ(frozen.left, 10);
  WindowDestroy(palette);
}

TEST_F(WindowTest, PanesFollowTheActivationOfTheirMdiChild) {
  Window* first = MakeWindow(kDocumentWindowStyle, {10, 10, 210, 110});
  RecordingPane* firstPane = AddRecordingPane(*first, {0, 0, 200, 100});
  // Window contents add their panes before they show the window.
  first->Hide();
  // MakeWindow shows the window before the pane is added, so it is hidden and shown again to let
  // the pane take part in the activation.
  first->Show();
  EXPECT_EQ(firstPane->active, 1);
  Window* second = MakeWindow(kDocumentWindowStyle, {50, 50, 250, 150});
  RecordingPane* secondPane = AddRecordingPane(*second, {0, 0, 200, 100});
  second->Hide();
  second->Show();
  EXPECT_EQ(ActiveDocumentWindow(), second);
  EXPECT_EQ(secondPane->active, 1);
  EXPECT_EQ(firstPane->active, 0);
  // A pane that loses activation also has its child window disabled, not just its active field
  // cleared.
  EXPECT_FALSE(w16::IsWindowEnabled(firstPane->childWindow));

  // No pump follows: the change of active document and of both panes must be complete when the
  // call returns.
  BringWindowToFront(*first);
  EXPECT_EQ(ActiveDocumentWindow(), first);
  EXPECT_EQ(firstPane->active, 1);
  EXPECT_EQ(secondPane->active, 0);
  WindowDestroy(second);
  WindowDestroy(first);
}

}  // namespace
}  // namespace qc::testing
