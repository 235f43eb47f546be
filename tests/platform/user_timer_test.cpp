// The layer's internal timers fire only as the clock passes them.
#include "user_test_util.h"

#include "../../platform/src/user/internal_timers.h"

namespace w16::testutil {
namespace {

// Drives the internal timers by the headless backend's clock: Advance moves the time, and Look
// then lets due timers fire by peeking at the queue without removing anything. A step of the clock
// is not enough by itself, so the tests read their counts after a Look.
class InternalTimerTest : public WindowTest {
 protected:
  void Look() {
    MSG m;
    PeekMessage(&m, HWND{}, 0, 0, PM_NOREMOVE);
  }
};

TEST_F(InternalTimerTest, FiresWhenTheClockPassesAndKeepsItsInterval) {
  int blinks = 0;
  detail::InternalTimerId caret = detail::StartInternalTimer(530, [&] { ++blinks; });
  EXPECT_EQ(detail::NextTimerDue(), 530u);
  Backend().Advance(529);
  Look();
  EXPECT_EQ(blinks, 0);
  Backend().Advance(1);
  Look();
  Look();
  EXPECT_EQ(blinks, 1) << "once per time passed";
  Backend().Advance(5000);
  Look();
  EXPECT_EQ(blinks, 2) << "a timer that fell behind fires once";
  // The new due time counts from the late firing, not from the one that was missed: 529 + 1 + 5000
  // = 5530, plus the interval of 530.
  EXPECT_EQ(detail::NextTimerDue(), 5530u + 530u);
  detail::StopInternalTimer(caret);
  Backend().Advance(5000);
  Look();
  EXPECT_EQ(blinks, 2);
  EXPECT_FALSE(detail::NextTimerDue());
}

TEST_F(InternalTimerTest, CallbacksMayStopTimersAndStartOthers) {
  std::vector<std::string> fired;
  // The first callback holds this by reference, so it sees the id assigned further down.
  detail::InternalTimerId repeat = 0;
  detail::InternalTimerId first = detail::StartInternalTimer(400, [&] {
    fired.push_back("first");
    detail::StopInternalTimer(repeat);
  });
  repeat = detail::StartInternalTimer(400, [&] { fired.push_back("repeat"); });
  detail::StartInternalTimer(400, [&] {
    fired.push_back("third");
    detail::StopInternalTimer(first);
    detail::StartInternalTimer(50, [&] { fired.push_back("new"); });
  });
  Backend().Advance(400);
  Look();
  EXPECT_EQ(fired, (std::vector<std::string>{"first", "third"})) << "the stopped one does not fire";
  Backend().Advance(50);
  Look();
  EXPECT_EQ(fired.back(), "new");
}

}  // namespace
}  // namespace w16::testutil
