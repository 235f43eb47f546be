// The scaled view: conversions, zoom, scroll bars, drawing and auto-scroll.
#include "editing/scaled_view.h"

#include <algorithm>
#include <cmath>

#include "framework/drawing.h"
#include "framework/screen_services.h"

namespace qc {
namespace {

// One half in 16.16 fixed point, added before a shift by 16 to round.
constexpr std::int64_t kFixedHalf = 0x8000;
constexpr std::int64_t kFarFixed = static_cast<std::int64_t>(kFarPixels) << 16;
// DegreesToRadians multiplies by pi / 180 x 256 and shifts back.
constexpr Fixed kRadiansPerDegree256 = 0x000477D2;
constexpr std::int16_t kRadiansShift = 8;
// A bar's third step value.
constexpr std::int16_t kScrollAuxStep = 12;
// The line step of a bar whose conversion overflows: 16383 / 16.
constexpr std::int16_t kOverflowLine = 1023;
// The hooks make a line an eighth of the visible length, so a page of seven lines leaves an eighth
// in view: 800 pixels give about 100 and 700.
constexpr std::int16_t kPagePerLine = 7;

// a x b of two Fixed values, rounded, in 64 bits.
std::int64_t Product(Fixed a, std::int64_t b) {
  // The sign is handled apart so that halves round away from zero: 1.5 units become 2 and -1.5
  // become -2. The second factor has 64 bits so that callers can negate any Fixed without
  // overflow.
  const std::int64_t p = static_cast<std::int64_t>(a) * b;
  return p >= 0 ? (p + kFixedHalf) >> 16 : -((-p + kFixedHalf) >> 16);
}

// A product whose integer part is beyond the pixel limit becomes the far value.
std::int64_t ClampFar(std::int64_t v) {
  // The shift rounds down, so a fraction below -kPixelLimit already counts as far, while a
  // fraction above kPixelLimit does not.
  if ((v >> 16) > kPixelLimit) return kFarFixed;
  if ((v >> 16) < -kPixelLimit) return -kFarFixed;
  return v;
}

// Halves upward.
std::int64_t RoundFixed(std::int64_t v) { return (v + kFixedHalf) >> 16; }

std::int32_t Clamp(std::int64_t v, std::int32_t low, std::int32_t high) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, low, high));
}

// Saturates instead of wrapping: 40000 becomes 32767, not -25536.
std::int16_t Short(std::int64_t v) { return static_cast<std::int16_t>(Clamp(v, -32768, 32767)); }

std::int16_t Width(const ScreenRect& r) { return static_cast<std::int16_t>(r.right - r.left); }
std::int16_t Height(const ScreenRect& r) { return static_cast<std::int16_t>(r.bottom - r.top); }

// The smallest shift, at most kMaxShift, that brings r x 2^k to kShiftTarget.
std::int16_t ShiftFor(double r) {
  // A small factor keeps more significant bits when it is stored times 2^k: 1/1024 is 0x40 as
  // Fixed, but 0x400 with a shift of 4. Users of the factor must shift the product back by the
  // same k.
  std::int16_t k = 0;
  while (r < kShiftTarget && k <= kMaxShift - 1) {
    ++k;
    r *= 2.0;
  }
  return k;
}

// Derives two opposite factors from the range: scrollFactor, with its shift, leads from bar
// positions to model units, and positionFactor leads back. A range twice kScrollPositions gives
// 2.0 before the shift, and 0.5.
void SetUpBarFactors(double low, double high, std::int16_t& shift, Fixed& scrollFactor, Fixed& positionFactor,
                     double sign) {
  // The lower bound of 2 keeps an empty range from causing a division by zero.
  const double range = std::max(high - low, 2.0);
  shift = ShiftFor(range / kScrollPositions);
  scrollFactor = FixedFromDouble(sign * std::ldexp(range / kScrollPositions, shift));
  positionFactor = FixedFromDouble(sign * kScrollPositions / range);
}

// The line and page steps of one bar from the model length of e pixels.
void SetBarSteps(ScaledView& view, std::int32_t scrollPositions, bool overflow, bool horizontal) {
  std::int32_t line = overflow ? kOverflowLine : scrollPositions;
  std::int32_t page = kPagePerLine * line;
  if (line == 0) line = page;
  // A step of 0 would leave the bar's arrows without effect, so line and page are at least 1 when
  // the conversion gives 0.
  if (line == 0) line = 1;
  if (page == 0) page = 1;
  const auto l = Short(line), p = Short(page);
  if (horizontal) {
    view.lineStepH = l;
    PaneSetHScrollLine(view, l);
    PaneSetHScrollPage(view, p);
    PaneSetHScrollValue(view, kScrollAuxStep);
  } else {
    view.lineStepV = l;
    PaneSetVScrollLine(view, l);
    PaneSetVScrollPage(view, p);
    PaneSetVScrollValue(view, kScrollAuxStep);
  }
}

}  // namespace

// The values 0, 1 and 2 do not count as a palette; a negative one does, since it becomes large
// when unsigned.
bool HasRealPalette(const Pane& pane) { return static_cast<std::uint16_t>(pane.palette) > 2; }

// The content without a strip of scroll bar thickness at the right and bottom: 400 by 300 with a
// thickness of 15 leaves 385 by 285. AutoScroll starts outside it.
ScreenRect LiveArea(const Pane& pane) {
  const std::int16_t thickness = ScrollThumbSize();
  return {0, 0, static_cast<std::int16_t>(Width(pane.content) - thickness),
          static_cast<std::int16_t>(Height(pane.content) - thickness)};
}

// Model y runs up and screen y down, hence the negation. At scale 2.0 the point (10, 5) gives (20,
// -10) as a length; with originPixels (4, -6) it gives (16, -4) as a point.
ScreenPoint ModelToScreen(const ScaledView& view, FixedPoint p, std::int16_t mode) {
  const std::int64_t hx = RoundFixed(ClampFar(Product(view.scale, p.x)));
  const std::int64_t hy = RoundFixed(ClampFar(Product(view.scale, -static_cast<std::int64_t>(p.y))));
  if (mode != kConvertPoint) return {Short(hx), Short(hy)};
  // The origin is subtracted as whole pixels after rounding, so scrolling shifts the picture
  // without changing distances inside it.
  return {static_cast<std::int16_t>(Clamp(hx - view.originPixels.x, -kPixelLimit, kPixelLimit)),
          static_cast<std::int16_t>(Clamp(hy - view.originPixels.y, -kPixelLimit, kPixelLimit))};
}

// The inverse of ModelToScreen, using the shifted factor. At scale 2.0 with a shift of 1 the
// factor is 1.0, and 10 pixels give 10.0 >> 1 = 5.0 model units.
FixedPoint ScreenToModel(const ScaledView& view, std::int32_t sx, std::int32_t sy, std::int16_t mode) {
  std::int64_t x = (static_cast<std::int64_t>(view.inverseFactor) * sx) >> view.inverseShift;
  std::int64_t y = (static_cast<std::int64_t>(view.inverseFactor) * -static_cast<std::int64_t>(sy)) >> view.inverseShift;
  // Only a point is measured from the origin; a length is left without it.
  if (mode == kConvertPoint) {
    x = ClampFar(x + view.origin.x);
    y = ClampFar(y + view.origin.y);
  }
  return {Clamp(x, INT32_MIN, INT32_MAX), Clamp(y, INT32_MIN, INT32_MAX)};
}

// Derives originPixels and modelExtent from the scale and the given origin. It must run after
// either changes, because ModelToScreen reads originPixels and not the origin.
void ComputeModelExtent(ScaledView& view, FixedPoint origin) {
  view.originPixels = {static_cast<std::int32_t>(RoundFixed(Product(view.scale, origin.x))),
                       static_cast<std::int32_t>(RoundFixed(Product(view.scale, -static_cast<std::int64_t>(origin.y))))};
  // The distance in pixels from the model's zero to its far edge. Taken from both sides of the
  // origin, it gives the extent in window coordinates.
  const std::int64_t c = RoundFixed(Product(view.scale, kFarFixed));
  view.modelExtent = {Short(std::max<std::int64_t>(-c - view.originPixels.x, -kPixelLimit)),
                      Short(std::max<std::int64_t>(-c - view.originPixels.y, -kPixelLimit)),
                      Short(std::min<std::int64_t>(c - view.originPixels.x, kPixelLimit)),
                      Short(std::min<std::int64_t>(c - view.originPixels.y, kPixelLimit))};
}

FixedPoint KeepPointInView(const ScaledView& view, FixedPoint p, bool toCentre) {
  const std::int16_t w = std::min(Width(view.content), view.modelExtent.right);
  const std::int16_t h = std::min(Height(view.content), view.modelExtent.bottom);
  ScreenPoint s = ModelToScreen(view, p, kConvertPoint);
  // A point already in view is returned as it came, without the rounding of a conversion there and
  // back.
  if (s.x >= 0 && s.x <= w && s.y >= 0 && s.y <= h) return p;
  if (toCentre) s = view.centre;
  else s = {std::clamp<std::int16_t>(s.x, 0, w), std::clamp<std::int16_t>(s.y, 0, h)};
  return ScreenToModel(view, s.x, s.y, kConvertPoint);
}

// Moves the origin so that the model point a appears where b was. With a at 10 and b at 12, an
// origin of 0 becomes -2, and a is then 12 from the origin.
void ScrollViewBy(ScaledView& view, FixedPoint a, FixedPoint b) {
  view.origin = {view.origin.x - (b.x - a.x), view.origin.y - (b.y - a.y)};
  // The pixels of the new origin, so conversions see it before the next draw.
  ComputeModelExtent(view, view.origin);
  if (view.window == nullptr) return;
  // The limits come first, because setting up the bars derives their range from them.
  view.UpdateScrollLimits();
  view.SetUpScrollBars();
}

// Expects the new zoom to be set while the scale is still the old one. It notes where the centre
// is on the screen, changes the factors, and then scrolls so that the centre is back at that
// pixel.
void ApplyZoom(ScaledView& view) {
  view.centrePoint = KeepPointInView(view, view.centrePoint, true);
  view.tracking[kPointCentre] = ModelToScreen(view, view.centrePoint, kConvertPoint);
  // Model units per pixel, the reciprocal of the scale: a base factor of 1 and a zoom of 4 give
  // 0.25 here and a scale of 4.0. The zoom must not be 0.
  const double r = view.baseFactor / view.zoom;
  view.inverseShift = ShiftFor(r);
  view.inverseFactor = FixedFromDouble(std::ldexp(r, view.inverseShift));
  view.scale = FixedFromDouble(view.zoom / view.baseFactor);
  ComputeModelExtent(view, view.origin);
  const ScreenPoint kept = view.tracking[kPointCentre];
  ScrollViewBy(view, view.centrePoint, ScreenToModel(view, kept.x, kept.y, kConvertPoint));
}

// Takes finished factors, so the caller must see that the inverse matches the scale. Unlike
// ApplyZoom it relies on the centre pixel already stored in tracking and does not bring the centre
// into view first.
void SetScale(ScaledView& view, Fixed scale, Fixed inverseFactor, std::int16_t inverseShift) {
  view.scale = scale;
  view.inverseFactor = inverseFactor;
  view.inverseShift = inverseShift;
  view.zoom = FixedToDouble(scale);
  ComputeModelExtent(view, view.origin);
  const ScreenPoint kept = view.tracking[kPointCentre];
  ScrollViewBy(view, view.centrePoint, ScreenToModel(view, kept.x, kept.y, kConvertPoint));
  ComputeModelExtent(view, view.origin);
  // The stored pixel is taken anew, since the conversions may have rounded it.
  view.tracking[kPointCentre] = ModelToScreen(view, view.centrePoint, kConvertPoint);
  view.ScaleChanged();
}

// Returns the zoom at which the rectangle fills the view but does not apply it. It does move the
// centre to the rectangle's middle, ready for a following SetZoom.
double ZoomForRect(ScaledView& view, const ScreenRect& r) {
  const ScreenPoint c{static_cast<std::int16_t>(((r.right - r.left) >> 1) + r.left),
                      static_cast<std::int16_t>(((r.bottom - r.top) >> 1) + r.top)};
  view.tracking[kPointCentre] = c;
  view.centrePoint = ScreenToModel(view, c.x, c.y, kConvertPoint);
  const double w = std::min(Width(view.content), view.modelExtent.right);
  const double h = std::min(Height(view.content), view.modelExtent.bottom);
  // The larger ratio decides, so that the whole rectangle fits: 100 by 150 in a view of 400 by 300
  // gives 0.25 and 0.5, and the zoom doubles. An empty rectangle leaves the zoom as it is.
  const double ratio = std::max(Width(r) / w, Height(r) / h);
  return ratio > 0.0 ? view.zoom / ratio : view.zoom;
}

// Cuts towards zero: with a grid of 10, 17 becomes 10 and -17 becomes -10. A grid of 0 leaves that
// coordinate alone.
FixedPoint SnapToGrid(FixedPoint p, Fixed gx, Fixed gy) {
  return {gx != 0 ? p.x - p.x % gx : p.x, gy != 0 ? p.y - p.y % gy : p.y};
}

Fixed DegreesToRadians(Fixed degrees) {
  // The product is formed in 64 bits and shifted twice. For 180.0 it yields 205887, which is
  // 3.14159 as Fixed.
  return static_cast<Fixed>((static_cast<std::int64_t>(degrees) * kRadiansPerDegree256 >> 16) >> kRadiansShift);
}

// scrollFactorV is negative once the ranges are computed, so a positive v gives a positive model
// y. Positions read from the vertical bar run downward and must be negated by the caller.
FixedPoint ScrollPositionsToModel(const ScaledView& view, std::int32_t h, std::int32_t v) {
  const std::int64_t x = (static_cast<std::int64_t>(h) * view.scrollFactorH) >> view.scrollShiftH;
  const std::int64_t y = (-static_cast<std::int64_t>(v) * view.scrollFactorV) >> view.scrollShiftV;
  constexpr std::int64_t kLimit = static_cast<std::int64_t>(kPixelLimit) << 16;
  return {Clamp(x, -kLimit, kLimit), Clamp(y, -kLimit, kLimit)};
}

// The way back from ScrollPositionsToModel, with the same sign: the vertical result grows with the
// model's y.
LongPoint ModelToScrollPositions(const ScaledView& view, FixedPoint p) {
  return {Clamp(RoundFixed(Product(view.positionFactorH, p.x)), INT32_MIN, INT32_MAX),
          Clamp(RoundFixed(Product(view.positionFactorV, -static_cast<std::int64_t>(p.y))), INT32_MIN, INT32_MAX)};
}

// The edges are negated but not exchanged: top 10 and bottom 30 become -10 and -30, so top is then
// the larger.
ScreenRect FlipRectY(ScreenRect r) {
  r.top = static_cast<std::int16_t>(-r.top);
  r.bottom = static_cast<std::int16_t>(-r.bottom);
  return r;
}

void ScaledView::Init(std::uint16_t paneFlags) {
  Pane::Init(paneFlags);
  background = {0xFFFF, 0xFFFF, 0xFFFF};
  baseFactor = 1.0;
  zoom = 1.0;
  origin = centrePoint = {0, 0};
  originPixels = {0, 0};
  tracking = {};
  scale = inverseFactor = FixedOne;
  inverseShift = 0;
  scrollFactorH = scrollFactorV = positionFactorH = positionFactorV = FixedOne;
  scrollShiftH = scrollShiftV = 0;
}

// Positive amounts move the contents right and down, so the origin goes left and up in the model.
std::int16_t ScaledView::ScrollBy(std::int16_t horizontal, std::int16_t vertical) {
  const FixedPoint motion = ScreenToModel(*this, horizontal, vertical, kConvertLength);
  FixedPoint next{origin.x - motion.x, origin.y - motion.y};
  const LongPoint positions = ModelToScrollPositions(*this, next);
  // The vertical bar's positions are the negated ones of ModelToScrollPositions.
  const std::int32_t h = std::clamp<std::int32_t>(positions.x, scrollRanges.left, scrollRanges.right);
  const std::int32_t v = std::clamp<std::int32_t>(-positions.y, scrollRanges.top, scrollRanges.bottom);
  // Only a coordinate that was cut off is recomputed from the bar; the other keeps its exact
  // value, which the coarser bar positions would lose.
  if (h != positions.x) next.x = ScrollPositionsToModel(*this, h, 0).x;
  if (v != -positions.y) next.y = ScrollPositionsToModel(*this, 0, -v).y;
  if (next == origin) return 0;
  origin = next;
  SetUpScrollBars();
  // The origin is already set, so the drawing must keep it and not derive one from the bar
  // positions.
  PaneRedraw(*this, kDrawKeepOrigin);
  return 0;
}

void ScaledView::FitToWindow() {
  ScaleChanged();
  Pane::FitToWindow();
}

void ScaledView::ComputeScrollRanges() {
  ComputeModelExtent(*this, origin);
  constexpr std::int16_t kHalfRange = kPixelLimit >> 1;
  scrollRanges = {static_cast<std::int16_t>(-kHalfRange - 1), static_cast<std::int16_t>(-kHalfRange - 1), kHalfRange,
                  kHalfRange};
  scrollFactorH = scrollFactorV = positionFactorH = positionFactorV = FixedOne;
  scrollShiftH = scrollShiftV = 0;

  // If the model ends inside the window, there is no full visible length to measure, and the far
  // value is used instead.
  const bool endsInsideH = modelExtent.right < Width(content);
  const bool endsInsideV = modelExtent.bottom < Height(content);
  const FixedPoint visible = ScreenToModel(*this, endsInsideH ? 0 : Width(content), endsInsideV ? 0 : Height(content),
                                           kConvertLength);
  const double visibleWidth = endsInsideH ? kFarPixels : std::round(FixedToDouble(visible.x));
  const double visibleHeight = endsInsideV ? kFarPixels : -std::round(FixedToDouble(visible.y));

  // The range takes in the limits, the origin and the visible length. Limits of 0 to 100, an
  // origin of -50 and 400 visible units give -50 to 400.
  const double lowH = std::min<double>(scrollLimits.left, std::round(FixedToDouble(origin.x)));
  const double highH = std::max<double>(scrollLimits.right, visibleWidth);
  SetUpBarFactors(lowH, highH, scrollShiftH, scrollFactorH, positionFactorH, 1.0);
  // The vertical limits are counted downward, so the origin's y enters negated, and the factors
  // get the sign -1.
  const double lowV = std::min<double>(scrollLimits.top, -std::round(FixedToDouble(origin.y)));
  const double highV = std::max<double>(scrollLimits.bottom, visibleHeight);
  SetUpBarFactors(lowV, highV, scrollShiftV, scrollFactorV, positionFactorV, -1.0);
}

void ScaledView::SetUpScrollBars() {
  // The ranges must be fresh, because the positions below are computed with the factors they set.
  ComputeScrollRanges();
  const std::int64_t h = RoundFixed(Product(positionFactorH, origin.x));
  const std::int64_t v = -RoundFixed(Product(positionFactorV, -static_cast<std::int64_t>(origin.y)));
  PaneUpdateScrollBars(*this, false);
  PaneSetHScrollPos(*this, Short(h));
  PaneSetVScrollPos(*this, Short(v));
}

std::int16_t ScaledView::HorizontalScrollHook() {
  // One eighth of the visible width, or of the part up to the model's edge if that is nearer,
  // becomes the line step.
  const std::int16_t e = static_cast<std::int16_t>(std::min(Width(content), modelExtent.right) >> 3);
  const FixedPoint length = ScreenToModel(*this, e, 0, kConvertLength);
  const std::int64_t positions = RoundFixed(Product(positionFactorH, length.x));
  SetBarSteps(*this, static_cast<std::int32_t>(Clamp(positions, -kFarPixels, kFarPixels)),
              positions > kFarPixels || positions < -kFarPixels, true);
  return lineStepH;
}

std::int16_t ScaledView::VerticalScrollHook() {
  const std::int16_t e = static_cast<std::int16_t>(std::min(Height(content), modelExtent.bottom) >> 3);
  const FixedPoint length = ScreenToModel(*this, 0, e, kConvertLength);
  // Vertical positions run against the model's y: negated, the line is positive.
  const std::int64_t positions = -RoundFixed(Product(positionFactorV, -static_cast<std::int64_t>(length.y)));
  SetBarSteps(*this, static_cast<std::int32_t>(Clamp(positions, -kFarPixels, kFarPixels)),
              positions > kFarPixels || positions < -kFarPixels, false);
  return lineStepV;
}

// Does nothing here. ScrollViewBy calls it just before the bars are set up, so limits changed in
// it take effect at once.
void ScaledView::UpdateScrollLimits() {}

// The zoom is stored first, but the scale stays old until ApplyZoom has noted the centre's pixel.
void ScaledView::SetZoom(double newZoom) {
  zoom = newZoom;
  ApplyZoom(*this);
}

void ScaledView::ScaleChanged() {}

// Draws at the present origin for kDrawKeepOrigin and otherwise at the one given by the bar
// positions. The vertical position is negated because the bar counts downward.
void ScaledView::Draw(std::int16_t kind, std::int16_t horizontal, std::int16_t vertical) {
  FixedPoint next = origin;
  if (kind == kDrawKeepOrigin) kind = kDrawScrolled;
  else next = ScrollPositionsToModel(*this, horizontal, -vertical);
  // The centre travels with the origin, so it keeps its place on the screen.
  if (kind == kDrawScrolled)
    centrePoint = {centrePoint.x + (next.x - origin.x), centrePoint.y + (next.y - origin.y)};

  const auto paintBackground = [this] {
    if (HasRealPalette(*this)) {
      SetForeColor(background);
      PaintRect(content);
    } else {
      EraseRect(content);
    }
  };
  if (kind == kDrawPrinting) {
    // The pane's model size at the printing scale fills the page.
    const FixedPoint size = ScreenToModel(*this, frame.right, frame.bottom, kConvertLength);
    const double modelWidth = std::round(FixedToDouble(size.x));
    const double modelHeight = std::round(-FixedToDouble(size.y));
    if (modelWidth > 0.0 && modelHeight > 0.0) {
      // The smaller ratio lets both sides fit: a model of 200 by 100 on a page of 600 by 400 gives
      // 3 and 4, so 3 is taken. A size of zero keeps the present scale.
      const double fit = std::min(Width(content) / modelWidth, Height(content) / modelHeight);
      scale = FixedFromDouble(fit);
    }
    ComputeModelExtent(*this, next);
  } else if (kind == kDrawPicture) {
    ComputeModelExtent(*this, next);
    paintBackground();
  } else {
    ComputeModelExtent(*this, next);
    SetPenPattern(kPatternSolid);
    SetTransferMode(kModeCopy);
    paintBackground();
    PaneDrawItems(*this);
    SetForeColor({0, 0, 0});
    const ScreenRect& e = modelExtent;
    // Where the model ends inside the window, the rest is filled with a pattern and a line marks
    // the edge. This follows the items, so it covers what they drew beyond it.
    if (Width(content) > e.right) {
      SetPenPattern(kPatternCheckerboard);
      PaintRect({e.right, 0, content.right, content.bottom});
      SetPenPattern(kPatternSolid);
      PenMoveTo(e.right, e.top);
      PenLineTo(e.right, e.bottom);
    }
    if (Height(content) > e.bottom) {
      SetPenPattern(kPatternCheckerboard);
      PaintRect({0, e.bottom, content.right, content.bottom});
      SetPenPattern(kPatternSolid);
      PenMoveTo(e.left, e.bottom);
      PenLineTo(e.right, e.bottom);
    }
  }
  // Stored last: until here origin holds the old value, while originPixels already belongs to the
  // new one.
  origin = next;
}

// Scrolls by one line step on each axis where the point is outside the live area, and returns 1 if
// the origin moved. The steps are those last stored by the scroll hooks.
std::int16_t ScaledView::AutoScroll(ScreenPoint point) {
  const FixedPoint step = ScrollPositionsToModel(*this, lineStepH, lineStepV);
  const ScreenRect live = LiveArea(*this);
  const FixedPoint before = origin;
  bool scrolled = false;
  const auto limitOf = [](std::int64_t n) { return static_cast<std::int16_t>(Clamp(n, -kPixelLimit, kPixelLimit)); };
  // A coordinate of exactly 0 does not scroll, though it is not inside; -1 scrolls one way and
  // live.right the other.
  if (!(point.x > live.left && point.x < live.right) && point.x != 0) {
    const Fixed s = point.x < 0 ? -step.x : step.x;
    const std::int64_t n = RoundFixed(origin.x) + RoundFixed(s);
    if (n >= -kPixelLimit && n <= kPixelLimit) {
      origin.x += s;
      scrolled = true;
    }
    // The limit is widened even if the origin could not move, but never beyond kPixelLimit.
    if (limitOf(n) < scrollLimits.left) scrollLimits.left = limitOf(n);
    else if (limitOf(n) > scrollLimits.right) scrollLimits.right = limitOf(n);
  }
  if (!(point.y > live.top && point.y < live.bottom) && point.y != 0) {
    const Fixed s = point.y > 0 ? -step.y : step.y;
    // Negated, because the vertical limits count downward while the origin's y runs up.
    const std::int64_t n = -(RoundFixed(origin.y) + RoundFixed(s));
    if (n >= -kPixelLimit && n <= kPixelLimit) {
      origin.y += s;
      scrolled = true;
    }
    if (limitOf(n) < scrollLimits.top) scrollLimits.top = limitOf(n);
    else if (limitOf(n) > scrollLimits.bottom) scrollLimits.bottom = limitOf(n);
  }
  if (!scrolled) return 0;
  PaneBeginDraw(*this);
  Draw(kDrawKeepOrigin, 0, 0);
  SetUpScrollBars();
  PaneEndDraw(*this);
  // The shift of the contents in pixels is the old origin minus the new one. An origin moved by 10
  // to the right at scale 2.0 gives -20, and the tracked points move along with what they mark.
  const ScreenPoint moved = ModelToScreen(*this, {before.x - origin.x, before.y - origin.y}, kConvertLength);
  for (ScreenPoint& p : tracking) p = {static_cast<std::int16_t>(p.x + moved.x), static_cast<std::int16_t>(p.y + moved.y)};
  return 1;
}

}  // namespace qc
