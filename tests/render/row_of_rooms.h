// Rooms in a row along x, linked where they meet, with doors in the walls
// between them: the scene of the tests that look through linked faces.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "model/surfaces/surface.h"
#include "model/surfaces/surface_feature.h"
#include "model/surfaces/surface_features.h"
#include "walk_frame_fixture.h"

namespace qc::test {

inline constexpr RGBColor kSky{0x6000, 0x9000, 0xE000};

// The face of a box whose normal points along the given axis direction.
inline std::int32_t FaceAlong(ModelObject& box, int x, int y, int z) {
  for (std::int32_t i = 0; i < RenderItemCount(*box.renderData); ++i) {
    const ShortVector3 n = RenderItemAt(*box.renderData, i)->localNormal;
    if ((x == 0 || n.x * x > 0) && (y == 0 || n.y * y > 0) && (z == 0 || n.z * z > 0) &&
        (x != 0 || n.x == 0) && (y != 0 || n.y == 0) && (z != 0 || n.z == 0))
      return RenderItemAt(*box.renderData, i)->faceIndex;
  }
  ADD_FAILURE() << "no such face";
  return 0;
}

// A door in the middle of a face: the middle third across (moved along the
// face's plane x by `shift`), up to two thirds of its height, on the side
// that goes through the face.
inline SurfaceFeature* AddDoor(Surface& surface, std::uint16_t opacity, Fixed shift = 0) {
  const DynamicArray& outline = *surface.outline;
  Fixed x0 = ArrayAt<FixedPoint>(outline, 0).x, x1 = x0, y0 = ArrayAt<FixedPoint>(outline, 0).y, y1 = y0;
  for (std::int32_t i = 1; i < outline.ArrayCount(); ++i) {
    const FixedPoint p = ArrayAt<FixedPoint>(outline, i);
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  const Fixed w = (x1 - x0) / 3, h = (y1 - y0) / 3;
  Outline door{{x0 + w + shift, y0 + h}, {x0 + w + shift, y1 - h}, {x1 - w + shift, y1 - h}, {x1 - w + shift, y0 + h}};
  SurfaceFeature* feature = NewInitializedFeature();
  EXPECT_EQ(MakePolygonFeature(*feature, door.Array(), 0, 0), 0);
  SetFeatureColor(*feature, {0, 0, 0}, opacity);
  surface.AddFeature(*feature, kOpeningSide);
  return feature;
}

// Which of the two linked walls between neighbours carries the door: the
// far wall of the room nearer the observer, the near wall of the next, or
// both (the same door cut in the two).
enum class DoorIn { kFarWall, kNearWall, kBothWalls };

// Rooms 60 x 60 x 30 in a row along x, each linked to the next where they
// meet, with a clear door in the middle of the walls between them; the
// observer stands in the first, looking along the row through the doors.
struct RowOfRooms {
  explicit RowOfRooms(int n, DoorIn doorIn = DoorIn::kFarWall) {
    model.Root().outsideColor = kSky;
    for (int i = 0; i < n; ++i) {
      ModelObject* room = NewBox(60.0 * i, 0, 0, 60.0 * (i + 1), 60, 30);
      EXPECT_EQ(InsertIntoContainer(model.Root(), *room), 0);
      SetObjectColor(*room, {0x8000, 0x8000, 0x8000}, 0xFFFF, kObjectBothSides);
      rooms.push_back(room);
    }
    for (int i = 0; i < n; ++i) {
      Surface* far = ObjectSurface(*rooms[i], FaceAlong(*rooms[i], 1, 0, 0));
      SetSurfaceColor(*far, kFarWalls[i % 3], 0xFFFF, kBothSides);
      if (i + 1 == n) break;
      ModelObject& next = *rooms[i + 1];
      LinkObjectFaces(*rooms[i], FaceAlong(*rooms[i], 1, 0, 0), next, FaceAlong(next, -1, 0, 0));
      if (doorIn != DoorIn::kNearWall) doors.push_back(AddDoor(*far, 0));
      if (doorIn != DoorIn::kFarWall) nearDoors.push_back(AddDoor(*ObjectSurface(next, FaceAlong(next, -1, 0, 0)), 0));
    }
    SetObserverFocalLength(O(), 35, 36);
    SetObserverViewSize(O(), kFrameWidth / 2, kFrameHeight / 2);
    O().SetObserverPosition(5, 30, 12);
    O().SetObserverAngles(0, 0, 192);
  }
  Observer& O() { return *model.observer; }
  static constexpr RGBColor kFarWalls[] = {{0xC000, 0xC000, 0x2000}, {0x2000, 0xC000, 0xC000}, {0xC000, 0x2000, 0xC000}};

  ObservedModel model;
  std::vector<ModelObject*> rooms;
  std::vector<SurfaceFeature*> doors;      // in the far walls
  std::vector<SurfaceFeature*> nearDoors;  // in the near walls of the next rooms
};

}  // namespace qc::test
