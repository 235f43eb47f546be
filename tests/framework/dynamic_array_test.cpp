/*
 * Checks a growable array of fixed-size raw elements: its indexing, growth in steps, locking,
 * copying, sorting and streaming. The tests fill arrays through append, read them back by value
 * and compare them with plain vectors. Calls that must fail without effect are bracketed by
 * snapshots that also record the block's address and capacity. Running out of memory is simulated
 * by telling the heap which coming allocation to refuse, so that call has to stand right before
 * the operation under test.
 */
#include "framework/dynamic_array.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "framework/stream.h"
#include "stream_bytes.h"
#include "w16/mempool.h"

namespace qc {
namespace {

// An array of 32-bit values that sorts them ascending.
class IntArray : public DynamicArray {
 public:
  using DynamicArray::DynamicArray;
  // Copies the values out because the untyped pointers promise no alignment. The two comparisons
  // give -1, 0 or 1; a plain difference could overflow, and cut to 16 bits 65536 - 0 would read as
  // equal.
  std::int16_t ArrayCompare(const void* a, const void* b) const override {
    std::int32_t x;
    std::int32_t y;
    std::memcpy(&x, a, 4);
    std::memcpy(&y, b, 4);
    return static_cast<std::int16_t>((x > y) - (x < y));
  }
};

// Reads each element by value into a 32-bit slot, so it may only be given arrays whose elements
// are 4 bytes. Larger ones would write past the slot.
std::vector<std::int32_t> Contents(const DynamicArray& array) {
  std::vector<std::int32_t> values(static_cast<std::size_t>(array.ArrayCount()));
  for (std::int32_t i = 0; i < array.ArrayCount(); ++i) EXPECT_EQ(array.ArrayGetAt(i, &values[static_cast<std::size_t>(i)]), 0);
  return values;
}

// Append answers the new index or a negative error, hence the check against 0. A failing ASSERT
// leaves only this helper, and the calling test runs on.
void Fill(DynamicArray& array, const std::vector<std::int32_t>& values) {
  for (std::int32_t v : values) ASSERT_GE(array.ArrayAppend(&v), 0);
}

// Everything a failed call must leave as it was.
struct Snapshot {
  explicit Snapshot(const DynamicArray& a)
      : data(a.ArrayData()), count(a.ArrayCount()), capacity(a.ArrayCapacity()), elementSize(a.ArrayElementSize()),
        growBy(a.ArrayGrowBy()), usedBytes(a.ArrayUsedBytes()), values(Contents(a)) {}
  // The block's address takes part in the comparison, so an array that moved but kept its values
  // counts as changed. A snapshot must therefore be compared while its array is still alive and
  // not yet modified on purpose.
  bool operator==(const Snapshot&) const = default;
  const void* data;
  std::int32_t count, capacity, elementSize, growBy, usedBytes;
  std::vector<std::int32_t> values;
};

class DynamicArrayTest : public ::testing::Test {
 protected:
  // The injected failure is state of the heap, not of the test. One left pending would hit an
  // allocation in whichever test runs next.
  void TearDown() override { w16::HeapResetFailureInjection(); }
};

TEST_F(DynamicArrayTest, InitialCapacityIsWholeGrowSteps) {
  struct Case {
    std::int32_t count, growBy, capacity, growByAfter;
  };
  // The count is rounded up to whole steps, so 5 with step 4 gives 8, while 8 stays 8. An empty
  // array still gets one step, and a step of 0 is raised to 1, since it could never grow
  // otherwise.
  for (const Case c : {Case{0, 0, 1, 1}, Case{0, 4, 4, 4}, Case{5, 4, 8, 4}, Case{8, 4, 8, 4}, Case{1, 4096, 4096, 4096}}) {
    DynamicArray array(c.count, 4, c.growBy);
    EXPECT_NE(array.ArrayData(), nullptr);
    EXPECT_EQ(array.ArrayCount(), c.count) << c.count << "/" << c.growBy;
    EXPECT_EQ(array.ArrayCapacity(), c.capacity) << c.count << "/" << c.growBy;
    EXPECT_EQ(array.ArrayGrowBy(), c.growByAfter);
    EXPECT_EQ(array.ArrayUsedBytes(), c.count * 4);
  }
}

TEST_F(DynamicArrayTest, FailedInitLeavesAWorkingEmptyArray) {
  DynamicArray array;
  w16::HeapFailNthAllocation(1);
  EXPECT_EQ(array.ArrayInit(3, 4, 2), kArrayOutOfMemory);
  EXPECT_EQ(array.ArrayData(), nullptr);
  EXPECT_EQ(array.ArrayCount(), 0);
  EXPECT_EQ(array.ArrayCapacity(), 0);
  EXPECT_EQ(array.ArrayUsedBytes(), 0);
  // The element size and the step survive the failure although there is no block. The append below
  // relies on them to allocate its first step of 2.
  EXPECT_EQ(array.ArrayElementSize(), 4);
  EXPECT_EQ(array.ArrayGrowBy(), 2);
  std::int32_t v = 7;
  EXPECT_EQ(array.ArrayAppend(&v), 0);
  EXPECT_EQ(array.ArrayCapacity(), 2);
  EXPECT_EQ(Contents(array), std::vector<std::int32_t>{7});
}

TEST_F(DynamicArrayTest, AppendGrowsOneStepAtATimeAndAnswersTheIndex) {
  DynamicArray array(0, 4, 3);
  for (std::int32_t i = 0; i < 7; ++i) {
    EXPECT_EQ(array.ArrayAppend(&i), i);
    // One step is added only when the old ones are full: index 2 still fits into 3, and index 3
    // brings the capacity to 6.
    EXPECT_EQ(array.ArrayCapacity(), (i / 3 + 1) * 3);
  }
  EXPECT_EQ(Contents(array), (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(array.ArrayUsedBytes(), 28);
}

TEST_F(DynamicArrayTest, IndexBeyondSixteenBitsIsNotMistakenForAFailure) {
  DynamicArray array(0, 1, 4096);
  const unsigned char b = 1;
  std::int32_t last = 0;
  // Goes past 65535 on purpose. An index cut to 16 bits would turn negative from 32768 on and look
  // like an error code, and 69999 would come back as 4463.
  for (int i = 0; i < 70000; ++i) last = array.ArrayAppend(&b);
  EXPECT_EQ(last, 69999);
}

TEST_F(DynamicArrayTest, InsertAtChecksTheIndexAndKeepsOrder) {
  IntArray array(0, 4, 2);
  Fill(array, {10, 20, 30});
  const std::int32_t v = 99;
  // With three elements, 4 is the first index refused; 3 is the end and still valid for an insert.
  for (std::int32_t bad : {-1, 4}) {
    const Snapshot before(array);
    EXPECT_EQ(array.ArrayInsertAt(bad, &v), kArrayBadIndex) << bad;
    EXPECT_EQ(Snapshot(array), before);
  }
  EXPECT_EQ(array.ArrayInsertAt(3, &v), 0);  // at count: appends
  EXPECT_EQ(array.ArrayInsertAt(0, &v), 0);
  EXPECT_EQ(array.ArrayInsertAt(2, &v), 0);
  // The three inserts build this up: {10, 20, 30, 99}, then {99, 10, 20, 30, 99}, then 99 between
  // 10 and 20. Six elements fill exactly three steps of 2.
  EXPECT_EQ(Contents(array), (std::vector<std::int32_t>{99, 10, 99, 20, 30, 99}));
  EXPECT_EQ(array.ArrayCapacity(), 6);
}

TEST_F(DynamicArrayTest, RemoveSetGetSwapCheckTheirIndex) {
  IntArray array(0, 4, 4);
  Fill(array, {1, 2, 3});
  std::int32_t out = 0;
  const std::int32_t v = 5;
  // Here the count itself is already out of range, unlike for an insert, because these calls need
  // an existing element.
  for (std::int32_t bad : {-1, 3}) {
    EXPECT_EQ(array.ArrayRemoveAt(bad), kArrayBadIndex);
    EXPECT_EQ(array.ArraySetAt(bad, &v), kArrayBadIndex);
    EXPECT_EQ(array.ArrayGetAt(bad, &out), kArrayBadIndex);
    EXPECT_EQ(array.ArraySwap(0, bad), kArrayBadIndex);
    EXPECT_EQ(array.ArraySwap(bad, 0), kArrayBadIndex);
    EXPECT_EQ(array.ArrayElementAddress(bad), nullptr);
  }
  EXPECT_EQ(Contents(array), (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(array.ArraySetAt(1, &v), 0);
  EXPECT_EQ(array.ArraySwap(0, 2), 0);
  EXPECT_EQ(array.ArrayRemoveAt(0), 0);
  // Setting gives {1, 5, 3}, the swap {3, 5, 1}, and removing the first leaves {5, 1}.
  EXPECT_EQ(Contents(array), (std::vector<std::int32_t>{5, 1}));
  EXPECT_EQ(array.ArrayCapacity(), 4);  // the block keeps its size
  EXPECT_EQ(array.ArrayUsedBytes(), 8);
}

TEST_F(DynamicArrayTest, LockRefusesOnlyWhatWouldMoveTheBlock) {
  IntArray array(0, 4, 4);
  Fill(array, {1, 2, 3});
  void* pointer = array.ArrayLock();
  const std::int32_t v = 4;
  EXPECT_EQ(array.ArrayAppend(&v), 3);  // into spare capacity
  // All four places are taken now, so any further element would need a larger block, which a
  // locked array has to refuse.
  const Snapshot full(array);
  EXPECT_EQ(array.ArrayAppend(&v), kArrayLocked);
  EXPECT_EQ(array.ArrayInsertAt(0, &v), kArrayLocked);
  EXPECT_EQ(array.ArraySetCount(2), kArrayLocked);  // even when shrinking
  EXPECT_EQ(Snapshot(array), full);
  IntArray source(0, 4, 4);
  EXPECT_EQ(array.ArrayInsertAll(source, 0), 0);  // nothing to insert
  Fill(source, {8});
  EXPECT_EQ(array.ArrayInsertAll(source, 0), kArrayLocked);
  EXPECT_EQ(source.ArrayCopyTo(array), kArrayLocked);
  EXPECT_EQ(Snapshot(array), full);
  // These work in place.
  EXPECT_EQ(array.ArraySetAt(0, &v), 0);
  EXPECT_EQ(array.ArraySwap(0, 1), 0);
  array.ArrayReverse();
  EXPECT_EQ(array.ArrayRemoveAt(0), 0);
  // The address handed out by ArrayLock must stay good through all the calls above, since its
  // holder may still be using it.
  EXPECT_EQ(array.ArrayData(), pointer);
  array.ArrayUnlock();
  EXPECT_EQ(array.ArrayAppend(&v), 3);
  // The removal left one spare place, which the append before this one used. This one needs a new
  // step, so it only succeeds if the lock is really gone.
  EXPECT_EQ(array.ArrayAppend(&v), 4);
}

TEST_F(DynamicArrayTest, FailedGrowthLeavesTheArrayAsItWas) {
  IntArray array(0, 4, 2);
  Fill(array, {1, 2});
  const std::int32_t v = 3;
  IntArray source(0, 4, 2);
  Fill(source, {7, 8});
  const Snapshot before(array);
  // The array is full at its capacity of 2, so each call below must allocate. The failure is armed
  // anew before every call and always counts from there.
  w16::HeapFailNthAllocation(1);
  EXPECT_EQ(array.ArrayAppend(&v), kArrayOutOfMemory);
  w16::HeapFailNthAllocation(1);
  EXPECT_EQ(array.ArrayInsertAt(1, &v), kArrayOutOfMemory);
  w16::HeapFailNthAllocation(1);
  EXPECT_EQ(array.ArraySetCount(5), kArrayOutOfMemory);
  for (unsigned long nth : {1ul, 2ul}) {  // the scratch copy, then the growth
    w16::HeapFailNthAllocation(nth);
    EXPECT_EQ(array.ArrayInsertAll(source, 1), kArrayOutOfMemory) << nth;
  }
  EXPECT_EQ(Snapshot(array), before);
  // A negative count is an index error, not a lack of memory, and it too leaves the array alone.
  EXPECT_EQ(array.ArraySetCount(-1), kArrayBadIndex);
  EXPECT_EQ(Snapshot(array), before);
}

TEST_F(DynamicArrayTest, SetCountRoundsUpToGrowStepsAndShrinkingKeepsTheBlock) {
  IntArray array(0, 4, 4);
  Fill(array, {1, 2, 3});
  EXPECT_EQ(array.ArraySetCount(9), 0);
  EXPECT_EQ(array.ArrayCapacity(), 12);
  // The used bytes follow the count and not the capacity: 9 elements of 4 bytes, although there is
  // room for 12.
  EXPECT_EQ(array.ArrayUsedBytes(), 36);
  std::int32_t third = 0;
  EXPECT_EQ(array.ArrayGetAt(2, &third), 0);
  EXPECT_EQ(third, 3);
  EXPECT_EQ(array.ArraySetCount(1), 0);
  EXPECT_EQ(array.ArrayCapacity(), 12);
  EXPECT_EQ(Contents(array), std::vector<std::int32_t>{1});
}

TEST_F(DynamicArrayTest, RemoveRangeIsInclusiveAndEmptyWhenReversed) {
  struct Case {
    std::int32_t first, last;
    std::vector<std::int32_t> left;
  };
  const std::vector<Case> cases = {
      {3, 1, {0, 1, 2, 3, 4, 5}},
      {2, 4, {0, 1, 5}},
      {0, 0, {1, 2, 3, 4, 5}},
      {0, 5, {}},
  };
  for (const Case& c : cases) {
    IntArray array(0, 4, 4);
    Fill(array, {0, 1, 2, 3, 4, 5});
    // Both ends are removed, so 2 to 4 takes three elements and 0 to 0 takes one. A first index
    // above the last is no error and removes nothing.
    EXPECT_EQ(array.ArrayRemoveRange(c.first, c.last), 0);
    EXPECT_EQ(Contents(array), c.left) << c.first << ".." << c.last;
  }
  IntArray array(0, 4, 4);
  Fill(array, {0, 1, 2});
  // This failure is not undone: elements 1 and 2 are already gone when the range runs past the
  // end, so only 0 remains. Callers cannot expect the array unchanged after this error.
  EXPECT_EQ(array.ArrayRemoveRange(1, 5), kArrayBadIndex);  // runs out of elements
  EXPECT_EQ(Contents(array), std::vector<std::int32_t>{0});
}

TEST_F(DynamicArrayTest, IndexOfComparesWholeElements) {
  struct Pair {
    std::int32_t a, b;
  };
  DynamicArray array(0, sizeof(Pair), 4);
  const Pair probe{1, 2};
  EXPECT_EQ(array.ArrayIndexOf(&probe), kArrayNotFound);
  // The first two pairs each match the probe in one half only, so comparing part of an element
  // would answer 0 or 1. The last two are equal, and the lower index wins.
  for (const Pair p : {Pair{1, 3}, Pair{2, 2}, Pair{1, 2}, Pair{1, 2}}) EXPECT_GE(array.ArrayAppend(&p), 0);
  EXPECT_EQ(array.ArrayIndexOf(&probe), 2);
  const Pair missing{3, 1};
  EXPECT_EQ(array.ArrayIndexOf(&missing), kArrayNotFound);
}

TEST_F(DynamicArrayTest, ReverseHandlesOddAndEvenCounts) {
  for (const std::vector<std::int32_t>& values :
       {std::vector<std::int32_t>{}, {1}, {1, 2}, {1, 2, 3}, {1, 2, 3, 4, 5, 6}}) {
    IntArray array(0, 4, 4);
    Fill(array, values);
    array.ArrayReverse();
    EXPECT_EQ(Contents(array), std::vector<std::int32_t>(values.rbegin(), values.rend()));
  }
}

TEST_F(DynamicArrayTest, ElementsOfTheArrayItselfSurviveItsGrowth) {
  IntArray array(0, 4, 2);
  Fill(array, {1, 2});
  // The argument points into the array's own full block, which growth replaces. The value has to
  // be kept before that, or stale memory would be copied.
  EXPECT_EQ(array.ArrayAppend(array.ArrayElementAddress(0)), 2);  // the block moves
  EXPECT_EQ(array.ArrayInsertAt(0, array.ArrayElementAddress(1)), 0);
  // Here the array is {2, 1, 2, 1} and the argument points at the last 1. Opening the gap at index
  // 1 moves that element up, and reading the old address afterwards could pick up the 2 instead.
  EXPECT_EQ(array.ArrayInsertAt(1, array.ArrayElementAddress(3)), 0);  // shifted by the insert
  EXPECT_EQ(Contents(array), (std::vector<std::int32_t>{2, 1, 1, 2, 1}));
}

TEST_F(DynamicArrayTest, CopyToTakesShapeAndRecomputesTheCapacity) {
  // 8-byte elements, grow step 4, into 4-byte elements with capacity 10: the
  // 40-byte block holds 4 elements in whole steps of 4. A copy it holds
  // keeps the block; a larger one grows it, in place or elsewhere.
  struct Case {
    std::int32_t sourceCount, capacity;
    bool keepsBlock;
  };
  for (const Case c : {Case{3, 4, true}, Case{6, 8, false}}) {
    DynamicArray source(0, 8, 4);
    for (std::int64_t i = 0; i < c.sourceCount; ++i) {
      // Puts i into both 32-bit halves, so 2 becomes 0x200000002. A copy that still used the old
      // 4-byte element size would show up in the byte comparison.
      const std::int64_t v = i * 0x100000001;
      EXPECT_GE(source.ArrayAppend(&v), 0);
    }
    DynamicArray destination(10, 4, 5);
    ASSERT_EQ(destination.ArrayCapacity(), 10);
    const void* block = destination.ArrayData();
    EXPECT_EQ(source.ArrayCopyTo(destination), 0);
    EXPECT_EQ(destination.ArrayElementSize(), 8);
    EXPECT_EQ(destination.ArrayGrowBy(), 4);
    EXPECT_EQ(destination.ArrayCount(), c.sourceCount);
    // The 40 bytes hold five 8-byte elements, cut to one whole step of 4. Three elements fit into
    // that; six need 48 bytes, so the capacity becomes two steps, 8.
    EXPECT_EQ(destination.ArrayCapacity(), c.capacity) << c.sourceCount;
    if (c.keepsBlock) {
      EXPECT_EQ(destination.ArrayData(), block);
    }
    EXPECT_EQ(std::memcmp(destination.ArrayData(), source.ArrayData(), static_cast<std::size_t>(c.sourceCount) * 8), 0);
  }
}

TEST_F(DynamicArrayTest, FailedCopyToLeavesTheDestinationAsItWas) {
  DynamicArray source(0, 8, 4);
  // Nine elements of 8 bytes need 72, far more than the destination's 12, so the copy cannot avoid
  // the allocation that is about to fail.
  for (std::int64_t i = 0; i < 9; ++i) EXPECT_GE(source.ArrayAppend(&i), 0);
  IntArray destination(0, 4, 3);
  Fill(destination, {1, 2});
  const Snapshot before(destination);
  w16::HeapFailNthAllocation(1);
  EXPECT_EQ(source.ArrayCopyTo(destination), kArrayOutOfMemory);
  // The element size and step are compared too, so the source's shape may be taken over only once
  // the memory is there.
  EXPECT_EQ(Snapshot(destination), before);
}

TEST_F(DynamicArrayTest, InsertAllKeepsTheSourceOrderAndTheStepwiseCapacity) {
  IntArray destination(0, 4, 3);
  Fill(destination, {1, 2});
  IntArray source(0, 4, 8);
  Fill(source, {7, 8, 9, 10, 11});
  EXPECT_EQ(destination.ArrayInsertAll(source, 1), 0);
  EXPECT_EQ(Contents(destination), (std::vector<std::int32_t>{1, 7, 8, 9, 10, 11, 2}));
  EXPECT_EQ(destination.ArrayCapacity(), 9);  // 3, then two more steps of 3
  // Source and destination are the same array here, and the index equals its count. The elements
  // must be taken before the array grows, and exactly the original seven are added, not those just
  // inserted.
  EXPECT_EQ(destination.ArrayInsertAll(destination, 7), 0);
  EXPECT_EQ(Contents(destination), (std::vector<std::int32_t>{1, 7, 8, 9, 10, 11, 2, 1, 7, 8, 9, 10, 11, 2}));
  EXPECT_EQ(destination.ArrayInsertAll(source, 15), kArrayBadIndex);
  DynamicArray wide(0, 8, 4);
  const std::int64_t w = 1;
  EXPECT_GE(wide.ArrayAppend(&w), 0);
  // A source with another element size is refused with the same code as a bad index, and nothing
  // is inserted.
  EXPECT_EQ(destination.ArrayInsertAll(wide, 0), kArrayBadIndex);
  EXPECT_EQ(destination.ArrayCount(), 14);
}

TEST_F(DynamicArrayTest, SortOrdersAscending) {
  // A fixed seed gives the same values on every run, so a failure can be repeated.
  std::mt19937 random(12345);
  std::vector<std::vector<std::int32_t>> inputs = {{}, {5}, {2, 1}, {1, 2}, {3, 3, 3}, {3, 1, 2, 3, 1, 2}};
  std::vector<std::int32_t> ascending(3000);
  for (std::int32_t i = 0; i < 3000; ++i) ascending[static_cast<std::size_t>(i)] = i;
  // Long sorted and reversed runs are the inputs on which a simple quicksort degrades or recurses
  // deeply.
  inputs.push_back(ascending);
  inputs.emplace_back(ascending.rbegin(), ascending.rend());
  std::vector<std::int32_t> shuffled(5000);
  // Only 100 different values, -50 to 49, for 5000 places, so the sort also has to cope with many
  // equal elements.
  for (auto& v : shuffled) v = static_cast<std::int32_t>(random() % 100) - 50;
  inputs.push_back(shuffled);
  for (const auto& input : inputs) {
    IntArray array(0, 4, 16);
    Fill(array, input);
    array.ArraySort();
    std::vector<std::int32_t> expected = input;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Contents(array), expected) << "size " << input.size();
    // Any lock the sort takes must be released again, or later appends that need to grow would be
    // refused.
    EXPECT_EQ(array.ArrayLockCount(), 0);
  }
}

TEST_F(DynamicArrayTest, SortWithTheBaseCompareKeepsAPermutation) {
  DynamicArray array(0, 4, 4);
  const std::vector<std::int32_t> input = {4, 1, 3, 1, 5, 9, 2, 6};
  Fill(array, input);
  array.ArraySort();
  std::vector<std::int32_t> got = Contents(array);
  // The base class's compare promises no useful order, so both sides are sorted before comparing.
  // What remains is that no element was lost or doubled, including the 1 that occurs twice.
  std::sort(got.begin(), got.end());
  std::vector<std::int32_t> expected = input;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(got, expected);
}

TEST_F(DynamicArrayTest, TransferMovesOnlyTheElementBytes) {
  DynamicArray array(0, 2, 4);
  for (std::uint16_t v : {std::uint16_t{0x0102}, std::uint16_t{0x0304}}) EXPECT_GE(array.ArrayAppend(&v), 0);
  Stream stream(kStreamWrite);
  EXPECT_EQ(array.Transfer(stream), 0);
  // Two elements of 2 bytes make exactly 4, so neither the count nor the shape goes into the
  // stream.
  EXPECT_EQ(testing::StreamBytes(stream).size(), 4u);
  DynamicArray copy(0, 2, 4);
  // The count has to be set before reading, since the stream does not carry it and Transfer moves
  // only as many elements as the array already has.
  EXPECT_EQ(copy.ArraySetCount(2), 0);
  EXPECT_EQ(stream.StreamSeek(0), 0);
  // The same Transfer writes or reads depending on the stream's mode, so rewinding and switching
  // the mode is all the way back needs.
  EXPECT_EQ(stream.StreamSetMode(kStreamRead), 0);
  EXPECT_EQ(copy.Transfer(stream), 0);
  EXPECT_EQ(std::memcmp(copy.ArrayData(), array.ArrayData(), 4), 0);
  EXPECT_EQ(copy.Transfer(stream), kStreamShortRead);  // nothing left
}

TEST_F(DynamicArrayTest, ObjectsComeFromThePool) {
  // Refuses the memory of the object itself, before any elements. The nothrow form must answer
  // null and the plain form below must throw.
  w16::HeapFailNthAllocation(1);
  EXPECT_EQ(new (std::nothrow) DynamicArray, nullptr);
  w16::HeapFailNthAllocation(1);
  // The delete only matters if the allocation wrongly succeeds; the object is then freed and the
  // test fails without a leak.
  EXPECT_THROW(delete new DynamicArray, std::bad_alloc);
  auto* array = new DynamicArray(0, 4, 4);
  EXPECT_EQ(array->ArrayCount(), 0);
  delete array;
}

}  // namespace
}  // namespace qc
