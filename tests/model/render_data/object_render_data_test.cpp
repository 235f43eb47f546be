#include "model/render_data/object_render_data.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "../model_builders.h"
#include "../stream_fakes.h"
#include "model/lights/light_list.h"
#include "model/objects/object_faces.h"
#include "model/objects/prism.h"
#include "model/objects/object_rebuild.h"
#include "model/objects/object_textures.h"
#include "model/surfaces/surface.h"
#include "model/render_data/separating_planes.h"
#include "model/lights/shading.h"

namespace qc {
namespace {

using test::F;

using test::ObjectPtr;

std::vector<std::int16_t> IndicesOf(const RenderItem& item) {
  std::vector<std::int16_t> out;
  for (std::int32_t i = 0; i < item.indices->ArrayCount(); ++i) out.push_back(ArrayAt<std::int16_t>(*item.indices, i));
  return out;
}

// A mesh of free polygons over the given vertices, in whole units.
ObjectPtr Mesh(std::initializer_list<FixedVector3> vertices, std::initializer_list<std::vector<std::int16_t>> polygons) {
  auto* v = new DynamicArray(0, sizeof(FixedVector3), 8);
  for (const FixedVector3& p : vertices) EXPECT_GE(v->ArrayAppend(&p), 0);
  auto* list = new DynamicArray(0, sizeof(DynamicArray*), 4);
  for (const auto& polygon : polygons) {
    auto* indices = new DynamicArray(0, sizeof(std::int16_t), 4);
    for (std::int16_t i : polygon) EXPECT_GE(indices->ArrayAppend(&i), 0);
    EXPECT_GE(list->ArrayAppend(&indices), 0);
  }
  ObjectPtr mesh(test::NewObject());
  EXPECT_EQ(MakeMesh(*mesh, v, list), 0);
  return mesh;
}

TEST(NormalToLength256, ScalesAnyVectorToLength256) {
  struct Case {
    std::int32_t x, y, z;
    ShortVector3 n;
  };
  const Case cases[] = {
      {0, 0, 5, {0, 0, 256}},           {3, 4, 0, {153, 204, 0}},
      {0x7FFFFFFF, 0, 0, {256, 0, 0}},  {-0x40000000, 0x40000000, 0, {-181, 181, 0}},
      {0, 0, 0, {0, 0, 0}},             {100, 100, 100, {147, 147, 147}},
      // Short vectors keep the coarseness of the integer root.
      {1, 1, 1, {256, 256, 256}},
  };
  for (const Case& c : cases) EXPECT_EQ(NormalToLength256(c.x, c.y, c.z), c.n) << c.x << " " << c.y << " " << c.z;
}

TEST(RenderItems, SampleVerticesAndDegenerateFaces) {
  // An octagon whose first three vertices are collinear: the normal comes
  // from positions 0, 2 and 4, so the face still gets one.
  ObjectPtr octagon = Mesh({{0, 0, 0}, {F(1), 0, 0}, {F(2), 0, 0}, {F(3), F(1), 0}, {F(3), F(2), 0},
                            {F(2), F(3), 0}, {F(1), F(3), 0}, {0, F(2), 0}},
                           {{7, 6, 5, 4, 3, 2, 1, 0}});
  ASSERT_EQ(RenderItemCount(*octagon->renderData), 1);
  EXPECT_EQ(ObjectFace(*octagon, 0)->localNormal, (ShortVector3{0, 0, 256}));
  // Every polygon on one line has no normal: no item.
  ObjectPtr line = Mesh({{0, 0, 0}, {F(1), 0, 0}, {F(2), 0, 0}}, {{0, 1, 2}, {2, 1, 0}});
  EXPECT_EQ(RenderItemCount(*line->renderData), 0);
  EXPECT_EQ(ObjectFace(*line, 0), nullptr);
  EXPECT_EQ(PointInSpace(*line->renderData, {0, 0, 0}), kPointOutside);
  EXPECT_EQ(line->renderData->radius, 0);
}

TEST(RenderItems, AMirroringScaleReversesEveryFaceOnce) {
  ObjectPtr box(test::NewBox(0, 0, 0, 1, 1, 1));
  const std::vector<std::int16_t> before = IndicesOf(*ObjectFace(*box, 0));
  SetObjectScale(*box, {-FixedOne, FixedOne, FixedOne});
  std::vector<std::int16_t> reversed(before.rbegin(), before.rend());
  EXPECT_EQ(IndicesOf(*ObjectFace(*box, 0)), reversed);
  EXPECT_EQ(box->renderData->mirrored, 1);
  EXPECT_EQ(ObjectFace(*box, 1)->worldNormal.x, -ObjectFace(*box, 1)->localNormal.x);
  SetObjectScale(*box, {-FixedOne, -FixedOne, FixedOne});
  EXPECT_EQ(IndicesOf(*ObjectFace(*box, 0)), before);
  EXPECT_EQ(box->renderData->mirrored, 0);
  // A full rebuild starts from fresh items and reverses them once again.
  SetObjectScale(*box, {FixedOne, FixedOne, -FixedOne});
  EXPECT_EQ(box->RebuildAll(), 0);
  EXPECT_EQ(IndicesOf(*ObjectFace(*box, 0)), reversed);
}

TEST(RenderItems, WorldNormalsFollowRotationAndShear) {
  ObjectPtr box(test::NewBox(0, 0, 0, 1, 1, 1));
  SetObjectRotation(*box, {0, 0, FixedHalfPi});
  const ShortVector3 n = ObjectFace(*box, 2)->worldNormal;  // the side facing -x turns to face -y
  EXPECT_EQ(ObjectFace(*box, 2)->localNormal, (ShortVector3{-256, 0, 0}));
  EXPECT_NEAR(n.x, 0, 1);
  EXPECT_NEAR(n.y, -256, 1);
  ObjectPtr sheared(test::NewBox(0, 0, 0, 1, 1, 1));
  Transform& t = *sheared->localPlacement;
  SetTransformShear(t, {FixedOne, 0, 0});  // x += y
  sheared->RebuildChanged();
  // The faces across x lean (x = 1 becomes x - y = 1); the faces across y stay.
  for (std::int32_t f = 1; f <= 4; ++f) {
    const RenderItem& side = *ObjectFace(*sheared, f);
    if (side.localNormal.x == 256) {
      EXPECT_EQ(side.worldNormal, (ShortVector3{181, -181, 0}));
    } else if (side.localNormal.y == 256) {
      EXPECT_EQ(side.worldNormal, (ShortVector3{0, 256, 0}));
    }
  }
}

TEST(RenderItems, ColoursComeFromTheSurfaceOrTheObject) {
  ObjectPtr box(test::NewBox(0, 0, 0, 1, 1, 1));
  SetObjectColor(*box, {0x1000, 0, 0}, 0xFFFF, kObjectInside);
  SetObjectColor(*box, {0x2000, 0, 0}, 0xFFFF, kObjectOutside);
  const RenderItem& plain = *ObjectFace(*box, 1);
  EXPECT_EQ(plain.insideColor.red, 0x1000);
  EXPECT_EQ(plain.outsideColor.red, 0x2000);
  EXPECT_EQ(plain.opacity, 0xFFFF);
  // No lights anywhere: black, darkest level.
  EXPECT_EQ(plain.litInsideColor.red, 0);
  EXPECT_EQ(plain.insideShadeLevel, kDarkestShadeLevel);
  EXPECT_EQ(plain.outsideShadeLevel, kDarkestShadeLevel);
  Surface* surface = ObjectSurface(*box, 1);
  surface->color0 = {0x3000, 0, 0};
  surface->flags |= kOwnColorSide0;
  surface->opacity = 0x8000;
  RefreshRenderColors(*ObjectFace(*box, 1));
  EXPECT_EQ(ObjectFace(*box, 1)->insideColor.red, 0x3000);
  EXPECT_EQ(ObjectFace(*box, 1)->outsideColor.red, 0x2000);
  EXPECT_EQ(ObjectFace(*box, 1)->opacity, 0x8000);
}

TEST(RenderBounds, BoxesCentreAndRadius) {
  ObjectPtr box(test::NewBox(-1.5, 0, 0, 2.25, 3, 4));
  const ObjectRenderData& r = *box->renderData;
  EXPECT_EQ(r.localBox, (ShortBox{{-2, 0, 0}, {3, 3, 4}}));
  EXPECT_EQ(r.localCentre, (ShortVector3{0, 1, 2}));
  TranslateObject(*box, {F(10), 0, 0});
  EXPECT_EQ(r.worldBox, (ShortBox{{8, 0, 0}, {13, 3, 4}}));
  EXPECT_EQ(r.worldCentre, (ShortVector3{10, 1, 2}));
  EXPECT_EQ(r.radius, 5);  // sqrt(9 + 4 + 4) rounded up
  EXPECT_EQ(box->localBounds, r.localBox);
  EXPECT_EQ(box->worldBounds, r.worldBox);
  // A box over nearly the whole coordinate range: the radius saturates.
  ObjectPtr huge(test::NewBox(-30000, -30000, -30000, 30000, 30000, 30000));
  EXPECT_EQ(huge->renderData->radius, 32767);
}

TEST(PointInSpace, InsideOnAFaceAndOutside) {
  ObjectPtr box(test::NewBox(0, 0, 0, 10, 10, 10));
  struct Case {
    ShortVector3 p;
    std::int16_t answer;
  };
  const Case cases[] = {{{5, 5, 5}, kPointInside},  {{5, 5, 0}, kPointOnFace}, {{0, 0, 0}, kPointOnFace},
                        {{11, 5, 5}, kPointOutside}, {{5, 5, -1}, kPointOutside}, {{9, 9, 9}, kPointInside}};
  for (const Case& c : cases) EXPECT_EQ(PointInSpace(*box->renderData, c.p), c.answer) << c.p.x << c.p.y << c.p.z;
  ObjectPtr root(test::NewRoot());
  EXPECT_EQ(PointInSpace(*root->renderData, {-32768, 32767, 0}), kPointInside);
}

// A point counts as on a face while its distance from the face's plane (in
// 1/256 units) is within half its city-block distance from the face's first
// vertex. Against the slanted face of a triangular prism, points one unit
// outside or inside the plane, either side of where that tolerance reaches
// one unit.
TEST(PointInSpace, TheFaceToleranceAtItsBoundary) {
  ObjectPtr prism(test::NewPrism(3, 1, test::Outline{{0, 0}, {0, F(1000)}, {F(1000), 0}}, 0, 100));
  const RenderItem* slant = nullptr;
  for (std::int32_t i = 0; i < RenderItemCount(*prism->renderData); ++i)
    if (RenderItemAt(*prism->renderData, i)->worldNormal == ShortVector3{181, 181, 0})
      slant = RenderItemAt(*prism->renderData, i);
  ASSERT_NE(slant, nullptr);
  const FixedVector3& first = ArrayAt<FixedVector3>(*prism->worldVertices, ArrayAt<std::int16_t>(*slant->indices, 0));
  const std::int32_t vx = first.x >> 16, vy = first.y >> 16, vz = first.z >> 16;
  // Along the face toward its far end, and halfway up.
  const std::int32_t along = vx < 500 ? 1 : -1;
  const std::int32_t z = vz < 50 ? vz + 50 : vz - 50;
  struct Case {
    std::int32_t across;  // 1 one unit outside the plane, -1 one unit inside
    std::int32_t cityBlock;
    std::int16_t answer;
  };
  const Case cases[] = {
      {1, 363, kPointOnFace},   // 181 behind, tolerance 181
      {1, 361, kPointOutside},  // 181 behind, tolerance 180
      {-1, 363, kPointOnFace},  // 181 in front, tolerance 181
      {-1, 361, kPointInside},  // 181 in front, tolerance 180
  };
  for (const Case& c : cases) {
    bool tried = false;
    for (std::int32_t s = 0; s < 1000 && !tried; ++s) {
      const ShortVector3 p{static_cast<std::int16_t>(vx + along * s + c.across), static_cast<std::int16_t>(vy - along * s),
                           static_cast<std::int16_t>(z)};
      if (std::abs(p.x - vx) + std::abs(p.y - vy) + std::abs(p.z - vz) != c.cityBlock) continue;
      tried = true;
      EXPECT_EQ(PointInSpace(*prism->renderData, p), c.answer) << p.x << " " << p.y << " " << p.z;
    }
    EXPECT_TRUE(tried) << c.cityBlock;
  }
}

// Contents sort farthest first by their nearest depth in whole units (the
// depths are in 1/64 units).
TEST(DepthSortArray, SortsFarthestFirstInWholeUnits) {
  const auto record = [](std::int32_t depth) {
    ObjectRenderData r;
    r.screenMin.depth = depth;
    return r;
  };
  struct Compare {
    std::int32_t first, second, result;
  };
  const Compare compares[] = {
      {0, 64, 1},    {64, 0, -1},   {0, 63, 0},   {640, 0, -10},
      // Far beyond the 16-bit range the answer keeps its sign.
      {0, 40000 * 64, 32767}, {40000 * 64, 0, -32768},
  };
  DepthSortArray order;
  for (const Compare& c : compares) {
    ObjectRenderData a = record(c.first), b = record(c.second);
    const ObjectRenderData* pa = &a;
    const ObjectRenderData* pb = &b;
    EXPECT_EQ(order.ArrayCompare(&pa, &pb), c.result) << c.first << " " << c.second;
  }
  std::vector<ObjectRenderData> records;
  for (std::int32_t depth : {300, 5000, 70, 2000000, 640, 64000, 0, 1500}) records.push_back(record(depth));
  for (ObjectRenderData& r : records) {
    ObjectRenderData* p = &r;
    EXPECT_GE(order.ArrayAppend(&p), 0);
  }
  order.ArraySort();
  std::vector<std::int32_t> sorted;
  for (std::int32_t i = 0; i < order.ArrayCount(); ++i) sorted.push_back(ArrayAt<ObjectRenderData*>(order, i)->screenMin.depth);
  EXPECT_EQ(sorted, (std::vector<std::int32_t>{2000000, 64000, 5000, 1500, 640, 300, 70, 0}));
}

TEST(RenderItemOutline, FromTheSurfaceOrATemporaryOne) {
  ObjectPtr box(test::NewBox(0, 0, 0, 2, 3, 1));
  RenderItem& top = *ObjectFace(*box, 0);
  DynamicArray* outline = RenderItemOutline(top);
  ASSERT_NE(outline, nullptr);
  EXPECT_EQ(outline->ArrayCount(), 4);
  // The surface made for it is gone again.
  EXPECT_EQ(ExistingObjectSurface(*box, 0), nullptr);
  EXPECT_EQ(top.surface, nullptr);
  EXPECT_EQ(RenderItemOutline(top), outline);
  // With an own texture setting the surface's outline is the one.
  Surface* side = ObjectSurface(*box, 1);
  side->flags |= kOwnTextureSide0;
  EXPECT_EQ(RenderItemOutline(*ObjectFace(*box, 1)), side->outline);
  EXPECT_EQ(FaceTexCoords(*ObjectFace(*box, 1), kInsideSide), side->texCoords0);
  EXPECT_NE(FaceTexCoords(*ObjectFace(*box, 1), kOutsideSide), nullptr);
  EXPECT_EQ(FaceTexCoords(*ObjectFace(*box, 1), kOutsideSide), ObjectFace(*box, 1)->texCoords2);
}

TEST(RenderItems, SideTexturesFromTheSurfaceOrTheOwner) {
  test::FakeTextureIds textures;
  ObjectPtr box(test::NewBox(0, 0, 0, 2, 3, 1));
  TextureEntry* inside = textures.Entry(0);
  TextureEntry* outside = textures.Entry(1);
  SetObjectTexture(*box, inside, kInsideSide);
  SetObjectTexture(*box, outside, kOutsideSide);
  RenderItem& face = *ObjectFace(*box, 1);
  EXPECT_EQ(SideTextureOfRenderItem(face, kInsideSide), inside);
  EXPECT_EQ(SideTextureOfRenderItem(face, kOutsideSide), outside);
  Surface* surface = ObjectSurface(*box, 1);
  surface->flags |= kOwnTextureSide0 << 2;  // side 2 explicitly untextured
  EXPECT_EQ(SideTextureOfRenderItem(face, kInsideSide), inside);
  EXPECT_EQ(SideTextureOfRenderItem(face, kOutsideSide), nullptr);
}

// What a viewer at `eye` sees of a face: its inside when the eye is behind
// the face's plane (the normal points out of the object), else its outside.
struct SeenSide {
  RGBColor color;
  RGBColor lit;
  std::int16_t shadeLevel;
  TextureEntry* texture;
};

SeenSide SideSeenFrom(const RenderItem& item, const ModelObject& owner, const FixedVector3& eye) {
  const FixedVector3& v = ArrayAt<FixedVector3>(*owner.worldVertices, ArrayAt<std::int16_t>(*item.indices, 0));
  const std::int64_t d = static_cast<std::int64_t>(eye.x - v.x) * item.worldNormal.x +
                         static_cast<std::int64_t>(eye.y - v.y) * item.worldNormal.y +
                         static_cast<std::int64_t>(eye.z - v.z) * item.worldNormal.z;
  if (d < 0)
    return {item.insideColor, item.litInsideColor, item.insideShadeLevel, SideTextureOfRenderItem(item, kInsideSide)};
  return {item.outsideColor, item.litOutsideColor, item.outsideShadeLevel, SideTextureOfRenderItem(item, kOutsideSide)};
}

std::array<std::uint16_t, 3> Channels(const RGBColor& c) { return {c.red, c.green, c.blue}; }

std::unique_ptr<Light> AmbientLight(std::uint16_t gray) {
  auto light = std::make_unique<Light>();
  ClearLightDirection(*light);
  SetLightColorGray(*light, gray);
  return light;
}

TEST(RenderItems, EachSideShowsItsOwnColourLightAndTexture) {
  // A room red inside and blue outside, textured differently on each side,
  // lit brightly inside and dimly by the space around it.
  test::FakeTextureIds textures;
  ObjectPtr root(test::NewRoot());
  auto* around = new LightList();
  ASSERT_GE(around->AppendLight(AmbientLight(0x8000)), 0);
  SetObjectLights(*root, around);
  ModelObject* room = test::NewBox(0, 0, 0, 10, 10, 10);
  EXPECT_EQ(InsertIntoContainer(*root, *room), 0);
  auto* within = new LightList();
  ASSERT_GE(within->AppendLight(AmbientLight(0xFFFF)), 0);
  SetObjectLights(*room, within);
  const RGBColor red{0xFFFF, 0, 0};
  const RGBColor blue{0, 0, 0xFFFF};
  SetObjectColor(*room, red, 0xFFFF, kObjectInside);
  SetObjectColor(*room, blue, 0xFFFF, kObjectOutside);
  TextureEntry* insideTexture = textures.Entry(0);
  TextureEntry* outsideTexture = textures.Entry(1);
  SetObjectTexture(*room, insideTexture, kInsideSide);
  SetObjectTexture(*room, outsideTexture, kOutsideSide);

  const SeenSide inside{red, {0xFFFE, 0, 0}, 1, insideTexture};
  const SeenSide outside{blue, {0, 0, 0x7FFF}, 16, outsideTexture};
  struct View {
    const char* name;
    FixedVector3 eye;
    std::int32_t face;  // -1: every face
    const SeenSide& expected;
  };
  const View views[] = {
      {"from within", {F(5), F(5), F(5)}, -1, inside},
      {"from above", {F(5), F(5), F(20)}, CapFaceIndex(*room, 1), outside},
      {"from below", {F(5), F(5), F(-20)}, CapFaceIndex(*room, -1), outside},
      {"from the side", {F(-20), F(5), F(5)}, -2, outside},
  };
  // Faces without a surface take the object's colours directly, faces with
  // one through the surface: both must agree.
  for (const bool withSurfaces : {false, true}) {
    if (withSurfaces) {
      for (std::int32_t f = 0; f < RenderItemCount(*room->renderData); ++f) ASSERT_NE(ObjectSurface(*room, f), nullptr);
    }
    for (const View& view : views) {
      std::int32_t checked = 0;
      for (std::int32_t i = 0; i < RenderItemCount(*room->renderData); ++i) {
        const RenderItem& item = *RenderItemAt(*room->renderData, i);
        if (view.face >= 0 && item.faceIndex != view.face) continue;
        // The side view: the one wall whose outside faces the eye.
        if (view.face == -2 && item.localNormal != ShortVector3{-256, 0, 0}) continue;
        const SeenSide seen = SideSeenFrom(item, *room, view.eye);
        EXPECT_EQ(Channels(seen.color), Channels(view.expected.color)) << view.name << " face " << item.faceIndex;
        EXPECT_EQ(Channels(seen.lit), Channels(view.expected.lit)) << view.name << " face " << item.faceIndex;
        EXPECT_EQ(seen.shadeLevel, view.expected.shadeLevel) << view.name << " face " << item.faceIndex;
        EXPECT_EQ(seen.texture, view.expected.texture) << view.name << " face " << item.faceIndex;
        ++checked;
      }
      EXPECT_EQ(checked, view.face == -1 ? 6 : 1) << view.name << (withSurfaces ? " with surfaces" : "");
    }
  }
}

TEST(SeparatingPlanes, WhichPairsGetAContact) {
  struct Case {
    double x0, y0, z0, x1, y1, z1;
    bool contact;
  };
  // Against a 2 x 2 x 2 box at the origin (radius 2 around (1, 1, 1)).
  const Case cases[] = {
      {2, 0, 0, 4, 2, 2, true},     // face to face: the shared face separates them
      {0, 0, 5, 2, 2, 7, false},    // apart on z only, spheres apart
      {2.5, 2.5, 0, 4.5, 4.5, 2, true},  // apart in x and y, overlapping in z: the spheres decide
      {3, 3, 0, 5, 5, 2, false},         // the same, with the spheres apart
      {20, 20, 20, 22, 22, 22, false},
      {2, 2, 2, 4, 4, 4, false},  // touching at a corner only: apart on every axis
      {4, 0, 0, 6, 2, 2, false},  // the spheres (radius 2 each) exactly touch
  };
  for (const Case& c : cases) {
    ObjectPtr root(test::NewRoot());
    ModelObject* a = test::NewBox(0, 0, 0, 2, 2, 2);
    ModelObject* b = test::NewBox(c.x0, c.y0, c.z0, c.x1, c.y1, c.z1);
    EXPECT_EQ(InsertIntoContainer(*root, *a), 0);
    EXPECT_EQ(InsertIntoContainer(*root, *b), 0);
    EXPECT_EQ(ContactCount(*a->renderData), c.contact ? 1 : 0) << c.x0 << " " << c.y0 << " " << c.z0;
    EXPECT_EQ(ContactCount(*b->renderData), c.contact ? 1 : 0);
    ClearSeparatingPlanes(*a->renderData);
    EXPECT_EQ(ContactCount(*b->renderData), 0);
  }
}

TEST(SeparatingPlanes, TheSharedFaceIsThePlane) {
  ObjectPtr root(test::NewRoot());
  ModelObject* a = test::NewBox(0, 0, 0, 2, 2, 2);
  ModelObject* b = test::NewBox(2, 0, 0, 5, 2, 2);  // larger: its faces come first
  EXPECT_EQ(InsertIntoContainer(*root, *a), 0);
  EXPECT_EQ(InsertIntoContainer(*root, *b), 0);
  const Contact* ab = ContactAt(*a->renderData, 0);
  ASSERT_NE(ab, nullptr);
  EXPECT_EQ(ab->partner, b->renderData);
  EXPECT_EQ(ab->normal, (ShortVector3{256, 0, 0}));
  EXPECT_EQ(ab->point.x, 2);
  const Contact* ba = ContactAt(*b->renderData, 0);
  EXPECT_EQ(ba->normal, (ShortVector3{-256, 0, 0}));
  EXPECT_EQ(ba->point, ab->point);
}

TEST(SeparatingPlanes, CoincidentCentresFallBackToAZeroNormal) {
  ObjectPtr root(test::NewRoot());
  ModelObject* a = test::NewBox(0, 0, 0, 4, 4, 4);
  ModelObject* b = test::NewBox(1, 1, 1, 3, 3, 3);
  EXPECT_EQ(InsertIntoContainer(*root, *a), 0);
  EXPECT_EQ(InsertIntoContainer(*root, *b), 0);
  const Contact* ab = ContactAt(*a->renderData, 0);
  ASSERT_NE(ab, nullptr);
  EXPECT_EQ(ab->normal, (ShortVector3{0, 0, 0}));
  EXPECT_EQ(ab->point, (ShortVector3{2, 2, 2}));
}

// A sheet met from both sides and a face leading onto it make a cut whose
// segments run round a circle that does not come back to the start: the cap
// chain still ends, after at most one step per segment.
TEST(Slicing, ACapChainThatNeverReturnsEnds) {
  struct Case {
    bool reversedLead;
    std::int32_t items;  // the three cut faces, and the cap when the chain gives one
  };
  // Led onto the sheet, the chain would go round the sheet's two segments
  // for ever; led away from it, it stops at once.
  for (const Case& c : {Case{true, 4}, Case{false, 3}}) {
    std::vector<std::int16_t> lead{0, 1, 2, 3};
    if (c.reversedLead) lead = {3, 2, 1, 0};
    ObjectPtr mesh = Mesh({{0, 0, F(-1)}, {F(1), 0, F(-1)}, {F(1), 0, F(1)}, {0, 0, F(1)},
                           {F(1), F(1), F(-1)}, {F(1), F(1), F(1)}},
                          {lead, {1, 4, 5, 2}, {2, 5, 4, 1}});
    auto* plane = new Plane();
    plane->SetPlane(0, 0, FixedOne, 0);  // keeps z >= 0
    AddObjectSlice(*mesh, plane);
    EXPECT_EQ(RenderItemCount(*mesh->renderData), c.items) << c.reversedLead;
    if (const RenderItem* cap = ObjectFace(*mesh, 3); cap != nullptr) {
      EXPECT_EQ(cap->indices->ArrayCount(), 3);
    }
  }
}

}  // namespace
}  // namespace qc
