// Global memory blocks: addresses that never move, a lock count each. The
// table is shared with the other kinds of the global range (resources, drops)
// so that GlobalLock and GlobalUnlock work on their handles too.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "handle_table.h"
#include "w16/resource_table.h"
#include "w16/types.h"

namespace w16::detail {

struct GlobalBlock {
  enum class Kind { Memory, ResourceInfo, ResourceData, Drop };
  Kind kind = Kind::Memory;
  std::unique_ptr<std::byte[]> data;  // memory blocks
  const ResourceEntry* resource = nullptr;  // the resource kinds
  DWORD size = 0;
  int locks = 0;
  std::vector<std::string> files;  // a drop's paths, in drop order

  // The block's bytes (a resource's stay where the table keeps them).
  void* Address() const;
};

HandleTable<GlobalBlock>& GlobalBlocks();
// The block of a handle of that kind, or null.
GlobalBlock* FindBlock(WORD handle, GlobalBlock::Kind kind);

}  // namespace w16::detail
