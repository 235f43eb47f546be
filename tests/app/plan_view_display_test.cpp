// Under a real X server, as a user would: on an empty model whose layout
// puts the Tools window, a Top View and the walk window at known places, the
// rectangle tool chosen in the Tools window and dragged around the Top
// View's centre makes the empty walk window show the room's walls.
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
// Inside the walk window's view, clear of its frame.
constexpr qc::ScreenRect kWalkInside{520, 130, 740, 380};
// The Tools window's palette starts at its corner in cells of 25 x 23
// pixels, three to a row; the rectangle tool is the third of the second row.
constexpr Point kRectangleTool{kTools.left + 2 * 25 + 12, kTools.top + 23 + 11};
// The Top View's drawing pane lies between its rulers; its middle.
constexpr Point kTopCentre{330, 250};
constexpr int kRoomHalf = 60;

void WriteEmptyModel(const std::string& path) {
  qc::test::DocumentPtr saved = qc::test::NewDocument();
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

class PlanViewDisplay : public XvfbTest {
 protected:
  // The next picture whose walk and Top View areas stay the same for a while
  // and, when given, differ from `unlike`'s walk area.
  std::optional<Shot> Settled(const std::vector<unsigned>* unlike = nullptr) {
    std::vector<unsigned> before;
    return WaitForShot(
        [&](const Shot& s) {
          if (s.width != kScreenWidth) return false;
          std::vector<unsigned> now = Block(s, kWalkInside);
          if (unlike != nullptr && now == *unlike) return false;
          const std::vector<unsigned> top = Block(s, kTop);
          now.insert(now.end(), top.begin(), top.end());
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

TEST_F(PlanViewDisplay, ARectangleDrawnAroundTheTopViewsCentreShowsItsWallsInTheWalkWindow) {
  const std::string path = (dir_ / "empty.crv").string();
  WriteEmptyModel(path);
  StartProgram(QUARLE, {"W16_SCREEN=" + std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight)}, false,
               {path});
  const std::optional<Shot> empty = Settled();
  ASSERT_TRUE(empty) << "the empty model's windows did not settle\n" << Errors();
  window_ = HostWindow("Quarle Corvanthium");
  ASSERT_FALSE(window_.empty());
  const std::vector<unsigned> nothing = Block(*empty, kWalkInside);
  Click(kRectangleTool);
  DragFromTo({kTopCentre.x - kRoomHalf, kTopCentre.y - kRoomHalf}, {kTopCentre.x + kRoomHalf, kTopCentre.y + kRoomHalf});
  const std::optional<Shot> room = Settled(&nothing);
  ASSERT_TRUE(room) << "the walk window did not change\n" << Errors();
  EXPECT_NE(Block(*room, kWalkInside), nothing);
  EXPECT_NE(Block(*room, kTop), Block(*empty, kTop)) << "the Top View shows the new room";
}

}  // namespace
