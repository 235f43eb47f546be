/*
 * Fills, streams and mends the export settings and turns a size preset into pixels. SetDefaults
 * combines the type's own initial values with the frame and colour depth of the present screen.
 * Transfer moves the fields in one fixed order, which is the stored format, and then pulls four of
 * them back into range. FrameSizePreset works apart from the record, from a table, the largest
 * screen device or a window's client area.
 */
#include "model/records/export_settings.h"

#include <algorithm>

#include "framework/drawing.h"
#include "framework/offscreen.h"
#include "framework/screen_devices.h"
#include "framework/screen_services.h"
#include "framework/stream.h"
#include "framework/typed_values.h"
#include "framework/window.h"

namespace qc {
namespace {

constexpr std::int16_t kByteType = 1;
constexpr std::int16_t kTypedRect = 103;

// The first values no writer makes, mended to these.
constexpr std::int16_t kFormatCount = 15;
constexpr std::int16_t kPresetCount = 10;
constexpr std::int16_t kOptionWordCount = 3, kDefaultOptionWord = 2;
constexpr std::int16_t kCompressionCount = 3, kDefaultCompression = 1;

// Accepts 0 up to limit - 1: with a limit of 15, 14 stays while 15 and -1 become the replacement.
void Mend(std::int16_t& value, std::int16_t limit, std::int16_t replacement) {
  if (value < 0 || value >= limit) value = replacement;
}

struct PresetSize {
  std::int16_t preset;
  ShortSize size;
};
constexpr PresetSize kFixedSizes[] = {{1, {512, 342}}, {2, {512, 384}},  {3, {640, 480}}, {kSize320x200, {320, 200}},
                                      {kSize640x480, {640, 480}}, {kSize800x600, {800, 600}},
                                      {kSize1024x768, {1024, 768}}};

}  // namespace

void InitExportSettingsRecord(ExportSettingsRecord& record) {
  ScreenRectLimited(&record.customFrame);
  record.colorDepth = static_cast<std::int16_t>(ColorDisplayDepth());
}

void ExportSettingsRecord::SetDefaults() {
  // The assignment replaces every field, so the base call and the screen values must follow it or
  // they would be lost.
  static_cast<ExportSettingsRecord&>(*this) = ExportSettingsRecord();
  PreferenceRecord::SetDefaults();
  InitExportSettingsRecord(*this);
}

std::int16_t ExportSettingsRecord::Transfer(Stream& stream) {
  std::int16_t result = stream.StreamTransferValue(&dxfImportFlags, kWordType);
  if (result == kStreamOk) result = TransferTypedField(stream, &viewDirection, kTypedPosition);
  for (std::int16_t* word : {&colorByObject, &useExtrusions, &dxfSurfaceType, &lineTermination, &fillColor,
                             &blackFrame, &exportFormat, &sizePreset}) {
    if (result == kStreamOk) result = stream.StreamTransferValue(word, kWordType);
  }
  if (result == kStreamOk) result = TransferTypedField(stream, &customFrame, kTypedRect);
  if (result == kStreamOk) result = stream.StreamTransferValue(&colorDepth, kWordType);
  if (result == kStreamOk) result = stream.StreamTransferValue(&pictFormat, kByteType);
  if (result == kStreamOk) result = stream.StreamTransferValue(&colorFlag, kByteType);
  if (result == kStreamOk) result = stream.StreamTransferValue(&smoothPath, kWordType);
  // A failure in these four does not reach the result, so a record that ends after smoothPath
  // still answers success.
  if (result == kStreamOk) {
    for (std::int16_t* word : {&includePreview, &optionWord, &compression, &frameRate}) {
      (void)stream.StreamTransferValue(word, kWordType);
    }
  }
  // Mending runs even after a failed transfer, so a caller that ignores the result still holds
  // these four in range.
  Mend(exportFormat, kFormatCount, kExportBmp);
  Mend(sizePreset, kPresetCount, kSizeCustom);
  Mend(optionWord, kOptionWordCount, kDefaultOptionWord);
  Mend(compression, kCompressionCount, kDefaultCompression);
  return result;
}

// Fixed sizes need no window. Without one, or with a preset that matches no branch, *size keeps
// what the caller put there.
void FrameSizePreset(std::int16_t preset, ShortSize* size, const Window* window) {
  for (const PresetSize& p : kFixedSizes) {
    if (p.preset == preset) {
      *size = p.size;
      return;
    }
  }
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
