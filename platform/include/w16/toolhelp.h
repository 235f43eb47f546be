// TOOLHELP: the notification hook (never called here) and TerminateApp.
#pragma once

#include "w16/types.h"

namespace w16 {

inline constexpr WORD NF_NORMAL = 0;
inline constexpr WORD NFY_LOGERROR = 12;
inline constexpr WORD NFY_LOGPARAMERROR = 13;
inline constexpr WORD NO_UAE_BOX = 1;

using LPFNNOTIFYCALLBACK = BOOL (*)(WORD id, DWORD data);

BOOL NotifyRegister(HTASK task, LPFNNOTIFYCALLBACK proc, WORD flags);
BOOL NotifyUnRegister(HTASK task);
// Shuts the backend down (host window, audio) and ends the process at once
// with status 1.
[[noreturn]] void TerminateApp(HTASK task, WORD flags);

}  // namespace w16
