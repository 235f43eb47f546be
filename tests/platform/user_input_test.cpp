// Input routing: hit testing, click activation, capture, double clicks,
// move coalescing, disabled windows and children, key messages and state,
// cursors.
#include "user_test_util.h"

namespace w16::testutil {
namespace {

// Feeds pointer and key events into the queue and checks which window gets which messages, in what
// order and with what parameters. MoveTo, Press, Release, KeyDown and KeyUp queue input, and Pump
// takes it out and dispatches it. Hit testing, cursor choice and key state are worked out as
// messages are retrieved, so a test can clear the log after queueing and before pumping. Where
// only some messages matter, LogOnly filters both Log and Raw, which keep matching indexes.
class InputTest : public WindowTest {
 protected:
  // A frame at (100, 100) with a pane; the pane's client area starts at
  // screen (100 + 4 + 10, 100 + 24 + 20).
  void SetUp() override {
    WindowTest::SetUp();
    frame_ = Make("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 400, 400});
    pane_ = Make("pane", WS_CHILD | WS_VISIBLE, {10, 20, 110, 120}, frame_);
    Pump();  // the first painting
    ClearLog();
  }
  HWND frame_{};
  HWND pane_{};
};

TEST_F(InputTest, AClickInAChildOfTheActiveWindow) {
  MoveTo(130, 160);
  Press();
  Release();
  ClearLog();
  Pump();
  // Each of the three events makes four lines: a hit test, WM_SETCURSOR to the pane and on to its
  // parent, then the mouse message itself. The press is therefore entry 7, its WM_SETCURSOR entry
  // 5 and the release entry 11.
  EXPECT_EQ(Log(), (Lines{"pane NCHITTEST", "pane SETCURSOR", "frame SETCURSOR", "pane MOUSEMOVE",
                          "pane NCHITTEST", "pane SETCURSOR", "frame SETCURSOR", "pane LBUTTONDOWN",
                          "pane NCHITTEST", "pane SETCURSOR", "frame SETCURSOR", "pane LBUTTONUP"}));
  const detail::LoggedMessage& down = Raw()[7];
  EXPECT_EQ(down.wParam, MK_LBUTTON);
  // 114 and 144 are the pane's client origin on the screen, so the click lands at (16, 16) in the
  // pane.
  EXPECT_EQ(MAKEPOINT(down.lParam).x, 130 - 114);
  EXPECT_EQ(MAKEPOINT(down.lParam).y, 160 - 144);
  EXPECT_EQ(Raw()[1].wParam, HandleWord(pane_));
  EXPECT_EQ(LOWORD(Raw()[5].lParam), HTCLIENT);
  EXPECT_EQ(HIWORD(Raw()[5].lParam), WM_LBUTTONDOWN);
  EXPECT_EQ(Raw()[11].wParam, 0) << "no button held after the release";
}

TEST_F(InputTest, AClickOnAnInactiveWindowActivatesItFirst) {
  // Placed from x 450 on, so it takes activation without covering the pane that is clicked.
  HWND other = Make("other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {450, 0, 600, 200});
  ASSERT_EQ(GetActiveWindow(), other);
  MoveTo(130, 160);
  // Handles the move by itself, which leaves the press as the one event in the log.
  Pump();
  Press();
  LogOnly({WM_NCHITTEST, WM_MOUSEACTIVATE, WM_ACTIVATE, WM_SETCURSOR, WM_LBUTTONDOWN});
  ClearLog();
  Pump();
  // WM_MOUSEACTIVATE goes from the pane up to the frame before activation changes. The press still
  // reaches the pane afterwards.
  EXPECT_EQ(Log(), (Lines{"pane NCHITTEST", "pane MOUSEACTIVATE", "frame MOUSEACTIVATE", "other ACTIVATE",
                          "frame ACTIVATE", "pane SETCURSOR", "frame SETCURSOR", "pane LBUTTONDOWN"}));
  EXPECT_EQ(Raw()[4].wParam, WA_CLICKACTIVE);
  EXPECT_EQ(Raw()[1].wParam, HandleWord(frame_)) << "WM_MOUSEACTIVATE names the top-level window";
  EXPECT_EQ(GetFocus(), frame_) << "a click does not move the focus into the pane by itself";
}

TEST_F(InputTest, ADragWithCaptureFollowsThePointerOutsideTheWindow) {
  SetHandler([this](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (h == pane_ && m == WM_LBUTTONDOWN) SetCapture(h);
    if (h == pane_ && m == WM_LBUTTONUP) ReleaseCapture();
    return std::nullopt;
  });
  MoveTo(130, 160);
  Press();
  Pump();
  EXPECT_EQ(GetCapture(), pane_);
  LogOnly({WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEMOVE, WM_LBUTTONUP, WM_NCMOUSEMOVE});
  ClearLog();
  MoveTo(20, 30);  // over no window at all
  Pump();
  MoveTo(300, 300);  // over the frame
  Release();
  Pump();
  // While the pane has the capture there is no hit test and no WM_SETCURSOR, and moves over other
  // places still go to it.
  EXPECT_EQ(Log(), (Lines{"pane MOUSEMOVE", "pane MOUSEMOVE", "pane LBUTTONUP"}));
  EXPECT_EQ(MAKEPOINT(Raw()[0].lParam).x, 20 - 114) << "negative client coordinates while captured";
  EXPECT_EQ(MAKEPOINT(Raw()[0].lParam).y, 30 - 144);
  EXPECT_EQ(Raw()[1].wParam, MK_LBUTTON);
  EXPECT_TRUE(IsNull(GetCapture()));
  ClearLog();
  // The pointer has to move by a pixel, because a move to the same point is not reported.
  MoveTo(301, 300);
  Pump();
  EXPECT_EQ(Log(), (Lines{"frame NCHITTEST", "frame SETCURSOR", "frame MOUSEMOVE"})) << "hit testing again";
}

// gap is the time between the first two presses, dx the horizontal distance between them, and
// second the message expected for the second press.
struct ClickCase {
  const char* what;
  const char* cls;
  DWORD gap;
  int dx;
  UINT second;
};

TEST_F(InputTest, DoubleClicksNeedTheClassStyleTheTimeAndTheDistance) {
  // The first three cases sit on the limits: a gap of 500 and a distance of 2 still make a double
  // click, 501 or 3 do not.
  const ClickCase cases[] = {
      {"quick second press", "TestWindow", 500, 2, WM_LBUTTONDBLCLK},
      {"too late", "TestWindow", 501, 0, WM_LBUTTONDOWN},
      {"too far", "TestWindow", 100, 3, WM_LBUTTONDOWN},
      {"class without CS_DBLCLKS", "PlainWindow", 100, 0, WM_LBUTTONDOWN},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.what);
    HWND w = Make("w", WS_POPUP | WS_VISIBLE, {0, 0, 50, 50}, HWND{}, 0, 0, c.cls);
    LogOnly({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
    MoveTo(10, 10);
    Press();
    Release();
    Pump();
    ClearLog();
    // Moves the test clock forward, so the test does not have to wait.
    Backend().Advance(c.gap);
    MoveTo(10 + c.dx, 10);
    Press();
    Release();
    Pump();
    ASSERT_EQ(Raw().size(), 1u);
    EXPECT_EQ(Raw()[0].message, c.second);
    // A third press starts a new pair.
    ClearLog();
    Backend().Advance(10);
    Press();
    Release();
    Pump();
    ASSERT_EQ(Raw().size(), 1u);
    bool classDoubles = std::string(c.cls) == "TestWindow";
    // After a double click the third press is a plain one. After a failed pair the second press
    // counts as a first, so the third, 10 later at the same point, doubles it if the class allows
    // that.
    EXPECT_EQ(Raw()[0].message,
              c.second == WM_LBUTTONDBLCLK || !classDoubles ? WM_LBUTTONDOWN : WM_LBUTTONDBLCLK);
    DestroyWindow(w);
    // Lets enough time pass that the next case's first press cannot pair with this case's last.
    Backend().Advance(1000);
  }
}

TEST_F(InputTest, MovesCoalesceAndOnlyARealMoveIsReported) {
  LogOnly({WM_MOUSEMOVE});
  MoveTo(130, 160);
  MoveTo(131, 160);
  MoveTo(132, 161);
  Pump();
  ASSERT_EQ(Raw().size(), 1u) << "a new move replaces the last queued move";
  EXPECT_EQ(MAKEPOINT(Raw()[0].lParam).x, 132 - 114);
  ClearLog();
  MoveTo(132, 161);
  Pump();
  EXPECT_TRUE(Raw().empty()) << "the point did not move";
  KeyDown(VK_SHIFT);
  MoveTo(140, 161);
  Pump();
  ASSERT_EQ(Raw().size(), 1u);
  // The Shift press is ahead of the move in the queue, so it is already in the key state when the
  // move is retrieved.
  EXPECT_EQ(Raw()[0].wParam, MK_SHIFT);
}

TEST_F(InputTest, ADisabledWindowSwallowsClicksWithABeep) {
  EnableWindow(frame_, FALSE);
  MoveTo(130, 160);
  Pump();
  ClearLog();
  Press();
  Release();
  Pump();
  // No filter is set, so this shows that not even a hit test reaches the frame or the pane.
  EXPECT_TRUE(Log().empty());
  EXPECT_EQ(Backend().Beeps(), 1) << "the press beeps, the release does not";
}

TEST_F(InputTest, AClickOnADisabledChildGoesToItsParentWithoutABeep) {
  EnableWindow(pane_, FALSE);
  MoveTo(130, 160);
  Pump();
  LogOnly({WM_LBUTTONDOWN, WM_LBUTTONUP});
  ClearLog();
  Press();
  Release();
  Pump();
  // The hit test passes over a disabled child to the enabled window behind it. The beep is for a
  // disabled top-level window, as in the test above.
  EXPECT_EQ(Log(), (Lines{"frame LBUTTONDOWN", "frame LBUTTONUP"}));
  EXPECT_EQ(Backend().Beeps(), 0);
}

TEST_F(InputTest, KeysGoToTheFocusWithTheirLParamBits) {
  SetFocus(pane_);
  LogOnly({WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP});
  KeyDown(VK_CONTROL);
  KeyDown('S');
  KeyDown('S');  // auto-repeat
  KeyUp('S');
  KeyUp(VK_CONTROL);
  KeyDown(VK_MENU);
  KeyDown('F');
  KeyUp('F');
  KeyUp(VK_MENU);
  // F10 produces the WM_SYS form by itself, without Alt being held.
  KeyDown(VK_F10);
  ClearLog();
  Pump();
  EXPECT_EQ(Log(), (Lines{"pane KEYDOWN", "pane KEYDOWN", "pane KEYDOWN", "pane KEYUP", "pane KEYUP",
                          "pane SYSKEYDOWN", "pane SYSKEYDOWN", "pane SYSKEYUP", "pane SYSKEYUP",
                          "pane SYSKEYDOWN"}));
  // Shifting by 30 leaves two bits: the lower one says the key was down before, the upper one that
  // it is being released. A first press gives 0, a repeat 1 and a release 3.
  auto bits = [&](std::size_t i) { return static_cast<DWORD>(Raw()[i].lParam); };
  EXPECT_EQ(bits(1) & 0xFFFF, 1u) << "repeat count";
  EXPECT_EQ(bits(1) >> 30, 0u) << "first press: up before, down now";
  EXPECT_EQ(bits(2) >> 30, 1u) << "auto-repeat: down before";
  EXPECT_EQ(bits(3) >> 30, 3u) << "release: down before, transition";
  EXPECT_TRUE(bits(6) & (1u << 29)) << "context bit with Alt";
  EXPECT_FALSE(bits(9) & (1u << 29)) << "F10 without Alt";

  // Without a focus window keys go to the active window in the WM_SYS forms.
  SetFocus(HWND{});
  ClearLog();
  KeyDown('Q');
  Pump();
  EXPECT_EQ(Log(), (Lines{"frame SYSKEYDOWN"}));
}

TEST_F(InputTest, KeyStateFollowsTheMessagesTakenOut) {
  SetFocus(pane_);
  KeyDown(VK_SHIFT);
  KeyDown(VK_CAPITAL);
  KeyUp(VK_CAPITAL);
  EXPECT_GE(GetKeyState(VK_SHIFT), 0) << "not yet retrieved";
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, HWND{}, WM_KEYDOWN, WM_KEYUP, PM_NOREMOVE));
  EXPECT_GE(GetKeyState(VK_SHIFT), 0) << "peeking does not advance the state";
  // Takes out the Shift press and nothing more, and that retrieval is what changes the key state.
  ASSERT_TRUE(GetMessage(&m, HWND{}, 0, 0));
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  Pump();
  // The low bit is the toggle state and the sign bit says whether the key is held. Caps Lock was
  // pressed and released, so it is on but not down.
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1) << "toggled";
  EXPECT_GE(GetKeyState(VK_CAPITAL), 0);
  MoveTo(130, 160);
  Press(2);
  Pump();
  EXPECT_LT(GetKeyState(VK_MBUTTON), 0);
  // Posted messages leave the key state alone.
  PostMessage(pane_, WM_USER + 42, 0, 0);
  // The release is queued after the posted message and is still waiting when GetMessage returns,
  // so the middle button still counts as down.
  Release(2);
  ASSERT_TRUE(GetMessage(&m, HWND{}, 0, 0));
  EXPECT_EQ(m.message, WM_USER + 42u);
  EXPECT_LT(GetKeyState(VK_MBUTTON), 0);
}

TEST_F(InputTest, ThePathPlaybackFilterTakesAReleaseOutOfOrder) {
  MoveTo(130, 160);
  Press();
  Pump();
  Release();
  KeyDown('A');
  MSG m;
  // A filter that matches nothing returns FALSE and leaves the waiting release for the next call.
  EXPECT_FALSE(PeekMessage(&m, HWND{}, WM_MBUTTONUP, WM_MBUTTONUP, PM_REMOVE | PM_NOYIELD));
  ASSERT_TRUE(PeekMessage(&m, HWND{}, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE | PM_NOYIELD));
  EXPECT_EQ(m.hwnd, pane_);
  // The high word tells what is in the queue now. The key press is still there after the release
  // was taken out.
  EXPECT_EQ(static_cast<WORD>(GetQueueStatus(QS_KEY) >> 16), QS_KEY);
}

TEST_F(InputTest, CursorsOverClientAndNonClientParts) {
  HCURSOR cross = LoadCursor(HINSTANCE{}, IDC_CROSS);
  HCURSOR arrow = LoadCursor(HINSTANCE{}, IDC_ARROW);
  ASSERT_FALSE(IsNull(cross));
  EXPECT_NE(cross, arrow);
  EXPECT_TRUE(IsNull(LoadCursor(HINSTANCE{}, MAKEINTRESOURCE(1))));
  SetCursor(cross);
  MoveTo(130, 160);  // the pane's client area: the program's shape stays
  Pump();
  EXPECT_EQ(Backend().CursorImage(), cross);
  // x 101 is within the 4-pixel border that starts at 100.
  MoveTo(101, 250);  // the frame's left sizing border
  Pump();
  EXPECT_EQ(Backend().CursorImage(), LoadCursor(HINSTANCE{}, IDC_SIZEWE));
  MoveTo(250, 110);  // the caption
  Pump();
  EXPECT_EQ(Backend().CursorImage(), arrow);
  MoveTo(131, 160);
  Pump();
  EXPECT_EQ(Backend().CursorImage(), cross) << "the program's shape comes back over a client area";
  POINT p;
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 131);
  // The call reports success for a system cursor, but the handle stays valid.
  EXPECT_TRUE(DestroyCursor(arrow));
  EXPECT_EQ(LoadCursor(HINSTANCE{}, IDC_ARROW), arrow) << "system cursors are not freed";
}

struct HitCase {
  POINT pt;
  LRESULT hit;
};

TEST_F(InputTest, DefaultHitTestsOfAFrame) {
  // The frame is (100, 100)-(400, 400): 4-pixel sizing border, 20-pixel caption.
  const HitCase cases[] = {
      {{250, 250}, HTCLIENT},     {{250, 110}, HTCAPTION},   {{110, 110}, HTSYSMENU},
      {{390, 110}, HTZOOM},       {{370, 110}, HTREDUCE},    {{101, 250}, HTLEFT},
      {{398, 250}, HTRIGHT},      {{250, 101}, HTTOP},       {{250, 398}, HTBOTTOM},
      {{101, 101}, HTTOPLEFT},    {{398, 398}, HTBOTTOMRIGHT}, {{110, 398}, HTBOTTOMLEFT},
      {{398, 110}, HTTOPRIGHT},   {{50, 50}, HTNOWHERE},
  };
  // The corner codes reach along the edges past the border's own 4 pixels: (110, 398) is 10 pixels
  // from the left side and still answers HTBOTTOMLEFT.
  for (const HitCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.pt.x) + "," + std::to_string(c.pt.y));
    // Asks the window directly with a screen point, so neither the pointer nor the queue is
    // involved.
    EXPECT_EQ(SendMessage(frame_, WM_NCHITTEST, 0, MAKELPARAM_POINT(c.pt)), c.hit);
  }
  // A pop-up without borders, so its bars lie at the right and bottom edges. The box where they
  // would cross belongs to neither and answers HTGROWBOX.
  HWND scroller = Make("scroller", WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, {0, 0, 100, 100});
  EXPECT_EQ(SendMessage(scroller, WM_NCHITTEST, 0, MAKELPARAM_POINT({90, 10})), HTVSCROLL);
  EXPECT_EQ(SendMessage(scroller, WM_NCHITTEST, 0, MAKELPARAM_POINT({10, 90})), HTHSCROLL);
  EXPECT_EQ(SendMessage(scroller, WM_NCHITTEST, 0, MAKELPARAM_POINT({90, 90})), HTGROWBOX);
}

TEST_F(InputTest, NonClientClicksCarryTheHitCodeAndScreenPoint) {
  LogOnly({WM_NCLBUTTONDOWN, WM_NCLBUTTONDBLCLK});
  MoveTo(250, 110);
  Press();
  Release();
  // The clock has not advanced and the pointer has not moved, so this press completes a double
  // click on the caption.
  Press();
  Release();
  Pump();
  EXPECT_EQ(Log(), (Lines{"frame NCLBUTTONDOWN", "frame NCLBUTTONDBLCLK"}));
  EXPECT_EQ(Raw()[0].wParam, HTCAPTION);
  // Non-client messages carry screen coordinates, so x stays 250 and is not reduced by the frame's
  // position.
  EXPECT_EQ(MAKEPOINT(Raw()[0].lParam).x, 250);
}

}  // namespace
}  // namespace w16::testutil
