// The one safe save of the program's files (models, defaults, snapshots,
// libraries): the new content goes into a new file beside the target,
// reaches the disk, and only then takes the target's place in one rename,
// so that a failure at any point leaves the old file whole.
//
// The new file has no name where the file system allows it, so that a save
// cut off leaves nothing behind; it gets its name only once it is whole on
// the disk. Elsewhere it is created under a name that is plainly this
// program's (the target's name and kSaveFileMark). A target that is a
// symbolic link is saved where the link leads, and the link stays a link;
// the new file takes the old one's permission bits, and its owner and group
// where the system allows.
#pragma once

#include <cstdint>
#include <functional>

#include "framework/file.h"

namespace qc {

// What follows the target's name in the name of a save's new file (and a
// random ending of eight hex digits).
inline constexpr const char* kSaveFileMark = ".quarle-save-";

// A save's answer (besides 0 and the failures) when the target holds the
// new file but the folder could not be put on the disk after the rename.
inline constexpr std::int16_t kFileReplacedNotSynced = 2;
// Tells the user so, naming the file.
void ShowReplacedNotSynced(const File& file);

// The outcome of a safe save. Whole: replaced and synced. Not replaced: the
// target is as it was and nothing is left beside it.
struct SafeWriteResult {
  std::int16_t written = 0;  // the writer's answer; kFileError when the new file could not be made or put in place
  bool replaced = false;     // the target's name holds the new file
  bool synced = false;       // and its folder reached the disk after the rename
};

// Writes through `write` into a new file beside the target (open for
// writing, named as the target for what the writer records of its own
// file) and puts it in the target's place.
SafeWriteResult WriteFileSafely(const File& target, const std::function<std::int16_t(File&)>& write);

// Writes out what is buffered and has the system put the file on the disk.
// 0, or -1 when a write failed now or earlier.
std::int16_t FileSyncToDisk(File& file);

// The file layer's calls that decide what a save leaves on the disk.
enum class DiskCall { Write, CreateUnnamed, FileSync, Link, Rename, FolderSync };
// A test's look at them: called before each, it answers 0 to let the call
// go on, or an errno value that the call then fails with, untried.
using DiskCallHook = int (*)(DiskCall call);
void SetDiskCallHook(DiskCallHook hook);

}  // namespace qc
