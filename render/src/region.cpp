#include "render/region.h"

#include <new>

#include "framework/graphics_port.h"
#include "framework/offscreen.h"

namespace qc {

std::int16_t gPrintJobRunning = 0;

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

std::int16_t RegionEdgeFormChosen() {
  const Q_Offscreen* backBuffer = BackBuffer();
  return backBuffer != nullptr && FlashGraphicsOn() != 0 && backBuffer->directReady != 0 && gPrintJobRunning == 0
             ? 1
             : 0;
}

std::int16_t InitRegion(Region* region) {
  const std::int16_t edgeForm = RegionEdgeFormChosen();
  region->direct = edgeForm != 0 ? BackBuffer()->directReady : 0;
  const std::int16_t made =
      region->ArrayInit(0, sizeof(RegionChord), edgeForm != 0 ? kEdgeFormGrowStep : kChordFormGrowStep);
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
