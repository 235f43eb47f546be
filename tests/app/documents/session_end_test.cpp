// The session asked to end, or the frame to close, while one of the program's
// dialogs, questions or choosers is open, in the headless harness: the code
// that opened it still holds the document, so the end is refused and asked
// again once the dialog closed.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../../framework/temp_directory.h"
#include "app/document_menus.h"
#include "editing/editor_document.h"
#include "walk_window/walk_view_window.h"
#include "framework/menu_bar.h"
#include "framework/message_loop.h"
#include "model/undo/undo_group.h"
#include "paned_walk_window.h"
#include "program_script.h"
#include "w16/controls.h"
#include "w16test/dialogs.h"
#include "w16test/input_script.h"
#include "w16test/menus.h"
#include "w16test/running.h"
#include "w16test/session.h"
#include "w16test/windows.h"

namespace qc {
namespace {

// The File menu's items and the Snapshot menu's BMP item.
constexpr std::int16_t kFileClose = 3;
constexpr std::int16_t kFileSaveAs = 6;
constexpr std::int16_t kFileRevert = 7;
constexpr std::int16_t kSnapshotBmp = 1;

class EndUnderModalTest : public ::testing::Test {
 protected:
  void TearDown() override { ReleaseUndoList(); }
  std::string Model(const std::string& name) const {
    WriteBytes(directory_.PathOf(name), ModelWithBoxes(1));
    return directory_.PathOf(name);
  }

  testing::TempDirectory directory_;
};

void PressButton(int id) {
  const w16::HWND button =
      w16::testing::FindChild(w16::testing::FindTopLevel(kWindoidClass), static_cast<w16::WORD>(id));
  ASSERT_FALSE(w16::IsNull(button)) << w16::testing::DescribeWindows();
  w16::SendMessage(w16::GetParent(button), w16::WM_COMMAND, static_cast<w16::WPARAM>(id),
                   w16::MAKELONG(w16::HandleWord(button), w16::BN_CLICKED));
}

TEST_F(EndUnderModalTest, AnEndOrCloseAskedForUnderAnOpenDialogIsRefusedAndTheDocumentStays) {
  struct Case {
    const char* dialog;
    bool changed;                   // the model has unsaved changes
    std::function<void()> open;     // opens the dialog; returns when it closed
    std::function<void()> dismiss;  // closes it
    const char* question;           // the dialog's text, when it is a question
  };
  const auto press = [](int id) { return [id] { PressButton(id); }; };
  const auto escape = [] {
    w16::testing::KeyDown(w16::VK_ESCAPE);
    w16::testing::KeyUp(w16::VK_ESCAPE);
  };
  const Case cases[] = {
      {"snapshot options", false, [] { FrontModel()->fileMenu->exportMenu->DoCommand(kSnapshotBmp, 0); },
       press(w16::IDCANCEL), nullptr},
      {"save question of Close", true, [] { FrontModel()->fileMenu->DoCommand(kFileClose, 0); }, press(w16::IDCANCEL),
       "Save changes to \"HOUSE.CRV\"?"},
      {"revert question", true, [] { FrontModel()->fileMenu->DoCommand(kFileRevert, 0); }, press(w16::IDNO),
       "Discard changes to \"HOUSE.CRV\"?"},
      {"Save As chooser", false, [] { FrontModel()->fileMenu->DoCommand(kFileSaveAs, 0); }, escape, nullptr},
      {"Print Setup", false, [] { FrontModel()->HandleAppMessage(kCodePrintSetup, 0); }, escape, nullptr},
  };
  for (const Case& c : cases)
    for (const bool closeMessage : {false, true}) {
      SCOPED_TRACE(c.dialog);
      SCOPED_TRACE(closeMessage ? "the frame's WM_CLOSE" : "session end");
      w16::testing::Session session;
      w16::testing::SetInteractive(w16::testing::Dialog::SaveFile, true);
      w16::testing::SetInteractive(w16::testing::Dialog::PrintDlg, true);
      const std::string house = Model("HOUSE.CRV");
      Strings asked;
      bool dialogStayed = false;
      w16::testing::WhenIdle([&] {
        ModelFileDocument* document = FrontModel();
        ASSERT_NE(document, nullptr);
        if (c.changed) document->content->SetModified(1);
        if (closeMessage) {
          w16::testing::WhenIdle([document] { w16::PostMessage(document->frameWindow, w16::WM_CLOSE, 0, 0); });
        } else {
          w16::testing::QuitRequest();
        }
        w16::testing::WhenIdle([&, document] {
          // The dialog keeps the frame disabled while it is up.
          dialogStayed = w16::IsWindowEnabled(document->frameWindow) == w16::FALSE;
          EXPECT_EQ(OpenDocuments(), 1);
          EXPECT_EQ(FrontModel(), document);
          if (c.question != nullptr) {
            EXPECT_EQ(WaitingText(), c.question);
          }
          c.dismiss();
        });
        c.open();
        EXPECT_EQ(FrontModel(), document) << "the dialog's caller returned to its document";
        // The end asked for again: a changed model asks whether to save it.
        w16::testing::QuitRequest();
        if (c.changed) Answer(w16::IDNO, &asked);
      });
      EXPECT_EQ(w16::testing::RunProgram({house}), 0);
      EXPECT_TRUE(dialogStayed);
      EXPECT_EQ(asked, c.changed ? Strings{"Save changes to \"HOUSE.CRV\"?"} : Strings{});
    }
}

// A context menu open in a pane: its caller goes on with the menu and the pane
// when it returns, so the end is refused while it is up.
TEST_F(EndUnderModalTest, AnEndAskedForUnderAnOpenContextMenuIsRefused) {
  SetWalkWindowMaker(&MakePanedWalkWindow);
  w16::testing::Session session;
  w16::testing::SetInteractiveMenus(true);
  w16::testing::WhenIdle([] {
    ModelFileDocument* frame = FrontModel();
    ASSERT_NE(frame, nullptr);
    auto* content = dynamic_cast<EditorDocument*>(frame->content);
    ASSERT_NE(content, nullptr);
    content->OpenWindow(ScreenRect{30, 80, 330, 280}, 0, FixedOne, nullptr, kKindWalkView);
    auto* walk = dynamic_cast<PanedWalkWindow*>(FindViewByKind(*content, kKindWalkView));
    ASSERT_NE(walk, nullptr);
    w16::testing::QuitRequest();
    w16::testing::WhenIdle([frame] {
      EXPECT_EQ(FrontModel(), frame);
      w16::testing::KeyDown(w16::VK_ESCAPE);
      w16::testing::KeyUp(w16::VK_ESCAPE);
    });
    EXPECT_EQ(PopUpMenuAt(*frame->fileMenu, *walk->panes[0], ScreenPoint{5, 5}), 0);
    EXPECT_EQ(FrontModel(), frame);
    w16::testing::QuitRequest();
  });
  EXPECT_EQ(w16::testing::RunProgram(), 0);
  SetWalkWindowMaker(nullptr);
}

}  // namespace
}  // namespace qc
