// The index of an object library: one record per item of the file, with its
// name, its leading code and where its body lies. Nothing of an item's
// contents is kept; they are read from the file when shown or copied.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "framework/dynamic_array.h"

namespace qc {

struct LibraryItem {
  std::optional<std::string> name;  // from the item's "NAME" chunk; none without one
  std::uint32_t code = 0;           // the body's leading code ("PRSM", "PGRP", "FEAT")
  std::int32_t bodyPosition = 0;    // file offset of the body: the byte after the form type
  std::int32_t bodyLength = 0;      // FORM length - 4: leading code and chunks, no pad byte
};

// Stores a copy of the text; null leaves the item without a name.
void SetLibraryItemName(LibraryItem& item, const char* name);
// The name, or null when the item has none.
const char* LibraryItemName(const LibraryItem& item);

// The bytes an item takes in the file: its FORM header, form type, body and
// pad byte.
constexpr std::int32_t LibraryItemSize(std::int32_t bodyLength) { return (bodyLength + 13) & ~1; }

// A DynamicArray of LibraryItem pointers, in file order, that owns its
// records. Its transfer is StreamLibraryItems (library_file.h).
class LibraryItemList : public DynamicArray {
 public:
  LibraryItemList();
  // FreeLibraryItems, then the array.
  ~LibraryItemList() override;

  [[nodiscard]] std::int16_t Transfer(Stream& stream) override;

  // Record i, or null.
  LibraryItem* ItemAt(std::int32_t i) const;
  // Takes the record over and puts it at `index` (0 to the count); 0, or the
  // array's failure with the record freed.
  [[nodiscard]] std::int16_t InsertItem(std::int32_t index, std::unique_ptr<LibraryItem> item);
  // Frees record i and closes the gap; 0 or kArrayBadIndex.
  std::int16_t DeleteItem(std::int32_t index);
};

// Frees every record and leaves the list empty.
void FreeLibraryItems(LibraryItemList& list);

}  // namespace qc
