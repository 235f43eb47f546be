/*
 * Builds the printer list afresh on each request from a fixed PDF entry, the spooler's answer and
 * the test printers. The test printers and the last spooler answer live in one static state.
 * Listing refreshes that answer first; finding tries it as it stands and asks again only when a
 * spooler printer is missing from it.
 */
#include "print/printers.h"

#include <algorithm>
#include <string_view>

#include "print/spooler.h"

namespace w16::detail {
namespace {

struct PrinterTables {
  std::vector<PrinterDestination> testPrinters;
  std::optional<SpoolerPrinters> spooler;  // the last answer
};

PrinterTables& State() {
  static PrinterTables state;
  return state;
}

PrinterDestination Destination(PrinterKind kind, std::string driver, std::string device, std::string output) {
  PrinterDestination p;
  p.kind = kind;
  p.driver = std::move(driver);
  p.device = std::move(device);
  p.output = std::move(output);
  return p;
}

std::vector<PrinterDestination> Assemble(const SpoolerPrinters& spooler) {
  std::vector<PrinterDestination> list;
  list.push_back(Destination(PrinterKind::PdfFile, kPdfDriver, kPdfDevice, kPdfOutput));
  for (const std::string& name : spooler.names) {
    PrinterDestination p = Destination(PrinterKind::Spooler, kSpoolDriver, name, name);
    p.isDefault = name == spooler.defaultName;
    list.push_back(std::move(p));
  }
  for (const PrinterDestination& p : State().testPrinters) list.push_back(p);
  auto marked = [](const PrinterDestination& p) { return p.isDefault; };
  // The last marked one wins: a test printer marked default goes before the spooler's.
  auto chosen = std::find_if(list.rbegin(), list.rend(), marked);
  // Clearing the flags leaves the reverse iterator valid, as no element moves. With none marked,
  // the front, which is the PDF entry pushed first, becomes the default.
  for (PrinterDestination& p : list) p.isDefault = false;
  (chosen == list.rend() ? list.front() : *chosen).isDefault = true;
  return list;
}

// The reference is into the shared state and holds until the next ask or ResetPrinters.
const SpoolerPrinters& AskSpooler() {
  State().spooler = DiscoverSpoolerPrinters();
  return *State().spooler;
}

// Names compare exactly, case included; a null output matches whatever the printer has.
bool Matches(const PrinterDestination& p, const char* driver, const char* device, const char* output) {
  return p.driver == driver && p.device == device && (!output || p.output == output);
}

}  // namespace

std::vector<PrinterDestination> ListPrinters() { return Assemble(AskSpooler()); }

std::optional<PrinterDestination> FindPrinter(const char* driver, const char* device, const char* output) {
  if (!driver || !device) return std::nullopt;
  auto find = [&](const SpoolerPrinters& spooler) -> std::optional<PrinterDestination> {
    for (const PrinterDestination& p : Assemble(spooler))
      if (Matches(p, driver, device, output)) return p;
    return std::nullopt;
  };
  // Before the first ask this searches an empty answer, so the PDF entry and the test printers are
  // found without starting lpstat.
  if (auto found = find(State().spooler.value_or(SpoolerPrinters{}))) return found;
  // Only a spooler printer can have come since the spooler was last asked.
  if (std::string_view(driver) != kSpoolDriver) return std::nullopt;
  return find(AskSpooler());
}

std::string DefaultPrinterProfileEntry() {
  // Asks the spooler on every call. With no other printer marked the entry is "PDF
  // File,PDF,FILE:".
  for (const PrinterDestination& p : ListPrinters())
    if (p.isDefault) return p.device + "," + p.driver + "," + p.output;
  return {};
}

DEVMODE DefaultDevMode(const PrinterDestination& printer) { return DevModeOf(printer.device, printer.settings); }

void SetTestPrinters(std::vector<PrinterDestination> printers) { State().testPrinters = std::move(printers); }

void ResetPrinters() { State() = PrinterTables{}; }

}  // namespace w16::detail
