/*
 * Checks a slice in three ways: reversing it, its stored form, and streams that fail. The tests
 * start from the slice that Sample builds, and kSampleBytes is the same slice as stored, so a
 * change to one needs the same change in the other. The stored form carries the point and both
 * extents; the normal and offset stay what the reading slice already had.
 */
#include "model/edits/slice_plane.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/stream.h"
#include "../stream_fakes.h"

namespace qc {
namespace {

using test::LoadStream;
using test::StreamBytes;

SlicePlane Sample() {
  SlicePlane slice;
  slice.Init(0, 0, 0, 0);
  SetSlicePlane(slice, FixedOne, -2 * FixedOne, 0, 7 * FixedOne);
  SetSlicePlanePoint(slice, {0x10000, 0x20000, -0x30000});
  SetSlicePlaneExtents(slice, {0x11, 0x22}, {-0x33, 0x44});
  return slice;
}

TEST(SlicePlaneTest, ReversingKeepsThePointAndTwiceGivesTheSliceBack) {
  SlicePlane slice = Sample();
  // Normal and offset change sign together, so the plane stays where it is while its sides, and
  // with them extents A and B, change places.
  ReverseSlicePlane(slice);
  EXPECT_EQ(slice.normal, (FixedVector3{-FixedOne, 2 * FixedOne, 0}));
  EXPECT_EQ(slice.offset, -7 * FixedOne);
  EXPECT_EQ(slice.sliceExtentA, (FixedPoint{-0x33, 0x44}));
  EXPECT_EQ(slice.sliceExtentB, (FixedPoint{0x11, 0x22}));
  EXPECT_EQ(SlicePlanePoint(slice), (FixedVector3{0x10000, 0x20000, -0x30000}));
  ReverseSlicePlane(slice);
  const SlicePlane original = Sample();
  EXPECT_EQ(slice.normal, original.normal);
  EXPECT_EQ(slice.offset, original.offset);
  EXPECT_EQ(slice.sliceExtentA, original.sliceExtentA);
  EXPECT_EQ(slice.sliceExtentB, original.sliceExtentB);
}

// The lengths are given because a literal without one would end at its first zero byte. Numbers
// are stored high byte first, so -0x30000 becomes FF FD 00 00.
const std::string kSampleBytes = std::string(12, '\0') +
                                 std::string("\x00\x01\x00\x00\x00\x02\x00\x00\xFF\xFD\x00\x00", 12) +
                                 std::string("\x00\x00\x00\x11\x00\x00\x00\x22", 8) +
                                 std::string("\xFF\xFF\xFF\xCD\x00\x00\x00\x44", 8);

TEST(SlicePlaneTest, StreamFormLeavesThePlaneToItsOwnChunk) {
  SlicePlane slice = Sample();
  Stream out(kStreamWrite);
  EXPECT_EQ(StreamSlicePlane(slice, out), 0);
  EXPECT_EQ(StreamBytes(out), kSampleBytes);

  // Whatever the leading twelve bytes hold, they change nothing.
  std::string stored = kSampleBytes;
  stored.replace(0, 12, std::string(12, '\x5A'));
  Stream in;
  LoadStream(in, stored);
  SlicePlane read;
  read.Init(0, 0, FixedOne, -FixedOne);
  EXPECT_EQ(StreamSlicePlane(read, in), 0);
  EXPECT_EQ(read.slicePoint, slice.slicePoint);
  EXPECT_EQ(read.sliceExtentA, slice.sliceExtentA);
  EXPECT_EQ(read.sliceExtentB, slice.sliceExtentB);
  EXPECT_EQ(read.normal, (FixedVector3{0, 0, FixedOne}));
  EXPECT_EQ(read.offset, -FixedOne);
}

TEST(SlicePlaneTest, FailuresAreAnswered) {
  SlicePlane slice = Sample();
  test::FailingStream full(30);
  EXPECT_EQ(StreamSlicePlane(slice, full), kStreamOutOfMemory);

  // A payload that ends inside extent A keeps extent B as it was.
  Stream in;
  // After twelve leading bytes and twelve for the point, four of the 28 are left: the first
  // coordinate of extent A.
  LoadStream(in, kSampleBytes.substr(0, 28));
  SlicePlane read;
  read.Init(0, 0, 0, 0);
  read.sliceExtentB = {5, 6};
  EXPECT_NE(StreamSlicePlane(read, in), 0);
  EXPECT_EQ(read.slicePoint, slice.slicePoint);
  EXPECT_EQ(read.sliceExtentB, (FixedPoint{5, 6}));
}

}  // namespace
}  // namespace qc
