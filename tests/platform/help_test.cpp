// The help engine: its file reader (what it keeps, what it refuses and why)
// and WinHelp's window (contents, search, How to Use Help, the topics' text,
// closing, and the files it cannot open).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "user/help/help_file.h"
#include "user/user_state.h"
#include "w16/gdi.h"
#include "w16/user.h"
#include "w16test/dialogs.h"
#include "w16test/help.h"
#include "w16test/image.h"
#include "w16test/input_script.h"
#include "w16test/running.h"
#include "w16test/session.h"
#include "w16test/windows.h"

namespace w16::testing {
namespace {

using detail::HelpFile;
using detail::ParseHelpFile;

// Covers the rules of the format: a '#' line is a note, '.topic' and '.keys' are directives, lines
// up to an empty one form one paragraph, '- ' starts a bullet, and a doubled dot begins a text
// line that itself starts with a dot.
constexpr char kTwoTopics[] =
    "W16HELP 1\n"
    "# a note\n"
    ".topic The walk\n"
    ".keys walk; Walking ;pace\n"
    "Hold the left button\n"
    "in the view.\n"
    "\n"
    "- Shift tilts.\n"
    "- Ctrl\n"
    "  slides.\n"
    "..dots lead this line.\n"
    ".topic Files\n"
    ".keys files; walk\n"
    ".keys save\n"
    "Open and Save.\n";

TEST(HelpFileTest, KeepsTopicsKeywordsAndParagraphs) {
  std::string reason;
  std::optional<HelpFile> file = ParseHelpFile(kTwoTopics, &reason);
  ASSERT_TRUE(file) << reason;
  ASSERT_EQ(file->topics.size(), 2u);
  const detail::HelpTopic& walk = file->topics[0];
  EXPECT_EQ(walk.title, "The walk");
  // Keywords are split at semicolons and trimmed, and keep their case.
  EXPECT_EQ(walk.keywords, (std::vector<std::string>{"walk", "Walking", "pace"}));
  ASSERT_EQ(walk.paragraphs.size(), 3u);
  EXPECT_EQ(walk.paragraphs[0].text, "Hold the left button in the view.");
  EXPECT_FALSE(walk.paragraphs[0].bullet);
  EXPECT_EQ(walk.paragraphs[1].text, "Shift tilts.");
  EXPECT_TRUE(walk.paragraphs[1].bullet);
  // "Ctrl", the indented "slides." and the "..dots" line are joined with single spaces; the indent
  // and one of the two dots are dropped. The next .topic ends the paragraph without an empty line.
  EXPECT_EQ(walk.paragraphs[2].text, "Ctrl slides. .dots lead this line.") << "a bullet runs on to the next empty line";
  EXPECT_EQ(file->topics[1].keywords, (std::vector<std::string>{"files", "walk", "save"}));

  std::optional<HelpFile> crlf = ParseHelpFile("W16HELP 1\r\n.topic One\r\nText\r\n", &reason);
  ASSERT_TRUE(crlf) << reason;
  EXPECT_EQ(crlf->topics[0].paragraphs[0].text, "Text");
}

TEST(HelpFileTest, RefusesWhatIsOutOfTheFormatWithTheLineAndTheReason) {
  const std::string head = "W16HELP 1\n.topic T\n";
  std::string manyKeys = head + ".keys k";
  // One keyword plus 32 makes 33, one over the limit.
  for (int i = 0; i < 32; ++i) manyKeys += "; k";
  std::string manyTopics = "W16HELP 1\n";
  for (int i = 0; i <= 256; ++i) manyTopics += ".topic T\n";
  std::string longBody = head;
  for (int i = 0; i < 17; ++i) longBody += std::string(999, 'x') + "\n";
  struct Case {
    std::string bytes;
    std::string reason;
  } cases[] = {
      {"", "it is not a help file"},
      {"W16HELP 2\n.topic T\n", "line 1 is not \"W16HELP 1\""},
      {"W16HELP 1\n", "it holds no topics"},
      {"W16HELP 1\ntext\n", "line 2 has text before the first topic"},
      {"W16HELP 1\n.keys k\n", "line 2 has keywords before the first topic"},
      {head + ".picture x\n", "line 3 is not a directive"},
      {"W16HELP 1\n.topic   \n", "line 2 starts a topic without a title"},
      {"W16HELP 1\n.topic " + std::string(81, 't') + "\n", "line 2 has a title longer than 80 bytes"},
      {head + ".keys " + std::string(65, 'k') + "\n", "line 3 has a keyword longer than 64 bytes"},
      {head + ".keys a;;b\n", "line 3 has an empty keyword"},
      {manyKeys, "line 3 gives a topic more than 32 keywords"},
      {head + "tab\there\n", "line 3 holds a control character"},
      {head + std::string(1, '\0') + "\n", "line 3 holds a control character"},
      {head + std::string(1001, 'x') + "\n", "line 3 is longer than 1000 bytes"},
      {longBody, "line 19 makes its topic longer than 16 KB"},
      {manyTopics, "line 258 starts a topic after the 256th"},
      {head + std::string(detail::kMaxHelpFileBytes, 'x'), "it is larger than 256 KB"},
  };
  // The last case also has a line far longer than 1000 bytes, so it passes only if the size is
  // checked before the lines.
  for (const Case& c : cases) {
    std::string reason;
    EXPECT_FALSE(ParseHelpFile(c.bytes, &reason)) << c.reason;
    // Only the start of the reason is compared, so a case may leave out the words that follow.
    EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << "got: " << reason;
  }
}

TEST(HelpFileTest, ReadingGivesTheSystemsReason) {
  std::string reason;
  EXPECT_FALSE(detail::ReadHelpFile("/nowhere/QCORV.HLP", &reason));
  EXPECT_EQ(reason, "No such file or directory");
  // On Linux a directory can be opened for reading and the error comes with the first read, so a
  // check of the open alone would miss this.
  EXPECT_FALSE(detail::ReadHelpFile(std::filesystem::temp_directory_path().string(), &reason));
  EXPECT_EQ(reason, "Is a directory");
}

LRESULT Plain(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

// The handle of a destroyed window looks up as null.
bool Alive(HWND h) { return detail::LiveWindow(h) != nullptr; }

// Each test gets its own session, an owner window for WinHelp and a help file in the session's
// Windows directory. A test that needs another file for Help writes it and replaces path_.
class WinHelpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASS wc{};
    wc.lpfnWndProc = &Plain;
    wc.lpszClassName = "Owner";
    RegisterClass(&wc);
    owner_ = CreateWindow("Owner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, HWND{}, HMENU{},
                          HINSTANCE{}, nullptr);
    path_ = Write("QCORV.HLP", kTwoTopics);
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    std::filesystem::path p = session_.WindowsDirectory() / name;
    // Binary mode keeps the line ends as given. The stream is a temporary, so the file is closed
    // and complete when the statement ends.
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  BOOL Help(UINT command, const char* keyword = nullptr) {
    // WinHelp takes its data as an integer, so the keyword goes through as a pointer value; no
    // keyword becomes 0.
    return WinHelp(owner_, path_.c_str(), command, reinterpret_cast<std::uintptr_t>(keyword));
  }
  // A client point of the window's area (the list or the text), `row` rows down.
  static POINT AreaRow(const ShownHelp& shown, int row) {
    constexpr int kAreaTopOnContents = 62;  // below the buttons and the heading
    constexpr int kRowHeight = 13;
    // Gives the middle of the row. On the search page the list starts 26 lower, so row 1 there is
    // at 62 + 1 + 13 + 6 + 26 = 108.
    return {40, kAreaTopOnContents + 1 + row * kRowHeight + kRowHeight / 2 + (shown.page == HelpPage::Search ? 26 : 0)};
  }

  Session session_;
  HWND owner_{};
  std::string path_;
};

TEST_F(WinHelpTest, ContentsAndTheIndexListTheTopicsInAWindowOfTheOwners) {
  EXPECT_TRUE(Help(HELP_CONTENTS));
  ShownHelp shown = ShownHelpWindow();
  ASSERT_FALSE(IsNull(shown.window));
  EXPECT_EQ(shown.file, path_);
  EXPECT_EQ(shown.page, HelpPage::Contents);
  EXPECT_EQ(shown.heading, "Contents");
  EXPECT_EQ(shown.rows, (std::vector<std::string>{"The walk", "Files"}));
  EXPECT_EQ(shown.selection, 0);
  EXPECT_TRUE(IsWindowVisible(shown.window));
  EXPECT_EQ(GetActiveWindow(), shown.window);
  EXPECT_EQ(detail::LiveWindow(shown.window)->owner, owner_);
  char caption[64] = {};
  GetWindowText(shown.window, caption, sizeof caption);
  EXPECT_STREQ(caption, "Help - QCORV.HLP");

  // The index is the contents; asking again keeps the one window.
  KeyDown(VK_DOWN);
  Pump();
  EXPECT_EQ(ShownHelpWindow().selection, 1);
  EXPECT_TRUE(Help(HELP_INDEX));
  EXPECT_EQ(ShownHelpWindow().window, shown.window);
  // The selection was 1, so this shows that asking again starts from the first row.
  EXPECT_EQ(ShownHelpWindow().selection, 0);
  KeyDown(VK_DOWN);
  // The keys are handled in order: Down selects row 1, "Files", and Return opens it.
  KeyDown(VK_RETURN);
  Pump();
  shown = ShownHelpWindow();
  EXPECT_EQ(shown.page, HelpPage::Topic);
  EXPECT_EQ(shown.heading, "Files");
  EXPECT_EQ(shown.rows, (std::vector<std::string>{"Open and Save."}));
  EXPECT_EQ(shown.selection, -1);
}

TEST_F(WinHelpTest, SearchListsTheKeywordsThatStartWithTheTypedLetters) {
  EXPECT_TRUE(Help(HELP_PARTIALKEY, "WA"));
  ShownHelp shown = ShownHelpWindow();
  EXPECT_EQ(shown.page, HelpPage::Search);
  EXPECT_EQ(shown.keyword, "WA");
  // Matching ignores case and the list is sorted by keyword; a keyword that two topics share gets
  // a row for each.
  EXPECT_EQ(shown.rows, (std::vector<std::string>{"walk: The walk", "walk: Files", "Walking: The walk"}));
  EXPECT_EQ(shown.selection, 0);

  // Two backspaces erase the "WA" that the call filled in, so that typing starts from an empty
  // key.
  KeyDown(VK_BACK);
  KeyDown(VK_BACK);
  Type("s");
  Pump();
  shown = ShownHelpWindow();
  EXPECT_EQ(shown.keyword, "s");
  EXPECT_EQ(shown.rows, (std::vector<std::string>{"save: Files"}));
  Type("x");
  Pump();
  EXPECT_TRUE(ShownHelpWindow().rows.empty());
  EXPECT_EQ(ShownHelpWindow().selection, -1);
  KeyDown(VK_RETURN);  // nothing to open
  KeyDown(VK_BACK);
  Pump();
  EXPECT_EQ(ShownHelpWindow().rows.size(), 1u);

  // Search for Help On... comes with an empty key: every keyword.
  EXPECT_TRUE(Help(HELP_PARTIALKEY, ""));
  // Three keywords of the first topic and three of the second make six; "walk" counts twice.
  EXPECT_EQ(ShownHelpWindow().rows.size(), 6u);
  EXPECT_TRUE(Help(HELP_PARTIALKEY));
  shown = ShownHelpWindow();
  EXPECT_EQ(shown.rows.size(), 6u);
  // Sorted, the rows are files, pace, save, walk, walk, Walking, so row 1 is "pace".
  MoveTo(shown.window, AreaRow(shown, 1).x, AreaRow(shown, 1).y);
  DoubleClick();
  Pump();
  EXPECT_EQ(ShownHelpWindow().heading, "The walk") << "the second row is 'pace: The walk'";
}

TEST_F(WinHelpTest, HowToUseHelpExplainsTheWindowWithoutAFile) {
  EXPECT_TRUE(WinHelp(owner_, "", HELP_HELPONHELP, 0));
  ShownHelp shown = ShownHelpWindow();
  EXPECT_EQ(shown.file, "");
  EXPECT_EQ(shown.page, HelpPage::Topic);
  EXPECT_EQ(shown.heading, "How to Use Help");
  ASSERT_FALSE(shown.rows.empty());
  std::string text;
  // A phrase may be split where the text wraps from one row to the next; joining the rows with a
  // space makes it whole again.
  for (const std::string& row : shown.rows) text += row + ' ';
  for (const char* part : {"Contents lists", "Search lists", "Back shows"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part;
  }
  char caption[64] = {};
  GetWindowText(shown.window, caption, sizeof caption);
  EXPECT_STREQ(caption, "How to Use Help");

  // The program's file takes the window's place; Back leads only through it.
  EXPECT_TRUE(Help(HELP_CONTENTS));
  EXPECT_EQ(ShownHelpWindow().window, shown.window);
  EXPECT_EQ(ShownHelpWindow().file, path_);
  // Backspace acts as Back here. It must not return to the How to Use Help topic, which was shown
  // before this file was opened.
  KeyDown(VK_BACK);
  Pump();
  EXPECT_EQ(ShownHelpWindow().page, HelpPage::Contents);
}

TEST_F(WinHelpTest, TheButtonsGoToTheContentsTheSearchAndBack) {
  ASSERT_TRUE(Help(HELP_CONTENTS));
  HWND window = ShownHelpWindow().window;
  auto click = [&](int button) {
    constexpr int kFirstButtonCentre = 44, kButtonStep = 80, kButtonRow = 20;
    // The button centres are at x = 44, 124 and 204, for Contents, Search and Back.
    MoveTo(window, kFirstButtonCentre + button * kButtonStep, kButtonRow);
    Click();
    Pump();
  };
  click(2);  // Back, with nothing before
  EXPECT_EQ(ShownHelpWindow().page, HelpPage::Contents);
  click(1);
  EXPECT_EQ(ShownHelpWindow().page, HelpPage::Search);
  click(0);
  EXPECT_EQ(ShownHelpWindow().page, HelpPage::Contents);
  // The visits so far were Contents, Search, Contents, so two steps back pass through Search to
  // the first Contents.
  click(2);
  EXPECT_EQ(ShownHelpWindow().page, HelpPage::Search);
  click(2);
  EXPECT_EQ(ShownHelpWindow().page, HelpPage::Contents);
}

TEST_F(WinHelpTest, ALongTopicScrollsByLinesAndPages) {
  std::string bytes = "W16HELP 1\n.topic Long\n";
  for (int i = 0; i < 60; ++i) bytes += "Paragraph " + std::to_string(i) + ".\n\n";
  path_ = Write("LONG.HLP", bytes);
  ASSERT_TRUE(Help(HELP_CONTENTS));
  KeyDown(VK_RETURN);
  Pump();
  ShownHelp shown = ShownHelpWindow();
  // Sixty paragraphs and the 59 empty rows between them make 119; the empty line at the end adds
  // none.
  ASSERT_EQ(shown.rows.size(), 119u) << "an empty line between paragraphs";
  // More than one row but not all of them must fit, or the scrolling below would have nothing to
  // show.
  ASSERT_GT(shown.visibleRows, 1);
  ASSERT_LT(shown.visibleRows, 119);
  KeyDown(VK_NEXT);
  KeyDown(VK_DOWN);
  Pump();
  // Page Down moves by the full number of visible rows, and Down by one more.
  EXPECT_EQ(ShownHelpWindow().top, shown.visibleRows + 1);
  KeyDown(VK_END);
  KeyDown(VK_DOWN);
  Pump();
  // End puts the last row at the bottom, and the Down after it cannot go further.
  EXPECT_EQ(ShownHelpWindow().top, 119 - shown.visibleRows);
  EXPECT_EQ(ShownHelpWindow().rows.back(), "Paragraph 59.");
  KeyDown(VK_HOME);
  Pump();
  // The bar's lower arrow box, at the area's bottom right.
  RECT client;
  GetClientRect(shown.window, &client);
  MoveTo(shown.window, client.right - 8 - 1 - GetSystemMetrics(SM_CXVSCROLL) / 2, client.bottom - 8 - 4);
  Click();
  Pump();
  EXPECT_EQ(ShownHelpWindow().top, 1);
}

TEST_F(WinHelpTest, QuitClosesTheWindowOfTheWindowThatAsks) {
  ASSERT_TRUE(Help(HELP_CONTENTS));
  HWND window = ShownHelpWindow().window;
  HWND other = CreateWindow("Owner", "Other", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, HWND{}, HMENU{}, HINSTANCE{}, nullptr);
  // The call succeeds without closing anything, since this window opened no help.
  EXPECT_TRUE(WinHelp(other, path_.c_str(), HELP_QUIT, 0));
  EXPECT_TRUE(Alive(window)) << "help another window opened stays";
  EXPECT_TRUE(Help(HELP_QUIT));
  EXPECT_FALSE(Alive(window));
  EXPECT_TRUE(IsNull(ShownHelpWindow().window));
  EXPECT_TRUE(Help(HELP_QUIT)) << "with nothing open";

  ASSERT_TRUE(Help(HELP_CONTENTS));
  window = ShownHelpWindow().window;
  // SendMessage runs the close to its end before it returns, so no Pump is needed before the
  // check.
  SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(Alive(window)) << "its own close box";
  EXPECT_FALSE(WinHelp(owner_, path_.c_str(), HELP_CONTEXT, 1)) << "no command asks for a context";
}

TEST_F(WinHelpTest, AFileThatCannotBeOpenedOrReadIsNamedInAMessage) {
  const std::string missing = (session_.WindowsDirectory() / "program" / "QCORV.HLP").string();
  // The answer is set before the call, because the message box comes up while WinHelp is still
  // running and has to be answered for it to return.
  AnswerMessageBox(IDOK, "Cannot open the help file \"" + missing + "\": No such file or directory.");
  EXPECT_FALSE(WinHelp(owner_, missing.c_str(), HELP_CONTENTS, 0));
  EXPECT_TRUE(IsNull(ShownHelpWindow().window));

  // A damaged file leaves the help shown as it was.
  ASSERT_TRUE(Help(HELP_CONTENTS));
  const std::string damaged = Write("DAMAGED.HLP", "W16HELP 1\n.topic T\n.index\n");
  AnswerMessageBox(IDOK, "Cannot open the help file \"" + damaged + "\": line 3 is not a directive of a help file.");
  // This command would lead to the search page, so finding the old file still on its contents page
  // shows that the failed call changed nothing.
  EXPECT_FALSE(WinHelp(owner_, damaged.c_str(), HELP_PARTIALKEY, 0));
  EXPECT_EQ(ShownHelpWindow().file, path_);
  EXPECT_EQ(ShownHelpWindow().page, HelpPage::Contents);
  std::vector<ShownMessageBox> boxes = ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].caption, "Help");
  EXPECT_EQ(boxes[1].type, MB_OK | MB_ICONEXCLAMATION);
}

TEST_F(WinHelpTest, TheWindowDrawsItsPages) {
  ASSERT_TRUE(Help(HELP_CONTENTS));
  HWND window = ShownHelpWindow().window;
  // Lets the pending WM_PAINT run, so that the image read back holds the current page.
  Pump();
  ExpectImage(ReadWindow(window), "golden/help_contents");
  KeyDown(VK_RETURN);
  Pump();
  ExpectImage(ReadWindow(window), "golden/help_topic");
  ASSERT_TRUE(Help(HELP_PARTIALKEY, "wa"));
  Pump();
  ExpectImage(ReadWindow(window), "golden/help_search");
}

}  // namespace
}  // namespace w16::testing
