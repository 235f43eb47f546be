// The alert sound, played from the program's "snd" resources (kind 0 the
// sound 128, kind 2 the sound 129) or, for other kinds, the system beep; and
// the error alert that shows a bare result code.
#pragma once

#include <cstdint>

#include "w16/types.h"

namespace qc {

inline constexpr std::int16_t kAlertProgram = 0;
inline constexpr std::int16_t kAlertBeep = 1;
inline constexpr std::int16_t kAlertSecond = 2;

// Finds, loads and locks both sounds; a missing one stays silent. 0.
std::int16_t LoadAlertSounds(w16::HINSTANCE instance);
void PlayAlertSound(std::int16_t kind);
void FreeAlertSounds();
// The alert "Error #<code>"; the alert's answer.
std::int16_t ErrorAlert(std::int16_t code);

}  // namespace qc
