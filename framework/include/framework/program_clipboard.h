// The program's own clipboard: one memory stream, made with the application
// objects and shared by every document and pane for the whole run, so that a
// copy in one model pastes into the next one opened. Each pane writes and
// reads its own leading code ("PRSM", "FEAT", ...) through it.
#pragma once

#include "framework/stream.h"

namespace qc {

// None before the application objects exist (nothing to copy into or paste
// from).
Stream* ProgramClipboard();
// The program sets it at start and clears it at the end; the stream stays
// the caller's.
void SetProgramClipboard(Stream* stream);

}  // namespace qc
