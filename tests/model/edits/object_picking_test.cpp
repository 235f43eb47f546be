/*
 * Turns points and rectangles in a view into objects in four ways: a click that picks, a press on
 * a given object, a rectangle that collects, and a placed object looking for what it falls into.
 * Answers come back partly as return values and partly in the object, where hitPart, hitVertex and
 * hitFace stay for later calls such as HitVertexIndex and HandleDirection. Points are tested
 * against outlines made and projected for that view, which the fixture does for three views; a
 * mesh added later needs it again.
 */
#include "model/edits/object_picking.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/edits/object_containment.h"
#include "model/render_data/object_render_data.h"
#include "../plan_view_scene.h"

namespace qc {
namespace {

using test::F;
using test::PlanScene;
using test::SceneView;
using test::TopPoint;

// A mesh of four triangles with corners at `at` and 30 units along each
// axis from it; each face runs clockwise seen from outside.
EditableObject* Tetrahedron(PlanScene& scene, double x, double y) {
  // Both arrays go to the mesh, and nothing here frees them. The polygon array holds pointers, one
  // for each face's own array of corner numbers.
  auto* vertices = new DynamicArray(0, sizeof(FixedVector3), 4);
  const FixedVector3 corners[] = {{F(x), F(y), 0}, {F(x + 30), F(y), 0}, {F(x), F(y + 30), 0}, {F(x), F(y), F(30)}};
  for (const FixedVector3& v : corners) EXPECT_GE(vertices->ArrayAppend(&v), 0);
  auto* polygons = new DynamicArray(0, sizeof(DynamicArray*), 4);
  // Face {0, 3, 1} leaves out the corner at y + 30, so it stands upright in the plane of y and
  // looks toward -y. The press on an edge-on face relies on it.
  const std::int16_t faces[4][3] = {{0, 1, 2}, {0, 3, 1}, {1, 3, 2}, {0, 2, 3}};
  for (const auto& face : faces) {
    auto* polygon = new DynamicArray(0, sizeof(std::int16_t), 4);
    for (std::int16_t i : face) EXPECT_GE(polygon->ArrayAppend(&i), 0);
    EXPECT_GE(polygons->ArrayAppend(&polygon), 0);
  }
  EditableObject* mesh = scene.NewEditable();
  EXPECT_EQ(MakeMesh(*mesh, vertices, polygons), 0);
  EXPECT_EQ(InsertIntoContainer(scene.Root(), *mesh), 0);
  // The furniture layer lets presses through to the mesh; on a locked layer, as with the rug, they
  // would find nothing.
  mesh->layer = scene.document.furniture;
  return mesh;
}

// Each test gets a fresh scene, so flags and hit state left behind by one do not reach the next.
class Picking : public testing::Test {
 protected:
  void SetUp() override {
    for (const ViewGeometry* view : {&top, &front, &bottom}) {
      MakeViewOutlines(scene.Root(), *view);
      // Projection comes second because it fills in the outlines that the line before has made.
      test::ProjectOutlines(scene.Root(), *view);
    }
  }
  PlanScene scene;
  const ViewGeometry top = SceneView(kViewTop, test::kTopIndex);
  const ViewGeometry front = SceneView(kViewFront, test::kFrontIndex);
  const ViewGeometry bottom = SceneView(kViewBottom, test::kBottomIndex);
};

TEST_F(Picking, ClicksPickTheTopmostObjectItsGroupOrTheRoot) {
  EditableObject* room = scene.room;
  EditableObject* table = scene.table;
  EditableObject* root = &scene.Root();
  struct Case {
    const char* name;
    double x, y;
    std::int16_t mode;
    bool lockTable;
    EditableObject* picked;
  };
  // Modes 1, 2 and 4 ask for locked, hidden and free objects, and 7 combines them. The lock meant
  // is the table's own flag. A lock on the layer is another matter: the rug at (40, 125) is
  // refused even in mode 7, and the room around it answers.
  const Case cases[] = {
      {"the inner of two nested shapes", 100, 80, kPickFree, false, table},
      {"the room around it", 180, 30, kPickFree, false, room},
      {"a chair gives its group", 47, 77, kPickFree, false, scene.chairs},
      {"a chair on a hidden layer", 152, 77, kPickFree, false, room},
      {"locked, refused in mode 4", 100, 80, kPickFree, true, room},
      {"locked, picked in mode 1", 100, 80, kPickLocked, true, table},
      {"locked, picked in mode 7", 100, 80, kPickAny, true, table},
      // The room is neither locked nor hidden either: the root answers.
      {"mode 1 refuses the unlocked", 100, 80, kPickLocked, false, root},
      {"mode 2 refuses the shown", 100, 80, kPickHidden, true, root},
      {"on a locked layer, mode 1", 40, 125, kPickLocked, false, root},
      {"on a locked layer, mode 4", 40, 125, kPickFree, false, room},
      {"on a locked layer, mode 7", 40, 125, kPickAny, false, room},
      {"outside every shape", 5, 5, kPickFree, false, root},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set or cleared in each pass, so that no lock carries over from the row before.
    table->ownFlags = c.lockTable ? kObjectLocked : 0;
    // All rows share one scene, so each pick must also wipe the mark left by the one before. The
    // root is the answer when nothing else fits, and it is not marked.
    EditableObject* picked = SelectObjectAtPoint(*root, TopPoint(c.x, c.y), top, root, c.mode);
    EXPECT_EQ(picked, c.picked);
    // Only the object picked keeps the whole-object part.
    for (EditableObject* o : {root, room, table, scene.chairs, scene.chair, scene.hiddenChair, scene.rug})
      EXPECT_EQ(o->hitPart, o == picked && o != root ? kHitWhole : kHitNothing);
  }
  table->ownFlags = 0;
  // A pick leaves a view type in hitVertex, whereas a press leaves a place on the outline, so the
  // field must be read according to the call that last set it.
  SelectObjectAtPoint(*root, TopPoint(100, 80), top, root, kPickFree);
  EXPECT_EQ(table->hitVertex, kViewTop);  // the view type in the table's frame
}

TEST_F(Picking, PressesOnASelectedObject) {
  EditableObject* table = scene.table;
  // The plane point goes in as the press in model units and comes back adjusted to what was hit.
  struct Case {
    const char* name;
    const ViewGeometry* view;
    LongPoint point;
    FixedPoint plane;  // the press in the view plane
    std::int16_t part;
    std::int16_t vertex;
    FixedPoint planeAfter;
  };
  const FixedPoint press{F(100), F(60.5)};
  // A vertex hit replaces the press outright: (100, 60.5) becomes the corner (70, 60). An edge hit
  // only drops it onto the edge's line: (68.5, 60) becomes (70, 60), (70, 61.5) is there already,
  // and on edge 3, which runs along y 60, (100, 60.5) becomes (100, 60). A press inside leaves it
  // alone.
  const Case cases[] = {
      {"a cap vertex", &top, {140, -120}, press, kHitCapVertex, 0, {F(70), F(60)}},
      {"3 right of it", &top, {143, -120}, press, kHitCapVertex, 0, {F(70), F(60)}},
      {"3 below it", &top, {140, -117}, press, kHitCapVertex, 0, {F(70), F(60)}},
      {"3 left of it: its edge", &top, {137, -120}, {F(68.5), F(60)}, kHitCapEdge, 0, {F(70), F(60)}},
      {"3 above it: its other edge", &top, {140, -123}, {F(70), F(61.5)}, kHitCapEdge, 0, {F(70), F(61.5)}},
      {"an edge, the press taken onto it", &top, {200, -121}, press, kHitCapEdge, 3, {F(100), F(60)}},
      {"a side-outline corner", &front, {140, 0}, {F(70), 0}, kHitCapEdge, 2, {F(70), 0}},
      {"inside", &top, {200, -160}, press, kHitWhole, -1, press},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixedPoint plane = c.plane;
    EXPECT_EQ(ObjectMouseDown(*table, c.point, plane, *c.view), c.part);
    EXPECT_EQ(table->hitPart, c.part);
    EXPECT_EQ(table->hitVertex, c.vertex);
    EXPECT_EQ(plane, c.planeAfter);
  }
  // Inside, the face under the press is the top.
  FixedPoint plane = press;
  // An inside press has no place on the outline, hence the vertex of -1 above, but hitFace still
  // names the face it landed on.
  ObjectMouseDown(*table, {200, -160}, plane, top);
  ASSERT_GE(table->hitFace, 0);
  EXPECT_EQ(ClassifyDirectionInView(top, RenderItemById(*table->renderData, table->hitFace)->worldNormal),
            kTowardViewer | kAlongDepth);
  // Outside the outline nothing is hit.
  EXPECT_EQ(ObjectMouseDown(*table, TopPoint(150, 80), plane, top), kHitNothing);
}

TEST_F(Picking, PressesOnGroupsMembersLockedAndEdgeOnFaces) {
  FixedPoint plane{};
  // A group is hit through its members: (47, 77) is on a chair, while x 100 lies between the
  // group's limits of 40 and 160 but on no chair.
  EXPECT_EQ(ObjectMouseDown(*scene.chairs, TopPoint(47, 77), plane, top), kHitWhole);
  EXPECT_EQ(scene.chairs->hitVertex, -1);
  EXPECT_EQ(ObjectMouseDown(*scene.chairs, TopPoint(100, 80), plane, top), kHitNothing);
  // A member answers, but its group stays the selected unit.
  EXPECT_EQ(ObjectMouseDown(*scene.chair, TopPoint(47, 77), plane, top), kHitWhole);
  // The return value and the stored part differ here, so a caller cannot take one for the other.
  EXPECT_EQ(scene.chair->hitPart, kHitNothing);
  EXPECT_EQ(ObjectMouseDown(scene.Root(), TopPoint(47, 77), plane, top), kHitNothing);
  // Locked or hidden objects keep their hit state.
  scene.table->hitPart = kHitWhole;
  // The press below is on a cap vertex and would set hitPart to kHitCapVertex if the table were
  // free, so an unchanged kHitWhole shows that the lock stops the call before it writes.
  scene.table->ownFlags = kObjectLocked;
  EXPECT_EQ(ObjectMouseDown(*scene.table, {140, -120}, plane, top), kHitNothing);
  EXPECT_EQ(scene.table->hitPart, kHitWhole);
  EXPECT_EQ(ObjectMouseDown(*scene.rug, TopPoint(40, 125), plane, top), kHitNothing);

  // A mesh has the box outline; from above its face toward -y is edge-on
  // along y = 0.
  EditableObject* mesh = Tetrahedron(scene, 0, 0);
  // The mesh was added after SetUp, so its outline has to be made and projected here.
  MakeViewOutlines(scene.Root(), top);
  test::ProjectOutlines(scene.Root(), top);
  // In the view (15, 0.5) is (30, -1), 1 unit from the line v 0 on which the edge-on face is seen.
  EXPECT_EQ(ObjectMouseDown(*mesh, TopPoint(15, 0.5), plane, top), kHitSideEdge);
  EXPECT_EQ(mesh->hitPart, kHitSideEdge);
  ASSERT_GE(mesh->hitFace, 0);
  // A normal of length one is stored as 256, so this face looks straight along -y.
  EXPECT_EQ(RenderItemById(*mesh->renderData, mesh->hitFace)->worldNormal.y, -256);
  EXPECT_EQ(HitTestObjectTight(*mesh, TopPoint(15, 0.5), top), mesh->hitFace);
  EXPECT_EQ(ObjectMouseDown(*mesh, TopPoint(5, 5), plane, top), kHitWhole);
  EXPECT_EQ(HitTestObjectTight(*scene.chairs, TopPoint(40, 77), top), -1);
}

TEST_F(Picking, VertexNumbersFromBelowAndHandleDirections) {
  EditableObject* table = scene.table;
  FixedPoint plane{};
  // From below the cap runs backwards: place 0 is the table's point 3.
  ASSERT_EQ(ObjectMouseDown(*table, {-260, -120}, plane, bottom), kHitCapVertex);
  EXPECT_EQ(table->hitVertex, 0);
  // From below the cap's indices are 7, 6, 5, 4, so place 0 is index 7, which is point 3 of the
  // ring, at (130, 60). This view has h at -2x, hence the -260 above.
  EXPECT_EQ(HitVertexIndex(*table, bottom), 3);
  EXPECT_EQ(plane, (FixedPoint{F(-130), F(60)}));
  ASSERT_EQ(ObjectMouseDown(*table, {-200, -201}, plane, bottom), kHitCapEdge);
  // An edge is named by the point it starts from in ring order. Place 1 from below runs from point
  // 2 to point 1 along y 100, and 4 - (1 + 2) gives 1, the number the same edge has from above.
  EXPECT_EQ(HitVertexIndex(*table, bottom), 4 - (table->hitVertex + 2));
  EXPECT_EQ(HitVertexIndex(*table, top), table->hitVertex);

  // The direction is 2 for a handle at the extent1 end, 1 at the extent0 end and 3 on a side line
  // along the axis. In the Front view place 0 is the upper end, at z 30, and place 2 the lower.
  struct Case {
    const ViewGeometry* view;
    std::int16_t vertex;
    std::int16_t direction;
  };
  // extent0 (0) lies below extent1 (30).
  const Case cases[] = {{&top, 0, 2}, {&bottom, 0, 1}, {&front, 0, 2}, {&front, 2, 1}, {&front, 1, 3}};
  for (const Case& c : cases) {
    // HandleDirection reads the vertex stored in the object, so outside a test it depends on an
    // earlier press having set it.
    table->hitVertex = c.vertex;
    EXPECT_EQ(HandleDirection(*table, *c.view), c.direction);
  }
}

TEST_F(Picking, RectanglesCollectTheObjectsOfOneContainer) {
  EditableObject* otherRoom = scene.Box(scene.Root(), scene.document.walls, 205, 10, 0, 300, 150, 100);
  EditableObject* lamp = scene.Box(*otherRoom, scene.document.furniture, 220, 20, 0, 240, 40, 50);
  // The lamp gets an outline here but no ProjectOutlines call, and a rectangle collects it all the
  // same.
  MakeViewOutlines(scene.Root(), top);
  struct Case {
    const char* name;
    ScreenRect rect;  // vertical axis up
    std::vector<ModelObject*> collected;
  };
  // One container decides the whole answer: the lamp, x 220 to 240, is inside the first rectangle
  // too but belongs to the other room. An object has to fit wholly, so with the upper limit at 99
  // the table, which reaches y 100, drops out.
  const Case cases[] = {
      {"both rooms' furniture: the first room's", {30, 145, 250, 15}, {scene.table, scene.chairs}},
      {"touching the table's top edge", {30, 99, 250, 15}, {scene.chairs}},
      {"the other room alone", {215, 145, 250, 15}, {lamp}},
      {"the rug is on a locked layer", {15, 145, 65, 105}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DynamicArray list(0, sizeof(ModelObject*), 4);
    ModelObject* container = nullptr;
    HitTestObjectRect(scene.Root(), list, c.rect, container, top, kPickFree);
    std::vector<ModelObject*> got;
    for (std::int32_t i = 0; i < list.ArrayCount(); ++i) got.push_back(PointerAt<ModelObject>(&list, i));
    EXPECT_EQ(got, c.collected);
    // With nothing collected there is no container to compare, and front() on an empty vector is
    // undefined.
    if (!c.collected.empty()) {
      EXPECT_EQ(container, c.collected.front()->container);
    }
  }
}

TEST_F(Picking, PlacedObjectsFallIntoTheDeepestShape) {
  // Both boxes stand over the middle of the table and differ in height: the vase spans z 0 to 10,
  // within the table's 0 to 30, and the other 50 to 60, above it.
  EditableObject* vase = scene.Box(scene.Root(), scene.document.furniture, 95, 75, 0, 105, 85, 10);
  EditableObject* high = scene.Box(scene.Root(), scene.document.furniture, 95, 75, 50, 105, 85, 60);
  auto list = [](std::initializer_list<ModelObject*> objects) {
    auto array = std::make_unique<DynamicArray>(0, sizeof(ModelObject*), 4);
    for (ModelObject* o : objects) EXPECT_GE(array->ArrayAppend(&o), 0);
    return array;
  };
  // The lists must outlive the rows below, which hold only bare pointers to them.
  const auto none = list({});
  const auto tableOnly = list({scene.table});
  const auto roomFirst = list({scene.room, scene.table});
  struct Case {
    const char* name;
    EditableObject* placed;
    double x, y;
    const DynamicArray* skip;
    EditableObject* found;
  };
  // The point decides in plan and the placed object in height: at (47.5, 77.5) the vase lands in
  // the chair although its own box has not moved. The answer is the chair itself, where a click
  // would give its group. Skipping the table leaves the room, and skipping both leaves the root.
  const Case cases[] = {
      {"onto the table", vase, 100, 80, none.get(), scene.table},
      {"above the table", high, 100, 80, none.get(), scene.room},
      {"into a chair of the group", vase, 47.5, 77.5, none.get(), scene.chair},
      {"the table skipped", vase, 100, 80, tableOnly.get(), scene.room},
      {"the first of the list skipped too", vase, 100, 80, roomFirst.get(), &scene.Root()},
      {"outside every shape", vase, 5, 5, none.get(), &scene.Root()},
      {"the placed object is never its own answer", scene.table, 100, 80, none.get(), scene.room},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindObjectAtPoint(scene.Root(), c.placed, top, TopPoint(c.x, c.y), c.skip), c.found);
  }
}

TEST(Containment, AlongOneAxis) {
  PlanScene scene;
  EditableObject* shelf = scene.Box(scene.Root(), scene.document.furniture, 120, 60, 20, 160, 100, 40);
  struct Case {
    const ModelObject* a;
    const ModelObject* b;
    std::int16_t axis;
    std::int16_t answer;
  };
  // One axis says nothing about the others: the chair stands beside the table, yet along y it is
  // wholly contained. The order of the two counts as well, since the table is taller than the
  // chair and so only partly within it along z. An object does not contain itself, even though the
  // ranges are equal.
  const Case cases[] = {
      {scene.room, scene.table, AxisX, kWhollyContained}, {scene.table, scene.table, AxisX, kNotContained},
      {scene.table, shelf, AxisX, kPartlyContained},      {scene.table, shelf, AxisZ, kPartlyContained},
      {scene.table, scene.rug, AxisX, kNotContained},     {scene.table, scene.chair, AxisY, kWhollyContained},
      {scene.chair, scene.table, AxisZ, kPartlyContained}, {scene.table, shelf, 0, kPartlyContained},
  };
  for (const Case& c : cases) EXPECT_EQ(ContainmentOnAxis(*c.a, *c.b, c.axis), c.answer);
  // A range that starts where the table's ends only touches it.
  EditableObject* touching = scene.Box(scene.Root(), scene.document.furniture, 130, 60, 0, 140, 100, 30);
  EXPECT_EQ(ContainmentOnAxis(*scene.table, *touching, AxisX), kNotContained);
}

}  // namespace
}  // namespace qc
