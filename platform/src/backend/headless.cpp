#include "backend/headless.h"

#include <string>

#include "user/user_state.h"

namespace w16::detail {

void HeadlessBackend::RunFront() {
  Step step = std::move(steps_.front());
  steps_.pop_front();
  busySince_ = 0;
  step.run();
}

void HeadlessBackend::CollectInput() {
  // The program is busy: host input keeps coming, one event at a time.
  if (steps_.empty() || steps_.front().idleOnly || busySince_ < busyInterval_ || !User().input.empty()) return;
  RunFront();
}

void HeadlessBackend::WaitForInput(const char* waitingCall) {
  sinceIdle_ = 0;
  busySince_ = 0;
  if (!steps_.empty()) {
    RunFront();
    return;
  }
  if (idle_ && idle_()) return;
  if (exhausted_) {
    exhausted_(waitingCall);
    return;
  }
  throw HeadlessStop("the input script is exhausted while the program waits\n" + DescribeWindowState(waitingCall));
}

bool HeadlessBackend::PlaySound(const WaveSound& sound, bool wait) {
  sounds_.push_back({sound.digest, now_, sound.rate, sound.bits, sound.channels, wait});
  return audioDevice_;
}

void HeadlessBackend::MessageTaken() {
  ++busySince_;
  if (++sinceIdle_ > budget_) {
    sinceIdle_ = 0;
    throw HeadlessStop("more than " + std::to_string(budget_) +
                       " messages without an idle moment (an endless loop?)\n" +
                       DescribeWindowState("the message loop"));
  }
}

void HeadlessBackend::QueueAsked() {
  if (queueAsked_) queueAsked_();
  // A loop that only polls is as busy as one that takes messages: scripted
  // input keeps reaching it, and one that polls forever is reported.
  MessageTaken();
}

namespace {
std::unique_ptr<Backend>& Installed() {
  static std::unique_ptr<Backend> backend = std::make_unique<HeadlessBackend>();
  return backend;
}
}  // namespace

Backend& CurrentBackend() { return *Installed(); }
void InstallBackend(std::unique_ptr<Backend> backend) { Installed() = std::move(backend); }
void ShutDownBackend() { Installed() = std::make_unique<HeadlessBackend>(); }
HeadlessBackend* Headless() { return dynamic_cast<HeadlessBackend*>(Installed().get()); }

}  // namespace w16::detail
