// The depth ruler's own ways: the owner's state disables it, the owner's
// depth extent bounds it, and a drag past an end pages through it.
#include "editing/view_ruler.h"

#include <algorithm>

#include "w16/kernel.h"

namespace qc {

namespace {

// Adapts the base ruler to a view's depth: its owner decides whether it takes the mouse and how
// far it reaches, and scrolling goes by whole pages at a limited rate. MouseDown clears the paging
// flag, so the first ScrollBy of a drag pages at once and later ones wait out kViewRulerPageMs.
constexpr std::int16_t kViewRulerThickness = 19;
constexpr std::int16_t kCentreOnLayout = 1;

}  // namespace

bool ViewRuler::Disabled() const {
  return disabled || (owner != nullptr && owner->OwnerState() == kOwnerDeactivated);
}

void ViewRuler::MouseDown(ScreenPoint point, std::int32_t flags) {
  if (Disabled()) return;
  paged = false;
  Ruler::MouseDown(point, flags);
}

std::int16_t ViewRuler::ScrollBy(std::int16_t horizontal, std::int16_t vertical) {
  const w16::DWORD now = w16::GetTickCount();
  // Unsigned subtraction keeps the interval right when the tick count wraps around to zero.
  if (paged && now - lastPage < kViewRulerPageMs) return 0;
  paged = true;
  lastPage = now;
  const bool isVertical = orientation == kRulerVertical;
  const std::int16_t toward = isVertical ? vertical : horizontal;
  // Only the sign of the request counts, and zero pages forward.
  const auto delta = static_cast<std::int16_t>(toward < 0 ? -pageStep : pageStep);
  // The scroll range grows to take the new position.
  const std::int16_t position = static_cast<std::int16_t>((isVertical ? PaneVScrollPos(*this) : PaneHScrollPos(*this)) + delta);
  std::int16_t low = 0, high = 0;
  if (isVertical) PaneVScrollRange(*this, &low, &high);
  else PaneHScrollRange(*this, &low, &high);
  if (position < low || position > high) {
    // A range of 0 to 100 with position -20 becomes -20 to 100.
    low = std::min(low, position);
    high = std::max(high, position);
    if (isVertical) PaneSetVScrollRange(*this, low, high);
    else PaneSetHScrollRange(*this, low, high);
  }
  if (isVertical) PaneSetVScrollPos(*this, position);
  else PaneSetHScrollPos(*this, position);
  Draw(kRulerDrawAddScroll, delta, delta);
  Draw(kDrawFirst, PaneHScrollPos(*this), PaneVScrollPos(*this));
  // The mouse has not moved, but the value under it has, so the handle is tracked again at the
  // same pixel.
  if (dragging && pressedHandle != nullptr) TrackToPixel(dragPixel);
  return 0;
}

void ViewRuler::Layout(ScreenRect* rect, ScreenPoint* scroll, std::int16_t, std::int16_t centre) {
  thickness = kViewRulerThickness;
  if (centre != kCentreOnLayout || scroll == nullptr) return;
  // A height of 200 gives -100, whose ruler value becomes the origin.
  const auto p = static_cast<std::int16_t>(-rect->bottom / 2);
  scroll->y = p;
  SetRulerOrigin(*this, RulerPixelToValue(*this, p, true));
}

void ViewRuler::GetExtent(ScreenRect* out) {
  // Stays all zero without an owner. The signs flip on the way out: a top of 30 becomes -30.
  ScreenRect depth{};
  if (owner != nullptr) owner->DepthExtent(&depth);
  *out = {depth.left, static_cast<std::int16_t>(-depth.top), depth.right, static_cast<std::int16_t>(-depth.bottom)};
}

}  // namespace qc
