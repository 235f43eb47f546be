// The plan view's selection-wide commands: Select All over both roots, the
// marquee that keeps to one room, grouping and ungrouping, and the answer
// to a layer deleted, moved to or changed.
#include <gtest/gtest.h>

#include "editing/object_edit_table.h"
#include "editing/plan_view_commands.h"
#include "model/undo/undo_group.h"
#include "plan_edit_fixture.h"
#include "w16test/dialogs.h"
#include "w16test/session.h"

namespace qc {
namespace {

using test::F;

// Checks the commands that act on a whole selection by running them on a small scene and reading
// back the selected list, each object's hit part, and the containers or layers that changed.
// Objects join through SelectObject or a marquee, then the command runs and the result is compared
// in selection order. Tests that need traces initialise the document first and hand its trace root
// to the view themselves. Undo goes through the same edit command codes as the view's other edits.
class PlanGroupingTest : public test::PlanEditTest {
 protected:
  PlanGroupingTest() { InstallObjectEdits(); }
  // The undo list is released in the destructor's body, while the session and the fixture's scene
  // still exist; members and bases are destroyed only after it.
  ~PlanGroupingTest() override {
    SetObjectEdits(nullptr);
    ReleaseUndoList();
  }
  // The pane's rectangle over the model's (x0, y0) to (x1, y1).
  ScreenRect Band(double x0, double y0, double x1, double y1) const {
    // Model y runs up and pane y down, so the upper left corner takes y1 and the lower right y0.
    // With the two swapped, the rectangle's top would lie below its bottom.
    const ScreenPoint a = ModelToScreen(view, {F(x0), F(y1)}, kConvertPoint);
    const ScreenPoint b = ModelToScreen(view, {F(x1), F(y0)}, kConvertPoint);
    return {a.x, a.y, b.x, b.y};
  }
  // A chair is 10 by 10 and 20 high, with its middle at (x + 5, 25, 10); the grouping test's
  // expected centre rests on this.
  EditableObject* Chair(ModelObject& room, double x) {
    return scene.Box(room, scene.document.furniture, x, 20, 0, x + 10, 30, 20);
  }
  // An array of five takes a literal of exactly four letters plus its null, so a code of another
  // length does not compile.
  std::int16_t Edit(const char (&code)[5]) { return view.EditCommand(static_cast<std::int32_t>(FourCharCode(code)), 0); }

  w16::testing::Session session;
};

TEST_F(PlanGroupingTest, SelectAllTakesTheChildrenOfBothRootsAndUnselectAllNone) {
  ASSERT_EQ(scene.document.InitEditorDocument(), 0);
  view.traceRoot = scene.document.TraceRoot();
  EditableObject* trace = scene.Box(*view.traceRoot, scene.document.walls, 300, 0, 0, 350, 50, 1);
  EditableObject* other = scene.Box(scene.Root(), scene.document.walls, 250, 10, 0, 290, 150, 100);
  view.SelectAll(1);
  // The model root's children come first, in the order they were added, then the trace root's. The
  // room's own contents stay out: only direct children of a root are taken.
  EXPECT_EQ(Selected(), (std::vector<ModelObject*>{scene.room, other, trace}));
  view.SelectAll(0);
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(HitPart(*scene.room), kHitNothing);
}

TEST_F(PlanGroupingTest, AMarqueeOverTwoRoomsTakesTheFirstRoomsObjectsSilently) {
  EditableObject* other = scene.Box(scene.Root(), scene.document.walls, 250, 10, 0, 400, 150, 100);
  EditableObject* far = Chair(*other, 260);
  MakeViewOutlines(scene.Root(), view.geometry);
  test::ProjectOutlines(scene.Root(), view.geometry);
  const std::size_t alerts = w16::testing::ShownMessageBoxes().size();
  // The band ends at x 290, so it encloses the chair at 260 to 270 but not its room, which runs to
  // 400. The chair is still left out, because the table's room comes first.
  view.MarqueeSelect(Band(60, 15, 290, 105), 0);
  EXPECT_EQ(Selected(), (std::vector<ModelObject*>{scene.table}));
  EXPECT_EQ(w16::testing::ShownMessageBoxes().size(), alerts);
  EXPECT_EQ(HitPart(*far), kHitNothing);
}

TEST_F(PlanGroupingTest, TheHideToolsMarqueeHidesWhatItEnclosesInOneUndoStep) {
  test::ProjectOutlines(scene.Root(), view.geometry);
  view.tool = kToolHandle9;
  view.MarqueeSelect(Band(60, 50, 140, 105), 0);
  EXPECT_NE(scene.table->ownFlags & kObjectHidden, 0);
  EXPECT_TRUE(Selected().empty());
  ASSERT_EQ(Edit("UNDO"), 1);
  EXPECT_EQ(scene.table->ownFlags & kObjectHidden, 0);
}

TEST_F(PlanGroupingTest, TwoChairsGroupInTheirRoomCentredAndUngroupSelectsThemAgain) {
  EditableObject* left = Chair(*scene.room, 20);
  EditableObject* right = Chair(*scene.room, 40);
  ASSERT_EQ(SelectObject(view, left, 0), 0);
  view.GroupSelection(1);  // one object: nothing to group
  EXPECT_EQ(Selected(), (std::vector<ModelObject*>{left}));
  // Selecting the second chair works because both lie in the same room; an object of another room
  // would be refused with an alert.
  ASSERT_EQ(SelectObject(view, right, 0), 0);
  view.GroupSelection(1);
  ASSERT_EQ(Selected().size(), 1u);
  ModelObject* group = Selected()[0];
  EXPECT_TRUE(IsGroup(*group));
  EXPECT_EQ(group->container, scene.room);
  EXPECT_EQ(left->container, group);
  EXPECT_EQ(right->container, group);
  // The chairs span x 20 to 50, y 20 to 30 and z 0 to 20, so the middle is (35, 25, 10).
  EXPECT_EQ(GetTransformTranslation(*group->worldPlacement), (FixedVector3{F(35), F(25), F(10)}));
  // Grouping is not undoable.
  EXPECT_EQ(Edit("UNDO"), 1);
  EXPECT_EQ(left->container, group);
  view.GroupSelection(0);
  EXPECT_EQ(Selected(), (std::vector<ModelObject*>{left, right}));
  EXPECT_EQ(left->container, scene.room);
  EXPECT_EQ(right->container, scene.room);
  EXPECT_EQ(HitPart(*left), kHitWhole);
}

TEST_F(PlanGroupingTest, ObjectsOfTheTracesLeaveTheSelectionBeforeGrouping) {
  ASSERT_EQ(scene.document.InitEditorDocument(), 0);
  view.traceRoot = scene.document.TraceRoot();
  EditableObject* trace = scene.Box(*view.traceRoot, scene.document.walls, 300, 0, 0, 350, 50, 1);
  ASSERT_EQ(SelectObject(view, scene.table, 0), 0);
  ASSERT_EQ(SelectObject(view, trace, 0), 0);
  // The trace is dropped first, which leaves the table alone, and one object makes no group. The
  // table therefore stays selected and directly in its room.
  view.GroupSelection(1);
  EXPECT_EQ(Selected(), (std::vector<ModelObject*>{scene.table}));
  EXPECT_EQ(HitPart(*trace), kHitNothing);
  EXPECT_EQ(scene.table->container, scene.room);
}

TEST_F(PlanGroupingTest, ADeletedLayerTakesItsObjectsAndLeavesNothingToUndoOrToStepFrom) {
  ASSERT_EQ(SelectObject(view, scene.table, 0), 0);
  // The colour change puts an undo group in place that concerns the table, so the deletion below
  // has something to clear.
  view.SetSelectionColor({0xFFFF, 0, 0});
  ASSERT_EQ(GetUndoGroupKind(*CurrentUndoGroup()), kUndoObjects);
  window.step = scene.table;
  EXPECT_EQ(view.LayerChanged(4, scene.document.furniture), 1);
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(window.step, nullptr);
  // The furniture goes; the rug on its own layer stays.
  ASSERT_EQ(ChildCount(*scene.room), 1);
  EXPECT_EQ(ChildAt(*scene.room, 0), scene.rug);
  // Without the empty group the sanitizer build stops at the freed table.
  EXPECT_EQ(Edit("UNDO"), 0);
}

TEST_F(PlanGroupingTest, TheSelectionMovesToALayerAndAChangedLayerLetsItsObjectsGo) {
  ASSERT_EQ(SelectObject(view, scene.room, 0), 0);
  EXPECT_EQ(view.LayerChanged(5, scene.document.furniture), 1);
  EXPECT_EQ(ObjectLayer(*scene.room), scene.document.furniture);
  EXPECT_EQ(ObjectLayer(*scene.rug), scene.document.locked) << "not passed to the room's contents";
  EXPECT_EQ(Selected().size(), 1u);
  // The room lies in the root and the table in the room, so the selection must be emptied before
  // the table can join.
  ASSERT_EQ(SelectObject(view, nullptr, 1), 0);
  ASSERT_EQ(SelectObject(view, scene.table, 0), 0);
  ASSERT_EQ(SelectObject(view, scene.rug, 0), 0);
  // Code 6 drops only the objects on the named layer; the rug is on the locked layer and stays
  // selected.
  EXPECT_EQ(view.LayerChanged(6, scene.document.furniture), 1);
  EXPECT_EQ(Selected(), (std::vector<ModelObject*>{scene.rug}));
  EXPECT_EQ(HitPart(*scene.table), kHitNothing);
  ASSERT_EQ(SelectObject(view, scene.rug, 0), 0);  // out again
  // A locked layer empties the selection.
  ASSERT_EQ(SelectObject(view, scene.chair, 0), 0);
  // Emptying the log here makes the last check see only what the layer command draws: one entry of
  // null, which stands for the handles of the whole selection.
  window.handles.clear();
  EXPECT_EQ(view.LayerChanged(5, scene.document.locked), 1);
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(ObjectLayer(*scene.chair), scene.document.locked);
  EXPECT_EQ(window.handles, (std::vector<ModelObject*>{nullptr})) << "the handles went";
}

}  // namespace
}  // namespace qc
