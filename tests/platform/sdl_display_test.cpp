// The SDL backend under a real X server (Xvfb): the demo program shows its
// frame, menu bar and children in a host window, a click of xdotool on a
// title opens its menu, and Alt+F4 ends the program. The screen is read back
// from the host window itself (the backend's W16_SCREENSHOT).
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
#include <string>
#include <thread>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

extern char** environ;

namespace {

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

std::optional<Shot> ReadBmp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (d.size() < 54 || d[0] != 'B' || d[1] != 'M' || d[28] != 24) return std::nullopt;
  auto u32 = [&](std::size_t at) { return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (unsigned(d[at + 3]) << 24); };
  Shot s;
  s.width = static_cast<int>(u32(18));
  s.height = static_cast<int>(u32(22));
  std::size_t offset = u32(10), row = (static_cast<std::size_t>(s.width) * 3 + 3) & ~std::size_t{3};
  if (d.size() < offset + row * s.height) return std::nullopt;
  for (int y = 0; y < s.height; ++y) {
    const unsigned char* r = &d[offset + row * static_cast<std::size_t>(s.height - 1 - y)];
    for (int x = 0; x < s.width; ++x) s.pixels.push_back((r[3 * x + 2] << 16) | (r[3 * x + 1] << 8) | r[3 * x]);
  }
  return s;
}

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

// An image the X server holds for the demo, as ARGB pixels.
struct HostImage {
  int width = 0, height = 0, hotX = 0, hotY = 0;
  std::vector<std::uint32_t> argb;
  std::uint32_t At(int x, int y) const { return argb[static_cast<std::size_t>(y) * width + x]; }
};

struct DisplayCloser {
  void operator()(Display* d) const { XCloseDisplay(d); }
};
using DisplayConnection = std::unique_ptr<Display, DisplayCloser>;

// The cursor the server shows now.
std::optional<HostImage> ShownCursor(const std::string& display) {
  DisplayConnection d(XOpenDisplay(display.c_str()));
  if (!d) return std::nullopt;
  XFixesCursorImage* c = XFixesGetCursorImage(d.get());
  if (!c) return std::nullopt;
  HostImage image{c->width, c->height, c->xhot, c->yhot, {}};
  for (int i = 0; i < c->width * c->height; ++i) image.argb.push_back(static_cast<std::uint32_t>(c->pixels[i]));
  XFree(c);
  return image;
}

// A window's icon: _NET_WM_ICON holds the width, the height and ARGB pixels.
std::optional<HostImage> WindowIcon(const std::string& display, const std::string& window) {
  DisplayConnection d(XOpenDisplay(display.c_str()));
  if (!d) return std::nullopt;
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d.get(), std::stoul(window), XInternAtom(d.get(), "_NET_WM_ICON", False), 0, 1 << 20, False,
                         XA_CARDINAL, &type, &format, &items, &after, &data) != Success || !data) {
    return std::nullopt;
  }
  const auto* values = reinterpret_cast<const unsigned long*>(data);  // format 32 comes as longs
  std::optional<HostImage> image;
  if (items >= 2 && items >= 2 + values[0] * values[1]) {
    image = HostImage{static_cast<int>(values[0]), static_cast<int>(values[1]), 0, 0, {}};
    for (unsigned long i = 0; i < values[0] * values[1]; ++i) image->argb.push_back(static_cast<std::uint32_t>(values[2 + i]));
  }
  XFree(data);
  return image;
}

constexpr unsigned kNavy = 0x000080, kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0xFF0000, kBlue = 0x0000FF;

// Starts Xvfb on a free display for each test (skipping when it cannot) and
// the demo on it.
class SdlDisplayTest : public ::testing::Test {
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
      if (WaitFor([&] { return fs::exists(socket) || !xvfb->Running(); }, 5s) && xvfb->Running()) {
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
  // The demo with the audio driver that needs no device, unless `hostAudio`;
  // its standard error goes to errors_.
  void StartDemo(std::vector<std::string> env, bool hostAudio = false) {
    for (const char* e : {"W16_SCALE=1", "ASAN_OPTIONS=detect_leaks=0"}) env.push_back(e);
    if (!hostAudio) env.push_back("SDL_AUDIODRIVER=dummy");
    env.push_back(env_);
    env.push_back("W16_SCREENSHOT=" + shot_.string());
    env.push_back("XDG_CONFIG_HOME=" + dir_.string());
    demo_ = std::make_unique<Process>(std::vector<std::string>{W16_DEMO}, env, errors_.string());
  }
  std::string Errors() const {
    std::ifstream in(errors_);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // The host window, found by the frame's caption.
  std::string HostWindow() {
    std::string window = Shell(env_ + " timeout 5 xdotool search --sync --name 'W16 Demo' 2>/dev/null");
    return window.substr(0, window.find('\n'));
  }
  // Waits for a picture for which `ok` holds; the last one read.
  std::optional<Shot> WaitForShot(const std::function<bool(const Shot&)>& ok, std::chrono::milliseconds limit) {
    std::optional<Shot> s;
    WaitFor([&] { return (s = ReadBmp(shot_)) && ok(*s); }, limit);
    return s;
  }

  std::string name_, env_;
  fs::path dir_, shot_, errors_;
  std::unique_ptr<Process> xvfb_, demo_;
};

TEST_F(SdlDisplayTest, TheDemoShowsItsFrameAndOpensAMenuOnAClick) {
  StartDemo({"W16_SCREEN=800x600"});
  ASSERT_TRUE(demo_->Started());
  // The first pictures may come before everything is painted.
  std::optional<Shot> s = WaitForShot(
      [](const Shot& s) {
        return s.width == 800 && s.height == 600 && s.At(400, 130) == kBlue && s.At(140, 138) == kRed;
      },
      10s);
  ASSERT_TRUE(s) << "the demo presented nothing";
  ASSERT_EQ(s->width, 800);
  ASSERT_EQ(s->height, 600);
  // The frame fills the host window: its menu bar is row 0 to 17, its
  // children draw below it.
  EXPECT_EQ(s->At(700, 5), kWhite) << "menu bar";
  EXPECT_EQ(s->At(700, 17), kBlack) << "the bar's bottom line";
  EXPECT_EQ(s->At(140, 138), kRed) << "the first child's ellipse";
  EXPECT_EQ(s->At(400, 130), kBlue) << "the second child's rectangle";

  std::string window = HostWindow();
  ASSERT_FALSE(window.empty()) << "no host window titled with the frame's caption";
  Shell(env_ + " xdotool mousemove --window " + window + " 20 8 click 1");
  // The title is inverted and its pop-up hangs below it.
  s = WaitForShot([](const Shot& s) { return s.At(3, 3) == kNavy && s.At(0, 30) == kBlack; }, 5s);
  EXPECT_TRUE(s && s->At(3, 3) == kNavy && s->At(0, 30) == kBlack) << "the click did not open the File menu";

  // Escape closes the menu, Alt+F4 closes the frame and ends the program.
  Shell(env_ + " xdotool key --window " + window + " Escape");
  Shell(env_ + " xdotool key --window " + window + " alt+F4");
  EXPECT_EQ(demo_->WaitExit(5s), std::optional<int>(0)) << "Alt+F4 did not end the demo";
}

TEST_F(SdlDisplayTest, ResizingTheHostWindowResizesTheScreen) {
  StartDemo({});
  ASSERT_TRUE(demo_->Started());
  ASSERT_TRUE(WaitForShot([](const Shot& s) { return s.At(140, 138) == kRed; }, 10s)) << "the demo presented nothing";
  std::string window = HostWindow();
  ASSERT_FALSE(window.empty());
  Shell(env_ + " xdotool windowsize " + window + " 700 500");
  // The frame follows: its bar spans the new width.
  std::optional<Shot> s =
      WaitForShot([](const Shot& s) { return s.width == 700 && s.height == 500 && s.At(690, 17) == kBlack; }, 5s);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->width, 700);
  EXPECT_EQ(s->height, 500);
  EXPECT_EQ(s->At(690, 17), kBlack) << "the bar's line reaches the new right edge";
  Shell(env_ + " xdotool key --window " + window + " alt+F4");
  EXPECT_EQ(demo_->WaitExit(5s), std::optional<int>(0));
}

TEST_F(SdlDisplayTest, TheDemoStartsQuietlyWhateverTheSoundDevice) {
  // Without a sound device sound stays off; the host's audio library says
  // nothing about it.
  StartDemo({}, true);
  ASSERT_TRUE(demo_->Started());
  ASSERT_TRUE(WaitForShot([](const Shot& s) { return s.At(140, 138) == kRed; }, 10s)) << "the demo presented nothing";
  std::string window = HostWindow();
  ASSERT_FALSE(window.empty());
  Shell(env_ + " xdotool key --window " + window + " alt+F4");
  EXPECT_EQ(demo_->WaitExit(5s), std::optional<int>(0));
  EXPECT_EQ(Errors(), "");
}

// Told to end, or losing its display, while a nested loop runs (a menu, a
// modal box), the program ends: a signal as a session end does, the lost
// display with status 1.
struct EndCase {
  const char* name;
  bool aboutBox;  // else the File menu
  int signal;     // 0: the X server ends
  int status;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class SdlEndTest : public SdlDisplayTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(SdlEndTest, TheProgramEndsFromANestedLoop) {
  const EndCase& c = GetParam();
  StartDemo({"W16_SCREEN=800x600"});
  ASSERT_TRUE(demo_->Started());
  std::optional<Shot> s = WaitForShot(
      [](const Shot& s) { return s.width == 800 && s.At(400, 130) == kBlue && s.At(140, 138) == kRed; }, 10s);
  ASSERT_TRUE(s) << "the demo presented nothing";
  std::string window = HostWindow();
  ASSERT_FALSE(window.empty());
  if (c.aboutBox) {
    // Help, About...: the box's caption crosses the middle of the screen.
    Shell(env_ + " xdotool key --window " + window + " alt+h a");
    s = WaitForShot([](const Shot& s) { return s.At(400, 253) == kNavy; }, 5s);
    ASSERT_TRUE(s && s->At(400, 253) == kNavy) << "no About box";
  } else {
    Shell(env_ + " xdotool mousemove --window " + window + " 20 8 click 1");
    s = WaitForShot([](const Shot& s) { return s.At(3, 3) == kNavy; }, 5s);
    ASSERT_TRUE(s && s->At(3, 3) == kNavy) << "the File menu did not open";
  }
  if (c.signal) {
    demo_->Signal(c.signal);
  } else {
    xvfb_.reset();
  }
  EXPECT_EQ(demo_->WaitExit(5s), std::optional<int>(c.status));
}

INSTANTIATE_TEST_SUITE_P(Ends, SdlEndTest,
                         ::testing::Values(EndCase{"TerminateInAMenu", false, SIGTERM, 0},
                                           EndCase{"InterruptInAMenu", false, SIGINT, 0},
                                           EndCase{"HangUpInAModalBox", true, SIGHUP, 0},
                                           EndCase{"TerminateInAModalBox", true, SIGTERM, 0},
                                           EndCase{"DisplayLostInAMenu", false, 0, 1},
                                           EndCase{"DisplayLostInAModalBox", true, 0, 1}),
                         [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST_F(SdlDisplayTest, ProgramCursorsAndTheFrameIconAreTheHosts) {
  StartDemo({"W16_SCREEN=800x600"});
  ASSERT_TRUE(demo_->Started());
  ASSERT_TRUE(WaitForShot([](const Shot& s) { return s.At(400, 130) == kBlue && s.At(140, 138) == kRed; }, 10s))
      << "the demo presented nothing";
  std::string window = HostWindow();
  ASSERT_FALSE(window.empty());

  // The frame class's icon: a yellow square bordered in navy, clear around it.
  std::optional<HostImage> icon;
  WaitFor([&] { return (icon = WindowIcon(name_, window)).has_value(); }, 5s);
  ASSERT_TRUE(icon) << "the host window has no icon";
  ASSERT_EQ(icon->width, 32);
  ASSERT_EQ(icon->height, 32);
  EXPECT_EQ(icon->At(10, 10), 0xFFFFFF00u);
  EXPECT_EQ(icon->At(4, 4), 0xFF000080u);
  EXPECT_EQ(icon->At(0, 0) >> 24, 0u) << "transparent outside";

  // Over each child its own cursor: the monochrome plus with its hot spot in
  // the middle, the colour square with its hot spot at the corner.
  struct Case {
    const char* name;
    int x, y;  // in the host window
    int hotX, hotY;
    struct Pixel {
      int x, y;
      std::uint32_t argb;
    };
    std::vector<Pixel> pixels;
  };
  const Case cases[] = {
      {"the ellipse's plus", 140, 138, 15, 15, {{15, 15, 0xFF000000}, {15, 4, 0xFFFFFFFF}, {0, 0, 0}}},
      {"the rectangle's square", 400, 130, 2, 2, {{5, 5, 0xFFFF0000}, {2, 2, 0xFF00A000}, {20, 20, 0}}},
  };
  for (const Case& c : cases) {
    Shell(env_ + " xdotool mousemove --window " + window + " " + std::to_string(c.x) + " " + std::to_string(c.y));
    std::optional<HostImage> cursor;
    WaitFor([&] { return (cursor = ShownCursor(name_)) && cursor->hotX == c.hotX && cursor->hotY == c.hotY; }, 5s);
    ASSERT_TRUE(cursor) << c.name;
    EXPECT_EQ(cursor->width, 32) << c.name;
    EXPECT_EQ(cursor->height, 32) << c.name;
    EXPECT_EQ(cursor->hotX, c.hotX) << c.name;
    EXPECT_EQ(cursor->hotY, c.hotY) << c.name;
    if (cursor->width != 32 || cursor->height != 32) continue;
    for (const auto& p : c.pixels) EXPECT_EQ(cursor->At(p.x, p.y), p.argb) << c.name << " at " << p.x << ", " << p.y;
  }
  Shell(env_ + " xdotool key --window " + window + " alt+F4");
  EXPECT_EQ(demo_->WaitExit(5s), std::optional<int>(0));
}

}  // namespace
