// Fill rate of the direct rasterizers: a large flat polygon filled straight
// into a 1024 x 768 offscreen at 32 bits, against a memset of the frame's
// bytes (bytes per row x rows); and the same fill at 8 bits against the
// two 4-bit layouts (the packed one should stay within 2x of 8 bits, the
// planar one within 3x).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "framework/direct_drawing.h"
#include "framework/drawing.h"
#include "framework/dynamic_array.h"
#include "framework/graphics_port.h"
#include "framework/offscreen.h"
#include "framework/screen_devices.h"
#include "render/direct_rasterizers.h"
#include "render/region_drawing.h"
#include "w16test/session.h"

namespace {

using namespace qc;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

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

// A screen with its devices and the members registered, and a current
// offscreen of the frame's size.
class DirectCanvas {
 public:
  explicit DirectCanvas(w16::testing::ScreenFormat format = w16::testing::ScreenFormat::Rgb32)
      : session_(Options(format)) {
    InitDrawingLayer(w16::HINSTANCE{});
    BuildScreenDevices();
    RegisterDirectRasterizers();
    port_ = std::make_unique<Q_Offscreen>();
    ready_ = OffscreenCreate(*port_, {0, 0, kWidth, kHeight}, kDepthFromPort, nullptr, nullptr) == 0 &&
             OffscreenMakeCurrent(*port_) == 1;
    SetClipRect(*port_, {0, 0, kWidth, kHeight});
  }
  ~DirectCanvas() {
    port_.reset();
    DestroyScreenDevices();
    for (int f = 0; f < kRasterFormatCount; ++f) RegisterRasterizers(static_cast<RasterFormat>(f), {});
    SetDirectDrawingAvailable(0);
    ShutdownDrawingLayer();
  }
  DirectCanvas(const DirectCanvas&) = delete;
  DirectCanvas& operator=(const DirectCanvas&) = delete;
  // The offscreen was made and its rasterizers selected.
  bool ready() const { return ready_; }
  Q_Offscreen& port() { return *port_; }
  std::size_t FrameBytes() const { return static_cast<std::size_t>(port_->rowBytes) * kHeight; }

 private:
  static w16::testing::SessionOptions Options(w16::testing::ScreenFormat format) {
    w16::testing::SessionOptions o;
    o.width = kWidth;
    o.height = kHeight;
    o.format = format;
    return o;
  }
  w16::testing::Session session_;
  std::unique_ptr<Q_Offscreen> port_;
  bool ready_ = false;
};

void BM_MemsetFrameBytes32(benchmark::State& state) {
  DirectCanvas canvas;
  if (!canvas.ready()) {
    state.SkipWithError("no offscreen");
    return;
  }
  std::uint8_t* bits = canvas.port().rowTable[0];
  const std::size_t bytes = canvas.FrameBytes();
  for (auto _ : state) {
    std::memset(bits, 0x5A, bytes);
    benchmark::DoNotOptimize(bits);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_MemsetFrameBytes32);

// state.range(0): 1 for the screen door; state.range(1): the corners of a
// polygon that covers the whole frame (4: a rectangle, else a large circle
// clipped on every side). Reports pixels written per second.
void BM_FillPolygonDirect32(benchmark::State& state) {
  DirectCanvas canvas;
  const std::vector<ScreenPoint> circle = Circle(static_cast<int>(state.range(1)), kWidth / 2.0, kHeight / 2.0, 2000);
  const std::vector<ScreenPoint> full = {{-10, -10}, {kWidth + 10, -10}, {kWidth + 10, kHeight + 10}, {-10, kHeight + 10}};
  const std::vector<ScreenPoint>& polygon = state.range(1) == 4 ? full : circle;
  DynamicArray points(0, sizeof(ScreenPoint), 64);
  if (!canvas.ready() || points.ArraySetCount(static_cast<std::int32_t>(polygon.size())) != kArrayOk) {
    state.SkipWithError("no offscreen or points");
    return;
  }
  std::memcpy(points.ArrayData(), polygon.data(), polygon.size() * sizeof(ScreenPoint));
  const RGBColor red{0xFFFF, 0, 0};
  const auto fill = CurrentRasterizers().fillPolygon;
  const auto door = static_cast<std::int16_t>(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(fill(canvas.port(), points, &red, nullptr, kDrawFill, door));
    benchmark::ClobberMemory();
  }
  const std::int64_t pixels = std::int64_t{kWidth} * kHeight / (door != 0 ? 2 : 1);
  state.counters["pixels/s"] =
      benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kIsIterationInvariantRate);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * canvas.FrameBytes()));
}
BENCHMARK(BM_FillPolygonDirect32)->ArgNames({"screenDoor", "corners"})->Args({0, 4})->Args({1, 4})->Args({0, 64});

// state.range(0): 0 for 8 bits, 1 packed 4 bits, 2 four planes;
// state.range(1): 1 for the screen door. A dithered fill of a large circle
// clipped on every side.
void BM_FillPolygonDirectByFormat(benchmark::State& state) {
  constexpr w16::testing::ScreenFormat kFormats[] = {w16::testing::ScreenFormat::Index8,
                                                     w16::testing::ScreenFormat::Packed4,
                                                     w16::testing::ScreenFormat::Planar4};
  DirectCanvas canvas(kFormats[state.range(0)]);
  const std::vector<ScreenPoint> polygon = Circle(64, kWidth / 2.0, kHeight / 2.0, 2000);
  DynamicArray points(0, sizeof(ScreenPoint), 64);
  if (!canvas.ready() || points.ArraySetCount(static_cast<std::int32_t>(polygon.size())) != kArrayOk) {
    state.SkipWithError("no offscreen or points");
    return;
  }
  std::memcpy(points.ArrayData(), polygon.data(), polygon.size() * sizeof(ScreenPoint));
  const RGBColor teal{0x4000, 0x9000, 0xC000};
  const auto fill = CurrentRasterizers().fillPolygon;
  const auto door = static_cast<std::int16_t>(state.range(1));
  for (auto _ : state) {
    benchmark::DoNotOptimize(fill(canvas.port(), points, &teal, nullptr, kDrawFill | kDrawDither, door));
    benchmark::ClobberMemory();
  }
  const std::int64_t pixels = std::int64_t{kWidth} * kHeight / (door != 0 ? 2 : 1);
  state.counters["pixels/s"] =
      benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FillPolygonDirectByFormat)
    ->ArgNames({"format", "screenDoor"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({2, 1});

}  // namespace
