/*
 * Applies outline and prism edits to small hand-built objects and compares the outlines, extents
 * and placements with coordinates worked out in advance. The same edit is tried on polygons,
 * rectangles and circles, told apart by the object's view, because each form answers it
 * differently. Edits change the object in place, and the reshaping calls return an index that may
 * differ from the one passed in. The box outlines run (0, 0), (0, y), (x, y), (x, 0), with edge i
 * starting at point i; the indices in the tests rely on that order.
 */
#include "model/edits/object_geometry_edits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <tuple>
#include <vector>

#include "geometry/trigonometry.h"
#include "model/objects/object_rebuild.h"
#include "model/render_data/object_render_data.h"
#include "model/objects/object_faces.h"
#include "model/objects/prism.h"
#include "model/surfaces/surface.h"
#include "model/surfaces/surface_feature.h"
#include "../model_builders.h"

namespace qc {
namespace {

using test::F;
using test::ObjectPtr;

std::vector<FixedPoint> OutlineOf(const ModelObject& object) {
  std::vector<FixedPoint> points;
  for (std::int32_t i = 0; i < OutlineCount(object); ++i) points.push_back(ArrayAt<FixedPoint>(*object.outline, i));
  return points;
}

std::vector<FixedVector3> WorldVerticesOf(const ModelObject& object) {
  std::vector<FixedVector3> points;
  for (std::int32_t i = 0; i < ArrayCountOf(object.worldVertices.get()); ++i)
    points.push_back(ArrayAt<FixedVector3>(*object.worldVertices, i));
  return points;
}

ModelObject* Rectangle(double x0, double y0, double x1, double y1) {
  ModelObject* box = test::NewBox(x0, y0, 0, x1, y1, 10);
  SetObjectView(*box, kViewRectangle);
  return box;
}

// A circle of radius 10 about the outline plane's origin, as the plan view
// makes them: its points from ArcToPoints.
ModelObject* Circle(std::int16_t n) {
  DynamicArray points(0, sizeof(FixedPoint), 4);
  ArcToPoints(points, 0, 0, F(10), 0, n);
  ModelObject* circle = test::NewObject();
  EXPECT_EQ(MakePrism(*circle, AxisZ, kFormPlain, points, 0, F(10)), 0);
  SetObjectView(*circle, kViewCircle);
  return circle;
}

double Radius(const FixedPoint& p) { return std::hypot(FixedToDouble(p.x), FixedToDouble(p.y)); }
double Angle(const FixedPoint& p) { return std::atan2(FixedToDouble(p.y), FixedToDouble(p.x)); }

// Every side of a rectangle runs along one of the outline axes.
void ExpectAxisAligned(const std::vector<FixedPoint>& points) {
  // A failed ASSERT leaves only this helper, not the calling test, but it keeps the loop from
  // indexing past a shorter outline.
  ASSERT_EQ(points.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    const FixedPoint& a = points[i];
    const FixedPoint& b = points[(i + 1) % 4];
    EXPECT_TRUE(a.x == b.x || a.y == b.y) << "side " << i;
  }
}

TEST(OutlineReshapeTest, VertexCountsAndForms) {
  {
    SCOPED_TRACE("a triangle keeps its three points");
    ObjectPtr triangle(test::NewPrism(AxisZ, kFormPlain, test::Outline{{0, 0}, {0, F(4)}, {F(4), 0}}, 0, 1));
    FixedVector3 removed{F(9), F(9), F(9)};
    // An outline may not fall below three points: the call answers -1 and leaves the caller's
    // vector alone, which the starting value of 9 makes visible.
    EXPECT_EQ(DeleteOutlineVertex(*triangle, removed, 1), -1);
    EXPECT_EQ(OutlineCount(*triangle), 3);
    EXPECT_EQ(removed, (FixedVector3{F(9), F(9), F(9)}));
  }
  {
    SCOPED_TRACE("a placed polygon gives its deleted point back in model coordinates");
    ObjectPtr square(test::NewBox(0, 0, 0, 4, 4, 2));
    TranslateObject(*square, {F(100), F(200), F(5)});
    FixedVector3 removed{};
    EXPECT_EQ(DeleteOutlineVertex(*square, removed, 2), 2);
    EXPECT_EQ(OutlineCount(*square), 3);
    // Point 2 is (4, 4) at height 0; adding the translation (100, 200, 5) gives this.
    EXPECT_EQ(removed, (FixedVector3{F(104), F(204), F(5)}));
  }
  {
    SCOPED_TRACE("a rectangle takes a fifth point as a polygon");
    ObjectPtr rectangle(Rectangle(0, 0, 10, 10));
    TranslateObject(*rectangle, {F(20), 0, 0});
    // The point comes in model coordinates: 25 - 20 = 5 gives the outline point (5, 12), and the
    // height 3 plays no part. Edge 1 is split, so the new point stands at index 2 although the
    // call answers 1.
    EXPECT_EQ(InsertOutlineVertexAt(*rectangle, {F(25), F(12), F(3)}, 1), 1);
    EXPECT_EQ(ObjectView(*rectangle), kViewPolygon);
    ASSERT_EQ(OutlineCount(*rectangle), 5);
    EXPECT_EQ(OutlineOf(*rectangle)[2], (FixedPoint{F(5), F(12)}));
  }
  {
    SCOPED_TRACE("a circle given a point stays a regular polygon through its first point");
    ObjectPtr circle(Circle(8));
    const FixedPoint first = OutlineOf(*circle)[0];
    // The place (3, 3), well inside the circle, does not show in the result: the count rises from
    // 8 to 9 and the points are spread anew at radius 10.
    EXPECT_EQ(InsertOutlineVertexAt(*circle, {F(3), F(3), 0}, 0), 0);
    ASSERT_EQ(OutlineCount(*circle), 9);
    EXPECT_EQ(ObjectView(*circle), kViewCircle);
    for (const FixedPoint& p : OutlineOf(*circle)) EXPECT_NEAR(Radius(p), 10.0, 1e-3);
    EXPECT_NEAR(Angle(OutlineOf(*circle)[0]), Angle(first), 1e-3);
  }
}

TEST(OutlineReshapeTest, RectangleCornersKeepTheSidesParallel) {
  struct Case {
    const char* name;
    FixedVector3 offset;
    std::int16_t corner;
    std::vector<FixedPoint> outline;
    std::int16_t reported;
  };
  // The dragged corner shares one coordinate with each neighbour, and these follow it. Corner 2
  // moved by (5, 3) goes to (15, 13), so point 1 takes y 13 and point 3 takes x 15.
  const std::vector<Case> cases{
      {"outwards", {F(5), F(3), 0}, 2, {{0, 0}, {0, F(13)}, {F(15), F(13)}, {F(15), 0}}, 2},
      {"the first corner", {F(-2), F(-1), 0}, 0, {{F(-2), F(-1)}, {F(-2), F(10)}, {F(10), F(10)}, {F(10), F(-1)}}, 0},
      // Past the opposite side: the points turn round and the same corner,
      // now at (-10, 10), is reported at its new place.
      {"inside out", {F(-20), 0, 0}, 2, {{F(-10), 0}, {F(-10), F(10)}, {0, F(10)}, {0, 0}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ObjectPtr rectangle(Rectangle(0, 0, 10, 10));
    const std::int16_t reported = MoveOutlineVertex(*rectangle, c.offset, c.corner);
    EXPECT_EQ(reported, c.reported);
    EXPECT_EQ(OutlineOf(*rectangle), c.outline);
    ExpectAxisAligned(OutlineOf(*rectangle));
    // The reported index must name the corner that was dragged, so its old place plus the offset
    // is looked up there. In the last case (10, 10) and (-20, 0) make (-10, 10), found at index 1.
    EXPECT_EQ(OutlineOf(*rectangle)[reported],
              PointAdd(ArrayAt<FixedPoint>(test::Rectangle(0, 0, 10, 10).Array(), c.corner),
                       {c.offset.x, c.offset.y}));
  }
}

TEST(OutlineReshapeTest, EdgeDrags) {
  {
    SCOPED_TRACE("a rectangle's edge moves only across itself");
    ObjectPtr rectangle(Rectangle(0, 0, 10, 10));
    // Edge 1 runs from (0, 10) to (10, 10): only its height follows.
    EXPECT_EQ(EditOutlineByPoint(*rectangle, {F(4), F(2), 0}, 1), 1);
    EXPECT_EQ(OutlineOf(*rectangle), (std::vector<FixedPoint>{{0, 0}, {0, F(12)}, {F(10), F(12)}, {F(10), 0}}));
  }
  {
    SCOPED_TRACE("a polygon's edge moves with both its points");
    ObjectPtr square(test::NewBox(0, 0, 0, 10, 10, 1));
    // Edge 3 closes the outline from point 3 back to point 0, so these two move by the whole
    // offset.
    EXPECT_EQ(EditOutlineByPoint(*square, {F(4), F(2), 0}, 3), 3);
    EXPECT_EQ(OutlineOf(*square), (std::vector<FixedPoint>{{F(4), F(2)}, {0, F(10)}, {F(10), F(10)}, {F(14), F(2)}}));
  }
  {
    SCOPED_TRACE("a circle's edge dragged outwards enlarges it");
    ObjectPtr circle(Circle(8));
    const FixedPoint first = OutlineOf(*circle)[3];
    const FixedPoint second = OutlineOf(*circle)[4];
    // Outwards from the middle of the edge by 5 units.
    const double a = std::atan2(FixedToDouble(first.y) + FixedToDouble(second.y),
                                FixedToDouble(first.x) + FixedToDouble(second.x));
    const FixedVector3 outwards{FixedFromDouble(5 * std::cos(a)), FixedFromDouble(5 * std::sin(a)), 0};
    EXPECT_EQ(EditOutlineByPoint(*circle, outwards, 3), 0);
    const std::vector<FixedPoint> after = OutlineOf(*circle);
    ASSERT_EQ(after.size(), 8u);
    // The middle of an edge lies 10 * cos(pi / 8), about 9.24, from the centre, as neighbouring
    // points are 45 degrees apart. The drag of 5 makes it 14.24, and that becomes the radius of
    // the points themselves.
    const double radius = 10 * std::cos(std::numbers::pi / 8) + 5;
    for (const FixedPoint& p : after) EXPECT_NEAR(Radius(p), radius, 1e-3);
    // The points are laid out again from the dragged edge: old point 3 gives the direction of new
    // point 0, in keeping with the returned 0.
    EXPECT_NEAR(Angle(after[0]), Angle(first), 1e-3);
  }
}

TEST(ObjectEditTest, MovesKeepWhatTheyShouldKeep) {
  {
    SCOPED_TRACE("shifting the origin leaves every vertex in place");
    ObjectPtr box(test::NewBox(0, 0, 0, 4, 6, 8));
    TranslateObject(*box, {F(3), F(4), F(5)});
    const std::vector<FixedVector3> before = WorldVerticesOf(*box);
    EXPECT_EQ(ShiftObjectOrigin(*box, {F(1), F(-2), F(0.5)}), 0);
    // The origin goes to (3 + 1, 4 - 2, 5 + 0.5), so the object's own coordinates must take up the
    // opposite shift for the vertices to stay exactly equal.
    EXPECT_EQ(WorldVerticesOf(*box), before);
    EXPECT_EQ(box->worldPlacement->translation, (FixedVector3{F(4), F(2), F(5.5)}));
  }
  {
    SCOPED_TRACE("both extents at one height make a flat prism; the points get the old ends");
    ObjectPtr box(test::NewBox(0, 0, 0, 4, 4, 10));
    TranslateObject(*box, {F(1), F(1), F(1)});
    FixedVector3 a{F(1), F(1), F(5)};
    FixedVector3 b{F(3), F(3), F(5)};
    // Both points are input and output. Their height 5 less the translation 1 gives extent 4; in
    // return they receive the old ends 0 and 10 at the object's origin, in model coordinates:
    // heights 1 and 11.
    EXPECT_EQ(SetExtentsFromPoints(*box, a, b), 0);
    EXPECT_EQ(box->extent0, F(4));
    EXPECT_EQ(box->extent1, F(4));
    EXPECT_EQ(a, (FixedVector3{F(1), F(1), F(1)}));
    EXPECT_EQ(b, (FixedVector3{F(1), F(1), F(11)}));
  }
  {
    SCOPED_TRACE("each end follows its own offset");
    ObjectPtr box(test::NewBox(0, 0, 0, 4, 4, 10));
    // The x and y of each offset go to that end's cap, and z is added to its extent: 0 - 2 = -2
    // and 10 + 1 = 11.
    EXPECT_EQ(MovePrismEnds(*box, {F(1), 0, F(-2)}, {0, F(3), F(1)}), 0);
    EXPECT_EQ(box->cap0Offset, (FixedPoint{F(1), 0}));
    EXPECT_EQ(box->cap1Offset, (FixedPoint{0, F(3)}));
    EXPECT_EQ(box->extent0, F(-2));
    EXPECT_EQ(box->extent1, F(11));
  }
  {
    SCOPED_TRACE("a move in a turned container goes where the model says");
    ObjectPtr room(test::NewBox(-50, -50, 0, 50, 50, 20));
    // With the room turned a quarter about z, an offset taken in the room's own axes would move
    // the table along the model's y instead of x.
    SetObjectRotation(*room, {0, 0, FixedHalfPi});
    ModelObject* table = test::NewBox(0, 0, 0, 2, 2, 1);
    ASSERT_EQ(InsertIntoContainer(*room, *table), 0);
    const ShortBox before = table->worldBounds;
    EXPECT_EQ(MoveObjectInContainer(*table, {F(10), 0, 0}), 0);
    EXPECT_NEAR(table->worldBounds.min.x, before.min.x + 10, 1);
    EXPECT_NEAR(table->worldBounds.min.y, before.min.y, 1);
  }
}

TEST(ObjectEditTest, FacesAndPlanes) {
  ObjectPtr box(test::NewBox(0, 0, 0, 10, 10, 10));
  const std::int32_t top = CapFaceIndex(*box, 1);
  EXPECT_EQ(ProjectPointOntoFace(*box, {F(3), F(4), F(25)}, top), (FixedVector3{F(3), F(4), F(10)}));
  EXPECT_EQ(ProjectPointOntoFace(*box, {F(3), F(4), F(25)}, 99), (FixedVector3{F(3), F(4), F(25)}));
  EXPECT_EQ(FaceNormalOrDefault(*box, top), (FixedVector3{0, 0, F(256)}));
  EXPECT_EQ(FaceNormalOrDefault(*box, 99), ZeroVector3);
  // A plane without a normal leaves the point where it is.
  EXPECT_EQ(PointPlaneFoot({F(1), F(2), F(3)}, 0, 0, 0, F(5)), ZeroVector3);
  EXPECT_EQ(PointPlaneFoot({F(1), F(2), F(3)}, 0, F(2), 0, F(-4)), (FixedVector3{0, 0, 0}));
  // The result is the step from the point to the plane, not the foot itself. In the plane 2y - 4 =
  // 0, y = 5 gives 6; divided by 2 that is 3, so the step is -3 and ends at y = 2.
  EXPECT_EQ(PointPlaneFoot({F(1), F(5), F(3)}, 0, F(2), 0, F(-4)), (FixedVector3{0, F(-3), 0}));

  // A face whose vertices all lie on one spot has no plane: the point stays.
  RenderItem* item = ObjectFace(*box, top);
  ASSERT_NE(item, nullptr);
  const std::int16_t same = ArrayAt<std::int16_t>(*item->indices, 0);
  // This rewrites the box's own face data, so it has to come after the other checks of the top
  // face.
  for (std::int32_t i = 0; i < item->indices->ArrayCount(); ++i) ArrayAt<std::int16_t>(*item->indices, i) = same;
  EXPECT_EQ(ProjectPointOntoFace(*box, {F(3), F(4), F(25)}, top), (FixedVector3{F(3), F(4), F(25)}));
}

TEST(ObjectEditTest, ATraceOutlineFitsAroundItsFeatures) {
  ObjectPtr trace(test::NewBox(0, 0, 0, 10, 10, 1));
  Surface* top = ObjectSurface(*trace, CapFaceIndex(*trace, 1));
  ASSERT_NE(top, nullptr);
  for (const auto& [size, x, y] : {std::tuple{2.0, 3.0, 4.0}, std::tuple{1.0, 7.0, 1.0}}) {
    SurfaceFeature* feature = NewInitializedFeature();
    ASSERT_EQ(MakePolygonFeature(*feature, test::Rectangle(0, 0, size, size).Array(), F(x), F(y)), 0);
    top->AddFeature(*feature, kInsideSide);
  }
  // The features cover x 3 to 8 and y 1 to 6, a box of 5 by 5. Fitting moves them by (-3, -1) to
  // the origin and shrinks the 10 by 10 outline to that box.
  EXPECT_EQ(FitOutlineToFeatures(*trace), 0);
  // The features start at the surface's origin; the outline is their box.
  FixedPoint min{F(32767), F(32767)};
  FixedPoint max{F(-32767), F(-32767)};
  for (std::int32_t i = 0; i < ArrayCountOf(top->features[SideIndex(kInsideSide)]); ++i)
    FeatureBounds2D(*PointerAt<SurfaceFeature>(top->features[SideIndex(kInsideSide)], i), min, max);
  EXPECT_EQ(min, (FixedPoint{0, 0}));
  EXPECT_EQ(max, (FixedPoint{F(5), F(5)}));
  const std::vector<FixedPoint> outline = OutlineOf(*trace);
  ASSERT_EQ(outline.size(), 4u);
  EXPECT_EQ(outline[0], (FixedPoint{0, 0}));
  EXPECT_EQ(std::abs(outline[2].x), F(5));
  EXPECT_EQ(std::abs(outline[2].y), F(5));
  ExpectAxisAligned(outline);
}

TEST(ObjectEditTest, StateTests) {
  // The same box with its heights swapped, from 5 to 2 and from 2 to 5. Tests 1 and 2 give
  // opposite answers for the two, so building a box must not sort its ends.
  ObjectPtr low(test::NewBox(0, 0, 5, 1, 1, 2));
  ObjectPtr high(test::NewBox(0, 0, 2, 1, 1, 5));
  struct Case {
    const ModelObject* object;
    std::int16_t test;
    std::int16_t answer;
  };
  for (const Case& c : {Case{low.get(), 1, 0}, Case{high.get(), 1, 1}, Case{low.get(), 2, 1}, Case{high.get(), 2, 0},
                        Case{low.get(), 3, 1}, Case{high.get(), 4, 1}, Case{low.get(), 9, 1}})
    EXPECT_EQ(ObjectStateTest(*c.object, c.test), c.answer) << "test " << c.test;
}

}  // namespace
}  // namespace qc
