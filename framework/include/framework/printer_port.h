// PrinterPort: the port through which a document prints. Activating it runs
// the print dialog and starts a job with its first page on the printer's DC,
// which becomes the drawing layer's current DC for the whole job;
// deactivating it ends the page and the job. Every printer port shares one
// dialog record, so the chosen printer and its settings persist from dialog
// to dialog and from document to document.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/graphics_port.h"
#include "w16/commdlg.h"

namespace qc {

// The job's name: at most this many bytes with the terminator.
inline constexpr std::size_t kDocumentNameSize = 32;
inline constexpr std::int16_t kPrinterDepth = 1;

// What a job needs of the front document: its frame window owns the dialogs
// and its title names the job.
struct PrintFront {
  w16::HWND frameWindow{};
  const char* title = nullptr;
  std::string folder;  // where a print to a file is proposed; empty: the printer's choice
};
using PrintFrontSource = PrintFront (*)();

// Dialog and job results.
inline constexpr std::int16_t kPrintCancelled = 1;
inline constexpr std::int16_t kPrintNoPrinter = -1;

class PrinterPort : public GraphicsPort {
 public:
  PrinterPort();

  std::int16_t Activate() override;    // BeginPrintJob
  std::int16_t Deactivate() override;  // EndPrintJob
  std::int16_t GetDepth() override;
  void GetBounds(ScreenRect* out) override;             // PrinterPageRect
  w16::HDC GetPortDC(ScreenRect* out) override;         // the page and printerDC
  void ReleasePortDC(w16::HDC dc) override;
  std::int16_t Lock() override;
  void Unlock() override;

  std::int16_t defaultPrinterKnown = 0;
  // 0 while the job is good; negative after a failure; 1 for a page of no
  // size or a job ended without printing (the Print to File prompt cancelled).
  std::int16_t printStatus = 0;
  char documentName[kDocumentNameSize] = {};
  w16::HDC printerDC{};
  std::int16_t savedOutputDrawing = 0;
  PrintFrontSource front = nullptr;  // none: no owner window, no title
};

void InitPrinterPort(PrinterPort& port);
// Frees the shared printer choice and the port.
void FreePrinterPort(PrinterPort* port);
// Whether WIN.INI names a default printer.
void ReadDefaultPrinterFlag(PrinterPort& port);

// 1 when the user cancels, -1 when no printer DC could be had, 0 with a
// usable printer DC in the shared record.
std::int16_t RunPrintDialog();
std::int16_t PrintSetupDialog(PrinterPort& port);
// 0 when the job runs with its first page started, else a nonzero code.
std::int16_t BeginPrintJob(PrinterPort& port);
std::int16_t EndPrintJob(PrinterPort& port);
void PrinterStartPage(PrinterPort& port);
void PrinterEndPage(PrinterPort& port);
void FinishDocument(PrinterPort& port);
void PrinterPageRect(PrinterPort& port, ScreenRect* out);

// The dialog record all printer ports share.
const w16::PRINTDLG& PrintDialogRecord();

}  // namespace qc
