// What the file layer's sources share.
#pragma once

#include <string>

#include "framework/safe_save.h"

namespace qc {

// True when the path names a regular file that can be opened for reading.
bool ReadableFileAt(const std::string& path);

// The test hook's answer for a call about to be made: 0 to make it, or the
// errno value it fails with.
int DiskCallRefusal(DiskCall call);

}  // namespace qc
