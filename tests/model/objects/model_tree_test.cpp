/*
 * Exercises a tree of model objects from insertion to destruction: units converted on the way in,
 * world bounds, contents and contact lists, face links, lights, colours and flags that pass from
 * container to content. The Room tests share a furnished room whose expected numbers follow from
 * its SetUp, while the later tests build small trees of their own. A tree is owned through its
 * topmost object, so raw pointers to inner objects hold only while that tree lives, and an object
 * taken out must be destroyed by the test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "model/lights/light_list.h"
#include "model/objects/model_object.h"
#include "model/objects/object_faces.h"
#include "model/objects/object_rebuild.h"
#include "model/objects/prism.h"
#include "model/surfaces/surface.h"
#include "../model_builders.h"
#include "model/render_data/object_render_data.h"
#include "model/render_data/separating_planes.h"
#include "model/lights/shading.h"

namespace qc {
namespace {

using test::F;

using test::ObjectPtr;

// Compares by identity: an equal record at another address does not count.
bool Contains(const DynamicArray* list, const void* pointer) {
  for (std::int32_t i = 0; i < ArrayCountOf(list); ++i)
    if (PointerAt<void>(list, i) == pointer) return true;
  return false;
}

// Looks in a's list only. A contact is meant to be recorded on both sides, so tests that care
// about this ask twice with the arguments swapped.
bool HasContact(const ObjectRenderData& a, const ObjectRenderData& b) {
  for (std::int32_t i = 0; i < ContactCount(a); ++i)
    if (ContactAt(a, i)->partner == &b) return true;
  return false;
}

// A room of 10 x 8 x 3 metres under a root measured in metres, furnished with
// a table and two chairs grouped and measured in quarter metres (a factor
// that Fixed holds exactly, so the converted values are exact too).
class Room : public ::testing::Test {
 protected:
  // The order matters: the pieces enter the group while it still measures in quarter metres, and
  // only then does the group enter the room, so a single conversion to metres reaches them all.
  // The two chairs get no units of their own and so also test that a piece without units takes its
  // container's.
  void SetUp() override {
    root.reset(test::NewRoot());
    root->units.reset(test::NewUnits(1.0));
    room = test::NewBox(0, 0, 0, 10, 8, 3);
    EXPECT_EQ(InsertIntoContainer(*root, *room), 0);
    group = InQuarterMetres(test::NewGroup());
    // In metres the table covers x 4 to 6 and y 3 to 4 and is 0.75 high.
    table = InQuarterMetres(test::NewBox(16, 12, 0, 24, 16, 3));
    // In metres chair A covers x 4.25 to 4.75 and y 2 to 2.875 and is 0.875 high.
    chairA = test::NewBox(17, 8, 0, 19, 11.5, 3.5);
    // In metres chair B covers x 5.25 to 5.75 and y 6 to 7, well away from chair A.
    chairB = test::NewBox(21, 24, 0, 23, 28, 3.5);
    for (ModelObject* piece : {table, chairA, chairB}) EXPECT_EQ(InsertIntoContainer(*group, *piece), 0);
    EXPECT_EQ(InsertIntoContainer(*room, *group), 0);
  }

  static ModelObject* InQuarterMetres(ModelObject* object) {
    object->units.reset(test::NewUnits(0.25));
    return object;
  }

  // Owns the whole tree; the pointers below only refer into it.
  ObjectPtr root;
  ModelObject* room = nullptr;
  ModelObject* group = nullptr;
  ModelObject* table = nullptr;
  ModelObject* chairA = nullptr;
  ModelObject* chairB = nullptr;
};

TEST_F(Room, FurnitureIsRescaledOnceAndInheritsTheUnits) {
  // The pieces took the group's units; the group went into the room, which
  // converted the group and its pieces once.
  EXPECT_EQ(table->extent1, F(0.75));
  // The first outline point was (16, 12) in quarter metres, and a quarter of that is (4, 3).
  EXPECT_EQ(ArrayAt<FixedPoint>(*table->outline, 0), (FixedPoint{F(4), F(3)}));
  EXPECT_EQ(chairA->extent1, F(0.875));
  for (ModelObject* o : {room, group, table, chairA, chairB}) {
    // Null means inherited: after conversion no object below the root keeps units of its own, and
    // the lookup climbs to the root's.
    EXPECT_EQ(o->units, nullptr);
    EXPECT_EQ(EffectiveUnits(*o), root->units.get());
  }
  EXPECT_EQ(table->worldBounds, (ShortBox{{4, 3, 0}, {6, 4, 1}}));
  // Short boxes hold whole units and are widened outwards: x 4.25 to 4.75 becomes 4 to 5, and the
  // height 0.875 becomes 1.
  EXPECT_EQ(chairA->worldBounds, (ShortBox{{4, 2, 0}, {5, 3, 1}}));
  EXPECT_EQ(chairB->worldBounds, (ShortBox{{5, 6, 0}, {6, 7, 1}}));
  // The group has no shape, so its box is the union of the three pieces' boxes.
  EXPECT_EQ(group->worldBounds, (ShortBox{{4, 2, 0}, {6, 7, 1}}));
  EXPECT_EQ(room->worldBounds, (ShortBox{{0, 0, 0}, {10, 8, 3}}));
}

TEST_F(Room, TheRoomListsItsFurnitureAndRelatesThePieces) {
  const ObjectRenderData& space = *room->renderData;
  for (ModelObject* piece : {table, chairA, chairB}) EXPECT_TRUE(Contains(space.contents, piece->renderData));
  // Three and not four: the group has no render data, so its pieces are listed directly in the
  // room.
  EXPECT_EQ(ArrayCountOf(space.contents), 3);
  EXPECT_TRUE(Contains(root->renderData->contents, room->renderData));
  // The table is near both chairs; the chairs' spheres are apart.
  EXPECT_TRUE(HasContact(*table->renderData, *chairA->renderData));
  EXPECT_TRUE(HasContact(*chairA->renderData, *table->renderData));
  EXPECT_TRUE(HasContact(*table->renderData, *chairB->renderData));
  EXPECT_FALSE(HasContact(*chairA->renderData, *chairB->renderData));
  // The same plane is in both lists, with opposite normals.
  const Contact* ab = ContactAt(*table->renderData, 0);
  const Contact* ba = nullptr;
  // Finds the entry that the partner keeps for the table, to compare the two records of one plane.
  for (std::int32_t i = 0; i < ContactCount(*ab->partner); ++i)
    if (ContactAt(*ab->partner, i)->partner == table->renderData) ba = ContactAt(*ab->partner, i);
  ASSERT_NE(ba, nullptr);
  EXPECT_EQ(ab->point, ba->point);
  EXPECT_EQ(ab->normal.x, -ba->normal.x);
  EXPECT_EQ(ab->normal.y, -ba->normal.y);
  EXPECT_EQ(ab->normal.z, -ba->normal.z);
  // A shape standing in the room itself is related to the grouped pieces too.
  ModelObject* rug = test::NewBox(3, 2, 0, 7, 5, 0.25);
  EXPECT_EQ(InsertIntoContainer(*room, *rug), 0);
  EXPECT_TRUE(HasContact(*rug->renderData, *table->renderData));
  EXPECT_TRUE(HasContact(*chairB->renderData, *rug->renderData));
  EXPECT_EQ(ArrayCountOf(space.contents), 4);
  // Rebuilding the group makes no record for it and lists its pieces once.
  EXPECT_EQ(group->RebuildAll(), 0);
  EXPECT_EQ(group->renderData, nullptr);
  EXPECT_EQ(ArrayCountOf(room->renderData->contents), 4);
  EXPECT_TRUE(HasContact(*rug->renderData, *table->renderData));
}

TEST_F(Room, PointsInsideAndOutside) {
  struct Case {
    ShortVector3 point;
    // Expected answers for the two objects: 1 is inside, 2 on the boundary and 3 outside.
    std::int16_t room, table;
  };
  const Case cases[] = {
      {{2, 5, 1}, 1, 3},   // in the room, away from the table
      {{5, 3, 0}, 2, 2},   // on the floor, at the table's edge
      {{11, 5, 1}, 3, 3},  // outside the room's box
      {{5, 4, 2}, 1, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ObjectContainsPoint(*room, c.point), c.room) << c.point.x << " " << c.point.y << " " << c.point.z;
    EXPECT_EQ(ObjectContainsPoint(*table, c.point), c.table) << c.point.x << " " << c.point.y << " " << c.point.z;
  }
  // The root has no limits, so even a far point counts as inside.
  EXPECT_EQ(ObjectContainsPoint(*root, {-30000, 0, 0}), 1);
  DynamicArray candidates(0, sizeof(ObjectRenderData*), 4);
  // A child is returned only when the point is properly inside it. At (5, 3, 0) the table answers
  // 2, on its boundary, so the call returns null and the table is offered in the candidates list
  // instead.
  EXPECT_EQ(ChildContainingPoint(*root, {2, 5, 1}, candidates), room->renderData);
  EXPECT_EQ(ChildContainingPoint(*room, {2, 5, 1}, candidates), nullptr);
  EXPECT_EQ(ChildContainingPoint(*room, {5, 3, 0}, candidates), nullptr);
  EXPECT_TRUE(Contains(&candidates, table->renderData));
}

TEST_F(Room, RemovingAPieceLeavesNoTraceInTheSpaceAndKeepsItsWorldGeometry) {
  // Made before the removal so that there is a link for it to undo.
  LinkObjectFaces(*chairA, 1, *table, 2);
  const ShortBox before = chairA->worldBounds;
  RemoveFromContainer(*group, *chairA);
  EXPECT_EQ(chairA->container, nullptr);
  EXPECT_FALSE(Contains(room->renderData->contents, chairA->renderData));
  EXPECT_FALSE(HasContact(*table->renderData, *chairA->renderData));
  EXPECT_EQ(ContactCount(*chairA->renderData), 0);
  EXPECT_FALSE(HasFaceLinks(*table, chairA, kAnyLinkKind));
  // A stack that loses its last entry is dropped to null, not kept as an empty array.
  EXPECT_EQ(ExistingObjectSurface(*table, 2)->stacks[0], nullptr);
  // Detached, the chair keeps a copy of the units it stood in.
  ASSERT_NE(chairA->units, nullptr);
  // The value is 1.0, the root's metres, and not the original 0.25, because the chair's numbers
  // were converted when the group entered the room.
  EXPECT_EQ(chairA->units->value, 1.0);
  chairA->RebuildChanged();
  EXPECT_EQ(chairA->worldBounds, before);
  // The group's box shrinks without a rebuild call here: with chair A gone the lowest y is the
  // table's 3, where it was 2.
  EXPECT_EQ(group->worldBounds, (ShortBox{{4, 3, 0}, {6, 7, 1}}));
  // Out of the tree, the chair is no longer reached by the root's Destroy.
  chairA->Destroy();
  // The table still works with its remaining neighbour.
  EXPECT_EQ(table->RebuildAll(), 0);
  EXPECT_TRUE(HasContact(*table->renderData, *chairB->renderData));
}

TEST_F(Room, DestroyingTheTreeWithLinksAcrossLevels) {
  ModelObject* rug = test::NewBox(1, 1, 0, 3, 2, 0.1);
  EXPECT_EQ(InsertIntoContainer(*room, *rug), 0);
  LinkObjectFaces(*rug, 5, *room, 5);       // the rug on the floor: a container link
  LinkObjectFaces(*chairA, 5, *chairB, 5);  // siblings
  LinkObjectFaces(*table, 1, *table, 3);    // faces of one object
  Surface* floor = ExistingObjectSurface(*room, 5);
  ASSERT_NE(floor, nullptr);
  // The last argument is the kind of link as seen from the first surface: 0 to a sibling, 1 to the
  // container, 2 to a child. One link therefore has kind 2 on the floor and kind 1 on the rug.
  EXPECT_TRUE(SurfacesLinked(*floor, rug, nullptr, 2));
  EXPECT_TRUE(SurfacesLinked(*ExistingObjectSurface(*rug, 5), room, nullptr, 1));
  EXPECT_TRUE(SurfacesLinked(*ExistingObjectSurface(*chairB, 5), chairA, nullptr, 0));
  EXPECT_NE(floor->stacks[1], nullptr);
  root.reset();  // the sanitizer build proves that nothing is left dangling
}

TEST_F(Room, CountsAndTotals) {
  // With false the root and the group are left out, which leaves the room, the table and two
  // chairs. With true both are counted, giving six.
  EXPECT_EQ(CountObjects(*root, false), 4);
  EXPECT_EQ(group->units, nullptr);
  EXPECT_EQ(CountObjects(*root, true), 6);
  auto* slice = new Plane();
  // Keeps the points where -z + 0.5 is at least 0. The table is 0.75 high, so the plane really
  // cuts it.
  slice->SetPlane(0, 0, -FixedOne, F(0.5));
  AddObjectSlice(*table, slice);
  ObjectTotals totals{};
  TallyObjectTree(*root, totals);
  EXPECT_EQ(totals.objects, 6);
  EXPECT_EQ(totals.roots, 1);
  EXPECT_EQ(totals.groups, 1);
  EXPECT_EQ(totals.prisms, 4);
  EXPECT_EQ(totals.meshes, 0);
  // Four box prisms with six faces each make 24; the slice adds one face to the overall total but
  // not to the shape faces.
  EXPECT_EQ(totals.shapeFaces, 24);
  EXPECT_EQ(totals.slices, 1);
  EXPECT_EQ(totals.faces, 25);
  EXPECT_EQ(totals.features, 0);
}

TEST(Units, ARatioWithinTheToleranceChangesNoValue) {
  ObjectPtr root(test::NewRoot());
  root->units.reset(test::NewUnits(1.0));
  ModelObject* box = test::NewBox(0, 0, 0, 1, 1, 1);
  // Multiplying by this ratio would turn 65536 into about 65539, so an unchanged extent shows that
  // the conversion was skipped. The box's own units are still dropped in favour of the root's.
  box->units.reset(test::NewUnits(1.00005));
  EXPECT_EQ(InsertIntoContainer(*root, *box), 0);
  EXPECT_EQ(box->extent1, F(1));
  EXPECT_EQ(box->units, nullptr);
}

TEST(Units, TranslationsAndChildrenScaleWithTheObject) {
  ObjectPtr root(test::NewRoot());
  root->units.reset(test::NewUnits(0.01));  // centimetres
  ModelObject* room = test::NewBox(0, 0, 0, 2, 2, 2);
  room->units.reset(test::NewUnits(1.0));
  ModelObject* lamp = test::NewBox(0, 0, 0, 1, 1, 1);
  EXPECT_EQ(InsertIntoContainer(*room, *lamp), 0);
  // Moved before the room changes units, so that the translation has to be converted along with
  // the sizes.
  TranslateObject(*lamp, {F(1), 0, 0});
  // The ratio is 1.0 / 0.01 = 100, and it reaches the lamp through the room.
  EXPECT_EQ(InsertIntoContainer(*root, *room), 0);
  EXPECT_EQ(room->extent1, F(200));
  EXPECT_EQ(lamp->extent1, F(100));
  EXPECT_EQ(GetTransformTranslation(*lamp->localPlacement).x, F(100));
  // The lamp starts at its converted translation of 100 and is 100 wide, so x runs from 100 to
  // 200.
  EXPECT_EQ(lamp->worldBounds, (ShortBox{{100, 0, 0}, {200, 100, 100}}));
}

TEST(Units, AChangeOfUnitsKeepsSizesAsExactAsAFixedAllowsBothWays) {
  ObjectPtr root(test::NewRoot());
  root->units.reset(test::NewUnits(0.0254));
  ModelObject* box = test::NewBox(0, 0, 0, 10, 10, 10);
  // The box brings no units, so its 10 is read in the root's inches without conversion.
  EXPECT_EQ(InsertIntoContainer(*root, *box), 0);
  TranslateObject(*box, {F(5), 0, 0});
  ScaleFactor metres;
  SetScaleFactor(metres, 1.0);
  // Converting the root carries its children along, so the results are read from the box.
  ConvertObjectUnits(*root, metres);
  // 0.254 m and 0.127 m to the nearest Fixed (16646.14 and 8323.07), where a
  // Fixed ratio (1664/65536) would give 0.2539 m.
  EXPECT_EQ(box->extent1, 16646);
  EXPECT_EQ(GetTransformTranslation(*box->localPlacement).x, 8323);
  ScaleFactor inches;
  SetScaleFactor(inches, 0.0254);
  ConvertObjectUnits(*root, inches);
  // Back within what a Fixed of metres holds (1/65536 m, about 39 steps of an
  // inch), where the Fixed ratio lost 242 steps.
  constexpr Fixed kMetreStep = 40;
  // 16646 / 0.0254 is about 655354, six steps short of the 655360 that F(10) holds.
  EXPECT_NEAR(box->extent1, F(10), kMetreStep);
  EXPECT_NEAR(GetTransformTranslation(*box->localPlacement).x, F(5), kMetreStep);
}

TEST(ObjectColor, WhichSideAndTranslucency) {
  struct Case {
    ObjectSide which;
    std::uint16_t opacity;
    bool outside, inside;
  };
  // An opaque colour goes only to the side asked for, while a translucent one goes to both, since
  // both sides then show. 0xF000 still counts as opaque here; 0x8000 and 0x0800 do not.
  const Case cases[] = {{kObjectOutside, 0xFFFF, true, false},  {kObjectInside, 0xF000, false, true},
                        {kObjectBothSides, 0xFFFF, true, true}, {kObjectOutside, 0x8000, true, true},
                        {kObjectInside, 0x0800, true, true}};
  const RGBColor red{0xFFFF, 0, 0};
  for (const Case& c : cases) {
    ObjectPtr box(test::NewBox(0, 0, 0, 1, 1, 1));
    SetObjectColor(*box, red, c.opacity, c.which);
    EXPECT_EQ(box->outsideColor.red == 0xFFFF, c.outside) << static_cast<int>(c.which) << " " << c.opacity;
    EXPECT_EQ(box->insideColor.red == 0xFFFF, c.inside) << static_cast<int>(c.which) << " " << c.opacity;
    EXPECT_EQ(ObjectOpacity(*box), c.opacity);
    // The faces take the colours at once.
    EXPECT_EQ(ObjectFace(*box, 0)->opacity, c.opacity);
    EXPECT_EQ(ObjectFace(*box, 0)->insideColor.red == 0xFFFF, c.inside);
    EXPECT_EQ(ObjectFace(*box, 0)->outsideColor.red == 0xFFFF, c.outside);
  }
  ObjectPtr root(test::NewRoot());
  // Written straight into the field to show that the queries below do not report a root's stored
  // colour.
  root->outsideColor = red;
  EXPECT_EQ(ObjectColor(*root, kObjectOutside).red, 0);
  EXPECT_EQ(ObjectOpacity(*root), 0);
}

TEST(Lights, InheritedAndLitOnTheRightSide) {
  ObjectPtr root(test::NewRoot());
  ModelObject* room = test::NewBox(0, 0, 0, 4, 4, 4);
  EXPECT_EQ(InsertIntoContainer(*root, *room), 0);
  // Nothing above the room has lights, so the room gets a list of its own. For the box, further
  // down, the same call finds the room's list and returns it, so an edit there changes the lights
  // of the whole room.
  LightList* roomLights = ObjectLightsForEdit(*room);
  ASSERT_NE(roomLights, nullptr);
  EXPECT_EQ(room->lights.get(), roomLights);
  auto light = std::make_unique<Light>();
  // Without a direction the light favours neither side of a face, so both sides can be expected to
  // match.
  ClearLightDirection(*light);
  SetLightColorGray(*light, 0xFFFF);
  roomLights->AppendLight(std::move(light));
  ModelObject* box = test::NewBox(1, 1, 0, 2, 2, 1);
  EXPECT_EQ(InsertIntoContainer(*room, *box), 0);
  EXPECT_EQ(EffectiveLights(*box), roomLights);
  EXPECT_EQ(ObjectLightsForEdit(*box), roomLights);
  SetObjectColor(*box, {0x8000, 0x8000, 0x8000}, 0xFFFF, kObjectBothSides);
  const RenderItem& face = *ObjectFace(*box, 0);
  // Both sides see the room's light: the inside through inheritance.
  EXPECT_EQ(face.litOutsideColor.red, 0x7FFF);
  EXPECT_EQ(face.litInsideColor.red, 0x7FFF);
  EXPECT_EQ(face.outsideShadeLevel, face.insideShadeLevel);
  EXPECT_LT(face.outsideShadeLevel, 2);
  // The room itself: its inside is lit, its outside (the root has none) is not.
  const RenderItem& wall = *ObjectFace(*room, 1);
  EXPECT_EQ(wall.litOutsideColor.red, 0);
  EXPECT_EQ(wall.outsideShadeLevel, kDarkestShadeLevel);
  // With the room's list gone, the box's search goes on to the root and finds nothing.
  SetObjectLights(*room, nullptr);
  EXPECT_EQ(EffectiveLights(*box), nullptr);
}

TEST(Placement, RefusedForTheRootAndPassedDown) {
  ObjectPtr root(test::NewRoot());
  TranslateObject(*root, {F(5), 0, 0});
  // The root's placement is the origin of the model, so the move is ignored and not reported as an
  // error.
  EXPECT_EQ(GetTransformTranslation(*root->localPlacement).x, 0);
  ModelObject* room = test::NewBox(0, 0, 0, 4, 4, 4);
  EXPECT_EQ(InsertIntoContainer(*root, *room), 0);
  ModelObject* box = test::NewBox(1, 1, 0, 2, 2, 1);
  EXPECT_EQ(InsertIntoContainer(*room, *box), 0);
  TranslateObject(*room, {F(10), 0, 0});
  // The box's own placement is unchanged; the room's shift of 10 takes x from 1..2 to 11..12.
  EXPECT_EQ(box->worldBounds, (ShortBox{{11, 1, 0}, {12, 2, 1}}));
  // A half turn about the room's centre in model coordinates.
  RotateObjectAbout(*box, {0, 0, FixedPi}, {F(12), F(2), 0});
  EXPECT_TRUE(HasRotation(*box));
  EXPECT_EQ(box->worldBounds.min.x, 12);
  ScaleObjectAbout(*box, {F(2), F(2), FixedOne}, {F(12), F(2), 0});
  EXPECT_TRUE(HasNonUnitScale(*box));
}

TEST(Tree, NamesDataAndMenuQueries) {
  ObjectPtr box(test::NewBox(0, 0, 0, 1, 1, 1));
  SetObjectName(*box, "Table", 5);
  char buffer[8] = {};
  // Five characters do not fit in four bytes, so the copy is refused instead of cut short.
  EXPECT_EQ(CopyObjectName(*box, buffer, 4), -1);
  EXPECT_EQ(CopyObjectName(*box, buffer, 8), 5);
  EXPECT_STREQ(buffer, "Table");
  // Having no data gives -1, while data of length zero, set next, gives 0, so callers can tell the
  // two apart.
  EXPECT_EQ(CopyObjectData(*box, buffer, 8), -1);
  SetObjectData(*box, "", 0);
  EXPECT_EQ(CopyObjectData(*box, buffer, 8), 0);
  EXPECT_TRUE(IsPlainPrism(*box));
  EXPECT_EQ(PrismFormVariant(*box), 1);
  SetPrismForm(*box, kFormDoubleRounded, 2);
  EXPECT_TRUE(IsPrismForm45(*box));
  EXPECT_EQ(PrismFormVariant(*box), 2);
  EXPECT_FALSE(HasPrismParameters(*box));
  // One parameter other than zero is enough for the query to say yes.
  OffsetPrismParameters(*box, 0, 0, F(1), 0);
  EXPECT_TRUE(HasPrismParameters(*box));

  ObjectPtr group(test::NewGroup());
  ModelObject* inner = test::NewGroup();
  ModelObject* shape = test::NewBox(0, 0, 0, 1, 1, 1);
  ModelObject* content = test::NewBox(0, 0, 0, 1, 1, 1);
  EXPECT_EQ(InsertIntoContainer(*shape, *content), 0);
  EXPECT_EQ(InsertIntoContainer(*inner, *shape), 0);
  EXPECT_EQ(InsertIntoContainer(*group, *inner), 0);
  // The flag goes down through nested groups as far as the shapes in them.
  SetObjectRenderExcluded(*group, 1);
  EXPECT_EQ(inner->renderExcluded, 1);
  EXPECT_EQ(shape->renderExcluded, 1);
  EXPECT_EQ(content->renderExcluded, 0);  // a shape's contents keep their own
  // The climb goes past the inner group and stops at the last group in the row.
  EXPECT_EQ(OutermostGroup(*shape), group.get());
  EXPECT_EQ(ContainingShape(*content), shape);
  // The shape has only groups above it, and groups do not count as containing shapes.
  EXPECT_EQ(ContainingShape(*shape), nullptr);
}

TEST(GroupBounds, EmptyGroupAndRebuild) {
  ObjectPtr group(test::NewGroup());
  // An empty group gets the special empty box, since a box at the origin would wrongly widen later
  // unions.
  EXPECT_EQ(group->worldBounds, kEmptyBox);
  EXPECT_EQ(group->renderData, nullptr);
  EXPECT_EQ(InsertIntoContainer(*group, *test::NewBox(0, 0, 0, 1, 1, 1)), 0);
  EXPECT_EQ(InsertIntoContainer(*group, *test::NewBox(3, -2, 0, 4, 0, 5)), 0);
  EXPECT_EQ(group->RebuildAll(), 0);
  EXPECT_EQ(group->renderData, nullptr);
  // The union takes y from the second box's -2 to the first box's 1, and z up to the second box's
  // 5.
  EXPECT_EQ(group->worldBounds, (ShortBox{{0, -2, 0}, {4, 1, 5}}));
}

}  // namespace
}  // namespace qc
