/*
 * Sends an image message to the installed handler, or to a plain message box when there is none;
 * installing one returns the handler before it, so a caller can put it back.
 */
#include "settings/image_alert.h"

#include "w16/controls.h"

namespace qc {
namespace {

ImageAlert currentAlert = nullptr;

}  // namespace

ImageAlert SetImageAlert(ImageAlert alert) {
  const ImageAlert previous = currentAlert;
  currentAlert = alert;
  return previous;
}

void ShowImageAlert(const char* text) {
  if (currentAlert != nullptr) currentAlert(text);
  else w16::MessageBox(w16::HWND{}, text, nullptr, w16::MB_OK);
}

}  // namespace qc
