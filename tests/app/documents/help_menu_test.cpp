// The Help menu and F1 with the program's help file beside it: the contents,
// the search, How to Use Help and the index open the help window where they
// should; without the file, or with a damaged one, a message names it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/message_loop.h"
#include "w16/user.h"
#include "w16test/dialogs.h"
#include "w16test/help.h"
#include "w16test/input_script.h"
#include "w16test/menus.h"
#include "w16test/running.h"
#include "w16test/session.h"

namespace qc {
namespace {

using w16::testing::HelpPage;
using w16::testing::ShownHelp;
using w16::testing::ShownHelpWindow;

// Compares whole rows, case included, so a row that merely contains the text doesn't count and an
// empty list gives false.
bool Lists(const std::vector<std::string>& rows, const std::string& row) {
  return std::find(rows.begin(), rows.end(), row) != rows.end();
}

// The program's font file beside the test executable, for sessions whose
// executable seems to lie in a folder of their own.
std::filesystem::path FontBesideTheTests() {
  // On Linux this link leads to the running executable, so the path holds whatever the working
  // directory is; read_symlink throws if the link can't be read.
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "QCORVX.FON";
}

TEST(HelpMenuTest, ContentsListsTheTopicsOfTheProgramsHelpFile) {
  w16::testing::Session session;
  w16::testing::ChooseFromMenuBar("Help/Contents");
  w16::testing::WhenIdle([] {
    const ShownHelp shown = ShownHelpWindow();
    // A failed ASSERT leaves only this lambda: the steps below it are skipped, while the test
    // function itself goes on.
    ASSERT_FALSE(w16::IsNull(shown.window));
    EXPECT_EQ(shown.file, HelpFilePath());
    EXPECT_EQ(shown.page, HelpPage::Contents);
    for (const char* topic :
         {"The View windows", "Drawing and moving objects", "Walking through a model", "The Walk menu", "Opening and saving models", "Snapshots",
          "Printing"}) {
      // Looks each topic up on its own, so the order of the rows and any further topics don't
      // matter.
      EXPECT_TRUE(Lists(shown.rows, topic)) << topic;
    }
    // Alt+F4 there closes the help, not the program.
    w16::testing::Chord("Alt+F4");
    // Nested, so that the look at the windows comes after Alt+F4 has been handled.
    w16::testing::WhenIdle([] {
      EXPECT_TRUE(w16::IsNull(ShownHelpWindow().window));
      EXPECT_FALSE(w16::IsNull(CurrentFrameWindow()));
    });
  });
  w16::testing::QuitRequest();
  EXPECT_EQ(w16::testing::RunProgram(), 0);
}

TEST(HelpMenuTest, SearchOpensWithAnEmptyKeyAndFindsATopicByItsKeyword) {
  w16::testing::Session session;
  w16::testing::ChooseFromMenuBar("Help/Search for Help On...");
  w16::testing::WhenIdle([] {
    const ShownHelp shown = ShownHelpWindow();
    EXPECT_EQ(shown.page, HelpPage::Search);
    EXPECT_EQ(shown.keyword, "");
    // A search row joins keyword and topic title with a colon, and the whole row has to match.
    EXPECT_TRUE(Lists(shown.rows, "print: Printing"));
    // Part of a word is enough here: "snap" and Enter must lead to the topic headed "Snapshots".
    w16::testing::Type("snap");
    w16::testing::KeyDown(w16::VK_RETURN);
    w16::testing::WhenIdle([] {
      const ShownHelp topic = ShownHelpWindow();
      EXPECT_EQ(topic.page, HelpPage::Topic);
      EXPECT_EQ(topic.heading, "Snapshots");
      // Guards rows[0] below, since indexing an empty vector is undefined.
      ASSERT_FALSE(topic.rows.empty());
      // rfind with position 0 can match only at the start, so this is a prefix test: 0 if the row
      // begins with the text, npos otherwise. What follows the prefix is left open.
      EXPECT_EQ(topic.rows[0].rfind("File > Snapshot > BMP...", 0), 0u) << topic.rows[0];
    });
  });
  w16::testing::QuitRequest();
  EXPECT_EQ(w16::testing::RunProgram(), 0);
}

TEST(HelpMenuTest, HowToUseHelpExplainsTheWindowAndF1OpensTheIndex) {
  w16::testing::Session session;
  w16::testing::ChooseFromMenuBar("Help/How to Use Help");
  w16::testing::WhenIdle([] {
    EXPECT_EQ(ShownHelpWindow().page, HelpPage::Topic);
    EXPECT_EQ(ShownHelpWindow().heading, "How to Use Help");
    // Back to the frame, where F1 opens the program's file at its index.
    w16::SetActiveWindow(CurrentFrameWindow());
    // Keys go to the active window, so the chord has to come after the switch to the frame.
    w16::testing::Chord("F1");
    w16::testing::WhenIdle([] {
      const ShownHelp shown = ShownHelpWindow();
      EXPECT_EQ(shown.file, HelpFilePath());
      EXPECT_EQ(shown.page, HelpPage::Contents);
      EXPECT_EQ(w16::GetActiveWindow(), shown.window);
    });
  });
  w16::testing::QuitRequest();
  EXPECT_EQ(w16::testing::RunProgram(), 0);
  // No step of this test closes the help window, so it can only have gone with the program's end.
  EXPECT_TRUE(w16::IsNull(ShownHelpWindow().window)) << "the frame's end closes the help";
}

TEST(HelpMenuTest, WithoutTheHelpFileAMessageNamesIt) {
  w16::testing::SessionOptions options;
  options.fontFile = FontBesideTheTests();
  w16::testing::Session session(options);
  // The message quotes the full path, so the expected text is built from this session's own
  // directory.
  const std::string missing = (session.WindowsDirectory() / "program" / "QCORV.HLP").string();
  // The answer is set up before the menu command that brings up the message.
  w16::testing::AnswerMessageBox(w16::IDOK,
                                 "Cannot open the help file \"" + missing + "\": No such file or directory.");
  w16::testing::ChooseFromMenuBar("Help/Contents");
  w16::testing::WhenIdle([] { EXPECT_TRUE(w16::IsNull(ShownHelpWindow().window)); });
  w16::testing::QuitRequest();
  EXPECT_EQ(w16::testing::RunProgram(), 0);
  // Exactly one: a silent failure would give 0, a repeated message 2.
  EXPECT_EQ(w16::testing::ShownMessageBoxes().size(), 1u);
}

TEST(HelpMenuTest, ADamagedHelpFileIsRefusedWithTheReason) {
  w16::testing::SessionOptions options;
  options.fontFile = FontBesideTheTests();
  w16::testing::Session session(options);
  const std::filesystem::path damaged = session.WindowsDirectory() / "program" / "QCORV.HLP";
  std::ofstream(damaged, std::ios::binary) << "W16HELP 1\nNo topic yet.\n";
  w16::testing::AnswerMessageBox(w16::IDOK, "Cannot open the help file \"" + damaged.string() +
                                                "\": line 2 has text before the first topic.");
  w16::testing::ChooseFromMenuBar("Help/Search for Help On...");
  w16::testing::WhenIdle([] { EXPECT_TRUE(w16::IsNull(ShownHelpWindow().window)); });
  w16::testing::QuitRequest();
  EXPECT_EQ(w16::testing::RunProgram(), 0);
  EXPECT_EQ(w16::testing::ShownMessageBoxes().size(), 1u);
}

}  // namespace
}  // namespace qc
