#include "framework/safe_save.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "temp_directory.h"
#include "w16test/session.h"

namespace qc {
namespace {

using testing::ReadWholeFile;
using testing::TempDirectory;
using testing::WriteWholeFile;

class SafeSaveTest : public ::testing::Test {
 protected:
  SafeSaveTest() { FileSetPath(target, dir.PathOf("house.crv")); }

  std::int16_t Write(File& file, const std::string& text) {
    std::string copy = text;
    return file.StreamTransferBytes(copy.data(), static_cast<std::int32_t>(copy.size()));
  }

  w16::testing::Session session;
  TempDirectory dir;
  File target;
};

TEST_F(SafeSaveTest, ASyncedSiblingReplacesTheTargetWhole) {
  WriteWholeFile(dir.PathOf("house.crv"), "the old model, longer than the new one");
  ASSERT_EQ(::chmod(dir.PathOf("house.crv").c_str(), 0640), 0);
  File sibling;
  ASSERT_EQ(FileCreateSibling(sibling, target), 0);
  EXPECT_EQ(sibling.directory, target.directory);
  EXPECT_EQ(sibling.StreamMode(), kStreamWrite);
  ASSERT_EQ(Write(sibling, "new"), 0);
  ASSERT_EQ(FileSyncToDisk(sibling), 0);
  // Until the rename the target is untouched.
  EXPECT_EQ(ReadWholeFile(dir.PathOf("house.crv")), "the old model, longer than the new one");
  ASSERT_EQ(FileReplaceTarget(sibling, target), 0);
  EXPECT_EQ(ReadWholeFile(dir.PathOf("house.crv")), "new");
  struct stat info {};
  ASSERT_EQ(::stat(dir.PathOf("house.crv").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  // Nothing is left beside it.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Directory())) ++entries;
  EXPECT_EQ(entries, 1);
  EXPECT_EQ(sibling.baseName, "house");
}

TEST_F(SafeSaveTest, SiblingsAreNewFilesEveryTime) {
  File first;
  File second;
  ASSERT_EQ(FileCreateSibling(first, target), 0);
  ASSERT_EQ(FileCreateSibling(second, target), 0);
  EXPECT_NE(first.baseName, second.baseName);
  EXPECT_NE(first.baseName.find("house.crv"), std::string::npos);
  // A new target: the replacement makes it.
  ASSERT_EQ(Write(first, "made"), 0);
  ASSERT_EQ(FileReplaceTarget(first, target), 0);
  EXPECT_EQ(ReadWholeFile(dir.PathOf("house.crv")), "made");
}

TEST_F(SafeSaveTest, NothingIsMadeWhereNoDirectoryIs) {
  File missing;
  FileSetPath(missing, dir.PathOf("no/such/house.crv"));
  File sibling;
  EXPECT_EQ(FileCreateSibling(sibling, missing), -1);
  EXPECT_EQ(sibling.open, 0);
  // A name too long for the directory is refused, not cut.
  File longName;
  FileSetPath(longName, dir.PathOf(std::string(250, 'n') + ".crv"));
  EXPECT_EQ(FileCreateSibling(sibling, longName), -1);
}

TEST_F(SafeSaveTest, AFailedWriteIsReportedAndTheTargetStays) {
  WriteWholeFile(dir.PathOf("house.crv"), "old");
  File sibling;
  ASSERT_EQ(FileCreateSibling(sibling, target), 0);
  // The file size limit makes the system refuse the bytes beyond 1 KiB.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit previous{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  rlimit small = previous;
  small.rlim_cur = 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::int16_t written = 0;
  for (int i = 0; i < 64 && written == 0; ++i) written = Write(sibling, std::string(100, 'x'));
  const std::int16_t synced = FileSyncToDisk(sibling);
  ::setrlimit(RLIMIT_FSIZE, &previous);
  // Either the write or the sync that follows it must say so.
  EXPECT_TRUE(written != 0 || synced != 0);
  EXPECT_EQ(synced, -1);
  FileDeleteFromDisk(sibling);
  EXPECT_EQ(ReadWholeFile(dir.PathOf("house.crv")), "old");
}

TEST_F(SafeSaveTest, AnExclusiveCreateLeavesAnExistingFileAsItWas) {
  WriteWholeFile(dir.PathOf("taken.tmp"), "someone else's");
  File file;
  FileSetPath(file, dir.PathOf("taken.tmp"));
  EXPECT_EQ(FileCreateNew(file), -1);
  EXPECT_EQ(file.open, 0);
  EXPECT_EQ(ReadWholeFile(dir.PathOf("taken.tmp")), "someone else's");
  // A symbolic link to another file is an existing name too.
  std::filesystem::create_symlink(dir.PathOf("taken.tmp"), dir.PathOf("link.tmp"));
  FileSetPath(file, dir.PathOf("link.tmp"));
  EXPECT_EQ(FileCreateNew(file), -1);
  EXPECT_EQ(ReadWholeFile(dir.PathOf("taken.tmp")), "someone else's");
  FileSetPath(file, dir.PathOf("fresh.tmp"));
  ASSERT_EQ(FileCreateNew(file), 0);
  EXPECT_EQ(file.StreamMode(), kStreamWrite);
}

}  // namespace
}  // namespace qc
