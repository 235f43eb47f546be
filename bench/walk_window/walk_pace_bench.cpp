// The walking pace whatever the frame rate: the walk pane held one cell
// above the centre over the reference scene for one second of the layer's
// clock, a step a frame at state.range(0) frames a second, the frames
// themselves left out. A second walks the same distance at 30 as at 300
// frames a second, within one step of the speeds (4 units a tenth): the run
// fails otherwise. Counters: the units walked in the second and the
// difference from 30 frames a second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "../render/reference_scene.h"
#include "framework/window_classes.h"
#include "w16/kernel.h"
#include "w16test/input_script.h"
#include "walk_pane_window.h"

namespace {

using namespace qc;

constexpr std::int16_t kWidth = 640;
constexpr std::int16_t kHeight = 480;
constexpr int kRooms = 2;
constexpr std::int64_t kMsASecond = 1000;
constexpr std::int64_t kReferenceRate = 30;
constexpr double kStepUnits = 4;
constexpr double kFixedUnit = 65536.0;

// A press one cell above the centre, a step a frame for a second of the
// layer's clock, then the release; the distance walked.
double WalkASecond(WalkNavigationPane& pane, PathObserver& observer, const Observer& placed, std::int64_t rate) {
  observer.SetObserverPosition(placed.x, placed.y, placed.z);
  observer.SetObserverAngles(placed.roll, placed.pitch, placed.heading);
  const FixedVector3 from = observer.positionFixed;
  const ScreenPoint above{pane.centre.x, static_cast<std::int16_t>(pane.centre.y + pane.cellHeight)};
  pane.MouseDown(above, kMouseButtonHeld);
  const w16::DWORD start = w16::GetTickCount();
  for (std::int64_t frame = 1; frame <= rate; ++frame) {
    const auto due = static_cast<w16::DWORD>(start + frame * kMsASecond / rate);
    w16::testing::Advance(due - w16::GetTickCount());
    StepWalkObserver(pane, above, kMouseButtonHeld, true);
  }
  StepWalkObserver(pane, above, 0, true);
  const auto units = [](Fixed a, Fixed b) { return (a - b) / kFixedUnit; };
  return std::hypot(units(observer.positionFixed.x, from.x), units(observer.positionFixed.y, from.y),
                    units(observer.positionFixed.z, from.z));
}

void BM_WalkASecond(benchmark::State& state) {
  bench::ReferenceScene scene(kRooms, kWidth, kHeight);
  if (!scene.ready() || !RegisterWindowClasses(w16::HINSTANCE{})) {
    state.SkipWithError("the scene could not be made");
    return;
  }
  const Observer& placed = scene.observer();
  PathObserver* observer = bench::NewSceneObserver(placed);
  if (observer == nullptr) {
    state.SkipWithError("no observer");
    return;
  }
  Window* window = nullptr;
  WalkNavigationPane* pane = bench::NewWalkPaneWindow(*observer, kWalkButtonDown, kWidth, kHeight, window);

  const double reference = WalkASecond(*pane, *observer, placed, kReferenceRate);
  double walked = 0;
  for (auto _ : state) walked = WalkASecond(*pane, *observer, placed, state.range(0));
  state.counters["units"] = walked;
  state.counters["vs 30 fps"] = walked - reference;
  if (std::fabs(walked - reference) > kStepUnits) state.SkipWithError("the pace depends on the frame rate");
  WindowDestroy(window);
  observer->CleanupObserver();
}
BENCHMARK(BM_WalkASecond)->ArgNames({"fps"})->Arg(30)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
