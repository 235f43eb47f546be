/*
 * Exercises how objects find their place in the tree from where they lie: a moved or new object is
 * refiled under the container that holds it, lets go of children that no longer fit and takes in
 * neighbours that do. Moving and refiling are separate calls, so the tree can lag behind the
 * positions between TranslateObject and RefileObject. The same kind of tree is also measured,
 * grouped, joined by face links and thinned by layer.
 */
#include "model/edits/object_refiling.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/edits/editable_object.h"
#include "model/edits/editor_document.h"
#include "model/objects/object_faces.h"
#include "model/render_data/object_render_data.h"
#include "../model_builders.h"

namespace qc {
namespace {

using test::F;
using test::NewBox;
using test::ObjectPtr;

// The object hangs in the tree from here on; the pointer returned is for looking at, and the tests
// do not delete it.
ModelObject* Put(ModelObject& container, ModelObject* object) {
  EXPECT_EQ(InsertIntoContainer(container, *object), 0);
  return object;
}

// Lists the children in their stored order, so the comparisons below depend on that order too.
std::vector<ModelObject*> ChildrenOf(const ModelObject& object) {
  std::vector<ModelObject*> children;
  for (std::int32_t i = 0; i < ChildCount(object); ++i) children.push_back(ChildAt(object, i));
  return children;
}

// Two rooms side by side, 100 units apart.
class TwoRooms : public testing::Test {
 protected:
  // The root comes first because members are initialised in order of declaration and both rooms
  // are put into it.
  ObjectPtr root_{test::NewRoot()};
  ModelObject* roomA_ = Put(*root_, NewBox(0, 0, 0, 100, 100, 30));
  ModelObject* roomB_ = Put(*root_, NewBox(200, 0, 0, 300, 100, 30));
};

TEST_F(TwoRooms, ContainmentAnswers) {
  ModelObject* inside = Put(*roomA_, NewBox(10, 10, 0, 20, 20, 5));
  // Crosses the wall at x 100 by 5 units.
  ModelObject* straddling = Put(*roomA_, NewBox(95, 10, 0, 105, 20, 5));
  ModelObject* flat = Put(*roomA_, NewBox(10, 10, 3, 60, 60, 3));
  ModelObject* group = Put(*roomA_, test::NewGroup());
  ModelObject* member = Put(*group, NewBox(40, 40, 0, 50, 50, 5));
  struct Case {
    const char* name;
    const ModelObject* container;
    const ModelObject* object;
    std::int16_t answer;
  };
  // A group answers through its members in both directions: it is inside when its member is, and
  // it holds only what its member holds. The member spans 40 to 50 and so misses the object at 10
  // to 20. The flat prism starts and ends at z 3, and without height it holds nothing, although
  // its plan covers that object.
  const std::vector<Case> cases{
      {"inside", roomA_, inside, kWhollyContained},
      {"straddling a wall", roomA_, straddling, kPartlyContained},
      {"in the other room", roomB_, inside, kNotContained},
      {"itself", roomA_, roomA_, kNotContained},
      {"a flat prism holds nothing", flat, inside, kNotContained},
      {"a group by its members", roomA_, group, kWhollyContained},
      {"a group holds no member of its own", group, member, kNotContained},
      {"a group by what its members hold", group, inside, kNotContained},
      {"the root holds everything", root_.get(), straddling, kWhollyContained},
      {"nothing holds the root", roomA_, root_.get(), kNotContained},
  };
  for (const Case& c : cases) EXPECT_EQ(ObjectContainment(*c.container, *c.object), c.answer) << c.name;
}

TEST_F(TwoRooms, AMovedTableIsRefiledWithWhatLiesOnIt) {
  ModelObject* table = Put(*roomA_, NewBox(10, 10, 0, 30, 30, 10));
  ModelObject* vase = Put(*table, NewBox(15, 15, 2, 20, 20, 5));
  // The lamp is filed under the table but stands beside it.
  ModelObject* lamp = Put(*table, NewBox(35, 10, 0, 38, 13, 5));
  ModelObject* straddling = Put(*roomA_, NewBox(95, 40, 0, 105, 50, 5));

  // Children ride along: the table now spans x 210 to 230, the vase 215 to 220 and the lamp 235 to
  // 238.
  TranslateObject(*table, {F(200), 0, 0});
  // The answer follows the table's new position, not its old filing under roomA_.
  EXPECT_EQ(InnermostContainer(*table), roomB_);
  // The lamp lies past the table's edge at 230, so it is handed to the room the table is now in,
  // not back to roomA_.
  RefileObject(*table);
  EXPECT_EQ(table->container, roomB_);
  EXPECT_EQ(ChildrenOf(*table), std::vector<ModelObject*>{vase});
  EXPECT_EQ(lamp->container, roomB_);

  // Half in, half out: neither room takes it from the other.
  RefileObject(*straddling);
  EXPECT_EQ(straddling->container, roomA_);

  // The table takes the lamp in again only once it lies wholly inside.
  TranslateObject(*lamp, {F(-6), F(5), 0});
  // The lamp now spans x 229 to 232, across the table's edge at 230, so it stays out.
  RefileObject(*table);
  EXPECT_EQ(table->container, roomB_);
  EXPECT_EQ(ChildrenOf(*table), (std::vector<ModelObject*>{vase}));
  // This takes the lamp to x 219 to 222 and z 3 to 8, within the table's 210 to 230 and 0 to 10.
  // It also overlaps the vase, which ends at x 220, but only in part, so it is filed beside the
  // vase and not under it.
  TranslateObject(*lamp, {F(-10), 0, F(3)});
  RefileObject(*table);
  EXPECT_EQ(ChildrenOf(*table), (std::vector<ModelObject*>{vase, lamp}));
}

TEST_F(TwoRooms, ANewRoomTakesInWhatItCovers) {
  ModelObject* chair = Put(*roomA_, NewBox(10, 10, 0, 15, 15, 5));
  ModelObject* sofa = Put(*roomA_, NewBox(60, 60, 0, 80, 70, 5));
  // Until it is refiled, the alcove is only a sibling of the chair it covers, x 10 to 15 within 5
  // to 40. The sofa starts at 60 and is left alone.
  ModelObject* alcove = Put(*roomA_, NewBox(5, 5, 0, 40, 40, 20));
  RefileObject(*alcove);
  EXPECT_EQ(chair->container, alcove);
  EXPECT_EQ(sofa->container, roomA_);
  // Its children go back to the room when it hands them on.
  RefileChildren(*alcove);
  // The chair still lies inside the alcove, so RefileChildren has to leave the alcove out of the
  // search, or the chair would come straight back.
  EXPECT_EQ(chair->container, roomA_);
  EXPECT_EQ(ChildCount(*alcove), 0);
}

TEST_F(TwoRooms, GroupingTwoChairsCentresTheGroupInTheirRoom) {
  ModelObject* left = Put(*roomA_, NewBox(10, 10, 0, 20, 20, 8));
  ModelObject* right = Put(*roomA_, NewBox(40, 30, 0, 50, 40, 8));
  DynamicArray chairs(0, sizeof(ModelObject*), 4);
  ASSERT_GE(AppendValue(chairs, left), 0);
  ASSERT_GE(AppendValue(chairs, right), 0);
  ModelObject* group = test::NewGroup();
  // Kept by value for the comparison after the gathering: the chairs change container but must not
  // move in the world.
  const ShortBox leftBox = left->worldBounds;
  // The new group is in no container yet; it goes into the room that held the chairs.
  EXPECT_EQ(GatherIntoGroup(*group, chairs), 1);
  EXPECT_EQ(group->container, roomA_);
  // This is the middle of the chairs' joint box: x 10 to 50, y 10 to 40 and z 0 to 8.
  EXPECT_EQ(group->worldPlacement->translation, (FixedVector3{F(30), F(25), F(4)}));
  EXPECT_EQ(ChildrenOf(*group), (std::vector<ModelObject*>{left, right}));
  EXPECT_EQ(left->worldBounds, leftBox);
  EXPECT_EQ(ChildrenOf(*roomA_), std::vector<ModelObject*>{group});
  EXPECT_EQ(InnermostContainer(*group), roomA_);
}

TEST_F(TwoRooms, Bounds) {
  ModelObject* group = Put(*roomA_, test::NewGroup());
  Put(*group, NewBox(10, 10, 0, 20, 20, 8));
  Put(*group, NewBox(-5, 30, 2, 50, 40, 9));
  FixedVector3 min{};
  FixedVector3 max{};
  ObjectTreeBounds(*group, min, max);
  EXPECT_EQ(min, (FixedVector3{F(-5), F(10), 0}));
  EXPECT_EQ(max, (FixedVector3{F(50), F(40), F(9)}));
  // The root is not measured, although it holds two rooms: min comes back as 32767 on each axis,
  // so a caller must not take the result for bounds.
  ObjectTreeBounds(*root_, min, max);
  EXPECT_EQ(min, (FixedVector3{F(32767), F(32767), F(32767)}));

  // The model's box grows to hold both rooms; fractions of the given
  // corners stay.
  min = {F(10.25), F(10), F(10)};
  max = {F(20), F(20), F(20.75)};
  // Only whole units are compared and replaced: 10.25 goes down to 0 and keeps its 0.25, 20.75
  // goes up to 30 and keeps its 0.75. The rooms' own boxes count, so the group member at x -5 does
  // not pull min below 0.
  EXPECT_EQ(GrowToModelBounds(*root_, min, max), 1);
  EXPECT_EQ(min, (FixedVector3{F(0.25), 0, 0}));
  EXPECT_EQ(max, (FixedVector3{F(300), F(100), F(30.75)}));
  // By whole units 0.25 counts as 0 and 30.75 as 30, so the box already fits and nothing grows.
  EXPECT_EQ(GrowToModelBounds(*root_, min, max), 0);
  // Asked of a room instead of the root, the call reports no growth, even with a group member at x
  // -5.
  EXPECT_EQ(GrowToModelBounds(*roomA_, min, max), 0);

  ObjectPtr empty(test::NewRoot());
  min = max = ZeroVector3;
  // A model without objects leaves both corners as they were.
  EXPECT_EQ(GrowToModelBounds(*empty, min, max), 0);
  EXPECT_EQ(max, ZeroVector3);
}

TEST_F(TwoRooms, LargeSpheresAreComparedWithoutOverflow) {
  ModelObject* west = Put(*root_, NewBox(-30000, 0, 0, -10000, 10, 10));
  ModelObject* east = Put(*root_, NewBox(10000, 0, 0, 30000, 10, 10));
  struct Case {
    std::int16_t westX;
    std::int16_t eastX;
    std::int16_t answer;
  };
  // Radii of 25,000: the squares pass 2^31.
  for (const Case& c : {Case{-20000, 20000, 1}, Case{-30000, 30000, 0}}) {
    // Centres and radii are written straight into the render data. The radii add up to 50000, so
    // centres 40000 apart overlap and centres 60000 apart do not. A distance of 60000 is also more
    // than a signed 16-bit difference can hold.
    west->renderData->worldCentre = {c.westX, 0, 0};
    east->renderData->worldCentre = {c.eastX, 0, 0};
    west->renderData->radius = east->renderData->radius = 25000;
    EXPECT_EQ(BoundingSpheresOverlap(*west, *east), c.answer) << c.westX;
  }
  EXPECT_EQ(BoundingSpheresOverlap(*roomA_, *roomB_), 0);
  // Apart on every axis, whatever the spheres say.
  ModelObject* high = Put(*root_, NewBox(150, 150, 50, 160, 160, 60));
  // A radius of 1000 reaches far across the gap between the boxes, so the spheres alone would
  // answer 1.
  high->renderData->radius = 1000;
  EXPECT_EQ(BoundingSpheresOverlap(*roomA_, *high), 0);
  EXPECT_EQ(BoundingSpheresOverlap(*roomA_, *Put(*roomA_, NewBox(10, 10, 0, 20, 20, 5))), 1);
}

TEST_F(TwoRooms, FaceLinksAreCollectedAndMadeAgain) {
  // Both rooms are children of the same root, so this link is of the sibling kind.
  LinkObjectFaces(*roomA_, 2, *roomB_, 4);
  DynamicArray sibling(0, sizeof(FaceLinkRecord), 4);
  DynamicArray container(0, sizeof(FaceLinkRecord), 4);
  DynamicArray child(0, sizeof(FaceLinkRecord), 4);
  // The position in this array stands for the kind of link, so collecting and restoring need the
  // same order.
  DynamicArray* lists[kFaceLinkKinds] = {&sibling, &container, &child};
  EXPECT_EQ(CollectFaceLinks(*roomA_, lists), 0);
  ASSERT_EQ(sibling.ArrayCount(), 1);
  EXPECT_EQ(container.ArrayCount() + child.ArrayCount(), 0);
  const FaceLinkRecord& record = ArrayAt<FaceLinkRecord>(sibling, 0);
  // The record is told from the side of roomA_, so the partner's face is 4 and its own is 2.
  EXPECT_EQ(record.partner, roomB_);
  EXPECT_EQ(record.partnerFace, 4);
  EXPECT_EQ(record.ownFace, 2);

  // The -1 and null arguments narrow nothing down, so the link goes whatever its face or partner.
  // The lists were filled beforehand and are what RestoreFaceLinks works from.
  UnlinkSurface(*roomA_, -1, nullptr, -1, kAnyLinkKind);
  EXPECT_FALSE(HasFaceLinks(*roomA_, roomB_, kAnyLinkKind));
  EXPECT_EQ(RestoreFaceLinks(*roomA_, lists), 0);
  EXPECT_TRUE(HasFaceLinks(*roomA_, roomB_, kAnyLinkKind));

  ModelObject* bare = Put(*root_, NewBox(0, 0, 0, 1, 1, 1));
  // An object without links gives -1, where a successful collection gives 0.
  EXPECT_EQ(CollectFaceLinks(*bare, lists), -1);
}

// An editor document that records which objects go away.
class RecordingDocument : public EditorModelDocument {
 public:
  // Keeps the order of removal. The pointers serve for comparison only, since the objects behind
  // them may be gone by then.
  void ObjectRemoved(ModelObject& object) override { removed.push_back(&object); }
  ModelObject* ModelRoot() const override { return nullptr; }
  std::vector<ModelObject*> removed;
};

TEST(LayerDeletionTest, ObjectsOfTheLayerGoAndTheirChildrenStay) {
  // Declared before the holder, which is given a pointer to it, so that it is destroyed after the
  // holder.
  RecordingDocument document;
  EditableRootHolder holder(&document);
  // Has to succeed before Root() is used, because the lines below dereference what it returns.
  ASSERT_EQ(holder.InitModelRootHolder(), 0);
  LayerListItem doomed;
  LayerListItem kept;
  const auto box = [&](ModelObject& container, double x0, double y0, double x1, double y1, LayerListItem& layer) {
    EditableObject* object = NewEditableObject();
    // Ties the object to the holder, and through it to the document that is told of removals.
    object->Init(&holder);
    (void)MakePrism(*object, AxisZ, kFormPlain, test::Rectangle(x0, y0, x1, y1).Array(), 0, F(10));
    object->layer = &layer;
    return Put(container, object);
  };
  ModelObject& root = *holder.Root();
  ModelObject* room = box(root, 0, 0, 100, 100, kept);
  ModelObject* table = box(*room, 10, 10, 40, 40, doomed);
  ModelObject* cup = box(*table, 15, 15, 20, 20, kept);
  ModelObject* plate = box(*table, 25, 25, 30, 30, doomed);
  // The table and the plate on it are on the doomed layer, the cup is not. The cup moves up to the
  // room when its table goes, and removal runs from child to parent, so the plate is reported
  // before the table.
  DeleteLayerObjects(*AsEditable(&root), &doomed);
  EXPECT_EQ(ChildrenOf(*room), std::vector<ModelObject*>{cup});
  EXPECT_EQ(document.removed, (std::vector<ModelObject*>{plate, table}));
}

}  // namespace
}  // namespace qc
