/*
 * Sets up an export record from the screen and turns frame size presets into pixel dimensions.
 * Fixed presets come from a table, while the screen and window presets are measured at the time of
 * the call. A preset that can't be resolved leaves the caller's size as it was.
 */
#include "model/export_settings.h"

#include <algorithm>

#include "framework/drawing.h"
#include "framework/offscreen.h"
#include "framework/screen_devices.h"
#include "framework/screen_services.h"
#include "framework/window.h"

namespace qc {
namespace {

constexpr std::int16_t kWidestCustomFrame = 640;

struct PresetSize {
  std::int16_t preset;
  ShortSize size;
};
constexpr PresetSize kFixedSizes[] = {{1, {512, 342}}, {2, {512, 384}},  {3, {640, 480}}, {kSize320x200, {320, 200}},
                                      {kSize640x480, {640, 480}}, {kSize800x600, {800, 600}},
                                      {kSize1024x768, {1024, 768}}};

}  // namespace

void InitExportSettingsRecord(ExportSettingsRecord& record) {
  ScreenRect screen{};
  GetScreenRect(&screen);
  record.customFrame = screen;
  // On a screen from 0 to 1024 the right edge becomes 640; one only 512 wide keeps 512.
  record.customFrame.right = std::min<std::int16_t>(screen.right, static_cast<std::int16_t>(screen.left + kWidestCustomFrame));
  record.colorDepth = static_cast<std::int16_t>(ColorDisplayDepth());
}

void FrameSizePreset(std::int16_t preset, ShortSize* size, const Window* window) {
  for (const PresetSize& p : kFixedSizes) {
    if (p.preset == preset) {
      *size = p.size;
      return;
    }
  }
  // The test stands after the table, so fixed presets resolve without a window, while the measured
  // ones need one.
  if (!window) return;
  if (preset == kSizeScreen) {
    if (const Q_Offscreen* device = FindLargestDevice()) {
      *size = {static_cast<std::int16_t>(device->bounds.right - device->bounds.left),
               static_cast<std::int16_t>(device->bounds.bottom - device->bounds.top)};
    }
  } else if (preset == kSizeWindow) {
    w16::RECT client{};
    w16::GetClientRect(window->handle, &client);
    *size = {static_cast<std::int16_t>(client.right - client.left), static_cast<std::int16_t>(client.bottom - client.top)};
  }
}

}  // namespace qc
