// One pointer move of a move drag in a plan view: 20 boxes selected in a
// room of 200 or 2,000 boxes, the drop container searched under the pointer
// among the room's boxes, then every selected box's band erased and drawn
// again, into a 1024 x 768 x 32 offscreen. The room of 2,000 should cost
// within 12 times the room of 200, and less than drawing its view once
// (BM_DrawObjectTreeTopView/2000).
#include <benchmark/benchmark.h>

#include "../render/bench_canvas.h"
#include "box_room.h"
#include "editing/object_drawing.h"
#include "editing/plan_view.h"
#include "framework/drawing.h"
#include "framework/item_list.h"

namespace {

using namespace qc;

constexpr int kSelected = 20;

// Where a Top view point shows in the room's pane: 2 pixels a unit, y down
// from 768.
ScreenPoint PanePoint(double x, double y) {
  return {static_cast<std::int16_t>(2 * x), static_cast<std::int16_t>(768 - 2 * y)};
}

void BM_PlanViewMoveStep(benchmark::State& state) {
  const bench::BenchCanvas canvas(1024, 768);
  {
    const auto count = static_cast<int>(state.range(0));
    bench::BoxRoom room(count);
    DrawObjectTree(*room.root, room.view);  // the pane's picture, every outline projected
    DynamicArray selection(0, sizeof(ModelObject*), kSelected);
    for (int i = 0; i < kSelected; ++i) {
      ModelObject* box = room.boxes[static_cast<std::size_t>(i)];
      static_cast<void>(selection.ArrayAppend(&box));
      SetHitPart(*room.boxes[static_cast<std::size_t>(i)], kHitWhole);
    }
    PlanView view;
    view.Init(0);
    view.modelRoot = view.currentContainer = room.root;
    view.selection = &selection;
    view.frame = view.boundsRect = view.content = {0, 0, 1024, 768};
    view.centre = {512, 384};
    view.geometry = room.view;
    view.originPixels = ViewModelRect(room.view);
    // Pressed inside the first box, the drag moving along the first row.
    view.MouseDown(PanePoint(5, 5), kMouseButtonHeld);
    view.MouseMoved(PanePoint(8, 7), kMouseButtonHeld, true);  // the drag starts
    std::int16_t step = 0;
    for (auto _ : state) {
      step = static_cast<std::int16_t>((step + 1) & 15);
      view.MouseMoved(PanePoint(10 + step, 8 + step / 2.0), kMouseButtonHeld, true);
    }
    state.counters["boxes"] = count;
    state.counters["moved"] = static_cast<double>(view.actionObjects->ArrayCount());
    // Let go without the edit: the undo group is not the benchmark's.
    view.dragMode = kDragIdle;
    delete view.items;
    view.items = nullptr;
  }
}
BENCHMARK(BM_PlanViewMoveStep)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
