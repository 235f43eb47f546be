/*
 * Checks how lights become colours and shade levels, first by direct calls and then on the faces
 * of a box in a room. ShadeColor adds up what each lit light gives a coloured face, while
 * ShadeIndex takes no colour and turns the light falling on white into a level, 0 being the
 * brightest. The face test builds a small model and reads both results from its render data. The
 * last test covers the model's serial number, which wraps around without passing through zero.
 */
#include "model/lights/shading.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>

#include "../model_builders.h"
#include "model/objects/model_root_holder.h"
#include "model/objects/object_rebuild.h"
#include "model/render_data/object_render_data.h"

namespace qc {
namespace {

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

// Makes a colour comparable as a whole, so a failing check can show the three channels together.
std::array<std::uint16_t, 3> Channels(const RGBColor& c) { return {c.red, c.green, c.blue}; }

// A zero direction makes a light ambient: it reaches a face whichever way the normal points. In
// the other vectors 256 stands for a length of one.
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
  // A channel is light times colour divided by 0x10000, rounded down, so full light on a full
  // channel gives 0xFFFE and not 0xFFFF. Each light is rounded before the sum: 0x4000 and 0x8000
  // on full white give 0x3FFF + 0x7FFF = 0xBFFE. The sum is held at 0xFFFF instead of wrapping.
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
  // Red is 0xFFFF, green 0x8000 and blue 0, so a mix-up of channels would change the result.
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
  // The level is 31 less the truncated share of light. Level 0 is tested with two full lights
  // because one alone gives 0xFFFE, and 31 x 0xFFFE / 0xFFFF falls just short of 31. A quarter
  // gives 7.75, cut to 7, hence 24.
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
  // With eight levels the range is 0 to 7; the count passed in sets the darkest level.
  EXPECT_EQ(ShadeIndex(&full, 8, kUp), 0);
  EXPECT_EQ(ShadeIndex(nullptr, 8, kUp), 7);
}

// The channels weigh differently in a shade level: full red, green or blue
// light of the same strength gives three different levels.
TEST(ShadeIndex, ColouredLightsWeighTheirChannels) {
  struct Case {
    RGBColor light;
    std::int16_t level;
  };
  // Subtracted from 31, the levels show the steps of light: 9 for red, 18 for green and 3 for
  // blue. Green counts most and blue least. Red and green together give 27 steps, so level 4.
  const Case cases[] = {{{0xFFFF, 0, 0}, 22}, {{0, 0xFFFF, 0}, 13}, {{0, 0, 0xFFFF}, 28}, {{0xFFFF, 0xFFFF, 0}, 4}};
  for (const Case& c : cases) {
    LightList list;
    auto light = std::make_unique<Light>();
    ClearLightDirection(*light);
    light->color = c.light;
    list.AppendLight(std::move(light));
    EXPECT_EQ(ShadeIndex(&list, 32, kUp), c.level) << c.light.red << " " << c.light.green << " " << c.light.blue;
  }
}

// A box in a room, each with a coloured directional light of its own: every
// face's outside takes the room's light along its normal, its inside the
// box's light along the reversed normal.
TEST(FaceLighting, ColouredLightsOnEitherSide) {
  test::ObjectPtr root(test::NewRoot());
  ModelObject* room = test::NewBox(0, 0, 0, 40, 40, 20);
  EXPECT_EQ(InsertIntoContainer(*root, *room), 0);
  auto roomLight = std::make_unique<Light>();
  SetLightDirection(*roomLight, 0, 0, 256);
  roomLight->color = {0x2000, 0x8000, 0xFFFF};
  ObjectLightsForEdit(*room)->AppendLight(std::move(roomLight));
  ModelObject* box = test::NewBox(10, 10, 0, 20, 20, 10);
  auto* boxLights = new LightList();
  auto boxLight = std::make_unique<Light>();
  // 60 degrees off straight down, leaning toward +y.
  SetLightDirection(*boxLight, 0, 222, -128);
  boxLight->color = {0xFFFF, 0x4000, 0};
  boxLights->AppendLight(std::move(boxLight));
  SetObjectLights(*box, boxLights);
  EXPECT_EQ(InsertIntoContainer(*room, *box), 0);
  SetObjectColor(*box, {0xFFFF, 0x8000, 0x4000}, 0xFFFF, kObjectBothSides);

  struct Case {
    const char* face;
    ShortVector3 normal;
    RGBColor litOutside, litInside;
    std::int16_t outsideLevel, insideLevel;
  };
  // For the top's inside the reversed normal points down, and 128 x 256 is half of 256 x 256, so
  // red halves to 0x7FFF. For the front's inside the factor is 222 / 256, which gives 0xDDFE. The
  // back faces away from the box's light on its inside, and the room's light only grazes both
  // upright faces. The levels follow the light alone, not the box's colour.
  const Case cases[] = {
      {"top", {0, 0, 256}, {0x1FFF, 0x4000, 0x3FFF}, {0x7FFF, 0x1000, 0}, 18, 25},
      {"front", {0, -256, 0}, {0, 0, 0}, {0xDDFE, 0x1BC0, 0}, 31, 20},
      {"back", {0, 256, 0}, {0, 0, 0}, {0, 0, 0}, 31, 31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    // Faces are found by their normal, so the test does not depend on the order of the render
    // items.
    const RenderItem* item = nullptr;
    for (std::int32_t i = 0; i < RenderItemCount(*box->renderData); ++i)
      if (RenderItemAt(*box->renderData, i)->worldNormal == c.normal) item = RenderItemAt(*box->renderData, i);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(Channels(item->litOutsideColor), Channels(c.litOutside));
    EXPECT_EQ(Channels(item->litInsideColor), Channels(c.litInside));
    EXPECT_EQ(item->outsideShadeLevel, c.outsideLevel);
    EXPECT_EQ(item->insideShadeLevel, c.insideLevel);
  }
}

TEST(ModelRootHolder, SerialNumberNeverBecomesZero) {
  ModelRootHolder holder(nullptr);
  EXPECT_EQ(holder.SerialNumber(), 1);
  holder.NextSerialNumber();
  EXPECT_EQ(holder.SerialNumber(), 2);
  while (holder.SerialNumber() != 0xFFFF) holder.NextSerialNumber();
  holder.NextSerialNumber();
  EXPECT_EQ(holder.SerialNumber(), 1);
}

}  // namespace
}  // namespace qc
