// Walk frames in 16 colours: the packed and the four-plane back buffer give
// one picture, kept as golden files, and a scene in colours that the
// 16-colour and the 256-colour palettes both hold looks as the 8-bit frame.
#include <gtest/gtest.h>

#include <string>

#include "render/walk_frame.h"
#include "walk_frame_fixture.h"

namespace qc {
namespace {

using test::FramePath;
using test::FrameScreen;
using test::FurnishedRoomScene;
using w16::testing::ExpectImage;
using w16::testing::Image;

constexpr FramePath kPlanar{"planar4", w16::testing::ScreenFormat::Planar4, true};
constexpr FramePath kPacked{"packed4", w16::testing::ScreenFormat::Packed4, true};
constexpr FramePath kEightBit{"8", w16::testing::ScreenFormat::Index8, true};

struct OptionCase {
  const char* name;
  std::uint16_t options;
};
constexpr OptionCase kOptionCases[] = {
    {"flat", kOptionFill},
    {"shaded", kOptionFill | kOptionShaded},
    {"frames", kOptionFill | kOptionFrame},
    {"black_frames", kOptionFill | kOptionFrame | kOptionBlackFrames},
    {"white", kOptionFill | kOptionFrame | kOptionWhite | kOptionShaded},
    {"fill_off", kOptionFrame | kOptionShaded},
    {"dithered", kOptionFill | kOptionShaded | kOptionDithering},
    {"dithered_frames", kOptionFill | kOptionFrame | kOptionShaded | kOptionDithering},
};

template <class Setup>
Image Render(const FramePath& path, std::uint16_t options, Setup setup) {
  FrameScreen screen(path);
  FurnishedRoomScene scene;
  setup(scene);
  SetObserverOptions(scene.O(), options);
  RenderWalkFrame(scene.O(), screen.port(), 0);
  return screen.Read();
}

Image Render(const FramePath& path, std::uint16_t options) {
  return Render(path, options, [](FurnishedRoomScene&) {});
}

// Both layouts are compared with one golden file, so they agree pixel for
// pixel (the values, not only their colours).
TEST(FourBitWalkFrame, BothLayoutsDrawTheGoldenFrame) {
  for (const OptionCase& c : kOptionCases) {
    for (const FramePath& path : {kPlanar, kPacked}) {
      SCOPED_TRACE(std::string(path.name) + " " + c.name);
      const Image image = Render(path, c.options);
      EXPECT_EQ(image.palette.size(), 16u);
      ExpectImage(image, std::string("golden/walk_") + c.name + "_4");
    }
  }
}

// The room and its furniture in black, white, the primaries and the
// secondaries, unshaded, with black frames: every colour is a pixel value
// of both palettes, so the frames only differ in their colour tables.
TEST(FourBitWalkFrame, PureColoursLookAsAtEightBits) {
  const auto paint = [](FurnishedRoomScene& scene) {
    const RGBColor pure[] = {{0xFFFF, 0, 0},      {0, 0xFFFF, 0},      {0, 0, 0xFFFF},      {0xFFFF, 0xFFFF, 0},
                             {0, 0xFFFF, 0xFFFF}, {0xFFFF, 0, 0xFFFF}, {0xFFFF, 0xFFFF, 0xFFFF}, {0, 0, 0}};
    for (std::int32_t face = 0; face < RenderItemCount(*scene.room->renderData); ++face)
      SetSurfaceColor(*ObjectSurface(*scene.room, face), pure[face % 6], 0xFFFF, kInsideSide);
    const auto* pieces = static_cast<ModelObject* const*>(scene.room->children->ArrayData());
    for (std::int32_t i = 0; i < scene.room->children->ArrayCount(); ++i)
      SetObjectColor(*pieces[i], pure[i % 8], 0xFFFF, kObjectBothSides);
  };
  const std::uint16_t options = kOptionFill | kOptionFrame | kOptionBlackFrames;
  const Image eight = Render(kEightBit, options, paint);
  for (const FramePath& path : {kPlanar, kPacked}) {
    SCOPED_TRACE(path.name);
    const Image four = Render(path, options, paint);
    ASSERT_EQ(four.width, eight.width);
    ASSERT_EQ(four.height, eight.height);
    int differing = 0;
    for (int y = 0; y < four.height; ++y)
      for (int x = 0; x < four.width; ++x) differing += four.RgbAt(x, y) != eight.RgbAt(x, y);
    EXPECT_EQ(differing, 0);
  }
}

}  // namespace
}  // namespace qc
