// Drawing polygons through a Region: view points become port pixels and go
// straight into the back buffer's bits through the rasterizer pair selected
// for its pixel format when the Region is in edge form, or through GDI on
// the current port's device context when it is in chord form.
//
// Drawing modes: kDrawFill and kDrawFrame (GDI reads only these two; the
// rasterizers get the whole word). Patterns are the drawing layer's pen
// pattern numbers, 0 for none; colours may be absent.
#pragma once

#include <cstdint>
#include <span>

#include "framework/rgb_color.h"
#include "framework/short_types.h"
#include "render/region.h"

namespace qc {

inline constexpr std::int16_t kDrawFrame = 4;
inline constexpr std::int16_t kDrawFill = 8;

// The results: 0 when nothing was drawn because the polygon lies outside the
// Region (or could not be converted, or no rasterizer pair is selected),
// else 1 or the rasterizer's answer.
std::int16_t DrawPolygonInRegion(Region* region, std::span<const ScreenPoint> viewPoints, std::int16_t mode,
                                 std::int16_t fillPattern, std::int16_t framePattern, const RGBColor* fill,
                                 const RGBColor* frame, std::int16_t forward);
std::int16_t DrawIndexedPolygonInRegion(Region* region, std::span<const ScreenPoint> viewPoints,
                                        std::span<const std::int16_t> indices, std::int16_t mode,
                                        std::int16_t fillPattern, std::int16_t framePattern, const RGBColor* fill,
                                        const RGBColor* frame, std::int16_t forward);
// Always through GDI, in the winding fill mode; the device context's fill
// mode is put back afterwards.
std::int16_t FillPolygonInRegion(Region* region, std::span<const ScreenPoint> viewPoints, std::int16_t mode,
                                 std::int16_t transferMode, std::int16_t fillPattern, std::int16_t framePattern,
                                 const RGBColor* fill, const RGBColor* frame, std::int16_t forward);
// Port points through GDI: filled with a null pen, framed with a polyline. A
// frame in pattern 2, 3 or 4 is drawn mid grey, and the foreground is then
// the fill colour (black without one).
std::int16_t DrawPolygonGdi(Region* region, std::span<const ScreenPoint> portPoints, const RGBColor* fill,
                            const RGBColor* frame, std::int16_t mode, std::int16_t transferMode,
                            std::int16_t fillPattern, std::int16_t framePattern);

// Registers the drawing module with the drawing layer, whose start-up and
// shutdown then make and free it.
void RegisterRegionModule();

}  // namespace qc
