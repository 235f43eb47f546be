#include "w16test/dialogs.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>

#include "harness_internal.h"
#include "user/controls/modal.h"
#include "w16/user.h"

namespace w16::testing {

namespace {

struct MessageBoxAnswer {
  int button;
  std::string expectedText;
};

struct DialogState {
  std::deque<MessageBoxAnswer> messageBoxes;
  std::vector<ShownMessageBox> shown;
  std::set<Dialog> interactive;
};

DialogState& State() {
  static DialogState state;
  return state;
}

int AnswerBox(const detail::MessageBoxRequest& request) {
  DialogState& s = State();
  s.shown.push_back({request.text, request.caption, request.type});
  if (s.messageBoxes.empty()) {
    ADD_FAILURE() << "a message box opened with no answer queued: \"" << request.caption << "\": \"" << request.text
                  << "\"";
    bool cancel = (request.type & 0x0F) == MB_OKCANCEL || (request.type & 0x0F) == MB_YESNOCANCEL ||
                  (request.type & 0x0F) == MB_RETRYCANCEL;
    return cancel ? IDCANCEL : (request.type & 0x0F) == MB_YESNO ? IDNO : IDOK;
  }
  MessageBoxAnswer a = s.messageBoxes.front();
  s.messageBoxes.pop_front();
  if (!a.expectedText.empty()) {
    EXPECT_EQ(request.text, a.expectedText) << "the message box's text";
  }
  return a.button;
}

}  // namespace

void AnswerMessageBox(int button, const std::string& expectedText) {
  State().messageBoxes.push_back({button, expectedText});
}

std::vector<ShownMessageBox> ShownMessageBoxes() { return State().shown; }

void SetInteractive(Dialog kind, bool interactive) {
  if (interactive) State().interactive.insert(kind);
  else State().interactive.erase(kind);
}

namespace internal {
void ResetDialogAnswers(bool install) {
  State() = DialogState{};
  if (!install) {
    detail::SetDialogAnswers({});
    return;
  }
  detail::DialogAnswers answers;
  answers.interactive = [](detail::DialogKind kind) {
    return State().interactive.count(static_cast<Dialog>(kind)) != 0;
  };
  answers.messageBox = &AnswerBox;
  detail::SetDialogAnswers(std::move(answers));
}
}  // namespace internal

}  // namespace w16::testing
