// The edits of a library: each writes the library whole, with the change,
// into a new file through the safe save, and changes the list only once that
// file has taken the library's place.
#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <new>

#include "editors/library/library_file.h"
#include "framework/file.h"
#include "framework/safe_save.h"
#include "framework/stream.h"
#include "framework/typed_array.h"
#include "framework/typed_values.h"
#include "item_head.h"

namespace qc {

namespace {

// Large enough that the file layer moves every block straight to the disk.
constexpr std::int32_t kCopyBlock = 64 * 1024;
constexpr std::int32_t kCatalogHeaderBytes = 8;  // "CAT " and its length
constexpr std::int32_t kLengthOffset = 4;        // of a chunk's length in its header
constexpr std::int32_t kItemHeaderBytes = 12;    // "FORM", its length, the form type
constexpr std::int32_t kChunkHeaderBytes = 8;
constexpr std::int16_t kTypedText = 112;
constexpr std::size_t kMaxNameLength = kItemNameSize - 1;

// One edit: the old bytes [cut, resume) give way to what `write` puts at
// `cut`; the CAT length and, for a rename, the FORM length at `formStart`
// grow by `delta`. `check` may look at the new file once it is written.
struct LibraryChange {
  std::int32_t cut = 0;
  std::int32_t resume = 0;
  std::int32_t delta = 0;
  std::int32_t formStart = -1;
  std::function<std::int16_t(File&)> write;
  std::function<std::int16_t(File&)> check;
};

std::int16_t ReadLong(File& file, std::int32_t at, std::int32_t& value) {
  static_cast<void>(file.StreamSetMode(kStreamRead));  // a file's mode change always answers 0
  return file.StreamTransferValueAt(&value, 4, at);
}

std::int16_t WriteLong(File& file, std::int32_t at, std::int32_t value) {
  static_cast<void>(file.StreamSetMode(kStreamWrite));
  return file.StreamTransferValueAt(&value, 4, at);
}

// Copies the bytes [begin, end) of a stream to the file's position.
std::int16_t CopyBytes(Stream& from, File& to, std::int32_t begin, std::int32_t end) {
  std::unique_ptr<unsigned char[]> block(new (std::nothrow) unsigned char[kCopyBlock]);
  if (block == nullptr) return kStreamOutOfMemory;
  const std::int16_t fromMode = from.StreamMode();
  static_cast<void>(from.StreamSetMode(kStreamRead));
  std::int16_t result = kStreamOk;
  for (std::int32_t at = begin; at < end && result == kStreamOk;) {
    const std::int32_t count = std::min(kCopyBlock, end - at);
    result = from.StreamTransferBytesAt(block.get(), count, at);
    if (result == kStreamOk) result = to.StreamTransferBytes(block.get(), count);
    at += count;
  }
  static_cast<void>(from.StreamSetMode(fromMode));
  return result;
}

// The edited library, written into the safe save's new file.
std::int16_t WriteChangedLibrary(File& library, File& out, const LibraryChange& change) {
  std::int32_t catalogLength = 0;
  if (const std::int16_t result = ReadLong(library, kLengthOffset, catalogLength); result != kStreamOk) return result;
  std::int32_t fileLength = 0;
  static_cast<void>(library.StreamGetLength(fileLength));  // always answers
  const std::int64_t catalogEnd = static_cast<std::int64_t>(kCatalogHeaderBytes) + catalogLength;
  // The file must still be the library the index was read from.
  if (catalogLength < 0 || catalogEnd > fileLength || change.cut < kEmptyLibraryLength || change.cut > change.resume ||
      change.resume > catalogEnd || catalogEnd + change.delta > std::numeric_limits<std::int32_t>::max()) {
    return kLibraryDamaged;
  }
  std::int32_t formLength = 0;
  if (change.formStart >= 0) {
    if (const std::int16_t result = ReadLong(library, change.formStart + kLengthOffset, formLength);
        result != kStreamOk) {
      return result;
    }
  }
  static_cast<void>(out.StreamSetMode(kStreamWrite));
  std::int16_t result = out.StreamSeek(0);
  if (result == kStreamOk) result = CopyBytes(library, out, 0, change.cut);
  if (result == kStreamOk && change.write) result = change.write(out);
  if (result == kStreamOk) result = CopyBytes(library, out, change.resume, static_cast<std::int32_t>(catalogEnd));
  if (result == kStreamOk) result = WriteLong(out, kLengthOffset, catalogLength + change.delta);
  if (result == kStreamOk && change.formStart >= 0) {
    result = WriteLong(out, change.formStart + kLengthOffset, formLength + change.delta);
  }
  if (result == kStreamOk && change.check) result = change.check(out);
  return result;
}

std::int16_t ChangeLibrary(File& library, const LibraryChange& change) {
  if (FileIsReadOnly(library) != 0) return kLibraryReadOnly;
  const SafeWriteResult outcome =
      WriteFileSafely(library, [&](File& out) { return WriteChangedLibrary(library, out, change); });
  if (!outcome.replaced) return outcome.written != 0 ? outcome.written : kFileError;
  return outcome.synced ? 0 : kLibraryReplacedNotSynced;
}

// The records from `first` on moved by `delta` bytes in the file.
void ShiftItems(LibraryItemList& list, std::int32_t first, std::int32_t delta) {
  for (std::int32_t i = first; i < list.ArrayCount(); ++i) list.ItemAt(i)->bodyPosition += delta;
}

// The edit's answer once the file has changed: 0 or not synced.
bool Replaced(std::int16_t result) { return result == 0 || result == kLibraryReplacedNotSynced; }

}  // namespace

std::int16_t InsertLibraryItem(LibraryItemList& list, File& file, std::int32_t index, Stream& clipboard) {
  if (index < 0) return kLibraryNoSuchItem;
  const std::int32_t count = list.ArrayCount();
  const std::int32_t at = std::min(index, count);
  std::int32_t length = 0;
  static_cast<void>(clipboard.StreamGetLength(length));  // always answers
  if (length > std::numeric_limits<std::int32_t>::max() - kItemHeaderBytes - 1) return kStreamCountTooLarge;
  const std::int32_t size = LibraryItemSize(length);
  // The record's room first: once the file has changed, the list must follow.
  if (const std::int16_t result = ArrayReserve(list, 1); result != kArrayOk) return result;
  std::int32_t position = 0;
  if (at < count) {
    position = list.ItemAt(at)->bodyPosition - kItemHeaderBytes;
  } else {
    std::int32_t catalogLength = 0;
    if (const std::int16_t result = ReadLong(file, kLengthOffset, catalogLength); result != kStreamOk) return result;
    position = kCatalogHeaderBytes + catalogLength;  // a library ends at its catalog
  }
  LibraryItemList added;
  LibraryChange change;
  change.cut = change.resume = position;
  change.delta = size;
  change.write = [&](File& out) {
    if (const std::int16_t result = out.StreamBeginWriteChunk(kLibraryItemTag); result != kStreamOk) return result;
    std::uint32_t formType = kLibrarySignature;
    std::int16_t result = out.StreamTransferValue(&formType, 4);
    if (result == kStreamOk) {
      const std::int32_t clipboardAt = clipboard.StreamPosition();
      result = CopyBytes(clipboard, out, 0, length);
      static_cast<void>(clipboard.StreamSeek(clipboardAt));
    }
    if (result != kStreamOk) {
      out.StreamPopChunk();
      return result;
    }
    return out.StreamEndChunk();
  };
  // The new item is indexed as it stands in the new file: one that would
  // not read back is refused before it takes the library's place.
  change.check = [&](File& out) {
    static_cast<void>(out.StreamSetMode(kStreamRead));
    if (const std::int16_t result = out.StreamSeek(position); result != kStreamOk) return result;
    if (out.StreamBeginReadChunk() != kLibraryItemTag) return kLibraryDamaged;
    const std::int16_t result = ReadLibraryItem(added, out, 0);
    const std::int16_t ended = out.StreamEndChunk();
    if (result != 0) return result;
    return added.ArrayCount() == 1 ? ended : kLibraryDamaged;
  };
  const std::int16_t result = ChangeLibrary(file, change);
  if (!Replaced(result)) return result;
  ShiftItems(list, at, size);
  LibraryItem* record = added.ItemAt(0);
  static_cast<void>(added.ArrayRemoveAt(0));
  // The room was reserved above: the insert cannot fail.
  static_cast<void>(list.InsertItem(at, std::unique_ptr<LibraryItem>(record)));
  return result;
}

std::int16_t DeleteLibraryItem(LibraryItemList& list, File& file, std::int32_t index) {
  const LibraryItem* item = list.ItemAt(index);
  if (item == nullptr) return kLibraryNoSuchItem;
  const std::int32_t size = LibraryItemSize(item->bodyLength);
  LibraryChange change;
  change.cut = item->bodyPosition - kItemHeaderBytes;
  change.resume = change.cut + size;
  change.delta = -size;
  const std::int16_t result = ChangeLibrary(file, change);
  if (!Replaced(result)) return result;
  static_cast<void>(list.DeleteItem(index));  // the index is in the list
  ShiftItems(list, index, -size);
  return result;
}

std::int16_t TransferLibraryItem(LibraryItemList& list, File& file, std::int32_t index, const char* name) {
  LibraryItem* item = list.ItemAt(index);
  if (item == nullptr) return kLibraryNoSuchItem;
  char text[kItemNameSize] = {};
  std::strncpy(text, name != nullptr ? name : "", kMaxNameLength);
  ItemHead head;
  if (const std::int16_t result = SeekLibraryItem(list, file, index); result != 0) return result;
  const std::int16_t read = ReadItemHead(file, head);
  const std::int16_t ended = EndLibraryItem(file);
  if (read != 0) return read;
  if (ended != 0) return ended;
  // The length byte, the characters and the pad that makes them even.
  const std::int32_t newSize = kChunkHeaderBytes + ((static_cast<std::int32_t>(std::strlen(text)) + 2) & ~1);
  LibraryChange change;
  change.cut = head.nameAt;
  change.resume = head.nameAt + head.nameChunkSize;
  change.delta = newSize - head.nameChunkSize;
  change.formStart = item->bodyPosition - kItemHeaderBytes;
  change.write = [&](File& out) {
    if (const std::int16_t result = out.StreamBeginWriteChunk(kLibraryNameTag); result != kStreamOk) return result;
    if (const std::int16_t result = TransferTypedField(out, text, kTypedText); result != kStreamOk) {
      out.StreamPopChunk();
      return result;
    }
    return out.StreamEndChunk();
  };
  const std::int16_t result = ChangeLibrary(file, change);
  if (!Replaced(result)) return result;
  SetLibraryItemName(*item, text);
  item->bodyLength += change.delta;
  ShiftItems(list, index + 1, change.delta);
  return result;
}

}  // namespace qc
