// The depth ruler that the View windows of a document share, shown in the
// floating Depth window and driven by the active View window: painted over
// and deaf to the mouse while that window is deactivated, its content the
// window's depth extent, and paging through its own range while a marker is
// dragged past its ends.
#pragma once

#include <cstdint>

#include "editing/ruler.h"
#include "w16/types.h"

namespace qc {

// A page step at most every 12 ticks of 16 ms while a marker is held past
// an end.
inline constexpr w16::DWORD kViewRulerPageMs = 12 * 16;

class ViewRuler : public Ruler {
 public:
  // ViewRulerScroll: one page toward the mouse, paced by the clock.
  std::int16_t ScrollBy(std::int16_t horizontal, std::int16_t vertical) override;
  // ViewRulerLayoutRect: the rectangle given, thickness 19; with `centre`
  // 1 the origin comes to lie half the rectangle's bottom along the ruler.
  void Layout(ScreenRect* rect, ScreenPoint* scroll, std::int16_t mode, std::int16_t centre) override;
  void MouseDown(ScreenPoint point, std::int32_t flags) override;
  // ViewRulerContentExtent: the owner's depth extent, top and bottom negated.
  void GetExtent(ScreenRect* out) override;
  bool Disabled() const override;

  bool paged = false;  // since the press
  w16::DWORD lastPage = 0;
};

}  // namespace qc
