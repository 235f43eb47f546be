// Pictures of textured faces drawn by the perspective mapper through the
// shading tables of the screen, at every byte-aligned depth.
#include <gtest/gtest.h>

#include <string>

#include "mapper_fixture.h"
#include "model/textures/texture_manager.h"
#include "render/texture_mapper.h"
#include "w16test/image.h"

namespace qc {
namespace {

using testing::Face;
using testing::MakeTexture;
using testing::MapperCanvas;
using w16::testing::ScreenFormat;

// The name ends the golden picture's name, giving each depth a picture of its own, such as
// golden/textured_faces_16.
struct GoldenFormat {
  ScreenFormat format;
  const char* name;
};
constexpr GoldenFormat kFormats[] = {{ScreenFormat::Index8, "8"},
                                     {ScreenFormat::Rgb565, "16"},
                                     {ScreenFormat::Rgb24, "24"},
                                     {ScreenFormat::Rgb32, "32"}};

constexpr int kBrickLevels = 6;  // steps of one cube channel

// Bricks of cube colours with dark mortar; texel 255 (past the cube, drawn
// black) marks one corner and texel 0 the holes of the see-through rows.
int Brick(int c, int r) {
  // Tested before the mortar, which would otherwise claim row 0 and column 0 of this corner.
  if (c < 2 && r < 2) return 255;
  // Joints lie 16 columns apart and shift by 8 in every second course: columns 0 and 16 in rows 1
  // to 7, columns 8 and 24 in rows 9 to 15.
  if (r % 8 == 0 || (c + (r / 8 % 2) * 8) % 16 == 0) return 43;
  // Column 20, row 9 gives step 2, so 72 + 32 = 104. The result lies between 32 and 212, so no
  // brick texel is 0 and none would turn see-through.
  return ((c / 16 + r / 8) % kBrickLevels) * 36 + 5 * 6 + 2;
}
// Leaves opaque blocks of 5 by 5 texels between see-through bands 3 wide; column 12, row 4 gives
// 186.
int Lattice(int c, int r) { return (c % 8 < 3 || r % 8 < 3) ? 0 : 36 * 5 + 6 * (c / 8 % 6); }

// Keeps both pointers without owning them. The flip, mirror and transparency fields keep their
// defaults until the caller changes the returned copy.
TextureParams Params(MemoryOffscreen* image, const ShadeTableSet* set) {
  TextureParams p;
  p.image = image;
  p.shadeTables = set;
  return p;
}

TEST(TexturedFacesGolden, AWallAFloorAndAParallelFace) {
  for (const GoldenFormat& f : kFormats) {
    MapperCanvas canvas(f.format);
    const auto bricks = MakeTexture(32, 32, Brick);
    const ShadeTableSet lit = ShadeTableSetOf(*ShadingRowA(0));
    const TextureParams params = Params(bricks.get(), &lit);
    // The three faces share one canvas and are compared as one picture, so changing the order of
    // the draws can change the result where they overlap.
    canvas.Draw(testing::LevelFloor(70, 119, 0, 159, 0.5, 3.0, 64, 64), params);
    canvas.Draw(testing::RecedingWall(4, 100, 2.5, 0.8, 64, 32, 40, 14), params);
    canvas.Draw(testing::ParallelFace({{110, 8}, {150, 8}, {150, 48}, {110, 48}}, 1.0, 0.8, 0.8), params);
    ExpectImage(w16::testing::ReadBitmap(canvas.port().bitmap), std::string("golden/textured_faces_") + f.name);
  }
}

TEST(TexturedFacesGolden, ARoomWithShadedMirroredAndSeeThroughTextures) {
  for (const GoldenFormat& f : kFormats) {
    MapperCanvas canvas(f.format);
    const auto bricks = MakeTexture(32, 32, Brick);
    const auto tiles = MakeTexture(48, 24, Brick);  // not a power of two
    const auto lattice = MakeTexture(32, 32, Lattice);
    const ShadeTableSet lit = ShadeTableSetOf(*ShadingRowA(0));
    // A second set from another shading row: the same brick texture can be drawn through either
    // set, with no change to its texels.
    const ShadeTableSet dim = ShadeTableSetOf(*ShadingRowA(14));
    TextureParams floor = Params(tiles.get(), &lit);
    floor.mirrorU = floor.mirrorV = 1;
    canvas.Draw(testing::LevelFloor(75, 119, 0, 159, 0.6, 2.4, 144, 72), floor);
    TextureParams left = Params(bricks.get(), &dim);
    left.flipU = 1;
    canvas.Draw(testing::RecedingWall(0, 50, 2.4, 0.6, 64, 32, 52, 22), left);
    const TextureParams right = Params(bricks.get(), &lit);
    // The wall runs from x = 159 down to 110, which turns its corners anticlockwise. Reversed()
    // restores the clockwise order, without which the mapper draws nothing.
    canvas.Draw(testing::RecedingWall(159, 110, 2.4, 0.6, 64, 32, 52, 22).Reversed(), right);
    canvas.Draw(testing::ParallelFace({{50, 39}, {110, 39}, {110, 65}, {50, 65}}, 0.6, 0.8, 0.8),
                Params(bricks.get(), &dim));
    TextureParams screen = Params(lattice.get(), &lit);
    // Texels of 0 leave the pixels beneath as they are. The lattice therefore comes last: the
    // walls and floor must already be on the canvas to show through its bands.
    screen.transparentZero = 1;
    canvas.Draw(testing::RecedingWall(20, 90, 1.6, 0.9, 48, 32, 70, 20), screen);
    ExpectImage(w16::testing::ReadBitmap(canvas.port().bitmap), std::string("golden/textured_room_") + f.name);
  }
}

}  // namespace
}  // namespace qc
