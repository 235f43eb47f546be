// The surface editor's edits of features by their sub-kind, and the side
// lists' queries and moves.
#include "model/edits/editable_feature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "geometry/trigonometry.h"
#include "model/surfaces/surface_features.h"
#include "../editable_feature_fixture.h"

namespace qc {
namespace {

using test::F;

class FeatureEdits : public test::FeatureModel {};

double Radius(const FixedPoint& p) { return std::hypot(FixedToDouble(p.x), FixedToDouble(p.y)); }

TEST_F(FeatureEdits, DragsKeepRectanglesAndMoveFreePolygonsPointByPoint) {
  const struct {
    const char* what;
    std::int16_t subkind;
    bool edge;
    std::int16_t index;
    std::pair<double, double> offset;
    std::vector<FixedPoint> points;
    std::int16_t result;
  } cases[] = {
      {"corner 1 of a rectangle takes corner 2 along y and corner 0 along x", kFeatureRectangle, false, 1, {3, 2},
       Units({{3, 0}, {3, 12}, {20, 12}, {20, 0}}), 1},
      {"corner 0 takes corner 3 along y and corner 1 along x", kFeatureRectangle, false, 0, {3, 2},
       Units({{3, 2}, {3, 10}, {20, 10}, {20, 2}}), 0},
      {"edge 0 of a rectangle moves across itself only", kFeatureRectangle, true, 0, {3, 2},
       Units({{3, 0}, {3, 10}, {20, 10}, {20, 0}}), 0},
      {"edge 1 of a rectangle moves across itself only", kFeatureRectangle, true, 1, {3, 2},
       Units({{0, 0}, {0, 12}, {20, 12}, {20, 0}}), 1},
      {"a corner dragged past its neighbours turns the outline over: reversed, the index mirrored",
       kFeatureRectangle, false, 2, {-30, 0}, Units({{-10, 0}, {-10, 10}, {0, 10}, {0, 0}}), 1},
      {"an edge dragged past the other side keeps naming the dragged edge", kFeatureRectangle, true, 3, {-4, 15},
       Units({{20, 15}, {20, 10}, {0, 10}, {0, 15}}), 3},
      {"a free polygon's vertex moves alone", kFeatureFreePolygon, false, 1, {3, 2},
       Units({{0, 0}, {3, 12}, {20, 10}, {20, 0}}), 1},
      {"a free polygon's edge moves both ends", kFeatureFreePolygon, true, 3, {3, 2},
       Units({{3, 2}, {0, 10}, {20, 10}, {23, 2}}), 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The placement's translation must not leak into the offsets.
    EditableFeature* feature = Feature(c.subkind, test::Rectangle(0, 0, 20, 10), 5, 5);
    const FixedPoint offset{F(c.offset.first), F(c.offset.second)};
    const std::int16_t result =
        c.edge ? DragFeatureEdge(*feature, offset, c.index) : DragFeatureVertex(*feature, offset, c.index);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(Points(*feature), c.points);
    EXPECT_EQ(GetFeatureSubkind(*feature), c.subkind);
  }
}

TEST_F(FeatureEdits, OffsetsAndPointsAreTakenIntoATurnedFeaturesFrame) {
  // Turned a quarter turn: its x runs along the face's y.
  EditableFeature* feature = Feature(kFeatureFreePolygon, test::Rectangle(0, 0, 20, 10), 5, 5, kOpeningSide,
                                     FixedFromDouble(std::acos(-1.0) / 2));
  const std::vector<FixedPoint> before = Points(*feature);
  EXPECT_EQ(DragFeatureVertex(*feature, {0, F(3)}, 2), 2);
  const FixedPoint moved = ArrayAt<FixedPoint>(*feature->outline, 2);
  EXPECT_NEAR(FixedToDouble(moved.x), 23, 0.01);
  EXPECT_NEAR(FixedToDouble(moved.y), 10, 0.01);
  // A move goes by the face's offset whatever the turn.
  EXPECT_EQ(MoveEditableFeature(*feature, {F(3), F(1)}), 0);
  EXPECT_EQ(GetTransformTranslation2D(*feature->placement), (FixedPoint{F(8), F(6)}));
  // A deleted vertex comes back in the face's plane, where an insertion takes it.
  FixedPoint removed{};
  EXPECT_EQ(DeleteEditableFeatureVertex(*feature, removed, 2), 2);
  EXPECT_EQ(InsertEditableFeatureVertex(*feature, removed, 1), 1);
  const FixedPoint back = ArrayAt<FixedPoint>(*feature->outline, 2);
  EXPECT_NEAR(FixedToDouble(back.x), 23, 0.01);
  EXPECT_NEAR(FixedToDouble(back.y), 10, 0.01);
  EXPECT_EQ(FeaturePointCount(*feature), static_cast<std::int32_t>(before.size()));
}

TEST_F(FeatureEdits, InsertingAndDeletingVerticesFollowTheSubkind) {
  // A rectangle with a fifth corner is a free polygon.
  EditableFeature* rect = Rect(20, 10);
  EXPECT_EQ(InsertEditableFeatureVertex(*rect, {F(10), F(12)}, 1), 1);
  EXPECT_EQ(GetFeatureSubkind(*rect), kFeatureFreePolygon);
  EXPECT_EQ(Points(*rect), Units({{0, 0}, {0, 10}, {10, 12}, {20, 10}, {20, 0}}));

  // Deleting a circle's vertex keeps a circle, one point fewer, rebuilt from
  // vertex 0; the point given back is vertex 0 in the face's plane.
  EditableFeature* circle = Feature(kFeatureCircle, test::Outline{{F(10), 0}, {0, 0}, {0, 0}}, 4, 4);
  ArcToPoints(*circle->outline, 0, 0, F(10), 0, 8);
  const FixedPoint first = ArrayAt<FixedPoint>(*circle->outline, 0);
  FixedPoint removed{};
  EXPECT_EQ(DeleteEditableFeatureVertex(*circle, removed, 3), 0);
  EXPECT_EQ(GetFeatureSubkind(*circle), kFeatureCircle);
  ASSERT_EQ(FeaturePointCount(*circle), 7);
  EXPECT_EQ(ArrayAt<FixedPoint>(*circle->outline, 0), first);
  for (const FixedPoint& p : Points(*circle)) EXPECT_NEAR(Radius(p), 10, 0.01);
  EXPECT_EQ(removed, (FixedPoint{F(14), F(4)}));
  // Inserting it back before vertex 0 gives the circle of eight again.
  EXPECT_EQ(InsertEditableFeatureVertex(*circle, removed, -1), -1);
  ASSERT_EQ(FeaturePointCount(*circle), 8);
  EXPECT_EQ(ArrayAt<FixedPoint>(*circle->outline, 0), first);

  // A triangle keeps its three vertices; a sub-kind without edits changes nothing.
  EditableFeature* triangle = Feature(kFeatureFreePolygon, test::Outline{{0, 0}, {0, F(5)}, {F(5), 0}});
  EXPECT_EQ(DeleteEditableFeatureVertex(*triangle, removed, 0), -1);
  EXPECT_EQ(FeaturePointCount(*triangle), 3);
  EditableFeature* picture = Feature(15, test::Rectangle(0, 0, 4, 4));
  EXPECT_EQ(InsertEditableFeatureVertex(*picture, {F(2), F(6)}, 0), -1);
  EXPECT_EQ(DeleteEditableFeatureVertex(*picture, removed, 0), -1);
  EXPECT_EQ(FeaturePointCount(*picture), 4);
}

TEST_F(FeatureEdits, ACirclesEdgeDragGivesItTheRadiusOfTheMovedMidpoint) {
  EditableFeature* circle = Feature(kFeatureCircle, test::Outline{{F(10), 0}, {0, 0}, {0, 0}});
  ArcToPoints(*circle->outline, 0, 0, 0, F(10), 4);  // (0, 10), (10, 0), (0, -10), (-10, 0)
  EXPECT_EQ(DragFeatureEdge(*circle, {F(5), F(5)}, 0), 0);
  ASSERT_EQ(FeaturePointCount(*circle), 4);
  // The midpoint (5, 5) moved to (10, 10): radius 14.14 in the direction of vertex 0.
  const FixedPoint first = ArrayAt<FixedPoint>(*circle->outline, 0);
  EXPECT_NEAR(FixedToDouble(first.x), 0, 0.01);
  EXPECT_NEAR(FixedToDouble(first.y), std::sqrt(200.0), 0.01);
  for (const FixedPoint& p : Points(*circle)) EXPECT_NEAR(Radius(p), std::sqrt(200.0), 0.01);
}

TEST_F(FeatureEdits, EditsRefreshTheFeaturesOutlines) {
  EditableFeature* feature = Rect(20, 10);
  services.refreshes.clear();
  DragFeatureVertex(*feature, {F(1), F(1)}, 1);
  EXPECT_GE(services.refreshes[feature], 1);
}

TEST_F(FeatureEdits, SideListsAnswerWhereAFeatureIs) {
  EditableFeature* a = Rect(2, 2);
  EditableFeature* b = Rect(2, 2);
  EditableFeature* inside = Rect(2, 2, 0, 0, kInsideSide);
  EditableFeature* loose = Rect(2, 2, 0, 0, std::nullopt);
  EXPECT_EQ(FeatureSideIndex(*surface, *a), kOpeningSide);
  EXPECT_EQ(FeatureIndexInSide(*surface, *b), 1);
  EXPECT_EQ(FeatureSideIndex(*surface, *inside), kInsideSide);
  EXPECT_EQ(FeatureSideIndex(*surface, *loose), std::nullopt);
  EXPECT_EQ(FeatureIndexInSide(*surface, *loose), -1);
  // A feature in no list neither moves nor reorders.
  EXPECT_EQ(MoveFeatureToSide(*surface, *loose, kOutsideSide), -1);
  EXPECT_EQ(ReorderSurfaceFeature(*surface, *loose, 1), -1);
  EXPECT_EQ(SurfaceFeatureCount(*surface, kOutsideSide), 0);
  // Nor does one sent to a side that is none.
  EXPECT_EQ(MoveFeatureToSide(*surface, *a, static_cast<FaceSide>(3)), -1);
  EXPECT_EQ(FeatureIndexInSide(*surface, *a), 0);

  EXPECT_EQ(MoveFeatureToSide(*surface, *a, kInsideSide), 0);
  EXPECT_EQ(SurfaceFeatureAt(*surface, kInsideSide, 1), a);
  EXPECT_EQ(MoveFeatureToSide(*surface, *a, kOpeningSide, 0), 0);
  EXPECT_EQ(SurfaceFeatureAt(*surface, kOpeningSide, 0), a);
  EXPECT_EQ(ReorderSurfaceFeature(*surface, *a, 32000), 0);
  EXPECT_EQ(SurfaceFeatureAt(*surface, kOpeningSide, 1), a);
  EXPECT_EQ(ReorderSurfaceFeature(*surface, *a, -32000), 0);
  EXPECT_EQ(SurfaceFeatureAt(*surface, kOpeningSide, 0), a);
  loose->CleanupFeature();
}

}  // namespace
}  // namespace qc
