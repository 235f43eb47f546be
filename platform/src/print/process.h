// Starting helper programs (the spooler's lp and lpstat) with an argument
// vector, never through a shell, so that printer names and titles from
// outside stay single arguments whatever they hold. The harness replaces the
// runner with a fake spooler.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace w16::detail {

struct ProcessRequest {
  std::vector<std::string> argv;  // argv[0] is looked up on PATH
  std::chrono::milliseconds limit{2000};  // killed when it runs longer
  bool cMessages = false;  // LC_ALL=C, for output that is parsed
};

struct ProcessOutcome {
  bool started = false;   // false: the program is not there or could not run
  bool finished = false;  // exited by itself within the limit
  int exitStatus = -1;    // when finished
  std::string output;     // standard output, at most kMaxProcessOutput bytes
};

inline constexpr std::size_t kMaxProcessOutput = std::size_t{1} << 20;

class ProcessRunner {
 public:
  virtual ~ProcessRunner() = default;
  // Runs the program to its end (or the limit) with standard input and
  // error on /dev/null, collecting its standard output.
  virtual ProcessOutcome Run(const ProcessRequest& request) = 0;
};

// The runner that starts real processes (posix_spawnp).
ProcessRunner& SystemProcessRunner();

// The runner printing uses: the system's unless one is installed. Installing
// null restores the system's; returns the previous one (null for the
// system's).
ProcessRunner& CurrentProcessRunner();
ProcessRunner* InstallProcessRunner(ProcessRunner* runner);

}  // namespace w16::detail
