// Icon and cursor images made into the host's: window icons and cursors,
// scaled by the integer screen scale.
#pragma once

#include <SDL.h>

#include "user/icon_image.h"

namespace w16::detail {

// An ARGB surface of the image (SDL_FreeSurface it), or null.
SDL_Surface* HostIconSurface(const IconImage& image, int scale);

// A host cursor of the image with its hot spot (SDL_FreeCursor it), or null
// when the host cannot make one.
SDL_Cursor* HostCursor(const IconImage& image, POINT hotSpot, int scale);

}  // namespace w16::detail
