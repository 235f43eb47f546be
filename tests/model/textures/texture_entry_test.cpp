/*
 * Exercises texture entries: their table, their unique names, the users they list and the pictures
 * attached to them. Entries attached to the same file share one holder, whose load count decides
 * when the picture is read and dropped, while each entry keeps its own user lists and its own
 * count. An entry with a fileId other than -1 is pending: it lists its users without loading
 * anything until it is activated. The reader is a fake that counts its reads, which lets the tests
 * tell a real load from a shared one.
 */
#include "model/textures/texture_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/textures/texture_image.h"
#include "model/textures/texture_manager.h"
#include "../texture_fixture.h"

namespace qc {
namespace {

using test::InstalledReader;
using test::FakeReader;
using test::TextureSession;

// The entries of a table, destroyed with it.
struct Table {
  // Tests that also open a TextureSession declare it before the Table, so the entries are
  // destroyed while the texture manager still exists.
  TextureTable table;
  // Destroying an entry also takes it out of the table, so the loop removes index 0 until nothing
  // is left.
  ~Table() {
    while (table.ArrayCount() > 0) DestroyTextureEntry(TextureAt(table, 0));
  }
  TextureEntry& Add(const char* name) {
    TextureEntry* entry = NewTextureEntry(table);
    SetTextureEntryName(*entry, name);
    return *entry;
  }
};

// Stand-in users: only their addresses matter to the lists.
ModelObject* const kObjectA = reinterpret_cast<ModelObject*>(0x1000);
ModelObject* const kObjectB = reinterpret_cast<ModelObject*>(0x2000);
Surface* const kSurface = reinterpret_cast<Surface*>(0x3000);
SurfaceFeature* const kFeature = reinterpret_cast<SurfaceFeature*>(0x4000);

// A new entry has no holder and a fileId of -1, which means that it is not pending.
TEST(TextureTableTest, NewEntryIsAppendedWithTheDefaults) {
  Table t;
  TextureEntry* entry = NewTextureEntry(t.table);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(TextureAt(t.table, 0), entry);
  EXPECT_EQ(TextureEntryName(*entry), "<UNINITIALIZED>");
  EXPECT_EQ(entry->fileId, -1);
  EXPECT_EQ(entry->index, -1);
  EXPECT_EQ(entry->holder, nullptr);
  EXPECT_EQ(entry->settings.shaded, 1);
  EXPECT_EQ(entry->settings.repeatHorizontal, FixedOne);
  EXPECT_EQ(entry->settings.tileWidth, 32 * FixedOne);
  EXPECT_EQ(entry->settings.tileHeightUnit, 2);
}

TEST(TextureTableTest, FindsNamesExactlyAndIdsInTableOrder) {
  Table t;
  TextureEntry& brick = t.Add("Brick");
  TextureEntry& wood = t.Add("Wood");
  wood.fileId = 7;
  EXPECT_EQ(FindTextureByName(t.table, "Brick"), &brick);
  EXPECT_EQ(FindTextureByName(t.table, "brick"), nullptr);
  EXPECT_EQ(FindTextureByName(t.table, "Bric"), nullptr);
  EXPECT_EQ(FindTextureById(t.table, 7), &wood);
  // Both entries started with -1 and only wood was changed, so brick is the first match. Searching
  // for -1 therefore finds an entry without an id, not a failure.
  EXPECT_EQ(FindTextureById(t.table, -1), &brick);
  ResetTextureIds(t.table);
  EXPECT_EQ(FindTextureById(t.table, 7), nullptr);
  EXPECT_LT(CompareTextureNames(brick, wood), 0);
  DestroyTextureEntry(&brick);
  EXPECT_EQ(t.table.ArrayCount(), 1);
}

TEST(TextureTableTest, UniqueNames) {
  const std::string long62(62, 'a');
  const std::string long63(63, 'a');
  struct Case {
    const char* what;
    std::vector<std::string> others;
    std::string name;
    std::string expected;
  };
  // The longest name that fits is 63 characters. A plus is appended while there is room, so 62
  // letters become 63 characters; otherwise the name is cut to 61 letters to make room for "+1",
  // and the number rises while the result is taken. The name gets its suffix even when no other
  // entry has it.
  const Case cases[] = {
      {"alone still gets a plus", {}, "Brick", "Brick+"},
      {"beside its plus", {"Brick+"}, "Brick", "Brick++"},
      {"a plus that just fits", {}, long62, long62 + "+"},
      {"no room: plus and a number", {}, long63, long63.substr(0, 61) + "+1"},
      {"the number counts up", {long63.substr(0, 61) + "+1"}, long63, long63.substr(0, 61) + "+2"},
      {"the full field with its plus taken", {long62 + "+"}, long62, long62.substr(0, 61) + "+1"},
  };
  for (const Case& c : cases) {
    Table t;
    for (const std::string& other : c.others) t.Add(other.c_str());
    TextureEntry& entry = t.Add(c.name.c_str());
    MakeTextureNameUnique(entry);
    EXPECT_EQ(TextureEntryName(entry), c.expected) << c.what;
    EXPECT_EQ(entry.name[kTextureNameBytes - 1], '\0') << c.what;
  }
}

TEST(TextureUsersTest, WithoutHolderUsersAreListedButNotCounted) {
  TextureSession session;
  Table t;
  TextureEntry& entry = t.Add("Bare");
  // The -1 reports that there is no picture to load, yet the object is still listed. Removing it
  // succeeds without taking the count below zero, and a second removal answers -3 because it is no
  // longer in the list.
  EXPECT_EQ(AddTextureUserObject(entry, kObjectA), -1);
  EXPECT_EQ(entry.objectUsers->ArrayCount(), 1);
  EXPECT_EQ(entry.userCount, 0);
  EXPECT_EQ(RemoveTextureUserObject(entry, kObjectA), 0);
  EXPECT_EQ(entry.userCount, 0);
  EXPECT_EQ(RemoveTextureUserObject(entry, kObjectA), -3);
}

TEST(TextureUsersTest, SharedHolderLoadsOnceAndUnloadsWithTheLastCountedUser) {
  TextureSession session;
  InstalledReader reader;
  Table t;
  TextureEntry& first = t.Add("One");
  TextureEntry& second = t.Add("Two");
  ASSERT_EQ(SetTextureImageFromSpec(first, session.Spec("30x20.bmp")), 0);
  ASSERT_EQ(SetTextureImageFromSpec(second, session.Spec("30x20.bmp")), 0);
  // Both specs name the same file, so the second attach finds the first one's holder instead of
  // making another.
  ASSERT_EQ(first.holder, second.holder);
  TextureImageHolder& holder = *first.holder;
  EXPECT_EQ(holder.image->level, nullptr) << "the thumbnail's load is given back";
  // Attaching reads the file too, for the thumbnail, so later reads are measured from this value.
  const int attachReads = FakeReader::reads;

  EXPECT_EQ(AddTextureUserObject(first, kObjectA), 0);
  EXPECT_EQ(AddTextureUserSurface(second, kSurface), 0);
  // The first user causes the one read. The second comes through the other entry and only raises
  // the shared load count to 2.
  EXPECT_EQ(FakeReader::reads, attachReads + 1);
  EXPECT_EQ(holder.loadCount, 2);
  EXPECT_TRUE(TextureEntryInUse(first));
  EXPECT_EQ(RemoveTextureUserObject(first, kObjectA), 0);
  // One of the two loads is still held through the second entry, so the level must survive this
  // removal.
  EXPECT_NE(holder.image->level, nullptr);
  EXPECT_EQ(RemoveTextureUserSurface(second, kSurface), 0);
  EXPECT_EQ(holder.image->level, nullptr);
  EXPECT_EQ(holder.loadCount, 0);
}

TEST(TextureUsersTest, AnUncountedUserLeavesTheSharedPictureLoaded) {
  TextureSession session;
  InstalledReader reader;
  Table t;
  TextureEntry& shown = t.Add("Shown");
  TextureEntry& read = t.Add("Read");
  ASSERT_EQ(SetTextureImageFromSpec(shown, session.Spec("8x8.bmp")), 0);
  ASSERT_EQ(SetTextureImageFromSpec(read, session.Spec("8x8.bmp")), 0);
  // A user listed while the entry was pending, never activated.
  read.fileId = 3;
  EXPECT_EQ(AddTextureUserFeature(read, kFeature), 0);
  // Resetting the id by hand skips ActivateTextureUsers, so the feature stays listed but was never
  // counted and holds no load.
  read.fileId = -1;
  ASSERT_EQ(AddTextureUserObject(shown, kObjectA), 0);
  EXPECT_EQ(RemoveTextureUserFeature(read, kFeature), 0);
  // The one load belongs to kObjectA. Had removing the feature given back a load it never took,
  // the count would be 0 and the picture gone from under the other entry.
  EXPECT_EQ(shown.holder->loadCount, 1);
  EXPECT_EQ(read.userCount, 0);
  EXPECT_NE(shown.holder->image->level, nullptr);
}

TEST(TextureUsersTest, AFailedLoadCountsNothing) {
  TextureSession session;
  InstalledReader reader;
  Table t;
  TextureEntry& entry = t.Add("Broken");
  // The fake reader refuses names containing "fail". The error already shows while attaching,
  // because the thumbnail needs the picture, and the entry is left without a holder.
  ASSERT_NE(SetTextureImageFromSpec(entry, session.Spec("fail.bmp")), 0) << "the thumbnail cannot be drawn";
  ASSERT_EQ(entry.holder, nullptr);
}

TEST(TextureUsersTest, PendingEntryLoadsOnlyWhenActivated) {
  TextureSession session;
  InstalledReader reader;
  Table t;
  TextureEntry& entry = t.Add("Pending");
  ASSERT_EQ(SetTextureImageFromSpec(entry, session.Spec("16x16.dib")), 0);
  const int attachReads = FakeReader::reads;
  // The picture was attached first; from here on the id marks the entry as pending, so the three
  // users below are listed without a read or a count.
  entry.fileId = 1;
  EXPECT_EQ(AddTextureUserObject(entry, kObjectA), 0);
  EXPECT_EQ(AddTextureUserObject(entry, kObjectB), 0);
  EXPECT_EQ(AddTextureUserFeature(entry, kFeature), 0);
  EXPECT_EQ(FakeReader::reads, attachReads);
  EXPECT_EQ(entry.userCount, 0);
  EXPECT_EQ(ActivateTextureUsers(entry), 0);
  EXPECT_EQ(FakeReader::reads, attachReads + 1);
  // Activation counts the two objects and the feature but reads the file just once, then sets the
  // id back to -1 so that later users load normally.
  EXPECT_EQ(entry.userCount, 3);
  EXPECT_EQ(entry.objectUsers->ArrayCount(), 2) << "activation lists nobody twice";
  EXPECT_EQ(entry.fileId, -1);
  EXPECT_FALSE(TextureReRegistering());
}

TEST(TextureAttachTest, KindsComeFromTheExtensionInEitherCase) {
  TextureSession session;
  InstalledReader reader;
  struct Case {
    const char* path;
    bool attached;
  };
  // The fake reader could take a size from "4x4.pic" or "4x4.tga" as well, so these refusals come
  // from the extension and not from the reader.
  const Case cases[] = {{"4x4.BMP", true},  {"4x5.Dib", true},  {"4x6.dib", true},
                        {"4x4.pic", false}, {"4x4.PIC", false}, {"4x4.tga", false}, {"4x4", false}};
  for (const Case& c : cases) {
    Table t;
    TextureEntry& entry = t.Add("Pic");
    File file;
    FileInit(file, kAccessReference, 0, 0, nullptr, nullptr);
    FileSetFromSpec(file, session.Spec(c.path));
    EXPECT_EQ(SetTextureImageFromFile(entry, file) == 0, c.attached) << c.path;
    EXPECT_EQ(entry.holder != nullptr, c.attached) << c.path;
  }
}

// No session is opened: without a holder, these calls must answer without a texture manager as
// well. Queries clear their output or return null or 0, while operations that need a picture
// return -1.
TEST(TextureAttachTest, EntryAnswersWithoutHolder) {
  Table t;
  TextureEntry& entry = t.Add("None");
  ScreenRect rect{1, 2, 3, 4};
  TextureEntryImageRect(entry, &rect, 0);
  EXPECT_EQ(rect, ScreenRect{});
  // Refilled before each call, so that a function leaving its output untouched cannot pass on the
  // zeros of the one before.
  rect = {1, 2, 3, 4};
  TextureEntrySourceRect(entry, &rect, 0);
  EXPECT_EQ(rect, ScreenRect{});
  rect = {1, 2, 3, 4};
  TextureEntryThumbnailRect(&rect, entry);
  EXPECT_EQ(rect, ScreenRect{});
  RGBColor colour{1, 1, 1};
  TextureEntryColor(&colour, entry);
  EXPECT_EQ(colour, (RGBColor{0, 0, 0}));
  EXPECT_EQ(TextureEntryImageFrame(entry, 0), nullptr);
  EXPECT_EQ(TextureEntryThumbnail(entry), nullptr);
  EXPECT_EQ(LoadTextureEntryImage(entry), -1);
  EXPECT_EQ(SetTextureImageFromPort(entry, nullptr), -1);
  EXPECT_EQ(MakeTextureThumbnail(entry, nullptr), -1);
  EXPECT_EQ(TextureEntryImageQuery(entry), 0);
  FileSpec spec{"/d/", "x", "bmp"};
  TextureEntryFileSpec(entry, spec);
  EXPECT_TRUE(spec.directory.empty() && spec.baseName.empty());
  Stream stream(kStreamWrite);
  EXPECT_EQ(WriteTexturePixMapChunk(entry, stream), -1);
}

}  // namespace
}  // namespace qc
