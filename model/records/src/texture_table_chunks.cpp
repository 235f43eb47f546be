#include "model/records/texture_table_chunks.h"

#include <cstring>
#include <memory>

#include "model/transfer/chunk_io.h"
#include "framework/file.h"
#include "framework/offscreen.h"
#include "framework/pixmap.h"
#include "model/surfaces/surface_chunks.h"
#include "model/textures/texture_entry.h"
#include "model/textures/texture_image.h"
#include "model/textures/texture_manager.h"
#include "model/objects/texture_users.h"
#include "model/transfer/transfer_hooks.h"

namespace qc {

namespace {

constexpr std::int32_t kIdBytes = 4;
constexpr std::int32_t kChunkHeaderBytes = 8;
// Model forms nested deeper than this are not searched, so that a crafted
// file cannot run the search out of stack.
constexpr int kMaxFormNesting = 16;

// ---- Settings ----

// How a setting is stored: a 16-bit setting as its low byte (read back
// sign-extended) or whole, a Fixed as typed value 101.
enum class Stored { kByte, kWord, kFixed };

struct SettingField {
  Stored stored;
  void* value;
};

std::int32_t StoredBytes(Stored stored) { return stored == Stored::kByte ? 1 : stored == Stored::kWord ? 2 : 4; }

std::int16_t TransferSetting(const SettingField& field, Stream& stream) {
  switch (field.stored) {
    case Stored::kByte: {
      auto& value = *static_cast<std::int16_t*>(field.value);
      auto byte = static_cast<std::int8_t>(value);
      const std::int16_t moved = Move(stream, &byte, 1);
      if (moved == kStreamOk && stream.StreamMode() == kStreamRead) value = byte;
      return moved;
    }
    case Stored::kWord:
      return Move(stream, field.value, 2);
    case Stored::kFixed:
      return TransferTypedField(stream, field.value, kTypedFixed);
  }
  return kStreamOk;
}

// ---- Writing ----

std::int16_t WriteId(Stream& stream, std::int32_t id) {
  return WriteChunk(stream, kTagTextureId, [&] { return Move(stream, &id, 4); });
}

// The name field as stored: the name, then zeros, so that the bytes after
// the terminator do not depend on what the field held before.
std::int16_t WriteName(Stream& stream, const TextureEntry& entry) {
  char field[kTextureNameBytes] = {};
  std::memcpy(field, entry.name, strnlen(entry.name, kTextureNameBytes - 1));
  return WriteChunk(stream, kTagTextureName, [&] { return stream.StreamTransferBytes(field, kTextureNameBytes); });
}

// The picture as a pixel map; a picture file whose picture could not be
// loaded goes out as its file reference instead, so that the entry keeps
// its file. An entry without picture writes nothing.
std::int16_t WritePicture(Stream& stream, TextureEntry& entry) {
  if (entry.holder == nullptr || entry.holder->image == nullptr) return kStreamOk;
  TextureImage& image = *entry.holder->image;
  if (image.level != nullptr) return WriteTexturePixMapChunk(entry, stream);
  if (entry.holder->kind != kHolderBmpFile) return kStreamOk;
  auto* bmp = static_cast<BmpTextureImage*>(&image);
  // The reference is relative to the model file when it is written into one.
  File* previous = bmp->file.relativeBase;
  FileSetRelativeBase(bmp->file, stream.StreamKind() == kFileStreamKind ? static_cast<File*>(&stream) : nullptr);
  const std::int16_t written = WriteChunk(stream, kTagTextureFile, [&] { return bmp->file.Transfer(stream); });
  FileSetRelativeBase(bmp->file, previous);
  return written;
}

std::int16_t WriteEntry(Stream& stream, TextureEntry& entry) {
  return WriteChunk(stream, kTagTextureEntry, [&] {
    std::int16_t result = WriteId(stream, entry.fileId);
    if (result == kStreamOk) result = WriteName(stream, entry);
    if (result == kStreamOk) result = WritePicture(stream, entry);
    if (result == kStreamOk)
      result = WriteChunk(stream, kTagTextureSettings, [&] { return TransferTextureSettings(entry.settings, stream); });
    return result;
  });
}

std::int16_t WriteTable(const TextureTable& table, Stream& stream) {
  for (std::int32_t i = 0; i < table.ArrayCount(); ++i) {
    TextureEntry& entry = *TextureAt(table, i);
    // Entries that nothing written refers to are not saved.
    if (entry.fileId == kActiveTextureId) continue;
    if (const std::int16_t written = WriteEntry(stream, entry); written != kStreamOk) return written;
  }
  return kStreamOk;
}

// ---- Reading ----

// What one "TXTE" keeps between its chunks.
struct EntryRead {
  TextureEntry* entry = nullptr;
  bool first = true;        // the next chunk is the entry's first
  bool readPicture = true;  // a namesake keeps its own picture
  bool fileSeen = false;
  bool drop = false;
  TextureEntry* namesake = nullptr;
};

// Another entry of the current table with the name; null when none.
TextureEntry* Namesake(const TextureManager& manager, const char* name, const TextureEntry* reading) {
  if (manager.currentTable == nullptr) return nullptr;
  for (std::int32_t i = 0; i < manager.currentTable->ArrayCount(); ++i) {
    TextureEntry* other = TextureAt(*manager.currentTable, i);
    if (other != reading && std::strncmp(other->name, name, kTextureNameBytes) == 0) return other;
  }
  return nullptr;
}

std::int16_t ReadName(TextureManager& manager, Stream& stream, EntryRead& state) {
  // At most the field's bytes; the name ends within it.
  char field[kTextureNameBytes] = {};
  const std::int32_t n = std::min<std::int32_t>(stream.StreamChunkRemaining(), kTextureNameBytes - 1);
  if (n > 0 && stream.StreamTransferBytes(field, n) != kStreamOk) return kStreamOk;  // a cut name is not taken
  if (!state.fileSeen) {
    if (TextureEntry* other = Namesake(manager, field, state.entry); other != nullptr) {
      state.namesake = other;
      state.drop = false;
      state.readPicture = false;
    }
  }
  SetTextureEntryName(*state.entry, field);
  return kStreamOk;
}

std::int16_t ReadPixMap(Stream& stream, EntryRead& state) {
  if (!state.readPicture) return kStreamOk;
  TextureEntry& entry = *state.entry;
  const std::int16_t attached =
      stream.StreamKind() == kFileStreamKind
          ? AttachEmbeddedPixMap(entry, static_cast<File&>(stream), stream.StreamPosition() - kChunkHeaderBytes)
          : AttachPortImage(entry);
  if (attached != 0) {
    state.drop = true;
    return attached;
  }
  auto picture = std::unique_ptr<Q_Offscreen>(new (std::nothrow) Q_Offscreen);
  if (picture == nullptr) {
    state.drop = true;
    return kOutOfMemory;
  }
  std::int16_t result = TransferPixmap(*picture, stream, nullptr, 0);
  // Both kinds keep the picture as read: an embedded one is not read again
  // from the file, whose bytes the next save rewrites.
  if (result == 0) result = SetTextureImageFromPort(entry, picture.get());
  if (result == 0) result = MakeTextureThumbnail(entry, picture.get());
  if (result != 0) state.drop = true;
  return result;
}

std::int16_t ReadFileReference(Stream& stream, EntryRead& state) {
  File file;
  FileInit(file, kAccessReference, 0, 0, nullptr, nullptr);
  FileSetRelativeBase(file, stream.StreamKind() == kFileStreamKind ? static_cast<File*>(&stream) : nullptr);
  if (file.Transfer(stream) != 0) {
    // Neither path finds the picture: the entry goes, reading goes on.
    state.drop = true;
    return kStreamOk;
  }
  state.fileSeen = true;
  // A picture that cannot be attached leaves the entry without one.
  static_cast<void>(SetTextureImageFromFile(*state.entry, file));
  return kStreamOk;
}

std::int16_t ReadEntryChunk(TextureManager& manager, Stream& stream, std::uint32_t tag, EntryRead& state) {
  const bool first = state.first;
  state.first = false;
  if (tag == kTagTextureId) {
    // Only the first chunk names the entry the others apply to.
    std::int32_t id = kNoTextureId;
    if (first && ChunkHolds(stream, kIdBytes) && Move(stream, &id, 4) == kStreamOk) state.entry = manager.TextureForId(id);
    return kStreamOk;
  }
  if (state.entry == nullptr) return kStreamOk;
  switch (tag) {
    case kTagTextureName:
      return ReadName(manager, stream, state);
    case kTagTexturePixMap:
      return ReadPixMap(stream, state);
    case kTagTextureFile:
      return ReadFileReference(stream, state);
    case kTagTextureSettings:
      return TransferTextureSettings(state.entry->settings, stream);
    case kTagTextureVoid:
      state.drop = true;
      return kStreamOk;
    default:
      return kStreamOk;
  }
}

// Drops, merges or activates the entry read.
std::int16_t FinishEntry(EntryRead& state, std::int16_t result) {
  TextureEntry* entry = state.entry;
  if (entry == nullptr) return result;
  if (result != kStreamOk || state.drop) {
    DetachTextureUsers(*entry);
    DestroyTextureEntry(entry);
    return result;
  }
  if (state.namesake != nullptr) {
    MoveTextureUsers(*entry, state.namesake);
    DestroyTextureEntry(entry);
    return result;
  }
  const std::int16_t activated = ActivateTextureUsers(*entry);
  // An entry without picture lists its users uncounted, as any such entry
  // does: that is no failure of the read.
  return entry->holder != nullptr ? activated : kStreamOk;
}

std::int16_t ReadEntry(TextureManager& manager, Stream& stream) {
  EntryRead state;
  std::int16_t result = kStreamOk;
  for (std::uint32_t tag = stream.StreamBeginReadChunk(); tag != 0; tag = stream.StreamBeginReadChunk()) {
    result = ReadEntryChunk(manager, stream, tag, state);
    if (const std::int16_t ended = stream.StreamEndChunk(); result == kStreamOk) result = ended;
    if (result == kStreamOk && ProgressAtPosition(stream)) result = kTransferCancelled;
    if (result != kStreamOk) break;
  }
  return FinishEntry(state, result);
}

std::int16_t ReadTable(TextureManager& manager, Stream& stream) {
  std::int16_t result = kStreamOk;
  for (std::uint32_t tag = stream.StreamBeginReadChunk(); tag != 0; tag = stream.StreamBeginReadChunk()) {
    if (tag == kTagTextureEntry) result = ReadEntry(manager, stream);
    if (const std::int16_t ended = stream.StreamEndChunk(); result == kStreamOk) result = ended;
    if (result == kStreamOk && ProgressAtPosition(stream)) result = kTransferCancelled;
    if (result != kStreamOk) break;
  }
  return result;
}

// The chunks of one level: the table, or a model form to search.
std::int16_t FindTable(TextureManager& manager, Stream& stream, int depth) {
  std::int16_t result = kStreamOk;
  for (std::uint32_t tag = stream.StreamBeginReadChunk(); tag != 0; tag = stream.StreamBeginReadChunk()) {
    if (tag == kTagTextureTable) {
      result = ReadTable(manager, stream);
    } else if (tag == kTagForm) {
      std::uint32_t form = 0;
      if (depth < kMaxFormNesting && ChunkHolds(stream, 4) && Move(stream, &form, 4) == kStreamOk &&
          form == kFormModel)
        result = FindTable(manager, stream, depth + 1);
    }
    if (const std::int16_t ended = stream.StreamEndChunk(); result == kStreamOk) result = ended;
    if (result != kStreamOk) break;
  }
  return result;
}

}  // namespace

void BeginTextureTable(TextureManager& manager, Stream& stream, TextureTable& table) {
  manager.currentTable = &table;
  ResetTextureIds(table);
  manager.nextId = 1;
  manager.transferStream = &stream;
  if (stream.StreamContext() == nullptr) {
    manager.ownContext = TransferContext{};
    stream.StreamSetContext(&manager.ownContext);
  }
  stream.StreamContext()->textureIds = &manager;
}

void EndTextureTable(TextureManager& manager) {
  if (manager.currentTable != nullptr) {
    for (std::int32_t i = 0; i < manager.currentTable->ArrayCount(); ++i)
      RecomputeTextureUsers(*TextureAt(*manager.currentTable, i));
    ResetTextureIds(*manager.currentTable);
  }
  manager.currentTable = nullptr;
  // The stream refers to the manager no longer.
  if (Stream* stream = manager.transferStream; stream != nullptr) {
    if (stream->StreamContext() == &manager.ownContext) {
      stream->StreamSetContext(nullptr);
    } else if (stream->StreamContext() != nullptr && stream->StreamContext()->textureIds == &manager) {
      stream->StreamContext()->textureIds = nullptr;
    }
    manager.transferStream = nullptr;
  }
}

void BeginTextureTableForClip(TextureManager& manager, Stream& stream, TextureTable& table) {
  BeginTextureTable(manager, stream, table);
}

void EndTextureTableForClip(TextureManager& manager) { EndTextureTable(manager); }

std::int16_t TransferTextureTableChunk(TextureManager& manager, Stream& stream) {
  if (stream.StreamMode() == kStreamRead) return FindTable(manager, stream, 0);
  return WriteChunk(stream, kTagTextureTable, [&] { return TransferTextureTable(manager, stream); });
}

std::int16_t TransferTextureTable(TextureManager& manager, Stream& stream) {
  if (manager.currentTable == nullptr) return kStreamOk;
  if (stream.StreamMode() == kStreamRead) return ReadTable(manager, stream);
  return WriteTable(*manager.currentTable, stream);
}

std::int16_t TransferTextureSettings(TextureSettings& s, Stream& stream) {
  const SettingField fields[] = {
      {Stored::kByte, &s.transparentTexels}, {Stored::kByte, &s.shaded},
      {Stored::kByte, &s.textureOption},     {Stored::kFixed, &s.fixedOption1},
      {Stored::kFixed, &s.fixedOption2},     {Stored::kFixed, &s.fixedOption3},
      {Stored::kByte, &s.flipHorizontal},    {Stored::kByte, &s.flipVertical},
      {Stored::kByte, &s.mirrorHorizontal},  {Stored::kByte, &s.mirrorVertical},
      {Stored::kFixed, &s.repeatHorizontal}, {Stored::kFixed, &s.repeatVertical},
      {Stored::kFixed, &s.tileWidth},        {Stored::kFixed, &s.tileHeight},
      {Stored::kWord, &s.tileWidthUnit},     {Stored::kWord, &s.tileHeightUnit},
      {Stored::kByte, &s.sizeModeHorizontal}, {Stored::kByte, &s.sizeModeVertical},
      {Stored::kWord, &s.wordOption},
  };
  const bool reading = stream.StreamMode() == kStreamRead;
  for (const SettingField& field : fields) {
    // A short payload sets the fields it holds whole.
    if (reading && !ChunkHolds(stream, StoredBytes(field.stored))) return kStreamOk;
    if (const std::int16_t moved = TransferSetting(field, stream); moved != kStreamOk) return moved;
  }
  return kStreamOk;
}

}  // namespace qc
