/*
 * One process-wide stream pointer, null at first, that is replaced without freeing the old one.
 */
#include "framework/program_clipboard.h"

namespace qc {

namespace {

Stream*& TheClipboard() {
  static Stream* clipboard = nullptr;
  return clipboard;
}

}  // namespace

Stream* ProgramClipboard() { return TheClipboard(); }

void SetProgramClipboard(Stream* stream) { TheClipboard() = stream; }

}  // namespace qc
