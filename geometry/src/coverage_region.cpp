/*
 * Tracks how much of a polygon's outline is still uncovered as other polygons are laid over it,
 * using GDI regions. PolygonRegion starts with the remainder equal to the whole,
 * PolygonRegionCombine subtracts each further polygon from it, and RegionHasRemainder tells
 * whether any pixels are left. The remainder only shrinks, so polygons may come in any order.
 */
#include "geometry/coverage_region.h"

#include <new>
#include <vector>

#include "framework/fixed.h"
#include "framework/typed_array.h"
#include "w16/gdi.h"

namespace qc {
namespace {

// A Fixed coordinate to the pixel it rounds to, halves upwards.
int RoundToPixel(Fixed v) { return (v >> 16) + ((v & 0xFFFF) >= 0x8000 ? 1 : 0); }

w16::HRGN RegionOfPolygon(const DynamicArray& polygon) {
  std::vector<w16::POINT> points(static_cast<std::size_t>(polygon.ArrayCount()));
  for (std::size_t i = 0; i < points.size(); ++i) {
    const FixedPoint& p = ArrayAt<FixedPoint>(polygon, static_cast<std::int32_t>(i));
    points[i] = {RoundToPixel(p.x), RoundToPixel(p.y)};
  }
  return w16::CreatePolygonRgn(points.data(), static_cast<int>(points.size()), w16::WINDING);
}

// CombineRgn writes into a region that must already exist, so results need this placeholder.
w16::HRGN EmptyRegion() { return w16::CreateRectRgn(0, 0, 0, 0); }

void Delete(w16::HRGN region) {
  if (!w16::IsNull(region)) w16::DeleteObject(region);
}

}  // namespace

CoverageRegion::~CoverageRegion() {
  Delete(whole_);
  Delete(remaining_);
}

std::unique_ptr<CoverageRegion> PolygonRegion(const DynamicArray& outline) {
  // Two separate handles, because the remainder is later replaced and deleted while the whole must
  // survive.
  const w16::HRGN whole = RegionOfPolygon(outline);
  const w16::HRGN remaining = RegionOfPolygon(outline);
  std::unique_ptr<CoverageRegion> coverage;
  if (!w16::IsNull(whole) && !w16::IsNull(remaining)) coverage.reset(new (std::nothrow) CoverageRegion(whole, remaining));
  // Ownership passes to the object only on success; otherwise both handles are released here and
  // the caller gets null.
  if (!coverage) {
    Delete(whole);
    Delete(remaining);
  }
  return coverage;
}

std::int16_t PolygonRegionCombine(CoverageRegion& coverage, const DynamicArray& polygon) {
  const w16::HRGN region = RegionOfPolygon(polygon);
  const w16::HRGN covered = EmptyRegion();
  const w16::HRGN remaining = EmptyRegion();
  std::int16_t changed = 0;
  // A region that cannot be made changes nothing.
  if (!w16::IsNull(region) && !w16::IsNull(covered) && !w16::IsNull(remaining) &&
      w16::CombineRgn(covered, region, coverage.whole_, w16::RGN_AND) > w16::NULLREGION &&
      w16::CombineRgn(remaining, coverage.remaining_, covered, w16::RGN_DIFF) != w16::ERROR) {
    // Compare before the old remainder is deleted. A polygon over pixels already taken away leaves
    // it equal and answers 0.
    changed = w16::EqualRgn(remaining, coverage.remaining_) ? 0 : 1;
    Delete(coverage.remaining_);
    coverage.remaining_ = remaining;
  } else {
    Delete(remaining);
  }
  Delete(region);
  Delete(covered);
  return changed;
}

std::int16_t RegionHasRemainder(const CoverageRegion& coverage) {
  const w16::HRGN scratch = EmptyRegion();
  const int type = w16::CombineRgn(scratch, coverage.Remaining(), w16::HRGN{}, w16::RGN_COPY);
  Delete(scratch);
  // Without a scratch region the answer is unknown: the surface stays shown.
  return type == w16::NULLREGION ? 0 : 1;
}

}  // namespace qc
