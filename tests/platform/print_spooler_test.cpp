// Spooler printers: discovery through lpstat, and the finished PDF handed
// to lp as an argument vector, whatever the printer's name and the title
// hold.
#include <algorithm>

#include "gdi_test_util.h"
#include "print/printers.h"
#include "print_test_util.h"
#include "w16/kernel.h"

namespace w16::testing {
namespace {

// Names a shell would take apart: blanks, quotes, separators, substitutions.
const std::string kHostilePrinter = "lab \"A\"; $(touch pwned) `id` 'q' &| > x";
const std::string kHostileTitle = "Plan; rm -rf ~ $(id) \"x\" 'y' -n 9";

SessionOptions WithSpooler(std::vector<std::string> printers, int lpExitStatus = 0) {
  SessionOptions options;
  options.printers.spoolerPrinters = std::move(printers);
  options.printers.lpExitStatus = lpExitStatus;
  return options;
}

// Prints one page on a spooler printer; the result of EndDoc.
int PrintOnePage(const std::string& printer, const char* title, int copies) {
  DEVMODE dm{};
  dm.dmSize = sizeof(DEVMODE);
  dm.dmFields = DM_COPIES | DM_PRINTQUALITY;
  dm.dmCopies = copies;
  dm.dmPrintQuality = 150;
  HDC hdc = CreateDC("SPOOL", printer.c_str(), printer.c_str(), &dm);
  EXPECT_FALSE(IsNull(hdc));
  if (IsNull(hdc)) return 0;
  DOCINFO info = DocInfo(title);
  EXPECT_GT(StartDoc(hdc, &info), 0);
  EXPECT_GT(StartPage(hdc), 0);
  EXPECT_GT(EndPage(hdc), 0);
  int result = EndDoc(hdc);
  DeleteDC(hdc);
  return result;
}

TEST(PrintSpoolerTest, HostileNamesReachLpAsSeparateArgumentsVerbatim) {
  Session session(WithSpooler({"office", kHostilePrinter}));
  ASSERT_GT(PrintOnePage(kHostilePrinter, kHostileTitle.c_str(), 3), 0);
  std::vector<SpooledJob> jobs = SpooledJobs();
  ASSERT_EQ(jobs.size(), 1u);
  const std::vector<std::string>& argv = jobs[0].argv;
  ASSERT_EQ(argv.size(), 9u);
  std::vector<std::string> expected{"lp", "-d", kHostilePrinter, "-n", "3", "-t", kHostileTitle, "--", argv[8]};
  EXPECT_EQ(argv, expected);
  // The temporary PDF is gone once lp has exited; lp got the whole job.
  EXPECT_FALSE(Exists(argv[8]));
  EXPECT_EQ(jobs[0].pdf.rfind("%PDF-", 0), 0u);
  ScratchDir dir;
  std::ofstream(dir.File("spooled.pdf"), std::ios::binary) << jobs[0].pdf;
  EXPECT_EQ(PdfPageSizes(dir.File("spooled.pdf")), std::vector<std::string>{"595.276 x 841.89"});
}

TEST(PrintSpoolerTest, DiscoveryAsksLpstatForPrintersAndTheDefault) {
  SessionOptions options = WithSpooler({"office", "lab"});
  options.printers.spoolerDefault = "lab";
  options.printers.defaultPrinter = "";
  Session session(options);
  std::vector<detail::PrinterDestination> printers = detail::ListPrinters();
  ASSERT_EQ(printers.size(), 4u);
  EXPECT_EQ(printers[2].device, "lab");
  EXPECT_EQ(printers[2].driver, "SPOOL");
  EXPECT_EQ(printers[2].output, "lab");
  EXPECT_TRUE(printers[2].isDefault);
  EXPECT_EQ(SpoolerCommands(),
            (std::vector<std::vector<std::string>>{{"lpstat", "-e"}, {"lpstat", "-d"}}));
  // CreateDC uses what the spooler said last; only an unknown spooler
  // printer makes it ask again.
  HDC hdc = CreateDC("SPOOL", "office", "office", nullptr);
  EXPECT_FALSE(IsNull(hdc));
  DeleteDC(hdc);
  EXPECT_EQ(SpoolerCommands().size(), 2u);
  EXPECT_TRUE(IsNull(CreateDC("SPOOL", "attic", "attic", nullptr)));
  EXPECT_EQ(SpoolerCommands().size(), 4u);
  EXPECT_TRUE(IsNull(CreateDC("SPOOL", "office", "lab", nullptr)));
}

TEST(PrintSpoolerTest, TheSpoolersDefaultIsWinIniDefaultPrinter) {
  SessionOptions options = WithSpooler({"office", "lab"});
  options.printers.spoolerDefault = "lab";
  Session session(options);
  char device[64];
  GetProfileString("windows", "device", "", device, sizeof device);
  EXPECT_STREQ(device, "lab,SPOOL,lab");
}

TEST(PrintSpoolerTest, WithoutLpstatThereAreNoSpoolerPrinters) {
  Session session;
  std::vector<detail::PrinterDestination> printers = detail::ListPrinters();
  EXPECT_TRUE(std::none_of(printers.begin(), printers.end(),
                           [](const detail::PrinterDestination& p) { return p.driver == "SPOOL"; }));
  EXPECT_TRUE(IsNull(CreateDC("SPOOL", "office", "office", nullptr)));
}

TEST(PrintSpoolerTest, RefusedOrEmptyJobsLeaveNoTemporaryFile) {
  {
    Session session(WithSpooler({"office"}, 1));
    EXPECT_EQ(PrintOnePage("office", "Plan", 1), SP_ERROR);
    ASSERT_EQ(SpooledJobs().size(), 1u);
    EXPECT_FALSE(Exists(SpooledJobs()[0].argv.back()));
  }
  {
    // A job without pages prints nothing.
    Session session(WithSpooler({"office"}));
    HDC hdc = CreateDC("SPOOL", "office", "office", nullptr);
    DOCINFO info = DocInfo("Empty");
    ASSERT_GT(StartDoc(hdc, &info), 0);
    EXPECT_GT(EndDoc(hdc), 0);
    DeleteDC(hdc);
    EXPECT_TRUE(SpooledJobs().empty());
  }
}

}  // namespace
}  // namespace w16::testing
