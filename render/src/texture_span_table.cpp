// The span table, the choice of a polygon's span routine and the per-span
// preparation shared by the textured fillers.
#include <cstdint>
#include <limits>

#include "framework/offscreen.h"
#include "model/textures/texture_manager.h"
#include "render/texture_spans.h"
#include "render/texture_spans_4bit.h"

namespace qc {

std::int16_t CurrentSpanFormat = 0;
std::int16_t SpanStartBit = 0;

namespace {

constexpr int kCellsPerParity = 2;  // even and odd column of one row parity
constexpr int kPlanarPlanes = 4;

constexpr Fixed WholeFixed(std::int32_t v) { return static_cast<Fixed>(static_cast<std::uint32_t>(v) << 16); }

constexpr bool PowerOfTwo(std::int32_t size) { return (size & (size - 1)) == 0; }

// The byte offset of pixel x in its row, and the pixel's place in its byte.
struct Placement {
  std::int32_t offset;
  std::int16_t startBit;
};
Placement PlacementOf(std::int16_t format, std::int32_t x) {
  switch (format) {
    case kSpanFormat1: return {x >> 3, static_cast<std::int16_t>(x & 7)};
    case kSpanFormat2: return {x >> 2, static_cast<std::int16_t>(x & 3)};
    case kSpanFormat4: return {x >> 1, static_cast<std::int16_t>(x & 1)};
    case kSpanFormat16: return {2 * x, 0};
    case kSpanFormat24: return {3 * x, 0};
    case kSpanFormat32: return {4 * x, 0};
    case kSpanFormatPlanar: return {x >> 3, static_cast<std::int16_t>(x & 7)};
    default: return {x, 0};
  }
}

// The format code and table column of the port's pixels; -1 for a depth
// without them.
struct FormatColumn {
  std::int16_t format = -1;
  std::int16_t column = -1;
};
FormatColumn FormatOf(const Q_Offscreen& port) {
  // The depth counts every plane: a four-plane bitmap has 1 bit a pixel in
  // each of its 4 planes.
  switch ((port.planes > 1 ? port.planes : 1) * port.bitsPerPixel) {
    case 16: return {kSpanFormat16, 2};
    case 24: return {kSpanFormat24, 3};
    case 32: return {kSpanFormat32, 4};
    case 0:
    case 8: return {kSpanFormat8, 1};
    case 4: return port.planes == kPlanarPlanes ? FormatColumn{kSpanFormatPlanar, 5} : FormatColumn{kSpanFormat4, 0};
    default: return {};
  }
}

}  // namespace

// Row r holds member r of each column's family.
#define QC_TABLE_ROW(UNUSED, OPTIONS)                                                                  \
  {&PackedTextureSpan##OPTIONS, &TextureSpan8##OPTIONS,  &TextureSpan16##OPTIONS,                     \
   &TextureSpan24##OPTIONS,     &TextureSpan32##OPTIONS, &PlanarTextureSpan##OPTIONS},
SpanRoutine SpanRoutineTable[kSpanRows][kSpanColumns] = {QC_TEXTURE_SPAN_MEMBERS(QC_TABLE_ROW, 0)};
#undef QC_TABLE_ROW

ShadeTableSet ShadeTableSetOf(const ShadingLevel& level) {
  ShadeTableSet set;
  for (int format = 0; format < 4; ++format)
    for (int cell = 0; cell < 4; ++cell) set.packed[format][cell] = level.patterns[4 * format + cell].data();
  set.planarOdd = level.planeRow1.data();
  set.planarEven = level.planeRow0.data();
  set.pixel32 = level.pixel32.data();
  set.pixel16 = level.pixel16.data();
  set.pixel24 = level.pixel24.data();
  return set;
}

bool TexturedSpansReach(const Q_Offscreen& port) {
  const FormatColumn fc = FormatOf(port);
  return fc.column >= 0 && SpanRoutineTable[0][fc.column] != nullptr;
}

void SetUpTextureMapping(const TextureParams& params, Q_Offscreen& port, PoolPair* coords, std::int32_t n,
                         TextureMapping* mapping) {
  mapping->params = &params;
  mapping->port = &port;
  ScreenRect bounds{};
  if (params.image != nullptr) params.image->GetBounds(&bounds);
  mapping->width = bounds.right;
  mapping->height = bounds.bottom;
  mapping->uMax = static_cast<std::int16_t>(mapping->width - 1);
  mapping->vMax = static_cast<std::int16_t>(mapping->height - 1);
  if (params.flipU != 0)
    for (std::int32_t i = 0; i < n; ++i) coords[i].a = FixedSub(WholeFixed(mapping->uMax), coords[i].a);
  if (params.flipV != 0)
    for (std::int32_t i = 0; i < n; ++i) coords[i].b = FixedSub(WholeFixed(mapping->vMax), coords[i].b);
  mapping->shadeTables = params.shadeTables;

  const FormatColumn fc = FormatOf(port);
  mapping->format = fc.format;
  mapping->column = fc.column;
  const int row = (params.mirrorV != 0 ? kSpanRowMirrorV : 0) | (params.mirrorU != 0 ? kSpanRowMirrorU : 0) |
                  (params.transparentZero != 0 ? kSpanRowTransparent : 0) |
                  (PowerOfTwo(mapping->width) && PowerOfTwo(mapping->height) ? kSpanRowPowerOfTwo : 0);
  // An empty texture, a missing table set or an unknown depth has nothing
  // to draw with.
  const bool drawable = mapping->column >= 0 && mapping->width > 0 && mapping->height > 0 &&
                        mapping->shadeTables != nullptr;
  mapping->spanRoutine = drawable ? SpanRoutineTable[row][mapping->column] : nullptr;
}

std::int32_t EvenRowStride(const std::uint8_t* const* rows, std::int32_t height) {
  if (rows == nullptr || height < 2) return 0;
  // Compared as addresses, which is defined whatever the rows point into.
  const auto at = [rows](std::int32_t r) { return static_cast<std::intptr_t>(reinterpret_cast<std::uintptr_t>(rows[r])); };
  const std::intptr_t stride = at(1) - at(0);
  // The members multiply a 16-bit row by a 16-bit stride.
  if (stride == 0 || stride > std::numeric_limits<std::int16_t>::max() ||
      stride < -std::numeric_limits<std::int16_t>::max())
    return 0;
  for (std::int32_t r = 2; r < height; ++r)
    if (at(r) - at(r - 1) != stride) return 0;
  return static_cast<std::int32_t>(stride);
}

SpanTablePair SpanTablesFor(const TextureMapping& mapping, std::int32_t parity) {
  const ShadeTableSet& set = *mapping.shadeTables;
  switch (mapping.format) {
    case kSpanFormat16: return {set.pixel16, set.pixel16};
    case kSpanFormat24: return {set.pixel24, set.pixel24};
    case kSpanFormat32: return {set.pixel32, set.pixel32};
    case kSpanFormatPlanar: {
      const void* planar = (parity & 1) != 0 ? set.planarOdd : set.planarEven;
      return {planar, planar};
    }
    default: {
      const int first = (parity & 1) * kCellsPerParity;
      return {set.packed[mapping.format][first], set.packed[mapping.format][first + 1]};
    }
  }
}

void PrepareSpanDestination(const TextureMapping& mapping, std::uint8_t* row, std::int32_t x, SpanContext* span) {
  const Placement at = PlacementOf(mapping.format, x);
  if (mapping.format == kSpanFormatPlanar) {
    span->planeBase = row + at.offset;
    span->planeStride = mapping.port->planeStride;
    span->dest = row;
  } else {
    span->dest = row + at.offset;
  }
  SpanStartBit = at.startBit;
}

}  // namespace qc
