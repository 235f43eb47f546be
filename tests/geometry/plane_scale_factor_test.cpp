/*
 * Checks the fixed-point scaling of a plane's offset, the negation of its normal, and the setting
 * and combining of scale factors. The offset tests run tables of rows: each row builds a new
 * plane, scales it in place and compares both normal and offset, because a product too large for
 * the range shifts the two by the same amount. The scale factor test reuses its objects, so its
 * later steps depend on the 0.0254 stored at the start.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geometry/plane.h"
#include "geometry/scale_factor.h"

namespace qc {
namespace {

// One unit is 65536 and the cast truncates toward zero; F(-2.5) is exactly -163840.
constexpr Fixed F(double v) { return static_cast<Fixed>(v * 65536.0); }

TEST(Plane, ScaleOffsetShiftsTheWholeEquationWhenTheProductWouldOverflow) {
  struct Row {
    FixedVector3 normal;
    Fixed d;
    Fixed k;
    FixedVector3 normalAfter;
    Fixed dAfter;
  };
  // The bit counts are those of the two raw magnitudes: 30000.0 is 1966080000 (31 bits) and 100.0
  // is 6553600 (23 bits). Shifted by 7, the offset becomes 30000 x 100 / 128 = 23437.5, which fits
  // below 32768.
  const Row rows[] = {
      // 26 + 18 bits: no shift.
      {{F(1.0), F(2.0), F(-3.0)}, F(1000.0), F(2.0), {F(1.0), F(2.0), F(-3.0)}, F(2000.0)},
      // 31 + 23 bits: everything divided by 2^7 first (arithmetic shift).
      {{F(1.0), F(-2.0), F(3.0)}, F(30000.0), F(100.0), {F(1.0) >> 7, F(-2.0) >> 7, F(3.0) >> 7}, F(23437.5)},
      {{F(1.0), 0, 0}, F(-30000.0), F(100.0), {F(1.0) >> 7, 0, 0}, F(-23437.5)},
      {{-1, 0, 0}, F(-30000.0), F(-100.0), {-1, 0, 0}, F(23437.5)},  // -1 ulp shifts to -1 ulp
      {{F(5.0), 0, 0}, 0, F(30000.0), {F(5.0), 0, 0}, 0},
  };
  for (const auto& r : rows) {
    Plane plane;
    plane.SetPlane(r.normal.x, r.normal.y, r.normal.z, r.d);
    ScalePlaneOffset(plane, r.k);
    EXPECT_EQ(plane.normal, r.normalAfter) << r.d << " x " << r.k;
    EXPECT_EQ(plane.offset, r.dAfter) << r.d << " x " << r.k;
  }
}

TEST(Plane, ScaleOffsetByAUnitRatioRoundsAndShiftsLikeTheFixedOne) {
  struct Row {
    FixedVector3 normal;
    Fixed d;
    double ratio;
    FixedVector3 normalAfter;
    Fixed dAfter;
  };
  const Row rows[] = {
      // 10 inches in metres: 0.254 to the nearest Fixed (16646.14).
      {{F(1.0), 0, 0}, F(10.0), 0.0254, {F(1.0), 0, 0}, 16646},
      {{F(1.0), 0, 0}, F(-10.0), 0.0254, {F(1.0), 0, 0}, -16646},
      // Out of range unshifted: divided by 2^7 first, as the Fixed factor does.
      {{F(1.0), F(-2.0), 0}, F(30000.0), 100.0, {F(1.0) >> 7, F(-2.0) >> 7, 0}, F(23437.5)},
      // Beyond any shift: held at the end of the range.
      {{-1, 0, 0}, F(-30000.0), 1e12, {-1, 0, 0}, std::numeric_limits<Fixed>::min()},
  };
  for (const auto& r : rows) {
    Plane plane;
    plane.SetPlane(r.normal.x, r.normal.y, r.normal.z, r.d);
    ScalePlaneOffset(plane, r.ratio);
    EXPECT_EQ(plane.normal, r.normalAfter) << r.d << " x " << r.ratio;
    EXPECT_EQ(plane.offset, r.dAfter) << r.d << " x " << r.ratio;
  }
}

TEST(Plane, NegatedNormalWraps) {
  Plane plane;
  // The smallest Fixed has no positive counterpart, so its negation wraps back to 0x80000000.
  plane.SetPlane(F(1.0), F(-2.5), static_cast<Fixed>(0x80000000u), F(7.0));
  EXPECT_EQ(NegatedPlaneNormal(plane), (FixedVector3{F(-1.0), F(2.5), static_cast<Fixed>(0x80000000u)}));
  EXPECT_EQ(plane.offset, F(7.0));
}

TEST(ScaleFactor, RatiosAndRefusedValues) {
  ScaleFactor inch;
  ScaleFactor unit;
  SetScaleFactor(inch, 0.0254);
  EXPECT_EQ(ScaleFactorRatio(inch, unit), 0.0254);
  EXPECT_NEAR(ScaleFactorRatioInverse(inch, unit), 39.37007874, 1e-8);
  ScaleFactor copy;
  CopyScaleFactor(inch, copy);
  EXPECT_EQ(GetScaleFactor(copy), 0.0254);
  ResetScaleFactor(copy);
  EXPECT_EQ(GetScaleFactor(copy), 1.0);

  // Each refused value must leave the earlier 0.0254 in place; a stored zero would make the
  // inverse ratio infinite.
  for (const double bad : {0.0, -0.0, -2.0, std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
    SetScaleFactor(inch, bad);
    EXPECT_EQ(GetScaleFactor(inch), 0.0254) << bad;
    EXPECT_TRUE(std::isfinite(ScaleFactorRatioInverse(inch, unit)));
  }
}

}  // namespace
}  // namespace qc
