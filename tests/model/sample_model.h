// A model that uses every part of the object tree format: a root with its
// own units, lights, name and data; a room (a box) holding a group of
// furniture; prisms of several forms, a mesh, slices (one list empty),
// surfaces with colours, textures and features on each side, and face links
// between siblings and between a child and its container.
#pragma once

#include <string>

#include "framework/stream.h"
#include "model/lights/light_list.h"
#include "model/objects/object_faces.h"
#include "model/objects/object_textures.h"
#include "model/objects/object_tree_chunks.h"
#include "model/objects/prism.h"
#include "model/surfaces/surface.h"
#include "model/surfaces/surface_feature.h"
#include "model/surfaces/surface_features.h"
#include "model_builders.h"
#include "stream_fakes.h"

namespace qc::test {

inline SurfaceFeature* SquareFeature(double x0, double y0, double size) {
  SurfaceFeature* feature = NewInitializedFeature();
  Outline outline{{F(x0), F(y0)}, {F(x0), F(y0 + size)}, {F(x0 + size), F(y0 + size)}, {F(x0 + size), F(y0)}};
  EXPECT_EQ(MakePolygonFeature(*feature, outline.Array(), 0, 0), 0);
  return feature;
}

inline Plane* NewSlice(double a, double b, double c, double d) {
  auto* plane = new Plane();
  plane->SetPlane(F(a), F(b), F(c), F(d));
  return plane;
}

// The texture table must outlive the model's transfers.
inline ModelObject* NewSampleModel(FakeTextureIds& ids) {
  ModelObject* root = NewRoot();
  root->units.reset(NewUnits(0.0254));
  auto* lights = new LightList();
  lights->AppendLight(std::make_unique<Light>());
  SetObjectLights(*root, lights);
  SetObjectName(*root, "model", 5);
  SetObjectData(*root, "\x00\x01\x02", 3);

  ModelObject* room = NewBox(0, 0, 0, 100, 80, 30);
  SetObjectName(*room, "room", 4);
  SetObjectColor(*room, {0x8000, 0x9000, 0xA000}, 0xFFFF, kObjectOutside);
  SetObjectTexture(*room, ids.Entry(3), kOutsideSide);
  EXPECT_EQ(InsertIntoContainer(*root, *room), 0);

  ModelObject* furniture = NewGroup();
  SetObjectData(*furniture, "set", 3);
  EXPECT_EQ(InsertIntoContainer(*room, *furniture), 0);
  ModelObject* table = NewBox(10, 10, 0, 30, 20, 8);
  ModelObject* lamp = NewPrism(AxisZ, kFormRounded, Rectangle(40, 40, 44, 44), 20, 0);
  SetPrismForm(*lamp, kFormDoubleRounded, 3);
  EXPECT_EQ(InsertIntoContainer(*furniture, *table), 0);
  EXPECT_EQ(InsertIntoContainer(*furniture, *lamp), 0);

  // Two shelves side by side, linked on the faces where they meet, and a
  // cabinet standing against the room's wall face.
  ModelObject* left = NewBox(50, 10, 0, 60, 20, 10);
  ModelObject* right = NewBox(60, 10, 0, 70, 20, 10);
  ModelObject* cone = NewPrism(AxisY, kFormPointed, Rectangle(5, 5, 9, 9), 0, 12);
  ModelObject* mesh = NewTetrahedron();
  EXPECT_EQ(InsertIntoContainer(*room, *left), 0);
  EXPECT_EQ(InsertIntoContainer(*room, *right), 0);
  EXPECT_EQ(InsertIntoContainer(*room, *cone), 0);
  EXPECT_EQ(InsertIntoContainer(*room, *mesh), 0);
  LinkObjectFaces(*left, 4, *right, 2);
  LinkObjectFaces(*room, 5, *left, 5);

  AddObjectSlice(*left, NewSlice(0, 0, 1, -8));
  EnsureSliceList(*right);

  Surface* wall = ObjectSurface(*room, 1);
  SetSurfaceColor(*wall, {0x1200, 0x3400, 0x5600}, 0x8000, kBothSides);
  SurfaceFeature* door = SquareFeature(10, 0, 8);
  SetFeatureName(*door, "door", 4);
  SetFeatureColor(*door, {0, 0, 0}, 0x0800);
  wall->AddFeature(*door, kOpeningSide);
  SurfaceFeature* poster = SquareFeature(30, 10, 5);
  AttachFeatureTexture(*poster, ids.Entry(0));
  SetFeatureAngle(*poster, F(0.25));
  wall->AddFeature(*poster, kInsideSide);
  SurfaceFeature* sign = SquareFeature(50, 10, 3);
  SetFeatureData(*sign, "sign", 4);
  SetFeatureScale(*sign, {F(2), F(1.5)});
  wall->AddFeature(*sign, kOutsideSide);
  StoreSurfaceSideTexture(*ObjectSurface(*table, 0), ids.Entry(1), kBothSides);
  SetSurfaceColor(*ObjectSurface(*mesh, 2), {0xFF00, 0, 0}, 0xFFFF, kOutsideSide);
  return root;
}

// The "ROOT" payload of a root, its textures written through `ids`.
inline std::string WrittenRoot(ModelObject& root, TextureIdTable* ids = nullptr) {
  Stream out(kStreamWrite);
  TransferContext context{.textureIds = ids};
  const TransferContextScope scope(out, context);
  const std::int16_t result = StreamModelRoot(root, out);
  return result == 0 ? StreamBytes(out) : std::string("write failed");
}

}  // namespace qc::test
