// The progress window's poll with nothing waiting, headless: readers call it
// after every chunk or object, so it must stay well under 50 microseconds.
#include <benchmark/benchmark.h>

#include "framework/drawing.h"
#include "framework/progress_window.h"
#include "framework/window_classes.h"
#include "w16test/session.h"

namespace {

void BM_ProgressCheckCancel(benchmark::State& state) {
  w16::testing::Session session;
  qc::InitDrawingLayer(w16::HINSTANCE{});
  qc::RegisterWindowClasses(w16::HINSTANCE{});
  qc::OpenProgressWindow();
  qc::SetProgressLine("Reading: Room.crv");
  qc::SetProgressTotal(1 << 30);
  qc::ProgressRefresh();
  for (auto _ : state) benchmark::DoNotOptimize(qc::ProgressCheckCancel(1));
  qc::CloseProgressWindow();
  qc::ShutdownDrawingLayer();
}
BENCHMARK(BM_ProgressCheckCancel)->Unit(benchmark::kMicrosecond);

}  // namespace
