/*
 * Draws the plan scene into a white offscreen and judges the pixels: against golden images,
 * against an earlier reading of the same canvas, or at chosen points. MakeViewOutlines has to
 * project the objects for a view before DrawObjectTree can paint them; handles and xor outlines
 * then go on top. Feature drawing is checked through a recorder that collects names instead of
 * pixels, and the last test looks only at the values of the draw context.
 */
#include "editing/object_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../model/plan_view_scene.h"
#include "../model/sample_model.h"
#include "framework/drawing.h"
#include "framework/offscreen.h"
#include "model/objects/object_faces.h"
#include "model/render_data/object_render_data.h"
#include "model/surfaces/surface_feature.h"
#include "render/region_drawing.h"
#include "w16test/image.h"
#include "w16test/session.h"
#include "plan_view_canvas.h"

namespace qc {
namespace {

using test::F;
using test::PlanScene;
using test::PlanViewCanvas;
using test::SameImage;
using test::SceneView;
using w16::testing::ExpectImage;
using w16::testing::Image;

constexpr w16::COLORREF kWhiteRgb = 0xFFFFFF;

// Right and bottom are excluded, so passing the image's width and height covers all of it.
bool AllWhite(const Image& image, int left, int top, int right, int bottom) {
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      if (image.RgbAt(x, y) != kWhiteRgb) return false;
  return true;
}

// Keeps the high byte of each 16-bit channel and puts red lowest, as COLORREF does: {0x1000,
// 0x2000, 0x3000} becomes 0x302010.
constexpr w16::COLORREF Rgb(const RGBColor& c) {
  return static_cast<w16::COLORREF>((c.red >> 8) | ((c.green >> 8) << 8) | ((c.blue >> 8) << 16));
}

class PlanViewDrawing : public testing::Test {
 protected:
  void Draw(const ViewGeometry& view) {
    MakeViewOutlines(scene.Root(), view);
    DrawObjectTree(scene.Root(), view);
  }
  // Declared before the scene, so the session and the drawing layer start before the scene is
  // built and outlast it.
  PlanViewCanvas canvas{420, 320};
  PlanScene scene;
  const ViewGeometry top = SceneView(kViewTop, test::kTopIndex);
  const ViewGeometry front = SceneView(kViewFront, test::kFrontIndex);
};

// The room, the table selected, one chair of the group (the other lies on a
// hidden layer), and the rug on a locked layer: grey, without handles.
TEST_F(PlanViewDrawing, TopView) {
  Draw(top);
  DrawObjectHandles(*scene.table, top);
  // The rug's layer is locked, so this call must add nothing to the picture compared below.
  DrawObjectHandles(*scene.rug, top);
  const Image image = canvas.Read();
  // The figures fit two pixels per unit, with y counted up from row 320: x 145 to 160 gives
  // columns 290 to 320, y 70 to 85 gives rows 180 to 150. The rectangle tested for the hidden
  // chair lies two pixels inside that.
  ExpectImage(image, "golden/top_view_32");
  // The hidden chair (x 145 to 160, y 70 to 85) left nothing.
  EXPECT_TRUE(AllWhite(image, 292, 152, 318, 178));
  // The chair's outline is in its layer's colour; the rug's mid grey.
  EXPECT_EQ(image.RgbAt(86, 150), Rgb(scene.document.furniture->color));
  EXPECT_EQ(image.RgbAt(40, 70), Rgb({0x8000, 0x8000, 0x8000}));
}

// Side outlines: the handles are framed.
TEST_F(PlanViewDrawing, FrontView) {
  Draw(front);
  DrawObjectHandles(*scene.table, front);
  ExpectImage(canvas.Read(), "golden/front_view_32");
}

TEST_F(PlanViewDrawing, HandlesAndMarksDrawnTwiceGiveThePictureBack) {
  Draw(top);
  const Image before = canvas.Read();
  for (int i = 0; i < 2; ++i) DrawObjectHandles(*scene.table, top);
  EXPECT_TRUE(SameImage(canvas.Read(), before));
  DrawObjectOutlineXor(*scene.table, top);
  // Without this check the test would also pass if the outline drew nothing at all.
  EXPECT_FALSE(SameImage(canvas.Read(), before));
  DrawObjectOutlineXor(*scene.table, top);
  EXPECT_TRUE(SameImage(canvas.Read(), before));
  // Locked and hidden objects get no handles; the root no marks.
  DrawObjectHandles(*scene.rug, top);
  // Each of these is called just once, so a mark drawn by mistake would stay visible instead of
  // cancelling itself.
  DrawObjectHandles(*scene.hiddenChair, top);
  DrawObjectOutlineXor(scene.Root(), top);
  EXPECT_TRUE(SameImage(canvas.Read(), before));
}

TEST_F(PlanViewDrawing, ObjectsWithoutAnOutlineForTheViewAreSkipped) {
  MakeViewOutlines(scene.Root(), front);  // the Top view's index stays empty
  EXPECT_EQ(ObjectOutlineKind(*scene.table, top), 0);
  DrawObjectTree(scene.Root(), top);
  DrawObjectHandles(*scene.table, top);
  const Image image = canvas.Read();
  EXPECT_TRUE(AllWhite(image, 0, 0, image.width, image.height));
}

TEST_F(PlanViewDrawing, AHiddenObjectIsProjectedButNotDrawn) {
  MakeViewOutlines(scene.Root(), top);
  // Set after the outlines are made, so the blank canvas comes from the flag and not from a
  // missing outline.
  scene.table->ownFlags = kObjectHidden;
  DrawObjectTree(*scene.table, top);
  EXPECT_EQ(OutlineForView(*scene.table, top)->stale, 0);
  const Image image = canvas.Read();
  EXPECT_TRUE(AllWhite(image, 0, 0, image.width, image.height));
}

// A lone triangle facing down is still drawn from above.
TEST_F(PlanViewDrawing, AShapeSeenOnlyFromBehindIsDrawnFaceByFace) {
  auto* vertices = new DynamicArray(0, sizeof(FixedVector3), 4);
  for (const FixedVector3& v : {FixedVector3{F(20), F(20), 0}, {F(60), F(20), 0}, {F(20), F(60), 0}})
    ASSERT_GE(vertices->ArrayAppend(&v), 0);
  // The elements are pointers to index arrays, which is why the append below takes the address of
  // the polygon pointer.
  auto* polygons = new DynamicArray(0, sizeof(DynamicArray*), 4);
  auto* polygon = new DynamicArray(0, sizeof(std::int16_t), 4);
  for (std::int16_t i : {0, 1, 2}) ASSERT_GE(polygon->ArrayAppend(&i), 0);
  ASSERT_GE(polygons->ArrayAppend(&polygon), 0);
  EditableObject* flat = scene.NewEditable();
  ASSERT_EQ(MakeMesh(*flat, vertices, polygons), 0);
  flat->layer = scene.document.furniture;
  // Only this object is projected and drawn, so nothing of the room can colour the tested pixel.
  MakeViewOutlines(*flat, top);
  ASSERT_EQ(ClassifyDirectionInView(top, RenderItemAt(*flat->renderData, 0)->worldNormal), kAlongDepth);
  DrawObjectTree(*flat, top);
  // At two pixels per unit column 80 is x = 40, the middle of the edge from x = 20 to 60.
  const Image image = canvas.Read();
  // The edge along y = 20 runs at pixel row 280.
  EXPECT_EQ(image.RgbAt(80, 280), Rgb(scene.document.furniture->color));
  flat->Destroy();
}

// Stands in for the object editors: notes each feature drawn with the
// context's edge-on flag.
class RecordingFeatures : public FeatureViewServices {
 public:
  // Registers itself for as long as it lives. The destructor sets the services to null, so two
  // recorders must not overlap.
  RecordingFeatures() { SetFeatureViewServices(this); }
  ~RecordingFeatures() override { SetFeatureViewServices(nullptr); }
  void EnsureFeatureOutline(SurfaceFeature&, const ViewGeometry&) override {}
  void FreeFeatureViewOutline(SurfaceFeature&, const ViewGeometry&) override {}
  void RefreshFeatureOutlines(SurfaceFeature&, std::int16_t) override {}
  void DrawFeatureInView(SurfaceFeature& f, ObjectDrawContext& context) override {
    // The length comes from the array's count, because the test stores names by strlen, without
    // the closing zero.
    drawn.push_back(std::string(static_cast<const char*>(f.name->ArrayData()), static_cast<std::size_t>(f.name->ArrayCount())) +
                    (context.edgeOn != 0 ? " edge-on" : ""));
  }
  std::vector<std::string> drawn;
};

TEST_F(PlanViewDrawing, FeaturesOfFacingAndEdgeOnFacesAreDrawnOnShownLayers) {
  RecordingFeatures features;
  auto add = [](Surface* surface, const char* name, FaceSide side) {
    SurfaceFeature* feature = test::SquareFeature(1, 1, 2);
    SetFeatureName(*feature, name, static_cast<std::int32_t>(std::strlen(name)));
    surface->AddFeature(*feature, side);
  };
  // The table's faces: find the one facing up and a wall, seen from above.
  Surface* up = nullptr;
  Surface* wall = nullptr;
  Surface* down = nullptr;
  for (std::int32_t i = 0; i < RenderItemCount(*scene.table->renderData); ++i) {
    const RenderItem& item = *RenderItemAt(*scene.table->renderData, i);
    const std::int16_t seen = ClassifyDirectionInView(top, item.worldNormal);
    // The reference binds to one of the three pointers, so the assignment below fills that one,
    // and the first face of each kind wins. The wall case is tested first, as a whole value; of
    // the rest, faces with the kTowardViewer bit go to up and the others to down.
    Surface*& slot = seen == kInViewPlane ? wall : ((seen & kTowardViewer) != 0 ? up : down);
    if (slot == nullptr) slot = ObjectSurface(*scene.table, item.faceIndex);
  }
  ASSERT_TRUE(up != nullptr && wall != nullptr && down != nullptr);
  add(up, "mat", kOutsideSide);
  add(wall, "door", kInsideSide);
  add(wall, "hole", kOpeningSide);
  add(down, "under", kOutsideSide);
  Draw(top);
  // The wall's features are expected from both the inside and the opening side, marked edge-on.
  // "under" is left out because its face looks away from the viewer.
  std::vector<std::string> expected{"mat", "door edge-on", "hole edge-on"};
  // Sorting takes the drawing order out of the comparison, but a feature drawn twice still fails
  // it.
  std::sort(features.drawn.begin(), features.drawn.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(features.drawn, expected);

  // A layer that hides features, and a hidden object, draw none.
  features.drawn.clear();
  scene.document.furniture->flags &= static_cast<std::uint16_t>(~kLayerFeatures);
  DrawObjectTree(scene.Root(), top);
  EXPECT_TRUE(features.drawn.empty());
  // Put back so that the next empty result can only come from the hidden table.
  scene.document.furniture->flags |= kLayerFeatures;
  scene.table->ownFlags = kObjectHidden;
  DrawObjectTree(scene.Root(), top);
  EXPECT_TRUE(features.drawn.empty());
}

TEST(DrawContext, ColourFromTheLayerOrTheObject) {
  PlanScene scene;
  const ViewGeometry top = SceneView(kViewTop, 0);
  SetObjectColor(*scene.table, {0x1000, 0x2000, 0x3000}, 0xFFFF, kObjectBothSides);
  // While the layer has kLayerColor its colour wins over the object's own; once the flag is
  // cleared below, the object's colour shows.
  EXPECT_EQ(MakeObjectDrawContext(*scene.table, top).color, scene.document.furniture->color);
  scene.document.furniture->flags &= static_cast<std::uint16_t>(~kLayerColor);
  const ObjectDrawContext context = MakeObjectDrawContext(*scene.table, top);
  EXPECT_EQ(context.color, (RGBColor{0x1000, 0x2000, 0x3000}));
  EXPECT_EQ(context.unlocked, 1);
  EXPECT_EQ(MakeObjectDrawContext(*scene.rug, top).unlocked, 0);
}

}  // namespace
}  // namespace qc
