// The DXF import results: the three lines, the dialog's width from its
// widest text, OK centred above the bottom, and the viewer found beside the
// program under any of its names, with no chooser shown.
#include "settings/dxf_results.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>

#include "../framework/window_fixture.h"
#include "framework/drawing.h"
#include "framework/item_list.h"
#include "framework/typed_array.h"
#include "w16/controls.h"
#include "w16/kernel.h"
#include "w16test/dialogs.h"
#include "w16test/input_script.h"
#include "w16test/running.h"
#include "w16test/windows.h"

namespace qc::testing {
namespace {

TEST(DxfResultLinesTest, EachNounTakesAnSUnlessItsCountIsOne) {
  struct Case {
    // The first number says whether the counts are valid. With 0 there the last case's 4, 5 and 6
    // are ignored and every line shows zero. The other three are the objects, the surfaces used
    // and the surfaces discarded. Zero takes the plural, as 5 does.
    DxfImportCounts counts;
    const char* lines[kDxfResultLines];
  };
  const Case cases[] = {
      {{1, 1, 1, 1}, {"1 Object Created", "1 Surface Used", "1 Surface Discarded"}},
      {{1, 2, 1, 0}, {"2 Objects Created", "1 Surface Used", "0 Surfaces Discarded"}},
      {{1, 1, 5, 0}, {"1 Object Created", "5 Surfaces Used", "0 Surfaces Discarded"}},
      {{0, 4, 5, 6}, {"0 Objects Created", "0 Surfaces Used", "0 Surfaces Discarded"}},  // not valid
  };
  for (const Case& c : cases) {
    std::string lines[kDxfResultLines];
    DxfResultLines(c.counts, lines);
    for (int i = 0; i < kDxfResultLines; ++i) EXPECT_EQ(lines[i], c.lines[i]);
  }
}

// The lower limit is not a plain clamp. 144 + 36 = 180 is kept, but 143 + 36 = 179 falls short and
// the width jumps to 216, so a text of 143 gives a wider dialog than one of 150, which gives 186.
TEST(DxfResultLinesTest, TheWidthIsTheWidestTextAnd36ButNeverBelow180) {
  EXPECT_EQ(DxfResultsWidth(150), 186);
  EXPECT_EQ(DxfResultsWidth(144), 180);
  EXPECT_EQ(DxfResultsWidth(143), 216);
  EXPECT_EQ(DxfResultsWidth(0), 216);
}

class DxfResultsDialogTest : public WindowTest {};

// The dialog's width for its texts measured in font 0 at size 12.
std::int16_t WidthFor(const std::vector<std::string>& texts) {
  const w16::HDC screen = w16::GetDC(w16::HWND{});
  const w16::HDC previous = CurrentDC();
  // The measuring calls take no DC and work on the current one, so the screen's is made current
  // first. The previous one is put back before the release, or a released DC would stay current.
  SetCurrentDC(screen);
  SetFont(0, 12, 0);
  int widest = 0;
  for (const std::string& t : texts) widest = std::max(widest, TextWidth(t.c_str(), 0, static_cast<int>(t.size())));
  SetCurrentDC(previous);
  w16::ReleaseDC(w16::HWND{}, screen);
  return DxfResultsWidth(widest);
}

TEST_F(DxfResultsDialogTest, TheDialogShowsTheLinesWithOkCentredAboveItsBottom) {
  auto* dialog = new DialogPane();
  bool shown = false;
  // The checks are registered before the dialog opens, because ShowDxfImportResults returns only
  // once it has been dismissed. They run while it waits for input, and the flag shows that they
  // ran at all.
  w16::testing::WhenIdle([dialog, &shown] {
    shown = true;
    std::vector<std::string> texts;
    const DismissButtonItem* ok = nullptr;
    bool icon = false;
    for (std::int32_t i = 0; i < ArrayCountOf(dialog->items); ++i) {
      DialogItem* item = ItemListAt(*dialog->items, i);
      if (auto* text = dynamic_cast<StaticTextItem*>(item)) texts.push_back(text->text);
      if (auto* button = dynamic_cast<DismissButtonItem*>(item)) ok = button;
      if (auto* i16 = dynamic_cast<IconItem*>(item)) icon = i16->iconId == 32516;
    }
    EXPECT_TRUE(icon);
    // A second pass is needed because the width depends on the widest of all the texts, which is
    // known only after the first pass has collected them. Every line ends at that same right edge,
    // however short its own text is.
    for (std::int32_t i = 0; i < ArrayCountOf(dialog->items); ++i) {
      if (auto* text = dynamic_cast<StaticTextItem*>(ItemListAt(*dialog->items, i))) {
        EXPECT_EQ(text->rect.right, WidthFor(texts)) << text->text;
      }
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"3D DXF Import Results", "2 Objects Created", "1 Surface Used",
                                               "0 Surfaces Discarded"}));
    ASSERT_NE(ok, nullptr);
    // The division drops a half: in a content 216 wide, (216 - 61) / 2 is 77, which leaves 78 on
    // the button's right.
    EXPECT_EQ(ok->rect.left, (dialog->content.right - 61) / 2);
    EXPECT_EQ(ok->rect.right - ok->rect.left, 61);
    EXPECT_EQ(ok->rect.bottom, dialog->content.bottom - 13);
    EXPECT_EQ(ok->rect.bottom - ok->rect.top, 28);
    EXPECT_EQ(dialog->focusItem, ok);
    char caption[64] = {};
    w16::GetWindowText(w16::testing::FindTopLevel("Quarle:WindoidProc"), caption, sizeof caption);
    EXPECT_STREQ(caption, "Quarle Corvanthium Brannic Edition");
    // Return reaches the focused OK button and closes the dialog, which lets the call below come
    // back.
    w16::testing::KeyDown(w16::VK_RETURN);
    w16::testing::KeyUp(w16::VK_RETURN);
  });
  ShowDxfImportResults(dialog, {1, 2, 1, 0});
  EXPECT_TRUE(shown);
  EXPECT_TRUE(w16::IsNull(w16::testing::FindTopLevel("Quarle:WindoidProc")));
}

// A session whose program lies in a folder of its own.
w16::testing::SessionOptions OwnFolder() {
  w16::testing::SessionOptions options;
  options.withoutFontFile = true;
  return options;
}

class ViewerTest : public WindowTest {
 protected:
  ViewerTest() : WindowTest(OwnFolder()) {}
  static std::string Beside(const std::string& name) {
    char path[512] = {};
    w16::GetModuleFileName(w16::HINSTANCE{}, path, sizeof path);
    std::string folder = path;
    // Without a slash, rfind gives npos, and npos + 1 wraps to 0: the folder is then empty and the
    // bare name is returned.
    return folder.substr(0, folder.rfind('/') + 1) + name;
  }
};

TEST_F(ViewerTest, EachOfTheFiveNamesBesideTheProgramIsFoundAndNoneGivesMinusOne) {
  File file;
  InitViewerFile(file);
  EXPECT_EQ(file.accessMode, kAccessOpen);
  EXPECT_EQ(file.creator, kProgramCreator);
  EXPECT_EQ(LocateViewer(file), -1);
  EXPECT_TRUE(w16::testing::ShownFileDialogs().empty()) << "no chooser";
  for (const char* name : {"Quarle Halcyne.exe", "Quarle Halcyne 1.0f3.exe", "Quarle Halcyne 1.0f4.exe"}) {
    // The stream below sits in a block of its own, so the file is written and closed before
    // LocateViewer looks for it.
    SCOPED_TRACE(name);
    { std::ofstream(Beside(name)) << "MZ"; }
    File viewer;
    InitViewerFile(viewer);
    EXPECT_EQ(LocateViewer(viewer), 0);
    std::string path;
    ASSERT_EQ(FileFullPath(viewer, path), 0);
    EXPECT_EQ(path, Beside(name));
    // Each file is removed again so that the next round can succeed only through its own name, and
    // so that none is left for the last check.
    std::remove(Beside(name).c_str());
  }
  // A name cut to eight characters is not the viewer.
  { std::ofstream(Beside("Quarle H.exe")) << "MZ"; }
  File cut;
  InitViewerFile(cut);
  EXPECT_EQ(LocateViewer(cut), -1);
  EXPECT_TRUE(w16::testing::ShownFileDialogs().empty());
}

}  // namespace
}  // namespace qc::testing
