// The SDL2 backend: one host window that shows the virtual screen, with the
// document frames filling it, host input turned into Win16 input, and sound.
#pragma once

#include <string>

namespace w16::detail {

// Installs the SDL backend when a display can be opened; false (and nothing
// changed) when there is none, with the host's reason in `why`.
bool InstallSdlBackend(std::string* why);

}  // namespace w16::detail
