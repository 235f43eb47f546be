/*
 * Follows the outlines that objects keep for a view from creation through staleness and rebuilding
 * to release, on the sample plan scene. An object's outline sits in its viewOutlines array at the
 * view's index, so the tests make outlines with MakeViewOutlines first and then look them up
 * through OutlineForView. Features on surfaces are handled through an installed service object,
 * which a recorder replaces here to log the calls in order.
 */
#include "model/edits/view_outlines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/objects/object_faces.h"
#include "model/surfaces/surface_feature.h"
#include "../plan_view_scene.h"
#include "../sample_model.h"

namespace qc {
namespace {

using test::F;
using test::PlanScene;
using test::SceneView;

// Records what the outline upkeep asks of the object editors.
class RecordingFeatureServices : public FeatureViewServices {
 public:
  // Constructing a recorder installs it for the whole program and destroying it sets the services
  // to null, so two recorders must not overlap.
  RecordingFeatureServices() { SetFeatureViewServices(this); }
  ~RecordingFeatureServices() override { SetFeatureViewServices(nullptr); }
  void EnsureFeatureOutline(SurfaceFeature& f, const ViewGeometry& view) override { Note("ensure", f, view.viewIndex); }
  void FreeFeatureViewOutline(SurfaceFeature& f, const ViewGeometry& view) override { Note("free", f, view.viewIndex); }
  void RefreshFeatureOutlines(SurfaceFeature& f, std::int16_t mode) override { Note("refresh", f, mode); }
  void DrawFeatureInView(SurfaceFeature& f, ObjectDrawContext& context) override {
    Note("draw", f, context.edgeOn);
  }
  std::vector<std::string> calls;

 private:
  // The name is read by its count, as the array need not end in a zero. The number is the view
  // index for ensure and free, the mode for refresh and the edge-on value for draw.
  void Note(const char* what, const SurfaceFeature& f, int value) {
    std::string name(reinterpret_cast<const char*>(f.name->ArrayData()), static_cast<std::size_t>(f.name->ArrayCount()));
    calls.push_back(std::string(what) + " " + name + " " + std::to_string(value));
  }
};

SurfaceFeature* NamedFeature(const char* name) {
  SurfaceFeature* feature = test::SquareFeature(1, 1, 2);
  SetFeatureName(*feature, name, static_cast<std::int32_t>(std::strlen(name)));
  return feature;
}

TEST(ViewOutlines, EveryObjectButTheRootGetsOneAtTheViewsIndex) {
  PlanScene scene;
  // Index 2 makes the arrays three entries long, with entry 0 left null for a view that has no
  // outlines yet.
  const ViewGeometry front = SceneView(kViewFront, 2);
  MakeViewOutlines(scene.Root(), front);
  EXPECT_EQ(OutlineForView(scene.Root(), front), nullptr);
  EXPECT_EQ(ObjectOutlineKind(scene.Root(), front), 0);
  for (EditableObject* o : {scene.room, scene.table, scene.chairs, scene.chair, scene.hiddenChair, scene.rug}) {
    ASSERT_EQ(o->viewOutlines->ArrayCount(), 3);
    EXPECT_EQ(PointerAt<ObjectOutline>(o->viewOutlines.get(), 0), nullptr);
    const ObjectOutline* outline = OutlineForView(*o, front);
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->viewGeometry, &front);
    EXPECT_EQ(outline->stale, 1);
  }
  EXPECT_EQ(ObjectOutlineKind(*scene.table, front), kOutlineSide);
  EXPECT_EQ(ObjectOutlineKind(*scene.chairs, front), kOutlineBox);
  // The Front view sees the table's x and z: bounds one out across, one in up.
  EXPECT_EQ(OutlineForView(*scene.table, front)->viewBounds, (ScreenRect{69, 29, 131, 1}));

  // A second call keeps what is there; freeing clears the entries.
  ObjectOutline* kept = OutlineForView(*scene.table, front);
  MakeViewOutlines(scene.Root(), front);
  EXPECT_EQ(OutlineForView(*scene.table, front), kept);
  FreeViewOutlines(scene.Root(), front);
  EXPECT_EQ(OutlineForView(*scene.table, front), nullptr);
  // Freeing puts null in the entry without shortening the array, so the indexes of other views
  // stay valid.
  EXPECT_EQ(scene.table->viewOutlines->ArrayCount(), 3);
}

TEST(ViewOutlines, GeometryChangesMarkThemStaleWithNewBounds) {
  PlanScene scene;
  const ViewGeometry top = SceneView(kViewTop, 0);
  MakeViewOutlines(scene.Root(), top);
  ObjectOutline& outline = *OutlineForView(*scene.table, top);
  // A new outline starts out stale, so the mark is cleared first; otherwise the check below would
  // pass without the move.
  SetOutlineStale(outline, 0);
  TranslateObject(*scene.table, {F(5), F(-10), 0});
  EXPECT_EQ(outline.stale, 1);
  // The moved table covers x 75 to 135 and y 50 to 90. Bounds lie one outside that across and one
  // inside it up and down, giving 74, 136, 51 and 89.
  EXPECT_EQ(outline.viewBounds, (ScreenRect{74, 89, 136, 51}));
  EXPECT_EQ(outline.shapeKind, kOutlineCap);

  // Tilting turns the outline into the box at once: a placement change
  // reselects the vertices of tilted objects.
  RotateObjectAbout(*scene.table, {F(0.2), 0, 0}, {F(100), F(70), 0});
  EXPECT_EQ(IsTiltedOffAxis(*scene.table), 1);
  EXPECT_EQ(outline.shapeKind, kOutlineBox);
}

TEST(ViewOutlines, TiltedOffAxisByTheExtrusionAxis) {
  PlanScene scene;
  struct Case {
    std::uint8_t axis;
    FixedVector3 angles;  // about Y, about X, about Z
    std::int16_t tilted;
  };
  // Turning a prism about its own extrusion axis leaves it untilted; turning it about either other
  // axis tilts it. For AxisX only the middle angle, about X, gives 0.
  const Case cases[] = {
      {AxisZ, {0, 0, F(1)}, 0}, {AxisZ, {F(1), 0, 0}, 1}, {AxisZ, {0, F(1), 0}, 1},
      {AxisX, {0, F(1), 0}, 0}, {AxisX, {F(1), 0, 0}, 1}, {AxisX, {0, 0, F(1)}, 1},
      {AxisY, {F(1), 0, 0}, 0}, {AxisY, {0, F(1), 0}, 1}, {AxisY, {0, 0, F(1)}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "axis " << int{c.axis});
    EditableObject* prism = scene.NewEditable();
    EXPECT_EQ(MakePrism(*prism, c.axis, kFormPlain, test::Rectangle(0, 0, 4, 4).Array(), 0, F(4)), 0);
    SetObjectRotation(*prism, c.angles);
    EXPECT_EQ(IsTiltedOffAxis(*prism), c.tilted);
    prism->Destroy();
  }
  // The chairs count as tilted, in keeping with the box outline they get in the first test.
  EXPECT_EQ(IsTiltedOffAxis(*scene.chairs), 1);
  EXPECT_EQ(IsTiltedOffAxis(scene.Root()), 0);
}

TEST(ViewOutlines, FeaturesFollowThroughTheEditorsServices) {
  // Declared before the scene so that it is destroyed after it, and the services stay installed
  // while the scene is torn down.
  RecordingFeatureServices services;
  PlanScene scene;
  Surface* wall = ObjectSurface(*scene.table, 1);
  ASSERT_NE(wall, nullptr);
  wall->AddFeature(*NamedFeature("door"), kInsideSide);
  wall->AddFeature(*NamedFeature("hole"), kOpeningSide);
  wall->AddFeature(*NamedFeature("sign"), kOutsideSide);
  const ViewGeometry top = SceneView(kViewTop, 1);
  MakeViewOutlines(scene.Root(), top);
  RebuildObjectOutlines(scene.Root(), 2);
  FreeViewOutlines(scene.Root(), top);
  // The view has index 1, which ensure and free carry; the 2 after refresh is the rebuild mode
  // passed in.
  const std::vector<std::string> expected{"ensure door 1", "ensure hole 1", "ensure sign 1",
                                          "refresh door 2", "refresh hole 2", "refresh sign 2",
                                          "free door 1",   "free hole 1",   "free sign 1"};
  EXPECT_EQ(services.calls, expected);
}

TEST(ViewOutlines, RebuildModeTwoChoosesTheVerticesAgain) {
  PlanScene scene;
  const ViewGeometry top = SceneView(kViewTop, 0);
  MakeViewOutlines(scene.Root(), top);
  ObjectOutline& outline = *OutlineForView(*scene.table, top);
  // Emptying the list makes a new choice of vertices visible: the count stays 0 until something
  // selects them again. Mode 1 and RebuildObjectOutlinesAll leave it so, and mode 2 brings back
  // the four corners of the table's top.
  static_cast<void>(outline.vertexIndices->ArraySetCount(0));
  RebuildObjectOutlines(scene.Root(), 1);
  EXPECT_EQ(outline.vertexIndices->ArrayCount(), 0);
  EXPECT_EQ(RebuildObjectOutlinesAll(scene.Root()), 0);
  EXPECT_EQ(outline.vertexIndices->ArrayCount(), 0);
  RebuildObjectOutlines(scene.Root(), 2);
  EXPECT_EQ(outline.vertexIndices->ArrayCount(), 4);
}

}  // namespace
}  // namespace qc
