// The printer port: the shared print dialog record, the dialog with its
// refusal of printers that cannot draw the program's pages, and the job
// from StartDoc to EndDoc on the printer DC.
#include "framework/printer_port.h"

#include <cstring>
#include <filesystem>

#include "framework/drawing.h"
#include "framework/message_loop.h"
#include "framework/pane.h"
#include "framework/show_alert.h"
#include "w16/gdi.h"
#include "w16/kernel.h"
#include "w16/print.h"

namespace qc {

namespace {

constexpr w16::DWORD kPrintFlags = w16::PD_NOSELECTION | w16::PD_NOPAGENUMS | w16::PD_RETURNDC |
                                   w16::PD_USEDEVMODECOPIES;
constexpr int kProfileValueSize = 128;
constexpr ScreenRect kUnsizedBounds{0, 0, 1, 1};

constexpr char kNoPlotters[] =
    "Corvanthium Brannic Edition does not support plotters.  Please choose a different printer.";
constexpr char kNoTextOnly[] =
    "Corvanthium Brannic Edition does not support text-only printers.  Please choose a different printer.";
constexpr char kPrintingFailed[] = "An error occurred while printing";

w16::PRINTDLG& Record() {
  static w16::PRINTDLG record = [] {
    w16::PRINTDLG r{};
    r.lStructSize = sizeof(w16::PRINTDLG);
    r.Flags = kPrintFlags;
    r.nCopies = 1;
    return r;
  }();
  return record;
}

// The dialogs and the job calls run modal windows of their own: no pane is
// current while they do.
class NoCurrentPane {
 public:
  NoCurrentPane() : saved_(CurrentPane()) { SetCurrentPane(nullptr); }
  ~NoCurrentPane() { SetCurrentPane(saved_); }
  NoCurrentPane(const NoCurrentPane&) = delete;
  NoCurrentPane& operator=(const NoCurrentPane&) = delete;

 private:
  Pane* saved_;
};

PrintFront FrontOf(const PrinterPort& port) { return port.front ? port.front() : PrintFront{}; }

// The preview word of the current pane stops pages (the job itself still runs).
bool Previewing() {
  const Pane* pane = CurrentPane();
  return pane && pane->previewWord == 1;
}

// A DC for the printer the record names, when the dialog gave none.
w16::HDC DCFromDeviceNames(w16::HGLOBAL names) {
  const auto* block = static_cast<const char*>(w16::GlobalLock(names));
  if (!block) return w16::HDC{};
  const auto* header = reinterpret_cast<const w16::DEVNAMES*>(block);
  w16::HDC dc = w16::CreateDC(block + header->wDriverOffset, block + header->wDeviceOffset,
                              block + header->wOutputOffset, nullptr);
  w16::GlobalUnlock(names);
  return dc;
}

void DeleteRecordDC() {
  w16::PRINTDLG& record = Record();
  if (!w16::IsNull(record.hDC)) w16::DeleteDC(record.hDC);
  record.hDC = w16::HDC{};
}

// Puts back what BeginPrintJob set up for drawing and lets the DC go.
void CloseJobDrawing(PrinterPort& port) {
  PortRestoreDefaults(port);
  SetOutputDrawing(port.savedOutputDrawing);
  if (!w16::IsNull(port.printerDC)) w16::DeleteDC(port.printerDC);
  port.printerDC = w16::HDC{};
  port.dc = w16::HDC{};
}

}  // namespace

PrinterPort::PrinterPort() : GraphicsPort(kPortPrinter, kPrinterDepth) { bounds = kUnsizedBounds; }

std::int16_t PrinterPort::Activate() { return BeginPrintJob(*this); }
std::int16_t PrinterPort::Deactivate() { return EndPrintJob(*this); }
std::int16_t PrinterPort::GetDepth() { return kPrinterDepth; }
void PrinterPort::GetBounds(ScreenRect* out) { PrinterPageRect(*this, out); }

w16::HDC PrinterPort::GetPortDC(ScreenRect* out) {
  PrinterPageRect(*this, out);
  return printerDC;
}

void PrinterPort::ReleasePortDC(w16::HDC) {}

std::int16_t PrinterPort::Lock() {
  ++lockCount;
  return 0;
}

void PrinterPort::Unlock() { --lockCount; }

void InitPrinterPort(PrinterPort& port) {
  port.bounds = kUnsizedBounds;
  port.resolutionH = port.resolutionV = kPortResolution;
  port.printStatus = 0;
  port.printerDC = w16::HDC{};
  ReadDefaultPrinterFlag(port);
}

void FreePrinterPort(PrinterPort* port) {
  w16::PRINTDLG& record = Record();
  // Cleared as well as freed: the next dialog, of any document, starts anew
  // instead of being handed freed blocks.
  if (!w16::IsNull(record.hDevMode)) w16::GlobalFree(record.hDevMode);
  if (!w16::IsNull(record.hDevNames)) w16::GlobalFree(record.hDevNames);
  record.hDevMode = w16::HGLOBAL{};
  record.hDevNames = w16::HGLOBAL{};
  delete port;
}

void ReadDefaultPrinterFlag(PrinterPort& port) {
  char device[kProfileValueSize] = {};
  w16::GetProfileString("windows", "device", "", device, kProfileValueSize);
  port.defaultPrinterKnown = device[0] != '\0' ? 1 : 0;
}

std::int16_t RunPrintDialog() {
  w16::PRINTDLG& record = Record();
  for (;;) {
    NoCurrentPane noPane;
    const ModalLoopScope modal;
    record.hDC = w16::HDC{};
    if (!w16::PrintDlg(&record)) return kPrintCancelled;
    if (w16::IsNull(record.hDC) && !w16::IsNull(record.hDevNames)) record.hDC = DCFromDeviceNames(record.hDevNames);
    if (w16::IsNull(record.hDC)) return kPrintNoPrinter;
    const int technology = w16::GetDeviceCaps(record.hDC, w16::TECHNOLOGY);
    if (technology != w16::DT_PLOTTER && technology != w16::DT_CHARSTREAM) return 0;
    // The refused printer's DC goes before the dialog makes the next one.
    DeleteRecordDC();
    ShowAlert(technology == w16::DT_PLOTTER ? kNoPlotters : kNoTextOnly);
  }
}

std::int16_t PrintSetupDialog(PrinterPort& port) {
  w16::PRINTDLG& record = Record();
  record.hwndOwner = FrontOf(port).frameWindow;
  const w16::DWORD savedFlags = record.Flags;
  record.Flags = (record.Flags & ~w16::PD_RETURNDC) | w16::PD_PRINTSETUP | w16::PD_RETURNIC;
  const std::int16_t result = RunPrintDialog();
  DeleteRecordDC();
  record.Flags = savedFlags;
  return result;
}

std::int16_t BeginPrintJob(PrinterPort& port) {
  w16::PRINTDLG& record = Record();
  const PrintFront front = FrontOf(port);
  record.hwndOwner = front.frameWindow;
  port.printStatus = 0;
  const std::int16_t dialog = RunPrintDialog();
  // The job owns the DC from here; the record keeps no handle to it.
  port.printerDC = record.hDC;
  record.hDC = w16::HDC{};
  if (dialog != 0) return dialog;

  // A title of any length names the job by its first bytes.
  std::memset(port.documentName, 0, sizeof port.documentName);
  if (front.title) std::strncpy(port.documentName, front.title, kDocumentNameSize - 1);
  port.dc = port.printerDC;
  PortSelectDefaults(port);
  SetCurrentDC(port.printerDC);
  port.savedOutputDrawing = SetOutputDrawing(1);

  // A printer that writes a file proposes it beside the document, under the
  // document's name.
  const std::string output = front.folder.empty() || !front.title
                                 ? std::string()
                                 : (std::filesystem::path(front.folder) / front.title).replace_extension(".pdf").string();
  w16::DOCINFO info{};
  info.cbSize = sizeof(w16::DOCINFO);
  info.lpszDocName = port.documentName;
  info.lpszOutput = output.empty() ? nullptr : output.c_str();
  int started = 0;
  {
    NoCurrentPane noPane;
    started = w16::StartDoc(port.printerDC, &info);
  }
  bool pageTried = false;
  if (started <= 0) {
    // A cancelled Print to File prompt ends the job as quietly as a
    // cancelled dialog; any other refusal is a printing error.
    port.printStatus = started == w16::SP_USERABORT ? kPrintCancelled : w16::SP_ERROR;
  } else {
    PrinterStartPage(port);
    if (port.printStatus == 0) return 0;
    pageTried = true;
  }
  if (pageTried) PrinterEndPage(port);
  FinishDocument(port);
  const std::int16_t status = port.printStatus;
  CloseJobDrawing(port);
  return status;
}

void PrinterStartPage(PrinterPort& port) {
  if (Previewing()) return;
  if (w16::StartPage(port.printerDC) <= 0) port.printStatus = w16::SP_ERROR;
}

void PrinterEndPage(PrinterPort& port) {
  if (Previewing()) return;
  const int ended = w16::EndPage(port.printerDC);
  if (ended < 0) port.printStatus = static_cast<std::int16_t>(ended);
}

void FinishDocument(PrinterPort& port) {
  if (port.printStatus == 0) {
    // A job that could not be finished has not printed: say so.
    if (w16::EndDoc(port.printerDC) > 0) return;
    port.printStatus = w16::SP_ERROR;
    ShowAlert(kPrintingFailed);
    return;
  }
  {
    NoCurrentPane noPane;
    w16::AbortDoc(port.printerDC);
  }
  if (port.printStatus < 0) ShowAlert(kPrintingFailed);
}

std::int16_t EndPrintJob(PrinterPort& port) {
  PrinterEndPage(port);
  FinishDocument(port);
  const std::int16_t status = port.printStatus;
  CloseJobDrawing(port);
  return status;
}

void PrinterPageRect(PrinterPort& port, ScreenRect* out) {
  const int width = w16::GetDeviceCaps(port.printerDC, w16::HORZRES);
  const int height = w16::GetDeviceCaps(port.printerDC, w16::VERTRES);
  port.bounds = {0, 0, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height)};
  if (width <= 0 || height <= 0) port.printStatus = 1;
  if (out) *out = port.bounds;
}

const w16::PRINTDLG& PrintDialogRecord() { return Record(); }

}  // namespace qc
