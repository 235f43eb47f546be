// The scaled view's conversions, zoom and scroll: the inverse shift table,
// the clamps of far points, the centre kept at its pixel through a zoom,
// snapping toward zero, auto-scroll at the pane's edge, the hand's scroll
// and the look of a pane larger than the whole model space.
#include "editing/scaled_view.h"

#include <gtest/gtest.h>

#include "../framework/window_fixture.h"
#include "framework/item_list.h"
#include "w16test/image.h"
#include "w16test/running.h"

namespace qc {
namespace {

constexpr Fixed F(double v) { return static_cast<Fixed>(v * 65536.0); }

class LooseView : public ::testing::Test {
 protected:
  void SetUp() override {
    view.Init(kPaneVerticalBar | kPaneHorizontalBar);
    view.frame = view.boundsRect = view.content = {0, 0, 400, 300};
    view.centre = {200, 150};
  }
  void TearDown() override {
    delete view.horizontalBar;
    delete view.verticalBar;
    delete view.items;
    view.horizontalBar = view.verticalBar = nullptr;
    view.items = nullptr;
  }
  ScaledView view;
};

TEST_F(LooseView, TheInverseShiftIsTheSmallestCountUpToTenThatReaches512) {
  const struct {
    double zoom;
    std::int16_t k;
    Fixed inverse;
  } cases[] = {{0.001, 0, F(1000.0)}, {1.0, 9, F(512.0)}, {4.0, 10, F(256.0)}, {0.5, 8, F(512.0)}};
  for (const auto& c : cases) {
    view.SetZoom(c.zoom);
    EXPECT_EQ(view.inverseShift, c.k) << c.zoom;
    EXPECT_EQ(view.inverseFactor, c.inverse) << c.zoom;
    EXPECT_EQ(view.scale, FixedFromDouble(c.zoom)) << c.zoom;
    if (c.zoom < 0.5) continue;  // 100 pixels lie beyond the model space
    // Pixels come back as the model point they came from.
    const FixedPoint p = ScreenToModel(view, 100, 50, kConvertPoint);
    EXPECT_EQ(ModelToScreen(view, p, kConvertPoint), (ScreenPoint{100, 50})) << c.zoom;
  }
}

TEST_F(LooseView, FarPointsTakeTheClampNeverAWrappedCoordinate) {
  view.SetZoom(4.0);
  const FixedPoint far{F(5000.0), F(-5000.0)};  // 20000 pixels each way
  EXPECT_EQ(ModelToScreen(view, far, kConvertLength), (ScreenPoint{32767, 32767}));
  EXPECT_EQ(ModelToScreen(view, far, kConvertPoint), (ScreenPoint{16383, 16383}));
  EXPECT_EQ(ModelToScreen(view, {F(-5000.0), F(5000.0)}, kConvertPoint), (ScreenPoint{-16383, -16383}));
  // Halves round upward.
  view.SetZoom(1.0);
  EXPECT_EQ(ModelToScreen(view, {F(2.5), F(2.5)}, kConvertLength), (ScreenPoint{3, -2}));
}

TEST(ScaledViewSnap, SnapsTowardZero) {
  const struct {
    double in, out;
  } cases[] = {{-2.5, -2.0}, {2.5, 2.0}, {3.0, 3.0}, {-0.75, 0.0}};
  for (const auto& c : cases) {
    const FixedPoint p = SnapToGrid({F(c.in), F(c.in)}, FixedOne, FixedOne);
    EXPECT_EQ(p, (FixedPoint{F(c.out), F(c.out)})) << c.in;
  }
  EXPECT_EQ(DegreesToRadians(F(180.0)) >> 8, FixedPi >> 8);
}

TEST_F(LooseView, ZoomKeepsTheCentrePointAtItsPixel) {
  view.SetZoom(1.0);
  view.centrePoint = {F(40.0), F(-30.0)};
  const ScreenPoint before = ModelToScreen(view, view.centrePoint, kConvertPoint);
  for (double zoom : {2.0, 8.0, 0.25}) {
    view.SetZoom(zoom);
    const ScreenPoint after = ModelToScreen(view, view.centrePoint, kConvertPoint);
    EXPECT_NEAR(after.x, before.x, 1) << zoom;
    EXPECT_NEAR(after.y, before.y, 1) << zoom;
  }
  // A centre point out of sight is first replaced by the point under the
  // pane's centre, which then stays there.
  view.centrePoint = {F(5000.0), F(5000.0)};
  view.SetZoom(1.0);
  const ScreenPoint after = ModelToScreen(view, view.centrePoint, kConvertPoint);
  EXPECT_NEAR(after.x, view.centre.x, 1);
  EXPECT_NEAR(after.y, view.centre.y, 1);
}

class ShownView : public qc::testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    window = MakeWindow(kDocumentWindowStyle, {20, 20, 420, 320});
    view = new PlacedView;
    view->Init(kPaneVerticalBar | kPaneHorizontalBar);
    AddPane(*window, view);
    w16::testing::Pump();
  }
  void TearDown() override {
    WindowDestroy(window);
    WindowTest::TearDown();
  }
  class PlacedView : public ScaledView {
   public:
    void Layout(ScreenRect* rect, ScreenPoint*, std::int16_t, std::int16_t) override { *rect = {0, 0, 300, 200}; }
  };
  Window* window = nullptr;
  PlacedView* view = nullptr;
};

TEST_F(ShownView, AutoScrollAtTheEdgeOnlyAndNotAtZero) {
  view->SetZoom(1.0);
  view->SetUpScrollBars();
  const FixedPoint start = view->origin;
  EXPECT_EQ(view->AutoScroll({0, 100}), 0);
  EXPECT_EQ(view->origin, start);
  EXPECT_EQ(view->AutoScroll({150, 100}), 0);
  view->tracking[kPointPress] = {100, 100};
  ASSERT_EQ(view->AutoScroll({-4, 100}), 1);
  EXPECT_LT(view->origin.x, start.x);
  EXPECT_EQ(view->origin.y, start.y);
  // The tracking points move with the contents.
  const ScreenPoint moved = ModelToScreen(*view, {start.x - view->origin.x, 0}, kConvertLength);
  EXPECT_EQ(view->tracking[kPointPress].x, 100 + moved.x);
  EXPECT_GT(moved.x, 0);
}

TEST_F(ShownView, TheHandScrollsWithThePointer) {
  view->SetZoom(1.0);
  view->SetUpScrollBars();
  const FixedPoint start = view->origin;
  PaneTrackScroll(*view, {100, 100}, kTrackPress);
  PaneTrackScroll(*view, {130, 80}, kTrackMove);
  PaneTrackScroll(*view, {130, 80}, kTrackRelease);
  // The model point under the press is now under the pointer.
  EXPECT_EQ(view->origin.x, start.x - F(30.0));
  EXPECT_EQ(view->origin.y, start.y - F(20.0));
}

TEST_F(ShownView, APaneLargerThanTheModelSpaceShowsFramedStrips) {
  view->SetZoom(0.002);  // the whole space of +-32767 is 132 pixels wide
  view->SetUpScrollBars();
  ScrollViewBy(*view, {0, 0}, ScreenToModel(*view, 40, 40, kConvertLength));
  PaneRedraw(*view, kDrawKeepOrigin);
  w16::testing::Pump();
  EXPECT_LT(view->modelExtent.right, 300);
  EXPECT_LT(view->modelExtent.bottom, 200);
  const w16::HDC dc = w16::GetDC(view->childWindow);
  w16::testing::ExpectImage(w16::testing::ReadDC(dc, {0, 0, 300, 200}), "golden/scaled_view_beyond_space_32");
  w16::ReleaseDC(view->childWindow, dc);
}

}  // namespace
}  // namespace qc
