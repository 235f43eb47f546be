// The process: its one task, the clock, the executable's path, the command
// line, and the TOOLHELP stubs.
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "backend/backend.h"
#include "kernel/process.h"
#include "w16/kernel.h"
#include "w16/toolhelp.h"

namespace w16 {

namespace detail {
std::vector<std::string>& Arguments() {
  static std::vector<std::string> arguments;
  return arguments;
}

namespace {
std::string& ModuleDirectoryOverride() {
  static std::string directory;
  return directory;
}
TerminateHandler& Terminating() {
  static TerminateHandler handler = nullptr;
  return handler;
}
}  // namespace

void SetModuleDirectoryOverride(const std::string& directory) { ModuleDirectoryOverride() = directory; }
void SetTerminateHandler(TerminateHandler handler) { Terminating() = handler; }

}  // namespace detail

const std::vector<std::string>& CommandLineArguments() { return detail::Arguments(); }

HTASK GetCurrentTask() { return detail::kProgramTask; }

DWORD GetTickCount() { return detail::CurrentBackend().Now(); }

int GetModuleFileName(HINSTANCE, LPSTR buf, int size) {
  if (!buf || size <= 0) return 0;
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path);
  if (n <= 0) {
    buf[0] = '\0';
    return 0;
  }
  const std::string& directory = detail::ModuleDirectoryOverride();
  if (!directory.empty()) {
    std::string exe(path, static_cast<std::size_t>(n));
    std::string moved = directory + "/" + exe.substr(exe.rfind('/') + 1);
    if (moved.size() >= sizeof path) moved.resize(sizeof path - 1);
    std::memcpy(path, moved.data(), moved.size());
    n = static_cast<ssize_t>(moved.size());
  }
  int copied = static_cast<int>(n < size - 1 ? n : size - 1);
  std::memcpy(buf, path, static_cast<std::size_t>(copied));
  buf[copied] = '\0';
  return copied;
}

BOOL NotifyRegister(HTASK, LPFNNOTIFYCALLBACK, WORD) { return TRUE; }
BOOL NotifyUnRegister(HTASK) { return TRUE; }
void TerminateApp(HTASK, WORD) {
  // A driven test run ends here, with the session's backend left as it is.
  if (detail::Terminating()) detail::Terminating()();
  // The host window, audio and SDL are closed first: _Exit runs no
  // destructors.
  detail::ShutDownBackend();
  std::_Exit(1);
}

}  // namespace w16
