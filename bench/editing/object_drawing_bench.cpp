// Drawing a room of boxes in the Top view into a 1024 x 768 offscreen with
// every outline current: what a plan view's redraw costs, by box count.
#include <benchmark/benchmark.h>

#include "../render/bench_canvas.h"
#include "box_room.h"
#include "editing/object_drawing.h"
#include "framework/drawing.h"

namespace {

using namespace qc;

// state.range(0): boxes in the room, laid out in rows of 50.
void BM_DrawObjectTreeTopView(benchmark::State& state) {
  const bench::BenchCanvas canvas(1024, 768);

  const auto count = static_cast<int>(state.range(0));
  bench::BoxRoom room(count);
  EditableObject* root = room.root;
  const ViewGeometry& view = room.view;
  DrawObjectTree(*root, view);  // projects every outline once

  for (auto _ : state) DrawObjectTree(*root, view);
  state.counters["boxes"] = count;

}
BENCHMARK(BM_DrawObjectTreeTopView)->Arg(100)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
