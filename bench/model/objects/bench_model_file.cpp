// Cost of saving and opening a model (the object tree chunks of a room with
// a hundred pieces of furniture, each with a featured face) and of one
// collision ray against the faces of a room.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "../bench_builders.h"

#include "framework/stream.h"
#include "model/objects/model_object.h"
#include "model/objects/object_faces.h"
#include "model/objects/object_tree_chunks.h"
#include "model/surfaces/surface.h"
#include "model/surfaces/surface_feature.h"
#include "model/render_data/object_render_data.h"
#include "render/ray_casting.h"

namespace qc {
namespace {

using bench::F;
using bench::NewObject;

// The corners run clockwise seen with y up, from (x0, y0) by way of (x0, y1). The caller owns the
// box until it is inserted into a container.
ModelObject* NewBox(double x0, double y0, double z0, double x1, double y1, double z1) {
  DynamicArray outline(0, sizeof(FixedPoint), 4);
  for (const FixedPoint& p : {FixedPoint{F(x0), F(y0)}, {F(x0), F(y1)}, {F(x1), F(y1)}, {F(x1), F(y0)}})
    if (outline.ArrayAppend(&p) < 0) std::abort();
  ModelObject* box = NewObject();
  if (MakePrism(*box, 3, 1, outline, F(z0), F(z1)) != 0) std::abort();
  return box;
}

// The 1 x 1 outline starts at its own origin; x and y are passed separately as the placement.
void AddSquareFeature(Surface& surface, FaceSide side, double x, double y) {
  DynamicArray outline(0, sizeof(FixedPoint), 4);
  for (const FixedPoint& p : {FixedPoint{0, 0}, {0, F(1)}, {F(1), F(1)}, {F(1), 0}})
    if (outline.ArrayAppend(&p) < 0) std::abort();
  SurfaceFeature* feature = NewInitializedFeature();
  if (MakePolygonFeature(*feature, outline, F(x), F(y)) != 0) std::abort();
  surface.AddFeature(*feature, side);
}

ModelObject* NewFurnishedModel() {
  ModelObject* root = NewObject();
  MakeModelRoot(*root);
  ModelObject* room = NewBox(0, 0, 0, 1000, 1000, 30);
  if (InsertIntoContainer(*root, *room) != 0) std::abort();
  for (int i = 0; i < 100; ++i) {
    // Ten columns by ten rows, 90 apart: i = 37 gives x = 640, y = 280. The last piece ends at
    // 860, inside the 1000-wide room, and neighbours stand 50 apart.
    const double x = 10 + (i % 10) * 90, y = 10 + (i / 10) * 90;
    // Heights cycle from 10 to 16, well under the room's 30; i = 37 gives 12.
    ModelObject* piece = NewBox(x, y, 0, x + 40, y + 40, 10 + i % 7);
    Surface* top = ObjectSurface(*piece, 0);
    AddSquareFeature(*top, kInsideSide, 5, 5);
    AddSquareFeature(*top, kOpeningSide, 20, 20);
    if (InsertIntoContainer(*room, *piece) != 0) std::abort();
  }
  return root;
}

void BM_SaveModel(benchmark::State& state) {
  ModelObject* model = NewFurnishedModel();
  for (auto _ : state) {
    // A new stream each pass, so every save starts empty; its construction and release are timed
    // as well.
    Stream out(kStreamWrite);
    benchmark::DoNotOptimize(StreamModelRoot(*model, out));
  }
  model->Destroy();
}
BENCHMARK(BM_SaveModel)->Unit(benchmark::kMillisecond);

void BM_OpenModel(benchmark::State& state) {
  ModelObject* model = NewFurnishedModel();
  Stream saved(kStreamWrite);
  if (StreamModelRoot(*model, saved) != 0) std::abort();
  // The passes below read only the saved stream, so the source model can go before timing starts.
  model->Destroy();
  for (auto _ : state) {
    // The stream was left in write mode by the save, and each read leaves the position past the
    // data, hence the seek on every pass.
    if (saved.StreamSetMode(kStreamRead) != 0) std::abort();
    if (saved.StreamSeek(0) != 0) std::abort();
    // StreamModelRoot fills an object already made a root; building and destroying it is part of
    // the measured time.
    ModelObject* root = NewObject();
    MakeModelRoot(*root);
    benchmark::DoNotOptimize(StreamModelRoot(*root, saved));
    root->Destroy();
  }
}
BENCHMARK(BM_OpenModel)->Unit(benchmark::kMillisecond);

void BM_CollisionRay(benchmark::State& state) {
  ModelObject* model = NewFurnishedModel();
  // The room is the root's only child, hence index 0.
  ModelObject& room = *ChildAt(*model, 0);
  // The ray runs between two rows of pieces, in the gap from y = 500 to 550, and reaches the wall
  // plane x = 1000 halfway, at y = 510.
  const Ray ray = RayFromPoints({500, 500, 15}, {1500, 520, 15});
  for (auto _ : state) {
    double distance = 0;
    benchmark::DoNotOptimize(RayHitObjects(*room.renderData, ray.origin, ray.direction, ray.length, distance));
  }
  model->Destroy();
}
BENCHMARK(BM_CollisionRay);

}  // namespace
}  // namespace qc
