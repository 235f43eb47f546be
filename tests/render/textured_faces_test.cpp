/*
 * Checks when a box face is drawn with its texture and which colours reach the back buffer. The
 * fixture builds the state of a frame in progress: a directly drawn port, a region in the edge
 * form, and a box whose vertices have been taken through eye space and clipping to screen points.
 * Tests then vary one setting at a time, ask for the texturing decision or map the face, and read
 * the colours back from the pixels. The port, region, pools and model depend on one another, so
 * setup and teardown follow a fixed order.
 */
#include "render/textured_faces.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "../model/model_builders.h"
#include "framework/offscreen.h"
#include "framework/typed_array.h"
#include "imaged_texture.h"
#include "model/surfaces/surface.h"
#include "model/textures/texture_entry.h"
#include "model/textures/texture_manager.h"
#include "framework/memory_offscreen.h"
#include "observer_fixture.h"
#include "region_fixture.h"
#include "render/direct_rasterizers.h"
#include "render/eye_space.h"
#include "render/observer.h"
#include "render/region_module.h"
#include "render/region_ops.h"
#include "render/render_pools.h"
#include "render/view_points.h"

namespace qc {
namespace {

constexpr std::int16_t kWidth = 400;
constexpr std::int16_t kHeight = 300;

bool PaneCentre(ScreenPoint* centre) {
  *centre = {kWidth / 2, kHeight / 2};
  return true;
}

// A box seen from outside with a textured outside, projected into a back
// buffer drawn directly: the frame's state when its faces are drawn.
class TexturedFace : public ::testing::Test {
 protected:
  // The stages depend on each other: the modules and pools come first, then the port and the
  // region, and the model is projected last. The ASSERT checks stop a test here, before it could
  // use a half-built state.
  void SetUp() override {
    ASSERT_TRUE(texture_.ok());
    RegisterDirectRasterizers();
    ASSERT_EQ(InitRegionModule(), 0);
    ASSERT_EQ(InitRenderPools(), 0);
    port_ = std::make_unique<Q_Offscreen>();
    ASSERT_EQ(OffscreenCreate(*port_, {0, 0, kWidth, kHeight}, kDepthFromPort, nullptr, nullptr), 0);
    ASSERT_EQ(OffscreenMakeCurrent(*port_), 1);
    SetClipRect(*port_, {0, 0, kWidth, kHeight});
    Clear();
    port_->directReady = 1;
    SetBackBuffer(port_.get());
    // This must be on before the region is made, because the form is settled at creation: the
    // region built below has `direct` set, whereas one built with the flag off has it at 0.
    SetFlashGraphics(1);
    SetCurrentPaneCentreHook(&PaneCentre);
    testing::OwnedRegion unbounded;
    edge_ = RegionFromRect(unbounded.get(), {0, 0, kWidth, kHeight});
    ASSERT_NE(edge_, nullptr);
    ASSERT_NE(edge_->direct, 0);

    Observer& o = *m_.observer;
    SetObserverFocalLength(o, 35, 36);
    SetObserverViewSize(o, kWidth / 2, kHeight / 2);
    o.textures = 1;
    o.fill = 1;
    box_.reset(test::NewBox(-300, 100, -300, 300, 110, 300));
    box_->outsideTexture = texture_.entry();
    RenderItem& near = Near();
    DynamicArray& uv = *FaceTexCoords(near, kOutsideSide);
    // One texture coordinate is stored per entry of the index list, not per shared vertex. The
    // face lies in a plane of constant y, so x and z are the two directions that vary across it.
    ASSERT_EQ(uv.ArraySetCount(near.indices->ArrayCount()), kArrayOk);
    for (std::int32_t i = 0; i < near.indices->ArrayCount(); ++i) {
      const FixedVector3& w = ArrayAt<FixedVector3>(*box_->worldVertices, ArrayAt<std::int16_t>(*near.indices, i));
      ArrayAt<FixedPoint>(uv, i) = {w.x / 16, w.z / 16};
    }
    // Each step feeds the next: world vertices become eye-space vertices in eye_, clipping works
    // on those, and the last call turns them into the screen points and vertex records that Map()
    // reads.
    ASSERT_EQ(PrepareSpaceForView(o, *box_->worldVertices, eye_), kArrayOk);
    ASSERT_EQ(ClipPolygonToFrustum(o, *box_->renderData->items, *box_->worldVertices, eye_, 0), 1);
    ASSERT_EQ(PrepareObjectForView(o, eye_, screen_, &records_, nullptr, nullptr), kArrayOk);
  }
  // The box lets go of the texture entry before it is destroyed, and the back buffer pointer is
  // cleared before the port is freed, so neither is left dangling. The region goes before its
  // module is shut down.
  void TearDown() override {
    box_->outsideTexture = nullptr;
    box_.reset();
    FreeRegion(edge_);
    SetCurrentPaneCentreHook(nullptr);
    SetFlashGraphics(0);
    SetBackBuffer(nullptr);
    port_.reset();
    FreeRenderPools();
    FreeRegionModule();
  }

  // The face at y = 100, whose outside looks toward the eye.
  RenderItem& Near() {
    DynamicArray& items = *box_->renderData->items;
    for (std::int32_t i = 0; i < items.ArrayCount(); ++i) {
      RenderItem& item = *PointerAt<RenderItem>(&items, i);
      if (item.worldNormal.y < 0) return item;
    }
    return *PointerAt<RenderItem>(&items, 0);
  }
  void Clear() {
    for (int y = 0; y < port_->height; ++y) std::memset(port_->rowTable[y], 0, static_cast<std::size_t>(port_->rowBytes));
  }
  // Zero counts as undrawn, which works because Clear() zeroes the rows. A pixel drawn as 0 would
  // be missed. Reading four bytes a pixel requires the port to be 32 bits deep.
  std::set<std::uint32_t> Colours() const {
    std::set<std::uint32_t> out;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        std::uint32_t p;
        std::memcpy(&p, port_->rowTable[y] + 4 * x, 4);
        if (p != 0) out.insert(p);
      }
    return out;
  }
  // A return of 0 does not prove that anything was drawn: it is also the result when the face
  // stays flat or fill is off. Tests therefore look at Colours() too.
  std::int16_t Map(const Region& region) {
    RenderItem& near = Near();
    const FaceTexturing t = FaceTexturingOf(near, *m_.observer, region, false);
    const std::span<const ScreenPoint> points(static_cast<const ScreenPoint*>(screen_.ArrayData()),
                                              static_cast<std::size_t>(screen_.ArrayCount()));
    return MapFaceTexture(near, t, *m_.observer, points, static_cast<const VertexAttributes*>(records_.ArrayData()),
                          region, false, false);
  }

  test::ImagedTexture texture_;  // first: its session holds the screen and the shading tables
  test::ObservedModel m_;
  std::unique_ptr<Q_Offscreen> port_;
  // Owned by the fixture and released in TearDown(), since a plain pointer does not free the
  // region itself.
  Region* edge_ = nullptr;
  test::ObjectPtr box_;
  DynamicArray eye_{0, sizeof(EyeVertex), 4};
  DynamicArray screen_{0, sizeof(ScreenPoint), 4};
  DynamicArray records_{0, sizeof(VertexAttributes), 4};
};

TEST_F(TexturedFace, ASideIsTexturedWithTexturesOnThroughAnEdgeFormRegion) {
  const FaceTexturing t = FaceTexturingOf(Near(), *m_.observer, *edge_, false);
  EXPECT_TRUE(t.outside);
  EXPECT_FALSE(t.inside);
  EXPECT_TRUE(t.textured);
  EXPECT_FALSE(t.transparent);
  // Seen from inside, the near side is side 0, which has no texture.
  EXPECT_FALSE(FaceTexturingOf(Near(), *m_.observer, *edge_, true).textured);

  m_.observer->textures = 0;
  EXPECT_FALSE(FaceTexturingOf(Near(), *m_.observer, *edge_, false).textured);
  m_.observer->textures = 1;
  // A Region in the chord form goes through GDI: the face is drawn flat.
  SetFlashGraphics(0);
  testing::OwnedRegion chord;
  ASSERT_EQ(chord->direct, 0);
  EXPECT_FALSE(FaceTexturingOf(Near(), *m_.observer, *chord, false).textured);
  EXPECT_EQ(Map(*chord), 0);
  EXPECT_TRUE(Colours().empty());
  SetFlashGraphics(1);

  // A back buffer whose pixels no textured span writes (one bit a pixel)
  // keeps the face flat.
  port_->bitsPerPixel = 1;
  EXPECT_FALSE(FaceTexturingOf(Near(), *m_.observer, *edge_, false).textured);
  port_->bitsPerPixel = 32;

  texture_.entry()->settings.transparentTexels = 1;
  EXPECT_TRUE(FaceTexturingOf(Near(), *m_.observer, *edge_, false).transparent);
  texture_.entry()->settings.transparentTexels = 0;
}

TEST(TexturedFaceFlatPolygon, OnlyASeeThroughTextureOnAFaceThatIsNotClearKeepsIt) {
  struct Case {
    bool textured, transparent;
    std::uint16_t opacity;
    bool skips;
  };
  // An opaque texture hides the polygon beneath, so that one is skipped. With a see-through
  // texture the polygon shows through the holes and is kept at opacity 0xFFFF and 0x8000, but
  // skipped at 0x0800. An untextured face keeps its polygon even then.
  const Case cases[] = {
      {false, false, 0xFFFF, false}, {true, false, 0xFFFF, true}, {true, true, 0xFFFF, false},
      {true, true, 0x8000, false},   {true, true, 0x0800, true},  {false, true, 0x0800, false},
  };
  for (const Case& c : cases) {
    FaceTexturing t;
    t.textured = c.textured;
    t.transparent = c.transparent;
    EXPECT_EQ(SkipsFlatPolygon(t, c.opacity), c.skips) << c.textured << c.transparent << " " << c.opacity;
  }
}

TEST_F(TexturedFace, TheNearSideIsMappedWithTheSidesShadeLevelWhenShaded) {
  RenderItem& near = Near();
  near.outsideShadeLevel = 20;
  texture_.entry()->settings.shaded = 1;
  // The pixels stay acquired across all three Map() calls and are released once, after the last.
  AcquireTexturePixels(*TheTextureManager());
  EXPECT_EQ(Map(*edge_), 0);
  const std::set<std::uint32_t> dim = Colours();
  Clear();
  texture_.entry()->settings.shaded = 0;
  EXPECT_EQ(Map(*edge_), 0);
  const std::set<std::uint32_t> bright = Colours();
  Clear();
  m_.observer->fill = 0;  // the texture is mapped only with fill on
  EXPECT_EQ(Map(*edge_), 0);
  EXPECT_TRUE(Colours().empty());
  ReleaseTexturePixels(*TheTextureManager());

  // A plain red picture: the shade level darkens it.
  ASSERT_EQ(dim.size(), 1u);
  ASSERT_EQ(bright.size(), 1u);
  const std::uint8_t texel = TextureEntryImageFrame(*texture_.entry(), 0)->rowTable[0][0];
  EXPECT_EQ(*bright.begin(), ShadingRowA(0)->pixel32[texel]);
  EXPECT_EQ(*dim.begin(), ShadingRowA(20)->pixel32[texel]);
  // Without this, the two checks above would also pass if shade levels 0 and 20 gave the same
  // colour for this texel.
  EXPECT_NE(*dim.begin(), *bright.begin());
}

}  // namespace
}  // namespace qc
