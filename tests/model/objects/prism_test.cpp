/*
 * Builds prisms and meshes and checks the vertices, numbered faces, normals and surfaces that come
 * out, also after edits and when memory is refused. Square makes the usual four-cornered prism; a
 * test then changes it through an edit function, or writes fields directly and calls RebuildAll,
 * and reads the faces back from renderData. Faces are numbered from the top end down: a top cap if
 * there is one, the side rows, then a bottom cap. The surface tests collect surface pointers
 * first, edit the shape, and compare the same pointers slot by slot afterwards. The memory tests
 * arm a heap failure, run one edit and disarm it before looking at the result.
 */
#include "model/objects/prism.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/objects/object_faces.h"
#include "model/objects/object_rebuild.h"
#include "model/surfaces/surface.h"
#include "../model_builders.h"
#include "model/render_data/object_render_data.h"
#include "w16/mempool.h"

namespace qc {
namespace {

using test::F;

using test::ObjectPtr;

// The corners run clockwise: (-1,-1), (-1,1), (1,1), (1,-1). The vertex indices and edge numbers
// expected below rest on that order. The level count is whatever NewPrism sets, so a test that
// depends on levels must set them itself.
ObjectPtr Square(std::uint8_t form, double e0, double e1, std::uint8_t axis = 3) {
  return ObjectPtr(test::NewPrism(axis, form, test::Rectangle(-1, -1, 1, 1), e0, e1));
}

// The reference points into the object's vertex array. Read it at once and don't keep it across an
// edit, since a rebuild remakes the vertices.
const FixedVector3& Vertex(const ModelObject& o, std::int32_t i) { return ArrayAt<FixedVector3>(*o.vertices, i); }

// A face without a render item gives an empty list, so a comparison fails with a readable message
// instead of dereferencing null.
std::vector<std::int16_t> Indices(const ModelObject& o, std::int32_t face) {
  std::vector<std::int16_t> out;
  const RenderItem* item = ObjectFace(o, face);
  if (item == nullptr) return out;
  for (std::int32_t i = 0; i < item->indices->ArrayCount(); ++i) out.push_back(ArrayAt<std::int16_t>(*item->indices, i));
  return out;
}

TEST(PrismCounts, VerticesAndFacesOfEveryForm) {
  struct Case {
    std::uint8_t form;
    std::int16_t levels;
    double e0, e1;
    std::int32_t vertices, faces, caps, rows;
  };
  // With n = 4 outline points and L levels, the rounded form 4 has nL + 1 vertices and as many
  // faces: 13 and 13 for L = 3. Form 5 has 2L side rows, so 2nL faces, and 2L - 1 rings plus two
  // apexes: 5 * 4 + 2 = 22 vertices and 24 faces for L = 3.
  const Case cases[] = {
      {1, 1, 0, 2, 8, 6, 2, 1},
      {1, 7, 0, 2, 8, 6, 2, 1},   // levels have no effect on a plain prism
      {2, 1, 2, 0, 5, 5, 1, 1},
      {2, 1, 0, 2, 5, 5, 1, 1},
      {3, 1, 0, 2, 6, 8, 0, 2},
      {4, 3, 0, 2, 13, 13, 1, 3},
      {5, 3, 0, 2, 22, 24, 0, 6},
      {5, 2, 2, 0, 14, 16, 0, 4},
      // Levels out of range are clamped: forms 2 and 3 build one level,
      // forms 4 and 5 at least two.
      {2, 5, 0, 2, 5, 5, 1, 1},
      {3, -4, 0, 2, 6, 8, 0, 2},
      {4, 1, 0, 2, 9, 9, 1, 2},
      {5, 0, 0, 2, 14, 16, 0, 4},
      {5, -3, 0, 2, 14, 16, 0, 4},
  };
  for (const Case& c : cases) {
    ObjectPtr prism = Square(1, c.e0, c.e1);
    // Form and levels are written straight into the fields, so the out-of-range levels reach the
    // rebuild and the count functions unfiltered. Nothing changes in the built shape until
    // RebuildAll runs.
    prism->form = c.form;
    prism->levels = c.levels;
    EXPECT_EQ(prism->RebuildAll(), 0);
    SCOPED_TRACE(::testing::Message() << "form " << int(c.form) << " levels " << c.levels << " e0 " << c.e0);
    EXPECT_EQ(PrismVertexCount(*prism), c.vertices);
    EXPECT_EQ(prism->vertices->ArrayCount(), c.vertices);
    EXPECT_EQ(ShapeFaceCount(*prism), c.faces);
    EXPECT_EQ(CapFaceCount(*prism), c.caps);
    EXPECT_EQ(SideRowCount(*prism), c.rows);
    // Fatal on a mismatch, because the loop below indexes the items up to c.faces. The loop then
    // pins that item f carries face index f.
    ASSERT_EQ(RenderItemCount(*prism->renderData), c.faces);
    for (std::int32_t f = 0; f < c.faces; ++f) EXPECT_EQ(RenderItemAt(*prism->renderData, f)->faceIndex, f);
  }
}

TEST(PrismCounts, OtherKindsAnswerMinusOne) {
  ObjectPtr group(test::NewGroup());
  EXPECT_EQ(CapFaceCount(*group), -1);
  EXPECT_EQ(SideRowCount(*group), -1);
  EXPECT_EQ(SideFaceCount(*group), -1);
  EXPECT_EQ(SideFaceIndex(*group, 0, 0), -1);
  // A group is a known kind that merely has no faces of its own, hence 0; the unset object below
  // has no kind at all and answers -1.
  EXPECT_EQ(ShapeFaceCount(*group), 0);
  ObjectPtr unset(test::NewObject());
  EXPECT_EQ(ShapeFaceCount(*unset), -1);
  EXPECT_EQ(TotalFaceCount(*unset), -1);
  ObjectPtr prism = Square(1, 0, 1);
  // An unknown form written into a valid prism. No rebuild follows, so the count functions are
  // asked about the bad form directly.
  prism->form = 9;
  EXPECT_EQ(CapFaceCount(*prism), -1);
  EXPECT_EQ(SideRowCount(*prism), -1);
}

TEST(PrismCounts, PrismsBeyondTheIndexRangeOrTheMemoryGetNoFaces) {
  ObjectPtr prism = Square(1, 0, 2);
  SetPrismForm(*prism, kFormDoubleRounded, 5000);
  // Form 5 with 5000 levels needs 9999 rings of four and two apexes, 39998 vertices. Face indices
  // are 16-bit signed and end at 32767, so the count is still answered but no faces are made.
  EXPECT_EQ(PrismVertexCount(*prism), 39998);
  EXPECT_EQ(prism->renderData, nullptr);
  EXPECT_EQ(ObjectFace(*prism, 0), nullptr);
  SetPrismForm(*prism, kFormDoubleRounded, 1000);  // 7998 vertices: fine
  EXPECT_EQ(RenderItemCount(*prism->renderData), 8000);
  // A pool that refuses the vertex block: no faces, nothing written.
  w16::HeapFailAbove(4096);
  SetPrismForm(*prism, kFormRounded, 2000);
  w16::HeapResetFailureInjection();
  EXPECT_EQ(prism->renderData, nullptr);
  // The refused call kept the new form and levels, so a plain rebuild is enough once memory is
  // back: 4 * 2000 sides and one cap make 8001 faces.
  EXPECT_EQ(prism->RebuildAll(), 0);
  EXPECT_EQ(RenderItemCount(*prism->renderData), 8001);
}

TEST(PrismFaces, PlainSquareHasTopCapSidesAndReversedBottomCap) {
  ObjectPtr prism = Square(1, 0, 3);
  // Ring 0 lies at the top end, the greater extent.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Vertex(*prism, i).z, F(3)) << i;
    EXPECT_EQ(Vertex(*prism, 4 + i).z, F(0)) << i;
  }
  EXPECT_EQ(Indices(*prism, 0), (std::vector<std::int16_t>{0, 1, 2, 3}));
  // Side i joins outline point i - 1 to point i, so side 0 is the closing edge from point 3 to
  // point 0. Its face goes 0, 3 on the top ring and then 7, 4 on the bottom ring, which is four
  // indices further on.
  EXPECT_EQ(Indices(*prism, 1), (std::vector<std::int16_t>{0, 3, 7, 4}));
  EXPECT_EQ(Indices(*prism, 2), (std::vector<std::int16_t>{1, 0, 4, 5}));
  EXPECT_EQ(Indices(*prism, 5), (std::vector<std::int16_t>{7, 6, 5, 4}));
  EXPECT_EQ(CapFaceIndex(*prism, 1), 0);
  EXPECT_EQ(CapFaceIndex(*prism, -1), 5);
  // Edge 2 of row 0 comes after the top cap: 1 + 2 = 3.
  EXPECT_EQ(SideFaceIndex(*prism, 2, 0), 3);
}

TEST(PrismFaces, PointedPrismPutsTheApexAtTheExtent0End) {
  ObjectPtr down = Square(2, 2, 0);  // extent0 above: apex first
  EXPECT_EQ(Vertex(*down, 0), (FixedVector3{0, 0, F(2)}));
  for (int f = 0; f < 4; ++f) EXPECT_EQ(Indices(*down, f).front(), 0) << f;
  EXPECT_EQ(Indices(*down, 4).size(), 4u);
  // The flat end is at the bottom here, so its cap comes after the four sides, and asking for a
  // top cap gives -1.
  EXPECT_EQ(CapFaceIndex(*down, -1), 4);
  EXPECT_EQ(CapFaceIndex(*down, 1), -1);

  ObjectPtr up = Square(2, 0, 2);  // the cap is face 0, the apex the last vertex
  EXPECT_EQ(Vertex(*up, 4), (FixedVector3{0, 0, 0}));
  EXPECT_EQ(Indices(*up, 0).size(), 4u);
  for (int f = 1; f < 5; ++f) EXPECT_EQ(Indices(*up, f).back(), 4) << f;
  EXPECT_EQ(CapFaceIndex(*up, 1), 0);
  // The cap at the top takes face 0 and pushes the sides up by one; in the other direction they
  // start at 0.
  EXPECT_EQ(SideFaceIndex(*up, 0, 0), 1);
}

TEST(PrismFaces, RoundedRingsFollowAQuarterEllipse) {
  ObjectPtr prism = Square(5, -3, 3);
  SetPrismForm(*prism, kFormDoubleRounded, 3);
  ASSERT_EQ(prism->vertices->ArrayCount(), 22);
  struct Ring {
    std::int32_t first;
    double scale;
    double height;
  };
  // For a half height of 3, the ring at height h is scaled by sqrt(1 - (h/3)^2): about 0.745 at h
  // = 2, 0.943 at h = 1 and 1 at the middle. Vertex 0 is the top apex, so the rings start at 1, 5,
  // 9, 13 and 17, and the bottom apex is 21.
  const Ring rings[] = {{1, std::sqrt(1 - 4.0 / 9), 2}, {5, std::sqrt(1 - 1.0 / 9), 1}, {9, 1.0, 0},
                        {13, std::sqrt(1 - 1.0 / 9), -1}, {17, std::sqrt(1 - 4.0 / 9), -2}};
  for (const Ring& r : rings) {
    // Corner (1, -1) of the outline, scaled.
    bool found = false;
    for (int i = 0; i < 4; ++i) {
      const FixedVector3& v = Vertex(*prism, r.first + i);
      EXPECT_NEAR(FixedToDouble(v.z), r.height, 1e-4);
      EXPECT_NEAR(std::fabs(FixedToDouble(v.x)), r.scale, 1e-4);
      EXPECT_NEAR(std::fabs(FixedToDouble(v.y)), r.scale, 1e-4);
      found = true;
    }
    EXPECT_TRUE(found);
  }
  EXPECT_EQ(Vertex(*prism, 0), (FixedVector3{0, 0, F(3)}));
  EXPECT_EQ(Vertex(*prism, 21), (FixedVector3{0, 0, F(-3)}));
}

// Every face of a convex prism around the origin faces away from it.
TEST(PrismFaces, EveryFaceNormalPointsOutOfTheShape) {
  struct Case {
    std::uint8_t form;
    std::int16_t levels;
    double e0, e1;
    std::uint8_t axis;
  };
  // The extents lie on both sides of zero so that the origin is inside each shape; the test of
  // direction below depends on it. Reversed extents and all three axes are mixed in, since both
  // could flip the winding.
  const Case cases[] = {{1, 1, -1, 1, 3}, {1, 1, 1, -1, 1}, {2, 1, 1, -1, 2}, {2, 1, -1, 1, 3},
                        {3, 1, -1, 1, 1}, {4, 3, 1, -1, 3}, {4, 2, -1, 1, 2}, {5, 3, -1, 1, 3}};
  for (const Case& c : cases) {
    ObjectPtr prism = Square(1, c.e0, c.e1, c.axis);
    SetPrismForm(*prism, c.form, c.levels);
    SCOPED_TRACE(::testing::Message() << "form " << int(c.form) << " axis " << int(c.axis) << " e0 " << c.e0);
    ASSERT_EQ(RenderItemCount(*prism->renderData), ShapeFaceCount(*prism));
    for (std::int32_t f = 0; f < ShapeFaceCount(*prism); ++f) {
      const RenderItem* item = ObjectFace(*prism, f);
      ASSERT_NE(item, nullptr);
      double cx = 0, cy = 0, cz = 0;
      for (std::int32_t k = 0; k < item->indices->ArrayCount(); ++k) {
        const FixedVector3& v = Vertex(*prism, ArrayAt<std::int16_t>(*item->indices, k));
        cx += FixedToDouble(v.x);
        cy += FixedToDouble(v.y);
        cz += FixedToDouble(v.z);
      }
      // The sum of the corners is the face's centre times the corner count, and only the sign of
      // the product matters, so neither the sum nor the normal needs scaling.
      const double dot = cx * item->localNormal.x + cy * item->localNormal.y + cz * item->localNormal.z;
      EXPECT_GT(dot, 0.0) << "face " << f;
    }
  }
}

TEST(PrismFaces, ACounterClockwiseOutlineIsTurnedRound) {
  const test::Outline counterClockwise{{F(-1), F(-1)}, {F(1), F(-1)}, {F(1), F(1)}, {F(-1), F(1)}};
  ObjectPtr a(test::NewPrism(AxisZ, kFormPlain, counterClockwise, 0, 1));
  ObjectPtr b = ObjectPtr(test::NewPrism(AxisZ, kFormPlain, test::Rectangle(-1, -1, 1, 1), 0, 1));
  EXPECT_EQ(ObjectFace(*a, 0)->localNormal, ObjectFace(*b, 0)->localNormal);
  // Render normals are short vectors in which 256 stands for 1.
  EXPECT_EQ(ObjectFace(*a, 0)->localNormal, (ShortVector3{0, 0, 256}));
  // The stored outline itself is reversed, not just the faces: its first point is the last one
  // given, (-1, 1). An index into the caller's outline is therefore not an index into the prism's.
  EXPECT_EQ(ArrayAt<FixedPoint>(*a->outline, 0), (FixedPoint{F(-1), F(1)}));
}

TEST(FaceNormal, CapsSidesAndSlices) {
  ObjectPtr prism = Square(1, 0, 2, 1);
  EXPECT_EQ(FaceNormal(*prism, 0), (FixedVector3{FixedOne, 0, 0}));
  EXPECT_EQ(FaceNormal(*prism, 5), (FixedVector3{-FixedOne, 0, 0}));
  // Side 1 belongs to the closing edge from (1, -1) to (-1, -1): (q.v - p.v, p.u - q.u).
  EXPECT_EQ(FaceNormal(*prism, 1), AxisPoint(1, 0, F(-2), 0));
  // Side 2 runs along the outline's first coordinate -1. The result has the length of the edge, 2,
  // so side normals, unlike the caps' above, are not unit vectors.
  EXPECT_EQ(FaceNormal(*prism, 2), AxisPoint(1, F(-2), 0, 0));
  // Extents that round to the same whole unit: no side normal.
  ObjectPtr flat = Square(1, 0.2, 0.4);
  EXPECT_EQ(FaceNormal(*flat, 1), ZeroVector3);
  // Offsets shear the sides: no side normal either.
  OffsetPrismParameters(*prism, F(1), 0, 0, 0);
  EXPECT_EQ(FaceNormal(*prism, 1), ZeroVector3);

  auto* plane = new Plane();
  plane->SetPlane(0, 0, FixedOne, -FixedOne);
  ObjectPtr box = Square(1, 0, 2);
  AddObjectSlice(*box, plane);
  // Slices are numbered after the shape's own faces, so the first one on this six-faced box is
  // face 6. Its normal is the plane's turned round: (0, 0, 1) becomes (0, 0, -1). Face 7 doesn't
  // exist and gives zero.
  EXPECT_EQ(FaceNormal(*box, 6), (FixedVector3{0, 0, -FixedOne}));
  EXPECT_EQ(FaceNormal(*box, 7), ZeroVector3);
}

// Marks every face with its own surface and answers them by face.
std::vector<Surface*> MarkAllFaces(ModelObject& o) {
  // The pointers are borrowed and serve as identities. Compare them after an edit, but don't
  // follow them, because a surface whose face has gone may be gone too.
  std::vector<Surface*> marks;
  for (std::int32_t f = 0; f < TotalFaceCount(o); ++f) marks.push_back(ObjectSurface(o, f));
  return marks;
}

// Reads the array as it stands, with null for a face that has no surface. It can be shorter than
// the face count.
std::vector<Surface*> SurfaceList(const ModelObject& o) {
  std::vector<Surface*> list;
  for (std::int32_t f = 0; f < ArrayCountOf(o.surfaces); ++f) list.push_back(PointerAt<Surface>(o.surfaces, f));
  return list;
}

// A surface sits on its face: its render item carries that face index.
void ExpectSurfacesOnTheirFaces(const ModelObject& o) {
  const std::vector<Surface*> list = SurfaceList(o);
  ASSERT_LE(static_cast<std::int32_t>(list.size()), TotalFaceCount(o));
  for (std::size_t f = 0; f < list.size(); ++f) {
    if (list[f] == nullptr) continue;
    // ASSERT leaves only this helper, not the test that called it, so the caller's later checks
    // still run.
    ASSERT_EQ(SurfaceItemCount(*list[f]), 1) << f;
    EXPECT_EQ(SurfaceItemAt(*list[f], 0)->faceIndex, static_cast<std::int16_t>(f));
  }
}

TEST(SetPrismForm, PlainToRoundedDoubleKeepsTheSideSurfacesOnTheTopFan) {
  ObjectPtr prism = Square(1, 2, 0);
  const std::vector<Surface*> marks = MarkAllFaces(*prism);
  SetPrismForm(*prism, kFormDoubleRounded, 3);
  EXPECT_EQ(prism->form, kFormDoubleRounded);
  EXPECT_EQ(prism->levels, 3);
  const std::vector<Surface*> list = SurfaceList(*prism);
  ASSERT_EQ(list.size(), 24u);
  // The plain prism's sides are faces 1 to 4 behind the top cap. The double rounded form has no
  // caps, so the same edges move to 0 to 3, and the two cap surfaces have nowhere to go.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list[i], marks[1 + i]) << i;
  for (std::size_t i = 4; i < list.size(); ++i) EXPECT_EQ(list[i], nullptr) << i;
  ExpectSurfacesOnTheirFaces(*prism);
}

TEST(SetPrismForm, RoundTripsKeepSurfacesOnTheirFaces) {
  struct Case {
    std::uint8_t from, to;
    std::int16_t levels;
    double e0, e1;
  };
  // The pair 4 to 4 keeps the form and changes only the levels, from 3 to 2, which drops a whole
  // row: 13 faces become 9.
  const Case cases[] = {{1, 4, 3, 0, 2}, {1, 4, 3, 2, 0}, {1, 3, 1, 0, 2}, {1, 2, 1, 2, 0},
                        {4, 5, 4, 0, 2}, {5, 2, 1, 2, 0}, {4, 4, 2, 2, 0}, {5, 1, 1, 0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.from) << " -> " << int(c.to) << " e0 " << c.e0);
    ObjectPtr prism = Square(1, c.e0, c.e1);
    SetPrismForm(*prism, c.from, 3);
    MarkAllFaces(*prism);
    SetPrismForm(*prism, c.to, c.levels);
    EXPECT_EQ(ShapeFaceCount(*prism), RenderItemCount(*prism->renderData));
    ExpectSurfacesOnTheirFaces(*prism);
    SetPrismForm(*prism, c.from, 3);
    ExpectSurfacesOnTheirFaces(*prism);
  }
}

TEST(SetPrismForm, SideSurfacesSurviveARoundTripThroughEveryForm) {
  ObjectPtr prism = Square(1, 0, 2);
  const std::vector<Surface*> marks = MarkAllFaces(*prism);
  for (std::uint8_t form : {2, 4, 5, 3, 2, 1}) SetPrismForm(*prism, form, 3);
  const std::vector<Surface*> list = SurfaceList(*prism);
  ASSERT_EQ(list.size(), 6u);
  // Only the sides are compared. Forms 3 and 5 on the way have no cap face that could carry a
  // cap's surface.
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(list[i], marks[i]) << i;
}

TEST(SwapPrismEnds, TheFlatCapKeepsItsSurface) {
  ObjectPtr prism = Square(2, 2, 0);
  Surface* cap = ObjectSurface(*prism, 4);
  SwapPrismEnds(*prism);
  EXPECT_EQ(prism->extent0, 0);
  EXPECT_EQ(prism->extent1, F(2));
  // The cap was the last face, 4, below the apex; after the swap it is on top as face 0, and its
  // surface has to move along.
  EXPECT_EQ(ExistingObjectSurface(*prism, 0), cap);
  EXPECT_EQ(CapFaceIndex(*prism, 1), 0);
  ExpectSurfacesOnTheirFaces(*prism);
}

TEST(OutlineEdits, InsertAndDeleteKeepTheOtherSurfacesOnTheirEdges) {
  ObjectPtr prism = Square(1, 0, 2);
  const std::vector<Surface*> marks = MarkAllFaces(*prism);
  // The new edge becomes side 2, which is face 3. The old side 2 moves from face 3 to 4 and the
  // bottom cap from 5 to 6.
  InsertOutlinePoint(*prism, 2, {F(0), F(-1.5)});
  EXPECT_EQ(OutlineCount(*prism), 5);
  std::vector<Surface*> list = SurfaceList(*prism);
  ASSERT_EQ(list.size(), 7u);
  EXPECT_EQ(list[0], marks[0]);
  EXPECT_EQ(list[3], nullptr);  // the new edge
  EXPECT_EQ(list[4], marks[3]);
  EXPECT_EQ(list[6], marks[5]);
  ExpectSurfacesOnTheirFaces(*prism);

  DeleteOutlinePoint(*prism, 2);
  list = SurfaceList(*prism);
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(list[3], marks[3]);
  ExpectSurfacesOnTheirFaces(*prism);

  ObjectPtr triangle(test::NewPrism(AxisZ, kFormPlain, test::Outline{{0, 0}, {F(1), 0}, {0, F(1)}}, 0, 1));
  // Three points are the least an outline may have, so both ways of deleting leave the triangle
  // alone.
  DeleteOutlinePoint(*triangle, 0);
  EXPECT_EQ(OutlineCount(*triangle), 3);
  DeleteOutlinePoints(*triangle, 1);
  EXPECT_EQ(OutlineCount(*triangle), 3);
}

TEST(OutlineEdits, AppendAndDeleteSeveralPoints) {
  ObjectPtr prism = Square(4, 0, 2);
  SetPrismForm(*prism, kFormRounded, 2);
  const std::vector<Surface*> marks = MarkAllFaces(*prism);
  AppendOutlinePoints(*prism, 2);
  EXPECT_EQ(OutlineCount(*prism), 6);
  // Appended points repeat the last point, so they can be moved into place later without
  // disturbing the existing corners.
  EXPECT_EQ(ArrayAt<FixedPoint>(*prism->outline, 5), (FixedPoint{F(1), F(-1)}));
  // Rows of six: cap, then the old four edges of each row, then two new ones.
  std::vector<Surface*> list = SurfaceList(*prism);
  ASSERT_EQ(list.size(), 13u);
  EXPECT_EQ(list[1], marks[1]);
  EXPECT_EQ(list[5], nullptr);
  // Each row grows from four faces to six, so row 1 starts at 1 + 6 = 7 where it used to start at
  // 1 + 4 = 5.
  EXPECT_EQ(list[7], marks[5]);
  DeleteOutlinePoints(*prism, 2);
  EXPECT_EQ(prism->RebuildAll(), 0);
  list = SurfaceList(*prism);
  EXPECT_EQ(list, marks);
  ExpectSurfacesOnTheirFaces(*prism);
}

TEST(OutlineEdits, MovesAndOffsetsRebuild) {
  ObjectPtr prism = Square(1, 0, 2);
  MoveOutlinePoint(*prism, 1, F(1), 0);
  EXPECT_EQ(ArrayAt<FixedPoint>(*prism->outline, 1), (FixedPoint{F(0), F(1)}));
  // Edge 3 is the closing edge, so points 3 and 0 both move.
  MoveOutlineEdge(*prism, 3, 0, F(1));
  EXPECT_EQ(ArrayAt<FixedPoint>(*prism->outline, 3), (FixedPoint{F(1), F(0)}));
  EXPECT_EQ(ArrayAt<FixedPoint>(*prism->outline, 0), (FixedPoint{F(-1), F(0)}));
  OffsetPrismExtents(*prism, F(1), F(1));
  EXPECT_EQ(prism->localBounds, (ShortBox{{-1, 0, 1}, {1, 1, 3}}));
  MoveOutlinePoint(*prism, 4, F(1), 0);  // out of range: nothing
  EXPECT_EQ(OutlineCount(*prism), 4);
}

}  // namespace
// A pool that refuses the growth an edit needs: the edit reports it or is
// refused whole, and the shape stays as it was, faces and surfaces included.
TEST(RefusedGrowth, AFailedOutlineCopyLeavesThePrismAsItWas) {
  ObjectPtr prism = Square(1, 0, 2);
  test::Outline big{{0, 0}, {F(1), 0}, {F(2), F(1)}, {F(2), F(2)}, {F(1), F(3)}, {0, F(3)}, {F(-1), F(2)}, {F(-1), F(1)}};
  w16::HeapFailNthAllocation(1);
  // EXPECT rather than ASSERT, so that the reset below is reached even on a failure and the armed
  // heap doesn't reach later allocations. The axis, form and extents passed here all differ from
  // or are checked against the old ones, which shows that nothing is stored before the outline
  // copy succeeds.
  EXPECT_EQ(MakePrism(*prism, 2, 2, big.Array(), 0, F(4)), kArrayOutOfMemory);
  w16::HeapResetFailureInjection();
  EXPECT_EQ(OutlineCount(*prism), 4);
  EXPECT_EQ(prism->axis, 3);
  EXPECT_EQ(prism->form, 1);
  EXPECT_EQ(prism->extent1, F(2));
  ASSERT_NE(prism->renderData, nullptr);
  EXPECT_EQ(RenderItemCount(*prism->renderData), 6);
  EXPECT_EQ(MakePrism(*prism, 2, 2, big.Array(), 0, F(4)), kArrayOk);
  EXPECT_EQ(OutlineCount(*prism), 8);
}

TEST(RefusedGrowth, AMeshWhoseVerticesCannotBeTakenStaysAsItWas) {
  ObjectPtr mesh(test::NewTetrahedron());
  auto* vertices = NewArrayOf<FixedVector3>(4);
  auto* polygons = NewArrayOf<DynamicArray*>(4);
  // Twenty vertices are more than the tetrahedron's list of four can take, so MakeMesh has to
  // allocate and meets the failure. This loop must run before the heap is armed, or it would use
  // the failure up.
  for (std::int16_t i = 0; i < 20; ++i) EXPECT_GE(AppendValue(*vertices, FixedVector3{i * FixedOne, 0, 0}), 0);
  w16::HeapFailNthAllocation(1);
  EXPECT_EQ(MakeMesh(*mesh, vertices, polygons), kArrayOutOfMemory);
  w16::HeapResetFailureInjection();
  // The arrays are still the caller's.
  delete vertices;
  delete polygons;
  EXPECT_EQ(ArrayCountOf(mesh->meshVertices), 4);
  EXPECT_EQ(ArrayCountOf(mesh->vertices), 4);
  ASSERT_NE(mesh->renderData, nullptr);
  EXPECT_EQ(RenderItemCount(*mesh->renderData), 4);
}

TEST(RefusedGrowth, ARebuildThatCannotMakeTheVerticesSaysSoAndLeavesNoStaleFaces) {
  ObjectPtr mesh(test::NewTetrahedron());
  // Twenty more vertices than the shape's own list has room for.
  for (std::int16_t i = 0; i < 20; ++i) EXPECT_GE(AppendValue(*mesh->meshVertices, FixedVector3{0, i * FixedOne, 0}), 0);
  w16::HeapFailNthAllocation(1);
  EXPECT_EQ(mesh->RebuildAll(), kArrayOutOfMemory);
  w16::HeapResetFailureInjection();
  // Unlike a refused MakePrism or MakeMesh, a failed rebuild does not keep the old shape: the
  // vertices and faces go together, so no face is left with indices into missing vertices. The
  // next rebuild restores all 4 + 20.
  EXPECT_EQ(ArrayCountOf(mesh->vertices), 0);
  EXPECT_EQ(RenderRecordCount(*mesh), 0);
  EXPECT_EQ(mesh->RebuildAll(), kArrayOk);
  EXPECT_EQ(ArrayCountOf(mesh->vertices), 24);

  ObjectPtr prism = Square(1, 0, 2);
  prism->form = 4;
  prism->levels = 8;  // 33 vertices where there were 8
  w16::HeapFailNthAllocation(1);
  EXPECT_EQ(prism->RebuildAll(), kArrayOutOfMemory);
  w16::HeapResetFailureInjection();
  EXPECT_EQ(ObjectFace(*prism, 0), nullptr);
}

TEST(RefusedGrowth, OutlineEditsAreWholeOrRefused) {
  ObjectPtr prism = Square(1, 0, 2);
  const std::vector<Surface*> marks = MarkAllFaces(*prism);
  // The outline's first block holds four points: a fifth needs a new one.
  w16::HeapFailNthAllocation(1);
  InsertOutlinePoint(*prism, 2, {F(0), F(-1.5)});
  w16::HeapResetFailureInjection();
  EXPECT_EQ(OutlineCount(*prism), 4);
  // The surfaces must not be shifted for an edge that was never added, so the list is the same
  // slot by slot.
  EXPECT_EQ(SurfaceList(*prism), marks);
  ExpectSurfacesOnTheirFaces(*prism);

  w16::HeapFailNthAllocation(1);
  AppendOutlinePoints(*prism, 3);
  w16::HeapResetFailureInjection();
  EXPECT_EQ(OutlineCount(*prism), 4);
  EXPECT_EQ(SurfaceList(*prism), marks);
}

}  // namespace qc
