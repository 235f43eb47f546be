// The plan view's commands that clear a transform of the selection, the
// click tools that open an editor of the face clicked, and the pivot of the
// selection.
#include <gtest/gtest.h>

#include "plan_edit_fixture.h"
#include "w16test/session.h"

namespace qc {
namespace {

using test::F;

// Checks three view commands that work from the current selection or the clicked object: clearing
// one kind of transform, opening the editor for a clicked face, and finding the default pivot. The
// recording window and owner of the fixture show what the view reported, while the scene and the
// undo group show what it changed. Object edits are installed for the length of each test.
class PlanViewResetTest : public test::PlanEditTest {
 protected:
  PlanViewResetTest() { InstallObjectEdits(); }
  ~PlanViewResetTest() override { SetObjectEdits(nullptr); }
  w16::testing::Session session;
};

TEST_F(PlanViewResetTest, ResettingClearsTheRotationOffsetsOrScaleOfEverySelectedObject) {
  const FixedVector3 turned{0, 0, F(0.5)}, stretched{F(2), F(1), F(1)};
  SetObjectRotation(*scene.table, turned);
  SetObjectScale(*scene.rug, stretched);
  Select({scene.table, scene.rug});
  struct Case {
    std::int16_t tool, code;
    std::size_t changed;  // geometry changes told the window
  };
  for (const Case& c : {Case{kToolRotate, 20, 0}, Case{kToolSkew, 29, 2}, Case{kToolScale, 31, 2}}) {
    // Cleared on each pass, so that the count below belongs to one tool alone.
    window.changed.clear();
    view.ResetTransforms(c.tool);
    EXPECT_EQ(UndoCodes(), (std::vector<std::int16_t>{c.code})) << c.tool;
    // Both objects are recorded on every pass, though only the table was turned and only the rug
    // stretched.
    EXPECT_EQ(UndoListCount(*CurrentUndoGroup()), 2);
    EXPECT_EQ(window.changed.size(), c.changed) << c.tool;
    EXPECT_EQ(owner.messages.back(), (test::WindowMessage{6, 1002}));
  }
  EXPECT_EQ(GetTransformRotation(*scene.table->worldPlacement), ZeroVector3);
  EXPECT_EQ(GetTransformScale(*scene.rug->worldPlacement), OnesVector3);
}

TEST_F(PlanViewResetTest, TheClickToolsOpenTheEditorOfTheFaceClickedButNotOfAGroup) {
  struct Case {
    std::int16_t tool;
    EditableObject* object;
    std::int16_t face;
    std::vector<test::EditWindow::Opened> opened;
  };
  const Case cases[] = {
      {kToolClick, scene.table, 2, {{scene.table, 2, kKindSurfaceEditorWindow}}},
      {kToolLight, scene.table, 2, {{scene.table, 2, kKindLightingEditorWindow}}},
      {kToolLightSmall, scene.table, 2, {{scene.table, 2, kKindTumbleEditorWindow}}},
      {kToolLightSmall, scene.table, -1, {}},
      {kToolLightSmall, scene.chairs, 2, {}},
  };
  for (const Case& c : cases) {
    window.opened.clear();
    view.tool = c.tool;
    // The face is set by hand in place of a click; -1 stands for no face hit, and then no editor
    // opens.
    c.object->hitFace = c.face;
    // The array stores ModelObject pointers and is given the address of one, hence the local of
    // that exact type.
    ModelObject* model = c.object;
    ASSERT_GE(view.actionObjects->ArrayAppend(&model), 0);
    view.EndCommand();
    EXPECT_EQ(window.opened, c.opened) << c.tool << " " << c.face;
    EXPECT_EQ(view.actionObjects->ArrayCount(), 0) << "the command is over";
  }
}

TEST_F(PlanViewResetTest, ThePivotIsTheMiddleOfTheSelectionsBoundsInTheView) {
  Select({scene.table, scene.rug});  // x 20 to 130, y 60 to 140, z 0 to 30
  Fixed depth = -1;
  // The middle of x 20 to 130 is 75 and of y 60 to 140 is 100; the depth is the middle of z, 15.
  // It starts at -1 so that a value left unwritten would show.
  EXPECT_EQ(view.DefaultPivot(&depth), (FixedPoint{F(75), F(100)}));
  EXPECT_EQ(depth, F(15));
}

}  // namespace
}  // namespace qc
