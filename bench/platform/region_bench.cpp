// Region work of a frame: combining regions of hundreds of rectangles, and
// polygon spans for fills and polygon regions.
#include <benchmark/benchmark.h>

#include <vector>

#include "../../platform/src/gdi/polygon_spans.h"
#include "../../platform/src/gdi/region_data.h"

namespace w16::detail {
namespace {

// A staggered grid of cells x cells small rectangles: about cells^2 rectangles
// in cells bands.
RegionData Grid(int cells, int offset) {
  RegionData r;
  for (int row = 0; row < cells; ++row) {
    for (int col = 0; col < cells; ++col) {
      const int x = col * 12 + (row % 2) * 5 + offset;
      const int y = row * 10 + offset;
      r = RegionData::Combine(r, RegionData::FromRect(x, y, x + 8, y + 7), kRgnOr);
    }
  }
  return r;
}

void BM_CombineGrids(benchmark::State& state) {
  const int cells = static_cast<int>(state.range(0));
  const RegionData a = Grid(cells, 0);
  const RegionData b = Grid(cells, 3);
  for (auto _ : state) {
    for (int mode : {kRgnAnd, kRgnOr, kRgnXor, kRgnDiff}) {
      benchmark::DoNotOptimize(RegionData::Combine(a, b, mode));
    }
  }
  state.counters["rects"] = static_cast<double>(a.Rects().size());
}
BENCHMARK(BM_CombineGrids)->Arg(10)->Arg(30);

void BM_SubtractWindows(benchmark::State& state) {
  // A window manager's visible region: the screen less many overlapping windows.
  std::vector<RegionData> windows;
  for (int i = 0; i < 60; ++i) {
    const int x = (i * 37) % 600;
    const int y = (i * 53) % 440;
    windows.push_back(RegionData::FromRect(x, y, x + 120, y + 90));
  }
  const RegionData screen = RegionData::FromRect(0, 0, 800, 600);
  for (auto _ : state) {
    RegionData visible = screen;
    for (const RegionData& w : windows) visible = RegionData::Combine(visible, w, kRgnDiff);
    benchmark::DoNotOptimize(visible);
  }
}
BENCHMARK(BM_SubtractWindows);

void BM_PolygonSpans(benchmark::State& state) {
  const POINT star[] = {{400, 0}, {640, 760}, {0, 280}, {800, 280}, {160, 760}};
  for (auto _ : state) {
    long long pixels = 0;
    ForEachPolygonSpan(star, 5, kFillWinding, [&](int, int x0, int x1) { pixels += x1 - x0; });
    benchmark::DoNotOptimize(pixels);
  }
}
BENCHMARK(BM_PolygonSpans);

void BM_PolygonRegion(benchmark::State& state) {
  const POINT quad[] = {{10, 3}, {90, 20}, {70, 85}, {5, 60}};
  for (auto _ : state) benchmark::DoNotOptimize(RegionData::FromPolygon(quad, 4, kFillAlternate));
}
BENCHMARK(BM_PolygonRegion);

}  // namespace
}  // namespace w16::detail
