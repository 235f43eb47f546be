// The program under a real X server: its frame with the caption and the menu
// bar fills the host window, and Alt+F4 ends it with status 0.
#include "../platform/xvfb_fixture.h"

namespace {

using namespace w16test_xvfb;

constexpr const char* kCaption = "Quarle Corvanthium Brannic Edition - Untitled";

TEST_F(XvfbTest, TheProgramShowsItsUntitledFrameAndEndsWithAltF4) {
  StartProgram(QUARLE, {"W16_SCREEN=800x600"});
  ASSERT_TRUE(demo_->Started());
  // The menu bar: white from row 0, its bottom line black at row 17.
  std::optional<Shot> s =
      WaitForShot([](const Shot& s) { return s.width == 800 && s.At(700, 5) == kWhite && s.At(700, 17) == kBlack; }, 10s);
  ASSERT_TRUE(s) << "the program presented no frame with a menu bar";
  const std::string window = HostWindow(kCaption);
  ASSERT_FALSE(window.empty()) << "no host window titled \"" << kCaption << "\"";
  Shell(env_ + " xdotool key --window " + window + " alt+F4");
  EXPECT_EQ(demo_->WaitExit(5s), std::optional<int>(0)) << "Alt+F4 did not end the program";
}

}  // namespace
