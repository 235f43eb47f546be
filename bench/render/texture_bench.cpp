// Textured fill rate: a room of textured walls, floor and ceiling drawn by
// the perspective mapper into a 1024 x 768 offscreen at 32 bits, against the
// bare 32-bit power-of-two span loop over full-width spans with the same
// texture and tables. Every frame must hash the same.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "baseline_spans.h"
#include "framework/direct_drawing.h"
#include "framework/drawing.h"
#include "framework/dynamic_array.h"
#include "framework/graphics_port.h"
#include "framework/memory_offscreen.h"
#include "framework/offscreen.h"
#include "framework/screen_devices.h"
#include "model/textures/texture_manager.h"
#include "render/direct_rasterizers.h"
#include "render/texture_mapper.h"
#include "render/region.h"
#include "render/region_module.h"
#include "render/region_ops.h"
#include "render/render_pools.h"
#include "render/vertex_attributes.h"
#include "w16test/session.h"

namespace {

using namespace qc;

constexpr std::int16_t kWidth = 1024;
constexpr std::int16_t kHeight = 768;
constexpr int kTextureSize = 64;

// One face of the room: screen corners with their weights and texture
// coordinates, as the projection leaves them.
struct BenchFace {
  std::vector<ScreenPoint> points;
  std::vector<double> w;
  std::vector<PoolPair> uv;
};

// A box room seen from inside: the back wall at depth 4, the near corners at
// depth 1 (w = 1 / depth), each side tiled by its length.
std::vector<BenchFace> Room() {
  const double cx = kWidth / 2.0;
  const double cy = kHeight / 2.0;
  const double f = 400;  // focal length in pixels
  struct P3 {
    double x, y, z;
  };
  const auto project = [&](P3 p) {
    return ScreenPoint{static_cast<std::int16_t>(std::lround(cx + f * p.x / p.z)),
                       static_cast<std::int16_t>(std::lround(cy - f * p.y / p.z))};
  };
  const auto face = [&](std::vector<P3> corners, std::vector<std::pair<double, double>> uv) {
    BenchFace out;
    for (std::size_t i = 0; i < corners.size(); ++i) {
      out.points.push_back(project(corners[i]));
      out.w.push_back(1.0 / corners[i].z);
      out.uv.push_back({FixedFromDouble(uv[i].first * kTextureSize), FixedFromDouble(uv[i].second * kTextureSize)});
    }
    return out;
  };
  const double s = 1.2;  // half the room's width and height
  const double n = 0.9;  // the nearest depth kept after clipping
  const double b = 4.0;
  // Clockwise on the screen seen from inside.
  return {
      face({{-s, s, b}, {s, s, b}, {s, -s, b}, {-s, -s, b}}, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}),      // back
      face({{-s, -s, b}, {s, -s, b}, {s, -s, n}, {-s, -s, n}}, {{0, 0}, {2, 0}, {2, 6}, {0, 6}}),    // floor
      face({{-s, s, n}, {s, s, n}, {s, s, b}, {-s, s, b}}, {{0, 6}, {2, 6}, {2, 0}, {0, 0}}),        // ceiling
      face({{-s, s, n}, {-s, s, b}, {-s, -s, b}, {-s, -s, n}}, {{6, 0}, {0, 0}, {0, 2}, {6, 2}}),    // left
      face({{s, s, b}, {s, s, n}, {s, -s, n}, {s, -s, b}}, {{0, 0}, {6, 0}, {6, 2}, {0, 2}}),        // right
  };
}

// A 32-bit screen with its devices, the renderer's work memory, the shading
// tables, a frame-sized edge-form Region and a 64 x 64 texture.
class TexturedCanvas {
 public:
  TexturedCanvas() : session_(Options()) {
    InitDrawingLayer(w16::HINSTANCE{});
    BuildScreenDevices();
    RegisterDirectRasterizers();
    ready_ = InitRegionModule() == 0 && InitRenderPools() == 0 && CreateTextureManager(manager_) == 0;
    port_ = std::make_unique<Q_Offscreen>();
    ready_ = ready_ && OffscreenCreate(*port_, {0, 0, kWidth, kHeight}, kDepthFromPort, nullptr, nullptr) == 0 &&
             OffscreenMakeCurrent(*port_) == 1;
    SetClipRect(*port_, {0, 0, kWidth, kHeight});
    port_->directReady = 1;
    SetBackBuffer(port_.get());
    SetFlashGraphics(1);
    ready_ = ready_ && BuildShadingTables() == 0 && ShadingRowA(0) != nullptr;
    if (ready_) set_ = ShadeTableSetOf(*ShadingRowA(0));
    Region* unbounded = new (std::nothrow) Region;
    if (unbounded != nullptr && InitRegion(unbounded, RegionFormForPort(port_.get())) == 0) region_ = RegionFromRect(unbounded, {0, 0, kWidth, kHeight});
    FreeRegion(unbounded);
    ready_ = ready_ && region_ != nullptr && region_->direct != 0;
    ready_ = ready_ && MemoryOffscreenCreate(texture_, {0, 0, kTextureSize, kTextureSize}, 8) == 0;
    if (ready_) {
      for (int r = 0; r < kTextureSize; ++r)
        for (int c = 0; c < kTextureSize; ++c)
          texture_.rowTable[r][c] = static_cast<std::uint8_t>(((c / 8 + r / 8) % 6) * 36 + (c % 8) * 5 + r % 6);
    }
    params_.image = &texture_;
    params_.shadeTables = &set_;
  }
  ~TexturedCanvas() {
    FreeRegion(region_);
    SetFlashGraphics(0);
    SetBackBuffer(nullptr);
    port_.reset();
    DestroyTextureManager(manager_);
    FreeRenderPools();
    FreeRegionModule();
    DestroyScreenDevices();
    for (int f = 0; f < kRasterFormatCount; ++f) RegisterRasterizers(static_cast<RasterFormat>(f), {});
    SetDirectDrawingAvailable(0);
    ShutdownDrawingLayer();
  }
  TexturedCanvas(const TexturedCanvas&) = delete;
  TexturedCanvas& operator=(const TexturedCanvas&) = delete;

  bool ready() const { return ready_; }
  Q_Offscreen& port() { return *port_; }
  const ShadeTableSet& tables() const { return set_; }
  MemoryOffscreen& texture() { return texture_; }

  // The faces as the walk view hands them over: arrays of points, records
  // and coordinates.
  struct Arrays {
    DynamicArray points{0, sizeof(ScreenPoint), 8};
    DynamicArray attributes{0, sizeof(VertexAttributes), 8};
    DynamicArray coords{0, sizeof(PoolPair), 8};
  };
  bool Load(const std::vector<BenchFace>& faces) {
    arrays_.clear();
    for (const BenchFace& f : faces) {
      auto a = std::make_unique<Arrays>();
      const auto n = static_cast<std::int32_t>(f.points.size());
      if (a->points.ArraySetCount(n) != kArrayOk || a->attributes.ArraySetCount(n) != kArrayOk ||
          a->coords.ArraySetCount(n) != kArrayOk)
        return false;
      for (std::int32_t i = 0; i < n; ++i) {
        static_cast<ScreenPoint*>(a->points.ArrayData())[i] = f.points[static_cast<std::size_t>(i)];
        static_cast<VertexAttributes*>(a->attributes.ArrayData())[i].reciprocal =
            static_cast<std::uint32_t>(std::lround(f.w[static_cast<std::size_t>(i)] * 65536.0));
        static_cast<PoolPair*>(a->coords.ArrayData())[i] = f.uv[static_cast<std::size_t>(i)];
      }
      arrays_.push_back(std::move(a));
    }
    return true;
  }
  void DrawFrame() {
    AcquireTexturePixels(manager_);
    for (auto& a : arrays_) DrawPerspectiveTexturedPolygon(*port_, a->coords, a->points, a->attributes, *region_, params_);
    ReleaseTexturePixels(manager_);
  }
  std::uint64_t FrameHash() const {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (int y = 0; y < kHeight; ++y)
      for (int i = 0; i < port_->rowBytes; ++i) h = (h ^ port_->rowTable[y][i]) * 1099511628211ull;
    return h;
  }
  void Clear() {
    for (int y = 0; y < kHeight; ++y) std::memset(port_->rowTable[y], 0, static_cast<std::size_t>(port_->rowBytes));
  }
  std::int64_t DrawnPixels() const {
    std::int64_t n = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        std::uint32_t p;
        std::memcpy(&p, port_->rowTable[y] + 4 * x, 4);
        n += p != 0 ? 1 : 0;
      }
    return n;
  }

 private:
  static w16::testing::SessionOptions Options() {
    w16::testing::SessionOptions o;
    o.width = kWidth;
    o.height = kHeight;
    o.format = w16::testing::ScreenFormat::Rgb32;
    return o;
  }
  w16::testing::Session session_;
  TextureManager manager_;
  std::unique_ptr<Q_Offscreen> port_;
  Region* region_ = nullptr;
  MemoryOffscreen texture_;
  ShadeTableSet set_;
  TextureParams params_;
  std::vector<std::unique_ptr<Arrays>> arrays_;
  bool ready_ = false;
};

// One frame of the textured room; reports the frame time and the textured
// pixels per second.
void BM_TexturedRoomFrame32(benchmark::State& state) {
  TexturedCanvas canvas;
  if (!canvas.ready() || !canvas.Load(Room())) {
    state.SkipWithError("no canvas");
    return;
  }
  canvas.Clear();
  canvas.DrawFrame();
  const std::int64_t pixels = canvas.DrawnPixels();
  const std::uint64_t first = canvas.FrameHash();
  for (auto _ : state) {
    canvas.DrawFrame();
    benchmark::ClobberMemory();
    state.PauseTiming();
    const bool same = canvas.FrameHash() == first;
    canvas.Clear();
    state.ResumeTiming();
    if (!same) {
      state.SkipWithError("a frame hashed differently");
      break;
    }
  }
  state.counters["pixels"] = static_cast<double>(pixels);
  state.counters["pixels/s"] =
      benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["hash"] = static_cast<double>(first & 0xFFFFFFFF);
}
BENCHMARK(BM_TexturedRoomFrame32)->Unit(benchmark::kMillisecond);

// The bare span loop: every row of the frame as one full-width span of the
// 32-bit power-of-two member, stepping about a texel per pixel.
// state.range(0): 1 the member, 0 the baseline loop. Both must draw the
// same frame.
void BM_BareTextureSpan32P(benchmark::State& state) {
  TexturedCanvas canvas;
  if (!canvas.ready()) {
    state.SkipWithError("no canvas");
    return;
  }
  SpanContext span;
  span.count = kWidth;
  span.du = 0xF000;
  span.dv = 0x1800;
  span.table = span.oddTable = canvas.tables().pixel32;
  span.uMask = span.vMask = kTextureSize - 1;
  span.width = span.height = kTextureSize;
  span.rows = canvas.texture().rowTable;
  // As the fillers hand it over.
  span.rowStride = EvenRowStride(span.rows, kTextureSize);
  const SpanRoutine baselineMember = bench::kBaselineSpans32[kSpanRowPowerOfTwo];
  const SpanRoutine routine = state.range(0) != 0 ? &TextureSpan32P : baselineMember;
  const auto frame = [&](SpanRoutine draw) {
    for (int y = 0; y < kHeight; ++y) {
      span.dest = canvas.port().rowTable[y];
      span.u = y * 0x3000;
      span.v = y * 0x9000;
      draw(span);
    }
  };
  frame(baselineMember);
  const std::uint64_t baseline = canvas.FrameHash();
  canvas.Clear();
  frame(routine);
  if (canvas.FrameHash() != baseline) {
    state.SkipWithError("the member and the baseline draw different frames");
    return;
  }
  for (auto _ : state) {
    frame(routine);
    benchmark::ClobberMemory();
  }
  state.counters["pixels/s"] = benchmark::Counter(static_cast<double>(std::int64_t{kWidth} * kHeight),
                                                  benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BareTextureSpan32P)->ArgNames({"member"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
