// Snapshots: File > Snapshot > BMP... asks for the picture's options and a
// file name, then the model document writes the picture of its walk window
// (or of its active window) into that file.
#pragma once

#include <cstdint>

namespace qc {

class File;
class ProgramDocument;

// The snapshot file's type letters, filter and chooser title.
inline constexpr std::uint32_t kSnapshotFileType = 0x424D5000;  // "BMP"
inline constexpr std::uint32_t kSnapshotCreator = 0x20202020;   // four blanks
inline constexpr const char* kSnapshotFilter = "Bitmap (*.BMP)|*.BMP|";
inline constexpr const char* kSnapshotDialogTitle = "Save BMP As";
// The only snapshot kind a command asks for.
inline constexpr std::int16_t kSnapshotOfView = 1;

// Runs the format's option dialog; the format is stored in the document's
// export settings whether or not the user confirmed. When confirmed, the
// picture is written through WriteSnapshotFile. The dialog's answer
// (non-zero when confirmed), or 0 without a content or for another kind.
std::int16_t SaveSnapshot(ProgramDocument& document, std::int16_t kind, std::int16_t format);
// Proposes the document's title with the snapshot's letters (nothing for an
// untitled document), asks for the name and has the content write its
// picture into a fresh file beside the chosen one, which takes the chosen
// name only when all of it was written and put on the disk; a file that
// cannot be made or replaced is told to the user. 0 written, 1 cancelled,
// else the picture's failure or -1.
std::int16_t WriteSnapshotFile(ProgramDocument& document, File& file, std::int16_t format);

}  // namespace qc
