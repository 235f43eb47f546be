// Region speed: narrowing an opening's Region by a polygon in both forms,
// as every opening and see-through face of a walk frame does; and filling a
// large polygon through GDI, against a memset of the same bytes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "framework/drawing.h"
#include "render/region_drawing.h"
#include "w16/gdi.h"
#include "w16test/session.h"

#include "framework/graphics_port.h"
#include "framework/offscreen.h"
#include "render/region.h"
#include "render/region_module.h"
#include "render/region_ops.h"

namespace {

using namespace qc;

// n corners of a circle, clockwise on the screen (y down).
std::vector<ScreenPoint> Circle(int n, double cx, double cy, double r) {
  std::vector<ScreenPoint> p;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * 3.14159265358979 * i / n;
    p.push_back({static_cast<std::int16_t>(std::lround(cx + r * std::cos(a))),
                 static_cast<std::int16_t>(std::lround(cy + r * std::sin(a)))});
  }
  return p;
}

// state.range(0): the polygon's corners; state.range(1): 1 for the edge form.
void BM_RegionFromPolygonThroughOctagon(benchmark::State& state) {
  if (InitRegionModule() != 0) std::abort();
  // The form decision reads only the back buffer's direct-draw flag.
  Q_Offscreen standIn;
  standIn.directReady = 1;
  if (state.range(1) != 0) SetBackBuffer(&standIn);
  SetFlashGraphics(state.range(1) != 0 ? 1 : 0);
  auto* screen = new Region;
  if (InitRegion(screen, RegionFormForPort(&standIn)) != 0) std::abort();
  Region* port = RegionFromRect(screen, {0, 0, 1024, 768});
  Region* octagon = RegionFromPolygon(port, Circle(8, 512, 384, 300));
  // Reaches beyond the octagon on every side, so that every edge cuts it.
  const std::vector<ScreenPoint> polygon = Circle(static_cast<int>(state.range(0)), 512, 384, 310);
  for (auto _ : state) {
    Region* narrowed = RegionFromPolygon(octagon, polygon);
    benchmark::DoNotOptimize(narrowed);
    FreeRegion(narrowed);
  }
  FreeRegion(octagon);
  FreeRegion(port);
  FreeRegion(screen);
  SetBackBuffer(nullptr);
  SetFlashGraphics(0);
  FreeRegionModule();
}
BENCHMARK(BM_RegionFromPolygonThroughOctagon)
    ->ArgNames({"corners", "edgeForm"})
    ->Args({16, 0})
    ->Args({160, 0})
    ->Args({16, 1})
    ->Args({160, 1});

// A pattern number without a pattern of its own: a plain solid brush.
constexpr std::int16_t kSolidBrushPattern = 7;
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr std::size_t kOffscreenBytes = std::size_t{kWidth} * kHeight * 4;

// The yardstick: clearing the bytes of a 1024 x 768 offscreen at 32 bits.
void BM_MemsetOffscreenBytes(benchmark::State& state) {
  std::vector<unsigned char> bytes(kOffscreenBytes);
  for (auto _ : state) {
    std::memset(bytes.data(), 0x5A, bytes.size());
    benchmark::DoNotOptimize(bytes.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kOffscreenBytes));
}
BENCHMARK(BM_MemsetOffscreenBytes);

// A convex polygon covering most of the offscreen, filled through the
// drawing module's own (unbounded, chord-form) Region.
void BM_FillPolygonInRegionOffscreen(benchmark::State& state) {
  w16::testing::SessionOptions options;
  options.width = kWidth;
  options.height = kHeight;
  w16::testing::Session session(options);
  RegisterRegionModule();
  InitDrawingLayer(w16::HINSTANCE{});
  w16::HDC screen = w16::GetDC(w16::HWND{});
  w16::HDC memory = w16::CreateCompatibleDC(screen);
  w16::HBITMAP bitmap = w16::CreateCompatibleBitmap(screen, kWidth, kHeight);
  w16::ReleaseDC(w16::HWND{}, screen);
  w16::HBITMAP old = w16::SelectObject(memory, bitmap);
  SetCurrentDC(memory);
  // View points: y up from the port's top-left corner while no pane is current.
  std::vector<ScreenPoint> polygon = Circle(16, kWidth / 2.0, kHeight / 2.0, 500);
  for (ScreenPoint& p : polygon) p.y = static_cast<std::int16_t>(-p.y);
  const RGBColor red{0xFFFF, 0, 0};
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        FillPolygonInRegion(ModuleRegion(), polygon, kDrawFill, 0, kSolidBrushPattern, 0, &red, nullptr, 1));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kOffscreenBytes));
  SetCurrentDC(w16::HDC{});
  w16::SelectObject(memory, old);
  w16::DeleteDC(memory);
  w16::DeleteObject(bitmap);
  ShutdownDrawingLayer();
  SetRegionModuleHooks(nullptr, nullptr);
}
BENCHMARK(BM_FillPolygonInRegionOffscreen);

}  // namespace
