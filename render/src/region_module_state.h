// The drawing module's state: its own unbounded Region and the scratch
// arrays that the converters, the Region operations and the clippers share.
// Made by InitRegionModule, released by FreeRegionModule; in between the
// arrays are only resized. One thread: nothing here is re-entrant.
#pragma once

#include <cstdint>

#include "framework/dynamic_array.h"
#include "render/region.h"

namespace qc {

struct RegionModuleState {
  Region* moduleRegion = nullptr;
  DynamicArray* screenPoints = nullptr;      // ScreenPoint: converter output
  DynamicArray* texCoords = nullptr;         // PoolPair (u, v): converter output
  DynamicArray* vertexAttributes = nullptr;  // VertexAttributes: converter output
  DynamicArray* outlinePoints = nullptr;     // ScreenPoint: the outline GDI draws
  DynamicArray* gdiPoints = nullptr;         // w16::POINT: the outline as GDI takes it
  // Kept locked: the Fixed clippers' ping-pong arrays, FixedPoint (or the
  // textured clipper's (u, v) pairs) and MapperVertex.
  DynamicArray* clipWorkA = nullptr;
  DynamicArray* clipWorkB = nullptr;
  DynamicArray* texClipWorkA = nullptr;
  DynamicArray* texClipWorkB = nullptr;
  // The rectangle clipper's: two 32-bit integers per point, its result in
  // 16-bit points.
  DynamicArray* rectClipWorkA = nullptr;
  DynamicArray* rectClipWorkB = nullptr;
  DynamicArray* rectClipResult = nullptr;
};
extern RegionModuleState gRegionModule;

// Makes the locked pair `a`, `b` hold at least n elements each (unlocking,
// resizing and locking both again when `a` holds fewer). 0, or -1 when the
// memory pool refused: both then hold what they held before.
std::int16_t EnsureLockedPair(DynamicArray* a, DynamicArray* b, std::int32_t n);

}  // namespace qc
