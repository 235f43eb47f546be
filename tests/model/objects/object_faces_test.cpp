/*
 * Tests the faces of an object and the surfaces attached to them: surfaces made on demand, slices
 * that cut faces and add caps, links between faces of neighbours, and the stacks and coverage
 * derived from those links. Surfaces are found by face index and must stay with their face through
 * rebuilds, even while a slice has cut it away. A link is recorded on both surfaces, so whatever
 * takes one away has to clear the other side first. The Siblings tests start from two touching
 * boxes under one root.
 */
#include "model/objects/object_faces.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/objects/object_rebuild.h"
#include "model/objects/prism.h"
#include "model/surfaces/surface.h"
#include "../model_builders.h"
#include "model/render_data/object_render_data.h"
#include "w16/mempool.h"

namespace qc {
namespace {

using test::F;

using test::ObjectPtr;

// The plane keeps the side where a*x + b*y + c*z + d is zero or more. It is made on the heap
// because the object it is added to takes it over.
Plane* NewPlane(Fixed a, Fixed b, Fixed c, Fixed d) {
  auto* plane = new Plane();
  plane->SetPlane(a, b, c, d);
  return plane;
}

TEST(ObjectSurface, MadeOnceOnValidFacesOnly) {
  ObjectPtr box(test::NewBox(0, 0, 0, 2, 2, 2));
  // A box has faces 0 to 5. A refused index must not create the surface list either, which the
  // next check confirms.
  EXPECT_EQ(ObjectSurface(*box, 6), nullptr);
  EXPECT_EQ(box->surfaces, nullptr);
  EXPECT_EQ(ObjectSurface(*box, -1), nullptr);
  Surface* top = ObjectSurface(*box, 0);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(ObjectSurface(*box, 0), top);
  EXPECT_EQ(ExistingObjectSurface(*box, 0), top);
  EXPECT_EQ(ExistingObjectSurface(*box, 1), nullptr);
  // The list has a slot for each face as soon as the first surface is made; the unused slots stay
  // null.
  EXPECT_EQ(box->surfaces->ArrayCount(), 6);
  // Placed on its face: the top lies in z = 2, its outline starts at (0, 0).
  EXPECT_EQ(top->owner, box.get());
  EXPECT_EQ(top->renderItem, ObjectFace(*box, 0));
  EXPECT_EQ(ObjectFace(*box, 0)->surface, top);
  ASSERT_NE(top->outline, nullptr);
  EXPECT_EQ(top->outline->ArrayCount(), 4);
  EXPECT_EQ(TransformPoint(*top->placement, ZeroVector3).z, F(2));

  ObjectPtr root(test::NewRoot());
  EXPECT_EQ(ObjectSurface(*root, 0), nullptr);
  // The root has no shape and so no faces, which leaves no index to give.
  EXPECT_EQ(SliceFaceIndex(*root, 0), -1);
}

TEST(ObjectSurface, ASurfaceFacingDownIsTurnedAboutY) {
  ObjectPtr box(test::NewBox(0, 0, 0, 2, 2, 2));
  Surface* bottom = ObjectSurface(*box, 5);
  // Face 5 looks down and needs a half turn; face 0 looks up and needs none.
  EXPECT_EQ(GetTransformRotation(*bottom->placement), (FixedVector3{FixedPi, 0, 0}));
  Surface* top = ObjectSurface(*box, 0);
  EXPECT_EQ(GetTransformRotation(*top->placement), ZeroVector3);
}

TEST(Slices, ASliceCutsTheFacesAndAddsACap) {
  ObjectPtr box(test::NewBox(0, 0, 0, 2, 2, 2));
  Surface* top = ObjectSurface(*box, 0);
  Surface* side = ObjectSurface(*box, 2);
  // Keeps z <= 1: the top goes, the sides are halved.
  Plane* plane = NewPlane(0, 0, -FixedOne, FixedOne);
  AddObjectSlice(*box, plane);
  EXPECT_EQ(TotalFaceCount(*box), 7);
  // Slice faces are numbered after the shape's own, so the first slice of a box gets index 6.
  EXPECT_EQ(SliceFaceIndex(*box, 0), 6);
  // The index of a face that was cut away is not reused; it answers null and the other faces keep
  // their numbers.
  EXPECT_EQ(ObjectFace(*box, 0), nullptr);
  // A surface whose face was cut away keeps its place and its surface.
  EXPECT_EQ(ExistingObjectSurface(*box, 0), top);
  EXPECT_EQ(top->renderItem, nullptr);
  EXPECT_EQ(ExistingObjectSurface(*box, 2), side);
  EXPECT_EQ(side->renderItem, ObjectFace(*box, 2));
  const RenderItem* cap = ObjectFace(*box, 6);
  ASSERT_NE(cap, nullptr);
  EXPECT_EQ(cap->indices->ArrayCount(), 4);
  // The cap looks out of the kept half, against the plane's own normal, which points down into it.
  // A unit normal has length 256 here.
  EXPECT_EQ(cap->localNormal, (ShortVector3{0, 0, 256}));
  // The eight corners stay in the list, including the four cut off at the top.
  EXPECT_EQ(box->vertices->ArrayCount(), 12);  // four cut points shared by the sides
  EXPECT_EQ(box->worldBounds, (ShortBox{{0, 0, 0}, {2, 2, 1}}));

  // Fills slot 6, so that the removal below has a surface on the cap to take away and a list to
  // shorten.
  Surface* capSurface = ObjectSurface(*box, 6);
  EXPECT_EQ(capSurface->renderItem, cap);
  Plane stranger;
  EXPECT_EQ(RemoveObjectSlice(*box, &stranger), -3);
  EXPECT_EQ(RemoveObjectSlice(*box, plane), 0);
  // Removal hands the plane back, and the caller must delete it.
  delete plane;
  EXPECT_EQ(TotalFaceCount(*box), 6);
  EXPECT_EQ(box->surfaces->ArrayCount(), 6);
  EXPECT_EQ(ExistingObjectSurface(*box, 0), top);
  // Without the slice the top face exists again, and the surface that waited in slot 0 is attached
  // to it.
  EXPECT_EQ(top->renderItem, ObjectFace(*box, 0));
}

TEST(Slices, PlanesThroughVerticesAndBeyondTheShape) {
  struct Case {
    Plane* plane;
    // Faces expected after the cut. The first plane touches the bottom but removes nothing, so no
    // cap is added. The diagonal one keeps x + y >= 2, a wedge with top, bottom, two sides and a
    // cap.
    std::int32_t items;
  };
  // Through the vertices of the bottom ring (kept), beyond the box (nothing
  // kept), and diagonally through two vertical edges.
  const Case cases[] = {{NewPlane(0, 0, FixedOne, 0), 6},
                        {NewPlane(0, 0, FixedOne, F(-5)), 0},
                        {NewPlane(FixedOne, FixedOne, 0, F(-2)), 5}};
  for (const Case& c : cases) {
    ObjectPtr box(test::NewBox(0, 0, 0, 2, 2, 2));
    AddObjectSlice(*box, c.plane);
    // The plane is read through the case after being handed over, which works because the box that
    // holds it is still alive.
    EXPECT_EQ(RenderItemCount(*box->renderData), c.items) << c.plane->offset;
  }
}

TEST(Slices, RemovingTheRootsOrAbsentSlicesIsRefused) {
  ObjectPtr root(test::NewRoot());
  Plane plane;
  EXPECT_NE(RemoveObjectSlice(*root, &plane), 0);
  ObjectPtr box(test::NewBox(0, 0, 0, 1, 1, 1));
  EXPECT_NE(RemoveObjectSlice(*box, &plane), 0);
  EXPECT_EQ(SliceCount(*box), 0);
}

class Siblings : public ::testing::Test {
 protected:
  void SetUp() override {
    root.reset(test::NewRoot());
    a = test::NewBox(0, 0, 0, 2, 2, 2);
    // Starts at x = 2, where a ends, so the two boxes touch.
    b = test::NewBox(2, 0, 0, 4, 2, 2);
    EXPECT_EQ(InsertIntoContainer(*root, *a), 0);
    EXPECT_EQ(InsertIntoContainer(*root, *b), 0);
  }
  ObjectPtr root;
  ModelObject* a = nullptr;
  ModelObject* b = nullptr;
};

TEST_F(Siblings, LinkingIsMutualAndHappensOnce) {
  LinkObjectFaces(*a, 3, *b, 1);
  // Repeating the link, in the same direction or from the other side, must add no second entry.
  LinkObjectFaces(*a, 3, *b, 1);
  LinkObjectFaces(*b, 1, *a, 3);
  Surface* sa = ExistingObjectSurface(*a, 3);
  Surface* sb = ExistingObjectSurface(*b, 1);
  ASSERT_NE(sa, nullptr);
  ASSERT_NE(sb, nullptr);
  ASSERT_NE(sa->links[0], nullptr);
  EXPECT_EQ(sa->links[0]->ArrayCount(), 1);
  EXPECT_EQ(sb->links[0]->ArrayCount(), 1);
  EXPECT_TRUE(HasFaceLinks(*a, b, 0));
  EXPECT_FALSE(HasFaceLinks(*a, b, 1));
  EXPECT_EQ(sa->stacks[0]->ArrayCount(), 1);
  // Here -1 and null stand for any face and any partner, and the last argument limits the call to
  // sibling links.
  UnlinkSurface(*b, -1, nullptr, -1, 0);
  EXPECT_EQ(sa->links[0], nullptr);
  EXPECT_EQ(sb->links[0], nullptr);
  EXPECT_EQ(sa->stacks[0], nullptr);
  EXPECT_EQ(sb->stacks[0], nullptr);
  // The surfaces themselves stay.
  EXPECT_EQ(ExistingObjectSurface(*a, 3), sa);
}

// Whichever allocation fails, a link is made on both sides or on neither: a
// link only one side knew of would outlive the other side's surface.
TEST_F(Siblings, ALinkThatCannotBeMadeOnBothSidesIsMadeOnNeither) {
  // Both surfaces are made before any failure is set, so the failures fall on the allocations of
  // the link itself.
  Surface* sa = ObjectSurface(*a, 3);
  Surface* sb = ObjectSurface(*b, 1);
  ASSERT_TRUE(sa != nullptr && sb != nullptr);
  bool refused = false;
  // Each round moves the failing allocation one further along, so the link is interrupted at
  // successive steps.
  for (unsigned long nth = 1; nth <= 12; ++nth) {
    w16::HeapFailNthAllocation(nth);
    const std::int16_t kind = LinkSurfaces(*sa, *b, *sb);
    w16::HeapResetFailureInjection();
    const bool linked = SurfacesLinked(*sa, b, sb, kAnyLinkKind);
    EXPECT_EQ(SurfacesLinked(*sb, a, sa, kAnyLinkKind), linked) << nth;
    // A negative result must mean that neither side has the link.
    EXPECT_EQ(kind >= 0, linked) << nth;
    refused = refused || kind < 0;
    // Back to the unlinked state, or the next round would find the link already there.
    UnlinkSurfaces(*sa, nullptr, nullptr, kAnyLinkKind);
  }
  // Guards against a loop in which no failure ever reached the linking code.
  EXPECT_TRUE(refused);
}

TEST_F(Siblings, LinksBuildTheCoplanarStacks) {
  ModelObject* rug = test::NewBox(0.5, 0.5, 0, 1.5, 1.5, 0.1);
  EXPECT_EQ(InsertIntoContainer(*a, *rug), 0);
  LinkObjectFaces(*rug, 5, *a, 5);  // the rug on a's floor
  Surface* floor = ExistingObjectSurface(*a, 5);
  Surface* under = ExistingObjectSurface(*rug, 5);
  // The child's face is stacked under the container's, and resolves to it.
  ASSERT_EQ(ArrayCountOf(floor->stacks[1]), 1);
  EXPECT_EQ(ArrayAt<SurfaceLink>(*floor->stacks[1], 0).surface, under);
  ASSERT_EQ(ArrayCountOf(under->stacks[0]), 1);
  EXPECT_EQ(ArrayAt<SurfaceLink>(*under->stacks[0], 0).surface, floor);
  EXPECT_EQ(under->stackPosition, 0);
  EXPECT_EQ(under->resolvedObject, a);
  // The surface resolves to a's floor, and the space it belongs to is a's container, the root.
  EXPECT_EQ(under->resolvedSpace, root.get());
  // A sibling link carries the partner's child stack along.
  LinkObjectFaces(*b, 1, *a, 5);
  Surface* side = ExistingObjectSurface(*b, 1);
  ASSERT_EQ(ArrayCountOf(side->stacks[0]), 2);
  EXPECT_EQ(ArrayAt<SurfaceLink>(*side->stacks[0], 0).surface, under);
  EXPECT_EQ(ArrayAt<SurfaceLink>(*side->stacks[0], 1).surface, floor);
  // The position tells where a surface stands among its stack entries: 0 puts the rug's face
  // before the floor, 2 puts this side after both. In each case the last of the row is the one
  // resolved to, the floor for the rug and b itself here.
  EXPECT_EQ(side->stackPosition, 2);
  EXPECT_EQ(side->resolvedObject, b);
  // Unlinking takes exactly what linking put there.
  UnlinkSurface(*b, 1, a, 5, kAnyLinkKind);
  EXPECT_EQ(side->stacks[0], nullptr);
  EXPECT_EQ(side->stackPosition, 0);
  UnlinkSurface(*rug, -1, nullptr, -1, kAnyLinkKind);
  EXPECT_EQ(floor->stacks[1], nullptr);
  EXPECT_EQ(under->stacks[0], nullptr);
  // With no links left, the surface resolves to its own object again.
  EXPECT_EQ(under->resolvedObject, rug);
}

TEST_F(Siblings, ObjectsThatAreNotNeighboursCanNotBeLinked) {
  ModelObject* inner = test::NewBox(0.5, 0.5, 0.5, 1, 1, 1);
  EXPECT_EQ(InsertIntoContainer(*a, *inner), 0);
  // The refusal is silent, so the test has to look for the missing link.
  LinkObjectFaces(*inner, 0, *b, 0);  // b is neither its sibling, container nor child
  EXPECT_FALSE(HasFaceLinks(*inner, b, kAnyLinkKind));
  LinkObjectFaces(*inner, 5, *a, 5);
  EXPECT_TRUE(HasFaceLinks(*inner, a, 1));
  EXPECT_TRUE(HasFaceLinks(*a, inner, 2));
  // Taking the child out must also clear the link that a holds towards it.
  RemoveFromContainer(*a, *inner);
  EXPECT_FALSE(HasFaceLinks(*a, nullptr, kAnyLinkKind));
  inner->Destroy();
}

// Every path that takes a surface away unlinks it first, so that the partner
// keeps no pointer to freed memory (the sanitizer build checks the reads).
TEST_F(Siblings, SurfacesTakenAwayByGeometryEditsLeaveNoLinkBehind) {
  struct Edit {
    const char* name;
    // A face that the edit takes away, so the link made on it has to go too.
    std::int32_t face;
    void (*apply)(ModelObject&);
  };
  const Edit edits[] = {
      {"plain to pointed", 6, [](ModelObject& o) { ChangePlainForm(o, false); EXPECT_EQ(o.RebuildAll(), 0); }},
      {"to double", 0, [](ModelObject& o) { SetPrismForm(o, kFormDoublePointed, 1); }},
      {"fewer levels", 6, [](ModelObject& o) { ChangePrismLevels(o, 1); EXPECT_EQ(o.RebuildAll(), 0); }},
      {"delete a point", 2, [](ModelObject& o) { DeleteOutlinePoint(o, 1); }},
      {"delete points", 5, [](ModelObject& o) { DeleteOutlinePoints(o, 1); EXPECT_EQ(o.RebuildAll(), 0); }},
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.name);
    ModelObject* c = test::NewBox(0, 2, 0, 2, 4, 2);
    // A plain prism has two end faces and a side for each point, so five points give faces 0 to 6.
    AppendOutlinePoints(*c, 1);  // five points, so that points can go
    // The appended point is placed just below the edge from (2, 2) to (0, 2), which keeps the
    // outline convex.
    ArrayAt<FixedPoint>(*c->outline, 4) = {F(1), F(1.5)};
    // Only this edit needs several levels to start from. The name selects the setup, so the two
    // strings must stay the same.
    if (std::string(e.name) == "fewer levels") SetPrismForm(*c, kFormRounded, 3);
    // The faces must match the changed outline before one of them can be linked.
    EXPECT_EQ(c->RebuildAll(), 0);
    EXPECT_EQ(InsertIntoContainer(*root, *c), 0);
    LinkObjectFaces(*c, e.face, *a, 1);
    Surface* partner = ExistingObjectSurface(*a, 1);
    ASSERT_NE(partner->links[0], nullptr);
    e.apply(*c);
    // Checked before the object is removed, since removal clears links as well and would hide one
    // left by the edit.
    EXPECT_FALSE(HasFaceLinks(*a, c, kAnyLinkKind));
    EXPECT_EQ(partner->links[0], nullptr);
    EXPECT_EQ(partner->stacks[0], nullptr);
    RemoveFromContainer(*root, *c);
    c->Destroy();
  }
}

TEST_F(Siblings, RemovingObjectsTogetherKeepsTheLinksBetweenThem) {
  ModelObject* c = test::NewBox(4, 0, 0, 6, 2, 2);
  EXPECT_EQ(InsertIntoContainer(*root, *c), 0);
  LinkObjectFaces(*a, 3, *b, 1);
  LinkObjectFaces(*b, 3, *c, 1);
  DynamicArray leaving(0, sizeof(ModelObject*), 4);
  EXPECT_GE(leaving.ArrayAppend(&b), 0);
  EXPECT_GE(leaving.ArrayAppend(&c), 0);
  // Only links to objects that stay are cut: a loses its link to b, while b and c leave together
  // and keep theirs. The same list then puts both back.
  RemoveObjects(*root, leaving);
  EXPECT_FALSE(HasFaceLinks(*a, nullptr, kAnyLinkKind));
  EXPECT_TRUE(HasFaceLinks(*b, c, 0));
  EXPECT_EQ(InsertObjects(*root, leaving), 0);
  EXPECT_EQ(ChildCount(*root), 3);
  EXPECT_EQ(b->container, root.get());
}

TEST(Mesh, OneFacePerPolygon) {
  ObjectPtr mesh(test::NewTetrahedron());
  EXPECT_EQ(ShapeFaceCount(*mesh), 4);
  EXPECT_EQ(RenderItemCount(*mesh->renderData), 4);
  EXPECT_EQ(mesh->localBounds, (ShortBox{{0, 0, 0}, {1, 1, 1}}));
  // Face 0 lies in the plane z = 0 with the rest of the mesh above it, so it looks down.
  EXPECT_EQ(ObjectFace(*mesh, 0)->localNormal, (ShortVector3{0, 0, -256}));
  EXPECT_EQ(ObjectContainsPoint(*mesh, {0, 0, 0}), 2);
  // This point is a corner of the bounding box, yet outside: its coordinates add up to 3, while
  // the slanted face lies where they add up to 1. The answer therefore does not come from the box
  // alone.
  EXPECT_EQ(ObjectContainsPoint(*mesh, {1, 1, 1}), 3);
}

// The normal that the cap's winding gives, by the faces' own rule: clockwise
// seen from outside.
ShortVector3 WindingNormal(const ModelObject& o, const RenderItem& item) {
  double nx = 0, ny = 0, nz = 0;
  const std::int32_t n = item.indices->ArrayCount();
  for (std::int32_t i = 0; i < n; ++i) {
    const FixedVector3& a = ArrayAt<FixedVector3>(*o.vertices, ArrayAt<std::int16_t>(*item.indices, i));
    // The remainder joins the last vertex to the first, which closes the outline.
    const FixedVector3& b = ArrayAt<FixedVector3>(*o.vertices, ArrayAt<std::int16_t>(*item.indices, (i + 1) % n));
    nx += FixedToDouble(a.y - b.y) * FixedToDouble(a.z + b.z);
    ny += FixedToDouble(a.z - b.z) * FixedToDouble(a.x + b.x);
    // For the ring (0,0), (0,2), (2,2), (2,0), clockwise from above, the sum is 0 - 8 + 0 + 0 =
    // -8, which the sign below turns into +1: the face looks up.
    nz += FixedToDouble(a.x - b.x) * FixedToDouble(a.y + b.y);
  }
  // Newell's normal points along the counter-clockwise side: negate it.
  auto sign = [](double v) { return static_cast<std::int16_t>(v > 1e-9 ? -1 : (v < -1e-9 ? 1 : 0)); };
  // Only the signs are returned, so this compares directions and ignores the size of the face.
  return {sign(nx), sign(ny), sign(nz)};
}

TEST(Slices, TheCapWindsLikeTheOtherFaces) {
  ObjectPtr box(test::NewBox(0, 0, 0, 2, 2, 2));
  AddObjectSlice(*box, NewPlane(0, 0, -FixedOne, FixedOne));
  EXPECT_EQ(WindingNormal(*box, *ObjectFace(*box, 6)), (ShortVector3{0, 0, 1}));
  // An ordinary face goes through the same check, to show that the helper follows the rule the cap
  // is held to.
  EXPECT_EQ(WindingNormal(*box, *ObjectFace(*box, 5)), (ShortVector3{0, 0, -1}));
}


TEST(Coverage, FacesStackedOnAFaceCoverItWhenTheyFillIt) {
  struct Case {
    double x0, y0, x1, y1;
    std::uint16_t coverage;
  };
  // Coverage 0 means that the floor is fully hidden and 1 that some of it shows. A rug of exactly
  // 10 x 8 or larger hides it; one of 2 x 2 or of half the depth does not.
  const Case cases[] = {{2, 2, 4, 4, 1}, {0, 0, 10, 8, 0}, {-1, -1, 11, 9, 0}, {0, 0, 10, 4, 1}};
  for (const Case& c : cases) {
    ObjectPtr root(test::NewRoot());
    ModelObject* room = test::NewBox(0, 0, 0, 10, 8, 3);
    EXPECT_EQ(InsertIntoContainer(*root, *room), 0);
    ModelObject* rug = test::NewBox(c.x0, c.y0, 0, c.x1, c.y1, 0.5);
    EXPECT_EQ(InsertIntoContainer(*room, *rug), 0);
    LinkObjectFaces(*room, 5, *rug, 5);
    Surface* floor = ExistingObjectSurface(*room, 5);
    EXPECT_EQ(floor->coverage[1], c.coverage) << c.x0 << " " << c.y0 << " " << c.x1 << " " << c.y1;
    // Nothing is stacked on this side of the floor, so its value stays at 1 whatever the rug's
    // size.
    EXPECT_EQ(floor->coverage[0], 1);
    UnlinkSurface(*rug, -1, nullptr, -1, kAnyLinkKind);
    // Unlinking must compute the coverage again, or a floor once hidden would stay hidden.
    EXPECT_EQ(floor->coverage[1], 1);
  }
}

}  // namespace
}  // namespace qc
