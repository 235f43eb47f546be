// The document's export settings (the "TRNS" preference record): what the
// snapshot, frame-series, export and import option dialogs edit and the
// picture and polygon writers read, with the values a new record gets; and
// the frame sizes of the snapshot size presets.
#pragma once

#include <cstdint>

#include "framework/fixed.h"
#include "framework/short_types.h"
#include "model/records/preference_records.h"

namespace qc {

class Window;
struct ShortSize;

// Snapshot frame-size presets; 0 is the record's custom frame.
inline constexpr std::int16_t kSizeCustom = 0;
inline constexpr std::int16_t kSizeScreen = 4;
inline constexpr std::int16_t kSizeWindow = 5;
inline constexpr std::int16_t kSize320x200 = 6;
inline constexpr std::int16_t kSize640x480 = 7;
inline constexpr std::int16_t kSize800x600 = 8;
inline constexpr std::int16_t kSize1024x768 = 9;

inline constexpr std::int16_t kExportBmp = 10;  // the snapshot format of File > Snapshot > BMP...

// The preference record of kind 8 ("TRNS").
struct ExportSettingsRecord : PreferenceRecord {
  // Import options, view, colour by object, extrusions, surface type, line
  // termination, fill colour, black frame, snapshot format, size preset,
  // custom frame, depth, picture format, colour, smooth path: a chain that
  // stops at the first failure. Then include preview, option word,
  // compression and frame rate, moved without looking, so an older 44-byte
  // chunk reads whole and keeps them. Out-of-range values are mended in
  // both directions.
  [[nodiscard]] std::int16_t Transfer(Stream& stream) override;
  // The values below, then the display's (InitExportSettingsRecord).
  void SetDefaults() override;

  std::int16_t colorByObject = 1;  // 1 object, 0 layer
  std::int16_t useExtrusions = 1;
  std::int16_t dxfSurfaceType = 2;  // 2 POLYLINE, 1 3DFACE
  FixedVector3 viewDirection{0, 0, FixedOne};  // Top
  std::int16_t lineTermination = 2;  // 1 Macintosh, 2 PC, 3 Unix
  ScreenRect customFrame{};  // the frame of size preset 0
  std::int16_t colorDepth = 0;  // bits per pixel
  std::int16_t firstFrame = 0;
  std::int16_t lastFrame = 0;
  std::uint8_t pictFormat = 0;
  std::int16_t smoothPath = 0;
  std::int16_t blackFrame = 1;
  std::int16_t dxfImportFlags = 15;
  std::int16_t sizePreset = kSizeWindow;
  std::int16_t exportFormat = kExportBmp;
  std::int16_t fillColor = 2;  // 1 none, 2 object, 3 white
  std::uint8_t colorFlag = 1;  // 0: greys
  std::int16_t includePreview = 1;
  std::int16_t optionWord = 2;  // 0 to 2; stored, read by no dialog
  std::int16_t compression = 0;  // nonzero: compress
  std::int16_t frameRate = 10;
};

using TransferPreferences = ExportSettingsRecord;

// A new record's values that depend on the display: the screen's rectangle
// at most 640 x 480 as the custom frame, and the display's bits per
// pixel as the depth (0 on a display without colour).
void InitExportSettingsRecord(ExportSettingsRecord& record);

// The frame size of a preset: 1 512 x 342, 2 512 x 384, 3 and 7 640 x 480,
// 4 the largest screen device, 5 the window's client area, 6 320 x 200,
// 8 800 x 600, 9 1024 x 768. Any other preset, and 4 and 5 without a
// window, leave the size as it is.
void FrameSizePreset(std::int16_t preset, ShortSize* size, const Window* window);

}  // namespace qc
