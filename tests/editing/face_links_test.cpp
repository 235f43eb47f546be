#include "editing/face_links.h"

#include <gtest/gtest.h>

#include "../model/model_builders.h"
#include "model/objects/object_faces.h"
#include "model/objects/object_rebuild.h"
#include "model/edits/object_refiling.h"
#include "model/render_data/object_render_data.h"
#include "model/objects/prism.h"
#include "render/region_module.h"

namespace qc {
namespace {

using test::F;
using test::NewBox;
using test::ObjectPtr;

// The side face of the box whose normal points along x (+1 or -1).
std::int32_t FaceTowardsX(const ModelObject& box, int direction) {
  for (std::int32_t face = 0; face < TotalFaceCount(box); ++face)
    if (const RenderItem* item = ObjectFace(box, face); item != nullptr && item->worldNormal.x * direction > 0)
      return face;
  return -1;
}

// The face of the box whose normal points along z (+1 or -1).
std::int32_t FaceTowardsZ(const ModelObject& box, int direction) {
  for (std::int32_t face = 0; face < TotalFaceCount(box); ++face)
    if (const RenderItem* item = ObjectFace(box, face); item != nullptr && item->worldNormal.z * direction > 0)
      return face;
  return -1;
}

// Two rooms side by side whose facing walls, at x = 100, are linked.
class LinkedRooms : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(InitRegionModule(), 0);
    wallA_ = FaceTowardsX(*roomA_, 1);
    wallB_ = FaceTowardsX(*roomB_, -1);
    ASSERT_GE(wallA_, 0);
    ASSERT_GE(wallB_, 0);
    LinkObjectFaces(*roomA_, wallA_, *roomB_, wallB_);
    ASSERT_TRUE(Linked());
  }
  void TearDown() override { FreeRegionModule(); }

  bool Linked() const { return HasFaceLinks(*roomA_, roomB_, kAnyLinkKind); }
  ModelObject* Put(ModelObject* object) {
    EXPECT_EQ(InsertIntoContainer(*root_, *object), 0);
    return object;
  }

  ObjectPtr root_{test::NewRoot()};
  ModelObject* roomA_ = Put(NewBox(0, 0, 0, 100, 100, 30));
  ModelObject* roomB_ = Put(NewBox(100, 0, 0, 200, 100, 30));
  std::int32_t wallA_ = -1;
  std::int32_t wallB_ = -1;
};

TEST_F(LinkedRooms, AMoveKeepsTheLinkOnlyWhileTheWallsTouch) {
  EXPECT_EQ(FacesStillTouch(*roomB_, *roomA_, wallA_, wallB_), 1);
  // Along the wall: still touching over 40 units.
  TranslateObject(*roomB_, {0, F(60), 0});
  RevalidateFaceLinks(*roomB_);
  EXPECT_TRUE(Linked());
  // Away from it.
  TranslateObject(*roomB_, {F(20), 0, 0});
  RevalidateFaceLinks(*roomB_);
  EXPECT_FALSE(Linked());
}

TEST_F(LinkedRooms, FacesThatNoLongerTouch) {
  struct Case {
    const char* name;
    FixedVector3 offset;
    std::int16_t touching;
  };
  const Case cases[] = {
      {"in place", {0, 0, 0}, 1},
      {"within the distance", {F(1.5), 0, 0}, 1},
      {"beyond the distance", {F(3), 0, 0}, 0},
      {"slid past the end of the wall", {0, F(110), 0}, 0},
      {"lifted above it", {0, 0, F(40)}, 0},
  };
  for (const Case& c : cases) {
    ObjectPtr moved(NewBox(100, 0, 0, 200, 100, 30));
    TranslateObject(*moved, c.offset);
    ASSERT_EQ(InsertIntoContainer(*root_, *moved), 0);
    EXPECT_EQ(FacesStillTouch(*roomA_, *moved, wallB_, wallA_), c.touching) << c.name;
    RemoveFromContainer(*root_, *moved);
  }
  // A rug on the floor of a room: the faces of container and child point
  // the same way.
  ModelObject* rug = NewBox(10, 10, 0, 30, 30, 1);
  ASSERT_EQ(InsertIntoContainer(*roomA_, *rug), 0);
  EXPECT_EQ(FacesStillTouch(*rug, *roomA_, FaceTowardsZ(*roomA_, -1), FaceTowardsZ(*rug, -1)), 1);
  EXPECT_EQ(FacesStillTouch(*rug, *roomA_, FaceTowardsZ(*roomA_, 1), FaceTowardsZ(*rug, -1)), 0);

  // A face that is not there, and faces that point the same way.
  EXPECT_EQ(FacesStillTouch(*roomA_, *roomB_, 99, wallA_), 0);
  EXPECT_EQ(FacesStillTouch(*roomA_, *roomB_, FaceTowardsX(*roomB_, 1), wallA_), 0);
}

}  // namespace
}  // namespace qc
