#include "image_file_alert.h"

#include <string>

#include "framework/file.h"
#include "framework/show_alert.h"

namespace qc {

void ShowImageFileAlert(const Stream* stream, const char* format) {
  std::string name;
  if (stream && stream->StreamKind() == kFileStreamKind) name = FileFormatName(static_cast<const File&>(*stream));
  std::string text = format;
  // The name is put in as text, never read as a format.
  if (const std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, name);
  ShowAlert(text.c_str());
}

}  // namespace qc
