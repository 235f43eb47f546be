// What a press in the plan view grabs: the observer's marker, a part of a
// selected object, or the object under the pointer (which joins the
// selection), and with it the objects the drag acts on by tool.
#include "editing/plan_view_observer.h"
#include "model/edits/object_outline.h"
#include "model/edits/object_picking.h"
#include "model/edits/view_outlines.h"
#include "plan_view_parts.h"

namespace qc {
namespace {

// The hit part that starts a drag with the tool, 0 when the press only
// changed the selection; `whole` says whether the whole selection acts.
std::int16_t PartForTool(PlanView& view, EditableObject& hit, std::int16_t part, bool wasSelected, const LongPoint& at,
                         bool& whole) {
  // Set first, so that the cases that return early leave the drag to the hit object alone.
  whole = false;
  switch (view.tool) {
    case kToolPointer:
      // Grabbing a side edge or the body moves the selection together; a cap vertex or cap edge
      // belongs to the one object that was hit.
      whole = part == kHitSideEdge || part == kHitWhole;
      return part;
    case kToolHandle9:
    case kToolEdge:
    case kToolHandle138: return kHitWhole;
    case kToolClick:
    case kToolLight:
    // The first press only selects. A press on an object already selected makes it an action
    // object, which EndCommand needs to open an editor.
    case kToolLightSmall: return wasSelected ? kHitWhole : 0;
    case kToolQuery: {
      if (ObjectOutlineKind(hit, view.geometry) != kOutlineCap) return 0;
      if (part == kHitCapVertex || part == kHitCapEdge) return part;
      if (part != kHitSideEdge && part != kHitWhole) return 0;
      // The object is asked again at the same spot, and only a cap edge in the second answer lets
      // the drag begin. The plane is a local copy, so the point held by PressHit does not change.
      FixedPoint plane = OutlineModelPointAt(view, 0);
      const std::int16_t again = ObjectMouseDown(hit, at, plane, view.geometry);
      if (again != kHitCapEdge) return 0;
      return kHitWhole;
    }
    case kToolC:
      // The edge must also have an index; -1 means there is none to work on.
      if ((part != kHitCapEdge && part != kHitSideEdge) || HitIndex(hit) == -1) return 0;
      SetHitPart(hit, kHitWhole);
      // Replaces the container that PressHit chose from the object's room just before this call.
      view.currentContainer = view.modelRoot;
      return kHitWhole;
    case kToolSkew:
      // A vertex or the body can be skewed only where the object shows its cap; a cap edge is
      // accepted without that test.
      if (part == kHitCapVertex || part == kHitWhole)
        return ObjectOutlineKind(hit, view.geometry) == kOutlineCap ? part : 0;
      return part == kHitCapEdge ? part : 0;
    case kToolScale:
      whole = true;
      return kHitWhole;
    default: return 0;
  }
}

// The press on the observer's marker: the observer's own tool for the drag.
std::int16_t PressOnObserver(PlanView& view, std::int32_t flags) {
  // Kept before the observer's tool takes its place.
  view.previousTool = static_cast<std::int16_t>(view.tool);
  const std::int16_t tool = (flags & kFlagCtrl) != 0 ? kToolAimObserver : kToolPlaceObserver;
  if (view.editWindow != nullptr) view.editWindow->UseTool(tool, flags);
  view.tool = tool;
  view.forceDrag = 1;
  // Puts the observer's own projected position, not the pressed point, in slot 0, the one
  // OutlineModelPointAt reads as the start. An empty array is left empty.
  const FixedVector3 seen = ProjectPoint(view.geometry, kModelToView, view.observer->positionFixed);
  const FixedPoint at{seen.x, seen.y};
  if (view.outlineModelPoints->ArrayCount() > 0) static_cast<void>(view.outlineModelPoints->ArraySetAt(0, &at));
  return kHitWhole;
}

}  // namespace

void PlanView::MouseDown(ScreenPoint point, std::int32_t flags) {
  DrawingView::MouseDown(point, flags);
  if (tool != kToolC) return;
  currentContainer = modelRoot;
  TrackHandles(*this, tracking[kPointRaw], flags, kTrackPress);
  // Runs only if the press left something to act on.
  if (actionObjects->ArrayCount() > 0) ComputeDrag(tracking[kPointRaw], flags, kDragPhaseForced);
}

// Returns the part that starts a drag, 0 when none should start, or kHitRefused when the object
// could not join the selection. The action objects are emptied first, so a press that ends early
// leaves none from the last one.
std::int16_t PlanView::PressHit(ScreenPoint point, std::int32_t flags) {
  static_cast<void>(actionObjects->ArraySetCount(0));
  if (observer != nullptr) {
    // A copy, because a hit overwrites the point with the marker's centre. The marker is tried
    // before the objects and so wins over one beneath it.
    ScreenPoint onMarker = point;
    if (HitObserverMarker(*observer, onMarker, geometry) != 0) return PressOnObserver(*this, flags);
  }
  if (selection == nullptr || modelRoot == nullptr) return 0;
  const bool shift = (flags & kFlagShift) != 0;
  const LongPoint at = ViewUnits(*this, point);
  EditableObject* hit = nullptr;
  std::int16_t part = kHitNothing;
  FixedPoint plane = OutlineModelPointAt(*this, 0);
  // Selected objects come first, in selection order, so one of them can be grabbed even where
  // another object lies over it.
  for (std::int32_t i = 0; i < selection->ArrayCount() && hit == nullptr; ++i) {
    EditableObject* object = EditableAt(selection, i);
    if (object == nullptr) continue;
    part = ObjectMouseDown(*object, at, plane, geometry);
    if (part != kHitNothing) hit = object;
  }
  bool wasSelected = hit != nullptr;
  if (hit == nullptr) {
    const std::int16_t mode = (flags & kFlagCtrl) != 0 && tool == kToolHandle138 ? kPickLocked : kPickFree;
    // Getting the root itself back means that nothing was hit; only then is the trace root
    // searched, under the same rule.
    EditableObject* found = SelectObjectAtPoint(*modelRoot, at, geometry, modelRoot, mode);
    if (found == modelRoot && traceRoot != nullptr) {
      found = SelectObjectAtPoint(*traceRoot, at, geometry, traceRoot, mode);
      if (found == traceRoot) found = nullptr;
    }
    if (found == modelRoot) found = nullptr;
    if (found == nullptr) {
      // A press on empty ground clears the selection, but with Shift it stays.
      static_cast<void>(SelectObject(*this, nullptr, shift ? 0 : 1));
      return 0;
    }
    ModelObject* model = found;
    wasSelected = selection->ArrayIndexOf(&model) >= 0;
    // A refusal can happen only with Shift, since otherwise the selection is emptied first and no
    // other room is left to clash with.
    if (!wasSelected && SelectObject(*this, found, shift ? 0 : 1) != 0) return kHitRefused;
    hit = found;
    part = HitPart(*found);
  }
  // Shift on an object already selected takes it out.
  if (wasSelected && shift) {
    // An object that joined in this same press has wasSelected false and is not taken out again.
    static_cast<void>(SelectObject(*this, hit, 0));
    return 0;
  }
  // The three points start equal, so the drag begins with no distance covered.
  tracking[kPointRaw] = tracking[kPointCurrent] = tracking[kPointPrevious] = point;
  angleExtra = previousAngle = angle;
  ModelObject* room = ContainingShape(*hit);
  // An object outside any containing shape, or in one that is not editable, falls back to the
  // model root.
  currentContainer = room != nullptr ? AsEditable(room) : modelRoot;
  if (currentContainer == nullptr) currentContainer = modelRoot;
  containerChildren = currentContainer->children;
  bool whole = false;
  const std::int16_t result = PartForTool(*this, *hit, part, wasSelected, at, whole);
  if (result == 0) return 0;
  if (whole) static_cast<void>(selection->ArrayCopyTo(*actionObjects));
  else {
    ModelObject* model = hit;
    static_cast<void>(actionObjects->ArrayAppend(&model));
  }
  // The press snapped onto the vertex or edge it grabbed.
  if (wasSelected && outlineModelPoints->ArrayCount() > 0)
    static_cast<void>(outlineModelPoints->ArraySetAt(0, &plane));
  return result;
}

}  // namespace qc
