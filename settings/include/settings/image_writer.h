// ImageWriter: the base of the picture-file writers. A writer writes the
// picture of its source offscreen to a Stream; the pane to be saved first
// draws itself into that offscreen.
#pragma once

#include <cstdint>

#include "framework/offscreen.h"
#include "framework/stream.h"
#include "framework/streamable.h"
#include "model/records/export_settings.h"

namespace qc {

class Pane;

inline constexpr std::int32_t kWriterResolution = 72;  // dots per inch

class ImageWriter : public Streamable {
 public:
  std::int16_t Transfer(Stream& stream) override;
  // Writes the whole picture from the stream's position; the base writes
  // nothing. 0, or -1 once the failure has been shown.
  virtual std::int16_t Write(const ExportSettingsRecord& settings);

  Stream* output = nullptr;      // not owned
  Q_Offscreen* source = nullptr;  // not owned
  std::int16_t word = 0;
  std::int32_t resolutionX = kWriterResolution;
  std::int32_t resolutionY = kWriterResolution;
  std::int32_t factorX = 1;
  std::int32_t factorY = 1;
};

void InitImageWriter(ImageWriter& writer, Stream* output, Q_Offscreen* source);
// Frees the writer; the stream and the source stay.
void DestroyImageWriter(ImageWriter* writer);
// The pane draws itself into the source offscreen.
void RenderPaneIntoWriter(ImageWriter& writer, Pane& pane);
void SetWriterSource(ImageWriter& writer, Q_Offscreen* source);
Q_Offscreen* GetWriterSource(const ImageWriter& writer);
void SetWriterResolutionX(ImageWriter& writer, std::int32_t resolution, std::int32_t factor);
void SetWriterResolutionY(ImageWriter& writer, std::int32_t resolution, std::int32_t factor);

}  // namespace qc
