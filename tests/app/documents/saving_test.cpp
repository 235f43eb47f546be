// Saving model files through the program: a Save As that fails keeps the
// document as it was, a folder left unsynced is told, and commands queued
// before a save wait until it is written.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>

#include "../../documents/document_fixture.h"
#include "../../framework/temp_directory.h"
#include "app/program_documents.h"
#include "documents/model_document.h"
#include "framework/application_services.h"
#include "framework/document.h"
#include "framework/file.h"
#include "framework/message_loop.h"
#include "framework/safe_save.h"
#include "model/undo/undo_group.h"
#include "program_script.h"
#include "w16/menus.h"
#include "w16/user.h"
#include "w16test/dialogs.h"
#include "w16test/input_script.h"
#include "w16test/running.h"
#include "w16test/session.h"

namespace qc {
namespace {

// The disk call the next saves fail at.
DiskCall& FailingCall() {
  // Function-local so that the hook in FailSavesAt, a lambda without captures, can read the
  // choice. The value outlasts a test, so each test sets its own call instead of relying on the
  // starting Rename.
  static DiskCall call = DiskCall::Rename;
  return call;
}

void FailSavesAt(DiskCall call) {
  FailingCall() = call;
  // EIO fails the chosen call and 0 lets the others go on. The hook stays installed after a
  // failure, so a later save fails the same way until SetDiskCallHook(nullptr).
  SetDiskCallHook([](DiskCall made) { return made == FailingCall() ? EIO : 0; });
}

// The id of the File menu's item whose text begins so.
w16::UINT FileMenuCommand(w16::HWND frame, const std::string& text) {
  const w16::HMENU file = w16::GetSubMenu(w16::GetMenu(frame), 0);
  for (int i = 0; i < w16::GetMenuItemCount(file); ++i) {
    char buffer[64] = {};
    w16::GetMenuString(file, static_cast<w16::UINT>(i), buffer, sizeof buffer, w16::MF_BYPOSITION);
    std::string shown;
    for (const char c : std::string(buffer)) {
      // An ampersand marks the shortcut letter in a menu text, so "&Save" has to become "Save"
      // before it is compared.
      if (c != '&') shown += c;
    }
    // Only the beginning must match, so dots or a key name after the text do no harm. The first
    // match from the top wins: "Save" also begins "Save As", so the order of the items decides
    // between them.
    if (shown.rfind(text, 0) == 0) return w16::GetMenuItemID(file, i);
  }
  // 0 stands for no such item; a test that posts the result checks for it first.
  return 0;
}

class SavingTest : public ModelFilesTest {
 protected:
  // The hook outlives the test that set it, and a failed ASSERT leaves an idle step before its own
  // reset, so it is cleared here before the base class cleans up.
  void TearDown() override {
    SetDiskCallHook(nullptr);
    ModelFilesTest::TearDown();
  }
};

TEST_F(SavingTest, AFailedSaveAsKeepsTheNameTheFileAndTheChangesForTheNextSaveAndRevert) {
  w16::testing::Session session;
  const std::string house = Model("HOUSE.CRV", 1);
  const std::string elsewhere = Path("NEW.CRV");
  Strings shown;
  w16::testing::AnswerFileDialog(elsewhere);
  // The steps are queued here and run inside RunProgram below, while the locals they capture by
  // reference are still alive.
  w16::testing::WhenIdle([&] {
    ModelFileDocument* document = FrontModel();
    ASSERT_NE(document, nullptr);
    test::AddBox(*document->content, 20, 0, 30, 10);
    document->content->SetModified(1);
    // With the rename failing, the new name must never appear in the folder, which the check on
    // the chosen path confirms after the run.
    FailSavesAt(DiskCall::Rename);
    EXPECT_EQ(document->Write(kWriteSaveAs), 1);
  });
  // Queued between the two idle steps to answer the box that tells of the failed save; its text is
  // collected in shown.
  Answer(w16::IDOK, &shown);
  w16::testing::WhenIdle([&] {
    SetDiskCallHook(nullptr);
    ModelFileDocument* document = FrontModel();
    EXPECT_STREQ(document->title, "HOUSE.CRV");
    EXPECT_EQ(document->untitled, 0);
    EXPECT_EQ(document->HasUnsavedChanges(), 1);
    std::string path;
    ASSERT_EQ(FileFullPath(*document->file, path), 0);
    EXPECT_EQ(path, house) << "what Save writes and Revert reads";
    // Save writes the old name, without a chooser.
    EXPECT_EQ(document->Write(kWriteSave), 0);
    EXPECT_EQ(document->HasUnsavedChanges(), 0);
  });
  w16::testing::QuitRequest();
  EXPECT_EQ(w16::testing::RunProgram({house}), 0);
  EXPECT_EQ(shown, Strings{"Error in saving file \"NEW.CRV.\""});
  // One chooser for two writes: the Save As asked for a name, the Save after it did not.
  EXPECT_EQ(w16::testing::ShownFileDialogs().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(elsewhere));
  // The model began with one box and the test added one, so two boxes on disk show that the second
  // write kept the change the failed one could not.
  EXPECT_EQ(TreeOf(ReadWholeFile(house)), TreeOf(ModelWithBoxes(2)));
}

TEST_F(SavingTest, AFolderThatCannotBeSyncedAfterTheRenameIsToldAndTheSavedFileKept) {
  w16::testing::Session session;
  const std::string house = Model("HOUSE.CRV", 1);
  Strings shown;
  w16::testing::WhenIdle([&] {
    ModelFileDocument* document = FrontModel();
    ASSERT_NE(document, nullptr);
    test::AddBox(*document->content, 20, 0, 30, 10);
    document->content->SetModified(1);
    // The folder is synced after the rename, so at this failure the new file already stands under
    // its name. That is why Write returns 0 here although the user is told, and 1 when the rename
    // fails.
    FailSavesAt(DiskCall::FolderSync);
    EXPECT_EQ(document->Write(kWriteSave), 0) << "the file holds the document";
  });
  Answer(w16::IDOK, &shown);
  w16::testing::WhenIdle([&] {
    SetDiskCallHook(nullptr);
    EXPECT_EQ(FrontModel()->HasUnsavedChanges(), 0);
  });
  w16::testing::QuitRequest();
  EXPECT_EQ(w16::testing::RunProgram({house}), 0);
  EXPECT_EQ(shown, Strings{"\"HOUSE.CRV\" was replaced, not synced: the saved file may be lost if the system stops "
                           "before it reaches the disk."});
  EXPECT_EQ(TreeOf(ReadWholeFile(house)), TreeOf(ModelWithBoxes(2)));
  // The model is the only name left, so the save leaves no working file beside it.
  EXPECT_EQ(FileNamesIn(directory_.Directory()), Strings{"HOUSE.CRV"});
}

// Handled inside the save's progress window, the Close would free the
// document being written.
TEST_F(SavingTest, ACloseChosenBeforeASaveRunsWaitsUntilTheFileIsWritten) {
  w16::testing::Session session;
  const std::string house = Model("HOUSE.CRV", 1);
  w16::testing::WhenIdle([] {
    ModelFileDocument* document = FrontModel();
    ASSERT_NE(document, nullptr);
    test::AddBox(*document->content, 20, 0, 30, 10);
    document->content->SetModified(1);
    const w16::HWND frame = document->frameWindow;
    const w16::UINT save = FileMenuCommand(frame, "Save");
    const w16::UINT close = FileMenuCommand(frame, "Close");
    ASSERT_NE(save, 0u);
    ASSERT_NE(close, 0u);
    // Posted, not sent: both commands are in the queue before the save starts. A sent Save would
    // finish before the Close was even queued, and the test would prove nothing about waiting.
    w16::PostMessage(frame, w16::WM_COMMAND, save, 0);
    w16::PostMessage(frame, w16::WM_COMMAND, close, 0);
  });
  // Saved, then closed without a question.
  w16::testing::WhenIdle([] { EXPECT_EQ(OpenDocuments(), 0); });
  w16::testing::QuitRequest();
  EXPECT_EQ(w16::testing::RunProgram({house}), 0);
  // The added box is in the file, so the Save was carried out before the Close.
  EXPECT_EQ(TreeOf(ReadWholeFile(house)), TreeOf(ModelWithBoxes(2)));
}

TEST_F(SavingTest, UnderAModalLoopNothingClosesOrOpens) {
  w16::testing::Session session;
  const std::string house = Model("HOUSE.CRV", 1);
  const std::string other = Model("OTHER.CRV", 3);
  w16::testing::WhenIdle([&] {
    ModelFileDocument* document = FrontModel();
    ASSERT_NE(document, nullptr);
    // Holds until this step returns, so every attempt below is made under the modal loop, while
    // the quit request queued later comes after it.
    const ModalLoopScope modal;
    EXPECT_EQ(DocumentCloseIfSaved(document), 0);
    auto file = std::make_unique<File>();
    FileSetPath(*file, other);
    // The pointer is given up with release, so the test frees nothing even though the open is
    // refused.
    OpenDocumentFile(file.release(), kOpenFile);
    OpenDocumentFile(nullptr, kOpenDefaultUntitled);
    for (const char* item : {"New", "Open", "Close", "Revert"}) {
      // Sent so that each command is handled before the scope ends; a posted one would be handled
      // after it and could go through.
      w16::SendMessage(document->frameWindow, w16::WM_COMMAND, FileMenuCommand(document->frameWindow, item), 0);
    }
    EXPECT_EQ(FrontModel(), document);
    EXPECT_EQ(OpenDocuments(), 1);
    EXPECT_STREQ(document->title, "HOUSE.CRV");
  });
  w16::testing::QuitRequest();
  EXPECT_EQ(w16::testing::RunProgram({house}), 0);
}

}  // namespace
}  // namespace qc
