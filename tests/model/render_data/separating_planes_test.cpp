// The planes that order neighbours in depth: in a furnished room every
// contact's plane really separates the two pieces, and where several planes
// would do, the one chosen is the one the depth order is tuned for.
#include "model/render_data/separating_planes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "../model_builders.h"
#include "model/objects/object_rebuild.h"
#include "model/render_data/object_render_data.h"
#include "model/objects/prism.h"

namespace qc {
namespace {

using test::F;
using test::ObjectPtr;

// A rounded prism along z over a clockwise circle of n points round (x, y).
ModelObject* NewRoundedPiece(int n, double radius, double x, double y, double z0, double z1, std::int16_t levels) {
  DynamicArray outline(0, sizeof(FixedPoint), 4);
  for (int i = 0; i < n; ++i) {
    const double a = -2.0 * 3.141592653589793 * i / n;
    const FixedPoint p{F(radius * std::cos(a)), F(radius * std::sin(a))};
    EXPECT_GE(outline.ArrayAppend(&p), 0);
  }
  ModelObject* piece = test::NewObject();
  EXPECT_EQ(MakePrism(*piece, AxisZ, kFormPlain, outline, F(z0), F(z1)), 0);
  SetPrismForm(*piece, kFormDoubleRounded, levels);
  // The rounded ends close on the outline's origin.
  TranslateObject(*piece, {F(x), F(y), 0});
  return piece;
}

// A room whose pieces stand close, touch and lean on one another, never
// passing into each other: a bed with its nightstand and a lamp on it, a
// wardrobe with a stool in front, a desk with a turned screen and a book, two
// crates set corner to corner, a mirrored chest against a box, a tetrahedron.
ObjectPtr NewFurnishedRoom() {
  ObjectPtr root(test::NewRoot());
  ModelObject* room = test::NewBox(0, 0, 0, 200, 200, 30);
  EXPECT_EQ(InsertIntoContainer(*root, *room), 0);
  auto add = [room](ModelObject* piece) {
    EXPECT_EQ(InsertIntoContainer(*room, *piece), 0);
    return piece;
  };
  add(test::NewBox(10, 10, 0, 60, 40, 8));
  add(test::NewBox(60, 10, 0, 70, 20, 6));
  add(NewRoundedPiece(16, 3, 65, 15, 6, 12, 3));
  add(test::NewBox(100, 10, 0, 140, 30, 28));
  add(NewRoundedPiece(32, 4, 120, 40, 0, 8, 4));
  add(test::NewBox(150, 100, 0, 190, 120, 10));
  ModelObject* screen = add(test::NewBox(160, 105, 10, 170, 108, 18));
  RotateObjectAbout(*screen, {0, 0, F(0.35)}, {F(165), F(106.5), 0});
  add(test::NewBox(175, 112, 10, 180, 118, 12));
  add(test::NewBox(10, 100, 0, 30, 120, 10));
  add(test::NewBox(35, 122, 0, 40, 127, 20));
  ModelObject* chest = add(test::NewBox(80, 150, 0, 100, 170, 10));
  ScaleObjectAbout(*chest, {-FixedOne, FixedOne, FixedOne}, {F(90), F(160), 0});
  add(test::NewBox(100, 150, 0, 120, 165, 5));
  ModelObject* tetrahedron = add(test::NewTetrahedron());
  ScaleObjectAbout(*tetrahedron, {F(10), F(10), F(10)}, {0, 0, 0});
  TranslateObject(*tetrahedron, {F(125), F(150), 0});
  return root;
}

std::vector<FixedVector3> VerticesOf(const ObjectRenderData& record) {
  std::vector<FixedVector3> out;
  for (std::int32_t i = 0; i < RenderItemCount(record); ++i) {
    const RenderItem& item = *RenderItemAt(record, i);
    for (std::int32_t k = 0; k < ArrayCountOf(item.indices); ++k)
      out.push_back(ArrayAt<FixedVector3>(*record.owner->worldVertices, ArrayAt<std::int16_t>(*item.indices, k)));
  }
  return out;
}

// Signed distance of a vertex from the contact's plane, in model units,
// positive toward the partner.
double Distance(const Contact& contact, const FixedVector3& v) {
  const double n[3] = {double(contact.normal.x), double(contact.normal.y), double(contact.normal.z)};
  const double d[3] = {v.x / 65536.0 - contact.point.x, v.y / 65536.0 - contact.point.y, v.z / 65536.0 - contact.point.z};
  return (n[0] * d[0] + n[1] * d[1] + n[2] * d[2]) / std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
}

TEST(SeparatingPlanes, EveryContactOfAFurnishedRoomSeparatesThePair) {
  ObjectPtr root = NewFurnishedRoom();
  const ModelObject& room = *ChildAt(*root, 0);
  // Plane points are rounded to whole units, normals to 1/256, and vertices
  // that share a plane within a unit count as on it.
  constexpr double kTolerance = 2.0;
  for (std::int32_t i = 0; i < ChildCount(room); ++i) {
    const ObjectRenderData& owner = *ChildAt(room, i)->renderData;
    for (std::int32_t c = 0; c < ContactCount(owner); ++c) {
      const Contact& contact = *ContactAt(owner, c);
      const std::string which = "piece " + std::to_string(i) + ", contact " + std::to_string(c);
      ASSERT_NE(contact.normal, (ShortVector3{0, 0, 0})) << which;
      for (const FixedVector3& v : VerticesOf(owner)) ASSERT_LE(Distance(contact, v), kTolerance) << which;
      for (const FixedVector3& v : VerticesOf(*contact.partner)) ASSERT_GE(Distance(contact, v), -kTolerance) << which;
      // The partner keeps the same plane, turned toward the owner.
      bool mirrored = false;
      for (std::int32_t k = 0; k < ContactCount(*contact.partner); ++k) {
        const Contact& back = *ContactAt(*contact.partner, k);
        if (back.partner != &owner) continue;
        mirrored = back.point == contact.point &&
                   back.normal == (ShortVector3{static_cast<std::int16_t>(-contact.normal.x),
                                                static_cast<std::int16_t>(-contact.normal.y),
                                                static_cast<std::int16_t>(-contact.normal.z)});
      }
      EXPECT_TRUE(mirrored) << which;
    }
    // Every piece leans on or stands next to some other.
    EXPECT_GE(ContactCount(owner), 1) << "piece " << i;
  }
}

// Which plane a pair gets; a enters the space first unless b is said to.
TEST(SeparatingPlanes, TheChosenPlane) {
  struct Case {
    const char* name;
    double a[6], b[6];
    ShortVector3 normal;  // from a toward b
    ShortVector3 point;   // only the components asked for below are compared
    bool x, y, z;
    bool bFirst;
  };
  const Case cases[] = {
      // a is the larger: its faces come first, and of its two faces that
      // separate, the one that b lies farther beyond wins.
      {"corner to corner", {0, 0, 0, 30, 20, 10}, {33, 21, 0, 38, 26, 10}, {256, 0, 0}, {30, 0, 0}, true, false, false, false},
      {"corner to corner, farther in y", {0, 0, 0, 30, 20, 10}, {31, 24, 0, 36, 29, 10}, {0, 256, 0}, {0, 20, 0}, false, true, false, false},
      // b is the larger: its face, turned, with its own point.
      {"the larger body's face", {0, 0, 0, 5, 5, 5}, {7, -10, -10, 20, 20, 20}, {256, 0, 0}, {7, 0, 0}, true, false, false, false},
      // Equal sizes: the faces of the one already in the space come first.
      {"equal sizes", {0, 0, 0, 4, 4, 4}, {6, 1, 0, 10, 5, 4}, {256, 0, 0}, {4, 0, 0}, true, false, false, false},
      // The plane point is the face's first vertex rounded to the nearest unit.
      {"half units round up", {0, 0, 0, 20.5, 10, 10}, {20.5, 0, 0, 23, 10, 10}, {256, 0, 0}, {21, 0, 0}, true, false, false, false},
      {"below half rounds down", {0, 0, 0, 20.25, 10, 10}, {20.25, 0, 0, 23, 10, 10}, {256, 0, 0}, {20, 0, 0}, true, false, false, false},
      // Vertices within a unit of a plane count as on it: a thin slab
      // inside a's face by less than a unit is separated by its own face,
      // as a's face has the slab's centre behind it.
      {"a slab within a unit", {0, 0, 0, 10, 20, 20}, {9.1, 5, 5, 9.9, 10, 10}, {256, 0, 0}, {9, 0, 0}, true, false, false, false},
      {"a slab within a unit, entering first", {0, 0, 0, 10, 20, 20}, {9.1, 5, 5, 9.9, 10, 10}, {256, 0, 0}, {9, 0, 0}, true, false, false, true},
      // Two units in is no longer on the plane: neither face separates, and
      // the plane falls back to the line between the centres.
      {"two units in", {0, 0, 0, 10, 20, 20}, {8, 5, 5, 14, 10, 10}, {219, -109, -109}, {10, 7, 7}, true, true, true, false},
      // No face separates a small box inside a big one: the point between the
      // centres weighted by the squared radii (9 and 2), the normal along them.
      {"no face separates", {0, 0, 0, 10, 10, 10}, {6, 6, 6, 8, 8, 8}, {170, 170, 170}, {6, 6, 6}, true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ObjectPtr root(test::NewRoot());
    ModelObject* a = test::NewBox(c.a[0], c.a[1], c.a[2], c.a[3], c.a[4], c.a[5]);
    ModelObject* b = test::NewBox(c.b[0], c.b[1], c.b[2], c.b[3], c.b[4], c.b[5]);
    EXPECT_EQ(InsertIntoContainer(*root, *(c.bFirst ? b : a)), 0);
    EXPECT_EQ(InsertIntoContainer(*root, *(c.bFirst ? a : b)), 0);
    const Contact* ab = ContactAt(*a->renderData, 0);
    ASSERT_NE(ab, nullptr);
    EXPECT_EQ(ab->partner, b->renderData);
    EXPECT_EQ(ab->normal, c.normal);
    if (c.x) {
      EXPECT_EQ(ab->point.x, c.point.x);
    }
    if (c.y) {
      EXPECT_EQ(ab->point.y, c.point.y);
    }
    if (c.z) {
      EXPECT_EQ(ab->point.z, c.point.z);
    }
  }
}

// Of two faces that separate equally well, the first of the body's faces.
TEST(SeparatingPlanes, TiesGoToTheFirstFace) {
  ObjectPtr root(test::NewRoot());
  ModelObject* a = test::NewBox(0, 0, 0, 30, 30, 10);
  ModelObject* b = test::NewBox(33, 33, 0, 38, 38, 10);
  EXPECT_EQ(InsertIntoContainer(*root, *a), 0);
  EXPECT_EQ(InsertIntoContainer(*root, *b), 0);
  ShortVector3 first{};
  for (std::int32_t i = 0; i < RenderItemCount(*a->renderData) && first == ShortVector3{}; ++i) {
    const ShortVector3& n = RenderItemAt(*a->renderData, i)->worldNormal;
    if (n == ShortVector3{256, 0, 0} || n == ShortVector3{0, 256, 0}) first = n;
  }
  ASSERT_NE(ContactAt(*a->renderData, 0), nullptr);
  EXPECT_EQ(ContactAt(*a->renderData, 0)->normal, first);
}

// The separating face found the plain way, one vertex visit per index of
// every face of b, to hold the quick search to the same answers.
std::int16_t ReferenceSeparatingFace(const ObjectRenderData& a, const ObjectRenderData& b, ShortVector3& normal,
                                     ShortVector3& point) {
  const auto round = [](std::int64_t v) { return static_cast<std::int32_t>((v + 0x8000) >> 16); };
  const auto vertex = [](const ObjectRenderData& r, std::int16_t i) -> const FixedVector3* {
    const DynamicArray* vertices = r.owner->worldVertices.get();
    return vertices == nullptr || i < 0 || i >= vertices->ArrayCount() ? nullptr : &ArrayAt<FixedVector3>(*vertices, i);
  };
  const auto difference = [&](Fixed v, Fixed p) {
    const std::int32_t d = round(static_cast<Fixed>(static_cast<std::uint32_t>(v) - static_cast<std::uint32_t>(p)));
    return d >= -1 && d <= 1 ? 0 : d;
  };
  bool found = false;
  std::int64_t best = 0;
  for (std::int32_t i = 0; i < RenderItemCount(a); ++i) {
    const RenderItem& face = *RenderItemAt(a, i);
    if (ArrayCountOf(face.indices) == 0) continue;
    const FixedVector3* first = vertex(a, ArrayAt<std::int16_t>(*face.indices, 0));
    if (first == nullptr) continue;
    const ShortVector3 p{static_cast<std::int16_t>(round(first->x)), static_cast<std::int16_t>(round(first->y)),
                         static_cast<std::int16_t>(round(first->z))};
    const ShortVector3& n = face.worldNormal;
    if (n.x * (b.worldCentre.x - p.x) + n.y * (b.worldCentre.y - p.y) + n.z * (b.worldCentre.z - p.z) < 0) continue;
    bool separates = true;
    std::int64_t score = 0;
    for (std::int32_t j = 0; j < RenderItemCount(b) && separates; ++j) {
      const RenderItem& other = *RenderItemAt(b, j);
      for (std::int32_t k = 0; k < ArrayCountOf(other.indices) && separates; ++k) {
        const FixedVector3* v = vertex(b, ArrayAt<std::int16_t>(*other.indices, k));
        if (v == nullptr) continue;
        const std::int64_t d = std::int64_t{n.x} * difference(v->x, first->x) +
                               std::int64_t{n.y} * difference(v->y, first->y) +
                               std::int64_t{n.z} * difference(v->z, first->z);
        separates = d >= 0;
        score += d;
      }
    }
    if (separates && (!found || score > best)) {
      found = true;
      best = score;
      normal = n;
      point = p;
    }
  }
  return found ? 1 : 0;
}

// Every ordered pair of the space's pieces, whether or not they were related.
void ExpectSameSeparatingFaces(const ModelObject& space, const std::string& scene) {
  for (std::int32_t i = 0; i < ChildCount(space); ++i) {
    for (std::int32_t j = 0; j < ChildCount(space); ++j) {
      const ObjectRenderData* a = ChildAt(space, i)->renderData;
      const ObjectRenderData* b = ChildAt(space, j)->renderData;
      if (i == j || a == nullptr || b == nullptr) continue;
      ShortVector3 normal{1, 2, 3}, point{4, 5, 6};
      ShortVector3 expectedNormal = normal, expectedPoint = point;
      const std::int16_t found = FindSeparatingFace(*a, *b, normal, point);
      ASSERT_EQ(found, ReferenceSeparatingFace(*a, *b, expectedNormal, expectedPoint)) << scene << " " << i << ", " << j;
      ASSERT_EQ(normal, expectedNormal) << scene << " " << i << ", " << j;
      ASSERT_EQ(point, expectedPoint) << scene << " " << i << ", " << j;
    }
  }
}

TEST(SeparatingPlanes, TheSearchFindsWhatAPlainSearchFinds) {
  {
    ObjectPtr root = NewFurnishedRoom();
    ExpectSameSeparatingFaces(*ChildAt(*root, 0), "furnished room");
  }
  {
    // A crowd of rounded pieces of every size, turned and stretched, many
    // passing into one another.
    ObjectPtr root(test::NewRoot());
    std::mt19937 random(13);
    const auto uniform = [&random](double low, double high) {
      return low + (high - low) * static_cast<double>(random() % 10000) / 10000.0;
    };
    for (int i = 0; i < 24; ++i) {
      const int points = 3 + static_cast<int>(random() % 30);
      const auto levels = static_cast<std::int16_t>(2 + random() % 7);
      ModelObject* piece = NewRoundedPiece(points, uniform(0.5, 12), uniform(0, 40), uniform(0, 40), uniform(-5, 5),
                                           uniform(6, 20), levels);
      if (i % 3 == 0) RotateObjectAbout(*piece, {F(uniform(0, 3)), F(uniform(0, 3)), 0}, {F(20), F(20), F(5)});
      if (i % 4 == 1) ScaleObjectAbout(*piece, {F(uniform(0.5, 3)), -FixedOne, F(uniform(0.2, 2))}, {F(20), F(20), 0});
      EXPECT_EQ(InsertIntoContainer(*root, *piece), 0);
    }
    EXPECT_EQ(InsertIntoContainer(*root, *test::NewBox(10.25, 10.5, 0, 30.75, 12, 3.5)), 0);
    EXPECT_EQ(InsertIntoContainer(*root, *test::NewBox(12, 12, 3.5, 14, 14, 30)), 0);
    ExpectSameSeparatingFaces(*root, "crowd");
  }
  {
    // Pieces at the two ends of the coordinate range, and one spanning it:
    // coordinate differences leave the 32-bit range and wrap.
    ObjectPtr root(test::NewRoot());
    EXPECT_EQ(InsertIntoContainer(*root, *test::NewBox(-30000, -30000, -30000, 30000, 30000, 30000)), 0);
    EXPECT_EQ(InsertIntoContainer(*root, *test::NewBox(-32000, -100, -100, -31000, 100, 100)), 0);
    EXPECT_EQ(InsertIntoContainer(*root, *test::NewBox(31000, -100, -100, 32000, 100, 100)), 0);
    EXPECT_EQ(InsertIntoContainer(*root, *NewRoundedPiece(12, 500, 31500, 31500, 31000, 32000, 3)), 0);
    EXPECT_EQ(InsertIntoContainer(*root, *NewRoundedPiece(12, 500, -31500, -31500, -32000, -31000, 3)), 0);
    ExpectSameSeparatingFaces(*root, "wide");
  }
  {
    // Boxes of fractional sizes that meet or pass into one another by up to
    // two units, where vertices lie within the unit that counts as on a plane.
    ObjectPtr root(test::NewRoot());
    std::mt19937 random(7);
    const auto quarter = [&random](int units) { return static_cast<double>(random() % (4 * units)) / 4.0; };
    for (int i = 0; i < 20; ++i) {
      const double x = 4.0 * (i % 5) + quarter(2), y = 4.0 * (i / 5) + quarter(2), z = quarter(2);
      EXPECT_EQ(InsertIntoContainer(*root, *test::NewBox(x, y, z, x + 2.5 + quarter(3), y + 2.5 + quarter(3), z + 1 + quarter(4))), 0);
    }
    ExpectSameSeparatingFaces(*root, "jumble");
  }
  {
    // Rows of equal pieces, where many faces score alike and the first
    // must win, and a mesh whose faces name vertices it does not have.
    ObjectPtr root(test::NewRoot());
    for (int i = 0; i < 9; ++i) {
      const double x = 6.0 * (i % 3), y = 6.0 * (i / 3);
      EXPECT_EQ(InsertIntoContainer(*root, *(i % 2 == 0 ? test::NewBox(x, y, 0, x + 4, y + 4, 4)
                                                         : NewRoundedPiece(8, 2, x + 2, y + 2, 0, 4, 2))),
                0);
    }
    auto* vertices = new DynamicArray(0, sizeof(FixedVector3), 4);
    for (const FixedVector3& v : {FixedVector3{0, 0, F(5)}, {F(10), 0, F(5)}, {F(10), F(10), F(5)}, {0, F(10), F(5)},
                                  {F(5), F(5), F(9)}})
      EXPECT_GE(vertices->ArrayAppend(&v), 0);
    auto* polygons = new DynamicArray(0, sizeof(DynamicArray*), 4);
    for (const std::vector<std::int16_t>& polygon :
         std::vector<std::vector<std::int16_t>>{{0, 1, 99, 2, -7}, {0, 4, 1}, {1, 4, 2}, {2, 4, 3}, {3, 4, 0}}) {
      auto* indices = new DynamicArray(0, sizeof(std::int16_t), 4);
      for (std::int16_t index : polygon) EXPECT_GE(indices->ArrayAppend(&index), 0);
      EXPECT_GE(polygons->ArrayAppend(&indices), 0);
    }
    ModelObject* mesh = test::NewObject();
    EXPECT_EQ(MakeMesh(*mesh, vertices, polygons), 0);
    EXPECT_EQ(InsertIntoContainer(*root, *mesh), 0);
    ExpectSameSeparatingFaces(*root, "rows");
  }
}

}  // namespace
}  // namespace qc
