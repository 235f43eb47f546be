// A Front View's plan redraw into a 1024 x 768 x 32 offscreen, zoomed on one
// floor of a model of floors of 10 rooms each: the 1,000-room model against
// the 10-room one shows what the floors outside the view cost (the aim is
// within 2x). A scroll step (both rulers rebuilt and drawn, the plan
// redrawn) is measured against the plan redraw alone in the same run (the
// aim is within 1.2x).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "box_room.h"
#include "editing/plan_view.h"
#include "editing/ruler.h"
#include "framework/drawing.h"
#include "framework/offscreen.h"
#include "framework/pane.h"
#include "framework/window.h"
#include "framework/window_classes.h"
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

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The plan's redraw into the offscreen, which a ruler's drawing leaves as
// the current port no more.
void RedrawPlan(PlanView& plan, Q_Offscreen& port) {
  port.Lock();
  plan.DrawContents(kDrawFirst);
  port.Unlock();
}

// The Front View's rulers: x across the top, z down the left, in inches at
// the plan's scale, in a shown window of their own.
struct FrontRulers {
  FrontRulers() {
    window = new Window();
    WindowCreate(*window, {0, 0, kPaneWidth + kRulerRoom, kPaneHeight + kRulerRoom}, "Front View", {50, 50},
                 {kPaneWidth + kRulerRoom, kPaneHeight + kRulerRoom}, {0, 0}, kWindowPlainPopUp, kCloseDestroys);
    WindowShow(*window);
    UnitsFormat inches{};
    UnitsFormatCreate(inches);
    UnitsSetKind(inches, UnitInch);
    for (Ruler* ruler : {across, down}) {
      ruler->Init(0);
      SetRulerUnits(*ruler, inches);
      SetRulerDisplayFlags(*ruler, kRulerShowTicks | kRulerShowStrip | kRulerShowOrigin | kRulerShowSpan,
                           kRulerFlagsSet);
    }
    RulerSetAxis(*down, kAxisUp);
    SetRulerOrientation(*down, kRulerVertical);
    for (Ruler* ruler : {across, down}) {
      AddPane(*window, ruler);
      static_cast<void>(SetRulerZoom(*ruler, kPlanScale));
    }
  }
  ~FrontRulers() { WindowDestroy(window); }
  FrontRulers(const FrontRulers&) = delete;
  FrontRulers& operator=(const FrontRulers&) = delete;

  // Both rulers moved by the step (back again on the next), rebuilt and
  // drawn whole, as a scroll of the view draws them.
  void Step(Fixed step) {
    for (Ruler* ruler : {across, down}) {
      SetRulerOrigin(*ruler, FixedAdd(RulerOrigin(*ruler), step));
      PaneRedraw(*ruler, kDrawFirst);
    }
  }

  static constexpr std::int16_t kPaneWidth = 1024, kPaneHeight = 768, kRulerRoom = 32;
  static constexpr double kPlanScale = 0.5;
  static constexpr std::uint8_t kAxisUp = 3;
  Window* window = nullptr;
  Ruler* across = new Ruler;  // the window's panes; WindowDestroy frees them
  Ruler* down = new Ruler;
};

// state.range(0): rooms in the model. Counters: the plan redraw alone and
// the scroll step, in milliseconds, and their ratio.
void BM_FrontViewScrollStep(benchmark::State& state) {
  w16::testing::Session session;
  RegisterRegionModule();
  InitDrawingLayer(w16::HINSTANCE{});
  if (!RegisterWindowClasses(w16::HINSTANCE{})) {
    state.SkipWithError("no window classes");
    return;
  }
  auto port = std::make_unique<Q_Offscreen>();
  static_cast<void>(OffscreenCreate(*port, {0, 0, FrontRulers::kPaneWidth, FrontRulers::kPaneHeight}, 32, &kWhite,
                                    nullptr));
  {
    RoomFloors model(static_cast<int>(state.range(0)));
    auto* plan = new PlanView;
    plan->Init(0);
    plan->modelRoot = model.root;
    plan->geometry = model.view;
    RedrawPlan(*plan, *port);  // projects every outline once
    FrontRulers rulers;
    // A scroll bar's line step: 16 pixels at the plan's scale.
    constexpr double kStepPixels = 16;
    const Fixed step = bench::F(kStepPixels / FrontRulers::kPlanScale);
    double planSeconds = 0, stepSeconds = 0;
    bool forward = true;
    for (auto _ : state) {
      auto start = std::chrono::steady_clock::now();
      RedrawPlan(*plan, *port);
      planSeconds += Seconds(start);
      start = std::chrono::steady_clock::now();
      rulers.Step(forward ? step : FixedNegate(step));
      RedrawPlan(*plan, *port);
      stepSeconds += Seconds(start);
      forward = !forward;
    }
    const auto steps = static_cast<double>(state.iterations());
    state.counters["plan_ms"] = 1000 * planSeconds / steps;
    state.counters["step_ms"] = 1000 * stepSeconds / steps;
    state.counters["step_to_plan"] = planSeconds > 0 ? stepSeconds / planSeconds : 0;
    plan->modelRoot = nullptr;
    delete plan;
  }
  // The rulers' shared back buffer outlives their window; the next run's
  // session would find its DC gone and the rulers would draw nothing.
  if (BackBuffer() != nullptr) {
    OffscreenDestroy(BackBuffer());
    SetBackBuffer(nullptr);
  }
  port.reset();
  ShutdownDrawingLayer();
  SetRegionModuleHooks(nullptr, nullptr);
}
BENCHMARK(BM_FrontViewScrollStep)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
