/*
 * Checks the bytes a surface writes for its colours, textures and features, and what a surface
 * makes of such bytes when it reads them. Written and ReadInto carry a surface out to a string and
 * back through a memory stream, while Chunk, Bytes and FeatureChunk build payloads by hand, some
 * of them damaged. Textures travel as IDs, so both directions need the same table. Malformed parts
 * are expected to drop out without stopping the read, whereas a write that runs out of room must
 * return an error.
 */
#include "model/surfaces/surface_chunks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/objects/object_faces.h"
#include "model/objects/object_textures.h"
#include "model/surfaces/surface.h"
#include "model/surfaces/surface_feature.h"
#include "model/surfaces/surface_features.h"
#include "../model_builders.h"
#include "../stream_fakes.h"

namespace qc {
namespace {

using test::F;

using test::ObjectPtr;

std::string Written(Surface& surface, TextureIdTable* ids = nullptr) {
  Stream out(kStreamWrite);
  TransferContext context{.textureIds = ids};
  // Declared last, the scope ends before the context and the stream it refers to.
  const TransferContextScope scope(out, context);
  EXPECT_EQ(surface.Transfer(out), 0);
  return test::StreamBytes(out);
}

// Reads the payload into a fresh surface on the given face.
Surface* ReadInto(ModelObject& object, std::int32_t face, const std::string& bytes, TextureIdTable* ids = nullptr) {
  // The surface belongs to the object, so the returned pointer is good only while the caller keeps
  // that object alive.
  Surface* surface = ObjectSurface(object, face);
  Stream in;
  test::LoadStream(in, bytes);
  TransferContext context{.textureIds = ids};
  const TransferContextScope scope(in, context);
  // The payload is read as the inside of a chunk that spans it.
  EXPECT_EQ(surface->Transfer(in), 0);
  return surface;
}

using test::Bytes;
using test::Chunk;

// Square(1, 1, 2) gives (1, 1), (1, 3), (3, 3), (3, 1). The caller holds a raw pointer until
// AddFeature hands the feature to a surface.
SurfaceFeature* Square(double x0, double y0, double size) {
  SurfaceFeature* feature = NewInitializedFeature();
  test::Outline outline{{F(x0), F(y0)}, {F(x0), F(y0 + size)}, {F(x0 + size), F(y0 + size)}, {F(x0 + size), F(y0)}};
  EXPECT_EQ(MakePolygonFeature(*feature, outline.Array(), 0, 0), 0);
  return feature;
}

TEST(SurfaceColors, BothSidesGoOutAsSelector2) {
  ObjectPtr box(test::NewBox(0, 0, 0, 10, 10, 10));
  Surface* surface = ObjectSurface(*box, 1);
  surface->flags |= kOwnColorSide0 | kOwnColorSide2;
  surface->color0 = {0x1200, 0x3400, 0xFF00};
  surface->color2 = {0xFF00, 0, 0};
  surface->opacity = 0x8000;
  // Selector word 2, then side 0 as 00 12 34 FF and side 2 as 80 FF 00 00. A channel keeps its
  // high byte, and the opacity stands before the second colour, leaving 0 before the first.
  EXPECT_EQ(Written(*surface), Chunk("COLR", Bytes({0x00, 0x02, 0x00, 0x12, 0x34, 0xFF, 0x80, 0xFF, 0x00, 0x00})));
}

TEST(SurfaceColors, OpacityKeepsItsHighByteAndTheSelectorPicksTheSides) {
  struct Case {
    const char* what;
    std::uint16_t flags;
    std::uint16_t opacity;
    std::uint16_t readOpacity;
    int selector;
  };
  // Selector 1 means side 0 alone, 3 side 2 alone and 2 both. Only the high byte of the opacity is
  // stored, so 0xFFFF returns as 0xFF00 and 0x0FFF as 0x0F00.
  const Case cases[] = {
      {"side 0 opaque", kOwnColorSide0, 0xFFFF, 0xFF00, 1},
      {"side 2 clear", kOwnColorSide2, 0x0FFF, 0x0F00, 3},
      {"both translucent", kOwnColorSide0 | kOwnColorSide2, 0x8000, 0x8000, 2},
  };
  for (const Case& c : cases) {
    ObjectPtr box(test::NewBox(0, 0, 0, 10, 10, 10));
    Surface* surface = ObjectSurface(*box, 1);
    surface->flags = c.flags;
    surface->color0 = {0x1000, 0x2000, 0x3000};
    surface->color2 = {0x4000, 0x5000, 0x6000};
    surface->opacity = c.opacity;
    const std::string bytes = Written(*surface);
    // Tag and length take bytes 0 to 7 and the selector is a big-endian word, so byte 9 is its low
    // half.
    EXPECT_EQ(static_cast<int>(bytes[9]), c.selector) << c.what;
    ObjectPtr other(test::NewBox(0, 0, 0, 10, 10, 10));
    Surface* back = ReadInto(*other, 1, bytes);
    EXPECT_EQ(back->flags & kOwnColorMask, c.flags) << c.what;
    EXPECT_EQ(back->opacity, c.readOpacity) << c.what;
    if (c.flags & kOwnColorSide0) {
      EXPECT_EQ(back->color0.green, 0x2000) << c.what;
    }
    if (c.flags & kOwnColorSide2) {
      EXPECT_EQ(back->color2.green, 0x5000) << c.what;
    }
  }
}

TEST(SurfaceColors, ShortOrUnknownSelectorsChangeNothing) {
  // Selector 2 with one colour in place of two, an unknown selector 7, and selector 1 cut off
  // inside its colour. A reader that set flags or opacity before checking the length would fail
  // here.
  for (const std::string& payload : {Bytes({0, 2, 0, 1, 2, 3}), Bytes({0, 7, 0, 1, 2, 3}), Bytes({0, 1, 0})}) {
    ObjectPtr box(test::NewBox(0, 0, 0, 10, 10, 10));
    Surface* back = ReadInto(*box, 1, Chunk("COLR", payload));
    EXPECT_EQ(back->flags & kOwnColorMask, 0);
    EXPECT_EQ(back->opacity, 0);
  }
}

TEST(SurfacePayload, NoOwnStateWritesNothing) {
  ObjectPtr box(test::NewBox(0, 0, 0, 10, 10, 10));
  EXPECT_EQ(Written(*ObjectSurface(*box, 2)), "");
  // The opening side's flag has no selector: still no colour goes out.
  Surface* opening = ObjectSurface(*box, 3);
  opening->flags |= static_cast<std::uint16_t>(kOwnColorSide0 << SideIndex(kOpeningSide));
  EXPECT_EQ(Written(*opening), "");
}

// The colour payload by itself: without an own colour of side 0 or side 2
// it has no selector to write.
TEST(SurfaceColors, WithoutAnOwnColourThePayloadIsEmpty) {
  ObjectPtr box(test::NewBox(0, 0, 0, 10, 10, 10));
  Surface* surface = ObjectSurface(*box, 1);
  for (const std::uint16_t flags : {std::uint16_t{0}, static_cast<std::uint16_t>(kOwnColorSide0 << SideIndex(kOpeningSide))}) {
    surface->flags = flags;
    // A real colour on side 2 shows that the flags, not the stored values, decide what is written.
    surface->color2 = {0x4000, 0x5000, 0x6000};
    Stream out(kStreamWrite);
    EXPECT_EQ(StreamSurfaceColors(*surface, out), kStreamOk) << flags;
    EXPECT_EQ(test::StreamBytes(out), "") << flags;
  }
}

TEST(SurfaceTextures, AnUntexturedSideGoesOutAsTheNoTextureId) {
  test::FakeTextureIds ids;
  ObjectPtr box(test::NewBox(0, 0, 0, 10, 10, 10));
  Surface* surface = ObjectSurface(*box, 1);
  StoreSurfaceSideTexture(*surface, ids.Entry(2), kOutsideSide);
  const std::string bytes = Written(*surface, &ids);
  // FF FF FF FE is the no-texture ID for side 0. Entry(2) goes out as 3 because the fake table
  // counts its IDs from 1.
  EXPECT_EQ(bytes, Chunk("SUTX", Chunk("TXID", Bytes({0xFF, 0xFF, 0xFF, 0xFE})) + Chunk("TXOD", Bytes({0, 0, 0, 3})) +
                                     Chunk("TATR", "")));
  // Read onto an object textured inside: side 0 stays explicitly untextured.
  ObjectPtr other(test::NewBox(0, 0, 0, 10, 10, 10));
  SetObjectTexture(*other, ids.Entry(0), kInsideSide);
  Surface* back = ReadInto(*other, 1, bytes, &ids);
  EXPECT_EQ(SurfaceSideTexture(*back, kInsideSide), nullptr);
  // The texture was stored for kOutsideSide, and a lookup for kOpeningSide finds it too, though
  // the flags name only side 0 and side 2.
  EXPECT_EQ(SurfaceSideTexture(*back, kOpeningSide), ids.Entry(2));
  EXPECT_EQ(back->flags & kOwnTextureMask, kOwnTextureSide0 | kOwnTextureSide0 << 2);
  // On an untextured object the null side follows the object again.
  ObjectPtr plain(test::NewBox(0, 0, 0, 10, 10, 10));
  EXPECT_EQ(ReadInto(*plain, 1, bytes, &ids)->flags & kOwnTextureMask, kOwnTextureSide0 << 2);
}

TEST(SurfacePayload, FeaturesOfEverySideComeBackInOrder) {
  test::FakeTextureIds ids;
  ObjectPtr box(test::NewBox(0, 0, 0, 10, 10, 10));
  Surface* surface = ObjectSurface(*box, 1);
  SurfaceFeature* a = Square(1, 1, 2);
  SurfaceFeature* b = Square(4, 1, 2);
  SurfaceFeature* c = Square(1, 4, 3);
  SetFeatureName(*a, "door", 4);
  SetFeatureData(*b, "\x01\x02\x03", 3);
  SetFeatureColor(*b, {0x1100, 0x2200, 0x3300}, 0x8000);
  AttachFeatureTexture(*c, ids.Entry(1));
  SetFeatureAngle(*c, F(0.5));
  c->SetFeatureSubkind(12);
  // The adds alternate between sides, but order is kept per side: a and c must come back as first
  // and second on kOpeningSide, with b alone on kInsideSide.
  surface->AddFeature(*a, kOpeningSide);
  surface->AddFeature(*b, kInsideSide);
  surface->AddFeature(*c, kOpeningSide);
  const std::string bytes = Written(*surface, &ids);

  ObjectPtr other(test::NewBox(0, 0, 0, 10, 10, 10));
  Surface* back = ReadInto(*other, 1, bytes, &ids);
  ASSERT_EQ(SurfaceFeatureCount(*back, kInsideSide), 1);
  ASSERT_EQ(SurfaceFeatureCount(*back, kOpeningSide), 2);
  EXPECT_EQ(SurfaceFeatureCount(*back, kOutsideSide), 0);
  const SurfaceFeature& door = *SurfaceFeatureAt(*back, kOpeningSide, 0);
  ASSERT_NE(door.name, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(door.name->ArrayData()), 4), "door");
  EXPECT_EQ(door.data, nullptr);
  EXPECT_EQ(SurfaceFeatureAt(*back, kInsideSide, 0)->opacity, 0x8000);
  EXPECT_EQ(SurfaceFeatureAt(*back, kInsideSide, 0)->color.green, 0x2200);
  EXPECT_EQ(SurfaceFeatureAt(*back, kOpeningSide, 1)->texture, ids.Entry(1));
  EXPECT_EQ(SurfaceFeatureAt(*back, kOpeningSide, 1)->subkind, 12);
  // Everything written comes back: the second write gives the same bytes.
  EXPECT_EQ(Written(*back, &ids), bytes);
}

// One FEAT chunk holding a square feature whose parts can be spoiled.
std::string FeatureChunk(int side, int count, int pointsGiven, const std::string& extra = "") {
  // The count is split into a big-endian word, so 0x8004 reads as a negative 16-bit number. It is
  // separate from pointsGiven so that it can disagree with the data.
  std::string poly = Bytes({0, 1, count >> 8 & 0xFF, count & 0xFF});
  for (int i = 0; i < pointsGiven; ++i) {
    // The points run (0, 0), (0, 2), (2, 2), (2, 0), each coordinate with its whole part in the
    // first two bytes and a zero fraction. With three points the last is left out and a triangle
    // remains.
    const int x = (i == 2 || i == 3) ? 2 : 0, y = (i == 1 || i == 2) ? 2 : 0;
    poly += Bytes({0, x, 0, 0, 0, y, 0, 0});
  }
  return Chunk("FEAT", Bytes({side >> 8 & 0xFF, side & 0xFF}) + extra + Chunk("COLR", Bytes({0xFF, 1, 2, 3})) +
                           Chunk("POLY", poly));
}

TEST(SurfacePayload, FeaturesThatDoNotHoldTogetherAreDropped) {
  struct Case {
    const char* what;
    std::string bytes;
    std::int32_t kept;
  };
  const Case cases[] = {
      {"a good square", FeatureChunk(1, 4, 4), 1},
      {"side 3", FeatureChunk(3, 4, 4), 0},
      {"side -1", FeatureChunk(0xFFFF, 4, 4), 0},
      {"two points", FeatureChunk(1, 2, 2), 0},
      {"more points counted than held", FeatureChunk(1, 400, 4), 0},
      {"a negative count", FeatureChunk(1, 0x8004, 4), 0},
      {"two names, the second kept", FeatureChunk(1, 4, 4, Chunk("NAME", "first") + Chunk("NAME", "second")), 1},
      {"a short placement", FeatureChunk(1, 4, 4, Chunk("POSN", Bytes({0, 1, 0, 0}))), 1},
  };
  for (const Case& c : cases) {
    ObjectPtr box(test::NewBox(0, 0, 0, 10, 10, 10));
    // The triangle follows in the same payload, so a dropped feature that left the stream at the
    // wrong place would spoil the count.
    Surface* back = ReadInto(*box, 1, c.bytes + FeatureChunk(1, 3, 3));
    // The good triangle after each case is always read.
    EXPECT_EQ(CountSurfaceFeatures(*back), c.kept + 1) << c.what;
  }
  ObjectPtr box(test::NewBox(0, 0, 0, 10, 10, 10));
  Surface* back = ReadInto(*box, 1, FeatureChunk(1, 4, 4, Chunk("NAME", "first") + Chunk("NAME", "second")));
  // Six letters mean "second"; "first" would give 5.
  EXPECT_EQ(SurfaceFeatureAt(*back, kOpeningSide, 0)->name->ArrayCount(), 6);
}

// Budgets from 0 to one byte short of the full length move the failure through the whole payload,
// so an error swallowed at some depth shows up as a 0 result. The run with the exact length proves
// that the failures come from the budget alone.
TEST(SurfacePayload, EveryFailedWriteIsReported) {
  ObjectPtr box(test::NewBox(0, 0, 0, 10, 10, 10));
  Surface* surface = ObjectSurface(*box, 1);
  surface->flags |= kOwnColorSide0;
  SurfaceFeature* a = Square(1, 1, 2);
  // Three letters make an odd name chunk, which brings the pad byte under test as well.
  SetFeatureName(*a, "abc", 3);
  surface->AddFeature(*a, kOpeningSide);
  const auto full = static_cast<std::int32_t>(Written(*surface).size());
  for (std::int32_t budget = 0; budget < full; ++budget) {
    test::FailingStream out(budget);
    EXPECT_NE(surface->Transfer(out), 0) << "budget " << budget;
  }
  test::FailingStream enough(full);
  EXPECT_EQ(surface->Transfer(enough), 0);
}

}  // namespace
}  // namespace qc
