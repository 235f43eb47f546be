// Frame-fill mode: document frames fill the screen with their caption and
// borders outside it, whatever position they are given.
#include <gtest/gtest.h>

#include "w16/user.h"
#include "w16test/input_script.h"
#include "w16test/running.h"
#include "w16test/session.h"

namespace w16 {
namespace {

// Creates an overlapped frame in a session with frameFill on and checks that its client area
// covers the screen through moves, state changes and a screen resize. The Counting procedure
// tallies position requests and size messages in these two globals, then passes them to the
// default processing. The counters are shared by all windows of the class and run on from
// creation, so a test sets one to zero just before the action it measures.
int positionRequests = 0;
int sizeMessages = 0;

LRESULT Counting(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_WINDOWPOSCHANGING) ++positionRequests;
  if (m == WM_SIZE) ++sizeMessages;
  return DefWindowProc(h, m, w, l);
}

class FrameFillTest : public ::testing::Test {
 protected:
  // Static because the initializer of session_ calls it. That member is built before SetUp runs,
  // so the session exists when the class is registered.
  static testing::SessionOptions FillOptions() {
    testing::SessionOptions o;
    o.frameFill = true;
    return o;
  }
  void SetUp() override {
    WNDCLASS wc{};
    wc.lpfnWndProc = &Counting;
    wc.lpszClassName = "Frame";
    ASSERT_NE(RegisterClass(&wc), 0);
    frame_ = CreateWindow("Frame", "Doc", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 10, 10, 300, 200, HWND{},
                          HMENU{}, HINSTANCE{}, nullptr);
  }
  // The frame has a 4-pixel border and a 20-pixel caption, so filling 640 x 480 puts it at (-4,
  // -24) to (644, 484) and its client origin at (0, 0).
  void ExpectFilling(int width, int height) {
    RECT r;
    GetWindowRect(frame_, &r);
    EXPECT_EQ(r.left, -4);
    EXPECT_EQ(r.top, -24);
    EXPECT_EQ(r.right, width + 4);
    EXPECT_EQ(r.bottom, height + 4);
    POINT origin{0, 0};
    ClientToScreen(frame_, &origin);
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, 0);
  }
  testing::Session session_{FillOptions()};
  HWND frame_{};
};

TEST_F(FrameFillTest, RequestsAreAnsweredButTheFrameStaysPut) {
  ExpectFilling(640, 480);
  positionRequests = 0;
  MoveWindow(frame_, 16384, 16384, 100, 100, TRUE);
  EXPECT_EQ(positionRequests, 1) << "WM_WINDOWPOSCHANGING is sent as usual";
  ExpectFilling(640, 480);
  ShowWindow(frame_, SW_SHOWMAXIMIZED);
  EXPECT_FALSE(IsZoomed(frame_));
  ShowWindow(frame_, SW_MINIMIZE);
  EXPECT_FALSE(IsIconic(frame_));
  ExpectFilling(640, 480);

  // Owned and pop-up windows are ordinary windows.
  HWND palette = CreateWindow("Frame", "", WS_CAPTION | WS_THICKFRAME, 10, 10, 100, 100, frame_, HMENU{},
                              HINSTANCE{}, nullptr);
  RECT r;
  GetWindowRect(palette, &r);
  EXPECT_EQ(r.left, 10);
}

TEST_F(FrameFillTest, FramesFollowAScreenResize) {
  sizeMessages = 0;
  testing::Resize(800, 600);
  testing::Pump();
  ExpectFilling(800, 600);
  // Width and height change together and give a single WM_SIZE.
  EXPECT_EQ(sizeMessages, 1);
}

}  // namespace
}  // namespace w16
