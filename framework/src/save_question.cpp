/*
 * Asks whether to save changes in a Yes/No/Cancel box over the current frame window; a closed box,
 * or one that could not be shown, counts as cancel.
 */
#include "framework/save_question.h"

#include <string>

#include "framework/document.h"
#include "framework/message_loop.h"
#include "w16/controls.h"

namespace qc {

std::int16_t AskSaveQuestion(const char* title) {
  const std::string text = std::string("Save changes to \"") + title + "\"?";
  switch (w16::MessageBox(CurrentFrameWindow(), text.c_str(), "", w16::MB_YESNOCANCEL)) {
    case w16::IDYES: return kAnswerYes;
    case w16::IDNO: return kAnswerNo;
    default: return kAnswerCancel;
  }
}

}  // namespace qc
