// What the renderer's direct rasterizers draw into: the pixel geometry of the
// current offscreen, published when an offscreen is made current, and the
// pair of polygon fills for its pixel format. The rasterizers belong to the
// renderer, which registers one member per pixel format; the framework only
// chooses among them (it links without the renderer).
#pragma once

#include <cstdint>

#include "framework/rgb_color.h"
#include "framework/short_types.h"

namespace qc {

class DynamicArray;
class Q_Offscreen;
class Region;

// The current offscreen's geometry as the rasterizers read it.
struct DirectDrawingTarget {
  Q_Offscreen* port = nullptr;
  std::int16_t width = 0;  // the bitmap's, in pixels
  std::int16_t height = 0;
  std::int16_t widthBytes = 0;   // one row of one plane
  std::int16_t planeStride = 0;  // from one plane of a row to the next
  std::uint8_t* bitsStart = nullptr;
  std::int16_t planes = 0;
  std::int16_t bitsPerPixel = 0;
  std::int16_t directAccess = 0;
  const DynamicArray* rowArray = nullptr;
  std::uint8_t* const* rowTable = nullptr;  // row 0 at the top
  std::int16_t originX = 0;
  std::int16_t originY = 0;
  ScreenRect clip{};  // right and bottom exclusive, inside the bitmap
};
const DirectDrawingTarget& CurrentDirectTarget();
void PublishDirectTarget(const DirectDrawingTarget& target);

// The pixel formats that have a rasterizer member, by planes x bits per pixel.
enum class RasterFormat : std::uint8_t { Planar4, Packed4, Bits8, Bits16, Bits24, Bits32 };
inline constexpr int kRasterFormatCount = 6;
// The format of a bitmap, or false when no member draws it.
bool RasterFormatOf(std::int16_t planes, std::int16_t bitsPerPixel, RasterFormat* format);

// A member's two polygon entries: the plain fill clipped to the port's clip
// rectangle, and the fill clipped to a region.
using FillPolygonDirectProc = std::int16_t (*)(Q_Offscreen& port, DynamicArray& points, const RGBColor* fill,
                                               const RGBColor* frame, std::int16_t drawMode,
                                               std::int16_t screenDoor);
using FillRegionPolygonDirectProc = std::int16_t (*)(Q_Offscreen& port, DynamicArray& points,
                                                     const RGBColor* fill, const RGBColor* frame,
                                                     const Region& region, std::int16_t drawMode,
                                                     std::int16_t screenDoor);
struct RasterizerPair {
  FillPolygonDirectProc fillPolygon = nullptr;
  FillRegionPolygonDirectProc fillRegionPolygon = nullptr;
};
// The member for a format; a pair of nulls withdraws it.
void RegisterRasterizers(RasterFormat format, const RasterizerPair& pair);
// The pair selected for the current offscreen (the two global entries).
const RasterizerPair& CurrentRasterizers();

// Stores the registered pair of the port's format as the current entries:
// 1 when one was stored. Also points the port at its device's colour tables.
std::int16_t SelectRasterizers(Q_Offscreen& port);

}  // namespace qc
