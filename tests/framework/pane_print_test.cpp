// Printing a pane: it draws into the printer's page with the printing
// reason, gets its own rectangles back, and reports a failed job.
#include <gtest/gtest.h>

#include <vector>

#include "framework/drawing.h"
#include "framework/pane.h"
#include "framework/printer_port.h"
#include "printer_fixture.h"
#include "w16/controls.h"
#include "w16test/dialogs.h"
#include "w16test/printing.h"

namespace qc::testing {
namespace {

namespace wt = w16::testing;

// Frames its content and notes each draw's reason and content.
class FramingPane : public Pane {
 public:
  // Three rectangles share one value while the extent and the centre have their own, so a print
  // that moved them without putting them back would show in the comparisons afterwards. The centre
  // is the middle of the content: (10 + 110) / 2 = 60 and (20 + 90) / 2 = 55.
  FramingPane() {
    Init(0);
    frame = boundsRect = content = {10, 20, 110, 90};
    extent = {0, 0, 300, 200};
    centre = {60, 55};
  }
  void Draw(std::int16_t reason, std::int16_t, std::int16_t) override {
    reasons.push_back(reason);
    // Copied during the draw, because the content has its old value again by the time the test can
    // look.
    drawnContent = content;
    FrameRect(content);
  }
  std::vector<std::int16_t> reasons;
  ScreenRect drawnContent{};
};

using PanePrintTest = PrinterPortTest;

TEST_F(PanePrintTest, APaneFramesThePrintedPageAndGetsItsRectanglesBack) {
  FramingPane pane;
  Choose(wt::kRecordingPrinter);
  PanePrintInto(pane, *port_);

  ASSERT_EQ(pane.reasons, std::vector<std::int16_t>{10});
  EXPECT_EQ(pane.drawnContent, (ScreenRect{0, 0, 2480, 3508}));
  EXPECT_EQ(pane.content, (ScreenRect{10, 20, 110, 90}));
  EXPECT_EQ(pane.frame, (ScreenRect{10, 20, 110, 90}));
  EXPECT_EQ(pane.centre, (ScreenPoint{60, 55}));
  EXPECT_EQ(pane.redirect, nullptr);
  EXPECT_EQ(CurrentPane(), nullptr);
  EXPECT_TRUE(wt::ShownMessageBoxes().empty());

  const std::vector<wt::RecordedPrintJob> jobs = wt::RecordedPrintJobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].state, wt::RecordedPrintJob::State::Ended);
  const wt::Image page = wt::RecordedPage(0, 0);
  ASSERT_EQ(page.width, 2480);
  ASSERT_EQ(page.height, 3508);
  // Right and bottom are exclusive, so the frame's last column is 2479 and its last row 3507; 1754
  // and 1240 are half the page's height and width. The middle stays white because the pane
  // outlines its content without filling it.
  EXPECT_EQ(page.RgbAt(0, 1754), w16::RGB(0, 0, 0));
  EXPECT_EQ(page.RgbAt(2479, 1754), w16::RGB(0, 0, 0));
  EXPECT_EQ(page.RgbAt(1240, 3507), w16::RGB(0, 0, 0));
  EXPECT_EQ(page.RgbAt(1240, 1754), w16::RGB(255, 255, 255));
}

TEST_F(PanePrintTest, AJobThatCannotStartLeavesThePaneUndrawn) {
  FramingPane pane;
  wt::FailNthPrintCall(wt::PrintCall::StartDoc, 1);
  Choose(wt::kRecordingPrinter);
  wt::AnswerMessageBox(w16::IDOK, "An error occurred while printing");
  PanePrintInto(pane, *port_);
  EXPECT_TRUE(pane.reasons.empty());
  EXPECT_EQ(wt::ShownMessageBoxes().size(), 1u);
}

TEST_F(PanePrintTest, AFailedPageEndIsReportedWithItsCode) {
  FramingPane pane;
  // This failure comes after the draw, so the pane has recorded one reason by then. Two boxes
  // follow, and their answers are scripted in order: the general message, then the code.
  wt::FailNthPrintCall(wt::PrintCall::EndPage, 1);
  Choose(wt::kRecordingPrinter);
  wt::AnswerMessageBox(w16::IDOK, "An error occurred while printing");
  wt::AnswerMessageBox(w16::IDOK, "Error #-1");
  PanePrintInto(pane, *port_);
  EXPECT_EQ(pane.reasons.size(), 1u);
  ASSERT_EQ(wt::ShownMessageBoxes().size(), 2u);
  EXPECT_EQ(wt::ShownMessageBoxes()[1].text, "Error #-1");
}

TEST_F(PanePrintTest, CancelDrawsAndShowsNothing) {
  FramingPane pane;
  wt::CancelPrintDlg();
  PanePrintInto(pane, *port_);
  EXPECT_TRUE(pane.reasons.empty());
  EXPECT_TRUE(wt::ShownMessageBoxes().empty());
  EXPECT_EQ(CurrentPane(), nullptr);
}

}  // namespace
}  // namespace qc::testing
