// Window frames: hit codes, moving and sizing by dragging, the caption
// boxes, minimise, maximise and restore, closing, and the look of frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "w16/user.h"
#include "w16test/image.h"
#include "w16test/input_script.h"
#include "w16test/menus.h"
#include "w16test/running.h"
#include "w16test/session.h"

namespace w16 {
namespace {

using testing::MessageLog;

// The window procedure has no pointer to the fixture, so the tests steer it through these globals.
// SetUp puts them back before each test.
bool freeze = false;   // WM_WINDOWPOSCHANGING refuses moves and sizes
POINT minTrack{0, 0};  // WM_GETMINMAXINFO's minimum, when set
int closes = 0;

LRESULT FrameProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_WINDOWPOSCHANGING:
      // The flags are changed in the structure the sender passed, before the move takes place, and
      // the message still goes on to DefWindowProc.
      if (freeze) reinterpret_cast<WINDOWPOS*>(l)->flags |= SWP_NOMOVE | SWP_NOSIZE;
      break;
    case WM_GETMINMAXINFO:
      // Only x decides whether a minimum is set, so a minimum with a zero width would be ignored.
      if (minTrack.x) reinterpret_cast<MINMAXINFO*>(l)->ptMinTrackSize = minTrack;
      return 0;
    // Not passing the message on keeps the window alive, so one test can close the same frame
    // twice and count both.
    case WM_CLOSE: ++closes; return 0;
    default: break;
  }
  return DefWindowProc(h, m, w, l);
}

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    freeze = false;
    minTrack = {0, 0};
    closes = 0;
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &FrameProc;
    // A system colour index stands in for a brush when 1 is added, which keeps index 0 distinct
    // from no brush.
    wc.hbrBackground = HBRUSH{COLOR_WINDOW + 1};
    wc.lpszClassName = "TestFrame";
    ASSERT_NE(RegisterClass(&wc), 0);
    frame_ = CreateWindow("TestFrame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 300, 200, HWND{}, HMENU{},
                          HINSTANCE{}, nullptr);
  }
  RECT Rect() const {
    RECT r;
    GetWindowRect(frame_, &r);
    return r;
  }
  // Sends the hit test straight to the window with screen coordinates, so neither the mouse
  // position nor the message queue plays a part.
  LRESULT Hit(int x, int y) const { return SendMessage(frame_, WM_NCHITTEST, 0, MAKELPARAM_POINT({x, y})); }

  testing::Session session_;
  HWND frame_{};
};

// The frame at (100, 80)-(400, 280): 4-pixel frame, 20-pixel caption, 18-pixel boxes.
TEST_F(FrameTest, HitCodesCoverEveryPartOfTheFrame) {
  // The right and bottom edges are exclusive: x 399 is still frame, x 400 is nowhere. Counting in
  // from 400, the zoom box spans 378 to 395 and the reduce box 360 to 377, so 390 and 370 hit
  // them. Point (101, 90) is a corner although it lies 10 pixels down the left edge, since corner
  // zones run along the edges.
  struct Case {
    int x, y;
    LRESULT hit;
  } const cases[] = {
      {100, 80, HTTOPLEFT},      {150, 80, HTTOP},          {399, 80, HTTOPRIGHT},   {100, 150, HTLEFT},
      {399, 150, HTRIGHT},       {100, 279, HTBOTTOMLEFT},  {250, 279, HTBOTTOM},    {399, 279, HTBOTTOMRIGHT},
      {101, 90, HTTOPLEFT},      {110, 90, HTSYSMENU},      {250, 90, HTCAPTION},    {370, 90, HTREDUCE},
      {390, 90, HTZOOM},         {250, 150, HTCLIENT},      {400, 150, HTNOWHERE},   {99, 79, HTNOWHERE},
  };
  for (const Case& c : cases) EXPECT_EQ(Hit(c.x, c.y), c.hit) << c.x << ", " << c.y;
}

TEST_F(FrameTest, DraggingTheCaptionMovesTheWindowAtTheRelease) {
  MessageLog log;
  log.Watch(frame_, "frame");
  log.Only({WM_NCLBUTTONDOWN, WM_SYSCOMMAND, WM_WINDOWPOSCHANGING, WM_MOVE});
  // From (250, 90) to (300, 130) is 50 right and 40 down, which takes the corner from (100, 80) to
  // (150, 120). The stop in between must not produce a move of its own.
  testing::Drag({{250, 90}, {270, 100}, {300, 130}});
  testing::Pump();
  RECT r = Rect();
  EXPECT_EQ(r.left, 150);
  EXPECT_EQ(r.top, 120);
  EXPECT_EQ(r.right - r.left, 300) << "the size stays";
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"frame WM_NCLBUTTONDOWN", "frame WM_SYSCOMMAND",
                                                   "frame WM_WINDOWPOSCHANGING", "frame WM_MOVE"}))
      << "one move, at the release";
  // The low four bits of the command carry the hit code where the drag began.
  EXPECT_EQ(log.Entries()[1].wParam, SC_MOVE | HTCAPTION);

  // The program's freeze holds against the user; Escape cancels.
  testing::Wait(1000);  // no double click
  freeze = true;
  testing::Drag({{200, 130}, {100, 100}});
  testing::Pump();
  EXPECT_EQ(Rect().left, 150);
  freeze = false;
  testing::Wait(1000);
  testing::MoveTo(200, 130);
  testing::Press();
  testing::MoveTo(250, 250);
  // Escape comes while the button is still down, so the later release finds no drag to finish and
  // the capture must be free again.
  testing::KeyDown(VK_ESCAPE);
  testing::Release();
  testing::Pump();
  EXPECT_EQ(Rect().left, 150);
  EXPECT_EQ(GetCapture(), HWND{});
}

TEST_F(FrameTest, DraggingAFrameEdgeSizesWithinTheTrackLimits) {
  // The rows depend on their order, as each drag starts from the rectangle the previous one left.
  // In the last one the top would go from 80 to 290, leaving 20 rows above the bottom at 310. The
  // minimum height of 150 stops it at 310 - 150 = 160.
  struct Case {
    const char* what;
    POINT from, to;
    RECT expected;
  } const cases[] = {
      {"bottom-right corner", {399, 279}, {449, 309}, {100, 80, 450, 310}},
      {"left edge", {100, 150}, {80, 150}, {80, 80, 450, 310}},
      {"top edge below the minimum", {250, 80}, {250, 290}, {80, 160, 450, 310}},
  };
  minTrack = {200, 150};
  for (const Case& c : cases) {
    testing::Wait(1000);
    testing::Drag({c.from, c.to});
    testing::Pump();
    RECT r = Rect();
    EXPECT_EQ(r.left, c.expected.left) << c.what;
    EXPECT_EQ(r.top, c.expected.top) << c.what;
    EXPECT_EQ(r.right, c.expected.right) << c.what;
    EXPECT_EQ(r.bottom, c.expected.bottom) << c.what;
  }
}

TEST_F(FrameTest, CaptionBoxesMinimiseMaximiseAndRestore) {
  // The maximise box acts at a release over it, not elsewhere.
  testing::Drag({{390, 90}, {300, 150}});
  testing::Pump();
  EXPECT_FALSE(IsZoomed(frame_)) << "released away from the box";
  testing::MoveTo(390, 90);
  testing::Click();
  testing::Pump();
  ASSERT_TRUE(IsZoomed(frame_));
  RECT r = Rect();
  EXPECT_EQ(r.left, -4) << "the frame lies outside the screen";
  EXPECT_EQ(r.right, 640 + 4);
  // The restore box is where the maximise box was.
  testing::Wait(1000);
  // With the right edge at 644 this is x 631, the middle of an 18-pixel box that ends at the
  // screen edge, 640.
  testing::MoveTo(r.right - 4 - 9, 4 + 9);
  testing::Click();
  testing::Pump();
  EXPECT_FALSE(IsZoomed(frame_));
  EXPECT_EQ(Rect().left, 100);

  testing::Wait(1000);
  testing::MoveTo(370, 90);
  testing::Click();
  testing::Pump();
  ASSERT_TRUE(IsIconic(frame_));
  // A double click on the icon restores it.
  r = Rect();
  testing::Wait(1000);
  testing::MoveTo(r.left + 5, r.top + 5);
  testing::DoubleClick();
  testing::Pump();
  EXPECT_FALSE(IsIconic(frame_));
  // The right edge at 400 shows that the full rectangle came back, not just the position.
  EXPECT_EQ(Rect().right, 400);

  // A double click on the caption maximises.
  testing::Wait(1000);
  testing::MoveTo(250, 90);
  testing::DoubleClick();
  testing::Pump();
  EXPECT_TRUE(IsZoomed(frame_));
}

TEST_F(FrameTest, TheSystemBoxDoubleClickAndAltF4Close) {
  testing::SetInteractiveMenus(true);
  testing::MoveTo(110, 90);
  testing::DoubleClick();
  testing::Pump();
  EXPECT_EQ(closes, 1);
  testing::Chord("Alt+F4");
  testing::Pump();
  EXPECT_EQ(closes, 2);
}

TEST_F(FrameTest, TheKeyboardMovesAndSizesThroughTheSystemMenu) {
  // Move and Size from the system menu: the arrow keys move the outline by
  // 8 pixels, Return ends.
  testing::AnswerMenuPath("Move");
  testing::Chord("Alt+Space");
  // Two steps right and one down give 100 + 16 = 116 and 80 + 8 = 88.
  for (WORD k : {VK_RIGHT, VK_RIGHT, VK_DOWN, VK_RETURN}) testing::KeyDown(k);
  testing::Pump();
  RECT r = Rect();
  EXPECT_EQ(r.left, 116);
  EXPECT_EQ(r.top, 88);
  testing::AnswerMenuPath("Size");
  testing::Chord("Alt+Space");
  // One step left and one up shrink the frame from 300 by 200 to 292 by 192.
  for (WORD k : {VK_LEFT, VK_UP, VK_RETURN}) testing::KeyDown(k);
  testing::Pump();
  r = Rect();
  EXPECT_EQ(r.right - r.left, 292) << "the bottom-right corner moved";
  EXPECT_EQ(r.bottom - r.top, 192);
  EXPECT_EQ(testing::ShownMenus().size(), 2u);
}

TEST_F(FrameTest, ActiveAndInactiveFramesLookAsInWindows31) {
  HWND other = CreateWindow("TestFrame", "Other", WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 20, 300, 200, 100, HWND{},
                            HMENU{}, HINSTANCE{}, nullptr);
  HWND dialog = CreateWindowEx(WS_EX_DLGMODALFRAME, "TestFrame", "Dialog", WS_VISIBLE, 260, 300, 200, 100, HWND{},
                               HMENU{}, HINSTANCE{}, nullptr);
  // The windows created later would otherwise be in front, and the golden needs this frame active
  // and the other two inactive.
  SetActiveWindow(frame_);
  testing::Pump();
  (void)other;
  (void)dialog;
  // The area takes in all three windows, which together span x 20 to 460 and y 80 to 400.
  testing::ExpectImage(testing::ReadScreen({0, 60, 480, 420}), "golden/frames_active_inactive");
}

}  // namespace
}  // namespace w16
