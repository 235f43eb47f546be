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
#include <utility>

#include "model/textures/texture_manager.h"
#include "reference_scene.h"
#include "render/render_pools.h"
#include "render/walk_frame.h"

namespace {

using namespace qc;

constexpr std::int16_t kWidth = 1024;
constexpr std::int16_t kHeight = 768;
constexpr int kFewRooms = 10;
constexpr int kManyRooms = 1000;

struct TimedFrames {
  std::uint32_t hash = 0;  // of the first frame, which every later one must equal
  double seconds = 0;      // all timed frames
  double fastest = std::numeric_limits<double>::max();  // the least disturbed frame
};

// Draws the observer's frame once, then times one frame an iteration, each
// with a new view serial, so that every cache is rebuilt as when walking;
// stops the run when a frame differs from the first.
TimedFrames TimeFrames(benchmark::State& state, Observer& o, Q_Offscreen& port) {
  TimedFrames timed;
  RenderWalkFrame(o, port, 0);
  timed.hash = bench::FrameHash(port);
  for (auto _ : state) {
    AdvanceViewSerial(o);
    const auto start = std::chrono::steady_clock::now();
    RenderWalkFrame(o, port, 0);
    benchmark::ClobberMemory();
    const double frame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    timed.seconds += frame;
    timed.fastest = std::min(timed.fastest, frame);
    state.PauseTiming();
    const std::uint32_t hash = bench::FrameHash(port);
    state.ResumeTiming();
    if (hash != timed.hash) {
      state.SkipWithError("the frame changed between iterations");
      break;
    }
  }
  return timed;
}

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
  const TimedFrames timed = TimeFrames(state, o, scene.port());
  ReleaseTexturePixels(manager);
  FreeRenderPools();
  if (state.error_occurred()) return;
  const double frame = timed.seconds / static_cast<double>(state.iterations());
  const std::uint32_t first = timed.hash;
  const double fastest = timed.fastest;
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

// The fastest frames of this process's grid runs, by room count and whether
// the doors are cut in both walls.
std::map<std::pair<int, bool>, double>& GridFrames() {
  static std::map<std::pair<int, bool>, double> frames;
  return frames;
}

// The same frame in a grid of rooms, each joined to its four neighbours by
// doors: rows of 10 rooms, one row and 100, with the door cut in both linked
// walls (state.range(1) 1) or in the nearer room's wall only (0). The
// observer stands on the line of the first row's doors, turned a little off
// it, and sees to the end of the row through doors seen at a slant. The grid
// of 1,000 should cost no more than 1.3 times the grid of 10 with the same
// doors ("vs 10 rooms", fastest frames compared), and doors in both walls
// about as much as in one: the door cut in both walls of a pair leads into
// the room behind once, not once through each (which doubled the work with
// every room along the row).
void BM_GridOfRooms(benchmark::State& state) {
  constexpr int kColumns = 10;
  const int rooms = static_cast<int>(state.range(0));
  const bool bothWalls = state.range(1) != 0;
  const bench::RoomGrid grid{kColumns, rooms / kColumns,
                             bothWalls ? bench::DoorWalls::kBoth : bench::DoorWalls::kNearerOnly};
  bench::ReferenceScene scene(grid, kWidth, kHeight);
  if (!scene.ready() || InitRenderPools() != 0) {
    state.SkipWithError("the scene could not be made");
    return;
  }
  TextureManager& manager = *TheTextureManager();
  AcquireTexturePixels(manager);
  Observer& o = scene.observer();
  o.SetObserverPosition(12, 70, 22);
  o.SetObserverAngles(0, -3, 194);
  SetObserverOptions(o, kOptionFill | kOptionShaded | kOptionFrame | kOptionSeeIn | kOptionSeeOut |
                            kOptionSeeThrough | kOptionTextures);
  const TimedFrames timed = TimeFrames(state, o, scene.port());
  ReleaseTexturePixels(manager);
  FreeRenderPools();
  if (state.error_occurred()) return;
  state.counters["frame ms"] = timed.seconds / static_cast<double>(state.iterations()) * 1e3;
  GridFrames()[{rooms, bothWalls}] = timed.fastest;
  const auto fewer = GridFrames().find({kFewRooms, bothWalls});
  if (rooms == kManyRooms && fewer != GridFrames().end())
    state.counters["vs 10 rooms"] = timed.fastest / fewer->second;
}
BENCHMARK(BM_GridOfRooms)
    ->ArgNames({"rooms", "both walls"})
    ->Args({kFewRooms, 1})
    ->Args({kManyRooms, 1})
    ->Args({kFewRooms, 0})
    ->Args({kManyRooms, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
