// The model window's rulers: their axes, directions and zero points by the
// view, their guide markers, the answers to marker drags and the pointer
// reported through them.
#include "editing/model_window.h"

#include <algorithm>

#include "editing/ruler.h"
#include "framework/typed_array.h"
#include "geometry/view_geometry.h"
#include "model/records/preference_records.h"
#include "model/records/preference_set.h"
#include "model/records/ruler_marker.h"

namespace qc {
namespace {

constexpr std::int16_t kAxisX = 1, kAxisY = 2, kAxisZ = 3;
// Whole degrees the rotation tool snaps to, and a full turn.
constexpr std::int32_t kAngleSnap = 5;
constexpr std::int32_t kFullTurn = 360;

// Any axis other than kAxisX and kAxisY selects z. The reference points into v, so callers can
// assign through it as well as read.
Fixed& Component(FixedVector3& v, std::int16_t axis) { return axis == kAxisX ? v.x : (axis == kAxisY ? v.y : v.z); }

// Gives null when the window has no preference set or the record is of another type, so each
// caller tests the result before using it.
ModelDefaultsPrefs* Defaults(ModelWindow& window) {
  const PreferenceSet* set = window.PreferenceSetOf();
  return set != nullptr ? dynamic_cast<ModelDefaultsPrefs*>(GetPreferenceRecord(*set, kPrefModelDefaults)) : nullptr;
}

// The horizontal ruler runs reversed in the views seen from behind.
std::uint8_t HorizontalDirection(const ViewGeometry& view) {
  // A view type that is not listed here falls into the reversed case.
  switch (ViewType(view)) {
    case 1:
    case 3:
    case 5:
    case 8: return kRulerNormal;
    default: return kRulerReversed;
  }
}

// The marker a drag holds, which the pane draws across itself.
const RulerMarker* DraggedMarker(const Ruler& ruler) {
  return ruler.dragging && ruler.pressedHandle != nullptr ? ruler.pressedHandle->marker : nullptr;
}

}  // namespace

// The order matters: Component picks each zero by the axis chosen for that ruler, and
// ModelWindowSetGuideHandles sorts the guides by the rulers' axes, so both axes must be set before
// it runs. Nothing happens unless both rulers exist.
void ModelWindow::AlignRulers() {
  if (horizontalRuler == nullptr || verticalRuler == nullptr) return;
  FixedVector3 origin{0, 0, 0};
  if (kind == kKindViewWindow) {
    if (const ModelDefaultsPrefs* defaults = Defaults(*this)) origin = defaults->rulerOrigin;
  } else {
    // Other window kinds take over only the horizontal ruler's present zero; y and z stay 0. The
    // direction is tested here because RulerSetDirection below replaces it.
    origin.x = RulerZero(*horizontalRuler);
    if (horizontalRuler->direction == kRulerReversed) origin.x = -origin.x;
  }
  std::uint8_t hAxis = kAxisX, vAxis = kAxisY;
  // The rulers take the two axes lying across the view: depth x leaves y and z, depth y leaves x
  // and z, and otherwise x and y stay.
  switch (ViewDepthAxis(*viewGeometry)) {
    case kAxisX:
      hAxis = kAxisY;
      vAxis = kAxisZ;
      break;
    case kAxisY: vAxis = kAxisZ; break;
    default: break;
  }
  RulerSetAxis(*horizontalRuler, hAxis);
  RulerSetDirection(*horizontalRuler, HorizontalDirection(*viewGeometry));
  SetRulerZero(*horizontalRuler, Component(origin, hAxis));
  RulerSetAxis(*verticalRuler, vAxis);
  RulerSetDirection(*verticalRuler, kRulerNormal);
  SetRulerZero(*verticalRuler, Component(origin, vAxis));
  // Reads the zeros of both rulers, so it follows both SetRulerZero calls.
  ModelWindowRulerOrigins(*this);
  ModelWindowSetGuideHandles(*this);
}

// Builds the guide handles anew from the marker array. The old ones are freed first, or a second
// call would add another handle for the same marker. If the array or either ruler is missing, the
// existing handles stay untouched.
void ModelWindowSetGuideHandles(ModelWindow& window) {
  Ruler* h = window.horizontalRuler;
  Ruler* v = window.verticalRuler;
  if (window.guideMarkers == nullptr || h == nullptr || v == nullptr) return;
  FreeRulerHandles(*h);
  FreeRulerHandles(*v);
  for (std::int32_t i = 0; i < window.guideMarkers->ArrayCount(); ++i) {
    RulerMarker* marker = PointerAt<RulerMarker>(window.guideMarkers, i);
    if (marker == nullptr) continue;
    // Markers of the depth axis stay in the array without a handle.
    if (RulerMarkerAxis(*marker) == h->axis) static_cast<void>(AddRulerGuideMarker(*h, marker));
    else if (RulerMarkerAxis(*marker) == v->axis) static_cast<void>(AddRulerGuideMarker(*v, marker));
  }
}

// Takes a changed marker into the preferences or the rulers according to its kind, then sends the
// window one message whose code tells what changed.
void ModelWindowMarkerChanged(ModelWindow& window, std::int16_t markerKind, RulerMarker& marker) {
  const std::int16_t axis = RulerMarkerAxis(marker);
  const Fixed p = RulerMarkerPosition(marker);
  std::int16_t code = 0;
  switch (markerKind) {
    case kMarkerGuide: code = kCodeGuidesChanged; break;
    case kMarkerOrigin:
      // Only a view window writes the origin to the preferences, where AlignRulers reads it back
      // for that kind. In other windows just the ruler's zero moves.
      if (WindowKind(window) == kKindViewWindow) {
        if (ModelDefaultsPrefs* defaults = Defaults(window)) Component(defaults->rulerOrigin, axis) = p;
      }
      // Only the ruler of the marker's axis: "ORGN" moves both origin
      // markers before it tells of either, and the other one must keep its
      // new place.
      for (Ruler* ruler : {window.horizontalRuler, window.verticalRuler})
        if (ruler != nullptr && ruler->axis == axis) SetRulerZero(*ruler, p);
      // Passes on the zeros of both rulers, so it must wait until the loop has set the new one.
      ModelWindowRulerOrigins(window);
      code = kCodeOriginMoved;
      break;
    case kMarkerSpan: {
      const Fixed q = RulerMarkerSecondPosition(marker);
      if (ModelDefaultsPrefs* defaults = Defaults(window)) {
        // The two ends may come in either order, and the smaller becomes depthFrom: p at 5 and q
        // at 2 are stored as from 2, to 5.
        const bool ordered = FixedCompare(p, q) <= 0;
        Component(defaults->depthFrom, axis) = ordered ? p : q;
        Component(defaults->depthTo, axis) = ordered ? q : p;
      }
      code = kCodeDepthOrZoom;
      break;
    }
    default: break;
  }
  // Sent last, so that a receiver finds the new values in place. An unlisted kind still sends the
  // message, with code 0.
  window.Message(nullptr, kNotifyEdited, code, 0);
}

// Moves the ruler ticks to the pointer, rounds the angle in place for the rotation tool and
// refreshes the measurements. The result is the pointer's position in the view's two coordinates;
// angle may be null.
FixedPoint ModelWindowTrackPointer(ModelWindow& window, ScreenPoint point, Fixed* angle) {
  DrawingView& pane = *window.drawingPane;
  Fixed h = 0, v = 0;
  if (window.horizontalRuler != nullptr && window.verticalRuler != nullptr) {
    // Whatever is written back through these copies is dropped; only the returned coordinates
    // count.
    std::int16_t x = point.x, y = point.y;
    h = MoveRulerCursorTick(*window.horizontalRuler, &x, 1);
    v = MoveRulerCursorTick(*window.verticalRuler, &y, 1);
  } else {
    // With either ruler missing, the pane converts the point and no tick moves.
    const FixedPoint model = ScreenToModel(pane, point.x, point.y, kConvertPoint);
    h = model.x;
    v = model.y;
  }
  if (angle != nullptr && window.tool == kToolRotate && window.horizontalRuler != nullptr &&
      window.horizontalRuler->snapping != 0) {
    // The whole degrees to the nearest multiple of 5 (the quotient truncated
    // toward zero), within a turn; the fraction stays.
    const std::int32_t whole = *angle >> 16;
    // The shift rounds down, so the fraction is never negative: -0.5 splits into -1 and 0.5.
    const Fixed fraction = *angle & 0xFFFF;
    // For 13.25 degrees, (13 + 2) / 5 is 3, which gives 15 and, with the fraction, 15.25. For 12
    // degrees, 14 / 5 is 2, which gives 10.
    std::int32_t snapped = kAngleSnap * ((whole + kAngleSnap / 2) / kAngleSnap);
    // 358 and 359 round up to 360 and become 0 here. Only one turn is taken off.
    if (snapped >= kFullTurn) snapped -= kFullTurn;
    *angle = static_cast<Fixed>(static_cast<std::uint32_t>(snapped) << 16) | fraction;
  }
  if (window.measurementPane != nullptr) {
    MeasurementRecord record;
    record.start = pane.anchors[0];
    record.current = ProjectPointToView(*window.viewGeometry, 1, h, v);
    // Read after the rounding above, so the pane gets the angle that the caller gets.
    record.angles.z = angle != nullptr ? *angle : 0;
    record.reference = pane.anchors[2];
    RefreshMeasurements(*window.measurementPane, record);
    // The caller's point is projected back from the record, so it replaces the rulers' own result
    // whenever a measurement pane exists.
    const FixedVector3 back = ProjectPoint(*window.viewGeometry, 0, record.current);
    h = back.x;
    v = back.y;
  }
  return {h, v};
}

// The record comes by value because two of its points are converted here; the caller's own record
// keeps its coordinates.
void ModelWindowRulerReport(ModelWindow& window, MeasurementRecord record) {
  record.current = ProjectPoint(*window.viewGeometry, 1, record.current);
  record.start = ProjectPoint(*window.viewGeometry, 1, record.start);
  if (window.measurementPane != nullptr) RefreshMeasurements(*window.measurementPane, record);
}

void ModelWindowRulerReportEnd(ModelWindow& window) {
  for (Ruler* ruler : {window.horizontalRuler, window.verticalRuler}) {
    if (ruler == nullptr) continue;
    // The tick is handed its own present position, with 0 where tracking passes 1. One ruler alone
    // is enough here.
    std::int16_t at = ruler->cursorTick;
    static_cast<void>(MoveRulerCursorTick(*ruler, &at, 0));
  }
  if (window.measurementPane == nullptr) return;
  MeasurementRecord record;
  record.force = kMeasureForce;
  RefreshMeasurements(*window.measurementPane, record);
}

void ModelWindowRulerOrigins(ModelWindow& window) {
  if (window.measurementPane == nullptr || window.horizontalRuler == nullptr || window.verticalRuler == nullptr)
    return;
  SetMeasureOrigin(*window.measurementPane, RulerZero(*window.horizontalRuler), RulerZero(*window.verticalRuler));
}

// Returns the origins that the rulers kept, which the caller should use in place of the ones it
// asked for. Without both rulers the request comes back unchanged.
FixedPoint ModelWindowSetRulerOrigins(ModelWindow& window, Fixed h, Fixed v) {
  Ruler* hr = window.horizontalRuler;
  Ruler* vr = window.verticalRuler;
  if (hr == nullptr || vr == nullptr) return {h, v};
  const FixedPoint kept{SetRulerOrigin(*hr, h), SetRulerOrigin(*vr, v)};
  // The ticks follow from the origins, so they are rebuilt after both are set and before the pane
  // receives the lists.
  BuildRulerTicks(*hr);
  BuildRulerTicks(*vr);
  SetDrawingMarkers(*window.drawingPane, &hr->ticks, &vr->ticks);
  // The horizontal ruler's guides are vertical lines across the pane.
  SetDrawingMarkerRanges(*window.drawingPane, &hr->guideHandles, DraggedMarker(*hr), &vr->guideHandles,
                         DraggedMarker(*vr));
  return kept;
}

// A caller must be ready for steps of 0, the answer when either ruler is missing.
FixedPoint ModelWindowGridSteps(const ModelWindow& window) {
  if (window.horizontalRuler == nullptr || window.verticalRuler == nullptr) return {0, 0};
  return {window.horizontalRuler->minorStep, window.verticalRuler->minorStep};
}

void ModelWindowInvalidateRulers(ModelWindow& window) {
  for (Ruler* ruler : {window.horizontalRuler, window.verticalRuler})
    if (ruler != nullptr) PaneInvalidate(*ruler);
}

void ModelWindow::DrawCursorLine(std::int16_t pixel, std::int16_t orientation, std::int16_t style) {
  ModelWindowDrawCursorLine(*this, pixel, orientation, style);
}
void ModelWindow::RulerReport(const MeasurementRecord& record) { ModelWindowRulerReport(*this, record); }
void ModelWindow::RulerReportEnd() { ModelWindowRulerReportEnd(*this); }
// The free function needs a reference, so a null marker ends here and sends no message.
void ModelWindow::MarkerChanged(std::int16_t markerKind, RulerMarker* marker) {
  if (marker != nullptr) ModelWindowMarkerChanged(*this, markerKind, *marker);
}
void ModelWindow::ScrollView(std::int16_t horizontal, std::int16_t vertical) {
  static_cast<void>(ModelWindowAutoScroll(*this, {horizontal, vertical}));
}

// Black stands in when the editor preferences cannot be found.
RGBColor ModelWindow::GuideColor() {
  const PreferenceSet* set = PreferenceSetOf();
  const auto* pedt = set != nullptr ? dynamic_cast<const EditorPreferences*>(GetPreferenceRecord(*set, kPrefEditor))
                                    : nullptr;
  return pedt != nullptr ? pedt->guide : RGBColor{0, 0, 0};
}

// Rulers are compared by address. Null comes back for a ruler of another window, and also when the
// partner itself is missing.
Ruler* ModelWindow::PartnerRuler(const Ruler& ruler) {
  if (&ruler == horizontalRuler) return verticalRuler;
  return &ruler == verticalRuler ? horizontalRuler : nullptr;
}

// Clears the rectangle so that the caller does not read old values from it.
void ModelWindow::DepthExtent(ScreenRect* extent) {
  if (extent != nullptr) *extent = {};
}

}  // namespace qc
