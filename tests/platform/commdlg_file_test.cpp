// GetOpenFileName and GetSaveFileName: scripted answers through the
// chooser's rules (existence, the overwrite question, read-only files,
// default extensions, buffers), filters, and the real chooser driven by keys.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../../platform/src/commdlg/file_names.h"
#include "../../platform/src/commdlg/file_rules.h"
#include "../../platform/src/commdlg/print_to_file.h"
#include "w16/commdlg.h"
#include "w16/user.h"
#include "w16test/dialogs.h"
#include "w16test/input_script.h"
#include "w16test/session.h"
#include "w16test/windows.h"

namespace w16::testing {
namespace {

namespace fs = std::filesystem;

// Drives the Open and Save choosers against real files in a temporary directory, first with
// scripted answers and then with keys and mouse, and checks the filter and name helpers directly.
// Ofn builds a request whose pointers lead into the fixture's file_, title_ and dir_, so results
// are read from those members after the call. Answers, message box replies and input are queued
// before the chooser is called and are used up in order. A refused answer keeps the chooser open,
// so a test of a refusal has to queue a cancel or another answer behind it.
const char kFilters[] = "Corvanthium (*.CRV)\0*.CRV\0Tamsel (*.TSL)\0*.TSL\0";  // the literal adds the last zero

UINT Hook(HWND, UINT msg, WPARAM, LPARAM lParam);
// Hook is a plain function pointer with no context argument, so what it sees goes into these
// globals, and SetUp clears them to keep one test's messages out of the next.
std::vector<UINT> hooked;
const OPENFILENAME* hookedOfn = nullptr;
UINT Hook(HWND, UINT msg, WPARAM, LPARAM lParam) {
  hooked.push_back(msg);
  // WM_INITDIALOG brings the request's address in lParam; it is kept so a test can compare it with
  // its own structure.
  if (msg == WM_INITDIALOG) hookedOfn = reinterpret_cast<const OPENFILENAME*>(lParam);
  return 0;
}

class FileChooserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = (session_.WindowsDirectory() / "models").string();
    // Creates models and models/sub in one call, which must come before Touch, since an ofstream
    // does not create directories.
    fs::create_directories(dir_ + "/sub");
    Touch("plan.crv");
    Touch("house.CRV");
    Touch("notes.txt");
    hooked.clear();
    hookedOfn = nullptr;
  }
  // The name is relative to dir_ and may include a subdirectory that already exists.
  void Touch(const std::string& name) { std::ofstream(dir_ + "/" + name) << "x"; }

  // The program's Open and Save set-ups.
  OPENFILENAME Ofn(bool save, const char* initial) {
    // Both buffers are shared by the requests of one test, so a second Ofn overwrites the previous
    // result; check file_ before building the next request.
    std::snprintf(file_, sizeof file_, "%s", initial);
    title_[0] = '\0';
    OPENFILENAME o{};
    o.lStructSize = sizeof o;
    o.lpstrFilter = kFilters;
    // Filter indexes count from 1, so this is the *.CRV pair and 2 is *.TSL.
    o.nFilterIndex = 1;
    o.lpstrFile = file_;
    o.nMaxFile = sizeof file_;
    o.lpstrFileTitle = title_;
    o.nMaxFileTitle = sizeof title_;
    o.lpstrInitialDir = dir_.c_str();
    o.lpstrDefExt = "CRV";
    if (save) {
      o.Flags = 0x9802;
    } else {
      o.Flags = 0x1820;
      // Only the Open request installs the hook, so hooked stays empty in a test that only saves.
      o.lpfnHook = &Hook;
    }
    return o;
  }

  Session session_;
  std::string dir_;
  char file_[256] = "";
  char title_[64] = "";
};

TEST_F(FileChooserTest, OpenAnswersAScriptedPath) {
  OPENFILENAME o = Ofn(false, "*.CRV");
  AnswerFileDialog("plan.crv");
  ASSERT_TRUE(GetOpenFileName(&o));
  std::string path = dir_ + "/plan.crv";
  EXPECT_EQ(std::string(file_), path);
  // Offsets count from the start of the full path: the directory's length plus one for the slash
  // lands on the "p" of plan.crv, and the extension offset points just past the dot.
  EXPECT_EQ(o.nFileOffset, dir_.size() + 1);
  EXPECT_EQ(o.nFileExtension, path.size() - 3);
  EXPECT_STREQ(title_, "plan.crv");
  EXPECT_EQ(o.nFilterIndex, 1u);
  std::vector<ShownFileDialog> shown = ShownFileDialogs();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_FALSE(shown[0].save);
  EXPECT_EQ(shown[0].title, "Open");
  EXPECT_EQ(shown[0].directory, dir_);
  EXPECT_EQ(shown[0].proposed, "*.CRV") << "a pattern in lpstrFile is the filter";
}

TEST_F(FileChooserTest, OpenRefusesMissingFilesAndPaths) {
  struct Case {
    const char* answer;
    std::string message;
  };
  // The first answer has an existing directory but no such file, the second has no such directory,
  // and each must give its own message.
  const Case cases[] = {
      {"missing.crv", dir_ + "/missing.crv\nFile not found."},
      {"nowhere/plan.crv", dir_ + "/nowhere/plan.crv\nPath does not exist."},
  };
  for (const Case& c : cases) {
    OPENFILENAME o = Ofn(false, "*.CRV");
    AnswerFileDialog(c.answer);
    AnswerMessageBox(IDOK, c.message);
    // The chooser stays open after the message, so a cancel is queued to end the call.
    CancelFileDialog();
    EXPECT_FALSE(GetOpenFileName(&o)) << c.answer;
    EXPECT_EQ(CommDlgExtendedError(), 0u) << "a cancel is no failure";
  }
}

TEST_F(FileChooserTest, SaveAcceptsANewNameWithTheDefaultExtension) {
  OPENFILENAME o = Ofn(true, "Untitled.CRV");
  AnswerFileDialog("kitchen");
  ASSERT_TRUE(GetSaveFileName(&o));
  // "kitchen" has no extension, so lpstrDefExt is added after a dot, in the case it was given.
  EXPECT_EQ(std::string(file_), dir_ + "/kitchen.CRV");
  EXPECT_STREQ(title_, "kitchen.CRV");
  EXPECT_TRUE(ShownMessageBoxes().empty()) << "a new name asks nothing";
  EXPECT_EQ(ShownFileDialogs()[0].proposed, "Untitled.CRV");
  EXPECT_EQ(ShownFileDialogs()[0].title, "Save As");
}

TEST_F(FileChooserTest, SaveAsksBeforeReplacingAFile) {
  std::string question = dir_ + "/plan.crv already exists.\nReplace existing file?";
  OPENFILENAME o = Ofn(true, "Untitled.CRV");
  AnswerFileDialog("plan.crv");
  AnswerMessageBox(IDNO, question);
  // Used only because IDNO sent the chooser back for another name.
  AnswerFileDialog("other.crv");
  ASSERT_TRUE(GetSaveFileName(&o));
  EXPECT_EQ(std::string(file_), dir_ + "/other.crv") << "No keeps the chooser open";

  o = Ofn(true, "Untitled.CRV");
  AnswerFileDialog("plan.crv");
  AnswerMessageBox(IDYES, question);
  ASSERT_TRUE(GetSaveFileName(&o));
  EXPECT_EQ(std::string(file_), dir_ + "/plan.crv");
  // The low four bits of a message box type hold its set of buttons; the icon and other flags lie
  // above them.
  EXPECT_EQ(ShownMessageBoxes().back().type & 0x0F, MB_YESNO);
}

TEST_F(FileChooserTest, SaveRefusesAReadOnlyFile) {
  chmod((dir_ + "/plan.crv").c_str(), 0444);
  OPENFILENAME o = Ofn(true, "Untitled.CRV");
  AnswerFileDialog("plan.crv");
  // The read-only message comes in place of the overwrite question, so no Yes can get past it.
  AnswerMessageBox(IDOK, dir_ + "/plan.crv\nThis file exists and is read-only. Use a different filename.");
  CancelFileDialog();
  EXPECT_FALSE(GetSaveFileName(&o));
}

TEST_F(FileChooserTest, DirectoriesAreEnteredAndPatternsFilter) {
  OPENFILENAME o = Ofn(false, "*.CRV");
  Touch("sub/inner.tsl");
  // Three answers serve one call: a directory name moves into it, a pattern changes the filter,
  // and the last name is looked up in the directory entered before.
  AnswerFileDialog("sub");
  AnswerFileDialog("*.TSL", 2);
  AnswerFileDialog("inner.tsl");
  ASSERT_TRUE(GetOpenFileName(&o));
  EXPECT_EQ(std::string(file_), dir_ + "/sub/inner.tsl");
  EXPECT_EQ(o.nFilterIndex, 2u);
  std::vector<ShownFileDialog> shown = ShownFileDialogs();
  ASSERT_EQ(shown.size(), 3u);
  // Each record shows the chooser as it stood when that answer was asked for, so the effect of one
  // answer appears in the next record.
  EXPECT_EQ(shown[1].directory, dir_ + "/sub");
  EXPECT_EQ(shown[2].proposed, "*.TSL");

  o = Ofn(false, "*.CRV");
  o.lpstrInitialDir = nullptr;
  // The chooser was last in sub; this absolute path moves the remembered directory back to dir_,
  // where the bare house.CRV must then be found.
  AnswerFileDialog(dir_ + "/plan.crv");
  ASSERT_TRUE(GetOpenFileName(&o));
  AnswerFileDialog("house.CRV");
  o = Ofn(false, "*.CRV");
  o.lpstrInitialDir = nullptr;
  ASSERT_TRUE(GetOpenFileName(&o));
  EXPECT_EQ(std::string(file_), dir_ + "/house.CRV") << "without an initial directory: the last choice's";
}

TEST_F(FileChooserTest, BadStructuresAndSmallBuffersFail) {
  OPENFILENAME o = Ofn(false, "*.CRV");
  o.lStructSize = sizeof o - 8;
  EXPECT_FALSE(GetOpenFileName(&o));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
  EXPECT_FALSE(GetOpenFileName(nullptr));

  o = Ofn(false, "*.CRV");
  // The bare name plan.crv and its zero would fit in ten bytes, but the full path does not, and it
  // is the path that must fit.
  o.nMaxFile = 10;
  AnswerFileDialog("plan.crv");
  EXPECT_FALSE(GetOpenFileName(&o));
  EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
}

TEST_F(FileChooserTest, TheWorkingDirectoryIsNotChanged) {
  fs::path before = fs::current_path();
  OPENFILENAME o = Ofn(false, "*.CRV");
  AnswerFileDialog("sub");
  // The name is taken from sub, where the chooser now stands, and the returned path has the ".."
  // resolved. Moving about inside the chooser must not move the process's own directory.
  AnswerFileDialog("../plan.crv");
  ASSERT_TRUE(GetOpenFileName(&o));
  EXPECT_EQ(std::string(file_), dir_ + "/plan.crv");
  EXPECT_EQ(fs::current_path(), before);
}

TEST_F(FileChooserTest, ThePrintToFilePromptIsASaveChooser) {
  AnswerFileDialog("report");
  // The argument is split into the starting directory and the proposed name, and its .pdf
  // extension is added to the bare answer "report".
  std::optional<std::string> path = detail::ChoosePrintToFile(dir_ + "/Kitchen.pdf");
  ASSERT_TRUE(path.has_value());
  EXPECT_EQ(*path, dir_ + "/report.pdf");
  ShownFileDialog shown = ShownFileDialogs().back();
  EXPECT_TRUE(shown.save);
  EXPECT_EQ(shown.title, "Print to File");
  EXPECT_EQ(shown.directory, dir_);
  EXPECT_EQ(shown.proposed, "Kitchen.pdf");
  CancelFileDialog();
  // A cancel gives an empty optional rather than an empty or unchanged path.
  EXPECT_FALSE(detail::ChoosePrintToFile(dir_ + "/Kitchen.pdf").has_value());
}

TEST(FileFilterTest, FilterListsAndPatterns) {
  // Descriptions and patterns alternate, each ended by a zero, and an empty string ends the list;
  // here the literal's own last zero supplies it.
  std::vector<detail::FilterPair> f = detail::ParseFilters("Bitmaps\0*.BMP;*.DIB\0All\0*.*\0");
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].description, "Bitmaps");
  EXPECT_EQ(f[0].patterns, "*.BMP;*.DIB");
  EXPECT_EQ(f[1].patterns, "*.*");
  EXPECT_TRUE(detail::ParseFilters(nullptr).empty());
  EXPECT_EQ(detail::ParseFilters("Lonely\0").size(), 0u) << "a description without its pattern";
  struct Case {
    const char* name;
    const char* patterns;
    bool match;
  };
  // A pattern ignores case and has to cover the whole name, so plan.crvx fails. "*.*" also takes a
  // name without a dot, while "*.CRV" needs the dot and rejects plain "crv"; "?" stands for
  // exactly one character.
  for (Case c : {Case{"plan.crv", "*.CRV", true}, Case{"PLAN.CRV", "*.crv", true}, Case{"plan.crvx", "*.CRV", false},
                 Case{"a.dib", "*.BMP;*.DIB", true}, Case{"noext", "*.*", true}, Case{"a.b", "?.b", true},
                 Case{"ab.b", "?.b", false}, Case{"crv", "*.CRV", false}}) {
    EXPECT_EQ(detail::MatchesPatterns(c.name, c.patterns), c.match) << c.name << " ~ " << c.patterns;
  }
}

class InteractiveFileChooserTest : public FileChooserTest {
 protected:
  void SetUp() override {
    // The base set-up has to be called explicitly, or the files would be missing and the hook's
    // records would carry over.
    FileChooserTest::SetUp();
    SetInteractive(Dialog::OpenFile, true);
    SetInteractive(Dialog::SaveFile, true);
  }
};

TEST_F(InteractiveFileChooserTest, TypingANameAndReturnOpensItAfterTheHookSawInitDialog) {
  OPENFILENAME o = Ofn(false, "*.CRV");
  Type("plan.crv");
  KeyDown(VK_RETURN);
  KeyUp(VK_RETURN);
  ASSERT_TRUE(GetOpenFileName(&o));
  EXPECT_EQ(std::string(file_), dir_ + "/plan.crv");
  ASSERT_FALSE(hooked.empty());
  EXPECT_EQ(hooked.front(), WM_INITDIALOG);
  // The hook is given the caller's own structure, not a copy of it.
  EXPECT_EQ(hookedOfn, &o);
}

TEST_F(InteractiveFileChooserTest, ADirectoryThenANameAndTheOverwriteQuestion) {
  OPENFILENAME o = Ofn(true, "Untitled.CRV");
  Touch("sub/old.crv");
  Type("sub");
  KeyDown(VK_RETURN);
  // Return on a directory name only enters it, so this second name goes to the same chooser and is
  // looked up in sub.
  Type("old.crv");
  KeyDown(VK_RETURN);
  AnswerMessageBox(IDYES, dir_ + "/sub/old.crv already exists.\nReplace existing file?");
  ASSERT_TRUE(GetSaveFileName(&o));
  EXPECT_EQ(std::string(file_), dir_ + "/sub/old.crv");
}

TEST_F(InteractiveFileChooserTest, NamesAreShownDecodedAndReturnedAsTheirBytes) {
  Touch("caf\xC3\xA9.crv");  // UTF-8 on disk
  OPENFILENAME o = Ofn(false, "*.CRV");
  std::string listed;
  KeyDown(VK_TAB);  // to the list of files
  KeyDown(VK_HOME);  // "caf\xE9.crv" sorts first
  // The text is read while the chooser is still up, and only then is Return sent to close it.
  WhenIdle([&] {
    char buf[64] = "";
    GetWindowText(GetFocus(), buf, sizeof buf);
    listed = buf;
    KeyDown(VK_RETURN);
  });
  ASSERT_TRUE(GetOpenFileName(&o));
  EXPECT_EQ(listed, "caf\xE9.crv") << "shown in the code page";
  EXPECT_EQ(std::string(file_), dir_ + "/caf\xC3\xA9.crv") << "returned as the bytes on disk";
}

TEST(FileNameTest, DisplayNamesDecodeUtf8AndKeepOtherBytes) {
  struct Case {
    const char* raw;
    const char* shown;
  };
  // The euro sign has a place in the code page, byte 0x80, while a character without one shows as
  // "?". Bytes that are not valid UTF-8 stay as they are: a lone 0xE9, a sequence cut short and
  // the overlong form C0 AF.
  for (Case c : {Case{"plain.crv", "plain.crv"}, Case{"caf\xC3\xA9", "caf\xE9"}, Case{"\xE2\x82\xAC", "\x80"},
                 Case{"\xE6\x97\xA5", "?"}, Case{"bad\xE9", "bad\xE9"}, Case{"cut\xC3", "cut\xC3"},
                 Case{"\xC0\xAF", "\xC0\xAF"}}) {
    EXPECT_EQ(detail::DisplayName(c.raw), c.shown) << c.raw;
  }
}

TEST_F(InteractiveFileChooserTest, DoubleClicksEnterADirectoryAndOpenAFile) {
  Touch("sub/inner.crv");
  OPENFILENAME o = Ofn(false, "*.CRV");
  auto doubleClickRow = [](WORD list, int row) {
    // The callback runs after this helper has returned, so the list and row are captured by value.
    WhenIdle([list, row] {
      HWND l = FindChild(FindTopLevel("W16Dialog"), list);
      // Rows are 13 pixels high below a 1-pixel border, and 6 more reaches the middle: row 1 is
      // clicked at 1 + 13 + 6 = 20.
      MoveTo(l, 10, 1 + 13 * row + 6);
      DoubleClick();
    });
  };
  doubleClickRow(1121, 1);  // "..", then "sub"
  // Queued second, so it acts on the file list as it stands after sub was entered, where inner.crv
  // is the only file.
  doubleClickRow(1120, 0);  // "inner.crv"
  ASSERT_TRUE(GetOpenFileName(&o));
  EXPECT_EQ(std::string(file_), dir_ + "/sub/inner.crv");
}

TEST_F(InteractiveFileChooserTest, EscapeCancels) {
  OPENFILENAME o = Ofn(false, "*.CRV");
  KeyDown(VK_ESCAPE);
  EXPECT_FALSE(GetOpenFileName(&o));
  EXPECT_STREQ(file_, "*.CRV") << "nothing changes";
}

}  // namespace
}  // namespace w16::testing
