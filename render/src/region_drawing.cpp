/*
 * Draws polygons, filled, framed or both, through a Region that may cut them down. View points are
 * converted into port points in a shared scratch array; a Region whose direct is 0 then leads to
 * GDI, any other to the back buffer's rasterizers. The GDI path builds a closed outline,
 * intersected with the Region when that is bounded, copies it into GDI's point type and paints the
 * fill before the frame. The scratch arrays belong to the region module, which must be made first,
 * and the next polygon overwrites them.
 */
#include "render/region_drawing.h"

#include <algorithm>
#include <new>

#include "framework/direct_drawing.h"
#include "framework/drawing.h"
#include "framework/offscreen.h"
#include "region_module_state.h"
#include "render/region_module.h"
#include "render/region_ops.h"
#include "render/view_points.h"
#include "w16/gdi.h"

namespace qc {

namespace {

constexpr RGBColor kMidGrey{0x8000, 0x8000, 0x8000};
constexpr RGBColor kBlack{0, 0, 0};

// Patterns whose frames would come out dotted: they are framed in grey.
bool GreyFramePattern(std::int16_t pattern) {
  return pattern == kPatternLight || pattern == kPatternCheckerboard || pattern == kPatternDark;
}

// The outline in the platform's point form; null when it could not grow.
const w16::POINT* ToGdiPoints(std::span<const ScreenPoint> outline) {
  // Copied point by point, not cast, because ScreenPoint and w16::POINT are separate types. The
  // result points into the module's array and holds until the next outline is converted.
  DynamicArray* gdi = gRegionModule.gdiPoints;
  if (gdi == nullptr || gdi->ArraySetCount(static_cast<std::int32_t>(outline.size())) != kArrayOk) return nullptr;
  auto* p = static_cast<w16::POINT*>(gdi->ArrayData());
  for (std::size_t i = 0; i < outline.size(); ++i) p[i] = {outline[i].x, outline[i].y};
  return p;
}

// The polygon's outline into the module's outline array, closed: the points
// themselves through an unbounded Region, else their intersection with it.
// False when nothing is left to draw.
bool OutlineThrough(const Region* region, std::span<const ScreenPoint> points) {
  if (region->bounded == 0) {
    DynamicArray* outline = gRegionModule.outlinePoints;
    // The empty test must come before the copy, which reads points[0] to close the outline. A
    // triangle takes 4 entries.
    if (outline == nullptr || points.empty() ||
        outline->ArraySetCount(static_cast<std::int32_t>(points.size() + 1)) != kArrayOk) {
      return false;
    }
    auto* p = static_cast<ScreenPoint*>(outline->ArrayData());
    std::copy(points.begin(), points.end(), p);
    p[points.size()] = points[0];
    return true;
  }
  auto* own = new (std::nothrow) Region;
  // Two points or fewer still pass here with no chords; IntersectRegions then finds nothing to
  // intersect and returns null.
  if (own == nullptr || InitRegion(own, region->direct) != kArrayOk || SetRegionChords(own, points) == nullptr) {
    FreeRegion(own);
    return false;
  }
  // IntersectRegions takes over own and frees it on failure as well, so own must not be used or
  // freed after this call.
  Region* both = IntersectRegions(region, own);
  if (both == nullptr) return false;
  // The outline is copied into the module's array, so the intersection can be freed before anyone
  // reads it.
  const bool made = RegionOutlineToScratch(*both) == 0;
  FreeRegion(both);
  return made;
}

// Polygon also strokes the edge with the selected pen; the null pen leaves just the interior, so
// that the frame stays a separate step. The old pen goes back first because GDI cannot delete an
// object that is still selected.
void FillOutlineGdi(const w16::POINT* points, int count) {
  const w16::HDC dc = CurrentDC();
  const w16::HPEN nullPen = w16::CreatePen(w16::PS_NULL, 1, 0);
  const w16::HPEN old = w16::SelectObject(dc, nullPen);
  w16::Polygon(dc, points, count);
  w16::SelectObject(dc, old);
  w16::DeleteObject(nullPen);
}

// Polyline does not join the last point to the first, which is why the outline has to arrive
// already closed.
void FrameOutlineGdi(const w16::POINT* points, int count) { w16::Polyline(CurrentDC(), points, count); }

// Picks the drawing path for points already converted; 0 means nothing was drawn. The frame
// pattern reaches only the GDI path.
std::int16_t DrawConverted(Region* region, std::span<const ScreenPoint> points, std::int16_t mode,
                           std::int16_t fillPattern, std::int16_t framePattern, const RGBColor* fill,
                           const RGBColor* frame) {
  if (points.empty()) return 0;
  // The 0 after mode is the transfer mode: the port's pen mode is left as it is.
  if (region->direct == 0) return DrawPolygonGdi(region, points, fill, frame, mode, 0, fillPattern, framePattern);
  // The rasterizers take the converter's own array, which holds just these
  // points.
  Q_Offscreen* backBuffer = BackBuffer();
  const RasterizerPair& pair = CurrentRasterizers();
  DynamicArray& portPoints = *gRegionModule.screenPoints;
  if (backBuffer == nullptr) return 0;
  // The rasterizers address the published target; making any other offscreen
  // since (a picture, a snapshot) published that one, or none.
  if (CurrentDirectTarget().port != backBuffer) OffscreenMakeCurrent(*backBuffer);
  if (region->bounded != 0) {
    if (pair.fillRegionPolygon == nullptr) return 0;
    return pair.fillRegionPolygon(*backBuffer, portPoints, fill, frame, *region, mode, fillPattern);
  }
  if (pair.fillPolygon == nullptr) return 0;
  return pair.fillPolygon(*backBuffer, portPoints, fill, frame, mode, fillPattern);
}

// The hook cannot report: a module that cannot be made frees what it made.
void InitModuleForDrawingLayer() { static_cast<void>(InitRegionModule()); }

}  // namespace

// Returns 1 once drawn, 0 when nothing is left of the polygon or an array could not grow; those
// exits come before any port state is changed. Pattern and pen mode are put back at the end, while
// the fore colour stays as last set.
std::int16_t DrawPolygonGdi(Region* region, std::span<const ScreenPoint> portPoints, const RGBColor* fill,
                            const RGBColor* frame, std::int16_t mode, std::int16_t transferMode,
                            std::int16_t fillPattern, std::int16_t framePattern) {
  if (!OutlineThrough(region, portPoints)) return 0;
  const std::span<const ScreenPoint> outline = RegionOutline();
  const w16::POINT* points = ToGdiPoints(outline);
  if (points == nullptr) return 0;
  const int count = static_cast<int>(outline.size());
  const std::int16_t savedPattern = CurrentPattern();
  std::int16_t savedPenMode = 0;
  if (transferMode != 0) {
    GetPenMode(&savedPenMode);
    SetTransferMode(transferMode);
  }
  // Set even when only a frame is asked for, so a frame without its own colour takes the fill's.
  if (fill != nullptr) SetForeColor(*fill);
  if ((mode & kDrawFill) != 0) {
    if (fillPattern != 0) SetPenPattern(fillPattern);
    FillOutlineGdi(points, count);
  }
  if ((mode & kDrawFrame) != 0) {
    // With pattern 1 current, fill pattern 3 and frame pattern 5, a filled and framed polygon goes
    // 1, 3, 5, then back to 3 here and to 1 at the end.
    const std::int16_t beforeFrame = CurrentPattern();
    if (framePattern != 0) SetPenPattern(framePattern);
    if (frame != nullptr) SetForeColor(*frame);
    // Tests the pattern now in force, so with framePattern 0 the fill's pattern can turn the frame
    // grey, even over a given frame colour.
    if (GreyFramePattern(CurrentPattern())) {
      SetForeColor(kMidGrey);
      FrameOutlineGdi(points, count);
      SetForeColor(fill != nullptr ? *fill : kBlack);
    } else {
      FrameOutlineGdi(points, count);
    }
    if (framePattern != 0) SetPenPattern(beforeFrame);
  }
  if (fillPattern != 0) SetPenPattern(savedPattern);
  if (transferMode != 0) SetPenModeFrom(&savedPenMode);
  return 1;
}

std::int16_t DrawPolygonInRegion(Region* region, std::span<const ScreenPoint> viewPoints, std::int16_t mode,
                                 std::int16_t fillPattern, std::int16_t framePattern, const RGBColor* fill,
                                 const RGBColor* frame, std::int16_t forward) {
  return DrawConverted(region, ScreenPointsFromArray(viewPoints, forward), mode, fillPattern, framePattern, fill,
                       frame);
}

std::int16_t DrawIndexedPolygonInRegion(Region* region, std::span<const ScreenPoint> viewPoints,
                                        std::span<const std::int16_t> indices, std::int16_t mode,
                                        std::int16_t fillPattern, std::int16_t framePattern, const RGBColor* fill,
                                        const RGBColor* frame, std::int16_t forward) {
  return DrawConverted(region, ScreenPointsFromIndices(viewPoints, indices, forward), mode, fillPattern,
                       framePattern, fill, frame);
}

// Goes through GDI whatever the Region's direct says, and is the entry that takes a transfer mode.
std::int16_t FillPolygonInRegion(Region* region, std::span<const ScreenPoint> viewPoints, std::int16_t mode,
                                 std::int16_t transferMode, std::int16_t fillPattern, std::int16_t framePattern,
                                 const RGBColor* fill, const RGBColor* frame, std::int16_t forward) {
  const w16::HDC dc = CurrentDC();
  const int fillMode = w16::GetPolyFillMode(dc);
  // Winding fill also covers the parts where an outline overlaps itself in the same direction. The
  // mode belongs to the device context, so the former one is put back below, also when there are
  // no points.
  w16::SetPolyFillMode(dc, w16::WINDING);
  const std::span<const ScreenPoint> points = ScreenPointsFromArray(viewPoints, forward);
  const std::int16_t result =
      points.empty() ? 0 : DrawPolygonGdi(region, points, fill, frame, mode, transferMode, fillPattern, framePattern);
  w16::SetPolyFillMode(dc, fillMode);
  return result;
}

void RegisterRegionModule() { SetRegionModuleHooks(InitModuleForDrawingLayer, FreeRegionModule); }

}  // namespace qc
