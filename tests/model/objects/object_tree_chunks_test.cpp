/*
 * Checks the chunked file format of model object trees by writing objects built in memory and
 * comparing bytes, or by assembling payloads by hand and checking which objects a read keeps.
 * ShapeChunk turns one object into a "PRSM" chunk; the tests cut, reorder or nest such strings,
 * and ReadRoot turns them back into a tree and a result code. Damage inside a complete chunk costs
 * at most that object and the read still answers 0, while a truncated stream, a failed allocation
 * or a cancel gives a non-zero result. Progress and texture IDs reach a transfer through a
 * TransferContextScope, which must be alive while the stream is used.
 */
#include "model/objects/object_tree_chunks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/typed_values.h"
#include "model/objects/object_faces.h"
#include "model/objects/object_textures.h"
#include "model/objects/prism.h"
#include "model/surfaces/surface.h"
#include "model/surfaces/surface_feature.h"
#include "model/surfaces/surface_features.h"
#include "model/transfer/transfer_hooks.h"
#include "../sample_model.h"
#include "w16/mempool.h"

namespace qc {
namespace {

using test::F;
using test::ObjectPtr;

using test::Bytes;
using test::Chunk;

// Shifts bind tighter than &, so each term is (v >> n) & 0xFF and a negative value gives its two's
// complement bytes.
std::string Be32(std::int32_t v) { return Bytes({v >> 24 & 0xFF, v >> 16 & 0xFF, v >> 8 & 0xFF, v & 0xFF}); }
// Takes an int so that a test can pass a raw bit pattern: 0xFFFF stands for -1 and 0x8004 for
// -32764 once read as a signed word. Bits above the low 16 are dropped.
std::string Be16(int v) { return Bytes({v >> 8 & 0xFF, v & 0xFF}); }

// A root read from the given "ROOT" payload, with the context's progress
// and texture IDs.
ObjectPtr ReadRoot(const std::string& payload, std::int16_t* result = nullptr, TransferContext context = {}) {
  ObjectPtr root(test::NewRoot());
  Stream in;
  test::LoadStream(in, payload);
  // The scope is declared after the stream, so it is destroyed first and does not outlive the
  // stream or the context it was given.
  const TransferContextScope scope(in, context);
  const std::int16_t r = StreamModelRoot(*root, in);
  if (result != nullptr) *result = r;
  return root;
}

// The "PRSM" chunk of a detached shape.
std::string ShapeChunk(ModelObject& shape, TextureIdTable* ids = nullptr) {
  Stream out(kStreamWrite);
  TransferContext context{.textureIds = ids};
  const TransferContextScope scope(out, context);
  EXPECT_EQ(out.StreamBeginWriteChunk(kTagShape), 0);
  EXPECT_EQ(shape.Transfer(out), 0);
  EXPECT_EQ(out.StreamEndChunk(), 0);
  return test::StreamBytes(out);
}

TEST(ObjectTreeFormat, ABoxIsOneHundredFortyFourBytes) {
  ObjectPtr box(test::NewBox(0, 0, 0, 2, 3, 4));
  SetObjectColor(*box, {0x1100, 0x2200, 0x3300}, 0xF0FF, kObjectBothSides);
  // The size adds up as COLR 8 + 8, POLY 8 + 64 and POSN 8 + 48, which is 16 + 72 + 56 = 144; the
  // "PRSM" header brings the string to 152. Each colour component is stored as its high byte, so
  // 0x1100 becomes 0x11. The outline runs (0,0), (0,3), (2,3), (2,0).
  const std::string expected =
      Chunk("PRSM",
            Chunk("COLR", Bytes({0, 0x11, 0x22, 0x33, 0xF0, 0x11, 0x22, 0x33})) +
                Chunk("POLY", Be16(1) + Bytes({3, 1}) + Be16(1) + Be32(0) + Be32(F(4)) + Be32(0) + Be32(0) + Be32(0) +
                                  Be32(0) + Be16(4) + Be32(0) + Be32(0) + Be32(0) + Be32(F(3)) + Be32(F(2)) +
                                  Be32(F(3)) + Be32(F(2)) + Be32(0)) +
                Chunk("POSN", Be32(0) + Be32(0) + Be32(0) + std::string(24, '\0') + Be32(F(1)) + Be32(F(1)) +
                                  Be32(F(1))));
  const std::string written = ShapeChunk(*box);
  EXPECT_EQ(written.size(), 8u + 144u);
  EXPECT_EQ(written, expected);
}

TEST(ObjectTreeFormat, AnEmptySliceListIsStillWritten) {
  ObjectPtr box(test::NewBox(0, 0, 0, 2, 2, 2));
  // Creates the list without putting a slice in it. The chunk then holds just a zero count, so an
  // object with an empty list still leaves a trace in the file.
  EnsureSliceList(*box);
  const std::string written = ShapeChunk(*box);
  EXPECT_NE(written.find(Chunk("SLIC", Be16(0))), std::string::npos);
}

TEST(ObjectTreeFormat, WriteReadWriteGivesTheSameBytes) {
  test::FakeTextureIds ids;
  ObjectPtr model(test::NewSampleModel(ids));
  const std::string first = test::WrittenRoot(*model, &ids);
  std::int16_t result = -1;
  // The same ID table serves the write and the read. With another table the IDs in the file would
  // resolve to other entries and the texture checks below would fail.
  ObjectPtr back = ReadRoot(first, &result, {.textureIds = &ids});
  ASSERT_EQ(result, 0);
  // Equal bytes alone cannot reveal a field that the writer leaves out, since it would be absent
  // from both strings. The checks that follow therefore compare the trees in memory.
  EXPECT_EQ(test::WrittenRoot(*back, &ids), first);

  ObjectTotals before{}, after{};
  TallyObjectTree(*model, before);
  TallyObjectTree(*back, after);
  EXPECT_EQ(after.objects, before.objects);
  EXPECT_EQ(after.groups, 1);
  EXPECT_EQ(after.meshes, 1);
  EXPECT_EQ(after.slices, 1);
  EXPECT_EQ(after.features, 3);
  // Every object stands where it stood, links and units included.
  ModelObject& room = *ChildAt(*back, 0);
  ASSERT_EQ(ChildCount(room), 5);
  ModelObject& left = *ChildAt(room, 1);
  ModelObject& right = *ChildAt(room, 2);
  EXPECT_TRUE(SurfacesLinked(*ExistingObjectSurface(left, 4), &right, ExistingObjectSurface(right, 2), 0));
  EXPECT_TRUE(SurfacesLinked(*ExistingObjectSurface(left, 5), &room, ExistingObjectSurface(room, 5), 1));
  EXPECT_EQ(left.worldBounds, ChildAt(*ChildAt(*model, 0), 1)->worldBounds);
  ASSERT_NE(back->units, nullptr);
  // Compared exactly, not within a tolerance: the unit value has to pass through the file without
  // rounding.
  EXPECT_EQ(back->units->value, 0.0254);
  EXPECT_EQ(room.outsideTexture, ids.Entry(3));
  // The features are placed on their rebuilt faces again.
  const SurfaceFeature* door = SurfaceFeatureAt(*ExistingObjectSurface(room, 1), kOpeningSide, 0);
  const SurfaceFeature* original = SurfaceFeatureAt(*ExistingObjectSurface(*ChildAt(*model, 0), 1), kOpeningSide, 0);
  ASSERT_NE(door, nullptr);
  // The count is asserted before the loop because the loop reads four elements by address.
  ASSERT_EQ(door->worldVertices->ArrayCount(), 4);
  for (std::int32_t i = 0; i < 4; ++i) {
    const auto& v = *static_cast<const FixedVector3*>(door->worldVertices->ArrayElementAddress(i));
    const auto& w = *static_cast<const FixedVector3*>(original->worldVertices->ArrayElementAddress(i));
    EXPECT_TRUE(v.x == w.x && v.y == w.y && v.z == w.z) << "vertex " << i;
  }
  EXPECT_EQ(SurfaceSideTexture(*ExistingObjectSurface(*ChildAt(*ChildAt(room, 0), 0), 0), kInsideSide), ids.Entry(1));
}

// Room (a box) with three children; the records name children by position.
class FaceLinkRecords : public testing::Test {
 protected:
  void SetUp() override {
    room_.reset(test::NewBox(0, 0, 0, 100, 100, 100));
    for (int i = 0; i < 3; ++i) {
      // The boxes cover x from 10 to 20, 30 to 40 and 50 to 60, so they do not touch. The raw
      // pointers are kept for access only; the fixture releases nothing but room_.
      children_[i] = test::NewBox(10 + 20 * i, 10, 0, 20 + 20 * i, 20, 10);
      EXPECT_EQ(InsertIntoContainer(*room_, *children_[i]), 0);
    }
  }
  ObjectPtr room_;
  ModelObject* children_[3] = {};
};

TEST_F(FaceLinkRecords, EachLinkIsWrittenOnce) {
  LinkObjectFaces(*children_[0], 3, *children_[1], 5);
  LinkObjectFaces(*children_[2], 1, *room_, 4);
  const std::string written = ShapeChunk(*room_);
  // After the count, a record is four words: object, face, object, face. The first link gives 0,
  // 3, 1, 5. The second gives 0xFFFF, 4, 2, 1: the room itself is -1 and comes first, although the
  // link was made from the child's side. Both objects see the link, so a count of 2 shows that it
  // is not recorded twice.
  const std::string conn = Chunk("CONN", Be16(2) + Be16(0) + Be16(3) + Be16(1) + Be16(5) + Be16(0xFFFF) + Be16(4) +
                                             Be16(2) + Be16(1));
  EXPECT_NE(written.find(conn), std::string::npos);
}

TEST_F(FaceLinkRecords, RecordsAreRenumberedAroundDroppedChildren) {
  const std::string a = ShapeChunk(*children_[0]);
  const std::string c = ShapeChunk(*children_[2]);
  // B has no geometry: it is dropped, and position 1 goes with it.
  const std::string b = Chunk("PRSM", Chunk("COLR", std::string(8, '\0')));
  // Positions refer to the children as stored, A = 0, B = 1, C = 2. Once B is dropped, C is child
  // 1 of the root, so the first record must end up linking child 0 with child 1. Applying the
  // stored 2 to the finished list would point past its end.
  const std::string records = Be16(0) + Be16(2) + Be16(2) + Be16(5) +   // A face 2 with C face 5
                              Be16(1) + Be16(1) + Be16(2) + Be16(1) +   // names B
                              Be16(0) + Be16(9) + Be16(2) + Be16(1) +   // no face 9 on A
                              Be16(0) + Be16(1) + Be16(0) + Be16(2) +   // A with itself
                              Be16(0xFFFE) + Be16(1) + Be16(2) + Be16(1);  // no object -2
  const std::string payload = a + b + c + Chunk("CONN", Be16(5) + records);
  std::int16_t result = -1;
  ObjectPtr root = ReadRoot(payload, &result);
  // Four of the five records are unusable, yet the read succeeds: a bad record is skipped and does
  // not fail the file.
  ASSERT_EQ(result, 0);
  ASSERT_EQ(ChildCount(*root), 2);
  ModelObject& first = *ChildAt(*root, 0);
  ModelObject& second = *ChildAt(*root, 1);
  EXPECT_TRUE(SurfacesLinked(*ExistingObjectSurface(first, 2), &second, ExistingObjectSurface(second, 5), 0));
  // A skipped record must not leave a surface behind on its valid side. Face 1 of A is named only
  // by the record linking A with itself, and face 1 of C only by the records with a bad partner.
  EXPECT_EQ(ExistingObjectSurface(first, 1), nullptr);
  EXPECT_EQ(ExistingObjectSurface(first, 9), nullptr);
  EXPECT_EQ(ExistingObjectSurface(second, 1), nullptr);
}

TEST(ObjectTreeOrder, OwnChunksOnceAndBeforeTheChildren) {
  ObjectPtr box(test::NewBox(0, 0, 0, 2, 2, 2));
  const std::string shape = ShapeChunk(*box);
  // The shape's own chunks without the "PRSM" header, so that other chunks can be placed before or
  // between them under a new header with a matching length.
  const std::string body = shape.substr(8);
  struct Case {
    const char* what;
    std::string payload;
    std::int32_t children;
    const char* name;
  };
  const Case cases[] = {
      {"a second name is not applied", Chunk("NAME", "one") + Chunk("NAME", "two"), 0, "one"},
      {"a name after a child is not applied", shape + Chunk("NAME", "late"), 1, ""},
      {"an unknown tag is skipped", Chunk("ZZZZ", "x") + Chunk("NAME", "ok"), 0, "ok"},
      {"a group's colour and lights are skipped",
       Chunk("PGRP", Chunk("COLR", std::string(8, '\xFF')) + Chunk("LGHT", Be16(0)) + shape), 1, ""},
  };
  for (const Case& c : cases) {
    std::int16_t result = -1;
    ObjectPtr root = ReadRoot(c.payload, &result);
    EXPECT_EQ(result, 0) << c.what;
    EXPECT_EQ(ChildCount(*root), c.children) << c.what;
    // An object without a name has a null array, which counts as an empty name here. The string is
    // built from the element count, so no terminating zero is needed.
    const std::string name = root->name == nullptr ? ""
                                                   : std::string(static_cast<const char*>(root->name->ArrayData()),
                                                                 static_cast<std::size_t>(root->name->ArrayCount()));
    EXPECT_EQ(name, c.name) << c.what;
  }
  // A shape's child before its geometry is refused; the shape is still read.
  std::int16_t result = -1;
  // The early group is refused because no geometry has been read yet, but it does not start the
  // children phase: the body after it is still accepted, which the six faces prove.
  ObjectPtr root = ReadRoot(Chunk("PRSM", Chunk("PGRP", "") + body), &result);
  EXPECT_EQ(result, 0);
  ASSERT_EQ(ChildCount(*root), 1);
  EXPECT_EQ(ChildCount(*ChildAt(*root, 0)), 0);
  EXPECT_EQ(ShapeFaceCount(*ChildAt(*root, 0)), 6);
  // A surface for a face the prism does not have is skipped.
  root = ReadRoot(Chunk("PRSM", body.substr(0, body.size() - 56) + Chunk("SURF", Be16(7) + Chunk("COLR", Be16(1) + Be32(0))) +
                                    body.substr(body.size() - 56)),
                  &result);
  EXPECT_EQ(result, 0);
  ASSERT_EQ(ChildCount(*root), 1);
  // Not even an empty surface list may be created for the skipped face.
  EXPECT_EQ(ChildAt(*root, 0)->surfaces, nullptr);
}

TEST(ObjectTreeOrder, EachTagIsTakenOnceAndChildrenNeedGeometry) {
  struct Case {
    const char* what;
    std::vector<std::uint32_t> tags;
    std::string accepted;  // one '1' or '0' per tag
  };
  // POLY and MESH both supply geometry and exclude each other. PRSM, PGRP and CONN belong to the
  // children phase; the first of them accepted closes the object to its own chunks.
  const std::uint32_t poly = FourCharCode("POLY"), mesh = kTagMesh, lights = kTagLights, color = FourCharCode("COLR"),
                      slices = kTagSlices, posn = FourCharCode("POSN"), name = FourCharCode("NAME"),
                      data = FourCharCode("DATA"), units = kTagUnits, textures = kTagObjectTextures, surf = kTagSurface,
                      shape = kTagShape, group = kTagGroup, conn = kTagFaceLinks, other = FourCharCode("ZZZZ");
  const Case cases[] = {
      {"one geometry only", {poly, mesh, poly}, "100"},
      {"each own chunk once", {lights, lights, color, color, slices, slices, name, name, data, data, units, units,
                               textures, textures, posn, posn}, "1010101010101010"},
      {"surfaces repeat", {poly, surf, surf, surf}, "1111"},
      {"children need geometry first", {shape, group, conn, poly, shape, group, conn}, "0001111"},
      {"nothing own after the children", {poly, shape, name, color, lights, posn, surf, slices, units, textures, data},
       "11000000000"},
      {"unknown tags never", {other, poly, other}, "010"},
  };
  for (const Case& c : cases) {
    // A fresh object per case, because the check looks at the object as well as at the mask.
    ObjectPtr shape(test::NewObject());
    // The mask is the memory between calls. It starts with all bits set to show that kOrderStart
    // clears it; a leftover bit would make a later chunk look already taken.
    std::uint16_t mask = 0xFFFF;
    CheckChunkOrder(*shape, kOrderStart, mask);
    EXPECT_EQ(mask, 0) << c.what;
    std::string accepted;
    for (const std::uint32_t tag : c.tags) {
      // Geometry for the children phase's rebuild.
      if (tag == poly && shape->kind == kKindUnset) {
        EXPECT_EQ(MakePrism(*shape, 3, 1, test::Rectangle(0, 0, 1, 1).Array(), 0, F(1)), 0);
      }
      accepted += CheckChunkOrder(*shape, tag, mask) != 0 ? '1' : '0';
    }
    EXPECT_EQ(accepted, c.accepted) << c.what;
  }
  // A group and the root take children without geometry.
  for (ModelObject* container : {test::NewGroup(), test::NewRoot()}) {
    // Both containers exist before the loop starts; this takes over the current one so that it is
    // released at the end of its turn.
    ObjectPtr owned(container);
    std::uint16_t mask = 0;
    CheckChunkOrder(*container, kOrderStart, mask);
    EXPECT_EQ(CheckChunkOrder(*container, kTagGroup, mask), 1);
    EXPECT_EQ(CheckChunkOrder(*container, kTagFaceLinks, mask), 1);
  }
}

TEST(ObjectTreeRead, DamagedShapesAreDroppedAndTheRestIsRead) {
  ObjectPtr box(test::NewBox(0, 0, 0, 2, 2, 2));
  const std::string good = ShapeChunk(*box);
  const std::string colr = Chunk("COLR", std::string(8, '\0'));
  // The stated count and the number of points really written are separate, so the payload can lie
  // about its size. With four points given, the outline is the square (0,0), (0,2), (2,2), (2,0).
  auto poly = [](int form, int levels, int count, int given) {
    std::string p = Be16(1) + Bytes({3, form}) + Be16(levels) + Be32(0) + Be32(F(2)) + std::string(16, '\0') + Be16(count);
    for (int i = 0; i < given; ++i) p += Be32(F(i == 2 || i == 3 ? 2 : 0)) + Be32(F(i == 1 || i == 2 ? 2 : 0));
    return Chunk("POLY", p);
  };
  // One triangle with corners 0, 1 and `index`. With four vertices, 2 is valid, 4 is the first
  // index past the end, and 0xFFFF reads as -1; the last two must drop the object.
  auto mesh = [](int vertices, int index) {
    std::string m = Be16(vertices);
    for (int i = 0; i < vertices; ++i) m += Be32(F(i == 1)) + Be32(F(i == 2)) + Be32(F(i == 3));
    return Chunk("MESH", m + Be16(1) + Be16(3) + Be16(0) + Be16(1) + Be16(index));
  };
  struct Case {
    const char* what;
    std::string shape;
    std::int32_t kept;
  };
  const Case cases[] = {
      {"a square", Chunk("PRSM", colr + poly(1, 1, 4, 4)), 1},
      {"more points counted than held", Chunk("PRSM", colr + poly(1, 1, 40, 4)), 0},
      {"a negative point count", Chunk("PRSM", colr + poly(1, 1, 0x8004, 4)), 0},
      {"a short outline header", Chunk("PRSM", Chunk("POLY", Be16(1))), 0},
      {"a bad form", Chunk("PRSM", poly(9, 1, 4, 4)), 0},
      // Short fixed payloads keep what they hold; only counts beyond the
      // payload drop the object.
      {"a short colour", Chunk("PRSM", Chunk("COLR", Be16(1)) + poly(1, 1, 4, 4)), 1},
      {"a short placement", Chunk("PRSM", poly(1, 1, 4, 4) + Chunk("POSN", Be32(0))), 1},
      {"a short unit", Chunk("PRSM", poly(1, 1, 4, 4) + Chunk("UNIT", Be32(0))), 1},
      {"slices counted but missing", Chunk("PRSM", poly(1, 1, 4, 4) + Chunk("SLIC", Be16(3))), 0},
      {"a rounded prism without levels", Chunk("PRSM", poly(4, 0, 4, 4)), 1},
      {"a pointed prism with many levels", Chunk("PRSM", poly(2, 30000, 4, 4)), 1},
      {"a mesh", Chunk("PRSM", mesh(4, 2)), 1},
      {"a mesh index beyond its vertices", Chunk("PRSM", mesh(4, 4)), 0},
      {"a negative mesh index", Chunk("PRSM", mesh(4, 0xFFFF)), 0},
      {"mesh vertices counted but missing", Chunk("PRSM", Chunk("MESH", Be16(100))), 0},
      {"a mesh face with one corner",
       Chunk("PRSM", Chunk("MESH", Be16(1) + std::string(12, '\0') + Be16(1) + Be16(1) + Be16(0))), 1},
  };
  for (const Case& c : cases) {
    std::int16_t result = -1;
    // The intact box behind the tested shape shows that the reader finds the next chunk after a
    // drop, hence the kept + 1 below.
    ObjectPtr root = ReadRoot(c.shape + good, &result);
    EXPECT_EQ(result, 0) << c.what;
    EXPECT_EQ(ChildCount(*root), c.kept + 1) << c.what;
  }
  std::int16_t result = -1;
  // Levels are adjusted by form while reading: form 4 with 0 levels becomes 2, and form 3 with 7
  // levels becomes 1.
  ObjectPtr root = ReadRoot(Chunk("PRSM", poly(4, 0, 4, 4)), &result);
  EXPECT_EQ(ChildAt(*root, 0)->levels, 2);
  root = ReadRoot(Chunk("PRSM", poly(3, 7, 4, 4)), &result);
  EXPECT_EQ(ChildAt(*root, 0)->levels, 1);
  // A plain prism's levels have no effect: they are kept as stored.
  root = ReadRoot(Chunk("PRSM", poly(1, 5, 4, 4)), &result);
  EXPECT_EQ(ChildAt(*root, 0)->levels, 5);
}

// A chunk that holds less than its header claims tells a damaged file: the
// objects before it stay, and the reading ends there.
TEST(ObjectTreeRead, AChunkCutShortFailsTheReadAndKeepsWhatCameBefore) {
  ObjectPtr box(test::NewBox(0, 0, 0, 2, 2, 2));
  const std::string good = ShapeChunk(*box);
  // The header keeps the full length while 10 bytes are gone. That differs from the short payloads
  // in the test above, whose headers state the short length and which are therefore accepted.
  const std::string cut = good.substr(0, good.size() - 10);
  struct Case {
    const char* what;
    std::string payload;
    std::int16_t result;
    std::int32_t kept;
  };
  // In the third case the group's length is right, but the shape inside claims 10 bytes more than
  // the group holds. The group is not kept and the intact shape after it is not reached. In the
  // last case only 3 of the 8 header bytes are there.
  const Case cases[] = {
      {"two whole shapes", good + good, 0, 2},
      {"the second shape cut short", good + cut, kStreamShortRead, 1},
      {"a shape cut short by its group", good + Chunk("PGRP", cut) + good, kStreamShortRead, 1},
      {"half a header after a shape", good + "PRS", kStreamShortRead, 1},
  };
  for (const Case& c : cases) {
    std::int16_t result = -1;
    ObjectPtr root = ReadRoot(c.payload, &result);
    EXPECT_EQ(result, c.result) << c.what;
    EXPECT_EQ(ChildCount(*root), c.kept) << c.what;
  }
}

// A shape whose vertices cannot be made has no faces: the read says that
// memory ran out instead of answering a whole model.
TEST(ObjectTreeRead, AShapeWhoseRebuildRunsOutOfMemoryFailsTheRead) {
  ObjectPtr dome(test::NewBox(0, 0, 0, 2, 2, 2));
  dome->form = kFormRounded;
  dome->levels = 64;  // hundreds of vertices, far beyond any other block of the read
  // Proves that the dome can be built with enough memory, so the failure below comes from the
  // limit alone.
  ASSERT_EQ(dome->RebuildAll(), kArrayOk);
  const std::string chunk = ShapeChunk(*dome);
  const std::string inGroup = Chunk("PGRP", chunk);
  for (const std::string& payload : {chunk, inGroup}) {
    ObjectPtr root(test::NewRoot());
    Stream in;
    // The payload is loaded before the limit is set, so this preparation cannot be what fails.
    test::LoadStream(in, payload);
    w16::HeapFailAbove(2048);
    // EXPECT and not ASSERT: leaving the test here would skip the reset and let the failure
    // injection reach into later tests.
    EXPECT_EQ(StreamModelRoot(*root, in), kArrayOutOfMemory);
    w16::HeapResetFailureInjection();
    std::int16_t result = -1;
    // The same bytes read without the limit succeed, so the data was not the cause.
    ReadRoot(payload, &result);
    EXPECT_EQ(result, 0);
  }
}

TEST(ObjectTreeRead, DeeplyNestedGroupsStopAtTheLimit) {
  std::string nested;
  // Built from the inside out: each pass wraps what exists so far, giving 50 groups more than the
  // limit. The surplus is dropped quietly, and the read still answers 0.
  for (int i = 0; i < kMaxObjectNesting + 50; ++i) nested = Chunk("PGRP", nested);
  std::int16_t result = -1;
  ObjectPtr root = ReadRoot(nested, &result);
  EXPECT_EQ(result, 0);
  int depth = 0;
  for (const ModelObject* o = root.get(); ChildCount(*o) > 0; o = ChildAt(*o, 0)) ++depth;
  EXPECT_EQ(depth, kMaxObjectNesting);
}

TEST(ObjectTreeWrite, EveryFailedWriteIsReported) {
  test::FakeTextureIds ids;
  ObjectPtr model(test::NewSampleModel(ids));
  TransferContext context{.textureIds = &ids};
  const auto full = static_cast<std::int32_t>(test::WrittenRoot(*model, &ids).size());
  // Runs one full write for every possible point of failure, from no byte at all to one byte
  // short. A result that is ignored anywhere in the writer shows up as a 0 at some budget.
  for (std::int32_t budget = 0; budget < full; ++budget) {
    test::FailingStream out(budget);
    const TransferContextScope scope(out, context);
    ASSERT_NE(StreamModelRoot(*model, out), 0) << "budget " << budget;
  }
  // With exactly the full size the write succeeds, so the failures above are due to the missing
  // bytes.
  test::FailingStream enough(full);
  const TransferContextScope scope(enough, context);
  EXPECT_EQ(StreamModelRoot(*model, enough), 0);
}

// Cancels once `polls` polls have passed; can run an action at one poll.
class CancelAfter : public TransferProgress {
 public:
  explicit CancelAfter(int polls) : polls_(polls) {}
  // `action` runs at the poll numbered `at`, counted from 1.
  void RunAtPoll(int at, std::function<void()> action) {
    actionAt_ = at;
    action_ = std::move(action);
  }
  void SetProgressValue(std::int32_t value) override { value_ = value; }
  std::int32_t ProgressValue() const override { return value_; }
  std::int16_t ProgressCheckCancel(std::int32_t) override {
    // The action runs before the answer is given, so it can start another transfer in the middle
    // of this poll. seen_ is at least 1 when compared, so the default actionAt_ of 0 matches no
    // poll and an empty action_ is not called.
    if (++seen_ == actionAt_) action_();
    // With polls_ = 3 the counter goes 2, 1, 0 and the first three polls let the transfer go on;
    // the fourth gives -1 and cancels. Later polls keep cancelling.
    return --polls_ < 0 ? 1 : 0;
  }
  int Polls() const { return seen_; }

 private:
  int polls_;
  int seen_ = 0;
  int actionAt_ = 0;
  std::function<void()> action_;
  std::int32_t value_ = 0;
};

TEST(ObjectTreeProgress, ACancelEndsTheTransferWithMinusTwo) {
  test::FakeTextureIds ids;
  ObjectPtr model(test::NewSampleModel(ids));
  const std::string bytes = test::WrittenRoot(*model, &ids);
  {
    CancelAfter cancel(3);
    Stream out(kStreamWrite);
    TransferContext context{.progress = &cancel, .textureIds = &ids};
    const TransferContextScope scope(out, context);
    EXPECT_EQ(StreamModelRoot(*model, out), kTransferCancelled);
  }
  {
    CancelAfter cancel(5);
    std::int16_t result = 0;
    ReadRoot(bytes, &result, {.progress = &cancel, .textureIds = &ids});
    EXPECT_EQ(result, kTransferCancelled);
  }
  // Too many polls for this model to reach, so the object serves as a plain progress counter.
  CancelAfter never(1 << 30);
  Stream out(kStreamWrite);
  TransferContext context{.progress = &never, .textureIds = &ids};
  const TransferContextScope scope(out, context);
  EXPECT_EQ(StreamModelRoot(*model, out), 0);
  // Writing counts one step per object.
  EXPECT_EQ(never.ProgressValue(), CountObjects(*model, true));
}

// A read started from a poll of another read deep in its groups (a paste,
// a library read) has its own progress, texture IDs and nesting depth, and
// leaves the other's as they were.
TEST(ObjectTreeProgress, AReadDuringAnotherKeepsItsOwnContext) {
  test::FakeTextureIds outerIds, innerIds;
  ObjectPtr box(test::NewBox(0, 0, 0, 2, 2, 2));
  SetObjectTexture(*box, outerIds.Entry(0), kInsideSide);
  // Written as ID 1: each read resolves it through its own table.
  const std::string texturedBox = ShapeChunk(*box, &outerIds);

  constexpr int kOuterDepth = 100;
  std::string outer = texturedBox;
  for (int i = 0; i < kOuterDepth; ++i) outer = Chunk("PGRP", outer);
  std::string deep;
  for (int i = 0; i < kMaxObjectNesting + 50; ++i) deep = Chunk("PGRP", deep);
  // The box stands in front of the deep groups, so one read tests both the inner texture table and
  // the inner depth limit.
  const std::string inner = texturedBox + deep;

  CancelAfter outerProgress(1 << 30), innerProgress(1 << 30);
  ObjectPtr innerRoot;
  std::int16_t innerResult = -1;
  // The polls at the start of the root and of every group come first; the
  // next one is the box's, at the bottom of the groups.
  outerProgress.RunAtPoll(kOuterDepth + 2, [&] {
    innerRoot = ReadRoot(inner, &innerResult, {.progress = &innerProgress, .textureIds = &innerIds});
  });
  std::int16_t outerResult = -1;
  ObjectPtr outerRoot = ReadRoot(outer, &outerResult, {.progress = &outerProgress, .textureIds = &outerIds});
  ASSERT_EQ(outerResult, 0);
  ASSERT_EQ(innerResult, 0);
  ASSERT_NE(innerRoot, nullptr);

  const ModelObject* outerBox = outerRoot.get();
  // Takes 101 steps: 100 through the groups and one more to the box.
  for (int i = 0; i <= kOuterDepth; ++i) outerBox = ChildAt(*outerBox, 0);
  EXPECT_EQ(outerBox->insideTexture, outerIds.Entry(0));
  ASSERT_EQ(ChildCount(*innerRoot), 2);
  EXPECT_EQ(ChildAt(*innerRoot, 0)->insideTexture, innerIds.Entry(0));
  int depth = 0;
  for (const ModelObject* o = ChildAt(*innerRoot, 1); ChildCount(*o) > 0; o = ChildAt(*o, 0)) ++depth;
  // The walk starts at the outermost group, which is itself one level, hence depth + 1. If the
  // nesting depth were shared, the inner read would stop about 100 levels earlier.
  EXPECT_EQ(depth + 1, kMaxObjectNesting);
  // Each window followed its own stream to its end.
  EXPECT_EQ(outerProgress.ProgressValue(), static_cast<std::int32_t>(outer.size()));
  EXPECT_EQ(innerProgress.ProgressValue(), static_cast<std::int32_t>(inner.size()));
  EXPECT_GT(innerProgress.Polls(), kMaxObjectNesting);
}

// Counts the 16-bit words cannot hold: the save is refused and the stream
// keeps exactly the bytes it had.
TEST(ObjectTreeWrite, CountsBeyondTheWordsAreRefusedAndWriteNothing) {
  struct Case {
    const char* name;
    // The function returns void because the ASSERT macros inside the lambdas need it. A failed one
    // leaves only the lambda, not the test.
    void (*grow)(ModelObject& shape);
  };
  const Case cases[] = {
      {"outline points",
       [](ModelObject& shape) {
         // The points are appended straight to the array, since MakePrism would refuse them. A box
         // starts with 4 points, so i runs from 4 to 32767 and the outline ends with 32768, one
         // more than a signed word holds.
         for (std::int32_t i = OutlineCount(shape); i <= kMaxWordCount; ++i)
           ASSERT_GE(AppendValue(*shape.outline, FixedPoint{i, 0}), 0);
       }},
      {"mesh vertices",
       [](ModelObject& shape) {
         shape.kind = kKindMesh;
         shape.meshVertices.reset(NewArrayOf<FixedVector3>(4096));
         shape.meshPolygons.reset(NewArrayOf<DynamicArray*>(4));
         for (std::int32_t i = 0; i < 40000; ++i) ASSERT_GE(AppendValue(*shape.meshVertices, FixedVector3{i, 0, 0}), 0);
       }},
      {"polygon indices",
       [](ModelObject& shape) {
         shape.kind = kKindMesh;
         shape.meshVertices.reset(NewArrayOf<FixedVector3>(4));
         shape.meshPolygons.reset(NewArrayOf<DynamicArray*>(4));
         ASSERT_GE(AppendValue(*shape.meshVertices, FixedVector3{0, 0, 0}), 0);
         DynamicArray* indices = NewArrayOf<std::int16_t>(4096);
         // The polygon list stores the pointer, so the indices can still be added afterwards
         // through the same array.
         ASSERT_GE(AppendValue(*shape.meshPolygons, indices), 0);
         for (std::int32_t i = 0; i <= kMaxWordCount; ++i) ASSERT_GE(AppendValue(*indices, std::int16_t{0}), 0);
       }},
      {"feature points",
       [](ModelObject& shape) {
         Surface* surface = ObjectSurface(shape, 1);
         ASSERT_NE(surface, nullptr);
         SurfaceFeature* feature = surface->NewFeature();
         feature->InitFeature();
         // The feature is made valid with four points first and grown only then, so its point
         // count is the one thing wrong with it.
         ASSERT_EQ(MakePolygonFeature(*feature, test::Rectangle(0, 0, 1, 1).Array(), 0, 0), kArrayOk);
         surface->AddFeature(*feature, kOpeningSide);
         for (std::int32_t i = FeaturePointCount(*feature); i <= kMaxWordCount; ++i)
           ASSERT_GE(AppendValue(*feature->outline, FixedPoint{i, 0}), 0);
       }},
  };
  for (const Case& c : cases) {
    // In the root, or in a room of a group: the outermost object written
    // answers for the whole tree below it.
    for (const bool deep : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (deep ? " in a room of a group" : " in the root"));
      ObjectPtr root(test::NewRoot());
      ModelObject* container = root.get();
      ModelObject* group = nullptr;
      if (deep) {
        group = test::NewGroup();
        ASSERT_EQ(InsertIntoContainer(*root, *group), kArrayOk);
        container = test::NewBox(-10, -10, -10, 10, 10, 10);
        ASSERT_EQ(InsertIntoContainer(*group, *container), kArrayOk);
      }
      ModelObject* shape = test::NewBox(0, 0, 0, 1, 1, 1);
      ASSERT_EQ(InsertIntoContainer(*container, *shape), kArrayOk);
      c.grow(*shape);
      for (ModelObject* written : {root.get(), group, shape}) {
        // There is no group when the shape sits directly in the root.
        if (written == nullptr) continue;
        Stream out(kStreamWrite);
        // Bytes already in the stream make the check stricter: a refused save must neither add
        // anything, such as a chunk header, nor remove what was there.
        std::string before = "earlier";
        ASSERT_EQ(out.StreamTransferBytes(before.data(), static_cast<std::int32_t>(before.size())), kStreamOk);
        const std::int16_t result = written == root.get() ? StreamModelRoot(*written, out)
                                    : written == group    ? StreamGroup(*written, out)
                                                          : StreamShape(*written, out);
        EXPECT_EQ(result, kStreamCountTooLarge);
        EXPECT_EQ(test::StreamBytes(out), before);
      }
    }
  }
}

// A prism of `sides` side faces (and its two ends) on a circle.
ModelObject* ManySidedPrism(std::int32_t sides, double x) {
  DynamicArray points(0, sizeof(FixedPoint), sides);
  for (std::int32_t i = 0; i < sides; ++i) {
    // The negative angle gives the same turning direction as the outlines of the boxes.
    const double angle = -2 * 3.14159265358979323846 * i / sides;  // clockwise
    // EXPECT is used because ASSERT does not compile in a function that returns a value.
    EXPECT_GE(AppendValue(points, FixedPoint{F(x + 10 * std::cos(angle)), F(10 * std::sin(angle))}), 0);
  }
  ModelObject* prism = test::NewObject();
  EXPECT_EQ(MakePrism(*prism, AxisZ, kFormPlain, points, 0, F(1)), kStreamOk);
  return prism;
}

// A room's "CONN" records counted in a 16-bit word: a chain of 218
// prisms of 151 faces, each face linked with the same face of the next
// prism, fills the word exactly; one link more to the room, and the save is
// refused with the stream as it was, whichever object holding the room is
// written.
TEST(ObjectTreeWrite, FaceLinksBeyondTheRecordWordAreRefusedAndWriteNothing) {
  constexpr std::int32_t kPrisms = 218;
  // 149 sides and two ends make 151 faces. The 218 prisms form 217 neighbouring pairs, and 217 *
  // 151 = 32767 links.
  constexpr std::int32_t kSides = 149;
  ObjectPtr root(test::NewRoot());
  ModelObject* group = test::NewGroup();
  ASSERT_EQ(InsertIntoContainer(*root, *group), kArrayOk);
  ModelObject* room = test::NewBox(-100, -100, -100, 100, 100, 100);
  ASSERT_EQ(InsertIntoContainer(*group, *room), kArrayOk);
  ModelObject* previous = nullptr;
  for (std::int32_t i = 0; i < kPrisms; ++i) {
    // The prisms overlap and run far beyond the room, up to x = 217. That does no harm, since the
    // links are made by face number and not by position.
    ModelObject* prism = ManySidedPrism(kSides, i);
    ASSERT_EQ(InsertIntoContainer(*room, *prism), kArrayOk);
    if (previous != nullptr)
      for (std::int32_t face = 0; face < TotalFaceCount(*prism); ++face) LinkObjectFaces(*previous, face, *prism, face);
    previous = prism;
  }
  // Guards the arithmetic: with other constants the test would no longer stand exactly on the
  // limit.
  ASSERT_EQ((kPrisms - 1) * TotalFaceCount(*previous), kMaxWordCount);
  {
    Stream out(kStreamWrite);
    EXPECT_EQ(StreamModelRoot(*root, out), kStreamOk) << "the word full";
  }
  // Brings the count to 32768. The face already has a link to the previous prism, so a face may
  // carry more than one.
  LinkObjectFaces(*previous, 0, *room, 0);
  for (ModelObject* written : {root.get(), group, room}) {
    Stream out(kStreamWrite);
    std::string before = "earlier";
    ASSERT_EQ(out.StreamTransferBytes(before.data(), static_cast<std::int32_t>(before.size())), kStreamOk);
    const std::int16_t result = written == root.get() ? StreamModelRoot(*written, out)
                                : written == group    ? StreamGroup(*written, out)
                                                      : StreamShape(*written, out);
    EXPECT_EQ(result, kStreamCountTooLarge);
    EXPECT_EQ(test::StreamBytes(out), before);
  }
}

TEST(ObjectTreeWrite, ShapesAreNotMadeBeyondTheCountsAFileHolds) {
  ObjectPtr mesh(test::NewTetrahedron());
  auto* vertices = NewArrayOf<FixedVector3>(4096);
  auto* polygons = NewArrayOf<DynamicArray*>(4);
  for (std::int32_t i = 0; i < 40000; ++i) EXPECT_GE(AppendValue(*vertices, FixedVector3{i, 0, 0}), 0);
  // A refused mesh leaves the object with its old four vertices and does not take over the arrays,
  // so the test deletes both itself.
  EXPECT_EQ(MakeMesh(*mesh, vertices, polygons), kStreamCountTooLarge);
  EXPECT_EQ(ArrayCountOf(mesh->meshVertices), 4);
  delete vertices;
  delete polygons;

  DynamicArray points(0, sizeof(FixedPoint), 4096);
  for (std::int32_t i = 0; i <= kMaxWordCount; ++i) EXPECT_GE(AppendValue(points, FixedPoint{i, i % 7}), 0);
  ObjectPtr prism(test::NewBox(0, 0, 0, 1, 1, 1));
  EXPECT_EQ(MakePrism(*prism, AxisZ, kFormPlain, points, 0, F(1)), kStreamCountTooLarge);
  EXPECT_EQ(OutlineCount(*prism), 4);
  // One point short of the limit: the edits may fill it, never pass it.
  EXPECT_EQ(points.ArraySetCount(kMaxWordCount - 1), kArrayOk);
  ASSERT_EQ(points.ArrayCopyTo(*prism->outline), kArrayOk);
  // Two more would give 32768. The request is refused as a whole, not cut down to the one point
  // that fits, so the count stays at 32766; the single point after it is accepted and gives 32767.
  AppendOutlinePoints(*prism, 2);
  EXPECT_EQ(OutlineCount(*prism), kMaxWordCount - 1);
  AppendOutlinePoints(*prism, 1);
  EXPECT_EQ(OutlineCount(*prism), kMaxWordCount);
  // Inserting obeys the same limit as appending: on a full outline it changes nothing.
  InsertOutlinePoint(*prism, 0, {0, 0});
  EXPECT_EQ(OutlineCount(*prism), kMaxWordCount);
}

}  // namespace
}  // namespace qc
