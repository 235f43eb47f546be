// A visible top-level window with the default window procedure, for tests
// that need somewhere for input to land or windows to enable and disable.
#pragma once

#include "w16/user.h"

namespace qc::testing {

inline w16::HWND MakePlainWindow(int x, int y, int width, int height) {
  constexpr const char* kClass = "FrameworkTestPlain";
  // Sessions forget classes; a second registration in one session fails
  // harmlessly.
  w16::WNDCLASS wc{};
  wc.lpfnWndProc = &w16::DefWindowProc;
  wc.lpszClassName = kClass;
  w16::RegisterClass(&wc);
  return w16::CreateWindow(kClass, "", w16::WS_POPUP | w16::WS_VISIBLE, x, y, width, height, w16::HWND{},
                           w16::HMENU{}, w16::HINSTANCE{}, nullptr);
}

}  // namespace qc::testing
