// The walk observer as the plan views show it: the marker drawn inverting
// at its place with its viewing line, the press that snaps onto it, its
// moves and angles for the observer tools, and the tools' rubber bands.
#include "editing/plan_view_observer.h"

#include <gtest/gtest.h>

#include <numbers>

#include "../documents/document_fixture.h"
#include "editing/editor_document.h"
#include "framework/drawing.h"
#include "plan_view_canvas.h"

namespace qc {
namespace {

using test::F;
using test::SameImage;
using w16::testing::Image;

constexpr w16::COLORREF kWhitePixel = 0xFFFFFF;
constexpr w16::COLORREF kBlackPixel = 0x000000;

// The views at 2 pixels a unit: Top shows model (x, y) at pixel
// (2x, 320 - 2y), Front (x, z) at (2x, 220 - 2z). The observer stands at
// (50, 40, 5): pixel (100, 240) in Top, (100, 210) in Front.
constexpr ScreenPoint kMarker{100, 240};

ViewGeometry PlanView(std::int16_t type) {
  ViewGeometry g;
  SetViewType(g, type);
  if (type == kViewFront) SetViewGeometry(g, {0, 0, 420, 240}, {0, 110, 210, -10}, 0, -220, F(2), 32);
  else SetViewGeometry(g, {0, 0, 420, 320}, {0, 160, 210, 0}, 0, -320, F(2), 32);
  return g;
}

class PlanViewObserverTest : public testing::Test {
 protected:
  PlanViewObserverTest() {
    observer = dynamic_cast<PlanViewObserver*>(document->walkObserver);
    if (observer != nullptr) MoveObserverTo(*observer, {F(50), F(40), F(5)}, {});
  }
  void SetUp() override { ASSERT_NE(observer, nullptr) << "the editor document's observer shows in the plan views"; }

  // A black bar across the marker's place, so that inverting shows on both
  // colours.
  static void DrawBackground() {
    SetForeColor(kBlack);
    PaintRect({60, 236, 140, 244});
  }

  test::PlanViewCanvas canvas{420, 320};
  test::DocumentPtr document = test::NewDocument();
  PlanViewObserver* observer = nullptr;
  ViewGeometry top = PlanView(kViewTop);
};

TEST_F(PlanViewObserverTest, TheEditorDocumentMakesThePlanViewObserverWithTheMarkerPictures) {
  EXPECT_EQ(observer->markerGlyphs[0], 134);
  EXPECT_EQ(observer->markerGlyphs[1], 135);
  for (std::int16_t i : {kMarkerPictureAlongZ, kMarkerPictureSide, kMarkerPictureSpare, kMarkerPictureWalk}) {
    SCOPED_TRACE(i);
    auto* picture = static_cast<Q_Offscreen*>(DocumentMarkerPicture(document.get(), i));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->bounds, (ScreenRect{0, 0, 16, 16}));
    // The glyph white on black: a copy that inverts touches only the glyph.
    const Image image = w16::testing::ReadDC(picture->dc, {0, 0, 16, 16});
    int white = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) white += image.RgbAt(x, y) == kWhitePixel ? 1 : 0;
    EXPECT_GT(white, 0);
    EXPECT_LT(white, 128);
  }
  EXPECT_EQ(DocumentMarkerPicture(document.get(), kMarkerPictureCount), nullptr);
}

TEST_F(PlanViewObserverTest, APressWithinEightPixelsHitsTheMarkerAndSnapsToIt) {
  struct Case {
    ScreenPoint press;
    std::int16_t hit;
  };
  for (const Case& c : {Case{{108, 232}, 1}, Case{{92, 248}, 1}, Case{{100, 240}, 1}, Case{{109, 240}, 0},
                        Case{{100, 231}, 0}, Case{{91, 249}, 0}}) {
    SCOPED_TRACE(testing::Message() << c.press.x << "," << c.press.y);
    ScreenPoint point = c.press;
    EXPECT_EQ(HitObserverMarker(*observer, point, top), c.hit);
    EXPECT_EQ(point, c.hit ? kMarker : c.press);
  }
}

TEST_F(PlanViewObserverTest, TheViewingLineIsElevenPixelsLongInTheDirectionOfView) {
  // The last pixel of the line and the one past its end, by view and angle:
  // heading 0 looks up the Top view (model +y), heading 64 to its left
  // (model -x); roll 0 looks up the Front view (model +z).
  struct Case {
    std::int16_t viewType;
    std::int16_t roll;
    std::int16_t heading;
    ScreenPoint last;
    ScreenPoint past;
  };
  const ViewGeometry front = PlanView(kViewFront);
  SetTransferMode(kModeInvert);  // as the marker's drawing sets it
  for (const Case& c : {Case{kViewTop, 0, 0, {100, 230}, {100, 229}}, Case{kViewTop, 0, 64, {90, 240}, {89, 240}},
                        Case{kViewFront, 0, 0, {100, 200}, {100, 199}}}) {
    SCOPED_TRACE(testing::Message() << c.viewType << " heading " << c.heading);
    const ViewGeometry& view = c.viewType == kViewTop ? top : front;
    const Image before = canvas.Read();
    DrawObserverMarkerAt(*observer, view, c.roll, 0, c.heading, observer->positionFixed);
    const Image image = canvas.Read();
    EXPECT_EQ(image.RgbAt(c.last.x, c.last.y), kBlackPixel);
    EXPECT_EQ(image.RgbAt(c.past.x, c.past.y), kWhitePixel);
    DrawObserverMarkerAt(*observer, view, c.roll, 0, c.heading, observer->positionFixed);
    EXPECT_TRUE(SameImage(canvas.Read(), before));
  }
  SetTransferMode(kModeCopy);
}

TEST_F(PlanViewObserverTest, TheMarkerDrawnTwiceLeavesTheViewAsItWas) {
  DrawBackground();
  const Image before = canvas.Read();
  DrawObserverMarker(*observer, top);
  const Image marked = canvas.Read();
  // The picture inverts the glyph's pixels inside its square, on white and
  // on black.
  int onWhite = 0, onBlack = 0;
  for (int y = kMarker.y - 7; y < kMarker.y + 9; ++y)
    for (int x = kMarker.x - 7; x < kMarker.x + 9; ++x) {
      if (marked.RgbAt(x, y) == before.RgbAt(x, y) || x == kMarker.x) continue;
      (before.RgbAt(x, y) == kWhitePixel ? onWhite : onBlack) += 1;
    }
  EXPECT_GT(onWhite, 0);
  EXPECT_GT(onBlack, 0);
  DrawObserverMarker(*observer, top);
  EXPECT_TRUE(SameImage(canvas.Read(), before));
}

TEST_F(PlanViewObserverTest, RedrawingAfterAMoveErasesTheOldMarker) {
  DrawBackground();
  const Image before = canvas.Read();
  DrawObserverMarker(*observer, top);
  MoveObserverByOffset(*observer, {F(30), F(-20), 0});
  RedrawObserverMarker(*observer, top);
  EXPECT_FALSE(SameImage(canvas.Read(), before));
  // Only the new marker is left: drawing it once more takes it away.
  DrawObserverMarker(*observer, top);
  EXPECT_TRUE(SameImage(canvas.Read(), before));

  // A turn moves nothing, and the redraw turns the marker.
  DrawObserverMarker(*observer, top);
  SetObserverAnglesRadians(*observer, 0, 0, FixedFromDouble(std::numbers::pi / 2));
  EXPECT_EQ(observer->previousPositionFixed, observer->positionFixed);
  RedrawObserverMarker(*observer, top);
  DrawObserverMarker(*observer, top);
  EXPECT_TRUE(SameImage(canvas.Read(), before));
}

TEST_F(PlanViewObserverTest, AMoveByAnOffsetAddsOnePathPointWhileRecording) {
  observer->recording = 1;
  MoveObserverByOffset(*observer, {F(10), F(-5), F(2)});
  ASSERT_EQ(observer->points->ArrayCount(), 1);
  const FixedVector3 moved{F(60), F(35), F(7)};
  EXPECT_EQ(observer->positionFixed, moved);
  EXPECT_EQ(PointerAt<PathPoint>(observer->points.get(), 0)->position, moved);
  EXPECT_EQ(observer->previousPositionFixed, (FixedVector3{F(50), F(40), F(5)}));
  EXPECT_EQ((ScreenPoint{observer->x, observer->y}), (ScreenPoint{60, 35}));

  observer->recording = 0;
  MoveObserverByOffset(*observer, {F(1), 0, 0});
  EXPECT_EQ(observer->points->ArrayCount(), 1);
}

TEST_F(PlanViewObserverTest, AnglesGoToAndFromRadians) {
  // Radians in, 1/256 turns kept (rounded), radians out again.
  SetObserverAnglesRadians(*observer, FixedFromDouble(-std::numbers::pi / 4), FixedFromDouble(std::numbers::pi / 8),
                           FixedFromDouble(std::numbers::pi / 2));
  EXPECT_EQ(observer->roll, 256 - 32);
  EXPECT_EQ(observer->pitch, 16);
  EXPECT_EQ(observer->heading, 64);
  FixedVector3 radians{};
  ObserverAnglesRadians(*observer, radians);
  EXPECT_NEAR(FixedToDouble(radians.x), -std::numbers::pi / 4, 1e-3);
  EXPECT_NEAR(FixedToDouble(radians.y), std::numbers::pi / 8, 1e-3);
  EXPECT_NEAR(FixedToDouble(radians.z), std::numbers::pi / 2, 1e-3);
}

TEST_F(PlanViewObserverTest, TheToolBandsAreAnOctagonForPlacingAndALineForAiming) {
  const Image blank = canvas.Read();
  SetTransferMode(kModeInvert);
  DrawObserverToolFeedback(*observer, top, {50, 50}, kToolPlaceObserver);
  Image image = canvas.Read();
  // The square from (43, 43) to (58, 58) with its corners cut by 5.
  for (ScreenPoint p : {ScreenPoint{48, 43}, {52, 43}, {58, 48}, {58, 52}, {53, 58}, {43, 53}, {45, 46}})
    EXPECT_EQ(image.RgbAt(p.x, p.y), kBlackPixel) << p.x << "," << p.y;
  for (ScreenPoint p : {ScreenPoint{43, 43}, {58, 58}, {50, 50}, {47, 43}})
    EXPECT_EQ(image.RgbAt(p.x, p.y), kWhitePixel) << p.x << "," << p.y;
  DrawObserverToolFeedback(*observer, top, {50, 50}, kToolPlaceObserver);
  EXPECT_TRUE(SameImage(canvas.Read(), blank));

  DrawObserverToolFeedback(*observer, top, {100, 200}, kToolAimObserver);
  image = canvas.Read();
  EXPECT_EQ(image.RgbAt(100, 220), kBlackPixel);  // from the marker at (100, 240) up to the point
  EXPECT_EQ(image.RgbAt(101, 220), kWhitePixel);
  DrawObserverToolFeedback(*observer, top, {100, 200}, kToolAimObserver);

  DrawObserverToolFeedback(*observer, top, {100, 200}, 12);
  EXPECT_TRUE(SameImage(canvas.Read(), blank));
  SetTransferMode(kModeCopy);
}

}  // namespace
}  // namespace qc
