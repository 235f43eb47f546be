// The drawing module made for each test, the drawing state reset after it,
// and small builders of Regions and polygons.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "render/region.h"
#include "render/region_module.h"
#include "render/region_ops.h"
#include "w16/mempool.h"

namespace qc::testing {

// Stands in for the back buffer: the form decision only asks whether one
// exists.
inline Q_Offscreen* FakeBackBuffer() {
  static char stand_in;
  return reinterpret_cast<Q_Offscreen*>(&stand_in);
}

// Regions initialised from now on take the edge form.
inline void ChooseEdgeForm() { gRegionFormState = {FakeBackBuffer(), 1, 1, 0}; }

class RegionModuleTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(InitRegionModule(), 0); }
  void TearDown() override {
    w16::HeapResetFailureInjection();
    FreeRegionModule();
    gRegionFormState = {};
  }
};

// A fresh unbounded Region in the form the drawing state gives now.
struct OwnedRegion {
  Region* r = nullptr;
  OwnedRegion() : r(new Region) { InitRegion(r); }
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
