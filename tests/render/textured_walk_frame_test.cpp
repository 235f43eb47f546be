// Walk frames of the furnished room with a textured inside: the textures
// reach the back buffer through the direct path and are drawn flat through
// GDI.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/typed_array.h"
#include "model/surface.h"
#include "model/texture_entry.h"
#include "model/texture_manager.h"
#include "render/observer.h"
#include "render/render_pools.h"
#include "render/walk_frame.h"
#include "walk_frame_fixture.h"

namespace qc {
namespace {

using test::FramePath;
using test::FrameScreen;
using test::FurnishedRoomScene;
using w16::testing::ExpectImage;
using w16::testing::Image;

constexpr int kPictureSize = 32;

// The mapper's scratch pools, a texture manager with the screen's shading
// tables and one entry whose picture is a two-colour check with a stripe,
// handed over from a port.
class CheckedTexture {
 public:
  CheckedTexture() {
    EXPECT_EQ(InitRenderPools(), 0);
    EXPECT_EQ(CreateTextureManager(manager_), 0);
    SetTextureManager(&manager_);
    EXPECT_EQ(BuildShadingTables(), 0);
    entry_ = NewTextureEntry(table_);
    const RGBColor fill{0xFFFF, 0xFFFF, 0xFFFF};
    Q_Offscreen picture;
    EXPECT_EQ(OffscreenCreate(picture, {0, 0, kPictureSize, kPictureSize}, 32, &fill, nullptr), 0);
    for (int y = 0; y < kPictureSize; ++y)
      for (int x = 0; x < kPictureSize; ++x) {
        const bool dark = ((x / 8) + (y / 8)) % 2 == 0;
        const RGBColor colour = y < 3 ? RGBColor{0, 0xC000, 0} : dark ? RGBColor{0x8000, 0x3000, 0x2000}
                                                                      : RGBColor{0xE000, 0xD000, 0xA000};
        picture.SetPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), colour);
      }
    EXPECT_NE(entry_, nullptr);
    EXPECT_EQ(AttachPortImage(*entry_), 0);
    EXPECT_EQ(SetTextureImageFromPort(*entry_, &picture), 0);
  }
  ~CheckedTexture() {
    DestroyTextureEntry(entry_);
    SetTextureManager(nullptr);
    DestroyTextureManager(manager_);
    FreeRenderPools();
  }
  CheckedTexture(const CheckedTexture&) = delete;
  CheckedTexture& operator=(const CheckedTexture&) = delete;
  TextureEntry* entry() const { return entry_; }
  TextureManager& manager() { return manager_; }

 private:
  TextureManager manager_;
  TextureTable table_;
  TextureEntry* entry_ = nullptr;
};

// Every face of the room's inside gets the texture, its coordinates the
// face's two in-plane axes, in model units.
void TextureTheRoom(ModelObject& room, TextureEntry* texture) {
  room.insideTexture = texture;
  const DynamicArray& world = *room.worldVertices;
  for (std::int32_t i = 0; i < RenderItemCount(*room.renderData); ++i) {
    RenderItem& item = *RenderItemAt(*room.renderData, i);
    DynamicArray& uv = *FaceTexCoords(item, kInsideSide);
    ASSERT_EQ(uv.ArraySetCount(item.indices->ArrayCount()), kArrayOk);
    const ShortVector3& n = item.worldNormal;
    for (std::int32_t k = 0; k < item.indices->ArrayCount(); ++k) {
      const FixedVector3& p = ArrayAt<FixedVector3>(world, ArrayAt<std::int16_t>(*item.indices, k));
      FixedPoint t{};
      if (n.z != 0) t = {p.x, p.y};
      else if (n.x != 0) t = {p.y, p.z};
      else t = {p.x, p.z};
      ArrayAt<FixedPoint>(uv, k) = t;
    }
  }
}

Image RenderTextured(const FramePath& path, bool textures) {
  FrameScreen screen(path);
  CheckedTexture texture;
  FurnishedRoomScene scene;
  TextureTheRoom(*scene.room, texture.entry());
  std::uint16_t options = kOptionFill | kOptionShaded;
  if (textures) options |= kOptionTextures;
  SetObserverOptions(scene.O(), options);
  // As the walk pane does before a frame: the picture's port was current.
  OffscreenMakeCurrent(screen.port());
  AcquireTexturePixels(texture.manager());
  RenderWalkFrame(scene.O(), screen.port(), 0);
  ReleaseTexturePixels(texture.manager());
  const Image image = screen.Read();
  scene.room->insideTexture = nullptr;
  return image;
}

TEST(TexturedWalkFrameGolden, TheRoomsFacesShowTheirTextureOnTheDirectPath) {
  for (const FramePath& path : test::kFramePaths) {
    if (!path.direct) continue;
    SCOPED_TRACE(path.name);
    ExpectImage(RenderTextured(path, true), std::string("golden/walk_textured_") + path.name);
  }
}

// In 16 colours the packed and the four-plane back buffer show the textures
// with the same pixel values: one golden file for both.
TEST(TexturedWalkFrameGolden, SixteenColourLayoutsAgree) {
  constexpr FramePath kFourBit[] = {{"planar4", w16::testing::ScreenFormat::Planar4, true},
                                    {"packed4", w16::testing::ScreenFormat::Packed4, true}};
  for (const FramePath& path : kFourBit) {
    SCOPED_TRACE(path.name);
    const Image textured = RenderTextured(path, true);
    ExpectImage(textured, "golden/walk_textured_4");
    EXPECT_NE(textured.pixels, RenderTextured(path, false).pixels);
  }
}

TEST(TexturedWalkFrame, ThroughGdiOrWithTexturesOffTheFacesAreFlat) {
  const FramePath& direct = test::kFramePaths[3];
  const FramePath& gdi = test::kFramePaths[4];
  const Image flat = RenderTextured(direct, false);
  const Image textured = RenderTextured(direct, true);
  EXPECT_NE(flat.pixels, textured.pixels);
  // GDI draws the same faces flat whatever the option.
  EXPECT_EQ(RenderTextured(gdi, true).pixels, RenderTextured(gdi, false).pixels);
}

}  // namespace
}  // namespace qc
