// The program under a real X server, opened on the sample model: its walk
// view shows a frame, and the left button held above the view's centre walks
// the observer on, so that the picture changes; in the screen's own colours
// and in 16 colours, where every pixel shown is one of the
// VGA colours. A path recorded there plays on the screen and ends with the
// program when it is told to end or its display goes, and a signal that
// ends the program under its save question saves nothing. Ctrl+; shows the
// preferences dialog over it, with the Navigation page's preview. The waits are for
// what the screen shows, with limits generous enough for a loaded machine.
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

// How long the program may take: to write the sample and show its first
// frame, to show a frame the test waits for, and to end when told to.
constexpr auto kStartLimit = 60s;
constexpr auto kShowLimit = 30s;
constexpr auto kEndLimit = 30s;
// A frame has settled when the newest present was read and the frame
// stayed the same this long: the program presents only what changes, so a
// still frame brings no new present, and the time is long enough that a
// slow frame (a sanitizer build's) is not taken for a still one.
constexpr auto kStillTime = 2s;
// Left alone after settling, the program uses less processor time than this
// share of the time watched.
constexpr auto kIdleWatch = 5s;
constexpr int kIdleCpuPerCent = 1;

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

// The program on a sample model of its own, as the build writes it (the one
// beside the program may have been walked and saved since).
class WalkDisplay : public XvfbTest {
 protected:
  void StartOnSample(std::vector<std::string> env) {
    const fs::path model = dir_ / "SAMPLE.CRV";
    Process generator({SAMPLE_GENERATOR, model.string()}, {});
    ASSERT_EQ(generator.WaitExit(kStartLimit), std::optional<int>(0)) << "the sample model was not written";
    StartProgram(QUARLE, std::move(env), false, {model.string()});
    ASSERT_TRUE(demo_->Started());
    // A frame of the rooms, not a flat fill, behind the cross hair.
    std::optional<Point> centre;
    std::optional<Shot> first = WaitForShot(
        [&](const Shot& s) { return (centre = FindCrossHair(s)) && DistinctColours(FramePixels(s, *centre)) >= 2; },
        kStartLimit);
    ASSERT_TRUE(first && centre) << "no walk frame with its cross hair was shown";
    centre_ = *centre;
    ASSERT_TRUE(Settle());
    window_ = HostWindow("Quarle Corvanthium");
    ASSERT_FALSE(window_.empty()) << "no host window titled with the program's name";
  }
  // Waits for a frame that stays (kStillTime); the last picture read.
  std::optional<Shot> Settle() {
    std::optional<Shot> last;
    std::optional<fs::file_time_type> lastRead;
    auto stillSince = std::chrono::steady_clock::now();
    const auto settled = [&] {
      std::error_code failed;
      const fs::file_time_type presented = fs::last_write_time(shot_, failed);
      return last && !failed && presented == lastRead && std::chrono::steady_clock::now() - stillSince >= kStillTime;
    };
    WaitFor(
        [&] {
          // Each present puts a whole picture in place of the last (renamed
          // over it), so a read never sees half of one; a present counts as
          // read only when none came while it was read.
          std::error_code failed;
          const fs::file_time_type presented = fs::last_write_time(shot_, failed);
          if (failed || presented == lastRead) return settled();
          std::optional<Shot> s = ReadBmp(shot_);
          const fs::file_time_type afterRead = fs::last_write_time(shot_, failed);
          if (!s || failed) return settled();
          if (afterRead == presented) lastRead = presented;
          const std::vector<unsigned> now = FramePixels(*s, centre_);
          if (now != frame_) {
            frame_ = now;
            stillSince = std::chrono::steady_clock::now();
          }
          last = s;
          return settled();
        },
        kShowLimit);
    return settled() ? last : std::nullopt;
  }
  // Waits for a frame other than the last one settled on.
  std::optional<Shot> WaitForAnotherFrame(std::chrono::milliseconds limit) {
    std::optional<Shot> shot =
        WaitForShot([&](const Shot& s) { return FindCrossHair(s) && FramePixels(s, centre_) != frame_; }, limit);
    return shot && FindCrossHair(*shot) && FramePixels(*shot, centre_) != frame_ ? shot : std::nullopt;
  }
  // Holds the left button above the centre (walking forward) or right of it
  // (turning right) until the frame changes.
  std::optional<Shot> WalkForward() { return HoldUntilAnotherFrame({centre_.x, centre_.y - Reach(centre_)}); }
  std::optional<Shot> TurnRight() { return HoldUntilAnotherFrame({centre_.x + Reach(centre_), centre_.y}); }
  std::optional<Shot> HoldUntilAnotherFrame(Point press) {
    Shell(env_ + " xdotool mousemove --window " + window_ + " " + std::to_string(press.x) + " " +
          std::to_string(press.y) + " mousedown 1");
    std::optional<Shot> after = WaitForAnotherFrame(kShowLimit);
    Shell(env_ + " xdotool mouseup 1");
    return after;
  }
  void Keys(const std::string& keys) { Shell(env_ + " xdotool key --window " + window_ + " " + keys); }
  void End() {
    demo_->Signal(SIGTERM);
    EXPECT_EQ(demo_->WaitExit(kEndLimit), std::optional<int>(0)) << "the program did not end when told to";
  }
  // Records a walk and a turn, which no wall stops, so that the path's first
  // point is not where it ends, and plays it; false when it shows no frame
  // but the last one walked.
  bool RecordAndPlay() {
    Keys("alt+w r");  // Record
    EXPECT_TRUE(WalkForward()) << "holding the button above the centre did not walk";
    EXPECT_TRUE(Settle());
    EXPECT_TRUE(TurnRight()) << "holding the button right of the centre did not turn";
    EXPECT_TRUE(Settle());
    Keys("alt+w s alt+w p");  // Stop, Play
    return WaitForAnotherFrame(kShowLimit).has_value();
  }

  Point centre_{};
  std::vector<unsigned> frame_;
  std::string window_;
};

struct WalkCase {
  const char* name;
  std::vector<std::string> env;
  bool sixteenColours;
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class WalkDisplayTest : public WalkDisplay, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(WalkDisplayTest, TheSampleShowsAWalkFrameAndAPressAboveItsCentreWalks) {
  const WalkCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartOnSample(c.env));
  if (c.sixteenColours) {
    std::optional<Shot> shown = ReadBmp(shot_);
    ASSERT_TRUE(shown);
    EXPECT_EQ(FirstNonVgaPixel(*shown), "") << "a pixel beyond the 16 colours";
  }
  std::optional<Shot> after = WalkForward();
  ASSERT_TRUE(after) << "holding the button above the centre did not walk";
  if (c.sixteenColours) {
    EXPECT_EQ(FirstNonVgaPixel(*after), "") << "a pixel beyond the 16 colours";
  }
  End();
}

INSTANTIATE_TEST_SUITE_P(Screens, WalkDisplayTest,
                         ::testing::Values(WalkCase{"ScreenColours", {"W16_SCREEN=640x480"}, false},
                                           WalkCase{"SixteenColours", {"W16_SCREEN=640x480x4"}, true}),
                         [](const ::testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

// The colour swatch at the top of the floating palette: a black frame, a
// grey border, a black frame round the colour; its top left corner.
constexpr unsigned kPaletteGrey = 0xBABABA;
std::optional<Point> FindSwatch(const Shot& s) {
  for (int y = 0; y + 15 < s.height; ++y) {
    for (int x = 0; x + 4 < s.width; ++x) {
      if (s.At(x, y) == kBlack && s.At(x + 1, y + 1) == kPaletteGrey && s.At(x + 2, y + 2) == kBlack &&
          s.At(x + 3, y + 3) == kWhite && s.At(x + 1, y + 7) == kPaletteGrey && s.At(x + 2, y + 7) == kBlack &&
          s.At(x, y + 14) == kBlack && s.At(x + 1, y + 13) == kPaletteGrey)
        return Point{x, y};
    }
  }
  return std::nullopt;
}

// Holding the swatch opens the colour picker beside it (2 pixels right of
// the swatch, at its top); the spectrum's cell (17, 7) is red, and holding
// over it shows it in the current-colour square.
TEST_F(WalkDisplay, TheHeldSwatchShowsTheColourPickerBesideIt) {
  ASSERT_NO_FATAL_FAILURE(StartOnSample({"W16_SCREEN=640x480"}));
  std::optional<Shot> shown = ReadBmp(shot_);
  ASSERT_TRUE(shown);
  const std::optional<Point> swatch = FindSwatch(*shown);
  ASSERT_TRUE(swatch) << "no colour swatch shown";
  int width = 1;
  while (swatch->x + width < shown->width && shown->At(swatch->x + width, swatch->y + 1) == kPaletteGrey) ++width;
  const Point picker{swatch->x + width + 1 + 2, swatch->y};
  const Point cell{picker.x + 8 + 8 * 17 + 3, picker.y + 48 + 8 * 7 + 3};
  const Point current{picker.x + 10, picker.y + 24};  // inside the current colour, clear of its overlay
  Shell(env_ + " xdotool mousemove --window " + window_ + " " + std::to_string(swatch->x + 10) + " " +
        std::to_string(swatch->y + 7) + " mousedown 1");
  std::optional<Shot> open = WaitForShot([&](const Shot& s) { return s.At(cell.x, cell.y) == kRed; }, kShowLimit);
  EXPECT_TRUE(open) << "no picker with its red cell beside the swatch";
  Shell(env_ + " xdotool mousemove --window " + window_ + " " + std::to_string(cell.x) + " " +
        std::to_string(cell.y));
  EXPECT_TRUE(WaitForShot([&](const Shot& s) { return s.At(current.x, current.y) == kRed; }, kShowLimit))
      << "the cell under the pointer was not previewed";
  Shell(env_ + " xdotool mouseup 1");
  EXPECT_TRUE(WaitForShot([&](const Shot& s) { return s.At(swatch->x + 10, swatch->y + 7) == kRed; }, kShowLimit))
      << "the swatch did not take the picked colour";
  End();
}

// The Navigation page's preview: the inner box (74 pixels square, inside a
// black border) filled with the colour new models give their root object;
// the top left corner of the fill.
constexpr unsigned kModelColour = 0x4DD8FF;
constexpr int kPreviewInner = 74;
std::optional<Point> FindPreview(const Shot& s) {
  for (int y = 1; y + kPreviewInner < s.height; ++y) {
    for (int x = 1; x + kPreviewInner < s.width; ++x) {
      const int last = kPreviewInner - 1;
      if (s.At(x, y) == kModelColour && s.At(x - 1, y) == kBlack && s.At(x, y - 1) == kBlack &&
          s.At(x + last, y + last) == kModelColour && s.At(x + kPreviewInner, y + last) == kBlack &&
          s.At(x + last, y + kPreviewInner) == kBlack)
        return Point{x, y};
    }
  }
  return std::nullopt;
}

// Ctrl+; shows the preferences dialog; "n" in its page pop-up shows the
// Navigation page with its preview, and Cancel closes it.
TEST_F(WalkDisplay, CtrlSemicolonShowsThePreferencesAndTheNavigationPreview) {
  ASSERT_NO_FATAL_FAILURE(StartOnSample({"W16_SCREEN=640x480"}));
  std::optional<Shot> before = ReadBmp(shot_);
  ASSERT_TRUE(before);
  Keys("ctrl+semicolon");
  ASSERT_TRUE(WaitForShot([&](const Shot& s) { return s.pixels != before->pixels; }, kShowLimit)) << "Ctrl+; showed nothing";
  Keys("n");
  std::optional<Point> preview;
  EXPECT_TRUE(WaitForShot([&](const Shot& s) { return (preview = FindPreview(s)).has_value(); }, kShowLimit))
      << "no Navigation page with its preview";
  if (preview) {
    // Cancel, placed from the preview's inner corner (173, 66 in the dialog).
    const Point cancel{preview->x - 173 + 111, preview->y - 66 + 238};
    Shell(env_ + " xdotool mousemove --window " + window_ + " " + std::to_string(cancel.x) + " " +
          std::to_string(cancel.y) + " click 1");
    EXPECT_TRUE(WaitForShot([&](const Shot& s) { return !FindPreview(s); }, kShowLimit)) << "Cancel left the dialog";
  }
  End();
}

// A walked path plays on the screen: the playback asks the queue only for a
// key, and its frames are shown all the same, from the path's start.
TEST_F(WalkDisplay, APlayedPathIsShownUntilAKeyStopsIt) {
  ASSERT_NO_FATAL_FAILURE(StartOnSample({"W16_SCREEN=640x480"}));
  EXPECT_TRUE(RecordAndPlay()) << "the path played shows no frame but the last one walked";
  Keys("shift");
  EXPECT_TRUE(Settle()) << "a key did not stop the playback";
  End();
}

// Left alone on a still frame the program waits for input without working:
// it presents nothing that did not change and wakes for nothing.
TEST_F(WalkDisplay, ASettledFrameLeftAloneTakesNoProcessorTime) {
  ASSERT_NO_FATAL_FAILURE(StartOnSample({"W16_SCREEN=640x480"}));
  const std::optional<std::chrono::milliseconds> before = demo_->CpuTime();
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(kIdleWatch);  // the time watched, not a wait for a condition
  const std::optional<std::chrono::milliseconds> after = demo_->CpuTime();
  const auto watched = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  ASSERT_TRUE(before && after) << "the program's processor time cannot be read";
  EXPECT_LT((*after - *before) * 100, watched * kIdleCpuPerCent)
      << "used " << (*after - *before).count() << " ms of processor time in " << watched.count() << " ms";
  End();
}

// The caret in the Open box's name field blinks with no input: the wait for
// input ends when a timer is due. A blink is a picture shown again after
// another one came between.
TEST_F(WalkDisplay, TheCaretBlinksWithoutInput) {
  ASSERT_NO_FATAL_FAILURE(StartOnSample({"W16_SCREEN=640x480"}));
  Keys("alt+f o");  // Open
  std::vector<std::vector<unsigned>> seen;
  const bool blinked = WaitFor(
      [&] {
        std::optional<Shot> s = ReadBmp(shot_);
        if (!s || (!seen.empty() && s->pixels == seen.back())) return false;
        const bool again = std::find(seen.begin(), seen.end(), s->pixels) != seen.end();
        seen.push_back(std::move(s->pixels));
        return again;
      },
      kShowLimit);
  EXPECT_TRUE(blinked) << "the screen showed " << seen.size() << " pictures, none of them twice";
  End();
}

// Told to end, or losing its display, while the path plays: the playback
// ends with the program (after a lost display with status 1) instead of
// playing on unseen.
struct PlaybackEnd {
  const char* name;
  int signal;  // 0: the X server ends
  int status;
};

void PrintTo(const PlaybackEnd& c, std::ostream* os) { *os << c.name; }

class EndDuringPlaybackTest : public WalkDisplay, public ::testing::WithParamInterface<PlaybackEnd> {};

TEST_P(EndDuringPlaybackTest, ThePlaybackEndsWithTheProgram) {
  ASSERT_NO_FATAL_FAILURE(StartOnSample({"W16_SCREEN=640x480"}));
  ASSERT_TRUE(RecordAndPlay()) << "the path played shows no frame but the last one walked";
  ASSERT_TRUE(demo_->Running());
  if (GetParam().signal) {
    demo_->Signal(GetParam().signal);
  } else {
    xvfb_.reset();
  }
  EXPECT_EQ(demo_->WaitExit(kEndLimit), std::optional<int>(GetParam().status)) << "the program played on";
}

INSTANTIATE_TEST_SUITE_P(Ends, EndDuringPlaybackTest,
                         ::testing::Values(PlaybackEnd{"Terminate", SIGTERM, 0}, PlaybackEnd{"DisplayLost", 0, 1}),
                         [](const ::testing::TestParamInfo<PlaybackEnd>& info) {
                           return std::string(info.param.name);
                         });

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The question's caption: a navy row across the screen's middle below the
// walk window's caption, which turns inactive under it.
bool QuestionShown(const Shot& s) {
  constexpr int kHalfSpan = 100;
  constexpr int kBelowWalkCaption = 100;
  for (int y = kBelowWalkCaption; y < s.height; ++y) {
    bool navy = true;
    for (int x = s.width / 2 - kHalfSpan; navy && x <= s.width / 2 + kHalfSpan; ++x) navy = s.At(x, y) == kNavy;
    if (navy) return true;
  }
  return false;
}

// A walked model with its save question up (Alt+F4) when the program is told
// to end by a signal: the question ends as Cancel would, the program ends and
// the model file keeps its bytes, since nobody said to save it.
class EndUnderQuestionTest : public WalkDisplay, public ::testing::WithParamInterface<int> {};

TEST_P(EndUnderQuestionTest, ASignalUnderTheSaveQuestionEndsTheProgramWithoutSaving) {
  ASSERT_NO_FATAL_FAILURE(StartOnSample({"W16_SCREEN=640x480"}));
  const fs::path model = dir_ / "SAMPLE.CRV";
  const std::string before = FileBytes(model);
  ASSERT_TRUE(WalkForward()) << "holding the button above the centre did not walk";
  ASSERT_TRUE(Settle());
  Keys("alt+F4");
  ASSERT_TRUE(WaitForShot(QuestionShown, kShowLimit)) << "Alt+F4 on a walked model put up no question";
  ASSERT_TRUE(demo_->Running());
  demo_->Signal(GetParam());
  EXPECT_EQ(demo_->WaitExit(kEndLimit), std::optional<int>(0)) << "the program did not end when told to";
  EXPECT_TRUE(FileBytes(model) == before) << "the model file was written without the user's word";
}

INSTANTIATE_TEST_SUITE_P(Signals, EndUnderQuestionTest, ::testing::Values(SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == SIGTERM ? "Terminate" : "HangUp");
                         });

}  // namespace
