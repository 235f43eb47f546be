// A small canvas for the direct rasterizer members: an offscreen of a chosen
// screen format made current with the members registered, pixel values read
// back by the bitmap's layout, and sets of pixels to compare.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "../framework/offscreen_fixture.h"
#include "framework/color_matching.h"
#include "framework/graphics_port.h"
#include "framework/offscreen.h"
#include "region_fixture.h"
#include "render/direct_rasterizers.h"
#include "render/region_drawing.h"
#include "render/region_module.h"

namespace qc::testing {

using w16::testing::ScreenFormat;

constexpr RGBColor kRed{0xFFFF, 0, 0};
constexpr RGBColor kBlue{0, 0, 0xFFFF};
// Lies between palette entries, so the 8-bit dither mixes indices.
constexpr RGBColor kDithered{0x4000, 0x9000, 0xC000};

struct Member {
  const char* name;
  ScreenFormat screen;
  RasterFormat format;
  int pixelBytes;  // 0: 4 bits, packed or in four planes
  int doorPhase;   // the screen door writes the pixels with (x + y) % 2 of this
};
inline constexpr Member kMembers[] = {
    {"planar 4", ScreenFormat::Planar4, RasterFormat::Planar4, 0, 1},
    {"packed 4", ScreenFormat::Packed4, RasterFormat::Packed4, 0, 1},
    {"8", ScreenFormat::Index8, RasterFormat::Bits8, 1, 0},
    {"16", ScreenFormat::Rgb565, RasterFormat::Bits16, 2, 0},
    {"24", ScreenFormat::Rgb24, RasterFormat::Bits24, 3, 0},
    {"32", ScreenFormat::Rgb32, RasterFormat::Bits32, 4, 0},
};
inline constexpr const Member& kPlanar = kMembers[0];
inline constexpr const Member& kPacked = kMembers[1];
inline constexpr const Member& kEightBit = kMembers[2];

// The bits of one pixel value.
inline std::uint32_t ValueMask(const Member& m) {
  return m.pixelBytes == 0 ? 0xF : static_cast<std::uint32_t>((1ull << (8 * m.pixelBytes)) - 1);
}

using Pixels = std::set<std::pair<int, int>>;

// A 100 x 100 offscreen made current with the members registered, its bits
// cleared to zero and the clip rectangle (0, 0, 100, 100).
class Canvas {
 public:
  explicit Canvas(const Member& m) : member_(m), screen_(Setup(m)) {
    RegisterDirectRasterizers();
    port_ = std::make_unique<Q_Offscreen>();
    EXPECT_EQ(OffscreenCreate(*port_, {0, 0, kSize, kSize}, kDepthFromPort, nullptr, nullptr), 0);
    EXPECT_EQ(OffscreenMakeCurrent(*port_), 1);
    SetClipRect(*port_, {0, 0, kSize, kSize});
    rasterizers_ = DirectRasterizers(m.format);
    for (int y = 0; y < port_->height; ++y) std::memset(port_->rowTable[y], 0, port_->rowBytes);
  }
  ~Canvas() {
    SetFlashGraphics(0);
    SetBackBuffer(nullptr);
    FreeRegionModule();
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  static constexpr std::int16_t kSize = 100;
  Q_Offscreen& port() { return *port_; }
  const DirectRasterizerMember& r() { return *rasterizers_; }

  std::uint8_t* At(int x, int y) { return port_->rowTable[y] + member_.pixelBytes * x; }
  // The pixel value, read by the layout of the bitmap.
  std::uint32_t Pixel(int x, int y) {
    const std::uint8_t* row = port_->rowTable[y];
    if (member_.format == RasterFormat::Packed4) return (x & 1) != 0 ? row[x >> 1] & 0x0Fu : row[x >> 1] >> 4;
    if (member_.format == RasterFormat::Planar4) {
      std::uint32_t v = 0;
      for (int k = 0; k < 4; ++k) v |= ((row[k * port_->planeStride + (x >> 3)] >> (7 - (x & 7))) & 1u) << k;
      return v;
    }
    std::uint32_t v = 0;
    std::memcpy(&v, At(x, y), member_.pixelBytes);
    return v;
  }
  // The pixels that are no longer zero.
  Pixels Set() {
    Pixels out;
    for (int y = 0; y < port_->height; ++y)
      for (int x = 0; x < port_->width; ++x)
        if (Pixel(x, y) != 0) out.insert({x, y});
    return out;
  }
  std::vector<std::uint8_t> Bytes() {
    std::vector<std::uint8_t> out;
    for (int y = 0; y < port_->height; ++y) out.insert(out.end(), port_->rowTable[y], port_->rowTable[y] + port_->rowBytes);
    return out;
  }

  std::int16_t Fill(const std::vector<ScreenPoint>& points, std::int16_t mode, std::int16_t screenDoor = 0,
                    const RGBColor& fill = kRed) {
    DynamicArray array(0, sizeof(ScreenPoint), 4);
    EXPECT_EQ(array.ArraySetCount(static_cast<std::int32_t>(points.size())), 0);
    if (!points.empty()) std::memcpy(array.ArrayData(), points.data(), points.size() * sizeof(ScreenPoint));
    return r().fillPolygon(*port_, array, &fill, &kBlue, mode, screenDoor);
  }
  std::int16_t FillIn(const Region& region, const std::vector<ScreenPoint>& points, std::int16_t mode) {
    DynamicArray array(0, sizeof(ScreenPoint), 4);
    EXPECT_EQ(array.ArraySetCount(static_cast<std::int32_t>(points.size())), 0);
    if (!points.empty()) std::memcpy(array.ArrayData(), points.data(), points.size() * sizeof(ScreenPoint));
    return r().fillRegionPolygon(*port_, array, &kRed, &kBlue, region, mode, 0);
  }
  void Line(ScreenPoint a, ScreenPoint b) { r().drawClippedLine(*port_, a, b, &kBlue); }

  // Regions made from now on take the edge form, clipping in the module.
  void ChooseEdgeForm() {
    ASSERT_EQ(InitRegionModule(), 0);
    port_->directReady = 1;
    SetBackBuffer(port_.get());
    SetFlashGraphics(1);
  }

 private:
  static ScreenSetup Setup(const Member& m) {
    ScreenSetup s;
    s.format = m.screen;
    return s;
  }
  Member member_;
  ScreenSession screen_;
  std::unique_ptr<Q_Offscreen> port_;
  const DirectRasterizerMember* rasterizers_ = nullptr;
};

inline Pixels Rect(int left, int top, int right, int bottom) {
  Pixels out;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) out.insert({x, y});
  return out;
}
inline Pixels Union(std::initializer_list<Pixels> parts) {
  Pixels out;
  for (const Pixels& p : parts) out.insert(p.begin(), p.end());
  return out;
}
// Row y from x0 up to but not including x1.
inline Pixels Row(int y, int x0, int x1) { return Rect(x0, y, x1, y + 1); }
inline Pixels Column(int x, int y0, int y1) { return Rect(x, y0, x + 1, y1); }

}  // namespace qc::testing
