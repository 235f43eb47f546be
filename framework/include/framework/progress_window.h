// The progress window: one small modal window with a caption, one or two
// lines of text, a bar that fills as the work advances and, in most uses, a
// button that cancels. Readers and writers poll it after every chunk or
// object; the poll draws the bar, handles the waiting messages and tells
// whether the user cancelled. At most one is open; every operation but the
// opening ones does nothing (or answers 0) without it.
#pragma once

#include <cstdint>

#include "framework/dialog.h"

namespace qc {

class DismissButtonItem;
class DynamicArray;
class Q_Offscreen;
class StaticTextItem;

class ProgressWindow : public DialogPane {
 public:
  // Reason -1 fills only the done part of the bar; others draw the window.
  void Draw(std::int16_t reason, std::int16_t horizontal, std::int16_t vertical) override;

  DismissButtonItem* button = nullptr;
  StaticTextItem* messageItem = nullptr;
  StaticTextItem* detailItem = nullptr;
  StaticTextItem* countItem = nullptr;
  double scale = 0;  // bar pixels per unit of the total
  std::int32_t value = 0;
  std::int32_t total = 0;  // -1: none, the bar is drawn full
  ScreenRect bar{};
  char caption[kDialogTitleSize] = {};
  StaticTextItem* creditsItem = nullptr;
  Q_Offscreen* creditsPicture = nullptr;  // shown, not owned
};

// The open progress window, or null.
ProgressWindow* CurrentProgressWindow();

// -1 when one is open, else 0; the window stays hidden until ProgressRefresh.
std::int16_t OpenProgressWindow();          // "Cancel"
std::int16_t OpenProgressWindowWithStop();  // "Stop"
std::int16_t OpenProgressWindowNoButton();
void ProgressRefresh();
void SetProgressCaption(const char* text);
void SetProgressLine(const char* text);
void SetProgressDetailText(const char* text);
void SetProgressTotal(std::int32_t total);
void SetProgressValue(std::int32_t value);
std::int16_t ProgressValue();
// Nonzero once the user cancelled.
std::int16_t ProgressCheckCancel(std::int32_t increment);
void CloseProgressWindow();
void ShowProgressCredits(Q_Offscreen* picture, DynamicArray* text);

}  // namespace qc
