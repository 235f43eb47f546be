/*
 * Wraps DynamicArray calls that take an element's address: as the elements here are pointers, each
 * call passes the address of a pointer variable.
 */
#include "model/lights/pointer_list.h"

namespace qc {

std::int32_t AppendToList(DynamicArray& list, void* value) { return list.ArrayAppend(&value); }

void RemoveFromList(DynamicArray& list, void* value) {
  const std::int32_t index = list.ArrayIndexOf(&value);
  if (index >= 0) static_cast<void>(list.ArrayRemoveAt(index));  // a found index is in range
}

void* ListElementAt(const DynamicArray& list, std::int32_t i) {
  void* value = nullptr;
  return list.ArrayGetAt(i, &value) == kArrayOk ? value : nullptr;
}

}  // namespace qc
