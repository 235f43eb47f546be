/*
 * Checks how a layer's flags, name and colour go to a stream and come back. The flag conversions
 * are tried alone first; then one record is written, its bytes are compared with a string built by
 * hand, and that same string is read into a second layer. A record that ends too early must fail,
 * and an overlong name must be shortened.
 */
#include "model/records/layer_record.h"

#include <gtest/gtest.h>

#include "framework/stream.h"
#include "../stream_fakes.h"

namespace qc {
namespace {

using test::Bytes;

TEST(LayerFileFlags, EveryLayerFlagWordSurvivesTheFileButTheTraceBit) {
  // The 64 words from 0 to 0x3F cover every combination of the six low bits.
  for (std::uint16_t flags = 0; flags < 0x40; ++flags) {
    SCOPED_TRACE(flags);
    EXPECT_EQ(LayerFlagsFromFile(LayerFileFlags(flags)), flags & ~kLayerTrace);
  }
  const struct {
    std::uint16_t layer;
    std::uint16_t file;
  } cases[] = {
      {kNewLayerFlags, 0x0E},                         // features, render, layer colour
      {kLayerLock | kLayerHide | kLayerRender, 0x01},  // own colours only
      {kLayerLock | kLayerHide | kLayerFeatures, 0x19},
      {0, 0x17},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layer);
    EXPECT_EQ(LayerFileFlags(c.layer), c.file);
  }
}

TEST(StreamLayer, WritesNameColourAndFileFlagsAndReadsThemBack) {
  LayerListItem layer;
  InitLayerRecord(layer, "Walls");
  EXPECT_EQ(layer.flags, kNewLayerFlags);
  layer.color = {0x12FF, 0x5601, 0x9A80};
  Stream out(kStreamWrite);
  ASSERT_EQ(StreamLayer(layer, out), 0);
  // An odd name length needs no pad; the colour keeps its high bytes.
  const std::string expected = Bytes({5}) + "Walls" + Bytes({0, 0x12, 0x56, 0x9A, 0x00, 0x0E});
  EXPECT_EQ(test::StreamBytes(out), expected);

  Stream in(kStreamRead);
  test::LoadStream(in, expected);
  LayerListItem back;
  InitLayerRecord(back, "");
  // The trace bit is set beforehand and must be gone afterwards, so reading replaces the flags and
  // does not merge them.
  back.flags = kLayerTrace;
  ASSERT_EQ(StreamLayer(back, in), 0);
  EXPECT_STREQ(back.name, "Walls");
  // 0x12FF went out as the byte 0x12 and returns as 0x1200.
  EXPECT_EQ(back.color, (RGBColor{0x1200, 0x5600, 0x9A00}));
  EXPECT_EQ(back.flags, kNewLayerFlags);
}

TEST(StreamLayer, ACutRecordAnswersItsFailure) {
  Stream in(kStreamRead);
  test::LoadStream(in, Bytes({5}) + "Walls" + Bytes({0, 0x12}));
  LayerListItem back;
  InitLayerRecord(back, "");
  EXPECT_NE(StreamLayer(back, in), 0);
}

TEST(InitLayerRecord, CutsALongNameTo255Characters) {
  const std::string name(300, 'n');
  LayerListItem layer;
  InitLayerRecord(layer, name.c_str());
  EXPECT_EQ(std::string(layer.name).size(), 255u);
}

}  // namespace
}  // namespace qc
