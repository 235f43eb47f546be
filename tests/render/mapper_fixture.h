// Builders for the texture mapper's tests: textures, table sets, polygons
// whose weight and texture coordinates are exact affine functions of the
// screen position (so that the perspective-correct texel of every pixel is
// known), and a canvas with the renderer's scratch memory and an edge-form
// Region.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "framework/graphics_port.h"
#include "../framework/offscreen_fixture.h"
#include "framework/memory_offscreen.h"
#include "framework/offscreen.h"
#include "model/textures/texture_manager.h"
#include "region_fixture.h"
#include "render/direct_rasterizers.h"
#include "render/texture_mapper.h"
#include "render/region_module.h"
#include "render/region_ops.h"
#include "render/render_pools.h"
#include "render/vertex_attributes.h"

namespace qc::testing {

// An 8-bit texture with texel (c, r) = f(c, r).
template <class F>
std::unique_ptr<MemoryOffscreen> MakeTexture(int width, int height, F texel) {
  auto image = std::make_unique<MemoryOffscreen>();
  EXPECT_EQ(MemoryOffscreenCreate(*image, {0, 0, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height)}, 8),
            0);
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) image->rowTable[r][c] = static_cast<std::uint8_t>(texel(c, r));
  return image;
}

// Tables that store texel + 1 at every depth, so that the drawn pixel
// tells the texel and 0 tells an untouched pixel.
struct CountingTables {
  std::array<std::uint8_t, 256> bytes{};
  std::array<std::uint16_t, 256> words{};
  std::array<std::uint32_t, 256> longs{};
  ShadeTableSet set;
  CountingTables() {
    for (int t = 0; t < 256; ++t) {
      bytes[t] = static_cast<std::uint8_t>(t + 1);
      words[t] = static_cast<std::uint16_t>(t + 1);
      longs[t] = static_cast<std::uint32_t>(t + 1);
    }
    for (auto& format : set.packed)
      for (auto& cell : format) cell = bytes.data();
    set.pixel16 = words.data();
    set.pixel24 = longs.data();
    set.pixel32 = longs.data();
  }
};

// A planar face on the screen: w, u·w and v·w affine in (x, y).
struct Affine {
  double c, x, y;
  double at(double px, double py) const { return c + x * px + y * py; }
};
struct Face {
  std::vector<ScreenPoint> points;
  Affine w;   // in units of 1.0
  Affine uw;  // u times w, in texels
  Affine vw;
  // The same face with its points in the other order.
  Face Reversed() const {
    Face f = *this;
    std::reverse(f.points.begin(), f.points.end());
    return f;
  }
  double U(double x, double y) const { return uw.at(x, y) / w.at(x, y); }
  double V(double x, double y) const { return vw.at(x, y) / w.at(x, y); }
  std::vector<std::uint32_t> Weights() const {
    std::vector<std::uint32_t> out;
    for (const ScreenPoint& p : points) out.push_back(static_cast<std::uint32_t>(std::lround(w.at(p.x, p.y) * 65536.0)));
    return out;
  }
  std::vector<PoolPair> TexCoords() const {
    std::vector<PoolPair> out;
    for (const ScreenPoint& p : points)
      out.push_back({FixedFromDouble(U(p.x, p.y)), FixedFromDouble(V(p.x, p.y))});
    return out;
  }
  std::vector<MapperVertex> Vertices() const {
    std::vector<MapperVertex> out;
    const std::vector<std::uint32_t> w = Weights();
    for (std::size_t i = 0; i < points.size(); ++i)
      out.push_back({points[i].x * FixedOne, points[i].y * FixedOne, static_cast<std::int32_t>(w[i])});
    return out;
  }
};

// A wall receding to the right: near at x0 with weight w0, far at x1 with
// w1; u runs 0 .. uSpan along it, v 0 .. vSpan from its top to its bottom.
inline Face RecedingWall(int x0, int x1, double w0, double w1, double uSpan, double vSpan, int cy = 60,
                         double halfHeight = 15) {
  Face f;
  const double wx = (w1 - w0) / (x1 - x0);
  f.w = {w0 - wx * x0, wx, 0};
  const auto topY = [&](double w) { return static_cast<std::int16_t>(std::lround(cy - halfHeight * w)); };
  const auto bottomY = [&](double w) { return static_cast<std::int16_t>(std::lround(cy + halfHeight * w)); };
  f.points = {{static_cast<std::int16_t>(x0), topY(w0)},
              {static_cast<std::int16_t>(x1), topY(w1)},
              {static_cast<std::int16_t>(x1), bottomY(w1)},
              {static_cast<std::int16_t>(x0), bottomY(w0)}};
  // u = a + b (x - cx) / w with u(x0) = 0 and u(x1) = uSpan, so u·w is affine.
  const double cx = (x0 + x1) / 2.0;
  const double s0 = (x0 - cx) / w0;
  const double s1 = (x1 - cx) / w1;
  const double b = uSpan / (s1 - s0);
  const double a = -b * s0;
  f.uw = {a * f.w.c - b * cx, a * f.w.x + b, 0};
  // v = vSpan (h - (cy - y) / w) / 2h: 0 on the top edge, vSpan on the bottom.
  const double k = vSpan / (2 * halfHeight);
  f.vw = {k * (halfHeight * f.w.c - cy), k * halfHeight * f.w.x, k};
  return f;
}

// A floor seen level: the weight grows towards the bottom of the screen.
inline Face LevelFloor(int top, int bottom, int left, int right, double wTop, double wBottom, double uSpan,
                       double vSpan) {
  Face f;
  const double wy = (wBottom - wTop) / (bottom - top);
  f.w = {wTop - wy * top, 0, wy};
  const int cx = (left + right) / 2;
  const auto spread = [&](double w) { return (right - left) / 2.0 * w / wBottom; };
  f.points = {{static_cast<std::int16_t>(std::lround(cx - spread(wTop))), static_cast<std::int16_t>(top)},
              {static_cast<std::int16_t>(std::lround(cx + spread(wTop))), static_cast<std::int16_t>(top)},
              {static_cast<std::int16_t>(right), static_cast<std::int16_t>(bottom)},
              {static_cast<std::int16_t>(left), static_cast<std::int16_t>(bottom)}};
  // u = uSpan (1/2 + (x - cx) wBottom / (w (right - left))); v = vSpan (1/w - 1/wBottom) / (1/wTop - 1/wBottom).
  const double ku = uSpan * wBottom / (right - left);
  f.uw = {uSpan / 2 * f.w.c - ku * cx, ku, uSpan / 2 * f.w.y};
  const double kv = vSpan / (1 / wTop - 1 / wBottom);
  f.vw = {kv * (1 - f.w.c / wBottom), 0, -kv * f.w.y / wBottom};
  return f;
}

// A face parallel to the screen: one weight, u and v affine.
inline Face ParallelFace(std::vector<ScreenPoint> points, double w, double uPerX, double vPerY) {
  Face f;
  f.points = std::move(points);
  f.w = {w, 0, 0};
  f.uw = {-uPerX * f.points[0].x * w, uPerX * w, 0};
  f.vw = {-vPerY * f.points[0].y * w, 0, vPerY * w};
  return f;
}

// A back buffer of the screen's format made current, drawn directly, with
// the drawing module, the scratch pools and the shading tables; Regions made
// meanwhile take the edge form.
class MapperCanvas {
 public:
  explicit MapperCanvas(w16::testing::ScreenFormat format, std::int16_t width = 160, std::int16_t height = 120)
      : screen_(Setup(format)) {
    RegisterDirectRasterizers();
    EXPECT_EQ(InitRegionModule(), 0);
    EXPECT_EQ(InitRenderPools(), 0);
    port_ = std::make_unique<Q_Offscreen>();
    EXPECT_EQ(OffscreenCreate(*port_, {0, 0, width, height}, kDepthFromPort, nullptr, nullptr), 0);
    EXPECT_EQ(OffscreenMakeCurrent(*port_), 1);
    SetClipRect(*port_, {0, 0, width, height});
    for (int y = 0; y < port_->height; ++y) std::memset(port_->rowTable[y], 0, static_cast<std::size_t>(port_->rowBytes));
    port_->directReady = 1;
    SetBackBuffer(port_.get());
    SetFlashGraphics(1);
    EXPECT_EQ(BuildShadingTables(), 0);
    OwnedRegion unbounded;
    region_ = RegionFromRect(unbounded.get(), {0, 0, width, height});
    EXPECT_NE(region_, nullptr);
  }
  ~MapperCanvas() {
    FreeRegion(region_);
    FreeShadingTables();
    SetFlashGraphics(0);
    SetBackBuffer(nullptr);
    port_.reset();
    FreeRenderPools();
    FreeRegionModule();
  }
  MapperCanvas(const MapperCanvas&) = delete;
  MapperCanvas& operator=(const MapperCanvas&) = delete;

  Q_Offscreen& port() { return *port_; }
  const Region& region() { return *region_; }
  int bytes() const { return port_->bitsPerPixel / 8; }
  std::uint32_t Pixel(int x, int y) const {
    std::uint32_t v = 0;
    std::memcpy(&v, port_->rowTable[y] + x * (port_->bitsPerPixel / 8), static_cast<std::size_t>(port_->bitsPerPixel / 8));
    return v;
  }
  std::vector<std::uint8_t> Bytes() const {
    std::vector<std::uint8_t> out;
    for (int y = 0; y < port_->height; ++y) out.insert(out.end(), port_->rowTable[y], port_->rowTable[y] + port_->rowBytes);
    return out;
  }

  std::int16_t Draw(const Face& face, const TextureParams& params, const Region* region = nullptr) {
    return DrawPoints(face.points, face.Weights(), face.TexCoords(), params, region);
  }
  std::int16_t DrawPoints(const std::vector<ScreenPoint>& points, const std::vector<std::uint32_t>& weights,
                          const std::vector<PoolPair>& coords, const TextureParams& params,
                          const Region* region = nullptr, const std::function<void()>& beforeDraw = {}) {
    const auto n = static_cast<std::int32_t>(points.size());
    DynamicArray p(0, sizeof(ScreenPoint), 4);
    DynamicArray a(0, sizeof(VertexAttributes), 4);
    DynamicArray t(0, sizeof(PoolPair), 4);
    EXPECT_EQ(p.ArraySetCount(n), 0);
    EXPECT_EQ(a.ArraySetCount(n), 0);
    EXPECT_EQ(t.ArraySetCount(n), 0);
    for (std::int32_t i = 0; i < n; ++i) {
      static_cast<ScreenPoint*>(p.ArrayData())[i] = points[static_cast<std::size_t>(i)];
      static_cast<VertexAttributes*>(a.ArrayData())[i].reciprocal = weights[static_cast<std::size_t>(i)];
      static_cast<PoolPair*>(t.ArrayData())[i] = coords[static_cast<std::size_t>(i)];
    }
    if (beforeDraw) beforeDraw();
    return DrawPerspectiveTexturedPolygon(*port_, t, p, a, region != nullptr ? *region : *region_, params);
  }

 private:
  static ScreenSetup Setup(w16::testing::ScreenFormat format) {
    ScreenSetup s;
    s.format = format;
    return s;
  }
  ScreenSession screen_;
  std::unique_ptr<Q_Offscreen> port_;
  Region* region_ = nullptr;
};

}  // namespace qc::testing
