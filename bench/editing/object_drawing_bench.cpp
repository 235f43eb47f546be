// Drawing a room of boxes in the Top view into a 1024 x 768 offscreen with
// every outline current: what a plan view's redraw costs, by box count.
#include <benchmark/benchmark.h>

#include <memory>

#include "editing/object_drawing.h"
#include "framework/drawing.h"
#include "framework/offscreen.h"
#include "framework/typed_array.h"
#include "geometry/fixed_matrix.h"
#include "model/edits/editable_object.h"
#include "model/edits/view_outlines.h"
#include "render/region_drawing.h"
#include "w16test/session.h"

namespace {

using namespace qc;

constexpr Fixed F(double v) { return static_cast<Fixed>(v * 65536.0); }
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};

EditableObject* Box(ModelObject& container, LayerListItem& layer, double x0, double y0, double x1, double y1,
                    double height) {
  EditableObject* box = NewEditableObject();
  box->Init(nullptr);
  DynamicArray ring(0, sizeof(FixedPoint), 4);
  for (const FixedPoint& p : {FixedPoint{F(x0), F(y0)}, {F(x0), F(y1)}, {F(x1), F(y1)}, {F(x1), F(y0)}})
    static_cast<void>(ring.ArrayAppend(&p));
  static_cast<void>(MakePrism(*box, AxisZ, kFormPlain, ring, 0, F(height)));
  static_cast<void>(InsertIntoContainer(container, *box));
  box->layer = &layer;
  return box;
}

// state.range(0): boxes in the room, laid out in rows of 50.
void BM_DrawObjectTreeTopView(benchmark::State& state) {
  w16::testing::Session session;
  RegisterRegionModule();
  InitDrawingLayer(w16::HINSTANCE{});
  auto port = std::make_unique<Q_Offscreen>();
  static_cast<void>(OffscreenCreate(*port, {0, 0, 1024, 768}, 32, &kWhite, nullptr));
  port->Lock();

  LayerListItem layer;
  layer.color = {0, 0, 0x8000};
  EditableObject* root = NewEditableObject();
  root->Init(nullptr);
  MakeModelRoot(*root);
  EditableObject* room = Box(*root, layer, 0, 0, 512, 384, 100);
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    const double x = 2 + (i % 50) * 10.0;
    const double y = 2 + (i / 50) * 9.0;
    Box(*room, layer, x, y, x + 6, y + 6, 10);
  }
  ViewGeometry view;
  SetViewGeometry(view, {0, 0, 1024, 768}, {0, 384, 512, 0}, 0, -768, F(2), 32);
  MakeViewOutlines(*root, view);
  DrawObjectTree(*root, view);  // projects every outline once

  for (auto _ : state) DrawObjectTree(*root, view);
  state.counters["boxes"] = count;

  root->Destroy();
  port->Unlock();
  port.reset();
  ShutdownDrawingLayer();
  SetRegionModuleHooks(nullptr, nullptr);
}
BENCHMARK(BM_DrawObjectTreeTopView)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
