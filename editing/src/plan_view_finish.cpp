// A finished drag in the plan view becomes exactly one undo group of object
// edits, by tool; the observer's tools move and turn the walk observer, and
// the eyedropper takes an object's colour.
#include <algorithm>
#include <cmath>

#include "editing/commit_pane_edit.h"
#include "editing/model_window.h"
#include "editing/plan_view_observer.h"
#include "editing/scaled_view.h"
#include "geometry/trigonometry.h"
#include "model/edits/object_geometry_edits.h"
#include "model/edits/object_picking.h"
#include "model/edits/view_outlines.h"
#include "model/objects/prism.h"
#include "plan_view_parts.h"

namespace qc {
namespace {

// The view word of a free outline, which reshapes with Ctrl leave.
constexpr std::int16_t kFreeOutline = kViewPolygon;
// The hit part of a further handle.
constexpr std::int16_t kHitFurtherHandle = 0x20;
// Outlines rebuilt with their vertices chosen again.
constexpr std::int16_t kRebuildReselect = 2;
// pi / 2, which the observer's heading counts from in the side views.
constexpr Fixed kQuarterTurn = 0x00019220;

FixedVector3 Less(const FixedVector3& a, const FixedVector3& b) {
  return {FixedSub(a.x, b.x), FixedSub(a.y, b.y), FixedSub(a.z, b.z)};
}

// What the tools' records leave for the common tail.
struct DragEdit {
  // The record functions fill this through BeginUndoGroup and return true only once it is set,
  // because CommitDrag dereferences it without a test.
  UndoGroup* group = nullptr;
  // Makes CommitDrag report changed geometry for each object after the commit. A plain move, a
  // rotation and the lock and hide tools leave it false.
  bool geometry = false;
  // Set only when a reparent record was really added, so that CommitDrag searches the records of
  // trace objects just then.
  bool reparented = false;
  // Lock and hide take the objects out of the selection and only ask for a
  // redraw.
  bool leavesSelection = false;
};

// The observer's position is taken into the view, loses its depth there and is brought back. The
// offset runs from that flattened point to the point reached, so the observer's own depth does not
// enter the difference.
void MoveObserver(PlanView& view, const FixedVector3& current) {
  PlanViewObserver& observer = *view.observer;
  FixedVector3 seen = ProjectPoint(view.geometry, kModelToView, observer.positionFixed);
  seen.z = 0;
  const FixedVector3 flat = ProjectPoint(view.geometry, kViewToModel, seen);
  // The path records where the walk goes, not where the marker was put.
  const std::int16_t recording = observer.recording;
  observer.recording = 0;
  MoveObserverByOffset(observer, Less(current, flat));
  observer.recording = recording;
}

// The angles are put into view order, where z is the turn seen in this view. Only z is replaced
// before they are put back into model order, so the other two angles keep their values.
void TurnObserver(PlanView& view, FixedPoint from, FixedPoint to) {
  PlanViewObserver& observer = *view.observer;
  FixedVector3 angles{};
  ObserverAnglesRadians(observer, angles);
  FixedVector3 seen = PermuteViewTriple(view.geometry, kModelToView, angles);
  Fixed direction = 0;
  // Without this test a click with no drag would have no direction to take; it keeps 0 instead.
  if (from != to)
    direction = FixedFromDouble(std::atan2(FixedToDouble(FixedSub(to.y, from.y)), FixedToDouble(FixedSub(to.x, from.x))));
  const std::int16_t axis = PlanViewDepthAxis(view);
  // In these views a drag straight up, from (0, 0) to (0, 1), gives pi / 2 from atan2 and so a
  // heading of about 0 after the subtraction.
  if (axis == 2 || axis == 3) direction = FixedSub(direction, kQuarterTurn);
  seen.z = direction;
  const FixedVector3 back = PermuteViewTriple(view.geometry, kViewToModel, seen);
  SetObserverAnglesRadians(observer, back.x, back.y, back.z);
}

// Turning uses the two outline points in view coordinates, placing only the model point p1. Both
// tools serve for one drag: the previous tool comes back even when there is no observer to change.
void ObserverDrag(PlanView& view, FixedPoint m0, FixedPoint m1, const FixedVector3& p1) {
  if (view.observer != nullptr) {
    if (view.tool == kToolPlaceObserver) MoveObserver(view, p1);
    else TurnObserver(view, m0, m1);
  }
  if (view.editWindow != nullptr) view.editWindow->UseTool(view.previousTool, 0);
  view.tool = view.previousTool;
  // While this is nonzero FinishDrag runs without any action objects. Clearing it makes the next
  // drag need objects again.
  view.forceDrag = 0;
  NotifyWindow(view, kNotifyEdited, kCodeObserverMoved);
}

// The object's point on its extrusion axis at the point's coordinate there.
FixedVector3 OnAxis(const EditableObject& object, const FixedVector3& p) {
  const std::uint8_t axis = ExtrusionAxis(object);
  // For an object extruded along AxisY and p = (5, 7, 2), h is 7. The 5 and the 2 are dropped, so
  // sideways pointer movement does not reach the record.
  const Fixed h = axis == AxisX ? p.x : (axis == AxisY ? p.y : p.z);
  return AxisPoint(axis, 0, 0, h);
}

// The record names no object. It holds the index and the two points for the whole drag, and
// CommitDrag later adds each object to the group as a target.
void AddVectorRecord(UndoGroup& group, std::int16_t code, bool keepContents, std::int16_t index,
                     const FixedVector3& p0, const FixedVector3& p1) {
  auto* record = AddRecord<ObjectVectorUndoRecord>(group, code);
  if (record == nullptr) return;
  if (keepContents) SetUndoByte(*record, 0);
  SetUndoCount(*record, index);
  SetUndoVectors(*record, p0, p1);
}

// Both callers add this record before the vector record, so the change to a free outline stands
// ahead of the vertex or edge edit in the group.
void AddViewWordRecord(UndoGroup& group) {
  if (auto* record = AddRecord<ObjectViewWordUndoRecord>(group, kUndoViewWord)) SetViewWordUndoValue(*record, kFreeOutline);
}

// The pointer tool: a move into the container under the pointer, or a
// reshape by the part grabbed.
bool PointerRecords(PlanView& view, DragEdit& edit, std::int32_t flags, FixedVector3 p0, FixedVector3 p1) {
  // The first action object alone decides the part, the axis and the vertex index. The resulting
  // records then go to all the action objects.
  EditableObject& first = *EditableAt(view.actionObjects.get(), 0);
  const bool ctrl = (flags & kFlagCtrl) != 0;
  std::int16_t main = 0;
  bool freeOutline = false;
  // Only a move of the whole object looks for a container. For the reshapes this stays null, so
  // they add no reparent record.
  EditableObject* drop = nullptr;
  switch (HitPart(first)) {
    case kHitSideEdge:
    case kHitWhole: {
      main = kUndoMove;
      const ScreenPoint previous = view.tracking[kPointPrevious];
      drop = FindObjectAtPoint(*view.modelRoot, nullptr, view.geometry, ViewUnits(view, previous), view.actionObjects.get());
      break;
    }
    case kHitCapEdge:
      // With the extrusion along the view's depth the cap is seen face on, and its edge is an edge
      // of the outline. From the side the same part stands for an end of the prism, so the drag
      // moves that end.
      if (ExtrusionAxis(first) == PlanViewDepthAxis(view)) {
        main = kUndoEditEdge;
        freeOutline = ctrl;
      } else {
        const std::int16_t direction = HandleDirection(first, view.geometry);
        edit.group = BeginUndoGroup(kUndoObjects);
        if (direction != 1 && direction != 2) return false;  // the new group stays empty
        main = direction == 1 ? kUndoMoveEnd0 : kUndoMoveEnd1;
        p0 = OnAxis(first, p0);
        p1 = OnAxis(first, p1);
      }
      break;
    case kHitFurtherHandle:
      main = kUndoShiftOrigin;
      freeOutline = ctrl;
      break;
    case kHitCapVertex:
      main = kUndoMoveVertex;
      freeOutline = ctrl;
      break;
    default: return false;
  }
  // The end move above may already have begun the group. Beginning another here would replace it.
  if (edit.group == nullptr) edit.group = BeginUndoGroup(kUndoObjects);
  if (edit.group == nullptr) return false;
  // A drop on nothing, or on the container the object is already in, adds no reparent record and
  // leaves the drag a plain move.
  if (drop != nullptr && drop != ContainingShape(first)) {
    if (auto* record = AddRecord<ObjectReparentUndoRecord>(*edit.group, kUndoReparent)) {
      SetUndoOwner(*record, drop);
      edit.reparented = true;
    }
  }
  if (freeOutline) AddViewWordRecord(*edit.group);
  AddVectorRecord(*edit.group, main, ctrl, HitVertexIndex(first, view.geometry), p0, p1);
  edit.geometry = main != kUndoMove;
  return true;
}

// The vertex tool: a vertex dragged off deletes it, an edge dragged out
// inserts one; rectangles, and regular polygons without Ctrl, become free
// outlines.
bool VertexRecords(PlanView& view, DragEdit& edit, std::int32_t flags, const FixedVector3& p0, const FixedVector3& p1) {
  EditableObject& first = *EditableAt(view.actionObjects.get(), 0);
  const std::int16_t part = HitPart(first);
  if (part != kHitCapVertex && part != kHitCapEdge) return false;
  edit.group = BeginUndoGroup(kUndoObjects);
  if (edit.group == nullptr) return false;
  const std::int16_t word = ObjectView(first);
  // A circle word with Ctrl held keeps its word, so the outline stays regular with a vertex more
  // or less. A rectangle changes its word with or without Ctrl.
  if (word == kViewRectangle || (word == kViewCircle && (flags & kFlagCtrl) == 0)) AddViewWordRecord(*edit.group);
  AddVectorRecord(*edit.group, part == kHitCapVertex ? kUndoDeleteVertex : kUndoInsertVertex, false,
                  HitVertexIndex(first, view.geometry), p0, p1);
  edit.geometry = true;
  return true;
}

// The face link: the dragged object's face is put onto the target's face,
// turned to face it, and the two are linked.
bool LinkRecords(PlanView& view, DragEdit& edit, std::int32_t flags) {
  // The drag is computed once more for the current point before currentContainer is read, so the
  // target is the one under the release.
  view.ComputeDrag(view.tracking[kPointCurrent], flags, kDragPhaseForced);
  EditableObject* target = view.currentContainer;
  // The model root is the room for all objects and not an object with a face to link to, so it
  // counts as no target.
  if (target == nullptr || target == view.modelRoot) return false;
  EditableObject& s = *EditableAt(view.actionObjects.get(), 0);
  edit.group = BeginUndoGroup(kUndoObjects);
  if (edit.group == nullptr) return false;
  const FixedVector3 targetPoint = CopyFaceData(*target, HitIndex(*target));
  const FixedVector3 ownPoint = CopyFaceData(s, HitIndex(s));
  // Faces whose points already coincide need no move record. The order in the group is move, turn,
  // link.
  if (targetPoint != ownPoint) AddVectorRecord(*edit.group, kUndoMove, false, HitIndex(s), ownPoint, targetPoint);
  const FixedVector3 targetNormal = FaceNormalOrDefault(*target, HitIndex(*target));
  FixedVector3 ownNormal = FaceNormalOrDefault(s, HitIndex(s));
  const auto negate = [](FixedVector3& v) { v = {FixedNegate(v.x), FixedNegate(v.y), FixedNegate(v.z)}; };
  // Inside its target the face looks the same way as the target's.
  if (ContainingShape(s) == target) negate(ownNormal);
  // This flip adds to the one above: for an object inside its target, Ctrl negates the normal a
  // second time and so restores its first direction.
  if ((flags & kFlagCtrl) != 0) negate(ownNormal);
  const FixedVector3 turn = RotationBetweenVectors(ownNormal, targetNormal, PlanViewDepthAxis(view));
  if (turn != ZeroVector3) {
    if (auto* record = AddRecord<ObjectRotateUndoRecord>(*edit.group, kUndoRotateAbout)) {
      SetUndoCount(*record, HitIndex(s));
      SetUndoSecondVectors(*record, ZeroVector3, turn);
      // Here the target's point comes first and the object's own second, the reverse of the move
      // record above.
      SetUndoVectors(*record, targetPoint, ownPoint);
    }
  }
  // The link is recorded even when the faces already meet and neither a move nor a turn was
  // needed.
  if (auto* record = AddRecord<ObjectFaceLinkUndoRecord>(*edit.group, kUndoLinkFaces)) {
    SetUndoPointer(*record, target, HitIndex(*target));
    SetUndoCount(*record, HitIndex(s));
  }
  edit.geometry = true;
  return true;
}

// The offset tool moves an end of the prism by the handle grabbed.
bool OffsetRecords(PlanView& view, DragEdit& edit, const FixedVector3& p0, const FixedVector3& p1) {
  EditableObject& first = *EditableAt(view.actionObjects.get(), 0);
  const std::int16_t part = HitPart(first);
  const std::int16_t direction = HandleDirection(first, view.geometry);
  std::int16_t code = 0;
  if (part == kHitCapVertex || part == kHitSideEdge || part == kHitWhole) {
    // These parts count only when the view looks along the extrusion. A cap edge needs no such
    // test, but must have direction 1 or 2.
    if (ExtrusionAxis(first) != PlanViewDepthAxis(view)) return false;
    code = direction == 1 ? kUndoMoveEnd0 : kUndoMoveEnd1;
  } else if (part == kHitCapEdge) {
    edit.group = BeginUndoGroup(kUndoObjects);
    if (direction != 1 && direction != 2) return false;  // the new group stays empty
    code = direction == 1 ? kUndoMoveEnd0 : kUndoMoveEnd1;
  } else {
    return false;
  }
  if (edit.group == nullptr) edit.group = BeginUndoGroup(kUndoObjects);
  if (edit.group == nullptr) return false;
  AddVectorRecord(*edit.group, code, false, HitVertexIndex(first, view.geometry), p0, p1);
  edit.geometry = true;
  return true;
}

// The scale tool: factors per model axis from the pivot, the press and the
// point reached.
bool ScaleRecords(PlanView& view, DragEdit& edit, std::int32_t flags) {
  // With three or more points the outline holds pivot, press and current point in that order. With
  // fewer it holds only press and current, and the pivot comes from the tracking points, converted
  // from screen to model units.
  const std::int32_t n = view.outlineModelPoints->ArrayCount();
  FixedPoint pivot{}, press{}, current{};
  if (n >= 3) {
    pivot = OutlineModelPointAt(view, 0);
    press = OutlineModelPointAt(view, 1);
    current = OutlineModelPointAt(view, 2);
  } else {
    const ScreenPoint at = view.tracking[kPointPivot];
    pivot = ScreenToModel(view, at.x, at.y, kConvertPoint);
    press = OutlineModelPointAt(view, 0);
    current = OutlineModelPointAt(view, 1);
  }
  Fixed depth = 0;
  // Shift scales the depth axis as well, so only then does the pivot need a depth of its own;
  // otherwise it stays 0.
  if ((flags & kFlagShift) != 0) view.DefaultPivot(&depth);
  const FixedVector3 o = ProjectPoint(view.geometry, kViewToModel, {pivot.x, pivot.y, depth});
  const FixedVector3 p = ProjectPointToView(view.geometry, kViewToModel, press.x, press.y);
  const FixedVector3 c = ProjectPointToView(view.geometry, kViewToModel, current.x, current.y);
  // The factor is the distance from the pivot now over the distance at the press: pivot 2, press 4
  // and current 7 give 5 / 2 = 2.5. A press level with the pivot would divide by zero and gives 1.
  // A current point level with the pivot also gives 1, as a factor of 0 would flatten the object.
  const auto factor = [](Fixed c1, Fixed p1, Fixed o1) {
    const Fixed below = FixedSub(p1, o1);
    const Fixed f = below == 0 ? 0 : FixedDiv(FixedSub(c1, o1), below);
    return f == 0 ? FixedOne : f;
  };
  FixedVector3 factors{factor(c.x, p.x, o.x), factor(c.y, p.y, o.y), factor(c.z, p.z, o.z)};
  // One factor for all axes keeps the proportions: 1.5, 1.2 and 1 become 1.5 three times.
  if ((flags & kFlagShift) != 0) factors.x = factors.y = factors.z = std::max({factors.x, factors.y, factors.z});
  edit.group = BeginUndoGroup(kUndoObjects);
  if (edit.group == nullptr) return false;
  auto* record = AddRecord<ObjectScaleUndoRecord>(*edit.group, kUndoScaleAbout);
  if (record == nullptr) return false;
  if ((flags & kFlagCtrl) != 0) SetUndoByte(*record, 0);
  SetUndoCount(*record, 0);
  SetUndoSecondVectors(*record, factors, o);
  edit.geometry = true;
  return true;
}

// The view keeps both angles in degrees. Each is converted to radians and turned into a model
// vector about the view's depth, and the record takes these two together with the press and
// release points.
bool RotateRecords(PlanView& view, DragEdit& edit, std::int32_t flags, const FixedVector3& p0, const FixedVector3& p1) {
  const FixedVector3 a = ModelVectorFromDepth(view.geometry, DegreesToRadians(view.angleExtra));
  const FixedVector3 b = ModelVectorFromDepth(view.geometry, DegreesToRadians(view.previousAngle));
  edit.group = BeginUndoGroup(kUndoObjects);
  if (edit.group == nullptr) return false;
  auto* record = AddRecord<ObjectRotateUndoRecord>(*edit.group, kUndoRotateAbout);
  if (record == nullptr) return false;
  if ((flags & kFlagCtrl) != 0) SetUndoByte(*record, 0);
  SetUndoSecondVectors(*record, a, b);
  SetUndoVectors(*record, p0, p1);
  return true;
}

// The code alone says what happens to the objects, so the record gets no values. The flag for
// leaving the selection is set only after the record exists.
bool FlagRecords(DragEdit& edit, std::int16_t code, bool leaves) {
  edit.group = BeginUndoGroup(kUndoObjects);
  if (edit.group == nullptr || MakeUndoRecord(*edit.group, code) == nullptr) return false;
  edit.leavesSelection = leaves;
  return true;
}

// No undo group is begun and no object changes. The colour only becomes the edit window's current
// one, taken from the inside with Ctrl and from the outside without.
void TakeColour(PlanView& view, std::int32_t flags) {
  EditableObject& first = *EditableAt(view.actionObjects.get(), 0);
  const RGBColor colour = ObjectColor(first, (flags & kFlagCtrl) != 0 ? kObjectInside : kObjectOutside);
  if (view.editWindow != nullptr) view.editWindow->SetCurrentColor(colour);
}

// Objects of the trace layers stay filed in the trace root whatever they
// are dropped on.
void KeepTraceObjectFiled(PlanView& view, const EditableObject& object, DynamicArray& records) {
  if (view.traceRoot == nullptr || object.container != view.traceRoot) return;
  // Counting down matters because a removal shifts the later records: after removing index 1, old
  // index 2 sits at 1, and it has already been looked at.
  for (std::int32_t i = records.ArrayCount() - 1; i >= 0; --i) {
    UndoRecord* record = PointerAt<UndoRecord>(&records, i);
    if (UndoActionCode(*record) != kUndoReparent) continue;
    static_cast<void>(records.ArrayRemoveAt(i));
    // The record is freed only after it has left the list, so the list does not hold a dead
    // pointer at commit.
    record->Free();
  }
}

void CommitDrag(PlanView& view, DragEdit& edit) {
  DynamicArray& objects = *view.actionObjects;
  for (std::int32_t i = 0; i < objects.ArrayCount(); ++i) {
    EditableObject* object = EditableAt(&objects, i);
    DynamicArray* records = AddUndoTarget(*edit.group, object, nullptr, kUndoTargetObject);
    if (records == nullptr) {
      // Half a drag is not made: nothing at all is.
      static_cast<void>(BeginUndoGroup(kUndoEmpty));
      return;
    }
    // This must come before the commit, while the object's container still shows where it was
    // filed before the drag.
    if (edit.reparented) KeepTraceObjectFiled(view, *object, *records);
  }
  // On failure the hit parts, selection and outlines stay as they were and no message goes out.
  // FinishDrag still empties the action list.
  if (CommitPaneEdit(*edit.group) != 0) return;
  for (std::int32_t i = 0; i < objects.ArrayCount(); ++i) {
    EditableObject* object = EditableAt(&objects, i);
    // The part that was grabbed may be gone, for example after a vertex is deleted, so the hit
    // goes back to the whole object.
    SetHitPart(*object, kHitWhole);
    if (edit.leavesSelection) {
      // The selection stores ModelObject pointers and ArrayIndexOf compares through an address, so
      // the pointer is first converted into a variable of that type.
      ModelObject* model = object;
      if (const std::int32_t at = view.selection->ArrayIndexOf(&model); at >= 0)
        static_cast<void>(view.selection->ArrayRemoveAt(at));
    }
    RebuildObjectOutlines(*object, kRebuildReselect);
  }
  // A separate loop, so that the first message goes out only when the outlines of all the dragged
  // objects have been rebuilt.
  if (edit.geometry)
    for (std::int32_t i = 0; i < objects.ArrayCount(); ++i) TellObjectChanged(view, PointerAt<ModelObject>(&objects, i), kCodeGeometryChanged);
  // Emptied before the window is told, so that nothing run by the message finds the finished
  // drag's objects still listed.
  static_cast<void>(objects.ArraySetCount(0));
  NotifyWindow(view, edit.leavesSelection ? kNotifyRedraw : kNotifyEdited, kCodeEditDone);
}

}  // namespace

void PlanView::FinishDrag(std::int32_t flags) {
  if (forceDrag == 0 && actionObjects->ArrayCount() == 0) return;
  const FixedPoint m0 = OutlineModelPointAt(*this, 0), m1 = OutlineModelPointAt(*this, 1);
  const FixedVector3 p0 = ProjectPointToView(geometry, kViewToModel, m0.x, m0.y);
  const FixedVector3 p1 = ProjectPointToView(geometry, kViewToModel, m1.x, m1.y);
  // The observer's tools come before the object tests below, because their drag needs no action
  // objects.
  if (tool == kToolPlaceObserver || tool == kToolAimObserver) {
    ObserverDrag(*this, m0, m1, p1);
    return;
  }
  // The record functions use the first object and the model root without testing them, so both
  // must be known to exist here.
  if (actionObjects->ArrayCount() == 0 || EditableAt(actionObjects.get(), 0) == nullptr || modelRoot == nullptr) return;
  const bool moved = (trackingFlags & kPointerMoved) != 0;
  // Stricter than moved: the drag mode must also have passed kDragPressed. The pointer and offset
  // tools need this, scale and rotate need only movement, and the remaining tools also act on a
  // plain click.
  const bool dragged = dragMode > kDragPressed && moved;
  const bool ctrl = (flags & kFlagCtrl) != 0;
  DragEdit edit;
  bool made = false;
  switch (tool) {
    case kToolPointer: made = dragged && PointerRecords(*this, edit, flags, p0, p1); break;
    case kToolQuery: made = VertexRecords(*this, edit, flags, p0, p1); break;
    case kToolC: made = LinkRecords(*this, edit, flags); break;
    case kToolSkew: made = dragged && OffsetRecords(*this, edit, p0, p1); break;
    case kToolScale: made = moved && ScaleRecords(*this, edit, flags); break;
    case kToolRotate: made = moved && RotateRecords(*this, edit, flags, p0, p1); break;
    // Without Ctrl the objects are locked and leave the selection; with Ctrl they are unlocked and
    // stay in it. The hide tool below pairs its two codes in the same way.
    case kToolHandle138: made = FlagRecords(edit, ctrl ? kUndoUnlock : kUndoLock, !ctrl); break;
    case kToolHandle9: made = FlagRecords(edit, ctrl ? kUndoRenderExclude : kUndoHide, !ctrl); break;
    case kToolEdge: TakeColour(*this, flags); break;
    default: break;
  }
  if (made) CommitDrag(*this, edit);
  // Reached whether or not an edit was made, so a refused drag leaves no objects behind for the
  // next one.
  static_cast<void>(actionObjects->ArraySetCount(0));
}

}  // namespace qc
