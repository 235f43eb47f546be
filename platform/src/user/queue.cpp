// The one message queue: posted messages first in, first out, then the quit
// flag, then the input stream, then synthesised WM_PAINT.
#include <algorithm>

#include "user/internal_timers.h"
#include "user/user_state.h"

namespace w16 {

namespace detail {

bool InRange(UINT message, UINT first, UINT last) {
  return (first == 0 && last == 0) || (message >= first && message <= last);
}

namespace {

bool PeekInternal(MSG* out, HWND hwnd, UINT first, UINT last, bool remove) {
  CurrentBackend().CollectInput();
  RunDueTimers();
  UserState& s = User();
  for (auto it = s.posted.begin(); it != s.posted.end();) {
    if (!IsNull(it->hwnd) && !LiveWindow(it->hwnd)) {
      it = s.posted.erase(it);  // for a window destroyed since
      continue;
    }
    if ((IsNull(hwnd) || it->hwnd == hwnd) && InRange(it->message, first, last)) {
      *out = *it;
      if (remove) s.posted.erase(it);
      return true;
    }
    ++it;
  }
  if (s.quit && InRange(WM_QUIT, first, last)) {
    *out = MSG{HWND{}, WM_QUIT, static_cast<WPARAM>(s.quitCode), 0, CurrentBackend().Now(), s.pointer};
    if (remove) s.quit = false;
    return true;
  }
  if (TakeInput(out, hwnd, first, last, remove)) return true;
  if (InRange(WM_PAINT, first, last)) {
    HWND p = WindowNeedingPaint(hwnd);
    if (!IsNull(p)) {
      *out = MSG{p, WM_PAINT, 0, 0, CurrentBackend().Now(), s.pointer};
      return true;
    }
  }
  return false;
}

}  // namespace

}  // namespace detail

using namespace detail;

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  UserState& s = User();
  if (!IsNull(hwnd) && !LiveWindow(hwnd)) return FALSE;
  s.posted.push_back(MSG{hwnd, msg, wParam, lParam, CurrentBackend().Now(), s.pointer});
  s.newQueueBits |= QS_POSTMESSAGE;
  if (s.messageLog) s.messageLog({LoggedMessage::Kind::Posted, hwnd, msg, wParam, lParam, s.callDepth});
  return TRUE;
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) { return Send(hwnd, msg, wParam, lParam); }

void PostQuitMessage(int code) {
  User().quit = true;
  User().quitCode = code;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last) {
  if (!msg) return FALSE;
  UserState& s = User();
  s.newQueueBits = 0;
  if (s.ending && InRange(WM_QUIT, first, last)) {
    // The session has ended: every waiting loop ends, whatever is queued and
    // whoever took the quit before. PeekMessage keeps the usual order, so
    // that a loop that dispatches until nothing is left still comes to its end.
    *msg = MSG{HWND{}, WM_QUIT, static_cast<WPARAM>(s.quitCode), 0, CurrentBackend().Now(), s.pointer};
    return FALSE;
  }
  while (!PeekInternal(msg, hwnd, first, last, true)) {
    CurrentBackend().Present();
    CurrentBackend().WaitForInput("GetMessage");
  }
  CurrentBackend().MessageTaken();
  return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT flags) {
  if (!msg) return FALSE;
  User().newQueueBits = 0;
  bool remove = (flags & PM_REMOVE) != 0;
  if (!PeekInternal(msg, hwnd, first, last, remove)) return FALSE;
  if (remove) CurrentBackend().MessageTaken();
  return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg || msg->message == WM_QUIT || IsNull(msg->hwnd)) return 0;
  return Call(LiveWindow(msg->hwnd), msg->message, msg->wParam, msg->lParam, LoggedMessage::Kind::Dispatched);
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg) return FALSE;
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) {
    return (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) ? TRUE : FALSE;
  }
  // The characters recorded with the key when it was taken out; a wParam
  // rewritten by the program since does not change them.
  const KeyRecord& k = User().lastKey;
  if (k.message != msg->message || k.time != msg->time || k.lParam != msg->lParam) return TRUE;
  // Bytes without a character in the program's code page give nothing.
  std::string chars;
  for (char c : k.chars) {
    auto b = static_cast<BYTE>(c);
    if (b >= 0x20 && b != 0x81 && b != 0x8D && b != 0x90 && b != 0x9D) chars.push_back(c);
  }
  if (chars.empty()) {
    if (k.ctrl && k.vk >= 'A' && k.vk <= 'Z') {
      chars.push_back(static_cast<char>(k.vk - 'A' + 1));
    } else if (k.vk == VK_BACK || k.vk == VK_TAB || k.vk == VK_RETURN || k.vk == VK_ESCAPE) {
      chars.push_back(static_cast<char>(k.vk));
    }
  }
  UINT charMessage = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
  for (char c : chars) PostMessage(msg->hwnd, charMessage, static_cast<BYTE>(c), msg->lParam);
  return TRUE;
}

DWORD GetQueueStatus(UINT flags) {
  CurrentBackend().QueueAsked();
  CurrentBackend().CollectInput();
  UserState& s = User();
  UINT now = 0;
  if (!s.posted.empty()) now |= QS_POSTMESSAGE;
  for (const InputEvent& e : s.input) now |= QueueKind(e);
  if (!IsNull(WindowNeedingPaint(HWND{}))) now |= QS_PAINT;
  UINT added = s.newQueueBits & flags;
  s.newQueueBits &= ~flags;
  return MAKELONG(static_cast<WORD>(added), static_cast<WORD>(now & flags));
}

}  // namespace w16
