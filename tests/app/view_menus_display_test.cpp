// Under a real X server, as a user would: on a model of a room with a chair
// in its middle, which the walk window looks at, View > New View > Top
// opens a Top View beside the walk window; a click on the chair and Delete
// take it out of the walk frame, and Ctrl+Z gives the frame back as it was.
#include "../platform/xvfb_fixture.h"

#include <fstream>
#include <string>
#include <vector>

#include "../documents/document_fixture.h"
#include "model/records/preference_records.h"
#include "model/records/preference_set.h"
#include "model/records/window_layout.h"
#include "render/path_observer.h"

namespace {

using namespace w16test_xvfb;
using qc::test::F;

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
constexpr qc::ScreenRect kFront{160, 80, 480, 400};
constexpr qc::ScreenRect kWalk{500, 100, 760, 400};
// Inside the walk window's view, clear of its frame.
constexpr qc::ScreenRect kWalkInside{520, 130, 740, 380};
// The new Top View opens over the Front View, just below its top, at half
// scale and centred on the home; the chair stands 150 units (75 pixels)
// beyond the home, above the middle of the drawing pane.
constexpr Point kChair{322, 185};
constexpr std::int16_t kLayoutFrontView = 5;

// A room with a chair in its middle; the walk observer stands at the home
// in the room looking at the chair (heading 0 looks along +y).
void WriteChairModel(const std::string& path) {
  qc::test::DocumentPtr saved = qc::test::NewDocument();
  qc::test::AddBox(*saved, -200, -200, 200, 200);
  qc::test::AddBox(*saved, -40, -40, 40, 40);
  // Lit walls and a red chair, which the walk view shows apart.
  constexpr std::uint16_t kOpaque = 0xFFFF;
  qc::SetObjectColor(*qc::ChildAt(*saved->modelRoot, 0), {0xC000, 0xC000, 0xC000}, kOpaque, qc::ObjectSide::kObjectBothSides);
  qc::ModelObject& room = *qc::ChildAt(*saved->modelRoot, 0);
  qc::ModelObject& chair = *qc::ChildAt(*saved->modelRoot, 1);
  qc::SetObjectColor(chair, {0xFFFF, 0, 0}, kOpaque, qc::ObjectSide::kObjectBothSides);
  // The walk view shows what the observer's room holds.
  qc::RemoveFromContainer(*saved->modelRoot, chair);
  ASSERT_EQ(qc::InsertIntoContainer(room, chair), 0);
  qc::ModelDefaultsPrefs& defaults = *saved->preferences->modelDefaults;
  defaults.observerHome = {0, F(-150), F(5)};
  saved->walkObserver->SetObserverPosition(0, -150, 5);
  saved->walkObserver->SetObserverAngles(0, 0, 0);
  qc::WindowLayoutPrefs& layout = *saved->preferences->windowLayout;
  qc::ClearWindowLayout(layout);
  qc::AddWindowLayoutEntry(layout, kTools, qc::FixedOne, 0, qc::kLayoutTools);
  qc::AddWindowLayoutEntry(layout, kDepth, qc::FixedOne, 0, qc::kLayoutDepth);
  qc::AddWindowLayoutEntry(layout, kFrame, qc::FixedOne, 0, qc::kLayoutFrame);
  qc::AddWindowLayoutEntry(layout, kFront, qc::FixedOne, 0, kLayoutFrontView);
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

class ViewMenusDisplay : public XvfbTest {
 protected:
  // The next picture whose walk and Front View areas stay the same for a
  // while and, when given, whose walk area differs from `unlike` (or equals
  // `like`).
  std::optional<Shot> Settled(const std::vector<unsigned>* unlike = nullptr, const std::vector<unsigned>* like = nullptr) {
    std::vector<unsigned> before;
    return WaitForShot(
        [&](const Shot& s) {
          if (s.width != kScreenWidth) return false;
          std::vector<unsigned> now = Block(s, kWalkInside);
          if (unlike != nullptr && now == *unlike) return false;
          if (like != nullptr && now != *like) return false;
          const std::vector<unsigned> views = Block(s, kFront);
          now.insert(now.end(), views.begin(), views.end());
          const bool same = now == before;
          before = std::move(now);
          std::this_thread::sleep_for(kStillTime);
          return same;
        },
        kShowLimit);
  }
  void Keys(const std::string& keys) { Shell(env_ + " xdotool key --window " + window_ + " " + keys); }
  void Click(Point p) {
    Shell(env_ + " xdotool mousemove --window " + window_ + " " + std::to_string(p.x) + " " + std::to_string(p.y) +
          " click 1");
  }
  std::string window_;
};

TEST_F(ViewMenusDisplay, ANewTopViewDeletesTheChairFromTheWalkFrameAndUndoBringsItBack) {
  const std::string path = (dir_ / "chair.crv").string();
  WriteChairModel(path);
  StartProgram(QUARLE, {"W16_SCREEN=" + std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight)}, false,
               {path});
  const std::optional<Shot> opened = Settled();
  ASSERT_TRUE(opened) << "the model's windows did not settle\n" << Errors();
  window_ = HostWindow("Quarle Corvanthium");
  ASSERT_FALSE(window_.empty());
  const std::vector<unsigned> withChair = Block(*opened, kWalkInside);
  const std::vector<unsigned> front = Block(*opened, kFront);

  Keys("alt+v n t");  // View > New View > Top
  const std::optional<Shot> top = WaitForShot(
      [&](const Shot& s) { return s.width == kScreenWidth && Block(s, kFront) != front; }, kShowLimit);
  ASSERT_TRUE(top) << "no Top View opened over the Front View\n" << Errors();
  const std::optional<Shot> shown = Settled();
  ASSERT_TRUE(shown) << Errors();
  EXPECT_EQ(Block(*shown, kWalkInside), withChair) << "the walk window stays beside it";

  Click(kChair);
  Keys("Delete");
  const std::optional<Shot> deleted = Settled(&withChair);
  ASSERT_TRUE(deleted) << "the chair did not leave the walk frame\n" << Errors();
  Keys("ctrl+z");
  const std::optional<Shot> undone = Settled(nullptr, &withChair);
  ASSERT_TRUE(undone) << "Ctrl+Z did not give the walk frame back\n" << Errors();
}

}  // namespace
