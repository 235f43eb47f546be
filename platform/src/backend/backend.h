// The one interface between the core and the host: the clock, waiting for
// input, presenting the screen, the cursor image and the beep. Input itself
// enters through detail::DeliverInput (user_state.h).
#pragma once

#include <cstdint>
#include <memory>

#include "w16/types.h"

namespace w16::detail {

// A sound to play: PCM samples of a RIFF WAVE file, little-endian.
struct WaveSound {
  int channels = 1;
  int rate = 11025;
  int bits = 8;
  const BYTE* samples = nullptr;
  DWORD bytes = 0;
  std::uint32_t digest = 0;  // of the whole file, for the harness's record
};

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
  // Plays a sound in place of the one playing (with `wait`, until it ends);
  // false when there is no audio device.
  virtual bool PlaySound(const WaveSound&, bool /*wait*/) { return false; }
  virtual void StopSound() {}
  // Called for every message taken out of the queue (the harness's budget of
  // messages without an idle moment).
  virtual void MessageTaken() {}
  // Called when the program asks whether input has arrived without taking a
  // message (GetQueueStatus), as a loop that works until a key does.
  virtual void QueueAsked() {}
  // True once the host's display is gone: the program has ended its session
  // and exits with a failure status.
  virtual bool DisplayLost() const { return false; }
};

// The backend in use (the headless one until another is installed).
Backend& CurrentBackend();
void InstallBackend(std::unique_ptr<Backend> backend);
// Closes the backend in use (the host window, audio and SDL) and leaves a
// fresh headless one, before the process ends.
void ShutDownBackend();

}  // namespace w16::detail
