// What the document frame does with the system's messages beyond menus and
// closing: the palette, the mouse leaving the panes for the frame.
#include <gtest/gtest.h>

#include <vector>

#include "framework/application_services.h"
#include "framework/color_matching.h"
#include "framework/document.h"
#include "framework/message_loop.h"
#include "framework/pane.h"
#include "framework/typed_array.h"
#include "framework/window.h"
#include "program_doubles.h"
#include "w16/gdi.h"
#include "w16/user.h"
#include "w16test/input_script.h"
#include "w16test/running.h"
#include "w16test/session.h"

namespace qc {
namespace {

using testing::Doubles;

// The doubles record into state shared by the tests. Resetting before and after keeps earlier
// mouse moves out of a test and its own out of the next.
class FrameMessagesTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::ResetDoubles(); }
  void TearDown() override { testing::ResetDoubles(); }
};

Document* FirstDocument() { return PointerAt<Document>(GlobalDocumentList(), 0); }

// Goes from the first document to its first window and that window's first pane. A missing
// document or window gives null, which the caller can assert on.
Pane* FirstPane() {
  Document* document = FirstDocument();
  Window* window = document ? PointerAt<Window>(document->windows, 0) : nullptr;
  return window ? WindowPaneAt(*window, 0) : nullptr;
}

TEST_F(FrameMessagesTest, TheMouseMovingOntoTheFrameTellsThePaneItLeftOnce) {
  // These locals are filled by steps that run inside RunProgram, so they are checked only after it
  // returns.
  w16::testing::Session session;
  std::vector<ScreenPoint> overPane, onFrame, again;
  // Steps added while the script runs come after the ones given before.
  w16::testing::WhenIdle([&] {
    Pane* pane = FirstPane();
    ASSERT_NE(pane, nullptr);
    const w16::HWND frame = FirstDocument()->frameWindow;
    w16::RECT r{};
    w16::GetWindowRect(frame, &r);
    // Just below the top border, on the caption: with r.top at 10 and a border of 4, y is 16. That
    // point belongs to the frame and to no pane.
    const int captionY = r.top + w16::GetSystemMetrics(w16::SM_CYFRAME) + 2;
    // Relative to the pane's window, while the two moves below use the screen coordinates of
    // GetWindowRect.
    w16::testing::MoveTo(pane->childWindow, 20, 20);
    // This step can run after the enclosing lambda has returned, so it may use the test's locals
    // but not pane, r or captionY.
    w16::testing::WhenIdle([&] {
      overPane = Doubles().paneMoves;
      // Emptied after each reading, so that every list holds only the moves since the step before.
      Doubles().paneMoves.clear();
    });
    w16::testing::MoveTo(r.left + 100, captionY);
    w16::testing::WhenIdle([&] {
      onFrame = Doubles().paneMoves;
      Doubles().paneMoves.clear();
    });
    w16::testing::MoveTo(r.left + 120, captionY);
    w16::testing::WhenIdle([&] { again = Doubles().paneMoves; });
    w16::testing::QuitRequest();
  });
  EXPECT_EQ(w16::testing::RunProgram(), 0);
  ASSERT_FALSE(overPane.empty());
  EXPECT_EQ(overPane.back(), (ScreenPoint{20, 20}));
  // The point (-1, -1) tells the pane that the mouse has left. It must come exactly once, and the
  // second move along the caption must add nothing.
  EXPECT_EQ(onFrame, (std::vector<ScreenPoint>{{-1, -1}}));
  EXPECT_TRUE(again.empty()) << "the pane was forgotten";
}

// A global counter, since the hook is installed as a plain function without any context of its
// own.
int g_refreshes = 0;
void CountRefresh() { ++g_refreshes; }

// The layer's palette manager only ever adds entries, so the program
// palette, realized at start-up, changes nothing when the frame realizes it
// again: that answer is 0.
TEST_F(FrameMessagesTest, OnAPaletteScreenTheFrameRealizesThePaletteAndFollowsChanges) {
  w16::testing::SessionOptions options;
  options.format = w16::testing::ScreenFormat::Index8;
  w16::testing::Session session(options);
  // The hook is kept outside the session, so the earlier one is put back at the end.
  const DeviceColorsRefreshHook previous = SetDeviceColorsRefreshHook(&CountRefresh);
  bool validBefore = false, invalidAfter = false;
  // Each start value would fail its check below, so a step that never ran cannot pass.
  int realized = -1, refreshesOnRealize = -1, refreshesOnChange = 0;
  w16::testing::WhenIdle([&] {
    const w16::HWND frame = FirstDocument()->frameWindow;
    // Drops whatever start-up has counted.
    g_refreshes = 0;
    realized = static_cast<int>(w16::SendMessage(frame, w16::WM_QUERYNEWPALETTE, 0, 0));
    refreshesOnRealize = g_refreshes;
    w16::RECT update{};
    // GetUpdateRect answers zero when nothing waits to be painted. Reading it here ties a later
    // invalid area to the other palette.
    validBefore = !w16::GetUpdateRect(frame, &update, w16::FALSE);
    // Another program's palette takes free system entries.
    std::vector<w16::BYTE> storage(sizeof(w16::LOGPALETTE) + 2 * sizeof(w16::PALETTEENTRY));
    // LOGPALETTE ends in an array declared with a single entry, so it is laid over a byte buffer
    // with room for more.
    auto* lp = reinterpret_cast<w16::LOGPALETTE*>(storage.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 2;
    lp->palPalEntry[0] = {12, 34, 56, 0};
    lp->palPalEntry[1] = {200, 10, 99, 0};
    const w16::HPALETTE other = w16::CreatePalette(lp);
    const w16::HDC dc = w16::GetDC(w16::HWND{});
    const w16::HPALETTE old = w16::SelectPalette(dc, other, w16::FALSE);
    g_refreshes = 0;
    w16::RealizePalette(dc);
    // Read straight after RealizePalette, so the refresh has to happen before that call returns.
    refreshesOnChange = g_refreshes;
    invalidAfter = w16::GetUpdateRect(frame, &update, w16::FALSE) != 0;
    // The order matters: a palette must be out of the DC before it is deleted.
    w16::SelectPalette(dc, old, w16::TRUE);
    w16::ReleaseDC(w16::HWND{}, dc);
    w16::DeleteObject(other);
  });
  w16::testing::QuitRequest();
  EXPECT_EQ(w16::testing::RunProgram(), 0);
  SetDeviceColorsRefreshHook(previous);
  EXPECT_EQ(realized, 0);
  EXPECT_EQ(refreshesOnRealize, 0);
  EXPECT_TRUE(validBefore);
  EXPECT_GE(refreshesOnChange, 1) << "a palette change rebuilds the screen's colour tables";
  EXPECT_TRUE(invalidAfter) << "and the frame is drawn again";
}

}  // namespace
}  // namespace qc
