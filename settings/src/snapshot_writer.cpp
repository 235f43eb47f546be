/*
 * Points a BMP writer at the target stream and the source offscreen, renders the pane into it,
 * then returns the write's result.
 */
#include "settings/snapshot_writer.h"

#include "settings/bmp_writer.h"

namespace qc {

std::int16_t WriteBmpSnapshot(Pane& pane, Q_Offscreen& source, Stream& target, const ExportSettingsRecord& settings) {
  BmpWriter writer;
  InitImageWriter(writer, &target, &source);
  RenderPaneIntoWriter(writer, pane);
  return BmpWriterWrite(writer, settings);
}

}  // namespace qc
