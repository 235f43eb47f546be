// The face as the surface editor draws it (fills by opacity, the far face's
// grey frames, handles and rubber bands), and features in a View window.
#include <gtest/gtest.h>

#include <algorithm>

#include "../../editing/plan_view_canvas.h"
#include "../../model/plan_view_scene.h"
#include "editing/drawing_view.h"
#include "editing/object_drawing.h"
#include "framework/drawing.h"
#include "model/render_data/object_render_data.h"
#include "model/records/layer_record.h"
#include "editors/surface/editable_surface.h"
#include "surface_fixture.h"
#include "w16test/image.h"

namespace qc {
namespace {

using test::F;
using test::kFlatPane;
using test::kOriginV;
using test::PlanViewCanvas;
using test::SameImage;
using w16::testing::ExpectImage;
using w16::testing::Image;

constexpr RGBColor kRed{0xFFFF, 0, 0};
constexpr RGBColor kGreen{0, 0xFFFF, 0};
constexpr RGBColor kBlue{0, 0, 0xFFFF};
constexpr w16::COLORREF kBlackRgb = 0x000000;
constexpr w16::COLORREF kWhiteRgb = 0xFFFFFF;
constexpr w16::COLORREF kRedRgb = 0x0000FF;
constexpr w16::COLORREF kGreyRgb = 0x808080;

class SurfaceDrawing : public test::SurfaceScene {
 protected:
  // An opaque red patch on the outside, a translucent green pane and a clear
  // opening through, and a blue patch on the inside.
  void MakeWall() {
    scale = 3;
    SetFlatView(kViewFlatSide2);
    SetSurfaceColor(kOutsideSide, {0xC000, 0xC000, 0xC000});
    opaque = Colored(Rect(12, 10, 4, 4, kOutsideSide), kRed, 0xFFFF);
    translucent = Colored(Rect(12, 10, 22, 4, kOpeningSide), kGreen, 0x8000);
    clear = Colored(Rect(12, 10, 4, 24, kOpeningSide), kBlue, 0);
    far = Colored(Rect(12, 10, 22, 24, kInsideSide), kBlue, 0xFFFF);
    RefreshSurfaceOutlines(*surface, 1);
  }
  void SetSurfaceColor(FaceSide side, RGBColor colour) {
    (side == kOutsideSide ? surface->color2 : surface->color0) = colour;
    surface->flags |= side == kOutsideSide ? kOwnColorSide2 : kOwnColorSide0;
    surface->opacity = 0xFFFF;
  }
  static EditableFeature* Colored(EditableFeature* f, RGBColor colour, std::uint16_t opacity) {
    SetFeatureColor(*f, colour, opacity);
    return f;
  }
  static w16::COLORREF At(const Image& image, ScreenPoint p) { return image.RgbAt(p.x, p.y); }

  // Wider than the pane, to show what lies on its frame.
  PlanViewCanvas canvas{kFlatPane.right + 2 * kFrameMargin, kFlatPane.bottom};
  EditableFeature* opaque = nullptr;
  EditableFeature* translucent = nullptr;
  EditableFeature* clear = nullptr;
  EditableFeature* far = nullptr;
};

TEST_F(SurfaceDrawing, FillsByOpacityAndFramesTheFarFaceGrey) {
  MakeWall();
  DrawSurfaceWithFeatures(*surface);
  DrawEditableFeatureHandles(*opaque);
  const Image image = canvas.Read();
  ExpectImage(image, "golden/wall_outside_32");
  EXPECT_EQ(At(image, PanePixel(10, 9)), kRedRgb);
  EXPECT_EQ(At(image, PanePixel(10, 29)), kBlackRgb) << "a clear opening is filled black";
  EXPECT_EQ(At(image, PanePixel(22, 26)), kGreyRgb) << "the far face's frame";
  EXPECT_EQ(At(image, PanePixel(28, 29)), 0xC0C0C0) << "the far face's feature is not filled";
  int green = 0;
  int grey = 0;
  for (int x = PanePixel(24, 0).x; x < PanePixel(32, 0).x; ++x) {
    const w16::COLORREF c = image.RgbAt(x, PanePixel(0, 9).y);
    green += c == 0x00FF00 ? 1 : 0;
    grey += c != 0x00FF00 ? 1 : 0;
  }
  EXPECT_GT(green, 0) << "the translucent pane shows its colour in the light pattern";
  EXPECT_GT(grey, 0) << "and the face between";
}

TEST_F(SurfaceDrawing, TheInsideFaceIsDrawnMirroredWithTheOutsideFeaturesAsFrames) {
  MakeWall();
  SetSurfaceColor(kInsideSide, {0xA000, 0xA000, 0xFFFF});
  SetMirroredView();
  RefreshSurfaceOutlines(*surface, 1);
  DrawSurfaceWithFeatures(*surface);
  DrawEditableFeatureHandles(*far);
  const Image image = canvas.Read();
  ExpectImage(image, "golden/wall_inside_32");
  EXPECT_EQ(At(image, PanePixel(28, 29)), 0xFF0000) << "the inside's blue patch, mirrored";
  EXPECT_EQ(At(image, PanePixel(4, 4)), kGreyRgb) << "the outside's red patch is a grey frame";
}

TEST_F(SurfaceDrawing, HandlesOnTheFrameEdgeAreDrawnAndThoseBeyondItNot) {
  // The frame runs 5 pixels past the pane: x -5 .. 205.
  EditableFeature* f = Feature(kFeatureFreePolygon, test::Outline{{F(205), F(50)}, {F(206), F(60)}, {F(150), F(70)}}, 0, 0, kOpeningSide);
  RefreshSurfaceOutlines(*surface, 1);
  FeatureOutline& outline = *FeatureOutlineOf(*f);
  RebuildFeatureOutline(outline);
  DrawFeatureHandles(outline);
  const Image image = canvas.Read();
  EXPECT_EQ(At(image, PanePixel(150, 70)), kBlackRgb);
  EXPECT_EQ(At(image, PanePixel(205, 50)), kBlackRgb) << "on the frame's edge";
  EXPECT_EQ(At(image, PanePixel(206, 60)), kWhiteRgb) << "a pixel beyond it";
}

TEST_F(SurfaceDrawing, HandlesAndRubberBandsDrawnTwiceGiveThePictureBack) {
  MakeWall();
  EditableFeature* circle = Feature(kFeatureCircle, test::Outline{{F(10), 0}, {0, F(10)}, {F(-10), 0}, {0, F(-10)}}, 60, 30);
  RefreshSurfaceOutlines(*surface, 1);
  DrawSurfaceWithFeatures(*surface);
  const Image before = canvas.Read();
  const ScreenPoint press = PanePixel(10, 9);
  const ScreenPoint to = PanePixel(16, 15);
  FeatureOutline& rect = *FeatureOutlineOf(*opaque);
  FeatureOutline& round = *FeatureOutlineOf(*circle);
  const auto twice = [&](const char* what, auto draw) {
    SCOPED_TRACE(what);
    SetTransferMode(kModeInvertSolid);
    draw();
    const Image shown = canvas.Read();
    EXPECT_FALSE(SameImage(shown, before)) << "the band shows";
    draw();
    SetTransferMode(kModeCopy);
    EXPECT_TRUE(SameImage(canvas.Read(), before));
  };
  twice("handles", [&] { DrawFeatureHandles(rect); });
  twice("move", [&] {
    SetFeatureOutlineHit(rect, kOutlineHitInside);
    DrawFeatureDragFeedback(rect, press, to, 0);
  });
  twice("rectangle corner", [&] {
    ScreenPoint p = Pixel(4, 4);
    ASSERT_EQ(HitTestFeatureOutline(rect, p, 0, 1), kOutlineHitVertex);
    DrawFeatureDragFeedback(rect, press, to, 0);
  });
  twice("rectangle edge", [&] {
    ScreenPoint p = Pixel(10, 4);
    ASSERT_EQ(HitTestFeatureOutline(rect, p, 0, 1), kOutlineHitEdge);
    DrawFeatureDragFeedback(rect, press, to, 0);
  });
  twice("circle", [&] {
    ScreenPoint p = Pixel(70, 30);
    ASSERT_EQ(HitTestFeatureOutline(round, p, 0, 1), kOutlineHitVertex);
    DrawFeatureDragFeedback(round, press, PanePixel(75, 30), 0);
  });
  twice("scale", [&] { DrawFeatureScaleFeedback(rect, press, 2 * FixedOne, FixedOne / 2); });
  twice("rotation", [&] { DrawFeatureRotateFeedback(rect, PanePixel(10, 9), 30); });
}

TEST_F(SurfaceDrawing, HiddenFeaturesAreNotDrawn) {
  MakeWall();
  SetEditableFeatureFlags(*opaque, kFeatureHidden);
  DrawSurfaceWithFeatures(*surface);
  EXPECT_NE(At(canvas.Read(), PanePixel(10, 9)), kRedRgb);
}

// A View window draws an editable feature on a face it sees, in the
// feature's colour, through the feature's own outline for the view.
TEST(FeatureInViewWindow, IsFilledInItsColourOnTheFaceSeen) {
  PlanViewCanvas canvas{420, 320};
  test::PlanScene scene;
  InstallSurfaceFeatureServices();
  const ViewGeometry top = test::SceneView(kViewTop, test::kTopIndex);
  Surface* up = nullptr;
  for (std::int32_t i = 0; i < RenderItemCount(*scene.table->renderData) && up == nullptr; ++i) {
    const RenderItem& item = *RenderItemAt(*scene.table->renderData, i);
    if ((ClassifyDirectionInView(top, item.worldNormal) & kTowardViewer) != 0)
      up = ObjectSurface(*scene.table, item.faceIndex);
  }
  ASSERT_NE(up, nullptr);
  EditableFeature* feature = AsEditableFeature(up->NewFeature());
  ASSERT_NE(feature, nullptr);
  feature->InitFeature();
  FixedPoint min{}, max{};
  for (std::int32_t i = 0; i < ArrayCountOf(up->outline); ++i) {
    const FixedPoint p = ArrayAt<FixedPoint>(*up->outline, i);
    min = i == 0 ? p : FixedPoint{std::min(min.x, p.x), std::min(min.y, p.y)};
    max = i == 0 ? p : FixedPoint{std::max(max.x, p.x), std::max(max.y, p.y)};
  }
  const double cx = FixedToDouble(min.x + (max.x - min.x) / 2), cy = FixedToDouble(min.y + (max.y - min.y) / 2);
  ASSERT_EQ(MakePolygonFeature(*feature, test::Rectangle(-5, -5, 5, 5).Array(), F(cx), F(cy)), 0);
  SetFeatureColor(*feature, {0x1000, 0x8000, 0xF000}, 0xFFFF);
  up->AddFeature(*feature, kOutsideSide);
  feature->RefreshFeature();
  scene.document.furniture->color = {0, 0, 0};
  scene.document.furniture->flags &= static_cast<std::uint16_t>(~kLayerColor);
  MakeViewOutlines(scene.Root(), top);
  DrawObjectTree(scene.Root(), top);
  const Image image = canvas.Read();
  int painted = 0;
  for (const std::uint32_t pixel : image.pixels) painted += pixel == 0xF08010 ? 1 : 0;
  EXPECT_GT(painted, 50);
  // As a closed line it is framed only; sub-kind 13 draws nothing.
  const auto paintedAs = [&](std::int16_t subkind) {
    EraseRect({0, 0, 420, 320});
    feature->SetFeatureSubkind(subkind);
    DrawObjectTree(scene.Root(), top);
    int n = 0;
    for (const std::uint32_t pixel : canvas.Read().pixels) n += pixel == 0xF08010 ? 1 : 0;
    return n;
  };
  const int framed = paintedAs(kFeatureClosedLine);
  EXPECT_GT(framed, 0);
  EXPECT_LT(framed, painted);
  EXPECT_EQ(paintedAs(kFeatureUndrawnLine), 0);
  feature->SetFeatureSubkind(kFeatureFreePolygon);
  EXPECT_EQ(paintedAs(kFeatureFreePolygon), painted);
  // Hidden, it is drawn no more.
  SetEditableFeatureFlags(*feature, kFeatureHidden);
  DrawObjectTree(scene.Root(), top);
  int still = 0;
  for (const std::uint32_t pixel : canvas.Read().pixels) still += pixel == 0xF08010 ? 1 : 0;
  EXPECT_EQ(still, painted) << "drawn over by nothing new";
  SetFeatureViewServices(nullptr);
}

}  // namespace
}  // namespace qc
