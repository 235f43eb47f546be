/*
 * Checks the editor's model objects: the chunks they write around their contents, reading those
 * back, and how locks, layers and hits spread through the tree. A fake document supplies two
 * layers, one rendered and one not, and a root holder ties a model to it. The round trips write a
 * tree, read it into a second document with its own layers, and compare the bytes and what was
 * read. The other tests feed single chunks to an object, or change flags and look at which parts
 * of the subtree follow.
 */
#include "model/edits/editable_object.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/edits/editor_document.h"
#include "model/lights/light.h"
#include "model/lights/light_list.h"
#include "model/objects/object_faces.h"
#include "model/objects/object_textures.h"
#include "model/objects/object_tree_chunks.h"
#include "model/surfaces/surface.h"
#include "model/surfaces/surface_feature.h"
#include "model/surfaces/surface_features.h"
#include "model/textures/texture_entry.h"
#include "model/textures/texture_manager.h"
#include "model/records/texture_table_chunks.h"
#include "model/edits/slice_plane.h"
#include "../model_builders.h"
#include "../sample_model.h"
#include "../stream_fakes.h"
#include "../texture_fixture.h"

namespace qc {
namespace {

using test::Bytes;
using test::Chunk;
using test::F;

// Two layers: 0 drawn in the walk view, 1 not.
class FakeEditorDocument : public EditorModelDocument {
 public:
  FakeEditorDocument() {
    shown_ = new LayerListItem();
    unrendered_ = new LayerListItem();
    shown_->number = 0;
    unrendered_->number = 1;
    // Assigning the flags whole leaves kLayerRender out, which is what keeps this layer's objects
    // from rendering; a later test adds the bit.
    unrendered_->flags = kLayerFeatures;
    for (LayerListItem* layer : {shown_, unrendered_}) EXPECT_GE(layers->ArrayAppend(&layer), 0);
  }
  void ObjectRemoved(ModelObject& object) override { removed.push_back(&object); }
  ModelObject* ModelRoot() const override { return nullptr; }

  LayerListItem* Shown() { return shown_; }
  LayerListItem* Unrendered() { return unrendered_; }
  std::vector<ModelObject*> removed;

 private:
  LayerListItem* shown_;
  LayerListItem* unrendered_;
};

// An editor document's model.
class EditableModel : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(holder_.InitModelRootHolder(), 0); }

  EditableObject& Root() { return *AsEditable(holder_.Root()); }

  EditableObject* NewObject() {
    EditableObject* object = NewEditableObject();
    object->Init(&holder_);
    return object;
  }
  EditableObject* Box(ModelObject& container, double x0, double y0, double x1, double y1) {
    EditableObject* box = NewObject();
    (void)MakePrism(*box, AxisZ, kFormPlain, test::Rectangle(x0, y0, x1, y1).Array(), 0, F(10));
    (void)InsertIntoContainer(container, *box);
    return box;
  }
  EditableObject* Group(ModelObject& container) {
    EditableObject* group = NewObject();
    MakeGroup(*group);
    (void)InsertIntoContainer(container, *group);
    return group;
  }

  // Declared before the holder, so it is built first and destroyed last: the holder takes its
  // address, and the model's objects point at its layers.
  FakeEditorDocument document_;
  EditableRootHolder holder_{&document_};
};

// High byte first. The masks let negative numbers through: -1 gives FF FF.
std::string Be16(int v) { return Bytes({v >> 8 & 0xFF, v & 0xFF}); }

std::string Leading(EditableObject& object) {
  Stream out(kStreamWrite);
  EXPECT_EQ(object.WriteLeadingChunks(out), 0);
  return test::StreamBytes(out);
}

std::string Trailing(EditableObject& object) {
  Stream out(kStreamWrite);
  EXPECT_EQ(object.WriteTrailingChunks(out), 0);
  return test::StreamBytes(out);
}

LightList* OneLight() {
  auto* lights = new LightList();
  lights->AppendLight(std::make_unique<Light>());
  return lights;
}

TEST_F(EditableModel, EachKindWritesItsOwnChunks) {
  EditableObject* group = Group(Root());
  EditableObject* box = Box(*group, 0, 0, 4, 4);
  auto* slice = static_cast<SlicePlane*>(box->NewSlicePlane());
  // The plane z - 5 = 0: a normal along z and an offset of -5. The point set next lies on it, as 5
  // - 5 = 0.
  slice->Init(0, 0, FixedOne, -F(5));
  SetSlicePlanePoint(*slice, {F(1), F(2), F(5)});
  AddObjectSlice(*box, slice);
  SetObjectLights(*box, OneLight());
  // A group is given lights as well to show that it does not write them, while the box and the
  // root do.
  SetObjectLights(*group, OneLight());
  SetObjectLights(Root(), OneLight());
  box->ownFlags = kObjectLocked | kObjectHidden;
  // Setting the group's layer also moves the box inside it, so both write LNUM 1.
  SetObjectLayer(*group, document_.Unrendered(), 0);

  const std::string lightOn = Chunk("ELGT", Be16(1) + Be16(1));
  struct Case {
    const char* name;
    EditableObject* object;
    std::string leading;
    std::string trailing;
  };
  // Lights come before slices. ESLC is a count, then 40 bytes a slice: twelve zeros, the point,
  // and two extent points of 8 bytes. In 16.16, high byte first, the point (1, 2, 5) starts 00 01
  // 00 00; the extents are still zero. The root writes neither LOCK nor LNUM.
  const std::vector<Case> cases{
      // The hidden bit stays out of the file.
      {"locked hidden box", box, Chunk("LOCK", Be16(1)) + Chunk("LNUM", Be16(1)),
       lightOn + Chunk("ESLC", Be16(1) + std::string(12, '\0') + Bytes({0, 1, 0, 0, 0, 2, 0, 0, 0, 5, 0, 0}) +
                                   std::string(16, '\0'))},
      {"group", group, Chunk("LOCK", Be16(0)) + Chunk("LNUM", Be16(1)), ""},
      {"root", &Root(), "", lightOn},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Leading(*c.object), c.leading) << c.name;
    EXPECT_EQ(Trailing(*c.object), c.trailing) << c.name;
  }

  // An empty slice list is written too; an object without a layer names none.
  EditableObject* bare = Box(Root(), 10, 10, 12, 12);
  EnsureSliceList(*bare);
  EXPECT_EQ(Leading(*bare), Chunk("LOCK", Be16(0)));
  EXPECT_EQ(Trailing(*bare), Chunk("ESLC", Be16(0)));
}

TEST_F(EditableModel, WrittenReadAndWrittenAgainGivesTheSameBytes) {
  EditableObject* group = Group(Root());
  EditableObject* table = Box(*group, 0, 0, 4, 4);
  EditableObject* room = Box(Root(), -50, -50, 50, 50);
  auto* slice = static_cast<SlicePlane*>(room->NewSlicePlane());
  slice->Init(FixedOne, 0, 0, -F(3));
  SetSlicePlanePoint(*slice, {F(3), F(-7), F(1)});
  SetSlicePlaneExtents(*slice, {F(1), F(2)}, {F(-3), F(4)});
  AddObjectSlice(*room, slice);
  SetObjectLights(*room, OneLight());
  // Switched off, so that the default cannot pass for a value that was read.
  room->lights->LightAt(0)->on = 0;
  // The order counts: the root's call reaches the whole tree, and the group's then moves the group
  // and its table to the other layer. Swapped, the root's call would take them back.
  SetObjectLayer(Root(), document_.Shown(), 1);
  SetObjectLayer(*group, document_.Unrendered(), 0);
  table->ownFlags = kObjectLocked | kObjectHidden;
  const std::string first = test::WrittenRoot(Root());

  // A second document with layer objects of its own: comparing with its pointers below shows that
  // layers are found by number in the reader's document.
  FakeEditorDocument other;
  EditableRootHolder back(&other);
  ASSERT_EQ(back.InitModelRootHolder(), 0);
  Stream in;
  test::LoadStream(in, first);
  ASSERT_EQ(StreamModelRoot(*back.Root(), in), 0);
  // Equal bytes alone would miss a value that both directions drop, so the fields are checked as
  // well.
  EXPECT_EQ(test::WrittenRoot(*back.Root()), first);

  ASSERT_EQ(ChildCount(*back.Root()), 2);
  auto* readGroup = AsEditable(ChildAt(*back.Root(), 0));
  auto* readTable = AsEditable(ChildAt(*readGroup, 0));
  auto* readRoom = AsEditable(ChildAt(*back.Root(), 1));
  ASSERT_TRUE(readGroup != nullptr && readTable != nullptr && readRoom != nullptr);
  EXPECT_EQ(readTable->ownFlags, kObjectLocked);
  EXPECT_EQ(readTable->layer, other.Unrendered());
  EXPECT_EQ(readTable->renderExcluded, 1);
  EXPECT_EQ(readRoom->layer, other.Shown());
  EXPECT_EQ(readRoom->renderExcluded, 0);
  EXPECT_EQ(readRoom->lights->LightAt(0)->on, 0);
  // The list holds planes; the cast checks that the reader made slice planes and not bare ones.
  auto* readSlice = dynamic_cast<SlicePlane*>(PointerAt<Plane>(readRoom->slices, 0));
  ASSERT_NE(readSlice, nullptr);
  EXPECT_EQ(readSlice->slicePoint, slice->slicePoint);
  EXPECT_EQ(readSlice->sliceExtentB, slice->sliceExtentB);
  EXPECT_EQ(readSlice->normal, slice->normal);
  EXPECT_NE(dynamic_cast<EditableSurface*>(ObjectSurface(*readRoom, 0)), nullptr);
}

// A whole editor model as the model file holds it: the tree, then the
// texture table, between the table's brackets.
std::string SaveModel(ModelObject& root, TextureTable& table) {
  TextureManager& manager = *TheTextureManager();
  Stream out(kStreamWrite);
  BeginTextureTable(manager, out, table);
  std::int16_t result = out.StreamBeginWriteChunk(kTagRoot);
  // Each step runs only if the one before it worked, but the closing bracket below runs in either
  // case, so the shared manager is not left tied to this table.
  if (result == 0) result = StreamModelRoot(root, out);
  if (result == 0) result = out.StreamEndChunk();
  if (result == 0) result = TransferTextureTableChunk(manager, out);
  EndTextureTable(manager);
  EXPECT_EQ(result, 0);
  return test::StreamBytes(out);
}

std::int16_t LoadModel(ModelObject& root, TextureTable& table, const std::string& bytes) {
  TextureManager& manager = *TheTextureManager();
  Stream in;
  test::LoadStream(in, bytes);
  BeginTextureTable(manager, in, table);
  std::int16_t result = 0;
  for (std::uint32_t tag = in.StreamBeginReadChunk(); tag != 0 && result == 0; tag = in.StreamBeginReadChunk()) {
    if (tag == kTagRoot) result = StreamModelRoot(root, in);
    // The loop has already opened this chunk, so the call here is the one for its body; saving
    // uses TransferTextureTableChunk, which writes the chunk around it too.
    if (tag == kTagTextureTable) result = TransferTextureTable(manager, in);
    // Runs even after a failure and for tags not handled here, so the next read starts at a chunk.
    // Its error is kept only when there was none before, so the first one is returned.
    if (const std::int16_t ended = in.StreamEndChunk(); result == 0) result = ended;
  }
  EndTextureTable(manager);
  return result;
}

// The entries of a table, freed after the models that use them.
struct TableEntries {
  TextureTable table;
  // Relies on DestroyTextureEntry taking the entry out of its table: entry 0 is destroyed until
  // the count reaches 0.
  ~TableEntries() {
    while (table.ArrayCount() > 0) DestroyTextureEntry(TextureAt(table, 0));
  }
};

TEST(EditableModelFile, TexturesLayersLocksAndSlicesReadBackToTheSameBytes) {
  test::TextureSession session;
  // Locals are destroyed in reverse, so the holders go first, then the documents, then the texture
  // entries and last the session. The entries have to outlive the models whose sides and features
  // point at them.
  TableEntries textures, readTextures;
  FakeEditorDocument document, other;
  EditableRootHolder holder(&document), back(&other);
  ASSERT_EQ(holder.InitModelRootHolder(), 0);
  ASSERT_EQ(back.InitModelRootHolder(), 0);
  ModelObject& root = *holder.Root();
  const auto make = [&] {
    EditableObject* object = NewEditableObject();
    object->Init(&holder);
    return object;
  };
  const auto box = [&](ModelObject& container, double x0, double y0, double x1, double y1) {
    EditableObject* object = make();
    EXPECT_EQ(MakePrism(*object, AxisZ, kFormPlain, test::Rectangle(x0, y0, x1, y1).Array(), 0, F(10)), 0);
    EXPECT_EQ(InsertIntoContainer(container, *object), 0);
    return object;
  };

  TextureEntry* brick = NewTextureEntry(textures.table);
  SetTextureEntryName(*brick, "Brick");
  brick->settings.repeatVertical = F(4);
  const auto picture = test::MakePicture(8, 8);
  ASSERT_EQ(AttachPortImage(*brick), 0);
  ASSERT_EQ(SetTextureImageFromPort(*brick, picture.get()), 0);
  TextureEntry* plain = NewTextureEntry(textures.table);
  SetTextureEntryName(*plain, "Plain");

  EditableObject* room = box(root, -50, -50, 50, 50);
  SetObjectTexture(*room, brick, kInsideSide);
  SetObjectTexture(*room, plain, kOutsideSide);
  SetObjectLights(*room, OneLight());
  auto* slice = static_cast<SlicePlane*>(room->NewSlicePlane());
  slice->Init(FixedOne, 0, 0, -F(3));
  AddObjectSlice(*room, slice);
  Surface* wall = ObjectSurface(*room, 1);
  SetSurfaceSideTexture(*wall, plain, kInsideSide);
  SurfaceFeature* poster = NewInitializedFeature();
  ASSERT_EQ(MakePolygonFeature(*poster, test::Rectangle(0, 0, 2, 2).Array(), F(1), F(1)), 0);
  wall->AddFeature(*poster, kInsideSide);
  SetFeatureTexture(*poster, brick);
  EditableObject* group = make();
  MakeGroup(*group);
  ASSERT_EQ(InsertIntoContainer(*room, *group), 0);
  EditableObject* table = box(*group, 0, 0, 4, 4);
  table->ownFlags = kObjectLocked | kObjectHidden;
  SetObjectTexture(*table, brick, kOutsideSide);
  SetObjectLayer(*group, document.Unrendered(), 0);
  ModelObject* tetrahedron = test::NewTetrahedron();
  EditableObject* mesh = make();
  // release() gives up the tetrahedron's lists, so destroying it afterwards does not free what the
  // mesh was given.
  ASSERT_EQ(MakeMesh(*mesh, tetrahedron->meshVertices.release(), tetrahedron->meshPolygons.release()), 0);
  tetrahedron->Destroy();
  ASSERT_EQ(InsertIntoContainer(*room, *mesh), 0);
  SetSurfaceSideTexture(*ObjectSurface(*mesh, 0), brick, kBothSides);

  const std::string first = SaveModel(root, textures.table);
  ASSERT_EQ(LoadModel(*back.Root(), readTextures.table, first), 0);
  EXPECT_EQ(SaveModel(*back.Root(), readTextures.table), first);
  // Entry 0 is the brick, made first. The room's inside counts once however many walls show it,
  // and the mesh's face twice, once a side: 1 + 1 + 1 + 2.
  ASSERT_EQ(readTextures.table.ArrayCount(), 2);
  // The room's inside, the poster, the table's outside and both sides of the mesh's face.
  EXPECT_EQ(TextureAt(readTextures.table, 0)->userCount, 5);
}

// Reads one chunk into the object through its chunk hook.
std::int16_t ReadChunk(EditableObject& object, const std::string& chunk) {
  Stream in;
  test::LoadStream(in, chunk);
  const std::uint32_t tag = in.StreamBeginReadChunk();
  const std::int16_t result = object.ReadOtherChunk(in, tag);
  // The hook may leave bytes unread, as with an unknown tag or a chunk cut short; closing the
  // chunk must still succeed.
  EXPECT_EQ(in.StreamEndChunk(), 0);
  return result;
}

TEST_F(EditableModel, ReadingChunksKeepsWhatTheyDoNotSay) {
  EditableObject* box = Box(Root(), 0, 0, 4, 4);
  box->ownFlags = kObjectLocked;
  box->layer = document_.Unrendered();
  struct Case {
    const char* name;
    std::string chunk;
    std::uint8_t ownFlags;
    LayerListItem* layer;
    std::int16_t renderExcluded;
  };
  // LOCK can set the lock but not clear it. A number with no layer, 7 or -1, falls back on layer
  // 0, while a chunk too short to hold its number changes nothing. In all rows the hook returns 0.
  const std::vector<Case> cases{
      {"LOCK 0 keeps the lock", Chunk("LOCK", Be16(0)), kObjectLocked, document_.Unrendered(), 0},
      {"short LOCK", Chunk("LOCK", Bytes({0})), kObjectLocked, document_.Unrendered(), 0},
      {"short LNUM", Chunk("LNUM", Bytes({0})), kObjectLocked, document_.Unrendered(), 0},
      {"LNUM of a shown layer", Chunk("LNUM", Be16(0)), kObjectLocked, document_.Shown(), 0},
      {"LNUM without a layer", Chunk("LNUM", Be16(7)), kObjectLocked, document_.Shown(), 0},
      {"negative LNUM", Chunk("LNUM", Be16(-1)), kObjectLocked, document_.Shown(), 0},
      {"LNUM of an unrendered layer", Chunk("LNUM", Be16(1)), kObjectLocked, document_.Unrendered(), 1},
      {"ELGT without lights", Chunk("ELGT", Be16(1) + Be16(1)), kObjectLocked, document_.Unrendered(), 0},
      {"unknown tag", Chunk("ZZZZ", Be16(1)), kObjectLocked, document_.Unrendered(), 0},
  };
  for (const Case& c : cases) {
    box->ownFlags = kObjectLocked;
    // Set directly rather than through SetObjectLayer, so renderExcluded stays 0 until a chunk
    // changes it. The rows that leave the layer alone therefore expect 0 even on the unrendered
    // layer.
    box->layer = document_.Unrendered();
    box->renderExcluded = 0;
    EXPECT_EQ(ReadChunk(*box, c.chunk), 0) << c.name;
    EXPECT_EQ(box->ownFlags, c.ownFlags) << c.name;
    EXPECT_EQ(box->layer, c.layer) << c.name;
    EXPECT_EQ(box->renderExcluded, c.renderExcluded) << c.name;
  }
  box->ownFlags = 0;
  EXPECT_EQ(ReadChunk(*box, Chunk("LOCK", Be16(1))), 0);
  EXPECT_EQ(box->ownFlags, kObjectLocked);
}

TEST_F(EditableModel, EditSlicesUpdateTheSlicesThatExist) {
  EditableObject* box = Box(Root(), 0, 0, 4, 4);
  std::vector<SlicePlane*> slices;
  for (int i = 0; i < 2; ++i) {
    auto* slice = static_cast<SlicePlane*>(box->NewSlicePlane());
    slice->Init(0, 0, FixedOne, -F(1 + i));
    SetSlicePlanePoint(*slice, {F(9), F(9), F(9)});
    AddObjectSlice(*box, slice);
    slices.push_back(slice);
  }
  // One slice of 40 bytes: twelve zeros, x as a whole 16.16 number, then 24 zeros for y, z and
  // both extents.
  auto sliceForm = [](int x) { return std::string(12, '\0') + Bytes({0, x, 0, 0}) + std::string(24, '\0'); };
  // Three slices in the file, two on the object: the third is not read.
  EXPECT_EQ(ReadChunk(*box, Chunk("ESLC", Be16(3) + sliceForm(1) + sliceForm(2) + sliceForm(3))), 0);
  EXPECT_EQ(slices[0]->slicePoint, (FixedVector3{F(1), 0, 0}));
  EXPECT_EQ(slices[1]->slicePoint, (FixedVector3{F(2), 0, 0}));
  // One in the file: the second keeps what it had.
  EXPECT_EQ(ReadChunk(*box, Chunk("ESLC", Be16(1) + sliceForm(4))), 0);
  EXPECT_EQ(slices[0]->slicePoint, (FixedVector3{F(4), 0, 0}));
  EXPECT_EQ(slices[1]->slicePoint, (FixedVector3{F(2), 0, 0}));
  // A slice cut short is left alone.
  EXPECT_EQ(ReadChunk(*box, Chunk("ESLC", Be16(2) + sliceForm(5) + sliceForm(6).substr(0, 20))), 0);
  // The 20 bytes left of the second slice do hold its x of 6 and its y, yet the slice stays at 2:
  // it is taken whole or not at all, and the call still returns 0.
  EXPECT_EQ(slices[0]->slicePoint, (FixedVector3{F(5), 0, 0}));
  EXPECT_EQ(slices[1]->slicePoint, (FixedVector3{F(2), 0, 0}));
}

TEST_F(EditableModel, ASliceKeepsItsPointAndExtentsThroughItsChunk) {
  EditableObject* box = Box(Root(), 0, 0, 4, 4);
  auto* slice = static_cast<SlicePlane*>(box->NewSlicePlane());
  slice->Init(0, 0, FixedOne, -F(1));
  SetSlicePlanePoint(*slice, {F(1), F(2), FixedOne / 2});
  SetSlicePlaneExtents(*slice, {F(-3), F(-2)}, {F(3), F(2)});
  AddObjectSlice(*box, slice);
  const std::string form = std::string(12, '\0') + Bytes({0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0x80, 0}) +
                           Bytes({0xFF, 0xFD, 0, 0, 0xFF, 0xFE, 0, 0}) + Bytes({0, 3, 0, 0, 0, 2, 0, 0});
  // The length 2A is 42: two bytes of count and 40 of slice. Spelled out by hand, so the header is
  // checked without the Chunk helper.
  const std::string chunk = std::string("ESLC") + Bytes({0, 0, 0, 0x2A, 0, 1}) + form;
  EXPECT_EQ(Trailing(*box), chunk);

  // Read into a slice of another plane: the point and extents return, the
  // plane stays the one its own chunk made.
  EditableObject* other = Box(Root(), 0, 0, 4, 4);
  auto* read = static_cast<SlicePlane*>(other->NewSlicePlane());
  read->Init(FixedOne, 0, 0, F(7));
  AddObjectSlice(*other, read);
  EXPECT_EQ(ReadChunk(*other, chunk), 0);
  FixedPoint a{};
  FixedPoint b{};
  SlicePlaneExtents(*read, a, b);
  EXPECT_EQ(SlicePlanePoint(*read), (FixedVector3{F(1), F(2), FixedOne / 2}));
  EXPECT_EQ(a, (FixedPoint{F(-3), F(-2)}));
  EXPECT_EQ(b, (FixedPoint{F(3), F(2)}));
  EXPECT_EQ(read->normal, (FixedVector3{FixedOne, 0, 0}));
  EXPECT_EQ(read->offset, F(7));
}

TEST_F(EditableModel, ObjectsWithoutALayerGoOnTheFirst) {
  EditableObject* group = Group(Root());
  EditableObject* box = Box(*group, 0, 0, 4, 4);
  EditableObject* placed = Box(Root(), 5, 5, 6, 6);
  placed->layer = document_.Shown();
  PlaceObjectsWithoutLayer(Root(), document_.Unrendered());
  // The root stays without a layer. The walk goes down into the group, skips what already has a
  // layer, and sets renderExcluded along with the layer, here to 1 because this layer does not
  // render.
  EXPECT_EQ(Root().layer, nullptr);
  EXPECT_EQ(group->layer, document_.Unrendered());
  EXPECT_EQ(box->layer, document_.Unrendered());
  EXPECT_EQ(box->renderExcluded, 1);
  EXPECT_EQ(placed->layer, document_.Shown());
  EXPECT_EQ(placed->renderExcluded, 0);
}

TEST_F(EditableModel, LockFlagsCombineTheObjectsAndTheLayers) {
  EditableObject* box = Box(Root(), 0, 0, 4, 4);
  // Local layers outside the document's list: the flags are read through the object's pointer,
  // with no lookup by number. The last row puts the box back on a layer of the document, which
  // outlives the model.
  LayerListItem locked;
  locked.flags = kNewLayerFlags | kLayerLock;
  LayerListItem hidden;
  hidden.flags = kNewLayerFlags | kLayerHide;
  struct Case {
    std::uint8_t own;
    LayerListItem* layer;
    std::uint16_t expected;
  };
  // Lock is 0x01 and hidden 0x02, and the object's bits are joined to the layer's: a locked object
  // on a hidden layer gives 0x03.
  const std::vector<Case> cases{{0, nullptr, 0},
                                {kObjectHidden, nullptr, 0x02},
                                {0, &locked, 0x01},
                                {kObjectLocked, &hidden, 0x03},
                                {0, document_.Shown(), 0}};
  for (const Case& c : cases) {
    box->ownFlags = c.own;
    box->layer = c.layer;
    EXPECT_EQ(ObjectLockFlags(*box), c.expected) << int{c.own};
  }
  // The root reports both bits even with its own flags at 0.
  Root().ownFlags = 0;
  EXPECT_EQ(ObjectLockFlags(Root()), 3);
}

TEST_F(EditableModel, LocksAndLayersReachTheSubtreeAsAsked) {
  EditableObject* group = Group(Root());
  EditableObject* inner = Group(*group);
  EditableObject* a = Box(*group, 0, 0, 4, 4);
  EditableObject* b = Box(*inner, 5, 5, 6, 6);
  EditableObject* child = Box(*a, 1, 1, 2, 2);

  // Goes down through nested groups but stops at shapes: a is locked, the child inside it is not.
  // Called on the root, it leaves the root's own flags at 0.
  SetLockRecursive(*group, kObjectLocked);
  for (EditableObject* o : {group, inner, a, b}) EXPECT_EQ(o->ownFlags, kObjectLocked);
  SetLockRecursive(Root(), kObjectLocked);
  EXPECT_EQ(Root().ownFlags, 0);
  // A shape's children keep theirs.
  EXPECT_EQ(child->ownFlags, 0);

  // With 0 as the last argument the layer reaches a group's members but not the children of a
  // shape; with 1 it reaches those too.
  SetObjectLayer(*a, document_.Unrendered(), 0);
  EXPECT_EQ(a->layer, document_.Unrendered());
  EXPECT_EQ(child->layer, nullptr);
  SetObjectLayer(*group, document_.Shown(), 0);
  for (EditableObject* o : {group, inner, a, b}) EXPECT_EQ(o->layer, document_.Shown());
  EXPECT_EQ(child->layer, nullptr);
  SetObjectLayer(*a, document_.Unrendered(), 1);
  EXPECT_EQ(child->layer, document_.Unrendered());

  // The layer stops rendering, and then renders again.
  ApplyLayerChange(Root(), *document_.Unrendered());
  EXPECT_EQ(a->renderExcluded, 1);
  EXPECT_EQ(child->renderExcluded, 1);
  EXPECT_EQ(b->renderExcluded, 0);
  // Back into the walk view only from a layer that renders.
  EditableObject* lone = Box(Root(), 20, 20, 21, 21);
  SetObjectLayer(*lone, document_.Unrendered(), 0);
  ApplyLayerChange(Root(), *document_.Unrendered());
  ClearObjectFlags(Root(), kObjectLocked, 1);
  EXPECT_EQ(lone->renderExcluded, 1);
  // With 1 as the last argument the call lets an object back into the walk view once its layer
  // renders, and leaves the locks set; with 0, further down, the locks are cleared.
  document_.Unrendered()->flags |= kLayerRender;
  ClearObjectFlags(Root(), kObjectLocked, 1);
  EXPECT_EQ(lone->renderExcluded, 0);
  EXPECT_EQ(a->ownFlags, kObjectLocked);

  // The root is locked by hand to show that clearing starts below it.
  Root().ownFlags = kObjectLocked;
  ClearObjectFlags(Root(), kObjectLocked, 0);
  for (EditableObject* o : {group, inner, a, b}) EXPECT_EQ(o->ownFlags, 0);
  EXPECT_EQ(Root().ownFlags, kObjectLocked);
}

TEST_F(EditableModel, DetachingTellsTheDocumentChildrenFirst) {
  EditableObject* group = Group(Root());
  EditableObject* a = Box(*group, 0, 0, 4, 4);
  EditableObject* child = Box(*a, 1, 1, 2, 2);
  // Marked as hit beforehand, so that detaching has a state to reset.
  SetHitPart(*group, kHitWhole);
  EXPECT_EQ(DetachObject(*group), 0);
  EXPECT_EQ(group->container, nullptr);
  EXPECT_EQ(ChildCount(Root()), 0);
  EXPECT_EQ(HitPart(*group), kHitNothing);
  EXPECT_EQ(document_.removed, (std::vector<ModelObject*>{child, a, group}));
  // The object survives; it is the caller's now.
  EXPECT_EQ(ChildAt(*group, 0), a);
  group->Destroy();
}

}  // namespace
}  // namespace qc
