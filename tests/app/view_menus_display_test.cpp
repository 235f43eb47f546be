// Under a real X server, as a user would: on a model of a room with a chair
// in its middle, which the walk window looks at, View > New View > Top
// opens a Top View beside the walk window; a click on the chair and Delete
// take it out of the walk frame, and Ctrl+Z gives the frame back as it was.
#include "program_display_fixture.h"

#include <string>
#include <vector>

#include "model/records/preference_records.h"
#include "render/path_observer.h"

namespace {

using namespace w16test_program;
using qc::test::F;

// The model opens with a Front View where the other tests have their View
// window.
constexpr qc::ScreenRect kFront = kView;
// The new Top View opens over the Front View, just below its top, at half
// scale and centred on the home; the chair stands 150 units (75 pixels)
// beyond the home, above the middle of the drawing pane.
constexpr Point kChair{322, 185};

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
  WriteModel(*saved, ViewAndWalkLayout(kLayoutFrontView), path);
}

class ViewMenusDisplay : public ProgramDisplay {
 protected:
  // The next picture whose walk and Front View areas stay the same for a
  // while and, when given, whose walk area differs from `unlike` (or equals
  // `like`).
  std::optional<Shot> Settled(const std::vector<unsigned>* unlike = nullptr, const std::vector<unsigned>* like = nullptr) {
    return ProgramDisplay::Settled({kWalkInside, kFront}, [&](const Shot& s) {
      const std::vector<unsigned> walk = Block(s, kWalkInside);
      return (unlike == nullptr || walk != *unlike) && (like == nullptr || walk == *like);
    });
  }
};

TEST_F(ViewMenusDisplay, ANewTopViewDeletesTheChairFromTheWalkFrameAndUndoBringsItBack) {
  const std::string path = (dir_ / "chair.crv").string();
  WriteChairModel(path);
  Open({path});
  const std::optional<Shot> opened = Settled();
  ASSERT_TRUE(opened) << "the model's windows did not settle\n" << Errors();
  ASSERT_TRUE(FindProgramWindow());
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
