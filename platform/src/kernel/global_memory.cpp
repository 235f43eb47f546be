#include "kernel/global_memory.h"

#include <cstring>

#include "w16/kernel.h"

namespace w16 {

namespace detail {
HandleTable<GlobalBlock>& GlobalBlocks() {
  static HandleTable<GlobalBlock> table(kGlobalHandles);
  return table;
}

void* GlobalBlock::Address() const {
  if (kind == Kind::Memory || kind == Kind::Drop) return data.get();  // a drop has no bytes
  // Resource bytes are read-only in practice; Win16 handed out a plain pointer.
  return const_cast<BYTE*>(resource->data);
}

GlobalBlock* FindBlock(WORD handle, GlobalBlock::Kind kind) {
  GlobalBlock* b = GlobalBlocks().Get(handle);
  return (b && b->kind == kind) ? b : nullptr;
}
}  // namespace detail

using detail::GlobalBlock;
using detail::GlobalBlocks;

HGLOBAL GlobalAlloc(UINT flags, DWORD size) {
  auto block = std::make_unique<GlobalBlock>();
  // A zero-sized block still has an address of its own.
  block->data.reset(new (std::nothrow) std::byte[size ? size : 1]);
  if (!block->data) return HGLOBAL{};
  if (flags & GMEM_ZEROINIT) std::memset(block->data.get(), 0, size ? size : 1);
  block->size = size;
  return HGLOBAL{GlobalBlocks().Add(std::move(block))};
}

namespace {
// Memory blocks and loaded resources are both HGLOBALs.
GlobalBlock* FindGlobal(HGLOBAL h) {
  GlobalBlock* b = GlobalBlocks().Get(HandleWord(h));
  return (b && b->kind != GlobalBlock::Kind::ResourceInfo) ? b : nullptr;
}
}  // namespace

void* GlobalLock(HGLOBAL h) {
  GlobalBlock* b = FindGlobal(h);
  if (!b) return nullptr;
  ++b->locks;
  return b->Address();
}

BOOL GlobalUnlock(HGLOBAL h) {
  GlobalBlock* b = FindGlobal(h);
  if (!b) return FALSE;
  if (b->locks > 0) --b->locks;
  return b->locks > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL h) {
  // A locked block is freed as well; 0 means success, the handle failure.
  if (!FindGlobal(h)) return h;
  GlobalBlocks().Remove(HandleWord(h));
  return HGLOBAL{};
}

DWORD GlobalSize(HGLOBAL h) {
  GlobalBlock* b = FindGlobal(h);
  return b ? b->size : 0;
}

}  // namespace w16
