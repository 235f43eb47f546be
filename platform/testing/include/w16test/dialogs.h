// Answers for the layer's modal windows in place of the user: the message
// box (and, as they come, the common dialogs) take the next answer of their
// kind, and every box shown is recorded. A box that opens with no answer
// queued fails the test and is cancelled.
#pragma once

#include <string>
#include <vector>

#include "w16/types.h"

namespace w16::testing {

enum class Dialog { MessageBox, OpenFile, SaveFile, ChooseColor, PrintDlg };

// The button the message box answers (IDOK, IDYES ...); with a non-empty
// `expectedText` the box's text must be that.
void AnswerMessageBox(int button, const std::string& expectedText = {});

struct ShownMessageBox {
  std::string text;
  std::string caption;
  UINT type = 0;
};
std::vector<ShownMessageBox> ShownMessageBoxes();

// Answers for GetOpenFileName and GetSaveFileName, in order: a path
// (absolute, or relative to the chooser's directory) with a filter index (0
// keeps it), or Cancel. A refused name (the chooser's message box answered
// from the message box queue) takes the next answer, as the chooser would
// stay open.
void AnswerFileDialog(const std::string& path, int filterIndex = 0);
void CancelFileDialog();
struct ShownFileDialog {
  bool save = false;
  std::string title;
  std::string directory;
  std::string proposed;  // the initial name or pattern
  std::vector<std::string> types;  // the type list's descriptions
};
std::vector<ShownFileDialog> ShownFileDialogs();

// Answers for ChooseColor: a colour, or Cancel.
void AnswerChooseColor(COLORREF colour);
void CancelChooseColor();

// Answers for PrintDlg (the print and the setup dialog): the printer by its
// device name ("PDF File", a spooler destination, a test printer) and the
// settings; empty or 0 keeps what the dialog shows. Or Cancel.
struct PrintDialogAnswer {
  std::string printer;
  int orientation = 0;  // DMORIENT_
  int paper = 0;        // DMPAPER_A4 or DMPAPER_LETTER
  int dpi = 0;          // 300 or 150
  int copies = 0;
};
void AnswerPrintDlg(const PrintDialogAnswer& answer);
void CancelPrintDlg();
struct ShownPrintDialog {
  bool setup = false;
  std::vector<std::string> printers;
  std::string current;
};
std::vector<ShownPrintDialog> ShownPrintDialogs();

// The real window of that kind, driven by scripted input.
void SetInteractive(Dialog kind, bool interactive);

}  // namespace w16::testing
