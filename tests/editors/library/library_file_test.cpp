// The library file: its bytes through a run of pastes, renames and deletes
// against golden files, the index read back after every step, odd bodies
// and their pad, the libraries that are refused, and edits that fail.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>

#include "framework/four_char_code.h"
#include "framework/progress_window.h"
#include "framework/safe_save.h"
#include "library_fixture.h"

namespace qc::test {
namespace {

// "step0_new" becomes "golden/step0_new.crb", which serves both as the expected bytes of an empty
// library and as the starting file of the run of edits.
Bytes Golden(const std::string& name) { return testing::ReadWholeFile("golden/" + name + ".crb"); }

// Bare file names in a set, so a comparison doesn't depend on the order in which the folder is
// walked.
std::set<std::string> NamesIn(const std::string& directory) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) names.insert(entry.path().filename());
  return names;
}

class LibraryFileTest : public ::testing::Test {
 protected:
  w16::testing::Session session_;
};

// Both bodies are 16 bytes, a 4-byte code and a 12-byte VERS chunk. With the FORM header and its
// "QCLP" an item takes 28 bytes in the file, the number behind the positions checked below.
const Bytes kItemA = ItemBody("PRSM");
const Bytes kItemB = ItemBody("PGRP");

// The twelve bytes are "CAT ", its 4-byte length and "QCLP". The file is opened by hand because
// writing mode has to be set on it before the open, which With does not do. The same
// StreamLibraryItems then writes the catalog here and reads it in Read.
TEST_F(LibraryFileTest, AnEmptyLibraryIsTwelveBytes) {
  LibraryFile library("");
  File file;
  FileSetPath(file, library.path);
  file.StreamSetMode(kStreamWrite);
  ASSERT_EQ(FileOpenOnDisk(file), 0);
  EXPECT_EQ(StreamLibraryItems(library.list, file), 0);
  ASSERT_EQ(FileClose(file), 0);
  EXPECT_EQ(library.Contents(), Golden("step0_new"));
  EXPECT_EQ(library.Read(), 0);
  EXPECT_EQ(library.list.ArrayCount(), 0);
}

// The first read finds no progress window and must leave none behind. The second runs inside one
// that is already open, and must leave both that window and its caption as they were. It reads
// into a fresh list, so the kept one is not filled twice.
TEST_F(LibraryFileTest, ReadingClosesOnlyTheProgressWindowItOpened) {
  LibraryFile library(Library({kItemA}));
  ASSERT_EQ(library.Read(), 0);
  EXPECT_EQ(CurrentProgressWindow(), nullptr);
  ASSERT_EQ(OpenProgressWindow(), 0);
  SetProgressCaption("Opening");
  LibraryItemList again;
  ASSERT_EQ(library.Read(again), 0);
  ASSERT_NE(CurrentProgressWindow(), nullptr);
  EXPECT_STREQ(CurrentProgressWindow()->caption, "Opening");
  CloseProgressWindow();
}

// The steps share one library and build on each other, so their order is fixed: each golden file
// holds the result of all edits up to its step.
TEST_F(LibraryFileTest, PastesRenamesAndDeletesGiveTheGoldenBytesAndAnIndexThatReadsBack) {
  LibraryFile library(Golden("step0_new"));
  ASSERT_EQ(library.Read(), 0);
  struct Step {
    const char* golden;
    std::function<std::int16_t()> edit;
  };
  // "Chair" is a length byte and 5 characters, "Desk" a length byte, 4 characters and a zero. Both
  // give 6 bytes of data, so the second rename must replace the NAME chunk without changing the
  // file's size.
  const Step steps[] = {
      {"step1_paste_a", [&] { return library.Paste(0, kItemA); }},
      {"step2_rename_chair", [&] { return library.Rename(0, "Chair"); }},
      {"step3_rename_desk", [&] { return library.Rename(0, "Desk"); }},
      {"step4_paste_b", [&] { return library.Paste(0, kItemB); }},  // with A selected: before it
      {"step5_delete_a", [&] { return library.Delete(1); }},
      {"step6_delete_b", [&] { return library.Delete(0); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.golden);
    ASSERT_EQ(step.edit(), 0);
    EXPECT_EQ(library.Contents(), Golden(step.golden));
    library.ExpectIndexMatchesFile();
    if (std::string(step.golden) == "step4_paste_b") {
      // 12 bytes of catalog header and 12 of FORM header and "QCLP" put the first body at 24. B's
      // 28 bytes then push A's body to 52.
      EXPECT_EQ(library.list.ItemAt(0)->bodyPosition, 24);
      EXPECT_EQ(library.list.ItemAt(1)->bodyPosition, 52) << "A moved by B's size";
      EXPECT_STREQ(LibraryItemName(*library.list.ItemAt(1)), "Desk");
      // An item without a NAME chunk has a null name, not an empty one.
      EXPECT_EQ(LibraryItemName(*library.list.ItemAt(0)), nullptr);
      EXPECT_EQ(library.list.ItemAt(0)->code, FourCharCode("PGRP"));
      EXPECT_EQ(library.Copy(0), kItemB);
      // The zero that evens out the name is counted in the chunk's length, 6. The literal is split
      // because the D of "Desk" would otherwise be read as part of the hex escape.
      EXPECT_EQ(library.Copy(1), ItemBody("PRSM", Chunk("NAME", Bytes("\x04" "Desk\0", 6))));
    }
  }
  EXPECT_EQ(library.list.ArrayCount(), 0);
}

// The body is 25 bytes, so the FORM's length is 29 and its pad byte lies outside that length. The
// item takes 8 + 29 + 1 = 38 bytes, which puts the next body at 12 + 38 + 12 = 62. The pad must
// count in positions but never in bodyLength or in a copy.
TEST_F(LibraryFileTest, AnOddBodyTakesItsPadByteAndDeleteRemovesIt) {
  const Bytes odd = ItemBody("PRSM", Chunk("XTRA", "z").substr(0, 9));  // its last chunk without a pad
  ASSERT_EQ(odd.size(), 25u);
  LibraryFile library(Library({kItemA}));
  ASSERT_EQ(library.Read(), 0);
  ASSERT_EQ(library.Paste(0, odd), 0);
  EXPECT_EQ(library.Contents(), Chunk("CAT ", "QCLP" + Chunk("FORM", "QCLP" + odd) + Chunk("FORM", "QCLP" + kItemA)));
  EXPECT_EQ(library.list.ItemAt(0)->bodyLength, 25);
  EXPECT_EQ(library.list.ItemAt(1)->bodyPosition, 12 + LibraryItemSize(25) + 12);
  library.ExpectIndexMatchesFile();
  EXPECT_EQ(library.Copy(0), odd);
  ASSERT_EQ(library.Rename(0, "Lamp"), 0);
  library.ExpectIndexMatchesFile();
  // The new NAME chunk goes in after VERS and before the other chunks. Its 14 bytes make the body
  // 39 long, still odd, so the pad is needed again.
  EXPECT_EQ(library.Copy(0), ItemBody("PRSM", Chunk("NAME", Bytes("\x04Lamp\0", 6)) + Chunk("XTRA", "z").substr(0, 9)));
  ASSERT_EQ(library.Delete(0), 0);
  EXPECT_EQ(library.Contents(), Library({kItemA}));
}

// The foreign FORM and the JUNK chunk get no list entry, so list indexes and chunk order differ:
// item 1 is the fourth chunk. Edits must still count their bytes in the positions and write them
// back in place.
TEST_F(LibraryFileTest, AnItemCopiedWithItsNameKeepsItAndOtherChunksAndFormsAreCarriedUnread) {
  const Bytes named = ItemBody("PRSM", Chunk("NAME", Bytes("\x05" "Chair", 6)) + Chunk("PRSM", "object"));
  // A form of another type and a chunk that is no item stand between the items.
  const Bytes bytes = Chunk("CAT ", "QCLP" + Chunk("FORM", "QCLP" + kItemA) + Chunk("FORM", "OTHRdata") +
                                        Chunk("JUNK", "odd") + Chunk("FORM", "QCLP" + named));
  LibraryFile library(bytes);
  ASSERT_EQ(library.Read(), 0);
  ASSERT_EQ(library.list.ArrayCount(), 2);
  EXPECT_STREQ(LibraryItemName(*library.list.ItemAt(1)), "Chair");
  ASSERT_EQ(library.Paste(5, library.Copy(1)), 0);  // an index past the end appends
  EXPECT_STREQ(LibraryItemName(*library.list.ItemAt(2)), "Chair");
  ASSERT_EQ(library.Rename(0, "Desk"), 0);
  library.ExpectIndexMatchesFile();
  ASSERT_EQ(library.Delete(0), 0);
  library.ExpectIndexMatchesFile();
  EXPECT_EQ(library.Contents(), Chunk("CAT ", "QCLP" + Chunk("FORM", "OTHRdata") + Chunk("JUNK", "odd") +
                                                  Chunk("FORM", "QCLP" + named) + Chunk("FORM", "QCLP" + named)));
}

// The CAT length ends the library at byte 40. An edit writes only what the catalog spans, so the
// tail is gone afterwards.
TEST_F(LibraryFileTest, BytesBeyondTheCatalogAreIgnoredAndDroppedByTheNextEdit) {
  LibraryFile library(Library({kItemA}) + "trailing bytes");
  ASSERT_EQ(library.Read(), 0);
  ASSERT_EQ(library.list.ArrayCount(), 1);
  ASSERT_EQ(library.Paste(1, kItemB), 0);
  EXPECT_EQ(library.Contents(), Library({kItemA, kItemB}));
}

// A file that is no library at all reads as an empty list without an error. One that starts as a
// library but whose lengths don't fit is refused.
TEST_F(LibraryFileTest, NoLibraryGivesAnEmptyListAndBrokenLengthsAreRefused) {
  struct Case {
    const char* what;
    Bytes bytes;
    std::int16_t result;
  };
  const Bytes form = Chunk("FORM", "QCLP" + kItemA);
  // "CAT past the file" has 39 of the 40 bytes its length calls for. In "FORM past the CAT" the
  // length 40 replaces 20, and the extra bytes lie beyond the catalog. "NAME past the FORM"
  // declares 6 bytes but has 5, so its end falls on the FORM's pad byte.
  const Case cases[] = {
      {"no bytes", "", 0},
      {"a model file", Chunk("FORM", "QMDL" + kVersion), 0},
      {"another signature", Chunk("CAT ", "QMDL" + form), 0},
      {"CAT past the file", Library({kItemA}).substr(0, 39), kLibraryDamaged},
      {"FORM past the CAT", Chunk("CAT ", "QCLP" + form.substr(0, 4) + BigEndian(40) + form.substr(8)) + "more bytes",
       kLibraryDamaged},
      {"FORM of length 4", Chunk("CAT ", "QCLP" + Chunk("FORM", "QCLP")), kLibraryDamaged},
      {"FORM too short for its type", Chunk("CAT ", "QCLP" + Chunk("FORM", "QC")), kLibraryDamaged},
      {"stray bytes in the CAT", Chunk("CAT ", "QCLP" + form + "xyz"), kLibraryDamaged},
      {"an odd FORM without its pad in the CAT",
       Chunk("CAT ", "QCLP" + Chunk("FORM", "QCLP" + ItemBody("PRSM", "x")).substr(0, 30)), kLibraryDamaged},
      {"NAME past the FORM", Library({ItemBody("PRSM", Chunk("NAME", "\x05" "Chair").substr(0, 13))}) + "xx",
       kLibraryDamaged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LibraryFile library(c.bytes);
    EXPECT_EQ(library.Read(), c.result);
    if (c.result == 0) {
      EXPECT_EQ(library.list.ArrayCount(), 0);
    }
  }
}

// Paste differs from the others at the upper end: an index past the end appends, so only a
// negative one is refused.
TEST_F(LibraryFileTest, AnIndexOutsideTheListChangesNothing) {
  LibraryFile library(Library({kItemA}));
  ASSERT_EQ(library.Read(), 0);
  const Bytes before = library.Contents();
  EXPECT_EQ(library.Delete(1), kLibraryNoSuchItem);
  EXPECT_EQ(library.Delete(-1), kLibraryNoSuchItem);
  EXPECT_EQ(library.Rename(1, "Chair"), kLibraryNoSuchItem);
  EXPECT_EQ(library.Paste(-1, kItemB), kLibraryNoSuchItem);
  EXPECT_EQ(library.With([&](File& file) { return SeekLibraryItem(library.list, file, 1); }), kLibraryNoSuchItem);
  EXPECT_EQ(library.Contents(), before);
  EXPECT_EQ(library.list.ArrayCount(), 1);
}

// The list still places item 1's body at 52, but the file now ends at 40. The edit has to notice
// this before it replaces the file, and the list stays at its two entries.
TEST_F(LibraryFileTest, AnEditOfAFileChangedUnderTheIndexIsRefused) {
  LibraryFile library(Library({kItemA, kItemB}));
  ASSERT_EQ(library.Read(), 0);
  testing::WriteWholeFile(library.path, Library({kItemB}));
  EXPECT_EQ(library.Delete(1), kLibraryDamaged);
  EXPECT_EQ(library.Rename(1, "Chair"), kLibraryDamaged);
  EXPECT_EQ(library.Contents(), Library({kItemB}));
  EXPECT_EQ(library.list.ArrayCount(), 2);
}

// Opening must succeed without write permission, or With would answer kFileError before the
// operation could give kLibraryReadOnly.
TEST_F(LibraryFileTest, AReadOnlyLibraryReadsAndCopiesButRefusesEdits) {
  LibraryFile library(Library({kItemA}));
  ASSERT_EQ(::chmod(library.path.c_str(), 0444), 0);
  ASSERT_EQ(library.Read(), 0);
  EXPECT_EQ(library.Copy(0), kItemA);
  EXPECT_EQ(library.Paste(0, kItemB), kLibraryReadOnly);
  EXPECT_EQ(library.Rename(0, "Chair"), kLibraryReadOnly);
  EXPECT_EQ(library.Delete(0), kLibraryReadOnly);
  EXPECT_EQ(library.Contents(), Library({kItemA}));
}

// The hook below is a lambda without captures, so it takes the call to refuse from here.
DiskCall refusedCall = DiskCall::Write;

// The three calls stand for different stages of a save: writing the new file, syncing it and
// putting it in place. The first rename runs before the hook is set, so the item has a name that
// the failed edits could lose.
TEST_F(LibraryFileTest, AFailingEditKeepsFileAndListAndLeavesNothingBeside) {
  for (const DiskCall call : {DiskCall::Write, DiskCall::FileSync, DiskCall::Rename}) {
    SCOPED_TRACE(static_cast<int>(call));
    LibraryFile library(Library({kItemA}));
    ASSERT_EQ(library.Read(), 0);
    ASSERT_EQ(library.Rename(0, "Chair"), 0);
    const Bytes before = library.Contents();
    refusedCall = call;
    SetDiskCallHook([](DiskCall c) { return c == refusedCall ? EIO : 0; });
    // These are EXPECT, not ASSERT, so that a failed check still reaches the line that clears the
    // hook. Left set, it would fail the next round's first rename.
    EXPECT_NE(library.Paste(0, kItemB), 0);
    EXPECT_NE(library.Rename(0, "Desk"), 0);
    EXPECT_NE(library.Delete(0), 0);
    SetDiskCallHook(nullptr);
    EXPECT_EQ(library.Contents(), before);
    EXPECT_EQ(NamesIn(library.directory.Directory()), std::set<std::string>{"TOOLS.CRB"});
    library.ExpectIndexMatchesFile();
    EXPECT_STREQ(LibraryItemName(*library.list.ItemAt(0)), "Chair");
  }
}

// The second body's NAME chunk declares 6 bytes but is cut after 4. Written to the file, either
// body would make the whole library unreadable, so Paste checks before it changes anything.
TEST_F(LibraryFileTest, AnItemThatWouldNotReadBackIsNotPasted) {
  LibraryFile library(Library({kItemA}));
  ASSERT_EQ(library.Read(), 0);
  EXPECT_EQ(library.Paste(0, "PRS"), kLibraryDamaged) << "no room for the leading code";
  EXPECT_EQ(library.Paste(0, Bytes("PRSM") + Chunk("NAME", "\x05" "Chair").substr(0, 12)), kLibraryDamaged);
  EXPECT_EQ(library.Contents(), Library({kItemA}));
  EXPECT_EQ(library.list.ArrayCount(), 1);
}

TEST_F(LibraryFileTest, ItemsLargerThanTheCopyBlockMoveWhole) {
  Bytes big = ItemBody("PRSM", Chunk("PRSM", Bytes(200 * 1024 + 1, '\x5a')));
  // Every 997th byte takes the low byte of its position, so a block that is dropped, repeated or
  // moved shows up in the comparison. Apart from the first byte of the code, the marks miss the
  // chunk headers, and the lengths stay valid.
  for (std::size_t i = 0; i < big.size(); i += 997) big[i] = static_cast<char>(i);
  LibraryFile library(Library({kItemA, big}));
  ASSERT_EQ(library.Read(), 0);
  // The paste moves the old big item back, the rename lengthens it, and the delete moves both
  // copies forward by 28 bytes. Its NAME chunk is 8 bytes of header, a length byte and 3
  // characters, 12 in all.
  ASSERT_EQ(library.Paste(1, big), 0);
  ASSERT_EQ(library.Rename(2, "Big"), 0);
  ASSERT_EQ(library.Delete(0), 0);
  library.ExpectIndexMatchesFile();
  EXPECT_EQ(library.Copy(0), big);
  EXPECT_EQ(library.Copy(1).size(), big.size() + 12) << "with its NAME chunk";
}

// A name's length is held in one byte, so 255 is the most it can state. The longer name is cut and
// the rename still succeeds.
TEST_F(LibraryFileTest, ALongNameKeeps255Characters) {
  LibraryFile library(Library({kItemA}));
  ASSERT_EQ(library.Read(), 0);
  const std::string name(300, 'n');
  ASSERT_EQ(library.Rename(0, name.c_str()), 0);
  EXPECT_EQ(std::string(LibraryItemName(*library.list.ItemAt(0))), name.substr(0, 255));
  library.ExpectIndexMatchesFile();
}

}  // namespace
}  // namespace qc::test
