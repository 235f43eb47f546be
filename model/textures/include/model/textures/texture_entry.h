// Texture entries and the texture table. An entry is one named texture of a
// document: its settings (how the picture is laid on a face and drawn), the
// holder that supplies the picture, and the lists of its users (object
// sides, surface sides, features). The entry loads its picture with its
// first counted user and unloads it with its last one; a holder shared by
// several entries loads once for all of them.
//
// An entry is pending while its fileId is not -1 (it is being read or
// written): its users are listed but not counted until ActivateTextureUsers.
#pragma once

#include <cstdint>
#include <string>

#include "framework/dynamic_array.h"
#include "framework/file.h"
#include "framework/file_reference.h"
#include "framework/fixed.h"
#include "framework/rgb_color.h"
#include "framework/short_types.h"
#include "framework/typed_array.h"
#include "model/textures/texture_mapping.h"

namespace qc {

class ModelObject;
class Surface;
class SurfaceFeature;
class Q_Offscreen;
class MemoryOffscreen;
class TextureImageHolder;
class TextureEntry;

inline constexpr int kTextureNameBytes = 64;  // the name field, terminating zero included
inline constexpr std::int32_t kActiveTextureId = -1;
inline constexpr std::int16_t kTextureNotFound = -3;
inline constexpr const char* kUninitializedTextureName = "<UNINITIALIZED>";

// The settings, stored whole in a texture's settings chunk.
struct TextureSettings {
  std::int16_t transparentTexels = 0;  // pixel value 0 is see-through
  std::int16_t shaded = 1;             // drawn through its face's shade level
  std::int16_t textureOption = 0;      // handed to the texture filler
  Fixed fixedOption1 = 0;              // kept, copied and written only
  Fixed fixedOption2 = 0;
  Fixed fixedOption3 = 0;
  std::int16_t flipHorizontal = 0;
  std::int16_t flipVertical = 0;
  std::int16_t mirrorHorizontal = 0;
  std::int16_t mirrorVertical = 0;
  Fixed repeatHorizontal = FixedOne;   // picture widths across the face (size mode 0)
  Fixed repeatVertical = FixedOne;
  Fixed tileWidth = 32 * FixedOne;     // texels per tile unit (size mode nonzero): a picture spans width / tileWidth units
  Fixed tileHeight = 32 * FixedOne;
  std::int16_t tileWidthUnit = 2;      // unit code of the tile size: 2 is the foot
  std::int16_t tileHeightUnit = 2;
  std::int16_t sizeModeHorizontal = 0;
  std::int16_t sizeModeVertical = 0;
  std::int16_t wordOption = 0;         // kept, copied and written only
  friend bool operator==(const TextureSettings&, const TextureSettings&) = default;
};

// The document's entries in creation order (TextureEntry pointers). The
// table lists its entries; it does not free them.
class TextureTable : public DynamicArray {
 public:
  TextureTable();
  // The two entries' names byte by byte as unsigned characters.
  std::int16_t ArrayCompare(const void* a, const void* b) const override;

  std::uint32_t owner = 0;  // nothing reads it
};

void TextureTableInit(TextureTable& table);
void TextureTableSetOwner(TextureTable& table, std::uint32_t value);
TextureEntry* TextureAt(const TextureTable& table, std::int32_t index);
std::int16_t CompareTextureNames(const TextureEntry& a, const TextureEntry& b);
// Exact match, case counts; null when none.
TextureEntry* FindTextureByName(const TextureTable& table, const char* text);
TextureEntry* FindTextureById(const TextureTable& table, std::int32_t id);
TextureEntry* FindTextureByIndex(const TextureTable& table, std::int16_t value);
void ResetTextureIds(TextureTable& table);

class TextureEntry {
 public:
  char name[kTextureNameBytes] = {};
  TextureSettings settings;
  TextureTable* owner = nullptr;
  TextureImageHolder* holder = nullptr;
  std::int16_t userCount = 0;
  std::int16_t acquireCount = 0;
  ArrayPtr objectUsers;   // ModelObject pointers, one per object side
  ArrayPtr surfaceUsers;  // Surface pointers, one per surface side
  ArrayPtr featureUsers;  // SurfaceFeature pointers
  std::int32_t fileId = kActiveTextureId;
  std::int16_t index = -1;

  // One element per counted use (the user's pointer): a listed user that was
  // never counted (pending, no holder, failed load) is never uncounted.
  ArrayPtr countedUsers;
};

// A new entry appended to the table, or null when memory runs out.
// "<UNINITIALIZED>", default settings, no holder, active.
TextureEntry* NewTextureEntry(TextureTable& table);
// Sets up an entry made by the caller and appends it to the table; -4 when
// the lists or the table cannot grow.
[[nodiscard]] std::int16_t InitTextureEntry(TextureEntry& entry, TextureTable& table);
void SetTextureEntryDefaults(TextureEntry& entry);
// Removes the entry from its table and frees it. A holder of a picture
// that only this entry shows (taken from a port, or embedded in a model
// file) goes with it; file pictures stay in the manager's pool.
void DestroyTextureEntry(TextureEntry* entry);

std::string TextureEntryName(const TextureEntry& entry);
// Stores at most 63 characters.
void SetTextureEntryName(TextureEntry& entry, const char* text);
// Appends "+" until no other entry of the table has the name (at least one
// "+"); when "+" no longer fits in 63 characters, the end becomes "+" and a
// number counted up until the name is unique.
void MakeTextureNameUnique(TextureEntry& entry);

// Users; 0 on success.
[[nodiscard]] std::int16_t AddTextureUserObject(TextureEntry& entry, ModelObject* object);
[[nodiscard]] std::int16_t AddTextureUserSurface(TextureEntry& entry, Surface* surface);
[[nodiscard]] std::int16_t AddTextureUserFeature(TextureEntry& entry, SurfaceFeature* feature);
// -3 (nothing changes) when the user is not listed.
[[nodiscard]] std::int16_t RemoveTextureUserObject(TextureEntry& entry, ModelObject* object);
[[nodiscard]] std::int16_t RemoveTextureUserSurface(TextureEntry& entry, Surface* surface);
[[nodiscard]] std::int16_t RemoveTextureUserFeature(TextureEntry& entry, SurfaceFeature* feature);
bool TextureEntryInUse(const TextureEntry& entry);
// Makes a pending entry active and counts every listed user (the first one
// loads the picture); stops at the first failure.
[[nodiscard]] std::int16_t ActivateTextureUsers(TextureEntry& entry);

// The picture, through the holder; the answers without holder are null,
// the empty rectangle, black, -1.
MemoryOffscreen* TextureEntryImageFrame(const TextureEntry& entry, std::int16_t level);
void TextureEntryImageRect(const TextureEntry& entry, ScreenRect* rect, std::int16_t level);
void TextureEntrySourceRect(const TextureEntry& entry, ScreenRect* rect, std::int16_t level);
std::int16_t TextureEntryImageQuery(const TextureEntry& entry);
void TextureEntryColor(RGBColor* colour, const TextureEntry& entry);
Q_Offscreen* TextureEntryThumbnail(const TextureEntry& entry);
void TextureEntryThumbnailRect(ScreenRect* rect, const TextureEntry& entry);
[[nodiscard]] std::int16_t LoadTextureEntryImage(TextureEntry& entry);
void UnloadTextureEntryImage(TextureEntry& entry);
[[nodiscard]] std::int16_t SetTextureImageFromPort(TextureEntry& entry, Q_Offscreen* port);
[[nodiscard]] std::int16_t MakeTextureThumbnail(TextureEntry& entry, Q_Offscreen* port);
// The file of a file-based picture, else the empty FileSpec.
void TextureEntryFileSpec(const TextureEntry& entry, FileSpec& spec);
// The picture's "TXPD" chunk; -1 without holder or picture.
[[nodiscard]] std::int16_t WriteTexturePixMapChunk(TextureEntry& entry, Stream& stream);

// Texture coordinates: MapOutlineToTexture onto the entry's level-0 picture
// with its placement settings, `modelScale` metres per model unit.
void MapOutlineToEntry(const TextureEntry& entry, const DynamicArray& outline, DynamicArray*& coords,
                       double modelScale);

// Attaching a picture; the entry takes the new holder only on success.
//
// A picture file: the kind comes from the extension in either case ("BMP"
// and "DIB" are read; "PIC" and every other type give -1). A holder of the
// pool on the same file is shared. The file's chooser runs first (1 when
// the file is open); the file itself is not kept.
[[nodiscard]] std::int16_t SetTextureImageFromFile(TextureEntry& entry, File& file);
[[nodiscard]] std::int16_t SetTextureImageFromSpec(TextureEntry& entry, const FileSpec& spec);
// A picture embedded in the model file being read: the holder keeps the
// file's path as text; its level comes from SetTextureImageFromPort.
[[nodiscard]] std::int16_t AttachEmbeddedPixMap(TextureEntry& entry, const File& modelFile, std::int32_t chunkPosition);
// A picture that SetTextureImageFromPort hands over.
[[nodiscard]] std::int16_t AttachPortImage(TextureEntry& entry);

}  // namespace qc
