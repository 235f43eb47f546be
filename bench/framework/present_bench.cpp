// Presenting the back buffer: after every walk frame the whole 1024 x 768
// back buffer is copied onto a visible window on a 1024 x 768 screen. Each
// run also copies the same bytes with memcpy, and reports how many times
// slower the presentation is (x_memcpy).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "framework/drawing.h"
#include "framework/graphics_port.h"
#include "framework/offscreen.h"
#include "w16/user.h"
#include "w16test/session.h"

namespace {

using Clock = std::chrono::steady_clock;
using w16::testing::ScreenFormat;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The session is a local, so it outlives the drawing layer, window and back buffer released at the
// end of the body.
void PresentBackBuffer(benchmark::State& state, ScreenFormat format) {
  w16::testing::SessionOptions options;
  options.width = kWidth;
  options.height = kHeight;
  options.format = format;
  w16::testing::Session session(options);
  qc::InitDrawingLayer(w16::HINSTANCE{});
  w16::WNDCLASS wc{};
  wc.lpfnWndProc = &w16::DefWindowProc;
  wc.lpszClassName = "PresentBench";
  w16::RegisterClass(&wc);
  // A popup has no border or caption, so the client area is the full 1024 x 768 and the copy fills
  // it at 1:1.
  w16::HWND window = w16::CreateWindow("PresentBench", "", w16::WS_POPUP | w16::WS_VISIBLE, 0, 0, kWidth, kHeight,
                                       w16::HWND{}, w16::HMENU{}, w16::HINSTANCE{}, nullptr);
  auto back = std::make_unique<qc::Q_Offscreen>();
  const qc::ScreenRect all{0, 0, kWidth, kHeight};
  const qc::RGBColor grey{0x8000, 0x8000, 0x8000};
  if (qc::OffscreenCreate(*back, all, qc::kDepthFromPort, &grey, nullptr) != 0) {
    state.SkipWithError("no back buffer");
    return;
  }
  w16::HDC dc = qc::GetDrawingDC(window);
  // Taken from the back buffer's own row size, so any row padding counts too: rows of 4,096 bytes
  // give 4,096 * 768 = 3,145,728 bytes.
  const std::size_t bytes = static_cast<std::size_t>(back->GetRowBytes()) * kHeight;
  // Both vectors are filled here, which touches their pages before the first timed memcpy.
  std::vector<unsigned char> from(bytes, 1), to(bytes);

  Clock::duration copying{}, copyingBytes{};
  for (auto _ : state) {
    // The middle reading ends the presentation and starts the memcpy, so both are measured side by
    // side in every pass.
    const Clock::time_point start = Clock::now();
    qc::CopyBits(back->dc, dc, all, all, w16::SRCCOPY);
    const Clock::time_point copied = Clock::now();
    std::memcpy(to.data(), from.data(), bytes);
    // Nothing reads the copied bytes; these two calls keep the memcpy from being optimised away,
    // and must come before the last clock reading.
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
    const Clock::time_point end = Clock::now();
    copying += copied - start;
    copyingBytes += end - copied;
    // Only the presentation is reported as iteration time; this takes effect through UseManualTime
    // on the registrations.
    state.SetIterationTime(Seconds(copied - start));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
  // A ratio of totals, not a mean of ratios: 6 ms of presenting against 2 ms of memcpy gives 3.
  state.counters["x_memcpy"] = Seconds(copying) / Seconds(copyingBytes);

  // The DC goes back while its window still exists, and the back buffer is freed before the
  // drawing layer shuts down.
  qc::ReleaseDrawingDC(window, dc);
  back.reset();
  w16::DestroyWindow(window);
  qc::ShutdownDrawingLayer();
}

BENCHMARK_CAPTURE(PresentBackBuffer, bits32, ScreenFormat::Rgb32)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PresentBackBuffer, bits16, ScreenFormat::Rgb565)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PresentBackBuffer, bits8, ScreenFormat::Index8)->UseManualTime()->Unit(benchmark::kMillisecond);
// Four planes are copied pixel by pixel: reported, not held to memcpy.
BENCHMARK_CAPTURE(PresentBackBuffer, planar4, ScreenFormat::Planar4)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
