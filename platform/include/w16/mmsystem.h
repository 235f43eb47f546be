// MMSYSTEM: playing a sound held in memory.
#pragma once

#include "w16/types.h"

namespace w16 {

inline constexpr UINT SND_SYNC = 0x0000;
inline constexpr UINT SND_ASYNC = 0x0001;
inline constexpr UINT SND_NODEFAULT = 0x0002;
inline constexpr UINT SND_MEMORY = 0x0004;

// With SND_MEMORY `sound` is a RIFF WAVE file in memory (PCM, 8 or 16 bits,
// mono or stereo, any rate); it replaces a sound still playing, and with
// SND_ASYNC the call returns at once. Null stops the sound. TRUE when it
// plays; FALSE for data it cannot read, for sound names (the program plays
// only from memory) and when there is no audio device.
BOOL sndPlaySound(const void* sound, UINT flags);

}  // namespace w16
