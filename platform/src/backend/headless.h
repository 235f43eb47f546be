// The deterministic backend: a fake clock that only tests advance, input from
// a script run one step whenever the program waits with nothing queued, and
// recorded beeps and cursor images.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "backend/backend.h"

namespace w16::detail {

// Thrown when the program waits for input that will never come (the script is
// exhausted) or keeps the queue busy beyond the message budget.
class HeadlessStop : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class HeadlessBackend : public Backend {
 public:
  DWORD Now() override { return now_; }
  void CollectInput() override;
  void WaitForInput(const char* waitingCall) override;
  void SetCursorImage(HCURSOR cursor) override { cursor_ = cursor; }
  void Beep() override { ++beeps_; }
  bool PlaySound(const WaveSound& sound, bool wait) override;
  void StopSound() override { ++stops_; }
  void MessageTaken() override;
  void QueueAsked() override;

  void SetClock(DWORD ms) { now_ = ms; }
  void Advance(DWORD ms) { now_ += ms; }

  // A step runs when the program next waits with nothing queued; an input or
  // clock step (not idleOnly) also while the program is busy.
  void AddStep(std::function<void()> step, bool idleOnly = false) {
    steps_.push_back({std::move(step), idleOnly});
  }
  bool HasSteps() const { return !steps_.empty(); }
  void ClearSteps() { steps_.clear(); }
  // Runs when the script is exhausted; answers false when it had nothing to do.
  void SetIdle(std::function<bool()> idle) { idle_ = std::move(idle); }
  // What happens when nothing is left: by default HeadlessStop with a report.
  void SetExhausted(std::function<void(const char* waitingCall)> handler) { exhausted_ = std::move(handler); }
  void SetMessageBudget(std::uint64_t budget) { budget_ = budget; }
  void SetBusyInterval(std::uint64_t messages) { busyInterval_ = messages; }
  // Runs every time the program asks the queue's status (empty: off).
  void SetQueueAskedHook(std::function<void()> hook) { queueAsked_ = std::move(hook); }

  int Beeps() const { return beeps_; }
  // Sounds are recorded whether a device is there or not.
  struct PlayedSound {
    std::uint32_t digest;
    DWORD time;
    int rate, bits, channels;
    bool waited;
  };
  const std::vector<PlayedSound>& Sounds() const { return sounds_; }
  int SoundStops() const { return stops_; }
  void SetAudioDevice(bool present) { audioDevice_ = present; }
  HCURSOR CursorImage() const { return cursor_; }

 private:
  struct Step {
    std::function<void()> run;
    bool idleOnly;
  };
  void RunFront();

  DWORD now_ = 0;
  std::deque<Step> steps_;
  std::uint64_t busyInterval_ = 100;
  std::uint64_t busySince_ = 0;  // messages since the last step or idle moment
  std::function<bool()> idle_;
  std::function<void(const char*)> exhausted_;
  std::function<void()> queueAsked_;
  std::uint64_t budget_ = 1000000;
  std::uint64_t sinceIdle_ = 0;
  int beeps_ = 0;
  std::vector<PlayedSound> sounds_;
  int stops_ = 0;
  bool audioDevice_ = false;
  HCURSOR cursor_{};
};

// The headless backend in use, or null when another backend is installed.
HeadlessBackend* Headless();

// A text naming the open windows, the queue and the loop depth, for failure
// reports.
std::string DescribeWindowState(const char* waitingCall);

}  // namespace w16::detail
