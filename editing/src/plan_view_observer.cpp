/*
 * Draws the observer's marker in a plan view, tests presses against it, and moves or turns the
 * observer. ObserverViewPoint places the marker for drawing, for hit tests and for the aiming
 * line, so these agree on where it is. The marker is drawn inverting: a second drawing with the
 * same place and angles removes the first. RedrawObserverMarker depends on that, and therefore on
 * the previous position and angles still describing the marker on screen. The functions that
 * change only one of the two copy the other into its previous field first.
 */
#include "editing/plan_view_observer.h"

#include <cstdlib>

#include "editing/editor_document.h"
#include "framework/drawing.h"
#include "framework/graphics_port.h"
#include "geometry/fixed_matrix.h"
#include "geometry/sine_tables.h"
#include "geometry/trigonometry.h"
#include "model/objects/model_object.h"

namespace qc {

namespace {

// 256 / 2 pi in 16.16: radians to 1/256 turns.
constexpr Fixed kAngleUnitsPerRadian = 2670177;

constexpr std::int16_t kMarkerFont = 125;
constexpr std::int16_t kMarkerFontSize = 16;
constexpr std::int16_t kTextOpaque = 4;

// The viewing line: an eighth of a turn on from the angle, 8 Q7 units of
// the two table entries scaled back with rounding (about 11 pixels).
constexpr std::int32_t kEighthTurn = 32;
constexpr std::int32_t kQuarterTurn = 64;
constexpr std::int32_t kAngleMask = 255;
constexpr std::int32_t kLineScale = 8;
constexpr std::int32_t kQ7Half = 64;
constexpr std::int32_t kQ7Shift = 7;

// The picture's 16 x 16 square, its centre pixel 7 in from the top left.
constexpr std::int16_t kMarkerSide = 16;
constexpr std::int16_t kMarkerCentre = 7;

// The placing tool's octagon: the square from 7 before to 8 past the point,
// its corners cut by 5.
constexpr std::int16_t kOctagonBefore = 7;
constexpr std::int16_t kOctagonAfter = 8;
constexpr std::int16_t kOctagonCut = 5;
constexpr std::int16_t kOctagonSide = 10;

// Wraps instead of clamping: 65546 comes out as 10.
std::int16_t Low16(std::int32_t v) { return static_cast<std::int16_t>(static_cast<std::uint32_t>(v) & 0xFFFF); }
// Rounds down, also below zero: -32768, which is -0.5, gives -1.
std::int16_t WholePart(Fixed v) { return static_cast<std::int16_t>(v >> 16); }

void SetMarkerDrawing() {
  SetFont(kMarkerFont, kMarkerFontSize, 0);
  SetTextMode(kTextTransparent);
  SetTransferMode(kModeInvert);
  SetPenPattern(kPatternSolid);
}

// Puts back fixed modes, not those found on entry; the font and pen pattern stay as
// SetMarkerDrawing left them.
void EndMarkerDrawing() {
  SetTransferMode(kModeCopy);
  SetTextMode(kTextOpaque);
}

}  // namespace

// The glyphs are set whatever the base class returns, and its result is passed on unchanged.
std::int16_t PlanViewObserver::InitObserver(ModelRootHolder* holder) {
  const std::int16_t result = PathObserver::InitObserver(holder);
  markerGlyphs[0] = kMarkerGlyphAlongZ;
  markerGlyphs[1] = kMarkerGlyphSide;
  return result;
}

// Projects into view units, then takes off the top left of the view's model rectangle to get pane
// pixels.
ScreenPoint ObserverViewPoint(const ViewGeometry& view, const FixedVector3& position) {
  const LongPoint origin = ViewModelRect(view);
  const LongPoint p = ViewUnitsProjected2D(view, position);
  return {Low16(p.x - origin.x), Low16(p.y - origin.y)};
}

// The reach is a square around the marker's centre, edges included. On a hit the point is moved to
// that centre, on a miss it is left alone, so a caller that needs the pressed point passes a copy.
std::int16_t HitObserverMarker(const PlanViewObserver& observer, ScreenPoint& point, const ViewGeometry& view) {
  const ScreenPoint s = ObserverViewPoint(view, observer.positionFixed);
  if (std::abs(point.x - s.x) > kMarkerHitReach || std::abs(point.y - s.y) > kMarkerHitReach) return 0;
  point = s;
  return 1;
}

void ObserverAnglesRadians(const PlanViewObserver& observer, FixedVector3& angles) {
  angles = {FixedDiv(observer.anglesFixed.x, kAngleUnitsPerRadian), FixedDiv(observer.anglesFixed.y, kAngleUnitsPerRadian),
            FixedDiv(observer.anglesFixed.z, kAngleUnitsPerRadian)};
}

// Turns radians into 1/256 turns, the inverse of ObserverAnglesRadians: a heading of pi / 2
// becomes about 64.
void SetObserverAnglesRadians(PlanViewObserver& observer, Fixed roll, Fixed pitch, Fixed heading) {
  const Fixed r = FixedMul(roll, kAngleUnitsPerRadian);
  const Fixed p = FixedMul(pitch, kAngleUnitsPerRadian);
  const Fixed h = FixedMul(heading, kAngleUnitsPerRadian);
  // Only the angles change here, so the old marker must be taken off at the present position.
  observer.previousPositionFixed = observer.positionFixed;
  SetAnglesRounded(observer, r, p, h);
}

void MoveObserverByOffset(PlanViewObserver& observer, const FixedVector3& offset) {
  // The counterpart for a move: the angles stay, so the old marker is taken off with the present
  // ones.
  observer.previousAnglesFixed = observer.anglesFixed;
  const FixedVector3 to = VectorAdd3(observer.positionFixed, offset);
  observer.SetObserverPositionFixed(to.x, to.y, to.z);
  // A point that cannot be had leaves the path as it was.
  if (observer.recording == 1) static_cast<void>(RecordPathPoint(observer));
}

void DrawObserverToolFeedback(const PlanViewObserver& observer, const ViewGeometry& view, ScreenPoint point,
                              std::int16_t tool) {
  if (tool == kToolPlaceObserver) {
    // For a point at (100, 100) the square runs from 93 to 108 and the corners fall at 98 and 103,
    // so 5 pixels are cut at either end of a side.
    const int l = point.x - kOctagonBefore, r = point.x + kOctagonAfter;
    const int t = point.y - kOctagonBefore, b = point.y + kOctagonAfter;
    PenMoveTo(l + kOctagonCut, t);
    PenLineTo(l + kOctagonSide, t);
    PenLineTo(r, t + kOctagonCut);
    PenLineTo(r, t + kOctagonSide);
    PenLineTo(l + kOctagonSide, b);
    PenLineTo(l + kOctagonCut, b);
    PenLineTo(l, t + kOctagonSide);
    PenLineTo(l, t + kOctagonCut);
    PenLineTo(l + kOctagonCut, t);
  } else if (tool == kToolAimObserver) {
    const ScreenPoint s = ObserverViewPoint(view, observer.positionFixed);
    PenMoveTo(s.x, s.y);
    PenLineTo(point.x, point.y);
  }
}

void DrawObserverMarker(const PlanViewObserver& observer, const ViewGeometry& view) {
  SetMarkerDrawing();
  DrawObserverMarkerAt(observer, view, observer.roll, observer.pitch, observer.heading, observer.positionFixed);
  EndMarkerDrawing();
}

// Must run once per change, after the new values are stored: the first drawing removes the old
// marker, the second shows the new one.
void RedrawObserverMarker(const PlanViewObserver& observer, const ViewGeometry& view) {
  SetMarkerDrawing();
  const FixedVector3& before = observer.previousAnglesFixed;
  DrawObserverMarkerAt(observer, view, WholePart(before.x), WholePart(before.y), WholePart(before.z),
                       observer.previousPositionFixed);
  DrawObserverMarkerAt(observer, view, observer.roll, observer.pitch, observer.heading, observer.positionFixed);
  EndMarkerDrawing();
}

void DrawObserverMarkerAt(const PlanViewObserver& observer, const ViewGeometry& view, std::int16_t roll,
                          std::int16_t pitch, std::int16_t heading, const FixedVector3& position) {
  const ScreenPoint s = ObserverViewPoint(view, position);
  std::int32_t a = 0;
  std::int16_t picture = 1;
  // Each axis turns with its own angle, and the signs differ because the views see the rotation
  // from different sides. Another axis draws nothing at all.
  switch (ViewDepthAxis(view)) {
    case AxisZ:
      a = heading + kEighthTurn;
      picture = 0;
      break;
    case AxisY: a = kEighthTurn - roll; break;
    case AxisX: a = pitch - kEighthTurn; break;
    default: return;
  }
  // The mask wraps negative angles too: pitch 0 gives -32, which reads entry 224. The cosine is
  // the sine a quarter turn on.
  const std::int32_t sine = SineTableQ7[static_cast<std::size_t>(a & kAngleMask)];
  const std::int32_t cosine = SineTableQ7[static_cast<std::size_t>((a + kQuarterTurn) & kAngleMask)];
  // With heading 0 seen along Z, a is 32 and both entries are about 90, so dx is 0 and dy is 11:
  // the line points straight up, as screen y grows downwards.
  const std::int32_t dx = ((cosine - sine) * kLineScale + kQ7Half) >> kQ7Shift;
  const std::int32_t dy = ((sine + cosine) * kLineScale + kQ7Half) >> kQ7Shift;
  SetForeColor(kBlack);
  PenMoveTo(s.x, s.y);
  PenLineTo(s.x + dx, s.y - dy);

  GraphicsPort* marker = DocumentMarkerPicture(observer.document, picture);
  const w16::HDC onto = CurrentDC();
  // The viewing line is already drawn by now, so without a picture or a target the marker is the
  // line alone.
  if (marker == nullptr || w16::IsNull(onto)) return;
  const w16::HDC from = marker->GetPortDC(nullptr);
  if (w16::IsNull(from)) return;
  const ScreenRect whole{0, 0, kMarkerSide, kMarkerSide};
  const ScreenRect at{static_cast<std::int16_t>(s.x - kMarkerCentre), static_cast<std::int16_t>(s.y - kMarkerCentre),
                      static_cast<std::int16_t>(s.x - kMarkerCentre + kMarkerSide),
                      static_cast<std::int16_t>(s.y - kMarkerCentre + kMarkerSide)};
  // Copied by exclusive or, like the inverted line, so that a second copy at the same place
  // restores the pixels. The borrowed context is given back right after.
  CopyBits(from, onto, whole, at, w16::SRCINVERT);
  marker->ReleasePortDC(from);
}

}  // namespace qc
