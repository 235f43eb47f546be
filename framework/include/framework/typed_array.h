// Typed access to the elements of a DynamicArray. The array keeps raw bytes;
// these helpers give the element type that the array's owner put there.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "framework/dynamic_array.h"

namespace qc {

// A new array whose elements are T, or null when the pool refuses.
template <typename T>
DynamicArray* NewArrayOf(std::int32_t growBy) {
  // An array whose first block failed still works: its first growth allocates.
  return new (std::nothrow) DynamicArray(0, static_cast<std::int32_t>(sizeof(T)), growBy);
}

template <typename T>
T& ArrayAt(DynamicArray& array, std::int32_t index) {
  return *static_cast<T*>(array.ArrayElementAddress(index));
}

template <typename T>
const T& ArrayAt(const DynamicArray& array, std::int32_t index) {
  return *static_cast<const T*>(array.ArrayElementAddress(index));
}

// Element i of an array of pointers, or null when i is out of range or there
// is no array.
template <typename T>
T* PointerAt(const DynamicArray* array, std::int32_t index) {
  if (array == nullptr || index < 0 || index >= array->ArrayCount()) return nullptr;
  T* value = nullptr;
  if (array->ArrayGetAt(index, &value) != kArrayOk) return nullptr;
  return value;
}

// Makes room for `more` elements beyond the count, so that the next appends
// and inserts up to that many cannot fail for want of memory (the block never
// shrinks). The count stays; 0, kArrayLocked or kArrayOutOfMemory.
[[nodiscard]] inline std::int16_t ArrayReserve(DynamicArray& array, std::int32_t more) {
  const std::int32_t count = array.ArrayCount();
  if (more <= 0) return kArrayOk;
  if (const std::int16_t result = array.ArraySetCount(count + more); result != kArrayOk) return result;
  return array.ArraySetCount(count);
}

inline std::int32_t ArrayCountOf(const DynamicArray* array) { return array == nullptr ? 0 : array->ArrayCount(); }

// An array its holder owns; the array frees its block when it goes.
using ArrayPtr = std::unique_ptr<DynamicArray>;

// Deletes every element, a T* the array owns, and then the array.
template <typename T>
struct DeleteElements {
  void operator()(DynamicArray* array) const {
    for (std::int32_t i = 0; i < ArrayCountOf(array); ++i) delete PointerAt<T>(array, i);
    delete array;
  }
};
// An owned array of owned T*.
template <typename T>
using OwningArrayPtr = std::unique_ptr<DynamicArray, DeleteElements<T>>;

template <typename D>
std::int32_t ArrayCountOf(const std::unique_ptr<DynamicArray, D>& array) {
  return ArrayCountOf(array.get());
}

template <typename T, typename D>
T* PointerAt(const std::unique_ptr<DynamicArray, D>& array, std::int32_t index) {
  return PointerAt<T>(array.get(), index);
}

// Frees an owned array and clears the pointer.
inline void DestroyArray(DynamicArray*& array) {
  delete array;
  array = nullptr;
}

// Makes the byte array (created on first use) hold the n bytes; nothing for
// a negative n or when memory runs out.
inline void SetArrayBytes(ArrayPtr& array, const void* bytes, std::int32_t n) {
  if (n < 0) return;
  if (array == nullptr) array.reset(NewArrayOf<std::uint8_t>(16));
  if (array == nullptr || array->ArraySetCount(n) != kArrayOk) return;
  if (n > 0) std::memcpy(array->ArrayData(), bytes, static_cast<std::size_t>(n));
}

// Copies the byte array into the buffer: the count, or -1 without an array or
// when the buffer is smaller than the count.
inline std::int32_t CopyArrayBytes(const ArrayPtr& array, void* buffer, std::int32_t size) {
  if (array == nullptr || size < array->ArrayCount()) return -1;
  if (array->ArrayCount() > 0) std::memcpy(buffer, array->ArrayData(), static_cast<std::size_t>(array->ArrayCount()));
  return array->ArrayCount();
}

template <typename T>
[[nodiscard]] std::int32_t AppendValue(DynamicArray& array, const T& value) {
  return array.ArrayAppend(&value);
}

template <typename T>
[[nodiscard]] std::int16_t InsertValue(DynamicArray& array, std::int32_t index, const T& value) {
  return array.ArrayInsertAt(index, &value);
}

}  // namespace qc
