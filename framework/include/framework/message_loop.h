// The program's one message loop, run as the main loop and nested for every
// modal dialog and pop-up, the shortcut translation of keys into menu
// commands, and the one way commands reach the current document: message
// 1124 posted to the current frame window.
#pragma once

#include <cstdint>
#include <string>

#include "w16/user.h"

namespace qc {

// The program's private messages.
inline constexpr w16::UINT kAppMessage = w16::WM_USER + 100;       // 1124: a command code in lParam
inline constexpr w16::UINT kPaneTrackMessage = w16::WM_USER + 42;  // 1066: a pane's tracking step
inline constexpr w16::UINT kGiveActivationBack = 3025;             // to the frame, from palettes

// Framework command codes carried by message 1124.
inline constexpr std::int32_t kCodeEndLoop = 13;  // quit, close, dismiss: ends the innermost loop
inline constexpr std::int32_t kCodeRebuildMenuBar = -128;
inline constexpr std::int32_t kCodeWindowCommand = -129;  // reaches panes as kCodePaneWindowCommand
inline constexpr std::int32_t kCodePaneWindowCommand = 10;
inline constexpr std::int32_t kCodePrintSetup = -130;

// RunMessageLoop's flag for a nested modal loop.
inline constexpr std::uint16_t kModalLoop = 0x0001;

// The key code Backspace and Delete become: the menus' special key "Del".
inline constexpr std::uint16_t kKeyDel = 0x200;

// The modifier word of shortcut matching.
inline constexpr std::uint16_t kShortcutShift = 0x2000;
inline constexpr std::uint16_t kShortcutCtrl = 0x4000;
inline constexpr std::uint16_t kShortcutAlt = 0x8000;

// The help file beside the executable, opened at its index by F1.
inline constexpr const char* kHelpFileName = "QCORV.HLP";
// Its full path: the executable's directory and kHelpFileName.
std::string HelpFilePath();

// Runs until the quit message; with kModalLoop also until a dialog pop-up is
// active when command 13 arrives. A nested loop that receives a quit message
// other than code 13 posts it again, so that a real quit reaches the main loop.
void RunMessageLoop(std::uint16_t flags);

// Marks a modal loop for its lifetime: the program's nested loops, the
// progress window's pump, the path playback, and the layer's choosers and
// pop-up menu the program opens, all of which dispatch a session end or a
// frame's close.
// Whoever opened one still holds its document, so nothing may close
// documents while one runs.
class ModalLoopScope {
 public:
  ModalLoopScope();
  ~ModalLoopScope();
  ModalLoopScope(const ModalLoopScope&) = delete;
  ModalLoopScope& operator=(const ModalLoopScope&) = delete;
};
bool ModalLoopRunning();

// 1 when a key press became a menu command; rewrites the message's key code
// (Backspace and Delete to kKeyDel, the punctuation keys to their characters).
int TranslateMenuKey(w16::HWND frame, w16::MSG* message);

// Posts 1124 with the code to the current frame window; nothing without one.
void PostAppMessage(std::int32_t code);

// The frame window of the current document and its MDI client (0 when there
// is none). The documents set them as their frames become current.
w16::HWND CurrentFrameWindow();
w16::HWND CurrentMdiClient();
void SetCurrentFrameWindows(w16::HWND frame, w16::HWND mdiClient);

// The menus' shortcut search: the command id of the enabled item whose
// shortcut is that key with those modifiers, or 0. Until the menus install
// theirs no menu takes a key.
using MenuKeyFinder = std::uint16_t (*)(std::uint16_t key, std::uint16_t modifiers);
void SetMenuKeyFinder(MenuKeyFinder finder);

}  // namespace qc
