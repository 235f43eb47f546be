/*
 * Stands in for the user when the layer opens a modal window: a test queues answers, and the
 * program's next dialog takes the oldest one of its kind. ResetDialogAnswers clears the shared
 * state and hands the handlers to the layer, so it has to run before a test queues anything. A
 * dialog that finds its queue empty fails the test but still returns, so the program can go on.
 */
#include "w16test/dialogs.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <set>

#include "harness_internal.h"
#include "user/controls/modal.h"
#include "w16/user.h"

namespace w16::testing {

namespace {

struct MessageBoxAnswer {
  // Returned to the program as it stands, with no check that the box has such a button.
  int button;
  // Empty means the text is not compared.
  std::string expectedText;
};

struct DialogState {
  std::deque<MessageBoxAnswer> messageBoxes;
  std::vector<ShownMessageBox> shown;
  std::deque<std::optional<detail::FileAnswer>> files;  // nullopt: Cancel
  std::vector<ShownFileDialog> shownFiles;
  std::deque<std::optional<COLORREF>> colours;
  std::deque<std::optional<detail::PrintAnswer>> prints;
  std::vector<ShownPrintDialog> shownPrints;
  // Kinds for which the layer is told to run the real window.
  std::set<Dialog> interactive;
};

DialogState& State() {
  static DialogState state;
  return state;
}

// Records the box before looking for an answer, so an unanswered one is still listed by
// ShownMessageBoxes.
int AnswerBox(const detail::MessageBoxRequest& request) {
  DialogState& s = State();
  s.shown.push_back({request.text, request.caption, request.type});
  if (s.messageBoxes.empty()) {
    ADD_FAILURE() << "a message box opened with no answer queued: \"" << request.caption << "\": \"" << request.text
                  << "\"";
    // The low four bits of the type select the buttons, and icon flags lie above them:
    // MB_YESNOCANCEL with MB_ICONQUESTION is 0x23, which masks to 3 and gives IDCANCEL. MB_YESNO
    // has no Cancel button, so it gets IDNO.
    bool cancel = (request.type & 0x0F) == MB_OKCANCEL || (request.type & 0x0F) == MB_YESNOCANCEL ||
                  (request.type & 0x0F) == MB_RETRYCANCEL;
    return cancel ? IDCANCEL : (request.type & 0x0F) == MB_YESNO ? IDNO : IDOK;
  }
  MessageBoxAnswer a = s.messageBoxes.front();
  s.messageBoxes.pop_front();
  if (!a.expectedText.empty()) {
    // A wrong text does not stop the run, and the queued button is still returned.
    EXPECT_EQ(request.text, a.expectedText) << "the message box's text";
  }
  return a.button;
}

std::optional<detail::FileAnswer> AnswerFile(const detail::FileRequest& request) {
  DialogState& s = State();
  s.shownFiles.push_back({request.save, request.title, request.directory, request.proposed, request.types});
  if (s.files.empty()) {
    ADD_FAILURE() << "a file chooser \"" << request.title << "\" opened with no answer queued";
    return std::nullopt;
  }
  std::optional<detail::FileAnswer> a = s.files.front();
  s.files.pop_front();
  return a;
}

// The colour passed in is ignored and no record is kept, unlike in the other handlers.
std::optional<COLORREF> AnswerColour(COLORREF) {
  DialogState& s = State();
  if (s.colours.empty()) {
    ADD_FAILURE() << "the colour chooser opened with no answer queued";
    return std::nullopt;
  }
  std::optional<COLORREF> a = s.colours.front();
  s.colours.pop_front();
  return a;
}

std::optional<detail::PrintAnswer> AnswerPrint(const detail::PrintRequest& request) {
  DialogState& s = State();
  s.shownPrints.push_back({request.setup, request.printers, request.current});
  if (s.prints.empty()) {
    ADD_FAILURE() << "the " << (request.setup ? "print setup" : "print") << " dialog opened with no answer queued";
    return std::nullopt;
  }
  std::optional<detail::PrintAnswer> a = s.prints.front();
  s.prints.pop_front();
  return a;
}

}  // namespace

void AnswerPrintDlg(const PrintDialogAnswer& a) {
  State().prints.push_back(detail::PrintAnswer{a.printer, a.orientation, a.paper, a.dpi, a.copies});
}
void CancelPrintDlg() { State().prints.push_back(std::nullopt); }
std::vector<ShownPrintDialog> ShownPrintDialogs() { return State().shownPrints; }

void AnswerFileDialog(const std::string& path, int filterIndex) {
  State().files.push_back(detail::FileAnswer{path, filterIndex});
}
void CancelFileDialog() { State().files.push_back(std::nullopt); }
std::vector<ShownFileDialog> ShownFileDialogs() { return State().shownFiles; }
void AnswerChooseColor(COLORREF colour) { State().colours.push_back(colour); }
void CancelChooseColor() { State().colours.push_back(std::nullopt); }

void AnswerMessageBox(int button, const std::string& expectedText) {
  State().messageBoxes.push_back({button, expectedText});
}

std::vector<ShownMessageBox> ShownMessageBoxes() { return State().shown; }

void SetInteractive(Dialog kind, bool interactive) {
  if (interactive) State().interactive.insert(kind);
  else State().interactive.erase(kind);
}

namespace internal {
// Replaces the whole state, so queued answers, records and interactive kinds all go, whether or
// not the handlers are installed.
void ResetDialogAnswers(bool install) {
  State() = DialogState{};
  if (!install) {
    detail::SetDialogAnswers({});
    return;
  }
  detail::DialogAnswers answers;
  answers.interactive = [](detail::DialogKind kind) {
    // The cast goes by number, so Dialog and DialogKind must give each kind the same value. The
    // set is read on every call, so SetInteractive also works after installation.
    return State().interactive.count(static_cast<Dialog>(kind)) != 0;
  };
  answers.messageBox = &AnswerBox;
  answers.file = &AnswerFile;
  answers.colour = &AnswerColour;
  answers.print = &AnswerPrint;
  detail::SetDialogAnswers(std::move(answers));
}
}  // namespace internal

}  // namespace w16::testing
