// The program's start-up, its frames and menus and its shutdown, driven
// through WinMain with stand-ins for the model layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/application.h"
#include "framework/application_services.h"
#include "framework/dialog_item.h"
#include "framework/document.h"
#include "framework/item_list.h"
#include "framework/menu.h"
#include "framework/menu_bar.h"
#include "framework/message_loop.h"
#include "framework/pane.h"
#include "framework/typed_array.h"
#include "framework/window.h"
#include "framework/window_classes.h"
#include "program_doubles.h"
#include "w16/controls.h"
#include "w16/menus.h"
#include "w16/user.h"
#include "w16test/dialogs.h"
#include "w16test/input_script.h"
#include "w16test/menus.h"
#include "w16test/running.h"
#include "w16test/session.h"
#include "w16test/windows.h"

namespace qc {
namespace {

using testing::Doubles;
using Strings = std::vector<std::string>;

// The doubles' record is shared by the whole process, so it is cleared on both sides of a test.
// Tests that run the program several times also reset it before each run.
class ProgramStartTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::ResetDoubles(); }
  void TearDown() override { testing::ResetDoubles(); }
};

// Joins path and mode with a slash: "room.qmd" opened in mode 8 reads "room.qmd/8", and an
// untitled document in mode 6 reads "/6".
std::vector<std::string> OpenedNames() {
  std::vector<std::string> names;
  for (const testing::OpenCall& c : Doubles().opened) names.push_back(c.path + "/" + std::to_string(c.mode));
  return names;
}

std::string Caption(w16::HWND window) {
  char text[256] = {};
  w16::GetWindowText(window, text, sizeof text);
  return text;
}

// The titles of a bar, or the items of a pop-up, as shown.
Strings Items(w16::HMENU menu) {
  Strings items;
  for (int i = 0; i < w16::GetMenuItemCount(menu); ++i) {
    char text[128] = {};
    w16::GetMenuString(menu, static_cast<w16::UINT>(i), text, sizeof text, w16::MF_BYPOSITION);
    items.push_back(text);
  }
  return items;
}

// Compares titles as stored, ampersand included, so the caller passes "&Window". A null handle
// means that no title matched or that the match has no pop-up.
w16::HMENU PopUpTitled(w16::HMENU bar, const std::string& title) {
  Strings titles = Items(bar);
  for (std::size_t i = 0; i < titles.size(); ++i)
    if (titles[i] == title) return w16::GetSubMenu(bar, static_cast<int>(i));
  return w16::HMENU{};
}

std::string ActiveWindowTitle() {
  Window* active = ActiveDocumentWindow();
  if (!active) return "";
  char text[256] = {};
  WindowText(*active, text);
  return text;
}

// The text of the program's question that waits now.
std::string QuestionText() {
  // Takes the first top-level window of kWindoidClass for the question, so no other window of that
  // class may be open. The text is that of the first static text item in the window's first pane,
  // and an empty string means no question was found.
  Window* dialog = WindowFromHandle(w16::testing::FindTopLevel(kWindoidClass));
  Pane* pane = dialog ? WindowPaneAt(*dialog, 0) : nullptr;
  if (!pane || !pane->items) return "";
  for (std::int32_t i = 0; i < pane->items->ArrayCount(); ++i)
    if (auto* text = dynamic_cast<StaticTextItem*>(ItemListAt(*pane->items, i))) return text->text;
  return "";
}

// Presses a button of the waiting question as its control reports a click.
void PressQuestionButton(int id) {
  const w16::HWND button = w16::testing::FindChild(w16::testing::FindTopLevel(kWindoidClass), static_cast<w16::WORD>(id));
  ASSERT_FALSE(w16::IsNull(button)) << w16::testing::DescribeWindows();
  // Sent and not posted, so the question has handled the click by the time this returns.
  w16::SendMessage(w16::GetParent(button), w16::WM_COMMAND, static_cast<w16::WPARAM>(id),
                   w16::MAKELONG(w16::HandleWord(button), w16::BN_CLICKED));
}

// When the program next waits: the question's text is kept and the button pressed.
void AnswerQuestion(int id, Strings* asked) {
  // The callback runs later, inside RunProgram, so the list behind the pointer must live until the
  // program has ended.
  w16::testing::WhenIdle([id, asked] {
    asked->push_back(QuestionText());
    PressQuestionButton(id);
  });
}

// Every case is a whole run of the program in a session of its own. The input is queued first,
// because RunProgram returns only when the program has ended.
TEST_F(ProgramStartTest, TheCommandLineOpensItsWordsOrOneUntitledDocument) {
  struct Case {
    Strings arguments;
    Strings opened;
  };
  // An empty word is skipped, and a path ending in PROG.EXE is taken for the program itself and
  // not opened.
  const Case cases[] = {
      {{}, {"/6"}},
      {{"room.qmd", "hall.qmd"}, {"room.qmd/8", "hall.qmd/8"}},
      {{"my room.qmd"}, {"my room.qmd/8"}},
      {{"exe"}, {"exe/8"}},  // only longer words are the program
      {{"/opt/prog/PROG.EXE"}, {}},
      {{"", "room.qmd", ""}, {"room.qmd/8"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.empty() ? std::string("(none)") : c.arguments[0]);
    testing::ResetDoubles();
    w16::testing::Session session;
    w16::testing::QuitRequest();
    EXPECT_EQ(w16::testing::RunProgram(c.arguments), 0);
    Strings expected = c.opened;
    // A command line that opened nothing still leaves the user a window.
    if (expected.empty()) expected = {"/6"};
    EXPECT_EQ(OpenedNames(), expected);
  }
}

// The start-up must stop at the alert: the status is the failure one, and the file named on the
// command line is never opened.
TEST_F(ProgramStartTest, WithoutTheFontFileTheProgramSaysSoAndEndsWithStatusOne) {
  w16::testing::SessionOptions options;
  options.withoutFontFile = true;
  w16::testing::Session session(options);
  w16::testing::AnswerMessageBox(w16::IDOK);
  EXPECT_EQ(w16::testing::RunProgram({"room.qmd"}), kFailedStartStatus);
  const auto shown = w16::testing::ShownMessageBoxes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text,
            "Sorry, the font file, QCORVX.FON, was not found.\nIt should be in the same directory as the executable.");
  EXPECT_TRUE(Doubles().opened.empty()) << "nothing opens after the alert";
}

TEST_F(ProgramStartTest, AClassThatCannotBeRegisteredIsReportedAndEndsTheRun) {
  w16::testing::Session session;
  w16::WNDCLASS taken{};
  taken.lpfnWndProc = &w16::DefWindowProc;
  // Taking the name of the document class first makes the program's own registration of it fail.
  taken.lpszClassName = kDocumentClass;
  ASSERT_NE(w16::RegisterClass(&taken), 0);
  w16::testing::AnswerMessageBox(w16::IDOK);
  EXPECT_EQ(w16::testing::RunProgram(), kFailedStartStatus);
  EXPECT_EQ(w16::testing::ShownMessageBoxes().size(), 1u);
  EXPECT_TRUE(Doubles().opened.empty());
  // Registration stops at the first failure: the window classes stay free.
  w16::WNDCLASS later{};
  later.lpfnWndProc = &w16::DefWindowProc;
  later.lpszClassName = kWindowClass;
  EXPECT_NE(w16::RegisterClass(&later), 0);
}

TEST_F(ProgramStartTest, FramesAreTitledAndPlacedByTheScreenAndCascade) {
  struct Case {
    int width, height;
    w16::RECT first;
  };
  // The smallest screen leaves a margin of 3 and the middle one a margin of 20. On the widest the
  // frame is 800 by 600 and centred across: (1024 - 800) / 2 = 112, 112 + 800 = 912 and 20 + 600 =
  // 620.
  const Case cases[] = {
      {640, 480, {3, 3, 637, 477}},
      {800, 600, {20, 20, 780, 580}},
      {1024, 768, {112, 20, 912, 620}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    testing::ResetDoubles();
    w16::testing::SessionOptions options;
    options.width = c.width;
    options.height = c.height;
    w16::testing::Session session(options);
    std::vector<ScreenRect> frames;
    Strings titles;
    // Four untitled documents: one at start, three more through the doubles.
    w16::testing::WhenIdle([] {
      // A null file with kOpenUntitled is how the program asks for a new document, so this takes
      // the same path as the start-up.
      for (int i = 0; i < 3; ++i) OpenDocumentFile(nullptr, kOpenUntitled);
    });
    // The callbacks run in the order they were queued, so all four documents exist here. The
    // values are copied now because the frames are gone once RunProgram returns.
    w16::testing::WhenIdle([&] {
      for (std::int32_t i = 0; i < ArrayCountOf(GlobalDocumentList()); ++i) {
        Document* d = PointerAt<Document>(GlobalDocumentList(), i);
        titles.push_back(d->title);
        w16::RECT r{};
        w16::GetWindowRect(d->frameWindow, &r);
        frames.push_back({static_cast<std::int16_t>(r.left), static_cast<std::int16_t>(r.top),
                          static_cast<std::int16_t>(r.right), static_cast<std::int16_t>(r.bottom)});
      }
    });
    w16::testing::QuitRequest();
    EXPECT_EQ(w16::testing::RunProgram(), 0);
    EXPECT_EQ(titles, (Strings{"Untitled", "Untitled 2", "Untitled 3", "Untitled 4"}));
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0], (ScreenRect{static_cast<std::int16_t>(c.first.left), static_cast<std::int16_t>(c.first.top),
                                     static_cast<std::int16_t>(c.first.right),
                                     static_cast<std::int16_t>(c.first.bottom)}));
    const int caption = w16::GetSystemMetrics(w16::SM_CYCAPTION);
    // Each further document starts one caption lower, and from index 1 to index 3 that makes two
    // steps.
    EXPECT_EQ(frames[3].top, frames[1].top + 2 * caption) << "the fourth two captions below the second";
    // The bottom edge does not move with the cascade, so a later frame is shorter and not shifted
    // as a whole.
    EXPECT_EQ(frames[3].bottom, frames[0].bottom);
  }
}

// The whole session is scripted before RunProgram and played back in this order: look at the menu,
// switch window, switch document, then close twice. The callbacks only store what they see, and
// the checks follow after the program has ended.
TEST_F(ProgramStartTest, AScriptedSessionWithTwoDocumentsAndTheirWindowMenu) {
  w16::testing::Session session;
  Doubles().windowsOf["second.qmd"] = 2;
  // Only the second document has unsaved changes, so it is the only one that can raise the
  // question.
  Doubles().unsaved = {"second.qmd"};
  const std::string question = "Save changes to \"second.qmd\"?";

  Strings bar, windowMenu, afterCancel, asked;
  std::string afterCtrl1, afterDocumentChoice;
  w16::testing::WhenIdle([&] {
    const w16::HMENU menuBar = w16::GetMenu(CurrentFrameWindow());
    bar = Items(menuBar);
    windowMenu = Items(PopUpTitled(menuBar, "&Window"));
  });
  w16::testing::Chord("Ctrl+1");
  w16::testing::WhenIdle([&] { afterCtrl1 = ActiveWindowTitle(); });
  // The path is written without the ampersand and leads to an entry of the documents' part of the
  // menu, below the separator.
  w16::testing::ChooseFromMenuBar("Window/1 first.qmd");
  w16::testing::WhenIdle([&] { afterDocumentChoice = Caption(w16::GetActiveWindow()); });
  // The frame of first.qmd is active here, yet the question is about second.qmd: this close
  // reaches both documents.
  w16::testing::Chord("Alt+F4");
  AnswerQuestion(w16::IDCANCEL, &asked);
  w16::testing::WhenIdle([&] {
    for (std::int32_t i = 0; i < ArrayCountOf(GlobalDocumentList()); ++i)
      afterCancel.push_back(PointerAt<Document>(GlobalDocumentList(), i)->title);
  });
  w16::testing::Chord("Alt+F4");
  // Cancel left the changes unsaved, so the second attempt asks the same question again. No lets
  // the program end.
  AnswerQuestion(w16::IDNO, &asked);

  EXPECT_EQ(w16::testing::RunProgram({"first.qmd", "second.qmd"}), 0);
  EXPECT_EQ(OpenedNames(), (Strings{"first.qmd/8", "second.qmd/8"}));
  EXPECT_EQ(bar, (Strings{"&Window"}));
  // The current document's windows come first, with their shortcuts, then a separator, which reads
  // as an empty string, then the numbered documents.
  EXPECT_EQ(windowMenu, (Strings{"second.qmd 1\tCtrl+1", "second.qmd 2\tCtrl+2", "", "&1 first.qmd", "&2 second.qmd"}));
  EXPECT_EQ(afterCtrl1, "second.qmd 1");
  EXPECT_EQ(afterDocumentChoice, "first.qmd");
  EXPECT_EQ(afterCancel, (Strings{"first.qmd", "second.qmd"})) << "Cancel keeps every document open";
  EXPECT_EQ(asked, (Strings{question, question}));
}

TEST_F(ProgramStartTest, DroppedFilesOpenInDropOrderWithTheirWholePaths) {
  w16::testing::Session session;
  // With the folder the path has 5 + 300 + 4 = 309 bytes, so a fixed buffer of 256 bytes on the
  // way would cut it.
  const std::string longName = std::string(300, 'n') + ".qmd";
  w16::testing::DropFiles({"/tmp/b.qmd", "/tmp/" + longName}, 300, 200);
  w16::testing::QuitRequest();
  EXPECT_EQ(w16::testing::RunProgram(), 0);
  // The first entry is the untitled document of the start-up. The doubles record only the part
  // after the last slash, so the folder does not appear.
  EXPECT_EQ(OpenedNames(), (Strings{"/6", "b.qmd/8", longName + "/8"}));
}

TEST_F(ProgramStartTest, ASessionEndDuringAQuestionReachesTheMainLoop) {
  w16::testing::Session session;
  Doubles().unsaved = {"Untitled"};
  Strings asked;
  // The untitled document counts as unsaved, so this request raises the question that the next
  // callback finds waiting.
  w16::testing::QuitRequest();
  // The desktop ends the session while the question waits: the quit ends
  // the question as Cancel, and still ends the program.
  w16::testing::WhenIdle([&] {
    asked.push_back(QuestionText());
    w16::PostQuitMessage(0);
  });
  // No further input is queued: the run can end only if the quit that closed the question also
  // reaches the main loop.
  EXPECT_EQ(w16::testing::RunProgram(), 0);
  EXPECT_EQ(asked, Strings{"Save changes to \"Untitled\"?"});
}

TEST_F(ProgramStartTest, AnEndedProgramKeepsNoDocumentItFreed) {
  w16::testing::Session session;
  Doubles().unsaved = {"Untitled"};
  w16::testing::QuitRequest();
  // Ended during the save question, the program frees its documents without
  // closing them one by one.
  w16::testing::WhenIdle([] { w16::PostQuitMessage(0); });
  EXPECT_EQ(w16::testing::RunProgram(), 0);
  // Both globals are read after the documents have been deleted, so anything but null would be a
  // dangling pointer.
  EXPECT_EQ(CurrentDocument(), nullptr);
  EXPECT_EQ(ApplicationDocument(), nullptr);
}

// The menu appears only when there is something to choose from. One document with one window gets
// none, while nine windows of one document are enough.
TEST_F(ProgramStartTest, TheWindowMenuListsWindowsWithShortcutsAndOnlyWhenThereIsAChoice) {
  struct Case {
    int windows;
    bool listed;
  };
  for (const Case& c : {Case{1, false}, Case{9, true}}) {
    SCOPED_TRACE(c.windows);
    testing::ResetDoubles();
    w16::testing::Session session;
    Doubles().windowsOf["many.qmd"] = c.windows;
    Strings bar, items;
    std::vector<bool> checked;
    w16::testing::WhenIdle([&] {
      const w16::HMENU menuBar = w16::GetMenu(CurrentFrameWindow());
      bar = Items(menuBar);
      const w16::HMENU list = PopUpTitled(menuBar, "&Window");
      items = Items(list);
      // Goes by position, so each entry of checked belongs to the item with the same index.
      for (int i = 0; i < w16::GetMenuItemCount(list); ++i)
        checked.push_back((w16::GetMenuState(list, static_cast<w16::UINT>(i), w16::MF_BYPOSITION) &
                           w16::MF_CHECKED) != 0);
    });
    w16::testing::QuitRequest();
    EXPECT_EQ(w16::testing::RunProgram({"many.qmd"}), 0);
    if (!c.listed) {
      EXPECT_EQ(bar, Strings{}) << "one document with one window: no Window menu";
      continue;
    }
    Strings expected;
    // Shortcuts stop at eight: the eighth entry reads "many.qmd 8\tCtrl+8" and the ninth just
    // "many.qmd 9".
    for (int n = 1; n <= 9; ++n)
      expected.push_back(testing::WindowTitle("many.qmd", n) + (n <= 8 ? "\tCtrl+" + std::to_string(n) : ""));
    EXPECT_EQ(items, expected);
    // The last window made is the active one.
    ASSERT_EQ(checked.size(), 9u);
    // Index 8 is the ninth window, since positions count from 0 and window titles from 1.
    EXPECT_TRUE(checked[8]);
    EXPECT_FALSE(checked[0]);
  }
}

// Calls AskSaveChanges directly for each button, and once with the question's loop ended from
// outside, which must count as Cancel.
TEST_F(ProgramStartTest, TheSaveQuestionAnswersYesNoOrCancelAndCancelWhenEndedOtherwise) {
  struct Case {
    int button;  // 0: the question's loop is ended by the command that ends loops
    std::int16_t answer;
  };
  const Case cases[] = {{w16::IDYES, kAnswerYes}, {w16::IDNO, kAnswerNo}, {w16::IDCANCEL, kAnswerCancel},
                        {0, kAnswerCancel}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    testing::ResetDoubles();
    w16::testing::Session session;
    Doubles().unsaved = {"Untitled"};
    std::int16_t answer = 0;
    std::string asked;
    // This call does not return until the question is answered. The question runs a message loop
    // of its own, and it is in that loop that the next callback finds and answers it.
    w16::testing::WhenIdle([&] { answer = AskSaveChanges(*PointerAt<Document>(GlobalDocumentList(), 0)); });
    w16::testing::WhenIdle([&] {
      asked = QuestionText();
      // The quit code kCodeEndLoop ends just the question's loop. The program runs on and ends
      // through the quit request queued below.
      if (c.button) PressQuestionButton(c.button);
      else w16::PostQuitMessage(kCodeEndLoop);
    });
    // Asking does not change the record of unsaved titles, so it is emptied here. Otherwise the
    // quit request would raise a second question that nothing answers.
    w16::testing::WhenIdle([] { Doubles().unsaved.clear(); });
    w16::testing::QuitRequest();
    EXPECT_EQ(w16::testing::RunProgram(), 0);
    EXPECT_EQ(asked, "Save changes to \"Untitled\"?");
    EXPECT_EQ(answer, c.answer);
  }
}

}  // namespace
}  // namespace qc
