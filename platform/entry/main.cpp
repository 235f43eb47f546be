// The layer's main: reads the settings, starts the backend (or says why it
// cannot), calls the program's WinMain with the arguments joined by blanks,
// destroys what is left and returns WinMain's answer as the exit status (1
// when the display was lost).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "backend/headless.h"
#include "backend/sdl/sdl_backend.h"
#include "gdi/virtual_screen.h"
#include "kernel/process.h"
#include "user/user_state.h"
#include "w16/kernel.h"

namespace w16::detail {
std::vector<std::string>& Arguments();
}

namespace {

// W16_BACKEND=headless: the first wait with nothing queued runs the session
// end, so the program starts, settles and ends (a smoke run).
void InstallHeadless() {
  auto backend = std::make_unique<w16::detail::HeadlessBackend>();
  backend->SetExhausted([ended = false](const char* waitingCall) mutable {
    if (!ended) {
      ended = true;
      w16::detail::RunSessionEnd();
      return;
    }
    std::fprintf(stderr, "%s\n", w16::detail::DescribeWindowState(waitingCall).c_str());
    std::_Exit(1);
  });
  w16::detail::InstallBackend(std::move(backend));
}

// The executable's base name, for messages.
std::string ProgramName(const char* argv0) {
  std::string path = argv0 ? argv0 : "";
  return path.substr(path.find_last_of('/') + 1);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string>& arguments = w16::detail::Arguments();
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  std::string commandLine;
  for (const std::string& a : arguments) commandLine += (commandLine.empty() ? "" : " ") + a;

  std::string error;
  if (!w16::detail::ConfigureScreen(std::getenv("W16_SCREEN"), &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }

  // SDL unless headless is asked for: a user who starts the program without
  // a display learns why it does not show, rather than seeing it end quietly.
  const char* backend = std::getenv("W16_BACKEND");
  std::string backendName = backend ? backend : "";
  if (backendName == "headless") {
    InstallHeadless();
  } else if (backendName.empty() || backendName == "sdl") {
    std::string why;
    if (!w16::detail::InstallSdlBackend(&why)) {
      std::fprintf(stderr, "%s: cannot start: no usable display (%s)\n", ProgramName(argv[0]).c_str(), why.c_str());
      return 1;
    }
  } else {
    std::fprintf(stderr, "W16_BACKEND=%s: expected sdl or headless\n", backend);
    return 1;
  }

  int result = w16::WinMain(w16::detail::kProgramInstance, w16::HINSTANCE{}, commandLine.data(), 1);
  std::vector<w16::HWND> left = w16::detail::User().topLevel;
  for (w16::HWND h : left) w16::DestroyWindow(h);
  bool displayLost = w16::detail::CurrentBackend().DisplayLost();
  w16::detail::ShutDownBackend();
  return displayLost ? 1 : result;
}
