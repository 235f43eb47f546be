// The process-wide values of the running program.
#include "framework/application.h"

#include "w16/user.h"

namespace qc {
namespace {

struct Process {
  w16::HINSTANCE instance{};
  // Holds until ApplicationMain stores its own argument, which becomes SW_SHOW once start-up has
  // succeeded.
  int show = w16::SW_SHOWNORMAL;
  bool started = false;
};

// Built on first use, so the accessors work during static initialisation too; they all share this
// instance.
Process& P() {
  static Process process;
  return process;
}

}  // namespace

w16::HINSTANCE AppInstance() { return P().instance; }
void SetAppInstance(w16::HINSTANCE instance) { P().instance = instance; }
int ShowCommand() { return P().show; }
void SetShowCommand(int show) { P().show = show; }
bool ApplicationStarted() { return P().started; }
void SetApplicationStarted(bool started) { P().started = started; }

}  // namespace qc
