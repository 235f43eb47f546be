// The three operations on DynamicArrays of object pointers that the light
// lists use. They move pointers only: ownership stays with the caller.
#pragma once

#include <cstdint>

#include "framework/dynamic_array.h"

namespace qc {

// Appends one pointer; the new index or the array's failure.
std::int32_t AppendToList(DynamicArray& list, void* value);
// Removes the first element equal to the pointer; nothing when it is absent.
void RemoveFromList(DynamicArray& list, void* value);
// Element i, or null when i is out of range.
void* ListElementAt(const DynamicArray& list, std::int32_t i);

}  // namespace qc
