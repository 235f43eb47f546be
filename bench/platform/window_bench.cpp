// Window manager speed: the tracking loop's round trip through the queue,
// moving a large window (its pixels carried along), and laying out the panes
// of a frame, on a 1024 x 768 screen at 32 bits.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "w16/user.h"
#include "w16test/running.h"
#include "w16test/session.h"
#include "bench_screen.h"

namespace {

using namespace w16;

using w16::bench::Screen1024;

LRESULT Quiet(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    BeginPaint(h, &ps);
    EndPaint(h, &ps);
    return 0;
  }
  return DefWindowProc(h, m, w, l);
}

HWND MakeFrame() {
  WNDCLASS wc{};
  wc.lpfnWndProc = &Quiet;
  wc.cbWndExtra = 4;
  wc.hbrBackground = HBRUSH{COLOR_APPWORKSPACE + 1};
  wc.lpszClassName = "BenchWindow";
  RegisterClass(&wc);
  return CreateWindow("BenchWindow", "Frame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 1000, 740,
                      HWND{}, HMENU{}, HINSTANCE{}, nullptr);
}

// One step of a pane's tracking: post, retrieve, dispatch.
void BM_TrackingStepThroughTheQueue(benchmark::State& state) {
  w16::testing::Session session(Screen1024());
  HWND frame = MakeFrame();
  w16::testing::Pump();
  w16::testing::SetMessageBudget(~std::uint64_t{0});  // this loop never idles, by design
  MSG m;
  for (auto _ : state) {
    PostMessage(frame, WM_USER + 42, 0, 0);
    GetMessage(&m, HWND{}, 0, 0);
    DispatchMessage(&m);
  }
}
BENCHMARK(BM_TrackingStepThroughTheQueue);

void BM_MoveLargeWindow(benchmark::State& state) {
  w16::testing::Session session(Screen1024());
  HWND frame = MakeFrame();
  w16::testing::Pump();
  int x = 0;
  for (auto _ : state) {
    x = 1 - x;
    MoveWindow(frame, x, 0, 1000, 740, TRUE);
  }
}
BENCHMARK(BM_MoveLargeWindow)->Unit(benchmark::kMillisecond);

// A frame with twenty panes laid out again, then painted.
void BM_LayOutTwentyPanes(benchmark::State& state) {
  w16::testing::Session session(Screen1024());
  HWND frame = MakeFrame();
  std::vector<HWND> panes;
  for (int i = 0; i < 20; ++i) {
    panes.push_back(CreateWindow("BenchWindow", "", WS_CHILD | WS_VISIBLE, (i % 5) * 190, (i / 5) * 170, 180, 160,
                                 frame, HMENU{static_cast<std::uint16_t>(i + 1)}, HINSTANCE{}, nullptr));
  }
  w16::testing::Pump();
  int grow = 0;
  for (auto _ : state) {
    grow = 1 - grow;
    for (int i = 0; i < 20; ++i) MoveWindow(panes[i], (i % 5) * 190, (i / 5) * 170, 180 + grow, 160, TRUE);
    UpdateWindow(frame);
  }
}
BENCHMARK(BM_LayOutTwentyPanes)->Unit(benchmark::kMillisecond);

}  // namespace
