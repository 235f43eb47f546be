/*
 * Checks the shading tables that turn a colour-cube index and a darkness level into what the
 * screen's format needs: pixels, plane bytes or dither patterns. The arithmetic helpers are tested
 * alone, with no session. The table tests open a TextureSession, whose constructor builds the
 * tables for the chosen format, and then compare the rows with the screen device's own colour
 * conversion.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "framework/color_matching.h"
#include "framework/offscreen.h"
#include "framework/screen_devices.h"
#include "model/textures/texture_manager.h"
#include "../texture_fixture.h"

namespace qc {
namespace {

using w16::testing::ScreenFormat;

// A channel keeps (31 - level) / 31 of its value, rounded down, so level 0 leaves it unchanged and
// level 31 gives 0.
TEST(ShadingTablesTest, ChannelsDarkenByThirtyFirsts) {
  EXPECT_EQ(ShadeChannel(65535, 0), 65535);
  EXPECT_EQ(ShadeChannel(65535, 1), 63420);  // 65535 x 30 / 31 is 63420.97, truncated
  EXPECT_EQ(ShadeChannel(65535, 31), 0);
}

TEST(ShadingTablesTest, PlaneBytesOfOnePatternRow) {
  // Each byte is one plane, with bit 0 in the highest byte. The first index fills the 0xAA pixels
  // and the second the 0x55 pixels: bit 0 is clear in 10 and set in 5, giving 0x55, bit 1 is the
  // reverse, giving 0xAA, and so on.
  EXPECT_EQ(PlaneWord(10, 5), 0x55AA55AAu);
  EXPECT_EQ(PlaneWord(15, 0), 0xAAAAAAAAu);
  EXPECT_EQ(PlaneWord(1, 1), 0xFF000000u);
}

// Puts a 4-bit index in both halves of a byte, so 0xC becomes 0xCC, the form in which the 4-bit
// pattern rows hold it.
std::uint8_t Replicate4(std::uint8_t b) { return static_cast<std::uint8_t>(b | (b << 4)); }

// Every array that the screen's depth fills, for one entry of one row.
std::vector<std::uint32_t> EntryOf(const ShadingLevel& row, int i) {
  // Everything is widened to 32 bits so that one comparison covers arrays of different element
  // types.
  std::vector<std::uint32_t> values;
  for (const auto& pattern : row.patterns) values.push_back(pattern[i]);
  values.insert(values.end(), {row.planeRow0[i], row.planeRow1[i], row.pixel32[i], row.pixel16[i], row.pixel24[i]});
  return values;
}

TEST(ShadingTablesTest, LevelZeroShowsTheColourAndLevel31Black) {
  const struct {
    const char* name;
    ScreenFormat format;
  } formats[] = {{"8", ScreenFormat::Index8},      {"planar 4", ScreenFormat::Planar4}, {"packed 4", ScreenFormat::Packed4},
                 {"16", ScreenFormat::Rgb565},     {"24", ScreenFormat::Rgb24},         {"32", ScreenFormat::Rgb32}};
  for (const auto& f : formats) {
    test::TextureSession session(f.format);
    Q_Offscreen& device = *FirstScreenDevice();
    const int depth = device.GetDepth();
    const ShadingLevel& bright = *ShadingRowA(0);
    const ShadingLevel& dark = *ShadingRowA(31);
    device.Lock();
    for (int i = 0; i < kCubeSize; ++i) {
      RGBColor colour{};
      CubeColor(&colour, i);
      switch (depth) {
        case 32: EXPECT_EQ(bright.pixel32[i], ColorToPixel(device, colour)) << f.name << " " << i; break;
        case 24: EXPECT_EQ(bright.pixel24[i], ColorToPixel(device, colour)) << f.name << " " << i; break;
        case 16:
          EXPECT_EQ(bright.pixel16[i], static_cast<std::uint16_t>(ColorToPixel(device, colour))) << f.name << " " << i;
          break;
        case 8: {
          // The whole cube is in the palette: each colour is its own pattern.
          const ShadingLevel& computed = *ShadingRowB(0);
          // Row B holds cube indices and row A the device pixels for them, so the same entry is i
          // here and the palette's pixel for i below.
          for (int k = 12; k < 16; ++k) EXPECT_EQ(computed.patterns[k][i], i) << f.name << " " << i;
          const auto& colours = *device.colorDevice->deviceColors;
          for (int k = 12; k < 16; ++k)
            EXPECT_EQ(bright.patterns[k][i], ArrayAt<DeviceColor>(colours, i).pixel) << f.name << " " << i;
          break;
        }
        default: {
          std::uint32_t word = ColorToDitherPattern(device, colour);
          std::multiset<int> expected, got;
          for (int k = 0; k < 4; ++k) expected.insert(Replicate4(static_cast<std::uint8_t>(word >> (8 * k))));
          for (int k = 8; k < 12; ++k) got.insert(bright.patterns[k][i]);
          // Compared as multisets, because the four dither colours must agree but their order
          // among the pattern rows need not.
          EXPECT_EQ(got, expected) << f.name << " " << i;
        }
      }
      // At level 31 every channel is 0, so each colour must end up exactly like the cube's black.
      EXPECT_EQ(EntryOf(dark, i), EntryOf(dark, kCubeBlack)) << f.name << " " << i;
    }
    device.Unlock();
    // Texel values past the cube have no colour of their own and must read as black at the first,
    // a middle and the last level.
    for (int level : {0, 15, 31})
      for (int i = kCubeSize; i < kTexelEntries; ++i)
        EXPECT_EQ(EntryOf(*ShadingRowA(level), i), EntryOf(*ShadingRowA(level), kCubeBlack)) << f.name << " " << i;
  }
}

}  // namespace
}  // namespace qc

namespace qc {
namespace {

TEST(ShadingTablesTest, PaletteChangesRemapTheTables) {
  test::TextureSession session(w16::testing::ScreenFormat::Index8);
  // The setter returns the previous hook, so setting null is the way to read it. It has to be put
  // back before the refresh, which would otherwise run without the remapping.
  const DeviceColorsRefreshHook hook = SetDeviceColorsRefreshHook(nullptr);
  EXPECT_EQ(hook, &RemapShadingTables);
  SetDeviceColorsRefreshHook(hook);
  RefreshAllDeviceColors();
  const auto& colours = *FirstScreenDevice()->colorDevice->deviceColors;
  for (int i = 0; i < kCubeSize; ++i)
    EXPECT_EQ(ShadingRowA(0)->patterns[12][i], ArrayAt<DeviceColor>(colours, i).pixel) << i;
}

}  // namespace
}  // namespace qc
