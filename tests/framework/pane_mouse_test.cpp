// The panes' mouse protocol in scripted sessions: capture from press to
// release, the tracking step 1066, the hover protocol, painting before
// tracking, and pop-up panes.
#include <gtest/gtest.h>

#include "w16test/input_script.h"
#include "w16test/running.h"
#include "window_fixture.h"

namespace qc::testing {
namespace {

using w16::testing::Button;

class PaneMouseTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    window_ = MakeWindow(kDocumentWindowStyle, {20, 20, 420, 320});
    a_ = AddRecordingPane(*window_, {0, 0, 200, 300});
    b_ = AddRecordingPane(*window_, {200, 0, 400, 300});
    w16::testing::Pump();
    EventLog().clear();
  }
  void TearDown() override {
    WindowDestroy(window_);
    WindowTest::TearDown();
  }
  Window* window_ = nullptr;
  RecordingPane* a_ = nullptr;
  RecordingPane* b_ = nullptr;
};

TEST_F(PaneMouseTest, PressDragReleaseTracksWithCaptureUntilTheRelease) {
  using namespace w16::testing;
  MoveTo(a_->childWindow, 10, 10);
  Press();
  MoveTo(a_->childWindow, 30, 40);
  Wait(1);
  Wait(1);
  MoveTo(a_->childWindow, -50, 20);  // outside the pane, over its neighbour
  Wait(1);
  Release();
  Pump();

  std::vector<PaneEvent> events = EventsOf(a_);
  ASSERT_FALSE(events.empty());
  const auto press = std::find_if(events.begin(), events.end(), [](const PaneEvent& e) { return e.slot == kSlotMouseDown; });
  ASSERT_NE(press, events.end());
  EXPECT_EQ(press->point, (ScreenPoint{10, 10}));
  EXPECT_EQ(press->flags & kMouseButtonHeld, kMouseButtonHeld);

  const auto release = std::find_if(events.begin(), events.end(), [](const PaneEvent& e) { return e.slot == kSlotMouseUp; });
  ASSERT_NE(release, events.end());
  EXPECT_EQ(release->point, (ScreenPoint{-50, 20}));
  // Moves and resting steps in between: several at the resting points, and
  // the move outside reached the pane that saw the press.
  int resting = 0, outside = 0;
  for (auto e = press; e != release; ++e) {
    if (e->slot != kSlotMouseMoved) continue;
    if (e->point == ScreenPoint{30, 40}) ++resting;
    if (e->point == ScreenPoint{-50, 20}) ++outside;
  }
  EXPECT_GT(resting, 2);
  EXPECT_GT(outside, 0);
  EXPECT_TRUE(EventsOf(b_, kSlotMouseDown).empty());
  EXPECT_EQ(a_->trackStepsWaiting, 0);
  // After the release at most the last step follows, and nothing waits.
  EXPECT_LE(std::count_if(release, events.end(), [](const PaneEvent& e) { return e.slot == kSlotMouseMoved; }), 1);
  w16::MSG waiting{};
  EXPECT_FALSE(w16::PeekMessage(&waiting, w16::HWND{}, kPaneTrackMessage, kPaneTrackMessage, w16::PM_NOREMOVE));
  EXPECT_TRUE(w16::IsNull(w16::GetCapture()));
}

TEST_F(PaneMouseTest, RightAndMiddlePressesCarryTheirBits) {
  struct Case {
    Button button;
    std::int32_t bit;
  };
  for (const Case& c : {Case{Button::Right, kMouseRight}, Case{Button::Middle, kMouseMiddle}, Case{Button::Left, 0}}) {
    EventLog().clear();
    w16::testing::MoveTo(a_->childWindow, 15, 15);
    w16::testing::Click(c.button);
    w16::testing::Pump();
    std::vector<PaneEvent> downs = EventsOf(a_, kSlotMouseDown);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].flags & (kMouseRight | kMouseMiddle), c.bit);
  }
}

TEST_F(PaneMouseTest, CtrlHeldWithoutAButtonKeepsTrackingUntilReleased) {
  using namespace w16::testing;
  w16::SetFocus(window_->handle);
  MoveTo(a_->childWindow, 10, 10);
  KeyDown(w16::VK_CONTROL);
  MoveTo(a_->childWindow, 12, 12);
  Wait(1);
  Wait(1);
  KeyUp(w16::VK_CONTROL);
  Pump();
  // The pump came to rest: once Ctrl is up the steps stop, the last one
  // without the Ctrl bit.
  const std::vector<PaneEvent> moves = EventsOf(a_, kSlotMouseMoved);
  ASSERT_GT(moves.size(), 5u);
  EXPECT_EQ(moves[moves.size() / 2].flags & kMouseRight, kMouseRight);
  EXPECT_EQ(moves.back().flags & kMouseRight, 0);
}

TEST_F(PaneMouseTest, AKeyTypedWhileCtrlKeepsTrackingGoingIsLetThroughAndTrackingEnds) {
  using namespace w16::testing;
  w16::SetFocus(window_->handle);
  MoveTo(a_->childWindow, 10, 10);
  KeyDown(w16::VK_CONTROL);
  MoveTo(a_->childWindow, 12, 12);
  Wait(1);
  KeyDown('Z');
  KeyUp('Z');
  KeyUp(w16::VK_CONTROL);
  // A step posted over the waiting Z used to keep it, and the Ctrl release
  // behind it, waiting for ever.
  constexpr int kGenerousMessages = 100000;
  EXPECT_TRUE(PumpUntil([this] { return !EventsOf(a_, kSlotKey).empty(); }, kGenerousMessages));
  EXPECT_FALSE(PumpUntil([] { return false; }, kGenerousMessages)) << "the queue ran dry";
  w16::MSG waiting{};
  EXPECT_FALSE(w16::PeekMessage(&waiting, w16::HWND{}, kPaneTrackMessage, kPaneTrackMessage, w16::PM_NOREMOVE));
}

TEST_F(PaneMouseTest, MovingToAnotherPaneTellsTheFirstThatTheMouseLeft) {
  w16::testing::MoveTo(a_->childWindow, 10, 10);
  w16::testing::MoveTo(b_->childWindow, 10, 10);
  w16::testing::Pump();
  const auto first = std::find_if(EventLog().begin(), EventLog().end(), [this](const PaneEvent& e) { return e.pane == b_; });
  ASSERT_NE(first, EventLog().end());
  const auto left = std::find_if(EventLog().begin(), first, [this](const PaneEvent& e) {
    return e.pane == a_ && e.slot == kSlotMouseMoved && e.point == kMouseGone;
  });
  EXPECT_NE(left, first);
  EXPECT_EQ(HoverPane(), b_);
}

TEST_F(PaneMouseTest, APaneInvalidatedMidDragIsPaintedBeforeTheNextStep) {
  bool invalidated = false;
  a_->onMouseMoved = [&](ScreenPoint p) {
    if (!invalidated && p == ScreenPoint{30, 30}) {
      invalidated = true;
      w16::InvalidateRect(b_->childWindow, nullptr, w16::FALSE);
    }
  };
  using namespace w16::testing;
  MoveTo(a_->childWindow, 10, 10);
  Press();
  MoveTo(a_->childWindow, 30, 30);
  Wait(1);
  Release();
  Pump();
  ASSERT_TRUE(invalidated);
  // The step that invalidated, then B's paint, then A's next step.
  auto it = std::find_if(EventLog().begin(), EventLog().end(), [this](const PaneEvent& e) {
    return e.pane == a_ && e.slot == kSlotMouseMoved && e.point == ScreenPoint{30, 30};
  });
  ASSERT_NE(it, EventLog().end());
  ++it;
  ASSERT_NE(it, EventLog().end());
  EXPECT_EQ(it->pane, b_);
  EXPECT_EQ(it->slot, kSlotDraw);
  EXPECT_EQ(it->extra, kDrawPainted);
}

class PopUpTest : public PaneMouseTest {
 protected:
  void SetUp() override {
    PaneMouseTest::SetUp();
    popUp_ = new RecordingPane({0, 0, 60, 40});
    a_->onMouseDown = [this](ScreenPoint p) {
      TrackPopUp(*popUp_, p, 0, nullptr);
      returned_ = true;
    };
  }
  void TearDown() override {
    delete popUp_;
    PaneMouseTest::TearDown();
  }
  RecordingPane* popUp_ = nullptr;
  bool returned_ = false;
  bool frameEnabledDuringPopUp_ = true;
};

TEST_F(PopUpTest, AReleaseInsideClosesItAfterTheRelease) {
  a_->onMouseMoved = [this](ScreenPoint) {
    if (!w16::IsNull(popUp_->childWindow)) frameEnabledDuringPopUp_ = w16::IsWindowEnabled(frame_) != 0;
  };
  popUp_->onMouseMoved = a_->onMouseMoved;
  // The pop-up opens at the press: the press point on the screen is its
  // client origin. (Tracking goes on while the button is held, so the
  // script cannot wait for an idle moment.)
  w16::POINT origin{20, 20};
  w16::ClientToScreen(a_->childWindow, &origin);
  w16::testing::MoveTo(origin.x, origin.y);
  w16::testing::Press();
  w16::testing::MoveTo(origin.x + 10, origin.y + 10);
  w16::testing::Release();
  w16::testing::Pump();
  EXPECT_FALSE(frameEnabledDuringPopUp_);
  EXPECT_TRUE(returned_);
  std::vector<PaneEvent> ups = EventsOf(popUp_, kSlotMouseUp);
  ASSERT_EQ(ups.size(), 1u);
  EXPECT_EQ(ups[0].point, (ScreenPoint{10, 10}));
  EXPECT_TRUE(w16::IsNull(popUp_->childWindow));
  EXPECT_TRUE(w16::IsWindowEnabled(frame_));
  EXPECT_EQ(popUp_->mode, 0);
}

TEST_F(PopUpTest, AClickOutsideClosesIt) {
  // A release outside keeps it open; the next press outside closes it.
  w16::testing::MoveTo(a_->childWindow, 20, 20);
  w16::testing::Press();
  w16::testing::MoveTo(300, 400);
  w16::testing::Release();
  w16::testing::WhenIdle([this] {
    EXPECT_FALSE(returned_);
    EXPECT_FALSE(w16::IsNull(popUp_->childWindow));
  });
  w16::testing::Click();
  w16::testing::Pump();
  EXPECT_TRUE(returned_);
  EXPECT_TRUE(EventsOf(popUp_, kSlotMouseDown).empty());
  EXPECT_TRUE(w16::IsNull(popUp_->childWindow));
}

// The capture taken away from a press with no button down any more: the
// release never comes, so the press ends where the pointer is and a pop-up
// closes with nothing chosen; tracking stops and leaves nothing waiting.
struct Cancel {
  const char* name;
  void (*script)();
};

void PrintTo(const Cancel& c, std::ostream* os) { *os << c.name; }

class CancelledPressTest : public PopUpTest, public ::testing::WithParamInterface<Cancel> {};

TEST_P(CancelledPressTest, ADragEndsWhereThePointerIs) {
  using namespace w16::testing;
  MoveTo(b_->childWindow, 10, 10);
  Press();
  MoveTo(b_->childWindow, 30, 40);
  Wait(1);
  GetParam().script();
  Pump();
  const std::vector<PaneEvent> ups = EventsOf(b_, kSlotMouseUp);
  ASSERT_EQ(ups.size(), 1u);
  EXPECT_EQ(ups[0].point, (ScreenPoint{30, 40}));
  w16::MSG waiting{};
  EXPECT_FALSE(w16::PeekMessage(&waiting, w16::HWND{}, kPaneTrackMessage, kPaneTrackMessage, w16::PM_NOREMOVE));
  EXPECT_TRUE(w16::IsNull(w16::GetCapture()));
}

TEST_P(CancelledPressTest, APopUpClosesWithNothingChosen) {
  using namespace w16::testing;
  MoveTo(a_->childWindow, 20, 20);
  Press();
  GetParam().script();
  Pump();
  EXPECT_TRUE(returned_);
  EXPECT_TRUE(w16::IsNull(popUp_->childWindow));
  EXPECT_TRUE(EventsOf(popUp_, kSlotMouseUp).empty());
  EXPECT_EQ(popUp_->mode, 0);
  EXPECT_TRUE(w16::IsNull(w16::GetCapture()));
}

INSTANTIATE_TEST_SUITE_P(Cancels, CancelledPressTest,
                         ::testing::Values(Cancel{"ProgramDeactivated", &w16::testing::Deactivate},
                                           Cancel{"SessionEnded", &w16::testing::EndSession}),
                         [](const ::testing::TestParamInfo<Cancel>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qc::testing
