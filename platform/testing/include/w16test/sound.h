// What the program played: sounds (by a digest of their WAVE file) and beeps.
#pragma once

#include <cstdint>
#include <vector>

#include "w16/types.h"

namespace w16::testing {

struct PlayedSound {
  std::uint32_t digest;  // FNV-1a of the whole RIFF file
  DWORD time;            // the fake clock when it started
  int rate, bits, channels;
  bool waited;  // SND_SYNC
};
std::vector<PlayedSound> PlayedSounds();
int SoundStops();  // sndPlaySound(NULL) calls
int Beeps();

}  // namespace w16::testing
