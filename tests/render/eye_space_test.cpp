#include "render/eye_space.h"

#include <gtest/gtest.h>

#include <vector>

#include "../model/model_builders.h"
#include "framework/short_types.h"
#include "framework/typed_array.h"
#include "model/objects/object_rebuild.h"
#include "model/render_data/object_render_data.h"
#include "model/surfaces/surface.h"
#include "model/surfaces/surface_feature.h"
#include "imaged_texture.h"
#include "observer_fixture.h"
#include "render/observer.h"
#include "render/vertex_attributes.h"

namespace qc {
namespace {

using test::F;

// The worked lens: focal 35, film 36, a 400 x 300 view, so k = 388.
class EyeSpace : public testing::Test {
 protected:
  void SetUp() override {
    SetObserverFocalLength(O(), 35, 36);
    SetObserverViewSize(O(), 200, 150);
  }
  Observer& O() { return *m_.observer; }

  // One eye vertex projected alone.
  struct Projected {
    ScreenPoint point;
    VertexAttributes record;
  };
  Projected Project(const EyeVertex& v) {
    DynamicArray eye(0, sizeof(EyeVertex), 4), screen(0, sizeof(ScreenPoint), 4),
        records(0, sizeof(VertexAttributes), 4);
    EXPECT_GE(eye.ArrayAppend(&v), 0);
    EXPECT_EQ(PrepareObjectForView(O(), eye, screen, &records, nullptr, nullptr), kArrayOk);
    EXPECT_EQ(records.ArrayLockCount(), 0);
    return {ArrayAt<ScreenPoint>(screen, 0), ArrayAt<VertexAttributes>(records, 0)};
  }

  test::ObservedModel m_;
};

struct ProjectionCase {
  const char* name;
  EyeVertex eye;
  ScreenPoint screen;
  VertexAttributes record;
};

TEST_F(EyeSpace, Projection) {
  const ProjectionCase cases[] = {
      // Table 3, rounded to the nearest pixel.
      {"near, in 1/64 units", {6400, 32000, -3200, 0}, {78, -39}, {78, -39, 500, 50816, 100, -50}},
      // Table 1 directly.
      {"depth 1000", {640, 1000, 0, 0}, {248, 0}, {248, 0, 15, 25427 * 64, 10, 0}},
      // Beyond 0x10000 the vertex drops to model units: table 1 at 2000.
      {"depth 128000", {64000, 128000, 0, 0}, {194, 0}, {194, 0, 2000, 12713, 1000, 0}},
      // Model units of 0x10000 and more lie beyond the tables: k / e divided.
      {"past the tables", {0, 0x10000 * 64 + 64 * 300, 0, 0}, {0, 0}, {0, 0, 32767, 25427968u / 65836, 0, 0}},
      // Vertices made on a frustum plane go onto the view's edge.
      {"cut on the right plane", {0, 6400, 0, kPlaneRight}, {388, 0}, {388, 0, 100, 254272, 0, 0}},
      {"cut on the left plane", {0, 6400, 0, kPlaneLeft}, {-389, 0}, {-389, 0, 100, 254272, 0, 0}},
      {"cut on the top plane", {0, 6400, 0, kPlaneTop}, {0, 195}, {0, 195, 100, 254272, 0, 0}},
      {"cut on the bottom plane", {0, 6400, 0, kPlaneBottom}, {0, -194}, {0, -194, 100, 254272, 0, 0}},
  };
  for (const ProjectionCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Projected p = Project(c.eye);
    EXPECT_EQ(p.point, c.screen);
    EXPECT_EQ(p.record, c.record);
  }
}

TEST_F(EyeSpace, VerticesBehindOrOutsideAreNotProjected) {
  DynamicArray eye(0, sizeof(EyeVertex), 4), screen(0, sizeof(ScreenPoint), 4);
  for (const EyeVertex& v : {EyeVertex{64, -1, 64, 0}, EyeVertex{64, 6400, 64, static_cast<std::int32_t>(kEyeVertexOutside)},
                             EyeVertex{64, 6400, 64, 0}})
    EXPECT_GE(eye.ArrayAppend(&v), 0);
  ASSERT_EQ(screen.ArraySetCount(3), kArrayOk);
  for (std::int32_t i = 0; i < 3; ++i) ArrayAt<ScreenPoint>(screen, i) = {-7, -7};
  EyeVertex min{}, max{};
  ASSERT_EQ(PrepareObjectForView(O(), eye, screen, nullptr, &min, &max), kArrayOk);
  EXPECT_EQ(ArrayAt<ScreenPoint>(screen, 0), (ScreenPoint{-7, -7}));
  EXPECT_EQ(ArrayAt<ScreenPoint>(screen, 1), (ScreenPoint{-7, -7}));
  EXPECT_EQ(ArrayAt<ScreenPoint>(screen, 2), (ScreenPoint{4, 4}));
  // The box holds the one projected vertex, its depth in 1/64 units.
  EXPECT_EQ(min.depth, 6400);
  EXPECT_EQ(max.depth, 6400);
  EXPECT_EQ(min.x, 4);
  EXPECT_EQ(max.up, 4);
}

TEST_F(EyeSpace, TheEyeTransform) {
  DynamicArray world(0, sizeof(FixedVector3), 4), eye(0, sizeof(EyeVertex), 4);
  const FixedVector3 v{F(100), F(500), F(-50)};
  EXPECT_GE(world.ArrayAppend(&v), 0);
  ASSERT_EQ(PrepareSpaceForView(O(), world, eye), kArrayOk);
  EXPECT_EQ(ArrayAt<EyeVertex>(eye, 0).x, 6387);
  EXPECT_EQ(ArrayAt<EyeVertex>(eye, 0).depth, 31937);
  EXPECT_EQ(ArrayAt<EyeVertex>(eye, 0).up, -3200);
  // Turned a quarter to the left, the point that lay ahead lies to the right.
  O().SetObserverAngles(0, 0, 64);
  ASSERT_EQ(PrepareSpaceForView(O(), world, eye), kArrayOk);
  EXPECT_EQ(ArrayAt<EyeVertex>(eye, 0).x, 32000);
  EXPECT_EQ(ArrayAt<EyeVertex>(eye, 0).depth, -6400);
  // At pitch 192 the point below the eye lies ahead.
  O().SetObserverAngles(0, 192, 0);
  const FixedVector3 below{0, 0, F(-10)};
  ASSERT_EQ(world.ArraySetAt(0, &below), kArrayOk);
  ASSERT_EQ(PrepareSpaceForView(O(), world, eye), kArrayOk);
  EXPECT_EQ(ArrayAt<EyeVertex>(eye, 0).depth, 638);
  EXPECT_EQ(ArrayAt<EyeVertex>(eye, 0).x, 0);
}

struct OutcodeCase {
  const char* name;
  ShortVector3 centre;
  std::int16_t radius;
  std::int16_t outcode;
  std::int32_t depth;
};

TEST_F(EyeSpace, Outcodes) {
  const OutcodeCase cases[] = {
      {"exactly behind by the radius", {0, -10, 0}, 10, kOutcodeInvisible, 0},
      {"one unit less", {0, -9, 0}, 10, kPlaneRight | kPlaneLeft | kPlaneTop | kPlaneBottom, -9},
      {"well inside the guard band", {0, 1000, 0}, 10, 0, 1000},
      {"across the right guard plane", {100, 129, 0}, 128, kPlaneRight, 129},
      {"across the bottom guard plane", {0, 129, -100}, 128, kPlaneBottom, 129},
      {"wholly right of the view", {2000, 100, 0}, 10, kOutcodeInvisible, 0},
      {"wholly above the view", {0, 100, 1000}, 10, kOutcodeInvisible, 0},
  };
  for (const OutcodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::int32_t depth = -12345;
    EXPECT_EQ(EyeOutcodes(O(), c.centre.x, c.centre.y, c.centre.z, c.radius, depth), c.outcode);
    if (c.outcode != kOutcodeInvisible) {
      EXPECT_EQ(depth, c.depth);
    }
  }
}

TEST_F(EyeSpace, FarApartPointsDoNotWrap) {
  // From one corner of the model space to the other: in 16 bits the
  // difference would wrap round and put the object just behind the eye.
  O().SetObserverPosition(-32768, -32768, 0);
  std::int32_t depth = 0;
  EXPECT_EQ(EyeOutcodes(O(), -32768, 32767, 0, 100, depth), 0);
  EXPECT_EQ(depth, 65535 - 2);  // Q15 cosine 32767 / 32768
  // Diagonally, toward the far corner.
  O().SetObserverAngles(0, 0, 224);
  EXPECT_EQ(EyeOutcodes(O(), 32767, 32767, 0, 100, depth), 0);
  EXPECT_GT(depth, 90000);
}

// Plane values and cuts against what the 32-bit arithmetic gives where it
// does not overflow.
TEST(EdgeCuts, MatchTheNarrowArithmetic) {
  const EyeVertex p{100, 2000, -50, 0}, q{-300, 900, 700, 0};
  struct Case {
    std::int64_t dP, dQ;
  };
  for (const Case c : {Case{5, -7}, Case{1, -1}, Case{0, -9}, Case{70000, -3}, Case{1 << 20, -(1 << 20)},
                       Case{0x3FFFFFFF, -0x3FFFFFFF}}) {
    SCOPED_TRACE(c.dP);
    const auto dP = static_cast<std::int32_t>(c.dP), dQ = static_cast<std::int32_t>(c.dQ);
    const int n = dP < 2 ? 0 : BitCount(static_cast<std::uint32_t>(dP)) - 1;
    const int l = 30 - n;
    const Fixed t = l < 14 ? FixedDiv(dP << l, (dP - dQ) >> (n - 16)) : FixedDiv(dP << 14, dP - dQ);
    const auto along = [t](std::int32_t a, std::int32_t b) {
      return a + static_cast<std::int32_t>((static_cast<std::int64_t>((b - a) * 4) * t) >> 32);
    };
    const EyeVertex cut = EdgePlaneIntersection(p, q, c.dP, c.dQ);
    EXPECT_EQ(cut.x, along(p.x, q.x));
    EXPECT_EQ(cut.depth, along(p.depth, q.depth));
    EXPECT_EQ(cut.up, along(p.up, q.up));
    EXPECT_EQ(cut.flags, 0);
    const FixedPoint uv = InterpolateTexCoordAtCut({F(1), F(2)}, {F(3), F(-2)}, c.dP, c.dQ);
    const Fixed r = FixedDiv(dP, dP - dQ);
    EXPECT_EQ(uv.x, F(1) + FixedMul(F(2), r));
    EXPECT_EQ(uv.y, F(2) + FixedMul(F(-4), r));
  }
  // Wider plane values keep their ratio.
  const EyeVertex wide = EdgePlaneIntersection(p, q, std::int64_t{1} << 40, -(std::int64_t{1} << 40));
  EXPECT_NEAR(wide.x, -100, 1);
  EXPECT_NEAR(wide.depth, 1450, 1);
}

// A wall facing the eye, 0..w wide at depth d, in model units, given as a
// mesh face for the clipper: a box whose near face the clipper sees.
class Clipping : public EyeSpace {
 protected:
  void SetUp() override {
    EyeSpace::SetUp();
    box_.reset(test::NewBox(-300, 100, -300, 300, 110, 300));
    record_ = box_->renderData;
  }
  DynamicArray& Items() { return *record_->items; }
  const DynamicArray& World() { return *box_->worldVertices; }
  std::int16_t Clip(std::int16_t outcode) {
    EXPECT_EQ(PrepareSpaceForView(O(), World(), eye_), kArrayOk);
    return ClipPolygonToFrustum(O(), Items(), World(), eye_, outcode);
  }
  std::vector<EyeVertex> Vertices(const DynamicArray& list) {
    std::vector<EyeVertex> out;
    for (std::int32_t i = 0; i < list.ArrayCount(); ++i) out.push_back(ArrayAt<EyeVertex>(eye_, ArrayAt<std::int16_t>(list, i)));
    return out;
  }
  RenderItem& Near() {
    // The face at y = 100, whose outside looks toward the eye.
    for (std::int32_t i = 0; i < Items().ArrayCount(); ++i) {
      RenderItem& item = *PointerAt<RenderItem>(&Items(), i);
      if (item.worldNormal.y < 0) return item;
    }
    return *PointerAt<RenderItem>(&Items(), 0);
  }

  test::ObjectPtr box_;
  ObjectRenderData* record_ = nullptr;
  DynamicArray eye_{0, sizeof(EyeVertex), 4};
};

bool SameVertices(const std::vector<EyeVertex>& a, const std::vector<EyeVertex>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].x != b[i].x || a[i].depth != b[i].depth || a[i].up != b[i].up) return false;
  return true;
}

TEST_F(Clipping, OutcodeZeroKeepsEveryList) {
  EXPECT_EQ(Clip(0), 1);
  for (std::int32_t i = 0; i < Items().ArrayCount(); ++i) {
    const RenderItem& item = *PointerAt<RenderItem>(&Items(), i);
    EXPECT_EQ(item.clippedList, item.indices);
    EXPECT_EQ(item.clippedAway, 0);
  }
  EXPECT_EQ(Near().facing, 2);
  EXPECT_EQ(eye_.ArrayCount(), World().ArrayCount());
}

TEST_F(Clipping, PassesAlternateSoThatTheLastEndsInTheOwnList) {
  // The near face alone, so that the observer's work list is its own; it
  // reaches past every plane, and each pass cuts it.
  DynamicArray near(0, sizeof(RenderItem*), 4);
  RenderItem* item = &Near();
  EXPECT_GE(near.ArrayAppend(&item), 0);
  const auto clip = [&](std::int16_t outcode) {
    EXPECT_EQ(PrepareSpaceForView(O(), World(), eye_), kArrayOk);
    EXPECT_EQ(ClipPolygonToFrustum(O(), near, World(), eye_, outcode), 1);
    EXPECT_EQ(item->clippedList, item->ownClippedList);
  };
  clip(kPlaneRight);
  const std::vector<EyeVertex> right = Vertices(*item->clippedList);
  clip(kPlaneRight | kPlaneTop);
  const std::vector<EyeVertex> rightTop = Vertices(*item->clippedList);
  EXPECT_FALSE(SameVertices(right, rightTop));
  // Two passes start in the observer's list: it keeps the first pass.
  clip(kPlaneRight | kPlaneLeft);
  EXPECT_TRUE(SameVertices(Vertices(*O().clipIndexArray), right));
  // Three start in the own list: the observer's list keeps the second.
  clip(kPlaneRight | kPlaneTop | kPlaneLeft);
  EXPECT_TRUE(SameVertices(Vertices(*O().clipIndexArray), rightTop));
  // Every vertex left lies inside the three planes.
  for (const EyeVertex& v : Vertices(*item->clippedList)) {
    for (std::int16_t plane : {kPlaneRight, kPlaneTop, kPlaneLeft}) EXPECT_GE(FrustumPlaneValue(O(), plane, v), 0);
  }
}

TEST_F(Clipping, ALeftCutProjectsOntoTheViewEdge) {
  ASSERT_EQ(Clip(kPlaneLeft | kPlaneRight), 1);
  DynamicArray screen(0, sizeof(ScreenPoint), 4);
  ASSERT_EQ(PrepareObjectForView(O(), eye_, screen, nullptr, nullptr, nullptr), kArrayOk);
  int left = 0, right = 0;
  for (std::int32_t i = 0; i < Near().clippedList->ArrayCount(); ++i) {
    const std::int16_t index = ArrayAt<std::int16_t>(*Near().clippedList, i);
    const EyeVertex& v = ArrayAt<EyeVertex>(eye_, index);
    const ScreenPoint p = ArrayAt<ScreenPoint>(screen, index);
    if (v.flags == kPlaneLeft) {
      ++left;
      EXPECT_EQ(p.x, -O().sideExtent - 1);
    } else if (v.flags == kPlaneRight) {
      ++right;
      EXPECT_EQ(p.x, O().sideExtent);
    }
  }
  EXPECT_EQ(left, 2);
  EXPECT_EQ(right, 2);
  // The cut-away corners are marked outside and were not projected.
  for (std::int32_t i = 0; i < World().ArrayCount(); ++i) {
    const EyeVertex& v = ArrayAt<EyeVertex>(eye_, i);
    if (v.x > 0 ? FrustumPlaneValue(O(), kPlaneRight, v) < 0 : FrustumPlaneValue(O(), kPlaneLeft, v) < 0) {
      EXPECT_LT(v.flags, 0);
    }
  }
}

TEST_F(Clipping, AFaceOutsideAPlaneIsClippedAway) {
  // Moved far to the right, the whole box lies beyond the right plane.
  O().SetObserverPosition(-2000, 0, 0);
  EXPECT_EQ(Clip(kPlaneRight), 0);
  for (std::int32_t i = 0; i < Items().ArrayCount(); ++i) EXPECT_EQ(PointerAt<RenderItem>(&Items(), i)->clippedAway, 1);
}

TEST_F(Clipping, TextureCoordinatesFollowTheCuts) {
  // A texture with an image on the box's outside; its coordinates on the
  // near face are the face's own x and z.
  test::ImagedTexture texture;
  ASSERT_TRUE(texture.ok());
  box_->outsideTexture = texture.entry();
  RenderItem& near = Near();
  DynamicArray& uv = *FaceTexCoords(near, kOutsideSide);
  ASSERT_EQ(uv.ArraySetCount(near.indices->ArrayCount()), kArrayOk);
  for (std::int32_t i = 0; i < near.indices->ArrayCount(); ++i) {
    const FixedVector3& w = ArrayAt<FixedVector3>(World(), ArrayAt<std::int16_t>(*near.indices, i));
    ArrayAt<FixedPoint>(uv, i) = {w.x, w.z};
  }
  const DynamicArray& clipped = *ClippedFaceTexCoords(near, kOutsideSide);
  EXPECT_EQ(Clip(0), 1);
  ASSERT_EQ(clipped.ArrayCount(), uv.ArrayCount());
  for (std::int32_t i = 0; i < uv.ArrayCount(); ++i) EXPECT_EQ(ArrayAt<FixedPoint>(clipped, i), ArrayAt<FixedPoint>(uv, i));

  ASSERT_EQ(Clip(kPlaneRight | kPlaneTop | kPlaneLeft | kPlaneBottom), 1);
  ASSERT_EQ(clipped.ArrayCount(), near.clippedList->ArrayCount());
  for (std::int32_t i = 0; i < clipped.ArrayCount(); ++i) {
    const EyeVertex& v = ArrayAt<EyeVertex>(eye_, ArrayAt<std::int16_t>(*near.clippedList, i));
    const FixedPoint& t = ArrayAt<FixedPoint>(clipped, i);
    // The eye transform shortens by the Q9 cosine, 511/512.
    EXPECT_NEAR(FixedToDouble(t.x), v.x / 64.0 * 512 / 511, 0.5);
    EXPECT_NEAR(FixedToDouble(t.y), v.up / 64.0, 0.5);
  }
  box_->outsideTexture = nullptr;
}

TEST_F(Clipping, AnArrayThatCannotGrowHidesTheObject) {
  ASSERT_EQ(PrepareSpaceForView(O(), World(), eye_), kArrayOk);
  // Locked and full, the eye array takes no cut vertex.
  ASSERT_EQ(eye_.ArrayCapacity(), eye_.ArrayCount());
  eye_.ArrayLock();
  EXPECT_EQ(ClipPolygonToFrustum(O(), Items(), World(), eye_, kPlaneRight), 0);
  DynamicArray fresh(0, sizeof(EyeVertex), 4), screen(0, sizeof(ScreenPoint), 4);
  fresh.ArrayLock();
  EXPECT_NE(PrepareSpaceForView(O(), World(), fresh), kArrayOk);
  screen.ArrayLock();
  EXPECT_NE(PrepareObjectForView(O(), eye_, screen, nullptr, nullptr, nullptr), kArrayOk);
  eye_.ArrayUnlock();
  fresh.ArrayUnlock();
  screen.ArrayUnlock();
}

TEST_F(Clipping, AFeatureIsPreparedOncePerSerial) {
  SurfaceFeature* feature = NewInitializedFeature();
  feature->worldVertices.reset(new DynamicArray(0, sizeof(FixedVector3), 8));
  for (const FixedVector3& v : {FixedVector3{F(-1000), F(100), F(-10)}, FixedVector3{F(-1000), F(100), F(10)},
                                FixedVector3{F(1000), F(100), F(10)}, FixedVector3{F(1000), F(100), F(-10)}})
    EXPECT_GE(feature->worldVertices->ArrayAppend(&v), 0);
  EXPECT_EQ(PrepareFeatureForFrame(*feature, O(), kPlaneRight | kPlaneLeft), 1);
  // Cut at both side planes, the polygon keeps four corners on the view's edges.
  ASSERT_EQ(feature->eyeVertices->ArrayCount(), 4);
  ASSERT_EQ(feature->screenPoints->ArrayCount(), 4);
  for (std::int32_t i = 0; i < 4; ++i) {
    const std::int16_t x = ArrayAt<ScreenPoint>(*feature->screenPoints, i).x;
    EXPECT_TRUE(x == O().sideExtent || x == -O().sideExtent - 1) << x;
    // 100 units ahead, less the Q9 cosine's 1/512.
    EXPECT_EQ(ArrayAt<VertexAttributes>(*feature->screenVertices, i).depth, 99);
  }
  // Cached for the serial: a suppressed feature still answers the cache
  // until the view changes.
  SetFeatureSuppressed(*feature, 1);
  EXPECT_EQ(PrepareFeatureForFrame(*feature, O(), kPlaneRight | kPlaneLeft), 1);
  O().SetObserverPosition(0, 1, 0);
  EXPECT_EQ(PrepareFeatureForFrame(*feature, O(), kPlaneRight | kPlaneLeft), 0);
  SetFeatureSuppressed(*feature, 0);
  O().SetObserverPosition(-3000, 0, 0);  // all of it beyond the right plane
  EXPECT_EQ(PrepareFeatureForFrame(*feature, O(), kPlaneRight), 0);
  feature->CleanupFeature();
}

TEST_F(Clipping, AFeaturesTextureCoordinatesFollowItsCuts) {
  test::ImagedTexture texture;
  ASSERT_TRUE(texture.ok());
  SurfaceFeature* feature = NewInitializedFeature();
  feature->texture = texture.entry();
  feature->worldVertices.reset(new DynamicArray(0, sizeof(FixedVector3), 8));
  DynamicArray& uv = *feature->texCoords;
  for (const FixedVector3& v : {FixedVector3{F(-1000), F(100), F(-10)}, FixedVector3{F(-1000), F(100), F(10)},
                                FixedVector3{F(1000), F(100), F(10)}, FixedVector3{F(1000), F(100), F(-10)}}) {
    EXPECT_GE(feature->worldVertices->ArrayAppend(&v), 0);
    EXPECT_GE(AppendValue(uv, FixedPoint{v.x, v.z}), 0);
  }
  // One pass ends in the observer's list and is copied back; two end in
  // the feature's own.
  for (std::int16_t outcode : {kPlaneRight, static_cast<std::int16_t>(kPlaneRight | kPlaneLeft)}) {
    SCOPED_TRACE(outcode);
    O().SetObserverPosition(0, 0, static_cast<std::int16_t>(outcode));  // a new serial
    ASSERT_EQ(PrepareFeatureForFrame(*feature, O(), outcode), 1);
    const DynamicArray& eye = *feature->eyeVertices;
    const DynamicArray& clipped = *feature->clippedTexCoords;
    ASSERT_EQ(eye.ArrayCount(), 4);
    ASSERT_EQ(clipped.ArrayCount(), 4);
    for (std::int32_t i = 0; i < 4; ++i) {
      const EyeVertex& v = ArrayAt<EyeVertex>(eye, i);
      EXPECT_NEAR(FixedToDouble(ArrayAt<FixedPoint>(clipped, i).x), v.x / 64.0 * 512 / 511, 0.5);
      EXPECT_LE(v.x, v.depth);
    }
  }
  feature->texture = nullptr;  // no entry to leave
  feature->CleanupFeature();
}

TEST(EyeSpaceExtremes, FromOneCornerOfTheModelToTheOther) {
  test::ObservedModel m;
  Observer& o = *m.observer;
  SetObserverFocalLength(o, 35, 36);
  SetObserverViewSize(o, 200, 150);
  test::ObjectPtr box(test::NewBox(32000, 32000, 32000, 32767, 32767, 32767));
  o.SetObserverPosition(-32768, -32768, 32000);
  o.SetObserverAngles(0, 0, 224);  // toward +x and +y
  const ObjectRenderData& record = *box->renderData;
  std::int32_t depth = 0;
  const std::int16_t outcode =
      EyeOutcodes(o, record.worldCentre.x, record.worldCentre.y, record.worldCentre.z, record.radius, depth);
  EXPECT_NE(outcode, kOutcodeInvisible);
  DynamicArray eye(0, sizeof(EyeVertex), 4), screen(0, sizeof(ScreenPoint), 4), records(0, sizeof(VertexAttributes), 4);
  ASSERT_EQ(PrepareSpaceForView(o, *box->worldVertices, eye), kArrayOk);
  for (std::int16_t code : {std::int16_t{0}, std::int16_t{15}}) {
    ASSERT_EQ(PrepareSpaceForView(o, *box->worldVertices, eye), kArrayOk);
    EXPECT_EQ(ClipPolygonToFrustum(o, *box->renderData->items, *box->worldVertices, eye, code), 1);
    EyeVertex min{}, max{};
    ASSERT_EQ(PrepareObjectForView(o, eye, screen, &records, &min, &max), kArrayOk);
    EXPECT_GT(max.depth, 64 * 65536);  // deeper than the tables reach
    EXPECT_EQ(min.depth, 32767 * 64);  // the box starts there
  }
}

}  // namespace
}  // namespace qc
