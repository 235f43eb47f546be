#include "app/snapshot_file.h"

#include <cstdio>
#include <string>

#include "app/program_documents.h"
#include "documents/model_document.h"
#include "framework/file.h"
#include "framework/file_dialog.h"
#include "framework/safe_save.h"
#include "framework/show_alert.h"
#include "model/records/preference_set.h"
#include "settings/format_options.h"

namespace qc {

namespace {

constexpr std::int16_t kCancelled = 1;
// The name, "." and letters of the file, and the alert's own words.
constexpr std::size_t kAlertSize = kDocumentTitleSize + 32;

void ShowSaveFailure(const File& file) {
  char text[kAlertSize];
  std::snprintf(text, sizeof text, "Error in saving file \"%s.\"", FileFormatName(file).c_str());
  ShowAlert(text);
}

}  // namespace

std::int16_t SaveSnapshot(ProgramDocument& document, std::int16_t kind, std::int16_t format) {
  ModelDocument* content = document.content;
  if (content == nullptr || content->preferences == nullptr || kind != kSnapshotOfView) return 0;
  ExportSettingsRecord& settings = *content->preferences->snapshot;
  const Window* active = content->RecordedWindow(ActiveView(*content));
  const std::int16_t confirmed = BuildFormatOptionList(new FormatOptionsHost, settings, active, format, kind);
  settings.exportFormat = format;
  if (confirmed == 0) return confirmed;
  File file;
  FileInit(file, kAccessSaveAs, kSnapshotFileType, kSnapshotCreator, kSnapshotFilter, kSnapshotDialogTitle);
  static_cast<void>(WriteSnapshotFile(document, file, format));  // a failure was shown
  return confirmed;
}

std::int16_t WriteSnapshotFile(ProgramDocument& document, File& file, std::int16_t format) {
  ModelDocument* content = document.content;
  if (content == nullptr) return kFileError;
  // The title up to its last ".": HOUSE.CRV proposes HOUSE.BMP.
  if (document.untitled == 0) FileSetBaseName(file, document.title);
  if (RunFileDialog(file) != 0) return kCancelled;
  bool ran = false;
  std::int16_t picture = 0;
  const SafeWriteResult outcome = WriteFileSafely(file, [&](File& temporary) {
    ran = true;
    picture = content->WritePicture(temporary, format);
    return picture;
  });
  if (outcome.replaced && outcome.synced) return 0;
  if (outcome.replaced) {
    ShowReplacedNotSynced(file);
    return kFileReplacedNotSynced;
  }
  // The picture's writer tells of its own failures; a file that could not
  // be made, put on the disk or renamed is told here.
  if (!ran || picture == 0) ShowSaveFailure(file);
  return ran && picture != 0 ? picture : kFileError;
}

}  // namespace qc
