// The direct rasterizers: flat-coloured polygons filled and framed straight
// into the back buffer's bits, one member per byte-aligned pixel format (8,
// 16, 24 and 32 bits). Each member has the same seven routines; only the two
// polygon fills are entries, chosen through the framework's rasterizer table
// when an offscreen is made current.
//
// Drawing modes (kDrawFrame, kDrawFill of region_drawing.h, and
// kDrawDither): the rest of the word is ignored here.
#pragma once

#include <cstdint>

#include "framework/direct_drawing.h"
#include "framework/dynamic_array.h"
#include "framework/fixed.h"
#include "framework/rgb_color.h"
#include "framework/short_types.h"
#include "render/region.h"

namespace qc {

// 8-bit member only: the fill takes the four-pixel dither instead of the
// nearest palette index.
inline constexpr std::int16_t kDrawDither = 0x10;

// Where a span or a line stands in the bitmap. For 8- and 16-bit pixels the
// address is the aligned 32-bit word that holds the pixel and pixelIndex its
// place in that word; for 24- and 32-bit pixels the pixel's first byte.
struct SpanCursor {
  std::uint8_t* word = nullptr;
  std::uint16_t pixelIndex = 0;
  std::int16_t row = 0;  // after the vertical origin
  std::uint8_t* rowStart = nullptr;
  std::uint16_t rowBytes = 0;
};

// rowParity is the span's y & 1; count at least 1; patterns the even-row and
// odd-row words (one word for 24- and 32-bit pixels).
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

// The member for Bits8, Bits16, Bits24 or Bits32; null for the others.
const DirectRasterizerMember* DirectRasterizers(RasterFormat format);

// Enters the four members in the framework's table.
void RegisterDirectRasterizers();

}  // namespace qc
