// The object library file (type "CRB"): a "CAT " chunk holding the signature
// 'QCLP' and then one "FORM" 'QCLP' per item, whose body is byte for byte
// the clipboard contents the item was pasted from (a leading code and
// chunks; a "NAME" chunk, when the item has a name, directly after "VERS").
//
// The index is read lazily: an item's header, its leading code and its first
// small chunks. Every length is checked against the chunk around it, so that
// a library whose lengths cannot be trusted is refused rather than copied
// past an item or cut in the wrong place.
//
// The edits (paste, delete, rename) never change the library in place: each
// writes the edited library whole into a new file through the safe save
// (framework/safe_save.h), which takes the library's place only once it is
// whole on the disk. List and file change together, or neither does. The
// library ends at its "CAT " chunk: bytes beyond it are not copied.
#pragma once

#include <cstdint>

#include "editors/library/library_item.h"
#include "framework/four_char_code.h"

namespace qc {

class File;
class Stream;

inline constexpr std::uint32_t kLibraryCatalogTag = FourCharCode("CAT ");
inline constexpr std::uint32_t kLibraryItemTag = FourCharCode("FORM");
inline constexpr std::uint32_t kLibrarySignature = FourCharCode("QCLP");
inline constexpr std::uint32_t kLibraryVersionTag = FourCharCode("VERS");
inline constexpr std::uint32_t kLibraryNameTag = FourCharCode("NAME");

// An empty library: "CAT ", its length 4, the signature.
inline constexpr std::int32_t kEmptyLibraryLength = 12;

// Results besides 0 and the stream's own.
// The lengths cannot be trusted: a chunk reaches past the chunk around it
// or the file, or an item's FORM is too short for its form type and leading
// code. The library is refused ("Error in loading file").
inline constexpr std::int16_t kLibraryDamaged = -60;
// An edit of a file opened for reading only; nothing was written.
inline constexpr std::int16_t kLibraryReadOnly = -61;
// An index outside the list; nothing changed.
inline constexpr std::int16_t kLibraryNoSuchItem = -62;
// The edit is in the file and the list, but the folder could not be put on
// the disk after the new file took the library's place.
inline constexpr std::int16_t kLibraryReplacedNotSynced = 2;

// Reading (mode 0): fills the list from a whole library under the progress
// window "Reading %s". A first chunk other than "CAT " or a signature other
// than 'QCLP' gives an empty list and 0. A read error or kLibraryDamaged
// stops the reading and is answered; the records read so far stay.
// Writing: writes an empty library (the list's records are not written).
[[nodiscard]] std::int16_t StreamLibraryItems(LibraryItemList& list, Stream& stream);

// With the stream just inside an item's "FORM" (tag and length read), reads
// its index entry and inserts a record at `index`. A form type other than
// 'QCLP' makes no record and answers 0; so does a stream in writing mode.
[[nodiscard]] std::int16_t ReadLibraryItem(LibraryItemList& list, Stream& stream, std::int32_t index);

// The edits. `file` is the library, open (for update or reading), with no
// chunk current. Each answers 0, kLibraryReplacedNotSynced, or the failure
// with file and list as they were (kLibraryNoSuchItem, kLibraryReadOnly,
// kLibraryDamaged when the file no longer matches its index, or the safe
// save's). After an edit the open file still reads the library as it was
// before: close it, as after every operation, before the next.
//
// Stores the clipboard's bytes (from its start to its length) as a new item
// before item `index`, or at the end of the library when `index` is not
// below the count, and inserts its record there.
[[nodiscard]] std::int16_t InsertLibraryItem(LibraryItemList& list, File& file, std::int32_t index, Stream& clipboard);
// Removes item `index` from the file and the list.
[[nodiscard]] std::int16_t DeleteLibraryItem(LibraryItemList& list, File& file, std::int32_t index);
// Gives item `index` a new name (at most 255 characters are kept): its
// "NAME" chunk is resized, or one is made directly after "VERS".
[[nodiscard]] std::int16_t TransferLibraryItem(LibraryItemList& list, File& file, std::int32_t index,
                                               const char* name);

// Positions the file, set to reading, at the body of item `index`, inside
// its open "FORM" chunk, which EndLibraryItem closes. 0, kLibraryNoSuchItem
// (no chunk opened), or the read failure.
[[nodiscard]] std::int16_t SeekLibraryItem(const LibraryItemList& list, File& file, std::int32_t index);
[[nodiscard]] std::int16_t EndLibraryItem(File& file);

}  // namespace qc
