/*
 * Makes, resizes and frees the state that the drawing code shares: one unbounded Region and a set
 * of scratch arrays. Making is all or nothing, with the Region's pointer serving as the sign that
 * the module exists. Freeing resets each pointer to null, so the module can be made again
 * afterwards.
 */
#include "render/region_module.h"

#include <algorithm>
#include <new>

#include "framework/fixed.h"
#include "framework/short_types.h"
#include "region_module_state.h"
#include "render/render_pools.h"
#include "render/vertex_attributes.h"
#include "w16/types.h"

namespace qc {

RegionModuleState gRegionModule;

namespace {

constexpr std::int32_t kScratchGrowStep = 8;

// Used for its size alone: the rectangle clipper stores LongPoint in these arrays, so the two
// sizes must agree.
struct RectClipPoint {
  std::int32_t x;
  std::int32_t y;
};

DynamicArray* MakeArray(std::int32_t elementSize, bool locked) {
  auto* array = new (std::nothrow) DynamicArray(0, elementSize, kScratchGrowStep);
  // The constructor returns no status, so a missing block is taken as failure, even at count 0.
  if (array != nullptr && array->ArrayData() == nullptr) {
    delete array;
    return nullptr;
  }
  if (array != nullptr && locked) array->ArrayLock();
  return array;
}

// Undoes every lock before deleting, since some arrays are made locked, and clears the caller's
// own pointer.
void FreeArray(DynamicArray*& array) {
  if (array == nullptr) return;
  while (array->ArrayLockCount() > 0) array->ArrayUnlock();
  delete array;
  array = nullptr;
}

}  // namespace

std::int16_t EnsureLockedPair(DynamicArray* a, DynamicArray* b, std::int32_t n) {
  // Either array being short is enough to resize.
  if (a->ArrayCount() >= n && b->ArrayCount() >= n) return 0;
  const std::int32_t oldA = a->ArrayCount();
  a->ArrayUnlock();
  b->ArrayUnlock();
  // The larger count wins, so neither shrinks: with a at 12, b at 4 and n = 8, a stays at 12 and b
  // grows to 8. Fetch data pointers again afterwards, as growing may move a block.
  std::int16_t result = a->ArraySetCount(std::max(n, oldA));
  if (result == kArrayOk) {
    result = b->ArraySetCount(std::max(n, b->ArrayCount()));
    if (result != kArrayOk) static_cast<void>(a->ArraySetCount(oldA));  // shrinking keeps the block: cannot fail
  }
  a->ArrayLock();
  b->ArrayLock();
  return result == kArrayOk ? 0 : -1;
}

std::int16_t InitRegionModule() {
  RegionModuleState& m = gRegionModule;
  if (m.moduleRegion != nullptr) return 0;
  m.moduleRegion = new (std::nothrow) Region;
  // The editing views draw their polygons through it into their own ports.
  if (m.moduleRegion != nullptr && InitRegion(m.moduleRegion, kChordForm) != kArrayOk) {
    // Cleared so that FreeRegionModule does not free it a second time.
    FreeRegion(m.moduleRegion);
    m.moduleRegion = nullptr;
  }
  m.screenPoints = MakeArray(sizeof(ScreenPoint), false);
  m.texCoords = MakeArray(sizeof(PoolPair), false);
  m.vertexAttributes = MakeArray(sizeof(VertexAttributes), false);
  m.outlinePoints = MakeArray(sizeof(ScreenPoint), false);
  m.gdiPoints = MakeArray(sizeof(w16::POINT), false);
  m.clipWorkA = MakeArray(sizeof(FixedPoint), true);
  m.clipWorkB = MakeArray(sizeof(FixedPoint), true);
  m.texClipWorkA = MakeArray(sizeof(MapperVertex), true);
  m.texClipWorkB = MakeArray(sizeof(MapperVertex), true);
  m.rectClipWorkA = MakeArray(sizeof(RectClipPoint), false);
  m.rectClipWorkB = MakeArray(sizeof(RectClipPoint), false);
  m.rectClipResult = MakeArray(sizeof(ScreenPoint), false);
  // A new array belongs in this list and in the one in FreeRegionModule, or its failure goes
  // unnoticed and its memory is never released.
  DynamicArray* const all[] = {m.screenPoints, m.texCoords, m.vertexAttributes, m.outlinePoints, m.gdiPoints,
                               m.clipWorkA, m.clipWorkB, m.texClipWorkA, m.texClipWorkB,
                               m.rectClipWorkA, m.rectClipWorkB, m.rectClipResult};
  bool made = m.moduleRegion != nullptr;
  for (DynamicArray* array : all) made = made && array != nullptr;
  if (!made) {
    FreeRegionModule();
    return kArrayOutOfMemory;
  }
  return 0;
}

// Also cleans up a half-made module, since null pointers are skipped.
void FreeRegionModule() {
  RegionModuleState& m = gRegionModule;
  FreeRegion(m.moduleRegion);
  m.moduleRegion = nullptr;
  for (DynamicArray** array : {&m.screenPoints, &m.texCoords, &m.vertexAttributes, &m.outlinePoints, &m.gdiPoints, &m.clipWorkA,
                               &m.clipWorkB, &m.texClipWorkA, &m.texClipWorkB, &m.rectClipWorkA, &m.rectClipWorkB,
                               &m.rectClipResult}) {
    FreeArray(*array);
  }
}

Region* ModuleRegion() { return gRegionModule.moduleRegion; }

}  // namespace qc
