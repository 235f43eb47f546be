// Walk frames of the reference scene at 1024 x 768, 32 bits, one thread:
// a walking observer (the view serial advances before every frame, so every
// cache is rebuilt) and a repaint from the caches. Each frame is measured
// against a memset of the frame's bytes in the same run (a flat frame should
// cost at most 4 of them), and the frame's bytes must hash the same on every
// iteration and in every run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "baseline_spans.h"
#include "reference_scene.h"
#include "model/textures/texture_manager.h"
#include "render/render_pools.h"
#include "render/walk_frame.h"

namespace {

using namespace qc;

constexpr std::int16_t kWidth = 1024;
constexpr std::int16_t kHeight = 768;
constexpr int kRooms = 4;
constexpr int kReferenceRooms = 10;
// FNV-1a (32 bits) of the frame's bytes: what the renderer and the
// rasterizers draw of the reference scene must not change by accident.
constexpr std::uint32_t kFlatFrameHash = 1760903278u;

// Seconds per memset of the frame's bytes: the median of a run of them, as
// the frame time is a mean over many frames.
double MemsetSeconds(Q_Offscreen& port, std::size_t bytes) {
  constexpr int kRuns = 51;
  std::vector<double> seconds;
  for (int i = 0; i < kRuns; ++i) {
    const auto start = std::chrono::steady_clock::now();
    std::memset(port.rowTable[0], 0x5A, bytes);
    benchmark::ClobberMemory();
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::nth_element(seconds.begin(), seconds.begin() + kRuns / 2, seconds.end());
  return seconds[kRuns / 2];
}

// state.range(0): 1 walks (a new view serial before each frame), 0 repaints
// from the caches.
void BM_WalkFrame(benchmark::State& state) {
  bench::ReferenceScene scene(kRooms, kWidth, kHeight);
  if (!scene.ready()) {
    state.SkipWithError("the scene could not be made");
    return;
  }
  Observer& o = scene.observer();
  SetObserverOptions(o, kOptionFill | kOptionShaded | kOptionSeeIn | kOptionSeeOut | kOptionSeeThrough);
  const bool walking = state.range(0) != 0;
  RenderWalkFrame(o, scene.port(), 0);
  const std::uint32_t first = bench::FrameHash(scene.port());
  double seconds = 0;
  for (auto _ : state) {
    if (walking) AdvanceViewSerial(o);
    const auto start = std::chrono::steady_clock::now();
    RenderWalkFrame(o, scene.port(), 0);
    benchmark::ClobberMemory();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    const std::uint32_t hash = bench::FrameHash(scene.port());
    state.ResumeTiming();
    if (hash != first) {
      state.SkipWithError("the frame changed between iterations");
      return;
    }
  }
  if (first != kFlatFrameHash) state.SkipWithError("the frame differs from the reference frame");
  const double frame = seconds / static_cast<double>(state.iterations());
  state.counters["frame ms"] = frame * 1e3;
  state.counters["memsets"] = frame / MemsetSeconds(scene.port(), scene.FrameBytes());
  // Every pixel of the frame is written at least once (the room's own faces
  // cover the view): the frame's pixels per second, the overdraw not counted.
  state.counters["frame pixels/s"] = static_cast<double>(kWidth) * kHeight / frame;
  state.counters["hash"] = static_cast<double>(first);
}
BENCHMARK(BM_WalkFrame)->ArgNames({"walking"})->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The walking frame on a 16-colour back buffer against the 8-bit one in the
// same run: state.range(0) 0 for 8 bits, 1 packed 4 bits (should stay within
// 2x of 8 bits), 2 four planes (within 3x).
void BM_WalkFrameByFormat(benchmark::State& state) {
  constexpr w16::testing::ScreenFormat kFormats[] = {w16::testing::ScreenFormat::Index8,
                                                     w16::testing::ScreenFormat::Packed4,
                                                     w16::testing::ScreenFormat::Planar4};
  bench::ReferenceScene scene(kRooms, kWidth, kHeight, kFormats[state.range(0)]);
  if (!scene.ready()) {
    state.SkipWithError("the scene could not be made");
    return;
  }
  Observer& o = scene.observer();
  SetObserverOptions(o, kOptionFill | kOptionShaded | kOptionSeeIn | kOptionSeeOut | kOptionSeeThrough);
  for (auto _ : state) {
    AdvanceViewSerial(o);
    RenderWalkFrame(o, scene.port(), 0);
    benchmark::ClobberMemory();
  }
  state.counters["frame pixels/s"] = benchmark::Counter(static_cast<double>(kWidth) * kHeight,
                                                         benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_WalkFrameByFormat)->ArgNames({"format"})->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The reference frame: the start frame of the reference scene of 10 rooms
// with textures on, the walls and floors mapped through the perspective
// mapper. Each iteration draws the frame flat, then textured with the
// baseline span members (those of before the unrolling, kept in the
// benchmark) and with today's, each with a new view serial; "vs baseline" is the
// baseline frame's time over today's, so that both are measured in the same
// run and under the same load. The textured pixels (those that differ from
// the flat frame) over the time the textures add give the textured fill
// rate, to compare with BM_BareTextureSpan32P of the same run. Both textured
// frames must be the same, on every iteration.
void BM_WalkFrameTextured(benchmark::State& state) {
  bench::ReferenceScene scene(kReferenceRooms, kWidth, kHeight);
  if (!scene.ready() || InitRenderPools() != 0) {
    state.SkipWithError("the scene could not be made");
    return;
  }
  Observer& o = scene.observer();
  const std::uint16_t flatOptions = kOptionFill | kOptionShaded | kOptionSeeIn | kOptionSeeOut | kOptionSeeThrough;
  const std::uint16_t texturedOptions = flatOptions | kOptionTextures;
  TextureManager& manager = *TheTextureManager();
  AcquireTexturePixels(manager);
  SetObserverOptions(o, flatOptions);
  RenderWalkFrame(o, scene.port(), 0);
  const std::vector<std::uint8_t> flat(scene.port().rowTable[0], scene.port().rowTable[0] + scene.FrameBytes());
  SetObserverOptions(o, texturedOptions);
  RenderWalkFrame(o, scene.port(), 0);
  const std::uint32_t first = bench::FrameHash(scene.port());
  std::int64_t textured = 0;
  for (std::int16_t y = 0; y < kHeight; ++y) {
    const std::size_t row = static_cast<std::size_t>(scene.port().rowTable[y] - scene.port().rowTable[0]);
    for (std::int16_t x = 0; x < kWidth; ++x)
      textured += std::memcmp(scene.port().rowTable[y] + 4 * x, &flat[row + 4 * static_cast<std::size_t>(x)], 4) != 0;
  }
  double flatSeconds = 0;
  double baselineSeconds = 0;
  double texturedSeconds = 0;
  const auto timed = [&](std::uint16_t options, double& seconds) {
    SetObserverOptions(o, options);
    AdvanceViewSerial(o);
    const auto start = std::chrono::steady_clock::now();
    RenderWalkFrame(o, scene.port(), 0);
    benchmark::ClobberMemory();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  // Stops the run when the frame just drawn differs from the first.
  const auto same = [&] {
    state.PauseTiming();
    const std::uint32_t hash = bench::FrameHash(scene.port());
    state.ResumeTiming();
    if (hash == first) return true;
    state.SkipWithError("the frame changed between iterations");
    return false;
  };
  const auto baselineFrame = [&] {
    const bench::BaselineSpans32InPlace baseline;
    timed(texturedOptions, baselineSeconds);
    return same();
  };
  const auto todaysFrame = [&] {
    timed(texturedOptions, texturedSeconds);
    return same();
  };
  // The two textured frames take turns at coming first, so that neither
  // always follows the flat frame.
  bool baselineFirst = true;
  for (auto _ : state) {
    timed(flatOptions, flatSeconds);
    const bool drawn = baselineFirst ? baselineFrame() && todaysFrame() : todaysFrame() && baselineFrame();
    if (!drawn) break;
    baselineFirst = !baselineFirst;
  }
  ReleaseTexturePixels(manager);
  FreeRenderPools();
  const double n = static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
  state.counters["frame ms"] = texturedSeconds / n * 1e3;
  state.counters["baseline frame ms"] = baselineSeconds / n * 1e3;
  state.counters["vs baseline"] = baselineSeconds / std::max(texturedSeconds, 1e-12);
  state.counters["flat frame ms"] = flatSeconds / n * 1e3;
  state.counters["textured pixels"] = static_cast<double>(textured);
  state.counters["textured pixels/s"] = static_cast<double>(textured) * n / std::max(texturedSeconds - flatSeconds, 1e-9);
  state.counters["hash"] = static_cast<double>(first);
}
BENCHMARK(BM_WalkFrameTextured)->Unit(benchmark::kMillisecond);

}  // namespace
