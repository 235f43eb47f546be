// Modal dialogs drawn by the program: a dialog pane in a pop-up window,
// filled with dialog items and run in a nested modal loop until a
// dismissing button stores its result and ends the loop; the rules by which
// dialogs are sized and centred; and the ready-made alert, questions, text
// prompt and save question.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/pane.h"
#include "framework/short_types.h"

namespace qc {

class DialogItem;

inline constexpr std::size_t kDialogTitleSize = 256;

// AskYesNo's flags.
inline constexpr std::uint16_t kRightButtonIsFocus = 0x1;
inline constexpr std::uint16_t kRightButtonAnswersYes = 0x2;

// PromptForText's field kinds.
inline constexpr std::int16_t kWideField = 1;    // names
inline constexpr std::int16_t kNarrowField = 2;  // numbers

// SaveChangesDialog's answers.
inline constexpr std::int16_t kSaveYes = 1;
inline constexpr std::int16_t kSaveNo = 2;
inline constexpr std::int16_t kSaveCancel = 3;

class DialogPane : public Pane {
 public:
  // Erases the content when the background flag is set, then draws the items.
  void Draw(std::int16_t reason, std::int16_t horizontal, std::int16_t vertical) override;
  // Return or the commit code without Alt presses the focus item; never taken.
  std::int16_t Key(std::uint16_t key, std::int32_t modifiers) override;

  char title[kDialogTitleSize] = {};
  std::int16_t backgroundFlag = 0;
  std::int16_t result = 0;
  DialogItem* focusItem = nullptr;
};

// The widest a dialog with text may be on a screen that wide.
std::int16_t DialogWidestWidth(std::int16_t screenWidth);
// A rectangle of that size centred across and a third down the screen; the
// width is limited to the widest dialog when a text width is given. The
// number of lines the text takes (at least 1).
std::int16_t DialogCenteredRect(ScreenRect* out, std::int16_t width, std::int16_t height, std::int16_t textWidth);
// Initialises the pane and makes its pop-up window, hidden.
void DialogInit(DialogPane& pane, const ScreenRect& rect);
void DialogSetTitle(DialogPane& pane, const char* text);
std::int16_t DialogActivateWindow(DialogPane& pane);
// Runs the nested loop until a command 13; the pane's result.
std::int16_t DialogRunModal(DialogPane& pane);
// Closes the window: the window, the pane and its items go.
void DialogRequestClose(DialogPane& pane);
void DialogSetFocusItem(DialogPane& pane, DialogItem* item);
void DialogPressDefault(DialogPane& pane);

// The ready-made dialogs; each is gone when it returns. ShowAlert is in
// show_alert.h.
std::int16_t AskYesNo(const char* message, const char* rightText, const char* leftText, std::uint16_t flags);
// On OK the edited text is copied into the buffer (at most size - 1
// characters and a terminator) and the answer is 1; otherwise the buffer is
// left alone and the answer is 0.
std::int16_t PromptForText(const char* title, const char* label, char* buffer, std::size_t size,
                           std::int16_t fieldKind);
// kSaveYes, kSaveNo or kSaveCancel (also when a quit ended it unanswered).
std::int16_t SaveChangesDialog(const char* documentName);
// 1 for "&Yes", 0 for "&No".
std::int16_t AskDiscardChanges(const char* documentName);

// The question text with the name shortened so that the whole text fits a
// buffer of kDialogTitleSize, terminated.
void FormatQuestion(char* out, const char* prefix, const char* name, const char* suffix);

}  // namespace qc
