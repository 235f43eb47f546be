// What a document's file allows before it is saved: whether its permission
// bits let the user write it, and the alert that says it does not. The saving itself is the framework's one safe
// save (framework/safe_save.h).
#pragma once

#include <string>

namespace qc {

class File;

// Whether the file's permission bits let the user write it (also for the
// superuser, who could write anything): the owner's, group's or others'
// write bit, as the user stands to the file. True when no file is there.
bool FileWritableByPermission(const std::string& path);

// "NAME.EXT" is a read-only file: the alert of every document whose file
// refuses its changes.
void ShowReadOnlyAlert(const File& file);

}  // namespace qc
