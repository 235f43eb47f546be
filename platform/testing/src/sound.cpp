/*
 * Copies the headless backend's record of sounds, stops and beeps out for tests, giving an empty
 * list or 0 when detail::Headless() returns no backend.
 */
#include "w16test/sound.h"

#include "backend/headless.h"

namespace w16::testing {

std::vector<PlayedSound> PlayedSounds() {
  std::vector<PlayedSound> out;
  if (detail::HeadlessBackend* b = detail::Headless()) {
    for (const auto& s : b->Sounds()) out.push_back({s.digest, s.time, s.rate, s.bits, s.channels, s.waited});
  }
  return out;
}

int SoundStops() {
  detail::HeadlessBackend* b = detail::Headless();
  return b ? b->SoundStops() : 0;
}

int Beeps() {
  detail::HeadlessBackend* b = detail::Headless();
  return b ? b->Beeps() : 0;
}

}  // namespace w16::testing
