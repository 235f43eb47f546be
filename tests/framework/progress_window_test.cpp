// The progress window: its layout by lines, the bar's fill, the poll's
// answers after a cancel, the pump's handling of quits and of floating
// windows, credits, and a reader cancelled by the user midway.
#include <gtest/gtest.h>

#include "framework/dialog_item.h"
#include "framework/progress_window.h"
#include "plain_window.h"
#include "w16/controls.h"
#include "w16test/image.h"
#include "w16test/input_script.h"
#include "w16test/running.h"
#include "w16test/sound.h"
#include "w16test/windows.h"
#include "window_fixture.h"

namespace qc::testing {
namespace {

constexpr w16::COLORREF kFilled = 0x00454545;  // the dark grey at 8 bits a channel

class ProgressTest : public WindowTest {
 protected:
  void TearDown() override {
    CloseProgressWindow();
    WindowTest::TearDown();
  }
  static w16::RECT ClientSize() {
    w16::RECT r{};
    w16::GetClientRect(CurrentProgressWindow()->window->handle, &r);
    return r;
  }
  // The dark pixels along the bar's middle row.
  static int FilledWidth() {
    ProgressWindow* p = CurrentProgressWindow();
    const w16::testing::Image shown = w16::testing::ReadWindow(p->childWindow);
    const int y = (p->bar.top + p->bar.bottom) / 2;
    int filled = 0;
    for (int x = p->bar.left; x < p->bar.right; ++x) filled += shown.RgbAt(x, y) == kFilled ? 1 : 0;
    return filled;
  }
};

TEST_F(ProgressTest, EachTextLineMakesTheWindowSixteenTaller) {
  ASSERT_EQ(OpenProgressWindow(), 0);
  EXPECT_EQ(OpenProgressWindow(), -1);
  EXPECT_EQ(OpenProgressWindowNoButton(), -1);
  ProgressRefresh();
  EXPECT_EQ(ClientSize().bottom, 66);
  EXPECT_EQ(ClientSize().right, 297);
  SetProgressLine("Reading: Room.crv");
  ProgressRefresh();
  EXPECT_EQ(ClientSize().bottom, 82);
  SetProgressDetailText("Textures");
  ProgressRefresh();
  EXPECT_EQ(ClientSize().bottom, 98);
  const ProgressWindow* p = CurrentProgressWindow();
  EXPECT_EQ(p->bar, (ScreenRect{13, 65, 210, 78}));
  EXPECT_EQ(p->button->rect, (ScreenRect{223, 57, 284, 85}));
  EXPECT_EQ(p->messageItem->rect, (ScreenRect{13, 13, 263, 31}));
  EXPECT_EQ(p->detailItem->rect, (ScreenRect{13, 33, 263, 51}));
}

TEST_F(ProgressTest, TheBarFillsByTheScaleAndIsFullWithoutATotal) {
  ASSERT_EQ(OpenProgressWindow(), 0);
  SetProgressCaption("Corvanthium");
  SetProgressLine("Reading: Room.crv");
  SetProgressTotal(1000);
  ProgressRefresh();
  EXPECT_EQ(FilledWidth(), 0);
  SetProgressValue(500);
  EXPECT_EQ(ProgressCheckCancel(0), 0);
  EXPECT_EQ(FilledWidth(), 97);  // 500 x 197 / 1000 + 0.5 = 99 wide, 97 inside the outline
  EXPECT_EQ(ProgressValue(), 500);
  w16::testing::ExpectImage(w16::testing::ReadScreen(), "golden/progress_half_32");

  const struct {
    std::int32_t total, value, increment;
    int filled;
  } cases[] = {{0, 1, 0, 195}, {1000, 2000, 0, 195}, {-1, 500, 0, 195}, {1000, 0, 1, 0}, {1000, 990, 10, 195}};
  for (const auto& c : cases) {
    SetProgressTotal(c.total);
    SetProgressValue(c.value);
    ProgressRefresh();
    ProgressCheckCancel(c.increment);
    EXPECT_EQ(FilledWidth(), c.filled) << c.total << " " << c.value;
  }
  SetProgressTotal(-1);
  ProgressCheckCancel(0);
  EXPECT_EQ(ProgressValue(), 0);  // without a total the increment is the value
}

TEST_F(ProgressTest, WithoutAWindowNothingHappens) {
  SetProgressValue(12);
  EXPECT_EQ(ProgressValue(), 0);
  EXPECT_EQ(ProgressCheckCancel(5), 0);
  ProgressRefresh();
  CloseProgressWindow();
  EXPECT_EQ(CurrentProgressWindow(), nullptr);
}

TEST_F(ProgressTest, AfterCancelEveryPollAnswersOne) {
  ASSERT_EQ(OpenProgressWindow(), 0);
  SetProgressTotal(10);
  ProgressRefresh();
  CurrentProgressWindow()->button->Click();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ProgressCheckCancel(1), 1);
  CloseProgressWindow();
  EXPECT_TRUE(w16::IsWindowEnabled(frame_));
}

TEST_F(ProgressTest, ThePumpKeepsARealQuitAndConsumesTheCancelsOwn) {
  ASSERT_EQ(OpenProgressWindow(), 0);
  ProgressRefresh();
  w16::PostQuitMessage(0);
  EXPECT_EQ(ProgressCheckCancel(1), 0);
  w16::MSG message{};
  ASSERT_TRUE(w16::PeekMessage(&message, w16::HWND{}, 0, 0, w16::PM_REMOVE));
  EXPECT_EQ(message.message, w16::WM_QUIT);
  EXPECT_EQ(message.wParam, 0);
  // Cancel: the frame answers 1124 with 13 by the quit 13, which the pump
  // takes so that no outer loop ends.
  PostAppMessage(kCodeEndLoop);
  EXPECT_EQ(ProgressCheckCancel(1), 1);
  EXPECT_FALSE(w16::PeekMessage(&message, w16::HWND{}, 0, 0, w16::PM_NOREMOVE));
}

// A window that moves the palette when it paints, from inside the pump, and
// counts the messages of its own it was sent.
Window*& PaletteToMove() {
  static Window* palette = nullptr;
  return palette;
}
int& OwnMessagesSeen() {
  static int seen = 0;
  return seen;
}
constexpr w16::UINT kOwnMessage = w16::WM_USER + 7;
w16::LRESULT MoverProc(w16::HWND hwnd, w16::UINT message, w16::WPARAM wParam, w16::LPARAM lParam) {
  if (message == w16::WM_PAINT) {
    w16::PAINTSTRUCT paint{};
    w16::BeginPaint(hwnd, &paint);
    w16::EndPaint(hwnd, &paint);
    if (PaletteToMove() != nullptr) w16::MoveWindow(PaletteToMove()->handle, 300, 300, 100, 100, w16::TRUE);
    return 0;
  }
  if (message == kOwnMessage || message == w16::WM_LBUTTONDOWN) {
    ++OwnMessagesSeen();
    return 0;
  }
  return w16::DefWindowProc(hwnd, message, wParam, lParam);
}

w16::HWND MakeMover() {
  w16::WNDCLASS wc{};
  wc.lpfnWndProc = &MoverProc;
  wc.lpszClassName = "ProgressTestMover";
  w16::RegisterClass(&wc);
  const w16::HWND mover = w16::CreateWindow("ProgressTestMover", "", w16::WS_POPUP, 0, 0, 10, 10, w16::HWND{},
                                            w16::HMENU{}, w16::HINSTANCE{}, nullptr);
  w16::ShowWindow(mover, w16::SW_SHOW);
  w16::ValidateRect(mover, nullptr);
  return mover;
}

TEST_F(ProgressTest, FloatingWindowsStayPutWhileThePumpRuns) {
  Window* palette = MakeWindow(kPaletteStyle, {20, 30, 120, 130});
  const w16::HWND mover = MakeMover();
  w16::RECT before{};
  w16::GetWindowRect(palette->handle, &before);
  ASSERT_EQ(OpenProgressWindow(), 0);
  ProgressRefresh();
  PaletteToMove() = palette;
  w16::InvalidateRect(mover, nullptr, w16::FALSE);
  ProgressCheckCancel(1);
  EXPECT_TRUE(w16::GetUpdateRect(mover, nullptr, w16::FALSE) == w16::FALSE) << "the pump painted it";
  w16::RECT during{};
  w16::GetWindowRect(palette->handle, &during);
  EXPECT_EQ(during.left, before.left);
  EXPECT_EQ(during.top, before.top);
  CloseProgressWindow();
  w16::InvalidateRect(mover, nullptr, w16::FALSE);
  w16::testing::Pump();
  w16::RECT after{};
  w16::GetWindowRect(palette->handle, &after);
  EXPECT_EQ(after.left, 300);
  PaletteToMove() = nullptr;
  w16::DestroyWindow(mover);
  WindowDestroy(palette);
}

// A command or a dropped file for another window, handled inside a save,
// could free the document being written.
TEST_F(ProgressTest, ThePumpTakesOnlyItsOwnWindowsMessagesAndTheRestWaitForTheLoopAfter) {
  const w16::HWND other = MakeMover();
  OwnMessagesSeen() = 0;
  ASSERT_EQ(OpenProgressWindow(), 0);
  ProgressRefresh();
  w16::PostMessage(other, kOwnMessage, 0, 0);
  w16::PostMessage(frame_, w16::WM_COMMAND, 1, 0);
  w16::PostMessage(CurrentProgressWindow()->window->handle, w16::WM_NULL, 0, 0);
  EXPECT_EQ(ProgressCheckCancel(1), 0);
  EXPECT_EQ(OwnMessagesSeen(), 0);
  w16::MSG message{};
  EXPECT_TRUE(w16::PeekMessage(&message, other, 0, 0, w16::PM_NOREMOVE));
  EXPECT_TRUE(w16::PeekMessage(&message, frame_, w16::WM_COMMAND, w16::WM_COMMAND, w16::PM_NOREMOVE));
  EXPECT_FALSE(w16::PeekMessage(&message, CurrentProgressWindow()->window->handle, 0, 0, w16::PM_NOREMOVE))
      << "its own were taken";
  // A click on the other window, which the progress window disabled, never
  // reaches it. The harness delivers it while the polls keep taking
  // messages of the progress window.
  const int beeps = w16::testing::Beeps();
  w16::testing::MoveTo(other, 5, 5);
  w16::testing::Click();
  constexpr int kPolls = 10000;
  for (int i = 0; i < kPolls && w16::testing::Beeps() == beeps; ++i) {
    w16::PostMessage(CurrentProgressWindow()->window->handle, w16::WM_NULL, 0, 0);
    EXPECT_EQ(ProgressCheckCancel(0), 0);
  }
  EXPECT_GT(w16::testing::Beeps(), beeps) << "the refused click";
  CloseProgressWindow();
  w16::testing::Pump();
  EXPECT_EQ(OwnMessagesSeen(), 1);
  w16::DestroyWindow(other);
}

TEST_F(ProgressTest, CreditsWithoutAButtonCloseAtOnce) {
  ASSERT_EQ(OpenProgressWindowNoButton(), 0);
  SetProgressLine("Reading: Room.crv");
  ProgressRefresh();
  DynamicArray text(0, 1, 32);
  for (char c : std::string("Modelled by the author")) ASSERT_GE(text.ArrayAppend(&c), 0);
  ShowProgressCredits(nullptr, &text);
  ASSERT_NE(CurrentProgressWindow()->creditsItem, nullptr);
  CloseProgressWindow();  // no "Finished loading." wait
  EXPECT_EQ(CurrentProgressWindow(), nullptr);
  EXPECT_TRUE(w16::IsNull(w16::testing::FindTopLevel("Quarle:WindoidProc", "Progress")));
}

TEST_F(ProgressTest, CreditsWithAButtonWaitForOkUnderFinishedLoading) {
  ASSERT_EQ(OpenProgressWindow(), 0);
  SetProgressLine("Reading: Room.crv");
  ProgressRefresh();
  DynamicArray text(0, 1, 32);
  for (char c : std::string("Modelled by the author")) ASSERT_GE(text.ArrayAppend(&c), 0);
  ShowProgressCredits(nullptr, &text);
  w16::testing::WhenIdle([] {
    ProgressWindow* p = CurrentProgressWindow();
    ASSERT_NE(p, nullptr);
    char line[64] = {};
    p->messageItem->GetText(line, sizeof line);
    EXPECT_STREQ(line, "Finished loading.");
    EXPECT_EQ(p->button, nullptr);
    const w16::HWND ok = w16::testing::FindChild(p->window->handle, w16::IDOK);
    ASSERT_FALSE(w16::IsNull(ok));
    w16::testing::MoveTo(ok, 5, 5);
    w16::testing::Click();
  });
  CloseProgressWindow();
  EXPECT_EQ(CurrentProgressWindow(), nullptr);
}

// A reader of 1000 steps that polls after every step, as the chunk readers
// do. The user's press on Cancel is scripted once the window shows; the
// harness delivers scripted input to a program that never waits every
// hundred messages, so each step also posts one message to the progress
// window, which the pump takes.
std::int16_t ReadThousandSteps(int* steps) {
  if (OpenProgressWindow() != 0) return -1;
  SetProgressCaption("Corvanthium");
  SetProgressLine("Reading: Room.crv");
  SetProgressTotal(1000);
  ProgressRefresh();
  const w16::HWND cancel = w16::testing::FindChild(CurrentProgressWindow()->window->handle, w16::IDCANCEL);
  w16::testing::MoveTo(cancel, 5, 5);
  w16::testing::Click();
  std::int16_t result = 0;
  for (*steps = 0; *steps < 1000; ++*steps) {
    SetProgressValue(*steps);
    w16::PostMessage(CurrentProgressWindow()->window->handle, w16::WM_NULL, 0, 0);
    if (ProgressCheckCancel(0) != 0) {
      result = -2;
      break;
    }
  }
  CloseProgressWindow();
  return result;
}

TEST_F(ProgressTest, CancelPressedMidwayStopsTheReaderAndTheProgramRunsOn) {
  int steps = 0;
  std::int16_t result = 0;
  w16::testing::WhenIdle([&] {
    result = ReadThousandSteps(&steps);
    w16::testing::WhenIdle([] { w16::PostQuitMessage(0); });
  });
  RunMessageLoop(0);  // ends only by the quit after the reader
  EXPECT_EQ(result, -2);
  EXPECT_GT(steps, 0);
  EXPECT_LT(steps, 1000);
  EXPECT_EQ(CurrentProgressWindow(), nullptr);
  EXPECT_TRUE(w16::IsWindowEnabled(frame_));
}

}  // namespace
}  // namespace qc::testing
