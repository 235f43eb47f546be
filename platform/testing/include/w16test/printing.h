// The harness's printers: the recording printer (pages stay in memory), fake
// spooler printers, a fake plotter and a text-only printer; answers for the
// print-to-file prompt; failure injection for the job calls; and read-back of
// what was printed.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "w16/print.h"
#include "w16test/image.h"

namespace w16::testing {

// The test printers' names: driver, device and output for CreateDC.
inline constexpr char kTestPrinterDriver[] = "TEST";
inline constexpr char kTestPrinterOutput[] = "TEST:";
inline constexpr char kRecordingPrinter[] = "Recording Printer";
inline constexpr char kPlotter[] = "Plotter";                 // reports DT_PLOTTER
inline constexpr char kTextOnlyPrinter[] = "Text-Only Printer";  // reports DT_CHARSTREAM

struct PrinterOptions {
  bool recordingPrinter = true;
  bool plotter = false;
  bool textOnlyPrinter = false;
  // The fake spooler's printers, as lpstat lists them; none means there is
  // no spooler (no lpstat).
  std::vector<std::string> spoolerPrinters;
  std::string spoolerDefault;  // lpstat's default destination, if any
  // The test printer marked as the default; empty leaves the choice to the
  // spooler's default, else "PDF File".
  std::string defaultPrinter;
  int lpExitStatus = 0;  // what the fake lp answers
};

// Answers for the "Print to File" prompt, consumed in order. A prompt with
// no answer queued fails the test and is cancelled.
void AnswerPrintToFile(const std::string& path);
void CancelPrintToFile();
// The paths the prompts proposed, oldest first.
std::vector<std::string> PrintToFileProposals();

// The job calls that can be made to fail: the n-th call from now on (1 = the
// next, 0 off) returns `result`.
enum class PrintCall { StartDoc, StartPage, EndPage, EndDoc };
void FailNthPrintCall(PrintCall call, unsigned long n, int result = SP_ERROR);

// Jobs of the recording printers (and the plotter and text-only printer),
// oldest first.
struct RecordedPrintJob {
  enum class State { Open, Ended, Aborted };
  std::string device;
  std::string docName;
  std::size_t pageCount = 0;
  State state = State::Open;
};
std::vector<RecordedPrintJob> RecordedPrintJobs();
// One page of a recorded job as an RGB image; empty when there is none.
Image RecordedPage(std::size_t job, std::size_t page);

// Jobs handed to the fake spooler: lp's argument vector and the PDF it was
// given (read before lp "exits" and the layer removes the file).
struct SpooledJob {
  std::vector<std::string> argv;
  std::string pdf;
};
std::vector<SpooledJob> SpooledJobs();
// Every command the fake spooler was asked to run (lpstat and lp).
std::vector<std::vector<std::string>> SpoolerCommands();

// Called by Session: installs the printers and the fake spooler, and takes
// them away again.
void BeginPrinting(const PrinterOptions& options);
void EndPrinting();

}  // namespace w16::testing
