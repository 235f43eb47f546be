// Opening, saving and reverting model files through the program's start-up,
// its drops and its documents, in the headless harness.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../../documents/document_fixture.h"
#include "program_script.h"
#include "../../framework/temp_directory.h"
#include "app/model_file_transfer.h"
#include "app/program_documents.h"
#include "documents/model_document.h"
#include "framework/application.h"
#include "framework/dialog_item.h"
#include "framework/document.h"
#include "framework/item_list.h"
#include "framework/pane.h"
#include "framework/typed_array.h"
#include "framework/window.h"
#include "framework/window_classes.h"
#include "model/objects/model_object.h"
#include "model/undo/undo_group.h"
#include "render/path_observer.h"
#include "w16/kernel.h"
#include "w16/mempool.h"
#include "w16/user.h"
#include "w16test/dialogs.h"
#include "w16test/input_script.h"
#include "w16test/running.h"
#include "w16test/session.h"
#include "w16test/windows.h"

namespace w16 {
// The program's entry as the harness runs it. The documents are installed before ApplicationMain,
// because start-up already opens the files of the command line.
int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  qc::InstallProgramDocuments();
  return qc::ApplicationMain(instance, previous, commandLine, show);
}
}  // namespace w16

namespace qc {
namespace {

class DocumentsTest : public ModelFilesTest {};

TEST_F(DocumentsTest, AnEmptyCommandLineGivesOneUntitledEmptyModel) {
  w16::testing::Session session;
  // Steps given to WhenIdle are queued here and run in order once RunProgram is under way, so a
  // test's script has to be complete before that call.
  w16::testing::WhenIdle([] {
    ASSERT_EQ(OpenDocuments(), 1);
    ModelFileDocument* document = FrontModel();
    ASSERT_NE(document, nullptr);
    EXPECT_STREQ(document->title, "Untitled");
    EXPECT_EQ(document->untitled, 1);
    EXPECT_EQ(document->HasUnsavedChanges(), 0);
    EXPECT_EQ(DocumentIsEmpty(*document), 1);
    EXPECT_EQ(DocumentKindCode(*document), kModelKind);
    char caption[256] = {};
    w16::GetWindowText(document->frameWindow, caption, sizeof caption);
    EXPECT_STREQ(caption, "Quarle Corvanthium Brannic Edition - Untitled");
    const PathObserver& observer = *document->content->walkObserver;
    EXPECT_EQ(observer.z, 66);
    EXPECT_EQ(observer.focalLength, 35);
    // The model has no objects, yet it is lit: four lights apply to it.
    EXPECT_EQ(ArrayCountOf(EffectiveLights(*document->content->modelRoot)), 4);
  });
  w16::testing::QuitRequest();
  EXPECT_EQ(w16::testing::RunProgram(), 0);
}

// The files hold one and two boxes, so the count of two shows which model is in front. No answer
// is scripted, as the unchanged first model should close without a question.
TEST_F(DocumentsTest, OfTwoModelFilesTheSecondStaysOpenWithoutAQuestion) {
  w16::testing::Session session;
  const std::string first = Model("first.crv", 1);
  const std::string second = Model("my_house_plan.crv", 2);
  w16::testing::WhenIdle([] {
    ASSERT_EQ(OpenDocuments(), 1);
    ModelFileDocument* document = FrontModel();
    ASSERT_NE(document, nullptr);
    EXPECT_STREQ(document->title, "my_house_plan.crv") << "the whole name, as on disk";
    EXPECT_EQ(document->untitled, 0);
    EXPECT_EQ(ChildCount(*document->content->modelRoot), 2);
    EXPECT_EQ(document->HasUnsavedChanges(), 0);
  });
  w16::testing::QuitRequest();
  EXPECT_EQ(w16::testing::RunProgram({first, second}), 0);
}

// Each file is dropped on a running program. The alert must name the file, with the reason added
// where the system gives one, and a fresh model must take the old one's place.
TEST_F(DocumentsTest, AFileOfNoKnownTypeGivesANewModelAndSaysItCannotBeLoadedAndWhy) {
  testing::WriteWholeFile(Path("notes.txt"), "some notes, not a model");
  testing::WriteWholeFile(Path("tiny.crv"), "FORM");
  // A folder with a model's extension can be found but not read as a file, which gives a different
  // reason from a missing one.
  std::filesystem::create_directory(Path("folder.crv"));
  const std::string library = Path("shelf.lib");
  // A group header alone: the name "CAT ", a length of 4 with the high byte first, and the four
  // bytes of its type.
  WriteBytes(library, {'C', 'A', 'T', ' ', 0, 0, 0, 4, 'Q', 'C', 'L', 'P'});
  struct Case {
    std::string file;
    std::string alert;
  };
  const Case cases[] = {
      {Path("notes.txt"), "Cannot load \"notes.txt.\""},
      {Path("tiny.crv"), "Cannot load \"tiny.crv.\""},
      // The system's reason where the file does not open or read.
      {Path("missing.crv"), "Cannot load \"missing.crv.\" (No such file or directory)"},
      {Path("folder.crv"), "Cannot load \"folder.crv.\" (Is a directory)"},
      // Without library documents a library file is of no known type.
      {library, "Cannot load \"shelf.lib.\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // A new session for each case, so that no scripted answer or window is carried over from the
    // one before.
    w16::testing::Session session;
    Strings shown;
    // Unchanged, so it closes without a question.
    w16::testing::WhenIdle([] { test::AddBox(*FrontModel()->content, 0, 0, 10, 10); });
    w16::testing::DropFiles({c.file}, 300, 200);
    // The answer also appends the alert's text to "shown", which is compared after the run.
    Answer(w16::IDOK, &shown);
    w16::testing::WhenIdle([&] {
      EXPECT_EQ(OpenDocuments(), 1);
      ModelFileDocument* document = FrontModel();
      ASSERT_NE(document, nullptr);
      EXPECT_EQ(DocumentIsEmpty(*document), 1) << "a new untitled model";
      EXPECT_EQ(document->untitled, 1);
    });
    w16::testing::QuitRequest();
    EXPECT_EQ(w16::testing::RunProgram(), 0);
    EXPECT_EQ(shown, Strings{c.alert});
  }
}

// The three answers to the question: Cancel keeps the old model in front, No drops the change, and
// Yes saves it before the other model opens.
TEST_F(DocumentsTest, OpeningAnotherModelFromAChangedOneAsksFirst) {
  const std::string changed = Model("HOUSE.CRV", 1);
  const std::string other = Model("OTHER.CRV", 3);
  struct Case {
    int answer;
    const char* front;
    std::int32_t savedBoxes;  // of HOUSE.CRV on disk afterwards
  };
  // The file starts with one box and the script adds another in memory, so two boxes on disk are
  // expected only after Yes.
  const Case cases[] = {{w16::IDCANCEL, "HOUSE.CRV", 1}, {w16::IDNO, "OTHER.CRV", 1}, {w16::IDYES, "OTHER.CRV", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    w16::testing::Session session;
    // The file is written afresh for each case, since a case that answers Yes leaves two boxes in
    // it.
    WriteBytes(changed, ModelWithBoxes(1));
    Strings asked;
    w16::testing::WhenIdle([] {
      ModelFileDocument* document = FrontModel();
      ASSERT_NE(document, nullptr);
      test::AddBox(*document->content, 20, 0, 30, 10);
      // AddBox alone does not count as a change; this mark is what makes the document ask.
      document->content->SetModified(1);
    });
    w16::testing::DropFiles({other}, 300, 200);
    Answer(c.answer, &asked);
    w16::testing::WhenIdle([&] {
      ASSERT_EQ(OpenDocuments(), 1);
      EXPECT_STREQ(FrontModel()->title, c.front);
      // Nothing is left to ask at the end.
      FrontModel()->content->SetModified(0);
    });
    w16::testing::QuitRequest();
    EXPECT_EQ(w16::testing::RunProgram({changed}), 0);
    EXPECT_EQ(asked, Strings{"Save changes to \"HOUSE.CRV\"?"});
    // After a save only the object tree is compared, as other parts of the file may differ from
    // the fixture's. Without a save the file must be the same byte for byte.
    if (c.answer == w16::IDYES)
      EXPECT_EQ(TreeOf(ReadWholeFile(changed)), TreeOf(ModelWithBoxes(c.savedBoxes)));
    else
      EXPECT_EQ(ReadWholeFile(changed), ModelWithBoxes(c.savedBoxes));
  }
}

// Opening a read-only file warns once and treats the model as untitled. The first save therefore
// goes to the chooser, and later ones go straight to the new file.
TEST_F(DocumentsTest, AReadOnlyModelOpensUntitledAndIsSavedUnderANewName) {
  w16::testing::Session session;
  const std::string locked = Model("LOCKED.CRV", 1);
  ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
  const std::string copy = Path("COPY.CRV");
  Strings shown;
  // This answer is queued ahead of the idle steps because the alert comes up while the file is
  // being opened.
  Answer(w16::IDOK, &shown);
  w16::testing::WhenIdle([] {
    ModelFileDocument* document = FrontModel();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->untitled, 1);
    EXPECT_EQ(ChildCount(*document->content->modelRoot), 1);
    test::AddBox(*document->content, 20, 0, 30, 10);
    document->content->SetModified(1);
  });
  // The chooser's answer has to be in place before the step whose Write opens the chooser.
  w16::testing::AnswerFileDialog(copy);
  w16::testing::WhenIdle([] { EXPECT_EQ(FrontModel()->Write(kWriteSave), 0) << "Save asks a name"; });
  w16::testing::WhenIdle([] {
    ModelFileDocument* document = FrontModel();
    EXPECT_STREQ(document->title, "COPY.CRV");
    EXPECT_EQ(document->untitled, 0);
    // A third box, so that the copy on disk shows whether the second save reached it: it must end
    // with three.
    test::AddBox(*document->content, 40, 0, 50, 10);
    document->content->SetModified(1);
    EXPECT_EQ(document->Write(kWriteSave), 0) << "in place, without a chooser";
    EXPECT_EQ(document->HasUnsavedChanges(), 0);
  });
  w16::testing::QuitRequest();
  EXPECT_EQ(w16::testing::RunProgram({locked}), 0);
  EXPECT_EQ(shown, Strings{"\"LOCKED.CRV\" is a read-only file, changes cannot be saved to it."});
  // Two saves were made but one chooser was shown, so the second save used the name given to the
  // first.
  EXPECT_EQ(w16::testing::ShownFileDialogs().size(), 1u);
  EXPECT_EQ(ReadWholeFile(locked), ModelWithBoxes(1));
  EXPECT_EQ(TreeOf(ReadWholeFile(copy)), TreeOf(ModelWithBoxes(3)));
}

TEST_F(DocumentsTest, SaveAsOffersTheModelTypeForAModelNamedOnTheCommandLineAsForAnUntitledOne) {
  // An untitled model, a name with the extension, and a name without one: the type offered must
  // not depend on the name.
  const Strings commandLines[] = {{}, {Model("HOUSE.CRV", 1)}, {Model("house", 1)}};
  for (const Strings& commandLine : commandLines) {
    SCOPED_TRACE(commandLine.empty() ? "untitled" : commandLine[0]);
    w16::testing::Session session;
    w16::testing::CancelFileDialog();
    // A cancelled Save As returns 1, the same as a failed write, so a caller cannot take it for a
    // save.
    w16::testing::WhenIdle([] { EXPECT_EQ(FrontModel()->Write(kWriteSaveAs), 1) << "cancelled"; });
    w16::testing::QuitRequest();
    EXPECT_EQ(w16::testing::RunProgram(commandLine), 0);
    const auto shown = w16::testing::ShownFileDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].save);
    EXPECT_EQ(shown[0].types, Strings{"Corvanthium (*.CRV)"});
  }
}

// Unlike a file that is read-only when opened, this one keeps its title. The save fails, the
// change stays marked and the file keeps its one box.
TEST_F(DocumentsTest, ASaveOntoAFileMadeReadOnlySaysSoAndChangesNothing) {
  w16::testing::Session session;
  const std::string house = Model("HOUSE.CRV", 1);
  Strings shown;
  w16::testing::WhenIdle([&] {
    ModelFileDocument* document = FrontModel();
    ASSERT_NE(document, nullptr);
    test::AddBox(*document->content, 100, 100, 110, 110);
    document->content->SetModified(1);
    // The permission is taken away only once the model is open; done earlier, the model would have
    // opened untitled and Save would ask for a name.
    ASSERT_EQ(::chmod(house.c_str(), 0444), 0);
  });
  w16::testing::WhenIdle([] {
    ModelFileDocument* document = FrontModel();
    EXPECT_EQ(document->Write(kWriteSave), 1);
    EXPECT_EQ(document->HasUnsavedChanges(), 1);
    EXPECT_STREQ(document->title, "HOUSE.CRV");
    // The mark was checked above and is now cleared, so that quitting does not ask to save.
    document->content->SetModified(0);
  });
  // Queued after the step that saves, since the alert it answers comes from that save.
  Answer(w16::IDOK, &shown);
  w16::testing::QuitRequest();
  EXPECT_EQ(w16::testing::RunProgram({house}), 0);
  EXPECT_EQ(shown, Strings{"\"HOUSE.CRV\" is a read-only file, changes cannot be saved to it."});
  EXPECT_EQ(ReadWholeFile(house), ModelWithBoxes(1));
}

TEST_F(DocumentsTest, SavesWriteOnlyWhatChangedAndNeverTouchTheTargetWhenTheyFail) {
  w16::testing::Session session;
  const std::string house = Model("HOUSE.CRV", 1);
  w16::testing::WhenIdle([&] {
    ModelFileDocument* document = FrontModel();
    ASSERT_NE(document, nullptr);
    // Unchanged and not empty: nothing is written, not even a removed file.
    ASSERT_EQ(::unlink(house.c_str()), 0);
    EXPECT_EQ(document->Write(kWriteSave), 0);
    EXPECT_FALSE(std::filesystem::exists(house));
    // Once marked as changed, the same call writes the file again, although it no longer exists at
    // its path.
    document->content->SetModified(1);
    EXPECT_EQ(document->Write(kWriteSave), 0);
    EXPECT_EQ(TreeOf(ReadWholeFile(house)), TreeOf(ModelWithBoxes(1)));
  });
  w16::testing::QuitRequest();
  EXPECT_EQ(w16::testing::RunProgram({house}), 0);
}

// The folder is renamed while its model is open, so the path to save to is gone. The save must
// fail, keep the change marked and leave the moved file as it was.
TEST_F(DocumentsTest, ASaveThatCannotBeWrittenSaysSoAndKeepsTheChanges) {
  w16::testing::Session session;
  std::filesystem::create_directory(Path("folder"));
  const std::string house = Path("folder/HOUSE.CRV");
  WriteBytes(house, ModelWithBoxes(1));
  Strings shown;
  w16::testing::WhenIdle([&] {
    ModelFileDocument* document = FrontModel();
    ASSERT_NE(document, nullptr);
    document->content->SetModified(1);
    // The folder goes away under the open document.
    std::filesystem::rename(Path("folder"), Path("moved"));
    EXPECT_EQ(document->Write(kWriteSave), 1);
    EXPECT_EQ(document->HasUnsavedChanges(), 1);
    EXPECT_STREQ(document->title, "HOUSE.CRV");
    document->content->SetModified(0);
  });
  Answer(w16::IDOK, &shown);
  w16::testing::QuitRequest();
  EXPECT_EQ(w16::testing::RunProgram({house}), 0);
  EXPECT_EQ(shown, Strings{"Error in saving file \"HOUSE.CRV.\""});
  EXPECT_EQ(ReadWholeFile(Path("moved/HOUSE.CRV")), ModelWithBoxes(1));
  // The original is the only file in the folder, so the failed save left no partial or temporary
  // file beside it.
  EXPECT_EQ(FileNamesIn(Path("moved")), Strings{"HOUSE.CRV"});
}

TEST_F(DocumentsTest, FilesThatDoNotReadAsModelsSayWhyAndCloseTheirDocument) {
  Bytes badVersion = ModelWithBoxes(1);
  // One byte changed in an otherwise readable model is enough to have the whole file refused.
  badVersion[20] = 0x02;
  WriteBytes(Path("NEWER.CRV"), badVersion);
  struct Case {
    std::string file;
    std::string alert;
  };
  const Case cases[] = {{Path("NEWER.CRV"), "Error in loading file \"NEWER.CRV.\""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    w16::testing::Session session;
    Strings shown;
    // The alert belongs to start-up, so its answer comes first in the script, before the step that
    // looks at the documents.
    Answer(w16::IDOK, &shown);
    // The document closed; the start-up leaves the user an untitled one.
    w16::testing::WhenIdle([] {
      ASSERT_EQ(OpenDocuments(), 1);
      EXPECT_EQ(FrontModel()->untitled, 1);
      EXPECT_EQ(DocumentIsEmpty(*FrontModel()), 1);
    });
    w16::testing::QuitRequest();
    EXPECT_EQ(w16::testing::RunProgram({c.file}), 0);
    EXPECT_EQ(shown, Strings{c.alert});
  }
}

// What can still be read is kept, but the model opens untitled. A plain Save then cannot overwrite
// the damaged original with the part that was read.
TEST_F(DocumentsTest, ADamagedModelSaysSoAndOpensUntitledSoThatSaveAsksAName) {
  // Two boxes, the file cut off inside the second.
  Bytes damaged = ModelWithBoxes(2);
  const Bytes tree = TreeOf(damaged);
  // Finds the object tree inside the file and drops its last 20 bytes with all that follows. For a
  // tree of n bytes starting at t, the file now ends at t + n - 20, inside the second box.
  const auto treeAt = std::search(damaged.begin(), damaged.end(), tree.begin(), tree.end());
  damaged.erase(treeAt + static_cast<std::ptrdiff_t>(tree.size()) - 20, damaged.end());
  const std::string cut = Path("CUT.CRV");
  WriteBytes(cut, damaged);
  const std::string copy = Path("COPY.CRV");
  w16::testing::Session session;
  Strings shown;
  Answer(w16::IDOK, &shown);
  w16::testing::WhenIdle([] {
    ModelFileDocument* document = FrontModel();
    ASSERT_NE(document, nullptr);
    EXPECT_STREQ(document->title, "CUT.CRV");
    EXPECT_EQ(document->untitled, 1);
    // The box that was cut through is left out altogether, not added half read.
    EXPECT_EQ(ChildCount(*document->content->modelRoot), 1) << "the whole box";
    test::AddBox(*document->content, 40, 0, 50, 10);
    document->content->SetModified(1);
  });
  w16::testing::AnswerFileDialog(copy);
  w16::testing::WhenIdle([] { EXPECT_EQ(FrontModel()->Write(kWriteSave), 0) << "Save asks a name"; });
  w16::testing::QuitRequest();
  EXPECT_EQ(w16::testing::RunProgram({cut}), 0);
  EXPECT_EQ(shown, Strings{"\"CUT.CRV\" is a damaged file, only part of it could be read."});
  EXPECT_EQ(w16::testing::ShownFileDialogs().size(), 1u);
  // The damaged file itself is unchanged after the save, which went to the copy.
  EXPECT_EQ(ReadWholeFile(cut), damaged);
  // The expected model is built by hand: its second box is the one added by the script, at 40, and
  // not the one that was cut off.
  test::DocumentPtr saved = test::NewDocument();
  test::AddBox(*saved, 0, 0, 10, 10);
  test::AddBox(*saved, 40, 0, 50, 10);
  EXPECT_EQ(TreeOf(ReadWholeFile(copy)), TreeOf(test::ModelFileBytes(*saved)));
}

TEST_F(DocumentsTest, AModelThatRunsOutOfMemorySaysSoAndClosesItsDocument) {
  // A walked path whose list of points outgrows the blocks the pool gives.
  constexpr int kPathPoints = 10000;
  // Even at 4 bytes a point, 10000 points take 40000 bytes, more than the 32768 allowed in one
  // block.
  constexpr std::size_t kLargestBlock = 32 * 1024;
  test::DocumentPtr walked = test::NewDocument();
  // The path is recorded and written out while the pool still gives blocks of any size, so only
  // the reading can fail.
  for (int i = 0; i < kPathPoints; ++i) ASSERT_EQ(RecordPathPoint(*walked->walkObserver), 0);
  const std::string path = Path("LONG.CRV");
  WriteBytes(path, test::ModelFileBytes(*walked));
  w16::testing::Session session;
  Strings shown;
  w16::testing::AnswerFileDialog(path);
  w16::testing::WhenIdle([] {
    // The limit is set right before the read. Set any earlier, it could make the start-up fail
    // instead.
    w16::HeapFailAbove(kLargestBlock);
    EXPECT_EQ(FrontModel()->Read(kOpenChoose), 1) << "the caller closes the document";
  });
  // The alert waits: the pool gives again.
  w16::testing::WhenIdle([] { w16::HeapResetFailureInjection(); });
  Answer(w16::IDOK, &shown);
  w16::testing::QuitRequest();
  EXPECT_EQ(w16::testing::RunProgram(), 0);
  // Reset once more outside the script, because the step above runs only if the program gets that
  // far, and a limit left behind would reach the tests that follow.
  w16::HeapResetFailureInjection();
  EXPECT_EQ(shown, Strings{"There was not enough memory to load \"LONG.CRV.\""});
}

// An empty model that was changed is not the same as a new one: Revert must still ask, and then
// bring both boxes back from the file.
TEST_F(DocumentsTest, RevertReadsAChangedDocumentAgainAlsoWhenItsModelIsEmpty) {
  w16::testing::Session session;
  const std::string house = Model("HOUSE.CRV", 2);
  Strings asked;
  w16::testing::WhenIdle([] {
    ModelFileDocument* document = FrontModel();
    ASSERT_NE(document, nullptr);
    ModelObject* root = document->content->modelRoot;
    // The first child is taken until none is left, so no index shifts under the loop. Each object
    // leaves its container before it is destroyed, so the container never holds a dead pointer.
    while (ChildCount(*root) > 0) {
      ModelObject* child = ChildAt(*root, 0);
      RemoveFromContainer(*root, *child);
      child->Destroy();
    }
    document->content->SetModified(1);
  });
  w16::testing::WhenIdle([] {
    ModelFileDocument* document = FrontModel();
    EXPECT_EQ(document->Read(kOpenRevert), 0);
  });
  // Answers the question that Read asks before it discards the changes; Yes lets the revert go on.
  Answer(w16::IDYES, &asked);
  w16::testing::WhenIdle([] {
    ModelFileDocument* document = FrontModel();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(ChildCount(*document->content->modelRoot), 2);
    EXPECT_EQ(document->HasUnsavedChanges(), 0);
    EXPECT_STREQ(document->title, "HOUSE.CRV");
  });
  w16::testing::QuitRequest();
  EXPECT_EQ(w16::testing::RunProgram({house}), 0);
  EXPECT_EQ(asked, Strings{"Discard changes to \"HOUSE.CRV\"?"});
}

// Refused both ways in: picked in the chooser, or found in place of the document's own file on
// Revert. In both cases Read returns 1 and the alert names the file that was read.
TEST_F(DocumentsTest, AnotherProgramsFormChosenInTheOpenDialogOrRevertedToIsRefused) {
  Bytes foreign = ModelWithBoxes(1);
  // Offset 8 is the first letter of the form's type, after the four bytes of "FORM" and the four
  // of its length.
  foreign[8] = 'A';  // 'AMDL'
  WriteBytes(Path("ALIEN.CRV"), foreign);
  const std::string house = Model("HOUSE.CRV", 1);
  struct Case {
    std::int16_t mode;
    const char* question;  // asked first, or null
  };
  const Case cases[] = {{kOpenChoose, nullptr}, {kOpenRevert, "Discard changes to \"HOUSE.CRV\"?"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    w16::testing::Session session;
    Strings shown;
    // Only the open command shows a chooser; Revert reads the document's own file again.
    if (c.mode == kOpenChoose) w16::testing::AnswerFileDialog(Path("ALIEN.CRV"));
    w16::testing::WhenIdle([&] {
      ModelFileDocument* document = FrontModel();
      ASSERT_NE(document, nullptr);
      if (c.mode == kOpenRevert) {
        // The file is swapped only after the model was opened from it, since start-up has to find
        // a readable one. The mark then makes Revert ask its question.
        WriteBytes(house, foreign);
        document->content->SetModified(1);
      }
      // The caller closes a document whose read failed.
      EXPECT_EQ(document->Read(c.mode), 1);
      document->content->SetModified(0);
    });
    // Revert asks before it reads, so this answer goes ahead of the one for the error alert, and
    // "shown" collects the texts in that order.
    if (c.question != nullptr) Answer(w16::IDYES, &shown);
    Answer(w16::IDOK, &shown);
    w16::testing::QuitRequest();
    EXPECT_EQ(w16::testing::RunProgram(c.mode == kOpenRevert ? Strings{house} : Strings{}), 0);
    Strings expected;
    if (c.question != nullptr) expected.push_back(c.question);
    expected.push_back(c.mode == kOpenRevert ? "Error in loading file \"HOUSE.CRV.\"" : "Error in loading file \"ALIEN.CRV.\"");
    EXPECT_EQ(shown, expected);
  }
}

// A global, because the opener is installed as a plain function pointer and cannot capture a
// counter of the test.
int libraryOpens = 0;

// A library document as the object library will make it: its frame and file.
bool OpenStandInLibrary(File* file, std::int16_t mode) {
  ++libraryOpens;
  auto* library = new ProgramDocument;
  library->fileToOpen = file;
  // DocumentInit returns nonzero on success, the opposite of the documents' Read and Write, which
  // return 0.
  if (DocumentInit(*library, mode, 0, kOpenWithFrame) != 0) {
    library->kind = kLibraryKind;
    return true;
  }
  // A document that failed to set up is deleted here, so the caller gets false and has nothing to
  // clean up.
  delete library;
  return false;
}

TEST_F(DocumentsTest, ALibraryFileOpensBesideTheModelAndOnlyOnce) {
  w16::testing::Session session;
  const std::string house = Model("HOUSE.CRV", 1);
  const std::string shelf = Path("SHELF.LIB");
  WriteBytes(shelf, {'C', 'A', 'T', ' ', 0, 0, 0, 4, 'Q', 'C', 'L', 'P'});
  std::filesystem::create_directory(Path("elsewhere"));
  WriteBytes(Path("elsewhere/SHELF.LIB"), {'C', 'A', 'T', ' ', 0, 0, 0, 4, 'Q', 'C', 'L', 'P'});
  // The counter outlives a test, so it is cleared before the run that counts with it.
  libraryOpens = 0;
  SetLibraryOpener(&OpenStandInLibrary);
  w16::testing::WhenIdle([] {
    // The model stays open beside the libraries; the same file again only
    // comes to the front, a namesake in another folder is another library.
    EXPECT_EQ(OpenDocuments(), 3);
    EXPECT_EQ(libraryOpens, 2);
    for (std::int32_t i = 0; i < OpenDocuments(); ++i) {
      // The list holds documents of both kinds in no order the test relies on, so the model is
      // picked out by its kind.
      auto* document = PointerAt<ProgramDocument>(GlobalDocumentList(), i);
      if (document->kind == kModelKind) {
        EXPECT_STREQ(document->title, "HOUSE.CRV");
      }
    }
  });
  w16::testing::QuitRequest();
  // Four names give three documents: the model, the shelf, and its namesake in the other folder.
  // The repeated shelf adds none, which leaves the opener two calls.
  EXPECT_EQ(w16::testing::RunProgram({house, shelf, shelf, Path("elsewhere/SHELF.LIB")}), 0);
  // Without an opener a library file is again of no known type, which another test here relies on.
  SetLibraryOpener(nullptr);
}

}  // namespace
}  // namespace qc
