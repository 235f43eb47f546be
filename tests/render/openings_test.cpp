// Looking through faces: translucent, blended and clear faces of a small room
// seen from outside, doors in linked walls leading through a row of rooms,
// and the tint that stacked translucent faces add up to.
#include "render/openings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/surfaces/surface.h"
#include "model/surfaces/surface_feature.h"
#include "render/region_ops.h"
#include "checked_texture.h"
#include "framework/offscreen.h"
#include "model/surfaces/surface_features.h"
#include "model/textures/texture_manager.h"
#include "row_of_rooms.h"
#include "walk_frame_fixture.h"

namespace qc {
namespace {

using test::AddDoor;
using test::FaceAlong;
using test::FramePath;
using test::FrameScreen;
using test::kSky;
using test::RowOfRooms;
using w16::testing::ExpectImage;
using w16::testing::Image;

constexpr RGBColor kBlock{0xE000, 0x2000, 0x2000};
constexpr RGBColor kWall{0x2000, 0xC000, 0x4000};
constexpr FramePath kDirect32 = test::kFramePaths[3];
constexpr FramePath kGdi32 = test::kFramePaths[4];

w16::COLORREF Rgb(const RGBColor& c) { return w16::RGB(c.red >> 8, c.green >> 8, c.blue >> 8); }

// A room 0..60 x 0..60 x 0..30 in the sky holding a red block, seen from
// outside through its near wall (the one facing -y); flat colours, so that
// every pixel is one of the scene's colours or a mix of them.
struct RoomSeenFromOutside {
  RoomSeenFromOutside() {
    model.Root().outsideColor = kSky;
    room = test::NewBox(0, 0, 0, 60, 60, 30);
    EXPECT_EQ(InsertIntoContainer(model.Root(), *room), 0);
    SetObjectColor(*room, {0x8000, 0x8000, 0x8000}, 0xFFFF, kObjectBothSides);
    block = test::NewBox(20, 30, 0, 40, 45, 20);
    SetObjectColor(*block, kBlock, 0xFFFF, kObjectBothSides);
    EXPECT_EQ(InsertIntoContainer(*room, *block), 0);
    wall = ObjectSurface(*room, FaceAlong(*room, 0, -1, 0));
    SetObserverFocalLength(O(), 35, 36);
    SetObserverViewSize(O(), test::kFrameWidth / 2, test::kFrameHeight / 2);
    O().SetObserverPosition(30, -70, 12);
    O().SetObserverAngles(0, 0, 0);
  }
  Observer& O() { return *model.observer; }
  void SetWall(std::uint16_t opacity) { SetSurfaceColor(*wall, kWall, opacity, kBothSides); }

  test::ObservedModel model;
  ModelObject* room = nullptr;
  ModelObject* block = nullptr;
  Surface* wall = nullptr;
};

// The block's middle on the port, straight ahead of the observer.
constexpr int kMidX = test::kFrameWidth / 2;
constexpr int kMidY = test::kFrameHeight / 2 + 4;

struct FaceCase {
  const char* name;
  std::uint16_t opacity;
  std::uint16_t options;
};
constexpr std::uint16_t kSee = kOptionSeeIn | kOptionSeeOut | kOptionSeeThrough | kOptionFill;
constexpr FaceCase kFaceCases[] = {
    {"translucent", 0x8000, kSee | kOptionFrame},
    {"blended", 0x8000, kSee | kOptionFrame | kOptionBlendedTranslucency},
    {"clear", 0x0800, kSee | kOptionFrame},
    {"clear_no_frame", 0x0800, kSee},
    {"opaque", 0xF000, kSee | kOptionFrame | kOptionBlendedTranslucency},
};

Image RenderRoom(const FramePath& path, const FaceCase& c) {
  FrameScreen screen(path);
  RoomSeenFromOutside scene;
  scene.SetWall(c.opacity);
  SetObserverOptions(scene.O(), c.options);
  RenderWalkFrame(scene.O(), screen.port(), 0);
  return screen.Read();
}

TEST(OpeningsGolden, ARoomSeenThroughItsNearWall) {
  for (const FramePath& path : {kDirect32, kGdi32})
    for (const FaceCase& c : kFaceCases)
      ExpectImage(RenderRoom(path, c), std::string("golden/openings_") + c.name + "_" + path.name);
}

TEST(Openings, WhatShowsThroughEachKindOfFace) {
  const Image door = RenderRoom(kDirect32, kFaceCases[0]);
  // A screen door: the block and the wall every other pixel.
  EXPECT_NE(door.RgbAt(kMidX, kMidY), door.RgbAt(kMidX + 1, kMidY));
  EXPECT_EQ(door.RgbAt(kMidX, kMidY), door.RgbAt(kMidX + 1, kMidY + 1));
  const bool blockFirst = door.RgbAt(kMidX, kMidY) == Rgb(kBlock);
  EXPECT_EQ((blockFirst ? door.RgbAt(kMidX + 1, kMidY) : door.RgbAt(kMidX, kMidY)), Rgb(kWall));
  // Through GDI the translucent face is filled solid.
  EXPECT_EQ(RenderRoom(kGdi32, kFaceCases[0]).RgbAt(kMidX, kMidY), Rgb(kWall));
  // Blended: the block mixed toward the wall, which itself is not filled.
  const Image blended = RenderRoom(kDirect32, kFaceCases[1]);
  const RenderTint tint{0x1000, 0x6000, 0x2000, 0x8000};
  EXPECT_EQ(blended.RgbAt(kMidX, kMidY), Rgb(BlendUnderTint(kBlock, tint)));
  EXPECT_EQ(blended.RgbAt(kMidX + 1, kMidY), blended.RgbAt(kMidX, kMidY));
  // Clear: the block as it is.
  EXPECT_EQ(RenderRoom(kDirect32, kFaceCases[2]).RgbAt(kMidX, kMidY), Rgb(kBlock));
  EXPECT_EQ(RenderRoom(kGdi32, kFaceCases[2]).RgbAt(kMidX, kMidY), Rgb(kBlock));
  // Opaque, with every option: the wall.
  EXPECT_EQ(RenderRoom(kDirect32, kFaceCases[4]).RgbAt(kMidX, kMidY), Rgb(kWall));
}

TEST(Openings, WithoutSeeInOrOutNothingIsSeenBehindAFace) {
  // From outside without seeIn, and from inside without seeOut and without
  // outward links, a translucent face is drawn as if opaque.
  FrameScreen screen(kDirect32);
  RoomSeenFromOutside scene;
  scene.SetWall(0x0800);
  SetObserverOptions(scene.O(), kOptionFill | kOptionSeeOut | kOptionSeeThrough);
  RenderWalkFrame(scene.O(), screen.port(), 0);
  EXPECT_EQ(screen.Read().RgbAt(kMidX, kMidY), Rgb(kWall));
  scene.O().SetObserverPosition(30, 25, 12);
  scene.O().SetObserverAngles(0, 0, 128);  // inside, looking back at the wall
  SetObserverOptions(scene.O(), kOptionFill | kOptionSeeIn | kOptionSeeThrough);
  RenderWalkFrame(scene.O(), screen.port(), 0);
  EXPECT_EQ(screen.Read().RgbAt(kMidX, kMidY), Rgb(kWall));
  // With seeOut the sky shows through it.
  SetObserverOptions(scene.O(), kOptionFill | kOptionSeeOut);
  RenderWalkFrame(scene.O(), screen.port(), 0);
  EXPECT_EQ(screen.Read().RgbAt(kMidX, kMidY), Rgb(kSky));
}

TEST(OpeningsTint, StackedFacesGatherTheirOpacity) {
  test::ObservedModel model;
  Observer& o = *model.observer;
  o.blendedTranslucency = 1;
  RenderItem face;
  face.opacity = 0x8000;
  face.outsideColor = {0xFFFF, 0, 0x8000};
  const FacePaint first = PaintOfFace(face, o, 0, {});
  EXPECT_EQ(first.tint.opacity, 0x8000);
  EXPECT_EQ(first.tint.red, 0x7FFF);  // the colour times the opacity, rounded
  EXPECT_EQ(first.tint.blue, 0x4000);
  const FacePaint second = PaintOfFace(face, o, 0, first.tint);
  // C = (0x8000 x 0x7FFF + 0x7FFF) >> 16 = 0x3FFF of the light still let through.
  EXPECT_EQ(second.tint.opacity, 0xBFFF);
  EXPECT_EQ(second.tint.red, 0x7FFF + 0x3FFF);
  EXPECT_EQ(second.fill.red, 0x7FFF + 0x3FFF);
  EXPECT_EQ(second.opacity, 0x8000);
  // A tint that is opaque makes the next face opaque in its colour.
  const RenderTint thick{0x1111, 0x2222, 0x3333, 0xF000};
  const FacePaint third = PaintOfFace(face, o, 0, thick);
  EXPECT_EQ(third.opacity, 0xFFFF);
  EXPECT_EQ(third.fill.green, 0x2222);
  // White mode gathers nothing.
  o.white = 1;
  EXPECT_EQ(PaintOfFace(face, o, 0, first.tint).tint.opacity, 0);
}

// The near wall, translucent, textured on its outside with white and yellow
// stripes: white is texel 0, which the texture may leave see-through.
constexpr RGBColor kStripe{0xFFFF, 0xFFFF, 0};
constexpr RGBColor kTexelZero{0xFFFF, 0xFFFF, 0xFFFF};
RGBColor Stripes(int x, int) { return (x / 8) % 2 == 0 ? kTexelZero : kStripe; }

Image RenderTexturedWall(const FramePath& path, bool seeThroughTexels, std::uint16_t options) {
  FrameScreen screen(path);
  test::CheckedTexture texture(Stripes);
  texture.entry()->settings.transparentTexels = seeThroughTexels ? 1 : 0;
  texture.entry()->settings.shaded = 0;
  RoomSeenFromOutside scene;
  scene.SetWall(0x8000);
  SetSurfaceSideTexture(*scene.wall, texture.entry(), kOutsideSide);
  test::PlanarTexCoords(*SurfaceItemAt(*scene.wall, 0), *scene.room->worldVertices, kOutsideSide);
  SetObserverOptions(scene.O(), options);
  OffscreenMakeCurrent(screen.port());
  AcquireTexturePixels(texture.manager());
  RenderWalkFrame(scene.O(), screen.port(), 0);
  ReleaseTexturePixels(texture.manager());
  SetSurfaceSideTexture(*scene.wall, nullptr, kOutsideSide);
  return screen.Read();
}

int Count(const Image& image, const RGBColor& colour) {
  int n = 0;
  for (std::uint32_t p : image.pixels) n += p == Rgb(colour);
  return n;
}

TEST(OpeningsTextured, ATextureHidesWhatLiesBehindUnlessItsTexelsAreSeeThrough) {
  constexpr std::uint16_t kTextured = kSee | kOptionTextures;
  // Without see-through texels neither the room behind nor the face's own
  // screen door shows.
  const Image solid = RenderTexturedWall(kDirect32, false, kTextured);
  ExpectImage(solid, "golden/openings_textured_solid_32");
  EXPECT_EQ(Count(solid, kBlock), 0);
  EXPECT_EQ(Count(solid, kWall), 0);
  EXPECT_GT(Count(solid, kStripe), 0);
  // With them, the black stripes show the screen door over the room.
  const Image holes = RenderTexturedWall(kDirect32, true, kTextured);
  ExpectImage(holes, "golden/openings_textured_holes_32");
  EXPECT_GT(Count(holes, kBlock), 0);
  EXPECT_GT(Count(holes, kWall), 0);
  EXPECT_GT(Count(holes, kStripe), 0);
  EXPECT_EQ(Count(holes, kTexelZero), 0);
  // With the fill off nothing is drawn at all, not even the frame: the port
  // stays erased to white.
  for (std::uint32_t p : RenderTexturedWall(kDirect32, false, (kTextured & ~kOptionFill) | kOptionFrame).pixels)
    ASSERT_EQ(p, Rgb(kTexelZero));
  // Through GDI the face is drawn flat.
  EXPECT_EQ(RenderTexturedWall(kGdi32, false, kTextured).pixels, RenderTexturedWall(kGdi32, false, kSee).pixels);
}

TEST(OpeningsLinked, DoorsLeadThroughARowOfRooms) {
  for (const FramePath& path : {kDirect32, kGdi32}) {
    FrameScreen screen(path);
    RowOfRooms row(3);
    SetObserverOptions(row.O(), kSee | kOptionFrame);
    const Surface& wall = *ObjectSurface(*row.rooms[0], FaceAlong(*row.rooms[0], 1, 0, 0));
    // The next room covers the door: the sky behind the row is not entered.
    ASSERT_EQ(ArrayCountOf(wall.stacks[0]), 1);
    ASSERT_EQ(row.doors[0]->coverage[0], 0);
    RenderWalkFrame(row.O(), screen.port(), 0);
    const Image frame = screen.Read();
    ExpectImage(frame, std::string("golden/openings_rooms_") + path.name);
    EXPECT_EQ(frame.RgbAt(kMidX, test::kFrameHeight / 2), Rgb(RowOfRooms::kFarWalls[2]));
    for (std::uint32_t p : frame.pixels) ASSERT_NE(p, Rgb(kSky));
    // Without seeOut the doors still lead along the links.
    SetObserverOptions(row.O(), (kSee | kOptionFrame) & ~kOptionSeeOut);
    RenderWalkFrame(row.O(), screen.port(), 0);
    EXPECT_EQ(screen.Read().pixels, frame.pixels);
    // Without seeThrough they lead nowhere, and the covered sky is not
    // entered: the wall shows in the door.
    SetObserverOptions(row.O(), kSee & ~kOptionSeeThrough);
    RenderWalkFrame(row.O(), screen.port(), 0);
    EXPECT_EQ(screen.Read().RgbAt(kMidX, test::kFrameHeight / 2), Rgb(RowOfRooms::kFarWalls[0]));
    // Nor without seeOut: nothing lies behind, and the door is drawn opaque.
    SetObserverOptions(row.O(), kOptionSeeIn | kOptionFill);
    RenderWalkFrame(row.O(), screen.port(), 0);
    EXPECT_EQ(screen.Read().RgbAt(kMidX, test::kFrameHeight / 2), 0u);
  }
}

TEST(OpeningsFeatures, PatchesAreDrawnOnTheNearSideAndPanesTintTheRoomBehind) {
  FrameScreen screen(kDirect32);
  RowOfRooms row(2);
  Surface& wall = *ObjectSurface(*row.rooms[0], FaceAlong(*row.rooms[0], 1, 0, 0));
  SetObserverOptions(row.O(), kSee);
  RenderWalkFrame(row.O(), screen.port(), 0);
  const Image open = screen.Read();
  // A translucent pane in the door: a screen door over the next room, and
  // with blending that room mixed toward the pane's colour.
  SetFeatureColor(*row.doors[0], kBlock, 0x8000);
  AdvanceViewSerial(row.O());
  RenderWalkFrame(row.O(), screen.port(), 0);
  const Image pane = screen.Read();
  const int y = test::kFrameHeight / 2;
  EXPECT_NE(pane.RgbAt(kMidX, y), pane.RgbAt(kMidX + 1, y));
  EXPECT_TRUE(pane.RgbAt(kMidX, y) == Rgb(kBlock) || pane.RgbAt(kMidX + 1, y) == Rgb(kBlock));
  SetObserverOptions(row.O(), kSee | kOptionBlendedTranslucency);
  RenderWalkFrame(row.O(), screen.port(), 0);
  const RenderTint tint{0x7000, 0x1000, 0x1000, 0x8000};
  EXPECT_EQ(screen.Read().RgbAt(kMidX, y), Rgb(BlendUnderTint(RowOfRooms::kFarWalls[1], tint)));
  // A patch on the near side, wider than the door, hides it.
  SurfaceFeature* patch = NewInitializedFeature();
  const DynamicArray& outline = *wall.outline;
  EXPECT_EQ(MakePolygonFeature(*patch, outline, 0, 0), 0);
  SetFeatureColor(*patch, kWall, 0xFFFF);
  wall.AddFeature(*patch, kInsideSide);
  SetObserverOptions(row.O(), kSee);
  RenderWalkFrame(row.O(), screen.port(), 0);
  EXPECT_EQ(screen.Read().RgbAt(kMidX, y), Rgb(kWall));
  EXPECT_NE(open.RgbAt(kMidX, y), Rgb(kWall));
}

// In 16 colours both layouts draw the same pixel values (one golden file for
// the two): the screen door of a translucent wall, blended and clear faces,
// and doors through a row of rooms.
TEST(OpeningsGolden, SixteenColourLayoutsAgree) {
  constexpr FramePath kFourBit[] = {{"planar4", w16::testing::ScreenFormat::Planar4, true},
                                    {"packed4", w16::testing::ScreenFormat::Packed4, true}};
  for (const FramePath& path : kFourBit) {
    SCOPED_TRACE(path.name);
    for (const FaceCase& c : kFaceCases) ExpectImage(RenderRoom(path, c), std::string("golden/openings_") + c.name + "_4");
    FrameScreen screen(path);
    RowOfRooms row(3);
    SetObserverOptions(row.O(), kSee | kOptionFrame);
    RenderWalkFrame(row.O(), screen.port(), 0);
    ExpectImage(screen.Read(), "golden/openings_rooms_4");
  }
}

TEST(OpeningsFeatures, ATexturedPatchShowsItsTexture) {
  FrameScreen screen(kDirect32);
  test::CheckedTexture texture(Stripes);
  texture.entry()->settings.shaded = 0;
  RowOfRooms row(1);
  Surface& wall = *ObjectSurface(*row.rooms[0], FaceAlong(*row.rooms[0], 1, 0, 0));
  SurfaceFeature* patch = NewInitializedFeature();
  EXPECT_EQ(MakePolygonFeature(*patch, *wall.outline, 0, 0), 0);
  SetFeatureColor(*patch, kWall, 0xFFFF);
  wall.AddFeature(*patch, kInsideSide);
  SetFeatureTexture(*patch, texture.entry());
  // Coordinates in the wall's plane, in model units.
  ASSERT_EQ(patch->texCoords->ArraySetCount(patch->outline->ArrayCount()), kArrayOk);
  for (std::int32_t i = 0; i < patch->outline->ArrayCount(); ++i)
    ArrayAt<FixedPoint>(*patch->texCoords, i) = ArrayAt<FixedPoint>(*patch->outline, i);
  SetObserverOptions(row.O(), kSee | kOptionTextures);
  OffscreenMakeCurrent(screen.port());
  AcquireTexturePixels(texture.manager());
  RenderWalkFrame(row.O(), screen.port(), 0);
  ReleaseTexturePixels(texture.manager());
  SetFeatureTexture(*patch, nullptr);
  const Image frame = screen.Read();
  ExpectImage(frame, "golden/openings_textured_patch_32");
  EXPECT_GT(Count(frame, kStripe), 0);
  EXPECT_EQ(Count(frame, kWall), 0);
}

TEST(OpeningsLinked, ACycleOfLinksEndsAtTheDepthBound) {
  // A translucent wall whose links resolve to its own room: every level
  // looks into the room through the same outline, so only the bound ends
  // the recursion.
  FrameScreen screen(kDirect32);
  RowOfRooms row(1);
  ModelObject& room = *row.rooms[0];
  Surface& wall = *ObjectSurface(room, FaceAlong(room, 1, 0, 0));
  SetSurfaceColor(wall, kWall, 0x8000, kBothSides);
  ASSERT_EQ(wall.stacks[0], nullptr);
  wall.stacks[0] = new DynamicArray(0, sizeof(SurfaceLink), 1);
  const SurfaceLink self{&room, &wall};
  ASSERT_GE(wall.stacks[0]->ArrayAppend(&self), 0);
  wall.stackPosition = 1;
  wall.resolvedSpace = &room;
  wall.resolvedObject = &room;
  SetObserverOptions(row.O(), kSee | kOptionFrame);
  RenderWalkFrame(row.O(), screen.port(), 0);
  EXPECT_EQ(row.O().openingDepth, 0);
  EXPECT_EQ(screen.Read().RgbAt(kMidX, test::kFrameHeight / 2), Rgb(kWall));
  DestroyArray(wall.stacks[0]);
  wall.stackPosition = 0;
  ResolveSurfaceNode(wall);
}

}  // namespace
}  // namespace qc
