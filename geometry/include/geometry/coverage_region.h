// The bookkeeping with which a surface tells whether its features still leave
// part of it visible: the surface's polygon as a region of the graphics
// system, and what of it no feature covers yet.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/dynamic_array.h"
#include "w16/types.h"

namespace qc {

// Owns its two regions; destroying it deletes both.
class CoverageRegion {
 public:
  ~CoverageRegion();
  CoverageRegion(const CoverageRegion&) = delete;
  CoverageRegion& operator=(const CoverageRegion&) = delete;

  w16::HRGN Whole() const { return whole_; }
  w16::HRGN Remaining() const { return remaining_; }

 private:
  friend std::unique_ptr<CoverageRegion> PolygonRegion(const DynamicArray& outline);
  friend std::int16_t PolygonRegionCombine(CoverageRegion& coverage, const DynamicArray& polygon);
  CoverageRegion(w16::HRGN whole, w16::HRGN remaining) : whole_(whole), remaining_(remaining) {}

  w16::HRGN whole_;
  w16::HRGN remaining_;
};

// Whole and remaining both the pixels of the outline (a DynamicArray of
// FixedPoint, each point rounded half up to a pixel, winding fill); null when
// the regions cannot be made.
std::unique_ptr<CoverageRegion> PolygonRegion(const DynamicArray& outline);

// Takes the part of the polygon that lies on the whole region out of the
// remaining region: 1 when that removed something, 0 when the polygon misses
// the whole region or covers only what was already covered.
std::int16_t PolygonRegionCombine(CoverageRegion& coverage, const DynamicArray& polygon);

// 1 while some of the whole region is still uncovered (or that cannot be
// told), 0 once it is all covered.
std::int16_t RegionHasRemainder(const CoverageRegion& coverage);

}  // namespace qc
