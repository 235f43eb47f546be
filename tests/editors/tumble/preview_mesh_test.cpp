// Preview meshes: faces filled by the opacity table in their lit colour, the
// draw modes, the hit test on an edge shared by two faces, the zoom of an
// object without extent and the normals of a stretched object.
#include "editors/tumble/preview_mesh.h"

#include <gtest/gtest.h>

#include "model/objects/model_object.h"
#include "model/render_data/object_render_data.h"
#include "preview_fixture.h"

namespace qc::testing {
namespace {

constexpr RGBColor kRed{0xFFFF, 0, 0};
// Inside the front face, clear of its letter.
constexpr ScreenPoint kCentre{72, 72};
// The front side of the preview cube, the only one seen at the identity.
constexpr std::int16_t kFrontFace = 5;

// Every face of the pane's cube given the opacity, and a red lit colour
// (the preview cube has no lights, which would leave it black).
void PaintCube(ObjectOrientationPane& pane, std::uint16_t opacity) {
  ObjectRenderData& data = *pane.object->renderData;
  for (std::int32_t i = 0; i < RenderItemCount(data); ++i) {
    RenderItemAt(data, i)->opacity = opacity;
    RenderItemAt(data, i)->litOutsideColor = kRed;
  }
}

w16::testing::Image Redrawn(ObjectOrientationPane& pane) {
  PaneInvalidate(pane);
  w16::testing::Pump();
  return w16::testing::ReadWindow(pane.childWindow);
}

TEST_F(PreviewTest, FacesFillByTheOpacityTable) {
  ObjectOrientationPane& pane = ShownPane();
  SetPreviewMeshDrawMode(*pane.preview, kPreviewModeFilled);
  enum class Look { kBlack, kCheckered, kSolid };
  const struct {
    std::uint16_t opacity;
    Look look;
  } cases[] = {{0x0FFF, Look::kBlack}, {0x1000, Look::kCheckered}, {0xEFFF, Look::kCheckered}, {0xF000, Look::kSolid}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.opacity);
    PaintCube(pane, c.opacity);
    const w16::testing::Image image = Redrawn(pane);
    const w16::COLORREF here = image.RgbAt(kCentre.x, kCentre.y), next = image.RgbAt(kCentre.x + 1, kCentre.y);
    switch (c.look) {
      case Look::kBlack:
        EXPECT_EQ(here, w16::RGB(0, 0, 0));
        EXPECT_EQ(next, w16::RGB(0, 0, 0));
        break;
      case Look::kCheckered:
        EXPECT_NE(here, next);
        EXPECT_TRUE(here == PixelOf(kRed) || next == PixelOf(kRed));
        break;
      case Look::kSolid:
        EXPECT_EQ(here, PixelOf(kRed));
        EXPECT_EQ(next, PixelOf(kRed));
        break;
    }
  }
}

TEST_F(PreviewTest, OutlinesFillNothingAndTheSelectedLookHighlightsWithoutFilling) {
  ObjectOrientationPane& pane = ShownPane();
  PaintCube(pane, 0xFFFF);
  const w16::COLORREF grey = PixelOf({0xBAE1, 0xBAE1, 0xBAE1});
  w16::testing::Image image = Redrawn(pane);  // outlines, as the pane starts
  EXPECT_EQ(image.RgbAt(kCentre.x, kCentre.y), grey);
  EXPECT_EQ(image.RgbAt(kCentre.x + 1, kCentre.y), grey);

  SetPreviewMeshDrawMode(*pane.preview, kPreviewModeSelected);
  image = Redrawn(pane);
  // A dot pattern over the face (a quarter of it clear of the letter), not
  // a fill.
  int greyPixels = 0, otherPixels = 0;
  for (int y = 64; y < 80; ++y)
    for (int x = 64; x < 80; ++x) {
      (image.RgbAt(x, y) == grey ? greyPixels : otherPixels) += 1;
      EXPECT_NE(image.RgbAt(x, y), PixelOf(kRed));
    }
  EXPECT_GT(greyPixels, 0);
  EXPECT_GT(otherPixels, 0);
}

TEST_F(PreviewTest, APointOnTheEdgeOfTwoFacingFacesHitsTheLaterFace) {
  ObjectOrientationPane& pane = ShownPane();
  SetOrientationAngles(pane, 0, 0, 32);  // an eighth of a turn: two sides face the viewer
  DrawPreviewMesh(*pane.preview, pane.matrix.m);
  const PreviewMesh& mesh = *pane.preview;
  std::vector<std::int32_t> seen;
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(mesh.facing.size()); ++i)
    if (mesh.facing[static_cast<std::size_t>(i)] < 0) seen.push_back(i);
  ASSERT_EQ(seen.size(), 2u);
  const RenderItem& earlier = *RenderItemAt(*pane.object->renderData, seen[0]);
  const RenderItem& later = *RenderItemAt(*pane.object->renderData, seen[1]);
  // A corner the two faces share lies on both.
  std::int16_t shared = -1;
  for (std::int32_t a = 0; a < earlier.indices->ArrayCount(); ++a)
    for (std::int32_t b = 0; b < later.indices->ArrayCount(); ++b)
      if (ArrayAt<std::int16_t>(*earlier.indices, a) == ArrayAt<std::int16_t>(*later.indices, b))
        shared = ArrayAt<std::int16_t>(*earlier.indices, a);
  ASSERT_GE(shared, 0);
  const LongPoint corner = mesh.points[static_cast<std::size_t>(shared)];
  EXPECT_EQ(PreviewMeshFaceAt(mesh, {static_cast<std::int16_t>(corner.x), static_cast<std::int16_t>(corner.y)}),
            later.faceIndex);
  // Well inside the earlier face, that one.
  const LongPoint far = mesh.points[static_cast<std::size_t>(ArrayAt<std::int16_t>(*earlier.indices, 0))];
  const ScreenPoint inside{static_cast<std::int16_t>((far.x + corner.x) / 2), 0};
  EXPECT_EQ(PreviewMeshFaceAt(mesh, inside), earlier.faceIndex);
}

TEST_F(PreviewTest, AnObjectOfNoExtentZoomsByTheRectanglesSmallerSide) {
  ObjectOrientationPane& pane = ShownPane();
  pane.object->localBounds = {};
  EXPECT_EQ(PreviewZoomFactor(*pane.preview, {0, 0, 100, 80}), 80 * FixedOne);
}

TEST_F(PreviewTest, AStretchedObjectKeepsAxisAlignedNormalsAxisAligned) {
  ObjectOrientationPane& pane = ShownPane();
  SetObjectScale(*pane.object, {2 * FixedOne, FixedOne, FixedOne});
  SetPreviewMeshDirty(*pane.preview, 1);
  DrawPreviewMesh(*pane.preview, pane.matrix.m);
  ASSERT_EQ(pane.preview->normals.size(), 6u);
  for (const ShortVector3& n : pane.preview->normals) {
    const int zeros = (n.x == 0 ? 1 : 0) + (n.y == 0 ? 1 : 0) + (n.z == 0 ? 1 : 0);
    EXPECT_EQ(zeros, 2) << n.x << " " << n.y << " " << n.z;
  }
  // The front face still faces the viewer.
  EXPECT_EQ(PreviewMeshFaceAt(*pane.preview, {0, 0}), kFrontFace);
}

}  // namespace
}  // namespace qc::testing
