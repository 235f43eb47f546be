#include "model/edits/subtree_bounds.h"

#include <gtest/gtest.h>

#include <functional>

#include "model/edits/editable_object.h"
#include "model/edits/view_outlines.h"
#include "../plan_view_scene.h"

namespace qc {
namespace {

using test::F;
using test::PlanScene;
using test::SceneView;

// The Top view shows x 0 to 210, y 0 to 160: beside the scene's room, a
// room in it holding a table with a cup on it, and a room outside it whose
// lamp reaches in.
struct Chain {
  Chain() {
    room = scene.Box(scene.Root(), scene.document.walls, 10, 10, 0, 100, 100, 100);
    table = scene.Box(*room, scene.document.furniture, 40, 40, 0, 80, 80, 30);
    cup = scene.Box(*table, scene.document.furniture, 50, 50, 30, 55, 55, 35);
    other = scene.Box(scene.Root(), scene.document.walls, 300, 10, 0, 400, 100, 100);
    lamp = scene.Box(*other, scene.document.furniture, 190, 20, 0, 320, 40, 30);
    MakeViewOutlines(scene.Root(), view);
  }
  std::int16_t Stale(const EditableObject& object) const {
    const SubtreeBounds* bounds = PointerAt<SubtreeBounds>(object.viewSubtrees, view.viewIndex);
    return bounds == nullptr ? -1 : bounds->stale;
  }
  PlanScene scene;
  EditableObject* room = nullptr;
  EditableObject* table = nullptr;
  EditableObject* cup = nullptr;
  EditableObject* other = nullptr;
  EditableObject* lamp = nullptr;
  const ViewGeometry view = SceneView(kViewTop, test::kTopIndex);
};

// The box kept beside the child in its container's bounds.
const SubtreeBox& BoxBeside(const SubtreeBounds& bounds, const ModelObject* child) {
  for (std::int32_t i = 0; i < bounds.childBoxes->ArrayCount(); ++i)
    if (ArrayAt<SubtreeBox>(*bounds.childBoxes, i).object == child) return ArrayAt<SubtreeBox>(*bounds.childBoxes, i);
  ADD_FAILURE() << "no box beside the child";
  return ArrayAt<SubtreeBox>(*bounds.childBoxes, 0);
}

// The room outside shows through its lamp; the box of a subtree holds the
// outlines below it, not just its own.
TEST(SubtreeBounds, ARoomOutsideTheViewShowsThroughAChildReachingIn) {
  Chain chain;
  const SubtreeBounds* top = CurrentSubtreeBounds(chain.scene.Root(), chain.view);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(ViewRectOverlaps(chain.view, OutlineForView(*chain.other, chain.view)->viewBounds), 0);
  EXPECT_TRUE(SubtreeMayShow(chain.view, BoxBeside(*top, chain.other)));
  EXPECT_EQ(BoxBeside(*top, chain.other).box.left, OutlineForView(*chain.lamp, chain.view)->viewBounds.left);
  // Without the lamp nothing of it shows.
  RemoveFromContainer(*chain.other, *chain.lamp);
  top = CurrentSubtreeBounds(chain.scene.Root(), chain.view);
  EXPECT_FALSE(SubtreeMayShow(chain.view, BoxBeside(*top, chain.other)));
  chain.lamp->Destroy();
}

// Every change below an object marks it and each container above it, and
// no other.
TEST(SubtreeBounds, AChangeMarksTheChainAboveIt) {
  struct Case {
    const char* name;
    std::function<void(Chain&)> change;
  };
  const Case cases[] = {
      {"the cup's outline updated", [](Chain& c) { UpdateObjectOutlines(*c.cup, false); }},
      {"the cup moved", [](Chain& c) { TranslateObject(*c.cup, {F(1), 0, 0}); }},
      {"an object put on the table",
       [](Chain& c) { static_cast<void>(c.scene.Box(*c.table, c.scene.document.furniture, 60, 60, 30, 62, 62, 31)); }},
      {"the cup taken off the table",
       [](Chain& c) {
         RemoveFromContainer(*c.table, *c.cup);
         c.cup->Destroy();
         c.cup = nullptr;
       }},
      {"an outline made for a new object on the table",
       [](Chain& c) {
         EditableObject* plate = c.scene.Box(*c.table, c.scene.document.furniture, 60, 60, 30, 62, 62, 31);
         static_cast<void>(CurrentSubtreeBounds(c.scene.Root(), c.view));
         MakeViewOutlines(*plate, c.view);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Chain chain;
    static_cast<void>(CurrentSubtreeBounds(chain.scene.Root(), chain.view));
    for (const EditableObject* object : {&chain.scene.Root(), chain.room, chain.table, chain.other})
      ASSERT_EQ(chain.Stale(*object), 0);
    c.change(chain);
    EXPECT_EQ(chain.Stale(*chain.table), 1);
    EXPECT_EQ(chain.Stale(*chain.room), 1);
    EXPECT_EQ(chain.Stale(chain.scene.Root()), 1);
    EXPECT_EQ(chain.Stale(*chain.other), 0);
  }
}

}  // namespace
}  // namespace qc
