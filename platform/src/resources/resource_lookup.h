// Finding resources by type and name in the table in use.
#pragma once

#include "w16/resource_table.h"

namespace w16::detail {

// Names that are integer ids compare as ids; string names compare without
// regard to case ("snd" and "SND" are one type).
bool SameResourceName(LPCSTR a, LPCSTR b);

// The entry of that type and name, or null.
const ResourceEntry* FindResourceEntry(LPCSTR type, LPCSTR name);

// The table lookups use: the program's, unless a test puts its own in place
// (null restores the program's).
void UseResourceTable(const ResourceTable* table);

}  // namespace w16::detail
