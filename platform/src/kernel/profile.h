// The Windows directory and the profile file, with the harness's override.
#pragma once

#include <string>

namespace w16::detail {

// The configuration directory: the override, else $XDG_CONFIG_HOME, else
// ~/.config; "" when none can be found.
std::string WindowsDirectory();
// Harness sessions point the Windows directory at a private one ("" undoes).
void SetWindowsDirectoryOverride(const std::string& dir);
// The profile file's full path.
std::string ProfileFilePath();
// Back to "<executable base name>.ini".
void ResetProfileFileName();

}  // namespace w16::detail
