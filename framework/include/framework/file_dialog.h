// The file choosers: RunFileDialog asks the user for a file's name through
// the layer's Open or Save chooser, as the file's access mode says, and
// takes the chosen directory, base name and extension into the File. The
// choosers belong to the current frame window.
#pragma once

#include <cstdint>

#include "framework/file.h"
#include "w16/types.h"

namespace qc {

// 0 when a name was chosen or no chooser was needed; 1 when the user
// cancelled or the file is open ("File problem! File already open!").
std::int16_t RunFileDialog(File& file);

// The Open chooser's hook: centres the chooser on the screen when it starts;
// always 0, so that the chooser's own handling goes on.
w16::UINT OFPOSITIONHOOKPROC(w16::HWND dialog, w16::UINT message, w16::WPARAM wParam, w16::LPARAM lParam);

}  // namespace qc
