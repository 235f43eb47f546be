// What a drag in the plan view shows while it goes on (the drop container
// of a move, the link target, each tool's bands) and where it settles.
#include "editing/drag_feedback.h"
#include "editing/object_drawing.h"
#include "editing/plan_view_observer.h"
#include "framework/alert_sound.h"
#include "framework/drawing.h"
#include "model/edits/object_containment.h"
#include "model/edits/object_picking.h"
#include "plan_view_parts.h"

namespace qc {
namespace {

// The finder answers the root when the point is in no shape.
bool IsRoot(const ModelObject* object) { return object == nullptr || object->kind == kKindRoot; }

// The shape a move drops into at the point: the current container's child
// under it, or the first unselected shape found climbing out of it.
EditableObject* DropTarget(PlanView& view, const LongPoint& at) {
  const DynamicArray* skip = view.actionObjects.get();
  EditableObject* found = FindObjectAtPoint(*view.currentContainer, nullptr, view.geometry, at, skip);
  if (found == view.currentContainer) return found;
  ModelObject* candidate = found != nullptr ? found : view.modelRoot;
  for (;;) {
    EditableObject* within = IsRoot(candidate) ? view.modelRoot : AsEditable(ContainingShape(*candidate));
    if (within == nullptr) within = view.modelRoot;
    EditableObject* f = FindObjectAtPoint(*within, nullptr, view.geometry, at, skip);
    if (f != nullptr && HitPart(*f) == kHitNothing) return f;
    if (IsRoot(candidate)) return view.modelRoot;
    candidate = within;
  }
}

// A link target: its depth extents meet the dragged object's, it is free,
// and one of its faces lies edge-on under the point (which becomes its hit).
bool TakesLink(PlanView& view, EditableObject* candidate, const EditableObject& dragged, const LongPoint& at) {
  if (candidate == nullptr) return false;
  if ((ContainmentOnAxis(*candidate, dragged, PlanViewDepthAxis(view)) & kPartlyContained) == 0) return false;
  if (ObjectLockFlags(*candidate) != 0) return false;
  const std::int16_t face = HitTestObjectTight(*candidate, at, view.geometry);
  if (face == -1) return false;
  candidate->hitFace = face;
  return true;
}

EditableObject* LinkTarget(PlanView& view, EditableObject& dragged, const LongPoint& at) {
  if (TakesLink(view, view.currentContainer, dragged, at)) return view.currentContainer;
  for (std::int32_t i = 0; i < ArrayCountOf(view.containerChildren); ++i) {
    EditableObject* child = EditableAt(view.containerChildren, i);
    if (child == &dragged || child == view.currentContainer) continue;
    if (TakesLink(view, child, dragged, at)) return child;
  }
  EditableObject* room = AsEditable(ContainingShape(dragged));
  if (room != view.modelRoot && room != view.currentContainer && TakesLink(view, room, dragged, at)) return room;
  return view.modelRoot;
}

}  // namespace

void PlanView::ComputeDrag(ScreenPoint point, std::int32_t flags, std::int16_t phase) {
  if (modelRoot == nullptr || currentContainer == nullptr || actionObjects->ArrayCount() == 0) return;
  if (ArrayCountOf(containerChildren) == 0) return;
  EditableObject* first = EditableAt(actionObjects.get(), 0);
  if (first == nullptr) return;
  const LongPoint at = ViewUnits(*this, point);
  if (tool == kToolPointer) {
    const std::int16_t part = HitPart(*first);
    if ((flags & kFlagCtrl) != 0 || (part != kHitWhole && part != kHitSideEdge)) return;
    EditableObject* before = currentContainer;
    currentContainer = DropTarget(*this, at);
    // The target's outline inverts: shown at the start, moved with the
    // pointer, taken away at the end.
    if (phase == kDragPhaseMove) {
      if (currentContainer == before) return;
      DrawObjectOutlineXor(*before, geometry);
      DrawObjectOutlineXor(*currentContainer, geometry);
    } else if (phase == kDragPhaseStart || phase == kDragPhaseEnd) {
      DrawObjectOutlineXor(*currentContainer, geometry);
    }
  } else if (tool == kToolC) {
    EditableObject* target = LinkTarget(*this, *first, at);
    if (target == currentContainer) return;
    currentContainer = target;
    PlayAlertSound(kAlertProgram);  // a click as the target changes
  }
}

std::int16_t PlanView::DrawDragFeedback(std::int32_t flags) {
  const auto keys = static_cast<std::int16_t>(flags);
  const ScreenPoint press = tracking[kPointPress], previous = tracking[kPointPrevious];
  const auto each = [this](auto&& draw) {
    std::int16_t answer = 1;
    for (std::int32_t i = 0; i < actionObjects->ArrayCount(); ++i)
      if (EditableObject* object = EditableAt(actionObjects.get(), i); object != nullptr && draw(*object) == 0)
        answer = 0;
    return answer;
  };
  switch (tool) {
    case kToolPlaceObserver:
    case kToolAimObserver:
      if (observer == nullptr) return 0;
      DrawObserverToolFeedback(*observer, geometry, previous, static_cast<std::int16_t>(tool));
      return 1;
    case kToolPointer:
    case kToolC:
      return each([&](EditableObject& object) {
        const ScreenPoint anchor =
            (flags & kFlagCtrl) != 0 && HitPart(object) == kHitCapVertex ? tracking[kPointCurrent] : press;
        return DrawReshapeFeedback(object, anchor, previous, previous, keys, geometry);
      });
    case kToolHandle9:
    case kToolHandle138:
      return each([&](EditableObject& object) { return DrawReshapeFeedback(object, press, press, press, keys, geometry); });
    case kToolQuery:
      return each([&](EditableObject& object) { return DrawEdgeDragFeedback(object, previous, keys, geometry); });
    case kToolRotate:
      PenMoveTo(press.x, press.y);
      PenLineTo(previous.x, previous.y);
      return each([&](EditableObject& object) {
        DrawRotateFeedback(object, press, static_cast<std::int16_t>(previousAngle >> 16), geometry);
        return std::int16_t{1};
      });
    case kToolSkew:
      return each([&](EditableObject& object) { return DrawMoveFeedback(object, press, previous, previous, keys, geometry); });
    case kToolScale:
      return each([&](EditableObject& object) {
        return DrawScaleFeedback(object, tracking[kPointPivot], scaleFactors.x, scaleFactors.y, keys, geometry);
      });
    case kToolEdge:
      return 1;  // nothing shown, but the release still takes the colour
    default: return 0;
  }
}

}  // namespace qc
