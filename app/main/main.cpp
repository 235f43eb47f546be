// The program's entry: the framework's start-up, message loop and shutdown.
#include "framework/application.h"
#include "w16/kernel.h"

namespace w16 {

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  return qc::ApplicationMain(instance, previous, commandLine, show);
}

}  // namespace w16
