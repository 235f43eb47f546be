// Under a real X server, as a user would: on a model whose layout puts the
// Tools window, a Top View and the walk window at known places, the box in
// the middle of the Top View selected with the pointer and clicked with 'j'
// opens the Tumble editor over the Top View; an 'A' drag across it turns its
// pane and the orientation pane in the Tools window, and the walk frame
// stays as it was (the model never turns).
#include "../platform/xvfb_fixture.h"

#include <fstream>
#include <string>
#include <vector>

#include "../documents/document_fixture.h"
#include "model/records/preference_set.h"
#include "model/records/window_layout.h"

namespace {

using namespace w16test_xvfb;

struct Point {
  int x, y;
};

constexpr auto kShowLimit = 60s;
constexpr auto kStillTime = 1s;
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
constexpr qc::ScreenRect kFrame{100, 40, 780, 580};
constexpr qc::ScreenRect kTools{12, 34, 87, 590};
constexpr qc::ScreenRect kDepth{110, 80, 148, 400};
constexpr qc::ScreenRect kTop{160, 80, 480, 400};
constexpr qc::ScreenRect kWalk{500, 100, 760, 400};
constexpr qc::ScreenRect kWalkInside{520, 130, 740, 380};
// The orientation pane stands in the lower part of the Tools window.
constexpr qc::ScreenRect kToolsLower{kTools.left + 4, 300, kTools.right - 4, 560};
// The palette's cells are 25 x 23 pixels, three to a row: the pointer is
// the third of the first row, 'j' the third of the fourth.
constexpr Point kPointerTool{kTools.left + 2 * 25 + 12, kTools.top + 11};
constexpr Point kTumbleTool{kTools.left + 2 * 25 + 12, kTools.top + 3 * 23 + 11};
// The Top View's drawing pane lies between its rulers; the box stands in its
// middle, under the walk observer's marker: a point of the box beside it.
constexpr Point kOnTheBox{305, 272};
// The middle of the Tumble editor that opens over the Top View.
constexpr Point kTumbleCentre{330, 270};

void WriteBoxModel(const std::string& path) {
  qc::test::DocumentPtr saved = qc::test::NewDocument();
  qc::test::AddBox(*saved, -40, -30, 40, 30);
  qc::WindowLayoutPrefs& layout = *saved->preferences->windowLayout;
  qc::ClearWindowLayout(layout);
  qc::AddWindowLayoutEntry(layout, kTools, qc::FixedOne, 0, qc::kLayoutTools);
  qc::AddWindowLayoutEntry(layout, kDepth, qc::FixedOne, 0, qc::kLayoutDepth);
  qc::AddWindowLayoutEntry(layout, kFrame, qc::FixedOne, 0, qc::kLayoutFrame);
  qc::AddWindowLayoutEntry(layout, kTop, qc::FixedOne, 0, qc::kLayoutTopView);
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

class TumbleDisplay : public XvfbTest {
 protected:
  // The next picture whose Top View and Tools areas stay the same for a
  // while and, when given, whose Top View area differs from `unlike`.
  std::optional<Shot> Settled(const std::vector<unsigned>* unlike = nullptr) {
    std::vector<unsigned> before;
    return WaitForShot(
        [&](const Shot& s) {
          if (s.width != kScreenWidth) return false;
          std::vector<unsigned> now = Block(s, kTop);
          if (unlike != nullptr && now == *unlike) return false;
          const std::vector<unsigned> tools = Block(s, kToolsLower);
          now.insert(now.end(), tools.begin(), tools.end());
          const bool same = now == before;
          before = std::move(now);
          std::this_thread::sleep_for(kStillTime);
          return same;
        },
        kShowLimit);
  }
  void Click(Point p) {
    Shell(env_ + " xdotool mousemove --window " + window_ + " " + std::to_string(p.x) + " " + std::to_string(p.y) +
          " click 1");
    std::this_thread::sleep_for(kStillTime);  // two clicks apart, not a double click
  }
  void DragFromTo(Point from, Point to) {
    Shell(env_ + " xdotool mousemove --window " + window_ + " " + std::to_string(from.x) + " " +
          std::to_string(from.y) + " mousedown 1");
    constexpr int kSteps = 5;
    for (int i = 1; i <= kSteps; ++i)
      Shell(env_ + " xdotool mousemove --window " + window_ + " " + std::to_string(from.x + (to.x - from.x) * i / kSteps) +
            " " + std::to_string(from.y + (to.y - from.y) * i / kSteps));
    Shell(env_ + " xdotool mouseup 1");
  }
  std::string window_;
};

TEST_F(TumbleDisplay, JOnTheSelectedBoxOpensTheTumbleEditorWhoseTurnLeavesTheWalkFrame) {
  const std::string path = (dir_ / "box.crv").string();
  WriteBoxModel(path);
  StartProgram(QUARLE, {"W16_SCREEN=" + std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight)}, false,
               {path});
  const std::optional<Shot> opened = Settled();
  ASSERT_TRUE(opened) << "the model's windows did not settle\n" << Errors();
  window_ = HostWindow("Quarle Corvanthium");
  ASSERT_FALSE(window_.empty());
  Click(kPointerTool);
  Click(kOnTheBox);
  const std::optional<Shot> selected = Settled();
  ASSERT_TRUE(selected) << Errors();

  Click(kTumbleTool);
  Click(kOnTheBox);
  const std::vector<unsigned> top = Block(*selected, kTop);
  const std::optional<Shot> tumble = Settled(&top);
  ASSERT_TRUE(tumble) << "no Tumble editor opened over the Top View\n" << Errors();
  EXPECT_NE(Block(*tumble, kToolsLower), Block(*selected, kToolsLower)) << "its palettes fill the Tools window";

  DragFromTo({kTumbleCentre.x - 40, kTumbleCentre.y}, {kTumbleCentre.x + 40, kTumbleCentre.y + 20});
  const std::vector<unsigned> before = Block(*tumble, kTop);
  const std::optional<Shot> turned = Settled(&before);
  ASSERT_TRUE(turned) << "the Tumble pane did not turn\n" << Errors();
  EXPECT_NE(Block(*turned, kToolsLower), Block(*tumble, kToolsLower)) << "the orientation pane follows";
  EXPECT_EQ(Block(*turned, kWalkInside), Block(*tumble, kWalkInside)) << "the walk frame stays as it was";
}

}  // namespace

