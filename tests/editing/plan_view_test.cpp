// The plan view as far as it shows the model: what it takes from its
// window's context block, its limits over the model extent, its first
// layout on the home position, its scale change and what it draws.
#include "editing/plan_view.h"

#include <gtest/gtest.h>

#include <memory>

#include "../model/plan_view_scene.h"
#include "documents/window_content.h"
#include "drawing_view_fixture.h"
#include "editing/object_drawing.h"
#include "framework/typed_array.h"
#include "model/records/preference_records.h"
#include "plan_view_canvas.h"

namespace qc {
namespace {

using test::F;
using test::PlanScene;
using test::PlanViewCanvas;
using test::RecordingWindow;
using test::SceneView;

class ExtentWindow : public PlanViewWindow {
 public:
  void ViewWindowModelExtent(FixedVector3& a, FixedVector3& b) override {
    a = min;
    b = max;
  }
  FixedVector3 min{}, max{};
};

class PlanViewTest : public ::testing::Test {
 protected:
  PlanViewTest() {
    EXPECT_GE(selection.ArrayAppend(&tableObject), 0);
    context.modelRoot = &scene.Root();
    context.selection = &selection;
    context.viewGeometry = &templateGeometry;
    SetViewType(templateGeometry, kViewFront);
  }
  ~PlanViewTest() override {
    if (view != nullptr) view->Destroy();
  }
  PlanView& Made() {
    view = new PlanView;
    view->Init(0);
    AttachPlanView(*view, &owner, &extent, context);
    return *view;
  }

  PlanScene scene;
  ModelObject* tableObject = scene.table;
  DynamicArray selection{0, sizeof(ModelObject*), 4};
  ViewGeometry templateGeometry{};
  WindowContextBlock context{};
  RecordingWindow owner;
  ExtentWindow extent;
  PlanView* view = nullptr;
};

TEST_F(PlanViewTest, AttachedItTakesTheRootsSelectionAndViewAndMakesTheOutlines) {
  PlanView& v = Made();
  EXPECT_EQ(v.modelRoot, &scene.Root());
  EXPECT_EQ(v.traceRoot, nullptr);
  EXPECT_EQ(v.currentContainer, &scene.Root());
  EXPECT_EQ(v.selection, &selection);
  EXPECT_EQ(ViewType(v.geometry), kViewFront);
  EXPECT_EQ(PlanViewDepthAxis(v), 2);
  EXPECT_NE(OutlineForView(*scene.table, v.geometry), nullptr);
  EXPECT_NE(OutlineForView(*scene.chair, v.geometry), nullptr);
  v.Destroy();
  view = nullptr;
  EXPECT_EQ(OutlineForView(*scene.table, templateGeometry), nullptr);
}

// The extent's corners in the view's coordinates, rounded to whole units,
// kept with y downward: Top shows x and y, Front x and z.
TEST_F(PlanViewTest, ItsLimitsAreTheModelExtentSeenInItsView) {
  extent.min = {F(-10.25), F(-20.5), F(-30)};
  extent.max = {F(40.5), F(50), F(60.75)};
  struct Case {
    std::int16_t type;
    ScreenRect upward;  // as the window's limits come, y upward
  };
  for (const Case& c : {Case{kViewTop, {-10, 50, 41, -20}}, Case{kViewFront, {-10, 61, 41, -30}}}) {
    SetViewType(templateGeometry, c.type);
    PlanView& v = Made();
    v.UpdateScrollLimits();
    EXPECT_EQ(v.scrollLimits, FlipRectY(c.upward)) << c.type;
    v.Destroy();
    view = nullptr;
  }
}

TEST_F(PlanViewTest, TheFirstLayoutCentresTheHomePositionAndLaterOnesLeaveTheScroll) {
  owner.preferences.modelDefaults = std::make_unique<ModelDefaultsPrefs>();
  owner.preferences.modelDefaults->observerHome = {F(120), F(-45), F(30)};  // Front: h = x, v = z
  PlanView& v = Made();
  v.SetZoom(2.0);
  ScreenRect rect{};
  ScreenPoint scroll{};
  v.Layout(&rect, &scroll, kLayoutCreate, 0);
  EXPECT_EQ(v.centrePoint, (FixedPoint{F(120), F(30)}));
  const ScreenPoint centre = ModelToScreen(v, v.centrePoint, kConvertPoint);
  EXPECT_NEAR(centre.x, test::kViewPlace.right / 2, 1);
  EXPECT_NEAR(centre.y, test::kViewPlace.bottom / 2, 1);
  EXPECT_EQ(v.tracking[6], centre);
  const FixedPoint origin = v.origin;
  v.Layout(&rect, &scroll, kLayoutMove, 0);
  EXPECT_EQ(v.origin, origin);
}

TEST_F(PlanViewTest, ANewScaleRebuildsTheOutlinesAndTellsTheWindow) {
  PlanView& v = Made();
  v.ScaleChanged();
  EXPECT_EQ(owner.messages, (std::vector<test::WindowMessage>{{kPlanViewScaleKind, kPlanViewScaleCode}}));
}

// On the screen the model comes with the selection's handles; a snapshot is
// the model alone.
TEST_F(PlanViewTest, ItDrawsTheModelWithTheHandlesOfTheSelectionAndASnapshotWithout) {
  ModelObject* rug = scene.rug;
  ASSERT_GE(selection.ArrayAppend(&rug), 0);
  SetViewType(templateGeometry, kViewTop);
  PlanView& v = Made();
  v.geometry = SceneView(kViewTop, test::kTopIndex);
  MakeViewOutlines(scene.Root(), v.geometry);
  const auto drawn = [](auto&& draw) {
    PlanViewCanvas canvas{420, 320};
    draw();
    return canvas.Read();
  };
  const w16::testing::Image screen = drawn([&v] { v.DrawContents(kDrawFirst); });
  const w16::testing::Image handled = drawn([this, &v] {
    DrawObjectTree(scene.Root(), v.geometry);
    DrawObjectHandles(*scene.table, v.geometry);
    DrawObjectHandles(*scene.rug, v.geometry);
  });
  EXPECT_TRUE(test::SameImage(screen, handled));
  const w16::testing::Image alone = drawn([this, &v] { DrawObjectTree(scene.Root(), v.geometry); });
  const w16::testing::Image snapshot = drawn([&v] { v.DrawContents(kDrawPicture); });
  EXPECT_FALSE(test::SameImage(alone, handled));
  EXPECT_TRUE(test::SameImage(alone, snapshot));
}

}  // namespace
}  // namespace qc
