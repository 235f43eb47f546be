// Global memory blocks: addresses that never move, a lock count each. The
// table is shared with the other kinds of the global range (resources, drops)
// so that GlobalLock and GlobalUnlock work on their handles too.
#pragma once

#include <cstddef>
#include <memory>

#include "handle_table.h"
#include "w16/types.h"

namespace w16::detail {

struct GlobalBlock {
  std::unique_ptr<std::byte[]> data;
  DWORD size = 0;
  int locks = 0;
};

HandleTable<GlobalBlock>& GlobalBlocks();

}  // namespace w16::detail
