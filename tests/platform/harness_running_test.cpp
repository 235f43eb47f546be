// The harness's scripted input, running modes and message log.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "w16/kernel.h"
#include "w16/toolhelp.h"
#include "w16/user.h"
#include "w16test/input_script.h"
#include "w16test/running.h"
#include "w16test/session.h"
#include "w16test/windows.h"

namespace w16 {

// The "program" of this test executable: each test sets what it does.
std::function<int()> testProgram;
int WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return testProgram ? testProgram() : 0; }

namespace {

using testing::MessageLog;
using Lines = std::vector<std::string>;

// The press takes the mouse capture and the release gives it up, so the moves of a drag go to the
// pane that was pressed, even outside its client area. Both messages still go on to DefWindowProc.
LRESULT CaptureOnPress(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_LBUTTONDOWN) SetCapture(h);
  if (m == WM_LBUTTONUP) ReleaseCapture();
  return DefWindowProc(h, m, w, l);
}

// The session is a member, so it is constructed before SetUp registers the class and creates the
// windows, and it outlives the test body.
class ScriptedRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASS wc{};
    // Windows sends WM_LBUTTONDBLCLK only to classes with this style; without it a second quick
    // press would be another WM_LBUTTONDOWN.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &CaptureOnPress;
    wc.cbWndExtra = 4;
    wc.lpszClassName = "HarnessWindow";
    ASSERT_NE(RegisterClass(&wc), 0);
    frame_ = CreateWindow("HarnessWindow", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 300, HWND{},
                          HMENU{}, HINSTANCE{}, nullptr);
    pane_ = CreateWindow("HarnessWindow", "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 100, frame_, HMENU{1},
                         HINSTANCE{}, nullptr);
  }
  testing::Session session_;
  HWND frame_{};
  HWND pane_{};
};

TEST_F(ScriptedRunTest, TypeAndChordDeliverKeysWithTheirCharacters) {
  SetFocus(pane_);
  MessageLog log;
  log.Watch(pane_, "pane");
  log.Only({WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN, WM_SYSCHAR});
  testing::Type("aB!\x8f");
  testing::Chord("Ctrl+Shift+S");
  testing::Chord("Alt+x");
  testing::Chord("Ctrl++");
  testing::Pump();
  std::string chars;
  std::vector<WPARAM> downs;
  for (const MessageLog::Entry& e : log.Entries()) {
    if (e.kind != MessageLog::Kind::Dispatched) continue;
    if (e.message == WM_CHAR || e.message == WM_SYSCHAR) chars.push_back(static_cast<char>(e.wParam));
    if (e.message == WM_KEYDOWN || e.message == WM_SYSKEYDOWN) downs.push_back(e.wParam);
  }
  // Ctrl+Shift+S yields the control character 0x13, which is 'S' & 0x1F, Alt+x yields 'x' through
  // WM_SYSCHAR, and Ctrl++ adds no character.
  EXPECT_EQ(chars, std::string("aB!\x8f\x13x"));
  // Type presses Shift itself where a character needs it: 'B' and '!' each follow a VK_SHIFT, with
  // '!' on the '1' key. The byte 0x8f comes with key code 0 and still delivers its character.
  EXPECT_EQ(downs, (std::vector<WPARAM>{'A', VK_SHIFT, 'B', VK_SHIFT, '1', 0, VK_CONTROL, VK_SHIFT, 'S', VK_MENU,
                                        'X', VK_CONTROL, VK_OEM_PLUS}));
  EXPECT_GE(GetKeyState(VK_CONTROL), 0) << "every modifier released again";
  EXPECT_THROW(testing::Chord("Hyper+A"), std::invalid_argument);
}

TEST_F(ScriptedRunTest, EventsAreStampedWithTheFakeClock) {
  // Each scripted input now moves the clock by 100 ms; a click counts as two inputs, the press and
  // the release.
  testing::SetStepAdvance(100);
  MessageLog log;
  log.Watch(pane_, "pane");
  log.Only({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
  testing::MoveTo(pane_, 5, 5);
  testing::Click();
  testing::Click();  // 200 ms after the first press: a double click
  testing::Wait(600);
  // This press comes 800 ms after the second one: 100 for the release, 600 waited and 100 for the
  // press itself. It counts as a new single click.
  testing::Click();
  testing::Pump();
  EXPECT_EQ(log.Lines(), (Lines{"pane WM_LBUTTONDOWN", "pane WM_LBUTTONDBLCLK", "pane WM_LBUTTONDOWN"}));
  // One move and three clicks of two inputs each make 7 steps, so the clock reads 700 + 600 = 1300
  // ms.
  EXPECT_EQ(GetTickCount(), 100u * 7 + 600);
}

TEST_F(ScriptedRunTest, ADragAcrossAChildKeepsTheCapture) {
  MessageLog log;
  log.Watch(pane_, "pane");
  log.Watch(frame_, "frame");
  log.Only({WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP});
  // From inside the pane, across the frame's client area, and back.
  testing::Drag(pane_, {{50, 50}, {150, 60}, {250, 70}, {20, 20}});
  testing::Pump();
  // The first point is reached before the press and the last one before the release. The frame is
  // watched too, so its absence here shows that the capture held.
  EXPECT_EQ(log.Lines(), (Lines{"pane WM_MOUSEMOVE", "pane WM_LBUTTONDOWN", "pane WM_MOUSEMOVE", "pane WM_MOUSEMOVE",
                                "pane WM_MOUSEMOVE", "pane WM_LBUTTONUP"}));
  // Index 3 is the move to x = 250, after the opening move, the press and the move to 150. The
  // pane is only 100 wide.
  EXPECT_EQ(MAKEPOINT(log.Entries()[3].lParam).x, 250) << "client coordinates beyond the pane";
  EXPECT_TRUE(IsNull(GetCapture()));
}

TEST_F(ScriptedRunTest, PumpUntilStopsOnTheCondition) {
  int seen = 0;
  testing::WhenIdle([&] { PostMessage(pane_, WM_USER, 0, 0); });
  testing::WhenIdle([&] { seen = 99; });
  EXPECT_TRUE(testing::PumpUntil([&] { return seen == 99; }));
  EXPECT_FALSE(testing::PumpUntil([] { return false; })) << "the queue runs dry";
}

TEST_F(ScriptedRunTest, RunProgramDrivesWinMainThroughTheScript) {
  std::vector<std::string> args;
  testProgram = [&] {
    args = CommandLineArguments();
    MSG m;
    while (GetMessage(&m, HWND{}, 0, 0)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
    // The added 1 makes the result differ from the quit code 0, so the check below proves that
    // WinMain's own return value comes back.
    return static_cast<int>(m.wParam) + 1;
  };
  testing::MoveTo(pane_, 5, 5);
  testing::Click();
  testing::QuitRequest();
  EXPECT_EQ(testing::RunProgram({"one file.qcv", "two"}), 1);
  EXPECT_EQ(args, (std::vector<std::string>{"one file.qcv", "two"}));
  EXPECT_TRUE(IsNull(GetActiveWindow())) << "the windows left are destroyed";
  // The function is global and holds references to this test's locals, so it must not outlive
  // them.
  testProgram = nullptr;
}

// What a program finds beside its executable, as the drawing layer looks for
// its font file.
std::string BesideExecutable(const char* name) {
  char path[512] = {};
  GetModuleFileName(HINSTANCE{}, path, sizeof path);
  std::string beside(path);
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the result is the bare name.
  return beside.substr(0, beside.rfind('/') + 1) + name;
}

TEST(SessionFontFileTest, TheSessionPutsTheGivenFontFileOrNoneBesideTheExecutable) {
  const std::string real = BesideExecutable("QCORVX.FON");
  std::filesystem::path given = std::filesystem::temp_directory_path() / "harness-font-file.bdf";
  std::ofstream(given) << "STARTFONT 2.1\n";
  {
    testing::SessionOptions options;
    options.fontFile = given;
    testing::Session session(options);
    const std::string seen = BesideExecutable("QCORVX.FON");
    EXPECT_NE(seen, real);
    std::ifstream in(seen);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "STARTFONT 2.1");
  }
  {
    testing::SessionOptions options;
    options.withoutFontFile = true;
    testing::Session session(options);
    EXPECT_FALSE(std::filesystem::exists(BesideExecutable("QCORVX.FON")));
  }
  EXPECT_EQ(BesideExecutable("QCORVX.FON"), real) << "the next session sees the real executable again";
  std::filesystem::remove(given);
}

TEST_F(ScriptedRunTest, TerminateAppEndsADrivenRunWithStatusOne) {
  bool after = false;
  testProgram = [&] {
    TerminateApp(GetCurrentTask(), NO_UAE_BOX);
    after = true;
    return 0;
  };
  EXPECT_EQ(testing::RunProgram(), 1);
  EXPECT_FALSE(after) << "nothing runs after TerminateApp";
  testProgram = nullptr;
}

TEST_F(ScriptedRunTest, AnExhaustedScriptFailsTheRunAndNamesTheWindows) {
  testProgram = [] {
    MSG m;
    while (GetMessage(&m, HWND{}, 0, 0)) DispatchMessage(&m);
    return 0;
  };
  // The macro expects the failure and passes only if its text contains this substring, here the
  // class and title of the frame that is still open.
  EXPECT_NONFATAL_FAILURE(testing::RunProgram(), "\"HarnessWindow\" \"Frame\"");
  testProgram = nullptr;
}

TEST_F(ScriptedRunTest, AnEndlessLoopFailsOnTheMessageBudget) {
  testProgram = [this] {
    // One message is queued at the start and each one taken is replaced, so GetMessage never finds
    // the queue empty; without the budget the run would not end.
    PostMessage(pane_, WM_USER + 42, 0, 0);
    MSG m;
    while (GetMessage(&m, HWND{}, 0, 0)) PostMessage(pane_, WM_USER + 42, 0, 0);
    return 0;
  };
  testing::SetMessageBudget(1000);
  EXPECT_NONFATAL_FAILURE(testing::RunProgram(), "without an idle moment");
  testProgram = nullptr;
}

// A pane's tracking as the program does it: while the button is held every
// handled step re-posts 1066, so the queue never runs dry.
constexpr UINT kTrackStep = WM_USER + 42;
// A window procedure is a plain function and cannot capture, so its counters live at namespace
// scope and the test resets the step count before using it.
int trackSteps = 0;
DWORD lastTrackTime = 0;
LRESULT TrackingPane(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_LBUTTONDOWN) SetCapture(h);
  if (m == WM_LBUTTONUP) ReleaseCapture();
  if (m == WM_LBUTTONDOWN || m == kTrackStep || m == WM_MOUSEMOVE) {
    if (m == kTrackStep) {
      ++trackSteps;
      lastTrackTime = GetTickCount();
    }
    MSG waiting;
    // A new step is posted only while the button is down and neither mouse input nor another step
    // is waiting, so steps do not pile up and the release ends the chain. PM_NOREMOVE leaves what
    // is found for the message loop.
    if (GetKeyState(VK_LBUTTON) < 0 && !PeekMessage(&waiting, h, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE) &&
        !PeekMessage(&waiting, h, kTrackStep, kTrackStep, PM_NOREMOVE)) {
      PostMessage(h, kTrackStep, 0, 0);
    }
    return 0;
  }
  return DefWindowProc(h, m, w, l);
}

TEST_F(ScriptedRunTest, InputAndTimeStillArriveWhileATrackingLoopKeepsTheQueueBusy) {
  WNDCLASS wc{};
  wc.lpfnWndProc = &TrackingPane;
  wc.lpszClassName = "TrackingPane";
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND pane = CreateWindow("TrackingPane", "", WS_CHILD | WS_VISIBLE, 150, 10, 100, 100, frame_, HMENU{2},
                           HINSTANCE{}, nullptr);
  testing::Pump();
  trackSteps = 0;
  testing::MoveTo(pane, 10, 10);
  testing::Press();
  testing::Wait(500);  // held for half a second
  testing::MoveTo(pane, 20, 20);
  testing::Release();
  bool idle = false;
  testing::WhenIdle([&] { idle = true; });
  testing::Pump();
  EXPECT_TRUE(idle);
  EXPECT_TRUE(IsNull(GetCapture())) << "the release arrived";
  EXPECT_GT(trackSteps, 100) << "tracking went on at full speed";
  // No step advance is set in this test, so only Wait moves the clock, and the last steps see
  // exactly its 500 ms.
  EXPECT_EQ(lastTrackTime, 500u) << "and saw the clock move";
}

// A loop that draws until a key arrives and only asks the queue's status:
// the test sees every pass through it and its scripted key ends it; with no
// key to come, the endless poll is reported rather than hanging the run.
TEST_F(ScriptedRunTest, ALoopThatOnlyAsksTheQueueGetsItsKeyAndIsWatched) {
  testing::Pump();
  // Static, so that the captureless lambda given to testProgram below can call it.
  static const auto pollUntilKey = [] {
    int passes = 0;
    while (!(LOWORD(GetQueueStatus(QS_KEY)) & QS_KEY)) ++passes;
    return passes;
  };
  int asks = 0;
  testing::WhenQueueAsked([&] {
    if (++asks == 10) testing::KeyDown('A', "a");
  });
  // The tenth query scripts the key and the loop still counts that pass, so the key is seen at the
  // eleventh query at the earliest.
  EXPECT_GE(pollUntilKey(), 10) << "the key came after the test scripted it";
  EXPECT_GE(asks, 10);
  testing::WhenQueueAsked({});
  // Takes the scripted key out of the queue, or the next poll would end on it.
  testing::Pump();

  testProgram = [] { return pollUntilKey(); };
  testing::SetMessageBudget(1000);
  EXPECT_NONFATAL_FAILURE(testing::RunProgram(), "without an idle moment");
  testProgram = nullptr;
}

TEST_F(ScriptedRunTest, WindowsAreFoundByClassTitleIdAndText) {
  EXPECT_EQ(testing::FindTopLevel("harnesswindow", "Frame"), frame_);
  EXPECT_EQ(testing::FindTopLevel("HarnessWindow"), frame_);
  EXPECT_TRUE(IsNull(testing::FindTopLevel("HarnessWindow", "Other")));
  HWND inner = CreateWindow("HarnessWindow", "OK", WS_CHILD, 0, 0, 10, 10, pane_, HMENU{7}, HINSTANCE{}, nullptr);
  EXPECT_EQ(testing::FindChild(frame_, 1), pane_);
  // The inner window is a child of the pane, not of the frame, so the search has to go deeper than
  // direct children.
  EXPECT_EQ(testing::FindChild(frame_, 7), inner);
  EXPECT_EQ(testing::FindChild(frame_, 0, "OK"), inner);
}

TEST_F(ScriptedRunTest, CreationFailuresAreInjectedPerClass) {
  // Counting starts here: the fixture's two windows of this class do not use up the count, so the
  // second make() is the one that fails.
  testing::FailNthCreateWindow("HARNESSWINDOW", 2);
  auto make = [] {
    return CreateWindow("HarnessWindow", "", WS_POPUP, 0, 0, 10, 10, HWND{}, HMENU{}, HINSTANCE{}, nullptr);
  };
  EXPECT_FALSE(IsNull(make()));
  EXPECT_TRUE(IsNull(make()));
  EXPECT_FALSE(IsNull(make())) << "only the n-th fails";
}

TEST_F(ScriptedRunTest, TheHostCloseButtonClosesTheTopFrameOrBeeps) {
  SetWindowLong(frame_, 0, 0);
  EnableWindow(frame_, FALSE);
  testing::CloseRequest();
  testing::Pump();
  EXPECT_TRUE(IsWindowVisible(frame_)) << "a disabled frame stays";
  EnableWindow(frame_, TRUE);
  testing::CloseRequest();
  testing::Pump();
  EXPECT_TRUE(IsNull(testing::FindTopLevel("HarnessWindow"))) << "SC_CLOSE, WM_CLOSE, DestroyWindow";
}

TEST_F(ScriptedRunTest, WinIniChangesReachEveryTopLevelWindowWithTheSection) {
  HWND other = CreateWindow("HarnessWindow", "", WS_POPUP, 0, 0, 10, 10, HWND{}, HMENU{}, HINSTANCE{}, nullptr);
  MessageLog log;
  log.Watch(frame_, "frame");
  log.Watch(other, "other");
  log.Watch(pane_, "pane");
  log.Only({WM_WININICHANGE});
  testing::SendWinIniChange("windows");
  testing::Pump();
  // The newer window gets the message before the older one, and the pane, being a child, gets
  // nothing.
  EXPECT_EQ(log.Lines(), (Lines{"other WM_WININICHANGE", "frame WM_WININICHANGE"}));
}

TEST_F(ScriptedRunTest, AResizedScreenKeepsWindowsAndPaintsEverythingAgain) {
  testing::Pump();
  testing::Resize(800, 600);
  testing::PumpUntil([] { return GetSystemMetrics(SM_CXSCREEN) == 800; });
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
  RECT r;
  GetWindowRect(frame_, &r);
  EXPECT_EQ(r.left, 100);
  MSG m;
  EXPECT_TRUE(PeekMessage(&m, frame_, WM_PAINT, WM_PAINT, PM_NOREMOVE));
  testing::Pump();
  testing::Image client = testing::ReadWindow(pane_);
  EXPECT_EQ(client.width, 100);
  // The frame ends at 100 + 300 = 400 in both directions, so (700, 500) is bare screen.
  EXPECT_EQ(testing::ReadScreen().RgbAt(700, 500), RGB(0xC0, 0xC0, 0xC0)) << "the background";
}

}  // namespace
}  // namespace w16
