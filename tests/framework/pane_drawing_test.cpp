// Pane drawing: straight into the child window or through the shared back
// buffer and copied to the screen; and panes that ask for continuous
// tracking.
#include <gtest/gtest.h>

#include "framework/direct_drawing.h"
#include "framework/drawing.h"
#include "w16/gdi.h"
#include "w16test/input_script.h"
#include "w16test/running.h"
#include "w16test/windows.h"
#include "window_fixture.h"

namespace qc::testing {
namespace {

constexpr w16::COLORREF kRedPixel = w16::RGB(255, 0, 0);
constexpr w16::COLORREF kBluePixel = w16::RGB(0, 0, 255);

// Paints whichever DC is current, so the same call serves the window and, between Lock and Unlock,
// the back buffer.
void FillCurrent(const ScreenRect& r, w16::COLORREF colour) {
  w16::HBRUSH brush = w16::CreateSolidBrush(colour);
  const w16::RECT rect{r.left, r.top, r.right, r.bottom};
  w16::FillRect(CurrentDC(), &rect, brush);
  w16::DeleteObject(brush);
}

// Fills its content in its colour, through the back buffer or straight.
class FillingPane : public RecordingPane {
 public:
  FillingPane(ScreenRect place, w16::COLORREF colour, bool buffered)
      : RecordingPane(place), colour_(colour), buffered_(buffered) {}
  void Draw(std::int16_t reason, std::int16_t h, std::int16_t v) override {
    // The base class draws first, so the fill lies on top of whatever it paints.
    RecordingPane::Draw(reason, h, v);
    if (!buffered_) {
      FillCurrent(content, colour_);
      return;
    }
    Lock();
    FillCurrent(content, colour_);
    Unlock();
    // The copy to the screen comes after Unlock, once the back buffer's DC is no longer the one
    // being drawn to.
    PaneDrawFromOffscreen(*this, content);
  }

 private:
  w16::COLORREF colour_;
  bool buffered_;
};

TEST_F(WindowTest, PanesDrawStraightOrThroughTheBackBuffer) {
  Window* window = MakeWindow(kDocumentWindowStyle, {10, 10, 310, 210});
  auto* straight = new FillingPane({0, 0, 100, 100}, kBluePixel, false);
  // This pane is 150 x 120, so the pixel at 149, 119 read below is its last one; the back buffer's
  // bounds have the same size but start at 0, 0.
  auto* buffered = new FillingPane({100, 0, 250, 120}, kRedPixel, true);
  AddPane(*window, straight);
  AddPane(*window, buffered);
  w16::testing::Pump();

  EXPECT_EQ(w16::testing::ReadWindow(straight->childWindow).RgbAt(50, 50), kBluePixel);
  const w16::testing::Image image = w16::testing::ReadWindow(buffered->childWindow);
  EXPECT_EQ(image.RgbAt(0, 0), kRedPixel);
  EXPECT_EQ(image.RgbAt(149, 119), kRedPixel);
  ASSERT_NE(BackBuffer(), nullptr);
  EXPECT_EQ(GetOwner(*BackBuffer()), buffered);
  EXPECT_EQ(BackBuffer()->bounds, (ScreenRect{0, 0, 150, 120}));
  EXPECT_EQ(window->positioned, 0);
  EXPECT_EQ(CurrentDirectTarget().port, nullptr);  // nothing draws through it now
  WindowDestroy(window);
}

TEST_F(WindowTest, APaneCopiesTheBackBufferOnlyWhileItOwnsIt) {
  Window* window = MakeWindow(kDocumentWindowStyle, {10, 10, 310, 210});
  auto* owner = new FillingPane({0, 0, 100, 100}, kRedPixel, true);
  // Same size as the owner, so a copy made by mistake would turn this pane red at the pixel
  // compared below.
  auto* other = new RecordingPane({100, 0, 200, 100});
  AddPane(*window, owner);
  AddPane(*window, other);
  w16::testing::Pump();
  const w16::COLORREF before = w16::testing::ReadWindow(other->childWindow).RgbAt(10, 10);
  PaneBeginDraw(*other);
  PaneDrawFromOffscreen(*other, other->content);
  PaneEndDraw(*other);
  EXPECT_EQ(w16::testing::ReadWindow(other->childWindow).RgbAt(10, 10), before);
  WindowDestroy(window);
}

TEST_F(WindowTest, APaneThatAsksForContinuousTrackingGetsStepsUntilItStops) {
  Window* window = MakeWindow(kDocumentWindowStyle, {10, 10, 310, 210});
  RecordingPane* pane = AddRecordingPane(*window, {0, 0, 300, 200});
  pane->continuous = 1;
  int steps = 0;
  // The script moves the mouse only once, so the later steps come from tracking itself. Clearing
  // the flag at step 50 is what lets Pump come to rest.
  pane->onMouseMoved = [&](ScreenPoint) {
    if (++steps == 50) pane->continuous = 0;
  };
  w16::testing::MoveTo(pane->childWindow, 10, 10);
  w16::testing::Pump();
  EXPECT_EQ(steps, 50);
  // No step may still be waiting when the window is destroyed.
  EXPECT_EQ(pane->trackStepsWaiting, 0);
  WindowDestroy(window);
}

}  // namespace
}  // namespace qc::testing

namespace qc::testing {
namespace {

TEST_F(WindowTest, AnInactivePaneWithTheOverlayIsCoveredByAPattern) {
  Window* window = MakeWindow(kDocumentWindowStyle, {10, 10, 310, 210});
  auto* pane = new FillingPane({0, 0, 100, 100}, kBluePixel, false);
  pane->Init(kPaneInactiveOverlay);
  AddPane(*window, pane);
  w16::testing::Pump();
  struct Case {
    std::int16_t reason;
    bool covered;
  };
  // The cases share one pane and run in order: the last one, after three covered draws, also shows
  // that the pattern does not stay behind.
  for (const Case& c : {Case{kDrawPainted, false}, Case{kDrawBarsInactive, true}, Case{6, true}, Case{8, true},
                        Case{kDrawScrolled, false}}) {
    SCOPED_TRACE(c.reason);
    PaneRedraw(*pane, c.reason);
    const w16::testing::Image image = w16::testing::ReadWindow(pane->childWindow);
    // A plain fill gives two neighbouring pixels the same colour, so a difference between them
    // means that the pattern lies over it.
    EXPECT_EQ(image.RgbAt(10, 10) != image.RgbAt(11, 10), c.covered);
  }
  WindowDestroy(window);
}

}  // namespace
}  // namespace qc::testing
