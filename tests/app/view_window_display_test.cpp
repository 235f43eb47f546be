// Under a real X server: a model saved with its Tools, Depth and Top View
// windows reopens them, the Top View drawn with its rulers and the model,
// the Depth window with the depth ruler, where a model saved without View
// windows shows neither; a click on the zoom palette's ']' zooms the Top
// View in.
#include "program_display_fixture.h"

#include <set>
#include <string>
#include <vector>

namespace {

using namespace w16test_program;

constexpr qc::ScreenRect kTop = kView;
// The Top View's horizontal ruler, along the top of its client area.
constexpr qc::ScreenRect kTopRuler{kTop.left, kTop.top, kTop.right, kTop.top + 20};
// The middle of the zoom palette's ']' button, at the foot of the Tools
// window in this layout.
constexpr Point kZoomIn{24, 578};

void WriteModel(const std::string& path, bool withViews) {
  qc::test::DocumentPtr saved = qc::test::NewDocument();
  qc::test::AddBox(*saved, 0, 0, 200, 150);
  qc::test::AddBox(*saved, 70, 60, 130, 100);
  std::vector<LayoutEntry> windows = ViewAndWalkLayout(qc::kLayoutTopView);
  if (!withViews)
    std::erase_if(windows, [](const LayoutEntry& e) { return e.number == qc::kLayoutDepth || e.number == qc::kLayoutTopView; });
  w16test_program::WriteModel(*saved, windows, path);
}

std::size_t Colours(const std::vector<unsigned>& pixels) { return std::set<unsigned>(pixels.begin(), pixels.end()).size(); }

class ViewWindowDisplay : public ProgramDisplay {
 protected:
  std::optional<Shot> Shown(bool withViews) {
    const std::string path = (dir_ / (withViews ? "views.crv" : "bare.crv")).string();
    WriteModel(path, withViews);
    Open({path});
    return Settled({kTop, kDepth});
  }
  void End() { demo_.reset(); }
  // The screen once the Top View differs from `before` and has settled.
  std::optional<Shot> ChangedFrom(const std::vector<unsigned>& before) {
    return Settled({kTop}, [&](const Shot& s) { return Block(s, kTop) != before; });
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
  ASSERT_TRUE(FindProgramWindow()) << "no host window";
  Click(kZoomIn);
  std::optional<Shot> zoomed = ChangedFrom(Block(*views, kTop));
  ASSERT_TRUE(zoomed) << "the Top View did not change after the click on ']'";
  // The ruler's labels and ticks follow the new scale.
  EXPECT_NE(Block(*zoomed, kTopRuler), Block(*views, kTopRuler));
  End();
}

}  // namespace
