// The face as the surface editor draws it (fills by opacity or by texture,
// the far face's grey frames, handles and rubber bands), and features in a
// View window.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "../../editing/plan_view_canvas.h"
#include "../../model/plan_view_scene.h"
#include "../../render/checked_texture.h"
#include "editing/drawing_view.h"
#include "editing/object_drawing.h"
#include "framework/direct_drawing.h"
#include "framework/drawing.h"
#include "framework/graphics_port.h"
#include "model/render_data/object_render_data.h"
#include "model/surfaces/surface_features.h"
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
constexpr RGBColor kPurple{0x8000, 0, 0x8000};
constexpr w16::COLORREF kBlackRgb = 0x000000;
constexpr w16::COLORREF kWhiteRgb = 0xFFFFFF;
constexpr w16::COLORREF kRedRgb = 0x0000FF;
constexpr w16::COLORREF kGreyRgb = 0x808080;
constexpr w16::COLORREF kPurpleRgb = 0x800080;
// The checked picture's stripe, dark and light cells as the colour cube
// shows them.
constexpr w16::COLORREF kStripeRgb = 0x00C000;
constexpr w16::COLORREF kDarkCellRgb = 0x004080;
constexpr w16::COLORREF kLightCellRgb = 0x80C0E0;

class SurfaceDrawing : public test::SurfaceScene {
 protected:
  void SetUp() override {
    SurfaceScene::SetUp();
    // The shading tables were made through the screen device.
    canvas.MakeCurrent();
    flashBefore = SetFlashGraphics(1);
  }
  void TearDown() override {
    // The features let go of the texture before it goes.
    if (textured != nullptr) SetFeatureTexture(*textured, nullptr);
    SetFlashGraphics(flashBefore);
    SurfaceScene::TearDown();
  }

  // An opaque red patch on the outside, a translucent green pane, a clear
  // opening and a textured (else purple) patch through, and a blue patch on
  // the inside.
  void MakeWall() {
    scale = 3;
    SetFlatView(kViewFlatSide2);
    SetSurfaceColor(kOutsideSide, {0xC000, 0xC000, 0xC000});
    opaque = Colored(Rect(12, 10, 4, 4, kOutsideSide), kRed, 0xFFFF);
    translucent = Colored(Rect(12, 10, 22, 4, kOpeningSide), kGreen, 0x8000);
    clear = Colored(Rect(12, 10, 4, 24, kOpeningSide), kBlue, 0);
    far = Colored(Rect(12, 10, 22, 24, kInsideSide), kBlue, 0xFFFF);
    textured = Colored(Rect(32, 7, 4, 15, kOpeningSide), kPurple, 0xFFFF);
    // Texture coordinates follow the model's units.
    box->units.reset(test::NewUnits(1));
    SetFeatureTexture(*textured, checker.entry());
    RefreshSurfaceOutlines(*surface, 1);
  }
  // The picture of the wall as it stands, from the side shown.
  Image Drawn() {
    EraseRect({0, 0, static_cast<std::int16_t>(kFlatPane.right + 2 * kFrameMargin), kFlatPane.bottom});
    RefreshSurfaceOutlines(*surface, 1);
    DrawSurfaceWithFeatures(*surface);
    return canvas.Read();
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
  // The textured patch shows the picture upright, its first column at the
  // patch's left end on the face (x 4), the stripe of its first rows on top.
  void ExpectThePicture(const Image& image) {
    EXPECT_EQ(At(image, PanePixel(5, 21.9)), kStripeRgb);
    EXPECT_EQ(At(image, PanePixel(5, 21)), kDarkCellRgb);
    EXPECT_EQ(At(image, PanePixel(16, 21)), kLightCellRgb);
    EXPECT_EQ(At(image, PanePixel(16, 19)), kDarkCellRgb);
  }

  // Wider than the pane, to show what lies on its frame.
  PlanViewCanvas canvas{kFlatPane.right + 2 * kFrameMargin, kFlatPane.bottom, PlanViewCanvas::Devices::kScreen};
  EditableFeature* opaque = nullptr;
  EditableFeature* translucent = nullptr;
  EditableFeature* clear = nullptr;
  EditableFeature* far = nullptr;
  EditableFeature* textured = nullptr;
  // After the canvas: the shading tables are made for its screen.
  test::CheckedTexture checker;
  std::int16_t flashBefore = 0;
};

TEST_F(SurfaceDrawing, FillsByOpacityOrTextureAndFramesTheFarFaceGrey) {
  MakeWall();
  DrawSurfaceWithFeatures(*surface);
  DrawEditableFeatureHandles(*opaque);
  const Image image = canvas.Read();
  ExpectImage(image, "golden/wall_outside_32");
  EXPECT_EQ(At(image, PanePixel(10, 9)), kRedRgb);
  EXPECT_EQ(At(image, PanePixel(10, 29)), kBlackRgb) << "a clear opening is filled black";
  EXPECT_EQ(At(image, PanePixel(22, 26)), kGreyRgb) << "the far face's frame";
  EXPECT_EQ(At(image, PanePixel(28, 29)), 0xC0C0C0) << "the far face's feature is not filled";
  ExpectThePicture(image);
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
  ExpectThePicture(image);
  EXPECT_EQ(At(image, PanePixel(28, 29)), 0xFF0000) << "the inside's blue patch, mirrored";
  EXPECT_EQ(At(image, PanePixel(4, 4)), kGreyRgb) << "the outside's red patch is a grey frame";
}

// The outside's picture with Flash off: only the textured patch differs,
// filled and framed in its colour as if it had no texture.
TEST_F(SurfaceDrawing, FlashOffDropsTheTexture) {
  MakeWall();
  const auto picture = [&] {
    static_cast<void>(Drawn());
    DrawEditableFeatureHandles(*opaque);
    return canvas.Read();
  };
  const Image withTexture = picture();
  SetFlashGraphics(0);
  const Image image = picture();
  ExpectImage(image, "golden/wall_outside_flash_off_32");
  EXPECT_EQ(At(image, PanePixel(5, 21)), kPurpleRgb);
  const ScreenPoint topLeft = PanePixel(4, 22);
  const ScreenPoint bottomRight = PanePixel(36, 15);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (x >= topLeft.x && x <= bottomRight.x && y >= topLeft.y && y <= bottomRight.y) continue;
      ASSERT_EQ(image.RgbAt(x, y), withTexture.RgbAt(x, y)) << "outside the patch at " << x << ", " << y;
    }
  }
  SetFeatureTexture(*textured, nullptr);
  EXPECT_TRUE(SameImage(picture(), image)) << "as without a texture";
}

// Without a port whose bits the filler may write, a picture, or a
// coordinate for every point, a textured feature keeps its fill by opacity.
TEST_F(SurfaceDrawing, ATextureThatCannotBeLaidKeepsTheFillByOpacity) {
  MakeWall();
  ASSERT_EQ(At(Drawn(), PanePixel(5, 21)), kDarkCellRgb);
  TextureEntry* texture = FeatureTexture(*textured);
  SetFeatureTexture(*textured, nullptr);
  const Image untextured = Drawn();
  SetFeatureTexture(*textured, texture);
  Q_Offscreen other;
  ASSERT_EQ(OffscreenCreate(other, {0, 0, 40, 40}, 32, &test::kCanvasWhite, nullptr), 0);
  canvas.MakeCurrent();
  TextureTable table;
  TextureEntry* pictureless = NewTextureEntry(table);
  struct Case {
    const char* what;
    std::function<void()> make;
    std::function<void()> undo;
  };
  const Case cases[] = {
      {"printing", [] { SetOutputDrawing(1); }, [] { SetOutputDrawing(0); }},
      {"no offscreen current", [] { PublishDirectTarget(DirectDrawingTarget{}); }, [&] { canvas.MakeCurrent(); }},
      // Its bits are not those of the port drawn into.
      {"another offscreen current", [&] { OffscreenMakeCurrent(other); }, [&] { canvas.MakeCurrent(); }},
      {"a texture without a picture", [&] { SetFeatureTexture(*textured, pictureless); },
       [&] { SetFeatureTexture(*textured, texture); }},
      {"fewer coordinates than points",
       [&] { ASSERT_EQ(FeatureTexCoords(*textured)->ArraySetCount(3), kArrayOk); },
       [&] { ComputeFeatureTexCoords(*textured); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    EXPECT_TRUE(SameImage(Drawn(), untextured));
    c.undo();
  }
  EXPECT_EQ(At(Drawn(), PanePixel(5, 21)), kDarkCellRgb) << "laid again";
  SetFeatureTexture(*textured, nullptr);
  DestroyTextureEntry(pictureless);
}

TEST_F(SurfaceDrawing, AClearTexturedFeatureShowsItsTextureOverBlack) {
  MakeWall();
  SetFeatureColor(*textured, kPurple, 0);
  const Image image = Drawn();
  ExpectThePicture(image);
  EXPECT_EQ(At(image, PanePixel(36, 18)), kBlackRgb) << "its frame, black as a clear opening's";
}

// A placement that mirrors turns the feature's points round on the screen:
// the patch, drawn from x -32 to 0 and scaled by -1 across, holds the same
// place with its picture's first column at its right end.
TEST_F(SurfaceDrawing, AFeatureMirroredByItsPlacementShowsItsPictureMirrored) {
  MakeWall();
  SetFeatureTexture(*textured, nullptr);
  SetEditableFeatureFlags(*textured, kFeatureHidden);
  textured = Colored(Feature(kFeatureRectangle, test::Rectangle(-32, 0, 0, 7), 4, 15), kPurple, 0xFFFF);
  SetFeatureTexture(*textured, checker.entry());
  SetFeatureScale(*textured, {-FixedOne, FixedOne});
  for (const bool inside : {false, true}) {
    SCOPED_TRACE(inside ? "inside" : "outside");
    if (inside) SetMirroredView();
    const Image image = Drawn();
    EXPECT_EQ(At(image, PanePixel(35, 21)), kDarkCellRgb);
    EXPECT_EQ(At(image, PanePixel(24, 21)), kLightCellRgb);
    EXPECT_EQ(At(image, PanePixel(35, 21.9)), kStripeRgb);
  }
}

// The face's own texture of the side shown covers the face, through the
// coordinates of its render item; the other side keeps its colour.
TEST_F(SurfaceDrawing, TheFaceShowsItsOwnTextureOfTheSideShown) {
  MakeWall();
  SetSurfaceSideTexture(*surface, checker.entry(), kOutsideSide);
  const Image outside = Drawn();
  // Its four by four cells, 10 units each, the dark first one at the top
  // left (the face's top 7 units lie above the pane).
  EXPECT_EQ(At(outside, PanePixel(1, 33)), kDarkCellRgb);
  EXPECT_EQ(At(outside, PanePixel(18, 33)), kLightCellRgb);
  EXPECT_EQ(At(outside, PanePixel(1, 25)), kLightCellRgb);
  EXPECT_EQ(At(outside, PanePixel(1, 1)), kLightCellRgb);
  EXPECT_EQ(At(outside, PanePixel(10, 9)), kRedRgb) << "features cover it";
  SetSurfaceColor(kInsideSide, {0xA000, 0xA000, 0xFFFF});
  SetMirroredView();
  EXPECT_EQ(At(Drawn(), PanePixel(1, 1)), 0xFFA0A0);
  SetSurfaceSideTexture(*surface, nullptr, kOutsideSide);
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
