// A Front View's plan redraw into a 1024 x 768 x 32 offscreen, zoomed on one
// floor of a model of floors of 10 rooms each: the 1,000-room model against
// the 10-room one shows what the floors outside the view cost (the aim is
// within 2x).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "box_room.h"
#include "editing/plan_view.h"
#include "framework/drawing.h"
#include "framework/offscreen.h"
#include "render/region_drawing.h"
#include "w16test/session.h"

namespace {

using namespace qc;

constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
constexpr int kRoomsPerFloor = 10;
constexpr double kRoomWidth = 200, kRoomDepth = 160, kFloorHeight = 100, kWallHeight = 90;

EditableObject* Box(ModelObject& container, LayerListItem& layer, double x0, double y0, double z0, double x1,
                    double y1, double z1) {
  EditableObject* box = NewEditableObject();
  box->Init(nullptr);
  DynamicArray ring(0, sizeof(FixedPoint), 4);
  for (const FixedPoint& p : {FixedPoint{bench::F(x0), bench::F(y0)}, {bench::F(x0), bench::F(y1)},
                              {bench::F(x1), bench::F(y1)}, {bench::F(x1), bench::F(y0)}})
    static_cast<void>(ring.ArrayAppend(&p));
  static_cast<void>(MakePrism(*box, AxisZ, kFormPlain, ring, bench::F(z0), bench::F(z1)));
  static_cast<void>(InsertIntoContainer(container, *box));
  box->layer = &layer;
  return box;
}

// Floors of rooms stacked along z, each room a box with a table in it.
struct RoomFloors {
  explicit RoomFloors(int rooms) {
    layer.color = {0, 0, 0x8000};
    root = NewEditableObject();
    root->Init(nullptr);
    MakeModelRoot(*root);
    for (int i = 0; i < rooms; ++i) {
      const double x = (i % kRoomsPerFloor) * kRoomWidth;
      const double z = (i / kRoomsPerFloor) * kFloorHeight;
      EditableObject* room = Box(*root, layer, x, 0, z, x + kRoomWidth - 10, kRoomDepth, z + kWallHeight);
      Box(*room, layer, x + 60, 50, z, x + 120, 90, z + 30);
    }
    // Front: x across, z up; the first floor fills the pane.
    SetViewType(view, kViewFront);
    SetViewGeometry(view, {0, 0, 1024, 768}, {0, 100, 2000, 0}, 0, -768, bench::F(0.5), 32);
    MakeViewOutlines(*root, view);
  }
  ~RoomFloors() { root->Destroy(); }
  RoomFloors(const RoomFloors&) = delete;
  RoomFloors& operator=(const RoomFloors&) = delete;

  LayerListItem layer;
  EditableObject* root = nullptr;
  ViewGeometry view;
};

// state.range(0): rooms in the model.
void BM_FrontViewPlanRedraw(benchmark::State& state) {
  w16::testing::Session session;
  RegisterRegionModule();
  InitDrawingLayer(w16::HINSTANCE{});
  auto port = std::make_unique<Q_Offscreen>();
  static_cast<void>(OffscreenCreate(*port, {0, 0, 1024, 768}, 32, &kWhite, nullptr));
  port->Lock();
  {
    RoomFloors model(static_cast<int>(state.range(0)));
    auto* plan = new PlanView;
    plan->Init(0);
    plan->modelRoot = model.root;
    plan->geometry = model.view;
    plan->DrawContents(kDrawFirst);  // projects every outline once
    for (auto _ : state) plan->DrawContents(kDrawFirst);
    state.counters["rooms"] = static_cast<double>(state.range(0));
    plan->modelRoot = nullptr;
    delete plan;
  }
  port->Unlock();
  port.reset();
  ShutdownDrawingLayer();
  SetRegionModuleHooks(nullptr, nullptr);
}
BENCHMARK(BM_FrontViewPlanRedraw)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
