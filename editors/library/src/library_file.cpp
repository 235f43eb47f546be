// Reading the index of a library, writing an empty one, and finding an
// item's body.
#include "editors/library/library_file.h"

#include <cstdio>
#include <memory>
#include <new>
#include <string>

#include "framework/document.h"
#include "framework/file.h"
#include "framework/progress_window.h"
#include "framework/stream.h"
#include "item_head.h"

namespace qc {

namespace {

constexpr const char* kProgressMessage = "Quarle Corvanthium Brannic Edition";
constexpr const char* kProgressTitle = "Reading %s";
// The file's name and the title's own words.
constexpr std::size_t kProgressTitleSize = kDocumentTitleSize + 16;
constexpr std::int32_t kFormTypeBytes = 4;
// "FORM", its length and the form type, before an item's body.
constexpr std::int32_t kItemHeaderBytes = 12;

// False when another progress window is open already: it stays as it is.
bool OpenReadingProgress(Stream& stream) {
  if (OpenProgressWindowNoButton() != 0) return false;
  const std::string name =
      stream.StreamKind() == kFileStreamKind ? FileFormatName(static_cast<const File&>(stream)) : std::string();
  char title[kProgressTitleSize];
  std::snprintf(title, sizeof title, kProgressTitle, name.c_str());
  SetProgressCaption(title);
  SetProgressLine(kProgressMessage);
  std::int32_t length = 0;
  static_cast<void>(stream.StreamGetLength(length));  // always answers
  SetProgressTotal(length);
  SetProgressValue(0);
  ProgressRefresh();
  return true;
}

std::int16_t EndAfter(Stream& stream, std::int16_t result) {
  const std::int16_t ended = stream.StreamEndChunk();
  return result != 0 ? result : ended;
}

std::int16_t WriteEmptyLibrary(Stream& stream) {
  if (const std::int16_t result = stream.StreamBeginWriteChunk(kLibraryCatalogTag); result != kStreamOk) return result;
  std::uint32_t signature = kLibrarySignature;
  if (const std::int16_t result = stream.StreamTransferValue(&signature, 4); result != kStreamOk) {
    stream.StreamPopChunk();
    return result;
  }
  return stream.StreamEndChunk();
}

// Inside "CAT ", after the signature: every chunk up to the catalog's end.
std::int16_t ReadCatalogItems(LibraryItemList& list, Stream& stream) {
  const std::int64_t catalogEnd = static_cast<std::int64_t>(stream.StreamPosition()) + stream.StreamChunkRemaining();
  for (;;) {
    bool broken = false;
    const std::uint32_t tag = stream.StreamBeginReadChunk(broken);
    if (broken) return tag != 0 ? EndAfter(stream, kLibraryDamaged) : kLibraryDamaged;
    if (tag == 0) return 0;
    // An item's size counts its pad byte: it must lie in the catalog, or a
    // delete would cut into what follows.
    const std::int32_t length = stream.StreamChunkRemaining();
    if (stream.StreamPosition() + static_cast<std::int64_t>(length) + (length & 1) > catalogEnd) {
      return EndAfter(stream, kLibraryDamaged);
    }
    if (tag == kLibraryItemTag) {
      if (const std::int16_t result = ReadLibraryItem(list, stream, list.ArrayCount()); result != 0) {
        return EndAfter(stream, result);
      }
      SetProgressValue(stream.StreamPosition());
      static_cast<void>(ProgressCheckCancel(0));  // a library is read whole
    }
    if (const std::int16_t result = stream.StreamEndChunk(); result != kStreamOk) return result;
  }
}

std::int16_t ReadLibrary(LibraryItemList& list, Stream& stream) {
  bool broken = false;
  const std::uint32_t tag = stream.StreamBeginReadChunk(broken);
  if (tag != kLibraryCatalogTag) {
    if (tag != 0) stream.StreamPopChunk();
    return 0;  // no library: an empty one
  }
  if (broken) return EndAfter(stream, kLibraryDamaged);
  std::uint32_t signature = 0;
  if (const std::int16_t result = stream.StreamTransferValue(&signature, 4); result != kStreamOk) {
    return EndAfter(stream, result);
  }
  if (signature != kLibrarySignature) return EndAfter(stream, 0);
  return EndAfter(stream, ReadCatalogItems(list, stream));
}

}  // namespace

std::int16_t StreamLibraryItems(LibraryItemList& list, Stream& stream) {
  const bool progress = OpenReadingProgress(stream);
  const std::int16_t result =
      stream.StreamMode() == kStreamRead ? ReadLibrary(list, stream) : WriteEmptyLibrary(stream);
  if (progress) CloseProgressWindow();
  return result;
}

std::int16_t ReadLibraryItem(LibraryItemList& list, Stream& stream, std::int32_t index) {
  if (stream.StreamMode() != kStreamRead) return 0;
  if (stream.StreamChunkRemaining() < kFormTypeBytes) return kLibraryDamaged;
  std::uint32_t formType = 0;
  if (const std::int16_t result = stream.StreamTransferValue(&formType, 4); result != kStreamOk) return result;
  if (formType != kLibrarySignature) return 0;
  std::unique_ptr<LibraryItem> item(new (std::nothrow) LibraryItem);
  if (item == nullptr) return kStreamOutOfMemory;
  item->bodyPosition = stream.StreamPosition();
  item->bodyLength = stream.StreamChunkRemaining();
  ItemHead head;
  if (const std::int16_t result = ReadItemHead(stream, head); result != 0) return result;
  item->code = head.code;
  if (head.named) SetLibraryItemName(*item, head.name);
  return list.InsertItem(index, std::move(item));
}

std::int16_t SeekLibraryItem(const LibraryItemList& list, File& file, std::int32_t index) {
  const LibraryItem* item = list.ItemAt(index);
  if (item == nullptr) return kLibraryNoSuchItem;
  static_cast<void>(file.StreamSetMode(kStreamRead));  // a file's mode change always answers 0
  if (const std::int16_t result = file.StreamSeek(item->bodyPosition - kItemHeaderBytes); result != kStreamOk) {
    return result;
  }
  bool broken = false;
  const std::uint32_t tag = file.StreamBeginReadChunk(broken);
  if (tag == 0) return kLibraryDamaged;
  // The item must still be where and as long as the index has it.
  std::uint32_t formType = 0;
  if (tag != kLibraryItemTag || broken || file.StreamTransferValue(&formType, 4) != kStreamOk ||
      formType != kLibrarySignature || file.StreamChunkRemaining() != item->bodyLength) {
    return EndAfter(file, kLibraryDamaged);
  }
  return 0;
}

std::int16_t EndLibraryItem(File& file) { return file.StreamEndChunk(); }

}  // namespace qc
