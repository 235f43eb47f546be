// The model window's rulers: their axes, directions and zero points by the
// view, their guide markers, the answers to marker drags and the pointer
// reported through them.
#include "editing/model_window.h"

#include <algorithm>

#include "editing/window_ruler.h"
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

Fixed& Component(FixedVector3& v, std::int16_t axis) { return axis == kAxisX ? v.x : (axis == kAxisY ? v.y : v.z); }

ModelDefaultsPrefs* Defaults(ModelWindow& window) {
  const PreferenceSet* set = window.PreferenceSetOf();
  return set != nullptr ? dynamic_cast<ModelDefaultsPrefs*>(GetPreferenceRecord(*set, kPrefModelDefaults)) : nullptr;
}

// The horizontal ruler runs reversed in the views seen from behind.
std::int16_t HorizontalDirection(const ViewGeometry& view) {
  switch (ViewType(view)) {
    case 1:
    case 3:
    case 5:
    case 8: return kWindowRulerNormal;
    default: return kWindowRulerReversed;
  }
}

}  // namespace

void ModelWindow::AlignRulers() {
  if (horizontalRuler == nullptr || verticalRuler == nullptr) return;
  FixedVector3 origin{0, 0, 0};
  if (kind == kKindViewWindow) {
    if (const ModelDefaultsPrefs* defaults = Defaults(*this)) origin = defaults->rulerOrigin;
  } else {
    origin.x = horizontalRuler->RulerZero();
    if (horizontalRuler->RulerDirection() == kWindowRulerReversed) origin.x = -origin.x;
  }
  std::int16_t hAxis = kAxisX, vAxis = kAxisY;
  switch (ViewDepthAxis(*viewGeometry)) {
    case kAxisX:
      hAxis = kAxisY;
      vAxis = kAxisZ;
      break;
    case kAxisY: vAxis = kAxisZ; break;
    default: break;
  }
  horizontalRuler->RulerSetAxis(hAxis);
  horizontalRuler->RulerSetDirection(HorizontalDirection(*viewGeometry));
  horizontalRuler->SetRulerZero(Component(origin, hAxis));
  verticalRuler->RulerSetAxis(vAxis);
  verticalRuler->RulerSetDirection(kWindowRulerNormal);
  verticalRuler->SetRulerZero(Component(origin, vAxis));
  ModelWindowRulerOrigins(*this);
  ModelWindowSetGuideHandles(*this);
}

void ModelWindowSetGuideHandles(ModelWindow& window) {
  WindowRuler* h = window.horizontalRuler;
  WindowRuler* v = window.verticalRuler;
  if (window.guideMarkers == nullptr || h == nullptr || v == nullptr) return;
  h->FreeRulerHandles();
  v->FreeRulerHandles();
  for (std::int32_t i = 0; i < window.guideMarkers->ArrayCount(); ++i) {
    RulerMarker* marker = PointerAt<RulerMarker>(window.guideMarkers, i);
    if (marker == nullptr) continue;
    // Markers of the depth axis stay in the array without a handle.
    if (RulerMarkerAxis(*marker) == h->RulerAxis())
      h->AddRulerGuideMarker(marker, HorizontalDirection(*window.viewGeometry), &window);
    else if (RulerMarkerAxis(*marker) == v->RulerAxis())
      v->AddRulerGuideMarker(marker, kWindowRulerNormal, &window);
  }
}

void ModelWindowMarkerChanged(ModelWindow& window, std::int16_t markerKind, RulerMarker& marker) {
  const std::int16_t axis = RulerMarkerAxis(marker);
  const Fixed p = RulerMarkerPosition(marker);
  std::int16_t code = 0;
  switch (markerKind) {
    case kMarkerGuide: code = kCodeGuidesChanged; break;
    case kMarkerOrigin:
      if (WindowKind(window) == kKindViewWindow) {
        if (ModelDefaultsPrefs* defaults = Defaults(window)) Component(defaults->rulerOrigin, axis) = p;
        window.AlignRulers();
      } else if (axis == kAxisX && window.horizontalRuler != nullptr) {
        window.horizontalRuler->SetRulerZero(p);
      } else if (axis == kAxisY && window.verticalRuler != nullptr) {
        window.verticalRuler->SetRulerZero(p);
      }
      code = kCodeOriginMoved;
      break;
    case kMarkerSpan: {
      const Fixed q = RulerMarkerSecondPosition(marker);
      if (ModelDefaultsPrefs* defaults = Defaults(window)) {
        const bool ordered = FixedCompare(p, q) <= 0;
        Component(defaults->depthFrom, axis) = ordered ? p : q;
        Component(defaults->depthTo, axis) = ordered ? q : p;
      }
      code = kCodeDepthOrZoom;
      break;
    }
    default: break;
  }
  window.Message(nullptr, kNotifyEdited, code, 0);
}

FixedPoint ModelWindowTrackPointer(ModelWindow& window, ScreenPoint point, Fixed* angle) {
  DrawingView& pane = *window.drawingPane;
  Fixed h = 0, v = 0;
  if (window.horizontalRuler != nullptr && window.verticalRuler != nullptr) {
    h = window.horizontalRuler->MoveRulerCursorTick(point.x, 1);
    v = window.verticalRuler->MoveRulerCursorTick(point.y, 1);
  } else {
    const FixedPoint model = ScreenToModel(pane, point.x, point.y, kConvertPoint);
    h = model.x;
    v = model.y;
  }
  if (angle != nullptr && window.tool == kToolRotate && window.horizontalRuler != nullptr &&
      window.horizontalRuler->RulerSnapping() != 0) {
    // The whole degrees to the nearest multiple of 5 (the quotient truncated
    // toward zero), within a turn; the fraction stays.
    const std::int32_t whole = *angle >> 16;
    const Fixed fraction = *angle & 0xFFFF;
    std::int32_t snapped = kAngleSnap * ((whole + kAngleSnap / 2) / kAngleSnap);
    if (snapped >= kFullTurn) snapped -= kFullTurn;
    *angle = static_cast<Fixed>(static_cast<std::uint32_t>(snapped) << 16) | fraction;
  }
  if (window.measurementPane != nullptr) {
    MeasurementRecord record;
    record.start = pane.anchors[0];
    record.current = ProjectPointToView(*window.viewGeometry, 1, h, v);
    record.angles.z = angle != nullptr ? *angle : 0;
    record.reference = pane.anchors[2];
    RefreshMeasurements(*window.measurementPane, record);
    const FixedVector3 back = ProjectPoint(*window.viewGeometry, 0, record.current);
    h = back.x;
    v = back.y;
  }
  return {h, v};
}

void ModelWindowRulerReport(ModelWindow& window, MeasurementRecord record) {
  record.current = ProjectPoint(*window.viewGeometry, 1, record.current);
  record.start = ProjectPoint(*window.viewGeometry, 1, record.start);
  if (window.measurementPane != nullptr) RefreshMeasurements(*window.measurementPane, record);
}

void ModelWindowRulerReportEnd(ModelWindow& window) {
  for (WindowRuler* ruler : {window.horizontalRuler, window.verticalRuler})
    if (ruler != nullptr) static_cast<void>(ruler->MoveRulerCursorTick(0, 0));
  if (window.measurementPane == nullptr) return;
  MeasurementRecord record;
  record.force = kMeasureForce;
  RefreshMeasurements(*window.measurementPane, record);
}

void ModelWindowRulerOrigins(ModelWindow& window) {
  if (window.measurementPane == nullptr || window.horizontalRuler == nullptr || window.verticalRuler == nullptr)
    return;
  SetMeasureOrigin(*window.measurementPane, window.horizontalRuler->RulerZero(), window.verticalRuler->RulerZero());
}

FixedPoint ModelWindowSetRulerOrigins(ModelWindow& window, Fixed h, Fixed v) {
  WindowRuler* hr = window.horizontalRuler;
  WindowRuler* vr = window.verticalRuler;
  if (hr == nullptr || vr == nullptr) return {h, v};
  const FixedPoint kept{hr->SetRulerOrigin(h), vr->SetRulerOrigin(v)};
  SetDrawingMarkers(*window.drawingPane, hr->RulerTicks(), vr->RulerTicks());
  // The horizontal ruler's guides are vertical lines across the pane.
  SetDrawingMarkerRanges(*window.drawingPane, hr->RulerGuides(), hr->RulerActiveMarker(), vr->RulerGuides(),
                         vr->RulerActiveMarker());
  return kept;
}

FixedPoint ModelWindowGridSteps(const ModelWindow& window) {
  if (window.horizontalRuler == nullptr || window.verticalRuler == nullptr) return {0, 0};
  return {window.horizontalRuler->RulerMinorStep(), window.verticalRuler->RulerMinorStep()};
}

void ModelWindowInvalidateRulers(ModelWindow& window) {
  for (WindowRuler* ruler : {window.horizontalRuler, window.verticalRuler})
    if (ruler != nullptr) PaneInvalidate(*ruler);
}

}  // namespace qc
