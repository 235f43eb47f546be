/*
 * Exercises polygon features by themselves, on a surface and in the drawing walk. The outline
 * tests edit points of free features held by FeaturePtr. The surface tests hand a feature over
 * with AddFeature and read what it derives from its place: vertices, partner faces and coverage,
 * lit colours and the bounds of the box. Setters such as SetFeatureColor are expected to refresh
 * derived values on their own. The paint tests call FeatureWalkColors on free features, with an
 * optional tint that carries translucency from one call to the next.
 */
#include "model/surfaces/surface_feature.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "model/surfaces/feature_walk_paint.h"
#include "model/lights/light_list.h"
#include "model/objects/object_faces.h"
#include "model/objects/object_rebuild.h"
#include "model/lights/shading.h"
#include "model/surfaces/surface.h"
#include "model/surfaces/surface_features.h"
#include "../model_builders.h"

namespace qc {
namespace {

using test::F;

using test::ObjectPtr;

// Features are freed through CleanupFeature, not delete. A FeaturePtr must be released before a
// surface takes the feature over, or it would be freed twice.
struct FeatureFreer {
  void operator()(SurfaceFeature* f) const { f->CleanupFeature(); }
};
using FeaturePtr = std::unique_ptr<SurfaceFeature, FeatureFreer>;

// A polygon feature on no surface, from points in whole units.
FeaturePtr Polygon(std::initializer_list<FixedPoint> points, double x = 0, double y = 0) {
  FeaturePtr feature(NewInitializedFeature());
  test::Outline outline(points);
  EXPECT_EQ(MakePolygonFeature(*feature, outline.Array(), F(x), F(y)), 0);
  return feature;
}

// The points go up the left side first, which is clockwise, so the stored outline keeps their
// order.
FeaturePtr Square(double x0, double y0, double size) {
  return Polygon({{F(x0), F(y0)}, {F(x0), F(y0 + size)}, {F(x0 + size), F(y0 + size)}, {F(x0 + size), F(y0)}});
}

// Copies the outline, so a test can hold the points from before an edit and compare them
// afterwards.
std::vector<FixedPoint> Points(const SurfaceFeature& feature) {
  std::vector<FixedPoint> points;
  for (std::int32_t i = 0; i < FeaturePointCount(feature); ++i)
    points.push_back(*static_cast<const FixedPoint*>(feature.outline->ArrayElementAddress(i)));
  return points;
}

TEST(FeatureOutline, PointEditsKeepAtLeastATriangle) {
  FeaturePtr triangle = Polygon({{0, 0}, {0, F(1)}, {F(1), 0}});
  // Three points are the minimum, so both ways of removing one leave the triangle as it was.
  DeleteFeatureVertex(*triangle, 0);
  EXPECT_EQ(FeaturePointCount(*triangle), 3);
  RemoveLastFeaturePoints(*triangle, 1);
  EXPECT_EQ(FeaturePointCount(*triangle), 3);

  FeaturePtr square = Square(0, 0, 2);
  // Vertices count from 0, so 4 is one past the end of a square and the call is ignored.
  DeleteFeatureVertex(*square, 4);
  EXPECT_EQ(FeaturePointCount(*square), 4);
  DeleteFeatureVertex(*square, 1);
  EXPECT_EQ(FeaturePointCount(*square), 3);
  // Appended points repeat the last one: 3 points grow to 5, with points 3 and 4 lying on point 2.
  AppendFeaturePoints(*square, 2);
  EXPECT_EQ(FeaturePointCount(*square), 5);
  EXPECT_TRUE(Points(*square)[4].x == Points(*square)[2].x && Points(*square)[4].y == Points(*square)[2].y);
  RemoveLastFeaturePoints(*square, 2);
  EXPECT_EQ(FeaturePointCount(*square), 3);
}

TEST(FeatureOutline, MovingTheLastEdgeMovesTheFirstPointToo) {
  FeaturePtr square = Square(0, 0, 2);
  const std::vector<FixedPoint> before = Points(*square);
  // Edge 3 runs from point 3 back to point 0, so both shift: (2, 0) becomes (3, 0) and (0, 0)
  // becomes (1, 0).
  MoveFeatureEdge(*square, 3, F(1), 0);
  const std::vector<FixedPoint> after = Points(*square);
  for (int i = 0; i < 4; ++i) {
    const Fixed expected = (i == 0 || i == 3) ? before[i].x + F(1) : before[i].x;
    EXPECT_EQ(after[i].x, expected) << "point " << i;
    EXPECT_EQ(after[i].y, before[i].y) << "point " << i;
  }
  MoveFeatureVertex(*square, 4, F(1), F(1));
  EXPECT_EQ(Points(*square)[3].x, after[3].x);
}

TEST(FeatureOutline, StoredOutlinesAreClockwise) {
  // Given counter-clockwise, the outline is turned round.
  FeaturePtr feature = Polygon({{0, 0}, {F(2), 0}, {F(2), F(2)}, {0, F(2)}});
  const std::vector<FixedPoint> points = Points(*feature);
  // The turned list starts with the last point given: (0, 2), (2, 2), (2, 0), (0, 0).
  EXPECT_EQ(points[0].x, 0);
  EXPECT_EQ(points[0].y, F(2));
  EXPECT_EQ(points[3].x, 0);
  EXPECT_EQ(points[3].y, 0);
  EXPECT_TRUE(IsValidFeature(*feature));
  EXPECT_FALSE(FeatureHasScale(*feature));
  SetFeatureScale(*feature, {F(2), F(1)});
  EXPECT_TRUE(FeatureHasScale(*feature));
}

TEST(FeatureOnSurface, VerticesFollowThePlacementAndMirroringKeepsTheWinding) {
  ObjectPtr box(test::NewBox(0, 0, 0, 10, 10, 10));
  Surface* top = ObjectSurface(*box, 0);
  ASSERT_NE(top, nullptr);
  FeaturePtr owned = Square(1, 1, 2);
  SurfaceFeature* feature = owned.release();
  top->AddFeature(*feature, kInsideSide);
  ASSERT_EQ(feature->surface, top);
  ASSERT_EQ(feature->objectVertices->ArrayCount(), 4);
  ASSERT_EQ(feature->worldVertices->ArrayCount(), 4);
  // On the top cap at z = 10, every vertex lies in the cap's plane and inside it.
  for (std::int32_t i = 0; i < 4; ++i) {
    const FixedVector3 v = *static_cast<const FixedVector3*>(feature->objectVertices->ArrayElementAddress(i));
    EXPECT_NEAR(FixedToDouble(v.z), 10.0, 1e-3);
    // The outline spans 1 to 3; limits of 0.5 and 9.5 hold whichever way the face's axes run, and
    // leave room for rounding.
    EXPECT_GT(FixedToDouble(v.x), 0.5);
    EXPECT_LT(FixedToDouble(v.x), 9.5);
  }
  const FixedVector3 firstBefore = *static_cast<const FixedVector3*>(feature->objectVertices->ArrayElementAddress(0));
  const FixedVector3 lastBefore = *static_cast<const FixedVector3*>(feature->objectVertices->ArrayElementAddress(3));
  // Mirrored in x about its own origin: the vertex order turns round.
  SetFeatureScale(*feature, {F(-1), F(1)});
  // The flip takes x from 1 .. 3 to -1 .. -3, which by itself would make a clockwise outline
  // counter-clockwise. Reversing the order restores the winding, so vertex 0 now comes from the
  // old last point.
  const FixedVector3 first = *static_cast<const FixedVector3*>(feature->objectVertices->ArrayElementAddress(0));
  EXPECT_NE(first.x, firstBefore.x);
  EXPECT_TRUE(first.y == lastBefore.y || first.y == firstBefore.y);
  EXPECT_EQ(CountSurfaceFeatures(*top), 1);
  EXPECT_EQ(top->flags & kFeatureListSide0, kFeatureListSide0);
  // Removing the last feature also drops the side's list and its flag. The feature then has no
  // owner, so the test has to free it itself.
  RemoveSurfaceFeature(*top, *feature, kInsideSide);
  EXPECT_EQ(feature->surface, nullptr);
  EXPECT_EQ(top->features[SideIndex(kInsideSide)], nullptr);
  EXPECT_EQ(top->flags & kFeatureListSide0, 0);
  feature->CleanupFeature();
}

TEST(FeatureOnSurface, NewFeaturesAreRefusedAndReorderingIsClamped) {
  ObjectPtr box(test::NewBox(0, 0, 0, 10, 10, 10));
  Surface* side = ObjectSurface(*box, 1);
  // An initialized feature has no outline yet. AddFeature leaves the side without even an empty
  // list, and the feature stays with its FeaturePtr.
  FeaturePtr fresh(NewInitializedFeature());
  side->AddFeature(*fresh, kOpeningSide);
  EXPECT_EQ(side->features[SideIndex(kOpeningSide)], nullptr);
  SurfaceFeature* a = Square(1, 1, 1).release();
  SurfaceFeature* b = Square(3, 1, 1).release();
  SurfaceFeature* c = Square(5, 1, 1).release();
  for (SurfaceFeature* f : {a, b, c}) side->AddFeature(*f, kOutsideSide);
  // The shift is relative and stops at the ends: a moved by 32000 gives b, c, a; by -32000 again
  // a, b, c; then c moved by -1 gives a, c, b.
  ReorderSurfaceFeature(*side, *a, 32000, kOutsideSide);
  EXPECT_EQ(SurfaceFeatureAt(*side, kOutsideSide, 2), a);
  ReorderSurfaceFeature(*side, *a, -32000, kOutsideSide);
  EXPECT_EQ(SurfaceFeatureAt(*side, kOutsideSide, 0), a);
  ReorderSurfaceFeature(*side, *c, -1, kOutsideSide);
  EXPECT_EQ(SurfaceFeatureAt(*side, kOutsideSide, 1), c);
  EXPECT_EQ(SurfaceFeatureAt(*side, kOutsideSide, 2), b);
  // The box frees the features with its surfaces.
}

TEST(FeatureCoverage, PartnerFacesCoverTranslucentFeaturesOnly) {
  // Two boxes side by side: the face x = 10 of the first lies on the face
  // x = 10 of the second.
  ObjectPtr root(test::NewRoot());
  ModelObject* left = test::NewBox(0, 0, 0, 10, 10, 10);
  ModelObject* right = test::NewBox(10, 0, 0, 20, 10, 10);
  EXPECT_EQ(InsertIntoContainer(*root, *left), 0);
  EXPECT_EQ(InsertIntoContainer(*root, *right), 0);
  LinkObjectFaces(*left, 4, *right, 2);
  Surface* face = ExistingObjectSurface(*left, 4);
  ASSERT_NE(face, nullptr);
  ASSERT_NE(face->stacks[0], nullptr);
  SurfaceFeature* pane = Square(2, 2, 3).release();
  face->AddFeature(*pane, kOpeningSide);
  // At this opacity the pane gets a partner list. Coverage 0 means that the partners hide it
  // completely, 1 that it shows whole.
  SetFeatureColor(*pane, {0x8000, 0x8000, 0x8000}, 0x8000);
  // The partner face covers the whole pane.
  ASSERT_NE(pane->partners[0], nullptr);
  EXPECT_EQ(pane->partners[0]->ArrayCount(), 1);
  EXPECT_EQ(pane->coverage[0], 0);
  SetFeatureColor(*pane, {0x8000, 0x8000, 0x8000}, 0xFFFF);
  UpdateFeatureCoverage(*pane);
  EXPECT_EQ(pane->partners[0], nullptr);
  EXPECT_EQ(pane->partners[1], nullptr);
  EXPECT_EQ(pane->coverage[0], 1);
  EXPECT_EQ(pane->coverage[1], 1);
  // SetFeatureColor alone brings the partner list back once the opacity drops again.
  SetFeatureColor(*pane, {0x8000, 0x8000, 0x8000}, 0x8000);
  ASSERT_NE(pane->partners[0], nullptr);
  EXPECT_EQ(pane->partners[0]->ArrayCount(), 1);
  EXPECT_EQ(pane->coverage[0], 0);
  // Moved off the partner face, the pane shows again.
  MoveFeature(*pane, 0, F(20));
  // The pane spans 2 to 5 on a face 10 units wide, so 20 in y carries it wholly clear of the
  // partner.
  EXPECT_EQ(pane->coverage[0], 1);
}

// The feature's colour is full red, so a lit red of 0 comes from the missing light. Green and blue
// are 0 anyway and would prove nothing.
TEST(FeatureShading, LitColoursComeFromTheLightsOfBothSides) {
  ObjectPtr box(test::NewBox(0, 0, 0, 10, 10, 10));
  Surface* top = ObjectSurface(*box, 0);
  SurfaceFeature* feature = Square(1, 1, 2).release();
  top->AddFeature(*feature, kInsideSide);
  SetFeatureColor(*feature, {0xFFFF, 0, 0}, 0xFFFF);
  // Without any lights both sides are black and at the darkest level.
  EXPECT_EQ(feature->litColorA.red, 0);
  EXPECT_EQ(feature->litColorB.red, 0);
  EXPECT_EQ(feature->shadeLevelA, kDarkestShadeLevel);
  EXPECT_EQ(feature->shadeLevelB, kDarkestShadeLevel);
}

TEST(FeatureOnSurface, FeaturesWidenTheBoundsAndFollowTheLights) {
  ObjectPtr box(test::NewBox(0, 0, 0, 10, 10, 10));
  Surface* top = ObjectSurface(*box, 0);
  // Placed half off the cap.
  SurfaceFeature* feature = Square(5, 5, 10).release();
  top->AddFeature(*feature, kInsideSide);
  SetFeatureColor(*feature, {0xFFFF, 0xFFFF, 0xFFFF}, 0xFFFF);
  // The square reaches from 5 to 15 on a cap that ends at 10. Taking the larger of x and y avoids
  // assuming how the face's axes lie, and 14 leaves a unit for rounding.
  EXPECT_GE(std::max(box->localBounds.max.x, box->localBounds.max.y), 14);
  EXPECT_GE(std::max(box->worldBounds.max.x, box->worldBounds.max.y), 14);
  EXPECT_EQ(feature->litColorA.red, 0);
  // Lights given to the object reach the feature with the face colours.
  auto* lights = new LightList();
  lights->AppendLight(std::make_unique<Light>());
  SetObjectLights(*box, lights);
  RefreshFaceColors(*box);
  // The light may strike either side of the cap, so one lit side is enough: the sum must exceed 0
  // and the smaller level must lie below the darkest.
  EXPECT_GT(feature->litColorA.red + feature->litColorB.red, 0);
  EXPECT_LT(std::min(feature->shadeLevelA, feature->shadeLevelB), kDarkestShadeLevel);
}

struct PaintCase {
  const char* what;
  std::uint16_t opacity;
  FeatureRenderOptions options;
  FeatureDrawing drawing;
  bool seeThrough;
};

TEST(FeatureWalkPaint, WhatIsDrawnFollowsTheOpacityAndTheOptions) {
  const FeatureRenderOptions plain{true, true, false, false, false, false};
  FeatureRenderOptions noFrame = plain;
  noFrame.frame = false;
  FeatureRenderOptions white = plain;
  white.white = true;
  FeatureRenderOptions blended = plain;
  blended.blendedTranslucency = true;
  FeatureRenderOptions noFill = plain;
  noFill.fill = false;
  // Opacity falls into three bands: 0xF000 already counts as opaque, 0x1000 still as translucent
  // and 0x0FFF as clear. seeThrough follows the band alone, while the options affect the drawing.
  const PaintCase cases[] = {
      {"opaque", 0xF000, plain, FeatureDrawing::kFillAndFrame, false},
      {"translucent", 0x8000, plain, FeatureDrawing::kScreenDoorAndFrame, true},
      {"translucent in white", 0x8000, white, FeatureDrawing::kFrameOnly, true},
      {"translucent, blended", 0x8000, blended, FeatureDrawing::kFrameOnly, true},
      {"translucent without fill", 0x8000, noFill, FeatureDrawing::kFillAndFrame, true},
      {"clear", 0x0FFF, plain, FeatureDrawing::kFrameOnly, true},
      {"clear without frame", 0x0FFF, noFrame, FeatureDrawing::kNothing, true},
      {"translucent at the lower bound", 0x1000, plain, FeatureDrawing::kScreenDoorAndFrame, true},
  };
  for (const PaintCase& c : cases) {
    FeaturePtr feature = Square(0, 0, 1);
    feature->color = {0x8000, 0x4000, 0x2000};
    feature->opacity = c.opacity;
    const FeatureWalkPaint paint = FeatureWalkColors(*feature, c.options, true, nullptr);
    EXPECT_EQ(paint.drawing, c.drawing) << c.what;
    EXPECT_EQ(paint.seeThrough, c.seeThrough) << c.what;
  }
}

TEST(FeatureWalkPaint, ColoursFrameAndBlending) {
  FeaturePtr feature = Square(0, 0, 1);
  feature->color = {0x8000, 0x4000, 0x0000};
  feature->litColorA = {0x1000, 0x1000, 0x1000};
  feature->litColorB = {0x2000, 0x2000, 0x2000};
  feature->opacity = 0x8000;
  FeatureRenderOptions options{true, true, false, false, false, false};
  FeatureWalkPaint paint = FeatureWalkColors(*feature, options, true, nullptr);
  EXPECT_EQ(paint.frame.red, 0x6000);  // three quarters of the fill
  EXPECT_EQ(paint.frame.green, 0x3000);
  options.shaded = true;
  // Shaded fills take a lit colour: true as the third argument picks litColorA, false litColorB.
  EXPECT_EQ(FeatureWalkColors(*feature, options, true, nullptr).fill.red, 0x1000);
  EXPECT_EQ(FeatureWalkColors(*feature, options, false, nullptr).fill.red, 0x2000);
  options.shaded = false;
  options.blackFrames = true;
  EXPECT_EQ(FeatureWalkColors(*feature, options, true, nullptr).frame.red, 0);
  options.white = true;
  paint = FeatureWalkColors(*feature, options, true, nullptr);
  // White replaces the fill, while the frame remains black because blackFrames is still set.
  EXPECT_EQ(paint.fill.green, 0xFFFF);
  EXPECT_EQ(paint.frame.green, 0);

  options = {true, true, false, false, false, true};
  // Nothing translucent in front yet: the tint becomes the feature's colour
  // times its opacity.
  TranslucencyTint tint{{0, 0, 0}, 0};
  // The call both reads and updates the tint, so features have to be passed from front to back.
  FeatureWalkColors(*feature, options, true, &tint);
  EXPECT_EQ(tint.color.red, 0x4000);
  // An empty tint is a case of its own: the rounded product used below would give (0x8000 x 0xFFFF
  // + 0x7FFF) >> 16 = 0x7FFF.
  EXPECT_EQ(tint.opacity, 0x8000);
  // A half-opaque tint in front: k = (0x8000 x 0x7FFF + 0x7FFF) >> 16 = 0x3FFF.
  paint = FeatureWalkColors(*feature, options, true, &tint);
  // The feature behind adds only what the tint lets through: 0x8000 + 0x3FFF = 0xBFFF for the
  // opacity, and 0x8000 x 0x3FFF >> 16 = 0x1FFF for red.
  EXPECT_EQ(tint.opacity, 0xBFFF);
  EXPECT_EQ(tint.color.red, 0x4000 + 0x1FFF);
  EXPECT_EQ(paint.fill.red, 0x4000 + 0x1FFF);
  EXPECT_EQ(paint.opacity, 0xBFFF);
  // A tint that is opaque already: the feature counts as opaque in its colour.
  tint = {{0x1111, 0x2222, 0x3333}, 0xF000};
  paint = FeatureWalkColors(*feature, options, true, &tint);
  EXPECT_EQ(paint.opacity, 0xFFFF);
  // The feature's own blue is 0, so 0x3333 can only come from the tint.
  EXPECT_EQ(paint.fill.blue, 0x3333);
  EXPECT_EQ(paint.drawing, FeatureDrawing::kFillAndFrame);
  // Saturation of the blended colours.
  feature->color = {0xFFFF, 0xFFFF, 0xFFFF};
  feature->opacity = 0xEFFF;
  tint = {{0xF000, 0xF000, 0xF000}, 0x1000};
  FeatureWalkColors(*feature, options, true, &tint);
  // Here k = (0xEFFF x 0xEFFF + 0x7FFF) >> 16 = 0xE0FE, which adds 0xE0FD to 0xF000. Without the
  // limit the sum 0x1D0FD would wrap to 0xD0FD in 16 bits.
  EXPECT_EQ(tint.color.red, 0xFFFF);
}

}  // namespace
}  // namespace qc
