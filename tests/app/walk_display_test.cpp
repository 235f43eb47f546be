// The program under a real X server, opened on the sample model: its walk
// view shows a frame, and the left button held above the view's centre walks
// the observer on, so that the picture changes; in the screen's own colours
// and in 16 colours (W16_SCREEN=4), where every pixel shown is one of the
// VGA colours.
#include "../platform/xvfb_fixture.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>

namespace {

using namespace w16test_xvfb;

// The cross hair at the walk pane's centre: black arms to 9 pixels each
// way, white tips from 10 to 12.
constexpr int kCrossArm = 9;
constexpr int kCrossTip = 12;
// The frame's menu bar ends with its line at row 17; its windows lie below.
constexpr int kBelowMenuBar = 18;

constexpr std::array<unsigned, 16> kVgaColours = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

struct Point {
  int x, y;
};

bool CrossHairAt(const Shot& s, int x, int y) {
  for (int i = -kCrossTip; i <= kCrossTip; ++i) {
    const unsigned want = std::abs(i) <= kCrossArm ? kBlack : kWhite;
    if (s.At(x + i, y) != want || s.At(x, y + i) != want) return false;
  }
  return true;
}

std::optional<Point> FindCrossHair(const Shot& s) {
  for (int y = kCrossTip; y < s.height - kCrossTip; ++y) {
    for (int x = kCrossTip; x < s.width - kCrossTip; ++x) {
      if (CrossHairAt(s, x, y)) return Point{x, y};
    }
  }
  return std::nullopt;
}

// How far above the centre the button is held: halfway to the top of the
// windows, a few speed cells up and inside the pane however large it is.
int Reach(Point c) { return std::max(kCrossTip + 2, (c.y - kBelowMenuBar) / 2); }

// Pixels of the frame: the square the cross hair spans, less its arms, and
// the column through the centre as far above and below it as the press.
// The pane is centred on the cross hair, so all of them lie inside it.
std::vector<unsigned> FramePixels(const Shot& s, Point c) {
  std::vector<unsigned> pixels;
  for (int y = c.y - kCrossTip; y <= c.y + kCrossTip; ++y) {
    for (int x = c.x - kCrossTip; x <= c.x + kCrossTip; ++x) {
      if (x != c.x && y != c.y) pixels.push_back(s.At(x, y));
    }
  }
  for (int d = kCrossTip + 1; d <= Reach(c) && c.y + d < s.height; ++d) {
    pixels.push_back(s.At(c.x, c.y - d));
    pixels.push_back(s.At(c.x, c.y + d));
  }
  return pixels;
}

std::size_t DistinctColours(const std::vector<unsigned>& pixels) {
  return std::set<unsigned>(pixels.begin(), pixels.end()).size();
}

// The first pixel that is none of the 16 colours, as "x, y: 0xRRGGBB".
std::string FirstNonVgaPixel(const Shot& s) {
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) {
      if (std::find(kVgaColours.begin(), kVgaColours.end(), s.At(x, y)) == kVgaColours.end()) {
        char text[48];
        std::snprintf(text, sizeof text, "%d, %d: 0x%06X", x, y, s.At(x, y));
        return text;
      }
    }
  }
  return "";
}

struct WalkCase {
  const char* name;
  std::vector<std::string> env;
  bool sixteenColours;
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class WalkDisplayTest : public XvfbTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(WalkDisplayTest, TheSampleShowsAWalkFrameAndAPressAboveItsCentreWalks) {
  const WalkCase& c = GetParam();
  // A sample of its own, as the build writes it: the one beside the program
  // may have been walked and saved since.
  const fs::path model = dir_ / "SAMPLE.CRV";
  Process generator({SAMPLE_GENERATOR, model.string()}, {});
  ASSERT_EQ(generator.WaitExit(30s), std::optional<int>(0)) << "the sample model was not written";
  StartProgram(QUARLE, c.env, false, {model.string()});
  ASSERT_TRUE(demo_->Started());

  // A frame of the rooms, not a flat fill, behind the cross hair.
  std::optional<Point> centre;
  std::optional<Shot> before = WaitForShot(
      [&](const Shot& s) { return (centre = FindCrossHair(s)) && DistinctColours(FramePixels(s, *centre)) >= 2; },
      20s);
  ASSERT_TRUE(before && centre) << "no walk frame with its cross hair was shown";
  // Settled: the same frame twice running.
  std::vector<unsigned> still = FramePixels(*before, *centre);
  before = WaitForShot(
      [&](const Shot& s) {
        const std::vector<unsigned> now = FramePixels(s, *centre);
        const bool same = now == still;
        still = now;
        return same;
      },
      5s);
  ASSERT_TRUE(before);
  if (c.sixteenColours) {
    EXPECT_EQ(FirstNonVgaPixel(*before), "") << "a pixel beyond the 16 colours";
  }

  const std::string window = HostWindow("Quarle Corvanthium");
  ASSERT_FALSE(window.empty()) << "no host window titled with the program's name";
  const Point press{centre->x, centre->y - Reach(*centre)};
  Shell(env_ + " xdotool mousemove --window " + window + " " + std::to_string(press.x) + " " +
        std::to_string(press.y) + " mousedown 1");
  std::optional<Shot> after =
      WaitForShot([&](const Shot& s) { return FindCrossHair(s) && FramePixels(s, *centre) != still; }, 10s);
  Shell(env_ + " xdotool mouseup 1");
  ASSERT_TRUE(after);
  EXPECT_NE(FramePixels(*after, *centre), still) << "holding the button above the centre did not walk";
  EXPECT_TRUE(FindCrossHair(*after)) << "the walk view went away";
  if (c.sixteenColours) {
    EXPECT_EQ(FirstNonVgaPixel(*after), "") << "a pixel beyond the 16 colours";
  }

  demo_->Signal(SIGTERM);
  EXPECT_EQ(demo_->WaitExit(10s), std::optional<int>(0)) << "the program did not end when told to";
}

INSTANTIATE_TEST_SUITE_P(Screens, WalkDisplayTest,
                         ::testing::Values(WalkCase{"ScreenColours", {}, false},
                                           WalkCase{"SixteenColours", {"W16_SCREEN=4"}, true}),
                         [](const ::testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

}  // namespace
