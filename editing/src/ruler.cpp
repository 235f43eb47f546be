// The ruler's numbers: the tick step chosen for the zoom, the origin nudged
// so that major ticks fall on whole pixels, the conversions between model
// values, pixels and scroll units, the tick list and snapping to it.
#include "editing/ruler.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "framework/alert_sound.h"
#include "framework/typed_array.h"

namespace qc {

namespace {

// Whole numbers to 16.16; `whole` must lie within -32768 to 32767 or the result no longer fits.
constexpr Fixed F(std::int32_t whole) { return static_cast<Fixed>(whole * FixedOne); }

// The last number counts the ticks between two medium ones, since BuildRulerTicks tests against it
// plus one. Eighths get a medium tick at 4, twelfths at 6, tenths with interval 4 at 5. Interval
// 10 gives none, as a tick's number within the step stops at 9.
constexpr RulerTickStep Eighths(Fixed step) { return {step, 8, 3}; }
constexpr RulerTickStep Twelfths(Fixed step) { return {step, 12, 5}; }
constexpr RulerTickStep Tenths(Fixed step, std::int16_t interval) { return {step, 10, interval}; }

// The entries that each unit kind uses, first and last.
struct StepRange {
  std::size_t first, last;
};
constexpr StepRange kInchSteps{6, 17};
constexpr StepRange kFootSteps{19, 37};
constexpr StepRange kMileSteps{38, 56};
constexpr StepRange kOtherSteps{63, 74};

StepRange StepsOfUnit(std::int16_t unitKind) {
  switch (unitKind) {
    case UnitInch: return kInchSteps;
    case UnitFoot: return kFootSteps;
    case UnitMile: return kMileSteps;
    default: return kOtherSteps;
  }
}

// Doublings of the reciprocal zoom until it reaches this, at most kMaxDoublings.
constexpr double kInverseTarget = 512.0;
constexpr std::int16_t kMaxDoublings = 10;

constexpr std::int16_t kPixelMax = 32767;
constexpr std::int16_t kLengthMax = 16383;
constexpr Fixed kModelMax = F(32767);

// a x b rounded half up to a whole number, without overflow.
std::int64_t WholeProduct(Fixed a, Fixed b) {
  // Two 16.16 values multiply to 32 fraction bits, so 2^31 is one half and the shift drops the
  // fraction downward. 1.5 x 1 gives 2, and -1.5 x 1 gives -1.
  return (static_cast<std::int64_t>(a) * b + (std::int64_t{1} << 31)) >> 32;
}

std::int16_t ClampPixel(std::int64_t pixel) {
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(pixel, -kPixelMax, kPixelMax));
}

// +1 for values growing with the pixel, -1 on a vertical ruler.
std::int32_t Sense(const Ruler& ruler) { return ruler.orientation == kRulerVertical ? -1 : 1; }

// The marker's value along the ruler: negated on a reversed ruler.
Fixed RulerValueOf(const Ruler& ruler, Fixed position) {
  return ruler.direction == kRulerReversed ? FixedNegate(position) : position;
}

// Stores both pixels in the handle, where drawing and the tick list read them. They go stale when
// zoom, origin or marker position change; BuildRulerTicks renews them.
void PlaceHandle(Ruler& ruler, RulerMarkerHandle& handle) {
  handle.screenPosition = RulerValueToPixel(ruler, RulerValueOf(ruler, RulerMarkerPosition(*handle.marker)), true);
  handle.secondScreenPosition =
      RulerValueToPixel(ruler, RulerValueOf(ruler, RulerMarkerSecondPosition(*handle.marker)), true);
}

}  // namespace

// Within each unit's range the steps must ascend, because SetRulerZoom stops at the first entry
// whose major ticks stand far enough apart. Fractions are rounded to 16.16: 1/192 is 341.33 units
// of 1/65536 and is stored as 0x155, which is 341.
const std::array<RulerTickStep, kRulerTickSteps> RulerTickStepTable = {{
    // 0 .. 5: 1/64 to 1/2.
    Eighths(0x400), Eighths(0x800), Eighths(0x1000), Eighths(0x2000), Eighths(0x4000), Eighths(0x8000),
    // 6 .. 18: inches.
    Eighths(F(1)), Eighths(F(2)), Twelfths(F(6)), Twelfths(F(12)), Twelfths(F(24)), Tenths(F(60), 1),
    Tenths(F(120), 4), Tenths(F(240), 4), Tenths(F(600), 4), Tenths(F(1200), 4), Tenths(F(2400), 4),
    Tenths(F(6000), 4), Tenths(F(12000), 4),
    // 19 .. 37: feet, from 1/192 (a sixteenth of an inch) up.
    Eighths(0x155), Eighths(0x2AB), Eighths(0x555), Eighths(0xAAB), Eighths(0x1555), Twelfths(0x8000),
    Twelfths(F(1)), Twelfths(F(2)), Tenths(F(5), 4), Tenths(F(10), 4), Tenths(F(20), 4), Tenths(F(50), 4),
    Tenths(F(100), 4), Tenths(F(200), 4), Tenths(F(500), 4), Tenths(F(1000), 4), Tenths(F(2000), 4),
    Tenths(F(5000), 4), Tenths(F(10000), 4),
    // 38 .. 56: miles.
    Tenths(0x400, 10), Tenths(0x800, 10), Tenths(0x1000, 10), Tenths(0x2000, 10), Tenths(0x4000, 10),
    Tenths(0x8000, 10), Tenths(F(1), 10), Tenths(F(2), 10), Tenths(F(5), 10), Tenths(F(10), 10),
    Tenths(F(20), 10), Tenths(F(50), 10), Tenths(F(100), 10), Tenths(F(200), 10), Tenths(F(500), 10),
    Tenths(F(1000), 10), Tenths(F(2000), 10), Tenths(F(5000), 10), Tenths(F(10000), 10),
    // 57 .. 62: hundredths to a half.
    Tenths(0x28F, 10), Tenths(0x51F, 10), Tenths(0xCCD, 10), Tenths(0x199A, 10), Tenths(0x3333, 10),
    Tenths(0x8000, 10),
    // 63 .. 74: every other unit.
    Tenths(F(1), 10), Tenths(F(2), 10), Tenths(F(5), 10), Tenths(F(10), 10), Tenths(F(20), 10),
    Tenths(F(50), 10), Tenths(F(100), 10), Tenths(F(200), 10), Tenths(F(500), 10), Tenths(F(1000), 10),
    Tenths(F(2000), 10), Tenths(F(5000), 10),
    // 75.
    Tenths(F(10000), 10),
}};

Ruler::Ruler() = default;

// The origin handle is a member, and the span handle and the listed guides are deleted further
// down. Only a pressed handle in none of these places is freed here with its marker; the test
// prevents a second delete.
Ruler::~Ruler() {
  // A guide still being made in the end box is the drag's alone.
  if (pressedHandle != nullptr && pressedHandle != &originHandle && pressedHandle != spanHandle &&
      guideHandles.ArrayIndexOf(&pressedHandle) < 0) {
    RulerMarkerFree(pressedHandle->marker);
    delete pressedHandle;
  }
  FreeRulerHandles(*this);
  delete originHandle.marker;
  if (spanHandle != nullptr) delete spanHandle->marker;
  delete spanHandle;
}

void Ruler::Init(std::uint16_t paneFlags) {
  Pane::Init(paneFlags);
  UnitsFormatCreate(units);
  if (originHandle.marker == nullptr) originHandle.marker = new (std::nothrow) RulerMarker;
  if (originHandle.marker != nullptr) {
    RulerMarkerSetKind(*originHandle.marker, kMarkerOrigin);
    RulerMarkerSetAxis(*originHandle.marker, axis);
  }
  displayFlags = kRulerShowTicks;
  snapping = 0;
  orientation = kRulerHorizontal;
  markerColor = {0, 0, 0};
  backColor = {0xFFFF, 0xFFFF, 0xFFFF};
  // Comes last, because it reads the unit kind and the orientation and derives tick step, origin
  // and ticks from them.
  SetRulerZoom(*this, 1.0);
}

std::int16_t RulerPaneLength(const Ruler& ruler) {
  const ScreenRect& c = ruler.content;
  return static_cast<std::int16_t>(ruler.orientation == kRulerVertical ? c.bottom - c.top : c.right - c.left);
}

std::int16_t RulerEnd(const Ruler& ruler) { return std::min(RulerPaneLength(ruler), ruler.rulerLength); }

// Takes the first step whose major ticks are at least kMinMajorSpacing apart, then bends the zoom
// to make that spacing a whole number of pixels. If step 2 is chosen at zoom 30.2, 60.4 pixels
// round to 60 and the zoom becomes 30. The return value is the zoom really used.
double SetRulerZoom(Ruler& ruler, double zoom) {
  const StepRange range = StepsOfUnit(UnitsGetKind(ruler.units));
  std::size_t chosen = range.last;
  double spacing = kMinMajorSpacing;
  for (std::size_t i = range.first; i <= range.last; ++i) {
    const double step = FixedToDouble(RulerTickStepTable[i].step);
    const double s = std::floor(step * zoom + 0.5);
    // The step is kept and its spacing cut to the maximum, which lowers the zoom. The first entry
    // has no finer step below it, hence the alert.
    if (s > kMaxMajorSpacing) {
      // Past the first entry the step below was still too close.
      if (i == range.first) PlayAlertSound(1);
      chosen = i;
      spacing = kMaxMajorSpacing;
      break;
    }
    if (s >= kMinMajorSpacing) {
      chosen = i;
      spacing = s;
      break;
    }
    if (i == range.last) {
      PlayAlertSound(1);
      spacing = kMinMajorSpacing;
    }
  }
  const RulerTickStep& entry = RulerTickStepTable[chosen];
  const double used = spacing / FixedToDouble(entry.step);
  ruler.tickStep = entry;
  ruler.majorSpacing = static_cast<std::int16_t>(spacing);
  // May be rounded: a twelfth of 1 is 5461 units of 1/65536, and twelve of them fall 4 short.
  // SnapRulerPosition therefore counts whole major steps apart.
  ruler.minorStep = FixedDiv(entry.step, F(entry.subdivisions));
  ruler.zoom = FixedFromDouble(used);
  double reciprocal = 1.0 / used;
  std::int16_t shift = 0;
  // Doubling keeps more fraction bits of a small reciprocal. At zoom 30, 1/30 is doubled ten times
  // to about 34.13, and RulerPixelToValue takes the ten bits off again through inverseShift.
  while (reciprocal < kInverseTarget && shift < kMaxDoublings) {
    reciprocal *= 2.0;
    ++shift;
  }
  ruler.inverse = FixedFromDouble(reciprocal);
  ruler.inverseShift = shift;
  // Must follow the fields above, which the nudge uses. The ticks are built explicitly afterwards
  // because SetRulerOrigin skips that when origin and base come out unchanged.
  SetRulerOrigin(ruler, ruler.origin);
  BuildRulerTicks(ruler);
  return used;
}

RulerState GetRulerState(const Ruler& ruler) {
  return {ruler.zoom, ruler.inverse, ruler.inverseShift, ruler.tickStep, ruler.minorStep, ruler.majorSpacing};
}

void SetRulerState(Ruler& ruler, const RulerState& state) {
  ruler.zoom = state.zoom;
  ruler.inverse = state.inverse;
  ruler.inverseShift = state.inverseShift;
  ruler.tickStep = state.tickStep;
  ruler.minorStep = state.minorStep;
  ruler.majorSpacing = state.majorSpacing;
  SetRulerOrigin(ruler, ruler.origin);
  BuildRulerTicks(ruler);
}

// With `relative` the value is measured from the origin, otherwise from 0. At zoom 30 and origin
// 2, value 5 lands on pixel 90, or -90 on a vertical ruler. The difference is taken in 64 bits so
// that it cannot wrap.
std::int16_t RulerValueToPixel(const Ruler& ruler, Fixed value, bool relative) {
  const std::int64_t v = relative ? static_cast<std::int64_t>(value) - ruler.origin : value;
  const Fixed clamped = static_cast<Fixed>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
  const Fixed product = FixedMul(clamped, ruler.zoom);
  // FixedMul reports overflow through FixedErrorCode, so the test has to come before another Fixed
  // call. The pixel is then pinned to the end that the sign of the integer part points to.
  if (FixedErrorCode == FixedOverflow) {
    const std::int64_t limit = FixedIntegerPart < 0 ? -kPixelMax : kPixelMax;
    return ClampPixel(Sense(ruler) * limit);
  }
  return ClampPixel(static_cast<std::int64_t>(Sense(ruler)) * FixedRoundHalfUp(product));
}

// Undoes RulerValueToPixel up to rounding: with zoom 30 and origin 2, pixel 90 gives about 3, or 5
// when relative. On a vertical ruler values fall as pixels grow.
Fixed RulerPixelToValue(const Ruler& ruler, std::int16_t pixel, bool relative) {
  const auto p = static_cast<std::int16_t>(Sense(ruler) * pixel);
  const Fixed value = FixedMulShift(ruler.inverse, p, ruler.inverseShift);
  return relative ? FixedAdd(value, ruler.origin) : value;
}

// Moves the wanted origin by a fraction of a pixel so that major ticks, counted from `zero`, hit
// whole pixels. With step 2, zoom 30, zero 0 and a wanted 5.01, r is 1.01, the tick at 4 rounds to
// pixel -30, and the origin becomes about 5. Returns the origin in force.
Fixed SetRulerOrigin(Ruler& ruler, Fixed value) {
  const Fixed step = ruler.tickStep.step;
  const std::int32_t sense = Sense(ruler);
  Fixed r = 0;
  // The % would divide by zero without a step. It also keeps the sign of its left side, so adding
  // the step and taking it again brings r into 0 to step - 1: -1 with step 2 turns into 1.
  if (step > 0) {
    const std::int64_t along = sense * (static_cast<std::int64_t>(value) - ruler.zero);
    r = static_cast<Fixed>(((along % step) + step) % step);
  }
  // The pixel of the major tick at or before pixel 0, and the origin that
  // puts that tick on it exactly.
  const auto p = static_cast<std::int16_t>(sense * RulerValueToPixel(ruler, FixedNegate(r), false));
  const Fixed tick = FixedSub(value, static_cast<Fixed>(sense * r));
  const Fixed nudged = FixedSub(tick, RulerPixelToValue(ruler, p, false));
  Fixed base = tick;
  std::int16_t basePixel = p;
  // The base tick has to lie before pixel 0, because the tick list does not mark it as major and
  // labels start one step after it. A tick right on pixel 0 therefore sends the base back one
  // major step.
  if (p == 0) {
    base = FixedSub(tick, static_cast<Fixed>(sense * step));
    basePixel = static_cast<std::int16_t>(-ruler.majorSpacing);
  }
  // Spares a rebuild. SetRulerZoom, SetRulerState and SetRulerZero build the ticks themselves, as
  // these three values may stay equal there.
  if (nudged == ruler.origin && base == ruler.baseValue && basePixel == ruler.basePixel) return nudged;
  ruler.origin = nudged;
  ruler.baseValue = base;
  ruler.basePixel = basePixel;
  BuildRulerTicks(ruler);
  return nudged;
}

void RulerCentreOn(Ruler& ruler, Fixed value) {
  const Fixed half = RulerPixelToValue(ruler, static_cast<std::int16_t>(RulerPaneLength(ruler) / 2), false);
  SetRulerOrigin(ruler, FixedSub(value, half));
}

void SetRulerZero(Ruler& ruler, Fixed value) {
  ruler.zero = value;
  if (ruler.originHandle.marker != nullptr) SetRulerMarkerPosition(*ruler.originHandle.marker, value);
  UnitsSetOrigin(ruler.units, value);
  SetRulerOrigin(ruler, ruler.origin);
  BuildRulerTicks(ruler);
}

void SetRulerUnits(Ruler& ruler, const UnitsFormat& units) {
  UnitsFormatCopy(ruler.units, units);
  // Written after the copy so that the format holds this ruler's zero, whatever origin `units`
  // brought along.
  UnitsSetOrigin(ruler.units, ruler.zero);
  SetRulerZoom(ruler, RulerZoom(ruler));
}

// Only stores; the thickness follows at the next Layout. Adding cannot clear a bit,
// kRulerFlagsSnapping writes `snapping` instead of the flags, and another `how` is ignored.
void SetRulerDisplayFlags(Ruler& ruler, std::uint8_t value, std::int16_t how) {
  if (how == kRulerFlagsSet) ruler.displayFlags = value;
  else if (how == kRulerFlagsAdd) ruler.displayFlags = static_cast<std::uint8_t>(ruler.displayFlags | value);
  else if (how == kRulerFlagsSnapping) ruler.snapping = value;
}

void SetRulerOrientation(Ruler& ruler, std::int16_t orientation) {
  ruler.orientation = orientation;
  SetRulerOrigin(ruler, ruler.origin);
}

void RulerSetAxis(Ruler& ruler, std::uint8_t axis) {
  ruler.axis = axis;
  if (ruler.originHandle.marker != nullptr) RulerMarkerSetAxis(*ruler.originHandle.marker, axis);
  if (ruler.spanHandle != nullptr) RulerMarkerSetAxis(*ruler.spanHandle->marker, axis);
}

void SetRulerMarkerColors(Ruler& ruler, std::int16_t kind, RGBColor colour) {
  if (kind == kMarkerGuide) {
    for (std::int32_t i = 0; i < ruler.guideHandles.ArrayCount(); ++i)
      SetRulerMarkerColor(*PointerAt<RulerMarkerHandle>(&ruler.guideHandles, i)->marker, colour);
  } else if (kind == kMarkerOrigin) {
    if (ruler.originHandle.marker != nullptr) SetRulerMarkerColor(*ruler.originHandle.marker, colour);
  } else if (kind == kMarkerSpan) {
    SetRulerHandleColor(ruler, colour);
  }
}

void SetRulerHandleColor(Ruler& ruler, RGBColor colour) {
  if (ruler.spanHandle != nullptr) SetRulerMarkerColor(*ruler.spanHandle->marker, colour);
}

RulerMarker* RulerMarkerOfKind(const Ruler& ruler, std::int16_t kind) {
  if (kind == kMarkerGuide) {
    const auto* first = PointerAt<RulerMarkerHandle>(&ruler.guideHandles, 0);
    return first != nullptr ? first->marker : nullptr;
  }
  if (kind == kMarkerOrigin) return ruler.originHandle.marker;
  if (kind == kMarkerSpan) return ruler.spanHandle != nullptr ? ruler.spanHandle->marker : nullptr;
  return nullptr;
}

RGBColor RulerMarkerColorOfKind(const Ruler& ruler, std::int16_t kind) {
  const RulerMarker* marker = RulerMarkerOfKind(ruler, kind);
  return marker != nullptr ? RulerMarkerColor(*marker) : ruler.markerColor;
}

// Both allocations are tried before the ruler is touched, so a failure leaves it without a span. A
// handle set here has its marker too.
bool RulerEnsureSpanMarker(Ruler& ruler) {
  if (ruler.spanHandle != nullptr) return true;
  auto* marker = new (std::nothrow) RulerMarker;
  auto* handle = new (std::nothrow) RulerMarkerHandle;
  if (marker == nullptr || handle == nullptr) {
    delete marker;
    delete handle;
    return false;
  }
  RulerMarkerSetKind(*marker, kMarkerSpan);
  RulerMarkerSetAxis(*marker, ruler.axis);
  handle->marker = marker;
  ruler.spanHandle = handle;
  return true;
}

void SetRulerSpan(Ruler& ruler, Fixed position, Fixed second) {
  if (ruler.spanHandle == nullptr) return;
  SetRulerMarkerPosition(*ruler.spanHandle->marker, position);
  SetRulerMarkerSecondPosition(*ruler.spanHandle->marker, second);
  PlaceHandle(ruler, *ruler.spanHandle);
}

void RulerSpan(const Ruler& ruler, Fixed* position, Fixed* second) {
  const RulerMarker* span = ruler.spanHandle != nullptr ? ruler.spanHandle->marker : nullptr;
  *position = span != nullptr ? RulerMarkerPosition(*span) : 0;
  *second = span != nullptr ? RulerMarkerSecondPosition(*span) : 0;
}

void FreeRulerHandles(Ruler& ruler) {
  for (std::int32_t i = 0; i < ruler.guideHandles.ArrayCount(); ++i) {
    RulerMarkerHandle* handle = PointerAt<RulerMarkerHandle>(&ruler.guideHandles, i);
    // Keeps TrackToPixel from drawing through a deleted handle. The markers themselves are not
    // deleted with their handles.
    if (handle == ruler.pressedHandle) ruler.pressedHandle = nullptr;
    delete handle;
  }
  (void)ruler.guideHandles.ArraySetCount(0);
}

// The ruler keeps only the pointer, and on false the marker is in no list. The guide gets its
// entry among the ticks at the next BuildRulerTicks.
bool AddRulerGuideMarker(Ruler& ruler, RulerMarker* marker) {
  auto* handle = new (std::nothrow) RulerMarkerHandle;
  if (handle == nullptr) return false;
  handle->marker = marker;
  if (ruler.guideHandles.ArrayAppend(&handle) < 0) {
    delete handle;
    return false;
  }
  PlaceHandle(ruler, *handle);
  return true;
}

std::int16_t RulerValueToScroll(const Ruler& ruler, Fixed value) {
  const std::int32_t units = FixedRoundHalfUp(FixedMul(value, ruler.scrollPerUnit));
  return ClampPixel(static_cast<std::int64_t>(Sense(ruler)) * units);
}

Fixed RulerScrollToValue(const Ruler& ruler, std::int16_t position) {
  return FixedMul(F(Sense(ruler) * position), ruler.unitsPerScroll);
}

// The scroll range is fixed and the scale adapts: half of it covers the farthest point from 0 of
// the content and the visible part. With low -50 and high 200, one scroll step is 200 /
// kRulerScrollUnits model units.
void Ruler::ComputeScrollRanges() {
  scrollRanges = {-kRulerScrollUnits, -kRulerScrollUnits, kRulerScrollUnits, kRulerScrollUnits};
  unitsPerScroll = FixedOne;
  scrollPerUnit = FixedOne;
  const std::int16_t visible = RulerEnd(*this);
  const std::int32_t end = FixedRoundHalfUp(RulerPixelToValue(*this, visible, true));
  const std::int32_t start = FixedRoundHalfUp(origin);
  ScreenRect contentExtent{};
  GetExtent(&contentExtent);
  std::int32_t low = 0, high = 0;
  if (orientation == kRulerVertical) {
    low = std::min<std::int32_t>(contentExtent.top, -start);
    high = std::max<std::int32_t>(contentExtent.bottom, -end);
  } else {
    low = std::min<std::int32_t>(contentExtent.left, start);
    high = std::max<std::int32_t>(contentExtent.right, end);
  }
  constexpr std::int32_t kLeastHalf = 2;
  // At least 2, which keeps the division below away from zero.
  const std::int32_t half = std::max({-low, high, kLeastHalf});
  unitsPerScroll = FixedDiv(F(half), F(kRulerScrollUnits));
  scrollPerUnit = FixedDiv(F(kRulerScrollUnits), F(half));
  const std::int16_t position = RulerValueToScroll(*this, origin);
  const Fixed visibleLength = RulerPixelToValue(*this, visible, false);
  // A page is a quarter of the visible length in scroll units, and at least 1 so that paging still
  // moves. The length is negative on a vertical ruler, hence the sign change.
  const std::int32_t quarter = FixedRoundHalfUp(FixedMul(visibleLength < 0 ? FixedNegate(visibleLength) : visibleLength,
                                                    scrollPerUnit)) / 4;
  pageStep = static_cast<std::int16_t>(std::max<std::int32_t>(quarter, 1));
  PaneSetHScrollPos(*this, position);
  PaneSetVScrollPos(*this, position);
}

void Ruler::GetExtent(ScreenRect* out) {
  *out = {-kRulerScrollUnits, -kRulerScrollUnits, kRulerScrollUnits, kRulerScrollUnits};
}

void BuildRulerTicks(Ruler& ruler) {
  const std::int32_t sense = Sense(ruler);
  ruler.originPixel = static_cast<std::int32_t>(WholeProduct(ruler.origin, ruler.zoom));
  // Pixels from the origin to where the model's range ends, 32767 to the right or -32767 downward.
  // At zoom 1 and origin 32000 that is 767 on a horizontal ruler, and 64767, cut to kLengthMax, on
  // a vertical one.
  const std::int64_t length = WholeProduct(kModelMax, ruler.zoom) - sense * static_cast<std::int64_t>(ruler.originPixel);
  ruler.rulerLength = static_cast<std::int16_t>(std::clamp<std::int64_t>(length, 0, kLengthMax));
  const std::int16_t subdivisions = std::max<std::int16_t>(ruler.tickStep.subdivisions, 1);
  const std::int16_t end = RulerEnd(ruler);
  // Room for a tick on every pixel and every guide, written in place and
  // cut to what was made: no call per tick. Without the room, no ticks.
  const std::int32_t room =
      std::max<std::int32_t>(end - ruler.basePixel, 0) + std::max<std::int32_t>(ruler.guideHandles.ArrayCount(), 0);
  if (ruler.ticks.ArraySetCount(room) != kArrayOk || room == 0) (void)ruler.ticks.ArraySetCount(0);
  auto* const first = static_cast<RulerTick*>(ruler.ticks.ArrayData());
  const bool writable = first != nullptr && ruler.ticks.ArrayCount() == room;
  std::int32_t made = 0;
  std::int32_t accumulator = 0;
  std::int16_t count = 0;
  // A tick falls on each pixel where the accumulator, falling by the
  // subdivisions a pixel, has reached 0; the pixels between are jumped.
  for (std::int32_t pixel = ruler.basePixel; writable && pixel < end; ++pixel, accumulator -= subdivisions) {
    if (accumulator > 0) {
      // Rounded up, to land on the first pixel where the accumulator is 0 or less; the loop header
      // makes the last step of the jump. With spacing 60 and 8 subdivisions, ticks fall at 0, 8,
      // 15, 23, 30 and so on from basePixel, and the eighth at exactly 60, so rounding does not
      // add up.
      const std::int32_t skip = (accumulator + subdivisions - 1) / subdivisions;
      pixel += skip - 1;
      accumulator -= (skip - 1) * subdivisions;
      continue;
    }
    accumulator += ruler.majorSpacing;
    RulerTick tick{kTickMedium, 0, static_cast<std::int16_t>(pixel), count};
    // Number 0 is the base tick before pixel 0, which keeps the medium kind and so gets no label.
    if (count > 0) {
      const std::int16_t within = static_cast<std::int16_t>(count % subdivisions);
      if (within == 0) tick.kind = kTickMajor;
      else if (within % (ruler.tickStep.mediumInterval + 1) == 0) tick.kind = kTickMedium;
      else tick.kind = kTickMinor;
    }
    first[made++] = tick;
    ++count;
  }
  if (ruler.spanHandle != nullptr) PlaceHandle(ruler, *ruler.spanHandle);
  if (ruler.originHandle.marker != nullptr) PlaceHandle(ruler, ruler.originHandle);
  for (std::int16_t i = 0; i < ruler.guideHandles.ArrayCount(); ++i) {
    RulerMarkerHandle& handle = *PointerAt<RulerMarkerHandle>(&ruler.guideHandles, i);
    PlaceHandle(ruler, handle);
    if (writable && (ruler.displayFlags & kRulerShowGuides) != 0)
      first[made++] = RulerTick{kTickMarker, 0, handle.screenPosition, i};
  }
  if (writable) (void)ruler.ticks.ArraySetCount(made);  // shrinking keeps the block
  // Stable, so that a marker on a tick comes after it. The ticks come in
  // order; only guide markers can stand out of it.
  const auto byPosition = [](const RulerTick& a, const RulerTick& b) { return a.position < b.position; };
  if (writable && !std::is_sorted(first, first + made, byPosition)) std::stable_sort(first, first + made, byPosition);
}

// Turns a pixel into a value and, with snapping on, moves the pixel to the nearest tick or guide.
// On a tick the value comes from counting steps from baseValue, which avoids the rounding of the
// pixel conversion.
Fixed SnapRulerPosition(Ruler& ruler, std::int16_t* pixel) {
  *pixel = std::min(*pixel, ruler.rulerLength);
  const std::int32_t n = ruler.ticks.ArrayCount();
  if (n == 0) return RulerPixelToValue(ruler, *pixel, true);
  // The first tick at or after the pixel, and how many steps lie before it.
  std::int32_t at = 0, steps = 0;
  for (; at < n - 1; ++at) {
    const RulerTick& tick = ArrayAt<RulerTick>(ruler.ticks, at);
    if (tick.position >= *pixel) break;
    if (tick.kind != kTickMarker) ++steps;
  }
  const RulerTick* chosen = &ArrayAt<RulerTick>(ruler.ticks, at);
  if (ruler.snapping != 0 && at > 0) {
    const RulerTick& before = ArrayAt<RulerTick>(ruler.ticks, at - 1);
    // Strictly less, so a pixel halfway goes to the later tick: between ticks at 15 and 23, 19
    // snaps to 23.
    if (*pixel - before.position < chosen->position - *pixel) {
      chosen = &before;
      if (before.kind != kTickMarker) --steps;
    }
  }
  if (ruler.snapping == 0 && chosen->position != *pixel) return RulerPixelToValue(ruler, *pixel, true);
  if (ruler.snapping != 0) *pixel = std::min(chosen->position, ruler.rulerLength);
  if (chosen->kind == kTickMarker) {
    const auto* handle = PointerAt<RulerMarkerHandle>(&ruler.guideHandles, chosen->index);
    if (handle != nullptr) return RulerValueOf(ruler, RulerMarkerPosition(*handle->marker));
  }
  const std::int16_t subdivisions = std::max<std::int16_t>(ruler.tickStep.subdivisions, 1);
  // With base 4, step 2 and eighths, 11 steps are one whole step and 3 x 0.25, which gives 6.75 on
  // a horizontal ruler.
  const std::int64_t along = static_cast<std::int64_t>(steps / subdivisions) * ruler.tickStep.step +
                             static_cast<std::int64_t>(steps % subdivisions) * ruler.minorStep;
  return static_cast<Fixed>(ruler.baseValue + Sense(ruler) * along);
}

}  // namespace qc
