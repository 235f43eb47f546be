// The SDL2 backend: one host window that shows the virtual screen, with the
// document frames filling it, host input turned into Win16 input, and sound.
#pragma once

namespace w16::detail {

// Installs the SDL backend when a display can be opened; false (and nothing
// changed) when there is none.
bool InstallSdlBackend();

}  // namespace w16::detail
