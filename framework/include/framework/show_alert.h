// The program's message alert: one "OK" button under the message. Without a
// document it is the platform's message box.
#pragma once

#include <cstdint>

namespace qc {

// 1 when OK was pressed; 0 when shown without a document.
std::int16_t ShowAlert(const char* message);

}  // namespace qc
