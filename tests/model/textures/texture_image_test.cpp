/*
 * Checks how a picture becomes a texture level of cube indices with power-of-two sides, plus a
 * thumbnail, and how long each kind of holder keeps it. A level read from a picture file can be
 * dropped and read again, whereas a level made from a port or embedded in a model stays loaded.
 * The last tests cover the manager, which locks the loaded levels for drawing and finds holders by
 * file and entries by name. The entries are destroyed by hand, before the session that owns the
 * manager ends.
 */
#include "model/textures/texture_image.h"

#include <gtest/gtest.h>

#include "framework/color_matching.h"
#include "framework/four_char_code.h"
#include "model/textures/texture_entry.h"
#include "model/textures/texture_manager.h"
#include "../texture_fixture.h"

namespace qc {
namespace {

using test::InstalledReader;
using test::MakePicture;
using test::TextureSession;

// A side is rounded up to the next power of two and held between 2 and 1024: 300 gives 512, 1 is
// raised to 2 and 2000 is cut to 1024.
TEST(TextureLevelTest, SidesArePowersOfTwoFromTwoTo1024) {
  const std::pair<int, int> cases[] = {{1, 2}, {2, 2}, {3, 4}, {64, 64}, {300, 512}, {600, 1024}, {2000, 1024}};
  for (auto [side, level] : cases) EXPECT_EQ(LevelSide(static_cast<std::int16_t>(side)), level) << side;
}

TEST(TextureLevelTest, ThumbnailKeepsTheProportions) {
  // The longer side is scaled to 32 and the shorter one centred: 512 by 256 becomes 32 by 16,
  // which leaves (32 - 16) / 2 = 8 rows above and below.
  EXPECT_EQ(ThumbnailFit(512, 256), (ScreenRect{0, 8, 32, 24}));
  EXPECT_EQ(ThumbnailFit(256, 512), (ScreenRect{8, 0, 24, 32}));
  EXPECT_EQ(ThumbnailFit(64, 64), (ScreenRect{0, 0, 32, 32}));
}

TEST(TextureImageTest, BmpFileGivesThePowerOfTwoLevelAndItsThumbnail) {
  TextureSession session;
  InstalledReader reader;
  TextureTable table;
  struct Case {
    const char* path;
    ScreenRect level;
    ScreenRect source;
    const char* size;
    ScreenRect thumbnail;
  };
  // The thumbnail takes its shape from the level, not from the source: 300 by 200 is stored as 512
  // by 256, so it is 16 rows high, where the source's own proportions would give about 21. The
  // size text keeps the source's numbers.
  const Case cases[] = {
      {"300x200.bmp", {0, 0, 512, 256}, {0, 0, 300, 200}, "300h x 200v", {0, 8, 32, 24}},
      {"64x64.bmp", {0, 0, 64, 64}, {0, 0, 64, 64}, "64h x 64v", {0, 0, 32, 32}},
      {"1x1.bmp", {0, 0, 2, 2}, {0, 0, 1, 1}, "1h x 1v", {0, 0, 32, 32}},
  };
  for (const Case& c : cases) {
    TextureEntry* entry = NewTextureEntry(table);
    ASSERT_EQ(SetTextureImageFromSpec(*entry, session.Spec(c.path)), 0) << c.path;
    ScreenRect rect{};
    TextureEntryThumbnailRect(&rect, *entry);
    EXPECT_EQ(rect, c.thumbnail) << c.path;
    EXPECT_EQ(entry->holder->image->sizeText, c.size) << c.path;
    // Attaching gave its load back once the thumbnail was drawn, so the level is loaded again
    // before its rectangles are read.
    ASSERT_EQ(LoadTextureEntryImage(*entry), 0);
    TextureEntryImageRect(*entry, &rect, 0);
    EXPECT_EQ(rect, c.level) << c.path;
    TextureEntrySourceRect(*entry, &rect, 0);
    EXPECT_EQ(rect, c.source) << c.path;
    UnloadTextureEntryImage(*entry);
    EXPECT_EQ(TextureEntryImageFrame(*entry, 0), nullptr);
    DestroyTextureEntry(entry);
  }
}

TEST(TextureImageTest, CubeColoursBecomeTheirCubeIndices) {
  TextureSession session;
  auto picture = MakePicture(64, 64);
  ASSERT_NE(picture, nullptr);
  picture->Lock();
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      RGBColor colour{};
      // Successive pixels run through the cube again and again. As 64 is already a power of two,
      // the picture isn't scaled and each pixel can be checked against the index it was painted
      // from.
      CubeColor(&colour, (y * 64 + x) % kCubeSize);
      picture->SetPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), colour);
    }
  picture->Unlock();
  TextureTable table;
  TextureEntry* entry = NewTextureEntry(table);
  // The holder has to be attached first, since setting a picture on an entry without one fails
  // with -1.
  ASSERT_EQ(AttachPortImage(*entry), 0);
  ASSERT_EQ(SetTextureImageFromPort(*entry, picture.get()), 0);
  MemoryOffscreen* level = TextureEntryImageFrame(*entry, 0);
  ASSERT_NE(level, nullptr);
  int wrong = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) wrong += level->rowTable[y][x] != (y * 64 + x) % kCubeSize;
  EXPECT_EQ(wrong, 0);
  // A port picture has no file from which it could be read again, so unloading must leave its
  // level in place.
  UnloadTextureEntryImage(*entry);
  EXPECT_NE(TextureEntryImageFrame(*entry, 0), nullptr) << "a port picture stays";
  DestroyTextureEntry(entry);
}

TEST(TextureImageTest, EmbeddedPictureKeepsItsLevelAndDiesWithItsEntry) {
  TextureSession session;
  TextureTable table;
  TextureEntry* entry = NewTextureEntry(table);
  File model;
  FileInit(model, kAccessNamed, 0, 0, nullptr, nullptr);
  FileSetNameParts(model, "/models/", "room", "crv");
  ASSERT_EQ(AttachEmbeddedPixMap(*entry, model, 1234), 0);
  EXPECT_EQ(entry->holder->kind, kHolderEmbeddedPixMap);
  FileSpec spec;
  TextureEntryFileSpec(*entry, spec);
  // The entry answers with the model's file, because an embedded picture has no file of its own.
  EXPECT_EQ(spec.directory + spec.baseName + "." + spec.typeText, "/models/room.crv");
  EXPECT_EQ(LoadTextureEntryImage(*entry), -1) << "nothing to load before the picture is read";
  auto picture = MakePicture(10, 10);
  ASSERT_EQ(SetTextureImageFromPort(*entry, picture.get()), 0);
  ASSERT_EQ(AddTextureUserObject(*entry, reinterpret_cast<ModelObject*>(0x10)), 0);
  // With a picture file, removing the last user would drop the level. Here it has to stay, as the
  // chunk written below is made from it.
  ASSERT_EQ(RemoveTextureUserObject(*entry, reinterpret_cast<ModelObject*>(0x10)), 0);
  EXPECT_NE(TextureEntryImageFrame(*entry, 0), nullptr) << "the last user keeps the level";
  Stream stream(kStreamWrite);
  EXPECT_EQ(WriteTexturePixMapChunk(*entry, stream), 0);
  // The same stream is turned round and rewound so that the chunk just written can be read back.
  ASSERT_EQ(stream.StreamSetMode(kStreamRead), 0);
  ASSERT_EQ(stream.StreamSeek(0), 0);
  EXPECT_EQ(stream.StreamBeginReadChunk(), FourCharCode("TXPD"));
  EXPECT_EQ(ArrayCountOf(session.manager().holderPool), 1);
  DestroyTextureEntry(entry);
  // An embedded picture's holder leaves the pool together with its entry, unlike a file's holder,
  // which stays there for later use.
  EXPECT_EQ(ArrayCountOf(session.manager().holderPool), 0);
}

TEST(TextureManagerTest, NestedAcquiresLockOnceAndSkipLaterLoads) {
  TextureSession session;
  InstalledReader reader;
  TextureTable table;
  TextureEntry* early = NewTextureEntry(table);
  TextureEntry* late = NewTextureEntry(table);
  ASSERT_EQ(SetTextureImageFromSpec(*early, session.Spec("4x4.bmp")), 0);
  ASSERT_EQ(SetTextureImageFromSpec(*late, session.Spec("8x8.bmp")), 0);
  auto* user = reinterpret_cast<ModelObject*>(0x10);
  ASSERT_EQ(AddTextureUserObject(*early, user), 0);
  MemoryOffscreen* level = TextureEntryImageFrame(*early, 0);
  TextureManager& manager = session.manager();
  AcquireTexturePixels(manager);
  AcquireTexturePixels(manager);
  // The second acquire only deepens the nesting, so the level is still locked once, and only the
  // release that matches the first acquire unlocks it.
  EXPECT_EQ(level->lockCount, 1);
  ASSERT_EQ(AddTextureUserObject(*late, user), 0);
  MemoryOffscreen* lateLevel = TextureEntryImageFrame(*late, 0);
  // This level was loaded after the pixels were acquired, so it isn't locked, and the final
  // release must pass over it: its count has to be 0 at the end, not -1.
  EXPECT_EQ(lateLevel->lockCount, 0);
  ReleaseTexturePixels(manager);
  EXPECT_EQ(level->lockCount, 1);
  ReleaseTexturePixels(manager);
  EXPECT_EQ(level->lockCount, 0);
  EXPECT_EQ(lateLevel->lockCount, 0);
  // Losing its last user drops a file's level, so the lock counts have to be read through the
  // pointers before this.
  EXPECT_EQ(RemoveTextureUserObject(*early, user), 0);
  EXPECT_EQ(RemoveTextureUserObject(*late, user), 0);
  DestroyTextureEntry(early);
  DestroyTextureEntry(late);
}

TEST(TextureManagerTest, FindsHoldersByFileAndEntriesOfTheCurrentTable) {
  TextureSession session;
  InstalledReader reader;
  TextureTable table;
  TextureEntry* entry = NewTextureEntry(table);
  SetTextureEntryName(*entry, "Slate");
  ASSERT_EQ(SetTextureImageFromSpec(*entry, session.Spec("4x4.bmp")), 0);
  // Spec builds a new object each time, so the holder is matched by what the spec says. The file
  // 5x5.bmp exists too, but no entry has attached it.
  EXPECT_EQ(FindHolderByFile(session.manager(), session.Spec("4x4.bmp")), entry->holder);
  EXPECT_EQ(FindHolderByFile(session.manager(), session.Spec("5x5.bmp")), nullptr);
  // Names are looked up in the manager's current table, so the entry can't be found until that is
  // set.
  EXPECT_EQ(FindCurrentTextureByName(session.manager(), "Slate"), nullptr);
  session.manager().currentTable = &table;
  EXPECT_EQ(FindCurrentTextureByName(session.manager(), "Slate"), entry);
  // The manager holds just a pointer to this local table, and the table is gone before the session
  // ends, so the pointer is cleared first.
  session.manager().currentTable = nullptr;
  DestroyTextureEntry(entry);
  EXPECT_EQ(ArrayCountOf(session.manager().holderPool), 1) << "file holders stay in the pool";
}

}  // namespace
}  // namespace qc
