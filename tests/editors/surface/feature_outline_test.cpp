// The outlines of the flat view: hit tests, pane points, handles on the
// frame, and the surface's selection and hit tests over its side lists.
#include <gtest/gtest.h>

#include "editing/drawing_view.h"
#include "framework/typed_array.h"
#include "editors/surface/editable_surface.h"
#include "editors/surface/feature_outline.h"
#include "surface_fixture.h"

namespace qc {
namespace {

using test::F;

class FeatureOutlineTest : public test::SurfaceScene {
 protected:
  // The index of the outline's vertex at a view pixel.
  static std::int16_t VertexAt(const FeatureOutline& outline, ScreenPoint p) {
    // Compares exact pixels and gives the first match, or -1 when no vertex lies there. It reads
    // screenPoints, so the outline has to be rebuilt for the current view beforehand.
    for (std::size_t i = 0; i < outline.screenPoints.size(); ++i)
      if (outline.screenPoints[i].x == p.x && outline.screenPoints[i].y == p.y) return static_cast<std::int16_t>(i);
    return -1;
  }
};

TEST_F(FeatureOutlineTest, HitsAVertexWithinThreePixelsBeforeAnEdgeAndTellsInsideFromOutside) {
  EditableFeature* f = Rect(20, 10, 10, 10);  // (10, 10) .. (30, 20)
  FeatureOutline& outline = *FeatureOutlineOf(*f);
  // Fills the outline's screen points for the view; the hit tests and VertexAt work on them.
  RebuildFeatureOutline(outline);
  const ScreenPoint corner = Pixel(10, 10);
  struct Case {
    const char* what;
    ScreenPoint at;
    std::int16_t vertexMode;
    std::int32_t flags;
    // The result is what the call returns and stored is what the outline remembers afterwards; the
    // two differ when a click outside keeps the selection or Shift drops it. The point is passed
    // in and out: a vertex or edge hit moves it onto the outline, other results leave it.
    std::int16_t result;
    std::int16_t stored;
    ScreenPoint movedTo;
  };
  // The reach is taken per axis: 3 pixels left and 3 up are over 4 pixels in a straight line, yet
  // still hit the vertex. Screen y runs down, so corner.y + 1 lies just below the bottom edge, and
  // the hit pulls it back up by that pixel.
  const Case cases[] = {
      {"on the corner", corner, 1, 0, kOutlineHitVertex, kOutlineHitVertex, corner},
      {"3 pixels up and left of it", {static_cast<std::int16_t>(corner.x - 3), static_cast<std::int16_t>(corner.y - 3)},
       1, 0, kOutlineHitVertex, kOutlineHitVertex, corner},
      {"on the edge 2 pixels from it: the vertex wins", {static_cast<std::int16_t>(corner.x + 2), corner.y}, 1, 0,
       kOutlineHitVertex, kOutlineHitVertex, corner},
      {"a pixel off the bottom edge's middle", {Pixel(20, 10).x, static_cast<std::int16_t>(corner.y + 1)}, 1, 0,
       kOutlineHitEdge, kOutlineHitEdge, Pixel(20, 10)},
      {"inside", Pixel(20, 15), 1, 0, kOutlineHitInside, kOutlineHitInside, Pixel(20, 15)},
      {"outside, vertex mode: the outline stays selected", Pixel(60, 15), 1, 0, kOutlineHitNone, kOutlineHitInside,
       Pixel(60, 15)},
      {"inside with Shift, no vertex mode: deselected", Pixel(20, 15), 0, kFlagShift, kOutlineHitInside,
       kOutlineHitNone, Pixel(20, 15)},
      {"outside with Shift: unchanged", Pixel(60, 15), 0, kFlagShift, kOutlineHitNone, kOutlineHitEdge, Pixel(60, 15)},
      {"inside without vertex mode", Pixel(20, 15), 0, 0, kOutlineHitInside, kOutlineHitInside,
       Pixel(20, 15)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an edge hit, a value that differs from inside and none, so a stored
    // state that is changed, cleared or left alone can be told apart.
    SetFeatureOutlineHit(outline, kOutlineHitEdge);
    ScreenPoint p = c.at;
    EXPECT_EQ(HitTestFeatureOutline(outline, p, c.flags, c.vertexMode), c.result);
    EXPECT_EQ(FeatureOutlineHit(outline), c.stored);
    EXPECT_EQ(p, c.movedTo);
  }
  ScreenPoint p = corner;
  ASSERT_EQ(HitTestFeatureOutline(outline, p, 0, 1), kOutlineHitVertex);
  // The expected index is looked up by position, so the test does not depend on the corner at
  // which the outline starts.
  EXPECT_EQ(FeatureOutlineHitIndex(outline), VertexAt(outline, corner));
}

TEST_F(FeatureOutlineTest, TheInsideFaceIsShownMirroredAndItsInsideTestStillHolds) {
  SetFlatView(kViewFlatSide0);
  EditableFeature* f = Rect(20, 10, 10, 10);
  FeatureOutline& outline = *FeatureOutlineOf(*f);
  RebuildFeatureOutline(outline);
  EXPECT_GE(VertexAt(outline, Pixel(30, 20)), 0);
  // Mirroring puts positive model x at negative pixels, and the vertex is found there.
  EXPECT_LT(Pixel(30, 20).x, 0);
  ScreenPoint inside = Pixel(20, 15);
  EXPECT_EQ(HitTestFeatureOutline(outline, inside, 0, 0), kOutlineHitInside);
  // The place where the rectangle would lie without mirroring must miss, so the hit test has to
  // use the mirrored points.
  ScreenPoint mirrorImage{static_cast<std::int16_t>(-Pixel(20, 15).x), Pixel(20, 15).y};
  EXPECT_EQ(HitTestFeatureOutline(outline, mirrorImage, 0, 0), kOutlineHitNone);
}

TEST(FeatureOutlinePanePoints, KeepFarPointsWithinSixteenBitsAtBothEnds) {
  // A point beyond +32767 pixels used to wrap round to the far left.
  EXPECT_EQ(OutlinePanePoint({40000, -40000}, {0, 0}), (ScreenPoint{32767, -32767}));
  // The origin is subtracted before the limit applies: 100 + 32767 = 32867 is held at 32767, while
  // 50 - 0 passes unchanged.
  EXPECT_EQ(OutlinePanePoint({100, 50}, {-32767, 0}), (ScreenPoint{32767, 50}));
  const LongPoint points[] = {{5, 6}, {70000, -70000}};
  const std::span<const ScreenPoint> pane = OutlinePanePoints(points, {1, 1});
  ASSERT_EQ(pane.size(), 2u);
  EXPECT_EQ(pane[0], (ScreenPoint{4, 5}));
  // 70000 - 1 and -70000 - 1 are both out of range. The lower limit is -32767, not -32768, so the
  // two ends are symmetrical.
  EXPECT_EQ(pane[1], (ScreenPoint{32767, -32767}));
}

TEST_F(FeatureOutlineTest, RectangleSelectionCompareTheModelBounds) {
  EditableFeature* f = Rect(20, 10, 10, 10);
  FeatureOutline& outline = *FeatureOutlineOf(*f);
  RebuildFeatureOutline(outline);
  // The rectangle equals the feature's bounds exactly, so touching edges count as within. Moving
  // the left side to 11 or the top to 19 leaves one unit of the feature outside, which is enough
  // to fail.
  EXPECT_EQ(FeatureOutlineWithinRect(outline, {10, 20, 30, 10}), 1);  // left, top, right, bottom; y up
  EXPECT_EQ(FeatureOutlineWithinRect(outline, {11, 20, 30, 10}), 0);
  EXPECT_EQ(FeatureOutlineWithinRect(outline, {10, 19, 30, 10}), 0);
}

TEST_F(FeatureOutlineTest, SurfaceHitsTakeTheTopmostOfTheFaceShownThenThroughNeverTheFarFace) {
  EditableFeature* lower = Rect(20, 20, 5, 5, kOutsideSide);
  // Same place and side as the one before; the later feature lies on top. At (15, 15) all four
  // features overlap, so only side, order and flags decide.
  EditableFeature* upper = Rect(20, 20, 5, 5, kOutsideSide);
  EditableFeature* through = Rect(20, 20, 5, 5, kOpeningSide);
  EditableFeature* far = Rect(10, 10, 30, 30, kInsideSide);
  RefreshSurfaceOutlines(*surface, 1);
  FixedPoint model{F(15), F(15)};
  ScreenPoint p = Pixel(15, 15);
  EXPECT_EQ(HitTestSurfaceFeatures(*surface, p, model, 0, 0, kLockOnlyFree), upper);
  SetEditableFeatureFlags(*upper, kFeatureLocked);
  // The point is set anew before each call, because a hit test may move it.
  p = Pixel(15, 15);
  EXPECT_EQ(HitTestSurfaceFeatures(*surface, p, model, 0, 0, kLockOnlyFree), lower);
  SetEditableFeatureFlags(*lower, kFeatureHidden);
  p = Pixel(15, 15);
  EXPECT_EQ(HitTestSurfaceFeatures(*surface, p, model, 0, 0, kLockOnlyFree), through);
  // The first three features end at 25, so only the far one, from 10 to 40, covers this point. Any
  // lock state is allowed here, which leaves its side as the reason for the miss.
  p = Pixel(35, 35);
  EXPECT_EQ(HitTestSurfaceFeatures(*surface, p, model, 0, 0, kLockAny), nullptr) << "the far face is not hit";
  static_cast<void>(far);
}

TEST_F(FeatureOutlineTest, SelectAllTakesTheFaceShownAndThroughWithoutLockedAndHidden) {
  EditableFeature* shown = Rect(5, 5, 0, 0, kOutsideSide);
  EditableFeature* through = Rect(5, 5, 10, 0, kOpeningSide);
  EditableFeature* far = Rect(5, 5, 20, 0, kInsideSide);
  EditableFeature* locked = Rect(5, 5, 30, 0, kOpeningSide);
  EditableFeature* hidden = Rect(5, 5, 0, 10, kOutsideSide);
  SetEditableFeatureFlags(*locked, kFeatureLocked);
  SetEditableFeatureFlags(*hidden, kFeatureHidden);
  DynamicArray list(0, sizeof(EditableFeature*), 4);
  SelectAllSideFeatures(*surface, list);
  ASSERT_EQ(list.ArrayCount(), 2);
  // The through feature comes first although the shown one was made before it: the order follows
  // the side lists, not the order of creation.
  EXPECT_EQ(PointerAt<EditableFeature>(&list, 0), through);
  EXPECT_EQ(PointerAt<EditableFeature>(&list, 1), shown);
  // Selecting also marks each outline as hit inside, while the far feature's mark stays at none.
  EXPECT_EQ(FeatureHit(*shown), kOutlineHitInside);
  EXPECT_EQ(FeatureHit(*far), kOutlineHitNone);
}

TEST_F(FeatureOutlineTest, TheOutlinesFollowTheSideListAFeatureMovesTo) {
  EditableFeature* f = Rect(5, 5, 0, 0, kOpeningSide);
  // The mode goes with the side: 1 on the opening side, 0 once the feature is on the inside, which
  // is the far face here.
  EXPECT_EQ(FeatureOutlineMode(*FeatureOutlineOf(*f)), 1);
  ASSERT_EQ(MoveFeatureToSide(*surface, *f, kInsideSide), 0);
  EXPECT_EQ(FeatureOutlineMode(*FeatureOutlineOf(*f)), 0);
  CloseSurfaceEditing(*surface);
  // Closing drops the outline and the editor's points but not the feature, so f can still be used
  // and both pointers read null.
  EXPECT_EQ(FeatureOutlineOf(*f), nullptr);
  EXPECT_EQ(f->editorPoints, nullptr);
  OpenSurfaceForEditing(*surface, view);
  RefreshSurfaceOutlines(*surface, 1);
  // The outline is made again from the side list that holds the feature now, so the mode is 0 and
  // not the 1 it was first made with. The points return too, one for each corner.
  EXPECT_EQ(FeatureOutlineMode(*FeatureOutlineOf(*f)), 0);
  EXPECT_EQ(ArrayCountOf(f->editorPoints), 4);
}

}  // namespace
}  // namespace qc
