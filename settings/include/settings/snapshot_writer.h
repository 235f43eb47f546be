// The BMP writer of the walk view's snapshots: the pane draws itself into
// the source offscreen, which is written as a BMP file with the snapshot
// settings.
#pragma once

#include <cstdint>

#include "framework/offscreen.h"
#include "framework/stream.h"
#include "model/records/export_settings.h"

namespace qc {

class Pane;

// 0, or -1 after the writer's alert.
std::int16_t WriteBmpSnapshot(Pane& pane, Q_Offscreen& source, Stream& target, const ExportSettingsRecord& settings);

}  // namespace qc
