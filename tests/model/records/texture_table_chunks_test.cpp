/*
 * Checks that a model's textures survive saving and reading: the settings chunk byte by byte, the
 * IDs that tie objects to table entries, and the merging, dropping or placeholder entries that odd
 * input leads to. Most tests go through Document, which holds one tree and one texture table and
 * runs both between BeginTextureTable and EndTextureTable. The tree always goes first: writing it
 * hands out the file IDs, and reading it asks for entries that the table chunk then fills in.
 * Expected bytes are put together by hand from small chunk helpers, so they don't depend on the
 * writer under test.
 */
#include "model/records/texture_table_chunks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "framework/file.h"
#include "model/objects/object_faces.h"
#include "model/objects/object_rebuild.h"
#include "model/render_data/object_render_data.h"
#include "model/objects/object_textures.h"
#include "model/objects/object_tree_chunks.h"
#include "model/surfaces/surface.h"
#include "model/surfaces/surface_feature.h"
#include "model/surfaces/surface_features.h"
#include "model/textures/texture_entry.h"
#include "model/textures/texture_image.h"
#include "model/textures/texture_manager.h"
#include "../model_builders.h"
#include "../stream_fakes.h"
#include "../texture_fixture.h"

namespace qc {
namespace {

using test::Bytes;
using test::Chunk;
using test::F;
using test::ObjectPtr;

// The high byte comes first. The mask is taken after the shift, so a negative value keeps its
// two's complement bytes: -1 gives FF FF FF FF.
std::string Be32(std::int32_t v) { return Bytes({v >> 24 & 0xFF, v >> 16 & 0xFF, v >> 8 & 0xFF, v & 0xFF}); }

// The chunks of a payload, in order.
std::vector<std::pair<std::string, std::string>> ChunksOf(const std::string& payload) {
  std::vector<std::pair<std::string, std::string>> chunks;
  // A chunk is a four-byte tag, a four-byte length with the high byte first, and the payload. The
  // loop ends when fewer than the eight header bytes are left.
  for (std::size_t at = 0; at + 8 <= payload.size();) {
    const auto n = static_cast<std::size_t>(static_cast<unsigned char>(payload[at + 4]) << 24 |
                                            static_cast<unsigned char>(payload[at + 5]) << 16 |
                                            static_cast<unsigned char>(payload[at + 6]) << 8 |
                                            static_cast<unsigned char>(payload[at + 7]));
    chunks.emplace_back(payload.substr(at, 4), payload.substr(at + 8, n));
    // A payload of odd length is followed by one pad byte that its length doesn't count: 43 bytes
    // of settings take 8 + 43 + 1 = 52.
    at += 8 + n + (n & 1);
  }
  return chunks;
}

// The 64-byte name field.
std::string NameField(const std::string& name) { return name + std::string(64 - name.size(), '\0'); }

// A document of the tests: a model and its texture table, saved and read as
// the model file's body does it, the tree in "ROOT" and then "TXTB", between
// the table's brackets.
class Document {
 public:
  // The tree goes first because its objects point to entries of the table. Members are destroyed
  // only after this body, so without the explicit reset the loop would destroy entries still in
  // use. The loop relies on DestroyTextureEntry taking the entry out of the table.
  ~Document() {
    root_.reset();
    while (table_.ArrayCount() > 0) DestroyTextureEntry(TextureAt(table_, 0));
  }
  Document() { root_->units.reset(test::NewUnits(0.0254)); }
  ModelObject& Root() { return *root_; }
  TextureTable& Table() { return table_; }

  // An entry; with a side, a plain picture of that size.
  TextureEntry* Add(const char* name, int side = 0) {
    TextureEntry* entry = NewTextureEntry(table_);
    SetTextureEntryName(*entry, name);
    if (side > 0) {
      const auto picture = test::MakePicture(side, side);
      EXPECT_EQ(AttachPortImage(*entry), 0);
      EXPECT_EQ(SetTextureImageFromPort(*entry, picture.get()), 0);
    }
    return entry;
  }
  // A null texture leaves that side as the new box has it. Boxes stand in the root in the order of
  // the calls, which lets the tests find them again by index with ChildAt.
  ModelObject* AddBox(TextureEntry* inside, TextureEntry* outside) {
    ModelObject* box = test::NewBox(0, 0, 0, 4, 4, 4);
    EXPECT_EQ(InsertIntoContainer(*root_, *box), 0);
    if (inside != nullptr) SetObjectTexture(*box, inside, kInsideSide);
    if (outside != nullptr) SetObjectTexture(*box, outside, kOutsideSide);
    return box;
  }

  // The tree must be written before the table: its references decide which entries get an ID, and
  // entries without one are left out of the table. A failed step skips the later ones, but the
  // table is still ended. TransferTextureTableChunk writes the "TXTB" header itself, while Load
  // calls TransferTextureTable inside a chunk already open.
  std::string Save() {
    Stream out(kStreamWrite);
    BeginTextureTable(Manager(), out, table_);
    std::int16_t result = out.StreamBeginWriteChunk(kTagRoot);
    if (result == 0) result = StreamModelRoot(*root_, out);
    if (result == 0) result = out.StreamEndChunk();
    if (result == 0) result = TransferTextureTableChunk(Manager(), out);
    EndTextureTable(Manager());
    EXPECT_EQ(result, 0);
    return test::StreamBytes(out);
  }
  std::int16_t Load(const std::string& bytes) {
    Stream in;
    test::LoadStream(in, bytes);
    return Load(in);
  }
  std::int16_t Load(Stream& in) {
    BeginTextureTable(Manager(), in, table_);
    std::int16_t result = 0;
    // A tag of 0 means that no chunk is left. Chunks with other tags are opened and closed without
    // being read.
    for (std::uint32_t tag = in.StreamBeginReadChunk(); tag != 0 && result == 0; tag = in.StreamBeginReadChunk()) {
      if (tag == kTagRoot) result = StreamModelRoot(*root_, in);
      if (tag == kTagTextureTable) result = TransferTextureTable(Manager(), in);
      // The chunk is closed even when its reading failed, and the first error is the one returned.
      if (const std::int16_t ended = in.StreamEndChunk(); result == 0) result = ended;
    }
    EndTextureTable(Manager());
    return result;
  }
  // The "TXTE" payloads of a saved document.
  static std::vector<std::string> Entries(const std::string& saved) {
    // Each string is the tag followed directly by the payload, without the length, so that a test
    // can see both the kind of chunk and its contents.
    std::vector<std::string> entries;
    for (const auto& [tag, payload] : ChunksOf(saved))
      if (tag == "TXTB")
        for (const auto& [inner, entry] : ChunksOf(payload)) entries.push_back(inner + entry);
    return entries;
  }

 private:
  static TextureManager& Manager() { return *TheTextureManager(); }
  TextureTable table_;
  ObjectPtr root_{test::NewRoot()};
};

// The settings chunk of the defaults, as the file holds it.
const std::string kDefaultSettings =
    Bytes({0, 1, 0}) + Be32(0) + Be32(0) + Be32(0) + Bytes({0, 0, 0, 0}) + Be32(F(1)) + Be32(F(1)) + Be32(F(32)) +
    Be32(F(32)) + Bytes({0, 2, 0, 2, 0, 0, 0, 0});

std::string SettingsChunk(const std::string& payload) { return Chunk("TXST", payload); }

TEST(TextureSettingsFormat, FortyThreeBytesOfBytesWordsAndFixeds) {
  // Three bytes, three 32-bit values, four bytes, four 32-bit values and eight bytes: 3 + 12 + 4 +
  // 16 + 8 = 43.
  ASSERT_EQ(kDefaultSettings.size(), 43u);
  TextureSettings defaults;
  Stream out(kStreamWrite);
  ASSERT_EQ(out.StreamBeginWriteChunk(kTagTextureSettings), 0);
  ASSERT_EQ(TransferTextureSettings(defaults, out), 0);
  ASSERT_EQ(out.StreamEndChunk(), 0);
  EXPECT_EQ(test::StreamBytes(out), SettingsChunk(kDefaultSettings));

  // A stored byte of FF is -1; a short payload sets the settings it holds.
  struct Case {
    const char* name;
    std::string payload;
    TextureSettings expected;
  };
  TextureSettings before;
  // 7 differs from the default of 1, so the short payload below shows that a setting it doesn't
  // reach keeps its earlier value instead of going back to the default.
  before.repeatHorizontal = F(7);
  TextureSettings flipped = before;
  flipped.transparentTexels = -1;
  flipped.flipHorizontal = -1;
  TextureSettings cut = before;
  cut.transparentTexels = 1;
  cut.shaded = 0;
  // The default payload with three places changed: byte 0 for transparentTexels, byte 15 for
  // flipHorizontal, and bytes 19 to 22 for repeatHorizontal, which holds the 7 of the expected
  // settings.
  const std::string whole = Bytes({0xFF}) + kDefaultSettings.substr(1, 14) + Bytes({0xFF}) + kDefaultSettings.substr(16, 3) +
                            Be32(F(7)) + kDefaultSettings.substr(23);
  // In the second case the first three bytes are taken. The fourth is only one byte of a four-byte
  // value, so that value and everything after it stay as they were.
  const Case cases[] = {
      {"FF bytes", whole, flipped},
      {"three bytes and a quarter of a Fixed", Bytes({1, 0, 0, 0}), cut},
  };
  for (const Case& c : cases) {
    Stream in;
    test::LoadStream(in, SettingsChunk(c.payload));
    ASSERT_EQ(in.StreamBeginReadChunk(), kTagTextureSettings);
    TextureSettings read = before;
    EXPECT_EQ(TransferTextureSettings(read, in), 0) << c.name;
    EXPECT_EQ(read, c.expected) << c.name;
  }
}

class TextureTableFile : public testing::Test {
 protected:
  // A fixture member outlives the locals of a test body, so each Document destroys its entries
  // while the session still stands.
  test::TextureSession session_;
};

TEST_F(TextureTableFile, OnlyShownTexturesAreWrittenWithTheirOwnIds) {
  {
    Document unshown;
    unshown.Add("Brick", 8);
    unshown.AddBox(nullptr, nullptr);
    const std::string saved = unshown.Save();
    // The file ends with a "TXTB" header of length 0: the table chunk is written even when no
    // entry is in use.
    EXPECT_EQ(saved.substr(saved.size() - 8), Bytes({0x54, 0x58, 0x54, 0x42, 0, 0, 0, 0}));
  }
  // A made before B, the tree refers to B first and twice; C is shown by nothing.
  Document doc;
  TextureEntry* a = doc.Add("A");
  TextureEntry* b = doc.Add("B");
  doc.Add("C");
  // IDs follow the first reference in the tree and not the table: this box gives B the ID 1 for
  // both sides, and the next one gives A the ID 2.
  doc.AddBox(b, b);
  doc.AddBox(nullptr, a);
  const std::string saved = doc.Save();
  EXPECT_NE(saved.find(Chunk("PLTX", Chunk("TXID", Be32(1)) + Chunk("TXOD", Be32(1)) + Chunk("TATR", ""))),
            std::string::npos);
  EXPECT_NE(saved.find(Chunk("PLTX", Chunk("TXOD", Be32(2)) + Chunk("TATR", ""))), std::string::npos);
  // Without textures the payload is the empty attributes alone.
  ObjectPtr bare(test::NewBox(0, 0, 0, 1, 1, 1));
  Stream out(kStreamWrite);
  ASSERT_EQ(TransferObjectTextures(*bare, out), 0);
  EXPECT_EQ(test::StreamBytes(out), Chunk("TATR", ""));
  // Table order; no picture chunk for an entry without one.
  const std::vector<std::string> entries = Document::Entries(saved);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0], "TXTE" + Chunk("TXID", Be32(2)) + Chunk("TXNM", NameField("A")) + SettingsChunk(kDefaultSettings));
  // Four bytes of tag, then 12 for the ID chunk, 72 for the name chunk and 52 for the padded
  // settings chunk, together 136.
  EXPECT_EQ(entries[0].size(), 4u + 136u);
  EXPECT_EQ(entries[1].substr(4, 12), Chunk("TXID", Be32(1)));
  // After the transfer every entry is active again.
  EXPECT_EQ(a->fileId, kActiveTextureId);
  EXPECT_EQ(b->fileId, kActiveTextureId);
}

TEST_F(TextureTableFile, AModelWithTexturesReadsBackToTheSameBytes) {
  Document doc;
  TextureEntry* brick = doc.Add("Brick", 8);
  brick->settings.repeatHorizontal = F(3);
  brick->settings.mirrorVertical = 1;
  TextureEntry* plain = doc.Add("Plain");
  ModelObject* box = doc.AddBox(brick, plain);
  Surface* wall = ObjectSurface(*box, 1);
  // This wall has a texture of its own, unlike the rest of the box's inside. It counts as a user
  // of the plain entry, so brick is left with two users.
  SetSurfaceSideTexture(*wall, plain, kInsideSide);
  SurfaceFeature* poster = NewInitializedFeature();
  test::Outline square{{0, 0}, {0, F(1)}, {F(1), F(1)}, {F(1), 0}};
  ASSERT_EQ(MakePolygonFeature(*poster, square.Array(), F(1), F(1)), 0);
  wall->AddFeature(*poster, kOutsideSide);
  SetFeatureTexture(*poster, brick);
  const std::string first = doc.Save();

  Document back;
  ASSERT_EQ(back.Load(first), 0);
  ASSERT_EQ(back.Table().ArrayCount(), 2);
  TextureEntry& readBrick = *TextureAt(back.Table(), 0);
  EXPECT_EQ(TextureEntryName(readBrick), "Brick");
  EXPECT_EQ(readBrick.settings, brick->settings);
  ASSERT_NE(TextureEntryImageFrame(readBrick, 0), nullptr);
  EXPECT_EQ(readBrick.fileId, kActiveTextureId);
  // The object's inside and the feature, counted now that the entry is read.
  EXPECT_EQ(readBrick.userCount, 2);
  const ModelObject& readBox = *ChildAt(back.Root(), 0);
  EXPECT_EQ(readBox.insideTexture, &readBrick);
  EXPECT_EQ(TextureEntryName(*readBox.outsideTexture), "Plain");
  // The end of the transfer mapped the faces onto the picture read.
  EXPECT_EQ(ArrayCountOf(FaceTexCoords(*ObjectFace(readBox, 0), kInsideSide)), 4);
  // Saving again covers what isn't checked one by one, such as the wall's own texture. It works
  // because IDs are handed out anew in tree order and so come out the same.
  EXPECT_EQ(back.Save(), first);
}

// Answers 1 on the poll with the given number, counted from 1, and 0 on every other. As later
// polls give 0 again, the reader has to stop at the first cancel.
class CancelAtPoll : public TransferProgress {
 public:
  explicit CancelAtPoll(int poll) : poll_(poll) {}
  void SetProgressValue(std::int32_t) override {}
  std::int32_t ProgressValue() const override { return 0; }
  std::int16_t ProgressCheckCancel(std::int32_t) override { return --poll_ == 0 ? 1 : 0; }

 private:
  int poll_;
};

TEST_F(TextureTableFile, ACancelEndsTheReadAndDropsTheEntryBeingRead) {
  const std::string entry = Chunk("TXID", Be32(1)) + Chunk("TXNM", NameField("Wood")) + SettingsChunk(kDefaultSettings);
  const std::string table = Chunk("TXTB", Chunk("TXTE", entry) + Chunk("TXTE", entry));
  // The polls come after each chunk of an entry, then after the entry.
  struct Case {
    int poll;
    std::int32_t entriesLeft;
  };
  // An entry has three chunks, so polls 1 to 3 fall inside the first entry and poll 4 comes when
  // it is complete. Poll 5 falls inside the second entry, which is dropped while the first one
  // stays.
  for (const Case c : {Case{1, 0}, Case{3, 0}, Case{4, 1}, Case{5, 1}}) {
    SCOPED_TRACE(c.poll);
    Document doc;
    CancelAtPoll cancel(c.poll);
    Stream in;
    test::LoadStream(in, table);
    TransferContext context{.progress = &cancel};
    // The context has to be on the stream before Load, since the polls reach CancelAtPoll through
    // it. The scope is declared last and so ends before the context and the stream do.
    const TransferContextScope scope(in, context);
    EXPECT_EQ(doc.Load(in), kTransferCancelled);
    EXPECT_EQ(doc.Table().ArrayCount(), c.entriesLeft);
  }
}

TEST_F(TextureTableFile, NamesakesMergeIntoTheEntryTheTableHas) {
  // Two entries of one name in one file give one entry.
  Document twins;
  TextureEntry* first = twins.Add("Brick", 8);
  TextureEntry* second = twins.Add("Brick", 4);
  twins.AddBox(first, nullptr);
  twins.AddBox(second, nullptr);
  const std::string saved = twins.Save();
  Document read;
  ASSERT_EQ(read.Load(saved), 0);
  ASSERT_EQ(read.Table().ArrayCount(), 1);
  // The boxes were written with two different IDs, so the second ID must lead to the entry that
  // was kept as well.
  EXPECT_EQ(ChildAt(read.Root(), 0)->insideTexture, ChildAt(read.Root(), 1)->insideTexture);

  // A paste into a document that has a namesake keeps the document's picture and settings.
  Document target;
  TextureEntry* own = target.Add("Brick", 16);
  own->settings.repeatVertical = F(5);
  ASSERT_EQ(target.Load(saved), 0);
  ASSERT_EQ(target.Table().ArrayCount(), 1);
  EXPECT_EQ(TextureAt(target.Table(), 0), own);
  EXPECT_EQ(own->settings.repeatVertical, F(5));
  ScreenRect rect{};
  TextureEntryImageRect(*own, &rect, 0);
  // The document's own picture is 16 wide, those in the file 8 and 4, so the width tells which one
  // was kept.
  EXPECT_EQ(rect.right, 16);
  EXPECT_EQ(ChildAt(target.Root(), 1)->insideTexture, own);
  EXPECT_EQ(own->userCount, 2);
}

// A "ROOT" of one box whose inside refers to each ID given.
std::string RootReferring(std::int32_t id) {
  Document doc;
  ModelObject* box = doc.AddBox(nullptr, nullptr);
  // Hands out IDs without a texture table, so that a "ROOT" can be written alone. Its first entry
  // is written with the ID 1.
  test::FakeTextureIds fake;
  SetObjectTexture(*box, fake.Entry(0), kInsideSide);
  Stream out(kStreamWrite);
  TransferContext context{.textureIds = &fake};
  const TransferContextScope scope(out, context);
  EXPECT_EQ(out.StreamBeginWriteChunk(kTagRoot), 0);
  EXPECT_EQ(StreamModelRoot(doc.Root(), out), 0);
  EXPECT_EQ(out.StreamEndChunk(), 0);
  // fake is declared after doc and destroyed before it, so the box must let go of the entry first.
  SetObjectTexture(*box, nullptr, kInsideSide);
  std::string bytes = test::StreamBytes(out);
  const std::string written = Chunk("TXID", Be32(1));
  // The new ID chunk is as long as the old one, so the lengths of the chunks around it still hold.
  bytes.replace(bytes.find(written), written.size(), Chunk("TXID", Be32(id)));
  return bytes;
}

TEST_F(TextureTableFile, EntriesThatMakeNoSenseAreDroppedOrLeftAsPlaceholders) {
  const std::string settings = SettingsChunk(kDefaultSettings);
  struct Case {
    const char* name;
    std::string entry;  // the "TXTE" payload for ID 1
    const char* expectedName;  // null: dropped, the box untextured
  };
  // The tree is read first, so the box's reference to ID 1 has already made a placeholder entry
  // when the table comes. Each case shows what the table then makes of it: filled in, left with
  // its placeholder name, or dropped together with the box's reference.
  const Case cases[] = {
      {"whole", Chunk("TXID", Be32(1)) + Chunk("TXNM", NameField("Wood")) + settings, "Wood"},
      {"void", Chunk("TXID", Be32(1)) + Chunk("TXNM", NameField("Wood")) + Chunk("TXVD", ""), nullptr},
      {"a name beyond its field ends within it", Chunk("TXID", Be32(1)) + Chunk("TXNM", std::string(100, 'w')),
       "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww"},
      {"no ID first: the chunks apply to no entry", Chunk("TXNM", NameField("Wood")) + Chunk("TXID", Be32(1)),
       kUninitializedTextureName},
      {"no definition", "", kUninitializedTextureName},
      {"an unreadable picture", Chunk("TXID", Be32(1)) + Chunk("TXPD", "xx"), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Document doc;
    // An empty case gives a table without any "TXTE" chunk, not one with an empty "TXTE".
    const std::string table = c.entry.empty() ? Chunk("TXTB", "") : Chunk("TXTB", Chunk("TXTE", c.entry));
    const std::int16_t result = doc.Load(RootReferring(1) + table);
    // Only the unreadable picture makes the whole read fail; a void entry is dropped without an
    // error. The case is picked by its name, so the two strings must stay alike.
    EXPECT_EQ(result == 0, std::string(c.name) != "an unreadable picture");
    const ModelObject& box = *ChildAt(doc.Root(), 0);
    if (c.expectedName == nullptr) {
      EXPECT_EQ(box.insideTexture, nullptr);
      EXPECT_EQ(doc.Table().ArrayCount(), 0);
      continue;
    }
    ASSERT_NE(box.insideTexture, nullptr);
    EXPECT_EQ(TextureEntryName(*box.insideTexture), c.expectedName);
    EXPECT_EQ(box.insideTexture->fileId, kActiveTextureId);
  }
  // IDs below 1 name no entry.
  Document doc;
  // An ID of -1 doesn't even make a placeholder: the table stays empty.
  ASSERT_EQ(doc.Load(RootReferring(-1) + Chunk("TXTB", "")), 0);
  EXPECT_EQ(ChildAt(doc.Root(), 0)->insideTexture, nullptr);
  EXPECT_EQ(doc.Table().ArrayCount(), 0);
}

TEST_F(TextureTableFile, APictureFileThatCannotBeLoadedKeepsItsReference) {
  test::InstalledReader reader;
  Document doc;
  TextureEntry* wood = doc.Add("Wood");
  const FileSpec spec = session_.Spec("8x8.bmp");
  // Setting the file succeeds without loading the picture, which is why the file can be removed
  // before the first box asks for it.
  ASSERT_EQ(SetTextureImageFromSpec(*wood, spec), 0);
  TextureEntry* plain = doc.Add("Plain");
  // The file goes before the first user loads it.
  ASSERT_TRUE(std::filesystem::remove(spec.directory + "8x8.bmp"));
  doc.AddBox(wood, nullptr);
  doc.AddBox(nullptr, plain);
  ASSERT_EQ(TextureEntryImageFrame(*wood, 0), nullptr);
  const std::string saved = doc.Save();
  const std::vector<std::string> entries = Document::Entries(saved);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_NE(entries[0].find("TXRF"), std::string::npos);
  EXPECT_EQ(entries[0].find("TXPD"), std::string::npos);

  // Still missing: the entry is dropped and the reading goes on.
  Document lost;
  // The result is 0 although Wood can't be loaded, and the entry after it is still read and
  // reaches its box.
  ASSERT_EQ(lost.Load(saved), 0);
  EXPECT_EQ(ChildAt(lost.Root(), 0)->insideTexture, nullptr);
  ASSERT_NE(ChildAt(lost.Root(), 1)->outsideTexture, nullptr);
  EXPECT_EQ(TextureEntryName(*ChildAt(lost.Root(), 1)->outsideTexture), "Plain");
  // Back in place: the entry shows the file's picture.
  session_.Spec("8x8.bmp");
  Document found;
  ASSERT_EQ(found.Load(saved), 0);
  const TextureEntry* again = ChildAt(found.Root(), 0)->insideTexture;
  ASSERT_NE(again, nullptr);
  EXPECT_NE(TextureEntryImageFrame(*again, 0), nullptr);
}

TEST_F(TextureTableFile, AnEmbeddedPictureKeepsItsBytesThroughItsUsers) {
  Document doc;
  doc.AddBox(doc.Add("Brick", 8), nullptr);
  const std::string saved = doc.Save();
  // Read from a model file on disk, the picture stays embedded in it.
  const FileSpec spec = session_.Spec("house.crv");
  const std::string path = spec.directory + "house.crv";
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(saved.data(), 1, saved.size(), f), saved.size());
    std::fclose(f);
  }
  File model;
  FileSetPath(model, path);
  ASSERT_EQ(FileOpenOnDisk(model), 0);
  Document read;
  ASSERT_EQ(read.Load(model), 0);
  ASSERT_EQ(FileClose(model), 0);
  TextureEntry* brick = TextureAt(read.Table(), 0);
  // The holder kind shows that the picture was taken as part of the model file. Without this check
  // the steps below could pass with a picture held in some other way.
  ASSERT_EQ(brick->holder->kind, kHolderEmbeddedPixMap);
  // The file is rewritten by every save: the picture must not come from it again.
  ASSERT_TRUE(std::filesystem::remove(path));
  ModelObject& box = *ChildAt(read.Root(), 0);
  // Taking away the only user and giving it back is where the picture could be let go and loaded
  // again. With the file removed, the bytes can only come from what the entry kept, and the last
  // save must still match.
  SetObjectTexture(box, nullptr, kInsideSide);
  EXPECT_EQ(brick->userCount, 0);
  SetObjectTexture(box, brick, kInsideSide);
  EXPECT_EQ(brick->userCount, 1);
  EXPECT_EQ(read.Save(), saved);
}

TEST_F(TextureTableFile, TheTableIsFoundInAModelForm) {
  Document doc;
  doc.AddBox(doc.Add("Brick", 4), nullptr);
  const std::string saved = doc.Save();
  // Save writes the table last, so everything from its tag to the end is the table chunk.
  const std::string table = saved.substr(saved.find("TXTB"));
  // Other chunks before it are passed over, a model form is searched.
  const std::string file = Chunk("FORM", "QMDL" + Chunk("VERS", Be32(1)) + table);
  Document read;
  // The namesake makes the entry from the file merge, so the count stays 1.
  read.Add("Brick", 2);
  Stream in;
  test::LoadStream(in, Chunk("JUNK", "ab") + file);
  BeginTextureTable(*TheTextureManager(), in, read.Table());
  EXPECT_EQ(TransferTextureTableChunk(*TheTextureManager(), in), 0);
  EXPECT_EQ(read.Table().ArrayCount(), 1);
  EndTextureTable(*TheTextureManager());
  EXPECT_EQ(in.StreamContext(), nullptr) << "the manager's own context goes with the transfer";
}

}  // namespace
}  // namespace qc
