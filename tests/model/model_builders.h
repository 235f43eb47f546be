// Small builders for model trees in tests: objects made and destroyed the
// way documents do, prisms from rectangles.
#pragma once

#include <initializer_list>
#include <memory>

#include <gtest/gtest.h>

#include "model/objects/model_object.h"
#include "framework/typed_array.h"

namespace qc::test {

constexpr Fixed F(double v) { return static_cast<Fixed>(v * 65536.0); }

// Objects end through their Destroy, which also destroys their children.
struct Destroyer {
  void operator()(ModelObject* o) const { o->Destroy(); }
};
using ObjectPtr = std::unique_ptr<ModelObject, Destroyer>;

inline ModelObject* NewObject() {
  auto* object = new ModelObject();
  object->Init(nullptr);
  return object;
}

inline ModelObject* NewRoot() {
  ModelObject* root = NewObject();
  MakeModelRoot(*root);
  return root;
}

inline ModelObject* NewGroup() {
  ModelObject* group = NewObject();
  MakeGroup(*group);
  return group;
}

// An outline from points given in whole units.
class Outline {
 public:
  Outline(std::initializer_list<FixedPoint> points) : array_(0, sizeof(FixedPoint), 4) {
    for (const FixedPoint& p : points) EXPECT_GE(array_.ArrayAppend(&p), 0);
  }
  const DynamicArray& Array() const { return array_; }

 private:
  DynamicArray array_;
};

// The rectangle (x0, y0) .. (x1, y1), clockwise with y up: the winding every
// prism outline is given, so the points stay in this order.
inline Outline Rectangle(double x0, double y0, double x1, double y1) {
  return Outline{{F(x0), F(y0)}, {F(x0), F(y1)}, {F(x1), F(y1)}, {F(x1), F(y0)}};
}

inline ModelObject* NewPrism(std::uint8_t axis, std::uint8_t form, const Outline& outline, double extent0,
                             double extent1) {
  ModelObject* prism = NewObject();
  EXPECT_EQ(MakePrism(*prism, axis, form, outline.Array(), F(extent0), F(extent1)), 0);
  return prism;
}

// A box prism along z from the rectangle's corners and two heights.
inline ModelObject* NewBox(double x0, double y0, double z0, double x1, double y1, double z1) {
  return NewPrism(AxisZ, kFormPlain, Rectangle(x0, y0, x1, y1), z0, z1);
}

inline ScaleFactor* NewUnits(double value) {
  auto* units = new ScaleFactor();
  units->value = value;
  return units;
}

// A mesh of four triangles with corners at the origin and on the three unit axes.
inline ModelObject* NewTetrahedron() {
  auto* vertices = new DynamicArray(0, sizeof(FixedVector3), 4);
  for (const FixedVector3& v : {FixedVector3{0, 0, 0}, {F(1), 0, 0}, {0, F(1), 0}, {0, 0, F(1)}}) EXPECT_GE(vertices->ArrayAppend(&v), 0);
  auto* polygons = new DynamicArray(0, sizeof(DynamicArray*), 4);
  // Each face runs clockwise seen from outside, the winding of prism faces.
  const std::int16_t faces[4][3] = {{0, 1, 2}, {0, 3, 1}, {1, 3, 2}, {0, 2, 3}};
  for (const auto& face : faces) {
    auto* polygon = new DynamicArray(0, sizeof(std::int16_t), 4);
    for (std::int16_t i : face) EXPECT_GE(polygon->ArrayAppend(&i), 0);
    EXPECT_GE(polygons->ArrayAppend(&polygon), 0);
  }
  ModelObject* mesh = NewObject();
  EXPECT_EQ(MakeMesh(*mesh, vertices, polygons), 0);
  return mesh;
}

}  // namespace qc::test
