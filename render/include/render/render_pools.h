// Work memory of the perspective texture mapper: four pools of rotating
// polygon buffers, one scratch buffer, a buffer pair, the band buffers whose
// data addresses are kept ready in globals, and a table-driven square root.
// Made once at start-up, freed at exit; in between the buffers only grow.
#pragma once

#include <cstdint>

#include "framework/fixed.h"

namespace qc {

// A texture coordinate (u, v) or a point (x, y).
struct PoolPair {
  Fixed a;
  Fixed b;
};

// A vertex of the texture mapper: position and weight.
struct MapperVertex {
  Fixed x;
  Fixed y;
  std::int32_t w;
};

inline constexpr std::int16_t kPoolCount = 4;
inline constexpr std::int16_t kBuffersPerPool = 5;
inline constexpr std::int16_t kSplitBufferCount = 4;

// The data addresses of the band buffers, in this order: first level's
// texture coordinates (PoolPair), first level's vertices (MapperVertex),
// second level's texture coordinates (PoolPair), second level's points
// (PoolPair). Valid from InitRenderPools until the next GrowSplitBuffers.
extern void* gSplitBufferData[kSplitBufferCount];

// 0, or -4 when a buffer could not be made (everything made is freed again).
[[nodiscard]] std::int16_t InitRenderPools();
void FreeRenderPools();

// The growth operations answer 0, or -4 when the memory pool refused: the
// buffers then keep their former size and the caller must not go on with a
// polygon of that size.
[[nodiscard]] std::int16_t GrowPolygonPools(std::int16_t n);
// The next buffer of pool 1 .. 4 (five in turn), or null before InitRenderPools.
void* NextPoolBuffer(std::int16_t pool);
// The scratch buffer's data address, at least n elements, or null when it
// could not grow.
void* GrowScratchBuffer(std::int32_t n);
[[nodiscard]] std::int16_t GrowBufferPair(std::int32_t n);
[[nodiscard]] std::int16_t GrowSplitBuffers(std::int32_t n);

// Element counts, for callers that check before they write.
std::int32_t PoolBufferCount(std::int16_t pool, std::int16_t buffer);
std::int32_t ScratchBufferCount();
std::int32_t SplitBufferCount(std::int16_t buffer);

// sqrt(a) from a table of 192 entries, keeping about 8 significant bits; 0
// for a < 1 (in Fixed units).
Fixed FixedSqrtTable(Fixed a);

}  // namespace qc
