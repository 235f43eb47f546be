// Printing from a document: its printer port, the Print Setup command sent
// to its frame, a change of the default printer, and a pane's job named after
// the front document.
#include <gtest/gtest.h>

#include <string>

#include "framework/document.h"
#include "framework/message_loop.h"
#include "framework/pane.h"
#include "framework/printer_port.h"
#include "framework/typed_array.h"
#include "framework/window.h"
#include "program_doubles.h"
#include "w16/kernel.h"
#include "w16test/dialogs.h"
#include "w16test/input_script.h"
#include "w16test/printing.h"
#include "w16test/running.h"
#include "w16test/session.h"

namespace qc {
namespace {

namespace wt = w16::testing;

class FramePrintingTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::ResetDoubles(); }
  void TearDown() override { testing::ResetDoubles(); }
};

Document* FirstDocument() { return PointerAt<Document>(GlobalDocumentList(), 0); }

// The script opens Print Setup through the frame, then empties the default printer entry and
// announces the change. The values start at -1, so a skipped step cannot look like a known 1 or 0.
TEST_F(FramePrintingTest, PrintSetupAndTheDefaultPrinterReachTheDocumentsPort) {
  wt::Session session;
  std::size_t dialogsBefore = 0;
  bool hasPort = false;
  std::int16_t knownBefore = -1, knownAfter = -1;
  wt::WhenIdle([&] {
    Document* document = FirstDocument();
    hasPort = document->printerPort != nullptr;
    // Leaves without touching the null port. The test then fails at the assertion on hasPort.
    if (!hasPort) return;
    knownBefore = document->printerPort->defaultPrinterKnown;
    // Counted first, so that only the dialog opened by the command is judged.
    dialogsBefore = wt::ShownPrintDialogs().size();
    // The answer has to be waiting before the command opens the dialog.
    wt::AnswerPrintDlg({wt::kRecordingPrinter});
    PostAppMessage(kCodePrintSetup);
  });
  // The entry is changed before the announcement below, because the frame looks at it when told of
  // the change.
  wt::WhenIdle([] { w16::WriteProfileString("windows", "device", ""); });
  wt::SendWinIniChange("windows");
  wt::WhenIdle([&] {
    if (hasPort) knownAfter = FirstDocument()->printerPort->defaultPrinterKnown;
  });
  wt::QuitRequest();
  EXPECT_EQ(wt::RunProgram({"room.qmd"}), 0);
  ASSERT_TRUE(hasPort);
  const auto shown = wt::ShownPrintDialogs();
  ASSERT_EQ(shown.size(), dialogsBefore + 1);
  EXPECT_TRUE(shown.back().setup);
  EXPECT_EQ(knownBefore, 1);
  EXPECT_EQ(knownAfter, 0) << "the frame re-reads the default printer when WIN.INI changes";
}

TEST_F(FramePrintingTest, APanesJobIsNamedAfterTheFrontDocument) {
  wt::Session session;
  testing::Doubles().windowsOf["room.qmd"] = 1;
  // Differs from the expected 0, so a job that never ran is noticed.
  std::int16_t ended = -1;
  wt::WhenIdle([&] {
    Document* document = FirstDocument();
    Window* window = PointerAt<Window>(document->windows, 0);
    ASSERT_NE(window, nullptr);
    // Printing asks for a printer too, so its answer is prepared before the pane prints.
    wt::AnswerPrintDlg({wt::kRecordingPrinter});
    PanePrintInto(*WindowPaneAt(*window, 0), *document->printerPort);
    // Read as soon as PanePrintInto returns, so the status must be final by then.
    ended = document->printerPort->printStatus;
  });
  wt::QuitRequest();
  EXPECT_EQ(wt::RunProgram({"hall.qmd", "room.qmd"}), 0);
  EXPECT_EQ(ended, 0);
  const auto jobs = wt::RecordedPrintJobs();
  // The count is asserted first, because the checks below index the first job.
  ASSERT_EQ(jobs.size(), 1u);
  // The last document opened is in front, whichever document's pane prints.
  EXPECT_EQ(jobs[0].docName, "room.qmd");
  EXPECT_EQ(jobs[0].pageCount, 1u);
  EXPECT_EQ(jobs[0].state, wt::RecordedPrintJob::State::Ended);
}

}  // namespace
}  // namespace qc
