// The fixed handles of the one instance, module and task of the process.
#pragma once

#include <string>

#include "handle_table.h"
#include "w16/types.h"

namespace w16::detail {

inline constexpr HINSTANCE kProgramInstance{kTaskHandles.first};
inline constexpr HTASK kProgramTask{static_cast<std::uint16_t>(kTaskHandles.first + 2)};

// The harness's stand-ins: a directory in which GetModuleFileName says the
// executable lies (empty: where it really lies), and what TerminateApp runs
// before it ends the process (a handler may throw to end a driven run).
void SetModuleDirectoryOverride(const std::string& directory);
using TerminateHandler = void (*)();
void SetTerminateHandler(TerminateHandler handler);

}  // namespace w16::detail
