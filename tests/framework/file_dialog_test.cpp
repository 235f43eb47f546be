/*
 * Exercises RunFileDialog, which shows a chooser where the access mode calls for one and turns the
 * picked path into the directory, base name, type letters and flags of a File. The tests that run
 * it set up the File first, queue the user's answers in the w16 test session, make the call, and
 * then compare the File's fields with the session's record of choosers and message boxes. Result 0
 * means a name was taken; 1 means the user cancelled or the request was refused. Paths lie in a
 * temporary directory, and one test calls the hook procedure directly on a plain window to check
 * the centring.
 */
#include "framework/file_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/four_char_code.h"
#include "plain_window.h"
#include "temp_directory.h"
#include "w16/controls.h"
#include "w16test/dialogs.h"
#include "w16test/session.h"

namespace qc {
namespace {

using testing::TempDirectory;
using testing::WriteWholeFile;

// Type codes hold four characters, so a three-letter type is filled up with an explicit zero byte.
constexpr std::uint32_t kCrv = FourCharCode("CRV\0");
constexpr const char* kFilters = "Corvanthium (*.CRV)|*.CRV|Backups (*.CRB)|*.CRB|";

class FileDialogTest : public ::testing::Test {
 protected:
  // With a nonzero code the File gets two filters, CRV first and CRB second. With code 0 it gets
  // none, so the chooser proposes "*.*" and the type has to come from the picked name.
  void Init(File& file, std::int16_t openMode, std::uint32_t code = kCrv) {
    FileInit(file, openMode, code, kProgramCreator, code != 0 ? "Corvanthium (*.CRV)|*.CRV|" : "", "Save As");
    if (code != 0) FileAddFilter(file, FourCharCode("CRB\0"), "Backups (*.CRB)|*.CRB|");
  }

  w16::testing::Session session;
  TempDirectory dir;
};

TEST_F(FileDialogTest, SaveProposesTheNameOrThePattern) {
  struct Case {
    const char* name;
    bool named;
    const char* proposed;
  };
  // The first filter supplies the extension either way: "BASE" becomes "BASE.CRV", and without a
  // base name its bare pattern "*.CRV" is proposed.
  for (const Case c : {Case{"with a base name", true, "BASE.CRV"}, Case{"without", false, "*.CRV"}}) {
    SCOPED_TRACE(c.name);
    File file;
    Init(file, 2);
    if (c.named) FileSetBaseName(file, "BASE");
    // The answer is queued before the call, because RunFileDialog returns only when the chooser
    // has been answered.
    w16::testing::AnswerFileDialog(dir.PathOf("chosen.crv"));
    ASSERT_EQ(RunFileDialog(file), 0);
    const auto shown = w16::testing::ShownFileDialogs();
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(shown.back().save);
    EXPECT_EQ(shown.back().proposed, c.proposed);
    EXPECT_EQ(shown.back().title, "Save As");
    EXPECT_EQ(file.directory, dir.Directory());
    EXPECT_EQ(file.baseName, "chosen");
    // The letters keep the case of the picked name, so "crv" replaces the "CRV" that the filter
    // had set.
    EXPECT_EQ(file.typeLetters, "crv");
    EXPECT_EQ(file.flags, kFileHasLetters | kFileHasBaseName);
  }
}

TEST_F(FileDialogTest, TheModeDecidesTheChooser) {
  WriteWholeFile(dir.PathOf("there.crv"), "x");
  struct Case {
    std::int16_t mode;
    std::int16_t settled;
    int dialogs;  // choosers shown
    bool save;
    std::int16_t modeAfter;
  };
  // Modes 1 and 4 ask only while the name is unsettled, and then move on to 2 and 5. Modes 3 and 5
  // ask even when the name is settled, and modes 6 and 8 are not asked about at all. The row {4,
  // 0, 1, false, 5} reads: mode 4, unsettled, one open chooser, mode 5 afterwards.
  const Case cases[] = {
      {1, 0, 1, true, 2},  {1, 1, 0, false, 1}, {3, 1, 1, true, 3}, {4, 0, 1, false, 5},
      {4, 1, 0, false, 4}, {5, 1, 1, false, 5}, {6, 0, 0, false, 6}, {8, 0, 0, false, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    File file;
    Init(file, c.mode);
    file.directory = dir.Directory();
    file.nameSettled = c.settled;
    // The session's record grows over all rows, so each row counts the difference from here.
    const std::size_t before = w16::testing::ShownFileDialogs().size();
    // Save under a new name: no overwrite question.
    if (c.dialogs > 0) w16::testing::AnswerFileDialog(dir.PathOf(c.save ? "new.crv" : "there.crv"));
    ASSERT_EQ(RunFileDialog(file), 0);
    const auto shown = w16::testing::ShownFileDialogs();
    ASSERT_EQ(shown.size() - before, static_cast<std::size_t>(c.dialogs));
    if (c.dialogs > 0) {
      EXPECT_EQ(shown.back().save, c.save);
      // The chooser is given the directory without its final slash, while File::directory keeps
      // it.
      EXPECT_EQ(shown.back().directory + "/", dir.Directory());
    }
    EXPECT_EQ(file.accessMode, c.modeAfter);
  }
}

TEST_F(FileDialogTest, OpenTakesTheNameAndCompletesTheTypeCode) {
  WriteWholeFile(dir.PathOf("my.house.crv"), "x");
  File file;
  // Code 0 leaves the type open, so the kCrv expected below can only come from the picked letters
  // "crv", raised to upper case.
  Init(file, 5, 0);
  FileSetModeAndTitle(file, 5, "Open");
  file.dialogFlag = kDialogFlagBit;
  w16::testing::AnswerFileDialog(dir.PathOf("my.house.crv"));
  ASSERT_EQ(RunFileDialog(file), 0);
  EXPECT_EQ(w16::testing::ShownFileDialogs().back().proposed, "*.*");
  EXPECT_EQ(file.baseName, "my.house");
  EXPECT_EQ(file.typeLetters, "crv");
  EXPECT_EQ(file.typeCode, kCrv);
  // The flag lasts for one run: RunFileDialog clears it after use.
  EXPECT_EQ(file.dialogFlag, 0);
  EXPECT_EQ(file.untitled, 0);
}

TEST_F(FileDialogTest, ANameWithoutExtensionLeavesNoLetters) {
  // "README" has no dot, so the letters flag stays clear and FileFullPath must rebuild the path
  // without adding a dot.
  File file;
  Init(file, 2, 0);
  w16::testing::AnswerFileDialog(dir.PathOf("README"));
  ASSERT_EQ(RunFileDialog(file), 0);
  EXPECT_EQ(file.baseName, "README");
  EXPECT_EQ(file.typeLetters, "");
  EXPECT_EQ(file.flags, kFileHasBaseName);
  std::string path;
  FileFullPath(file, path);
  EXPECT_EQ(path, dir.PathOf("README"));
}

TEST_F(FileDialogTest, LongPathsAndNamesAreKeptWhole) {
  // The directory part alone adds 3 * 120 + 2 = 362 characters, while each single level stays
  // short enough for the file system to create.
  const std::string deep = std::string(120, 'd') + "/" + std::string(120, 'e') + "/" + std::string(120, 'f');
  std::filesystem::create_directories(dir.PathOf(deep));
  const std::string name = "a rather long model name that the old eight characters would cut";
  File file;
  Init(file, 2);
  w16::testing::AnswerFileDialog(dir.PathOf(deep + "/" + name + ".crv"));
  ASSERT_EQ(RunFileDialog(file), 0);
  EXPECT_EQ(file.directory, dir.PathOf(deep) + "/");
  EXPECT_EQ(file.baseName, name);
  std::string path;
  FileFullPath(file, path);
  EXPECT_EQ(path, dir.PathOf(deep + "/" + name + ".crv"));
}

TEST_F(FileDialogTest, CancelChangesNothing) {
  File file;
  Init(file, 5);
  file.dialogFlag = kDialogFlagBit;
  w16::testing::CancelFileDialog();
  EXPECT_EQ(RunFileDialog(file), 1);
  // "Untitled" is the placeholder from FileInit. The cancelled run leaves it and the empty
  // directory alone, but still uses up the dialog flag.
  EXPECT_EQ(file.baseName, "Untitled");
  EXPECT_EQ(file.directory, "");
  EXPECT_EQ(file.dialogFlag, 0);
}

TEST_F(FileDialogTest, AnOpenFileGetsTheAlertAndNoChooser) {
  WriteWholeFile(dir.PathOf("busy.crv"), "x");
  File file;
  FileSetPath(file, dir.PathOf("busy.crv"));
  ASSERT_EQ(FileOpenOnDisk(file), 0);
  // The File is still open on disk here, which is what makes the run end with the alert and result
  // 1.
  FileSetModeAndTitle(file, 5, "Open");
  w16::testing::AnswerMessageBox(w16::IDOK, "File problem! File already open!");
  EXPECT_EQ(RunFileDialog(file), 1);
  EXPECT_TRUE(w16::testing::ShownFileDialogs().empty());
  ASSERT_EQ(w16::testing::ShownMessageBoxes().size(), 1u);
}

TEST_F(FileDialogTest, TheHookCentresTheChooser) {
  w16::HWND chooser = testing::MakePlainWindow(5, 7, 200, 100);
  EXPECT_EQ(OFPOSITIONHOOKPROC(chooser, w16::WM_INITDIALOG, 0, 0), 0u);
  w16::RECT r{};
  w16::GetWindowRect(chooser, &r);
  // On the 640 by 480 screen a 200 by 100 window is centred at left 220, top 190; its size must
  // not change.
  EXPECT_EQ(r.left, (640 - 200) / 2);
  EXPECT_EQ(r.top, (480 - 100) / 2);
  EXPECT_EQ(r.right - r.left, 200);
  // Other messages leave it where it is.
  w16::SetWindowPos(chooser, w16::HWND_TOP, 1, 2, 0, 0, w16::SWP_NOSIZE);
  EXPECT_EQ(OFPOSITIONHOOKPROC(chooser, w16::WM_PAINT, 0, 0), 0u);
  w16::GetWindowRect(chooser, &r);
  EXPECT_EQ(r.left, 1);
  w16::DestroyWindow(chooser);
}

TEST_F(FileDialogTest, OnlyWithTheDialogFlagDoesOpenTakeANameThatDoesNotExist) {
  File file;
  Init(file, 5, 0);
  FileSetModeAndTitle(file, 5, "Open Library");
  // Refused ("File not found."), the chooser stays open and is cancelled.
  w16::testing::AnswerFileDialog(dir.PathOf("tools.crb"));
  w16::testing::AnswerMessageBox(w16::IDOK);
  w16::testing::CancelFileDialog();
  EXPECT_EQ(RunFileDialog(file), 1);

  // The same File is run again, now with the flag set, and the missing name is accepted without a
  // message box. The flag has to be set before each run that needs it.
  file.dialogFlag = kDialogFlagBit;
  w16::testing::AnswerFileDialog(dir.PathOf("tools.crb"));
  ASSERT_EQ(RunFileDialog(file), 0);
  EXPECT_EQ(file.baseName, "tools");
  EXPECT_EQ(file.dialogFlag, 0);
  EXPECT_NE(FileExistsOnDisk(file), 0) << "the chooser makes no file";
}

}  // namespace
}  // namespace qc
