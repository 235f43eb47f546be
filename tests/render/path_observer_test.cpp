// The document's walk observer: its Fixed copies of position and angles with
// the ones before, the radian placement, and the recorded path.
#include <gtest/gtest.h>

#include <memory>

#include "model/objects/model_object.h"
#include "path_observer_fixture.h"

namespace qc {
namespace {

using test::F;
using PathObserverTest = test::PathObserverFixture;

TEST_F(PathObserverTest, StartsWithoutDocumentPathOrRecordingAtTheOrigin) {
  EXPECT_EQ(O().document, nullptr);
  EXPECT_EQ(O().recording, 0);
  EXPECT_EQ(O().points->ArrayCount(), 0);
  EXPECT_EQ(O().positionFixed, (FixedVector3{0, 0, 0}));
  EXPECT_EQ(O().anglesFixed, (FixedVector3{0, 0, 0}));
}

TEST_F(PathObserverTest, SettersKeepWholeFixedCopiesAndTheOnesBefore) {
  O().SetObserverPosition(10, -20, 30);
  O().SetObserverPosition(1, 2, 3);
  EXPECT_EQ(O().positionFixed, (FixedVector3{F(1), F(2), F(3)}));
  EXPECT_EQ(O().previousPositionFixed, (FixedVector3{F(10), F(-20), F(30)}));
  O().SetObserverAngles(300, 4, -1);
  // The copies keep the angles as given; the observer wraps them.
  EXPECT_EQ(O().anglesFixed, (FixedVector3{F(300), F(4), F(-1)}));
  EXPECT_EQ(O().roll, 300 - 256);
  EXPECT_EQ(O().heading, 255);
}

TEST_F(PathObserverTest, FixedPositionsRoundHalvesUpAndSaturate) {
  struct Case {
    Fixed in;
    std::int16_t out;
  };
  const Case cases[] = {
      {F(1.5), 2},         {F(1.49), 1},   {F(-1.5), -1},   {F(-1.51), -2},
      {F(32767.5), 32767},  // would wrap to -32768
      {F(32767.0), 32767}, {F(-32768.0), -32768}, {static_cast<Fixed>(0x7FFFFFFF), 32767},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    O().SetObserverPositionFixed(c.in, c.in, 0);
    EXPECT_EQ(O().x, c.out);
    EXPECT_EQ(O().positionFixed.x, F(c.out));
    SetAnglesRounded(O(), c.in, 0, 0);
    EXPECT_EQ(O().anglesFixed.x, F(c.out));
  }
}

TEST_F(PathObserverTest, PlacementGivesAnglesInRadiansThrough1609) {
  O().SetObserverPosition(5, 6, 7);
  O().SetObserverAngles(0, 64, 128);
  FixedVector3 position{};
  FixedVector3 angles{};
  ObserverPlacementRadians(O(), position, angles);
  EXPECT_EQ(position, (FixedVector3{F(5), F(6), F(7)}));
  EXPECT_EQ(angles.x, 0);
  EXPECT_EQ(angles.y, 64 * 1609);   // about pi / 2
  EXPECT_EQ(angles.z, 128 * 1609);  // about pi
}

TEST_F(PathObserverTest, MovesToAPlaceRecordOnlyWhileRecordingAndClearEmptiesThePath) {
  MoveObserverTo(O(), {F(1), F(2), F(3)}, {0, 0, F(10)});
  EXPECT_EQ(O().points->ArrayCount(), 0);
  EXPECT_EQ(O().heading, 10);
  O().recording = 1;
  MoveObserverTo(O(), {F(4.4), F(5), F(6)}, {F(1), F(2), F(3.6)});
  MoveObserverTo(O(), {F(7), F(8), F(9)}, {0, 0, 0});
  ASSERT_EQ(O().points->ArrayCount(), 2);
  const PathPoint* first = PointerAt<PathPoint>(O().points.get(), 0);
  EXPECT_EQ(first->position, (FixedVector3{F(4), F(5), F(6)}));
  EXPECT_EQ(first->angles, (FixedVector3{F(1), F(2), F(4)}));
  ClearPath(O());
  EXPECT_EQ(O().points->ArrayCount(), 0);
}

// Steps far below a unit add up in the Fixed place (whole moves would drop
// them), the observer standing at the nearest whole place; a point a step
// while recording, moved or not.
TEST_F(PathObserverTest, SmallStepsAddUpInTheFixedPlace) {
  // Q15 sines: a unit forward goes 32767/32768 of a unit, a few Fixed units off.
  constexpr Fixed kSineSlack = 16;
  O().recording = 1;
  O().StepObserver({F(0.4), 0, 0}, {}, false);
  EXPECT_EQ(O().y, 0);
  EXPECT_NEAR(O().positionFixed.y, F(0.4), kSineSlack);
  EXPECT_EQ(O().previousPositionFixed, FixedVector3{});
  for (int i = 1; i < 10; ++i) O().StepObserver({F(0.4), 0, 0}, {}, false);
  EXPECT_EQ(O().y, 4);
  EXPECT_NEAR(O().positionFixed.y, F(4), kSineSlack);
  EXPECT_EQ(O().points->ArrayCount(), 10);
  EXPECT_NEAR(PointerAt<PathPoint>(O().points.get(), 0)->position.y, F(0.4), kSineSlack);
}

// Along the heading as the whole moves go: a quarter turn walks forward to
// -x and sideways to +y; the rise rounds as the place does.
TEST_F(PathObserverTest, StepsGoAlongTheHeading) {
  O().SetObserverAngles(0, 0, 64);
  O().StepObserver({F(3), F(2), F(1.5)}, {}, false);
  EXPECT_EQ((ShortVector3{O().x, O().y, O().z}), (ShortVector3{-3, 2, 2}));
  EXPECT_EQ(O().positionFixed.z, F(1.5));
}

// Turns keep their fractions too, modulo a whole turn.
TEST_F(PathObserverTest, StepTurnsKeepFractionsModuloAWholeTurn) {
  O().SetObserverAngles(3, 250, 255);
  O().StepObserver({}, {F(0.75), F(-0.25), F(0.5)}, false);
  EXPECT_EQ((std::vector<int>{O().roll, O().pitch, O().heading}), (std::vector<int>{4, 250, 0}));
  EXPECT_EQ(O().anglesFixed, (FixedVector3{F(3.5), F(249.75), F(255.75)}));
  O().StepObserver({}, {F(0.5), F(-250), 0}, false);
  EXPECT_EQ((std::vector<int>{O().roll, O().pitch, O().heading}), (std::vector<int>{4, 0, 0}));
  EXPECT_EQ(O().anglesFixed, (FixedVector3{F(3.5), F(255.75), F(0.25)}));
}

// A playback reads the points under the list's lock: clearing then must leave
// every point in place (freeing them left the reader, and the cleanup after
// it, holding freed points).
TEST_F(PathObserverTest, ClearingALockedPathKeepsItsPoints) {
  O().recording = 1;
  MoveObserverTo(O(), {F(1), F(2), F(3)}, {0, 0, 0});
  MoveObserverTo(O(), {F(4), F(5), F(6)}, {0, 0, 0});
  O().points->ArrayLock();
  ClearPath(O());
  ASSERT_EQ(O().points->ArrayCount(), 2);
  EXPECT_EQ(PointerAt<PathPoint>(O().points.get(), 1)->position, (FixedVector3{F(4), F(5), F(6)}));
  O().points->ArrayUnlock();
  ClearPath(O());
  EXPECT_EQ(O().points->ArrayCount(), 0);
}

}  // namespace
}  // namespace qc
