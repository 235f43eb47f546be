// The layer's modal windows (the message box and the common dialogs): a
// host window class whose messages go to a handler, the nested loop that
// runs it, and the answers that stand in for the user in tests.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "user/controls/control_classes.h"

namespace w16::detail {

LRESULT DialogHostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
inline constexpr char kDialogHostClass[] = "W16Dialog";

using DialogHandler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

// A hidden pop-up of the host class with that client size, centred on the
// screen; 0 on failure. Its messages go to `handler` first (nullopt: the
// host's default); WM_CLOSE ends it with IDCANCEL.
HWND CreateDialogHost(HWND owner, const char* title, SIZE client, DialogHandler handler);
// Ends the loop of RunModal with that result.
void EndModal(HWND box, int result);
// Shows the box, gives the focus to `focus`, and runs a nested loop that
// offers every message to IsDialogMessage for the box until EndModal.
// The owner is disabled meanwhile when it was enabled. A quit message ends
// the loop with IDCANCEL and is posted again. Destroys the box.
int RunModal(HWND box, HWND owner, HWND focus);

// A child control of a dialog host with the host's font.
HWND AddControl(HWND box, const char* cls, const char* text, DWORD style, RECT r, WORD id);

// What a message box shows, for the answers and the test records.
struct MessageBoxRequest {
  std::string text;
  std::string caption;
  UINT type = 0;
};

// The harness's answers in place of the user; unset members, and kinds the
// harness runs for real, show the real window.
enum class DialogKind { MessageBox, OpenFile, SaveFile, ChooseColor, PrintDlg };
struct DialogAnswers {
  std::function<bool(DialogKind)> interactive;
  std::function<int(const MessageBoxRequest&)> messageBox;  // the chosen button's id
};
void SetDialogAnswers(DialogAnswers answers);
const DialogAnswers& CurrentDialogAnswers();
// Whether a scripted answer is to be taken for that kind.
bool Scripted(DialogKind kind);

}  // namespace w16::detail
