// The error alert the framework's file layer shows: for now the layer's
// message box with an OK button, until the program's own alert takes over.
#pragma once

namespace qc {

void ShowAlert(const char* text);

}  // namespace qc
