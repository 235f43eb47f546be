// Recording the walk observer's path from its moves, and starting playback.
#include <gtest/gtest.h>

#include <memory>

#include "framework/stream.h"
#include "model/objects/model_object.h"
#include "path_observer_fixture.h"
#include "w16test/session.h"
#include "w16test/sound.h"

namespace qc {
namespace {

using test::F;
using test::PathObserverEnder;

class PathRecording : public test::PathObserverFixture {
 protected:
  std::int32_t Points() { return O().points->ArrayCount(); }

  w16::testing::Session session_;
};

// The plain and the colliding move each add a point, while the setters and LevelObserver add none,
// whether or not recording is on.
TEST_F(PathRecording, EveryMoveAddsOnePointAndSettersAddNone) {
  O().SetObserverPosition(10, 10, 5);
  // Recording is still off here, so this move only places the observer; the path stays empty until
  // the switch below.
  MoveObserverTo(O(), {F(1), F(1), F(1)}, {});
  SetRecording(O(), 1, 1);
  EXPECT_EQ(Points(), 0);
  O().MoveObserver(4, 0, 0, 8, 0, 0);
  O().MoveObserverWithCollision(0, 3, 0, 0, 0, 0);
  // The observer stands in no space: nothing stops it.
  EXPECT_EQ(Points(), 2);
  const PathPoint& last = *PointerAt<PathPoint>(O().points.get(), 1);
  // The point is taken after the move, so the last one matches the place where the observer now
  // stands.
  EXPECT_EQ(last.position, (FixedVector3{F(O().x), F(O().y), F(O().z)}));
  EXPECT_EQ(last.angles.z, F(8));
  // The second move turned by 0, so the angles before it were already the 8 left by the first.
  EXPECT_EQ(O().previousAnglesFixed.z, F(8));
  O().SetObserverPosition(1, 2, 3);
  O().SetObserverAngles(0, 0, 9);
  O().LevelObserver();
  EXPECT_EQ(Points(), 2);
  // SetObserverAngles made 8 the previous heading and 9 the current one; LevelObserver then
  // shifted the copies again, which leaves 9 as the previous.
  EXPECT_EQ(O().previousAnglesFixed.z, F(9));
  // Off keeps the path; on again starts a new one.
  SetRecording(O(), 0, 0);
  O().MoveObserver(1, 0, 0, 0, 0, 0);
  EXPECT_EQ(Points(), 2);
  SetRecording(O(), 1, 1);
  EXPECT_EQ(Points(), 0);
}

TEST_F(PathRecording, AFullPathTakesNoMorePointsButTheObserverStillMoves) {
  SetRecording(O(), 1, 1);
  // Points are added directly, without moves; each call must return 0 until the list holds
  // kMaxPathPoints.
  for (std::int32_t i = 0; i < kMaxPathPoints; ++i) ASSERT_EQ(RecordPathPoint(O()), 0);
  EXPECT_NE(RecordPathPoint(O()), 0);
  const std::int16_t x = O().x;
  // At heading 0 a sideways step changes x, so a changed x shows that the refused point did not
  // stop the move.
  O().MoveObserver(0, 5, 0, 0, 0, 0);
  EXPECT_EQ(Points(), kMaxPathPoints);
  EXPECT_NE(O().x, x);
  EXPECT_EQ(O().positionFixed.x, F(O().x));
}

TEST_F(PathRecording, PlaybackStartsAtAPointAndBeepsForABadIndexOrAnEmptyPath) {
  const int beeps = w16::testing::Beeps();
  EXPECT_EQ(StartPlayback(O(), 0), 1);
  EXPECT_EQ(w16::testing::Beeps(), beeps + 1);
  SetRecording(O(), 1, 1);
  MoveObserverTo(O(), {F(1), F(2), F(3)}, {0, 0, F(10)});
  MoveObserverTo(O(), {F(4), F(5), F(6)}, {0, F(2), F(20.25)});
  SetRecording(O(), 0, 0);
  // Moves the observer off the path, so the x checked below can only come from playback.
  O().SetObserverPosition(0, 0, 0);
  // An index out of range still places the observer, at the nearest end: -1 shows point 0 and 2
  // shows point 1. The result is 1 for those, which is also the number of beeps expected.
  const struct {
    std::int16_t index;
    std::int16_t result;
    std::int16_t shown;
  } cases[] = {{-1, 1, 0}, {0, 0, 0}, {2, 1, 1}, {1, 0, 1}};
  for (const auto& c : cases) {
    const int before = w16::testing::Beeps();
    EXPECT_EQ(StartPlayback(O(), c.index), c.result) << c.index;
    EXPECT_EQ(w16::testing::Beeps(), before + c.result) << c.index;
    EXPECT_EQ(O().playbackIndex, c.shown);
    EXPECT_EQ(O().x, c.shown == 0 ? 1 : 4);
  }
  // The fraction of an angle reaches the exact sines; the integer heading
  // is the rounded one.
  EXPECT_EQ(O().heading, 20);
  EXPECT_EQ(Points(), 2);
}

TEST_F(PathRecording, ARecordedPathReadsBackWithTheSameWholePlaces) {
  SetRecording(O(), 1, 1);
  O().MoveObserver(12, 0, 0, 3, 0, 0);
  O().MoveObserverWithCollision(5, -7, 2, 250, 10, 0);
  // A move by nothing still adds a point, which makes the third.
  O().MoveObserver(0, 0, 0, 0, 0, 1);
  SetRecording(O(), 0, 0);
  ASSERT_EQ(Points(), 3);
  // Written and read inside its chunk, as the model file holds it.
  constexpr std::uint32_t kTag = 0x51505246;
  Stream stream(kStreamWrite);
  ASSERT_EQ(stream.StreamBeginWriteChunk(kTag), 0);
  ASSERT_EQ(StreamPathObserver(O(), stream), 0);
  ASSERT_EQ(stream.StreamEndChunk(), 0);
  // The same stream is reused: it has to be switched to reading and rewound before the chunk can
  // be opened again.
  ASSERT_EQ(stream.StreamSetMode(kStreamRead), 0);
  ASSERT_EQ(stream.StreamSeek(0), 0);
  ASSERT_NE(stream.StreamBeginReadChunk(), 0u);
  std::unique_ptr<PathObserver, PathObserverEnder> read(new PathObserver);
  ASSERT_EQ(read->InitObserver(&holder_), 0);
  ASSERT_EQ(StreamPathObserver(*read, stream), 0);
  ASSERT_EQ(stream.StreamEndChunk(), 0);
  ASSERT_EQ(ArrayCountOf(read->points), 3);
  // Rounds to the nearest whole number, halves up: 20.25 gives 20 and 3.5 gives 4. Angles are
  // compared only this far, positions to the last bit.
  const auto whole = [](Fixed v) { return (v + FixedOne / 2) >> 16; };
  for (std::int32_t i = 0; i < 3; ++i) {
    const PathPoint& a = *PointerAt<PathPoint>(O().points.get(), i);
    const PathPoint& b = *PointerAt<PathPoint>(read->points.get(), i);
    EXPECT_EQ(a.position, b.position) << i;
    EXPECT_EQ(whole(a.angles.x), whole(b.angles.x)) << i;
    EXPECT_EQ(whole(a.angles.y), whole(b.angles.y)) << i;
    EXPECT_EQ(whole(a.angles.z), whole(b.angles.z)) << i;
  }
}

}  // namespace
}  // namespace qc
