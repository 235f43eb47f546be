// The colour cube: nearest levels at every boundary, cube colours and the
// error-diffusing cube dither.
#include <gtest/gtest.h>

#include "framework/color_matching.h"

namespace qc {
namespace {

std::uint16_t Channel(int highByte) { return static_cast<std::uint16_t>(highByte << 8 | 0xFF); }

TEST(ColorCubeTest, EveryHighByteTakesTheNearestLevel) {
  struct Range {
    int highest, lowest, level;
  };
  const Range ranges[] = {{255, 240, 0}, {239, 209, 1}, {208, 161, 2}, {160, 97, 3}, {96, 33, 4}, {32, 0, 5}};
  for (const Range& r : ranges) {
    for (int v : {r.highest, r.lowest}) {
      SCOPED_TRACE(v);
      EXPECT_EQ(NearestCubeIndex({Channel(v), 0xFFFF, 0xFFFF}), 36 * r.level);
      EXPECT_EQ(NearestCubeIndex({0xFFFF, Channel(v), 0xFFFF}), 6 * r.level);
      EXPECT_EQ(NearestCubeIndex({0xFFFF, 0xFFFF, Channel(v)}), r.level);
      // The low byte plays no part.
      EXPECT_EQ(NearestCubeIndex({static_cast<std::uint16_t>(v << 8), 0xFFFF, 0xFFFF}), 36 * r.level);
    }
  }
  EXPECT_EQ(NearestCubeIndex({0xFFFF, 0xFFFF, 0xFFFF}), kCubeWhite);
  EXPECT_EQ(NearestCubeIndex({0, 0, 0}), kCubeBlack);
}

TEST(ColorCubeTest, CubeColorsFollowTheIndexLayout) {
  RGBColor c{};
  CubeColor(&c, 36 * 2 + 6 * 3 + 4);
  EXPECT_EQ(c.red, 0xC000);
  EXPECT_EQ(c.green, 0x8000);
  EXPECT_EQ(c.blue, 0x4000);
  for (int i = 0; i < kCubeSize; ++i) {
    CubeColor(&c, i);
    ASSERT_EQ(NearestCubeIndex(c), i) << "every cube colour is its own nearest";
  }
  CubeColor(&c, kCubeSize);
  EXPECT_EQ(c.red | c.green | c.blue, 0) << "an index outside the cube gives black";
}

TEST(ColorCubeTest, DitherMixesTheCubeColoursAroundTheColour) {
  int a, b, c, d;
  DitherColorToCube({0x8000, 0x4000, 0}, &a, &b, &c, &d);
  const int exact = 36 * 3 + 6 * 4 + 5;
  EXPECT_EQ((std::vector<int>{a, b, c, d}), (std::vector<int>{exact, exact, exact, exact}));

  // Half way between levels 3 (0x80) and 4 (0x40) of red: two of each.
  DitherColorToCube({0x6000, 0xFFFF, 0xFFFF}, &a, &b, &c, &d);
  int level3 = 0, level4 = 0;
  for (int pick : {a, b, c, d}) {
    level3 += pick == 36 * 3;
    level4 += pick == 36 * 4;
  }
  EXPECT_EQ(level3, 2);
  EXPECT_EQ(level4, 2);

  // The clamped error keeps white and black pure.
  DitherColorToCube({0xFFFF, 0xFFFF, 0xFFFF}, &a, &b, &c, &d);
  EXPECT_EQ(a | b | c | d, kCubeWhite);
  DitherColorToCube({0, 0, 0}, &a, &b, &c, &d);
  EXPECT_EQ(a & b & c & d, kCubeBlack);
}

}  // namespace
}  // namespace qc
