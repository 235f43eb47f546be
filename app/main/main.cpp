// The program's entry: the modules that live above the framework plug into
// it first (the program's documents serve the start-up, the drawing layer's start-up makes the Region module; the edits
// of objects go to the model's undo records, a model document's walk
// windows are the walk view's, and its snapshots go to the BMP writer), then
// the framework's start-up, message loop and shutdown run.
#include "app/program_modules.h"
#include "framework/application.h"
#include "w16/kernel.h"

namespace w16 {

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  qc::InstallProgramModules();
  return qc::ApplicationMain(instance, previous, commandLine, show);
}

}  // namespace w16
