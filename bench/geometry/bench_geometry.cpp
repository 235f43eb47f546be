// Cost per call of the hottest arithmetic, inline and through the entry
// points that every other module may use.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>

#include "framework/fixed.h"
#include "geometry/transform.h"

namespace qc {
namespace {

// Operands that avoid the 0 and 1.0 shortcuts, so the full path is measured.
constexpr std::size_t kOperands = 256;
std::array<Fixed, kOperands> MakeOperands(std::uint32_t seed) {
  std::array<Fixed, kOperands> values{};
  for (auto& v : values) {
    seed = seed * 1664525u + 1013904223u;
    v = static_cast<Fixed>((seed >> 8) | 0x100u) - 0x00400000;  // about -64 .. 192
  }
  return values;
}
const std::array<Fixed, kOperands> kA = MakeOperands(1);
const std::array<Fixed, kOperands> kB = MakeOperands(2);

template <Fixed (*Op)(Fixed, Fixed)>
void Direct(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Op(kA[i], kB[i]));
    i = (i + 1) % kOperands;
  }
}

void Through(benchmark::State& state, const FixedMulDivProc& proc) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(proc(kA[i], kB[i]));
    i = (i + 1) % kOperands;
  }
}

void BM_FixedMul(benchmark::State& state) { Direct<&FixedMul>(state); }
void BM_FixedDiv(benchmark::State& state) { Direct<&FixedDiv>(state); }
void BM_FixedMulProc(benchmark::State& state) { Through(state, FixedMulProc); }
void BM_FixedDivProc(benchmark::State& state) { Through(state, FixedDivProc); }

// A full placement: every step of the mapping runs.
void BM_TransformPoint(benchmark::State& state) {
  Transform t;
  SetTransformTranslation(t, {FixedOne * 3, -FixedOne, FixedOne / 2});
  SetTransformRotation(t, {FixedOne / 3, -FixedOne / 5, FixedOne / 2});
  SetTransformShear(t, {FixedOne / 10, 0, FixedOne / 4});
  SetTransformScale(t, {2 * FixedOne, FixedOne / 2, 3 * FixedOne});
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(TransformPoint(t, {kA[i], kB[i], kA[(i + 1) % kOperands]}));
    i = (i + 1) % kOperands;
  }
}

// Rotation only: the common case of a placed object.
void BM_TransformPointRotated(benchmark::State& state) {
  Transform t;
  SetTransformTranslation(t, {FixedOne * 3, -FixedOne, FixedOne / 2});
  SetTransformRotation(t, {FixedOne / 3, 0, 0});
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(TransformPoint(t, {kA[i], kB[i], kA[(i + 1) % kOperands]}));
    i = (i + 1) % kOperands;
  }
}

BENCHMARK(BM_FixedMul);
BENCHMARK(BM_FixedMulProc);
BENCHMARK(BM_FixedDiv);
BENCHMARK(BM_FixedDivProc);
BENCHMARK(BM_TransformPoint);
BENCHMARK(BM_TransformPointRotated);

}  // namespace
}  // namespace qc
