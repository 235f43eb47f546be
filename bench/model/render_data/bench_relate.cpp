// Cost of relating neighbours (the separating planes between the objects of
// a space): a furnished room of rounded pieces related afresh, and a small
// file of a few big overlapping rounded prisms read back, which relates them
// while it reads.
#include <benchmark/benchmark.h>

#include "../bench_builders.h"

#include <cmath>
#include <cstdlib>

#include "framework/stream.h"
#include "model/objects/model_object.h"
#include "model/objects/object_rebuild.h"
#include "model/render_data/object_render_data.h"
#include "model/objects/object_tree_chunks.h"
#include "model/objects/prism.h"
#include "model/render_data/separating_planes.h"

namespace qc {
namespace {

using bench::F;
using bench::NewObject;

// A rounded prism along z over a clockwise circle of n points.
ModelObject* NewRoundedPrism(int n, double radius, double x, double y, double height, std::int16_t levels) {
  DynamicArray outline(0, sizeof(FixedPoint), 4);
  for (int i = 0; i < n; ++i) {
    const double a = -2.0 * 3.141592653589793 * i / n;
    const FixedPoint p{F(radius * std::cos(a)), F(radius * std::sin(a))};
    if (outline.ArrayAppend(&p) < 0) std::abort();
  }
  ModelObject* prism = NewObject();
  if (MakePrism(*prism, AxisZ, kFormPlain, outline, 0, F(height)) != 0) std::abort();
  SetPrismForm(*prism, kFormDoubleRounded, levels);
  // The rounded ends close on the outline's origin: the outline is centred
  // there and the prism placed.
  TranslateObject(*prism, {F(x), F(y), 0});
  return prism;
}

// 200 rounded pieces on a 20 x 10 grid, close enough that every piece meets
// its eight neighbours' bounding spheres.
void RelateFurnishedRoom(benchmark::State& state) {
  ModelObject* root = NewObject();
  MakeModelRoot(*root);
  ModelObject* room = NewObject();
  DynamicArray walls(0, sizeof(FixedPoint), 4);
  for (const FixedPoint& p : {FixedPoint{0, 0}, {0, F(50)}, {F(100), F(50)}, {F(100), 0}})
    if (walls.ArrayAppend(&p) < 0) std::abort();
  if (MakePrism(*room, AxisZ, kFormPlain, walls, 0, F(4)) != 0) std::abort();
  if (InsertIntoContainer(*root, *room) != 0) std::abort();
  constexpr int kPieces = 200;
  for (int i = 0; i < kPieces; ++i)
    if (InsertIntoContainer(*room, *NewRoundedPrism(32, 2.0, 3 + 4.5 * (i % 20), 3 + 4.5 * (i / 20), 3, 8)) != 0) std::abort();
  for (auto _ : state) {
    for (std::int32_t i = 0; i < ChildCount(*room); ++i) ClearObjectRelations(*ChildAt(*room, i));
    for (std::int32_t i = 0; i < ChildCount(*room); ++i) RelateToSiblings(*room, *ChildAt(*room, i));
  }
  std::int32_t contacts = 0;
  for (std::int32_t i = 0; i < ChildCount(*room); ++i) contacts += ContactCount(*ChildAt(*room, i)->renderData);
  state.counters["contacts"] = contacts;
  root->Destroy();
}
BENCHMARK(RelateFurnishedRoom)->Unit(benchmark::kMillisecond);

// A model whose root holds a few big rounded prisms that overlap: small on
// disk, many faces once built.
void ReadFewBigPrisms(benchmark::State& state) {
  Stream saved(kStreamWrite);
  {
    ModelObject* root = NewObject();
    MakeModelRoot(*root);
    for (int i = 0; i < 4; ++i)
      if (InsertIntoContainer(*root, *NewRoundedPrism(40, 20.0, 41.0 * i, 0, 30, 160)) != 0) std::abort();
    if (StreamModelRoot(*root, saved) != 0) std::abort();
    root->Destroy();
  }
  std::int32_t length = 0;
  if (saved.StreamGetLength(length) != 0) std::abort();
  for (auto _ : state) {
    if (saved.StreamSetMode(kStreamRead) != 0) std::abort();
    if (saved.StreamSeek(0) != 0) std::abort();
    ModelObject* root = NewObject();
    MakeModelRoot(*root);
    benchmark::DoNotOptimize(StreamModelRoot(*root, saved));
    root->Destroy();
  }
  state.counters["bytes"] = length;
}
BENCHMARK(ReadFewBigPrisms)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qc
