// The painter's order of a space's contents: the sort compare in whole
// model units, and the correction by separating planes.
#include "model/render_data/depth_order.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/typed_array.h"
#include "model/render_data/object_render_data.h"
#include "model/render_data/separating_planes.h"

namespace qc {
namespace {

struct RecordFree {
  void operator()(ObjectRenderData* r) const { FreeObjectRenderData(r); }
};
using RecordPtr = std::unique_ptr<ObjectRenderData, RecordFree>;

TEST(DepthOrderCompare, ComparesWholeUnitsOfTheNearestDepth) {
  const struct {
    std::int32_t a, b;
    std::int16_t expected;
  } cases[] = {
      {0, 0, 0},          {0, 63, 0},          {0, 64, 1},      {0, -1, -1},        {0, -64, -1},
      {0, -65, -2},       {100, 740, 10},      {-640, 0, 10},
      // Depths of objects at opposite ends of the model saturate.
      {-2000000000, 2000000000, 32767}, {2000000000, -2000000000, -32768},
  };
  for (const auto& c : cases) {
    ObjectRenderData a, b;
    a.screenMin.depth = c.a;
    b.screenMin.depth = c.b;
    EXPECT_EQ(DepthOrderCompare(a, b), c.expected) << c.a << " " << c.b;
  }
}

TEST(IsBehindSeparatingPlane, TellsTheSideOfTheEye) {
  const struct {
    ShortVector3 point, normal, eye;
    std::int16_t expected;
  } cases[] = {
      {{10, 0, 0}, {256, 0, 0}, {0, 0, 0}, 1},       // eye on the owner's side
      {{10, 0, 0}, {256, 0, 0}, {20, 0, 0}, 0},      // eye on the partner's side
      {{10, 0, 0}, {256, 0, 0}, {10, 50, 7}, 1},     // eye on the plane
      {{0, 0, 0}, {0, 181, 181}, {0, -1, 0}, 1},
      {{0, 0, 0}, {0, 181, 181}, {0, 1, 0}, 0},
      // Eye and plane at opposite ends of the model: no 16-bit wrap.
      {{32000, 0, 0}, {256, 0, 0}, {-32000, 0, 0}, 1},
      {{-32000, 0, 0}, {256, 0, 0}, {32000, 0, 0}, 0},
  };
  for (const auto& c : cases) {
    const Contact contact{nullptr, c.point, c.normal};
    EXPECT_EQ(IsBehindSeparatingPlane(contact, c.eye), c.expected) << c.point.x << " " << c.eye.x;
  }
}

// Records named a, b, c ... with screen boxes, in sorted order.
class ResolveDepthOrderTest : public testing::Test {
 protected:
  // x0..x1 and y0..y1 on the screen; all visible.
  ObjectRenderData& Add(std::int32_t x0, std::int32_t x1, std::int32_t y0 = 0, std::int32_t y1 = 10) {
    records_.emplace_back(new ObjectRenderData);
    ObjectRenderData& r = *records_.back();
    r.screenMin = {x0, 0, y0, 0};
    r.screenMax = {x1, 0, y1, 0};
    r.visible = 1;
    EXPECT_GE(AppendValue(order_, &r), 0);
    return r;
  }
  // A plane at x = planeX whose normal points from owner to partner along
  // +x (toward: the partner lies at larger x).
  static void Separate(ObjectRenderData& owner, ObjectRenderData& partner, std::int16_t planeX) {
    AddContact(owner, partner, {planeX, 0, 0}, {256, 0, 0});
    AddContact(partner, owner, {planeX, 0, 0}, {-256, 0, 0});
  }
  std::string Order() {
    std::string names;
    for (std::int32_t i = 0; i < order_.ArrayCount(); ++i) {
      const ObjectRenderData* r = PointerAt<ObjectRenderData>(&order_, i);
      for (std::size_t k = 0; k < records_.size(); ++k)
        if (records_[k].get() == r) names += static_cast<char>('a' + k);
      EXPECT_EQ(r->sortPosition, i);
    }
    return names;
  }

  std::vector<RecordPtr> records_;
  DepthSortArray order_;
};

TEST_F(ResolveDepthOrderTest, WithoutContactsTheOrderStays) {
  Add(0, 10);
  Add(0, 10);
  Add(5, 20);
  ResolveDepthOrder(order_, {0, 0, 0});
  EXPECT_EQ(Order(), "abc");
  EXPECT_EQ(order_.ArrayLockCount(), 0);
}

TEST_F(ResolveDepthOrderTest, ANeighbourBehindThePlaneComesFirst) {
  // The plane at x = 5 has c beyond it; the eye at x = 0 is on a's side,
  // so c is behind a and is drawn first.
  ObjectRenderData& a = Add(0, 10);
  Add(0, 10);  // unrelated
  ObjectRenderData& c = Add(5, 15);
  Separate(a, c, 5);
  ResolveDepthOrder(order_, {0, 0, 0});
  EXPECT_EQ(Order(), "cab");
  EXPECT_EQ(a.lastMovedPosition, 0);
  EXPECT_EQ(c.lastMovedPosition, -1);
}

TEST_F(ResolveDepthOrderTest, WhatIsNotPulled) {
  const struct {
    const char* what;
    std::int32_t x0, x1, y0, y1;  // the partner's box (a's is 0..10 x 0..10)
    std::uint8_t visible;
    std::int16_t eyeX;
    const char* expected;
  } cases[] = {
      {"touching boxes overlap", 10, 20, 10, 20, 1, 0, "ba"},
      {"apart horizontally", 11, 20, 0, 10, 1, 0, "ab"},
      {"apart vertically", 0, 10, 11, 20, 1, 0, "ab"},
      {"invisible", 0, 10, 0, 10, 0, 0, "ab"},
      {"eye on the partner's side", 0, 10, 0, 10, 1, 9, "ab"},
  };
  for (const auto& c : cases) {
    records_.clear();
    ASSERT_EQ(order_.ArraySetCount(0), kArrayOk);
    ObjectRenderData& a = Add(0, 10, 0, 10);
    ObjectRenderData& b = Add(c.x0, c.x1, c.y0, c.y1);
    b.visible = c.visible;
    Separate(a, b, 5);
    ResolveDepthOrder(order_, {c.eyeX, 0, 0});
    EXPECT_EQ(Order(), c.expected) << c.what;
  }
}

TEST_F(ResolveDepthOrderTest, AnEarlierNeighbourStays) {
  ObjectRenderData& a = Add(0, 10);
  ObjectRenderData& b = Add(0, 10);
  // b would want a behind it, but a already comes first.
  Separate(b, a, 5);
  ResolveDepthOrder(order_, {0, 0, 0});
  EXPECT_EQ(Order(), "ab");
}

TEST_F(ResolveDepthOrderTest, TheEarliestPartnerIsPulledAndThenItsOwn) {
  ObjectRenderData& a = Add(0, 10);
  ObjectRenderData& b = Add(0, 10);
  ObjectRenderData& c = Add(0, 10);
  ObjectRenderData& d = Add(0, 10);
  // a's partners in list order d, c: c stands earlier and is pulled; then c,
  // now at 0, pulls d, its own partner behind it.
  Separate(a, d, 5);
  Separate(a, c, 5);
  Separate(c, d, 6);
  static_cast<void>(b);
  ResolveDepthOrder(order_, {0, 0, 0});
  EXPECT_EQ(Order(), "dcab");
}

TEST_F(ResolveDepthOrderTest, ContradictingPlanesStop) {
  ObjectRenderData& a = Add(0, 10);
  ObjectRenderData& b = Add(0, 10);
  // Each claims the other is behind it.
  AddContact(a, b, {5, 0, 0}, {256, 0, 0});
  AddContact(b, a, {5, 0, 0}, {256, 0, 0});
  ResolveDepthOrder(order_, {0, 0, 0});
  EXPECT_EQ(Order(), "ab");
  EXPECT_EQ(a.lastMovedPosition, 0);
  EXPECT_EQ(b.lastMovedPosition, 0);
}

TEST_F(ResolveDepthOrderTest, AStalePartnerIsNeverMoved) {
  ObjectRenderData& a = Add(0, 10);
  Add(0, 10);
  // Left out of this frame's sort, but still visible from an older frame,
  // with an older position that now names b.
  records_.emplace_back(new ObjectRenderData);
  ObjectRenderData& stale = *records_.back();
  stale.screenMin = {0, 0, 0, 0};
  stale.screenMax = {10, 0, 10, 0};
  stale.visible = 1;
  stale.sortPosition = 1;
  Separate(a, stale, 5);
  ResolveDepthOrder(order_, {0, 0, 0});
  EXPECT_EQ(Order(), "ab");
}

}  // namespace
}  // namespace qc
