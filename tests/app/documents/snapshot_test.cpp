// File > Snapshot > BMP... of a model document with a walk window: the
// options dialog, the proposed name, a picture that reaches its file whole
// or not at all, and the program's own walk frame in the file, in the
// headless harness.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "../../framework/temp_directory.h"
#include "paned_walk_window.h"
#include "program_script.h"
#include "app/snapshot_file.h"
#include "editing/editor_document.h"
#include "walk_window/walk_navigation_pane.h"
#include "walk_window/walk_view_window.h"
#include "framework/dialog_item.h"
#include "framework/direct_drawing.h"
#include "framework/drawing.h"
#include "framework/file.h"
#include "framework/safe_save.h"
#include "model/records/preference_set.h"
#include "model/undo/undo_group.h"
#include "render/direct_rasterizers.h"
#include "render/region_drawing.h"
#include "settings/bmp_reader.h"
#include "settings/format_options.h"
#include "settings/snapshot_writer.h"
#include "w16/controls.h"
#include "w16test/dialogs.h"
#include "w16test/input_script.h"
#include "w16test/running.h"
#include "w16test/session.h"
#include "w16test/windows.h"

namespace qc {
namespace {

// What a picture from the paned walk window must leave in the file, byte for byte; a part of it or
// the old contents fails the comparison.
const Bytes kWalkPicture{'W', 'A', 'L', 'K', 10};

class SnapshotTest : public ::testing::Test {
 protected:
  // Runs before the program starts, so the documents it opens get the paned walk window.
  // failPicture is static and is reset because a test may have left it set.
  void SetUp() override {
    PanedWalkWindow::failPicture = false;
    SetWalkWindowMaker(&MakePanedWalkWindow);
  }
  void TearDown() override {
    SetWalkWindowMaker(nullptr);
    ReleaseUndoList();
  }
  std::string Path(const std::string& name) const { return directory_.PathOf(name); }
  std::string Model(const std::string& name) const {
    WriteBytes(Path(name), ModelWithBoxes(1));
    return Path(name);
  }

  testing::TempDirectory directory_;
};

// Reaches through the front document, so it may be called only while the program runs with a model
// open, as in the steps given to RunSession.
ExportSettingsRecord& Settings() { return *FrontModel()->content->preferences->snapshot; }

// The BMP options dialog's content while it is shown.
BmpOptionsDialog* ShownOptions() {
  // Each step gives null instead of failing when no window is up or it holds something else, so
  // the caller can simply check the result.
  Window* window = WindowFromHandle(w16::testing::FindTopLevel(kWindoidClass));
  auto* host = window != nullptr ? dynamic_cast<FormatOptionsHost*>(WindowPaneAt(*window, 0)) : nullptr;
  return host != nullptr ? dynamic_cast<BmpOptionsDialog*>(host->content.get()) : nullptr;
}

void ClickButton(int id) {
  const w16::HWND button = w16::testing::FindChild(w16::testing::FindTopLevel(kWindoidClass), static_cast<w16::WORD>(id));
  ASSERT_FALSE(w16::IsNull(button));
  // A real mouse click inside the button, which takes the path of user input instead of sending
  // the button's command straight to the dialog.
  w16::testing::MoveTo(button, 5, 5);
  w16::testing::Click();
}

// File > Snapshot > BMP..., with `whileShown` as the user of the options.
void ChooseSnapshot(std::function<void()> whileShown) {
  // Must be queued before the command: DoCommand returns only once the dialog has closed, so a
  // step queued after it would come too late to close it.
  w16::testing::WhenIdle(std::move(whileShown));
  FrontModel()->fileMenu->exportMenu->DoCommand(1, 0);
}

// Runs the program on the arguments with `user` at its first idle moment; the
// session ends only after it (its end would close the model under the
// dialogs).
int RunSession(std::function<void()> user, const Strings& arguments = {}) {
  w16::testing::WhenIdle([user] {
    // A failed ASSERT in user returns only from user, so the quit request below still follows and
    // the program does not run on forever.
    user();
    w16::testing::QuitRequest();
  });
  return w16::testing::RunProgram(arguments);
}

// The chooser opens within the same command once the options are accepted, so a test queues its
// file answer before calling this.
void OkAsShown() {
  ChooseSnapshot([] { ClickButton(w16::IDOK); });
}

TEST_F(SnapshotTest, ATitledModelProposesItsNameAndTheFileHoldsTheWalkWindowsPicture) {
  struct Case {
    const char* model;  // none: untitled
    const char* proposed;
  };
  // Only the part after the last dot is replaced: "my.house.plan.crv" proposes
  // "my.house.plan.BMP", keeping the inner dots. An untitled model has no name to offer and
  // proposes "*.BMP".
  for (const Case c : {Case{"HOUSE.CRV", "HOUSE.BMP"}, Case{"my.house.plan.crv", "my.house.plan.BMP"},
                       Case{nullptr, "*.BMP"}}) {
    SCOPED_TRACE(c.proposed);
    w16::testing::Session session;
    const std::string target = Path("shot.bmp");
    // The cases share one directory. A picture left by the case before would bring up the question
    // about replacing it, and could pass for the new one in the comparison.
    std::remove(target.c_str());
    const auto user = [target] {
      // The picture is drawn by the walk window, so without one the later checks would fail for
      // another reason.
      ASSERT_NE(FindViewByKind(*FrontModel()->content, kKindWalkView), nullptr);
      w16::testing::AnswerFileDialog(target);
      OkAsShown();
    };
    ASSERT_EQ(RunSession(user, c.model != nullptr ? Strings{Model(c.model)} : Strings{}), 0);
    const auto shown = w16::testing::ShownFileDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].save);
    EXPECT_EQ(shown[0].title, "Save BMP As");
    EXPECT_EQ(shown[0].proposed, c.proposed);
    EXPECT_EQ(ReadWholeFile(target), kWalkPicture);
  }
}

TEST_F(SnapshotTest, ACancelledOptionsDialogStoresTheFormatAndWritesNothing) {
  w16::testing::Session session;
  const auto user = [this] {
    // Set beforehand so that the check below reads what the command stored, not what the
    // preferences started with.
    Settings().exportFormat = 3;
    ChooseSnapshot([] { ClickButton(w16::IDCANCEL); });
    EXPECT_EQ(Settings().exportFormat, kExportBmp);
    EXPECT_TRUE(w16::testing::ShownFileDialogs().empty());
    // PathOf with an empty name is the directory itself, so this looks for files of any name, not
    // just a picture.
    EXPECT_TRUE(FileNamesIn(directory_.PathOf("")).empty());
  };
  EXPECT_EQ(RunSession(user), 0);
}

TEST_F(SnapshotTest, AWidthTypedOverAPresetMakesACustomFrameThatOkStores) {
  w16::testing::Session session;
  const auto user = [this] {
    Settings().sizePreset = kSize640x480;
    w16::testing::AnswerFileDialog(Path("custom.bmp"));
    ChooseSnapshot([] {
      BmpOptionsDialog* options = ShownOptions();
      ASSERT_NE(options, nullptr);
      // Typing then replaces the preset's width; otherwise the digits would be added to those
      // already there.
      EditItemSelectAll(options->widthField);
      w16::testing::Type("400");
      w16::testing::KeyDown(w16::VK_TAB);
      w16::testing::KeyUp(w16::VK_TAB);
      // The keys are handled only after this step returns, so the pop-up is checked and OK clicked
      // in a further idle step. The dialog is still up then, which keeps options valid.
      w16::testing::WhenIdle([options] {
        EXPECT_EQ(SelectedSizePreset(*options->sizePopUp), kSizeCustom);
        ClickButton(w16::IDOK);
      });
    });
    EXPECT_EQ(Settings().sizePreset, kSizeCustom);
    // Only the width was typed, so the height comes from the preset: 640 by 480 becomes 400 by
    // 480.
    EXPECT_EQ(Settings().customFrame, (ScreenRect{0, 0, 400, 480}));
    EXPECT_EQ(ReadWholeFile(Path("custom.bmp")), kWalkPicture);
  };
  EXPECT_EQ(RunSession(user), 0);
}

TEST_F(SnapshotTest, ARefusedWriteLeavesTheOldFileAndNoOther) {
  const Bytes old{'o', 'l', 'd'};
  WriteBytes(Path("shot.bmp"), old);
  w16::testing::Session session;
  Strings shown;
  const auto user = [this, &shown, &old] {
    // A picture whose writer stops half way: the writer has told the user.
    PanedWalkWindow::failPicture = true;
    // The target exists, so the chooser asks before accepting it. Yes lets the write begin, and
    // the old file then survives because of the failed write, not because of a refusal.
    w16::testing::AnswerMessageBox(w16::IDYES, Path("shot.bmp") + " already exists.\nReplace existing file?");
    w16::testing::AnswerFileDialog(Path("shot.bmp"));
    OkAsShown();
    EXPECT_EQ(ReadWholeFile(Path("shot.bmp")), old);
    // One name in the directory means the half-written picture was removed as well.
    EXPECT_EQ(FileNamesIn(Path("")), Strings{"shot.bmp"});
    // A directory gone before the file is made: told here.
    PanedWalkWindow::failPicture = false;
    File file;
    FileInit(file, kAccessSaveAs, kSnapshotFileType, kSnapshotCreator, kSnapshotFilter, kSnapshotDialogTitle);
    // No directory "gone" was made, so the file cannot be created. WriteSnapshotFile is called
    // directly, since this path is set without a chooser.
    FileSetPath(file, Path("gone/shot.bmp"));
    Answer(w16::IDOK, &shown);
    EXPECT_NE(WriteSnapshotFile(*FrontModel(), file, kExportBmp), 0);
    EXPECT_EQ(FileNamesIn(Path("")), Strings{"shot.bmp"});
  };
  EXPECT_EQ(RunSession(user), 0);
  EXPECT_EQ(shown, Strings{"Error in saving file \"shot.bmp.\""});
}

TEST_F(SnapshotTest, APictureWhoseFolderCannotBeSyncedAfterTheRenameIsKeptAndToldSo) {
  WriteBytes(Path("shot.bmp"), Bytes{'o', 'l', 'd'});
  w16::testing::Session session;
  Strings shown;
  const auto user = [this, &shown] {
    File file;
    FileInit(file, kAccessSaveAs, kSnapshotFileType, kSnapshotCreator, kSnapshotFilter, kSnapshotDialogTitle);
    FileSetPath(file, Path("shot.bmp"));
    // Fails just the step after the rename, when the new picture has already taken the old one's
    // place.
    SetDiskCallHook([](DiskCall call) { return call == DiskCall::FolderSync ? EIO : 0; });
    Answer(w16::IDOK, &shown);
    // The caller gets a code of its own for this outcome, unlike a model's Write, which returns 0
    // for it.
    EXPECT_EQ(WriteSnapshotFile(*FrontModel(), file, kExportBmp), kFileReplacedNotSynced);
    // TearDown of this fixture does not touch the hook, so it is cleared here. The check before it
    // is an EXPECT, which lets the step go on to this line even when it fails.
    SetDiskCallHook(nullptr);
    EXPECT_EQ(ReadWholeFile(Path("shot.bmp")), kWalkPicture);
    EXPECT_EQ(FileNamesIn(Path("")), Strings{"shot.bmp"});
  };
  EXPECT_EQ(RunSession(user), 0);
  EXPECT_EQ(shown, Strings{"\"shot.bmp\" was replaced, not synced: the saved file may be lost if the system stops "
                           "before it reaches the disk."});
}

// The program's own walk window, its drawing of polygons and its BMP
// writer, as its entry installs them.
class WalkSnapshotTest : public SnapshotTest {
 protected:
  // Does not call the base SetUp, which would install the paned walk window in place of the real
  // one.
  void SetUp() override {
    RegisterRegionModule();
    RegisterDirectRasterizers();
    SetWalkWindowMaker(&MakeWalkViewWindow);
    SetSnapshotImageWriter(&WriteBmpSnapshot);
  }
  void TearDown() override {
    SetSnapshotImageWriter(nullptr);
    // An empty set for every format takes back what RegisterDirectRasterizers installed, so later
    // tests start without them. The base TearDown then removes the window maker.
    for (int format = 0; format < kRasterFormatCount; ++format) RegisterRasterizers(static_cast<RasterFormat>(format), {});
    SetRegionModuleHooks(nullptr, nullptr);
    SnapshotTest::TearDown();
  }
};

// Leaves the stream in read mode, so it is meant for a stream that is finished being written.
Bytes StreamContents(Stream& stream) {
  std::int32_t length = 0;
  EXPECT_EQ(stream.StreamGetLength(length), 0);
  Bytes bytes(static_cast<std::size_t>(length));
  EXPECT_EQ(stream.StreamSetMode(kStreamRead), 0);
  // The data pointer of an empty vector may be null, so nothing is transferred for an empty
  // stream.
  if (length > 0) {
    EXPECT_EQ(stream.StreamTransferBytesAt(bytes.data(), length, 0), 0);
  }
  return bytes;
}

TEST_F(WalkSnapshotTest, TheFileHoldsTheWalkFrameAtTheChosenSize) {
  w16::testing::Session session;
  const std::string target = Path("walk.bmp");
  const auto user = [target] {
    ModelDocument& content = *FrontModel()->content;
    ASSERT_NE(FindViewByKind(content, kKindWalkView), nullptr);
    // Stored before the dialog opens and accepted unchanged, so the file and the second drawing
    // below use the same size and format.
    Settings().sizePreset = kSizeCustom;
    Settings().customFrame = {0, 0, 160, 120};
    Settings().colorDepth = 24;
    Settings().compression = 0;
    w16::testing::AnswerFileDialog(target);
    OkAsShown();
    // The same frame drawn once more into memory.
    Stream again(kStreamWrite);
    ASSERT_EQ(content.WritePicture(again, kExportBmp), 0);
    const Bytes file = ReadWholeFile(target);
    // Checked first, because two empty results would also compare equal.
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file, StreamContents(again));
    File reading;
    FileSetPath(reading, target);
    ASSERT_EQ(FileOpenOnDisk(reading), 0);
    BmpReader reader;
    // The reader is given the address of the open file, so the file is closed only after the last
    // look at the image.
    InitBmpReader(reader, &reading);
    ASSERT_EQ(BmpReaderRead(reader, 24), 0);
    Q_Offscreen* image = GetReaderImage(reader);
    ASSERT_NE(image, nullptr);
    ScreenRect bounds{};
    image->GetBounds(&bounds);
    EXPECT_EQ(bounds, (ScreenRect{0, 0, 160, 120}));
    // The rooms: more than one colour.
    const RGBColor corner = image->GetPixel(0, 0);
    int others = 0;
    // Every fourth pixel both ways gives 40 by 30, or 1200 samples; a single one unlike the corner
    // shows that the frame is not one flat colour.
    for (std::int16_t y = 0; y < 120; y += 4)
      for (std::int16_t x = 0; x < 160; x += 4) others += image->GetPixel(x, y) == corner ? 0 : 1;
    EXPECT_GT(others, 0);
    static_cast<void>(FileClose(reading));
  };
  // Uses the sample model, since the one-box models of the other tests have no rooms to look for.
  EXPECT_EQ(RunSession(user, {SAMPLE_MODEL}), 0);
}

}  // namespace
}  // namespace qc
