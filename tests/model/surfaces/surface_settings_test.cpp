/*
 * Checks how colours, opacity, textures and rescaling reach the surfaces of a box. A surface side
 * shows the object's setting until it has a flag for its own, so the tests read both the flags and
 * the resulting value. Changes in translucency also reach the linked surface of a neighbouring
 * object, and features are scaled along with the object that carries them.
 */
#include <gtest/gtest.h>

#include "model/objects/object_faces.h"
#include "model/objects/object_textures.h"
#include "model/objects/object_rebuild.h"
#include "model/render_data/object_render_data.h"
#include "model/surfaces/surface.h"
#include "model/surfaces/surface_feature.h"
#include "model/surfaces/surface_features.h"
#include "../model_builders.h"
#include "../stream_fakes.h"

namespace qc {
namespace {

using test::F;
using test::ObjectPtr;

TEST(SurfaceColor, OpaqueColoursGoToOneSideTranslucentOnesToBoth) {
  ObjectPtr box(test::NewBox(0, 0, 0, 10, 10, 10));
  SetObjectColor(*box, {0x1000, 0x1000, 0x1000}, 0xFFFF, kObjectBothSides);
  Surface* face = ObjectSurface(*box, 1);
  SetSurfaceColor(*face, {0xF000, 0, 0}, 0xFFFF, kInsideSide);
  EXPECT_EQ(face->flags & kOwnColorMask, kOwnColorSide0);
  EXPECT_EQ(SurfaceSideColor(*face, kInsideSide).red, 0xF000);
  EXPECT_EQ(SurfaceSideColor(*face, kOutsideSide).red, 0x1000);
  // A translucent colour is not kept to one side. Asked for the outside only, it also replaces the
  // red just given to the inside, so both own-colour bits are set and the inside reads green
  // 0xF000.
  SetSurfaceColor(*face, {0, 0xF000, 0}, 0x8000, kOutsideSide);
  EXPECT_EQ(face->flags & kOwnColorMask, kOwnColorSide0 | kOwnColorSide2);
  EXPECT_EQ(SurfaceSideColor(*face, kInsideSide).green, 0xF000);
  EXPECT_EQ(SurfaceOpacity(*face), 0x8000);
  // The face's render item follows at once.
  EXPECT_EQ(ObjectFace(*box, 1)->opacity, 0x8000);
}

TEST(SurfaceColor, TurningTranslucentTellsTheCoplanarPartners) {
  ObjectPtr root(test::NewRoot());
  ModelObject* left = test::NewBox(0, 0, 0, 10, 10, 10);
  ModelObject* right = test::NewBox(10, 0, 0, 20, 10, 10);
  SetObjectColor(*left, {0, 0, 0}, 0xFFFF, kObjectBothSides);
  SetObjectColor(*right, {0, 0, 0}, 0xFFFF, kObjectBothSides);
  EXPECT_EQ(InsertIntoContainer(*root, *left), 0);
  EXPECT_EQ(InsertIntoContainer(*root, *right), 0);
  // The boxes meet at x = 10, where face 4 of the left one and face 2 of the right one coincide;
  // the link makes them partners.
  LinkObjectFaces(*left, 4, *right, 2);
  Surface* mine = ExistingObjectSurface(*left, 4);
  Surface* theirs = ExistingObjectSurface(*right, 2);
  auto total = [](const Surface& s) {
    int sum = 0;
    for (const auto& side : s.seeThrough) sum += side[0] + side[1];
    return sum;
  };
  const int before = total(*theirs);
  SetSurfaceColor(*mine, {0, 0, 0}, 0x8000, kBothSides);
  // Although kBothSides turns both sides translucent, the partner's total rises by just one, and
  // going back to 0xFFFF must take exactly that one away.
  EXPECT_EQ(total(*theirs), before + 1);
  SetSurfaceColor(*mine, {0, 0, 0}, 0xFFFF, kBothSides);
  EXPECT_EQ(total(*theirs), before);
  // A first feature on a side makes that side see-through as well.
  SurfaceFeature* pane = NewInitializedFeature();
  test::Outline outline{{0, 0}, {0, F(2)}, {F(2), F(2)}, {F(2), 0}};
  EXPECT_EQ(MakePolygonFeature(*pane, outline.Array(), F(1), F(1)), 0);
  mine->AddFeature(*pane, kOpeningSide);
  EXPECT_EQ(total(*theirs), before + 1);
  RemoveSurfaceFeature(*mine, *pane, kOpeningSide);
  EXPECT_EQ(total(*theirs), before);
  pane->CleanupFeature();
}

TEST(SurfaceTexture, OwnSettingsPerSideAndExplicitlyUntexturedSides) {
  test::FakeTextureIds ids;
  ObjectPtr box(test::NewBox(0, 0, 0, 10, 10, 10));
  Surface* face = ObjectSurface(*box, 1);
  SetSurfaceSideTexture(*face, ids.Entry(0), kBothSides);
  EXPECT_EQ(SurfaceSideTexture(*face, kInsideSide), ids.Entry(0));
  EXPECT_EQ(SurfaceSideTexture(*face, kOpeningSide), ids.Entry(0));
  // The own-texture bits of the two sides lie two positions apart, hence side 0's bit and the same
  // bit shifted by two.
  EXPECT_EQ(face->flags & kOwnTextureMask, kOwnTextureSide0 | kOwnTextureSide0 << 2);
  // Null on an untextured object: the sides follow the object again.
  SetSurfaceSideTexture(*face, nullptr, kBothSides);
  EXPECT_EQ(face->flags & kOwnTextureMask, 0);
  // Null on a textured object: the side stays explicitly untextured.
  SetObjectTexture(*box, ids.Entry(1), kInsideSide);
  EXPECT_EQ(SurfaceSideTexture(*face, kInsideSide), ids.Entry(1));
  // The object now has a texture to hide, so null is stored as a setting: the flag stays set and
  // the side answers null instead of ids.Entry(1).
  SetSurfaceSideTexture(*face, nullptr, kInsideSide);
  EXPECT_EQ(face->flags & kOwnTextureMask, kOwnTextureSide0);
  EXPECT_EQ(SurfaceSideTexture(*face, kInsideSide), nullptr);
}

TEST(SurfaceFeatures, RescalingTheObjectScalesItsFeatures) {
  ObjectPtr box(test::NewBox(0, 0, 0, 10, 10, 10));
  SurfaceFeature* pane = NewInitializedFeature();
  test::Outline outline{{0, 0}, {0, F(2)}, {F(3), F(2)}, {F(3), 0}};
  EXPECT_EQ(MakePolygonFeature(*pane, outline.Array(), F(1), F(1)), 0);
  ObjectSurface(*box, 0)->AddFeature(*pane, kInsideSide);
  RescaleObject(*box, 2.0);
  // Elements count from zero, so this is the corner (3, 2): its x goes from 3 to 6, and the
  // placement's offset from 1 to 2.
  EXPECT_EQ(static_cast<const FixedPoint*>(pane->outline->ArrayElementAddress(2))->x, F(6));
  EXPECT_EQ(pane->placement->translation.x, F(2));
  // And the vertices follow the rebuilt face.
  ShortVector3 min{32767, 32767, 32767}, max{-32768, -32768, -32768};
  // The bounds start inverted, so a max.z of 20 can only come from real vertices, on a box whose
  // height of 10 has doubled.
  AddFeatureVertexBounds(*pane, min, max, kLocalBounds);
  EXPECT_EQ(max.z, 20);
}

}  // namespace
}  // namespace qc
