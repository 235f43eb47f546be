// One turning step of a preview: the trackball, the projection and the
// faces filled into a 640 x 480 x 32 offscreen, for a sheet of 2,000 and of
// 20,000 faces (the aim: within 12x of each other), against filling the same
// projected polygons alone (the aim: the step within 2x of it).
#include <benchmark/benchmark.h>

#include <span>
#include <vector>

#include "../../render/bench_canvas.h"
#include "editors/tumble/preview_mesh.h"
#include "framework/drawing.h"
#include "geometry/orientation_matrix.h"
#include "geometry/view_geometry.h"
#include "model/objects/model_object.h"
#include "model/objects/model_root_holder.h"
#include "model/render_data/object_render_data.h"
#include "render/rect_clip.h"
#include "render/region_drawing.h"
#include "render/region_module.h"

namespace {

using namespace qc;

constexpr RGBColor kBlack{0, 0, 0};
constexpr ScreenRect kPane{0, 0, 640, 480};
constexpr double kSheetWidth = 400, kSheetHeight = 300;

constexpr Fixed F(double v) { return static_cast<Fixed>(v * 65536.0); }

// A sheet of quads facing the viewer at the identity, in the x-z plane.
struct Sheet {
  explicit Sheet(int faces) : holder(nullptr) {
    static_cast<void>(holder.InitModelRootHolder());
    const int columns = faces >= 20000 ? 200 : 50;
    const int rows = faces / columns;
    auto* vertices = new DynamicArray(0, sizeof(FixedVector3), 4);
    for (int r = 0; r <= rows; ++r)
      for (int c = 0; c <= columns; ++c) {
        const FixedVector3 v{F(kSheetWidth * c / columns - kSheetWidth / 2), 0,
                             F(kSheetHeight * r / rows - kSheetHeight / 2)};
        static_cast<void>(vertices->ArrayAppend(&v));
      }
    auto* polygons = new DynamicArray(0, sizeof(DynamicArray*), 4);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) {
        auto* polygon = new DynamicArray(0, sizeof(std::int16_t), 4);
        const auto at = [columns](int rr, int cc) { return static_cast<std::int16_t>(rr * (columns + 1) + cc); };
        for (const std::int16_t i : {at(r, c), at(r + 1, c), at(r + 1, c + 1), at(r, c + 1)})
          static_cast<void>(polygon->ArrayAppend(&i));
        static_cast<void>(polygons->ArrayAppend(&polygon));
      }
    object = holder.NewRootObject();
    object->Init(&holder);
    static_cast<void>(MakeMesh(*object, vertices, polygons));
    SetObjectColor(*object, {0x8000, 0x4000, 0x2000}, 0xFFFF, kObjectBothSides);
    InitViewFlags(view);
    SetViewGeometry(view, kPane, {-16383, 16383, 16383, -16383}, -320, -240, F(1.2), 32);
    SetPreviewMeshView(mesh, &view);
    SetPreviewMeshObject(mesh, object);
    OrientationIdentity(matrix);
    // The sheet turned a little toward the viewer's left and down.
    OrientationTurnXY(matrix, 400);
    OrientationTurnYZ(matrix, 300);
    Orthonormalize(matrix);
  }
  ~Sheet() { object->Destroy(); }
  Sheet(const Sheet&) = delete;
  Sheet& operator=(const Sheet&) = delete;

  ModelRootHolder holder;
  ModelObject* object = nullptr;
  ViewGeometry view{};
  PreviewMesh mesh;
  OrientationMatrix matrix{};
};

// state.range(0): faces of the sheet.
void BM_TurningStep(benchmark::State& state) {
  const bench::BenchCanvas canvas(kPane.right, kPane.bottom);
  Sheet sheet(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    OrientationTrackball(sheet.matrix, 10, -5, 1, 0, 200);
    DrawPreviewMesh(sheet.mesh, sheet.matrix.m);
    DrawPreviewMeshOutline(sheet.mesh);
  }
  state.counters["faces"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_TurningStep)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The same faces' polygons, projected and clipped once, filled alone.
void BM_FillProjectedFaces(benchmark::State& state) {
  const bench::BenchCanvas canvas(kPane.right, kPane.bottom);
  Sheet sheet(static_cast<int>(state.range(0)));
  DrawPreviewMesh(sheet.mesh, sheet.matrix.m);
  std::vector<std::vector<ScreenPoint>> polygons;
  const ObjectRenderData& data = *sheet.object->renderData;
  for (std::int32_t i = 0; i < RenderItemCount(data); ++i) {
    const RenderItem& item = *RenderItemAt(data, i);
    if (sheet.mesh.facing[static_cast<std::size_t>(i)] >= 0) continue;
    const std::span<const std::int16_t> indices{static_cast<const std::int16_t*>(item.indices->ArrayData()),
                                                static_cast<std::size_t>(item.indices->ArrayCount())};
    const std::span<const ScreenPoint> clipped =
        ClipPolygonToRect(sheet.mesh.points, indices, sheet.view.frame, ViewModelRect(sheet.view));
    polygons.emplace_back(clipped.begin(), clipped.end());
  }
  const RGBColor fill{0x8000, 0x4000, 0x2000};
  for (auto _ : state)
    for (const std::vector<ScreenPoint>& polygon : polygons)
      FillPolygonInRegion(ModuleRegion(), polygon, kDrawFill | kDrawFrame, 0, kPatternSolid, kPatternSolid, &fill,
                          &kBlack, 1);
  state.counters["faces"] = static_cast<double>(polygons.size());
}
BENCHMARK(BM_FillProjectedFaces)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
