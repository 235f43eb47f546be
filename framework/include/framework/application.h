// The program's start-up and shutdown, and the process-wide values every
// other part reads: the instance, the show command for new frames and the
// started flag.
#pragma once

#include <cstdint>

#include "w16/types.h"

namespace qc {

inline constexpr const char* kFontFileName = "QCORVX.FON";
// The quit codes of shutdown and of a start-up that could not go on.
inline constexpr int kShutdownQuitCode = 18;
inline constexpr int kFailedStartStatus = 1;

w16::HINSTANCE AppInstance();
void SetAppInstance(w16::HINSTANCE instance);
// The show command of new document frames.
int ShowCommand();
void SetShowCommand(int show);
bool ApplicationStarted();
void SetApplicationStarted(bool started);

// WinMain's steps: start-up, the message loop, shutdown. 0 after a normal
// run; kFailedStartStatus when the window classes could not be registered.
int ApplicationMain(w16::HINSTANCE instance, w16::HINSTANCE previous, const char* commandLine, int show);
// Everything between the memory pool and the message loop; false when the
// program cannot run (the user was told).
bool InitApplication(w16::HINSTANCE instance, w16::HINSTANCE previous, const char* commandLine, int show);
// The frame, window, floating-window and pane classes in this order; false
// as soon as one cannot be registered.
bool RegisterProgramWindowClasses(w16::HINSTANCE instance);
// Takes the process-wide objects down and posts the quit message.
void ShutdownApplication();
// Whether a command-line word is the program itself ("...exe").
bool IsProgramWord(const char* word);

}  // namespace qc
