// The message loop, the shortcut translation of keys and the posting of
// application commands.
#include "framework/message_loop.h"

#include <cstring>
#include <optional>
#include <string>

#include "framework/dialog_item.h"
#include "framework/pane.h"
#include "framework/screen_services.h"
#include "framework/window.h"
#include "framework/window_classes.h"
#include "w16/kernel.h"

namespace qc {
namespace {

struct CurrentFrame {
  w16::HWND frame{};
  w16::HWND mdiClient{};
};

CurrentFrame& Frame() {
  static CurrentFrame current;
  return current;
}

MenuKeyFinder& KeyFinder() {
  static MenuKeyFinder finder = nullptr;
  return finder;
}

// GetClassName's buffer: class names of at most 32 characters.
constexpr int kClassNameBuffer = 33;
constexpr int kModuleNameBuffer = 256;
constexpr int kFirstCtrlKey = 0x20;  // with Ctrl, keys above this one are shortcuts
// A system key's lParam bit that says Alt is held.
constexpr w16::LPARAM kAltHeld = static_cast<w16::LPARAM>(1u << 29);

int& ModalDepth() {
  static int depth = 0;
  return depth;
}

bool KeyIsDown(int vk) { return w16::GetKeyState(vk) < 0; }

enum class MessageKind { Ordinary, Frame, Dialog };

// How the active window wants its messages handled; for a dialog pop-up also
// the window that IsDialogMessage serves (the pane at its client origin).
MessageKind Classify(w16::HWND* dialogWindow) {
  w16::HWND active = w16::GetActiveWindow();
  if (w16::IsNull(active)) return MessageKind::Ordinary;
  char name[kClassNameBuffer] = {};
  w16::GetClassName(active, name, kClassNameBuffer);
  if (std::strcmp(name, kDocumentClass) == 0) return MessageKind::Frame;
  if (std::strcmp(name, kWindoidClass) != 0) return MessageKind::Ordinary;
  Window* window = WindowFromHandle(active);
  if (!window || !(window->style & kWindowPopUp)) return MessageKind::Ordinary;
  Pane* pane = PaneAtPoint(*window, ScreenPoint{0, 0});
  if (!pane) return MessageKind::Ordinary;
  *dialogWindow = PaneWindowHandle(*pane);
  return MessageKind::Dialog;
}

// The punctuation keys the menus know by their characters.
std::uint16_t RewrittenKey(std::uint16_t key) {
  switch (key) {
    case w16::VK_BACK:
    case w16::VK_DELETE: return kKeyDel;
    case w16::VK_OEM_1: return ';';
    case w16::VK_OEM_PLUS: return '=';
    case w16::VK_OEM_COMMA: return ',';
    case w16::VK_OEM_MINUS: return '-';
    case w16::VK_OEM_2: return '/';
    case w16::VK_OEM_4: return '[';
    case w16::VK_OEM_6: return ']';
    default: return key;
  }
}

// Outside dialogs nothing else hands the characters typed into an edit field
// to its item: its key filter sees them first and keeps those it takes
// (Return, Tab and the commit code) from the field.
bool FilterFieldCharacter(const w16::MSG& message) {
  if (message.message != w16::WM_CHAR) return false;
  EditTextItem* item = EditItemOfField(message.hwnd);
  return item && item->KeyFilter(static_cast<std::uint16_t>(message.wParam), MouseButtonState()) != 0;
}

// A palette keeps the activation only while its field or pane has the
// keyboard, and stands for the frame meanwhile: Alt+F4 there ends the program
// as it does elsewhere, instead of closing the palette's own window (and with
// it the model) and leaving an empty frame.
bool SendCloseKeyToFrame(const w16::MSG& message) {
  if (message.message != w16::WM_SYSKEYDOWN || message.wParam != w16::VK_F4 || !(message.lParam & kAltHeld))
    return false;
  const w16::HWND frame = CurrentFrameWindow();
  const Window* active = WindowFromHandle(w16::GetActiveWindow());
  if (w16::IsNull(frame) || active == nullptr || !GivesActivationBack(active->style)) return false;
  w16::SendMessage(frame, w16::WM_SYSCOMMAND, w16::SC_CLOSE, 0);
  return true;
}

void OpenHelpIndex(w16::HWND frame) {
  if (!w16::IsNull(frame)) w16::WinHelp(frame, HelpFilePath().c_str(), w16::HELP_INDEX, 0);
}

}  // namespace

std::string HelpFilePath() {
  char path[kModuleNameBuffer] = {};
  w16::GetModuleFileName(w16::HINSTANCE{}, path, kModuleNameBuffer);
  // The help file lies beside the executable: cut after the last separator.
  char* cut = std::strrchr(path, '/');
  char* backslash = std::strrchr(path, '\\');
  if (!cut || (backslash && backslash > cut)) cut = backslash;
  if (cut) cut[1] = '\0';
  else path[0] = '\0';
  return std::string(path) + kHelpFileName;
}

w16::HWND CurrentFrameWindow() { return Frame().frame; }
w16::HWND CurrentMdiClient() { return Frame().mdiClient; }
void SetCurrentFrameWindows(w16::HWND frame, w16::HWND mdiClient) { Frame() = {frame, mdiClient}; }
void SetMenuKeyFinder(MenuKeyFinder finder) { KeyFinder() = finder; }

void PostAppMessage(std::int32_t code) {
  w16::HWND frame = CurrentFrameWindow();
  if (!w16::IsNull(frame)) w16::PostMessage(frame, kAppMessage, 0, static_cast<w16::LPARAM>(code));
}

int TranslateMenuKey(w16::HWND frame, w16::MSG* message) {
  // Without a frame there are no menus to match.
  if (w16::IsNull(frame) || message->message != w16::WM_KEYDOWN) return 0;
  const std::uint16_t key = message->wParam;
  const bool ctrl = KeyIsDown(w16::VK_CONTROL);
  const bool special = key == w16::VK_F1 || key == w16::VK_BACK || key == w16::VK_DELETE;
  if (!special && !(key > kFirstCtrlKey && ctrl)) return 0;

  // Rewritten in the message itself, so that a key no menu takes travels on
  // with its new code.
  message->wParam = RewrittenKey(key);
  if (key == w16::VK_F1) OpenHelpIndex(frame);

  std::uint16_t modifiers = 0;
  if (ctrl) modifiers |= kShortcutCtrl;
  if (KeyIsDown(w16::VK_MENU)) modifiers |= kShortcutAlt;
  if (KeyIsDown(w16::VK_SHIFT)) modifiers |= kShortcutShift;

  const std::uint16_t command = KeyFinder() ? KeyFinder()(message->wParam, modifiers) : 0;
  if (command == 0) return 0;
  w16::HMENU bar = w16::GetMenu(frame);
  w16::HiliteMenuItem(frame, bar, command, w16::MF_BYCOMMAND | w16::MF_HILITE);
  w16::PostMessage(frame, w16::WM_COMMAND, command, 0);
  w16::HiliteMenuItem(frame, bar, command, w16::MF_BYCOMMAND | w16::MF_UNHILITE);
  return 1;
}

ModalLoopScope::ModalLoopScope() { ++ModalDepth(); }
ModalLoopScope::~ModalLoopScope() { --ModalDepth(); }
bool ModalLoopRunning() { return ModalDepth() > 0; }

void RunMessageLoop(std::uint16_t flags) {
  const bool modal = (flags & kModalLoop) != 0;
  std::optional<ModalLoopScope> scope;
  if (modal) scope.emplace();
  w16::MSG message{};
  while (w16::GetMessage(&message, w16::HWND{}, 0, 0)) {
    w16::HWND dialogWindow{};
    bool handled = false;
    switch (Classify(&dialogWindow)) {
      case MessageKind::Frame:
        handled = TranslateMenuKey(CurrentFrameWindow(), &message) != 0;
        if (!handled && message.wParam != 0)
          handled = w16::TranslateMDISysAccel(CurrentMdiClient(), &message) != 0;
        if (!handled) handled = FilterFieldCharacter(message);
        break;
      case MessageKind::Dialog:
        if (modal && message.message == kAppMessage && message.lParam == kCodeEndLoop) return;
        handled = w16::IsDialogMessage(dialogWindow, &message) != 0;
        break;
      case MessageKind::Ordinary: handled = SendCloseKeyToFrame(message) || FilterFieldCharacter(message); break;
    }
    if (!handled) {
      w16::TranslateMessage(&message);
      w16::DispatchMessage(&message);
    }
  }
  // Code 13 ends only the innermost loop; any other quit is meant for the
  // main loop.
  if (modal && message.wParam != kCodeEndLoop) w16::PostQuitMessage(message.wParam);
}

}  // namespace qc
