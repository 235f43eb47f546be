// Walk frames along the reference scene's row of rooms, which reach one
// another only through the doors in their linked walls (the outer walls are
// opaque), at 1024 x 768, 32 bits, one thread: a model of 10 rooms and one
// of 1,000, the observer and the view the same. Only the rooms seen through
// the doors are entered, so the larger model should cost no more than 1.2
// times the smaller ("vs 10 rooms", fastest frames compared); both frames
// must stay the same on every iteration and be the same in both models as
// long as the view reaches only rooms that both have.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <map>

#include "model/texture_manager.h"
#include "reference_scene.h"
#include "render/render_pools.h"
#include "render/walk_frame.h"

namespace {

using namespace qc;

constexpr std::int16_t kWidth = 1024;
constexpr std::int16_t kHeight = 768;
constexpr int kFewRooms = 10;
constexpr int kManyRooms = 1000;

struct RowFrame {
  std::uint32_t hash;
  double fastest;  // seconds: the least disturbed frame of the run
};
// The frames of this process's runs, by room count.
std::map<int, RowFrame>& RowFrames() {
  static std::map<int, RowFrame> frames;
  return frames;
}

void BM_RowOfRooms(benchmark::State& state) {
  const int rooms = static_cast<int>(state.range(0));
  bench::ReferenceScene scene(rooms, kWidth, kHeight);
  if (!scene.ready() || InitRenderPools() != 0) {
    state.SkipWithError("the scene could not be made");
    return;
  }
  // As the walk pane does around its frames.
  TextureManager& manager = *TheTextureManager();
  AcquireTexturePixels(manager);
  Observer& o = scene.observer();
  SetObserverOptions(o, kOptionFill | kOptionShaded | kOptionFrame | kOptionSeeIn | kOptionSeeOut |
                            kOptionSeeThrough | kOptionTextures);
  RenderWalkFrame(o, scene.port(), 0);
  const std::uint32_t first = bench::FrameHash(scene.port());
  double seconds = 0;
  double fastest = std::numeric_limits<double>::max();
  for (auto _ : state) {
    // A new view serial: every cache is rebuilt, as when walking.
    AdvanceViewSerial(o);
    const auto start = std::chrono::steady_clock::now();
    RenderWalkFrame(o, scene.port(), 0);
    benchmark::ClobberMemory();
    const double frame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    seconds += frame;
    fastest = std::min(fastest, frame);
    state.PauseTiming();
    const std::uint32_t hash = bench::FrameHash(scene.port());
    state.ResumeTiming();
    if (hash != first) {
      state.SkipWithError("the frame changed between iterations");
      break;
    }
  }
  ReleaseTexturePixels(manager);
  FreeRenderPools();
  if (state.error_occurred()) return;
  const double frame = seconds / static_cast<double>(state.iterations());
  state.counters["frame ms"] = frame * 1e3;
  state.counters["frame pixels/s"] = static_cast<double>(kWidth) * kHeight / frame;
  RowFrames()[rooms] = {first, fastest};
  const auto few = RowFrames().find(kFewRooms);
  if (rooms != kManyRooms || few == RowFrames().end()) return;
  state.counters["vs 10 rooms"] = fastest / few->second.fastest;
  // The cost ratio is reported, not enforced: on a shared machine one run's
  // timing is no verdict. The frames must agree.
  if (first != few->second.hash) state.SkipWithError("the frame differs from the 10-room model's");
}
BENCHMARK(BM_RowOfRooms)->ArgNames({"rooms"})->Arg(kFewRooms)->Arg(kManyRooms)->Unit(benchmark::kMillisecond);

}  // namespace
