// The alert of a picture file's reader or writer: the message with "%s"
// replaced by the file's name.ext when the stream is a file (else nothing).
#pragma once

#include "framework/stream.h"

namespace qc {

void ShowImageFileAlert(const Stream* stream, const char* format);

}  // namespace qc
