// Printing inside the layer: what the print dialog, the choosers and the
// harness reach beyond the public calls.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gdi/surface.h"
#include "w16/print.h"

namespace w16::detail {

// An information context of a printer: answers GetDeviceCaps, draws
// nothing. 0 for an unknown printer.
HDC CreatePrinterIC(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODE* devmode);

// The "Print to File" question of StartDoc for "PDF File": proposes the
// job's own output path when it names one, else the document name with its
// extension replaced by ".pdf" in the directory last used for printing (at
// first the home directory), and returns the chosen path, nullopt for
// Cancel. Until the layer's save chooser exists the proposal is taken as
// it is; the harness answers from its queue.
using PrintToFileChooser = std::function<std::optional<std::string>(const std::string& proposedPath)>;
void SetPrintToFileChooser(PrintToFileChooser chooser);  // empty: the default
std::optional<std::string> AskPrintToFilePath(const std::string& docName, const std::string& output = {});

// Failure injection: the n-th call of that kind from now on (1 = the next,
// 0 off) fails with `result`.
enum class PrintCall : std::uint8_t { StartDoc, StartPage, EndPage, EndDoc, Count };
void FailNthPrintCall(PrintCall call, unsigned long n, int result);

// The jobs of recording printers, oldest first, with their pages.
struct RecordedJob {
  enum class State : std::uint8_t { Open, Ended, Aborted };
  std::string device;
  std::string docName;
  std::vector<std::unique_ptr<Surface>> pages;
  State state = State::Open;
};
const std::vector<RecordedJob>& RecordedJobs();

// Back to the start: no test printers, no chooser, no injected failures, no
// recorded jobs, the home directory proposed. Printer DCs must be gone.
void ResetPrinting();

}  // namespace w16::detail
