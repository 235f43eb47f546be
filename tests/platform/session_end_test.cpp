// The session ending with no question asked (the display gone, the process
// told to terminate): every loop, nested or not, ends, whatever the program
// answers or does with the quit.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "../../platform/src/backend/headless.h"
#include "../../platform/src/user/user_state.h"
#include "w16/commdlg.h"
#include "w16/user.h"
#include "w16test/dialogs.h"
#include "w16test/input_script.h"
#include "w16test/menus.h"
#include "w16test/session.h"
#include "w16test/windows.h"

namespace w16 {
namespace {

constexpr UINT kShowBox = WM_USER + 1, kOwnLoop = WM_USER + 2, kFlood = WM_USER + 3, kChooser = WM_USER + 4;

int queries = 0;
std::vector<WPARAM> endSessions;

LRESULT FrameProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_QUERYENDSESSION: ++queries; return 0;  // would refuse, were it asked
    case WM_ENDSESSION: endSessions.push_back(w); return 0;
    case kShowBox: MessageBox(h, "Save the changes?", "Question", MB_YESNO); return 0;
    case kChooser: {
      char file[260] = "";
      OPENFILENAME ofn{};
      ofn.lStructSize = sizeof ofn;
      ofn.hwndOwner = h;
      ofn.lpstrFile = file;
      ofn.nMaxFile = sizeof file;
      GetOpenFileName(&ofn);
      return 0;
    }
    case kOwnLoop: {
      // A loop of the program's own that takes the quit and keeps it.
      MSG own;
      while (GetMessage(&own, HWND{}, 0, 0)) DispatchMessage(&own);
      return 0;
    }
    case kFlood: PostMessage(h, kFlood, 0, 0); return 0;  // like tracking that re-posts itself
    default: return DefWindowProc(h, m, w, l);
  }
}

class SessionEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    queries = 0;
    endSessions.clear();
    WNDCLASS wc{};
    wc.lpfnWndProc = &FrameProc;
    wc.hbrBackground = HBRUSH{COLOR_WINDOW + 1};
    wc.lpszClassName = "EndingFrame";
    ASSERT_NE(RegisterClass(&wc), 0);
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 1u, "&Open");
    HMENU bar = CreateMenu();
    AppendMenu(bar, MF_POPUP, file, "&File");
    frame_ = CreateWindow("EndingFrame", "Frame", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_VISIBLE, 0, 0, 400, 300, HWND{},
                          bar, HINSTANCE{}, nullptr);
    SetFocus(frame_);
  }
  testing::Session session_;
  HWND frame_{};
};

struct LoopCase {
  const char* name;
  // Starts the loop through the input script; `frame` takes posted requests.
  std::function<void(HWND frame)> openLoop;
  bool nested = true;  // the end comes from inside a nested loop
};

void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

void Post(HWND frame, UINT message) {
  detail::Headless()->AddStep([frame, message] { PostMessage(frame, message, 0, 0); });
}

const LoopCase kLoops[] = {
    {"MenuLoop",
     [](HWND) {
       testing::SetInteractiveMenus(true);
       testing::KeyDown(VK_MENU);
       testing::KeyUp(VK_MENU);
       testing::KeyDown(VK_DOWN);
     }},
    {"MessageBox",
     [](HWND frame) {
       testing::SetInteractive(testing::Dialog::MessageBox, true);
       Post(frame, kShowBox);
     }},
    {"FileChooser",
     [](HWND frame) {
       testing::SetInteractive(testing::Dialog::OpenFile, true);
       Post(frame, kChooser);
     }},
    {"ScrollBarTracking",
     [](HWND) {
       // The vertical bar's down arrow, at the right above the bottom frame.
       testing::MoveTo(387, 287);
       testing::Press();
     }},
    {"MovingAWindow",
     [](HWND) {
       testing::MoveTo(200, 12);  // the caption
       testing::Press();
       testing::MoveTo(210, 40);
     }},
    {"ALoopThatKeepsTheQuit", [](HWND frame) { Post(frame, kOwnLoop); }},
    {"MessagesThatKeepComing", [](HWND frame) { Post(frame, kFlood); }, false},
};

class SessionEndLoopTest : public SessionEndTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(SessionEndLoopTest, TheLoopEndsAndSoDoesTheMainLoop) {
  GetParam().openLoop(frame_);
  bool inLoop = false;
  // Not only when idle: a flood of messages never lets the program wait.
  detail::Headless()->AddStep([&] {
    inLoop = detail::User().callDepth > 0;
    detail::EndSessionNow();
  });
  MSG m;
  while (GetMessage(&m, HWND{}, 0, 0)) {
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  EXPECT_EQ(inLoop, GetParam().nested) << "the end came while the loop ran";
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(queries, 0) << "nobody is asked";
  EXPECT_EQ(endSessions, std::vector<WPARAM>{TRUE});
  EXPECT_EQ(GetCapture(), HWND{});
  EXPECT_TRUE(IsNull(testing::FindTopLevel("W16Dialog"))) << "the box is gone";
  EXPECT_FALSE(GetMessage(&m, HWND{}, 0, 0)) << "and every later wait ends too";
}

INSTANTIATE_TEST_SUITE_P(Loops, SessionEndLoopTest, ::testing::ValuesIn(kLoops),
                         [](const ::testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.name); });

TEST_F(SessionEndTest, ALoopThatDispatchesUntilNothingIsLeftStillComesToItsEnd) {
  PostMessage(frame_, WM_NULL, 0, 0);
  detail::EndSessionNow();
  int taken = 0, quits = 0;
  MSG m;
  while (taken < 100 && PeekMessage(&m, HWND{}, 0, 0, PM_REMOVE)) {
    ++taken;
    if (m.message == WM_QUIT) ++quits;
    DispatchMessage(&m);
  }
  EXPECT_LT(taken, 100);
  EXPECT_EQ(quits, 1);
  EXPECT_FALSE(GetMessage(&m, HWND{}, 0, 0)) << "the next wait ends all the same";
}

}  // namespace
}  // namespace w16
