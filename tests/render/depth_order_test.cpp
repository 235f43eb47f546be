// The contents of a space seen by the observer sort farther-first by the
// nearest eye depth that projection leaves in each screen box.
#include <gtest/gtest.h>

#include <vector>

#include "../model/model_builders.h"
#include "framework/short_types.h"
#include "framework/typed_array.h"
#include "model/render_data/depth_order.h"
#include "model/render_data/object_render_data.h"
#include "observer_fixture.h"
#include "render/eye_space.h"
#include "render/observer.h"

namespace qc {
namespace {

// A room with a table in its middle and a chair on each side of it.
class FurnishedRoom : public testing::Test {
 protected:
  void SetUp() override {
    SetObserverFocalLength(O(), 35, 36);
    SetObserverViewSize(O(), 200, 150);
    room_ = test::NewBox(0, 0, 0, 100, 100, 30);
    EXPECT_EQ(InsertIntoContainer(m_.Root(), *room_), 0);
    const struct {
      const char* name;
      double x0, y0, x1, y1, height;
    } pieces[] = {{"table", 40, 40, 60, 60, 8},      {"near chair", 45, 30, 55, 38, 5},
                  {"far chair", 45, 62, 55, 70, 5},  {"left chair", 30, 45, 38, 55, 5},
                  {"right chair", 62, 45, 70, 55, 5}};
    for (const auto& piece : pieces) {
      ModelObject* object = test::NewBox(piece.x0, piece.y0, 0, piece.x1, piece.y1, piece.height);
      SetObjectName(*object, piece.name, static_cast<std::int32_t>(std::char_traits<char>::length(piece.name)));
      EXPECT_EQ(InsertIntoContainer(*room_, *object), 0);
    }
  }
  Observer& O() { return *m_.observer; }

  // What the frame renderer does before it sorts: each content projected
  // into its screen box, the visible ones collected.
  void Project() {
    DynamicArray& contents = *room_->renderData->contents;
    DepthSortArray& order = *room_->renderData->depthSort;
    ASSERT_EQ(order.ArraySetCount(0), kArrayOk);
    for (std::int32_t i = 0; i < contents.ArrayCount(); ++i) {
      ObjectRenderData& record = *PointerAt<ObjectRenderData>(&contents, i);
      DynamicArray eye(0, sizeof(EyeVertex), 8), screen(0, sizeof(ScreenPoint), 8);
      ASSERT_EQ(PrepareSpaceForView(O(), *record.owner->worldVertices, eye), kArrayOk);
      ASSERT_EQ(PrepareObjectForView(O(), eye, screen, nullptr, &record.screenMin, &record.screenMax), kArrayOk);
      record.visible = 1;
      EXPECT_GE(AppendValue(order, &record), 0);
    }
  }
  std::vector<std::string> SortedNames() {
    DepthSortArray& order = *room_->renderData->depthSort;
    order.ArraySort();
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < order.ArrayCount(); ++i) {
      const ModelObject& owner = *PointerAt<ObjectRenderData>(&order, i)->owner;
      char name[32] = {};
      const std::int32_t n = CopyObjectName(owner, name, sizeof name);
      names.emplace_back(name, n < 0 ? 0 : n);
    }
    return names;
  }

  test::ObservedModel m_;
  ModelObject* room_ = nullptr;
};

TEST_F(FurnishedRoom, ContentsSortFartherFirst) {
  // From the near wall, looking across the room.
  O().SetObserverPosition(50, 5, 15);
  Project();
  const std::vector<std::string> names = SortedNames();
  ASSERT_EQ(names.size(), 5u);
  EXPECT_EQ(names.front(), "far chair");
  EXPECT_EQ(names.back(), "near chair");
  const DepthSortArray& order = *room_->renderData->depthSort;
  for (std::int32_t i = 1; i < order.ArrayCount(); ++i)
    EXPECT_GE(PointerAt<ObjectRenderData>(&order, i - 1)->screenMin.depth >> 6,
              PointerAt<ObjectRenderData>(&order, i)->screenMin.depth >> 6);

  // Turned round at the far wall, the order turns round too.
  O().SetObserverPosition(50, 95, 15);
  O().SetObserverAngles(0, 0, 128);
  Project();
  const std::vector<std::string> back = SortedNames();
  EXPECT_EQ(back.front(), "near chair");
  EXPECT_EQ(back.back(), "far chair");
}

// A box standing on the near end of a long low bench: the bench's nearest
// point is nearer than the box's, so the depths alone draw the box first and
// the bench over it; the plane of the bench's top puts the bench first.
TEST_F(FurnishedRoom, ASeparatingPlaneCorrectsWhatTheDepthsMisorder) {
  ModelObject* bench = test::NewBox(40, 20, 0, 60, 90, 2);
  ModelObject* box = test::NewBox(45, 25, 2, 55, 30, 10);
  SetObjectName(*bench, "bench", 5);
  SetObjectName(*box, "box", 3);
  // Alone in their room, so that the other pieces play no part.
  ModelObject* room = test::NewBox(0, 0, 0, 100, 100, 30);
  EXPECT_EQ(InsertIntoContainer(m_.Root(), *room), 0);
  EXPECT_EQ(InsertIntoContainer(*room, *bench), 0);
  EXPECT_EQ(InsertIntoContainer(*room, *box), 0);
  room_ = room;
  O().SetObserverPosition(50, 5, 15);
  Project();
  EXPECT_EQ(SortedNames(), (std::vector<std::string>{"box", "bench"}));
  ResolveDepthOrder(*room_->renderData->depthSort, {O().x, O().y, O().z});
  DepthSortArray& order = *room_->renderData->depthSort;
  ASSERT_EQ(order.ArrayCount(), 2);
  EXPECT_EQ(PointerAt<ObjectRenderData>(&order, 0)->owner, bench);
  EXPECT_EQ(PointerAt<ObjectRenderData>(&order, 1)->owner, box);
}

}  // namespace
}  // namespace qc
