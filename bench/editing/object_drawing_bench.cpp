// Drawing a room of boxes in the Top view into a 1024 x 768 offscreen with
// every outline current: what a plan view's redraw costs, by box count.
#include <benchmark/benchmark.h>

#include <memory>

#include "box_room.h"
#include "editing/object_drawing.h"
#include "framework/drawing.h"
#include "framework/offscreen.h"
#include "render/region_drawing.h"
#include "w16test/session.h"

namespace {

using namespace qc;

constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};

// state.range(0): boxes in the room, laid out in rows of 50.
void BM_DrawObjectTreeTopView(benchmark::State& state) {
  w16::testing::Session session;
  RegisterRegionModule();
  InitDrawingLayer(w16::HINSTANCE{});
  auto port = std::make_unique<Q_Offscreen>();
  static_cast<void>(OffscreenCreate(*port, {0, 0, 1024, 768}, 32, &kWhite, nullptr));
  port->Lock();

  const auto count = static_cast<int>(state.range(0));
  bench::BoxRoom room(count);
  EditableObject* root = room.root;
  const ViewGeometry& view = room.view;
  DrawObjectTree(*root, view);  // projects every outline once

  for (auto _ : state) DrawObjectTree(*root, view);
  state.counters["boxes"] = count;

  port->Unlock();
  port.reset();
  ShutdownDrawingLayer();
  SetRegionModuleHooks(nullptr, nullptr);
}
BENCHMARK(BM_DrawObjectTreeTopView)->Arg(100)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
