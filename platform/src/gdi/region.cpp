// The region calls, over RegionData, and clipping to a region.
#include <algorithm>

#include "gdi/dc_internal.h"
#include "gdi/objects.h"

namespace w16 {

using namespace detail;

namespace {

HRGN AddRegion(RegionData data) {
  if (CreationFails(CreationKind::Region)) return HRGN{};
  auto region = std::make_unique<RegionObject>();
  region->data = std::move(data);
  return HRGN{AddObject(std::move(region))};
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  return AddRegion(RegionData::FromRect(left, top, right, bottom));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
  if (fillMode != ALTERNATE && fillMode != WINDING) return HRGN{};
  if (!points && count > 0) return HRGN{};
  return AddRegion(RegionData::FromPolygon(points, count, fillMode));
}

int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode) {
  RegionObject* d = FindRegion(dst);
  RegionObject* ra = FindRegion(a);
  RegionObject* rb = FindRegion(b);
  if (!d || !ra || mode < RGN_AND || mode > RGN_COPY || (mode != RGN_COPY && !rb)) return ERROR;
  // dst may be a or b: the result is made apart first.
  d->data = RegionData::Combine(ra->data, rb ? rb->data : ra->data, mode);
  return d->data.Complexity();
}

BOOL EqualRgn(HRGN a, HRGN b) {
  RegionObject* ra = FindRegion(a);
  RegionObject* rb = FindRegion(b);
  if (!ra || !rb) return FALSE;
  return ra->data == rb->data ? TRUE : FALSE;
}

BOOL PtInRegion(HRGN region, int x, int y) {
  RegionObject* r = FindRegion(region);
  return r && r->data.Contains(x, y) ? TRUE : FALSE;
}

int SelectClipRgn(HDC hdc, HRGN hrgn) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc) return ERROR;
  if (IsNull(hrgn)) {
    dc->clipRegion.reset();
    return SIMPLEREGION;
  }
  RegionObject* region = FindRegion(hrgn);
  if (!region) return ERROR;
  // The DC keeps its own copy, in device coordinates at the time of the
  // call. Parts beyond 2^29 can never meet a surface; leaving them out keeps
  // the offset from overflowing.
  constexpr int kFar = 1 << 29;
  RegionData clip = RegionData::Combine(region->data, RegionData::FromRect(-kFar, -kFar, kFar, kFar), RGN_AND);
  clip.Offset(std::clamp(dc->viewportOrigin.x, -kFar, kFar), std::clamp(dc->viewportOrigin.y, -kFar, kFar));
  dc->clipRegion = std::move(clip);
  return dc->clipRegion->Complexity();
}

int SelectObject(HDC hdc, HRGN region) {
  if (IsNull(region)) return ERROR;
  return SelectClipRgn(hdc, region);
}

}  // namespace w16
