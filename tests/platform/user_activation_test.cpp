// Activation, focus, enabling, the program's own activation and the session end.
#include "user_test_util.h"

namespace w16::testutil {
namespace {

// Makes small window trees, changes activation, focus or enabling, and checks both the resulting
// state and the messages sent on the way. Tests that check messages set up first, narrow the log
// with LogOnly where needed, and call ClearLog just before the action, so that creation traffic
// does not count. Log gives the messages as text and Raw gives the same entries with their
// parameters, so an index into one fits the other. A handler set with SetHandler can react to a
// message and return nullopt to leave it to the normal processing.
class ActivationTest : public WindowTest {};

TEST_F(ActivationTest, ActivatingBAfterASendsTheWin16Sequence) {
  HWND a = Make("a", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 200, 200});
  HWND b = Make("b", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {50, 50, 250, 250});
  SetActiveWindow(a);
  ClearLog();
  // The return value is the window that was active before the call.
  EXPECT_EQ(SetActiveWindow(b), a);
  // The old window is told first, then the new one is brought forward and activated, and the focus
  // moves last.
  EXPECT_EQ(Log(), (Lines{"a NCACTIVATE", "a ACTIVATE", "b WINDOWPOSCHANGING", "b WINDOWPOSCHANGED",
                          "b NCACTIVATE", "b ACTIVATE", "a KILLFOCUS", "b SETFOCUS"}));
  const auto& raw = Raw();
  EXPECT_EQ(raw[0].wParam, FALSE);
  EXPECT_EQ(raw[1].wParam, WA_INACTIVE);
  // In Win16 the low word of WM_ACTIVATE's lParam holds the other window: the one gaining
  // activation here, the one losing it in entry 5.
  EXPECT_EQ(LOWORD(raw[1].lParam), HandleWord(b));
  EXPECT_EQ(raw[5].wParam, WA_ACTIVE);
  EXPECT_EQ(LOWORD(raw[5].lParam), HandleWord(a));
  EXPECT_EQ(raw[6].wParam, HandleWord(b)) << "KILLFOCUS names the window gaining the focus";
  EXPECT_EQ(raw[7].wParam, HandleWord(a)) << "SETFOCUS names the window losing it";
  EXPECT_EQ(GetActiveWindow(), b);
  EXPECT_EQ(GetFocus(), b);
}

TEST_F(ActivationTest, HidingOrDestroyingTheActiveWindowMovesActivation) {
  HWND frame = Make("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 300, 300});
  HWND other = Make("other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 300, 300});
  // Without WS_CHILD the window argument makes frame the owner of the dialog, not its parent.
  HWND dialog = Make("dialog", WS_VISIBLE, {0, 0, 100, 100}, frame, WS_EX_DLGMODALFRAME);
  EXPECT_EQ(GetActiveWindow(), dialog);
  ShowWindow(dialog, SW_HIDE);
  EXPECT_EQ(GetActiveWindow(), frame) << "the owner when it is visible and enabled";
  ShowWindow(dialog, SW_SHOW);
  // With its owner disabled, the dialog's destruction has to pass activation to another window,
  // although frame is still visible.
  EnableWindow(frame, FALSE);
  DestroyWindow(dialog);
  EXPECT_EQ(GetActiveWindow(), other) << "else the top-most visible, enabled window";
  ShowWindow(other, SW_HIDE);
  EXPECT_TRUE(IsNull(GetActiveWindow())) << "the only visible window left is disabled";
  EXPECT_TRUE(IsNull(GetFocus()));
}

TEST_F(ActivationTest, DestroyingAFrameDoesNotHandActivationToItsOwnedWindows) {
  HWND other = Make("other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 300, 300});
  HWND frame = Make("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 300, 300});
  Make("palette", WS_CAPTION | WS_VISIBLE | WS_POPUP, {0, 0, 50, 50}, frame);
  // Puts activation on the frame whatever creating the palette did, so that destroying the frame
  // has an active window to replace.
  SetActiveWindow(frame);
  LogOnly({WM_ACTIVATE});
  ClearLog();
  DestroyWindow(frame);
  EXPECT_EQ(GetActiveWindow(), other);
  // The palette goes away with its owner. Had it been activated on the way, extra lines would
  // stand between these two.
  EXPECT_EQ(Log(), (Lines{"frame ACTIVATE", "other ACTIVATE"}));
}

TEST_F(ActivationTest, FocusMovesWithItsMessages) {
  HWND a = Make("a", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 200, 200});
  HWND pane = Make("pane", WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}, a);
  HWND b = Make("b", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 200, 200});
  HWND item = Make("item", WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}, b);
  SetFocus(item);
  LogOnly({WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS});
  ClearLog();
  // Focusing a window of an inactive top-level window activates that first.
  EXPECT_EQ(SetFocus(pane), a);
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_EQ(Log(), (Lines{"b ACTIVATE", "a ACTIVATE", "item KILLFOCUS", "a SETFOCUS", "a KILLFOCUS", "pane SETFOCUS"}));
  EXPECT_EQ(SetFocus(HWND{}), pane);
  EXPECT_TRUE(IsNull(GetFocus()));
}

TEST_F(ActivationTest, EnableWindowAnswersThePreviousStateAndDropsTheFocus) {
  HWND frame = Make("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 200, 200});
  HWND pane = Make("pane", WS_CHILD | WS_VISIBLE, {0, 0, 100, 100}, frame);
  HWND item = Make("item", WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}, pane);
  SetFocus(item);
  LogOnly({WM_ENABLE, WM_KILLFOCUS});
  ClearLog();
  // The result is TRUE when the window was disabled before the call, so disabling an enabled
  // window gives FALSE.
  EXPECT_FALSE(EnableWindow(pane, FALSE));
  EXPECT_TRUE(EnableWindow(pane, FALSE)) << "already disabled: nothing sent";
  // The focus was on item, a child of the disabled pane. It is taken away before pane gets
  // WM_ENABLE.
  EXPECT_EQ(Log(), (Lines{"item KILLFOCUS", "pane ENABLE"}));
  EXPECT_TRUE(IsNull(GetFocus()));
  EXPECT_TRUE(IsNull(SetFocus(item))) << "no focus inside a disabled window";
  EXPECT_FALSE(IsWindowEnabled(pane));
  EXPECT_TRUE(IsWindowEnabled(item)) << "the window's own state";
  EXPECT_TRUE(EnableWindow(pane, TRUE));
  EXPECT_EQ(Raw().back().message, WM_ENABLE);
  EXPECT_EQ(Raw().back().wParam, TRUE);
}

TEST_F(ActivationTest, SetActiveWindowWorksOnADisabledWindow) {
  HWND frame = Make("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 200, 200});
  HWND dialog = Make("dialog", WS_VISIBLE, {0, 0, 100, 100}, frame, WS_EX_DLGMODALFRAME);
  EnableWindow(frame, FALSE);
  // Being disabled rules a window out when activation looks for a new home, as in the hiding test
  // above, but does not stop an explicit request.
  EXPECT_EQ(SetActiveWindow(frame), dialog);
  EXPECT_EQ(GetActiveWindow(), frame);
}

TEST_F(ActivationTest, TheProgramLosesAndRegainsActivation) {
  HWND frame = Make("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 200, 200});
  Make("palette", WS_CAPTION | WS_VISIBLE, {0, 0, 50, 50}, frame);
  SetActiveWindow(frame);
  HWND pane = Make("pane", WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}, frame);
  SetCapture(pane);
  // Key state changes when the message is taken from the queue, so Pump has to run before the
  // state can be checked.
  KeyDown(VK_SHIFT);
  Pump();
  ASSERT_LT(GetKeyState(VK_SHIFT), 0);
  LogOnly({WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_CANCELMODE, WM_SETFOCUS});
  ClearLog();
  detail::DeliverAppActivation(false);
  // The active window is deactivated first, then the top-level windows hear of it from the top
  // down, and the capture is cancelled last. WM_KILLFOCUS is not in the filter, so its absence
  // here says nothing.
  EXPECT_EQ(Log(), (Lines{"frame NCACTIVATE", "frame ACTIVATE", "palette ACTIVATEAPP", "frame ACTIVATEAPP",
                          "pane CANCELMODE"}));
  EXPECT_EQ(Raw()[1].lParam, 0) << "no other window of the program";
  EXPECT_TRUE(IsNull(GetActiveWindow()));
  EXPECT_TRUE(IsNull(GetCapture())) << "DefWindowProc releases the capture on WM_CANCELMODE";
  EXPECT_GE(GetKeyState(VK_SHIFT), 0) << "key state cleared";
  ClearLog();
  detail::DeliverAppActivation(true);
  // On return the order turns round: the top-level windows hear of it first, then the frame that
  // was active before gets activation and focus back.
  EXPECT_EQ(Log(), (Lines{"palette ACTIVATEAPP", "frame ACTIVATEAPP", "frame NCACTIVATE", "frame ACTIVATE",
                          "frame SETFOCUS"}));
  EXPECT_EQ(Raw()[0].wParam, TRUE);
  EXPECT_EQ(GetActiveWindow(), frame);
}

TEST_F(ActivationTest, FloatingWindowsHideWithTheProgramAndComeBackWithoutKeepingTheActivation) {
  HWND frame = Make("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 200, 200});
  HWND palette = Make("palette", WS_CAPTION | WS_VISIBLE, {0, 0, 50, 50}, frame);
  SetActiveWindow(frame);
  SetHandler([&](HWND h, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
    // wParam is zero when the program loses activation, which hides the palette, and nonzero when
    // it returns.
    if (h == palette && m == WM_ACTIVATEAPP) ShowWindow(h, w ? SW_RESTORE : SW_HIDE);
    return std::nullopt;
  });
  detail::DeliverAppActivation(false);
  EXPECT_FALSE(IsWindowVisible(palette));
  LogOnly({WM_ACTIVATE});
  ClearLog();
  detail::DeliverAppActivation(true);
  EXPECT_TRUE(IsWindowVisible(palette));
  // SW_RESTORE activates the palette, and handing activation back to the frame then deactivates
  // it. That is why the palette appears twice.
  EXPECT_EQ(Log(), (Lines{"palette ACTIVATE", "palette ACTIVATE", "frame ACTIVATE"}));
  EXPECT_EQ(GetActiveWindow(), frame);
}

TEST_F(ActivationTest, SessionEndAsksEachWindowUntilOneRefuses) {
  // The three windows are created without WS_VISIBLE, so the session end has to reach hidden
  // windows too.
  HWND a = Make("a", WS_POPUP, {0, 0, 10, 10});
  HWND b = Make("b", WS_POPUP, {0, 0, 10, 10});
  HWND c = Make("c", WS_POPUP, {0, 0, 10, 10});
  (void)a;
  (void)c;
  // The handler captures this variable by reference. Setting it to null later ends the refusal
  // without a new handler, since no window equals the null handle.
  HWND refuser = b;
  SetHandler([&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_QUERYENDSESSION && h == refuser) return 0;
    return std::nullopt;
  });
  LogOnly({WM_QUERYENDSESSION, WM_ENDSESSION});
  ClearLog();
  EXPECT_FALSE(detail::RunSessionEnd());
  // The last window made is on top and is asked first. b refuses, so a is not asked, yet all three
  // are told the outcome, with wParam FALSE.
  EXPECT_EQ(Log(), (Lines{"c QUERYENDSESSION", "b QUERYENDSESSION", "c ENDSESSION", "b ENDSESSION", "a ENDSESSION"}));
  EXPECT_EQ(Raw()[2].wParam, FALSE);
  MSG m;
  // A refused session end leaves no WM_QUIT in the queue. The accepted one below does, with exit
  // code 0.
  EXPECT_FALSE(PeekMessage(&m, HWND{}, 0, 0, PM_REMOVE));
  refuser = HWND{};
  EXPECT_TRUE(detail::RunSessionEnd());
  ASSERT_TRUE(PeekMessage(&m, HWND{}, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 0);
}

}  // namespace
}  // namespace w16::testutil
