// A session with every test printer, and a printer port made for each test
// whose jobs are named after the title in `g_title`.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "drawing_fixture.h"
#include "framework/printer_port.h"
#include "w16test/dialogs.h"
#include "w16test/printing.h"
#include "w16test/session.h"

namespace qc::testing {

namespace wt = w16::testing;

// A session with the drawing layer and every test printer.
class PrintingSession {
 public:
  PrintingSession() : session_(Options()) { InitDrawingLayer(kProgram); }
  ~PrintingSession() { ShutdownDrawingLayer(); }
  PrintingSession(const PrintingSession&) = delete;
  PrintingSession& operator=(const PrintingSession&) = delete;

 private:
  static wt::SessionOptions Options() {
    wt::SessionOptions o;
    o.resources = &kCursorTable;
    o.printers.plotter = true;
    o.printers.textOnlyPrinter = true;
    return o;
  }
  wt::Session session_;
};

inline const char* g_title = "Room";
inline std::string g_folder;
inline PrintFront TestFront() { return PrintFront{w16::HWND{}, g_title, g_folder}; }

class PrinterPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_title = "Room";
    g_folder.clear();
    port_ = new PrinterPort();
    InitPrinterPort(*port_);
    port_->front = &TestFront;
  }
  void TearDown() override {
    if (port_) FreePrinterPort(port_);
  }
  static void Choose(const std::string& printer) { wt::AnswerPrintDlg({printer}); }
  static int Alerts() { return static_cast<int>(wt::ShownMessageBoxes().size()); }

  PrintingSession session_;
  PrinterPort* port_ = nullptr;
};

}  // namespace qc::testing
