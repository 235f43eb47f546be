// PrintDlg: the blocks made on the first call and reused after, the DC of
// the choice, copies, Cancel, and the real print and setup dialogs.
#include <gtest/gtest.h>

#include <cstring>

#include "w16/commdlg.h"
#include "w16/gdi.h"
#include "w16/kernel.h"
#include "w16/user.h"
#include "w16test/dialogs.h"
#include "w16test/input_script.h"
#include "w16test/printing.h"
#include "w16test/session.h"
#include "w16test/windows.h"

namespace w16::testing {
namespace {

// Checks PrintDlg with scripted answers and with the real print and setup dialogs. The fixture
// keeps one PRINTDLG for the whole test, so the device mode and names blocks made by one call are
// handed to the next, as a program would do between setup and printing. Run renews the size, flags
// and DC for each call and leaves the two blocks alone, while DevMode and Names copy their
// contents out for checking. An answer has to be queued before Run, which returns when the dialog
// is done.
class PrintDlgTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // A cancelled or failed call leaves no DC, so the handle is tested before it is deleted.
    if (!IsNull(pd_.hDC)) DeleteDC(pd_.hDC);
    GlobalFree(pd_.hDevMode);
    GlobalFree(pd_.hDevNames);
  }
  // Runs PrintDlg with the program's flags; the DC of an earlier call is deleted.
  BOOL Run(DWORD flags) {
    // Run is about to clear the handle, and an earlier DC not deleted here could no longer be
    // reached.
    if (!IsNull(pd_.hDC)) DeleteDC(pd_.hDC);
    pd_.lStructSize = sizeof pd_;
    pd_.Flags = flags;
    pd_.hDC = HDC{};
    return PrintDlg(&pd_);
  }
  DEVMODE DevMode() {
    DEVMODE dm{};
    // Returns a copy so that the block can be unlocked at once; if there is no block to lock, the
    // result is all zeros.
    if (auto* p = static_cast<DEVMODE*>(GlobalLock(pd_.hDevMode))) dm = *p;
    GlobalUnlock(pd_.hDevMode);
    return dm;
  }
  std::vector<std::string> Names(WORD* isDefault = nullptr) {
    std::vector<std::string> out;
    if (auto* dn = static_cast<DEVNAMES*>(GlobalLock(pd_.hDevNames))) {
      const char* base = reinterpret_cast<const char*>(dn);
      // DEVNAMES stores offsets from its own start, so the strings are found from the block's
      // address. They are copied as driver, device and output before the unlock, which is why the
      // tests read the printer's name from Names()[1].
      out = {base + dn->wDriverOffset, base + dn->wDeviceOffset, base + dn->wOutputOffset};
      if (isDefault) *isDefault = dn->wDefault;
    }
    GlobalUnlock(pd_.hDevNames);
    return out;
  }
  Session session_;
  PRINTDLG pd_{};
};

constexpr DWORD kPrint = PD_NOSELECTION | PD_NOPAGENUMS | PD_RETURNDC;
constexpr DWORD kSetup = PD_PRINTSETUP | PD_RETURNIC;

TEST_F(PrintDlgTest, TheFirstCallMakesTheBlocksAndTheDcOfTheDefaultPrinter) {
  // An empty answer accepts the dialog as it stands, here with the default printer.
  AnswerPrintDlg({});
  ASSERT_TRUE(Run(kPrint));
  WORD isDefault = 0;
  EXPECT_EQ(Names(&isDefault), (std::vector<std::string>{"PDF", "PDF File", "FILE:"}));
  EXPECT_EQ(isDefault, DN_DEFAULTPRN);
  ASSERT_FALSE(IsNull(pd_.hDC));
  // A4 is 210 mm wide: 210 / 25.4 * 300 = 2480 pixels.
  EXPECT_EQ(GetDeviceCaps(pd_.hDC, HORZRES), 2480) << "A4 at 300 dpi";
  EXPECT_EQ(DevMode().dmPaperSize, DMPAPER_A4);
  std::vector<ShownPrintDialog> shown = ShownPrintDialogs();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_FALSE(shown[0].setup);
  EXPECT_EQ(shown[0].current, "PDF File");
  EXPECT_EQ(shown[0].printers, (std::vector<std::string>{"PDF File", kRecordingPrinter}));
}

TEST_F(PrintDlgTest, TheSetupChoicePersistsInTheReusedBlocks) {
  AnswerPrintDlg({});
  ASSERT_TRUE(Run(kPrint));
  // Kept to show that later calls write into the same block instead of replacing it, since the
  // program holds on to the handle.
  HGLOBAL devMode = pd_.hDevMode;
  AnswerPrintDlg({kRecordingPrinter, DMORIENT_LANDSCAPE, DMPAPER_LETTER, 150, 0});
  ASSERT_TRUE(Run(kSetup));
  EXPECT_EQ(pd_.hDevMode, devMode) << "the block is reused";
  EXPECT_EQ(Names()[1], kRecordingPrinter);
  DEVMODE dm = DevMode();
  EXPECT_EQ(dm.dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(dm.dmPaperSize, DMPAPER_LETTER);
  EXPECT_EQ(dm.dmPrintQuality, 150);
  ASSERT_FALSE(IsNull(pd_.hDC)) << "an information context with PD_RETURNIC";
  // Landscape turns the 11-inch side across the page: 11 * 150 = 1650.
  EXPECT_EQ(GetDeviceCaps(pd_.hDC, HORZRES), 1650) << "Letter landscape at 150 dpi: 11 in";

  HGLOBAL devNames = pd_.hDevNames;
  AnswerPrintDlg({});
  ASSERT_TRUE(Run(kPrint));
  EXPECT_EQ(pd_.hDevNames, devNames) << "the names fit the block they were written to";
  // The empty answer now keeps the setup's printer rather than the default, because the current
  // choice is read from the names block.
  EXPECT_EQ(ShownPrintDialogs().back().current, kRecordingPrinter);
  EXPECT_EQ(GetDeviceCaps(pd_.hDC, HORZRES), 1650);
}

TEST_F(PrintDlgTest, CopiesGoToTheDevModeOnlyWhenAskedAndCancelChangesNothing) {
  AnswerPrintDlg({"", 0, 0, 0, 3});
  ASSERT_TRUE(Run(kPrint | PD_USEDEVMODECOPIES));
  // With the flag the count goes to the device mode and nCopies stays at 1; without it the two
  // change places, and the 3 left in the block is reset to 1 so that copies are not multiplied.
  EXPECT_EQ(DevMode().dmCopies, 3);
  EXPECT_EQ(pd_.nCopies, 1);
  AnswerPrintDlg({"", 0, 0, 0, 2});
  ASSERT_TRUE(Run(kPrint));
  EXPECT_EQ(DevMode().dmCopies, 1);
  EXPECT_EQ(pd_.nCopies, 2);

  HGLOBAL devMode = pd_.hDevMode;
  DeleteDC(pd_.hDC);
  pd_.hDC = HDC{};
  CancelPrintDlg();
  EXPECT_FALSE(Run(kPrint));
  EXPECT_TRUE(IsNull(pd_.hDC));
  EXPECT_EQ(pd_.hDevMode, devMode);
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  pd_.lStructSize = 4;
  // Called directly, because Run would set the size right again.
  EXPECT_FALSE(PrintDlg(&pd_));
}

class InteractivePrintDlgTest : public PrintDlgTest {
 protected:
  // The one switch covers both the print and the setup dialog.
  void SetUp() override { SetInteractive(Dialog::PrintDlg, true); }
};

TEST_F(InteractivePrintDlgTest, ThePrintDialogGreysWhatTheFlagsExcludeAndReturnPrints) {
  // Each flag starts at the opposite of what is expected, so the test fails if the callback does
  // not run.
  bool selectionEnabled = true, pagesEnabled = true, allChecked = false;
  WhenIdle([&] {
    HWND box = FindTopLevel("W16Dialog", "Print");
    // Controls are looked up by their text, with the ampersand of the shortcut included.
    selectionEnabled = IsWindowEnabled(FindChild(box, 0, "S&election"));
    pagesEnabled = IsWindowEnabled(FindChild(box, 0, "&Pages"));
    allChecked = SendMessage(FindChild(box, 0, "&All"), BM_GETCHECK, 0, 0) == 1;
    KeyDown(VK_RETURN);
  });
  ASSERT_TRUE(Run(kPrint));
  EXPECT_FALSE(selectionEnabled);
  EXPECT_FALSE(pagesEnabled);
  EXPECT_TRUE(allChecked);
  EXPECT_FALSE(IsNull(pd_.hDC));
}

TEST_F(InteractivePrintDlgTest, TheSetupDialogChoosesAPrinterAndTheOrientation) {
  Chord("Alt+P");  // Specific Printer
  KeyDown(VK_TAB);  // to the printer list
  // Down moves from "PDF File" to the second printer in the list, the recording one.
  KeyDown(VK_DOWN);
  Chord("Alt+L");  // Landscape
  KeyDown(VK_RETURN);
  ASSERT_TRUE(Run(kSetup));
  EXPECT_EQ(Names()[1], kRecordingPrinter);
  EXPECT_EQ(DevMode().dmOrientation, DMORIENT_LANDSCAPE);
}

TEST_F(InteractivePrintDlgTest, EscapeCancels) {
  KeyDown(VK_ESCAPE);
  EXPECT_FALSE(Run(kSetup));
  // Cancelling the first call makes no blocks, so there is nothing to carry to a later one.
  EXPECT_TRUE(IsNull(pd_.hDevMode));
}

}  // namespace
}  // namespace w16::testing
