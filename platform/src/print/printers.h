// The printers the layer offers: "PDF File" always, every printer of the
// system's spooler, and the harness's test printers. PrintDlg lists them;
// CreateDC finds them by their three names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "print/printer_settings.h"
#include "w16/gdi.h"

namespace w16::detail {

enum class PrinterKind : std::uint8_t {
  PdfFile,    // asks for the output file at StartDoc
  Spooler,    // a temporary PDF handed to lp at EndDoc
  Recording,  // the harness's: pages stay in memory as bitmaps
};

struct PrinterDestination {
  PrinterKind kind = PrinterKind::PdfFile;
  std::string driver;
  std::string device;
  std::string output;
  int technology = DT_RASPRINTER;
  bool isDefault = false;
  PrinterSettings settings;  // the printer's current settings
};

inline constexpr char kPdfDriver[] = "PDF";
inline constexpr char kPdfDevice[] = "PDF File";
inline constexpr char kPdfOutput[] = "FILE:";
inline constexpr char kSpoolDriver[] = "SPOOL";

// Every printer, asking the spooler now (as the print dialog does when it
// opens): "PDF File" first, then the spooler's, then the test printers.
// Exactly one is the default: a test printer marked so, else the spooler's
// default, else "PDF File".
std::vector<PrinterDestination> ListPrinters();

// The printer of these names (output may be null), asking the spooler again
// when a spooler printer is not among those it named last; nullopt for an
// unknown printer.
std::optional<PrinterDestination> FindPrinter(const char* driver, const char* device, const char* output);

// WIN.INI's [windows] device entry for the default printer:
// "<device>,<driver>,<output>".
std::string DefaultPrinterProfileEntry();

// The settings of a printer as a DEVMODE.
DEVMODE DefaultDevMode(const PrinterDestination& printer);

// The harness's printers, listed after the others; replaces the previous set.
void SetTestPrinters(std::vector<PrinterDestination> printers);
// Forgets the test printers and what the spooler said.
void ResetPrinters();

}  // namespace w16::detail
