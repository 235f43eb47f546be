// The layer's own timers (caret blink, scroll-bar repeat): they post no
// message; their callbacks run from the queue calls once the clock has
// passed their time, so in the harness they fire only as the fake clock moves.
#pragma once

#include <functional>
#include <optional>

#include "w16/types.h"

namespace w16::detail {

using InternalTimerId = unsigned;

// Repeats every `interval` ms until stopped; never 0.
InternalTimerId StartInternalTimer(DWORD interval, std::function<void()> callback);
void StopInternalTimer(InternalTimerId id);
// Runs the callbacks whose time has come; a timer that fell behind fires once
// and then keeps its interval from now.
void RunDueTimers();
// When the next timer is due (for backends that wait with a timeout).
std::optional<DWORD> NextTimerDue();

}  // namespace w16::detail
