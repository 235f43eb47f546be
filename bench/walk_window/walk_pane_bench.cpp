// One tracking step of the walk pane over the reference scene at
// 1024 x 768, 32 bits: the observer moves by the pointer's cell, the frame
// is drawn into the back buffer with the pane's overlays and copied to the
// screen. Each step is measured against the same move and a bare frame
// (RenderWalkFrame alone) in the same run: the pane should add at most half
// a frame, and a step should stay under 33 ms. Textures are on, as in the
// walk view's defaults; state.range(0) is the pane's option word: Button
// Down alone, or with the cross hair and the velocity grid.
#include <benchmark/benchmark.h>

#include <chrono>

#include "../render/reference_scene.h"
#include "framework/window_classes.h"
#include "model/textures/texture_manager.h"
#include "render/render_pools.h"
#include "render/walk_frame.h"
#include "w16test/input_script.h"
#include "walk_pane_window.h"

namespace {

using namespace qc;

constexpr std::int16_t kWidth = 1024;
constexpr std::int16_t kHeight = 768;
constexpr int kRooms = 4;
constexpr w16::DWORD kTenthMs = 100;

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_WalkTrackingStep(benchmark::State& state) {
  bench::ReferenceScene scene(kRooms, kWidth, kHeight);
  if (!scene.ready() || !RegisterWindowClasses(w16::HINSTANCE{}) || InitRenderPools() != 0) {
    state.SkipWithError("the scene could not be made");
    return;
  }
  const Observer& placed = scene.observer();
  PathObserver* observer = bench::NewSceneObserver(placed);
  if (observer == nullptr) {
    state.SkipWithError("no observer");
    return;
  }
  SetObserverFocalLength(*observer, placed.focalLength, placed.filmWidth);
  observer->SetObserverPosition(placed.x, placed.y, placed.z);
  observer->SetObserverAngles(placed.roll, placed.pitch, placed.heading);
  SetObserverOptions(*observer,
                     kOptionFill | kOptionShaded | kOptionSeeIn | kOptionSeeOut | kOptionSeeThrough | kOptionTextures);
  // The pictures' pixels stay locked for the whole run, so the bare frame
  // pays no more for its textures than the pane's.
  TextureManager& textures = *TheTextureManager();
  AcquireTexturePixels(textures);

  Window* window = nullptr;
  WalkNavigationPane* pane =
      bench::NewWalkPaneWindow(*observer, static_cast<std::uint16_t>(state.range(0)), kWidth, kHeight, window);

  // The pointer one cell above and one below the centre in turn: the
  // observer walks 4 units forward and back.
  const ScreenPoint above{pane->centre.x, static_cast<std::int16_t>(pane->centre.y + pane->cellHeight)};
  const ScreenPoint below{pane->centre.x, static_cast<std::int16_t>(pane->centre.y - pane->cellHeight)};
  double stepSeconds = 0;
  double frameSeconds = 0;
  bool forward = true;
  // The walk starts at the press; each step then stands for a tenth of a
  // second of the layer's clock, the time of the speeds' own amounts.
  pane->MouseDown(above, kMouseButtonHeld);
  for (auto _ : state) {
    w16::testing::Advance(kTenthMs);
    PaneBeginDraw(*pane);
    auto start = std::chrono::steady_clock::now();
    StepWalkObserver(*pane, forward ? above : below, kMouseButtonHeld, true);
    DrawWalkPane(*pane, kDrawFirst);
    const double step = Seconds(start);
    start = std::chrono::steady_clock::now();
    observer->MoveObserver(forward ? -4 : 4, 0, 0, 0, 0, 0);
    RenderWalkFrame(*observer, *BackBuffer(), 0);
    frameSeconds += Seconds(start);
    PaneEndDraw(*pane);
    state.SetIterationTime(step);
    stepSeconds += step;
    forward = !forward;
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["frame ms"] = 1000.0 * frameSeconds / iterations;
  state.counters["step/frame"] = frameSeconds > 0 ? stepSeconds / frameSeconds : 0;
  ReleaseTexturePixels(textures);
  WindowDestroy(window);
  observer->CleanupObserver();
  FreeRenderPools();
}
BENCHMARK(BM_WalkTrackingStep)
    ->ArgNames({"aids"})
    ->Arg(kWalkButtonDown)
    ->Arg(kWalkButtonDown | kWalkCrossHair | kWalkVelocityGrid)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
