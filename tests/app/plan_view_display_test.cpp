// Under a real X server, as a user would: on an empty model whose layout
// puts the Tools window, a Top View and the walk window at known places, the
// rectangle tool chosen in the Tools window and dragged around the Top
// View's centre makes the empty walk window show the room's walls.
#include "program_display_fixture.h"

#include <string>
#include <vector>

namespace {

using namespace w16test_program;

// The rectangle tool is the third of the palette's second row.
constexpr Point kRectangleTool = ToolButton(2, 1);
// The Top View's drawing pane lies between its rulers; its middle.
constexpr Point kTopCentre{330, 250};
constexpr int kRoomHalf = 60;

class PlanViewDisplay : public ProgramDisplay {
 protected:
  // The next picture whose walk and Top View areas stay the same for a while
  // and, when given, differ from `unlike`'s walk area.
  std::optional<Shot> Settled(const std::vector<unsigned>* unlike = nullptr) {
    return ProgramDisplay::Settled({kWalkInside, kView}, [&](const Shot& s) {
      return unlike == nullptr || Block(s, kWalkInside) != *unlike;
    });
  }
};

TEST_F(PlanViewDisplay, ARectangleDrawnAroundTheTopViewsCentreShowsItsWallsInTheWalkWindow) {
  const std::string path = (dir_ / "empty.crv").string();
  WriteModel(*qc::test::NewDocument(), ViewAndWalkLayout(qc::kLayoutTopView), path);
  Open({path});
  const std::optional<Shot> empty = Settled();
  ASSERT_TRUE(empty) << "the empty model's windows did not settle\n" << Errors();
  ASSERT_TRUE(FindProgramWindow());
  const std::vector<unsigned> nothing = Block(*empty, kWalkInside);
  Click(kRectangleTool);
  DragFromTo({kTopCentre.x - kRoomHalf, kTopCentre.y - kRoomHalf}, {kTopCentre.x + kRoomHalf, kTopCentre.y + kRoomHalf});
  const std::optional<Shot> room = Settled(&nothing);
  ASSERT_TRUE(room) << "the walk window did not change\n" << Errors();
  EXPECT_NE(Block(*room, kWalkInside), nothing);
  EXPECT_NE(Block(*room, kView), Block(*empty, kView)) << "the Top View shows the new room";
}

}  // namespace
