// The one interface between the core and the host: the clock, waiting for
// input, presenting the screen, the cursor image and the beep. Input itself
// enters through detail::DeliverInput (user_state.h).
#pragma once

#include <memory>

#include "w16/types.h"

namespace w16::detail {

class Backend {
 public:
  virtual ~Backend() = default;
  // Milliseconds since the layer started (wraps at 32 bits).
  virtual DWORD Now() = 0;
  // Hands over host input that arrived since the last call, without blocking.
  virtual void CollectInput() {}
  // Called when the program waits for a message and nothing is queued; returns
  // when input may have arrived. `waitingCall` names the waiting call for
  // failure reports.
  virtual void WaitForInput(const char* waitingCall) = 0;
  // Shows the changed part of the virtual screen.
  virtual void Present() {}
  virtual void SetCursorImage(HCURSOR) {}
  virtual void Beep() {}
  // Called for every message taken out of the queue (the harness's budget of
  // messages without an idle moment).
  virtual void MessageTaken() {}
};

// The backend in use (the headless one until another is installed).
Backend& CurrentBackend();
void InstallBackend(std::unique_ptr<Backend> backend);

}  // namespace w16::detail
