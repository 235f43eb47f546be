// A small fixture for tests of the window manager: a fresh USER state and
// headless backend per test, one test class whose procedure logs messages and
// may be overridden per test, and input helpers that go through the real
// input path.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "../../platform/src/backend/headless.h"
#include "../../platform/src/user/user_state.h"
#include "w16/kernel.h"
#include "w16/user.h"
#include "w16test/running.h"

namespace w16::testutil {

// "LBUTTONDOWN" for WM_LBUTTONDOWN: the log lines stay short.
inline std::string MessageName(UINT m) {
  std::string name = testing::MessageName(m);
  return name.rfind("WM_", 0) == 0 ? name.substr(3) : name;
}

class WindowTest : public ::testing::Test {
 protected:
  // What a test procedure answers instead of DefWindowProc (nullopt: default).
  using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

  void SetUp() override {
    detail::ResetUser();
    auto backend = std::make_unique<detail::HeadlessBackend>();
    backend_ = backend.get();
    detail::InstallBackend(std::move(backend));
    current_ = this;
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &WindowTest::Proc;
    wc.cbWndExtra = 4;
    wc.lpszClassName = "TestWindow";
    ASSERT_NE(RegisterClass(&wc), 0);
    wc.style = 0;
    wc.lpszClassName = "PlainWindow";
    ASSERT_NE(RegisterClass(&wc), 0);
    detail::User().messageLog = [this](const detail::LoggedMessage& m) { Record(m); };
  }

  void TearDown() override {
    handler_ = nullptr;
    std::vector<HWND> left = detail::User().topLevel;
    for (HWND h : left) DestroyWindow(h);
    detail::ResetUser();
    detail::InstallBackend(std::make_unique<detail::HeadlessBackend>());
    current_ = nullptr;
  }

  // A window named for the log.
  HWND Make(const char* name, DWORD style, RECT r, HWND parent = HWND{}, DWORD exStyle = 0, WORD id = 0,
            const char* cls = "TestWindow") {
    pendingName_ = name;
    HWND h = CreateWindowEx(exStyle, cls, name, style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                            HMENU{id}, HINSTANCE{}, nullptr);
    pendingName_.clear();
    if (!IsNull(h)) names_[h] = name;
    return h;
  }

  void SetHandler(Handler h) { handler_ = std::move(h); }
  void ClearLog() {
    log_.clear();
    raw_.clear();
  }
  const std::vector<std::string>& Log() const { return log_; }
  const std::vector<detail::LoggedMessage>& Raw() const { return raw_; }
  // Only these messages are kept in the log (empty: all).
  void LogOnly(std::vector<UINT> messages) { only_ = std::move(messages); }
  detail::HeadlessBackend& Backend() { return *backend_; }

  // Input through the backend's path.
  void MoveTo(int x, int y) { Deliver(detail::InputEvent::Kind::MouseMove, {x, y}); }
  void Press(int button = 0) { Deliver(detail::InputEvent::Kind::ButtonDown, detail::User().pointer, button); }
  void Release(int button = 0) { Deliver(detail::InputEvent::Kind::ButtonUp, detail::User().pointer, button); }
  void KeyDown(WORD vk, std::string chars = {}) {
    detail::InputEvent e;
    e.kind = detail::InputEvent::Kind::KeyDown;
    e.vk = vk;
    e.chars = std::move(chars);
    detail::DeliverInput(e);
  }
  void KeyUp(WORD vk) {
    detail::InputEvent e;
    e.kind = detail::InputEvent::Kind::KeyUp;
    e.vk = vk;
    detail::DeliverInput(e);
  }

  // Runs the loop until nothing is waiting.
  void Pump() {
    MSG m;
    for (int i = 0; i < 10000 && PeekMessage(&m, HWND{}, 0, 0, PM_REMOVE); ++i) {
      if (m.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(m.wParam));
        return;
      }
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  }

 private:
  static LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (current_ && current_->handler_) {
      if (std::optional<LRESULT> r = current_->handler_(h, m, w, l)) return *r;
    }
    return DefWindowProc(h, m, w, l);
  }

  void Record(const detail::LoggedMessage& m) {
    if (m.kind == detail::LoggedMessage::Kind::Posted) return;
    auto it = names_.find(m.hwnd);
    std::string name;
    if (it != names_.end()) {
      name = it->second;
    } else if (!pendingName_.empty() && detail::LiveWindow(m.hwnd) && !names_.count(m.hwnd)) {
      name = pendingName_;  // messages during creation
      names_[m.hwnd] = name;
    } else {
      return;
    }
    if (!only_.empty() && std::find(only_.begin(), only_.end(), m.message) == only_.end()) return;
    log_.push_back(name + " " + MessageName(m.message));
    raw_.push_back(m);
  }

  void Deliver(detail::InputEvent::Kind kind, POINT pt, int button = 0) {
    detail::InputEvent e;
    e.kind = kind;
    e.pt = pt;
    e.button = button;
    detail::DeliverInput(e);
  }

  static inline WindowTest* current_ = nullptr;
  detail::HeadlessBackend* backend_ = nullptr;
  Handler handler_;
  std::map<HWND, std::string> names_;
  std::string pendingName_;
  std::vector<std::string> log_;
  std::vector<detail::LoggedMessage> raw_;
  std::vector<UINT> only_;
};

using Lines = std::vector<std::string>;

}  // namespace w16::testutil
