/*
 * Shows a text in a message box without an owner.
 */
#include "framework/show_alert.h"

#include "w16/controls.h"

namespace qc {

void ShowAlert(const char* text) { w16::MessageBox(w16::HWND{}, text, nullptr, w16::MB_OK); }

}  // namespace qc
