// The raster operations: binary mixes (ROP2) of a pen or brush with the
// destination and ternary operations (ROP3) of pattern, source and
// destination, bitwise on pixel values, and span filling through a clip.
#pragma once

#include <cstdint>
#include <vector>

#include "gdi/dc_internal.h"
#include "gdi/surface.h"

namespace w16::detail {

// rop2 is R2_BLACK..R2_WHITE; its code minus 1 is the truth table over
// (pen bit << 1 | destination bit).
constexpr std::uint32_t Rop2(int rop2, std::uint32_t p, std::uint32_t d) {
  switch (rop2) {
    case R2_COPYPEN: return p;
    case R2_XORPEN: return p ^ d;
    case R2_NOTXORPEN: return ~(p ^ d);
    case R2_NOP: return d;
    default: break;
  }
  unsigned table = static_cast<unsigned>(rop2 - 1) & 15u;
  std::uint32_t r = 0;
  if (table & 1u) r |= ~p & ~d;
  if (table & 2u) r |= ~p & d;
  if (table & 4u) r |= p & ~d;
  if (table & 8u) r |= p & d;
  return r;
}

// code is bits 16..23 of a raster operation: the truth table over
// (pattern << 2 | source << 1 | destination).
constexpr std::uint32_t Rop3(unsigned code, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
  std::uint32_t r = 0;
  for (unsigned i = 0; i < 8; ++i) {
    if (!(code & (1u << i))) continue;
    r |= ((i & 4u) ? p : ~p) & ((i & 2u) ? s : ~s) & ((i & 1u) ? d : ~d);
  }
  return r;
}

constexpr unsigned Rop3Code(DWORD rop) { return (rop >> 16) & 0xFFu; }
// Whether the operation reads the pattern, the source, the destination.
constexpr bool UsesPattern(unsigned code) { return ((code >> 4) & 0x0Fu) != (code & 0x0Fu); }
constexpr bool UsesSource(unsigned code) { return ((code >> 2) & 0x33u) != (code & 0x33u); }

// Fills [x0, x1) of row y (surface coordinates) with the brush through the
// mix, within the clip.
void FillSpan(Surface& s, const std::vector<RECT>& clip, int y, int x0, int x1, const RealizedBrush& brush,
              int rop2);
// One pixel through the mix, when it lies in the clip.
void PlotPixel(Surface& s, const std::vector<RECT>& clip, int x, int y, std::uint32_t value, int rop2);
bool InClip(const std::vector<RECT>& clip, int x, int y);

}  // namespace w16::detail
