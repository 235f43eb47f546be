// The surface editor's face drawn with 100 and with 1,000 rectangles on it
// into a 1024 x 768 x 32 offscreen, the outlines current (1,000 should cost
// within 12 times 100), and one pointer move of a drag of 20 selected
// rectangles among the 1,000: each band erased and drawn again, which should
// cost less than one redraw of the face. All in one run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "../../render/bench_canvas.h"
#include "framework/drawing.h"
#include "geometry/view_geometry.h"
#include "model/edits/editable_object.h"
#include "model/objects/model_root_holder.h"
#include "model/objects/object_faces.h"
#include "editors/surface/editable_surface.h"

namespace {

using namespace qc;

constexpr std::int16_t kWidth = 1024;
constexpr std::int16_t kHeight = 768;
constexpr int kDragged = 20;

// A 1000 x 700 face open in the outside flat view, 1 pixel a unit, with
// `count` 20 x 14 rectangles in rows over it.
class Wall {
 public:
  explicit Wall(int count) {
    if (holder_.InitModelRootHolder() != 0) std::abort();
    box_ = NewEditableObject();
    box_->Init(&holder_);
    DynamicArray outline(0, sizeof(FixedPoint), 4);
    for (const FixedPoint& p : {FixedPoint{0, 0}, {0, 700 << 16}, {1000 << 16, 700 << 16}, {1000 << 16, 0}})
      static_cast<void>(outline.ArrayAppend(&p));
    if (MakePrism(*box_, AxisZ, kFormPlain, outline, 0, 10 << 16) != 0) std::abort();
    if (InsertIntoContainer(*holder_.Root(), *box_) != 0) std::abort();  // the holder frees it
    surface = AsEditableSurface(ObjectSurface(*box_, 0));
    if (surface == nullptr) std::abort();
    SetViewType(view, kViewFlatSide2);
    SetViewGeometry(view, {0, 0, kWidth, kHeight}, {0, 740, kWidth, -28}, 0, -740, FixedOne, 32);
    OpenSurfaceForEditing(*surface, view);
    DynamicArray square(0, sizeof(FixedPoint), 4);
    for (const FixedPoint& p : {FixedPoint{0, 0}, {0, 14 << 16}, {20 << 16, 14 << 16}, {20 << 16, 0}})
      static_cast<void>(square.ArrayAppend(&p));
    constexpr int kPerRow = 40;
    for (int i = 0; i < count; ++i) {
      EditableFeature* f = AsEditableFeature(surface->NewFeature());
      f->InitFeature();
      const Fixed x = (i % kPerRow) * (24 << 16), y = (i / kPerRow) * (18 << 16);
      if (MakePolygonFeature(*f, square, x, y) != 0) std::abort();
      f->SetFeatureSubkind(kFeatureRectangle);
      SetFeatureColor(*f, {static_cast<std::uint16_t>(i * 61), 0x8000, 0x4000}, i % 3 == 0 ? 0x8000 : 0xFFFF);
      surface->AddFeature(*f, i % 2 == 0 ? kOpeningSide : kOutsideSide);
      features.push_back(f);
    }
    RefreshSurfaceOutlines(*surface, 1);
  }
  ~Wall() { CloseSurfaceEditing(*surface); }

  ViewGeometry view{};
  EditableSurface* surface = nullptr;
  std::vector<EditableFeature*> features;

 private:
  ModelRootHolder holder_{nullptr};
  EditableObject* box_ = nullptr;
};

void BM_DrawSurfaceWithFeatures(benchmark::State& state) {
  const bench::BenchCanvas canvas(kWidth, kHeight);
  {
    Wall wall(static_cast<int>(state.range(0)));
    DrawSurfaceWithFeatures(*wall.surface);  // every outline current
    for (auto _ : state) DrawSurfaceWithFeatures(*wall.surface);
    state.counters["features"] = static_cast<double>(state.range(0));
  }
}
BENCHMARK(BM_DrawSurfaceWithFeatures)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_SurfaceDragStep(benchmark::State& state) {
  const bench::BenchCanvas canvas(kWidth, kHeight);
  {
    Wall wall(1000);
    DrawSurfaceWithFeatures(*wall.surface);
    std::vector<EditableFeature*> dragged(wall.features.begin(), wall.features.begin() + kDragged);
    for (EditableFeature* f : dragged) SetEditorFeatureHit(*f, kOutlineHitInside);
    const ScreenPoint press{100, 700};
    ScreenPoint previous{110, 690};
    std::int16_t step = 0;
    SetTransferMode(kModeInvertSolid);
    for (EditableFeature* f : dragged) DrawFeatureDragRubberBand(*f, press, previous, 0);
    for (auto _ : state) {
      step = static_cast<std::int16_t>((step + 1) & 15);
      const ScreenPoint next{static_cast<std::int16_t>(110 + step), static_cast<std::int16_t>(690 - step)};
      for (EditableFeature* f : dragged) DrawFeatureDragRubberBand(*f, press, previous, 0);
      for (EditableFeature* f : dragged) DrawFeatureDragRubberBand(*f, press, next, 0);
      previous = next;
    }
    SetTransferMode(kModeCopy);
    state.counters["bands"] = kDragged;
  }
}
BENCHMARK(BM_SurfaceDragStep)->Unit(benchmark::kMicrosecond);

}  // namespace
