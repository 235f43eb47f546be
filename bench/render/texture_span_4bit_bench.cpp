// Textured span rate in 16 colours: a full-screen textured wall, 768 spans
// of 1024 pixels from a 64 x 64 texture, through the packed and the planar
// column against the 8-bit column in the same run (each 4-bit column should
// stay within 3x of the 8-bit one).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "render/texture_spans.h"
#include "render/texture_spans_4bit.h"

namespace {

using namespace qc;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kTexture = 64;
constexpr int kPlanes = 4;

struct Wall {
  std::vector<std::uint8_t> texels = std::vector<std::uint8_t>(kTexture * kTexture);
  std::vector<const std::uint8_t*> rows;
  std::array<std::uint8_t, 256> even{};
  std::array<std::uint8_t, 256> odd{};
  std::array<std::uint32_t, 256> planar{};
  Wall() {
    for (int i = 0; i < kTexture * kTexture; ++i) texels[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((i * 37) % 216);
    for (int r = 0; r < kTexture; ++r) rows.push_back(&texels[static_cast<std::size_t>(r * kTexture)]);
    for (int t = 0; t < 256; ++t) {
      even[t] = static_cast<std::uint8_t>(t);
      odd[t] = static_cast<std::uint8_t>(t ^ 0x55);
      planar[t] = static_cast<std::uint32_t>(t) * 0x01010101u;
    }
  }
  SpanContext Span(int y) const {
    SpanContext s;
    s.count = kWidth;
    s.u = 0x3000;
    s.du = 0x5A00;  // a little more than a third of a texel per pixel
    s.v = y * 0x5A00;
    s.dv = 0x0100;
    s.uMask = s.vMask = kTexture - 1;
    s.width = s.height = kTexture;
    s.rows = rows.data();
    return s;
  }
};

// state.range(0): 0 the 8-bit column, 1 the packed one, 2 the planar one;
// power-of-two texture, no mirror, no transparency.
void BM_TexturedWallSpans(benchmark::State& state) {
  const Wall wall;
  const int layout = static_cast<int>(state.range(0));
  const int rowBytes = layout == 0 ? kWidth : layout == 1 ? kWidth / 2 : kPlanes * kWidth / 8;
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(rowBytes) * kHeight);
  CurrentSpanFormat = layout == 1 ? kSpanFormat4 : layout == 2 ? kSpanFormatPlanar : kSpanFormat8;
  SpanStartBit = 0;
  for (auto _ : state) {
    for (int y = 0; y < kHeight; ++y) {
      SpanContext s = wall.Span(y);
      std::uint8_t* row = bits.data() + static_cast<std::size_t>(y) * rowBytes;
      switch (layout) {
        case 0:
          s.table = wall.even.data();
          s.oddTable = wall.odd.data();
          s.dest = row;
          TextureSpan8P(s);
          break;
        case 1:
          s.table = wall.even.data();
          s.oddTable = wall.odd.data();
          s.dest = row;
          PackedTextureSpanP(s);
          break;
        default:
          s.table = wall.planar.data();
          s.dest = s.planeBase = row;
          s.planeStride = kWidth / 8;
          PlanarTextureSpanP(s);
          break;
      }
    }
    benchmark::DoNotOptimize(bits.data());
    benchmark::ClobberMemory();
  }
  state.counters["pixels/s"] =
      benchmark::Counter(static_cast<double>(kWidth) * kHeight, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TexturedWallSpans)->ArgName("layout")->Arg(0)->Arg(1)->Arg(2);

}  // namespace
