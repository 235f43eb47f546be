/*
 * Checks which points of an object make up its outline in a view, how those points become view
 * coordinates, and what a point in the view then hits. The first two tests hand the selection its
 * input directly. The others go through MakeViewOutlines, OutlineForView and ProjectObjectOutline
 * in that order, because hits need projected points. There are two view units to a model unit and
 * the Top view flips y, so (70, 60) becomes (140, -120); the expected numbers rest on this.
 */
#include "model/edits/object_outline.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/render_data/object_render_data.h"
#include "model/edits/view_outlines.h"
#include "../plan_view_scene.h"

namespace qc {
namespace {

using test::F;
using test::PlanScene;
using test::SceneView;
using test::TopPoint;

// Lets unique_ptr give an outline back through FreeObjectOutline, the counterpart of
// NewObjectOutline, so each pass of a loop frees its own.
struct OutlineDeleter {
  void operator()(ObjectOutline* o) const { FreeObjectOutline(o); }
};
using OutlinePtr = std::unique_ptr<ObjectOutline, OutlineDeleter>;

// Copies the chosen indices into a vector so that one comparison covers both length and order.
// Order matters because hit places are positions in this list.
std::vector<std::int16_t> Indices(const ObjectOutline& outline) {
  std::vector<std::int16_t> out;
  for (std::int32_t i = 0; i < outline.vertexIndices->ArrayCount(); ++i)
    out.push_back(ArrayAt<std::int16_t>(*outline.vertexIndices, i));
  return out;
}

// Plain prisms pick one ring in order from the side the cap faces, the other
// reversed from behind, and across the axis the ring's extremes on both
// rings; everything that is not a prism seen along or across its own axis
// gets the projected box.
TEST(OutlineVertices, ChosenByFormAndView) {
  PlanScene scene;
  EditableObject* tilted = scene.Box(scene.Root(), scene.document.walls, 0, 0, 0, 10, 10, 10);
  // A turn of 0.3 about y on an otherwise plain prism, so the tilt alone costs it the cap that the
  // table gets. Its two rings of four fill indices 0 to 7, which is why its box corners are
  // numbered from 8.
  SetObjectRotation(*tilted, {0, F(0.3), 0});
  EditableObject* mesh = scene.NewEditable();
  ModelObject* tetra = test::NewTetrahedron();
  // A mesh built by the plain builder, moved into an editable record.
  EXPECT_EQ(MakeMesh(*mesh, tetra->meshVertices.release(), tetra->meshPolygons.release()), 0);
  // The release() calls above took both arrays out of the tetrahedron, so destroying it leaves
  // them to the mesh.
  tetra->Destroy();
  EXPECT_EQ(InsertIntoContainer(scene.Root(), *mesh), 0);
  // A side outline goes along one ring and back along the other. From the front the table's x
  // extremes are points 2 (x 130) and 0 (x 70); their partners lie four further on, giving 2, 0,
  // 4, 6. Box indices follow the object's own vertices: the group has none and starts at 0, the
  // mesh has four and starts at 4.
  struct Case {
    const char* name;
    EditableObject* object;
    std::int16_t type;
    std::int16_t kind;
    std::vector<std::int16_t> indices;
  };
  // The table's ring: (70, 60), (70, 100), (130, 100), (130, 60).
  const Case cases[] = {
      {"cap from above", scene.table, kViewTop, kOutlineCap, {0, 1, 2, 3}},
      {"cap from below", scene.table, kViewBottom, kOutlineCap, {7, 6, 5, 4}},
      {"side from the front", scene.table, kViewFront, kOutlineSide, {2, 0, 4, 6}},
      {"side from the left", scene.table, kViewLeft, kOutlineSide, {0, 1, 5, 4}},
      {"tilted prism", tilted, kViewTop, kOutlineBox, {8, 9, 10, 11}},
      {"group", scene.chairs, kViewFront, kOutlineBox, {0, 1, 2, 3}},
      {"mesh", mesh, kViewTop, kOutlineBox, {4, 5, 6, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ViewGeometry view = SceneView(c.type, 0);
    OutlinePtr outline(NewObjectOutline());
    SetOutlineView(*outline, &view);
    // The selection takes the shape as loose values instead of the object, which lets the next
    // test call it with no object at all.
    SelectOutlineVertices(*outline, {c.object->worldVertices.get(), IsTiltedOffAxis(*c.object) != 0, c.object->axis,
                                     ArrayCountOf(c.object->outline), c.object->form, c.object->levels,
                                     c.object->extent0, c.object->extent1});
    EXPECT_EQ(outline->shapeKind, c.kind);
    EXPECT_EQ(Indices(*outline), c.indices);
  }
}

// The caps of the other forms, from the tables: n = 4 points, 2 levels,
// so the far ring starts at r = 5; "low" when extent1 lies below extent0.
TEST(OutlineVertices, CapsOfTaperedForms) {
  struct Case {
    std::uint8_t form;
    bool low;
    std::vector<std::int16_t> top;
    std::vector<std::int16_t> bottom;
  };
  // A pointed form shows the same ring from both sides, reversed from below, whereas a
  // double-pointed one shows 5 to 8 from above and 4 down to 1 from below.
  const Case cases[] = {
      {kFormPointed, false, {0, 1, 2, 3}, {3, 2, 1, 0}},  {kFormPointed, true, {5, 6, 7, 8}, {8, 7, 6, 5}},
      {kFormRounded, true, {5, 6, 7, 8}, {8, 7, 6, 5}},   {kFormDoublePointed, false, {5, 6, 7, 8}, {4, 3, 2, 1}},
      {kFormDoubleRounded, false, {5, 6, 7, 8}, {8, 7, 6, 5}}, {0, false, {0, 1, 2, 3}, {7, 6, 5, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "form " << int{c.form} << (c.low ? " low" : ""));
    for (const std::int16_t type : {kViewTop, kViewBottom}) {
      const ViewGeometry view = SceneView(type, 0);
      OutlinePtr outline(NewObjectOutline());
      SetOutlineView(*outline, &view);
      // No vertices are passed: a cap follows from form, point count, levels and extents alone.
      // With low set, extent0 is 5 and extent1 is 0, which moves the pointed form's cap from the
      // ring at 0 to the one at 5.
      SelectOutlineVertices(*outline, {nullptr, false, AxisZ, 4, c.form, 2, c.low ? F(5) : 0, c.low ? 0 : F(5)});
      EXPECT_EQ(Indices(*outline), type == kViewTop ? c.top : c.bottom);
    }
  }
}

TEST(OutlineProjection, PointsBoundsCentreAndRotation) {
  PlanScene scene;
  // The turn is about the table's own centre, so the centre stays at (100, 80) while the 60 by 40
  // plan becomes 40 by 60.
  RotateObjectAbout(*scene.table, {0, 0, FixedHalfPi}, {F(100), F(80), 0});
  const ViewGeometry top = SceneView(kViewTop, test::kTopIndex);
  MakeViewOutlines(scene.Root(), top);
  ObjectOutline& outline = *OutlineForView(*scene.table, top);
  // An outline starts out stale, and projecting it clears the mark.
  EXPECT_EQ(outline.stale, 1);
  ProjectObjectOutline(outline, {scene.table->worldVertices.get(), nullptr, nullptr, nullptr, &top, {}, {},
                                 scene.table->worldPlacement->rotation, scene.table->worldBounds.min,
                                 scene.table->worldBounds.max});
  EXPECT_EQ(outline.stale, 0);
  // All eight world vertices are projected, not just the four chosen, since the chosen indices can
  // point into either ring.
  EXPECT_EQ(outline.points->ArrayCount(), 8);
  EXPECT_EQ(outline.rotationDegrees, 90);
  // Turned a quarter about its centre (100, 80): x 80 to 120, y 50 to 110,
  // in view units widened by 4.
  EXPECT_EQ(outline.minH, 156);
  EXPECT_EQ(outline.maxH, 244);
  // Because y is flipped, y 110 gives -220 and becomes the minimum, and y 50 gives -100; the
  // margin of 4 makes them -224 and -96.
  EXPECT_EQ(outline.minV, -224);
  EXPECT_EQ(outline.maxV, -96);
  EXPECT_EQ(outline.centreH, 200);
  EXPECT_EQ(outline.centreV, -160);
  // The bounds: one unit out horizontally, one in vertically.
  EXPECT_EQ(outline.viewBounds, (ScreenRect{79, 109, 121, 51}));
}

// A box outline appends the four corners of the bounding box.
TEST(OutlineProjection, BoxOutlineAppendsTheBoxCorners) {
  PlanScene scene;
  const ViewGeometry front = SceneView(kViewFront, test::kFrontIndex);
  MakeViewOutlines(scene.Root(), front);
  ObjectOutline& outline = *OutlineForView(*scene.chairs, front);
  ASSERT_EQ(outline.shapeKind, kOutlineBox);
  // The group is projected without vertices or rotation, so only its world bounds count and the
  // four corners are the whole point list.
  ProjectObjectOutline(outline, {nullptr, nullptr, nullptr, nullptr, &front, {}, {}, {},
                                 scene.chairs->worldBounds.min, scene.chairs->worldBounds.max});
  ASSERT_EQ(outline.points->ArrayCount(), 4);
  const std::vector<LongPoint> expected{{80, 0}, {80, -40}, {320, -40}, {320, 0}};
  for (std::int32_t i = 0; i < 4; ++i) EXPECT_EQ(ArrayAt<LongPoint>(*outline.points, i), expected[static_cast<std::size_t>(i)]);
  // The corners span 80 to 320 and -40 to 0; the margin of 4 gives 76 on the left and 4 at the
  // bottom.
  EXPECT_EQ(outline.minH, 76);
  EXPECT_EQ(outline.maxV, 4);
}

// Gives each test the table already projected in the Top and Front views, since an outline without
// points cannot be hit.
class OutlineHits : public testing::Test {
 protected:
  void SetUp() override {
    MakeViewOutlines(scene.Root(), top);
    MakeViewOutlines(scene.Root(), front);
    for (const ViewGeometry* view : {&top, &front}) {
      ObjectOutline& outline = *OutlineForView(*scene.table, *view);
      ProjectObjectOutline(outline, {scene.table->worldVertices.get(), nullptr, nullptr, nullptr, view, {}, {}, {},
                                     scene.table->worldBounds.min, scene.table->worldBounds.max});
    }
  }
  PlanScene scene;
  const ViewGeometry top = SceneView(kViewTop, test::kTopIndex);
  const ViewGeometry front = SceneView(kViewFront, test::kFrontIndex);
};

// The table's cap in the Top view runs (140, -120), (140, -200), (260, -200),
// (260, -120); its side in the Front view (260, -60), (140, -60), (140, 0),
// (260, 0): the upper ring (z 30) first.
TEST_F(OutlineHits, VerticesEdgesAndEnds) {
  // The place is the position in the outline of the vertex hit, or of the vertex where the edge
  // hit starts. The last edge runs back to place 0, so edge 3 in the Front view joins (260, 0) to
  // (260, -60).
  struct Case {
    const char* name;
    bool front;
    LongPoint point;
    std::int16_t code;
    std::int16_t place;
  };
  // The vertex reach is uneven: 3 to the right or below still counts as the vertex, 3 to the left
  // or above falls to the edge. The point (136, -160) lies exactly on the widened extreme, 140
  // less 4, and is already out. A corner of a side outline counts as the end it belongs to, place
  // 0 or 2, while a line along the axis gives kOutlineSideEdge.
  const Case cases[] = {
      {"cap vertex", false, {140, -120}, kOutlineVertex, 0},
      {"3 right of it", false, {143, -120}, kOutlineVertex, 0},
      {"3 below it", false, {140, -117}, kOutlineVertex, 0},
      {"3 left of it: the edge", false, {137, -120}, kOutlineEdge, 0},
      {"3 above it: the edge", false, {140, -123}, kOutlineEdge, 0},
      {"cap edge", false, {200, -201}, kOutlineEdge, 1},
      {"inside, off the edges", false, {200, -160}, kOutlineMissed, -1},
      {"on the extremes' edge", false, {136, -160}, kOutlineMissed, -1},
      {"side corner of the upper end", true, {260, -60}, kOutlineEdge, 0},
      {"its other corner", true, {140, -60}, kOutlineEdge, 0},
      {"side corner of the lower end", true, {140, 0}, kOutlineEdge, 2},
      {"side end", true, {200, -59}, kOutlineEdge, 0},
      {"side edge along the axis", true, {258, -30}, kOutlineSideEdge, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ObjectOutline& outline = *OutlineForView(*scene.table, c.front ? front : top);
    LongPoint point = c.point;
    // No row expects 99, so a miss has to write the -1 itself.
    std::int16_t place = 99;
    EXPECT_EQ(ClassifyOutlineHit(outline, point, place, kFormPlain), c.code);
    EXPECT_EQ(place, c.place);
  }
}

TEST_F(OutlineHits, TheVertexHitTakesThePointOntoIt) {
  // Two units off in both directions is within the vertex reach, and the caller's point is then
  // moved onto the exact corner.
  LongPoint point{142, -118};
  std::int16_t place = -1;
  EXPECT_EQ(ClassifyOutlineHit(*OutlineForView(*scene.table, top), point, place, kFormPlain), kOutlineVertex);
  EXPECT_EQ(point, (LongPoint{140, -120}));
}

TEST_F(OutlineHits, FacesInsideAndEdgeOn) {
  const ObjectOutline& outline = *OutlineForView(*scene.table, top);
  const ObjectRenderData& data = *scene.table->renderData;
  const std::int16_t topFace = HitTestOutlineFaces(outline, data, TopPoint(100, 80), kFaceInsideMode, 0);
  ASSERT_GE(topFace, 0);
  EXPECT_EQ(ClassifyDirectionInView(top, RenderItemById(data, topFace)->worldNormal), kTowardViewer | kAlongDepth);
  // At h 270 this point is past the right extreme of 264. The next one, h 138, is within the left
  // extreme of 136 yet off the table, so there the faces themselves must turn it away.
  EXPECT_EQ(HitTestOutlineFaces(outline, data, TopPoint(135, 80), kFaceInsideMode, 0), -1);
  // The margin shrinks the extremes first.
  EXPECT_EQ(HitTestOutlineFaces(outline, data, TopPoint(69, 80), kFaceInsideMode, 0), -1);
  // A margin of 6 moves the left extreme from 136 to 142: h 141 is out although it lies on the
  // table, and 147 is in.
  EXPECT_EQ(HitTestOutlineFaces(outline, data, {141, -160}, kFaceInsideMode, 6), -1);
  EXPECT_GE(HitTestOutlineFaces(outline, data, {147, -160}, kFaceInsideMode, 6), 0);
  // The side faces are edge-on from above: their edges lie on the outline.
  const std::int16_t wall = HitTestOutlineFaces(outline, data, {141, -160}, kFaceEdgeMode, 0);
  // The point refused above with a margin of 6 is 1 unit from the table's left side at h 140, so
  // edge mode finds that side.
  ASSERT_GE(wall, 0);
  EXPECT_EQ(ClassifyDirectionInView(top, RenderItemById(data, wall)->worldNormal), kInViewPlane);
  // Only the distance across the edge is removed: h goes from 142 to 140 and v stays at -161.
  LongPoint moved{142, -161};
  EXPECT_EQ(FindFaceAtPoint(outline, data, moved, kFaceEdgeMode), wall);
  EXPECT_EQ(moved, (LongPoint{140, -161}));
  // The middle of the cap is at least 40 view units from each edge, so edge mode finds nothing
  // there.
  EXPECT_EQ(HitTestOutlineFaces(outline, data, TopPoint(100, 80), kFaceEdgeMode, 0), -1);
}

// A fresh outline has no points: nothing is hit, nothing is read.
TEST(OutlineHitsFresh, AnUnprojectedOutlineHitsNothing) {
  PlanScene scene;
  const ViewGeometry top = SceneView(kViewTop, test::kTopIndex);
  // This gives the outline its indices but not its points; those come from ProjectObjectOutline,
  // which is not called here.
  MakeViewOutlines(scene.Root(), top);
  const ObjectOutline& outline = *OutlineForView(*scene.table, top);
  LongPoint point{0, 0};
  std::int16_t place = 0;
  EXPECT_EQ(ClassifyOutlineHit(outline, point, place, kFormPlain), kOutlineMissed);
  EXPECT_EQ(HitTestOutlineFaces(outline, *scene.table->renderData, point, kFaceInsideMode, 0), -1);
}

}  // namespace
}  // namespace qc
