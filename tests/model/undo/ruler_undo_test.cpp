/*
 * Checks the undo of adding, removing and moving ruler markers, and the bytes a marker is streamed
 * as. Edit commits a group of one record, and Undo inverts and commits that group, so a second
 * Undo redoes. The records change the fixture's marker list, which holds plain pointers. Whether a
 * group frees its marker when it ends depends on whether the marker is out of the list at that
 * time.
 */
#include "model/undo/ruler_undo_record.h"

#include <gtest/gtest.h>

#include "framework/stream.h"
#include "model/undo/undo_group.h"
#include "../model_builders.h"
#include "../stream_fakes.h"

namespace qc {
namespace {

using test::Bytes;
using test::F;

class RulerUndo : public testing::Test {
 protected:
  RulerUndo() : markers_(0, sizeof(RulerMarker*), 4) {}
  // Runs while markers_ still exists, as the records point to it.
  void TearDown() override { ReleaseUndoList(); }

  // One group of one record on the marker, committed.
  RulerMarkerUndoRecord* Edit(std::int16_t code, RulerMarker* marker, Fixed offset = 0, std::uint8_t ends = 0) {
    UndoGroup* group = BeginUndoGroup(kUndoRulerMarkers);
    auto* record = static_cast<RulerMarkerUndoRecord*>(MakeUndoRecord(*group, code));
    EXPECT_NE(record, nullptr);
    SetUndoMarkerList(*record, &markers_);
    SetUndoRulerOffset(*record, offset);
    SetUndoRulerFlags(*record, ends, 3, 7);
    DynamicArray* list = AddUndoTarget(*group, marker, nullptr, kUndoTargetRuler);
    EXPECT_EQ(CommitUndoGroup(*group), 0);
    // Gives the record in the target's list, the one that was committed, not the template filled
    // in above. It lasts until the next group begins.
    return static_cast<RulerMarkerUndoRecord*>(PointerAt<UndoRecord>(list, 0));
  }
  static void Undo() {
    UndoGroup* group = CurrentUndoGroup();
    ASSERT_EQ(InvertUndoGroup(*group), 0);
    ASSERT_EQ(CommitUndoGroup(*group), 0);
  }

  DynamicArray markers_;
};

TEST_F(RulerUndo, AMoveShiftsTheSelectedEndsAndUndoTakesThemBack) {
  const struct {
    std::uint8_t ends;
    Fixed position;
    Fixed second;
  } cases[] = {
      {kMoveMarkerPosition, F(3), F(5)},
      {kMoveMarkerSecond, F(2), F(6)},
      {kMoveMarkerBoth, F(3), F(6)},
      {0, F(2), F(5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ends));
    // The marker can live on the stack because a move's group does not free it.
    RulerMarker span;
    span.kind = kMarkerSpan;
    span.position = F(2);
    span.secondPosition = F(5);
    RulerMarkerUndoRecord* record = Edit(kUndoMoveMarker, &span, F(1), c.ends);
    EXPECT_EQ(span.position, c.position);
    EXPECT_EQ(span.secondPosition, c.second);
    EXPECT_EQ(UndoRulerValue(*record), 7);
    Undo();
    EXPECT_EQ(span.position, F(2));
    EXPECT_EQ(span.secondPosition, F(5));
    Undo();
    EXPECT_EQ(span.position, c.position);
  }
}

TEST_F(RulerUndo, ARemovedMarkerGoesWithItsGroupAndAnUndoneRemovalKeepsIt) {
  auto* removed = new RulerMarker();
  auto* kept = new RulerMarker();
  for (RulerMarker* m : {removed, kept}) ASSERT_GE(markers_.ArrayAppend(&m), 0);
  Edit(kUndoRemoveMarker, removed);
  EXPECT_EQ(markers_.ArrayCount(), 1);
  // The next edit ends the group: the removed marker is freed with it (the
  // leak check would see it otherwise).
  Edit(kUndoRemoveMarker, kept);
  // Puts `kept` back in the list, so the group no longer frees it and the test deletes it itself
  // at the end.
  Undo();
  ASSERT_EQ(markers_.ArrayCount(), 1);
  EXPECT_EQ(PointerAt<RulerMarker>(&markers_, 0), kept);
  BeginUndoGroup(kUndoRulerMarkers);
  EXPECT_EQ(PointerAt<RulerMarker>(&markers_, 0), kept);
  EXPECT_EQ(kept->position, 0);
  delete kept;
}

TEST_F(RulerUndo, AnAddedMarkerJoinsTheListAndUndoTakesItOut) {
  auto* added = new RulerMarker();
  Edit(kUndoAddMarker, added);
  ASSERT_EQ(markers_.ArrayCount(), 1);
  Undo();
  EXPECT_EQ(markers_.ArrayCount(), 0);
  // Undone, the addition is a removal in force: the group frees the marker.
  ReleaseUndoList();
}

TEST(RulerMarker, StreamsPositionAxisAndColour) {
  RulerMarker marker;
  EXPECT_EQ(marker.kind, kMarkerGuide);
  marker.position = F(1.5);
  marker.secondPosition = F(9);
  marker.axis = 2;
  marker.color = {0xAB12, 0xCD34, 0xEF56};
  Stream out(kStreamWrite);
  ASSERT_EQ(StreamRulerMarker(marker, out), 0);
  // Big-endian: 1.5 is 0x00018000, then come two bytes of axis, a zero and the high byte of each
  // colour part. The second position is not written, so it reads back as 0, and 0xAB12 returns as
  // 0xAB00.
  const std::string expected = Bytes({0, 1, 0x80, 0, 0, 2, 0, 0xAB, 0xCD, 0xEF});
  ASSERT_EQ(test::StreamBytes(out), expected);
  Stream in(kStreamRead);
  test::LoadStream(in, expected);
  RulerMarker back;
  ASSERT_EQ(StreamRulerMarker(back, in), 0);
  EXPECT_EQ(back.position, F(1.5));
  EXPECT_EQ(back.secondPosition, 0);
  EXPECT_EQ(back.axis, 2);
  EXPECT_EQ(back.color, (RGBColor{0xAB00, 0xCD00, 0xEF00}));
  Stream cut(kStreamRead);
  // Five bytes hold the position and half of the axis, so reading must fail.
  test::LoadStream(cut, expected.substr(0, 5));
  EXPECT_NE(StreamRulerMarker(back, cut), 0);
}

}  // namespace
}  // namespace qc
