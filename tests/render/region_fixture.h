// The drawing module made for each test, the drawing state reset after it,
// and small builders of Regions and polygons.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/graphics_port.h"
#include "framework/offscreen.h"
#include "render/region.h"
#include "render/region_module.h"
#include "render/region_ops.h"
#include "w16/mempool.h"

namespace qc::testing {

// A back buffer drawn directly, without bits of its own: the form decision
// reads only its direct-draw flag. While it is the back buffer and the flash
// switch is on, Regions made for it take the edge form.
class StandInBackBuffer {
 public:
  StandInBackBuffer() {
    port_.directReady = 1;
    SetBackBuffer(&port_);
    SetFlashGraphics(1);
  }
  ~StandInBackBuffer() {
    SetFlashGraphics(0);
    SetBackBuffer(nullptr);
  }
  StandInBackBuffer(const StandInBackBuffer&) = delete;
  StandInBackBuffer& operator=(const StandInBackBuffer&) = delete;
  Q_Offscreen& port() { return port_; }

 private:
  Q_Offscreen port_;
};

class RegionModuleTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(InitRegionModule(), 0); }
  void TearDown() override {
    w16::HeapResetFailureInjection();
    FreeRegionModule();
    edgeForm_.reset();
  }
  // Regions made for the back buffer from now on take the edge form.
  void ChooseEdgeForm() { edgeForm_ = std::make_unique<StandInBackBuffer>(); }
  void ChooseChordForm() { edgeForm_.reset(); }

 private:
  std::unique_ptr<StandInBackBuffer> edgeForm_;
};

// A fresh unbounded Region in the form a frame drawn into the back buffer
// takes now, or in the form given.
struct OwnedRegion {
  Region* r = nullptr;
  OwnedRegion() : OwnedRegion(RegionFormForPort(BackBuffer())) {}
  explicit OwnedRegion(std::int16_t form) : r(new Region) { EXPECT_EQ(InitRegion(r, form), 0); }
  explicit OwnedRegion(Region* made) : r(made) {}
  ~OwnedRegion() { FreeRegion(r); }
  OwnedRegion(const OwnedRegion&) = delete;
  OwnedRegion& operator=(const OwnedRegion&) = delete;
  Region* operator->() const { return r; }
  Region& operator*() const { return *r; }
  Region* get() const { return r; }
};

inline std::vector<ScreenPoint> RectPolygon(std::int16_t l, std::int16_t t, std::int16_t r, std::int16_t b) {
  return {{l, t}, {r, t}, {r, b}, {l, b}};
}

inline std::vector<RegionChord> ChordsOf(const Region& region) {
  return {region.Chords(), region.Chords() + region.ChordCount()};
}

inline std::vector<FixedPoint> CornersOf(const Region& region) {
  return {region.Corners(), region.Corners() + region.CornerCount()};
}

inline constexpr Fixed Px(double v) { return static_cast<Fixed>(v * 65536.0); }

}  // namespace qc::testing
