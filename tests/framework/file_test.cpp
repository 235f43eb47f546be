/*
 * Checks the File type: how names are split into directory, base name and type letters, how a File
 * works as a Stream on disk, and how files are created, renamed and deleted. File derives its
 * reading and writing from Stream, so the same sample is sent through a memory stream and a disk
 * file and the bytes are compared. The usual order is to name the File, set the stream mode, open,
 * transfer and close; FileCreateNew opens a new file by itself. Disk tests use a temporary
 * directory and compare real file contents, not just return values.
 */
#include "framework/file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "framework/four_char_code.h"
#include "stream_bytes.h"
#include "temp_directory.h"
#include "w16/controls.h"
#include "w16test/dialogs.h"
#include "w16test/session.h"

namespace qc {
namespace {

using testing::ReadWholeFile;
using testing::TempDirectory;
using testing::WriteWholeFile;

constexpr std::uint32_t kCrv = FourCharCode("CRV\0");
constexpr const char* kFilter = "Corvanthium (*.CRV)|*.CRV|";

// Each test gets a fresh session and a fresh directory, so file names can repeat between tests
// without clashing.
class FileTest : public ::testing::Test {
 protected:
  // A file named by a path in the test directory.
  void Name(File& file, const std::string& name) { FileSetPath(file, dir.PathOf(name)); }
  std::string PathOf(const std::string& name) const { return dir.PathOf(name); }

  w16::testing::Session session;
  TempDirectory dir;
};

TEST_F(FileTest, InitTakesTheTypeCodeAndFilter) {
  struct Case {
    std::int16_t openMode;
    std::int16_t accessMode;
    std::int16_t streamMode;
    std::int16_t dialogFlag;
  };
  // The open mode carries two values: 0x11 splits into access mode 1 and dialog flag 0x10. Access
  // modes 1 and 2 select a writing stream, 4 and 8 a reading one.
  for (const Case c : {Case{2, 2, kStreamWrite, 0}, Case{0x11, 1, kStreamWrite, 0x10}, Case{4, 4, kStreamRead, 0},
                       Case{8, 8, kStreamRead, 0}}) {
    SCOPED_TRACE(c.openMode);
    File file;
    FileInit(file, c.openMode, kCrv, kProgramCreator, kFilter, "Save As");
    EXPECT_EQ(file.baseName, "Untitled");
    EXPECT_EQ(file.typeLetters, "CRV");
    EXPECT_EQ(file.extension, "CRV");
    EXPECT_EQ(file.flags, kFileHasLetters);
    EXPECT_EQ(file.accessMode, c.accessMode);
    EXPECT_EQ(file.StreamMode(), c.streamMode);
    EXPECT_EQ(file.dialogFlag, c.dialogFlag);
    // The length covers the first filter's label and pattern with both bars: 19 + 1 + 5 + 1 = 26.
    EXPECT_EQ(file.firstFilterLength, 26);
    EXPECT_EQ(file.dialogTitle, "Save As");
    // "Untitled" is no base name the user gave.
    EXPECT_EQ(FileGetBaseName(file), "");
    EXPECT_EQ(FileFormatName(file), "");
  }
}

TEST_F(FileTest, SetPathKeepsRealNamesWhole) {
  const std::string cwd = std::filesystem::current_path().string() + "/";
  struct Case {
    std::string path;
    std::string directory;
    std::string base;
    std::string letters;
    std::uint16_t flags;
    std::uint32_t code;
  };
  // Flags 0x0003 mean letters and base name, 0x0002 a base name alone. A dot separates letters
  // only when there is text on both sides, so ".profile" and "house." stay whole. Relative names
  // get the working directory, "a/.." and "." are folded away, and "TEXT" shows that four letters
  // fit the code exactly.
  const Case cases[] = {
      {"/home/u/house.crv", "/home/u/", "house", "crv", 0x0003, kCrv},
      {"house.crv", cwd, "house", "crv", 0x0003, kCrv},
      {"/m/LONGFILENAME.TEXT", "/m/", "LONGFILENAME", "TEXT", 0x0003, FourCharCode("TEXT")},
      {"/m/my.house.crv", "/m/", "my.house", "crv", 0x0003, kCrv},
      {"/m/a/../b/./.profile", "/m/b/", ".profile", "", 0x0002, 0},
      {"/m/house.", "/m/", "house.", "", 0x0002, 0},
      {"/m/wood.bmp", "/m/", "wood", "bmp", 0x0003, FourCharCode("BMP\0")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    File file;
    FileSetPath(file, c.path);
    EXPECT_EQ(file.directory, c.directory);
    EXPECT_EQ(file.baseName, c.base);
    EXPECT_EQ(file.typeLetters, c.letters);
    EXPECT_EQ(file.flags, c.flags);
    EXPECT_EQ(file.typeCode, c.code);
    EXPECT_EQ(file.accessMode, kAccessNamed);
    EXPECT_EQ(file.dialogFlag, kDialogFlagBit);
    EXPECT_EQ(file.creator, kProgramCreator);
    EXPECT_EQ(file.nameSettled, 0);
    EXPECT_EQ(file.StreamMode(), kStreamRead);
    std::string full;
    ASSERT_EQ(FileFullPath(file, full), 0);
    // Joining the parts must give back the original file name, which includes not adding a dot
    // when there are no letters and keeping the one in "house.".
    EXPECT_EQ(full, std::filesystem::path(c.directory + std::filesystem::path(c.path).filename().string()).string());
  }
}

TEST_F(FileTest, BaseNamesPrecedeTheLastDot) {
  // Only the last dot counts, so "my.house.crv" keeps "my.house", and a leading dot does not start
  // an extension.
  const std::pair<const char*, const char*> cases[] = {
      {"LONGFILENAME.TXT", "LONGFILENAME"}, {"my.house.crv", "my.house"}, {"A.B", "A"}, {".hidden", ".hidden"},
      {"plain", "plain"}};
  for (const auto& [name, base] : cases) {
    File file;
    FileSetBaseName(file, name);
    EXPECT_EQ(FileGetBaseName(file), base) << name;
    // Setting a base name marks the name as settled, whereas FileSetPath leaves the mark at 0.
    EXPECT_EQ(file.nameSettled, 1);
  }
}

TEST_F(FileTest, AppendToBaseNameKeepsEightCharacters) {
  struct Case {
    const char* base;
    const char* suffix;
    const char* result;
  };
  // When base and suffix together exceed eight characters, the base is cut and the suffix kept:
  // "MYHOUSE1" with "BAK" keeps 8 - 3 = 5 characters and becomes "MYHOUBAK". The seven-character
  // suffix is not appended at all. "longfilename" is cut the same way, although a base name may
  // otherwise be longer than eight.
  for (const Case c : {Case{"HOUSE", "BAK", "HOUSEBAK"}, Case{"MYHOUSE1", "BAK", "MYHOUBAK"}, Case{"ABC", "BAK", "ABCBAK"},
                       Case{"ABC", "1234567", "ABC"}, Case{"ABC", "", "ABC"}, Case{"longfilename", "BAK", "longfBAK"}}) {
    File file;
    FileSetBaseName(file, c.base);
    FileAppendToBaseName(file, c.suffix);
    EXPECT_EQ(file.baseName, c.result) << c.base << " + " << c.suffix;
  }
  // "Untitled" is only a placeholder without the base-name flag, so nothing is appended to it.
  File unnamed;
  FileInit(unnamed, 1, kCrv, kProgramCreator, kFilter, "");
  FileAppendToBaseName(unnamed, "BAK");
  EXPECT_EQ(unnamed.baseName, "Untitled");
}

TEST_F(FileTest, FiltersAndModes) {
  File file;
  FileInit(file, 4, 0, kProgramCreator, "", "");
  EXPECT_EQ(file.flags, 0);
  // With code 0 and no filter at the start, the first added filter supplies the type letters and
  // the first-filter length, 15 + 1 + 5 + 1 = 22. The second one only extends the list.
  FileAddFilter(file, FourCharCode("BMP\0"), "Bitmaps (*.BMP)|*.BMP|");
  FileAddFilter(file, FourCharCode("DIB\0"), "DIBs (*.DIB)|*.DIB|");
  EXPECT_EQ(file.filterList, "Bitmaps (*.BMP)|*.BMP|DIBs (*.DIB)|*.DIB|");
  EXPECT_EQ(file.firstFilterLength, 22);
  EXPECT_EQ(file.typeLetters, "BMP");
  EXPECT_EQ(file.flags, kFileHasLetters);
  // Modes 1 and 3 write, 5 and 9 read. The values alternate, so every call has to change the
  // stream mode rather than find it already right.
  const std::pair<std::int16_t, std::int16_t> modes[] = {{1, kStreamWrite}, {5, kStreamRead}, {3, kStreamWrite},
                                                         {9, kStreamRead}};
  for (const auto& [access, stream] : modes) {
    FileSetModeAndTitle(file, access, "Open Library");
    EXPECT_EQ(file.StreamMode(), stream) << access;
  }
  // Modes 6, 7 and 10 leave the stream mode alone.
  FileSetModeAndTitle(file, 6, "x");
  EXPECT_EQ(file.StreamMode(), kStreamRead);
  EXPECT_EQ(file.dialogTitle, "x");
}

// The same chunks and values through a memory stream and through a file.
void WriteSample(Stream& stream) {
  // The assertions here end only this helper, not the calling test; a failure shows up in the
  // caller's later comparisons as well.
  ASSERT_EQ(stream.StreamBeginWriteChunk(FourCharCode("TEST")), 0);
  std::int32_t value = 0x01020304;
  ASSERT_EQ(stream.StreamTransferValue(&value, 4), 0);
  // The text starts with its length, 3. Passing 16 as the kind does not write 16 bytes: only the
  // length byte and the three letters go out.
  unsigned char text[256] = {3, 'a', 'b', 'c'};
  ASSERT_EQ(stream.StreamTransferValue(text, 16), 0);
  ASSERT_EQ(stream.StreamEndChunk(), 0);
}

TEST_F(FileTest, WritesTheBytesAMemoryStreamWrites) {
  Stream memory(kStreamWrite);
  WriteSample(memory);
  File file;
  Name(file, "sample.dat");
  // The file does not exist yet, and opening in the read mode left by FileSetPath would fail, so
  // write mode comes first.
  file.StreamSetMode(kStreamWrite);
  ASSERT_EQ(FileOpenOnDisk(file), 0);
  WriteSample(file);
  std::int32_t length = 0;
  file.StreamGetLength(length);
  // 8 bytes of chunk header, 4 for the number and 4 for the text make 16.
  EXPECT_EQ(length, 16);
  ASSERT_EQ(FileClose(file), 0);
  // Naming the File by path left this at 0; after the file has been opened and closed the name
  // counts as settled.
  EXPECT_EQ(file.nameSettled, 1);
  const testing::Bytes expected = testing::StreamBytes(memory);
  EXPECT_EQ(ReadWholeFile(PathOf("sample.dat")), std::string(expected.begin(), expected.end()));

  // The mode is changed while the file is closed, and the next open then starts at the beginning
  // of the written bytes.
  file.StreamSetMode(kStreamRead);
  ASSERT_EQ(FileOpenOnDisk(file), 0);
  EXPECT_EQ(file.StreamKind(), kFileStreamKind);
  EXPECT_EQ(file.StreamBeginReadChunk(), FourCharCode("TEST"));
  std::int32_t value = 0;
  EXPECT_EQ(file.StreamTransferValue(&value, 4), 0);
  EXPECT_EQ(value, 0x01020304);
  // Cut by the chunk end, all the cut bytes delivered: 0, unlike memory.
  char rest[10] = {};
  EXPECT_EQ(file.StreamTransferBytes(rest, 10), 0);
  EXPECT_EQ(std::string(rest, 4), "\3abc");
  // Nothing is left in the chunk now, so even one byte is reported as a short read, although the
  // request for 10 bytes that got 4 returned 0.
  EXPECT_EQ(file.StreamTransferBytes(rest, 1), kStreamShortRead);
  EXPECT_EQ(file.StreamEndChunk(), 0);
  // Past the end of the disk file: short, the position stays.
  const std::int32_t at = file.StreamPosition();
  EXPECT_EQ(file.StreamTransferBytes(rest, 1), kStreamShortRead);
  EXPECT_EQ(file.StreamPosition(), at);
  EXPECT_EQ(file.StreamSetLength(0), 1);
  EXPECT_EQ(file.StreamSeek(-1), kFileError);
  EXPECT_EQ(FileClose(file), 0);
}

TEST_F(FileTest, InsertAndDeleteMoveTheBytesAboveInBlocks) {
  struct Case {
    const char* name;
    bool insert;
    std::int32_t at;
    std::int32_t count;
    std::string after;
  };
  // Inserting 4 at 3 copies "3456789" up to offset 7 and leaves the old "3456" in the gap, so the
  // file grows to 14 bytes. Deleting 3 at 2 copies "56789" down to offset 2, but the file keeps
  // its length, so the old "789" remains at the end. Callers have to fill the gap and keep track
  // of the valid length themselves.
  const Case cases[] = {
      {"insert mid-file: the gap keeps its old bytes", true, 3, 4, "01234563456789"},
      {"insert at the end: nothing", true, 10, 4, "0123456789"},
      {"insert nothing", true, 3, 0, "0123456789"},
      {"delete mid-file: the last bytes stay as stale copies", false, 2, 3, "0156789789"},
      {"delete the last bytes: nothing", false, 7, 3, "0123456789"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The file is rewritten for each row, so no row sees the result of the one before.
    WriteWholeFile(PathOf("edit.lib"), "0123456789");
    File file;
    Name(file, "edit.lib");
    ASSERT_EQ(FileOpenOnDisk(file), 0);
    EXPECT_EQ(c.insert ? file.StreamInsertBytes(c.at, c.count) : file.StreamDeleteBytes(c.at, c.count), 0);
    ASSERT_EQ(FileClose(file), 0);
    EXPECT_EQ(ReadWholeFile(PathOf("edit.lib")), c.after);
  }
  File file;
  Name(file, "edit.lib");
  ASSERT_EQ(FileOpenOnDisk(file), 0);
  // The file has 10 bytes. Inserting at 10 is allowed but 11 is past the end, deleting 3 bytes
  // from 8 would reach 11, and a negative position is refused.
  EXPECT_EQ(file.StreamInsertBytes(11, 1), kStreamBadArgument);
  EXPECT_EQ(file.StreamDeleteBytes(8, 3), kStreamBadArgument);
  EXPECT_EQ(file.StreamDeleteBytes(-1, 1), kStreamBadArgument);
}

TEST_F(FileTest, GapsLargerThanOneBlockMoveIntact) {
  std::string content(300000, '\0');
  // The pattern repeats only every 251 bytes, so a block copied to a slightly wrong offset would
  // not match its surroundings by chance.
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7 % 251);
  WriteWholeFile(PathOf("big.lib"), content);
  File file;
  Name(file, "big.lib");
  ASSERT_EQ(FileOpenOnDisk(file), 0);
  // The 299000 bytes above offset 1000 move by 150000, so source and destination overlap.
  // Inserting has to copy from the top down and deleting from the bottom up, or bytes would be
  // overwritten before they are moved.
  ASSERT_EQ(file.StreamInsertBytes(1000, 150000), 0);
  ASSERT_EQ(file.StreamDeleteBytes(1000, 150000), 0);
  ASSERT_EQ(FileClose(file), 0);
  const std::string after = ReadWholeFile(PathOf("big.lib"));
  // Deleting does not shorten the file, so it stays at 450000 bytes and only the first 300000 are
  // compared with the original.
  ASSERT_EQ(after.size(), content.size() + 150000);
  EXPECT_EQ(after.substr(0, content.size()), content);
}

TEST_F(FileTest, AReadOnlyFileOpensForReadingOnly) {
  WriteWholeFile(PathOf("locked.crv"), "keep");
  // Mode 0444 takes the write permission from everyone, the owner included.
  ASSERT_EQ(::chmod(PathOf("locked.crv").c_str(), 0444), 0);
  File file;
  Name(file, "locked.crv");
  ASSERT_EQ(FileOpenOnDisk(file), 0);
  EXPECT_EQ(FileIsReadOnly(file), 1);
  // Changing the stream mode does not reopen the file. The handle is still a reading one, so the
  // write delivers nothing and reports kStreamShortRead.
  file.StreamSetMode(kStreamWrite);
  char bytes[4] = {'l', 'o', 's', 't'};
  EXPECT_EQ(file.StreamTransferBytes(bytes, 4), kStreamShortRead);
  FileClose(file);
  EXPECT_EQ(ReadWholeFile(PathOf("locked.crv")), "keep");

  // The counterpart: a file with ordinary permissions must not be reported as read-only.
  WriteWholeFile(PathOf("open.crv"), "x");
  File writable;
  Name(writable, "open.crv");
  ASSERT_EQ(FileOpenOnDisk(writable), 0);
  EXPECT_EQ(FileIsReadOnly(writable), 0);
}

TEST_F(FileTest, CreateNewMakesOnlyAFileThatDoesNotExist) {
  File made;
  Name(made, "tools.crb");
  ASSERT_EQ(FileCreateNew(made), 0);
  char bytes[3] = {'n', 'e', 'w'};
  // FileSetPath had set read mode, yet this transfer writes, so FileCreateNew both opens the file
  // and switches the stream to writing.
  EXPECT_EQ(made.StreamTransferBytes(bytes, 3), 0);
  EXPECT_EQ(FileClose(made), 0);
  EXPECT_EQ(ReadWholeFile(PathOf("tools.crb")), "new");

  // An existing file is refused and never emptied.
  WriteWholeFile(PathOf("kept.crb"), "keep");
  File existing;
  Name(existing, "kept.crb");
  EXPECT_EQ(FileCreateNew(existing), kFileFailed);
  // A refused creation must not leave the File attached to the existing file.
  EXPECT_FALSE(existing.IsOnDisk());
  EXPECT_EQ(ReadWholeFile(PathOf("kept.crb")), "keep");
}

// Counts the entries of /proc/self/fd, which Linux keeps for the process's open descriptors.
// Listing the directory takes a descriptor too, but it is in every count, so comparing two counts
// remains valid.
int OpenDescriptors() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

TEST_F(FileTest, OpeningAnOpenFileAgainAlertsAndKeepsOneHandle) {
  WriteWholeFile(PathOf("twice.crv"), "data");
  File file;
  Name(file, "twice.crv");
  ASSERT_EQ(FileOpenOnDisk(file), 0);
  const int before = OpenDescriptors();
  w16::testing::AnswerMessageBox(w16::IDOK, "This file is already open!");
  // The second open shows the alert but still returns 0, and the File stays usable. An equal
  // descriptor count shows that no second handle was opened and left behind.
  ASSERT_EQ(FileOpenOnDisk(file), 0);
  EXPECT_EQ(OpenDescriptors(), before);
  ASSERT_EQ(w16::testing::ShownMessageBoxes().size(), 1u);
  char bytes[4] = {};
  EXPECT_EQ(file.StreamTransferBytes(bytes, 4), 0);
  EXPECT_EQ(std::string(bytes, 4), "data");
}

TEST_F(FileTest, OpeningRefusesWhatIsNoUsableFile) {
  std::filesystem::create_directory(PathOf("folder.crv"));
  const std::string big = PathOf("huge.crv");
  WriteWholeFile(big, "");
  // Sparse: 2 GiB of nothing.
  ASSERT_EQ(::truncate(big.c_str(), std::int64_t{1} << 31), 0);
  for (const char* name : {"missing.crv", "folder.crv", "huge.crv"}) {
    File file;
    Name(file, name);
    EXPECT_EQ(FileOpenOnDisk(file), kFileFailed) << name;
    // After a failed open the File must not count as open.
    EXPECT_EQ(file.open, 0);
  }
  // FileInit gives the text "Untitled" but no base name, so there is no file to look for.
  File unnamed;
  FileInit(unnamed, 4, kCrv, kProgramCreator, kFilter, "");
  EXPECT_EQ(FileOpenOnDisk(unnamed), kFileFailed);
}

TEST_F(FileTest, ExistenceAcceptsOnlyFiles) {
  WriteWholeFile(PathOf("here.crv"), "x");
  std::filesystem::create_directory(PathOf("dir.crv"));
  // Here 0 means that the file exists and -1 that it does not, so the result must not be read as a
  // truth value. A directory with a matching name counts as absent.
  const std::pair<const char*, std::int16_t> cases[] = {{"here.crv", 0}, {"dir.crv", -1}, {"gone.crv", -1}};
  for (const auto& [name, result] : cases) {
    File file;
    Name(file, name);
    EXPECT_EQ(FileExistsOnDisk(file), result) << name;
  }
  File unnamed;
  FileInit(unnamed, 4, kCrv, kProgramCreator, kFilter, "");
  EXPECT_EQ(FileExistsOnDisk(unnamed), -1);
}

// The working directory holds a file of the same name: it must survive.
class InAnotherDirectory {
 public:
  // The old directory is stored before the change, because the working directory belongs to the
  // whole process and would otherwise be lost.
  explicit InAnotherDirectory(const std::string& directory) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(directory);
  }
  // Restoring in the destructor also covers a failed ASSERT, which leaves the block by returning
  // early.
  ~InAnotherDirectory() { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};

TEST_F(FileTest, DeleteAndRenameActOnTheFullPathOnly) {
  std::filesystem::create_directory(PathOf("cwd"));
  WriteWholeFile(PathOf("cwd/house.crv"), "bystander");
  WriteWholeFile(PathOf("house.crv"), "mine");
  File file;
  Name(file, "house.crv");
  {
    InAnotherDirectory away(PathOf("cwd"));
    // The new name is a bare file name and must be placed in the File's own directory. Resolved
    // against the working directory, the call would rename the bystander instead.
    ASSERT_EQ(FileRename(file, "home.crv"), 0);
  }
  EXPECT_EQ(ReadWholeFile(PathOf("home.crv")), "mine");
  EXPECT_EQ(ReadWholeFile(PathOf("cwd/house.crv")), "bystander");
  EXPECT_EQ(file.baseName, "home");
  {
    InAnotherDirectory away(PathOf("cwd"));
    // A second bystander with the new name is placed in the working directory, so the deletion
    // below is tested in the same way as the renaming.
    WriteWholeFile(PathOf("cwd/home.crv"), "bystander");
    ASSERT_EQ(FileDeleteFromDisk(file), 0);
  }
  EXPECT_FALSE(std::filesystem::exists(PathOf("home.crv")));
  EXPECT_EQ(ReadWholeFile(PathOf("cwd/home.crv")), "bystander");
  // The file is already gone, so deleting it again reports -1.
  EXPECT_EQ(FileDeleteFromDisk(file), -1);
}

TEST_F(FileTest, RenameTakesTheNewNamesParts) {
  struct Case {
    const char* newName;
    const char* base;
    const char* letters;
    std::uint16_t flags;
  };
  // The extension comes entirely from the new name. "plain" has none, so the old "crv" is dropped
  // and only the base-name flag 0x0002 remains.
  for (const Case c : {Case{"my.home.CRB", "my.home", "CRB", 0x0003}, Case{"plain", "plain", "", 0x0002}}) {
    WriteWholeFile(PathOf("house.crv"), "x");
    File file;
    Name(file, "house.crv");
    ASSERT_EQ(FileRename(file, c.newName), 0) << c.newName;
    EXPECT_EQ(file.baseName, c.base);
    EXPECT_EQ(file.typeLetters, c.letters);
    EXPECT_EQ(file.flags, c.flags);
    // The file is found again under its new name.
    EXPECT_EQ(FileExistsOnDisk(file), 0);
    // Removes the renamed file, so that the next round starts without leftovers.
    FileDeleteFromDisk(file);
  }
  WriteWholeFile(PathOf("house.crv"), "x");
  File file;
  Name(file, "house.crv");
  // A rename stays within the directory: a name with a path in it is refused, as is an empty one,
  // and the file on disk is left untouched.
  EXPECT_EQ(FileRename(file, "../house.crv"), -1);
  EXPECT_EQ(FileRename(file, ""), -1);
  EXPECT_EQ(ReadWholeFile(PathOf("house.crv")), "x");
}

TEST_F(FileTest, DirectoriesAreCheckedAndMadeLevelByLevel) {
  File file;
  Name(file, "one/two/model.crv");
  EXPECT_EQ(FileCheckDirectory(file), -1);
  // The path is set again so that the creation does not depend on what the failed check left in
  // the fields.
  Name(file, "one/two/model.crv");
  ASSERT_EQ(FileCreateDirectory(file), 0);
  EXPECT_TRUE(std::filesystem::is_directory(PathOf("one/two")));
  // Levels that already exist are accepted, so the call can be repeated.
  EXPECT_EQ(FileCreateDirectory(file), 0);
  // The base name becomes the directory's last level.
  File folder;
  Name(folder, "one/two");
  // FileSetPath split the path into a directory ending in "one/" and the base name "two". Since
  // "two" is a directory, the check moves it into File::directory and leaves the base name empty.
  ASSERT_EQ(FileCheckDirectory(folder), 0);
  EXPECT_EQ(folder.directory, dir.Directory() + "one/two/");
  EXPECT_EQ(FileGetBaseName(folder), "");
  // A level that is a file cannot be entered or made.
  WriteWholeFile(PathOf("flat"), "x");
  File blocked;
  // "flat" is an ordinary file, so the level "sub" cannot be made below it and the whole creation
  // fails.
  Name(blocked, "flat/sub/model.crv");
  EXPECT_EQ(FileCreateDirectory(blocked), -1);
}

TEST_F(FileTest, TheWindowsDirectoryGetsItsSlash) {
  File file;
  FileInit(file, 8, FourCharCode("INI\0"), kProgramCreator, "", "");
  ASSERT_EQ(FileUseWindowsDirectory(file), 0);
  // File::directory always ends in a slash in these tests, and FileFullPath appends the name to
  // it, so the slash is added to the session's directory for the comparison.
  EXPECT_EQ(file.directory, session.WindowsDirectory().lexically_normal().string() + "/");
}

TEST(TypeCodes, LettersAndCodesConvertBothWays) {
  EXPECT_EQ(TypeCodeOfLetters("INI"), 0x494E4900u);
  EXPECT_EQ(TypeCodeOfLetters("bmp"), FourCharCode("BMP\0"));
  EXPECT_EQ(TypeCodeOfLetters("jpeg2"), FourCharCode("JPEG"));
  EXPECT_EQ(TypeCodeOfLetters(""), 0u);
  // Converting back drops the zero padding, so the result has three letters and code 0 gives an
  // empty string.
  EXPECT_EQ(LettersOfTypeCode(0x494E4900u), "INI");
  EXPECT_EQ(LettersOfTypeCode(0), "");
}

}  // namespace
}  // namespace qc
