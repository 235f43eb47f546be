// RunProgram lives in its own file: only test executables that drive the
// program (and so link its WinMain) pull it in.
#include <gtest/gtest.h>

#include "backend/headless.h"
#include "kernel/process.h"
#include "user/user_state.h"
#include "w16/kernel.h"
#include "w16test/running.h"

namespace w16::detail {
std::vector<std::string>& Arguments();
}

namespace w16::testing {
namespace {

// TerminateApp ends a driven run, not the test: WinMain's status is then 1.
struct ProgramTerminated {};
[[noreturn]] void EndDrivenRun() { throw ProgramTerminated{}; }

}  // namespace

int RunProgram(const std::vector<std::string>& arguments) {
  w16::detail::Arguments() = arguments;
  std::string commandLine;
  for (const std::string& a : arguments) commandLine += (commandLine.empty() ? "" : " ") + a;
  int result = -1;
  w16::detail::SetTerminateHandler(EndDrivenRun);
  try {
    result = WinMain(w16::detail::kProgramInstance, HINSTANCE{}, commandLine.data(), 1);
  } catch (const w16::detail::HeadlessStop& stop) {
    ADD_FAILURE() << stop.what();
  } catch (const ProgramTerminated&) {
    result = 1;
  }
  w16::detail::SetTerminateHandler(nullptr);
  std::vector<HWND> left = w16::detail::User().topLevel;
  for (HWND h : left) DestroyWindow(h);
  return result;
}

}  // namespace w16::testing
