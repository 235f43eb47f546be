// The memory-pool kit: one pool over the C++ allocator, from which the program
// takes every object and block, with an error handler and, for tests, failure
// injection.
#pragma once

#include <cstddef>

#include "w16/types.h"

namespace w16 {

struct MemPool;
using MEM_POOL = MemPool*;

inline constexpr unsigned HEAP_ZEROINIT = 1;

// Error codes passed to the error handler.
inline constexpr int MEM_OUT_OF_MEMORY = 1;

// Called on a failed allocation with the error code and the size asked for;
// a non-zero answer makes the pool retry once, 0 lets the call fail.
using MEM_ERROR_FN = int (*)(int errorCode, std::size_t size);

MEM_POOL MemPoolInit(unsigned flags);
MEM_POOL HeapDefaultPool();

// A block of `size` bytes (zero-filled with HEAP_ZEROINIT), aligned for any
// type; null on failure.
void* HeapAllocate(std::size_t size, unsigned flags, MEM_POOL pool);
// A block that is not cleared.
void* HeapPoolAllocate(MEM_POOL pool, std::size_t size);
// The block resized in place where the allocator can, contents kept up to the
// smaller size, new bytes zero with HEAP_ZEROINIT; null on failure, and the old
// block stays valid.
void* HeapReallocate(void* block, std::size_t size, unsigned flags);
// Gives the block back; a null block does nothing.
BOOL HeapFreeBlock(void* block);
// The size asked for.
std::size_t HeapBlockSize(const void* block);
// The pool's ceiling less the bytes in use.
std::size_t HeapFreeSpace(MEM_POOL pool);

MEM_ERROR_FN SetHeapErrorHandler(MEM_ERROR_FN handler);

// Extension, for tests: failure injection. Each counts allocations and
// reallocations made from now on.
void HeapFailNthAllocation(unsigned long n);   // 1 = the next one; 0 turns it off
void HeapFailAbove(std::size_t size);          // 0 turns it off
void HeapSetCeiling(std::size_t bytes);        // 0 restores the default ceiling
void HeapResetFailureInjection();
std::size_t HeapBytesInUse();

}  // namespace w16
