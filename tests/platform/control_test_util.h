// A fixture for tests of the layer's controls: a frame with a pane that
// hosts the controls, the pane's notifications collected, and a loop that
// offers every message to IsDialogMessage for the pane as the program does.
#pragma once

#include <utility>
#include <vector>

#include "user_test_util.h"
#include "w16/gdi.h"

namespace w16::testutil {

struct Notification {
  WORD id;
  HWND control;
  WORD code;
  bool operator==(const Notification&) const = default;
};

class ControlTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    frame_ = Make("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {20, 20, 620, 460});
    pane_ = Make("pane", WS_CHILD | WS_VISIBLE, {0, 0, 580, 400}, frame_);
    SetHandler([this](HWND h, UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
      if (h == pane_ && m == WM_COMMAND) {
        notes_.push_back({w, HWND{LOWORD(l)}, HIWORD(l)});
        return 0;
      }
      return std::nullopt;
    });
    DialogPump();
  }

  HWND Control(const char* cls, const char* text, DWORD style, RECT r, WORD id, HWND parent = HWND{}) {
    return Make(text, style | WS_CHILD | WS_VISIBLE, r, IsNull(parent) ? pane_ : parent, WS_EX_NOPARENTNOTIFY, id,
                cls);
  }
  HWND Button(const char* text, DWORD style, RECT r, WORD id) { return Control("BUTTON", text, style, r, id); }

  // The program's loop: every message is offered to IsDialogMessage first.
  void DialogPump() {
    MSG m;
    for (int i = 0; i < 10000 && PeekMessage(&m, HWND{}, 0, 0, PM_REMOVE); ++i) {
      if (m.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(m.wParam));
        return;
      }
      if (!IsDialogMessage(pane_, &m)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
      }
    }
  }
  void Key(WORD vk, const std::string& chars = {}) {
    KeyDown(vk, chars);
    KeyUp(vk);
    DialogPump();
  }
  void ShiftKey(WORD vk) {
    KeyDown(VK_SHIFT);
    Key(vk);
    KeyUp(VK_SHIFT);
    DialogPump();
  }
  // A left click at a point of a window's client area.
  void ClickAt(HWND h, int x, int y) {
    POINT p{x, y};
    ClientToScreen(h, &p);
    MoveTo(p.x, p.y);
    Press();
    Release();
    DialogPump();
  }
  std::vector<Notification> TakeNotes() { return std::exchange(notes_, {}); }

  HWND frame_{};
  HWND pane_{};
  std::vector<Notification> notes_;
};

}  // namespace w16::testutil
