// sndPlaySound: a RIFF WAVE file in memory, read here and handed to the
// backend's audio (recorded by the headless backend).
#include <cstring>

#include "backend/backend.h"
#include "w16/mmsystem.h"

namespace w16 {

namespace detail {

namespace {

DWORD Le32(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24); }
WORD Le16(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }

// FNV-1a over the file: how the harness tells sounds apart.
std::uint32_t Digest(const BYTE* data, DWORD size) {
  std::uint32_t h = 2166136261u;
  for (DWORD i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
  return h;
}

// The PCM format and samples of a RIFF WAVE file; false for anything else.
// Every length is checked against the file's own RIFF length, so a damaged
// file reads nothing outside itself.
bool ReadWave(const BYTE* file, WaveSound* out) {
  if (std::memcmp(file, "RIFF", 4) != 0 || std::memcmp(file + 8, "WAVE", 4) != 0) return false;
  DWORD total = Le32(file + 4) + 8;
  bool haveFormat = false;
  for (DWORD at = 12; at + 8 <= total;) {
    const BYTE* chunk = file + at;
    DWORD size = Le32(chunk + 4);
    if (size > total - at - 8) return false;
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
      if (Le16(chunk + 8) != 1) return false;  // PCM only
      out->channels = Le16(chunk + 10);
      out->rate = static_cast<int>(Le32(chunk + 12));
      out->bits = Le16(chunk + 22);
      haveFormat = (out->channels == 1 || out->channels == 2) && (out->bits == 8 || out->bits == 16) && out->rate > 0;
      if (!haveFormat) return false;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) return false;
      out->samples = chunk + 8;
      out->bytes = size;
      out->digest = Digest(file, total);
      return true;
    }
    at += 8 + size + (size & 1);  // chunks are padded to even sizes
  }
  return false;
}

}  // namespace

}  // namespace detail

BOOL sndPlaySound(const void* sound, UINT flags) {
  detail::Backend& backend = detail::CurrentBackend();
  if (!sound) {
    backend.StopSound();
    return TRUE;
  }
  if (!(flags & SND_MEMORY)) return FALSE;
  detail::WaveSound wave;
  if (!detail::ReadWave(static_cast<const BYTE*>(sound), &wave)) return FALSE;
  return backend.PlaySound(wave, !(flags & SND_ASYNC)) ? TRUE : FALSE;
}

}  // namespace w16
