// The layer's modal windows (the message box and the common dialogs): a
// host window class whose messages go to a handler, the nested loop that
// runs it, and the answers that stand in for the user in tests.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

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

// The fixed texts of a dialog, drawn in its font.
struct DialogLabel {
  int x;
  int y;
  std::string text;
};
void DrawLabels(HDC dc, HFONT font, std::initializer_list<DialogLabel> labels);

// The dialog's control with that id, or 0.
HWND DialogItem(HWND box, WORD id);
// A child control of a dialog host with the host's font.
HWND AddControl(HWND box, const char* cls, const char* text, DWORD style, RECT r, WORD id);

// What a message box shows, for the answers and the test records.
struct MessageBoxRequest {
  std::string text;
  std::string caption;
  UINT type = 0;
};

// What a file chooser shows, and the answer the harness gives for the user:
// a path (absolute, or relative to the chooser's directory) and a filter
// index (0 keeps it).
struct FileRequest {
  bool save = false;
  std::string title;
  std::string directory;
  std::string proposed;  // the initial name or pattern
  std::vector<std::string> types;  // the type list's descriptions
};
struct FileAnswer {
  std::string path;
  int filterIndex = 0;
};

// What the print dialogs show, and the harness's answer: the printer by its
// device name and the settings; empty or 0 keeps what the dialog shows.
struct PrintRequest {
  bool setup = false;
  std::vector<std::string> printers;  // device names, as listed
  std::string current;                // the printer shown first
};
struct PrintAnswer {
  std::string printer;
  int orientation = 0;
  int paper = 0;
  int dpi = 0;
  int copies = 0;
};

// The harness's answers in place of the user; unset members, and kinds the
// harness runs for real, show the real window.
enum class DialogKind { MessageBox, OpenFile, SaveFile, ChooseColor, PrintDlg };
struct DialogAnswers {
  std::function<bool(DialogKind)> interactive;
  std::function<int(const MessageBoxRequest&)> messageBox;  // the chosen button's id
  std::function<std::optional<FileAnswer>(const FileRequest&)> file;  // nullopt: Cancel
  std::function<std::optional<COLORREF>(COLORREF initial)> colour;    // nullopt: Cancel
  std::function<std::optional<PrintAnswer>(const PrintRequest&)> print;  // nullopt: Cancel
};
void SetDialogAnswers(DialogAnswers answers);
const DialogAnswers& CurrentDialogAnswers();
// Whether a scripted answer is to be taken for that kind.
bool Scripted(DialogKind kind);
// Runs a scripted answer the way the real window would be run: the owner
// disabled meanwhile when it was enabled.
template <typename Fn>
auto WithOwnerDisabled(HWND owner, Fn fn) {
  bool disabled = LiveWindow(owner) && IsWindowEnabled(owner);
  if (disabled) EnableWindow(owner, FALSE);
  auto result = fn();
  if (disabled && LiveWindow(owner)) EnableWindow(owner, TRUE);
  return result;
}
// Gives the dialog's controls that font (which the caller keeps).
void SetDialogFont(HWND box, HFONT font);

}  // namespace w16::detail
