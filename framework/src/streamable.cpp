/*
 * Gives streamable objects zero-filled blocks from the default w16 heap pool; the throwing form of
 * new calls the nothrow form and turns a null block into std::bad_alloc, and both deletes free to
 * that heap.
 */
#include "framework/streamable.h"

#include "w16/mempool.h"

namespace qc {

std::int16_t Streamable::Transfer(Stream&) { return 0; }

void* Streamable::operator new(std::size_t size) {
  void* block = operator new(size, std::nothrow);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void* Streamable::operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return w16::HeapAllocate(size, w16::HEAP_ZEROINIT, w16::HeapDefaultPool());
}

void Streamable::operator delete(void* block) noexcept { w16::HeapFreeBlock(block); }

void Streamable::operator delete(void* block, const std::nothrow_t&) noexcept { w16::HeapFreeBlock(block); }

}  // namespace qc
