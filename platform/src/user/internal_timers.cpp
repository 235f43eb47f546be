/*
 * Keeps repeating timers in the shared user state: starting one appends an entry, and a run first
 * collects the due ids, then reschedules and calls each timer still present.
 */
#include "user/internal_timers.h"

#include <algorithm>
#include <cstdint>

#include "user/user_state.h"

namespace w16::detail {

namespace {
// The signed difference survives a wrap of the clock: now 5 and due 0xFFFFFFFB give 10, so the
// time has passed.
bool Passed(DWORD now, DWORD due) { return static_cast<std::int32_t>(now - due) >= 0; }
}  // namespace

InternalTimerId StartInternalTimer(DWORD interval, std::function<void()> callback) {
  UserState& s = User();
  InternalTimerId id = ++s.lastTimerId;
  // The counter can wrap to 0, which is not a valid id.
  if (id == 0) id = ++s.lastTimerId;
  s.timers.push_back({id, interval, CurrentBackend().Now() + interval, std::move(callback)});
  return id;
}

void StopInternalTimer(InternalTimerId id) {
  auto& timers = User().timers;
  timers.erase(std::remove_if(timers.begin(), timers.end(), [id](const InternalTimer& t) { return t.id == id; }),
               timers.end());
}

void RunDueTimers() {
  std::vector<InternalTimerId> due;
  DWORD now = CurrentBackend().Now();
  for (const InternalTimer& t : User().timers) {
    if (Passed(now, t.due)) due.push_back(t.id);
  }
  // Callbacks may start and stop timers: look each one up again.
  for (InternalTimerId id : due) {
    auto& timers = User().timers;
    auto it = std::find_if(timers.begin(), timers.end(), [id](const InternalTimer& t) { return t.id == id; });
    if (it == timers.end()) continue;
    // Set before the call, since the callback may change the list and invalidate `it`.
    it->due = now + it->interval;
    // Copied so that a callback stopping its own timer does not destroy the function being run.
    std::function<void()> callback = it->callback;
    callback();
  }
}

std::optional<DWORD> NextTimerDue() {
  std::optional<DWORD> next;
  DWORD now = CurrentBackend().Now();
  for (const InternalTimer& t : User().timers) {
    // Measured from now, an overdue timer is negative and comes first.
    if (!next || static_cast<std::int32_t>(t.due - now) < static_cast<std::int32_t>(*next - now)) next = t.due;
  }
  return next;
}

}  // namespace w16::detail
