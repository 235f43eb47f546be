/*
 * Searches a table of resources front to back and returns the first entry whose type and name both
 * match. A replacement set by UseResourceTable is preferred to the program's own table.
 */
#include "resources/resource_lookup.h"

#include <strings.h>

namespace w16 {

// The program's generated source replaces this empty table.
__attribute__((weak)) const ResourceTable& ProgramResources() {
  static const ResourceTable none{nullptr, 0};
  return none;
}

namespace detail {
namespace {
const ResourceTable* replacement = nullptr;
}

bool SameResourceName(LPCSTR a, LPCSTR b) {
  // An id is a small number in a pointer's place, which strcasecmp must not read as an address; an
  // id never equals a string.
  if (IS_INTRESOURCE(a) || IS_INTRESOURCE(b)) return a == b;
  return strcasecmp(a, b) == 0;
}

const ResourceEntry* FindResourceEntry(LPCSTR type, LPCSTR name) {
  if (!type || !name) return nullptr;
  const ResourceTable& table = replacement ? *replacement : ProgramResources();
  for (std::size_t i = 0; i < table.count; ++i) {
    const ResourceEntry& e = table.entries[i];
    if (SameResourceName(e.type, type) && SameResourceName(e.name, name)) return &e;
  }
  return nullptr;
}

void UseResourceTable(const ResourceTable* table) { replacement = table; }

}  // namespace detail
}  // namespace w16
