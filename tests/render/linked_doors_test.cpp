// The same door cut in both walls of a linked pair: the room behind is
// entered once for the pair, not once through each door (which doubled the
// work with every room along a row), and the frame stays what it was.
#include <gtest/gtest.h>

#include <string>

#include "framework/direct_drawing.h"
#include "render/walk_frame.h"
#include "row_of_rooms.h"
#include "walk_frame_fixture.h"

namespace qc {
namespace {

using test::DoorIn;
using test::FramePath;
using test::FrameScreen;
using test::RowOfRooms;
using w16::testing::ExpectImage;
using w16::testing::Image;

constexpr FramePath kDirect32 = test::kFramePaths[3];
constexpr FramePath kGdi32 = test::kFramePaths[4];
constexpr std::uint16_t kSee = kOptionSeeIn | kOptionSeeOut | kOptionSeeThrough | kOptionFill;
constexpr int kRooms = 10;

// Counts the polygons drawn through a Region on a 32-bit back buffer: every
// entry of a room draws its faces again.
class CountedFills {
 public:
  explicit CountedFills(Q_Offscreen& port) : port_(port) {
    gReal = CurrentRasterizers();
    gFills = 0;
    RegisterRasterizers(RasterFormat::Bits32, {gReal.fillPolygon, &Fill});
    SelectRasterizers(port_);
  }
  ~CountedFills() {
    RegisterRasterizers(RasterFormat::Bits32, gReal);
    SelectRasterizers(port_);
  }
  CountedFills(const CountedFills&) = delete;
  CountedFills& operator=(const CountedFills&) = delete;
  long fills() const { return gFills; }

 private:
  static std::int16_t Fill(Q_Offscreen& port, DynamicArray& points, const RGBColor* fill, const RGBColor* frame,
                           const Region& region, std::int16_t drawMode, std::int16_t screenDoor) {
    ++gFills;
    return gReal.fillRegionPolygon(port, points, fill, frame, region, drawMode, screenDoor);
  }
  static inline RasterizerPair gReal{};
  static inline long gFills = 0;
  Q_Offscreen& port_;
};

struct RowFrame {
  Image image;
  long fills;
};

RowFrame RenderRow(const FramePath& path, DoorIn doorIn, std::uint16_t options, int rooms = kRooms) {
  FrameScreen screen(path);
  RowOfRooms row(rooms, doorIn);
  SetObserverOptions(row.O(), options);
  const CountedFills counted(screen.port());
  RenderWalkFrame(row.O(), screen.port(), 0);
  return {screen.Read(), counted.fills()};
}

// Along a row of ten rooms the frame drew about 2^n times the faces of the
// n-th room with doors in both walls; now as many as with one door, and the
// same picture. Each door in a near wall adds no more than its own frame.
TEST(LinkedDoors, DoorsInBothWallsEnterEachRoomOnce) {
  for (std::uint16_t options : {kSee, static_cast<std::uint16_t>(kSee | kOptionFrame)}) {
    SCOPED_TRACE(options);
    const RowFrame far = RenderRow(kDirect32, DoorIn::kFarWall, options);
    const RowFrame near = RenderRow(kDirect32, DoorIn::kNearWall, options);
    const RowFrame both = RenderRow(kDirect32, DoorIn::kBothWalls, options);
    EXPECT_EQ(near.fills, far.fills);
    EXPECT_LE(both.fills, far.fills + ((options & kOptionFrame) != 0 ? kRooms - 1 : 0));
    EXPECT_EQ(near.image.pixels, far.image.pixels);
    EXPECT_EQ(both.image.pixels, far.image.pixels);
  }
  for (const FramePath& path : {kDirect32, kGdi32})
    ExpectImage(RenderRow(path, DoorIn::kBothWalls, kSee | kOptionFrame).image,
                std::string("golden/linked_doors_both_") + path.name);
}

// The same at a slant, where narrowing by the linked wall rounds the door's
// corners a little differently along the two ways through it.
TEST(LinkedDoors, DoorsInBothWallsSeenAtASlant) {
  const auto slanted = [](DoorIn doorIn) {
    FrameScreen screen(kDirect32);
    RowOfRooms row(kRooms, doorIn);
    row.O().SetObserverPosition(8, 18, 14);
    row.O().SetObserverAngles(0, -3, 196);
    SetObserverOptions(row.O(), kSee | kOptionFrame);
    const CountedFills counted(screen.port());
    RenderWalkFrame(row.O(), screen.port(), 0);
    return RowFrame{screen.Read(), counted.fills()};
  };
  const RowFrame far = slanted(DoorIn::kFarWall);
  const RowFrame both = slanted(DoorIn::kBothWalls);
  EXPECT_LE(both.fills, far.fills + kRooms - 1);
  ExpectImage(both.image, "golden/linked_doors_slant_32");
  EXPECT_EQ(both.image.pixels, far.image.pixels);
}

// Doors of the near walls that differ from those of the far walls by their
// place or their tint: the room behind shows through each, as it did.
struct NearDoorCase {
  const char* name;
  std::uint16_t opacity;
  Fixed shift;
  std::uint16_t options;
};
constexpr RGBColor kPane{0xE000, 0x2000, 0x2000};
constexpr NearDoorCase kNearDoorCases[] = {
    {"offset", 0, test::F(10), kSee | kOptionFrame},
    {"pane", 0x8000, 0, kSee | kOptionFrame},
    {"pane_blended", 0x8000, 0, kSee | kOptionFrame | kOptionBlendedTranslucency},
};

TEST(LinkedDoors, ADifferentDoorInTheNearWallStillShowsTheRoomBehind) {
  for (const FramePath& path : {kDirect32, kGdi32}) {
    for (const NearDoorCase& c : kNearDoorCases) {
      SCOPED_TRACE(c.name);
      FrameScreen screen(path);
      RowOfRooms row(4);
      for (std::size_t i = 1; i < row.rooms.size(); ++i) {
        ModelObject& room = *row.rooms[i];
        SurfaceFeature* door = test::AddDoor(*ObjectSurface(room, test::FaceAlong(room, -1, 0, 0)), c.opacity, c.shift);
        SetFeatureColor(*door, kPane, c.opacity);
      }
      SetObserverOptions(row.O(), c.options);
      RenderWalkFrame(row.O(), screen.port(), 0);
      ExpectImage(screen.Read(), std::string("golden/linked_doors_") + c.name + "_" + path.name);
    }
  }
}

}  // namespace
}  // namespace qc
