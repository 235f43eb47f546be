// DynamicArray: the one container of the program, a growable array of
// fixed-size elements kept in one block of the memory pool.
#pragma once

#include <cstdint>

#include "framework/streamable.h"

namespace qc {

// Results of the array operations.
inline constexpr std::int16_t kArrayOk = 0;
inline constexpr std::int16_t kArrayLocked = -1;       // the block would have to move
inline constexpr std::int16_t kArrayBadIndex = -2;
inline constexpr std::int16_t kArrayNotFound = -3;
inline constexpr std::int16_t kArrayOutOfMemory = -4;
// The memory error of the steps that make records of their own (documents,
// observers, preference sets, pictures), where an array or a stream answers
// its own code.
inline constexpr std::int16_t kOutOfMemory = -108;

// Elements are plain bytes: they are copied bytewise and no code runs on them,
// so an array of object pointers owns nothing unless its owner says so. Bytes
// added by growth are not cleared. The block grows by `growBy` elements at a
// time and never shrinks while the array lives.
//
// While the lock count is above 0 the block never moves: every operation that
// would have to move it answers kArrayLocked, so pointers taken with ArrayLock
// stay valid until the matching ArrayUnlock.
//
// Every failure leaves the array as it was, except ArrayInit, which leaves an
// empty array without a block (that still works: its first growth allocates).
//
// The destructor frees the block (it is the array's destroy operation).
// Subclasses override ArrayCompare for sorting and may override the element
// operations; the base operations call them through the virtual slots.
class DynamicArray : public Streamable {
 public:
  // An empty array of zero-size elements; ArrayInit gives it its shape.
  DynamicArray() = default;
  // Runs ArrayInit; a failed allocation leaves an empty array (ArrayData null).
  DynamicArray(std::int32_t count, std::int32_t elementSize, std::int32_t growBy);
  ~DynamicArray() override;
  DynamicArray(const DynamicArray&) = delete;
  DynamicArray& operator=(const DynamicArray&) = delete;

  // Passes the elements' bytes to the stream's byte transfer. Neither count nor
  // element size is moved: a reader sets the count first (ArraySetCount).
  [[nodiscard]] std::int16_t Transfer(Stream& stream) override;

  // growBy 0 (or below) becomes 1. The capacity is one grow step for count 0,
  // else count rounded up to a multiple of growBy; the `count` elements are not
  // cleared. 0, or kArrayOutOfMemory with no block; kArrayBadIndex for a
  // negative count or element size, kArrayLocked on a locked array.
  [[nodiscard]] virtual std::int16_t ArrayInit(std::int32_t count, std::int32_t elementSize, std::int32_t growBy);
  // Copies one element behind the last; the new element's index, or
  // kArrayLocked, kArrayOutOfMemory when the block would have to grow.
  [[nodiscard]] virtual std::int32_t ArrayAppend(const void* element);
  // 0 <= index <= count (count appends); 0, or kArrayBadIndex, kArrayLocked,
  // kArrayOutOfMemory.
  [[nodiscard]] virtual std::int16_t ArrayInsertAt(std::int32_t index, const void* element);
  // 0, or kArrayBadIndex. The block keeps its size.
  [[nodiscard]] virtual std::int16_t ArrayRemoveAt(std::int32_t index);
  // 0, or kArrayBadIndex.
  [[nodiscard]] virtual std::int16_t ArraySetAt(std::int32_t index, const void* element);
  virtual void ArrayReverse();
  // Positive when a sorts after b; the base says every pair is equal.
  virtual std::int16_t ArrayCompare(const void* a, const void* b) const;

  // Sets the element count; new elements are not cleared and shrinking keeps
  // the block. 0, or kArrayLocked (also when no new block is needed),
  // kArrayOutOfMemory, kArrayBadIndex for a negative count.
  [[nodiscard]] std::int16_t ArraySetCount(std::int32_t n);
  // Copies element `index` into `out`; 0 or kArrayBadIndex.
  [[nodiscard]] std::int16_t ArrayGetAt(std::int32_t index, void* out) const;
  // The element's address inside the block (takes no lock), or null.
  void* ArrayElementAddress(std::int32_t index);
  const void* ArrayElementAddress(std::int32_t index) const;
  // Exchanges two elements; 0 or kArrayBadIndex.
  [[nodiscard]] std::int16_t ArraySwap(std::int32_t i, std::int32_t j);
  // The first element whose bytes equal `element`'s, or kArrayNotFound.
  std::int32_t ArrayIndexOf(const void* element) const;
  // Makes `destination` a copy of this array: element size, grow step, count
  // and bytes. kArrayLocked when the destination is locked; a failure of the
  // count change is returned and the destination stays as it was.
  [[nodiscard]] std::int16_t ArrayCopyTo(DynamicArray& destination) const;
  // Inserts every element of `source`, in its order, at `index` through the
  // virtual ArrayInsertAt. 0, or the first failure; the grow and lock checks
  // run first, so a memory failure changes nothing. kArrayBadIndex when the
  // element sizes differ or the index is out of range.
  [[nodiscard]] std::int16_t ArrayInsertAll(const DynamicArray& source, std::int32_t index);
  // Removes the elements first to last inclusive through the virtual
  // ArrayRemoveAt; nothing when first > last. 0, or the first failure.
  [[nodiscard]] std::int16_t ArrayRemoveRange(std::int32_t first, std::int32_t last);
  // Sorts all elements ascending by ArrayCompare; equal elements keep no
  // particular order.
  void ArraySort();

  void* ArrayLock() {
    ++lockCount_;
    return data_;
  }
  void ArrayUnlock() {
    if (lockCount_ > 0) --lockCount_;
  }
  void* ArrayData() { return data_; }
  const void* ArrayData() const { return data_; }
  std::int32_t ArrayCount() const { return count_; }

  std::int32_t ArrayElementSize() const { return elementSize_; }
  std::int32_t ArrayCapacity() const { return capacity_; }
  std::int32_t ArrayUsedBytes() const { return usedBytes_; }
  std::int32_t ArrayGrowBy() const { return growBy_; }
  std::int32_t ArrayLockCount() const { return lockCount_; }

 private:
  unsigned char* Element(std::int32_t index) const { return data_ + static_cast<std::ptrdiff_t>(index) * elementSize_; }
  // Resizes the block to room for `capacity` elements; the array is unchanged
  // on failure.
  std::int16_t ResizeBlock(std::int32_t capacity);
  // Makes room for one more element; `element` is rebased when it points into
  // the block that moved.
  std::int16_t GrowForOne(const void*& element);
  void SortRange(std::int32_t lo, std::int32_t hi);

  unsigned char* data_ = nullptr;
  std::int32_t count_ = 0;
  std::int32_t elementSize_ = 0;
  std::int32_t capacity_ = 0;
  std::int32_t usedBytes_ = 0;
  std::int32_t growBy_ = 1;
  std::int32_t lockCount_ = 0;
};

}  // namespace qc
