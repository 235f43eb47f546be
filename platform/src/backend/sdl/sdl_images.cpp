#include "backend/sdl/sdl_images.h"

#include <cstdint>
#include <vector>

namespace w16::detail {

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000;

// The ARGB of one pixel. An AND bit of 1 over a non-zero XOR colour would
// invert the screen, which a colour image on the host cannot do: such pixels
// show black, as SDL's monochrome cursors do where the host cannot invert.
std::uint32_t Argb(const IconImage& image, int x, int y) {
  std::size_t at = static_cast<std::size_t>(y) * kIconSize + x;
  COLORREF c = image.colour[at];
  if (image.transparent[at]) return c == 0 ? 0 : kOpaque;
  return kOpaque | (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (static_cast<std::uint32_t>(GetGValue(c)) << 8) |
         GetBValue(c);
}

// A monochrome image as SDL's cursor bits, one bit a pixel, rows of
// size / 8 bytes: Win16's AND 0 takes the XOR colour (black or white), AND 1
// leaves the screen (XOR black) or inverts it (XOR white); SDL's mask 1 is
// opaque, its data 1 black or, without mask, inverted.
SDL_Cursor* MonochromeCursor(const IconImage& image, POINT hotSpot, int scale) {
  int size = kIconSize * scale, rowBytes = size / 8;
  std::vector<Uint8> data(static_cast<std::size_t>(rowBytes) * size), mask(data.size());
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      std::size_t at = static_cast<std::size_t>(y / scale) * kIconSize + x / scale;
      bool white = image.colour[at] != 0;
      bool opaque = !image.transparent[at];
      bool dataBit = opaque ? !white : white;
      Uint8 bit = static_cast<Uint8>(0x80 >> (x % 8));
      std::size_t byte = static_cast<std::size_t>(y) * rowBytes + x / 8;
      if (dataBit) data[byte] |= bit;
      if (opaque) mask[byte] |= bit;
    }
  }
  return SDL_CreateCursor(data.data(), mask.data(), size, size, hotSpot.x * scale, hotSpot.y * scale);
}

}  // namespace

SDL_Surface* HostIconSurface(const IconImage& image, int scale) {
  int size = kIconSize * scale;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  for (int y = 0; y < size; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(surface->pixels) +
                                                 static_cast<std::size_t>(y) * surface->pitch);
    for (int x = 0; x < size; ++x) row[x] = Argb(image, x / scale, y / scale);
  }
  return surface;
}

SDL_Cursor* HostCursor(const IconImage& image, POINT hotSpot, int scale) {
  if (image.monochrome) return MonochromeCursor(image, hotSpot, scale);
  SDL_Surface* surface = HostIconSurface(image, scale);
  if (!surface) return nullptr;
  SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hotSpot.x * scale, hotSpot.y * scale);
  SDL_FreeSurface(surface);
  return cursor;
}

}  // namespace w16::detail
