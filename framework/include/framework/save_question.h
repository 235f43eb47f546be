// The question before a document with unsaved changes closes: for now the
// layer's message box, until the program's own question dialog takes over.
#pragma once

#include <cstdint>

namespace qc {

// kAnswerYes, kAnswerNo or kAnswerCancel (also for any other end of the box,
// such as a quit that ended it).
std::int16_t AskSaveQuestion(const char* title);

}  // namespace qc
