// The one safe save: the order of its disk calls, a failure at each of them,
// a folder that cannot be synced after the rename, saves through symbolic
// links, and the named new file where no unnamed one can be had.
#include "framework/safe_save.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "temp_directory.h"
#include "w16test/session.h"

namespace qc {
namespace {

using testing::ReadWholeFile;
using testing::TempDirectory;
using testing::WriteWholeFile;

// The calls the hook saw, the one it has fail, and whether the unnamed file
// is refused as by a file system without it.
struct Watch {
  // Holds the order of disk calls seen since the last clear. Neighbouring writes count as one
  // entry, so an expected order does not depend on how many pieces the text is written in.
  static inline std::vector<DiskCall> calls;
  static inline bool refusing = false;
  // Only counts while refusing is true, so its starting value of Write refuses nothing, and the
  // fixture can leave it alone when it resets the rest.
  static inline DiskCall refused = DiskCall::Write;
  static inline bool namedOnly = false;
  static inline std::string directory;
  // The folder as it stood when Rename was announced, the moment at which a named new file still
  // lies beside the target under its own name.
  static inline std::set<std::string> namesAtRename;
};

// Returns bare names in a set, because directory_iterator gives entries in no fixed order. It
// skips the dot and dot-dot entries, so a folder with one file compares equal to a set of one
// name.
std::set<std::string> NamesIn(const std::string& directory) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) names.insert(entry.path().filename());
  return names;
}

// The hook's answer is an errno value: 0 lets the call go ahead, anything else makes it fail. The
// call is recorded before that is decided, so a refused call appears in the list too. Write,
// Write, FileSync is kept as Write, FileSync.
int Watching(DiskCall call) {
  // A run of writes is one step of the order.
  if (call != DiskCall::Write || Watch::calls.empty() || Watch::calls.back() != DiskCall::Write) {
    Watch::calls.push_back(call);
  }
  if (call == DiskCall::Rename) Watch::namesAtRename = NamesIn(Watch::directory);
  // EOPNOTSUPP sends the save on to a named file, while EIO at the same call ends the save with an
  // error. This test comes first, so namedOnly wins if CreateUnnamed is also the refused call.
  if (call == DiskCall::CreateUnnamed && Watch::namedOnly) return EOPNOTSUPP;
  return Watch::refusing && call == Watch::refused ? EIO : 0;
}

class SafeSaveTest : public ::testing::Test {
 protected:
  // Watch is static and outlives each test, so what an earlier test left there has to be reset
  // before the hook is set and the first save runs.
  SafeSaveTest() {
    FileSetPath(target, dir.PathOf("house.crv"));
    Watch::calls.clear();
    Watch::refusing = false;
    Watch::namedOnly = false;
    Watch::directory = dir.Directory();
    Watch::namesAtRename.clear();
    SetDiskCallHook(&Watching);
  }
  // The hook is a global setting. It is taken out before the members are destroyed, so no later
  // disk call in the same process reaches Watching.
  ~SafeSaveTest() override { SetDiskCallHook(nullptr); }

  // Saves text through a writer that can be made to fail. A transfer error is returned first;
  // otherwise answer is, so a non-zero answer stands for a writer that fails after its bytes have
  // already gone out.
  SafeWriteResult Save(const File& to, const std::string& text, std::int16_t answer = 0) {
    return WriteFileSafely(to, [&](File& file) {
      writerSaw = file.baseName;
      std::string copy = text;
      const std::int16_t moved = file.StreamTransferBytes(copy.data(), static_cast<std::int32_t>(copy.size()));
      return moved != 0 ? moved : answer;
    });
  }

  w16::testing::Session session;
  TempDirectory dir;
  File target;
  std::string writerSaw;
};

TEST_F(SafeSaveTest, ANewFileReplacesTheTargetWholeWithItsModesAndNothingIsLeftBeside) {
  for (const bool namedOnly : {false, true}) {
    for (const bool existing : {true, false}) {
      SCOPED_TRACE(std::string(namedOnly ? "named" : "unnamed") + (existing ? ", over a file" : ", a new file"));
      // A fresh folder for each of the four combinations, so a file left behind by one cannot be
      // mistaken for, or hidden by, that of another.
      TempDirectory here;
      const std::string path = here.PathOf("house.crv");
      File to;
      FileSetPath(to, path);
      if (existing) {
        // The old text is longer than the new one, so writing over it in place without cutting it
        // would leave a tail that the comparison with "new" catches.
        WriteWholeFile(path, "the old model, longer than the new one");
        // 0640 differs from the 0644 that a new file commonly gets, so finding it afterwards shows
        // that the mode was carried over from the old file.
        ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
      }
      Watch::namedOnly = namedOnly;
      const SafeWriteResult saved = Save(to, "new");
      EXPECT_EQ(saved.written, 0);
      EXPECT_TRUE(saved.replaced);
      EXPECT_TRUE(saved.synced);
      EXPECT_EQ(ReadWholeFile(path), "new");
      EXPECT_EQ(writerSaw, "house") << "the writer's file is named as the target";
      EXPECT_EQ(NamesIn(here.Directory()), (std::set<std::string>{"house.crv"}));
      struct stat info {};
      ASSERT_EQ(::stat(path.c_str(), &info), 0);
      if (existing) {
        EXPECT_EQ(info.st_mode & 07777, 0640u);
      }
    }
  }
}

TEST_F(SafeSaveTest, TheOwnerAndGroupStayWhereTheSystemAllows) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the superuser may give a file another owner";
  const std::string path = dir.PathOf("house.crv");
  WriteWholeFile(path, "old");
  // chown takes plain numbers, so neither id needs an account or a group on the machine.
  constexpr uid_t kOwner = 4321;
  constexpr gid_t kGroup = 1234;
  ASSERT_EQ(::chown(path.c_str(), kOwner, kGroup), 0);
  ASSERT_TRUE(Save(target, "new").synced);
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, kOwner);
  EXPECT_EQ(info.st_gid, kGroup);
}

// A missing sync is seen nowhere else: a kill after it would find the file
// the same on a system that did not crash.
TEST_F(SafeSaveTest, TheFileReachesTheDiskBeforeItsNameAndTheFolderAfterTheRename) {
  WriteWholeFile(dir.PathOf("house.crv"), "old");
  ASSERT_TRUE(Save(target, "new").synced);
  // Link cannot replace an existing name, so the unnamed file first gets a name of its own and
  // Rename then puts it over the target. FileSync must come before both, or a crash could leave
  // the target's name on contents that never reached the disk; FolderSync comes last because it
  // makes the rename itself lasting.
  EXPECT_EQ(Watch::calls, (std::vector<DiskCall>{DiskCall::CreateUnnamed, DiskCall::Write, DiskCall::FileSync,
                                                 DiskCall::Link, DiskCall::Rename, DiskCall::FolderSync}));
  Watch::calls.clear();
  Watch::namedOnly = true;
  ASSERT_TRUE(Save(target, "newer").synced);
  // The unnamed file is still tried first. After the refusal there is no Link step, since the new
  // file has a name from the start.
  EXPECT_EQ(Watch::calls, (std::vector<DiskCall>{DiskCall::CreateUnnamed, DiskCall::Write, DiskCall::FileSync,
                                                 DiskCall::Rename, DiskCall::FolderSync}));
  EXPECT_EQ(ReadWholeFile(dir.PathOf("house.crv")), "newer");
}

TEST_F(SafeSaveTest, AFailureBeforeTheRenameLeavesTheTargetAndNothingBesideIt) {
  WriteWholeFile(dir.PathOf("house.crv"), "old");
  struct Case {
    const char* name;
    bool namedOnly;
    bool refusing;
    DiskCall refused;
    // Non-zero makes the writer itself fail, and the save must hand back that same number, here 3.
    // The rows with 0 fail through the hook and expect kFileError instead.
    std::int16_t writerAnswer;
  };
  const Case cases[] = {
      {"the writer fails", false, false, DiskCall::Write, 3},
      {"a write is refused", false, true, DiskCall::Write, 0},
      {"the unnamed file cannot be made", false, true, DiskCall::CreateUnnamed, 0},
      {"the file sync fails", false, true, DiskCall::FileSync, 0},
      {"the unnamed file cannot be named", false, true, DiskCall::Link, 0},
      {"the rename fails", false, true, DiskCall::Rename, 0},
      {"the named file's sync fails", true, true, DiskCall::FileSync, 0},
      {"the named file's rename fails", true, true, DiskCall::Rename, 0},
  };
  // The rows share one target that is written only once, before the loop. This works because each
  // row must leave "old" in place for the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Watch::namedOnly = c.namedOnly;
    Watch::refusing = c.refusing;
    Watch::refused = c.refused;
    const SafeWriteResult saved = Save(target, "new", c.writerAnswer);
    EXPECT_EQ(saved.written, c.writerAnswer != 0 ? c.writerAnswer : kFileError);
    EXPECT_FALSE(saved.replaced);
    EXPECT_EQ(ReadWholeFile(dir.PathOf("house.crv")), "old");
    // In the rename row the new file already has a name through Link, so this also checks that the
    // name is removed again after the failure.
    EXPECT_EQ(NamesIn(dir.Directory()), (std::set<std::string>{"house.crv"}));
  }
}

TEST_F(SafeSaveTest, AFolderThatCannotBeSyncedAfterTheRenameKeepsTheNewFile) {
  WriteWholeFile(dir.PathOf("house.crv"), "old");
  for (const bool namedOnly : {false, true}) {
    SCOPED_TRACE(namedOnly ? "named" : "unnamed");
    Watch::namedOnly = namedOnly;
    Watch::refusing = true;
    Watch::refused = DiskCall::FolderSync;
    // The text differs between the two passes, so the second cannot pass on the file left by the
    // first. Once the rename is done, a failed folder sync only clears synced; written stays 0 and
    // the new contents stay.
    const SafeWriteResult saved = Save(target, namedOnly ? "newer" : "new");
    EXPECT_EQ(saved.written, 0);
    EXPECT_TRUE(saved.replaced);
    EXPECT_FALSE(saved.synced);
    EXPECT_EQ(ReadWholeFile(dir.PathOf("house.crv")), namedOnly ? "newer" : "new");
    EXPECT_EQ(NamesIn(dir.Directory()), (std::set<std::string>{"house.crv"}));
  }
}

TEST_F(SafeSaveTest, ASaveThroughASymbolicLinkWritesWhereItLeadsAndKeepsTheLink) {
  std::filesystem::create_directory(dir.PathOf("real"));
  const std::string real = dir.PathOf("real/house.crv");
  WriteWholeFile(real, "old");
  ASSERT_EQ(::chmod(real.c_str(), 0604), 0);
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // link, where it leads
    std::string writes;
  };
  // A relative link is resolved from the folder that holds it. In the second row house.crv leads
  // to middle by a full path, and middle leads on to real/house.crv. In the third the end of the
  // link does not exist, and the save has to create it there.
  const Case cases[] = {
      {"relative", {{"house.crv", "real/house.crv"}}, real},
      {"absolute, through another", {{"house.crv", dir.PathOf("middle")}, {"middle", "real/house.crv"}}, real},
      {"leading nowhere yet", {{"house.crv", "real/new.crv"}}, dir.PathOf("real/new.crv")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [link, leadsTo] : c.links) {
      // Removes the link itself and not the file it leads to. It has to go first because
      // create_symlink fails on a name that is already taken.
      std::filesystem::remove(dir.PathOf(link));
      std::filesystem::create_symlink(leadsTo, dir.PathOf(link));
    }
    // The row's name serves as the text, so contents left by an earlier row cannot satisfy the
    // checks below.
    const SafeWriteResult saved = Save(target, c.name);
    EXPECT_TRUE(saved.synced);
    for (const auto& [link, leadsTo] : c.links) {
      EXPECT_TRUE(std::filesystem::is_symlink(dir.PathOf(link))) << link;
      EXPECT_EQ(std::filesystem::read_symlink(dir.PathOf(link)), leadsTo);
    }
    EXPECT_EQ(ReadWholeFile(c.writes), c.name);
    EXPECT_EQ(ReadWholeFile(dir.PathOf("house.crv")), c.name);
  }
  struct stat info {};
  ASSERT_EQ(::stat(real.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0604u);
  EXPECT_EQ(NamesIn(dir.PathOf("real")), (std::set<std::string>{"house.crv", "new.crv"}));
}

TEST_F(SafeSaveTest, WithoutAnUnnamedFileTheNewOneIsNamedPlainlyBesideTheTarget) {
  Watch::namedOnly = true;
  const std::string mark = kSaveFileMark;
  const std::string longName = std::string(250, 'n') + ".crv";  // as long as a name may be
  for (const std::string& name : {std::string("house.crv"), longName}) {
    SCOPED_TRACE(name.size());
    File to;
    FileSetPath(to, dir.PathOf(name));
    // Emptied for each name, so that the names examined below can only come from this pass's own
    // rename.
    Watch::namesAtRename.clear();
    ASSERT_TRUE(Save(to, "new").synced);
    EXPECT_EQ(ReadWholeFile(dir.PathOf(name)), "new");
    std::vector<std::string> beside;
    for (const std::string& seen : Watch::namesAtRename)
      if (seen.find(mark) != std::string::npos) beside.push_back(seen);
    ASSERT_EQ(beside.size(), 1u);
    const std::size_t at = beside[0].find(mark);
    // The mark's position is also the length of what was kept of the target's name. The long name
    // has 254 characters; with the mark and eight more characters it would pass 255, so its end
    // must be cut.
    EXPECT_EQ(beside[0].substr(0, at), name.substr(0, at)) << "the target's name, cut only to fit";
    EXPECT_EQ(beside[0].size() - at - mark.size(), 8u);
    EXPECT_LE(beside[0].size(), 255u);
  }
}

}  // namespace
}  // namespace qc
