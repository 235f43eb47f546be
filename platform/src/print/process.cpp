/*
 * Runs a helper program and collects its standard output through a pipe, under a time limit. Run
 * drives a SpawnedProcess through Start, ReadOutput and Wait in that order, with one deadline for
 * the last two. CurrentProcessRunner hands out the runner to use and prefers an installed one to
 * the system's.
 */
#include "print/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace w16::detail {
namespace {

using Clock = std::chrono::steady_clock;

// Never negative: poll takes a negative timeout as no limit, so a passed deadline must give 0.
int MillisecondsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// The environment of the child: ours, with LC_ALL=C when asked for.
std::vector<std::string> ChildEnvironment(bool cMessages) {
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) {
    // An inherited LC_ALL is left out, so that the child sees only the value added below.
    if (cMessages && std::strncmp(*e, "LC_ALL=", 7) == 0) continue;
    env.emplace_back(*e);
  }
  if (cMessages) env.emplace_back("LC_ALL=C");
  return env;
}

// The pointers are into the given strings, which must outlive them unchanged; the closing null
// ends argv and envp.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Owns the pipe ends and the spawn attributes, but its destructor does not reap: after a
// successful Start, Wait has to be called.
class SpawnedProcess {
 public:
  SpawnedProcess() {
    posix_spawn_file_actions_init(&actions_);
    posix_spawnattr_init(&attr_);
  }
  ~SpawnedProcess() {
    if (readEnd_ >= 0) close(readEnd_);
    if (writeEnd_ >= 0) close(writeEnd_);
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attr_);
  }
  SpawnedProcess(const SpawnedProcess&) = delete;
  SpawnedProcess& operator=(const SpawnedProcess&) = delete;

  bool Start(const ProcessRequest& request) {
    if (request.argv.empty()) return false;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    readEnd_ = fds[0];
    writeEnd_ = fds[1];
    posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0);
    // The pipe ends themselves close on exec; the copy made on descriptor 1 stays open.
    posix_spawn_file_actions_adddup2(&actions_, writeEnd_, 1);
    posix_spawn_file_actions_addopen(&actions_, 2, "/dev/null", O_WRONLY, 0);
    // The child starts with no blocked signals and SIGPIPE at its default,
    // whatever the program has set for itself.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attr_, &none);
    posix_spawnattr_setsigdefault(&attr_, &defaults);
    posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::vector<std::string> args = request.argv;
    std::vector<std::string> env = ChildEnvironment(request.cMessages);
    std::vector<char*> argPointers = Pointers(args);
    std::vector<char*> envPointers = Pointers(env);
    if (posix_spawnp(&pid_, args[0].c_str(), &actions_, &attr_, argPointers.data(), envPointers.data()) != 0)
      return false;
    // While the parent held a write end, read would never report the end of the output.
    close(writeEnd_);
    writeEnd_ = -1;
    return true;
  }

  // Collects the output until the child closes it or the deadline passes.
  void ReadOutput(Clock::time_point deadline, std::string& output) {
    char buffer[4096];
    for (;;) {
      pollfd p{readEnd_, POLLIN, 0};
      int ready = poll(&p, 1, MillisecondsLeft(deadline));
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) return;
      ssize_t n = read(readEnd_, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      // Reading goes on once the output is full, so that the child does not block on a full pipe.
      // With 1048000 bytes held, room is 576 and a read of 4096 adds 576.
      std::size_t room = kMaxProcessOutput - output.size();
      output.append(buffer, std::min(static_cast<std::size_t>(n), room));  // the rest is dropped
    }
  }

  // Waits for the exit until the deadline; then kills the child. The child
  // is always reaped.
  void Wait(Clock::time_point deadline, ProcessOutcome& outcome) {
    int status = 0;
    for (;;) {
      pid_t r = waitpid(pid_, &status, WNOHANG);
      if (r == pid_) break;
      if (r < 0 && errno != EINTR) return;
      if (Clock::now() >= deadline) {
        // SIGKILL can't be caught, so the wait below may block; finished stays false.
        kill(pid_, SIGKILL);
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A child ended by a signal leaves finished false and exitStatus at -1.
    if (WIFEXITED(status)) {
      outcome.finished = true;
      outcome.exitStatus = WEXITSTATUS(status);
    }
  }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attr_;
  pid_t pid_ = -1;
  int readEnd_ = -1;
  int writeEnd_ = -1;
};

class SystemRunner : public ProcessRunner {
 public:
  ProcessOutcome Run(const ProcessRequest& request) override {
    ProcessOutcome outcome;
    SpawnedProcess process;
    if (!process.Start(request)) return outcome;
    outcome.started = true;
    // With a limit of 2000 ms and output that closes after 1500, 500 ms remain for the exit.
    Clock::time_point deadline = Clock::now() + request.limit;
    process.ReadOutput(deadline, outcome.output);
    process.Wait(deadline, outcome);
    return outcome;
  }
};

// Borrowed, never deleted here: an installed runner has to live until it is replaced.
ProcessRunner* installed = nullptr;

}  // namespace

ProcessRunner& SystemProcessRunner() {
  static SystemRunner runner;
  return runner;
}

ProcessRunner& CurrentProcessRunner() { return installed ? *installed : SystemProcessRunner(); }

ProcessRunner* InstallProcessRunner(ProcessRunner* runner) {
  ProcessRunner* old = installed;
  installed = runner;
  return old;
}

}  // namespace w16::detail
