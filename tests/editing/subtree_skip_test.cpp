// The plan drawing passes over subtrees whose box misses the view: after
// every kind of edit, and after its undo, it must give the very pixels of a
// drawing that visits every object.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../model/plan_view_scene.h"
#include "editing/object_drawing.h"
#include "editing/object_edit_table.h"
#include "model/edits/object_edits.h"
#include "model/edits/object_geometry_edits.h"
#include "model/edits/object_refiling.h"
#include "model/undo/object_undo_records.h"
#include "model/undo/undo_group.h"
#include "plan_view_canvas.h"

namespace qc {
namespace {

using test::F;
using test::PlanViewCanvas;
using test::SameImage;
using test::SceneView;
using w16::testing::Image;

// Every object's faces, no subtree passed over: the drawing as it stood
// before the boxes.
void DrawEveryObject(EditableObject& object, const ViewGeometry& view) {
  // The reference for the comparison. An object that is hidden, a group, or without an outline is
  // not drawn itself, but its children are still visited. A parent is drawn before its children
  // and these in their stored order, since later fills cover earlier ones.
  ObjectOutline* outline = OutlineForView(object, view);
  if (!IsRootOrUnset(object) && !IsGroup(object) && (ObjectLockFlags(object) & kObjectHidden) == 0 &&
      outline != nullptr) {
    ObjectDrawContext context = MakeObjectDrawContext(object, view);
    DrawOutlineFilled(*outline, context);
  }
  for (std::int32_t i = 0; i < ChildCount(object); ++i)
    if (EditableObject* child = AsEditable(ChildAt(object, i)); child != nullptr) DrawEveryObject(*child, view);
}

// The Top view shows x 0 to 210, y 0 to 160. One room lies in it with a
// child sticking out of it; one lies outside with a lamp reaching into the
// view; one lies far off with a cup in it.
struct Rooms {
  Rooms() {
    // The corners are given as x, y, z from and to. The sticker runs to x 140, past its room's
    // edge at 100. The lamp starts at 190, inside the view, though its room starts at 300: a test
    // of the room's own box alone would lose it.
    inside = scene.Box(scene.Root(), scene.document.walls, 10, 10, 0, 100, 100, 100);
    sticker = scene.Box(*inside, scene.document.furniture, 80, 40, 0, 140, 60, 30);
    outside = scene.Box(scene.Root(), scene.document.walls, 300, 10, 0, 400, 100, 100);
    lamp = scene.Box(*outside, scene.document.furniture, 190, 20, 0, 320, 40, 30);
    far = scene.Box(scene.Root(), scene.document.walls, 500, 10, 0, 560, 100, 100);
    cup = scene.Box(*far, scene.document.furniture, 520, 50, 0, 530, 60, 10);
    // The view member is initialised before this body runs, although it is declared last. Without
    // outlines nothing would be drawn.
    MakeViewOutlines(scene.Root(), view);
  }
  test::PlanScene scene;
  EditableObject* inside = nullptr;
  EditableObject* sticker = nullptr;
  EditableObject* outside = nullptr;
  EditableObject* lamp = nullptr;
  EditableObject* far = nullptr;
  EditableObject* cup = nullptr;
  const ViewGeometry view = SceneView(kViewTop, test::kTopIndex);
};

class SubtreeSkip : public testing::Test {
 protected:
  void SetUp() override { InstallObjectEdits(); }
  void TearDown() override {
    // No record may outlive the objects it names.
    ReleaseUndoList();
    // Takes the installed edits away again, so that they do not remain for other tests.
    SetObjectEdits(nullptr);
  }

  // Each drawing gets a canvas of its own, so no pixel of an earlier one can hide a missing
  // object.
  static Image Drawn(const std::function<void()>& draw) {
    PlanViewCanvas canvas{420, 320};
    draw();
    return canvas.Read();
  }
  // Both drawings of the model; the second passes over what lies outside.
  void ExpectSamePixels(Rooms& rooms, const std::string& when) {
    // Both drawings use the same scene and view, so a difference comes from the subtrees passed
    // over. A box that is too small shows here as missing pixels; one that is too large merely
    // costs time and passes.
    const Image every = Drawn([&] { DrawEveryObject(rooms.scene.Root(), rooms.view); });
    const Image skipping = Drawn([&] { DrawObjectTree(rooms.scene.Root(), rooms.view); });
    EXPECT_TRUE(SameImage(every, skipping)) << when;
  }
};

// One undo group of one record on the target, committed.
template <typename Record>
std::int16_t Commit(std::int16_t code, EditableObject* target, const std::function<void(Record&)>& set) {
  // The cast catches a code that makes another type of record, and the function then returns -1.
  // The record is filled before the target is added and the group committed. A result of 0 means
  // success.
  UndoGroup* group = BeginUndoGroup(kUndoObjects);
  auto* record = dynamic_cast<Record*>(MakeUndoRecord(*group, code));
  EXPECT_NE(record, nullptr) << code;
  if (record == nullptr) return -1;
  set(*record);
  EXPECT_NE(AddUndoTarget(*group, target, nullptr, kUndoTargetObject), nullptr);
  return CommitUndoGroup(*group);
}

// Inverts the current group and commits it. The inverted group stays current, so a second call
// redoes the edit. Without a group, or if the inversion fails, the result is -1.
std::int16_t Undo() {
  UndoGroup* group = CurrentUndoGroup();
  if (group == nullptr || InvertUndoGroup(*group) != 0) return -1;
  return CommitUndoGroup(*group);
}

// The second vector holds the shift along x. With refile 0 the object stays in its container; with
// 1 it may be filed into another after the move.
std::int16_t MoveAcross(EditableObject* target, double dx, std::int16_t refile) {
  return Commit<ObjectVectorUndoRecord>(kUndoMove, target, [&](ObjectVectorUndoRecord& r) {
    SetUndoVectors(r, ZeroVector3, {F(dx), 0, 0});
    SetUndoByte(r, refile);
  });
}

struct EditCase {
  const char* name;
  std::function<std::int16_t(Rooms&)> edit;
  bool undone = true;  // an undo group's edit, undone and redone after
};

TEST_F(SubtreeSkip, EveryEditAndItsUndoDrawTheSamePixelsAsVisitingEveryObject) {
  // The shifts are chosen against the view's right edge at 210: the cup at 520 lands at 120 or 40,
  // the far room at 50, and the room in the view goes from 10 to 410.
  const EditCase cases[] = {
      // The edit functions alone: a change of geometry, of the tree.
      {"a far room's cup moved into the view by the edit function",
       [](Rooms& r) { return MoveObjectInContainer(*r.cup, {F(-400), 0, 0}); }, false},
      {"the sticking-out child re-parented into the far room",
       [](Rooms& r) {
         ReparentObject(*r.sticker, *r.far);
         return std::int16_t{0};
       },
       false},
      {"the lamp detached, then put back into its room",
       [](Rooms& r) {
         static_cast<void>(DetachObject(*r.lamp));
         // This drawing happens while the lamp is gone. Putting it back must therefore widen what
         // the drawing knows of its room again.
         static_cast<void>(Drawn([&] { DrawObjectTree(r.scene.Root(), r.view); }));
         return InsertIntoContainer(*r.outside, *r.lamp);
       },
       false},
      {"the lamp deleted",
       [](Rooms& r) {
         DeleteEditableObject(*r.lamp);
         return std::int16_t{0};
       },
       false},
      {"the rooms reordered in place, as a trace's preparation reverses children",
       [](Rooms& r) {
         // Reversing the children changes which room is drawn over which, but not where anything
         // lies.
         r.scene.Root().children->ArrayReverse();
         return std::int16_t{0};
       },
       false},
      // Through the undo records.
      {"a far room's cup moved into the view, staying in its room",
       [](Rooms& r) { return MoveAcross(r.cup, -400, 0); }},
      {"a far room's cup moved into the view and re-filed", [](Rooms& r) { return MoveAcross(r.cup, -480, 1); }},
      {"the far room moved into the view", [](Rooms& r) { return MoveAcross(r.far, -450, 0); }},
      {"the room in the view moved out of it", [](Rooms& r) { return MoveAcross(r.inside, 400, 0); }},
      {"the lamp moved out of the view", [](Rooms& r) { return MoveAcross(r.lamp, 200, 0); }},
      {"a far room's cup stretched into the view",
       [](Rooms& r) {
         // The cup, 520 to 530, is stretched 70 times about x 525. It then reaches 350 to each
         // side and starts at 175, inside the view.
         return Commit<ObjectScaleUndoRecord>(kUndoScaleAbout, r.cup, [](ObjectScaleUndoRecord& s) {
           SetUndoSecondVectors(s, {F(70), FixedOne, FixedOne}, {F(525), F(55), 0});
         });
       }},
      {"the sticking-out child re-filed into the far room",
       [](Rooms& r) {
         return Commit<ObjectReparentUndoRecord>(kUndoReparent, r.sticker,
                                                 [&](ObjectReparentUndoRecord& s) { SetUndoOwner(s, r.far); });
       }},
      {"a new object reaching into the view added to the far room",
       [](Rooms& r) {
         // The object needs its shape, its layer and its outline before it is inserted. It spans x
         // 150 to 560, so it shows in the view although the room it joins does not.
         EditableObject* added = r.scene.NewEditable();
         EXPECT_EQ(MakePrism(*added, AxisZ, kFormPlain, test::Rectangle(150, 120, 560, 140).Array(), 0, F(20)), 0);
         added->layer = r.scene.document.furniture;
         MakeViewOutlines(*added, r.view);
         return Commit<ObjectExistenceUndoRecord>(kUndoInsertObject, added,
                                                  [&](ObjectExistenceUndoRecord& s) { SetUndoOwner(s, r.far); });
       }},
      {"a new object added to the far room, its outline made after a redraw",
       [](Rooms& r) {
         EditableObject* added = r.scene.NewEditable();
         EXPECT_EQ(MakePrism(*added, AxisZ, kFormPlain, test::Rectangle(150, 120, 560, 140).Array(), 0, F(20)), 0);
         added->layer = r.scene.document.furniture;
         // The result is kept while the scene is drawn once without the new outline. The outline
         // made afterwards must still bring the object into the next drawing.
         const std::int16_t result = Commit<ObjectExistenceUndoRecord>(
             kUndoInsertObject, added, [&](ObjectExistenceUndoRecord& s) { SetUndoOwner(s, r.far); });
         static_cast<void>(Drawn([&] { DrawObjectTree(r.scene.Root(), r.view); }));
         MakeViewOutlines(*added, r.view);
         return result;
       }},
      {"the lamp deleted and put back", [](Rooms& r) {
         // A removal needs nothing beyond its target, so the record is left as it was made.
         return Commit<ObjectExistenceUndoRecord>(kUndoRemoveObject, r.lamp, [](ObjectExistenceUndoRecord&) {});
       }},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh rooms for each case, as the edits change the tree for good.
    Rooms rooms;
    // Besides giving the picture to compare with, this drawing runs before the edit, so anything
    // it keeps about the boxes has the chance to go stale.
    const Image before = Drawn([&] { DrawObjectTree(rooms.scene.Root(), rooms.view); });
    ASSERT_EQ(c.edit(rooms), 0);
    ExpectSamePixels(rooms, "after the edit");
    if (!c.undone) continue;
    ASSERT_EQ(Undo(), 0);
    ExpectSamePixels(rooms, "after its undo");
    // The two drawings could agree with each other and both be wrong, so the undone scene is also
    // held against the picture from before the edit.
    EXPECT_TRUE(SameImage(before, Drawn([&] { DrawObjectTree(rooms.scene.Root(), rooms.view); })));
    // Again, as a second UNDO redoes.
    ASSERT_EQ(Undo(), 0);
    ExpectSamePixels(rooms, "after the redo");
    // The records name objects of these rooms, which are destroyed at the end of this pass, so the
    // list must be released first.
    ReleaseUndoList();
  }
}

}  // namespace
}  // namespace qc
