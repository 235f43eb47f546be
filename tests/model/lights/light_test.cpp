/*
 * Checks single lights, lists of lights and the plain pointer list, mostly by comparing exact
 * bytes. A light's Transfer both writes and reads, depending on the stream, and the list's
 * Transfer puts a count word before the lights and runs theirs in turn. The on flag is absent from
 * that payload and travels separately through StreamLightOnFlags. Several tests cut a payload
 * short, because a light reports a missing kind but accepts the loss of what follows it.
 */
#include "model/lights/light.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "../../framework/stream_bytes.h"
#include "framework/stream.h"
#include "model/lights/light_list.h"
#include "model/lights/pointer_list.h"
#include "w16/mempool.h"

namespace qc {
namespace {

using testing::Bytes;
using testing::ReaderOf;
using testing::StreamBytes;

// 22 bytes: a kind word, three direction longs, a zero byte with one byte each for red, green and
// blue, and the parameter as a long. A word gains eight fraction bits when stored, so 256 becomes
// 0x00010000.
const Bytes kDefaultLightPayload = {0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                    0x00, 0x01, 0x00, 0x00, 0x00, 0x80, 0x80, 0x80, 0x00, 0x01, 0x00, 0x00};

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(Light, DefaultsAndCopy) {
  Light light;
  EXPECT_EQ(light.direction, (ShortVector3{0, 0, 256}));
  EXPECT_EQ(light.color.red, 0x8000);
  EXPECT_EQ(light.color.green, 0x8000);
  EXPECT_EQ(light.color.blue, 0x8000);
  EXPECT_EQ(light.parameter, 256);
  EXPECT_EQ(light.on, 1);
  EXPECT_FALSE(IsAmbientLight(light));

  SetLightDirection(light, -3, 4, 5);
  // The low half of the packed value is red and the high half green; blue comes as a word of its
  // own.
  SetLightColorPacked(light, 0x22221111u, 0x3333);
  SetLightParameter(light, -7);
  SetLightOn(light, 0);
  // Each field now differs from its default, so one that the copy missed would show up.
  const auto copy = CopyLight(light);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->direction, (ShortVector3{-3, 4, 5}));
  EXPECT_EQ(copy->color.red, 0x1111);
  EXPECT_EQ(copy->color.green, 0x2222);
  EXPECT_EQ(copy->color.blue, 0x3333);
  EXPECT_EQ(copy->parameter, -7);
  EXPECT_EQ(copy->on, 0);

  ClearLightDirection(light);
  EXPECT_TRUE(IsAmbientLight(light));
  SetLightColorGray(light, 0x4400);
  EXPECT_EQ(light.color.green, 0x4400);
}

TEST(Light, PayloadOfTheDefaultLight) {
  Light light;
  Stream stream(kStreamWrite);
  EXPECT_EQ(light.Transfer(stream), 0);
  EXPECT_EQ(StreamBytes(stream), kDefaultLightPayload);
}

TEST(Light, PayloadKindsAndNegativeWords) {
  Light light;
  ClearLightDirection(light);
  SetLightParameter(light, -256);
  Stream stream(kStreamWrite);
  EXPECT_EQ(light.Transfer(stream), 0);
  // Without a direction the kind is 1 instead of 2. The parameter keeps its sign as it widens:
  // -256 times 256 is -0x10000, stored as FF FF 00 00.
  const Bytes expected = {0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x80, 0x80, 0x80, 0xFF, 0xFF, 0x00, 0x00};
  EXPECT_EQ(StreamBytes(stream), expected);
}

TEST(Light, WritingAnswersAPayloadCutShort) {
  // The kind fills the stream's first block; the direction needs a second,
  // which the pool refuses.
  Stream stream(kStreamWrite);
  Bytes filler(4094, 0);
  ASSERT_EQ(stream.StreamTransferBytes(filler.data(), 4094), 0);
  // Makes the next allocation fail. The ASSERT comes before this because it leaves the test on
  // failure and would skip the reset, and the result is held in a local so that the reset also
  // comes before the check.
  w16::HeapFailNthAllocation(1);
  Light light;
  const std::int16_t result = light.Transfer(stream);
  w16::HeapResetFailureInjection();
  EXPECT_EQ(result, kStreamOutOfMemory);
}

TEST(Light, ReadingRoundsStoredValuesToWords) {
  struct Case {
    std::uint32_t stored;
    std::int16_t word;
  };
  // Reading adds half a unit and drops the low eight bits, so exact halves go up: 0x80 gives 1,
  // and 0xFFFFFF80, which is minus a half, gives 0. One less, 0xFFFFFF7F, gives -1.
  const Case cases[] = {
      {0x00010000, 256},  {0x00000080, 1},  {0x0000007F, 0},   {0x00000100, 1},
      {0xFFFF0000, -256}, {0xFFFFFF80, 0},  {0xFFFFFF7F, -1},  {0x007FFF00, 32767},
  };
  for (const auto& c : cases) {
    const auto be = [](std::uint32_t v) {
      return Bytes{static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                   static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
    };
    // The kind word says ambient, but only the direction decides.
    const Bytes payload = Concat({{0x00, 0x01}, be(c.stored), be(0), be(0), {0x00, 0x12, 0x34, 0x56}, be(c.stored)});
    auto reader = ReaderOf(payload);
    Light light;
    EXPECT_EQ(light.Transfer(*reader), 0);
    EXPECT_EQ(light.direction, (ShortVector3{c.word, 0, 0})) << std::hex << c.stored;
    EXPECT_EQ(light.parameter, c.word) << std::hex << c.stored;
    // A stored colour byte becomes the high byte of its channel and the low byte is zero, so
    // writing and reading a colour keeps only its upper eight bits.
    EXPECT_EQ(light.color.red, 0x1200);
    EXPECT_EQ(light.color.green, 0x3400);
    EXPECT_EQ(light.color.blue, 0x5600);
    EXPECT_EQ(light.on, 1);
  }
}

TEST(Light, ShortPayloadsAnswerOnlyTheKind) {
  // Nothing at all: the kind fails and is answered; the light is untouched.
  {
    auto reader = ReaderOf({});
    Light light;
    SetLightParameter(light, 99);
    EXPECT_NE(light.Transfer(*reader), 0);
    EXPECT_EQ(light.parameter, 99);
  }
  // The kind and part of the direction: success, and what did not arrive
  // keeps the light's own values.
  {
    // The four bytes after the kind are the x long, 0x00000200, which reads as 2. Nothing is left
    // for y and z, so they stay at the default 0 and 256.
    auto reader = ReaderOf({0x00, 0x02, 0x00, 0x00, 0x02, 0x00});
    Light light;
    EXPECT_EQ(light.Transfer(*reader), 0);
    EXPECT_EQ(light.direction, (ShortVector3{2, 0, 256}));
    EXPECT_EQ(light.parameter, 256);
    EXPECT_EQ(light.color.red, 0x8000);
  }
}

TEST(LightList, LghtPayloadRoundTrip) {
  LightList lights;
  auto first = std::make_unique<Light>();
  auto second = std::make_unique<Light>();
  SetLightDirection(*second, 181, -181, 0);
  // The low byte is zero, so this gray survives the eight-bit stored form unchanged.
  SetLightColorGray(*second, 0xFF00);
  SetLightOn(*second, 0);
  ASSERT_EQ(lights.AppendLight(std::move(first)), 0);
  ASSERT_EQ(lights.AppendLight(std::move(second)), 1);

  Stream stream(kStreamWrite);
  EXPECT_EQ(lights.Transfer(stream), 0);
  const Bytes bytes = StreamBytes(stream);
  ASSERT_EQ(bytes.size(), 2u + 2 * 22);
  EXPECT_EQ((Bytes{bytes[0], bytes[1]}), (Bytes{0x00, 0x02}));
  EXPECT_EQ(Bytes(bytes.begin() + 2, bytes.begin() + 24), kDefaultLightPayload);

  auto reader = ReaderOf(bytes);
  LightList back;
  EXPECT_EQ(back.Transfer(*reader), 0);
  ASSERT_EQ(back.ArrayCount(), 2);
  EXPECT_EQ(back.LightAt(1)->direction, (ShortVector3{181, -181, 0}));
  EXPECT_EQ(back.LightAt(1)->color.blue, 0xFF00);
  // The on word is not in the payload: a read light is on.
  EXPECT_EQ(back.LightAt(1)->on, 1);
}

TEST(LightList, ReadingStopsAtTheFirstFailingLight) {
  // Three announced, one and a bit present: the cut second light still counts
  // (only its kind is checked); the third's missing kind is answered.
  auto reader = ReaderOf(Concat({{0x00, 0x03}, kDefaultLightPayload, {0x00, 0x02, 0x00, 0x00}}));
  LightList lights;
  EXPECT_NE(lights.Transfer(*reader), 0);
  EXPECT_EQ(lights.ArrayCount(), 2);

  auto empty = ReaderOf({0x00, 0x00});
  LightList none;
  EXPECT_EQ(none.Transfer(*empty), 0);
  EXPECT_EQ(none.ArrayCount(), 0);
}

TEST(LightList, CopyAppendsIndependentLights) {
  LightList source;
  source.AppendLight(std::make_unique<Light>());
  auto dim = std::make_unique<Light>();
  SetLightColorGray(*dim, 0x1000);
  source.AppendLight(std::move(dim));
  LightList destination;
  destination.AppendLight(std::make_unique<Light>());
  EXPECT_EQ(CopyLightList(source, destination), 0);
  // The copies go after the light already there, so source light 1 ends up at index 2.
  ASSERT_EQ(destination.ArrayCount(), 3);
  EXPECT_EQ(destination.LightAt(2)->color.red, 0x1000);
  EXPECT_NE(destination.LightAt(2), source.LightAt(1));
  destination.LightAt(2)->color.red = 0x2000;
  EXPECT_EQ(source.LightAt(1)->color.red, 0x1000);
}

TEST(LightList, OnFlagsPayload) {
  LightList lights;
  for (int i = 0; i < 3; ++i) lights.AppendLight(std::make_unique<Light>());
  SetLightOn(*lights.LightAt(1), 0);
  Stream stream(kStreamWrite);
  EXPECT_EQ(StreamLightOnFlags(lights, stream), 0);
  EXPECT_EQ(StreamBytes(stream), (Bytes{0x00, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01}));

  // Five words for three lights: bit 0 of the first three, the rest unread.
  auto reader = ReaderOf({0x00, 0x05, 0x00, 0x00, 0x00, 0x03, 0x00, 0x02, 0x00, 0x01, 0x00, 0x01});
  // Only bit 0 counts, so the words 0, 3 and 2 give off, on and off. Reading ends at byte 8, after
  // the count and three words.
  EXPECT_EQ(StreamLightOnFlags(lights, *reader), 0);
  EXPECT_EQ(lights.LightAt(0)->on, 0);
  EXPECT_EQ(lights.LightAt(1)->on, 1);
  EXPECT_EQ(lights.LightAt(2)->on, 0);
  EXPECT_EQ(reader->StreamPosition(), 8);

  // Fewer words than lights: the others keep their flag; a missing word fails.
  auto shortReader = ReaderOf({0x00, 0x02, 0x00, 0x01});
  // The flags left by the previous read are the starting point. Light 0 goes from off to on before
  // the second word is found missing, so a failed read can leave the list partly changed; lights 1
  // and 2 keep what they had.
  EXPECT_NE(StreamLightOnFlags(lights, *shortReader), 0);
  EXPECT_EQ(lights.LightAt(0)->on, 1);
  EXPECT_EQ(lights.LightAt(1)->on, 1);
  EXPECT_EQ(lights.LightAt(2)->on, 0);
}

TEST(PointerList, AppendRemoveAndElementAt) {
  DynamicArray list(0, sizeof(void*), 4);
  int a = 0, b = 0, c = 0;
  EXPECT_EQ(AppendToList(list, &a), 0);
  EXPECT_EQ(AppendToList(list, &b), 1);
  // The same pointer may be in the list twice; appending answers the new index and does not look
  // for duplicates.
  EXPECT_EQ(AppendToList(list, &a), 2);
  RemoveFromList(list, &a);  // the first of the two
  ASSERT_EQ(list.ArrayCount(), 2);
  EXPECT_EQ(ListElementAt(list, 0), &b);
  EXPECT_EQ(ListElementAt(list, 1), &a);
  RemoveFromList(list, &c);  // absent: nothing
  EXPECT_EQ(list.ArrayCount(), 2);
  // The index one past the end and a negative one both answer null, so a caller can probe without
  // checking the count.
  EXPECT_EQ(ListElementAt(list, 2), nullptr);
  EXPECT_EQ(ListElementAt(list, -1), nullptr);
}

}  // namespace
}  // namespace qc
