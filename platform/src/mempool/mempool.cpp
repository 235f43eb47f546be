#include "w16/mempool.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <new>

namespace w16 {

struct MemPool {
  std::size_t inUse = 0;
};

namespace {

// Every block carries its size in a header of one max-aligned unit, so that
// the payload keeps the allocator's alignment.
struct alignas(std::max_align_t) BlockHeader {
  std::size_t size;      // asked for
  std::size_t reserved;  // payload bytes the block really has
};
constexpr std::size_t kHeader = sizeof(BlockHeader);

// A large block that grows gets half its size again as headroom, so that a
// block growing in small steps (a big stream) moves a logarithmic number of
// times: moving it on every step made repeated growth quadratic, since the
// C allocator moves large blocks whenever the next pages are taken.
constexpr std::size_t kHeadroomFrom = std::size_t{1} << 20;

MemPool gDefaultPool;
MEM_ERROR_FN gErrorHandler = nullptr;
unsigned long gFailCountdown = 0;
std::size_t gFailAbove = 0;
std::size_t gCeiling = 0;

std::size_t DefaultCeiling() {
  long pages = sysconf(_SC_AVPHYS_PAGES);
  long pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return static_cast<std::size_t>(1) << 32;
  return static_cast<std::size_t>(pages) * static_cast<std::size_t>(pageSize);
}

std::size_t Ceiling() {
  if (gCeiling == 0) gCeiling = DefaultCeiling();
  return gCeiling;
}

BlockHeader* HeaderOf(const void* block) {
  return reinterpret_cast<BlockHeader*>(static_cast<char*>(const_cast<void*>(block)) - kHeader);
}

// Decides whether an allocation growing the pool by `growth` bytes to a block
// of `size` is allowed: injected failures first, then the ceiling.
bool Permitted(std::size_t size, std::size_t growth) {
  if (gFailCountdown != 0 && --gFailCountdown == 0) return false;
  if (gFailAbove != 0 && size > gFailAbove) return false;
  if (size > Ceiling() || gDefaultPool.inUse + growth > Ceiling()) return false;
  return size <= static_cast<std::size_t>(-1) - kHeader;
}

// One attempt, then the error handler, which may ask for exactly one retry.
template <typename Attempt>
void* WithErrorHandler(std::size_t size, Attempt attempt) {
  if (void* p = attempt()) return p;
  if (gErrorHandler != nullptr && gErrorHandler(MEM_OUT_OF_MEMORY, size) != 0) return attempt();
  return nullptr;
}

}  // namespace

MEM_POOL MemPoolInit(unsigned) { return &gDefaultPool; }

MEM_POOL HeapDefaultPool() { return &gDefaultPool; }

void* HeapAllocate(std::size_t size, unsigned flags, MEM_POOL) {
  return WithErrorHandler(size, [&]() -> void* {
    if (!Permitted(size, size)) return nullptr;
    void* raw = (flags & HEAP_ZEROINIT) ? std::calloc(1, kHeader + size) : std::malloc(kHeader + size);
    if (raw == nullptr) return nullptr;
    auto* header = static_cast<BlockHeader*>(raw);
    header->size = size;
    header->reserved = size;
    gDefaultPool.inUse += size;
    return static_cast<char*>(raw) + kHeader;
  });
}

void* HeapPoolAllocate(MEM_POOL pool, std::size_t size) { return HeapAllocate(size, 0, pool); }

void* HeapReallocate(void* block, std::size_t size, unsigned flags) {
  if (block == nullptr) return HeapAllocate(size, flags, &gDefaultPool);
  const std::size_t oldSize = HeaderOf(block)->size;
  return WithErrorHandler(size, [&]() -> void* {
    const std::size_t growth = size > oldSize ? size - oldSize : 0;
    if (!Permitted(size, growth)) return nullptr;
    BlockHeader* header = HeaderOf(block);
    if (size <= oldSize || size > header->reserved) {
      void* raw = nullptr;
      std::size_t reserved = size;
      if (size > oldSize && size >= kHeadroomFrom) {
        reserved = size + size / 2;
        raw = std::realloc(header, kHeader + reserved);
      }
      if (raw == nullptr) {
        reserved = size;
        raw = std::realloc(header, kHeader + size);
      }
      if (raw == nullptr) return nullptr;
      header = static_cast<BlockHeader*>(raw);
      header->reserved = reserved;
    }
    header->size = size;
    gDefaultPool.inUse = gDefaultPool.inUse - oldSize + size;
    char* payload = reinterpret_cast<char*>(header) + kHeader;
    if ((flags & HEAP_ZEROINIT) && size > oldSize) std::memset(payload + oldSize, 0, size - oldSize);
    return payload;
  });
}

BOOL HeapFreeBlock(void* block) {
  if (block == nullptr) return TRUE;
  BlockHeader* header = HeaderOf(block);
  gDefaultPool.inUse -= header->size;
  std::free(header);
  return TRUE;
}

std::size_t HeapBlockSize(const void* block) { return block == nullptr ? 0 : HeaderOf(block)->size; }

std::size_t HeapFreeSpace(MEM_POOL) {
  const std::size_t ceiling = Ceiling();
  return gDefaultPool.inUse >= ceiling ? 0 : ceiling - gDefaultPool.inUse;
}

MEM_ERROR_FN SetHeapErrorHandler(MEM_ERROR_FN handler) {
  MEM_ERROR_FN previous = gErrorHandler;
  gErrorHandler = handler;
  return previous;
}

void HeapFailNthAllocation(unsigned long n) { gFailCountdown = n; }
void HeapFailAbove(std::size_t size) { gFailAbove = size; }
void HeapSetCeiling(std::size_t bytes) { gCeiling = bytes; }

void HeapResetFailureInjection() {
  gFailCountdown = 0;
  gFailAbove = 0;
  gCeiling = 0;
}

std::size_t HeapBytesInUse() { return gDefaultPool.inUse; }

}  // namespace w16
