// A fixture for programs of the layer under a real X server (Xvfb): the
// program runs as a child process on a display of its own, its screen is read
// back from the host window (the backend's W16_SCREENSHOT) and xdotool
// drives it.
#pragma once

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace w16test_xvfb {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A child process started with an argument vector, killed when it is left.
class Process {
 public:
  // Standard error goes to `errors` when one is given, else nowhere.
  Process(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
          const std::string& errors = "/dev/null") {
    std::vector<std::string> env(extraEnv);
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    std::vector<char*> args, envp;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Process() {
    if (!Running()) return;
    // Asked to end first, so that Xvfb removes its lock file and socket.
    kill(pid_, SIGTERM);
    if (WaitExit(3s)) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  bool Started() const { return pid_ > 0; }
  void Signal(int signal) {
    if (Running()) kill(pid_, signal);
  }
  bool Running() {
    if (pid_ <= 0 || exited_) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      exited_ = true;
      status_ = status;
      return false;
    }
    return true;
  }
  // The processor time the process has used so far (user and system, from
  // /proc/<pid>/stat); nothing once it is gone.
  std::optional<std::chrono::milliseconds> CpuTime() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The name in parentheses may hold anything; the fields after it start
    // with the state, then 10 more before the user and the system time.
    const std::size_t nameEnd = stat.rfind(')');
    if (pid_ <= 0 || nameEnd == std::string::npos) return std::nullopt;
    std::istringstream fields(stat.substr(nameEnd + 1));
    constexpr int kFieldsBeforeTimes = 11;
    std::string skipped;
    for (int i = 0; i < kFieldsBeforeTimes; ++i) fields >> skipped;
    long long user = 0, system = 0;
    if (!(fields >> user >> system)) return std::nullopt;
    return std::chrono::milliseconds((user + system) * 1000 / sysconf(_SC_CLK_TCK));
  }
  // Waits for the end; the exit status, or nothing when it did not end.
  std::optional<int> WaitExit(std::chrono::milliseconds limit) {
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
      if (!Running()) return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
      std::this_thread::sleep_for(20ms);
    }
    return std::nullopt;
  }

 private:
  pid_t pid_ = 0;
  bool exited_ = false;
  int status_ = 0;
};

template <typename Fn>
bool WaitFor(Fn done, std::chrono::milliseconds limit) {
  for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
    if (done()) return true;
    std::this_thread::sleep_for(50ms);
  }
  return done();
}

// A 24-bit BMP as 0xRRGGBB pixels, top row first.
struct Shot {
  int width = 0, height = 0;
  std::vector<unsigned> pixels;
  unsigned At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

inline std::optional<Shot> ReadBmp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (d.size() < 54 || d[0] != 'B' || d[1] != 'M' || d[28] != 24) return std::nullopt;
  auto u32 = [&](std::size_t at) { return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (unsigned(d[at + 3]) << 24); };
  Shot s;
  s.width = static_cast<int>(u32(18));
  s.height = static_cast<int>(u32(22));
  std::size_t offset = u32(10), row = (static_cast<std::size_t>(s.width) * 3 + 3) & ~std::size_t{3};
  if (d.size() < offset + row * s.height) return std::nullopt;
  s.pixels.reserve(static_cast<std::size_t>(s.width) * s.height);
  for (int y = 0; y < s.height; ++y) {
    const unsigned char* r = &d[offset + row * static_cast<std::size_t>(s.height - 1 - y)];
    for (int x = 0; x < s.width; ++x) s.pixels.push_back((r[3 * x + 2] << 16) | (r[3 * x + 1] << 8) | r[3 * x]);
  }
  return s;
}

inline std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

constexpr unsigned kNavy = 0x000080, kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0xFF0000, kBlue = 0x0000FF;

struct Point {
  int x, y;
};

// The pixels of a rectangle of the picture (anything with left, top, right
// and bottom), row by row.
template <typename Rect>
std::vector<unsigned> Block(const Shot& s, const Rect& r) {
  std::vector<unsigned> pixels;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) pixels.push_back(s.At(x, y));
  return pixels;
}

// Starts Xvfb on a free display for each test (skipping when it cannot) and
// a program of the layer on it.
class XvfbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A free display number: no lock file and no socket. Tests run side by
    // side, so a display taken meanwhile makes Xvfb end and the next is tried.
    for (int tries = 0, n = 90 + getpid() % 100; tries < 20 && !xvfb_; ++tries, n = 90 + (n - 89) % 110) {
      std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
      if (fs::exists("/tmp/.X" + std::to_string(n) + "-lock") || fs::exists(socket)) continue;
      auto xvfb = std::make_unique<Process>(
          std::vector<std::string>{"Xvfb", ":" + std::to_string(n), "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
          std::vector<std::string>{});
      if (!xvfb->Started()) GTEST_SKIP() << "Xvfb cannot be started (is the xvfb package installed?)";
      if (WaitFor([&] { return fs::exists(socket) || !xvfb->Running(); }, 30s) && xvfb->Running()) {
        xvfb_ = std::move(xvfb);
        name_ = ":" + std::to_string(n);
      }
    }
    if (!xvfb_) GTEST_SKIP() << "Xvfb did not start on any free display";
    dir_ = fs::temp_directory_path() / ("w16-sdl-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    shot_ = dir_ / "screen.bmp";
    errors_ = dir_ / "errors.txt";
    env_ = "DISPLAY=" + name_;
  }
  void TearDown() override {
    demo_.reset();
    xvfb_.reset();
    std::error_code ignored;
    if (!dir_.empty()) fs::remove_all(dir_, ignored);
  }
  // The program with `args`, with the audio driver that needs no device,
  // unless `hostAudio`; its standard error goes to errors_.
  void StartProgram(const std::string& program, std::vector<std::string> env, bool hostAudio = false,
                    const std::vector<std::string>& args = {}) {
    for (const char* e : {"W16_SCALE=1", "ASAN_OPTIONS=detect_leaks=0"}) env.push_back(e);
    if (!hostAudio) env.push_back("SDL_AUDIODRIVER=dummy");
    env.push_back(env_);
    env.push_back("W16_SCREENSHOT=" + shot_.string());
    env.push_back("XDG_CONFIG_HOME=" + dir_.string());
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    demo_ = std::make_unique<Process>(argv, env, errors_.string());
  }
  std::string Errors() const {
    std::ifstream in(errors_);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // The host window, found by the frame's caption.
  std::string HostWindow(const std::string& caption) {
    std::string window = Shell(env_ + " timeout 30 xdotool search --sync --name '" + caption + "' 2>/dev/null");
    return window.substr(0, window.find('\n'));
  }
  // The host window, found by the frame's caption, for the input below.
  bool FindHost(const std::string& caption) {
    host_ = HostWindow(caption);
    return !host_.empty();
  }
  // A click of the left button. A press follows the one before no sooner
  // than kPressesApart, so that two are never taken for a double click.
  void Click(Point p) {
    KeepPressesApart();
    Shell(env_ + " xdotool mousemove --window " + host_ + " " + std::to_string(p.x) + " " + std::to_string(p.y) +
          " click 1");
  }
  // A drag with the left button held, in a few steps as a hand moves.
  void DragFromTo(Point from, Point to) {
    KeepPressesApart();
    Shell(env_ + " xdotool mousemove --window " + host_ + " " + std::to_string(from.x) + " " +
          std::to_string(from.y) + " mousedown 1");
    constexpr int kSteps = 5;
    for (int i = 1; i <= kSteps; ++i)
      Shell(env_ + " xdotool mousemove --window " + host_ + " " + std::to_string(from.x + (to.x - from.x) * i / kSteps) +
            " " + std::to_string(from.y + (to.y - from.y) * i / kSteps));
    Shell(env_ + " xdotool mouseup 1");
  }
  // Keys as xdotool names them, separated by spaces ("alt+v n t").
  void Keys(const std::string& keys) { Shell(env_ + " xdotool key --window " + host_ + " " + keys); }
  // The next picture for which `ready` holds (when given) and whose
  // `watched` rectangles stayed the same for `still`; nothing when none came
  // within `limit`.
  template <typename Rect>
  std::optional<Shot> WaitForStillShot(const std::vector<Rect>& watched, const std::function<bool(const Shot&)>& ready,
                                       std::chrono::milliseconds still, std::chrono::milliseconds limit) {
    std::vector<unsigned> before;
    return WaitForShot(
        [&](const Shot& s) {
          if (ready && !ready(s)) return false;
          std::vector<unsigned> now;
          for (const Rect& r : watched) {
            const std::vector<unsigned> block = Block(s, r);
            now.insert(now.end(), block.begin(), block.end());
          }
          const bool same = now == before;
          before = std::move(now);
          std::this_thread::sleep_for(still);
          return same;
        },
        limit);
  }
  // Waits for a picture for which `ok` holds; nothing when none did in time
  // (callers assert on the answer).
  std::optional<Shot> WaitForShot(const std::function<bool(const Shot&)>& ok, std::chrono::milliseconds limit) {
    std::optional<Shot> s;
    const bool shown = WaitFor([&] { return (s = ReadBmp(shot_)) && ok(*s); }, limit);
    return shown ? s : std::nullopt;
  }

  std::string name_, env_, host_;
  fs::path dir_, shot_, errors_;
  std::unique_ptr<Process> xvfb_, demo_;

 private:
  // Well beyond the double-click time of the layer (half a second).
  static constexpr auto kPressesApart = 1s;

  void KeepPressesApart() {
    const auto now = std::chrono::steady_clock::now();
    if (lastPress_ && now < *lastPress_ + kPressesApart) std::this_thread::sleep_until(*lastPress_ + kPressesApart);
    lastPress_ = std::chrono::steady_clock::now();
  }

  std::optional<std::chrono::steady_clock::time_point> lastPress_;
};

}  // namespace w16test_xvfb
