// What a safe save stands on: the new content goes to a fresh file beside
// the target, reaches the disk, and only then takes the target's place in
// one rename, so that a failure at any point leaves the old file whole.
#pragma once

#include <cstdint>

#include "framework/file.h"

namespace qc {

// Creates the file at its full path, only when no file of that name exists
// (an existing one is never opened); it is then open for writing (stream
// mode 1). 0, or -1 with nothing made or changed.
std::int16_t FileCreateNew(File& file);
// Creates a new file in the target's directory, named after the target with
// a unique ending, exclusively: an existing file is never opened. The
// sibling is then open for writing (stream mode 1) and settled under that
// name. 0, or -1 (nothing made).
std::int16_t FileCreateSibling(File& sibling, const File& target);
// Writes out what is buffered and has the system put the file on the disk.
// 0, or -1 when a write failed now or earlier.
std::int16_t FileSyncToDisk(File& file);
// Closes the sibling when it is open, gives it the target's permission bits
// (when the target exists), renames it over the target and syncs the
// directory. The sibling then names the target. 0; -1 with the target as it
// was when the rename could not be done, or when the directory could not be
// synced after it (the target is replaced then, but maybe not yet on disk).
std::int16_t FileReplaceTarget(File& sibling, const File& target);

}  // namespace qc
