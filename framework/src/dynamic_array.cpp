/*
 * Keeps a growable run of fixed-size elements in one heap block and moves them as raw bytes, so
 * elements must survive a plain byte copy. Single inserts make room through GrowForOne and count
 * changes through ArraySetCount; both get their memory from ResizeBlock, in steps of growBy_.
 * Between calls usedBytes_ equals count_ times elementSize_. While lockCount_ is above zero, a
 * call that would have to move the block refuses with kArrayLocked, which keeps element addresses
 * valid. Failures are reported as result codes.
 */
#include "framework/dynamic_array.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "framework/stream.h"
#include "w16/mempool.h"

namespace qc {

namespace {

constexpr std::int64_t kMaxBytes = std::numeric_limits<std::int32_t>::max();

// n rounded up to a multiple of step, or -1 when that leaves the 32-bit range.
std::int64_t RoundUp(std::int64_t n, std::int32_t step) {
  // With step 4, 5 becomes 8 and 8 stays 8. The sum is 64-bit, so it cannot overflow before the
  // range check.
  const std::int64_t rounded = (n + step - 1) / step * step;
  return rounded > kMaxBytes ? -1 : rounded;
}

void SwapBytes(unsigned char* a, unsigned char* b, std::int32_t size) {
  if (a != b) std::swap_ranges(a, a + size, b);
}

}  // namespace

DynamicArray::DynamicArray(std::int32_t count, std::int32_t elementSize, std::int32_t growBy) {
  // A failure leaves an empty array (see the header), which still works.
  static_cast<void>(ArrayInit(count, elementSize, growBy));
}

DynamicArray::~DynamicArray() { w16::HeapFreeBlock(data_); }

// Passes only the element bytes, as many as usedBytes_ says now; the count and element size are
// not part of it. The lock keeps data_ in place while the stream works on it.
std::int16_t DynamicArray::Transfer(Stream& stream) {
  ArrayLock();
  const std::int16_t result = stream.StreamTransferBytes(data_, usedBytes_);
  ArrayUnlock();
  return result;
}

std::int16_t DynamicArray::ResizeBlock(std::int32_t capacity) {
  // Multiplied in 64 bits, so that an oversized request is caught by the check and not wrapped.
  const std::int64_t bytes = static_cast<std::int64_t>(capacity) * elementSize_;
  if (capacity < 0 || bytes > kMaxBytes) return kArrayOutOfMemory;
  // Reallocation grows in place where the allocator can, so that a long run of
  // grow steps (a large stream) stays linear in the bytes written.
  void* block = w16::HeapReallocate(data_, static_cast<std::size_t>(bytes), 0);
  if (block == nullptr) return kArrayOutOfMemory;
  // The fields change only once there is a new block, so a failure leaves them as they were.
  data_ = static_cast<unsigned char*>(block);
  capacity_ = capacity;
  return kArrayOk;
}

// Makes room for one more element when the array is full. The lock is tested only then, so a
// locked array still takes elements while it has spare capacity. The pointer is passed by
// reference because it may have to follow the block.
std::int16_t DynamicArray::GrowForOne(const void*& element) {
  if (count_ < capacity_) return kArrayOk;
  if (lockCount_ > 0) return kArrayLocked;
  // An element taken from this very array must survive the block's move.
  const auto address = reinterpret_cast<std::uintptr_t>(element);
  const auto start = reinterpret_cast<std::uintptr_t>(data_);
  const bool inside = data_ != nullptr && address >= start && address < start + static_cast<std::uintptr_t>(usedBytes_);
  const std::int64_t capacity = static_cast<std::int64_t>(capacity_) + growBy_;
  if (capacity > kMaxBytes) return kArrayOutOfMemory;
  if (const std::int16_t result = ResizeBlock(static_cast<std::int32_t>(capacity)); result != kArrayOk) return result;
  // The offset survives the move: an element that began 16 bytes into the old block is found 16
  // bytes into the new one.
  if (inside) element = data_ + (address - start);
  return kArrayOk;
}

// Drops the old contents before allocating, so running out of memory leaves an empty array with
// the new element size and grow step. A locked array or a negative argument is refused before
// anything changes.
std::int16_t DynamicArray::ArrayInit(std::int32_t count, std::int32_t elementSize, std::int32_t growBy) {
  if (lockCount_ > 0) return kArrayLocked;
  if (count < 0 || elementSize < 0) return kArrayBadIndex;
  w16::HeapFreeBlock(data_);
  data_ = nullptr;
  count_ = capacity_ = usedBytes_ = 0;
  elementSize_ = elementSize;
  // At least 1, so that growing gains room and RoundUp does not divide by zero.
  growBy_ = growBy > 0 ? growBy : 1;
  // With growBy 4, a count of 0 reserves 4 elements and a count of 5 reserves 8.
  const std::int64_t capacity = count == 0 ? growBy_ : RoundUp(count, growBy_);
  if (capacity < 0 || capacity * elementSize_ > kMaxBytes) return kArrayOutOfMemory;
  if (ResizeBlock(static_cast<std::int32_t>(capacity)) != kArrayOk) return kArrayOutOfMemory;
  count_ = count;
  usedBytes_ = count * elementSize_;
  return kArrayOk;
}

// Returns the new element's index, or the code from GrowForOne, which callers tell apart by its
// sign.
std::int32_t DynamicArray::ArrayAppend(const void* element) {
  if (const std::int16_t result = GrowForOne(element); result != kArrayOk) return result;
  std::memmove(Element(count_), element, static_cast<std::size_t>(elementSize_));
  ++count_;
  usedBytes_ += elementSize_;
  return count_ - 1;
}

std::int16_t DynamicArray::ArrayInsertAt(std::int32_t index, const void* element) {
  // An index equal to count_ is allowed and appends.
  if (index < 0 || index > count_) return kArrayBadIndex;
  if (const std::int16_t result = GrowForOne(element); result != kArrayOk) return result;
  auto source = static_cast<const unsigned char*>(element);
  // An element of this array at or above the index moves up with the rest.
  const auto address = reinterpret_cast<std::uintptr_t>(source);
  // Taken after GrowForOne, since the block may have moved and both addresses must belong to the
  // present one.
  const auto gap = reinterpret_cast<std::uintptr_t>(Element(index));
  const auto end = reinterpret_cast<std::uintptr_t>(Element(count_));
  // Inserting a copy of element 3 at index 1 shifts that element to slot 4, so the source has to
  // step along with it.
  if (address >= gap && address < end) source += elementSize_;
  std::memmove(Element(index + 1), Element(index), static_cast<std::size_t>(count_ - index) * elementSize_);
  std::memmove(Element(index), source, static_cast<std::size_t>(elementSize_));
  ++count_;
  usedBytes_ += elementSize_;
  return kArrayOk;
}

// The capacity is kept and the block stays put, so this works on a locked array too. Removing the
// last element moves zero bytes.
std::int16_t DynamicArray::ArrayRemoveAt(std::int32_t index) {
  if (index < 0 || index >= count_) return kArrayBadIndex;
  std::memmove(Element(index), Element(index + 1), static_cast<std::size_t>(count_ - index - 1) * elementSize_);
  --count_;
  usedBytes_ -= elementSize_;
  return kArrayOk;
}

std::int16_t DynamicArray::ArraySetAt(std::int32_t index, const void* element) {
  if (index < 0 || index >= count_) return kArrayBadIndex;
  std::memmove(Element(index), element, static_cast<std::size_t>(elementSize_));
  return kArrayOk;
}

void DynamicArray::ArrayReverse() {
  // With five elements, 0 and 4 then 1 and 3 change places, and the middle one stays.
  for (std::int32_t i = 0; i < count_ / 2; ++i) SwapBytes(Element(i), Element(count_ - 1 - i), elementSize_);
}

// Calls every pair equal, and under that answer ArraySort swaps nothing and keeps the order.
std::int16_t DynamicArray::ArrayCompare(const void*, const void*) const { return 0; }

// Refuses a locked array even if n would fit. Shrinking keeps the capacity, and growing writes
// nothing into the added elements, so the caller has to fill them.
std::int16_t DynamicArray::ArraySetCount(std::int32_t n) {
  if (lockCount_ > 0) return kArrayLocked;
  if (n < 0) return kArrayBadIndex;
  if (n > capacity_) {
    const std::int64_t capacity = RoundUp(n, growBy_);
    if (capacity < 0) return kArrayOutOfMemory;
    if (const std::int16_t result = ResizeBlock(static_cast<std::int32_t>(capacity)); result != kArrayOk) return result;
  }
  count_ = n;
  usedBytes_ = n * elementSize_;
  return kArrayOk;
}

std::int16_t DynamicArray::ArrayGetAt(std::int32_t index, void* out) const {
  if (index < 0 || index >= count_) return kArrayBadIndex;
  std::memmove(out, Element(index), static_cast<std::size_t>(elementSize_));
  return kArrayOk;
}

// The address holds only until the block moves; locking the array prevents that. An index equal to
// count_ gives null.
void* DynamicArray::ArrayElementAddress(std::int32_t index) {
  return index < 0 || index >= count_ ? nullptr : Element(index);
}

const void* DynamicArray::ArrayElementAddress(std::int32_t index) const {
  return index < 0 || index >= count_ ? nullptr : Element(index);
}

std::int16_t DynamicArray::ArraySwap(std::int32_t i, std::int32_t j) {
  if (i < 0 || i >= count_ || j < 0 || j >= count_) return kArrayBadIndex;
  SwapBytes(Element(i), Element(j), elementSize_);
  return kArrayOk;
}

std::int32_t DynamicArray::ArrayIndexOf(const void* element) const {
  for (std::int32_t i = 0; i < count_; ++i) {
    // Compares whole elements byte by byte, so any padding inside them must match as well.
    if (std::memcmp(Element(i), element, static_cast<std::size_t>(elementSize_)) == 0) return i;
  }
  return kArrayNotFound;
}

// The destination takes over this array's element size and grow step but reuses its own block
// where that is large enough.
std::int16_t DynamicArray::ArrayCopyTo(DynamicArray& destination) const {
  if (destination.lockCount_ > 0) return kArrayLocked;
  if (&destination == this) return kArrayOk;
  const std::int32_t oldCapacity = destination.capacity_;
  const std::int32_t oldElementSize = destination.elementSize_;
  const std::int32_t oldGrowBy = destination.growBy_;
  if (oldElementSize != elementSize_ || oldGrowBy != growBy_) {
    // What the present block holds in the new element size, in whole grow steps.
    const std::int64_t step = static_cast<std::int64_t>(elementSize_) * growBy_;
    const std::int64_t blockBytes = static_cast<std::int64_t>(oldCapacity) * oldElementSize;
    // A block of 10 elements of 8 bytes has 80 bytes; for 12-byte elements growing by 4, a step is
    // 48 bytes, so one step fits and the capacity becomes 4. An element size of 0 makes step 0 and
    // would divide by zero.
    const std::int64_t steps = step > 0 ? blockBytes / step : oldCapacity / growBy_;
    destination.capacity_ = static_cast<std::int32_t>(steps * growBy_);
    destination.elementSize_ = elementSize_;
    destination.growBy_ = growBy_;
  }
  if (const std::int16_t result = destination.ArraySetCount(count_); result != kArrayOk) {
    // ArraySetCount changes the count only on success, so putting back these three fields restores
    // the destination with its old contents.
    destination.capacity_ = oldCapacity;
    destination.elementSize_ = oldElementSize;
    destination.growBy_ = oldGrowBy;
    return result;
  }
  if (usedBytes_ > 0) std::memmove(destination.data_, data_, static_cast<std::size_t>(usedBytes_));
  return kArrayOk;
}

std::int16_t DynamicArray::ArrayInsertAll(const DynamicArray& source, std::int32_t index) {
  if (index < 0 || index > count_ || source.elementSize_ != elementSize_) return kArrayBadIndex;
  const std::int32_t added = source.count_;
  if (added == 0) return kArrayOk;
  // The source is copied first: it may be this very array.
  auto* scratch = static_cast<unsigned char*>(
      w16::HeapAllocate(static_cast<std::size_t>(source.usedBytes_), 0, w16::HeapDefaultPool()));
  if (scratch == nullptr) return kArrayOutOfMemory;
  std::memcpy(scratch, source.data_, static_cast<std::size_t>(source.usedBytes_));
  // Take at once the capacity the single inserts would reach step by step, so
  // that none of them can fail for want of memory.
  const std::int64_t needed = static_cast<std::int64_t>(count_) + added;
  std::int16_t result = kArrayOk;
  if (needed > capacity_) {
    // With capacity 10, growBy 4 and 17 elements needed, the missing 7 round up to 8 and give 18,
    // the same as growing from 10 to 14 to 18.
    const std::int64_t capacity = capacity_ + RoundUp(needed - capacity_, growBy_);
    if (lockCount_ > 0) {
      result = kArrayLocked;
    } else if (capacity < 0 || capacity > kMaxBytes) {
      result = kArrayOutOfMemory;
    } else {
      result = ResizeBlock(static_cast<std::int32_t>(capacity));
    }
  }
  // Goes backwards because each insert at the same index pushes the earlier ones up: C, then B,
  // then A end up as A, B, C.
  for (std::int32_t n = added - 1; result == kArrayOk && n >= 0; --n) {
    result = ArrayInsertAt(index, scratch + static_cast<std::ptrdiff_t>(n) * elementSize_);
  }
  w16::HeapFreeBlock(scratch);
  return result;
}

// Both ends are included: 2 to 4 removes three times at index 2, as the later elements slide down.
// If last lies past the end, the elements up to the end are already gone when kArrayBadIndex comes
// back.
std::int16_t DynamicArray::ArrayRemoveRange(std::int32_t first, std::int32_t last) {
  for (std::int64_t n = static_cast<std::int64_t>(last) - first + 1; n > 0; --n) {
    if (const std::int16_t result = ArrayRemoveAt(first); result != kArrayOk) return result;
  }
  return kArrayOk;
}

void DynamicArray::ArraySort() {
  // SortRange holds raw element pointers across ArrayCompare calls, so the block must not move
  // meanwhile.
  ArrayLock();
  SortRange(0, count_ - 1);
  ArrayUnlock();
}

// Partition around the element at lo, which stays in place until the end of
// the pass. The two parts are independent, so the smaller one is sorted by
// recursion and the larger by the loop: the depth stays logarithmic even on
// sorted input.
void DynamicArray::SortRange(std::int32_t lo, std::int32_t hi) {
  while (lo < hi) {
    const unsigned char* pivot = Element(lo);
    std::int32_t i = lo + 1;
    std::int32_t j = hi;
    while (i <= j) {
      while (j >= lo && ArrayCompare(pivot, Element(j)) <= 0) --j;
      while (i <= hi && ArrayCompare(pivot, Element(i)) > 0) ++i;
      // For 3 1 4 2 the pivot is 3: j stops at 2 and i at 4, and the swap gives 3 1 2 4.
      if (i < j) {
        SwapBytes(Element(i), Element(j), elementSize_);
        ++i;
        --j;
      }
    }
    // j now marks the last element below the pivot, and the swap puts the pivot in its final
    // place: 3 1 2 4 becomes 2 1 3 4. If nothing is below the pivot, j has run past lo and the
    // pivot already stands right.
    if (j > lo) {
      SwapBytes(Element(lo), Element(j), elementSize_);
      --j;
    }
    // A part with fewer than two elements is already sorted, hence the strict comparisons.
    const bool left = j > lo;    // lo to j
    const bool right = i < hi;   // i to hi
    if (left && right) {
      if (j - lo < hi - i) {
        SortRange(lo, j);
        lo = i;
      } else {
        SortRange(i, hi);
        hi = j;
      }
    } else if (left) {
      hi = j;
    } else if (right) {
      lo = i;
    } else {
      return;
    }
  }
}

}  // namespace qc
