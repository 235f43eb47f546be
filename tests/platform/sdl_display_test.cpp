// The SDL backend under a real X server (Xvfb): the demo program shows its
// frame, menu bar and children in a host window, a click of xdotool on a
// title opens its menu, and Alt+F4 ends the program. The screen is read back
// from the host window itself (the backend's W16_SCREENSHOT).
#include "xvfb_fixture.h"

#include <cstdint>
#include <ostream>

// After the test headers: X11's macros (None, Bool) would break them.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace {

using namespace w16test_xvfb;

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

class SdlDisplayTest : public XvfbTest {
 protected:
  void StartDemo(std::vector<std::string> env, bool hostAudio = false) {
    StartProgram(W16_DEMO, std::move(env), hostAudio);
  }
  std::string HostWindow() { return XvfbTest::HostWindow("W16 Demo"); }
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
