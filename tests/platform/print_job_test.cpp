// Printer DCs on the harness's recording printer: drawing on the page
// bitmap, the order of the job calls, injected failures, the printers'
// capabilities and the printer list.
#include "gdi_test_util.h"
#include "print/printers.h"
#include "print/printing.h"
#include "print_test_util.h"

namespace w16::testing {
namespace {

// A small page keeps the recorded bitmaps small: A4 at 150 dpi.
DEVMODE At150Dpi() {
  // dmFields names the members that count. With the print quality alone set, paper and orientation
  // stay at the printer's defaults.
  DEVMODE dm{};
  dm.dmSize = sizeof(DEVMODE);
  dm.dmFields = DM_PRINTQUALITY;
  dm.dmPrintQuality = 150;
  return dm;
}

// The caller has to delete the DC. It is null when creation fails, as the injected failure in the
// last test shows.
HDC RecorderDc(const char* device = kRecordingPrinter) {
  DEVMODE dm = At150Dpi();
  return CreateDC(kTestPrinterDriver, device, kTestPrinterOutput, &dm);
}

TEST(PrintJobTest, DrawingLandsOnAWhitePageOfTheJob) {
  Session session;
  HDC hdc = RecorderDc();
  ASSERT_FALSE(IsNull(hdc));
  // A4 is 210 by 297 mm: 210 / 25.4 * 150 gives 1240 pixels and 297 / 25.4 * 150 gives 1754.
  ASSERT_EQ(GetDeviceCaps(hdc, HORZRES), 1240);
  ASSERT_EQ(GetDeviceCaps(hdc, VERTRES), 1754);
  DOCINFO info = DocInfo("Walk");
  ASSERT_GT(StartDoc(hdc, &info), 0);
  ASSERT_GT(StartPage(hdc), 0);
  EXPECT_EQ(GetPixel(hdc, 5, 5), RGB(255, 255, 255));
  HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  HPEN old = SelectObject(hdc, red);
  MoveToEx(hdc, 10, 20, nullptr);
  LineTo(hdc, 110, 20);
  // A pen must not be deleted while it is selected into a DC, so the old one goes back first.
  SelectObject(hdc, old);
  DeleteObject(red);
  // An offscreen made for the printer is in the page's format and blits on it.
  HBITMAP offscreen = CreateCompatibleBitmap(hdc, 40, 30);
  BITMAP bm{};
  ASSERT_GT(GetObject(offscreen, sizeof bm, &bm), 0);
  EXPECT_EQ(bm.bmBitsPixel, 24);
  HDC mem = CreateCompatibleDC(hdc);
  HBITMAP original = SelectObject(mem, offscreen);
  RECT all{0, 0, 40, 30};
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  FillRect(mem, &all, blue);
  // Doubles the 40 by 30 bitmap to 80 by 60, so the blue covers x 200 to 279 and y 300 to 359. The
  // checks at (279, 359) and (280, 360) sit on both sides of that corner.
  EXPECT_TRUE(StretchBlt(hdc, 200, 300, 80, 60, mem, 0, 0, 40, 30, SRCCOPY));
  // Frees the bitmap from the memory DC, so that both can be deleted.
  SelectObject(mem, original);
  DeleteDC(mem);
  DeleteObject(offscreen);
  // Text and polygons draw as on any DC.
  ASSERT_TRUE(TextOut(hdc, 400, 500, "Plan", 4));
  SIZE extent{};
  ASSERT_TRUE(GetTextExtentPoint(hdc, "Plan", 4, &extent));
  // The long side runs along x + y = 1300: (610, 610) adds up to 1220 and is inside, (690, 690) to
  // 1380 and is outside.
  const POINT triangle[] = {{600, 600}, {700, 600}, {600, 700}};
  SelectObject(hdc, StockBrush(BLACK_BRUSH));
  EXPECT_TRUE(Polygon(hdc, triangle, 3));
  ASSERT_GT(EndPage(hdc), 0);
  ASSERT_GT(StartPage(hdc), 0);
  RECT corner{0, 0, 3, 3};
  // Marks the second page in a corner that stays white on the first, so the two recordings cannot
  // be confused.
  FillRect(hdc, &corner, blue);
  DeleteObject(blue);
  ASSERT_GT(EndPage(hdc), 0);
  ASSERT_GT(EndDoc(hdc), 0);
  DeleteDC(hdc);

  // Read after the DC is gone: the recordings belong to the harness and last as long as the
  // session.
  std::vector<RecordedPrintJob> jobs = RecordedPrintJobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].device, kRecordingPrinter);
  EXPECT_EQ(jobs[0].docName, "Walk");
  EXPECT_EQ(jobs[0].pageCount, 2u);
  EXPECT_EQ(jobs[0].state, RecordedPrintJob::State::Ended);
  Image first = RecordedPage(0, 0);
  Image second = RecordedPage(0, 1);
  ASSERT_EQ(first.width, 1240);
  ASSERT_EQ(first.height, 1754);
  EXPECT_EQ(first.RgbAt(10, 20), RGB(255, 0, 0));
  EXPECT_EQ(first.RgbAt(109, 20), RGB(255, 0, 0));
  EXPECT_EQ(first.RgbAt(110, 20), RGB(255, 255, 255));  // the end point is not drawn
  EXPECT_EQ(first.RgbAt(200, 300), RGB(0, 0, 255));
  EXPECT_EQ(first.RgbAt(279, 359), RGB(0, 0, 255));
  EXPECT_EQ(first.RgbAt(280, 360), RGB(255, 255, 255));
  EXPECT_EQ(first.RgbAt(1, 1), RGB(255, 255, 255));
  EXPECT_EQ(first.RgbAt(610, 610), RGB(0, 0, 0));
  EXPECT_EQ(first.RgbAt(690, 690), RGB(255, 255, 255));
  int inked = 0;
  for (int y = 500; y < 500 + extent.cy; ++y)
    for (int x = 400; x < 400 + extent.cx; ++x) inked += first.RgbAt(x, y) == RGB(0, 0, 0);
  // A low bound on the black pixels within the text's extent: it proves that text was drawn
  // without depending on the exact shapes of the font.
  EXPECT_GT(inked, 20);
  // The second page began white: nothing of the first is on it.
  EXPECT_EQ(second.RgbAt(1, 1), RGB(0, 0, 255));
  EXPECT_EQ(second.RgbAt(10, 20), RGB(255, 255, 255));
  EXPECT_EQ(second.RgbAt(200, 300), RGB(255, 255, 255));
  // The job has pages 0 and 1; asking for a page past the end gives an empty image.
  EXPECT_TRUE(RecordedPage(0, 2).pixels.empty());
}

TEST(PrintJobTest, CallsOutOfOrderAreErrors) {
  Session session;
  HDC hdc = RecorderDc();
  DOCINFO info = DocInfo("Plan");
  // The first member is the structure's size, and 10 does not match it.
  DOCINFO wrongSize{10, "Plan", nullptr};
  // Before StartDoc there is neither a document nor a page, so even AbortDoc has nothing to act
  // on.
  EXPECT_EQ(StartPage(hdc), SP_ERROR);
  EXPECT_EQ(EndPage(hdc), SP_ERROR);
  EXPECT_EQ(EndDoc(hdc), SP_ERROR);
  EXPECT_EQ(AbortDoc(hdc), SP_ERROR);
  EXPECT_EQ(StartDoc(hdc, &wrongSize), SP_ERROR);
  EXPECT_EQ(StartDoc(hdc, nullptr), SP_ERROR);
  EXPECT_EQ(StartDoc(HDC{}, &info), SP_ERROR);
  ASSERT_GT(StartDoc(hdc, &info), 0);
  EXPECT_EQ(StartDoc(hdc, &info), SP_ERROR);
  // A document is open but no page is, and the error must not end the job: StartPage succeeds
  // next.
  EXPECT_EQ(EndPage(hdc), SP_ERROR);
  ASSERT_GT(StartPage(hdc), 0);
  EXPECT_EQ(StartPage(hdc), SP_ERROR);
  // EndDoc ends the page still open: it is part of the document.
  EXPECT_GT(EndDoc(hdc), 0);
  EXPECT_EQ(RecordedPrintJobs().at(0).pageCount, 1u);
  // Job calls on a memory DC fail.
  HDC mem = CreateCompatibleDC(HDC{});
  EXPECT_EQ(StartDoc(mem, &info), SP_ERROR);
  DeleteDC(mem);
  DeleteDC(hdc);
}

TEST(PrintJobTest, InjectedFailuresReturnTheirResultAndLoseNoPageSilently) {
  struct Case {
    PrintCall call;
    int result;
    RecordedPrintJob::State state;  // of the job at the end
    // Pages the recorder counts at the end. The first is complete before the failure; the second
    // counts only if its EndPage succeeded, which leaves the EndDoc case alone with 2.
    std::size_t pages;
  };
  const Case cases[] = {
      {PrintCall::StartPage, SP_ERROR, RecordedPrintJob::State::Aborted, 1},
      {PrintCall::EndPage, SP_OUTOFDISK, RecordedPrintJob::State::Aborted, 1},
      {PrintCall::EndDoc, SP_OUTOFMEMORY, RecordedPrintJob::State::Aborted, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.call));
    Session session;
    HDC hdc = RecorderDc();
    DOCINFO info = DocInfo("Plan");
    ASSERT_GT(StartDoc(hdc, &info), 0);
    ASSERT_GT(StartPage(hdc), 0);
    ASSERT_GT(EndPage(hdc), 0);
    // Counting starts here, so the first page's calls do not use it up and 1 hits the next call of
    // this kind.
    FailNthPrintCall(c.call, 1, c.result);
    // The second page, then the end of the job, as the printer port runs them.
    int start = StartPage(hdc);
    // Stops at the first failure, as a printing program does: a skipped call yields 0, which is no
    // error code and cannot be mistaken for the injected one.
    int endPage = start > 0 ? EndPage(hdc) : 0;
    int endDoc = start > 0 && endPage > 0 ? EndDoc(hdc) : 0;
    int failed = c.call == PrintCall::StartPage ? start : c.call == PrintCall::EndPage ? endPage : endDoc;
    EXPECT_EQ(failed, c.result);
    // The failed EndPage has already aborted the job, so there is no document left to end.
    if (c.call == PrintCall::EndPage) {
      EXPECT_EQ(EndDoc(hdc), SP_ERROR);
    }
    // A failed StartPage leaves the document open, and the caller has to abort it to reach the
    // expected state.
    if (c.call == PrintCall::StartPage) {
      EXPECT_GT(AbortDoc(hdc), 0);
    }
    std::vector<RecordedPrintJob> jobs = RecordedPrintJobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].state, c.state);
    EXPECT_EQ(jobs[0].pageCount, c.pages);
    DeleteDC(hdc);
  }
  // A failed StartDoc starts nothing; the count reaches the n-th call.
  Session session;
  HDC hdc = RecorderDc();
  DOCINFO info = DocInfo("Plan");
  // The first StartDoc passes and the second fails, with SP_ERROR as the result when none is
  // given.
  FailNthPrintCall(PrintCall::StartDoc, 2);
  EXPECT_GT(StartDoc(hdc, &info), 0);
  EXPECT_GT(EndDoc(hdc), 0);
  EXPECT_EQ(StartDoc(hdc, &info), SP_ERROR);
  EXPECT_EQ(StartPage(hdc), SP_ERROR);
  // The one job is from the first StartDoc; the failed one left no record.
  EXPECT_EQ(RecordedPrintJobs().size(), 1u);
  DeleteDC(hdc);
}

TEST(PrintJobTest, PrintersReportTheirTechnologyAndCapabilities) {
  struct Case {
    const char* driver;
    const char* device;
    const char* output;
    int technology;
  };
  const Case cases[] = {
      {"PDF", "PDF File", "FILE:", DT_RASPRINTER},
      {kTestPrinterDriver, kRecordingPrinter, kTestPrinterOutput, DT_RASPRINTER},
      {kTestPrinterDriver, kPlotter, kTestPrinterOutput, DT_PLOTTER},
      {kTestPrinterDriver, kTextOnlyPrinter, kTestPrinterOutput, DT_CHARSTREAM},
  };
  const int caps = RC_BITBLT | RC_STRETCHBLT | RC_DI_BITMAP | RC_DIBTODEV | RC_BITMAP64;
  // The session option takes away RC_BITBLT and nothing else, on printers of every technology
  // listed, so programs can be tested on a printer without it.
  for (bool bitBlt : {true, false}) {
    SessionOptions options;
    options.reportBitBlt = bitBlt;
    options.printers.plotter = true;
    options.printers.textOnlyPrinter = true;
    Session session(options);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.device);
      HDC hdc = CreateDC(c.driver, c.device, c.output, nullptr);
      ASSERT_FALSE(IsNull(hdc));
      EXPECT_EQ(GetDeviceCaps(hdc, TECHNOLOGY), c.technology);
      EXPECT_EQ(GetDeviceCaps(hdc, RASTERCAPS), bitBlt ? caps : caps & ~RC_BITBLT);
      EXPECT_EQ(GetDeviceCaps(hdc, BITSPIXEL), 24);
      EXPECT_EQ(GetDeviceCaps(hdc, PLANES), 1);
      // NUMCOLORS is -1 for devices with more than 8 bits per pixel, where the number of colours
      // would not be a useful answer.
      EXPECT_EQ(GetDeviceCaps(hdc, NUMCOLORS), -1);
      EXPECT_EQ(GetDeviceCaps(hdc, SIZEPALETTE), 0);
      EXPECT_TRUE(DeleteDC(hdc));
    }
  }
}

TEST(PrintJobTest, UnknownPrintersGiveNoDc) {
  Session session;  // no plotter, no spooler
  // In turn: an unknown device, a wrong output, a spooler printer without a spooler, a plotter
  // that was not enabled, and a driver name in the wrong case.
  const char* names[][3] = {
      {"PDF", "Nowhere", "FILE:"},    {"PDF", "PDF File", "LPT1:"},
      {"SPOOL", "office", "office"},  {kTestPrinterDriver, kPlotter, kTestPrinterOutput},
      {"pdf", "PDF File", "FILE:"},
  };
  for (auto& n : names) EXPECT_TRUE(IsNull(CreateDC(n[0], n[1], n[2], nullptr))) << n[0] << " " << n[1];
  EXPECT_TRUE(IsNull(CreateDC(nullptr, "PDF File", "FILE:", nullptr)));
  EXPECT_TRUE(IsNull(CreateDC("PDF", nullptr, "FILE:", nullptr)));
  // The output may be left out, unlike the driver and the device.
  HDC noOutput = CreateDC("PDF", "PDF File", nullptr, nullptr);
  EXPECT_FALSE(IsNull(noOutput));
  DeleteDC(noOutput);
}

TEST(PrintJobTest, InformationContextAnswersButDrawsNothing) {
  SessionOptions options;
  options.printers.plotter = true;
  Session session(options);
  // An information context answers questions about the printer and serves as a model for bitmaps,
  // but drawing, clipping and job calls on it fail with their own error values.
  HDC ic = detail::CreatePrinterIC(kTestPrinterDriver, kPlotter, kTestPrinterOutput, nullptr);
  ASSERT_FALSE(IsNull(ic));
  EXPECT_EQ(GetDeviceCaps(ic, TECHNOLOGY), DT_PLOTTER);
  // No DEVMODE was given, so this is the default of 300 dpi: 210 / 25.4 * 300 gives 2480.
  EXPECT_EQ(GetDeviceCaps(ic, HORZRES), 2480);
  RECT r{0, 0, 10, 10};
  EXPECT_EQ(FillRect(ic, &r, StockBrush(BLACK_BRUSH)), 0);
  EXPECT_EQ(SetPixel(ic, 1, 1, RGB(0, 0, 0)), CLR_INVALID);
  EXPECT_EQ(IntersectClipRect(ic, 0, 0, 5, 5), ERROR);
  DOCINFO info = DocInfo("Plan");
  EXPECT_EQ(StartDoc(ic, &info), SP_ERROR);
  HBITMAP bitmap = CreateCompatibleBitmap(ic, 4, 4);
  BITMAP bm{};
  GetObject(bitmap, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 24);
  DeleteObject(bitmap);
  EXPECT_TRUE(DeleteDC(ic));
  // The handle is stale after the first call, and deleting it again must fail rather than hit
  // another object.
  EXPECT_FALSE(DeleteDC(ic));
}

TEST(PrintJobTest, PrinterListHasOneDefaultAndTheSettingsAsDevmode) {
  struct Case {
    std::vector<std::string> spooler;
    std::string spoolerDefault;
    std::string testDefault;
    std::vector<std::string> devices;
    std::string expectedDefault;
  };
  // The devices come in a fixed order: the PDF printer, the spooler's printers, then the test
  // printers. The default is the one the test options name, else the spooler's default if it is in
  // the list, else the first entry. So "gone" falls back to "PDF File", and in the last case the
  // test's choice beats "office".
  const Case cases[] = {
      {{}, "", kRecordingPrinter, {"PDF File", kRecordingPrinter}, kRecordingPrinter},
      {{}, "", "", {"PDF File", kRecordingPrinter}, "PDF File"},
      {{"office", "lab"}, "lab", "", {"PDF File", "office", "lab", kRecordingPrinter}, "lab"},
      {{"office", "lab"}, "gone", "", {"PDF File", "office", "lab", kRecordingPrinter}, "PDF File"},
      {{"office"}, "office", kRecordingPrinter, {"PDF File", "office", kRecordingPrinter}, kRecordingPrinter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expectedDefault);
    SessionOptions options;
    options.printers.spoolerPrinters = c.spooler;
    options.printers.spoolerDefault = c.spoolerDefault;
    options.printers.defaultPrinter = c.testDefault;
    Session session(options);
    std::vector<std::string> devices, defaults;
    for (const detail::PrinterDestination& p : detail::ListPrinters()) {
      devices.push_back(p.device);
      // Collects every entry marked as default, so a second one would fail the comparison just as
      // a missing one would.
      if (p.isDefault) defaults.push_back(p.device);
    }
    EXPECT_EQ(devices, c.devices);
    EXPECT_EQ(defaults, std::vector<std::string>{c.expectedDefault});
  }
  Session session;
  detail::PrinterDestination pdf = detail::ListPrinters().front();
  EXPECT_EQ(pdf.driver, "PDF");
  EXPECT_EQ(pdf.output, "FILE:");
  DEVMODE dm = detail::DefaultDevMode(pdf);
  EXPECT_STREQ(dm.dmDeviceName, "PDF File");
  EXPECT_EQ(dm.dmSize, sizeof(DEVMODE));
  EXPECT_EQ(dm.dmOrientation, DMORIENT_PORTRAIT);
  EXPECT_EQ(dm.dmPaperSize, DMPAPER_A4);
  EXPECT_EQ(dm.dmPrintQuality, 300);
  EXPECT_EQ(dm.dmCopies, 1);
  EXPECT_EQ(dm.dmFields & (DM_ORIENTATION | DM_PAPERSIZE | DM_PRINTQUALITY | DM_COPIES),
            DM_ORIENTATION | DM_PAPERSIZE | DM_PRINTQUALITY | DM_COPIES);
  // A DEVMODE of the list makes the DC it describes.
  dm.dmOrientation = DMORIENT_LANDSCAPE;
  HDC hdc = CreateDC(pdf.driver.c_str(), pdf.device.c_str(), pdf.output.c_str(), &dm);
  // Landscape makes the long side of A4 the width: 297 / 25.4 * 300 gives 3508. The orientation
  // bit is already set in dmFields, so changing the member is enough.
  EXPECT_EQ(GetDeviceCaps(hdc, HORZRES), 3508);
  DeleteDC(hdc);
}

TEST(PrintJobTest, DcCreationFailureIsInjectedAsForOtherDcs) {
  Session session;
  // Armed after the session is set up, so it hits the DC made next; the one after that succeeds
  // again.
  FailNthGdiCreation(GdiCreation::DC, 1);
  EXPECT_TRUE(IsNull(RecorderDc()));
  HDC hdc = RecorderDc();
  EXPECT_FALSE(IsNull(hdc));
  DeleteDC(hdc);
}

}  // namespace
}  // namespace w16::testing
