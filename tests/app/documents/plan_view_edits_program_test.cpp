// Building a model in the View windows as a user would, in the whole
// program: rooms drawn with the rectangle tool over the depth range, a table
// drawn in one of them, coloured from the swatch and dragged into the other,
// and that one drag undone and redone through the undo service.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "editing/commit_pane_edit.h"
#include "plan_view_session.h"
#include "walk_window/walk_navigation_pane.h"
#include "w16test/image.h"
#include "w16test/running.h"
#include "w16test/session.h"

namespace qc {
namespace {

namespace script = w16::testing;
using test::F;
using namespace test;

Bytes SavedTree(const std::string& path) {
  FrontModel()->content->SetModified(1);
  EXPECT_EQ(FrontModel()->Write(kWriteSave), 0);
  return TreeOf(ReadWholeFile(path));
}

TEST_F(PlanViewEditsProgramTest, TwoRoomsATableInOneColouredAndDraggedIntoTheOtherAndThatDragUndone) {
  const std::string path = Path("rooms.crv");
  WriteEmptyModel(path);
  w16::testing::Session session;
  w16::testing::WhenIdle([&path] {
    EditorDocument* document = FrontContent();
    ASSERT_NE(document, nullptr);
    ViewWindow* top = TopView(*document);
    ASSERT_NE(top, nullptr);
    EditableObject& root = *AsEditable(document->ModelRoot());
    PlanView& plan = top->Plan();

    // Room A around the home, a prism in the root over the depth range.
    Drag(*top, kToolRectangle, At(*top, -150, -60), At(*top, -20, 60));
    ASSERT_EQ(ChildCount(root), 1);
    EditableObject* roomA = AsEditable(ChildAt(root, 0));
    EXPECT_EQ(roomA->kind, kKindPrism);
    EXPECT_EQ(ObjectView(*roomA), kViewRectangle);
    EXPECT_EQ(roomA->worldBounds.min.z, 0);
    EXPECT_EQ(roomA->worldBounds.max.z, 100);
    EXPECT_EQ(UndoCodes(), (std::vector<std::int16_t>{1, 20, 3, 4, 49}));
    ASSERT_EQ(plan.selection->ArrayCount(), 1);
    EXPECT_EQ(PointerAt<ModelObject>(plan.selection, 0), roomA);

    // Room B beside it.
    Drag(*top, kToolRectangle, At(*top, 20, -60), At(*top, 150, 60));
    ASSERT_EQ(ChildCount(root), 2);
    EditableObject* roomB = AsEditable(ChildAt(root, 1));

    // The depth box's end to 30, then a table drawn in room A.
    document->preferences->modelDefaults->depthTo.z = F(30);
    top->Notify(nullptr, kNotifyEdited, kCodeDepthOrZoom, 0);
    Drag(*top, kToolRectangle, At(*top, -110, -20), At(*top, -60, 20));
    ASSERT_EQ(ChildCount(*roomA), 1);
    EditableObject* table = AsEditable(ChildAt(*roomA, 0));
    EXPECT_EQ(table->worldBounds.min.z, 0);
    EXPECT_EQ(table->worldBounds.max.z, 30);

    // The swatch's red on the selected table.
    ModelWindowSetColor(*top, kRed);
    top->Message(nullptr, kNotifyEdited, 1006, 0);
    EXPECT_EQ(ObjectColor(*table, kObjectOutside), kRed);
    EXPECT_EQ(UndoCodes(), (std::vector<std::int16_t>{3}));

    // Dragged into room B by the rulers' snapped offset.
    const Bytes before = SavedTree(path);
    const std::vector<std::uint32_t> frameBefore = WalkFrame(*document);
    const ShortBox was = table->worldBounds;
    const ScreenPoint from = At(*top, -85, 0), to = At(*top, 85, 0);
    Fixed angle = 0;
    const FixedPoint press = ModelWindowTrackPointer(*top, from, &angle);
    const FixedPoint release = ModelWindowTrackPointer(*top, to, &angle);
    Drag(*top, kToolPointer, from, to);
    EXPECT_EQ(table->container, roomB);
    EXPECT_EQ(table->worldBounds.min.x - was.min.x, FixedToDouble(FixedSub(release.x, press.x)));
    EXPECT_EQ(table->worldBounds.min.y, was.min.y);
    EXPECT_EQ(UndoCodes(), (std::vector<std::int16_t>{23, 1}));
    const Bytes after = SavedTree(path);
    EXPECT_NE(after, before);

    // The undo service's inverse takes the drag back; again, it redoes it.
    ASSERT_EQ(InvertUndoGroup(*CurrentUndoGroup()), 0);
    ASSERT_EQ(CommitPaneEdit(*CurrentUndoGroup()), 0);
    EXPECT_EQ(table->container, roomA);
    EXPECT_EQ(SavedTree(path), before);
    EXPECT_EQ(WalkFrame(*document), frameBefore) << "the walk frame is the one before the drag";
    ASSERT_EQ(InvertUndoGroup(*CurrentUndoGroup()), 0);
    ASSERT_EQ(CommitPaneEdit(*CurrentUndoGroup()), 0);
    EXPECT_EQ(SavedTree(path), after);
    w16::testing::QuitRequest();
  });
  EXPECT_EQ(w16::testing::RunProgram({path}), 0);
}

}  // namespace
}  // namespace qc
