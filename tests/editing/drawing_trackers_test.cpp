// The drawing view's trackers through its press, move and release: the
// creation tools' outlines, clicks, marquees and drags of the handle tools,
// the rotation threshold, the Shift constraints, the hand, auto-scroll on
// the tracking step, and the rubber bands leaving the pixels as they were.
#include <cmath>

#include "drawing_view_fixture.h"
#include "editing/editor_document.h"
#include "geometry/trigonometry.h"
#include "w16test/input_script.h"
#include "w16test/sound.h"

namespace qc::test {
namespace {

TEST_F(DrawingViewTest, ARectangleDragGivesItsFourCornersInOrder) {
  Gesture(kToolRectangle, {{1, 1}, {2, 2}, {3, 2}});
  ASSERT_EQ(view->Count("FinishCreation"), 1);
  // The order is the press, the press's x with the release's y, the release, then the release's x
  // with the press's y; the middle point of the drag leaves no trace.
  EXPECT_EQ(view->created, (std::vector<FixedPoint>{Whole(1, 1), Whole(1, 2), Whole(3, 2), Whole(3, 1)}));
  EXPECT_EQ(view->dragMode, kDragIdle);
  EXPECT_EQ(view->outlineModelPoints->ArrayCount(), 0);
}

TEST_F(DrawingViewTest, APolygonHasAVertexAtTheReleaseAndItsSidesClamped) {
  const struct {
    std::int16_t sides;
    std::size_t points;
  } cases[] = {{3, 3}, {0, 3}, {1, 3}, {2, 3}, {40, 32}};
  // The count is held between 3 and 32, so 0, 1 and 2 give a triangle and 40 gives 32 points.
  for (const auto& c : cases) {
    owner.sides = c.sides;
    Gesture(kToolPolygon, {{100, 100}, {120, 100}, {140, 100}});
    // An assertion rather than an expectation, because the lines after it read the first point.
    ASSERT_EQ(view->created.size(), c.points) << c.sides;
    // Dividing by 65536 turns fixed point into units. The vertex goes through an angle and a
    // radius, so it is compared with a tolerance.
    EXPECT_NEAR(view->created[0].x / 65536.0, 140.0, 1e-3) << c.sides;
    EXPECT_NEAR(view->created[0].y / 65536.0, 100.0, 1e-3) << c.sides;
  }
}

// Drives the outline tool by whole clicks: the gesture stays active from one click to the next
// until a click closes the outline.
class OutlineByClicks : public DrawingViewTest {
 protected:
  void ClickAll(const std::vector<ScreenPoint>& points, std::int32_t flags = 0) {
    for (const ScreenPoint& p : points) Click(kToolOutline, p, flags);
  }
  std::int32_t Vertices() const { return view->outlineScreenPoints->ArrayCount(); }
};

TEST_F(OutlineByClicks, AClickNearTheFirstPointClosesIt) {
  ClickAll({{100, 100}, {200, 100}, {200, 200}});
  EXPECT_EQ(view->dragMode, kDragActive);
  EXPECT_EQ(Vertices(), 3);
  // Only 3 pixels across and 2 down from the first point, so it closes the outline and is not
  // added as a fourth vertex.
  ClickAll({{103, 102}});
  ASSERT_EQ(view->Count("FinishCreation"), 1);
  EXPECT_EQ(view->created, (std::vector<FixedPoint>{Whole(100, 100), Whole(200, 100), Whole(200, 200)}));
  EXPECT_EQ(view->dragMode, kDragIdle);
}

TEST_F(OutlineByClicks, ADoubleClickWithTwoPointsBeepsAndDrawingGoesOn) {
  ClickAll({{100, 100}, {200, 100}});
  const int beeps = w16::testing::Beeps();
  // This lands on the newest point, so it adds no vertex, and two points are too few to close.
  ClickAll({{200, 100}}, kMouseDoubleClick);
  EXPECT_EQ(w16::testing::Beeps(), beeps + 1);
  EXPECT_EQ(view->Count("FinishCreation"), 0);
  EXPECT_EQ(view->dragMode, kDragActive);
  EXPECT_EQ(Vertices(), 2);
  // With a third point the double click closes the outline.
  ClickAll({{200, 200}});
  // The double click closes at the third point without adding it again, hence three points in the
  // result.
  ClickAll({{200, 200}}, kMouseDoubleClick);
  EXPECT_EQ(view->Count("FinishCreation"), 1);
  EXPECT_EQ(view->created.size(), 3u);
}

TEST_F(OutlineByClicks, TheNewestPointAgainOrAConcavePointAddsNothing) {
  ClickAll({{100, 100}, {200, 100}, {200, 200}});
  ClickAll({{200, 200}});
  EXPECT_EQ(Vertices(), 3);
  // Screen and model points are kept in two lists that have to stay the same length, so a click
  // that adds nothing is checked in both.
  EXPECT_EQ(view->outlineModelPoints->ArrayCount(), 3);
  // With this point the cross products at the last three corners would be 10000, 5000 and -3000;
  // the change of sign is the bend inwards.
  ClickAll({{150, 120}});  // inside the turn: the outline would stop being convex
  EXPECT_EQ(Vertices(), 3);
  EXPECT_EQ(view->outlineModelPoints->ArrayCount(), 3);
  // The fourth corner of a square: every turn keeps its direction, so the point is taken.
  ClickAll({{100, 200}});
  EXPECT_EQ(Vertices(), 4);
  EXPECT_EQ(view->Count("FinishCreation"), 0);
}

TEST_F(DrawingViewTest, MeasureCreatesNothingAndLeavesThePixels) {
  const w16::testing::Image before = Pixels();
  Gesture(kToolMeasure, {{50, 50}, {80, 60}, {120, 90}});
  EXPECT_EQ(view->Count("FinishCreation"), 0);
  EXPECT_EQ(view->dragMode, kDragIdle);
  // The measuring line was inverted onto the pane and has to be gone after the release.
  EXPECT_TRUE(SameImage(Pixels(), before));
}

TEST_F(DrawingViewTest, TheZoomRectangleZoomsToItAndTellsTheWindow) {
  Gesture(kToolZoomRect, {{100, 100}, {150, 120}, {200, 150}});
  ASSERT_EQ(owner.zooms.size(), 1u);
  // 100 x 50 pixels of a 400 x 300 pane: four times.
  EXPECT_DOUBLE_EQ(owner.zooms[0], 4.0 - 0.0);
  EXPECT_EQ(owner.messages.back(), (WindowMessage{5, 1011}));
}

TEST_F(DrawingViewTest, APointerMarqueeSelectsOnlyWhenDragged) {
  const w16::testing::Image before = Pixels();
  Gesture(kToolPointer, {{50, 50}, {70, 70}, {120, 90}});
  EXPECT_EQ(view->Count("MarqueeSelect"), 1);
  EXPECT_TRUE(SameImage(Pixels(), before));
  view->calls.clear();
  // Press and release at one point: the hit test runs, but no marquee follows.
  Click(kToolPointer, {60, 60});
  EXPECT_EQ(view->Count("PressHit"), 1);
  EXPECT_EQ(view->Count("MarqueeSelect"), 0);
}

TEST_F(DrawingViewTest, ADragOnAnObjectShowsPairsOfFeedbackAndFinishesOnce) {
  Q_Offscreen marker;
  ASSERT_EQ(MakeGlyphBitmap(marker, kMarkerGlyphSpare), 0);
  owner.markers[kMarkerPictureSpare] = &marker;
  // With this answer from the hit test the press begins a drag of an object instead of a marquee.
  view->pressHit = 8;
  const w16::testing::Image before = Pixels();
  Gesture(kToolPointer, {{50, 50}, {60, 55}, {70, 60}, {80, 65}});
  EXPECT_EQ(view->Count("FinishDrag"), 1);
  EXPECT_EQ(view->calls.back(), "FinishDrag");
  // The start draws once; every move erases and draws; the end erases.
  EXPECT_EQ(view->Count("ComputeDrag 0"), view->Count("DrawDragFeedback") / 2 - 1);
  // With n moves there are 1 + 2n + 1 draws, an even number. Three moves give 8, and 8 / 2 - 1 = 3
  // is the count of ComputeDrag 0.
  EXPECT_EQ(view->Count("DrawDragFeedback") % 2, 0);
  // Makes sure that moves did arrive, as the ratio above would also hold with none.
  EXPECT_GE(view->Count("ComputeDrag 0"), 2);
  EXPECT_EQ(view->Count("ComputeDrag 4"), 1);
  EXPECT_TRUE(SameImage(Pixels(), before));
  EXPECT_EQ(view->actionObjects->ArrayCount(), 0);
  // The drag's marker went with the pointer: the glyph 136.
  EXPECT_FALSE(owner.pictures.empty());
  for (std::int16_t index : owner.pictures) EXPECT_EQ(index, kMarkerPictureSpare);
  // The marker is a local, so the window's pointer to it is cleared before it goes out of scope.
  owner.markers[kMarkerPictureSpare] = nullptr;
}

TEST_F(DrawingViewTest, ARefusedPressEndsTheGesture) {
  // The refusal comes at the press, so the moves and the release that follow must not start a drag
  // or a marquee.
  view->pressHit = kHitRefused;
  Gesture(kToolPointer, {{50, 50}, {70, 70}, {90, 90}});
  EXPECT_EQ(view->Count("PressHit"), 1);
  EXPECT_EQ(view->Count("DrawDragFeedback"), 0);
  EXPECT_EQ(view->Count("MarqueeSelect"), 0);
  EXPECT_EQ(view->dragMode, kDragIdle);
}

TEST_F(DrawingViewTest, CtrlClickPlacesThePivotAndKeepsTheSelection) {
  DynamicArray selection(0, sizeof(void*), 8);
  ASSERT_GE(selection.ArrayAppend(&view->someObject), 0);
  view->selection = &selection;
  Q_Offscreen marker;
  ASSERT_EQ(MakeGlyphBitmap(marker, kMarkerGlyphSpare), 0);
  owner.markers[kMarkerPictureSpare] = &marker;
  const w16::testing::Image before = Pixels();
  Click(kToolPointer, {70, 80}, kFlagCtrl);
  const w16::testing::Image placed = Pixels();
  EXPECT_FALSE(SameImage(placed, before));
  // Placed again at the same point: the old icon goes, the new one shows.
  Click(kToolPointer, {70, 80}, kFlagCtrl);
  // If the old icon were not taken away first, the second inversion would cancel it and leave the
  // pane bare.
  EXPECT_TRUE(SameImage(Pixels(), placed));
  owner.markers[kMarkerPictureSpare] = nullptr;
  EXPECT_NE(view->trackingFlags & kPivotShown, 0);
  EXPECT_EQ(view->tracking[kPointPivot], (ScreenPoint{70, 80}));
  // A plain press might change the selection; with Ctrl its one object stays and no selecting call
  // is made.
  EXPECT_EQ(selection.ArrayCount(), 1);
  EXPECT_EQ(view->Count("SelectAll"), 0);
  EXPECT_EQ(view->Count("MarqueeSelect"), 0);
  view->selection = nullptr;
}

TEST_F(DrawingViewTest, RotationUnderTwentyOnePixelsRotatesNothing) {
  Q_Offscreen marker;
  ASSERT_EQ(MakeGlyphBitmap(marker, kMarkerGlyphWalk), 0);
  owner.markers[kMarkerPictureWalk] = &marker;
  const w16::testing::Image before = Pixels();
  DynamicArray selection(0, sizeof(void*), 8);
  ASSERT_GE(selection.ArrayAppend(&view->someObject), 0);
  view->selection = &selection;
  // The release is 20 pixels away on each axis, about 28 in a straight line, and still counts as
  // too short: the axes are measured separately.
  Gesture(kToolRotate, {{100, 100}, {110, 110}, {120, 120}});
  EXPECT_EQ(view->Count("FinishDrag"), 0);
  // Passes 21 pixels on x alone, which is enough. The count of 1 below covers both gestures.
  Gesture(kToolRotate, {{100, 100}, {110, 110}, {121, 100}, {140, 130}});
  EXPECT_EQ(view->Count("FinishDrag"), 1);
  // The pivot's glyph 'W' showed at the press and went with the gesture.
  EXPECT_FALSE(owner.pictures.empty());
  for (std::int16_t index : owner.pictures) EXPECT_EQ(index, kMarkerPictureWalk);
  EXPECT_TRUE(SameImage(Pixels(), before));
  owner.markers[kMarkerPictureWalk] = nullptr;
  view->selection = nullptr;
}

TEST_F(DrawingViewTest, ShiftTurnsTheRotationInFifteenDegreeSteps) {
  // The state of a running rotation is set by hand, so ConstrainDrag can be called directly with
  // exact points.
  owner.tool = kToolRotate;
  view->tool = kToolRotate;
  view->dragMode = kDragActive;
  view->tracking[kPointPress] = {100, 100};
  // The angle goes to the nearest multiple of 15: 52 is 7 above 45 and drops to it, while 53 is 7
  // below 60 and rises.
  for (const auto& [degrees, stepped] : {std::pair{52, 45}, {53, 60}, {7, 0}, {8, 15}}) {
    // A point at that angle, found by the same angle measure.
    ScreenPoint p{};
    for (int r = 200; r > 0 && p.x == 0; --r) {
      // The extra 0.3 keeps the point off the edge between two whole degrees, where rounding to
      // pixels could tip it over.
      const double a = (degrees + 0.3) * 3.14159265358979 / 180.0;
      const ScreenPoint q{static_cast<std::int16_t>(100 + std::lround(std::cos(a) * 200)),
                          static_cast<std::int16_t>(100 - std::lround(std::sin(a) * 200))};
      if (Atan2Degrees(static_cast<std::int16_t>(q.x - 100), static_cast<std::int16_t>(q.y - 100)) == degrees) p = q;
    }
    // An x of 0 means that no point measured as this angle was found.
    ASSERT_NE(p.x, 0) << degrees;
    view->tracking[kPointCurrent] = p;
    view->ConstrainDrag(p, kFlagShift);
    // The angle is in 16.16 fixed point; the shift leaves whole degrees.
    EXPECT_EQ(view->angle >> 16, stepped) << degrees;
  }
  view->dragMode = kDragIdle;
}

TEST_F(DrawingViewTest, ShiftLocksTheAxisForTheWholeDrag) {
  view->pressHit = 8;
  owner.tool = kToolPointer;
  view->MouseDown({100, 100}, kMouseButtonHeld | kFlagShift);
  view->MouseMoved({110, 103}, kMouseButtonHeld | kFlagShift, true);
  view->MouseMoved({115, 103}, kMouseButtonHeld | kFlagShift, true);
  // The move is 15 across and 3 down, so the drag is locked to the horizontal.
  EXPECT_EQ(view->axisLock, 1);
  view->MouseMoved({112, 160}, kMouseButtonHeld | kFlagShift, true);
  // Now the pointer is 60 down and 12 across, yet y stays at the press's 100: the lock is not
  // chosen again during the drag.
  EXPECT_EQ(view->tracking[kPointCurrent], (ScreenPoint{112, 100}));
  view->MouseUp({112, 160}, kFlagShift);
  EXPECT_EQ(view->Count("FinishDrag"), 1);

  view->MouseDown({100, 100}, kMouseButtonHeld | kFlagShift);
  view->MouseMoved({110, 108}, kMouseButtonHeld | kFlagShift, true);
  // A new press chooses afresh. 10 across and 8 down is close to a diagonal, and both distances
  // become the smaller, 8.
  EXPECT_EQ(view->axisLock, 7);
  EXPECT_EQ(view->tracking[kPointCurrent], (ScreenPoint{108, 108}));
  view->MouseUp({110, 108}, kFlagShift);
}

// A factor is current minus pivot over press minus pivot: (30 - 10) / (20 - 10) = 2 on x and (20 -
// 10) / (20 - 10) = 1 on y. A press on the pivot's x would divide by zero, so that axis gets 1.0.
// Past the pivot the factor is negative: (5 - 10) / (20 - 10) is -1/2.
TEST(ScaleFactors, FollowThePointerAboutThePivotAndUniformTakesTheLarger) {
  const struct {
    ScreenPoint current, press, pivot;
    bool uniform;
    FixedPoint factors;
  } cases[] = {
      {{30, 20}, {20, 20}, {10, 10}, false, {2 * FixedOne, FixedOne}},
      {{30, 20}, {20, 20}, {10, 10}, true, {2 * FixedOne, 2 * FixedOne}},
      {{10, 40}, {20, 20}, {10, 10}, false, {FixedOne, 3 * FixedOne}},  // on the pivot's x: 1.0
      {{15, 20}, {10, 20}, {10, 10}, false, {FixedOne, FixedOne}},      // press on the pivot's x
      {{5, 5}, {20, 20}, {10, 10}, false, {-FixedOne / 2, -FixedOne / 2}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ScaleFactorsFromPoints(c.current, c.press, c.pivot, c.uniform), c.factors) << c.current.x;
}

TEST_F(DrawingViewTest, TheHandScrollsTheViewWithThePointer) {
  const FixedPoint start = view->origin;
  Gesture(kToolHand, {{100, 100}, {115, 90}, {130, 80}});
  // The pointer went 30 right and 20 up in total; the origin drops by 30 in x and 20 in y.
  EXPECT_EQ(view->origin, (FixedPoint{start.x - Whole(30, 0).x, start.y - Whole(0, 20).y}));
}

TEST_F(DrawingViewTest, ADragOutOfThePaneScrollsOnEachTrackingStep) {
  view->pressHit = 8;
  owner.tool = kToolPointer;
  const FixedPoint start = view->origin;
  using namespace w16::testing;
  // Goes through the window's real input queue instead of Gesture, because the scrolling comes
  // from the pane's own tracking steps.
  MoveTo(view->childWindow, 100, 100);
  Press();
  MoveTo(view->childWindow, 150, 120);
  MoveTo(view->childWindow, -20, 120);  // left of the pane
  // While the button is held the pane's tracking steps keep the queue busy.
  ASSERT_TRUE(PumpUntil([&] { return view->origin.x < start.x; }));
  const Fixed afterOne = view->origin.x;
  // The resting pointer goes on scrolling, a line a step.
  ASSERT_TRUE(PumpUntil([&] { return view->origin.x < afterOne; }));
  EXPECT_EQ(afterOne - view->origin.x, start.x - afterOne);
  Release();
  // The release is still in the queue; pumping delivers it, and the drag finishes.
  Pump();
  EXPECT_EQ(view->Count("FinishDrag"), 1);
  // The pointer left the pane on the left side, with y still inside it, so there is no vertical
  // scrolling.
  EXPECT_EQ(view->origin.y, start.y);
}

TEST_F(DrawingViewTest, TheMeasureLayoutByWindowKindModeAndTool) {
  using K = std::vector<std::int16_t>;
  // With coordinates on, the idle kinds 4, 5 and 6 stand for x, y and z, and the axis the view
  // looks along is left out: Top gives 4 and 5, Front 4 and 6, Right 5 and 6. In mode 2, 7, 8 and
  // 9 follow the same pattern, and the hand shows all six. Window kind 47 goes without 18 and 19
  // when idle.
  const struct {
    std::int16_t windowKind, viewType;
    std::uint8_t coordinates;
    std::int16_t mode, tool;
    K kinds;
  } cases[] = {
      {46, kViewTop, 0, 1, kToolPointer, {0, 1, 18, 19}},
      {46, kViewTop, 1, 1, kToolPointer, {4, 5, 18, 19}},     // Top looks along z
      {46, kViewFront, 1, 1, kToolPointer, {4, 6, 18, 19}},   // Front along y
      {46, kViewRight, 1, 1, kToolPointer, {5, 6, 18, 19}},   // Right along x
      {47, kViewTop, 1, 1, kToolPointer, {4, 5}},
      {47, kViewTop, 0, 1, kToolPointer, {0, 1}},
      {46, kViewTop, 0, 2, kToolRectangle, {0, 1, 2, 3, 10, 11}},
      {46, kViewTop, 1, 2, kToolPointer, {4, 5, 7, 8, 10, 11}},
      {46, kViewTop, 1, 2, kToolHand, {4, 5, 6, 7, 8, 9}},
      {46, kViewTop, 0, 2, kToolHand, {0, 1, 2, 3}},
      {46, kViewTop, 0, 2, kToolRotate, {0, 1, 11}},
      {46, kViewRight, 1, 2, kToolRotate, {5, 6, 11}},
      {46, kViewFront, 1, 2, kToolLine, {4, 6, 7, 9, 11}},
      {46, kViewTop, 0, 2, kToolScale, {0, 1, 2, 3, 13, 14}},
      {46, kViewRight, 1, 2, kToolScale, {5, 6, 8, 9, 16, 17}},
      {46, kViewTop, 0, 2, kToolClick, {0, 1}},
  };
  for (const auto& c : cases) {
    owner.kind = c.windowKind;
    SetViewType(view->geometry, c.viewType);
    view->coordinateMode = c.coordinates;
    view->tool = c.tool;
    // This call has to come before the one under test, or the layout would still follow the
    // previous case's window kind.
    SelectMeasureLayout(*view, 1);  // the window kind is taken in the idle layout
    const MeasureLayout layout = SelectMeasureLayout(*view, c.mode);
    EXPECT_EQ(K(layout.kinds, layout.kinds + layout.count), c.kinds) << c.windowKind << " " << c.mode << " " << c.tool;
    // The layout is returned and also handed to the window; the two have to agree.
    EXPECT_EQ(owner.layouts.back(), layout);
  }
}

}  // namespace
}  // namespace qc::test
