// The export settings' display-dependent values and the snapshot frame
// sizes of the presets.
#include "model/records/export_settings.h"

#include <gtest/gtest.h>

#include "framework/drawing.h"
#include "framework/window.h"
#include "w16test/session.h"

namespace qc {
namespace {

TEST(FrameSizePresetTest, FixedPresetsGiveTheirSizeOthersLeaveIt) {
  struct Case {
    std::int16_t preset;
    ShortSize size;
  };
  const Case cases[] = {{1, {512, 342}}, {2, {512, 384}}, {3, {640, 480}},  {6, {320, 200}}, {7, {640, 480}},
                        {8, {800, 600}}, {9, {1024, 768}}, {0, {11, 22}},    {10, {11, 22}}, {-1, {11, 22}},
                        {kSizeScreen, {11, 22}}, {kSizeWindow, {11, 22}}};  // 4 and 5 need a window
  for (const Case& c : cases) {
    // The size starts at 11 by 22, which no fixed preset gives, so an untouched size can be told
    // from a written one: preset 0 must leave 11 by 22, while preset 1 must turn it into 512 by
    // 342.
    ShortSize size{11, 22};
    FrameSizePreset(c.preset, &size, nullptr);
    EXPECT_EQ(size.width, c.size.width) << c.preset;
    EXPECT_EQ(size.height, c.size.height) << c.preset;
  }
}

TEST(ExportSettingsTest, ANewRecordTakesTheScreenAtMost640By480AndTheDisplayDepth) {
  w16::testing::SessionOptions options;
  // The 800 by 600 screen is larger than 640 by 480 in both directions, so the expected frame
  // shows the cap at work and not the screen's own size.
  options.width = 800;
  options.height = 600;
  w16::testing::Session session(options);
  InitDrawingLayer(w16::HINSTANCE{});
  ExportSettingsRecord record;
  InitExportSettingsRecord(record);
  EXPECT_EQ(record.customFrame, (ScreenRect{0, 0, 640, 480}));
  EXPECT_EQ(record.colorDepth, 32);
  EXPECT_EQ(record.sizePreset, kSizeWindow);
  EXPECT_EQ(record.exportFormat, kExportBmp);
  ShutdownDrawingLayer();
}

}  // namespace
}  // namespace qc
