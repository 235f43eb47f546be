// The fixed handles of the one instance, module and task of the process.
#pragma once

#include "handle_table.h"
#include "w16/types.h"

namespace w16::detail {

inline constexpr HINSTANCE kProgramInstance{kTaskHandles.first};
inline constexpr HTASK kProgramTask{static_cast<std::uint16_t>(kTaskHandles.first + 2)};

}  // namespace w16::detail
