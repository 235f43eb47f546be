// The program's resources: bytes built into the executable from the files
// under resources/, listed with their type and name (platform/tools).
#pragma once

#include <cstddef>

#include "w16/types.h"

namespace w16 {

// Resource types with integer ids.
inline const LPCSTR RT_CURSOR = MAKEINTRESOURCE(1);
inline const LPCSTR RT_BITMAP = MAKEINTRESOURCE(2);
inline const LPCSTR RT_ICON = MAKEINTRESOURCE(3);
inline const LPCSTR RT_RCDATA = MAKEINTRESOURCE(10);

struct ResourceEntry {
  LPCSTR type;  // MAKEINTRESOURCE(id) or a name such as "snd"
  LPCSTR name;  // MAKEINTRESOURCE(id) or a name
  const BYTE* data;
  DWORD size;
};

struct ResourceTable {
  const ResourceEntry* entries;
  std::size_t count;
};

// Extension: the program's resource table, defined by the source the build
// helper generates (an empty table when the program has none).
const ResourceTable& ProgramResources();

}  // namespace w16
