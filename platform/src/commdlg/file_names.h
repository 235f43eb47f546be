// File names as the choosers show them: the bytes are (on Linux, usually)
// UTF-8, the controls draw the program's code page.
#pragma once

#include <string>

namespace w16::detail {

// The name decoded from UTF-8 into the code page, '?' for characters it
// lacks; bytes that are not UTF-8 are shown as they are.
std::string DisplayName(const std::string& raw);

}  // namespace w16::detail
