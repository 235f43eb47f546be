// Jobs on "PDF File": the output file asked for at StartDoc, one PDF page
// per EndPage at the paper size, and the file's fate when a job fails.
#include <sys/stat.h>

#include "gdi_test_util.h"
#include "print_test_util.h"

namespace w16::testing {
namespace {

// With no devmode the DC takes the defaults the tests below count on: A4 portrait at 300 dpi, 2480
// x 3508 pixels.
HDC PdfFileDc(const DEVMODE* devmode = nullptr) { return CreateDC("PDF", "PDF File", "FILE:", devmode); }

// The right and bottom edges are not painted, as FillRect leaves them out. The brush stays the
// caller's after FillRect, so it is deleted here.
void Fill(HDC hdc, RECT r, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(hdc, &r, brush);
  DeleteObject(brush);
}

TEST(PrintPdfTest, TwoPagesBecomeTwoA4PagesWithTheirOwnDrawing) {
  Session session;
  ScratchDir dir;
  std::string pdf = dir.File("plan.pdf");
  HDC hdc = PdfFileDc();
  ASSERT_FALSE(IsNull(hdc));
  EXPECT_EQ(GetDeviceCaps(hdc, HORZRES), 2480);
  EXPECT_EQ(GetDeviceCaps(hdc, VERTRES), 3508);
  // The answer has to be in place before StartDoc, which is the call that asks for the file.
  AnswerPrintToFile(pdf);
  DOCINFO info = DocInfo("Plan");
  ASSERT_GT(StartDoc(hdc, &info), 0);
  // No job has run in this session, so there is no last directory to propose; the prompt falls
  // back to HOME, or to "/" when HOME is unset or empty.
  const char* home = std::getenv("HOME");
  EXPECT_EQ(PrintToFileProposals(),
            std::vector<std::string>{(std::filesystem::path(home && *home ? home : "/") / "Plan.pdf").string()});

  ASSERT_GT(StartPage(hdc), 0);
  Fill(hdc, RECT{600, 600, 1200, 1000}, RGB(0, 0, 0));
  ASSERT_GT(EndPage(hdc), 0);
  ASSERT_GT(StartPage(hdc), 0);
  Fill(hdc, RECT{1400, 2000, 2000, 2400}, RGB(255, 0, 0));
  ASSERT_GT(EndPage(hdc), 0);
  ASSERT_GT(EndDoc(hdc), 0);
  EXPECT_TRUE(DeleteDC(hdc));

  // A4 is 210 x 297 mm, and 210 / 25.4 * 72 gives 595.276 points.
  EXPECT_EQ(PdfPageSizes(pdf), (std::vector<std::string>{"595.276 x 841.89", "595.276 x 841.89"}));
  // At half the resolution each rectangle lands at half its coordinates; the
  // second page starts white, so page 1's black is not on it.
  Image first = RenderPdfPage(pdf, 1, 150, dir.File("first"));
  Image second = RenderPdfPage(pdf, 2, 150, dir.File("second"));
  // (poppler rounds the page's 1240.2 x 1753.9 pixels up)
  ASSERT_EQ(first.width, 1241);
  ASSERT_EQ(first.height, 1754);
  ASSERT_EQ(second.width, 1241);
  // Both probes are rectangle centres at half scale: (450, 400) stands for (900, 800) on page 1,
  // and (850, 1100) for (1700, 2200) on page 2. Each is tested on both pages, so drawing that
  // leaks either way shows up.
  EXPECT_EQ(first.RgbAt(450, 400), RGB(0, 0, 0));
  EXPECT_EQ(first.RgbAt(850, 1100), RGB(255, 255, 255));
  EXPECT_EQ(second.RgbAt(450, 400), RGB(255, 255, 255));
  EXPECT_EQ(second.RgbAt(850, 1100), RGB(255, 0, 0));
  EXPECT_EQ(first.RgbAt(10, 10), RGB(255, 255, 255));
}

TEST(PrintPdfTest, PaperOrientationAndResolutionSetThePage) {
  // Width and height are device pixels and follow the dpi; points is the PDF page size and does
  // not. Letter is 8.5 inches wide: 2550 pixels at 300 dpi, but 612 points at any resolution.
  struct Case {
    int paper, orientation, dpi;
    int width, height;
    std::string points;
  };
  const Case cases[] = {
      {DMPAPER_A4, DMORIENT_LANDSCAPE, 150, 1754, 1240, "841.89 x 595.276"},
      {DMPAPER_LETTER, DMORIENT_PORTRAIT, 300, 2550, 3300, "612 x 792"},
      {DMPAPER_LETTER, DMORIENT_LANDSCAPE, 150, 1650, 1275, "792 x 612"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    Session session;
    ScratchDir dir;
    DEVMODE dm{};
    dm.dmSize = sizeof(DEVMODE);
    dm.dmFields = DM_PAPERSIZE | DM_ORIENTATION | DM_PRINTQUALITY;
    dm.dmPaperSize = c.paper;
    dm.dmOrientation = c.orientation;
    dm.dmPrintQuality = c.dpi;
    HDC hdc = PdfFileDc(&dm);
    ASSERT_FALSE(IsNull(hdc));
    EXPECT_EQ(GetDeviceCaps(hdc, HORZRES), c.width);
    EXPECT_EQ(GetDeviceCaps(hdc, VERTRES), c.height);
    AnswerPrintToFile(dir.File("page.pdf"));
    DOCINFO info = DocInfo("Page");
    ASSERT_GT(StartDoc(hdc, &info), 0);
    ASSERT_GT(StartPage(hdc), 0);
    // Nothing is drawn between StartPage and EndPage; a blank page must still come out at full
    // size.
    ASSERT_GT(EndPage(hdc), 0);
    ASSERT_GT(EndDoc(hdc), 0);
    DeleteDC(hdc);
    EXPECT_EQ(PdfPageSizes(dir.File("page.pdf")), std::vector<std::string>{c.points});
  }
}

// A field that is unflagged or holds an unusable value falls back to its default without failing
// CreateDC, so the result is the same A4 portrait at 300 dpi as with no devmode. A dmSize that is
// too small is different: it refuses the DC.
TEST(PrintPdfTest, DevmodeFieldsCountOnlyWhenFlaggedAndOffered) {
  Session session;
  DEVMODE dm{};
  dm.dmSize = sizeof(DEVMODE);
  dm.dmPaperSize = DMPAPER_LETTER;  // not flagged
  dm.dmFields = DM_ORIENTATION | DM_PRINTQUALITY;
  dm.dmOrientation = 7;      // not a value
  dm.dmPrintQuality = 600;   // not offered
  HDC hdc = PdfFileDc(&dm);
  ASSERT_FALSE(IsNull(hdc));
  EXPECT_EQ(GetDeviceCaps(hdc, HORZRES), 2480);
  EXPECT_EQ(GetDeviceCaps(hdc, VERTRES), 3508);
  DeleteDC(hdc);
  dm.dmSize = sizeof(DEVMODE) - 4;
  EXPECT_TRUE(IsNull(PdfFileDc(&dm)));
}

TEST(PrintPdfTest, CancelledPromptIsTheUsersAbortAndStartsNoJob) {
  Session session;
  ScratchDir dir;
  HDC hdc = PdfFileDc();
  DOCINFO info = DocInfo("Plan");
  CancelPrintToFile();
  EXPECT_EQ(StartDoc(hdc, &info), SP_USERABORT);
  // The cancelled StartDoc left no job open, so there is neither a page to start nor a job to
  // abort.
  EXPECT_EQ(StartPage(hdc), SP_ERROR);
  EXPECT_EQ(AbortDoc(hdc), SP_ERROR);
  // The DC is still good for another try.
  AnswerPrintToFile(dir.File("again.pdf"));
  EXPECT_GT(StartDoc(hdc, &info), 0);
  // No page was printed, yet the file must exist: a job without pages still creates its output.
  EXPECT_GT(EndDoc(hdc), 0);
  EXPECT_TRUE(Exists(dir.File("again.pdf")));
  DeleteDC(hdc);
}

TEST(PrintPdfTest, FileThatCannotBeCreatedIsAnError) {
  Session session;
  ScratchDir dir;
  HDC hdc = PdfFileDc();
  DOCINFO info = DocInfo("Plan");
  // Two ways to fail: the parent directory does not exist, and the path is itself a directory. One
  // DC serves both, so a failed StartDoc must not block the next.
  for (const std::string& path : {dir.File("missing/plan.pdf"), dir.Path()}) {
    SCOPED_TRACE(path);
    AnswerPrintToFile(path);
    EXPECT_EQ(StartDoc(hdc, &info), SP_ERROR);
  }
  // StartDoc must not create missing parent directories for the user.
  EXPECT_FALSE(Exists(dir.File("missing")));
  DeleteDC(hdc);
}

TEST(PrintPdfTest, AbortedOrFailedJobsLeaveNoPartialFile) {
  enum class End { AbortDoc, DeleteDC, FailedEndDoc, FailedEndPage };
  for (End end : {End::AbortDoc, End::DeleteDC, End::FailedEndDoc, End::FailedEndPage}) {
    SCOPED_TRACE(static_cast<int>(end));
    Session session;
    ScratchDir dir;
    std::string pdf = dir.File("partial.pdf");
    HDC hdc = PdfFileDc();
    AnswerPrintToFile(pdf);
    DOCINFO info = DocInfo("Plan");
    ASSERT_GT(StartDoc(hdc, &info), 0);
    ASSERT_GT(StartPage(hdc), 0);
    ASSERT_GT(EndPage(hdc), 0);
    // The file is already on disk while the job runs. Without this check the final EXPECT_FALSE
    // could pass simply because nothing had been written yet.
    ASSERT_TRUE(Exists(pdf));
    // A second page is left open, so each ending meets a job in the middle of a page.
    ASSERT_GT(StartPage(hdc), 0);
    switch (end) {
      case End::AbortDoc: EXPECT_GT(AbortDoc(hdc), 0); break;
      // Nothing to do here: the DeleteDC after the switch is what ends this job, with its page
      // still open.
      case End::DeleteDC: break;
      case End::FailedEndDoc:
        // The count starts when the failure is set up, so 1 means the next call. In the EndPage
        // case below, one EndPage has already succeeded and still does not count.
        FailNthPrintCall(PrintCall::EndDoc, 1);
        EXPECT_EQ(EndDoc(hdc), SP_ERROR);
        break;
      case End::FailedEndPage:
        // A lost page is never reported as a finished document.
        FailNthPrintCall(PrintCall::EndPage, 1, SP_OUTOFDISK);
        EXPECT_EQ(EndPage(hdc), SP_OUTOFDISK);
        EXPECT_EQ(EndDoc(hdc), SP_ERROR);
        break;
    }
    EXPECT_TRUE(DeleteDC(hdc));
    EXPECT_FALSE(Exists(pdf));
  }
}

TEST(PrintPdfTest, FullDiskIsReportedAndTheDeviceIsLeftAlone) {
  if (!Exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  Session session;
  HDC hdc = PdfFileDc();
  AnswerPrintToFile("/dev/full");
  DOCINFO info = DocInfo("Plan");
  // /dev/full opens normally and fails on writing with "no space left", so StartDoc succeeds and
  // the error first surfaces at EndPage.
  ASSERT_GT(StartDoc(hdc, &info), 0);
  ASSERT_GT(StartPage(hdc), 0);
  EXPECT_EQ(EndPage(hdc), SP_OUTOFDISK);
  EXPECT_GT(AbortDoc(hdc), 0);
  DeleteDC(hdc);
  struct stat st {};
  ASSERT_EQ(stat("/dev/full", &st), 0);
  // Aborting removes a partial regular file, but here the output is a device node; it must still
  // be a character device afterwards.
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST(PrintPdfTest, PromptProposesTheDocumentNameInTheLastDirectoryOrTheJobsOwnOutput) {
  Session session;
  ScratchDir dir;
  std::filesystem::create_directory(dir.File("out"));
  HDC hdc = PdfFileDc();
  // The job table keeps a pointer into this string, so it has to outlive the loop.
  const std::string own = dir.File("out/MODEL.pdf");
  struct Job {
    const char* docName;
    const char* output;
    std::string answer;
    std::string proposed;  // empty: only the file name is known
    std::string proposedName;
  };
  // The order of the rows matters, as each proposal uses the directory of the answer before it.
  // The first answer is in out/, so the second job is offered out/a_b.pdf; that one is answered
  // one level up, so the third is offered Untitled.pdf there. An empty output string counts as
  // none.
  const Job jobs[] = {
      {"First", nullptr, dir.File("out/one.pdf"), "", "First.pdf"},
      {"a/b", nullptr, dir.File("two.pdf"), dir.File("out/a_b.pdf"), ""},  // one file name, in the directory just used
      {"", nullptr, dir.File("three.pdf"), dir.File("Untitled.pdf"), ""},
      {"MODEL.CRV", nullptr, dir.File("four.pdf"), dir.File("MODEL.pdf"), ""},  // the extension replaced
      {"MODEL.CRV", "", dir.File("five.pdf"), dir.File("MODEL.pdf"), ""},
      {"MODEL.CRV", own.c_str(), dir.File("six.pdf"), own, ""},  // the job's own output, as it is
  };
  for (const Job& job : jobs) {
    AnswerPrintToFile(job.answer);
    DOCINFO info = DocInfo(job.docName);
    info.lpszOutput = job.output;
    ASSERT_GT(StartDoc(hdc, &info), 0);
    ASSERT_GT(EndDoc(hdc), 0);
  }
  std::vector<std::string> proposals = PrintToFileProposals();
  // The loop below indexes jobs by proposal, so a count mismatch has to stop the test here.
  ASSERT_EQ(proposals.size(), std::size(jobs));
  for (std::size_t i = 0; i < proposals.size(); ++i) {
    if (jobs[i].proposed.empty()) EXPECT_EQ(std::filesystem::path(proposals[i]).filename(), jobs[i].proposedName);
    else EXPECT_EQ(proposals[i], jobs[i].proposed) << i;
  }
  DeleteDC(hdc);
}

}  // namespace
}  // namespace w16::testing
