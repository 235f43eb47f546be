// The "Print to File" prompt: the layer's save chooser for the output of a
// "PDF File" job.
#pragma once

#include <optional>
#include <string>

namespace w16::detail {

// The chosen path, or nullopt for Cancel; `proposed` is the full path the
// chooser starts with (its directory and its name).
std::optional<std::string> ChoosePrintToFile(const std::string& proposed);

}  // namespace w16::detail
