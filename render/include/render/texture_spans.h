// Textured spans: the records a textured polygon's filler shares with its span
// routines, the table of span routines chosen once per polygon by the
// texture's options and the destination's pixel format, and the preparation
// of each span. Each routine writes one horizontal run of pixels, fetching
// one 8-bit texel per pixel and translating it through a texel-to-pixel table.
#pragma once

#include <cstdint>

#include "framework/fixed.h"
#include "framework/rgb_color.h"
#include "framework/short_types.h"
#include "render/render_pools.h"

namespace qc {

class Q_Offscreen;
struct ShadingLevel;

// Texel-to-pixel tables of one shade level, each indexed by the texel value
// 0 .. 255.
struct ShadeTableSet {
  // Per format code 0 .. 3, the four cells of a 2 x 2 dither: even row and
  // even column, even row and odd column, odd row and even column, odd row
  // and odd column. One byte per entry.
  const std::uint8_t* packed[4][4] = {};
  const std::uint32_t* planarOdd = nullptr;   // four-plane pixels, odd rows
  const std::uint32_t* planarEven = nullptr;  // four-plane pixels, even rows
  const std::uint32_t* pixel32 = nullptr;
  const std::uint16_t* pixel16 = nullptr;
  const std::uint32_t* pixel24 = nullptr;  // bits 0-7 the first byte
};

// The set that reads one shade level of the texture manager's tables.
ShadeTableSet ShadeTableSetOf(const ShadingLevel& level);

// How a texture is drawn: filled by the callers from the texture's settings.
struct TextureParams {
  std::int16_t transparentZero = 0;  // texel 0 leaves the pixel under it
  std::int16_t textureOption = 0;    // copied along, not read by the mappers
  std::int16_t flipU = 0;            // u becomes (width - 1) - u
  std::int16_t flipV = 0;
  std::int16_t mirrorU = 0;  // repeats with every second copy mirrored
  std::int16_t mirrorV = 0;
  const ShadeTableSet* shadeTables = nullptr;
  Q_Offscreen* image = nullptr;  // 8 bits per texel, bounds from (0, 0)
  ScreenRect imageRect{};
  RGBColor color{};
};

// One span's work; refilled by the filler for every span.
struct SpanContext {
  std::int16_t count = 0;  // pixels to write
  // 16.16 texel coordinates of the first pixel and their steps per pixel;
  // the integer parts pick the texel.
  Fixed u = 0;
  Fixed du = 0;
  Fixed v = 0;
  Fixed dv = 0;
  const void* table = nullptr;     // even columns; the only table above 8 bits
  const void* oddTable = nullptr;  // odd columns (8-bit and packed pixels)
  std::uint8_t* dest = nullptr;       // the first pixel's byte (planes: the row)
  std::uint8_t* planeBase = nullptr;  // planes: the first pixel's byte in plane 0
  std::int16_t uMask = 0;             // width - 1
  std::int16_t width = 0;
  std::int16_t vMask = 0;  // height - 1
  std::int16_t height = 0;
  const std::uint8_t* const* rows = nullptr;  // the texture's row table
  std::int32_t planeStride = 0;
  // Non-zero when the row table's rows lie evenly apart, this many bytes
  // (EvenRowStride): texel (c, r) is then byte r * rowStride + c from row 0,
  // which spares the members a row pointer's load per pixel. 0: through the
  // row table.
  std::int32_t rowStride = 0;
};

// The distance between the texture's `height` rows when every row lies that
// far after the one before and it fits the members' 16-bit lanes; else 0.
std::int32_t EvenRowStride(const std::uint8_t* const* rows, std::int32_t height);

using SpanRoutine = void (*)(const SpanContext& span);

// Format codes of the destination.
inline constexpr std::int16_t kSpanFormat1 = 0;
inline constexpr std::int16_t kSpanFormat2 = 1;
inline constexpr std::int16_t kSpanFormat4 = 2;
inline constexpr std::int16_t kSpanFormat8 = 3;
inline constexpr std::int16_t kSpanFormat16 = 4;
inline constexpr std::int16_t kSpanFormat24 = 5;
inline constexpr std::int16_t kSpanFormat32 = 6;
inline constexpr std::int16_t kSpanFormatPlanar = 7;

// Columns of the table: packed 1, 2 or 4 bits, 8, 16, 24, 32 bits, four
// planes. Rows: 1 x mirrorV + 2 x mirrorU + 4 x transparentZero + 8 when
// both sizes are powers of two.
inline constexpr int kSpanRows = 16;
inline constexpr int kSpanColumns = 6;
inline constexpr int kSpanRowMirrorV = 1;
inline constexpr int kSpanRowMirrorU = 2;
inline constexpr int kSpanRowTransparent = 4;
inline constexpr int kSpanRowPowerOfTwo = 8;
// Constant but for the benchmarks, which put a baseline family in place for
// a while to time frames against it.
extern SpanRoutine SpanRoutineTable[kSpanRows][kSpanColumns];

// Set by the filler of the polygon in progress for the packed and planar
// routines: the format code, and the first pixel's position in its byte.
extern std::int16_t CurrentSpanFormat;
extern std::int16_t SpanStartBit;

// Filled by SetUpTextureMapping for one polygon.
struct TextureMapping {
  const TextureParams* params = nullptr;
  Q_Offscreen* port = nullptr;
  const std::uint8_t* const* rows = nullptr;  // set by the filler
  std::int16_t format = -1;
  std::int16_t column = -1;
  std::int16_t uMax = 0;
  std::int16_t vMax = 0;
  std::int16_t width = 0;
  std::int16_t height = 0;
  const ShadeTableSet* shadeTables = nullptr;
  SpanRoutine spanRoutine = nullptr;  // null: nothing draws this polygon
};

// Fills the mapping for the destination port and flips the n vertex
// coordinates as the params ask. A depth without a format leaves format,
// column and routine unset.
void SetUpTextureMapping(const TextureParams& params, Q_Offscreen& port, PoolPair* coords, std::int32_t n,
                         TextureMapping* mapping);

// Whether textured spans can be written into the port's pixels: its
// format's column of the table has members.
bool TexturedSpansReach(const Q_Offscreen& port);

// The two tables a span takes (the same one twice above 8 bits).
struct SpanTablePair {
  const void* table = nullptr;
  const void* oddTable = nullptr;
};
// The pair for rows of that parity (0 even, 1 odd).
SpanTablePair SpanTablesFor(const TextureMapping& mapping, std::int32_t parity);

// Points the span at pixel x of the row whose first byte is `row`, and sets
// SpanStartBit for the packed and planar formats.
void PrepareSpanDestination(const TextureMapping& mapping, std::uint8_t* row, std::int32_t x, SpanContext* span);

// The sixty-four byte-aligned members, by bits per pixel and the row's
// options: P power-of-two sizes, U mirrored in u, V mirrored in v, T texel 0
// transparent.
#define QC_TEXTURE_SPAN_MEMBERS(X, BITS)                                                            \
  X(BITS, ) X(BITS, V) X(BITS, U) X(BITS, UV) X(BITS, T) X(BITS, VT) X(BITS, UT) X(BITS, UVT) X(BITS, P) \
      X(BITS, PV) X(BITS, PU) X(BITS, PUV) X(BITS, PT) X(BITS, PVT) X(BITS, PUT) X(BITS, PUVT)
#define QC_DECLARE_TEXTURE_SPAN(BITS, OPTIONS) void TextureSpan##BITS##OPTIONS(const SpanContext& span);
QC_TEXTURE_SPAN_MEMBERS(QC_DECLARE_TEXTURE_SPAN, 8)
QC_TEXTURE_SPAN_MEMBERS(QC_DECLARE_TEXTURE_SPAN, 16)
QC_TEXTURE_SPAN_MEMBERS(QC_DECLARE_TEXTURE_SPAN, 24)
QC_TEXTURE_SPAN_MEMBERS(QC_DECLARE_TEXTURE_SPAN, 32)
#undef QC_DECLARE_TEXTURE_SPAN

}  // namespace qc
