// A tiny program on the layer's own main: it prints what WinMain was given,
// runs its loop until the session end of the headless smoke run quits it,
// and answers 3.
#include <cstdio>

#include "w16/kernel.h"
#include "w16/user.h"

namespace w16 {

namespace {
bool askedToEnd = false;
LRESULT FrameProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_QUERYENDSESSION) askedToEnd = true;
  return DefWindowProc(h, m, w, l);
}
}  // namespace

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR cmdLine, int cmdShow) {
  WNDCLASS wc{};
  wc.lpfnWndProc = &FrameProc;
  wc.hInstance = instance;
  wc.lpszClassName = "SmokeFrame";
  if (!RegisterClass(&wc)) return 1;
  HWND frame = CreateWindow("SmokeFrame", "Smoke", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, HWND{}, HMENU{}, instance,
                            nullptr);
  ShowWindow(frame, cmdShow);
  MSG m;
  while (GetMessage(&m, HWND{}, 0, 0)) {
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  std::printf("cmdline=[%s] args=%zu first=[%s] previous=%d show=%d visible=%d asked=%d quit=%d\n", cmdLine,
              CommandLineArguments().size(), CommandLineArguments().empty() ? "" : CommandLineArguments()[0].c_str(),
              HandleWord(previous), cmdShow, IsWindowVisible(frame), askedToEnd, static_cast<int>(m.wParam));
  return 3;
}

}  // namespace w16
