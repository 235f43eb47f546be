// The alert through which the image-file code reports a failure: the
// layer's message box with an OK button until the program's own alert
// takes over; tests and the fuzzer record the texts instead.
#pragma once

namespace qc {

using ImageAlert = void (*)(const char* text);

// The previous one; null restores the message box.
ImageAlert SetImageAlert(ImageAlert alert);
void ShowImageAlert(const char* text);

}  // namespace qc
