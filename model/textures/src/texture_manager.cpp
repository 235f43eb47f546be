/*
 * Manages the pool of picture holders, hands out texture IDs during a transfer, and builds the
 * shade lookups for the first screen device. BuildShadingTables fills two sets from the colour
 * cube, then RemapShadingTables rewrites the 8-bit part of set A from set B, and does so again
 * through a hook when the device's colours change. The manager pointer, the re-registering flag
 * and both sets are shared by the whole program. FreeShadingTables takes the hook away before the
 * sets go.
 */
#include "model/textures/texture_manager.h"

#include <memory>
#include <new>
#include <utility>

#include "framework/color_matching.h"
#include "framework/drawing.h"
#include "framework/offscreen.h"
#include "framework/screen_devices.h"

namespace qc {
namespace {

constexpr std::int32_t kPoolGrow = 4;
constexpr int kLargePalette = 236;  // a palette that holds the whole cube
constexpr int kPatternBytes = 4;

TextureManager* theManager = nullptr;
bool reRegistering = false;

// Both sets live from BuildShadingTables to FreeShadingTables; their rows
// never move, so the span routines may keep row addresses.
std::unique_ptr<ShadingSet> setA;
// Set B keeps the bytes as they were built, so each remap starts from cube indices and not from an
// earlier result.
std::unique_ptr<ShadingSet> setB;

int VariantOfDepth(int depth) {
  switch (depth) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    case 8: return 3;
    default: return -1;
  }
}

// Equal indices end up on a diagonal of the 2 x 2 pattern.
void ArrangePattern(std::uint8_t p[kPatternBytes]) {
  // p[0] and p[1] form the first row, p[2] and p[3] the second. {5, 5, 7, 7} has equal rows and
  // becomes {7, 5, 5, 7}; {5, 7, 5, 7} has equal columns and becomes the same.
  if (p[0] == p[2] || p[1] == p[3]) std::swap(p[0], p[1]);
  else if (p[0] == p[1] || p[2] == p[3]) std::swap(p[0], p[2]);
}

// Spreads a pixel value of `depth` bits over the whole byte.
std::uint8_t Replicate(std::uint8_t b, int depth) {
  // The steps build on each other, so their order matters. At depth 2 the value 2 (binary 10)
  // becomes 1010 and then 10101010; at depth 1 the value 1 grows to 3, 15 and 255. An 8-bit value
  // passes unchanged.
  if (depth <= 1) b = static_cast<std::uint8_t>(b | (b << 1));
  if (depth <= 2) b = static_cast<std::uint8_t>(b | (b << 2));
  if (depth <= 4) b = static_cast<std::uint8_t>(b | (b << 4));
  return b;
}

// Fills texel i of one level in both sets. Up to 8 bits the colour is dithered over four bytes; at
// 16, 24 and 32 bits it becomes one pixel value.
void FillEntry(GraphicsPort& port, int depth, bool cubePatterns, int level, int i, ShadingLevel& a, ShadingLevel& b) {
  RGBColor colour{};
  CubeColor(&colour, i);
  // Darkened before dithering, so the four picks approximate the darkened colour and not the full
  // one.
  const RGBColor scaled{ShadeChannel(colour.red, level), ShadeChannel(colour.green, level),
                        ShadeChannel(colour.blue, level)};
  const int v = VariantOfDepth(depth);
  if (v >= 0) {
    std::uint8_t p[kPatternBytes];
    if (cubePatterns) {
      int picks[kPatternBytes];
      DitherColorToCube(scaled, &picks[0], &picks[1], &picks[2], &picks[3]);
      for (int k = 0; k < kPatternBytes; ++k) p[k] = static_cast<std::uint8_t>(picks[k]);
    } else {
      const std::uint32_t word = ColorToDitherPattern(port, scaled);
      // The lowest byte of the word is the first dither byte.
      for (int k = 0; k < kPatternBytes; ++k) p[k] = static_cast<std::uint8_t>(word >> (8 * k));
    }
    ArrangePattern(p);
    for (int k = 0; k < kPatternBytes; ++k) {
      const std::uint8_t replicated = Replicate(p[k], depth);
      // At 4 bits v is 2 and the arrays are 8 to 11; at 8 bits v is 3 and they are 12 to 15.
      a.patterns[4 * v + k][i] = b.patterns[4 * v + k][i] = replicated;
    }
    if (depth == 4) {
      const auto& pb = b.patterns;
      // The bytes are already replicated, but PlaneWord reads only their low four bits.
      a.planeRow0[i] = PlaneWord(pb[8][i], pb[9][i]);
      a.planeRow1[i] = PlaneWord(pb[10][i], pb[11][i]);
    }
  }
  switch (depth) {
    case 32: a.pixel32[i] = b.pixel32[i] = ColorToPixel(port, scaled); break;
    case 24: a.pixel24[i] = b.pixel24[i] = ColorToPixel(port, scaled); break;
    case 16: a.pixel16[i] = b.pixel16[i] = static_cast<std::uint16_t>(ColorToPixel(port, scaled)); break;
    default: break;
  }
}

// Texels past the cube are black: they copy the cube's black entry.
template <typename T>
void CopyBlack(T& array) {
  // The black entry must be filled already, so this runs after the loop over the cube's own
  // texels.
  for (int i = kCubeSize; i < kTexelEntries; ++i) array[i] = array[kCubeBlack];
}

void CopyBlackAll(ShadingLevel& row) {
  for (auto& pattern : row.patterns) CopyBlack(pattern);
  CopyBlack(row.planeRow0);
  CopyBlack(row.planeRow1);
  CopyBlack(row.pixel32);
  CopyBlack(row.pixel16);
  CopyBlack(row.pixel24);
}

}  // namespace

TextureManager* TheTextureManager() { return theManager; }
void SetTextureManager(TextureManager* manager) { theManager = manager; }

bool TextureReRegistering() { return reRegistering; }
void SetTextureReRegistering(bool on) { reRegistering = on; }

std::int16_t CreateTextureManager(TextureManager& manager) {
  manager.nextId = 1;
  manager.currentTable = nullptr;
  manager.acquireCount = 0;
  manager.holderPool.reset(NewArrayOf<TextureImageHolder*>(kPoolGrow));
  if (!manager.holderPool) return kArrayOutOfMemory;
  // Without tables textured faces are drawn flat; every rebuild of the
  // device's colours builds them again.
  if (BackBuffer() != nullptr) static_cast<void>(BuildShadingTables());
  return 0;
}

// Entries must be destroyed before this, because DestroyTextureEntry still reads the kind of its
// holder.
void DestroyTextureManager(TextureManager& manager) {
  while (ArrayCountOf(manager.holderPool) > 0) {
    // Index 0 is always the next one, since the release below takes it out of the pool; without
    // that the loop would not end.
    TextureImageHolder* holder = PointerAt<TextureImageHolder>(manager.holderPool.get(), 0);
    ReleaseHolderLocks(*holder);
    ReleaseTextureHolder(manager, holder);
    // Deleted directly, because DestroyImageHolder works on the program's manager, which need not
    // be the one passed here.
    delete holder;
  }
  manager.holderPool.reset();
  FreeShadingTables();
}

TextureImageHolder* NewImageHolder(TextureManager& manager, std::int16_t kind) {
  auto holder = std::unique_ptr<TextureImageHolder>(new (std::nothrow) TextureImageHolder);
  if (!holder || InitImageHolder(*holder, kind) != 0) return nullptr;
  TextureImageHolder* raw = holder.get();
  if (!manager.holderPool || manager.holderPool->ArrayAppend(&raw) < 0) return nullptr;
  // Ownership is given up only once the pool lists the holder; on the earlier returns the holder
  // is deleted.
  return holder.release();
}

// Takes the holder out of the pool without deleting it; that is left to the caller. A holder not
// in the pool is ignored.
void ReleaseTextureHolder(TextureManager& manager, TextureImageHolder* holder) {
  if (!manager.holderPool) return;
  const std::int32_t at = manager.holderPool->ArrayIndexOf(&holder);
  if (at >= 0) static_cast<void>(manager.holderPool->ArrayRemoveAt(at));  // in range
}

TextureImageHolder* FindHolderByFile(const TextureManager& manager, const FileSpec& spec) {
  for (std::int32_t i = 0; i < ArrayCountOf(manager.holderPool); ++i) {
    TextureImageHolder* holder = PointerAt<TextureImageHolder>(manager.holderPool.get(), i);
    FileSpec file;
    HolderForwardFile(*holder, file);
    if (FileSpecEqual(file, spec)) return holder;
  }
  return nullptr;
}

TextureEntry* FindCurrentTextureByName(const TextureManager& manager, const char* text) {
  return manager.currentTable == nullptr ? nullptr : FindTextureByName(*manager.currentTable, text);
}

void AcquireTexturePixels(TextureManager& manager) {
  // With two nested acquires only the first locks, and only the second release unlocks.
  if (++manager.acquireCount != 1) return;
  for (std::int32_t i = 0; i < ArrayCountOf(manager.holderPool); ++i) {
    TextureImageHolder* holder = PointerAt<TextureImageHolder>(manager.holderPool.get(), i);
    // Only a holder without a level refuses: it has no pixels to lock.
    if (holder->loadCount > 0) static_cast<void>(LockHolderImage(*holder));
  }
}

void ReleaseTexturePixels(TextureManager& manager) {
  // The first test keeps a surplus release from pushing the count below zero, which would make the
  // next acquire lock nothing.
  if (manager.acquireCount <= 0 || --manager.acquireCount != 0) return;
  // A picture loaded since the acquire was not locked by it; its
  // UnlockPixels finds no lock to undo.
  for (std::int32_t i = 0; i < ArrayCountOf(manager.holderPool); ++i)
    UnlockHolderImage(*PointerAt<TextureImageHolder>(manager.holderPool.get(), i));
}

// The level must be 0 to 31, since a higher one gives a negative factor. Level 0 keeps the channel
// and level 31 gives 0; 65535 at level 15 is 65535 x 16 / 31 = 33824.5, stored as 33824.
std::uint16_t ShadeChannel(std::uint16_t channel, int level) {
  const double factor = (31.0 - level) / 31.0;
  return static_cast<std::uint16_t>(channel * factor);
}

// The two pixel values alternate along the row: first takes the bits of 0xAA, second those of
// 0x55. With first = 1 and second = 2, plane 0 gets 0xAA and plane 1 gets 0x55, so the word is
// 0xAA550000.
std::uint32_t PlaneWord(std::uint8_t first, std::uint8_t second) {
  constexpr int kPlanes = 4;
  std::uint32_t word = 0;
  for (int plane = 0; plane < kPlanes; ++plane) {
    std::uint32_t byte = 0;
    if (first & (1u << plane)) byte |= 0xAA;
    if (second & (1u << plane)) byte |= 0x55;
    word |= byte << (8 * (kPlanes - 1 - plane));
  }
  return word;
}

std::int16_t BuildShadingTables() {
  BuildColorCube();
  Q_Offscreen* device = FirstScreenDevice();
  if (device == nullptr) return -1;
  // Built in local sets, so a failed allocation leaves the tables in use as they were.
  auto a = std::unique_ptr<ShadingSet>(new (std::nothrow) ShadingSet{});
  auto b = std::unique_ptr<ShadingSet>(new (std::nothrow) ShadingSet{});
  if (!a || !b) return kArrayOutOfMemory;
  device->Lock();
  const int depth = device->GetDepth();
  const bool cubePatterns = depth == 8 && DisplayCaps().hasPalette && DisplayCaps().sizePalette >= kLargePalette;
  for (int level = 0; level < kShadingLevels; ++level) {
    SetCursorShape(kCursorWait);
    for (int i = 0; i < kCubeSize; ++i) FillEntry(*device, depth, cubePatterns, level, i, (*a)[level], (*b)[level]);
    CopyBlackAll((*a)[level]);
    CopyBlackAll((*b)[level]);
  }
  device->Unlock();
  // Replaces and frees any earlier sets, so row pointers taken before a rebuild must be fetched
  // again.
  setA = std::move(a);
  setB = std::move(b);
  RemapShadingTables();
  // A later palette change remaps them again.
  SetDeviceColorsRefreshHook(&RemapShadingTables);
  return 0;
}

void FreeShadingTables() {
  // Only a successful build sets the hook, so without tables there is none to take away.
  if (setA) SetDeviceColorsRefreshHook(nullptr);
  setA.reset();
  setB.reset();
}

const ShadingLevel* ShadingRowA(int level) {
  return setA && level >= 0 && level < kShadingLevels ? &(*setA)[level] : nullptr;
}

const ShadingLevel* ShadingRowB(int level) {
  return setB && level >= 0 && level < kShadingLevels ? &(*setB)[level] : nullptr;
}

// Does nothing unless both sets exist and the device has 8 bits and a filled colour table, so it
// can be called at any time.
void RemapShadingTables() {
  Q_Offscreen* device = FirstScreenDevice();
  if (!setA || !setB || device == nullptr || device->GetDepth() != 8 || device->colorDevice == nullptr) return;
  const DynamicArray* colours = device->colorDevice->deviceColors.get();
  if (colours == nullptr || colours->ArrayCount() == 0) return;
  // The 8-bit variant is v = 3, and its arrays start at 4 x 3 = 12.
  constexpr int kEightBitArrays = 12;
  for (int level = 0; level < kShadingLevels; ++level) {
    for (int k = kEightBitArrays; k < kPatternArrays; ++k) {
      const auto& source = (*setB)[level].patterns[k];
      auto& destination = (*setA)[level].patterns[k];
      for (int c = 0; c < kTexelEntries; ++c) {
        const std::int32_t index = source[c];
        // If set B holds 40 and device colour 40 has pixel 50, set A gets 50, however often this
        // runs. An index past the colour table leaves set A's byte as it was.
        if (index < colours->ArrayCount()) destination[c] = static_cast<std::uint8_t>(ArrayAt<DeviceColor>(*colours, index).pixel);
      }
    }
  }
}

// The manager's members live with the class, whose type the library's own
// code checks, so that its type information is linked wherever the class is.
std::int32_t TextureManager::IdForTexture(TextureEntry* entry) {
  if (entry == nullptr || currentTable == nullptr) return kNoTextureId;
  // The first entry referred to gets 1 and the next one 2; a later reference to the first gives 1
  // again, since its ID is no longer the active one.
  if (entry->fileId == kActiveTextureId) entry->fileId = nextId++;
  return entry->fileId;
}

TextureEntry* TextureManager::TextureForId(std::int32_t id) {
  // IDs start at 1: -1 would find an active entry and define it anew.
  if (currentTable == nullptr || id < 1) return nullptr;
  if (TextureEntry* entry = FindTextureById(*currentTable, id); entry != nullptr) return entry;
  TextureEntry* placeholder = NewTextureEntry(*currentTable);
  // The new entry starts as active; giving it the ID makes it pending, so users added to it are
  // listed but not counted, and the next look-up of this ID finds it.
  if (placeholder != nullptr) placeholder->fileId = id;
  return placeholder;
}

}  // namespace qc
