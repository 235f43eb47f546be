// What an import of a 3D DXF file reports, and the lookup of the viewer
// program "Quarle Halcyne". No command reaches either yet: the program has
// no DXF reader, and nothing starts the viewer.
#pragma once

#include <cstdint>
#include <string>

#include "framework/dialog.h"
#include "framework/file.h"

namespace qc {

struct DxfImportCounts {
  std::int16_t valid = 0;  // 1 when the counts are filled in
  std::int16_t createdObjects = 0;
  std::int16_t usedSurfaces = 0;
  std::int16_t discardedSurfaces = 0;
};

inline constexpr const char* kDxfResultsHeading = "3D DXF Import Results";
inline constexpr int kDxfResultLines = 3;

// The three lines, such as "1 Object Created", "5 Surfaces Used" and
// "0 Surfaces Discarded"; counts not valid show 0.
void DxfResultLines(const DxfImportCounts& counts, std::string (&lines)[kDxfResultLines]);
// The dialog's width for the widest of its texts: that plus 36, but 216
// when that is below 180.
std::int16_t DxfResultsWidth(int widestText);

// The modal report; returns when OK is pressed. The caller makes the pane;
// the dialog's close frees it.
void ShowDxfImportResults(DialogPane* dialog, const DxfImportCounts& counts);

// The viewer program's file: read mode, extension "exe", the program's
// creator code, titled "Quarle Halcyne".
void InitViewerFile(File& file);
// 0 when one of the viewer's names is a file beside this program (then
// the file names it), -1 when none is.
std::int16_t LocateViewer(File& file);

}  // namespace qc
