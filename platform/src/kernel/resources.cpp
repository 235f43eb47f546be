// Finding and loading the program's custom resources: an HRSRC names a table
// entry, an HGLOBAL from LoadResource hands out its bytes unchanged.
#include <algorithm>

#include "kernel/global_memory.h"
#include "resources/resource_lookup.h"
#include "w16/kernel.h"

namespace w16 {

using detail::GlobalBlock;
using detail::GlobalBlocks;

HRSRC FindResource(HINSTANCE, LPCSTR name, LPCSTR type) {
  const ResourceEntry* entry = detail::FindResourceEntry(type, name);
  if (!entry) return HRSRC{};
  // One handle per resource, however often it is looked up.
  WORD found = 0;
  GlobalBlocks().ForEach([&](std::uint16_t value, const GlobalBlock& b) {
    if (!found && b.kind == GlobalBlock::Kind::ResourceInfo && b.resource == entry) found = value;
  });
  if (found) return HRSRC{found};
  auto info = std::make_unique<GlobalBlock>();
  info->kind = GlobalBlock::Kind::ResourceInfo;
  info->resource = entry;
  info->size = entry->size;
  return HRSRC{GlobalBlocks().Add(std::move(info))};
}

DWORD SizeofResource(HINSTANCE, HRSRC resource) {
  GlobalBlock* info = detail::FindBlock(HandleWord(resource), GlobalBlock::Kind::ResourceInfo);
  return info ? info->size : 0;
}

HGLOBAL LoadResource(HINSTANCE, HRSRC resource) {
  GlobalBlock* info = detail::FindBlock(HandleWord(resource), GlobalBlock::Kind::ResourceInfo);
  if (!info) return HGLOBAL{};
  auto loaded = std::make_unique<GlobalBlock>();
  loaded->kind = GlobalBlock::Kind::ResourceData;
  loaded->resource = info->resource;
  loaded->size = info->size;
  return HGLOBAL{GlobalBlocks().Add(std::move(loaded))};
}

void* LockResource(HGLOBAL loaded) {
  GlobalBlock* b = detail::FindBlock(HandleWord(loaded), GlobalBlock::Kind::ResourceData);
  if (!b) return nullptr;
  ++b->locks;
  return b->Address();
}

BOOL FreeResource(HGLOBAL loaded) {
  // Zero means success, as in Win16.
  if (!detail::FindBlock(HandleWord(loaded), GlobalBlock::Kind::ResourceData)) return TRUE;
  GlobalBlocks().Remove(HandleWord(loaded));
  return FALSE;
}

}  // namespace w16
