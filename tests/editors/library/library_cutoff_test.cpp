// Library edits cut off in a child process: at every write, before the sync,
// the link and the rename, by SIGKILL at random moments and by a file size
// limit. The library must be byte for byte the old file or the edited one,
// and beside it nothing, or only a new file plainly named a save's where the
// cut came after it was named.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "framework/safe_save.h"
#include "library_fixture.h"

namespace qc::test {
namespace {

int InChild(const std::function<void()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    body();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

std::set<std::string> NamesIn(const std::string& directory) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) names.insert(entry.path().filename());
  return names;
}

// The calls the hook lets through before it ends the process.
struct Cut {
  static inline DiskCall call = DiskCall::Write;
  static inline int nth = 1;
  static inline int seen = 0;
  static inline bool namedOnly = false;
};

int CutAtNthCall(DiskCall call) {
  if (call == Cut::call && ++Cut::seen == Cut::nth) ::_exit(3);
  return call == DiskCall::CreateUnnamed && Cut::namedOnly ? EOPNOTSUPP : 0;
}

const Bytes kBig = ItemBody("PRSM", Chunk("PRSM", Bytes(150 * 1024, 'b')));
const Bytes kSmall = ItemBody("PGRP");

struct Edit {
  const char* what;
  std::function<std::int16_t(LibraryFile&)> run;
};
const Edit kEdits[] = {
    {"paste", [](LibraryFile& library) { return library.Paste(1, kSmall); }},
    {"rename", [](LibraryFile& library) { return library.Rename(0, "Chair"); }},
    {"delete", [](LibraryFile& library) { return library.Delete(1); }},
};

class LibraryCutoffTest : public ::testing::Test {
 protected:
  // The library before the edit and, edited once outside, after it.
  void Prepare(const Edit& edit) {
    library_.reset();
    library_.emplace(Library({kSmall, kBig, kSmall}));
    oldBytes_ = library_->Contents();
    {
      LibraryFile edited(oldBytes_);
      ASSERT_EQ(edited.Read(), 0);
      ASSERT_EQ(edit.run(edited), 0);
      newBytes_ = edited.Contents();
    }
    ASSERT_NE(oldBytes_, newBytes_);
    ASSERT_EQ(library_->Read(), 0);
  }
  // Old or new whole; a named save file beside it is removed after it was
  // checked for its name.
  void ExpectOneWholeFile(bool mayLeaveNamedFile, const Bytes* expected = nullptr) {
    const Bytes now = library_->Contents();
    if (expected != nullptr) {
      EXPECT_TRUE(now == *expected) << now.size() << " bytes, not " << expected->size();
    } else {
      EXPECT_TRUE(now == oldBytes_ || now == newBytes_) << now.size() << " bytes";
    }
    std::set<std::string> left = NamesIn(library_->directory.Directory());
    left.erase("TOOLS.CRB");
    EXPECT_LE(left.size(), mayLeaveNamedFile ? 1u : 0u);
    for (const std::string& name : left) {
      EXPECT_EQ(name.rfind(std::string("TOOLS.CRB") + kSaveFileMark, 0), 0u) << name;
      std::filesystem::remove(library_->directory.PathOf(name));
    }
  }

  w16::testing::Session session_;
  std::optional<LibraryFile> library_;
  Bytes oldBytes_;
  Bytes newBytes_;
};

TEST_F(LibraryCutoffTest, AnEditEndedAtEveryWriteLeavesTheOldLibrary) {
  for (const Edit& edit : kEdits) {
    SCOPED_TRACE(edit.what);
    Prepare(edit);
    bool finished = false;
    for (int nth = 1; !finished; ++nth) {
      ASSERT_LT(nth, 1000);
      SCOPED_TRACE(nth);
      Cut::call = DiskCall::Write;
      Cut::nth = nth;
      Cut::seen = 0;
      Cut::namedOnly = false;
      const int status = InChild([&] {
        SetDiskCallHook(&CutAtNthCall);
        ::_exit(edit.run(*library_) == 0 ? 0 : 4);
      });
      ASSERT_TRUE(WIFEXITED(status));
      finished = WEXITSTATUS(status) == 0;
      if (!finished) {
        EXPECT_EQ(WEXITSTATUS(status), 3);
        ExpectOneWholeFile(false, &oldBytes_);
      }
    }
    ExpectOneWholeFile(false, &newBytes_);
  }
}

TEST_F(LibraryCutoffTest, AnEditEndedBeforeTheSyncTheLinkOrTheRenameLeavesOneWholeFile) {
  struct Case {
    DiskCall endsBefore;
    bool named;
    bool replaced;
  };
  const Case cases[] = {
      {DiskCall::FileSync, false, false}, {DiskCall::Link, false, false},   {DiskCall::Rename, false, false},
      {DiskCall::FolderSync, false, true}, {DiskCall::FileSync, true, false}, {DiskCall::Rename, true, false},
  };
  for (const Edit& edit : kEdits) {
    SCOPED_TRACE(edit.what);
    for (const Case& c : cases) {
      SCOPED_TRACE(static_cast<int>(c.endsBefore) * 2 + (c.named ? 1 : 0));
      Prepare(edit);
      Cut::call = c.endsBefore;
      Cut::nth = 1;
      Cut::seen = 0;
      Cut::namedOnly = c.named;
      const int status = InChild([&] {
        SetDiskCallHook(&CutAtNthCall);
        static_cast<void>(edit.run(*library_));
      });
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 3);
      ExpectOneWholeFile(true, c.replaced ? &newBytes_ : &oldBytes_);
    }
  }
}

TEST_F(LibraryCutoffTest, EditsUnderAFileSizeLimitFailAndLeaveTheOldLibrary) {
  for (const Edit& edit : kEdits) {
    SCOPED_TRACE(edit.what);
    Prepare(edit);
    // Every limit lies below the edited library's size.
    const rlim_t limits[] = {0, 1, 12, newBytes_.size() / 2, newBytes_.size() - 1};
    for (const rlim_t limit : limits) {
      SCOPED_TRACE(limit);
      for (const bool ignoreSignal : {true, false}) {
        const int status = InChild([&] {
          ::signal(SIGXFSZ, ignoreSignal ? SIG_IGN : SIG_DFL);
          const rlimit size{limit, limit};
          ::setrlimit(RLIMIT_FSIZE, &size);
          const std::int16_t result = edit.run(*library_);
          // The child's list must not have changed on a failure.
          ::_exit(result != 0 && library_->list.ArrayCount() == 3 ? 4 : 0);
        });
        if (ignoreSignal) {
          ASSERT_TRUE(WIFEXITED(status));
          EXPECT_EQ(WEXITSTATUS(status), 4) << "the edit reports the failure and keeps its list";
        } else {
          EXPECT_TRUE(WIFSIGNALED(status));
        }
        ExpectOneWholeFile(false, &oldBytes_);
      }
    }
  }
}

TEST_F(LibraryCutoffTest, EditsKilledAtRandomMomentsLeaveOneWholeFile) {
  // A paste and the delete that undoes it, over and over.
  Prepare(kEdits[0]);
  std::mt19937 random(53);
  std::uniform_int_distribution<int> delay(0, 30000);
  for (int run = 0; run < 12; ++run) {
    const pid_t child = ::fork();
    if (child == 0) {
      for (;;) {
        if (library_->Paste(1, kSmall) != 0 || library_->Delete(1) != 0) ::_exit(5);
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    ExpectOneWholeFile(true);
    // The next run starts from the old library.
    testing::WriteWholeFile(library_->path, oldBytes_);
  }
}

}  // namespace
}  // namespace qc::test
