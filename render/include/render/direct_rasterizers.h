// The direct rasterizers: flat-coloured polygons filled and framed straight
// into the back buffer's bits, one member per pixel format (packed 4-bit,
// four 1-bit planes, 8, 16, 24 and 32 bits). Each member has the same seven
// routines; only the two polygon fills are entries, chosen through the
// framework's rasterizer table when an offscreen is made current.
//
// Drawing modes (kDrawFrame, kDrawFill of region_drawing.h, and
// kDrawDither): the rest of the word is ignored here.
//
// The screen door writes the pixels with x + y even on the byte-aligned
// members and those with x + y odd on the 4-bit ones (their masks keep the
// even pixels of even rows); either way a polygon's spans form a seamless
// checkerboard.
#pragma once

#include <cstdint>

#include "framework/direct_drawing.h"
#include "framework/dynamic_array.h"
#include "framework/fixed.h"
#include "framework/rgb_color.h"
#include "framework/short_types.h"
#include "render/region.h"

namespace qc {

// 8- and 4-bit members only: the fill takes the colour's dither instead of
// the nearest palette index.
inline constexpr std::int16_t kDrawDither = 0x10;

// Where a span or a line stands in the bitmap. For 4-, 8- and 16-bit pixels
// the address is the aligned 32-bit word that holds the pixel (in plane 0 of
// a planar bitmap) and pixelIndex its place in that word; for 24- and 32-bit
// pixels the pixel's first byte.
struct SpanCursor {
  std::uint8_t* word = nullptr;
  std::uint16_t pixelIndex = 0;
  std::int16_t row = 0;  // after the vertical origin
  std::uint8_t* rowStart = nullptr;
  std::uint16_t rowBytes = 0;  // planar: the distance from one plane row to the next
  // 4-bit lines alternate two colours: 0 the first next, 1 the second.
  std::uint8_t colourPhase = 0;
};

// rowParity is the span's y & 1; count 0 writes nothing. patterns: the
// even-row and odd-row words (one word for 24- and 32-bit pixels; planar:
// plane k's words at 2k + parity).
using FillSpanProc = void (*)(SpanCursor cursor, std::int16_t rowParity, std::uint16_t count,
                              const std::uint32_t* patterns);
using DrawClippedLineProc = void (*)(Q_Offscreen& port, ScreenPoint a, ScreenPoint b, const RGBColor* colour);
using DrawRegionLineProc = void (*)(Q_Offscreen& port, ScreenPoint a, ScreenPoint b, const RGBColor* colour,
                                    const Region& region);
using DrawRegionLineBodyProc = void (*)(Q_Offscreen& port, FixedPoint a, FixedPoint b, const RGBColor* colour);

// One member's routines. The polygon fills return 1 when they filled or
// framed, 0 when nothing was asked for, the polygon lies outside the clip
// rectangle or on one row; the Region fill also returns 1 for fewer than 3
// points, an empty Region or a polygon clipped away.
struct DirectRasterizerMember {
  FillSpanProc fillSpanScreenDoor;
  FillSpanProc fillSpanOpaque;
  DrawClippedLineProc drawClippedLine;
  DrawRegionLineProc drawRegionLine;
  DrawRegionLineBodyProc drawRegionLineBody;
  FillPolygonDirectProc fillPolygon;
  FillRegionPolygonDirectProc fillRegionPolygon;
  // The cursor of pixel (x, y) of the current offscreen (origin applied).
  SpanCursor (*cursorAt)(std::int16_t x, std::int16_t y);
};

// The planar member's plane-k word of a 16-bit 4-bit pattern word (four
// pixels, two a byte, the high nibble first): each pixel's bit k lands on
// every fourth bit, so 0x5A5A (5, 10, 5, 10) gives 0xAAAAAAAA in plane 0.
std::uint32_t PlanePattern(std::uint32_t patternWord, int plane);

// The member of a format.
const DirectRasterizerMember* DirectRasterizers(RasterFormat format);

// Enters the six members in the framework's table.
void RegisterDirectRasterizers();

}  // namespace qc
