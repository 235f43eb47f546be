// What the file layer's sources share.
#pragma once

#include <string>

namespace qc {

// True when the path names a regular file that can be opened for reading.
bool ReadableFileAt(const std::string& path);

}  // namespace qc
