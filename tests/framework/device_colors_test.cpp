// The colour tables of harness screens of every format: direct-colour
// layouts learnt by drawing, and the device colours of palette and indexed
// screens.
#include <gtest/gtest.h>

#include "drawing_fixture.h"
#include "port_fixture.h"

namespace qc {
namespace {

using w16::testing::ScreenFormat;

// Builds the colour tables of a device record on harness screens and checks the words the colour
// functions return from them. The table tests keep one order: a LayerSession for the screen
// format, a BitmapPort, DescribeDevice to fill the record, then BuildDeviceColors. Tests that ask
// for colours set device.colorDevice after that. Direct-colour screens get three bit tables
// indexed by channel value, while 8-bit and 4-bit screens get a dither cache and a list of device
// colours instead. The last test builds the program palette by itself, without the drawing layer.
std::uint32_t Word(const std::unique_ptr<DynamicArray>& table, int v) {
  return static_cast<const std::uint32_t*>(table->ArrayData())[v];
}

TEST(DeviceColorsTest, DirectColourScreensKeepExactBitTables) {
  struct Case {
    ScreenFormat format;
    const char* name;
    std::uint32_t red, green, blue;  // the first 32 bits of row 0 for channel value 0xFF
    std::uint32_t red80;             // ... and for red 0x80
  };
  // A 16-bit pixel appears twice in the 32 bits, a 24-bit or 32-bit one once. Red 0x80 keeps its
  // top five bits, 0x80 >> 3 = 16: shifted by 11 that is 0x8000 in 565, shifted by 10 it is 0x4000
  // in 555.
  const Case cases[] = {
      {ScreenFormat::Rgb565, "565", 0xF800F800, 0x07E007E0, 0x001F001F, 0x80008000},
      {ScreenFormat::Rgb555, "555", 0x7C007C00, 0x03E003E0, 0x001F001F, 0x40004000},
      {ScreenFormat::Rgb24, "24", 0x00FF0000, 0x0000FF00, 0x000000FF, 0x00800000},
      {ScreenFormat::Rgb32, "32", 0x00FF0000, 0x0000FF00, 0x000000FF, 0x00800000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::LayerSession layer(c.format);
    testing::BitmapPort device(32, 4);
    DeviceColorRecord record;
    device.DescribeDevice(record);
    BuildDeviceColors(device, record);
    // Word reads through these pointers, so the test has to stop here if a table is absent.
    ASSERT_TRUE(record.redBits && record.greenBits && record.blueBits);
    EXPECT_FALSE(record.ditherCache);
    EXPECT_FALSE(record.deviceColors);
    EXPECT_EQ(Word(record.redBits, 0xFF), c.red);
    EXPECT_EQ(Word(record.greenBits, 0xFF), c.green);
    EXPECT_EQ(Word(record.blueBits, 0xFF), c.blue);
    EXPECT_EQ(Word(record.redBits, 0x80), c.red80);
    EXPECT_EQ(Word(record.redBits, 0), 0u);

    device.colorDevice = &record;
    // The channels occupy separate bits, so a mixed colour is the OR of its table words: yellow in
    // 565 is 0xF800F800 | 0x07E007E0 = 0xFFE0FFE0. The dither pattern below is the same kind of
    // plain word, as these screens need no mixing.
    EXPECT_EQ(ColorToPixel(device, {0xFFFF, 0xFFFF, 0}), c.red | c.green);
    EXPECT_EQ(ColorToIndex(device, {0, 0, 0xFFFF}), c.blue);
    EXPECT_EQ(ColorToDitherPattern(device, {0xFFFF, 0, 0xFFFF}), c.red | c.blue);
  }
}

TEST(DeviceColorsTest, PaletteAndIndexedScreensGetTheDitherCache) {
  struct Case {
    ScreenFormat format;
    const char* name;
    std::int32_t deviceColours;
  };
  const Case cases[] = {
      {ScreenFormat::Index8, "8", 216},
      {ScreenFormat::Packed4, "4 packed", 16},
      {ScreenFormat::Planar4, "4 planar", 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::LayerSession layer(c.format);
    testing::BitmapPort device(32, 4);
    DeviceColorRecord record;
    device.DescribeDevice(record);
    BuildDeviceColors(device, record);
    EXPECT_FALSE(record.redBits || record.greenBits || record.blueBits);
    ASSERT_TRUE(record.ditherCache && record.deviceColors);
    // The 8-bit screen offers the whole colour cube, 6 x 6 x 6 = 216 colours; the 4-bit screens
    // offer 16.
    EXPECT_EQ(record.deviceColors->ArrayCount(), c.deviceColours);
    EXPECT_EQ(record.ditherCache->ArrayCount(), kDitherCacheSize);
    const auto* cache = static_cast<const std::uint32_t*>(record.ditherCache->ArrayData());
    // Building computes no pattern in advance: every entry still holds the marker.
    EXPECT_EQ(std::count(cache, cache + kDitherCacheSize, kDitherNotComputed), kDitherCacheSize);
    EXPECT_EQ(device.lockCount, 0) << "the device is unlocked again";
  }
}

TEST(DeviceColorsTest, PixelsOfPaletteScreensShowTheColour) {
  {
    // Each screen has its own block, so the first session has ended before the second one starts.
    testing::LayerSession layer(ScreenFormat::Index8);
    testing::BitmapPort device(32, 4);
    DeviceColorRecord record;
    device.DescribeDevice(record);
    BuildDeviceColors(device, record);
    device.colorDevice = &record;
    const auto palette = w16::testing::ReadSystemPalette();
    // A cube colour is shown exactly by its own system entry.
    for (RGBColor colour : {RGBColor{0xFFFF, 0, 0}, RGBColor{0x4000, 0xC000, 0xE000}, RGBColor{0, 0, 0}}) {
      const std::uint32_t word = ColorToPixel(device, colour);
      // Four 8-bit pixels fill the word and all hold the same index: index 5 would give
      // 0x05050505.
      EXPECT_EQ(word, (word & 0xFF) * 0x01010101u);
      // The exact match holds only because the colours chosen lie on cube levels; 0x4000, 0xC000,
      // 0xE000 are levels 4, 2 and 1.
      EXPECT_EQ(palette[word & 0xFF],
                w16::RGB(static_cast<w16::BYTE>(colour.red >> 8), static_cast<w16::BYTE>(colour.green >> 8),
                         static_cast<w16::BYTE>(colour.blue >> 8)));
    }
  }
  {
    testing::LayerSession layer(ScreenFormat::Packed4);
    testing::BitmapPort device(32, 4);
    DeviceColorRecord record;
    device.DescribeDevice(record);
    BuildDeviceColors(device, record);
    device.colorDevice = &record;
    constexpr std::uint32_t kVgaRed = 9, kVgaBlue = 12;
    // Eight 4-bit pixels fill the word, so index 9 gives 0x99999999 and index 12 gives 0xCCCCCCCC.
    EXPECT_EQ(ColorToPixel(device, {0xFFFF, 0, 0}), kVgaRed * 0x11111111u);
    EXPECT_EQ(ColorToIndex(device, {0, 0, 0xFFFF}), kVgaBlue * 0x11111111u);
  }
}

TEST(DeviceColorsTest, RebuildingReplacesTheTables) {
  testing::LayerSession layer(ScreenFormat::Index8);
  testing::BitmapPort device(32, 4);
  DeviceColorRecord record;
  device.DescribeDevice(record);
  BuildDeviceColors(device, record);
  device.colorDevice = &record;
  // Asked for before the refresh, so that the cache has been in use when the count below expects
  // nothing but markers. The same word must come back at the end: a rebuild changes no result.
  const std::uint32_t before = ColorToDitherPattern(device, {0x1234, 0x5678, 0x9ABC});
  RefreshDeviceColors(device, record);
  ASSERT_TRUE(record.ditherCache);
  const auto* cache = static_cast<const std::uint32_t*>(record.ditherCache->ArrayData());
  EXPECT_EQ(std::count(cache, cache + kDitherCacheSize, kDitherNotComputed), kDitherCacheSize);
  EXPECT_EQ(ColorToDitherPattern(device, {0x1234, 0x5678, 0x9ABC}), before);
}

TEST(ProgramPaletteTest, TheCubeTakesTwoHundredEntriesOfThe8BitScreenOnce) {
  w16::testing::SessionOptions options;
  // A plain Session is used because LayerSession would start the drawing layer as well, and this
  // test makes the palette itself.
  options.format = ScreenFormat::Index8;
  w16::testing::Session session(options);
  // 16 of the cube's colours are static colours already.
  EXPECT_EQ(BuildProgramPalette(testing::kProgram), 200);
  EXPECT_EQ(RealizeProgramPalette(w16::HWND{}), 0);
  const auto system = w16::testing::ReadSystemPalette();
  for (int i = 0; i < kCubeSize; ++i) {
    RGBColor c{};
    CubeColor(&c, i);
    const w16::COLORREF rgb = w16::RGB(static_cast<w16::BYTE>(c.red >> 8), static_cast<w16::BYTE>(c.green >> 8),
                                       static_cast<w16::BYTE>(c.blue >> 8));
    ASSERT_NE(std::find(system.begin(), system.end(), rgb), system.end()) << i;
  }
  FreeProgramPalette();
  EXPECT_TRUE(w16::IsNull(ProgramPalette()));
  // With the palette freed there is nothing to realize, and the call reports 0 changed entries.
  EXPECT_EQ(RealizeProgramPalette(w16::HWND{}), 0);
}

}  // namespace
}  // namespace qc
