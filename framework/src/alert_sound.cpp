/*
 * Keeps two sound resources locked in memory from start-up to shutdown, so that an alert plays
 * without loading anything first. Loading, playing and freeing share one static table, and a slot
 * without data plays nothing.
 */
#include "framework/alert_sound.h"

#include <cstdio>

#include "framework/show_alert.h"
#include "w16/kernel.h"
#include "w16/mmsystem.h"
#include "w16/user.h"

namespace qc {
namespace {

constexpr const char* kSoundType = "snd";
constexpr int kFirstSoundId = 128;
constexpr int kSoundCount = 2;
constexpr w16::UINT kStandardBeep = static_cast<w16::UINT>(-1);
constexpr int kErrorTextSize = 32;

struct LoadedSound {
  w16::HGLOBAL handle{};
  const void* data = nullptr;
};

LoadedSound* Sounds() {
  static LoadedSound sounds[kSoundCount];
  return sounds;
}

}  // namespace

// A resource that cannot be found, loaded or locked leaves its slot's data null, and the answer is
// still 0, so a missing sound does not stop start-up.
std::int16_t LoadAlertSounds(w16::HINSTANCE instance) {
  for (int i = 0; i < kSoundCount; ++i) {
    LoadedSound& sound = Sounds()[i];
    sound = {};
    const w16::HRSRC found = w16::FindResource(instance, w16::MAKEINTRESOURCE(kFirstSoundId + i), kSoundType);
    if (!w16::IsNull(found)) sound.handle = w16::LoadResource(instance, found);
    if (!w16::IsNull(sound.handle)) sound.data = w16::LockResource(sound.handle);
  }
  return 0;
}

void PlayAlertSound(std::int16_t kind) {
  if (kind != kAlertProgram && kind != kAlertSecond) {
    w16::MessageBeep(kStandardBeep);
    return;
  }
  const LoadedSound& sound = Sounds()[kind == kAlertProgram ? 0 : 1];
  // SND_ASYNC returns while the sound is still being read from this memory, so the resource has to
  // stay locked after the call.
  if (sound.data) w16::sndPlaySound(sound.data, w16::SND_ASYNC | w16::SND_MEMORY);
}

void FreeAlertSounds() {
  for (int i = 0; i < kSoundCount; ++i) {
    LoadedSound& sound = Sounds()[i];
    if (!w16::IsNull(sound.handle)) {
      w16::GlobalUnlock(sound.handle);
      w16::FreeResource(sound.handle);
    }
    sound = {};
  }
}

std::int16_t ErrorAlert(std::int16_t code) {
  char text[kErrorTextSize];
  std::snprintf(text, sizeof text, "Error #%d", code);
  return ShowAlert(text);
}

}  // namespace qc
