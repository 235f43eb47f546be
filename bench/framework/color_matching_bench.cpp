// Colour matching for the renderer runs per polygon: a colour seen before
// costs one cache read, a new one a search of the 216 device colours, and
// the nearest cube colour three table reads.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "framework/color_matching.h"
#include "framework/graphics_port.h"

namespace {

// An 8-bit device whose colours are the cube's, pixel value = cube index.
struct CubeDevice {
  CubeDevice() : port(qc::kPortOffscreen, 8) {
    record.ditherCache.reset(new qc::DynamicArray(qc::kDitherCacheSize, sizeof(std::uint32_t), 32));
    record.deviceColors.reset(new qc::DynamicArray(0, sizeof(qc::DeviceColor), 16));
    for (int i = 0; i < qc::kCubeSize; ++i) {
      qc::RGBColor c{};
      qc::CubeColor(&c, i);
      const qc::DeviceColor d{static_cast<std::uint16_t>(c.red >> 8), static_cast<std::uint16_t>(c.green >> 8),
                              static_cast<std::uint16_t>(c.blue >> 8), static_cast<std::uint16_t>(i)};
      if (record.deviceColors->ArrayAppend(&d) < 0) std::abort();
    }
    Forget();
    port.colorDevice = &record;
  }
  void Forget() {
    auto* cache = static_cast<std::uint32_t*>(record.ditherCache->ArrayData());
    std::fill(cache, cache + qc::kDitherCacheSize, qc::kDitherNotComputed);
  }
  qc::DeviceColorRecord record;
  qc::GraphicsPort port;
};

qc::RGBColor ColourNumber(std::uint32_t i) {
  return {static_cast<std::uint16_t>(i * 40503u), static_cast<std::uint16_t>(i * 9973u),
          static_cast<std::uint16_t>(i * 25013u)};
}

void BM_ColorToIndexCached(benchmark::State& state) {
  CubeDevice device;
  for (std::uint32_t i = 0; i < 64; ++i) qc::ColorToIndex(device.port, ColourNumber(i));
  std::uint32_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(qc::ColorToIndex(device.port, ColourNumber(i++ & 63)));
}
BENCHMARK(BM_ColorToIndexCached);

void BM_ColorToIndexUncached(benchmark::State& state) {
  CubeDevice device;
  std::uint32_t i = 0;
  for (auto _ : state) {
    static_cast<std::uint32_t*>(device.record.ditherCache->ArrayData())[0] = qc::kDitherNotComputed;
    benchmark::DoNotOptimize(qc::ColorToIndex(device.port, {0, 0, static_cast<std::uint16_t>(i++ & 7)}));
  }
}
BENCHMARK(BM_ColorToIndexUncached);

void BM_NearestCubeIndex(benchmark::State& state) {
  std::uint32_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(qc::NearestCubeIndex(ColourNumber(i++)));
}
BENCHMARK(BM_NearestCubeIndex);

}  // namespace
