#include "render/ray_casting.h"

#include <gtest/gtest.h>

#include <limits>

#include "../model/model_builders.h"
#include "model/objects/object_faces.h"
#include "model/objects/object_rebuild.h"
#include "model/surfaces/surface.h"
#include "model/surfaces/surface_feature.h"
#include "model/surfaces/surface_features.h"
#include "model/render_data/object_render_data.h"

namespace qc {
namespace {

using test::F;
using test::ObjectPtr;

// A room 100 x 80 x 30; face 4 is its wall at x = 100, face 2 the one at x = 0.
class Rays : public testing::Test {
 protected:
  void SetUp() override {
    root_.reset(test::NewRoot());
    room_ = test::NewBox(0, 0, 0, 100, 80, 30);
    EXPECT_EQ(InsertIntoContainer(*root_, *room_), 0);
  }
  RenderItem& Wall() { return *ObjectFace(*room_, 4); }
  // Whether the walk from `from` to `to` is stopped by the room.
  bool Blocked(ShortVector3 from, ShortVector3 to, double* at = nullptr) {
    const Ray ray = RayFromPoints(from, to);
    double distance = -1;
    const bool hit = RayHitObjects(*room_->renderData, ray.origin, ray.direction, ray.length, distance) != 0;
    EXPECT_EQ(room_->renderData->items->ArrayLockCount(), 0);
    if (at != nullptr) *at = distance;
    return hit;
  }
  SurfaceFeature* Opening(double x0, double y0, double size, std::uint16_t opacity) {
    SurfaceFeature* feature = NewInitializedFeature();
    test::Outline outline{{F(x0), F(y0)}, {F(x0), F(y0 + size)}, {F(x0 + size), F(y0 + size)}, {F(x0 + size), F(y0)}};
    EXPECT_EQ(MakePolygonFeature(*feature, outline.Array(), 0, 0), 0);
    SetFeatureColor(*feature, {0, 0, 0}, opacity);
    ObjectSurface(*room_, 4)->AddFeature(*feature, kOpeningSide);
    return feature;
  }

  ObjectPtr root_;
  ModelObject* room_ = nullptr;
};

TEST_F(Rays, AWallStopsTheRayAtItsPlane) {
  double at = 0;
  EXPECT_TRUE(Blocked({50, 40, 15}, {150, 40, 15}, &at));
  EXPECT_NEAR(at, 50.0, 1e-9);
  EXPECT_FALSE(Blocked({50, 40, 15}, {90, 40, 15}));
  // Parallel to every wall it meets nothing within the room.
  EXPECT_FALSE(Blocked({50, 40, 15}, {50, 60, 15}));
}

TEST_F(Rays, TheLimitCountsOnlyAgainstTheNormal) {
  const DoubleVector3 outward{1, 0, 0};
  const DoubleVector3 inward{-1, 0, 0};
  double distance = 0;
  // The plane of a face turns its normal inward (faces wind clockwise seen
  // from outside). Leaving the room runs against it: the plane at exactly
  // the limit still counts.
  EXPECT_EQ(RayCrossesFacePlane(Wall(), {50, 40, 15}, outward, 50.0, distance), 1);
  EXPECT_DOUBLE_EQ(distance, 50.0);
  EXPECT_EQ(RayCrossesFacePlane(Wall(), {50, 40, 15}, outward, 49.9, distance), 0);
  // Entering runs along it: the limit itself is not reached.
  EXPECT_EQ(RayCrossesFacePlane(Wall(), {150, 40, 15}, inward, 50.0, distance), 0);
  EXPECT_EQ(RayCrossesFacePlane(Wall(), {150, 40, 15}, inward, 50.5, distance), 1);
  // Behind the origin is no crossing.
  EXPECT_EQ(RayCrossesFacePlane(Wall(), {150, 40, 15}, outward, 1000, distance), 0);
}

TEST_F(Rays, ClearFacesLetTheRayThroughAndTranslucentOnesDoNot) {
  Surface* wall = ObjectSurface(*room_, 4);
  SetSurfaceColor(*wall, {0, 0, 0}, 0x0FFF, kBothSides);
  EXPECT_FALSE(Blocked({50, 40, 15}, {150, 40, 15}));
  SetSurfaceColor(*wall, {0, 0, 0}, 0x1000, kBothSides);
  EXPECT_TRUE(Blocked({50, 40, 15}, {150, 40, 15}));
}

TEST_F(Rays, AClearCoplanarPartnerLetsTheRayThrough) {
  // A cupboard inside the room with its back on the wall plane x = 100.
  ModelObject* cupboard = test::NewBox(90, 30, 0, 100, 50, 20);
  EXPECT_EQ(InsertIntoContainer(*room_, *cupboard), 0);
  LinkObjectFaces(*room_, 4, *cupboard, 4);
  // Outside the cupboard's walls, so only the room's wall is in the way.
  ASSERT_TRUE(Blocked({95, 70, 15}, {150, 70, 15}));
  SetSurfaceColor(*ObjectSurface(*cupboard, 4), {0, 0, 0}, 0x0800, kBothSides);
  EXPECT_FALSE(Blocked({95, 70, 15}, {150, 70, 15}));
}

TEST_F(Rays, AClearOpeningLetsTheRayThroughWhereItLies) {
  SurfaceFeature* door = Opening(5, 0, 20, 0x0800);
  ASSERT_EQ(door->worldVertices->ArrayCount(), 4);
  // Find where the door went on the wall plane: its world box.
  ShortVector3 min{32767, 32767, 32767}, max{-32768, -32768, -32768};
  AddFeatureVertexBounds(*door, min, max, kWorldBounds);
  ASSERT_EQ(min.x, 100);
  const ShortVector3 through{50, static_cast<std::int16_t>((min.y + max.y) / 2), static_cast<std::int16_t>((min.z + max.z) / 2)};
  const ShortVector3 beside{50, static_cast<std::int16_t>(max.y + 10), static_cast<std::int16_t>((min.z + max.z) / 2)};
  auto beyond = [](ShortVector3 p) { return ShortVector3{150, p.y, p.z}; };
  EXPECT_FALSE(Blocked(through, beyond(through)));
  EXPECT_TRUE(Blocked(beside, beyond(beside)));
  // An opaque pane in the same place blocks.
  SetFeatureColor(*door, {0, 0, 0}, 0xFFFF);
  EXPECT_TRUE(Blocked(through, beyond(through)));
}

TEST_F(Rays, NoDirectionAndNoPlaneMeanNoHit) {
  const Ray still = RayFromPoints({50, 40, 15}, {50, 40, 15});
  EXPECT_EQ(still.length, 0);
  double distance = 0;
  EXPECT_EQ(RayHitObjects(*room_->renderData, still.origin, still.direction, still.length, distance), 0);
  // A face whose vertices all coincide but for one has no plane.
  RenderItem flat;
  flat.renderData = room_->renderData;
  DynamicArray indices(0, sizeof(std::int16_t), 4);
  for (const std::int16_t i : {0, 0, 1, 1}) EXPECT_GE(indices.ArrayAppend(&i), 0);
  flat.indices = &indices;
  flat.opacity = 0xFFFF;
  distance = 7;
  EXPECT_EQ(RayHitFace(flat, {50, 40, 15}, {1, 0, 0}, 1000, distance), 0);
  flat.indices = nullptr;
  // Without indices the distance stays untouched.
  EXPECT_EQ(RayCrossesFacePlane(flat, {50, 40, 15}, {1, 0, 0}, 1000, distance), 0);
  EXPECT_EQ(distance, std::numeric_limits<double>::max());
}

}  // namespace
}  // namespace qc
