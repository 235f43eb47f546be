// Fill words from the picks of the 2 x 2 dither for every pixel layout, the
// pick search itself and its cache.
#include <gtest/gtest.h>

#include "framework/color_matching.h"
#include "framework/graphics_port.h"

namespace qc {
namespace {

// A palette device whose colour tables the test writes itself.
struct HandMadeDevice {
  HandMadeDevice(std::initializer_list<DeviceColor> colours) : port(kPortOffscreen, 8) {
    record.ditherCache.reset(new DynamicArray(kDitherCacheSize, sizeof(std::uint32_t), 32));
    auto* cache = static_cast<std::uint32_t*>(record.ditherCache->ArrayData());
    std::fill(cache, cache + kDitherCacheSize, kDitherNotComputed);
    record.deviceColors.reset(new DynamicArray(0, sizeof(DeviceColor), 16));
    for (const DeviceColor& c : colours) EXPECT_GE(record.deviceColors->ArrayAppend(&c), 0);
    port.colorDevice = &record;
  }
  // Makes `colour` dither to these picks, as if computed before.
  void Seed(const RGBColor& colour, std::uint32_t picks) {
    const int cell = (((colour.red >> 8) + 8) >> 4) * 289 + (((colour.green >> 8) + 8) >> 4) * 17 +
                     (((colour.blue >> 8) + 8) >> 4);
    static_cast<std::uint32_t*>(record.ditherCache->ArrayData())[cell] = picks;
  }
  DeviceColorRecord record;
  GraphicsPort port;
};

constexpr RGBColor kSome{0x3000, 0x7000, 0xB000};

TEST(ColorConversionTest, FillWordsLayTheFourPicksOutByDepth) {
  struct Case {
    int depth;
    std::uint32_t picks;
    std::uint32_t index;  // ColorToIndex
    std::uint32_t pixel;  // ColorToPixel
  };
  const Case cases[] = {
      {8, 0x11223344, 0x22113344, 0x11111111},
      // One cell row per half: p2 p1 above, p3 p4 below.
      {4, 0x01020304, 0x21213434, 0x11111111},
      {4, 0xFA0B0C0D, 0xBABACDCD, 0xAAAAAAAA},  // only the low nibbles count
      {2, 0x01020300, 0x9999CCCC, 0x55555555},
      {2, 0x03000102, 0x33336666, 0xFFFFFFFF},
      {1, 0x01000100, 0x5555AAAA, 0x00000000},  // a solid 1-bit fill follows the second pick
      {1, 0x00010001, 0xAAAA5555, 0xFFFFFFFF},
      {16, 0x01020304, 0x01020304, 0x01020304},  // other depths: the picks as they are
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    HandMadeDevice device({});
    device.port.depth = static_cast<std::int16_t>(c.depth);
    device.Seed(kSome, c.picks);
    EXPECT_EQ(ColorToDitherPattern(device.port, kSome), c.picks);
    EXPECT_EQ(ColorToIndex(device.port, kSome), c.index);
    EXPECT_EQ(ColorToPixel(device.port, kSome), c.pixel);
  }
}

TEST(ColorConversionTest, DirectAccessLaysOutForTheBitmapsOwnFormat) {
  HandMadeDevice device({});
  device.port.depth = 8;
  device.port.directDepth = 4;
  device.Seed(kSome, 0x01020304);
  EXPECT_EQ(ColorToIndex(device.port, kSome), 0x21213434u);
}

TEST(ColorConversionTest, PicksCarryTheErrorOfEachToTheNext) {
  // Mid grey between a black (pixel 0) and a white (pixel 1) device colour:
  // the error left by each pick sends the next one to the other colour.
  HandMadeDevice device({{0, 0, 0, 0}, {255, 255, 255, 1}});
  EXPECT_EQ(ColorToDitherPattern(device.port, {0x8000, 0x8000, 0x8000}), 0x01000100u);
  // Ties take the earliest entry.
  HandMadeDevice twins({{255, 0, 0, 7}, {255, 0, 0, 9}});
  EXPECT_EQ(ColorToDitherPattern(twins.port, {0xFFFF, 0, 0}), 0x07070707u);
}

TEST(ColorConversionTest, ColoursOfOneCellShareOneWordComputedOnce) {
  HandMadeDevice device({{0, 0, 0, 0}, {255, 255, 255, 1}});
  const RGBColor a{0x8000, 0x8000, 0x8000};
  const RGBColor b{0x87FF, 0x78FF, 0x7FFF};  // high bytes 135, 120, 127: the same 17-level cell
  const std::uint32_t first = ColorToDitherPattern(device.port, a);
  // Were the second colour searched again it would find only the new entry.
  const DeviceColor other{128, 128, 128, 5};
  EXPECT_EQ(device.record.deviceColors->ArraySetAt(0, &other), 0);
  EXPECT_EQ(device.record.deviceColors->ArraySetAt(1, &other), 0);
  EXPECT_EQ(ColorToDitherPattern(device.port, b), first);
  const auto* cache = static_cast<const std::uint32_t*>(device.record.ditherCache->ArrayData());
  int computed = 0;
  for (int i = 0; i < kDitherCacheSize; ++i) computed += cache[i] != kDitherNotComputed;
  EXPECT_EQ(computed, 1);
  // A colour of the next cell is searched afresh.
  EXPECT_EQ(ColorToDitherPattern(device.port, {0x9000, 0x8000, 0x8000}), 0x05050505u);
}

TEST(ColorConversionTest, WithoutTablesNothingIsMatched) {
  GraphicsPort port(kPortOffscreen, 8);
  EXPECT_EQ(ColorToIndex(port, kSome), 0u);
  EXPECT_EQ(ColorToPixel(port, kSome), 0u);
  DeviceColorRecord empty;
  port.colorDevice = &empty;
  EXPECT_EQ(ColorToDitherPattern(port, kSome), 0u);
}

}  // namespace
}  // namespace qc
