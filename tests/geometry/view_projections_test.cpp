/*
 * Checks the view projections that go past single points: whole outlines brought into a prism's
 * frame, angles and triples put in another order, whole-pixel rounding and the flat views. A view
 * carries a type alone unless a test sets its scale. The checks either undo a projection or
 * compare it with numbers worked out by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "geometry/plane_geometry.h"
#include "geometry/view_geometry.h"

namespace qc {
namespace {

constexpr Fixed F(double v) { return static_cast<Fixed>(v * 65536.0); }

ViewGeometry OfType(std::int16_t type) {
  ViewGeometry g;
  SetViewType(g, type);
  return g;
}

TEST(ViewProjections, ShapeOutlineTakesOneWindingEitherWayDrawn) {
  // A square off the origin, drawn both ways round.
  const std::vector<FixedPoint> clockwise{{F(10), F(30)}, {F(30), F(30)}, {F(30), F(10)}, {F(10), F(10)}};
  std::vector<FixedPoint> counter(clockwise.rbegin(), clockwise.rend());
  for (std::int16_t type = kViewTop; type <= kViewLeft; ++type) {
    SCOPED_TRACE(type);
    const ViewGeometry g = OfType(type);
    std::vector<FixedPoint> a = clockwise;
    std::vector<FixedPoint> b = counter;
    // With no centre given, the middle of the bounds serves, here (20, 20). The points are
    // rewritten in place as offsets from it, such as 30 - 20 = 10, and the centre comes back in
    // model coordinates.
    const FixedVector3 centreA = ProjectShapeOutline(g, a, nullptr);
    const FixedVector3 centreB = ProjectShapeOutline(g, b, nullptr);
    // One of the two drawings has to be reversed on the way for their windings to agree.
    EXPECT_EQ(PolygonOrientation(std::span<const FixedPoint>(a)), PolygonOrientation(std::span<const FixedPoint>(b)));
    EXPECT_NE(PolygonOrientation(std::span<const FixedPoint>(a)), 0);
    // The centre of the bounds, in model coordinates; the points about it.
    EXPECT_EQ(centreA, ProjectPoint(g, kViewToModel, {F(20), F(20), 0}));
    EXPECT_EQ(centreA, centreB);
    for (const FixedPoint& p : a) {
      EXPECT_EQ(std::abs(p.x), F(10));
      EXPECT_EQ(std::abs(p.y), F(10));
    }
  }
}

TEST(ViewProjections, ShapeOutlineTurnsIntoThePrismFrame) {
  struct Case {
    std::int16_t type;
    FixedPoint turned;  // of the point (3, 1) about a given centre (1, 0, 4)
  };
  // (3, 1) less the centre's (1, 0) is (2, 1). The Front and Back views swap the two, the Back
  // also negating the second; Bottom, Left and the first flat view negate x. The centre's depth of
  // 4 shows in the returned centre alone.
  const Case cases[] = {{kViewTop, {F(2), F(1)}},   {kViewBottom, {F(-2), F(1)}}, {kViewFront, {F(1), F(2)}},
                        {kViewBack, {F(1), F(-2)}}, {kViewRight, {F(2), F(1)}},   {kViewLeft, {F(-2), F(1)}},
                        {kViewFlatSide0, {F(-2), F(1)}}, {kViewFlatSide2, {F(2), F(1)}}};
  const FixedVector3 centre{F(1), 0, F(4)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const ViewGeometry g = OfType(c.type);
    std::vector<FixedPoint> one{{F(3), F(1)}};
    EXPECT_EQ(ProjectShapeOutline(g, one, &centre), ProjectPoint(g, kViewToModel, centre));
    EXPECT_EQ(one[0], c.turned);
  }
}

TEST(ViewProjections, DepthVectorInvertsTheAngleAsSeen) {
  for (std::int16_t type = kViewTop; type <= kViewFlatSide2; ++type) {
    SCOPED_TRACE(type);
    const ViewGeometry g = OfType(type);
    for (const Fixed value : {F(0.5), F(-1.25)}) {
      const FixedVector3 angles = ModelVectorFromDepth(g, value);
      EXPECT_EQ(ViewAngleComponent(g, angles, kAngleAsSeen), value);
      // Only the angle about the line of sight is set.
      EXPECT_EQ((angles.x != 0) + (angles.y != 0) + (angles.z != 0), 1);
    }
  }
  EXPECT_EQ(ModelVectorFromDepth(OfType(0), F(1)), (FixedVector3{}));
}

TEST(ViewProjections, PermutationBackUndoesPermutationThere) {
  const FixedVector3 t{F(1), F(2), F(3)};
  for (std::int16_t type = kViewTop; type <= kViewLeft; ++type) {
    SCOPED_TRACE(type);
    const ViewGeometry g = OfType(type);
    const FixedVector3 there = PermuteViewTriple(g, kModelToView, t);
    EXPECT_EQ(PermuteViewTriple(g, kViewToModel, there), t);
  }
  // Not the point projection, which gives (1, 3, -2) for the same numbers: this order is (z, y,
  // -x). A flat view, or a direction that is neither of the two, gives zeros.
  EXPECT_EQ(PermuteViewTriple(OfType(kViewFront), kModelToView, t), (FixedVector3{F(3), F(2), F(-1)}));
  EXPECT_EQ(PermuteViewTriple(OfType(kViewFlatSide0), kModelToView, t), (FixedVector3{}));
  EXPECT_EQ(PermuteViewTriple(OfType(kViewTop), 2, t), (FixedVector3{}));
}

TEST(ViewProjections, WholePixelsRoundHalfUp) {
  ViewGeometry g = OfType(kViewFront);
  g.scale = FixedOne;
  // Just under a half rounds down, a half rounds up; negative values round
  // toward the larger number.
  EXPECT_EQ(ViewUnitsPoint(g, {0x7FFF, 0x8000, F(-2.5)}), (PixelPoint3{0, 1, -2, 0}));
  g.scale = F(2);
  // Scaled but neither turned nor negated: -3 gives -6, and 0.2 * 2 = 0.4 rounds to 0. The two
  // calls below do negate the vertical.
  EXPECT_EQ(ViewUnitsPoint(g, {F(1.25), F(-3), F(0.2)}), (PixelPoint3{3, -6, 0, 0}));
  // Projected: (x, z, -y) in the Front view, vertical and depth negated.
  EXPECT_EQ(ViewUnitsProjected(g, {F(1), F(2), F(3)}), (PixelPoint3{2, -6, 4, 0}));
  EXPECT_EQ(ViewUnitsPoint2D(g, F(1.5), F(4)), (LongPoint{3, -8}));
}

TEST(ViewProjections, FlatViews) {
  ViewGeometry g = OfType(kViewTop);
  // Side 1 has no flat view: the number comes back and the type stays Top. The two flat sides
  // replace the type.
  EXPECT_EQ(SetFlatViewSide(g, 1), 1);
  EXPECT_EQ(ViewType(g), kViewTop);
  EXPECT_EQ(SetFlatViewSide(g, kFlatSideFront), kFlatSideFront);
  EXPECT_EQ(ViewType(g), kViewFlatSide0);
  EXPECT_EQ(FlatViewSide(g), kFlatSideFront);
  EXPECT_EQ(FlatViewDepth(g, F(3)), F(-3));
  EXPECT_EQ(FlatViewPoint(g, F(3), F(4)), (FixedPoint{F(-3), F(4)}));
  SetFlatViewSide(g, kFlatSideBack);
  EXPECT_EQ(FlatViewSide(g), kFlatSideBack);
  EXPECT_EQ(FlatViewDepth(g, F(3)), F(3));
  EXPECT_EQ(FlatViewPoint(g, F(3), F(4)), (FixedPoint{F(3), F(4)}));
  EXPECT_EQ(FlatViewDepth(OfType(kViewTop), F(3)), 0);
  // The two numbers are taken at depth 0: the Right view shows (y, z, x), so (1, 2, 0) comes from
  // (0, 1, 2).
  EXPECT_EQ(ProjectPointToView(OfType(kViewRight), kViewToModel, F(1), F(2)), (FixedVector3{0, F(1), F(2)}));
}

}  // namespace
}  // namespace qc
