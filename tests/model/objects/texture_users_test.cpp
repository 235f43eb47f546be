// Texture users: the setters keep the entries' user lists, the coordinates
// follow the picture and the settings, and the walks over an entry's users.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "framework/typed_array.h"
#include "model/objects/model_root_holder.h"
#include "model/objects/object_faces.h"
#include "model/objects/object_rebuild.h"
#include "model/render_data/object_render_data.h"
#include "model/objects/object_textures.h"
#include "model/surfaces/surface.h"
#include "model/surfaces/surface_feature.h"
#include "model/surfaces/surface_features.h"
#include "model/textures/texture_entry.h"
#include "model/textures/texture_image.h"
#include "model/objects/texture_users.h"
#include "../model_builders.h"
#include "../stream_fakes.h"
#include "../texture_fixture.h"

namespace qc {
namespace {

using test::F;
using test::ObjectPtr;

// These count uses, not users: an object or surface showing the entry on both sides is listed
// twice.
std::int32_t Objects(const TextureEntry* entry) { return entry->objectUsers->ArrayCount(); }
std::int32_t Surfaces(const TextureEntry* entry) { return entry->surfaceUsers->ArrayCount(); }
std::int32_t Features(const TextureEntry* entry) { return entry->featureUsers->ArrayCount(); }

// The caller has to hand the feature to a surface with AddFeature, which then frees it with the
// object, or end it with CleanupFeature.
SurfaceFeature* Square(double size) {
  SurfaceFeature* feature = NewInitializedFeature();
  test::Outline outline{{0, 0}, {0, F(size)}, {F(size), F(size)}, {F(size), 0}};
  EXPECT_EQ(MakePolygonFeature(*feature, outline.Array(), F(1), F(1)), 0);
  return feature;
}

TEST(TextureUserLists, ObjectSettersListEverySideThatShowsAnEntry) {
  // Declared before the objects so that it outlives them: locals are destroyed in reverse order,
  // and a dying object still has to leave its entries' user lists.
  test::FakeTextureIds t;
  TextureEntry* a = t.Entry(0);
  TextureEntry* b = t.Entry(1);
  TextureEntry* c = t.Entry(2);
  ObjectPtr box(test::NewBox(0, 0, 0, 2, 2, 2));
  SetObjectTexture(*box, a, kInsideSide);
  SetObjectTexture(*box, b, kOutsideSide);
  EXPECT_EQ(GetObjectTexture(*box, kInsideSide), a);
  EXPECT_EQ(GetObjectTexture(*box, kOutsideSide), b);
  // Both sides are replaced in one call, so a and b each lose their use and c gains two.
  SetObjectTexture(*box, c, kBothSides);
  EXPECT_EQ(Objects(a), 0);
  EXPECT_EQ(Objects(b), 0);
  EXPECT_EQ(Objects(c), 2);
  // The entry a side already has: nothing leaves, nothing joins.
  SetObjectTexture(*box, c, kInsideSide);
  EXPECT_EQ(Objects(c), 2);
  // Side codes other than 0, 1, 2 set nothing.
  SetObjectTexture(*box, a, static_cast<FaceSide>(3));
  EXPECT_EQ(box->insideTexture, c);
  box.reset();
  EXPECT_EQ(Objects(c), 0);

  // An unset object takes no texture; the root's are not reported.
  ObjectPtr unset(test::NewObject());
  SetObjectTexture(*unset, a, kBothSides);
  EXPECT_EQ(unset->insideTexture, nullptr);
  EXPECT_EQ(Objects(a), 0);
  ObjectPtr root(test::NewRoot());
  SetObjectTexture(*root, a, kInsideSide);
  EXPECT_EQ(GetObjectTexture(*root, kInsideSide), nullptr);
}

TEST(TextureUserLists, SurfacesAndFeaturesJoinAndLeave) {
  test::FakeTextureIds t;
  TextureEntry* a = t.Entry(0);
  TextureEntry* b = t.Entry(1);
  ObjectPtr box(test::NewBox(0, 0, 0, 10, 10, 10));
  Surface* face = ObjectSurface(*box, 1);
  SetSurfaceSideTexture(*face, a, kBothSides);
  EXPECT_EQ(Surfaces(a), 2);
  // Only the inside changes hands; the outside keeps a, which therefore still counts one.
  SetSurfaceSideTexture(*face, b, kInsideSide);
  EXPECT_EQ(Surfaces(a), 1);
  EXPECT_EQ(Surfaces(b), 1);

  SurfaceFeature* feature = Square(2);
  face->AddFeature(*feature, kInsideSide);
  SetFeatureTexture(*feature, a);
  EXPECT_EQ(Features(a), 1);
  SetFeatureTexture(*feature, b);
  EXPECT_EQ(Features(a), 0);
  EXPECT_EQ(Features(b), 1);
  SurfaceFeature* loose = Square(1);
  // A feature that sits on no surface is listed as well, and must leave the list when it is
  // cleaned up.
  AttachFeatureTexture(*loose, a);
  EXPECT_EQ(Features(a), 1);
  loose->CleanupFeature();
  EXPECT_EQ(Features(a), 0);

  // Freeing the object frees its surfaces and features, which leave too.
  box.reset();
  EXPECT_EQ(Surfaces(a) + Surfaces(b) + Features(b), 0);
}

// An entry whose picture is a plain 32 x 32 port picture.
class PictureEntry {
 public:
  // A constructor can't use ASSERT, so the outcome is kept for ok(), which a test must check
  // before using the entry. The && chain stops at the first failure, so a null entry or picture is
  // never dereferenced.
  PictureEntry() : entry_(NewTextureEntry(table_)) {
    const auto picture = test::MakePicture(32, 32);
    ok_ = entry_ != nullptr && picture != nullptr && AttachPortImage(*entry_) == 0 &&
          SetTextureImageFromPort(*entry_, picture.get()) == 0;
  }
  ~PictureEntry() { DestroyTextureEntry(entry_); }
  // A copy would destroy the same entry a second time.
  PictureEntry(const PictureEntry&) = delete;
  PictureEntry& operator=(const PictureEntry&) = delete;

  bool ok() const { return ok_; }
  TextureEntry* get() const { return entry_; }

 private:
  // The order matters: entry_ is created from table_ in the initializer list, so the table must
  // already exist, and members are destroyed in reverse, after the destructor has destroyed the
  // entry.
  test::TextureSession session_;
  TextureTable table_;
  TextureEntry* entry_;
  bool ok_ = false;
};

TEST(TextureUserLists, ObjectsCountTheirUsesUntilTheyGo) {
  PictureEntry picture;
  ASSERT_TRUE(picture.ok());
  TextureEntry& entry = *picture.get();
  {
    // The inner block ends the box while the entry is still there to be checked. Each textured
    // side counts as one use and one load, hence 2.
    ObjectPtr box(test::NewBox(0, 0, 0, 2, 2, 2));
    SetObjectTexture(*box, &entry, kBothSides);
    EXPECT_EQ(entry.userCount, 2);
    EXPECT_EQ(entry.holder->loadCount, 2);
  }
  EXPECT_EQ(entry.userCount, 0);
  EXPECT_EQ(entry.holder->loadCount, 0);
}

// The smallest and largest u and v of a coordinate array.
struct Span {
  double minU, maxU, minV, maxV;
};
Span SpanOf(const DynamicArray& coords) {
  // The limits start the wrong way round, so the first point replaces all four.
  Span s{1e9, -1e9, 1e9, -1e9};
  for (std::int32_t i = 0; i < coords.ArrayCount(); ++i) {
    const FixedPoint& p = ArrayAt<FixedPoint>(coords, i);
    s.minU = std::min(s.minU, FixedToDouble(p.x));
    s.maxU = std::max(s.maxU, FixedToDouble(p.x));
    s.minV = std::min(s.minV, FixedToDouble(p.y));
    s.maxV = std::max(s.maxV, FixedToDouble(p.y));
  }
  return s;
}

// Once across the face: u and v run over the 32 texels' columns and rows.
void ExpectOnceAcross(const DynamicArray* coords, std::int32_t points, double repeatU = 1) {
  ASSERT_NE(coords, nullptr);
  ASSERT_EQ(coords->ArrayCount(), points);
  const Span s = SpanOf(*coords);
  EXPECT_EQ(s.minU, 0);
  // The 32 columns are numbered 0 to 31, so one pass ends at 31 and two repeats end at 62.
  EXPECT_NEAR(s.maxU, 31 * repeatU, 1e-3);
  EXPECT_EQ(s.minV, 0);
  EXPECT_NEAR(s.maxV, 31, 1e-3);
}

// The units are set on the root only, and the box finds them up the tree. The root owns the box
// once it is inserted, so box_ is a plain pointer. picture_ comes before root_ so that the box has
// left the entry's lists by the time the entry is destroyed.
class TextureCoordinates : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(picture_.ok());
    root_->units.reset(test::NewUnits(0.0254));
    box_ = test::NewBox(0, 0, 0, 8, 4, 2);
    ASSERT_EQ(InsertIntoContainer(*root_, *box_), 0);
  }
  TextureEntry& Entry() { return *picture_.get(); }

  PictureEntry picture_;
  ObjectPtr root_{test::NewRoot()};
  ModelObject* box_ = nullptr;
};

TEST_F(TextureCoordinates, EveryFaceOfATexturedObjectIsMappedOnItsTexturedSide) {
  // SetObjectTextureAndUpdate maps the faces at once, while SetObjectTexture only records the
  // texture and its use.
  SetObjectTextureAndUpdate(*box_, &Entry(), kOutsideSide);
  ASSERT_EQ(RenderItemCount(*box_->renderData), 6);
  for (std::int32_t i = 0; i < 6; ++i) {
    RenderItem& item = *RenderItemAt(*box_->renderData, i);
    SCOPED_TRACE(item.faceIndex);
    ExpectOnceAcross(FaceTexCoords(item, kOutsideSide), 4);
    EXPECT_EQ(ArrayCountOf(item.texCoords0), 0) << "the untextured inside";
  }
  // A new repeat count reaches every user through the entry.
  Entry().settings.repeatHorizontal = F(2);
  RecomputeTextureUsers(Entry());
  ExpectOnceAcross(FaceTexCoords(*RenderItemAt(*box_->renderData, 0), kOutsideSide), 4, 2);
}

TEST_F(TextureCoordinates, ARebuiltShapeIsMappedAgain) {
  SetObjectTexture(*box_, &Entry(), kInsideSide);
  EXPECT_EQ(ArrayCountOf(RenderItemAt(*box_->renderData, 0)->texCoords0), 0) << "set without update";
  // New geometry means new faces: the rebuild maps them.
  test::Outline wider = test::Rectangle(0, 0, 20, 4);
  // No texture call follows, so coordinates found below can only come from the rebuild. The face
  // is now 20 wide instead of 8 but still spans 0 to 31, because the picture is fitted to each
  // face.
  ASSERT_EQ(MakePrism(*box_, AxisZ, kFormPlain, wider.Array(), 0, F(2)), 0);
  for (std::int32_t i = 0; i < RenderItemCount(*box_->renderData); ++i)
    ExpectOnceAcross(FaceTexCoords(*RenderItemAt(*box_->renderData, i), kInsideSide), 4);
}

TEST_F(TextureCoordinates, ASurfacesOwnTextureAndAFeaturesAreMapped) {
  Surface* face = ObjectSurface(*box_, 1);
  // No separate update is needed here: setting a surface's texture maps it directly, and the same
  // goes for the feature below.
  SetSurfaceSideTexture(*face, &Entry(), kInsideSide);
  ExpectOnceAcross(face->texCoords0, 4);
  // The face's coordinates for the renderer are the surface's.
  EXPECT_EQ(FaceTexCoords(*ObjectFace(*box_, 1), kInsideSide), face->texCoords0);

  SurfaceFeature* feature = Square(1);
  face->AddFeature(*feature, kOutsideSide);
  SetFeatureTexture(*feature, &Entry());
  ExpectOnceAcross(FeatureTexCoords(*feature), 4);
}

TEST_F(TextureCoordinates, NothingIsMappedWithoutUnitsOrPicture) {
  test::FakeTextureIds t;
  // Without units anywhere up the tree.
  ObjectPtr lone(test::NewBox(0, 0, 0, 2, 2, 2));
  ASSERT_EQ(EffectiveUnits(*lone), nullptr);
  SetObjectTextureAndUpdate(*lone, &Entry(), kBothSides);
  EXPECT_EQ(ArrayCountOf(RenderItemAt(*lone->renderData, 0)->texCoords2), 0);
  Surface* face = ObjectSurface(*lone, 0);
  SetSurfaceSideTexture(*face, &Entry(), kInsideSide);
  EXPECT_EQ(ArrayCountOf(face->texCoords0), 0);
  // An entry without picture maps no face.
  ObjectPtr measured(test::NewBox(0, 0, 0, 2, 2, 2));
  // This box has units of its own, so the missing picture is the only thing left that can prevent
  // the mapping.
  measured->units.reset(test::NewUnits(1));
  SetObjectTextureAndUpdate(*measured, t.Entry(0), kBothSides);
  EXPECT_EQ(ArrayCountOf(RenderItemAt(*measured->renderData, 0)->texCoords2), 0);
}

// A box textured inside with A and outside with B, a surface with A of its
// own on side 0, and a feature with A.
struct Users {
  // Leaves a with one user of each kind, b with one object and c with none. The box is built by
  // its member initializer before this body runs. It owns the surface and the feature, so face and
  // feature are only valid as long as it lives, and the ids passed in must outlive the whole
  // struct.
  explicit Users(test::FakeTextureIds& t) : a(t.Entry(0)), b(t.Entry(1)), c(t.Entry(2)) {
    SetObjectTexture(*box, a, kInsideSide);
    SetObjectTexture(*box, b, kOutsideSide);
    face = ObjectSurface(*box, 2);
    SetSurfaceSideTexture(*face, a, kInsideSide);
    feature = Square(1);
    face->AddFeature(*feature, kInsideSide);
    SetFeatureTexture(*feature, a);
  }
  TextureEntry* a;
  TextureEntry* b;
  TextureEntry* c;
  ObjectPtr box{test::NewBox(0, 0, 0, 10, 10, 10)};
  Surface* face = nullptr;
  SurfaceFeature* feature = nullptr;
};

TEST(TextureUserWalks, DetachingClearsBothSidesOfEveryUser) {
  test::FakeTextureIds t;
  Users u(t);
  // Called for a alone, yet b loses its object too: a user found through a is cleared on both
  // sides.
  DetachTextureUsers(*u.a);
  EXPECT_EQ(Objects(u.a) + Surfaces(u.a) + Features(u.a), 0);
  EXPECT_EQ(u.box->insideTexture, nullptr);
  EXPECT_EQ(u.box->outsideTexture, nullptr) << "the other side goes too";
  EXPECT_EQ(Objects(u.b), 0);
  EXPECT_EQ(SurfaceSideTexture(*u.face, kInsideSide), nullptr);
  EXPECT_EQ(u.feature->texture, nullptr);
}

TEST(TextureUserWalks, MovingHandsEveryUseOver) {
  test::FakeTextureIds t;
  Users u(t);
  // Moving an entry's users to itself must change nothing, in particular not empty the list or
  // count a user twice.
  MoveTextureUsers(*u.a, u.a);
  EXPECT_EQ(Objects(u.a), 1);
  MoveTextureUsers(*u.a, u.c);
  EXPECT_EQ(Objects(u.a) + Surfaces(u.a) + Features(u.a), 0);
  // In contrast to detaching, only the side that showed a is changed.
  EXPECT_EQ(u.box->insideTexture, u.c);
  EXPECT_EQ(u.box->outsideTexture, u.b) << "the other side keeps its own";
  EXPECT_EQ(u.face->texture0, u.c);
  EXPECT_EQ(u.feature->texture, u.c);
  EXPECT_EQ(Objects(u.c), 1);
  EXPECT_EQ(Surfaces(u.c), 1);
  EXPECT_EQ(Features(u.c), 1);
}

TEST(TextureUserWalks, RecomputingAdvancesTheModelsSerialOnce) {
  test::FakeTextureIds t;
  // Declared before the users because the box keeps a pointer to it. The box is never inserted
  // into the holder's tree; setting the pointer is enough for its model to be found.
  ModelRootHolder holder(nullptr);
  ASSERT_EQ(holder.InitModelRootHolder(), 0);
  Users u(t);
  u.box->holder = &holder;
  const std::uint16_t before = holder.SerialNumber();
  // All three users belong to the same box and so to one holder, whose serial number rises by one,
  // not three.
  RecomputeTextureUsers(*u.a);  // an object, a surface and a feature, one model
  EXPECT_EQ(holder.SerialNumber(), before + 1);
  // An entry without users leads to no model, so no serial number moves.
  RecomputeTextureUsers(*u.c);  // no users
  EXPECT_EQ(holder.SerialNumber(), before + 1);
}

}  // namespace
}  // namespace qc
