/*
 * Prepares an image writer, sets its source picture and resolution, and renders a pane into that
 * source. Stream and source are plain pointers that the writer borrows, so both must outlive their
 * use here. The base Transfer and Write do nothing and return 0.
 */
#include "settings/image_writer.h"

#include "framework/pane.h"

namespace qc {

std::int16_t ImageWriter::Transfer(Stream&) { return 0; }
std::int16_t ImageWriter::Write(const ExportSettingsRecord&) { return 0; }

void InitImageWriter(ImageWriter& writer, Stream* output, Q_Offscreen* source) {
  writer.output = output;
  writer.source = source;
  writer.word = 0;
  writer.resolutionX = writer.resolutionY = kWriterResolution;
  writer.factorX = writer.factorY = 1;
}

// Accepts null. Stream and source are only forgotten, not freed; they stay with their owner.
void DestroyImageWriter(ImageWriter* writer) {
  if (!writer) return;
  writer->output = nullptr;
  writer->source = nullptr;
  delete writer;
}

void RenderPaneIntoWriter(ImageWriter& writer, Pane& pane) {
  // A writer without a source skips the drawing silently.
  if (writer.source) PanePrintInto(pane, *writer.source);
}

void SetWriterSource(ImageWriter& writer, Q_Offscreen* source) { writer.source = source; }
Q_Offscreen* GetWriterSource(const ImageWriter& writer) { return writer.source; }

void SetWriterResolutionX(ImageWriter& writer, std::int32_t resolution, std::int32_t factor) {
  writer.resolutionX = resolution;
  writer.factorX = factor;
}

void SetWriterResolutionY(ImageWriter& writer, std::int32_t resolution, std::int32_t factor) {
  writer.resolutionY = resolution;
  writer.factorY = factor;
}

}  // namespace qc
