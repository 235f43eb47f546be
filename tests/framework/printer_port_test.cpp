// The printer port: the print dialog with its refusals, the job on the
// recording printer and to a PDF file, Print Setup, the preview word, and
// the failures of the job calls.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "framework/drawing.h"
#include "framework/pane.h"
#include "framework/printer_port.h"
#include "printer_fixture.h"
#include "temp_directory.h"
#include "w16/controls.h"
#include "w16/gdi.h"
#include "w16/kernel.h"
#include "w16test/dialogs.h"
#include "w16test/printing.h"

namespace qc::testing {
namespace {

using Job = wt::RecordedPrintJob;

// Serves twice: as the text the queued message box answer is for, and as the text the shown box is
// checked against.
constexpr char kPrintingFailed[] = "An error occurred while printing";
constexpr w16::COLORREF kBlack = w16::RGB(0, 0, 0);
constexpr w16::COLORREF kWhite = w16::RGB(255, 255, 255);

// Activate runs the print dialog, begins the job and makes the printer's DC the current one, and
// Deactivate ends the job. What is drawn between the two calls therefore lands on the page, which
// is read back as an image once the job has ended.
TEST_F(PrinterPortTest, AJobOnTheRecordingPrinterDrawsOnePageThroughTheDrawingLayer) {
  Choose(wt::kRecordingPrinter);
  ASSERT_EQ(port_->Activate(), 0);
  ScreenRect page{};
  port_->GetBounds(&page);
  // Right and bottom are exclusive, so the last pixel of the page is at (2479, 3507), which the
  // corner check below relies on.
  EXPECT_EQ(page, (ScreenRect{0, 0, 2480, 3508}));
  EXPECT_EQ(CurrentDC(), port_->printerDC);
  EXPECT_EQ(OutputDrawingOn(), 1);
  FrameRect(page);
  EXPECT_EQ(port_->Deactivate(), 0);

  EXPECT_EQ(OutputDrawingOn(), 0);
  // The DC belongs to the job: the port must not keep a handle to it after Deactivate.
  EXPECT_TRUE(w16::IsNull(port_->printerDC));
  const std::vector<Job> jobs = wt::RecordedPrintJobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].state, Job::State::Ended);
  EXPECT_EQ(jobs[0].pageCount, 1u);
  EXPECT_EQ(jobs[0].docName, "Room");
  const wt::Image image = wt::RecordedPage(0, 0);
  ASSERT_EQ(image.width, 2480);
  ASSERT_EQ(image.height, 3508);
  EXPECT_EQ(image.RgbAt(0, 0), kBlack);
  EXPECT_EQ(image.RgbAt(2479, 3507), kBlack);
  EXPECT_EQ(image.RgbAt(1240, 0), kBlack);
  // The middle of the page, 2480 / 2 by 3508 / 2, stays white: the rectangle was framed and not
  // filled.
  EXPECT_EQ(image.RgbAt(1240, 1754), kWhite);
  EXPECT_EQ(Alerts(), 0);
}

// The title is cut to kDocumentNameSize - 1 bytes, which leaves room for the terminator, and the
// job must carry the same cut name as the port.
TEST_F(PrinterPortTest, ALongTitleNamesTheJobByItsFirstBytes) {
  const std::string title(255, 'T');
  // g_title only borrows the buffer, so the string has to outlive the job calls. SetUp points
  // g_title back to a literal before the next test.
  g_title = title.c_str();
  Choose(wt::kRecordingPrinter);
  ASSERT_EQ(port_->Activate(), 0);
  EXPECT_EQ(std::string(port_->documentName), title.substr(0, kDocumentNameSize - 1));
  port_->Deactivate();
  ASSERT_EQ(wt::RecordedPrintJobs().size(), 1u);
  EXPECT_EQ(wt::RecordedPrintJobs()[0].docName, title.substr(0, kDocumentNameSize - 1));
}

// A document with a folder has its PDF proposed there, under its own name;
// one without leaves the proposal to the printer.
TEST_F(PrinterPortTest, APdfFileIsProposedBesideTheDocumentUnderItsName) {
  TempDirectory dir;
  g_title = "MODEL.CRV";
  g_folder = dir.Directory();
  Choose("PDF File");
  // The chosen folder differs from the document's own, so the second proposal shows which of the
  // two it was built from.
  std::filesystem::create_directory(dir.PathOf("out"));
  wt::AnswerPrintToFile(dir.PathOf("out/chosen.pdf"));
  ASSERT_EQ(port_->Activate(), 0);
  ASSERT_EQ(port_->Deactivate(), 0);
  // The title stays MODEL.CRV, so between the two jobs only the folder changes on the program's
  // side.
  g_folder.clear();
  Choose("PDF File");
  wt::AnswerPrintToFile(dir.PathOf("again.pdf"));
  ASSERT_EQ(port_->Activate(), 0);
  ASSERT_EQ(port_->Deactivate(), 0);
  const std::vector<std::string> proposals = wt::PrintToFileProposals();
  ASSERT_EQ(proposals.size(), 2u);
  // The document's folder is joined with its title, whose extension gives way to the PDF one:
  // MODEL.CRV becomes MODEL.pdf.
  EXPECT_EQ(proposals[0], dir.PathOf("MODEL.pdf"));
  // The directory the first file went to, as the printer keeps it.
  EXPECT_EQ(proposals[1], dir.PathOf("out/MODEL.pdf"));
}

// Reads the finished file with the pdfinfo tool, which the machine running the test must have
// installed.
TEST_F(PrinterPortTest, PrintingToAPdfFileGivesOneA4Page) {
  TempDirectory dir;
  const std::string pdf = dir.PathOf("room.pdf");
  Choose("PDF File");
  wt::AnswerPrintToFile(pdf);
  ASSERT_EQ(port_->Activate(), 0);
  ScreenRect page{};
  port_->GetBounds(&page);
  FrameRect(page);
  ASSERT_EQ(port_->Deactivate(), 0);
  ASSERT_TRUE(std::filesystem::exists(pdf));

  std::string info;
  // Error output is merged into the text, so a missing tool shows up in the failure message. If
  // the pipe cannot be opened, info stays empty and both checks below fail.
  if (FILE* out = ::popen(("pdfinfo '" + pdf + "' 2>&1").c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, out)) info += buffer;
    ::pclose(out);
  }
  EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
  // A4 in points of 1/72 inch: 210 mm / 25.4 * 72 = 595.276 and 297 mm / 25.4 * 72 = 841.89.
  EXPECT_NE(info.find("595.276 x 841.89"), std::string::npos) << info;
}

// A printer that the dialog offers but the program turns down, with the whole text of the alert it
// must show.
struct RefusedPrinter {
  const char* device;
  const char* alert;
};

class RefusedPrinterTest : public PrinterPortTest, public ::testing::WithParamInterface<RefusedPrinter> {};

// BeginPrintJob returns only when a job has begun or failed, so each answer is queued before the
// call, in the order it is used: the refused printer, OK on the alert, then the printer that is
// accepted.
TEST_P(RefusedPrinterTest, IsRefusedOnceAndTheDialogComesBackForAnother) {
  Choose(GetParam().device);
  wt::AnswerMessageBox(w16::IDOK, GetParam().alert);
  Choose(wt::kRecordingPrinter);
  ASSERT_EQ(BeginPrintJob(*port_), 0);
  EXPECT_EQ(EndPrintJob(*port_), 0);

  EXPECT_EQ(wt::ShownPrintDialogs().size(), 2u);
  ASSERT_EQ(Alerts(), 1);
  EXPECT_EQ(wt::ShownMessageBoxes()[0].text, GetParam().alert);
  const std::vector<Job> jobs = wt::RecordedPrintJobs();
  // A single job shows that the refusal came before any document was started on the first printer.
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].device, wt::kRecordingPrinter);
  EXPECT_EQ(jobs[0].state, Job::State::Ended);
}

INSTANTIATE_TEST_SUITE_P(
    PlotterAndTextOnly, RefusedPrinterTest,
    ::testing::Values(
        RefusedPrinter{wt::kPlotter,
                       "Corvanthium Brannic Edition does not support plotters.  Please choose a different printer."},
        RefusedPrinter{wt::kTextOnlyPrinter, "Corvanthium Brannic Edition does not support text-only printers.  "
                                             "Please choose a different printer."}));

// The dialog record is shared by Print and Print Setup. Setup must put back the flags it changes,
// or the next print dialog would open as a setup dialog or return no DC.
TEST_F(PrinterPortTest, PrintSetupLeavesNoDcAndTheFlagsAndItsChoiceComesBackInThePrintDialog) {
  const w16::DWORD flags = PrintDialogRecord().Flags;
  EXPECT_EQ(flags, w16::PD_NOSELECTION | w16::PD_NOPAGENUMS | w16::PD_RETURNDC | w16::PD_USEDEVMODECOPIES);
  Choose(wt::kRecordingPrinter);
  EXPECT_EQ(PrintSetupDialog(*port_), 0);
  EXPECT_TRUE(w16::IsNull(PrintDialogRecord().hDC));
  EXPECT_EQ(PrintDialogRecord().Flags, flags);
  EXPECT_TRUE(wt::ShownPrintDialogs().back().setup);

  // The empty answer names no printer and so accepts the one the dialog opens with, which must be
  // the choice made in setup.
  wt::AnswerPrintDlg({});
  ASSERT_EQ(port_->Activate(), 0);
  port_->Deactivate();
  EXPECT_FALSE(wt::ShownPrintDialogs().back().setup);
  EXPECT_EQ(wt::ShownPrintDialogs().back().current, wt::kRecordingPrinter);
  // One job after two dialogs: setup by itself starts none.
  ASSERT_EQ(wt::RecordedPrintJobs().size(), 1u);

  // A cancelled setup after the job has no DC to delete.
  wt::CancelPrintDlg();
  EXPECT_EQ(PrintSetupDialog(*port_), kPrintCancelled);
  EXPECT_EQ(PrintDialogRecord().Flags, flags);
}

// The shared dialog record outlives the port, so freeing the port must also null the record's two
// memory handles. Otherwise the next dialog would be handed blocks that no longer exist.
TEST_F(PrinterPortTest, FreeingAPortLeavesTheNextPortsDialogNoFreedBlocks) {
  Choose(wt::kRecordingPrinter);
  ASSERT_EQ(PrintSetupDialog(*port_), 0);
  ASSERT_FALSE(w16::IsNull(PrintDialogRecord().hDevNames));
  FreePrinterPort(port_);
  // TearDown frees whatever port_ points to, so it must not keep the freed port.
  port_ = nullptr;
  EXPECT_TRUE(w16::IsNull(PrintDialogRecord().hDevMode));
  EXPECT_TRUE(w16::IsNull(PrintDialogRecord().hDevNames));

  port_ = new PrinterPort();
  InitPrinterPort(*port_);
  Choose(wt::kRecordingPrinter);
  ASSERT_EQ(BeginPrintJob(*port_), 0);
  EXPECT_EQ(EndPrintJob(*port_), 0);
  EXPECT_EQ(wt::RecordedPrintJobs().size(), 1u);
}

// With a nonzero preview word in the current pane the job still begins and ends with 0, but no
// page is started: the document is recorded as ended with a page count of 0.
TEST_F(PrinterPortTest, ThePreviewWordStopsPagesButNotTheDocument) {
  Pane pane;
  pane.previewWord = 1;
  SetCurrentPane(&pane);
  Choose(wt::kRecordingPrinter);
  EXPECT_EQ(BeginPrintJob(*port_), 0);
  EXPECT_EQ(EndPrintJob(*port_), 0);
  // The pane lives on the stack of this test, so it must stop being the current one before it goes
  // out of scope.
  SetCurrentPane(nullptr);
  const std::vector<Job> jobs = wt::RecordedPrintJobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].pageCount, 0u);
  EXPECT_EQ(jobs[0].state, Job::State::Ended);
}

TEST_F(PrinterPortTest, CancelInTheDialogOrThePrintToFilePromptPrintsAndShowsNothing) {
  wt::CancelPrintDlg();
  EXPECT_EQ(BeginPrintJob(*port_), kPrintCancelled);
  // The second way to cancel: the printer is accepted, and only the question for the file name is
  // cancelled. Both ways must give the same result and leave no DC behind.
  Choose("PDF File");
  wt::CancelPrintToFile();
  EXPECT_EQ(BeginPrintJob(*port_), kPrintCancelled);
  EXPECT_TRUE(w16::IsNull(port_->printerDC));
  EXPECT_EQ(OutputDrawingOn(), 0);
  EXPECT_EQ(Alerts(), 0);
  EXPECT_TRUE(wt::RecordedPrintJobs().empty());
}

// One failing print call and what the two job functions must then return. A nonzero beginResult
// means that EndPrintJob is not called, so endResult is not looked at in that case.
struct CallFailure {
  wt::PrintCall call;
  int result;
  std::int16_t beginResult;  // of BeginPrintJob
  std::int16_t endResult;    // of EndPrintJob when the job began
};

class PrintCallFailureTest : public PrinterPortTest, public ::testing::WithParamInterface<CallFailure> {};

TEST_P(PrintCallFailureTest, AbortsTheJobWithOneAlert) {
  const CallFailure& failure = GetParam();
  // The first call of this kind returns the given result instead of doing its work.
  wt::FailNthPrintCall(failure.call, 1, failure.result);
  Choose(wt::kRecordingPrinter);
  wt::AnswerMessageBox(w16::IDOK, kPrintingFailed);
  EXPECT_EQ(BeginPrintJob(*port_), failure.beginResult);
  if (failure.beginResult == 0) {
    EXPECT_EQ(EndPrintJob(*port_), failure.endResult);
  }

  ASSERT_EQ(Alerts(), 1);
  EXPECT_EQ(wt::ShownMessageBoxes()[0].text, kPrintingFailed);
  EXPECT_TRUE(w16::IsNull(port_->printerDC));
  EXPECT_EQ(OutputDrawingOn(), 0);
  // When StartDoc itself fails there may be no recorded job at all, and the loop then has nothing
  // to check.
  for (const Job& job : wt::RecordedPrintJobs()) EXPECT_NE(job.state, Job::State::Ended);
}

// A 0 from StartDoc or StartPage is reported as SP_ERROR, while a negative result of EndPage such
// as SP_OUTOFDISK comes back from EndPrintJob unchanged.
INSTANTIATE_TEST_SUITE_P(
    JobCalls, PrintCallFailureTest,
    ::testing::Values(CallFailure{wt::PrintCall::StartDoc, w16::SP_ERROR, w16::SP_ERROR, 0},
                      CallFailure{wt::PrintCall::StartDoc, 0, w16::SP_ERROR, 0},
                      CallFailure{wt::PrintCall::StartPage, 0, w16::SP_ERROR, 0},
                      CallFailure{wt::PrintCall::EndPage, w16::SP_ERROR, 0, w16::SP_ERROR},
                      CallFailure{wt::PrintCall::EndPage, w16::SP_OUTOFDISK, 0, w16::SP_OUTOFDISK},
                      // A job that could not be finished has not printed.
                      CallFailure{wt::PrintCall::EndDoc, w16::SP_ERROR, 0, w16::SP_ERROR}));

TEST_F(PrinterPortTest, APageOfNoSizeAbortsTheJobWithoutAlert) {
  Choose(wt::kRecordingPrinter);
  ASSERT_EQ(BeginPrintJob(*port_), 0);
  // The page rectangle of a port whose DC is gone has no size.
  const w16::HDC dc = port_->printerDC;
  // The DC is taken away only while the page rectangle is computed. It is put back before
  // EndPrintJob, which needs the real one to abort the job.
  port_->printerDC = w16::HDC{};
  ScreenRect page{};
  PrinterPageRect(*port_, &page);
  port_->printerDC = dc;
  // The empty page leaves a positive status in the port, and EndPrintJob returns that status and
  // aborts.
  EXPECT_EQ(port_->printStatus, 1);
  EXPECT_EQ(EndPrintJob(*port_), 1);
  EXPECT_EQ(Alerts(), 0);
  ASSERT_EQ(wt::RecordedPrintJobs().size(), 1u);
  EXPECT_EQ(wt::RecordedPrintJobs()[0].state, Job::State::Aborted);
}

// An empty device entry in the profile means there is no default printer. The flag is not live: it
// changes only when ReadDefaultPrinterFlag runs again after the write.
TEST_F(PrinterPortTest, TheDefaultPrinterFlagFollowsTheProfile) {
  EXPECT_EQ(port_->defaultPrinterKnown, 1);
  w16::WriteProfileString("windows", "device", "");
  ReadDefaultPrinterFlag(*port_);
  EXPECT_EQ(port_->defaultPrinterKnown, 0);
  w16::WriteProfileString("windows", "device", "PDF File,PDF,FILE:");
  ReadDefaultPrinterFlag(*port_);
  EXPECT_EQ(port_->defaultPrinterKnown, 1);
}

// Until a job asks for the page size the bounds are a one by one placeholder. Lock and Unlock must
// also balance on a port that has no DC yet.
TEST_F(PrinterPortTest, ThePortIsOneBitDeepAndUnsizedUntilAsked) {
  EXPECT_EQ(port_->kind, kPortPrinter);
  EXPECT_EQ(port_->GetDepth(), 1);
  EXPECT_EQ(port_->bounds, (ScreenRect{0, 0, 1, 1}));
  EXPECT_EQ(port_->Lock(), 0);
  EXPECT_EQ(port_->lockCount, 1);
  port_->Unlock();
  EXPECT_EQ(port_->lockCount, 0);
}

}  // namespace
}  // namespace qc::testing
