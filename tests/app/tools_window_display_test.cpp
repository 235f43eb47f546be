// Under a real X server: a model saved with its Tools window shown at a
// place of its own reopens with the window there, showing what it shows
// where the program would otherwise put it.
#include "../platform/xvfb_fixture.h"

#include <fstream>
#include <string>
#include <vector>

#include "../documents/document_fixture.h"
#include "model/records/preference_set.h"
#include "model/records/window_layout.h"

namespace {

using namespace w16test_xvfb;

constexpr auto kShowLimit = 60s;
// The Tools window has settled when its area stays the same this long
// (a sanitizer build draws slowly).
constexpr auto kStillTime = 1s;
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
// Where the program puts the Tools window on this screen, and where the
// saved model has it: the same size, further right.
constexpr qc::ScreenRect kMadeTools{12, 34, 87, 590};
constexpr qc::ScreenRect kSavedTools{400, 34, 475, 590};
constexpr qc::ScreenRect kFrame{100, 40, 780, 580};
constexpr qc::ScreenRect kWalk{500, 100, 760, 400};

void WriteModel(const std::string& path, bool withTools) {
  qc::test::DocumentPtr saved = qc::test::NewDocument();
  qc::WindowLayoutPrefs& layout = *saved->preferences->windowLayout;
  qc::ClearWindowLayout(layout);
  if (withTools) qc::AddWindowLayoutEntry(layout, kSavedTools, qc::FixedOne, 0, qc::kLayoutTools);
  qc::AddWindowLayoutEntry(layout, kFrame, qc::FixedOne, 0, qc::kLayoutFrame);
  qc::AddWindowLayoutEntry(layout, kWalk, qc::FixedOne, 0, qc::kLayoutWalk);
  const std::vector<unsigned char> bytes = qc::test::ModelFileBytes(*saved);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The pixels of the rectangle's rows, left of its edges' 4 pixels each side.
std::vector<unsigned> Block(const Shot& s, const qc::ScreenRect& r) {
  std::vector<unsigned> pixels;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left + 4; x < r.right - 4; ++x) pixels.push_back(s.At(x, y));
  return pixels;
}

class ToolsWindowDisplay : public XvfbTest {
 protected:
  // The screen once the program shows the model and stopped changing.
  std::optional<Shot> Shown(bool withTools) {
    const std::string path = (dir_ / (withTools ? "tools.crv" : "bare.crv")).string();
    WriteModel(path, withTools);
    StartProgram(QUARLE, {"W16_SCREEN=" + std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight)},
                 false, {path});
    std::vector<unsigned> before;
    return WaitForShot(
        [&](const Shot& s) {
          if (s.width != kScreenWidth) return false;
          const qc::ScreenRect& r = withTools ? kSavedTools : kMadeTools;
          std::vector<unsigned> now = Block(s, r);
          const bool same = now == before;
          before = std::move(now);
          std::this_thread::sleep_for(kStillTime);
          return same;
        },
        kShowLimit);
  }
  void End() { demo_.reset(); }
};

TEST_F(ToolsWindowDisplay, ASavedModelReopensItsToolsWindowWhereItWas) {
  std::optional<Shot> bare = Shown(false);
  ASSERT_TRUE(bare) << "the model without a Tools entry did not settle";
  End();
  std::optional<Shot> saved = Shown(true);
  ASSERT_TRUE(saved) << "the model with its Tools entry did not settle";
  End();
  EXPECT_EQ(Block(*saved, kSavedTools), Block(*bare, kMadeTools)) << "the Tools window is not where it was saved";
  EXPECT_NE(Block(*saved, kMadeTools), Block(*bare, kMadeTools)) << "the Tools window is still where it is made";
}

}  // namespace
