// Host keys as Win16 virtual keys, and host text in the program's code page.
#pragma once

#include <string>

#include <SDL.h>

#include "w16/types.h"

namespace w16::detail {

// The virtual key of a host key (0 for keys the program has no code for).
// Letters and digits map by symbol; the OEM punctuation by symbol when it is
// one of ;=,-./`[\]' and by position otherwise.
WORD VirtualKey(const SDL_Keysym& key);
// UTF-8 text as the program's code page; characters it lacks are dropped.
std::string ToCodePage(const char* utf8);

}  // namespace w16::detail
