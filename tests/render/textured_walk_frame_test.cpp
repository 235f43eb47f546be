// Walk frames of the furnished room with a textured inside: the textures
// reach the back buffer through the direct path and are drawn flat through
// GDI.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/typed_array.h"
#include "model/surfaces/surface.h"
#include "model/textures/texture_entry.h"
#include "model/textures/texture_manager.h"
#include "render/observer.h"
#include "render/render_pools.h"
#include "render/walk_frame.h"
#include "checked_texture.h"
#include "walk_frame_fixture.h"

namespace qc {
namespace {

using test::FramePath;
using test::FrameScreen;
using test::CheckedTexture;
using test::FurnishedRoomScene;
using test::TextureTheRoom;
using w16::testing::ExpectImage;
using w16::testing::Image;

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
