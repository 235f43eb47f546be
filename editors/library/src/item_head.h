// The head of a library item, as the index and the rename read it: the
// leading code, the "VERS" and "NAME" chunks, and where a name chunk stands
// or would go.
#pragma once

#include <cstdint>

namespace qc {

class Stream;

// Room for a typed text of at most 255 characters and its terminator.
inline constexpr std::int32_t kItemNameSize = 256;

struct ItemHead {
  std::uint32_t code = 0;
  char name[kItemNameSize] = {};
  bool named = false;
  // Where a "NAME" chunk stands (its header), else where a new one goes:
  // directly after "VERS", or after the leading code without one.
  std::int32_t nameAt = 0;
  // The NAME chunk's header and data, its data rounded up to even; 0 when
  // the item has none.
  std::int32_t nameChunkSize = 0;
};

// With the stream in reading mode at an item's body, inside its FORM chunk:
// reads the head up to the "NAME" chunk or the FORM's end; the chunk stack
// is as it was afterwards. 0, the read failure, or kLibraryDamaged when a
// chunk's header claims more than the FORM holds (for "VERS" and "NAME",
// their pad byte included) or the FORM has no room for the leading code.
[[nodiscard]] std::int16_t ReadItemHead(Stream& stream, ItemHead& head);

}  // namespace qc
