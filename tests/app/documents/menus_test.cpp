// The frame documents' Help, File and Edit menus: their texts and shortcuts
// as the bar shows them, the rules that enable their items, and a user's
// round of opening, changing, saving and reverting through them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../framework/temp_directory.h"
#include "app/document_menus.h"
#include "framework/menu.h"
#include "framework/program_clipboard.h"
#include "framework/stream.h"
#include "model/undo/undo_group.h"
#include "program_script.h"
#include "w16test/menus.h"
#include "w16test/running.h"
#include "w16test/session.h"

namespace qc {
namespace {

// One character per item: '1' enabled, '0' disabled, '-' a separator.
std::string EnabledPattern(const Menu& menu) {
  std::string pattern;
  for (std::int16_t i = 1; i <= MenuItemCount(menu); ++i) {
    const MenuItem& item = *MenuItemAt(menu, i);
    pattern += item.separator != 0 ? '-' : (item.state & kMenuItemEnabled) != 0 ? '1' : '0';
  }
  return pattern;
}

Strings PopUpTexts(const w16::testing::ShownMenu& menu) {
  Strings texts;
  for (const auto& item : menu.items) texts.push_back(item.text.empty() ? "-" : item.text);
  return texts;
}

std::string PopUpPattern(const w16::testing::ShownMenu& menu) {
  std::string pattern;
  for (const auto& item : menu.items)
    pattern += item.text.empty() ? '-' : (item.state & (w16::MF_GRAYED | w16::MF_DISABLED)) != 0 ? '0' : '1';
  return pattern;
}

// A window whose selection the test sets.
class StandInView : public WindowContent {
 public:
  StandInView(std::int16_t windowKind, bool selected, std::uint32_t attributes)
      : selected_(selected), attributes_(attributes) {
    kind = windowKind;
  }
  ~StandInView() override = default;
  std::int16_t SelectionCount() override { return selected_ ? 1 : 0; }
  std::uint32_t SelectionState() override { return attributes_; }

 private:
  bool selected_;
  std::uint32_t attributes_;
};

std::int16_t StandInPreferences(ProgramDocument&) { return 1; }

// Menus built without a frame document, showing a content whose active
// window the test chooses; the clipboard holds something when asked.
class MenuRulesTest : public ::testing::Test {
 protected:
  void SetUp() override { SetProgramClipboard(&clipboard_); }
  void TearDown() override {
    // The content begins an empty undo group as it ends: before the list goes.
    content_.reset();
    SetProgramClipboard(nullptr);
    SetPreferencesDialogOpener(nullptr);
    ReleaseUndoList();
  }
  void Show(StandInView* view, bool clipboardFull, std::int16_t undoKind) {
    content_->activeView = view != nullptr ? static_cast<WindowContent*>(view) : content_.get();
    clipboard_.StreamReset(kStreamWrite);
    std::uint8_t byte = 1;
    if (clipboardFull) {
      ASSERT_EQ(clipboard_.StreamTransferBytes(&byte, 1), kStreamOk);
    }
    ASSERT_NE(BeginUndoGroup(undoKind), nullptr);
  }

  w16::testing::Session session_;
  Stream clipboard_{kStreamWrite};
  test::DocumentPtr content_ = test::NewDocument();
};

TEST_F(MenuRulesTest, TheSelectionEditMenuFollowsTheWindowKindTheUndoGroupAndTheSelection) {
  SelectionEditMenu menu(nullptr);
  menu.Build();
  menu.SetContent(content_.get());
  struct Case {
    std::int16_t kind;  // 0: the document itself is in front
    std::int16_t undoKind;
    bool selected, paste, preferences;
    const char* enabled;  // Undo - Cut Copy Duplicate Paste Delete - Modify Select Unselect Hide Show Lock Unlock - Prefs
  };
  const Case cases[] = {
      {0, kUndoTargetObject, false, true, true, "0-00000-0000000-1"},
      {kKindViewWindow, kUndoTargetFeature, true, true, false, "0-11111-1111111-0"},
      {kKindViewWindow, kUndoTargetObject, false, false, false, "1-00000-0100101-0"},
      {kKindViewWindow, kUndoTargetRuler, false, true, false, "1-00010-0100101-0"},
      {kKindSurfaceEditor, kUndoTargetFeature, false, false, false, "1-00000-1100101-0"},
      {kKindSurfaceEditor, kUndoTargetObject, true, false, false, "0-11101-1111111-0"},
      {kKindTumbleEditor, kUndoTargetObject, true, true, false, "1-11111-1000000-0"},
      {kKindWalkView, kUndoTargetObject, true, true, false, "0-00000-1000000-0"},
      {kKindLightingEditor, kUndoTargetRuler, true, false, false, "0-11101-1000000-0"},
      {kKindWithoutWindow, kUndoTargetObject, false, true, true, "0-00010-0000000-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.kind << " undo " << c.undoKind << " selected " << c.selected);
    StandInView view(c.kind, c.selected, 0);
    Show(c.kind != 0 ? &view : nullptr, c.paste, c.undoKind);
    SetPreferencesDialogOpener(c.preferences ? StandInPreferences : nullptr);
    menu.UpdateMenu();
    EXPECT_EQ(EnabledPattern(menu), c.enabled);
    content_->activeView = content_.get();  // the view goes with the case
  }
  // Without a content nothing is enabled, Preferences... neither.
  menu.SetContent(nullptr);
  SetPreferencesDialogOpener(StandInPreferences);
  menu.UpdateMenu();
  EXPECT_EQ(EnabledPattern(menu), "0-00000-0000000-0");
}

TEST_F(MenuRulesTest, ThePlainEditMenuEditsOnlyInWalkWindows) {
  EditMenu menu(nullptr);
  menu.Build();
  menu.SetContent(content_.get());
  struct Case {
    std::int16_t kind;
    bool selected, paste;
    const char* enabled;
  };
  const Case cases[] = {
      {kKindWalkView, true, false, "0-11101-0"},
      {kKindLibraryWalkView, false, true, "0-00010-0"},
      {kKindViewWindow, true, true, "0-00000-0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    StandInView view(c.kind, c.selected, 0);
    Show(&view, c.paste, kUndoTargetObject);
    menu.UpdateMenu();
    EXPECT_EQ(EnabledPattern(menu), c.enabled);
    content_->activeView = content_.get();  // the view goes with the case
  }
  SetPreferencesDialogOpener(StandInPreferences);
  menu.UpdateMenu();
  EXPECT_EQ(EnabledPattern(menu), "0-00000-1");
  menu.SetContent(nullptr);
  menu.UpdateMenu();
  EXPECT_EQ(EnabledPattern(menu), "0-00000-0");
}

TEST_F(MenuRulesTest, ModifySelectedFollowsTheWindowKindAndTheSelectionsAttributes) {
  SelectionEditMenu edit(nullptr);
  edit.Build();
  edit.SetContent(content_.get());
  ModifySelectedMenu& menu = *edit.modifyMenu;
  struct Case {
    std::int16_t kind;
    std::uint32_t attributes;
    const char* enabled;  // UnRotate UnScale UnSkew - Color Opaque Transl Transp - Single Double Flip -
                          // Straight Pointed Rounded - Sides Levels
  };
  const Case cases[] = {
      {kKindViewWindow, 0x0100 | 0x2000 | 0x0010, "100-1011-101-111-00"},
      {kKindViewWindow, 0x0400 | 0x1000 | 0x0007 | 0x4000 | 0x0070, "001-1000-011-000-01"},
      {kKindSurfaceEditor, 0x0200 | 0x8000 | 0x4000 | 0x0020, "010-1101-000-000-10"},
      {kKindTumbleEditor, 0xFFFF & ~0x0070u, "000-1111-000-000-00"},
      {kKindWalkView, 0xFFFF, "000-1000-000-000-00"},
      {kKindLightingEditor, 0, "000-1000-000-000-00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    StandInView view(c.kind, true, c.attributes);
    Show(&view, false, kUndoTargetObject);
    menu.UpdateMenu();
    EXPECT_EQ(EnabledPattern(menu), c.enabled);
    content_->activeView = content_.get();  // the view goes with the case
  }
}

TEST_F(MenuRulesTest, TheFileMenuSavesOnlyWithAWindowOfTheModelInFront) {
  FileMenu menu(nullptr);
  SetFileMenuDocument(menu, content_.get());
  struct Case {
    std::int16_t kind;  // 0: the document itself is in front
    const char* enabled;  // New Open Close - Save SaveAs Revert - Print PrintSetup - Snapshot Library - Exit
  };
  const Case cases[] = {
      {0, "110-000-00-00-1"},
      {kKindWithoutWindow, "111-000-01-00-1"},
      {kKindViewWindow, "111-110-01-10-1"},
      {kKindWalkView, "111-110-01-10-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    StandInView view(c.kind, false, 0);
    Show(c.kind != 0 ? &view : nullptr, false, kUndoTargetObject);
    menu.UpdateMenu();
    EXPECT_EQ(EnabledPattern(menu), c.enabled);
    content_->activeView = content_.get();  // the view goes with the case
  }
  // BMP... is always enabled; the Snapshot item above it decides.
  menu.exportMenu->UpdateMenu();
  EXPECT_EQ(EnabledPattern(*menu.exportMenu), "1");
}

// A library document as far as the menus know one.
class StandInLibrary : public ProgramDocument {
 public:
  std::int16_t InitContents(std::int16_t mode, std::int32_t extra) override {
    const std::int16_t made = ProgramDocument::InitContents(mode, extra);
    kind = kLibraryKind;
    return made;
  }
};

Document* MakeStandInLibrary() { return new StandInLibrary; }

// The front model's File menu brought up to date: its enable pattern.
std::string FrontFilePattern() {
  ModelFileDocument* model = FrontModel();
  if (model == nullptr || model->fileMenu == nullptr) return "";
  model->fileMenu->UpdateMenu();
  return EnabledPattern(*model->fileMenu);
}

class MenuProgramTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SetLibraryDocumentMaker(nullptr);
    ReleaseUndoList();
  }
  std::string Path(const std::string& name) const { return directory_.PathOf(name); }

  testing::TempDirectory directory_;
};

TEST_F(MenuProgramTest, TheBarShowsFileEditViewWindowAndHelpWithTheirMnemonicsAndShortcuts) {
  w16::testing::Session session;
  w16::testing::ChooseFromMenuBar("Help/How to Use Help");
  w16::testing::Chord("Alt+F4");  // the help window it opened, which has the bar's keys meanwhile
  w16::testing::ChooseFromMenuBar("Edit/Undo");
  w16::testing::ChooseFromMenuBar("File/New");
  w16::testing::QuitRequest();
  EXPECT_EQ(w16::testing::RunProgram(), 0);
  const auto shown = w16::testing::ShownMenus();
  ASSERT_EQ(shown.size(), 6u);
  EXPECT_EQ(PopUpTexts(shown[0]), (Strings{"&File", "&Edit", "&View", "&Window", "&Help"}));
  EXPECT_EQ(PopUpTexts(shown[5]),
            (Strings{"&New\tCtrl+N", "&Open...\tCtrl+O", "&Close\tCtrl+W", "-", "&Save\tCtrl+S", "Save &As...",
                     "Re&vert to Saved", "-", "&Print...\tCtrl+P", "P&rint Setup...", "-", "Snapsho&t",
                     "Li&brary...", "-", "E&xit\tAlt+F4"}));
  // An untitled model with no window in front: nothing to close, save or
  // print; the library and the snapshot are not there yet.
  EXPECT_EQ(PopUpPattern(shown[5]), "110-000-00-00-1");
  EXPECT_EQ(PopUpTexts(shown[3]),
            (Strings{"&Undo\tCtrl+Z", "-", "Cu&t\tCtrl+X", "&Copy\tCtrl+C", "&Duplicate\tCtrl+D", "&Paste\tCtrl+V",
                     "D&elete\tDel", "-", "&Modify Selected", "&Select All\tCtrl+A", "U&nselect All\tCtrl+Shift+A",
                     "&Hide Selected\tCtrl+H", "Sho&w All\tCtrl+Shift+H", "&Lock Selected\tCtrl+J",
                     "Unloc&k All\tCtrl+Shift+J", "-", "Pre&ferences...\tCtrl+;"}));
  EXPECT_EQ(PopUpPattern(shown[3]), "0-00000-0000000-0");
  EXPECT_EQ(PopUpTexts(shown[1]), (Strings{"&Contents", "&Search for Help On...", "&How to Use Help", "-",
                                           "&About Quarle Corvanthium Brannic Edition..."}));
  EXPECT_EQ(PopUpPattern(shown[1]), "111-1");
}

TEST_F(MenuProgramTest, ANewModelThatReplacesTheOldOneShowsItsOwnMenus) {
  w16::testing::Session session;
  w16::testing::ChooseFromMenuBar("File/New");
  w16::testing::ChooseFromMenuBar("Help/Contents");
  w16::testing::WhenIdle([] {
    ASSERT_EQ(OpenDocuments(), 1);
    EXPECT_NE(FrontModel()->fileMenu->built, 0);
    EXPECT_EQ(GlobalMenuList()->document, FrontModel());
  });
  w16::testing::QuitRequest();
  EXPECT_EQ(w16::testing::RunProgram(), 0);
  const auto shown = w16::testing::ShownMenus();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[3].items.size(), 5u);
}

TEST_F(MenuProgramTest, LibraryIsOfferedWhileNoLibraryDocumentIsOpen) {
  w16::testing::Session session;
  SetLibraryDocumentMaker(MakeStandInLibrary);
  w16::testing::WhenIdle([] {
    EXPECT_EQ(FrontFilePattern(), "110-000-00-01-1");
    FrontModel()->fileMenu->DoCommand(13, 0);
  });
  w16::testing::WhenIdle([] {
    ASSERT_EQ(OpenDocuments(), 2);
    StandInLibrary* library = nullptr;
    for (std::int32_t i = 0; i < OpenDocuments(); ++i)
      if (auto* open = dynamic_cast<StandInLibrary*>(PointerAt<Document>(GlobalDocumentList(), i))) library = open;
    ASSERT_NE(library, nullptr);
    // A library document closes and prints (the harness has a default
    // printer), but has no model to save.
    library->fileMenu->UpdateMenu();
    EXPECT_EQ(EnabledPattern(*library->fileMenu), "111-000-11-00-1");
    EXPECT_EQ(DocumentCloseIfSaved(library), 1);
  });
  w16::testing::WhenIdle([] {
    ASSERT_EQ(OpenDocuments(), 1);
    EXPECT_EQ(FrontFilePattern(), "110-000-00-01-1");
  });
  w16::testing::QuitRequest();
  EXPECT_EQ(w16::testing::RunProgram(), 0);
}

TEST_F(MenuProgramTest, AUserSavesRevertsStartsAfreshAndExitsByShortcutsAndClicks) {
  w16::testing::Session session;
  const std::string house = Path("HOUSE.CRV");
  WriteBytes(house, ModelWithBoxes(1));
  // The View windows are not there yet: one stands in front of the model.
  static StandInView front(kKindViewWindow, false, 0);
  Strings asked;
  static ModelFileDocument* untitled = nullptr;
  const auto change = [] {
    ModelFileDocument* model = FrontModel();
    ASSERT_NE(model, nullptr);
    model->content->activeView = &front;
    const double x = 20.0 * ChildCount(*model->content->modelRoot);
    test::AddBox(*model->content, x, 0, x + 10, 10);
    model->content->SetModified(1);
  };
  w16::testing::WhenIdle(change);
  w16::testing::Chord("Ctrl+S");
  w16::testing::WhenIdle([&] {
    EXPECT_EQ(FrontModel()->HasUnsavedChanges(), 0);
    EXPECT_EQ(TreeOf(ReadWholeFile(house)), TreeOf(ModelWithBoxes(2)));
  });
  w16::testing::WhenIdle(change);
  w16::testing::ChooseFromMenuBar("File/Revert to Saved");
  Answer(w16::IDYES, &asked);
  w16::testing::WhenIdle([] {
    EXPECT_EQ(ChildCount(*FrontModel()->content->modelRoot), 2);
    EXPECT_EQ(FrontModel()->HasUnsavedChanges(), 0);
  });
  w16::testing::Chord("Ctrl+N");
  w16::testing::WhenIdle([] {
    ASSERT_EQ(OpenDocuments(), 1);
    EXPECT_EQ(FrontModel()->untitled, 1);
    untitled = FrontModel();
  });
  w16::testing::WhenIdle(change);
  // An untitled model has nothing to go back to: No keeps it as it is.
  w16::testing::ChooseFromMenuBar("File/Revert to Saved");
  Answer(w16::IDNO, &asked);
  w16::testing::WhenIdle([] {
    EXPECT_EQ(FrontModel(), untitled);
    EXPECT_EQ(FrontModel()->HasUnsavedChanges(), 1);
  });
  // Yes gives a new empty one.
  w16::testing::ChooseFromMenuBar("File/Revert to Saved");
  Answer(w16::IDYES, &asked);
  w16::testing::WhenIdle([] {
    ASSERT_EQ(OpenDocuments(), 1);
    EXPECT_EQ(FrontModel()->HasUnsavedChanges(), 0);
    EXPECT_EQ(DocumentIsEmpty(*FrontModel()), 1);
  });
  w16::testing::WhenIdle(change);
  w16::testing::ChooseFromMenuBar("File/Exit");
  Answer(w16::IDNO, &asked);
  EXPECT_EQ(w16::testing::RunProgram({house}), 0);
  EXPECT_EQ(asked, (Strings{"Discard changes to \"HOUSE.CRV\"?", "Discard changes to \"Untitled 2\"?",
                            "Discard changes to \"Untitled 2\"?", "Save changes to \"Untitled 3\"?"}));
  EXPECT_EQ(TreeOf(ReadWholeFile(house)), TreeOf(ModelWithBoxes(2)));
}

TEST_F(MenuProgramTest, ARevertWhoseFileNoLongerReadsClosesTheModelFromItsOwnMenu) {
  w16::testing::Session session;
  const std::string house = Path("HOUSE.CRV");
  WriteBytes(house, ModelWithBoxes(1));
  Bytes newer = ModelWithBoxes(1);
  newer[20] = 0x02;  // a version this program cannot read
  Strings asked;
  w16::testing::WhenIdle([&] {
    FrontModel()->content->SetModified(1);
    WriteBytes(house, newer);
  });
  w16::testing::ChooseFromMenuBar("File/Revert to Saved");
  Answer(w16::IDYES, &asked);
  Answer(w16::IDOK, &asked);
  // The application document holds the frame and shows its own menus.
  w16::testing::WhenIdle([] {
    EXPECT_EQ(OpenDocuments(), 0);
    EXPECT_EQ(GlobalMenuList()->document, ApplicationDocument());
  });
  w16::testing::ChooseFromMenuBar("File/Exit");
  EXPECT_EQ(w16::testing::RunProgram({house}), 0);
  EXPECT_EQ(asked, (Strings{"Discard changes to \"HOUSE.CRV\"?", "Error in loading file \"HOUSE.CRV.\""}));
}

}  // namespace
}  // namespace qc
