// Cost of the rebuilds that every edit ends in: a full rebuild of one shape
// (vertices, faces, bounds, its place among its neighbours) and the placement
// rebuild of a furnished room moved as a whole.
#include <benchmark/benchmark.h>

#include "../bench_builders.h"

#include <cmath>
#include <cstdlib>

#include "model/objects/model_object.h"
#include "model/objects/object_rebuild.h"
#include "model/objects/prism.h"

namespace qc {
namespace {

using bench::F;

// A clockwise circle of n points.
class Circle {
 public:
  Circle(int n, double radius) {
    for (int i = 0; i < n; ++i) {
      const double a = -2.0 * 3.141592653589793 * i / n;
      const FixedPoint p{F(radius * std::cos(a)), F(radius * std::sin(a))};
      if (points_.ArrayAppend(&p) < 0) std::abort();
    }
  }
  const DynamicArray& Points() const { return points_; }

 private:
  DynamicArray points_{0, sizeof(FixedPoint), 4};
};

ModelObject* NewPrismObject(const Circle& outline, double e0, double e1) {
  auto* object = new ModelObject();
  object->Init(nullptr);
  if (MakePrism(*object, 3, 1, outline.Points(), F(e0), F(e1)) != 0) std::abort();
  return object;
}

// A rounded dome of 32 points and the given levels.
void RebuildRoundedPrism(benchmark::State& state) {
  const Circle outline(32, 2.0);
  ModelObject* dome = NewPrismObject(outline, 0, 3);
  SetPrismForm(*dome, 5, static_cast<std::int16_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(dome->RebuildAll());
  state.counters["faces"] = static_cast<double>(64 * state.range(0));
  dome->Destroy();
}
BENCHMARK(RebuildRoundedPrism)->Arg(2)->Arg(8);

// A room with n boxes on a grid; the room is moved and its contents follow.
void MoveFurnishedRoom(benchmark::State& state) {
  const Circle square(4, 0.4);
  ModelObject* root = new ModelObject();
  root->Init(nullptr);
  MakeModelRoot(*root);
  const Circle walls(4, 100.0);
  ModelObject* room = NewPrismObject(walls, 0, 3);
  if (InsertIntoContainer(*root, *room) != 0) std::abort();
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    ModelObject* box = NewPrismObject(square, 0, 1);
    TranslateObject(*box, {F(-50 + 2.0 * (i % 50)), F(-50 + 2.0 * (i / 50)), 0});
    if (InsertIntoContainer(*room, *box) != 0) std::abort();
  }
  Fixed step = FixedOne;
  for (auto _ : state) {
    TranslateObject(*room, {step, 0, 0});
    step = -step;
  }
  root->Destroy();
}
BENCHMARK(MoveFurnishedRoom)->Arg(10)->Arg(100);

}  // namespace
}  // namespace qc
