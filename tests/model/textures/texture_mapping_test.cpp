#include "model/textures/texture_mapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/typed_array.h"

namespace qc {
namespace {

TEST(UnitToMetersTest, KnownCodesAndOthers) {
  struct Case {
    std::int16_t unit;
    double meters;
  };
  const std::vector<Case> cases{{1, 0.0254},   {2, 0.3048},       {3, 0.9144},        {4, 1609.344},
                                {5, 0.001},    {6, 0.01},         {7, 1.0},           {8, 1000.0},
                                {9, 0.002116667}, {10, 0.000352778}, {11, 1e-10},     {12, 3.084e16},
                                {0, 1.0},      {13, 1.0},         {-1, 1.0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(UnitToMeters(c.unit), c.meters) << c.unit;
}

DynamicArray* Outline(const std::vector<FixedPoint>& points) {
  DynamicArray* outline = NewArrayOf<FixedPoint>(4);
  for (const FixedPoint& p : points) EXPECT_GE(outline->ArrayAppend(&p), 0);
  return outline;
}

std::vector<FixedPoint> Coords(const DynamicArray& coords) {
  std::vector<FixedPoint> result;
  for (std::int32_t i = 0; i < coords.ArrayCount(); ++i) result.push_back(ArrayAt<FixedPoint>(coords, i));
  return result;
}

constexpr Fixed F(double value) { return static_cast<Fixed>(value * 65536.0); }

// A 10 by 20 rectangle, its corners in outline order.
const std::vector<FixedPoint> kRectangle{{F(5), F(-4)}, {F(15), F(-4)}, {F(15), F(16)}, {F(5), F(16)}};

TEST(MapOutlineToTextureTest, SpreadsTheOutlineOverTheTextureAndScales) {
  struct Case {
    const char* name;
    ScreenRect textureRect;
    ScreenRect sourceRect;
    TexturePlacement placement;
    double modelScale;
    FixedPoint farCorner;  // the coordinates of the outline's (max x, max y)
  };
  TexturePlacement twice;
  twice.repeatHorizontal = F(2);
  twice.repeatVertical = F(0.5);
  // Ten units of a foot each across, tiles 32 feet over 64 source columns:
  // 3.048 m over 0.6096 m per texel step gives a factor of 5.
  TexturePlacement realSize;
  realSize.sizeModeHorizontal = 1;
  realSize.sizeModeVertical = 1;
  realSize.tileHeightUnit = 7;
  realSize.tileHeight = F(2);
  const std::vector<Case> cases{
      {"once across", {0, 0, 64, 32}, {0, 0, 64, 32}, {}, 1.0, {F(63), F(31)}},
      // The left edge moves u; the top never moves v.
      {"offset rectangle", {10, 5, 74, 37}, {0, 0, 64, 32}, {}, 1.0, {F(73), F(31)}},
      {"repeat counts", {0, 0, 64, 32}, {0, 0, 64, 32}, twice, 1.0, {F(126), F(15.5)}},
      // v: 20 units of 0.3048 m over (32 rows / 2 m) gives 6.096 / 16.
      {"real size", {0, 0, 64, 32}, {0, 0, 64, 32}, realSize, 0.3048, {F(315), FixedMul(F(31), F(6.096 / 16))}},
  };
  ArrayPtr outline(Outline(kRectangle));
  for (const Case& c : cases) {
    DynamicArray* coords = nullptr;
    MapOutlineToTexture(*outline, coords, c.textureRect, c.sourceRect, c.placement, c.modelScale);
    ASSERT_NE(coords, nullptr) << c.name;
    const std::vector<FixedPoint> result = Coords(*coords);
    ASSERT_EQ(result.size(), 4u) << c.name;
    const Fixed left = FixedMul(F(c.textureRect.left), c.placement.sizeModeHorizontal == 0
                                                          ? c.placement.repeatHorizontal
                                                          : F(5));
    EXPECT_EQ(result[0], (FixedPoint{left, 0})) << c.name;
    EXPECT_NEAR(result[2].x, c.farCorner.x, 8) << c.name;
    EXPECT_NEAR(result[2].y, c.farCorner.y, 8) << c.name;
    EXPECT_EQ(result[1].y, 0) << c.name;
    EXPECT_EQ(result[3].x, left) << c.name;
    delete coords;
  }
}

TEST(MapOutlineToTextureTest, DegenerateSettingsStayFinite) {
  struct Case {
    const char* name;
    ScreenRect sourceRect;
    Fixed tileWidth;
    std::int16_t tileWidthUnit;
    Fixed expectedFactor;
  };
  const std::vector<Case> cases{
      // An infinite divisor leaves no scale; no divisor leaves the length alone.
      {"zero tile width", {0, 0, 64, 32}, 0, 7, 0},
      {"empty source", {0, 0, 0, 32}, F(32), 7, F(10)},
      {"empty source and zero tile", {0, 0, 0, 32}, 0, 7, 0},
      // A tiny divisor gives a factor beyond the Fixed range, taken as
      // FixedFromDouble takes it.
      {"huge factor", {0, 0, 64, 32}, 0x7FFFFFFF, 11, FixedFromDouble(10.0 / (64.0 / FixedToDouble(0x7FFFFFFF) * 1e-10))},
  };
  ArrayPtr outline(Outline(kRectangle));
  for (const Case& c : cases) {
    TexturePlacement placement;
    placement.sizeModeHorizontal = 1;
    placement.tileWidth = c.tileWidth;
    placement.tileWidthUnit = c.tileWidthUnit;
    DynamicArray* coords = nullptr;
    MapOutlineToTexture(*outline, coords, {0, 0, 2, 2}, c.sourceRect, placement, 1.0);
    ASSERT_NE(coords, nullptr) << c.name;
    // u of the far corner is 1.0 before the factor.
    EXPECT_EQ(ArrayAt<FixedPoint>(*coords, 2).x, FixedMul(FixedOne, c.expectedFactor)) << c.name;
    delete coords;
  }
}

TEST(MapOutlineToTextureTest, ReusesTheArrayAndTakesDegenerateOutlines) {
  ArrayPtr point(Outline({{F(3), F(3)}, {F(3), F(3)}}));
  DynamicArray* coords = Outline({{1, 1}, {2, 2}, {3, 3}});
  DynamicArray* const same = coords;
  MapOutlineToTexture(*point, coords, {0, 0, 64, 64}, {0, 0, 64, 64}, {}, 1.0);
  EXPECT_EQ(coords, same);
  EXPECT_EQ(Coords(*coords), (std::vector<FixedPoint>{{0, 0}, {0, 0}}));

  ArrayPtr empty(Outline({}));
  MapOutlineToTexture(*empty, coords, {0, 0, 64, 64}, {0, 0, 64, 64}, {}, 1.0);
  EXPECT_EQ(coords->ArrayCount(), 0);
  delete coords;
}

}  // namespace
}  // namespace qc
