// A Front View's plan drawn into a 1024 x 768 x 32 offscreen, zoomed on one
// floor of a model of floors of 10 rooms each: the 1,000-room model against
// the 10-room one shows what the floors outside the view cost (the aim is
// within 2x). A scroll step (the plan pane redrawn, both rulers rebuilt and
// drawn) is measured against the plan pane's redraw alone in the same run
// (the aim is within 1.2x).
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "../render/bench_canvas.h"
#include "box_room.h"
#include "editing/plan_view.h"
#include "editing/ruler.h"
#include "editing/scaled_view.h"
#include "framework/drawing.h"
#include "framework/offscreen.h"
#include "framework/pane.h"
#include "framework/window.h"
#include "framework/window_classes.h"
#include "render/region_drawing.h"
#include "w16test/session.h"

namespace {

using namespace qc;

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
  const bench::BenchCanvas canvas(1024, 768);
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
}
BENCHMARK(BM_FrontViewPlanRedraw)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The plan as a pane of its window, beside the rulers as a View window lays
// them out: the pane's redraw erases it, draws the model and copies the
// picture to the window, as every redraw of the view does in the program.
class BenchPlanView : public PlanView {
 public:
  static constexpr std::int16_t kRulerRoom = 21;  // a ruler's ticks and strip, with its margin
  void Layout(ScreenRect* rect, ScreenPoint*, std::int16_t, std::int16_t) override {
    rect->left = static_cast<std::int16_t>(rect->left + kRulerRoom);
    rect->top = static_cast<std::int16_t>(rect->top + kRulerRoom);
  }
};

// A Front View's window: x across the top, z down the left, in inches at
// the plan's scale, and the plan of the model's first floor.
struct FrontViewPanes {
  explicit FrontViewPanes(const RoomFloors& model) {
    constexpr std::int16_t kWidth = kPaneWidth + BenchPlanView::kRulerRoom;
    constexpr std::int16_t kHeight = kPaneHeight + BenchPlanView::kRulerRoom;
    window = new Window();
    WindowCreate(*window, {0, 0, kWidth, kHeight}, "Front View", {50, 50}, {kWidth, kHeight}, {0, 0},
                 kWindowPlainPopUp, kCloseDestroys);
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
    plan->Init(0);
    plan->modelRoot = model.root;
    plan->geometry = model.view;
    AddPane(*window, plan);
    SetScale(*plan, bench::F(kPlanScale), bench::F(1 / kPlanScale), 0);
    plan->origin = kFloorTopLeft;
    PaneRedraw(*plan, kDrawKeepOrigin);  // projects every outline once
  }
  ~FrontViewPanes() {
    plan->modelRoot = nullptr;
    WindowDestroy(window);
  }
  FrontViewPanes(const FrontViewPanes&) = delete;
  FrontViewPanes& operator=(const FrontViewPanes&) = delete;

  // The plan redrawn where it stands.
  void RedrawPlan() { PaneRedraw(*plan, kDrawKeepOrigin); }

  // A scroll by `step` along x (back again on the next): both rulers move,
  // rebuilt and drawn whole, and the plan's origin moves and it redraws.
  // The plan comes last so that the step, not the plan's redraw alone, pays
  // for growing the shared back buffer again after the rulers shrank it.
  void Step(Fixed step) {
    for (Ruler* ruler : {across, down}) {
      SetRulerOrigin(*ruler, FixedAdd(RulerOrigin(*ruler), step));
      PaneRedraw(*ruler, kDrawFirst);
    }
    plan->origin.x = FixedAdd(plan->origin.x, step);
    PaneRedraw(*plan, kDrawKeepOrigin);
  }

  static constexpr std::int16_t kPaneWidth = 1024, kPaneHeight = 768;
  static constexpr double kPlanScale = 0.5;
  static constexpr FixedPoint kFloorTopLeft{0, static_cast<Fixed>(100 << 16)};
  static constexpr std::uint8_t kAxisUp = 3;
  Window* window = nullptr;
  // The window's panes; WindowDestroy frees them.
  Ruler* across = new Ruler;
  Ruler* down = new Ruler;
  BenchPlanView* plan = new BenchPlanView;
};

// state.range(0): rooms in the model. Counters: the plan's redraw alone and
// the scroll step, in milliseconds, and their ratio.
void BM_FrontViewScrollStep(benchmark::State& state) {
  // A screen that holds the whole window, so that every pixel of its panes
  // reaches it.
  w16::testing::SessionOptions screen;
  screen.width = 1280;
  screen.height = 1024;
  w16::testing::Session session(screen);
  RegisterRegionModule();
  InitDrawingLayer(w16::HINSTANCE{});
  if (!RegisterWindowClasses(w16::HINSTANCE{})) {
    state.SkipWithError("no window classes");
    return;
  }
  {
    RoomFloors model(static_cast<int>(state.range(0)));
    FrontViewPanes panes(model);
    // A scroll bar's line step: 16 pixels at the plan's scale.
    constexpr double kStepPixels = 16;
    const Fixed step = bench::F(kStepPixels / FrontViewPanes::kPlanScale);
    double planSeconds = 0, stepSeconds = 0;
    bool forward = true;
    for (auto _ : state) {
      auto start = std::chrono::steady_clock::now();
      panes.RedrawPlan();
      planSeconds += Seconds(start);
      start = std::chrono::steady_clock::now();
      panes.Step(forward ? step : FixedNegate(step));
      stepSeconds += Seconds(start);
      forward = !forward;
    }
    const auto steps = static_cast<double>(state.iterations());
    state.counters["plan_ms"] = 1000 * planSeconds / steps;
    state.counters["step_ms"] = 1000 * stepSeconds / steps;
    state.counters["step_to_plan"] = planSeconds > 0 ? stepSeconds / planSeconds : 0;
  }
  // The panes' shared back buffer outlives their window; the next run's
  // session would find its DC gone and the panes would draw nothing.
  if (BackBuffer() != nullptr) {
    OffscreenDestroy(BackBuffer());
    SetBackBuffer(nullptr);
  }
  ShutdownDrawingLayer();
  SetRegionModuleHooks(nullptr, nullptr);
}
BENCHMARK(BM_FrontViewScrollStep)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
