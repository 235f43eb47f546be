// What the host asks of the program as a whole: the close button while a
// modal window is up, and the desktop's quit while a menu loop runs.
#include <gtest/gtest.h>

#include "../../platform/src/backend/headless.h"
#include "w16/user.h"
#include "w16test/input_script.h"
#include "w16test/menus.h"
#include "w16test/running.h"
#include "w16test/session.h"

namespace w16 {
namespace {

// Drives a frame window in a headless session with scripted host events, then looks at what
// reached it. A close request goes to the frame once while it is disabled and once after it is
// enabled, and a quit request is queued behind keys that open a menu. FrameProc counts the close
// commands in a counter at namespace scope, because a plain window procedure cannot reach the
// fixture, so SetUp has to zero it before each test.
int closes = 0;

LRESULT FrameProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  // The system uses the low four bits of a WM_SYSCOMMAND wParam itself, so they are masked off
  // before the comparison.
  if (m == WM_SYSCOMMAND && (w & 0xFFF0) == SC_CLOSE) ++closes;
  if (m == WM_CLOSE) return 0;  // the document decides; nothing closes here
  return DefWindowProc(h, m, w, l);
}

class HostRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    closes = 0;
    WNDCLASS wc{};
    wc.lpfnWndProc = &FrameProc;
    wc.lpszClassName = "HostFrame";
    ASSERT_NE(RegisterClass(&wc), 0);
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 1u, "&Open");
    HMENU bar = CreateMenu();
    AppendMenu(bar, MF_POPUP, file, "&File");
    frame_ = CreateWindow("HostFrame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, HWND{}, bar,
                          HINSTANCE{}, nullptr);
  }
  testing::Session session_;
  HWND frame_{};
};

TEST_F(HostRequestTest, TheCloseButtonBeepsWhileAModalWindowDisablesTheFrame) {
  HWND dialog = CreateWindowEx(WS_EX_DLGMODALFRAME, "HostFrame", "Dialog", WS_VISIBLE, 50, 50, 200, 100, frame_,
                               HMENU{}, HINSTANCE{}, nullptr);
  EnableWindow(frame_, FALSE);
  int beeps = detail::Headless()->Beeps();
  testing::CloseRequest();
  testing::Pump();
  EXPECT_EQ(closes, 0);
  EXPECT_EQ(detail::Headless()->Beeps(), beeps + 1);
  EXPECT_TRUE(IsWindowVisible(dialog));

  EnableWindow(frame_, TRUE);
  testing::CloseRequest();
  testing::Pump();
  EXPECT_EQ(closes, 1) << "the close box of the frame once it is enabled";
}

TEST_F(HostRequestTest, AQuitDuringAMenuLoopReachesTheOuterLoop) {
  testing::SetInteractiveMenus(true);
  SetFocus(frame_);
  testing::KeyDown(VK_MENU);
  testing::KeyUp(VK_MENU);
  testing::KeyDown(VK_DOWN);
  // Queued behind the menu keys, so the quit is met while the menu loop is running. That loop must
  // post it again, or the GetMessage below would not find it.
  testing::QuitRequest();
  testing::Pump();
  MSG m;
  EXPECT_FALSE(GetMessage(&m, HWND{}, 0, 0)) << "the menu loop posted the quit again";
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(GetCapture(), HWND{});
}

}  // namespace
}  // namespace w16
