/*
 * Keeps library items as owned raw pointers in a dynamic array: an item enters through a
 * unique_ptr and is freed when its row is deleted or the list is destroyed. Filling the list from
 * a stream is left to the library file code.
 */
#include "editors/library/library_item.h"

#include "editors/library/library_file.h"
#include "framework/typed_array.h"

namespace qc {

namespace {

constexpr std::int32_t kItemGrowStep = 4;

}  // namespace

void SetLibraryItemName(LibraryItem& item, const char* name) {
  if (name == nullptr) {
    item.name.reset();
  } else {
    item.name = name;
  }
}

const char* LibraryItemName(const LibraryItem& item) { return item.name ? item.name->c_str() : nullptr; }

LibraryItemList::LibraryItemList() : DynamicArray(0, static_cast<std::int32_t>(sizeof(LibraryItem*)), kItemGrowStep) {}

LibraryItemList::~LibraryItemList() { FreeLibraryItems(*this); }

std::int16_t LibraryItemList::Transfer(Stream& stream) { return StreamLibraryItems(*this, stream); }

LibraryItem* LibraryItemList::ItemAt(std::int32_t i) const { return PointerAt<LibraryItem>(this, i); }

std::int16_t LibraryItemList::InsertItem(std::int32_t index, std::unique_ptr<LibraryItem> item) {
  // The array copies elements of pointer size, so it is given the address of this local pointer.
  // If the insert fails, the unique_ptr still owns the item and frees it.
  LibraryItem* record = item.get();
  const std::int16_t result = ArrayInsertAt(index, &record);
  if (result == kArrayOk) static_cast<void>(item.release());  // the list owns it now
  return result;
}

std::int16_t LibraryItemList::DeleteItem(std::int32_t index) {
  // Fetched before the removal, after which the index would name another item.
  LibraryItem* record = ItemAt(index);
  if (record == nullptr) return kArrayBadIndex;
  const std::int16_t result = ArrayRemoveAt(index);
  if (result == kArrayOk) delete record;
  return result;
}

void FreeLibraryItems(LibraryItemList& list) {
  for (std::int32_t i = 0; i < list.ArrayCount(); ++i) delete list.ItemAt(i);
  static_cast<void>(list.ArraySetCount(0));  // shrinking always succeeds on an unlocked array
}

}  // namespace qc
