// The texture manager: the one pool of image holders (entries of different
// documents that show one picture file share its holder), the table of the
// transfer under way, the pixel locks around a walk-view frame, and the
// shading tables: for each of 32 shade levels, what each texel (a colour-cube
// index) becomes on the screen device, darkened to that level.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "framework/dynamic_array.h"
#include "framework/typed_array.h"
#include "model/textures/texture_entry.h"
#include "model/textures/texture_image.h"
#include "model/transfer/transfer_hooks.h"

namespace qc {

class GraphicsPort;

inline constexpr int kShadingLevels = 32;   // 0 the brightest, 31 black
inline constexpr int kTexelEntries = 256;   // entries past the cube's 216 are black
inline constexpr int kPatternArrays = 16;   // four dither bytes for each of 1, 2, 4, 8 bits

// One shade level: the lookups of every device depth. Only those of the
// screen's depth are filled; the others stay zero.
struct ShadingLevel {
  // Array 4v + k holds dither byte pk for variant v (0: 1 bit, 1: 2 bits,
  // 2: 4 bits, 3: 8 bits), each value replicated over the byte.
  std::array<std::array<std::uint8_t, kTexelEntries>, kPatternArrays> patterns{};
  // Four-plane devices: the four plane bytes of the first and the second
  // pattern row, plane 0 in the most significant byte (set A only).
  std::array<std::uint32_t, kTexelEntries> planeRow0{};
  std::array<std::uint32_t, kTexelEntries> planeRow1{};
  std::array<std::uint32_t, kTexelEntries> pixel32{};
  std::array<std::uint16_t, kTexelEntries> pixel16{};
  std::array<std::uint32_t, kTexelEntries> pixel24{};
};

using ShadingSet = std::array<ShadingLevel, kShadingLevels>;

// Between BeginTextureTable and EndTextureTable the manager is the texture
// ID table of the transfer's stream: IDs go out in the order the written
// data first refers to the entries, and IDs read find or make the entries
// of the current table.
struct TextureManager : TextureIdTable {
  // -2 for no entry and outside a transfer; an active entry gets the next
  // ID (and is pending until EndTextureTable), a pending one keeps its own.
  std::int32_t IdForTexture(TextureEntry* entry) override;
  // The current table's entry of the ID, else a new pending placeholder of
  // that ID; null without a current table and for IDs below 1.
  TextureEntry* TextureForId(std::int32_t id) override;

  OwningArrayPtr<TextureImageHolder> holderPool;  // every holder until it is destroyed
  std::int32_t acquireCount = 0;
  TextureTable* currentTable = nullptr;
  std::int32_t nextId = 1;
  // The stream of the transfer under way, and the context the manager gave
  // it when it had none.
  Stream* transferStream = nullptr;
  TransferContext ownContext;
};

// The program's manager (made by the application objects), or null.
TextureManager* TheTextureManager();
void SetTextureManager(TextureManager* manager);

// Makes the pool; builds the shading tables when the back buffer exists.
// 0, or -4 when the pool cannot be made.
[[nodiscard]] std::int16_t CreateTextureManager(TextureManager& manager);
// Destroys every holder of the pool and the shading tables.
void DestroyTextureManager(TextureManager& manager);

// A new holder of the kind in the pool, or null.
TextureImageHolder* NewImageHolder(TextureManager& manager, std::int16_t kind);
void ReleaseTextureHolder(TextureManager& manager, TextureImageHolder* holder);
// The first holder whose picture file is that file; null when none.
TextureImageHolder* FindHolderByFile(const TextureManager& manager, const FileSpec& spec);
// FindTextureByName in the current table; null without one.
TextureEntry* FindCurrentTextureByName(const TextureManager& manager, const char* text);
// Nested: the outermost pair locks and unlocks the pixels of every loaded
// picture.
void AcquireTexturePixels(TextureManager& manager);
void ReleaseTexturePixels(TextureManager& manager);

// Set only while ActivateTextureUsers counts the users it already lists.
bool TextureReRegistering();
void SetTextureReRegistering(bool on);

// Builds both sets for the first screen device, and remaps them after every
// rebuild of its colours; 0, or -1 without a device.
[[nodiscard]] std::int16_t BuildShadingTables();
void FreeShadingTables();
// Row `level` of set A, the one the drawing code reads; null before the
// tables are built.
const ShadingLevel* ShadingRowA(int level);
const ShadingLevel* ShadingRowB(int level);
// On an 8-bit screen with a colour table: set A's 8-bit bytes become the
// device's pixel values of set B's cube indices.
void RemapShadingTables();

// The channel darkened to the level: c x ((31 - L) / 31), truncated.
std::uint16_t ShadeChannel(std::uint16_t channel, int level);
// The four plane bytes of one pattern row of a four-plane device.
std::uint32_t PlaneWord(std::uint8_t first, std::uint8_t second);

}  // namespace qc
