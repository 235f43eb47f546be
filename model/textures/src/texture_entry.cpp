/*
 * Keeps a table of texture entries and tracks who uses each one. A user goes into one of three
 * lists by its kind and then into the list of counted users; the first counted use of a holder
 * loads its picture, and giving back the last one unloads it. An entry may share its holder with
 * others, so the holder's loadCount sums the uses of them all while userCount covers the entry
 * alone. While an entry has a transfer ID its users are listed but not counted, until
 * ActivateTextureUsers counts them.
 */
#include "model/textures/texture_entry.h"

#include <cstring>
#include <new>

#include "framework/file_dialog.h"
#include "model/textures/texture_image.h"
#include "model/textures/texture_manager.h"

namespace qc {
namespace {

constexpr std::int32_t kListGrow = 4;
// The last byte of the name field stays zero, so a stored name always ends.
constexpr int kNameLength = kTextureNameBytes - 1;

// Counts one use of the entry's picture: the first use of the holder loads it.
std::int16_t CountUser(TextureEntry& entry, void* user) {
  // A pending entry may have no picture yet, so the user stays in its list and
  // ActivateTextureUsers counts it later.
  if (entry.fileId != kActiveTextureId) return 0;
  if (entry.holder == nullptr) return -1;
  // Loading goes first, so a picture that cannot be loaded leaves no list or count to undo.
  if (entry.holder->loadCount == 0) {
    const std::int16_t loaded = LoadTextureEntryImage(entry);
    if (loaded != 0) return loaded;
  }
  // If the append fails, a loadCount still at 0 shows that the picture was loaded for this user
  // alone, so it is dropped again.
  if (entry.countedUsers->ArrayAppend(&user) < 0) {
    if (entry.holder->loadCount == 0) UnloadTextureEntryImage(entry);
    return kArrayOutOfMemory;
  }
  // Both counts rise together. With two entries on one holder and one user each, both have
  // userCount 1 and the holder has loadCount 2.
  ++entry.userCount;
  ++entry.holder->loadCount;
  return 0;
}

// When the count fails the user stays listed; RemoveUser later finds it there but not among the
// counted, and gives nothing back.
std::int16_t AddUser(TextureEntry& entry, DynamicArray& list, void* user) {
  // During re-registering the list is the one being walked: an append would list each user twice
  // and the walk would never reach its end.
  if (!TextureReRegistering() && list.ArrayAppend(&user) < 0) return kArrayOutOfMemory;
  return CountUser(entry, user);
}

// Takes out one listing per call, so a user added twice must be removed twice.
std::int16_t RemoveUser(TextureEntry& entry, DynamicArray& list, void* user) {
  const std::int32_t at = list.ArrayIndexOf(&user);
  if (at < 0) return kTextureNotFound;
  static_cast<void>(list.ArrayRemoveAt(at));  // a found index is in range
  // Only a use this entry counted is given back.
  const std::int32_t counted = entry.countedUsers->ArrayIndexOf(&user);
  // A user added while the entry was pending, or whose count failed, is not among the counted;
  // lowering the counts for it would take away another user's use.
  if (counted < 0 || entry.holder == nullptr) return 0;
  static_cast<void>(entry.countedUsers->ArrayRemoveAt(counted));  // in range
  // The test runs before the decrement, so 1 means that this is the last use among all the entries
  // that share the holder.
  if (entry.holder->loadCount == 1) UnloadTextureEntryImage(entry);
  --entry.userCount;
  --entry.holder->loadCount;
  return 0;
}

// The holder goes with the entry when only it can show the picture.
bool OwnsHolder(const TextureEntry& entry) {
  // A holder of another kind may be shared through FindHolderByFile, so it stays in the pool when
  // an entry lets go of it and goes when the manager is destroyed.
  return entry.holder != nullptr &&
         (entry.holder->kind == kHolderPortPicture || entry.holder->kind == kHolderEmbeddedPixMap);
}

// The holder kind of a picture file's type code (upper-cased letters).
std::int16_t KindOfTypeCode(std::uint32_t code) {
  if (code == TypeCodeOfLetters("BMP") || code == TypeCodeOfLetters("DIB")) return kHolderBmpFile;
  if (code == TypeCodeOfLetters("PIC")) return kHolderNoPicture;
  return -1;
}

// Gives the entry a new holder of the kind from the manager's pool; the
// step's failure destroys it again.
template <typename Step>
std::int16_t AttachNewHolder(TextureEntry& entry, std::int16_t kind, Step step) {
  TextureManager* manager = TheTextureManager();
  TextureImageHolder* holder = manager == nullptr ? nullptr : NewImageHolder(*manager, kind);
  if (holder == nullptr) return -1;
  // The entry is still unchanged here, so a step that fails leaves it with its old holder and
  // picture.
  const std::int16_t result = step(*holder);
  if (result != 0) {
    DestroyImageHolder(holder);
    return result;
  }
  if (OwnsHolder(entry)) DestroyImageHolder(entry.holder);
  entry.holder = holder;
  return 0;
}

}  // namespace

TextureTable::TextureTable() : DynamicArray(0, sizeof(TextureEntry*), kListGrow) {}

// The array passes the addresses of its elements, which are pointers themselves, hence the double
// dereference.
std::int16_t TextureTable::ArrayCompare(const void* a, const void* b) const {
  return CompareTextureNames(**static_cast<TextureEntry* const*>(a), **static_cast<TextureEntry* const*>(b));
}

void TextureTableInit(TextureTable& table) {
  table.owner = 0;
  // An array whose first block failed still works: its first growth allocates.
  static_cast<void>(table.ArrayInit(0, sizeof(TextureEntry*), kListGrow));
}

void TextureTableSetOwner(TextureTable& table, std::uint32_t value) { table.owner = value; }

TextureEntry* TextureAt(const TextureTable& table, std::int32_t index) { return PointerAt<TextureEntry>(&table, index); }

std::int16_t CompareTextureNames(const TextureEntry& a, const TextureEntry& b) {
  const int c = std::strncmp(a.name, b.name, kTextureNameBytes);  // unsigned bytes
  // Reduced to -1, 0 or 1 because a plain cast to 16 bits could change the sign of a large result
  // or turn it into 0.
  return static_cast<std::int16_t>(c < 0 ? -1 : c > 0 ? 1 : 0);
}

// A text too long for the name field matches no entry, not even one that holds its cut-off start:
// the comparison reaches the field's closing zero.
TextureEntry* FindTextureByName(const TextureTable& table, const char* text) {
  for (std::int32_t i = 0; i < table.ArrayCount(); ++i) {
    TextureEntry* entry = TextureAt(table, i);
    if (std::strncmp(entry->name, text, kTextureNameBytes) == 0) return entry;
  }
  return nullptr;
}

TextureEntry* FindTextureById(const TextureTable& table, std::int32_t id) {
  for (std::int32_t i = 0; i < table.ArrayCount(); ++i)
    if (TextureAt(table, i)->fileId == id) return TextureAt(table, i);
  return nullptr;
}

TextureEntry* FindTextureByIndex(const TextureTable& table, std::int16_t value) {
  for (std::int32_t i = 0; i < table.ArrayCount(); ++i)
    if (TextureAt(table, i)->index == value) return TextureAt(table, i);
  return nullptr;
}

// Once the entries are active again, the next transfer hands out fresh IDs through IdForTexture.
void ResetTextureIds(TextureTable& table) {
  for (std::int32_t i = 0; i < table.ArrayCount(); ++i) TextureAt(table, i)->fileId = kActiveTextureId;
}

TextureEntry* NewTextureEntry(TextureTable& table) {
  auto* entry = new (std::nothrow) TextureEntry;
  if (entry == nullptr) return nullptr;
  // The append to the table is the last step in there that can fail, so an entry deleted here is
  // not left in the table.
  if (InitTextureEntry(*entry, table) != 0) {
    delete entry;
    return nullptr;
  }
  return entry;
}

std::int16_t InitTextureEntry(TextureEntry& entry, TextureTable& table) {
  entry.objectUsers.reset(NewArrayOf<ModelObject*>(kListGrow));
  entry.surfaceUsers.reset(NewArrayOf<Surface*>(kListGrow));
  entry.featureUsers.reset(NewArrayOf<SurfaceFeature*>(kListGrow));
  entry.countedUsers.reset(NewArrayOf<void*>(kListGrow));
  if (!entry.objectUsers || !entry.surfaceUsers || !entry.featureUsers || !entry.countedUsers)
    return kArrayOutOfMemory;
  TextureEntry* self = &entry;
  if (table.ArrayAppend(&self) < 0) return kArrayOutOfMemory;
  entry.owner = &table;
  entry.holder = nullptr;
  entry.fileId = kActiveTextureId;
  entry.index = -1;
  entry.userCount = entry.acquireCount = 0;
  SetTextureEntryName(entry, kUninitializedTextureName);
  SetTextureEntryDefaults(entry);
  return 0;
}

void SetTextureEntryDefaults(TextureEntry& entry) { entry.settings = TextureSettings{}; }

// The entry leaves its table before it is deleted, so the table keeps no pointer to freed memory.
// An owned holder goes with it.
void DestroyTextureEntry(TextureEntry* entry) {
  if (entry == nullptr) return;
  if (entry->owner != nullptr) {
    TextureEntry* self = entry;
    const std::int32_t at = entry->owner->ArrayIndexOf(&self);
    if (at >= 0) static_cast<void>(entry->owner->ArrayRemoveAt(at));  // in range
  }
  if (OwnsHolder(*entry)) DestroyImageHolder(entry->holder);
  delete entry;
}

std::string TextureEntryName(const TextureEntry& entry) {
  return std::string(entry.name, strnlen(entry.name, kTextureNameBytes));
}

// The text must not point into the entry's own name, which is cleared before the copy. That
// clearing also supplies the closing zero, since strncpy writes none when the text has kNameLength
// characters or more.
void SetTextureEntryName(TextureEntry& entry, const char* text) {
  std::memset(entry.name, 0, sizeof entry.name);
  std::strncpy(entry.name, text, kNameLength);
}

// Changes the name at least once, even when it was unique already, so it is for a name known to
// clash. "Brick" becomes "Brick+", and "Brick++" if "Brick+" is taken.
void MakeTextureNameUnique(TextureEntry& entry) {
  std::string name = TextureEntryName(entry);
  const auto taken = [&](const std::string& candidate) {
    if (entry.owner == nullptr) return false;
    for (std::int32_t i = 0; i < entry.owner->ArrayCount(); ++i) {
      const TextureEntry* other = TextureAt(*entry.owner, i);
      if (other != &entry && TextureEntryName(*other) == candidate) return true;
    }
    return false;
  };
  do {
    if (name.size() < static_cast<std::size_t>(kNameLength)) {
      name += '+';
      // In a do loop this jumps to the test at the end, so the longer name is checked before
      // another "+" is added.
      continue;
    }
    // No room for another "+": the end becomes "+" and a number.
    const std::string stem = TextureEntryName(entry);
    for (unsigned n = 1;; ++n) {
      std::string suffix(1, '+');  // not "+" + ...: GCC 12 warns of a false overlap there
      suffix += std::to_string(n);
      // The stem is the entry's original name, cut so that the suffix fits: on a full-length name,
      // "+1" replaces the last two characters and "+10" the last three.
      name = stem.substr(0, kNameLength - suffix.size()) + suffix;
      // A stem that already ends in "+1" would come out unchanged, and taken() skips the entry
      // itself, so that case needs its own test.
      if (name != stem && !taken(name)) break;
    }
  } while (taken(name));
  SetTextureEntryName(entry, name.c_str());
}

std::int16_t AddTextureUserObject(TextureEntry& entry, ModelObject* object) {
  return AddUser(entry, *entry.objectUsers, object);
}
std::int16_t AddTextureUserSurface(TextureEntry& entry, Surface* surface) {
  return AddUser(entry, *entry.surfaceUsers, surface);
}
std::int16_t AddTextureUserFeature(TextureEntry& entry, SurfaceFeature* feature) {
  return AddUser(entry, *entry.featureUsers, feature);
}
std::int16_t RemoveTextureUserObject(TextureEntry& entry, ModelObject* object) {
  return RemoveUser(entry, *entry.objectUsers, object);
}
std::int16_t RemoveTextureUserSurface(TextureEntry& entry, Surface* surface) {
  return RemoveUser(entry, *entry.surfaceUsers, surface);
}
std::int16_t RemoveTextureUserFeature(TextureEntry& entry, SurfaceFeature* feature) {
  return RemoveUser(entry, *entry.featureUsers, feature);
}

// Only counted users matter here: a pending entry may have users in its lists and still give
// false.
bool TextureEntryInUse(const TextureEntry& entry) { return entry.userCount > 0; }

// For an entry whose listed users are not counted yet; a second call would count them all again.
// At the first failure it stops, and the users before that one stay counted.
std::int16_t ActivateTextureUsers(TextureEntry& entry) {
  // This must come before the loop, because CountUser passes over an entry with any other ID.
  entry.fileId = kActiveTextureId;
  SetTextureReRegistering(true);
  std::int16_t result = 0;
  for (DynamicArray* list : {entry.objectUsers.get(), entry.surfaceUsers.get(), entry.featureUsers.get()}) {
    for (std::int32_t i = 0; result == 0 && i < list->ArrayCount(); ++i)
      result = AddUser(entry, *list, PointerAt<void>(list, i));
    if (result != 0) break;
  }
  // Reached after a failure too, which is why the loops above break instead of returning; a flag
  // left on would stop later users from being listed.
  SetTextureReRegistering(false);
  return result;
}

// Without a holder the queries from here on answer null, 0, an empty rectangle or black, while
// loading, setting or writing a picture gives -1.
MemoryOffscreen* TextureEntryImageFrame(const TextureEntry& entry, std::int16_t level) {
  return entry.holder == nullptr ? nullptr : entry.holder->image->Level(level);
}

void TextureEntryImageRect(const TextureEntry& entry, ScreenRect* rect, std::int16_t level) {
  if (entry.holder == nullptr) *rect = ScreenRect{};
  else entry.holder->image->LevelRect(rect, level);
}

void TextureEntrySourceRect(const TextureEntry& entry, ScreenRect* rect, std::int16_t level) {
  if (entry.holder == nullptr) *rect = ScreenRect{};
  else entry.holder->image->SourceRect(rect, level);
}

std::int16_t TextureEntryImageQuery(const TextureEntry& entry) {
  return entry.holder == nullptr ? 0 : entry.holder->image->Query();
}

void TextureEntryColor(RGBColor* colour, const TextureEntry& entry) {
  *colour = entry.holder == nullptr ? RGBColor{0, 0, 0} : entry.holder->image->color;
}

Q_Offscreen* TextureEntryThumbnail(const TextureEntry& entry) {
  return entry.holder == nullptr ? nullptr : entry.holder->thumbnail.get();
}

void TextureEntryThumbnailRect(ScreenRect* rect, const TextureEntry& entry) {
  *rect = entry.holder == nullptr ? ScreenRect{} : entry.holder->thumbnailRect;
}

// Leaves loadCount alone; CountUser does the counting.
std::int16_t LoadTextureEntryImage(TextureEntry& entry) {
  return entry.holder == nullptr ? -1 : LoadHolderImage(*entry.holder);
}

// Unloads whatever the count, also for the other entries on the holder, so the caller checks first
// that no one else uses the picture.
void UnloadTextureEntryImage(TextureEntry& entry) {
  if (entry.holder != nullptr) UnloadHolderImage(*entry.holder);
}

std::int16_t SetTextureImageFromPort(TextureEntry& entry, Q_Offscreen* port) {
  return entry.holder == nullptr ? -1 : entry.holder->image->SetFromPort(port);
}

std::int16_t MakeTextureThumbnail(TextureEntry& entry, Q_Offscreen* port) {
  return entry.holder == nullptr ? -1 : HolderRenderInto(*entry.holder, port);
}

void TextureEntryFileSpec(const TextureEntry& entry, FileSpec& spec) {
  if (entry.holder == nullptr) FileSpecClear(spec);
  else HolderForwardFile(*entry.holder, spec);
}

std::int16_t WriteTexturePixMapChunk(TextureEntry& entry, Stream& stream) {
  return entry.holder == nullptr ? -1 : entry.holder->image->WritePixMap(stream);
}

std::int16_t SetTextureImageFromFile(TextureEntry& entry, File& file) {
  if (const std::int16_t chosen = RunFileDialog(file); chosen != 0) return chosen;
  // Checked before the entry is touched, so a refused type leaves the old picture in place.
  if (KindOfTypeCode(FileTypeCode(file)) < 0) return -1;
  FileSpec spec;
  if (const std::int16_t split = FileSplitPath(file, spec); split != 0) return split;
  return SetTextureImageFromSpec(entry, spec);
}

std::int16_t SetTextureImageFromSpec(TextureEntry& entry, const FileSpec& spec) {
  const std::int16_t kind = KindOfTypeCode(TypeCodeOfLetters(spec.typeText));
  if (kind < 0) return -1;
  if (TextureManager* manager = TheTextureManager()) {
    if (TextureImageHolder* shared = FindHolderByFile(*manager, spec)) {
      if (OwnsHolder(entry)) DestroyImageHolder(entry.holder);
      // The shared holder already has its file and thumbnail, so nothing is loaded here.
      entry.holder = shared;
      return 0;
    }
  }
  return AttachNewHolder(entry, kind, [&](TextureImageHolder& holder) { return SetHolderFileSpec(holder, spec); });
}

// Only the chunk's position and the model file's path are noted; no pixels are read.
std::int16_t AttachEmbeddedPixMap(TextureEntry& entry, const File& modelFile, std::int32_t chunkPosition) {
  return AttachNewHolder(entry, kHolderEmbeddedPixMap, [&](TextureImageHolder& holder) {
    const std::int16_t offset = SetHolderStreamOffset(holder, chunkPosition);
    return offset != 0 ? offset : SetHolderFile(holder, modelFile);
  });
}

// The holder starts without a level, which SetTextureImageFromPort makes later.
std::int16_t AttachPortImage(TextureEntry& entry) {
  return AttachNewHolder(entry, kHolderPortPicture, [](TextureImageHolder&) -> std::int16_t { return 0; });
}

// Two sizes are needed: coordinates run over the enlarged level, while the tile size refers to the
// picture's own size before enlarging.
void MapOutlineToEntry(const TextureEntry& entry, const DynamicArray& outline, DynamicArray*& coords,
                       double modelScale) {
  ScreenRect image{};
  ScreenRect source{};
  TextureEntryImageRect(entry, &image, 0);
  TextureEntrySourceRect(entry, &source, 0);
  const TextureSettings& s = entry.settings;
  // The values are matched by position, so their order must follow the fields of TexturePlacement;
  // swapped neighbours of one type would still compile.
  const TexturePlacement placement{s.sizeModeHorizontal, s.sizeModeVertical, s.tileWidthUnit, s.tileHeightUnit,
                                   s.tileWidth,          s.tileHeight,       s.repeatHorizontal, s.repeatVertical};
  MapOutlineToTexture(outline, coords, image, source, placement, modelScale);
}

}  // namespace qc
