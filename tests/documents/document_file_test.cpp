// Saving model files through the safe save: saves cut off at every step in a
// child process, which must leave the target byte for byte the old file or
// the new one, and beside it nothing or only a file plainly named a save's.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "../framework/temp_directory.h"
#include "document_fixture.h"
#include "framework/file.h"
#include "framework/safe_save.h"

namespace qc {
namespace {

using Bytes = std::vector<unsigned char>;

// A file that cannot be opened gives empty bytes instead of an error, so a target that has
// vanished fails a comparison with either model's bytes.
Bytes ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::string> FileNames(const std::string& directory) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) names.insert(entry.path().filename().string());
  return names;
}

// A File naming the path, as a chosen or dropped file does.
struct TargetFile {
  // The conversion to File lets a TargetFile made inside a call be passed straight to SaveInto; it
  // lives until that full expression ends, which covers the whole save.
  explicit TargetFile(const std::string& path) { FileSetPath(file, path); }
  operator const File&() const { return file; }
  File file;
};

// The model is written only into the temporary file the safe save hands to the callback, never
// into the target directly. Of the save's result only the written code is kept, 0 for success.
std::int16_t SaveInto(const File& target, ModelDocument& document) {
  return WriteFileSafely(target, [&](File& temporary) { return document.Transfer(temporary); }).written;
}

// Runs the body in a child process; its wait status.
int InChild(const std::function<void()>& body) {
  // The child works on its own copy of the memory, so hooks, limits and model changes made in the
  // body never reach the parent. It leaves by _exit, which runs no destructors or exit handlers of
  // the test program a second time; a body may also call _exit itself with a code of its own.
  const pid_t child = ::fork();
  if (child == 0) {
    body();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

class DocumentFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::AddBox(*oldModel_, 0, 0, 10, 10);
    // Two hundred boxes, each 10 wide and 20 apart, the last from 3980 to 3990, against the old
    // model's single box: the two files cannot be mistaken for each other.
    for (int i = 0; i < 200; ++i) test::AddBox(*newModel_, i * 20, 0, i * 20 + 10, 10);
    oldBytes_ = test::ModelFileBytes(*oldModel_);
    newBytes_ = test::ModelFileBytes(*newModel_);
    ASSERT_NE(oldBytes_, newBytes_);
    target_ = directory_.PathOf("HOUSE.CRV");
    ASSERT_EQ(SaveInto(TargetFile(target_), *oldModel_), 0);
    // The expected bytes come from a memory stream; this ties them to what a save really puts on
    // the disk, and every later comparison rests on it.
    ASSERT_EQ(ReadWholeFile(target_), oldBytes_);
  }

  // The target holds one of the two files whole.
  void ExpectOldOrNew() const {
    const Bytes now = ReadWholeFile(target_);
    EXPECT_TRUE(now == oldBytes_ || now == newBytes_) << now.size() << " bytes";
  }

  testing::TempDirectory directory_;
  test::DocumentPtr oldModel_ = test::NewDocument();
  test::DocumentPtr newModel_ = test::NewDocument();
  Bytes oldBytes_;
  Bytes newBytes_;
  std::string target_;
};

TEST_F(DocumentFileTest, ASaveKeepsTheTargetsPermissionsAndANewTargetIsMade) {
  // A new file under the usual umask of 022 gets 0644, so finding 0640 afterwards shows that the
  // mode was taken over from the old target.
  ASSERT_EQ(::chmod(target_.c_str(), 0640), 0);
  ASSERT_EQ(SaveInto(TargetFile(target_), *newModel_), 0);
  struct stat info {};
  ASSERT_EQ(::stat(target_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  const std::string fresh = directory_.PathOf("NEW.CRV");
  ASSERT_EQ(SaveInto(TargetFile(fresh), *newModel_), 0);
  EXPECT_EQ(ReadWholeFile(fresh), newBytes_);
}

TEST_F(DocumentFileTest, ASaveThatCannotMakeItsTemporaryFileChangesNothing) {
  const std::string missing = directory_.PathOf("no such folder/HOUSE.CRV");
  EXPECT_NE(SaveInto(TargetFile(missing), *newModel_), 0);
  // A name too long for the system is refused, never cut.
  const std::string longName = directory_.PathOf(std::string(300, 'a') + ".CRV");
  EXPECT_NE(SaveInto(TargetFile(longName), *newModel_), 0);
  // A name that had been cut to fit, or a temporary file left behind, would show up here as a
  // second entry.
  EXPECT_EQ(FileNames(directory_.Directory()), (std::set<std::string>{"HOUSE.CRV"}));
}

// The hook below captures nothing, so it reads its orders from these two. They must be set before
// the fork, as the child sees only the values copied at that moment.
DiskCall stopAt = DiskCall::Write;
bool namedOnly = false;

TEST_F(DocumentFileTest, ASaveEndedAtEveryStepLeavesTheOldOrTheNewFile) {
  struct Case {
    DiskCall endsBefore;
    bool named;
    bool replaced;
    bool leavesANamedFile;
  };
  // Without a name of its own, the temporary file gets one at the link step, so an end before the
  // rename leaves it behind. On the named path it has its name from the start, and an end before
  // the file sync already leaves it. Once the rename is done the target is new and the extra name
  // is gone.
  const Case cases[] = {
      {DiskCall::Write, false, false, false},     {DiskCall::FileSync, false, false, false},
      {DiskCall::Link, false, false, false},      {DiskCall::Rename, false, false, true},
      {DiskCall::FolderSync, false, true, false}, {DiskCall::FileSync, true, false, true},
      {DiskCall::Rename, true, false, true},      {DiskCall::FolderSync, true, true, false},
  };
  for (const Case& c : cases) {
    // An odd number in the trace means the named path; half of it, rounded down, is the disk call.
    SCOPED_TRACE(static_cast<int>(c.endsBefore) * 2 + (c.named ? 1 : 0));
    stopAt = c.endsBefore;
    namedOnly = c.named;
    const int status = InChild([&] {
      SetDiskCallHook([](DiskCall call) {
        // Code 3 tells an end at the chosen call from a save that ran through, for which InChild
        // exits with 0. Refusing the unnamed file with EOPNOTSUPP sends the save down the named
        // path.
        if (call == stopAt) ::_exit(3);
        return call == DiskCall::CreateUnnamed && namedOnly ? EOPNOTSUPP : 0;
      });
      static_cast<void>(SaveInto(TargetFile(target_), *newModel_));
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_EQ(ReadWholeFile(target_), c.replaced ? newBytes_ : oldBytes_);
    // An unnamed file goes with the process; a named one stays, plainly a save's.
    std::set<std::string> left = FileNames(directory_.Directory());
    left.erase("HOUSE.CRV");
    EXPECT_EQ(left.size(), c.leavesANamedFile ? 1u : 0u);
    for (const std::string& name : left) {
      // Searching backwards from position 0 can match only at the start, so this is a test for the
      // prefix.
      EXPECT_EQ(name.rfind(std::string("HOUSE.CRV") + kSaveFileMark, 0), 0u) << name;
      std::filesystem::remove(directory_.PathOf(name));
    }
    // Cases that replaced the target would otherwise hand the new file to the next one as its old
    // file.
    ASSERT_EQ(SaveInto(TargetFile(target_), *oldModel_), 0);
  }
}

TEST_F(DocumentFileTest, ShortWritesUnderAFileSizeLimitFailAndLeaveTheOldFile) {
  // The limits run from no byte at all to one byte short of the new file, where only the very last
  // byte is refused.
  const rlim_t limits[] = {0, 1, 12, 100, 4096, newBytes_.size() - 1};
  for (const rlim_t limit : limits) {
    SCOPED_TRACE(limit);
    for (const bool ignoreSignal : {true, false}) {
      // Taken afresh for each run, because nothing checks or removes what a child ended by the
      // signal leaves behind.
      const std::set<std::string> before = FileNames(directory_.Directory());
      const int status = InChild([&] {
        // Ignored, the signal leaves short writes; at its default it ends
        // the process at the write that crosses the limit.
        ::signal(SIGXFSZ, ignoreSignal ? SIG_IGN : SIG_DFL);
        // Soft and hard limit are both set, and in the child alone; the parent could not raise a
        // lowered hard limit again without privileges.
        const rlimit size{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &size);
        ::_exit(SaveInto(TargetFile(target_), *newModel_) != 0 ? 4 : 0);
      });
      if (ignoreSignal) {
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 4) << "the save reports the failure";
        EXPECT_EQ(FileNames(directory_.Directory()), before) << "nothing is left beside the target";
      } else {
        EXPECT_TRUE(WIFSIGNALED(status));
      }
      EXPECT_EQ(ReadWholeFile(target_), oldBytes_);
    }
  }
}

TEST_F(DocumentFileTest, SavesKilledAtRandomMomentsLeaveOneFileWhole) {
  // The fixed seed repeats the same delays, up to 30 milliseconds, though the step at which each
  // kill lands still varies with the machine.
  std::mt19937 random(27);
  std::uniform_int_distribution<int> delay(0, 30000);
  for (int run = 0; run < 12; ++run) {
    const pid_t child = ::fork();
    if (child == 0) {
      // The loop has no way out but the kill, so the child never returns into the test runner.
      for (;;) {
        static_cast<void>(SaveInto(TargetFile(target_), *newModel_));
        static_cast<void>(SaveInto(TargetFile(target_), *oldModel_));
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The child has been waited for, so nothing can still change the target while it is read. The
    // target is not put back between runs, since either whole file is a valid start for the next.
    ExpectOldOrNew();
  }
}

}  // namespace
}  // namespace qc
