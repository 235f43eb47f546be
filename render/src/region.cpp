#include "render/region.h"

#include <new>

#include "framework/graphics_port.h"
#include "framework/offscreen.h"

namespace qc {

namespace {

// The edge form's chords are never made; a large step keeps its array from
// growing if a caller fills chords anyway. The chord form grows in small
// steps.
constexpr std::int32_t kEdgeFormGrowStep = 480;
constexpr std::int32_t kChordFormGrowStep = 8;

void FreeLockedArray(DynamicArray* array) {
  if (array == nullptr) return;
  array->ArrayUnlock();
  delete array;
}

}  // namespace

std::int16_t RegionFormForPort(const GraphicsPort* port) {
  const Q_Offscreen* backBuffer = BackBuffer();
  const bool isBackBuffer = port != nullptr && port == static_cast<const GraphicsPort*>(backBuffer);
  return isBackBuffer && FlashGraphicsOn() != 0 ? backBuffer->directReady : kChordForm;
}

std::int16_t InitRegion(Region* region, std::int16_t form) {
  region->direct = form;
  const std::int16_t made =
      region->ArrayInit(0, sizeof(RegionChord), form != kChordForm ? kEdgeFormGrowStep : kChordFormGrowStep);
  region->bounded = 0;
  region->chordMinX = kChordBoundHigh;
  region->chordMaxY = kChordBoundHigh;
  region->chordMaxX = kChordBoundLow;
  region->chordMinY = kChordBoundLow;
  FreeLockedArray(region->vertices);
  FreeLockedArray(region->edgeLines);
  region->vertices = nullptr;
  region->edgeLines = nullptr;
  region->empty = 0;
  return made == kArrayOk ? kArrayOk : kArrayOutOfMemory;
}

void FreeRegion(Region* region) {
  if (region == nullptr) return;
  // Both arrays are released on their own: a Region whose second array could
  // not be made still holds the first.
  FreeLockedArray(region->vertices);
  FreeLockedArray(region->edgeLines);
  delete region;  // frees the chord block, if any, and the object
}

}  // namespace qc
