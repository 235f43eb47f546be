/*
 * Checks the arithmetic that turns a light list, a face colour and a normal into a lit colour, or
 * into a level between 0, the brightest, and the last, the darkest. The table cases build their
 * lists through Fill and compare exact 16-bit values, so a change of rounding by a single count
 * shows. The last test takes the serial number of a ModelRootHolder once round its 16-bit range.
 */
#include "model/shading.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "model/model_root_holder.h"

namespace qc {
namespace {

// A direction of zeros stands for ambient light; gray goes to the three channels alike.
struct LightSpec {
  ShortVector3 direction;
  std::uint16_t gray;
  std::int16_t on;
};

void Fill(LightList& list, std::initializer_list<LightSpec> specs) {
  for (const auto& s : specs) {
    auto light = std::make_unique<Light>();
    light->direction = s.direction;
    SetLightColorGray(*light, s.gray);
    light->on = s.on;
    list.AppendLight(std::move(light));
  }
}

// Directions and normals count 256 as length one, so kUp against kUp lets the full light arrive.
constexpr ShortVector3 kAmbient{0, 0, 0};
constexpr ShortVector3 kUp{0, 0, 256};
constexpr ShortVector3 kDown{0, 0, -256};

TEST(ShadeColor, SumsOfLitChannels) {
  struct Case {
    const char* name;
    std::initializer_list<LightSpec> lights;
    RGBColor color;
    ShortVector3 normal;
    RGBColor lit;
  };
  // Each light's share is truncated before the sum: 0xFFFF x 0x4000 >> 16 = 0x3FFF and 0xFFFF x
  // 0x8000 >> 16 = 0x7FFF make 0xBFFE, where adding the lights first would give 0xBFFF.
  const Case cases[] = {
      {"ambient half light on full channels", {{kAmbient, 0x8000, 1}}, {0xFFFF, 0xFFFF, 0xFFFF}, kUp, {0x7FFF, 0x7FFF, 0x7FFF}},
      {"ambient reaches a face turned away", {{kAmbient, 0x8000, 1}}, {0xFFFF, 0x8000, 0}, kDown, {0x7FFF, 0x4000, 0}},
      {"directional straight on", {{kUp, 0xFFFF, 1}}, {0xFFFF, 0x8000, 0x4000}, kUp, {0xFFFE, 0x7FFF, 0x3FFF}},
      {"directional behind the face", {{kUp, 0xFFFF, 1}}, {0xFFFF, 0xFFFF, 0xFFFF}, kDown, {0, 0, 0}},
      // At 60 degrees (direction . normal = 128 x 256) half the light arrives.
      {"directional at an angle", {{{0, 222, 128}, 0xFFFF, 1}}, {0xFFFF, 0xFFFF, 0xFFFF}, kUp, {0x7FFF, 0x7FFF, 0x7FFF}},
      {"two full ambient lights saturate", {{kAmbient, 0xFFFF, 1}, {kAmbient, 0xFFFF, 1}}, {0xFFFF, 0xFFFF, 0xFFFF}, kUp,
       {0xFFFF, 0xFFFF, 0xFFFF}},
      {"lights add up", {{kAmbient, 0x4000, 1}, {kUp, 0x8000, 1}}, {0xFFFF, 0xFFFF, 0xFFFF}, kUp, {0xBFFE, 0xBFFE, 0xBFFE}},
      {"lights that are off", {{kAmbient, 0xFFFF, 0}, {kUp, 0xFFFF, 0}}, {0xFFFF, 0xFFFF, 0xFFFF}, kUp, {0, 0, 0}},
      {"empty list", {}, {0xFFFF, 0xFFFF, 0xFFFF}, kUp, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LightList list;
    Fill(list, c.lights);
    const RGBColor lit = ShadeColor(&list, c.color, c.normal);
    EXPECT_EQ(lit.red, c.lit.red);
    EXPECT_EQ(lit.green, c.lit.green);
    EXPECT_EQ(lit.blue, c.lit.blue);
  }
  const RGBColor none = ShadeColor(nullptr, {0xFFFF, 0xFFFF, 0xFFFF}, kUp);
  EXPECT_EQ(none.red | none.green | none.blue, 0);
}

TEST(ShadeColor, ChannelsOfColouredLights) {
  LightList list;
  auto light = std::make_unique<Light>();
  ClearLightDirection(*light);
  // Red sits in the low word of the packed value and green in the high word; blue comes
  // separately.
  SetLightColorPacked(*light, 0x8000FFFFu, 0x0000);
  list.AppendLight(std::move(light));
  const RGBColor lit = ShadeColor(&list, {0xFFFF, 0xFFFF, 0xFFFF}, kUp);
  EXPECT_EQ(lit.red, 0xFFFE);
  EXPECT_EQ(lit.green, 0x7FFF);
  EXPECT_EQ(lit.blue, 0);
}

TEST(ShadeIndex, LevelsOfLitWhite) {
  struct Case {
    const char* name;
    std::initializer_list<LightSpec> lights;
    ShortVector3 normal;
    std::int16_t level;
  };
  // Full light takes two lights: one alone lights white to 0xFFFE, 31 x 0xFFFE / 0xFFFF truncates
  // to 30, and the level would be 31 - 30 = 1.
  const Case cases[] = {
      {"full light", {{kAmbient, 0xFFFF, 1}, {kAmbient, 0xFFFF, 1}}, kUp, 0},
      {"no light", {}, kUp, 31},
      {"light behind", {{kUp, 0xFFFF, 1}}, kDown, 31},
      // Half light: 31 x 0x7FFF / 0xFFFF = 15.5 less a hair, truncated to 15.
      {"half light", {{kAmbient, 0x8000, 1}}, kUp, 16},
      {"a quarter", {{kAmbient, 0x4000, 1}}, kUp, 24},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LightList list;
    Fill(list, c.lights);
    EXPECT_EQ(ShadeIndex(&list, 32, c.normal), c.level);
  }
  EXPECT_EQ(ShadeIndex(nullptr, kShadeLevels, kUp), kDarkestShadeLevel);
  LightList full;
  Fill(full, {{kAmbient, 0xFFFF, 1}, {kAmbient, 0xFFFF, 1}});
  EXPECT_EQ(ShadeIndex(&full, 8, kUp), 0);
  EXPECT_EQ(ShadeIndex(nullptr, 8, kUp), 7);
}

TEST(ModelRootHolder, SerialNumberNeverBecomesZero) {
  ModelRootHolder holder(nullptr);
  EXPECT_EQ(holder.SerialNumber(), 1);
  holder.NextSerialNumber();
  EXPECT_EQ(holder.SerialNumber(), 2);
  while (holder.SerialNumber() != 0xFFFF) holder.NextSerialNumber();
  // The step after 0xFFFF passes over 0 and lands on 1.
  holder.NextSerialNumber();
  EXPECT_EQ(holder.SerialNumber(), 1);
}

}  // namespace
}  // namespace qc
