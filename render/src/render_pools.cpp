/*
 * Owns the renderer's growable work buffers and lends out their addresses: pools whose buffers are
 * handed out in rotation, a scratch buffer, a pair and the split buffers. InitRenderPools must
 * succeed first; until then the growing calls fail and NextPoolBuffer gives null. Buffers are kept
 * locked so that their addresses can be used directly, but a growth unlocks them for a moment, so
 * grow first and fetch the address afterwards. Everything is shared global state with no guard
 * between threads. The square root at the end uses none of the buffers, just a table that
 * initialisation builds early.
 */
#include "render/render_pools.h"

#include <array>

#include "framework/dynamic_array.h"

namespace qc {

// Null until InitRenderPools succeeds and again after FreeRenderPools; in between, each
// GrowSplitBuffers call may replace the addresses, so they should not be kept across one.
void* gSplitBufferData[kSplitBufferCount] = {};

namespace {

constexpr std::int32_t kGrowStep = 8;
constexpr std::int32_t kPairSize = static_cast<std::int32_t>(sizeof(PoolPair));
constexpr std::int32_t kVertexSize = static_cast<std::int32_t>(sizeof(MapperVertex));

struct Pool {
  std::array<DynamicArray*, kBuffersPerPool> buffers{};
  // Starting at -1 makes the first step in NextPoolBuffer land on buffer 0.
  std::int16_t last = -1;
};

struct Pools {
  std::array<Pool, kPoolCount> pools;
  DynamicArray* scratch = nullptr;
  std::array<DynamicArray*, 2> pair{};
  std::array<DynamicArray*, kSplitBufferCount> split{};
};

// Pools 1 and 3 hold pairs, 2 and 4 mapper vertices; the split buffers pairs
// but for the first level's vertices.
constexpr std::int32_t PoolElementSize(int pool) { return pool % 2 == 0 ? kPairSize : kVertexSize; }
constexpr std::int32_t SplitElementSize(int buffer) { return buffer == 1 ? kVertexSize : kPairSize; }

Pools gPools;
bool gPoolsMade = false;
// Entry i = sqrt(i / 256) for i = 64 .. 255; made on first use, so the root
// works before the pools exist too.
const std::array<Fixed, 256>& SqrtTable() {
  static const std::array<Fixed, 256> table = [] {
    std::array<Fixed, 256> t{};
    // In 16.16, i * 256 is i / 256: entry 64 is the root of 0x4000 (0.25), which is 0.5. Entries
    // below 64 stay zero, and FixedSqrtTable scales its argument so that it does not index them.
    for (int i = 64; i < 256; ++i) t[i] = FixedFromDouble(SafeSqrt(FixedToDouble(i * 256)));
    return t;
  }();
  return table;
}

DynamicArray* MakeLockedBuffer(std::int32_t elementSize) {
  auto* buffer = new (std::nothrow) DynamicArray(0, elementSize, kGrowStep);
  if (buffer == nullptr) return nullptr;
  if (buffer->ArrayData() == nullptr) {
    delete buffer;
    return nullptr;
  }
  buffer->ArrayLock();
  return buffer;
}

// Null is accepted so that a half-built set can be released, and the pointer is cleared so that a
// second call finds nothing to free.
void FreeBuffer(DynamicArray*& buffer) {
  if (buffer == nullptr) return;
  buffer->ArrayUnlock();
  delete buffer;
  buffer = nullptr;
}

template <typename F>
void ForEachBuffer(F&& f) {
  for (Pool& pool : gPools.pools)
    for (DynamicArray*& buffer : pool.buffers) f(buffer);
  f(gPools.scratch);
  for (DynamicArray*& buffer : gPools.pair) f(buffer);
  for (DynamicArray*& buffer : gPools.split) f(buffer);
}

// Unlocks, sets the count, locks again. The buffer keeps its contents and its
// old size on failure.
std::int16_t GrowBuffer(DynamicArray& buffer, std::int32_t n) {
  buffer.ArrayUnlock();
  const std::int16_t result = buffer.ArraySetCount(n);
  // Locked again after a failure too, because FreeBuffer and the next growth each begin by undoing
  // one lock.
  buffer.ArrayLock();
  return result == kArrayOk ? kArrayOk : kArrayOutOfMemory;
}

std::int32_t CountOf(const DynamicArray* buffer) { return buffer == nullptr ? 0 : buffer->ArrayCount(); }

void StoreSplitAddresses() {
  for (int i = 0; i < kSplitBufferCount; ++i) gSplitBufferData[i] = gPools.split[i]->ArrayData();
}

}  // namespace

std::int16_t InitRenderPools() {
  if (gPoolsMade) return kArrayOk;
  SqrtTable();
  bool ok = true;
  for (int p = 0; p < kPoolCount; ++p) {
    // Once one buffer fails, the && skips all further allocations; the buffers not reached stay
    // null, which FreeBuffer accepts.
    for (DynamicArray*& buffer : gPools.pools[p].buffers) ok = ok && (buffer = MakeLockedBuffer(PoolElementSize(p)));
    gPools.pools[p].last = -1;
  }
  ok = ok && (gPools.scratch = MakeLockedBuffer(kVertexSize));
  ok = ok && (gPools.pair[0] = MakeLockedBuffer(kVertexSize));
  ok = ok && (gPools.pair[1] = MakeLockedBuffer(kPairSize));
  for (int i = 0; i < kSplitBufferCount; ++i) ok = ok && (gPools.split[i] = MakeLockedBuffer(SplitElementSize(i)));
  if (!ok) {
    ForEachBuffer(FreeBuffer);
    return kArrayOutOfMemory;
  }
  StoreSplitAddresses();
  gPoolsMade = true;
  return kArrayOk;
}

void FreeRenderPools() {
  ForEachBuffer(FreeBuffer);
  for (void*& address : gSplitBufferData) address = nullptr;
  gPoolsMade = false;
}

std::int16_t GrowPolygonPools(std::int16_t n) {
  if (!gPoolsMade) return kArrayOutOfMemory;
  // Widened before use: for n = 32767 the product is 131068, too large for 16 bits.
  const std::int32_t wanted = 4 * static_cast<std::int32_t>(n);
  // Every buffer is checked, not only the first: after a failed growth some
  // may be larger than others.
  for (Pool& pool : gPools.pools)
    for (DynamicArray* buffer : pool.buffers)
      if (buffer->ArrayCount() < wanted && GrowBuffer(*buffer, wanted) != kArrayOk) return kArrayOutOfMemory;
  return kArrayOk;
}

// Pool numbers start at 1. The same buffer comes round again after kBuffersPerPool calls for its
// pool, so a caller may read an earlier buffer while writing the next one, but not hold it longer
// than that.
void* NextPoolBuffer(std::int16_t pool) {
  if (!gPoolsMade || pool < 1 || pool > kPoolCount) return nullptr;
  Pool& p = gPools.pools[pool - 1];
  p.last = static_cast<std::int16_t>((p.last + 1) % kBuffersPerPool);
  return p.buffers[p.last]->ArrayData();
}

void* GrowScratchBuffer(std::int32_t n) {
  if (!gPoolsMade) return nullptr;
  if (gPools.scratch->ArrayCount() < n && GrowBuffer(*gPools.scratch, n) != kArrayOk) return nullptr;
  return gPools.scratch->ArrayData();
}

std::int16_t GrowBufferPair(std::int32_t n) {
  if (!gPoolsMade) return kArrayOutOfMemory;
  for (DynamicArray* buffer : gPools.pair)
    if (buffer->ArrayCount() < 2 * n && GrowBuffer(*buffer, 2 * n) != kArrayOk) return kArrayOutOfMemory;
  return kArrayOk;
}

std::int16_t GrowSplitBuffers(std::int32_t n) {
  if (!gPoolsMade) return kArrayOutOfMemory;
  std::int16_t result = kArrayOk;
  // Unlike GrowPolygonPools, a failure does not end the loop; the remaining buffers are still
  // tried and the failure is reported at the end.
  for (DynamicArray* buffer : gPools.split)
    if (buffer->ArrayCount() < 2 * n && GrowBuffer(*buffer, 2 * n) != kArrayOk) result = kArrayOutOfMemory;
  // The buffers that did grow moved: their addresses are refreshed either way.
  StoreSplitAddresses();
  return result;
}

std::int32_t PoolBufferCount(std::int16_t pool, std::int16_t buffer) {
  if (!gPoolsMade || pool < 1 || pool > kPoolCount || buffer < 0 || buffer >= kBuffersPerPool) return 0;
  return CountOf(gPools.pools[pool - 1].buffers[buffer]);
}

std::int32_t ScratchBufferCount() { return CountOf(gPools.scratch); }

std::int32_t SplitBufferCount(std::int16_t buffer) {
  if (buffer < 0 || buffer >= kSplitBufferCount) return 0;
  return CountOf(gPools.split[buffer]);
}

// Scales the argument by powers of four into 0x4000 .. 0xFFFF, looks up the root by its top eight
// bits, and undoes the scaling by half as many bit shifts. For 4.0 (0x40000) two shifts give
// 0x4000 and n = 2; entry 64 is 0.5, and 0.5 << 2 is 2.0. The dropped low bits can leave the root
// nearly one percent low. Zero and negative input give 0.
Fixed FixedSqrtTable(Fixed a) {
  if (a < 1) return 0;
  std::uint32_t v = static_cast<std::uint32_t>(a);
  int n = 0;
  while (v > 0xFFFF) {
    v >>= 2;
    ++n;
  }
  while (v < 0x4000) {
    v <<= 2;
    --n;
  }
  const Fixed r = SqrtTable()[v >> 8];
  return n >= 0 ? r << n : r >> -n;
}

}  // namespace qc
