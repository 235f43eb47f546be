// One pointer move of a drag of selected boxes in a Top view: the Shift
// constraint, then the tracker erasing and redrawing every box's move band
// through a drawing view, into a 1024 x 768 x 32 offscreen. Measured beside
// drawing the same boxes once (BM_DrawObjectTreeTopView/100), which a move
// should cost no more than.
#include <benchmark/benchmark.h>

#include "../render/bench_canvas.h"
#include "box_room.h"
#include "editing/drag_feedback.h"
#include "editing/drawing_view.h"
#include "editing/object_drawing.h"
#include "framework/drawing.h"
#include "framework/item_list.h"

namespace {

using namespace qc;

// The plan view's part of a move drag: the press takes the boxes, the bands
// are the boxes moved from the press to the pointer.
class MoveView : public DrawingView {
 public:
  std::int16_t PressHit(ScreenPoint point, std::int32_t flags) override {
    DrawingView::PressHit(point, flags);
    for (EditableObject* box : room->boxes) static_cast<void>(actionObjects->ArrayAppend(&box));
    return 8;
  }
  std::int16_t DrawDragFeedback(std::int32_t flags) override {
    ++drawn;
    for (std::int32_t i = 0; i < actionObjects->ArrayCount(); ++i) {
      auto* box = *static_cast<EditableObject* const*>(actionObjects->ArrayElementAddress(i));
      DrawMoveFeedback(*box, tracking[kPointPress], tracking[kPointPrevious], tracking[kPointPrevious],
                       static_cast<std::int16_t>(flags), room->view);
    }
    return 1;
  }
  bench::BoxRoom* room = nullptr;
  std::int64_t drawn = 0;
};

void BM_DragMoveStep(benchmark::State& state) {
  const bench::BenchCanvas canvas(1024, 768);
  {
    const auto count = static_cast<int>(state.range(0));
    bench::BoxRoom room(count);
    DrawObjectTree(*room.root, room.view);  // the pane's picture, every outline projected
    MoveView view;
    view.Init(0);
    view.room = &room;
    view.frame = view.boundsRect = view.content = {0, 0, 1024, 768};
    view.centre = {512, 384};
    view.MouseDown({300, 300}, kMouseButtonHeld);
    view.MouseMoved({310, 305}, kMouseButtonHeld, true);  // the drag starts
    std::int16_t step = 0;
    for (auto _ : state) {
      step = static_cast<std::int16_t>((step + 1) & 15);
      view.MouseMoved({static_cast<std::int16_t>(320 + step), static_cast<std::int16_t>(310 + step)}, kMouseButtonHeld,
                      true);
    }
    view.MouseUp({320, 310}, 0);
    state.counters["boxes"] = count;
    state.counters["bands"] = benchmark::Counter(static_cast<double>(view.drawn), benchmark::Counter::kAvgIterations);
    delete view.items;
    view.items = nullptr;
  }
}
BENCHMARK(BM_DragMoveStep)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
