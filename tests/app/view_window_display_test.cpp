// Under a real X server: a model saved with its Tools, Depth and Top View
// windows reopens them, the Top View drawn with its rulers and the model,
// the Depth window with the depth ruler, where a model saved without View
// windows shows neither; a click on the zoom palette's ']' zooms the Top
// View in.
#include "../platform/xvfb_fixture.h"

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "../documents/document_fixture.h"
#include "model/records/preference_set.h"
#include "model/records/window_layout.h"

namespace {

using namespace w16test_xvfb;

constexpr auto kShowLimit = 60s;
// The windows have settled when their areas stay the same this long (a
// sanitizer build draws slowly).
constexpr auto kStillTime = 1s;
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
constexpr qc::ScreenRect kFrame{100, 40, 780, 580};
constexpr qc::ScreenRect kTools{12, 34, 87, 590};
constexpr qc::ScreenRect kDepth{110, 80, 148, 400};
constexpr qc::ScreenRect kTop{160, 80, 480, 400};
constexpr qc::ScreenRect kWalk{500, 100, 760, 400};
// The Top View's horizontal ruler, along the top of its client area.
constexpr qc::ScreenRect kTopRuler{kTop.left, kTop.top, kTop.right, kTop.top + 20};
// The middle of the zoom palette's ']' button, at the foot of the Tools
// window in this layout.
constexpr int kZoomInX = 24;
constexpr int kZoomInY = 578;

void WriteModel(const std::string& path, bool withViews) {
  qc::test::DocumentPtr saved = qc::test::NewDocument();
  qc::test::AddBox(*saved, 0, 0, 200, 150);
  qc::test::AddBox(*saved, 70, 60, 130, 100);
  qc::WindowLayoutPrefs& layout = *saved->preferences->windowLayout;
  qc::ClearWindowLayout(layout);
  qc::AddWindowLayoutEntry(layout, kTools, qc::FixedOne, 0, qc::kLayoutTools);
  if (withViews) qc::AddWindowLayoutEntry(layout, kDepth, qc::FixedOne, 0, qc::kLayoutDepth);
  qc::AddWindowLayoutEntry(layout, kFrame, qc::FixedOne, 0, qc::kLayoutFrame);
  if (withViews) qc::AddWindowLayoutEntry(layout, kTop, qc::FixedOne, 0, qc::kLayoutTopView);
  qc::AddWindowLayoutEntry(layout, kWalk, qc::FixedOne, 0, qc::kLayoutWalk);
  const std::vector<unsigned char> bytes = qc::test::ModelFileBytes(*saved);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<unsigned> Block(const Shot& s, const qc::ScreenRect& r) {
  std::vector<unsigned> pixels;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) pixels.push_back(s.At(x, y));
  return pixels;
}

std::size_t Colours(const std::vector<unsigned>& pixels) { return std::set<unsigned>(pixels.begin(), pixels.end()).size(); }

class ViewWindowDisplay : public XvfbTest {
 protected:
  std::optional<Shot> Shown(bool withViews) {
    const std::string path = (dir_ / (withViews ? "views.crv" : "bare.crv")).string();
    WriteModel(path, withViews);
    StartProgram(QUARLE, {"W16_SCREEN=" + std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight)},
                 false, {path});
    std::vector<unsigned> before;
    return WaitForShot(
        [&](const Shot& s) {
          if (s.width != kScreenWidth) return false;
          std::vector<unsigned> now = Block(s, kTop);
          const std::vector<unsigned> depth = Block(s, kDepth);
          now.insert(now.end(), depth.begin(), depth.end());
          const bool same = now == before;
          before = std::move(now);
          std::this_thread::sleep_for(kStillTime);
          return same;
        },
        kShowLimit);
  }
  void End() { demo_.reset(); }
  // The screen once the Top View differs from `before` and has settled.
  std::optional<Shot> ChangedFrom(const std::vector<unsigned>& before) {
    std::vector<unsigned> last;
    return WaitForShot(
        [&](const Shot& s) {
          std::vector<unsigned> now = Block(s, kTop);
          const bool settled = now != before && now == last;
          last = std::move(now);
          std::this_thread::sleep_for(kStillTime);
          return settled;
        },
        kShowLimit);
  }
};

TEST_F(ViewWindowDisplay, TheTopViewAndTheDepthWindowShowWhereTheModelKeptThem) {
  std::optional<Shot> bare = Shown(false);
  ASSERT_TRUE(bare) << "the model without View windows did not settle";
  End();
  std::optional<Shot> views = Shown(true);
  ASSERT_TRUE(views) << "the model with its View windows did not settle";
  End();
  EXPECT_NE(Block(*views, kTop), Block(*bare, kTop)) << "no Top View where it was saved";
  EXPECT_NE(Block(*views, kDepth), Block(*bare, kDepth)) << "no Depth window where it was saved";
  // Rulers with labels, the model's outlines: more than a frame and a fill.
  EXPECT_GT(Colours(Block(*views, kTop)), 3u);
  EXPECT_GT(Colours(Block(*views, kDepth)), 2u);
}

TEST_F(ViewWindowDisplay, AClickOnTheZoomInButtonZoomsTheTopView) {
  std::optional<Shot> views = Shown(true);
  ASSERT_TRUE(views) << "the model with its View windows did not settle";
  const std::string window = HostWindow("Quarle Corvanthium");
  ASSERT_FALSE(window.empty()) << "no host window";
  Shell(env_ + " xdotool mousemove --window " + window + " " + std::to_string(kZoomInX) + " " +
        std::to_string(kZoomInY) + " click 1");
  std::optional<Shot> zoomed = ChangedFrom(Block(*views, kTop));
  ASSERT_TRUE(zoomed) << "the Top View did not change after the click on ']'";
  // The ruler's labels and ticks follow the new scale.
  EXPECT_NE(Block(*zoomed, kTopRuler), Block(*views, kTopRuler));
  End();
}

}  // namespace
