// The Tumble pane: drawing the turned object, the trackball, picking and
// selecting faces, the colour and opacity edits, the slice line, and the
// Tumble menu.
#include "editors/tumble/tumble_editor_pane.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "editing/commit_pane_edit.h"
#include "editing/drawing_commands.h"
#include "editing/editor_document.h"
#include "editors/tumble/orientation_pane.h"
#include "editors/tumble/tumble_editor_window.h"
#include "editors/tumble/tumble_slices.h"
#include "framework/alert_sound.h"
#include "framework/drawing.h"
#include "framework/four_char_code.h"
#include "framework/program_clipboard.h"
#include "framework/stream.h"
#include "framework/typed_values.h"
#include "geometry/plane_geometry.h"
#include "geometry/trigonometry.h"
#include "model/edits/editable_object.h"
#include "model/edits/object_refiling.h"
#include "model/edits/slice_plane.h"
#include "model/objects/object_faces.h"
#include "model/render_data/object_render_data.h"
#include "model/surfaces/surface.h"
#include "model/undo/feature_undo_records.h"
#include "model/undo/object_undo_records.h"
#include "model/undo/undo_group.h"

namespace qc {
namespace {

// Shows an object that the user turns, and edits its colours, opacity and slices. Mouse drags
// change orientation; DrawContents projects the mesh through it, and hit tests then read those
// projected points, so picking works on what was last drawn. Edits fill an undo group, go through
// Commit, and are then announced with Changed and Tell. The slice line is painted by inverting, so
// lineShown and the two stored ends have to describe what is on the screen, or drawing it again
// would not erase it.
constexpr RGBColor kInk{0, 0, 0};
// The ends of a shown slice line: squares from 2 pixels before to 3 after.
constexpr std::int16_t kEndBefore = 2, kEndAfter = 3;
constexpr std::int16_t kNotifyTurned = 6;
constexpr std::uint8_t kAllTurns = kOrientationAllowXY | kOrientationAllowXZ | kOrientationAllowYZ;
// The Shift constraints of a turning drag: along x, along y, or (from
// outside the ball) the roll.
constexpr std::uint8_t kLockAlongX = 1, kLockAlongY = 2, kLockRoll = 7;

std::int16_t Short(std::int32_t v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); }

TumbleEditorWindow* WindowOf(const TumbleEditorPane& pane) { return pane.tumbleWindow; }

void Tell(TumbleEditorPane& pane, std::int16_t kind, std::int16_t code) {
  if (TumbleEditorWindow* window = WindowOf(pane)) window->Message(nullptr, kind, code, 0);
}

void Changed(TumbleEditorPane& pane, std::int16_t how) {
  if (TumbleEditorWindow* window = WindowOf(pane); window != nullptr && pane.object != nullptr)
    window->ObjectChanged(pane.object, how);
}

SlicePlane* Selected(const TumbleEditorPane& pane) {
  return pane.tumbleWindow != nullptr ? SelectedSlice(*pane.tumbleWindow) : nullptr;
}

bool Shown(const TumbleEditorPane& pane) { return pane.window != nullptr && !w16::IsNull(pane.childWindow); }

// Adds the scroll origin, where PanePoint takes it off: with an origin of (100, 50), pane point
// (10, 20) is view point (110, 70). The slice ends and the mesh's points are kept in view
// coordinates, so a scroll does not change them.
ScreenPoint ViewPoint(const TumbleEditorPane& pane, ScreenPoint p) {
  return {Short(p.x + pane.originPixels.x), Short(p.y + pane.originPixels.y)};
}

ScreenPoint PanePoint(const TumbleEditorPane& pane, ScreenPoint v) {
  return {Short(v.x - pane.originPixels.x), Short(v.y - pane.originPixels.y)};
}

void Line(ScreenPoint a, ScreenPoint b) {
  PenMoveTo(a.x, a.y);
  PenLineTo(b.x, b.y);
}

// The line and its end squares, inverting, at the stored ends.
void InvertSliceLine(TumbleEditorPane& pane) {
  SetTransferMode(kModeInvert);
  SetPenPattern(kPatternSolid);
  SetForeColor(kInk);
  const ScreenPoint a = PanePoint(pane, pane.lineEnd1), b = PanePoint(pane, pane.lineEnd2);
  for (const ScreenPoint p : {a, b})
    PaintRect({Short(p.x - kEndBefore), Short(p.y - kEndBefore), Short(p.x + kEndAfter), Short(p.y + kEndAfter)});
  Line(a, b);
  SetTransferMode(kModeCopy);
}

// The selected slice's ends as shown, in view coordinates.
bool PlaceSliceLine(TumbleEditorPane& pane) {
  // Works on copies of the stored extents, so the slice is not changed. On false the old ends stay
  // as they were.
  const SlicePlane* slice = Selected(pane);
  if (slice == nullptr || pane.object == nullptr) return false;
  FixedPoint a = slice->sliceExtentA, b = slice->sliceExtentB;
  TransformSliceEnds(pane.orientation, *pane.object, kSliceEndsShown, a, b);
  pane.lineEnd1 = ViewPoint(pane, ModelToScreen(pane, a, kConvertPoint));
  pane.lineEnd2 = ViewPoint(pane, ModelToScreen(pane, b, kConvertPoint));
  return true;
}

void DrawFaces(TumbleEditorPane& pane) {
  DrawPreviewMesh(pane.mesh, pane.orientation.m);
  DrawPreviewMeshOutline(pane.mesh);
}

ObjectSide ObjectSideOf(std::int16_t sideMode) {
  // The style group counts a face's sides from the inside, the object's
  // colours from the outside.
  if (sideMode == static_cast<std::int16_t>(kOutsideSide)) return kObjectOutside;
  if (sideMode == static_cast<std::int16_t>(kInsideSide)) return kObjectInside;
  return kObjectBothSides;
}

std::int16_t SideModeOf(const TumbleEditorPane& pane) {
  return pane.tumbleWindow != nullptr ? SideMode(*pane.tumbleWindow) : static_cast<std::int16_t>(kInsideSide);
}

// A group that could not take its targets goes, as a failed commit's would.
bool TargetFaces(TumbleEditorPane& pane, UndoGroup& group) {
  for (const std::int16_t face : pane.selectedFaces) {
    Surface* surface = FaceSurface(pane, face);
    if (surface == nullptr) continue;
    const std::int32_t lists = UndoListCount(group);
    AddUndoFeatureTarget(group, surface, nullptr);
    if (UndoListCount(group) == lists) return false;
  }
  return true;
}

bool TargetObject(TumbleEditorPane& pane, UndoGroup& group) {
  return AddUndoTarget(group, pane.object, nullptr, kUndoTargetObject) != nullptr;
}

// Commits a group made for the pane's edit; false when it was refused (the
// commit step has beeped and dropped it) or never filled.
bool Commit(UndoGroup& group, bool filled) {
  // Beginning an empty group drops the half-made one, so callers must not use the group again
  // after false.
  if (!filled) {
    static_cast<void>(BeginUndoGroup(kUndoEmpty));
    PlayAlertSound(kRefusalSound);
    return false;
  }
  return CommitPaneEdit(group) == 0;
}

template <typename Record>
Record* NewRecord(UndoGroup& group, std::int16_t code) {
  return dynamic_cast<Record*>(MakeUndoRecord(group, code));
}

// The colour or opacity edit of the selected faces' surfaces (kind 2), or
// of the whole object (kind 1).
void ColourEdit(TumbleEditorPane& pane, const RGBColor* colour, const std::uint16_t* opacity) {
  // Exactly one of colour and opacity is expected: the face branch reads the opacity when colour
  // is null. filled stays false unless a record was made and its targets taken, and Commit then
  // refuses the edit.
  if (pane.object == nullptr) return;
  const std::int16_t side = SideModeOf(pane);
  bool filled = false;
  UndoGroup* group = nullptr;
  if (!pane.selectedFaces.empty()) {
    group = BeginUndoGroup(kUndoFeatures);
    if (group == nullptr) return;
    if (colour != nullptr) {
      if (auto* record = NewRecord<FeatureColorUndoRecord>(*group, kUndoColor)) {
        SetUndoFeatureColor(*record, *colour, static_cast<FaceSide>(side));
        filled = TargetFaces(pane, *group);
      }
    } else if (auto* record = NewRecord<FeatureOpacityUndoRecord>(*group, kUndoOpacity)) {
      SetUndoFeatureOpacity(*record, *opacity);
      filled = TargetFaces(pane, *group);
    }
  } else {
    group = BeginUndoGroup(kUndoObjects);
    if (group == nullptr) return;
    if (auto* record = NewRecord<ObjectColorUndoRecord>(*group, kUndoColor)) {
      const ObjectSide which = ObjectSideOf(side);
      // An object record carries both values, so the one not being edited is read from the object
      // and written back unchanged.
      SetUndoColor(*record, colour != nullptr ? *colour : ObjectColor(*pane.object, which),
                   opacity != nullptr ? *opacity : ObjectOpacity(*pane.object), which);
      filled = TargetObject(pane, *group);
    }
  }
  if (!Commit(*group, filled)) return;
  Changed(pane, kCodeColorChanged);
  Tell(pane, kNotifyTurned, kCodeSelectionLook);
}

// A slice record of the object, committed: the add (39) or move (37).
bool CommitSlice(TumbleEditorPane& pane, std::int16_t code, const FixedVector3& angles, const Fixed (&plane)[4],
                 FixedPoint a, FixedPoint b, SlicePlane* slice) {
  // Both slice edits end here. An add passes a null slice, a move the one to change. The target is
  // asked for after the record exists, so a missing record fails the commit without targeting the
  // object.
  UndoGroup* group = BeginUndoGroup(kUndoObjects);
  if (group == nullptr) return false;
  auto* record = NewRecord<ObjectSliceUndoRecord>(*group, code);
  if (record != nullptr) {
    SetUndoSlicePoint(*record, angles);
    SetUndoSlicePlaneValues(*record, plane[0], plane[1], plane[2], plane[3]);
    SetUndoSliceExtents(*record, a, b);
    SetUndoSliceObject(*record, slice);
  }
  return Commit(*group, record != nullptr && TargetObject(pane, *group));
}

std::int16_t Copy(TumbleEditorPane& pane) {
  Stream* clipboard = ProgramClipboard();
  if (clipboard == nullptr || pane.object == nullptr) return -1;
  // The old content is cut to nothing before writing, so a shorter copy leaves no tail of the last
  // one.
  if (clipboard->StreamSetLength(0) != 0 || clipboard->StreamSeek(0) != 0 || clipboard->StreamSetMode(kStreamWrite) != 0)
    return -1;
  // Writing the tag must return 0. Paste reads it back and wants 1, which keeps it from taking
  // clipboard data of another kind.
  if (TransferOrCheckTag(*clipboard, kSliceClipCode) != 0) return -1;
  std::int16_t result = 0;
  static_cast<void>(StreamTumbleSlices(*pane.object, Selected(pane), *clipboard, result));
  return result == 0 ? 0 : -1;
}

std::int16_t Paste(TumbleEditorPane& pane) {
  Stream* clipboard = ProgramClipboard();
  if (clipboard == nullptr || pane.object == nullptr) return -1;
  if (clipboard->StreamSeek(0) != 0 || clipboard->StreamSetMode(kStreamRead) != 0) return -1;
  if (TransferOrCheckTag(*clipboard, kSliceClipCode) != 1) return -1;
  std::int16_t result = 0;
  SlicePlane* last = StreamTumbleSlices(*pane.object, nullptr, *clipboard, result);
  if (last == nullptr) return 0;
  ShowSliceOrientation(pane, last);
  Changed(pane, kCodeSlicesChanged);
  pane.lineShown = 1;
  Tell(pane, kNotifyTurned, kCodeSlicesChanged);
  Tell(pane, kNotifyTurned, kCodeSelectionLook);
  return 0;
}

// Returns 0 both with no slice selected and after a refused commit, which has already beeped; -1
// is kept for a group that could not be begun.
std::int16_t Clear(TumbleEditorPane& pane) {
  SlicePlane* slice = Selected(pane);
  if (slice == nullptr) return 0;
  UndoGroup* group = BeginUndoGroup(kUndoObjects);
  if (group == nullptr) return -1;
  auto* record = NewRecord<ObjectSliceUndoRecord>(*group, kUndoRemoveSlice);
  if (record != nullptr) SetUndoSliceObject(*record, slice);
  if (!Commit(*group, record != nullptr && TargetObject(pane, *group))) return 0;
  pane.lineShown = 0;
  Tell(pane, kNotifyTurned, kCodeSlicesChanged);
  Changed(pane, kCodeSlicesChanged);
  Tell(pane, kNotifyTurned, kCodeSelectionLook);
  return 0;
}

// The Tumble pane takes back groups of objects and of surfaces; the
// rulers' groups are theirs.
constexpr std::int16_t kUndoKindsTaken = kUndoObjects | kUndoFeatures;

// Takes no action on a group of another kind or one without targets. There is no separate way to
// apply an undo: the group is inverted and then committed like a new edit. The mesh is marked
// dirty afterwards because it was built from the state before that commit.
std::int16_t Undo(TumbleEditorPane& pane) {
  UndoGroup* group = CurrentUndoGroup();
  if (group == nullptr || (GetUndoGroupKind(*group) & kUndoKindsTaken) == 0 || UndoListCount(*group) == 0) return 0;
  const std::int16_t kind = GetUndoGroupKind(*group);
  if (InvertUndoGroup(*group) != 0) return -1;
  if (CommitPaneEdit(*group) != 0) return 0;
  SetPreviewMeshDirty(pane.mesh, 1);
  if (kind == kUndoObjects) {
    pane.lineShown = 0;
    // After the inversion an add record means a slice has come back, so the pane turns to it and
    // shows its line; otherwise the line stays hidden.
    if (const auto* added = dynamic_cast<const ObjectSliceUndoRecord*>(FindUndoRecord(*group, kUndoAddSlice)))
      ShowSliceOrientation(pane, added->slice);
    Tell(pane, kNotifyTurned, kCodeSlicesChanged);
    Changed(pane, kCodeSlicesChanged);
  } else {
    Changed(pane, kCodeColorChanged);
    Tell(pane, kNotifyTurned, kCodeSelectionLook);
  }
  return 0;
}

}  // namespace

TumbleMenu::TumbleMenu() : Menu("Tumble", nullptr) {
  MenuSetSortKey(*this, kSortWindowOwn);
  ZoomMenuItems(*this);
  if (MenuAppendSeparator(*this) < 0 || MenuAppendItem("Reverse Slice") < 0) return;
  MenuSetItemShortcut(*this, kTumbleMenuReverseSlice, ',');
}

void TumbleMenu::DoCommand(std::int16_t item, std::int32_t modifiers) {
  if (item == kTumbleMenuReverseSlice) {
    if (window != nullptr) static_cast<void>(ReverseSelectedSlice(*window));
  } else if (pane != nullptr) {
    DesignMenuCommand(*pane, item, modifiers);
  }
}

void TumbleMenu::UpdateMenu() {
  if (pane != nullptr) DesignMenuUpdate(*this, *pane);
  MenuEnableItem(*this, kTumbleMenuReverseSlice, window != nullptr && SelectedSlice(*window) != nullptr);
}

// The mesh gets the address of this pane's geometry, so it sees later scale changes but must still
// be marked dirty for them. The menu list holds a bare pointer, while the pane itself owns the
// menu.
void TumbleEditorPane::Init(std::uint16_t paneFlags) {
  DrawingView::Init(paneFlags);
  delta = {0, 0};
  object = nullptr;
  SetPreviewMeshView(mesh, &geometry);
  OrientationIdentity(orientation);
  OrientationSetFlags(orientation, kAllTurns);
  selectedFaces.clear();
  pressedFaces.clear();
  menu = std::make_unique<TumbleMenu>();
  menu->pane = this;
  if (menus == nullptr) menus = new (std::nothrow) OwnerMenuList;
  Menu* asMenu = menu.get();
  // Without the list the menu only stays out of the bar.
  if (menus != nullptr) static_cast<void>(menus->ArrayAppend(&asMenu));
}

TumbleEditorPane::~TumbleEditorPane() = default;

void TumbleEditorPane::Draw(std::int16_t kind, std::int16_t horizontal, std::int16_t vertical) {
  // The first drawing in a window places the model origin at the pane's
  // centre; the scroll bars hold it from then on.
  if (!placed && !w16::IsNull(childWindow) && kind != kDrawPrinting && kind != kDrawPicture) {
    // Set before the scroll, so a drawing started by the scroll would not centre again.
    placed = true;
    const FixedPoint underCentre =
        ScreenToModel(*this, (content.right - content.left) / 2, (content.bottom - content.top) / 2, kConvertPoint);
    ScrollViewBy(*this, {0, 0}, underCentre);
    centrePoint = {0, 0};
    horizontal = PaneHScrollPos(*this);
    vertical = PaneVScrollPos(*this);
  }
  DrawingView::Draw(kind, horizontal, vertical);
}

void TumbleEditorPane::UpdateScrollLimits() {
  if (object == nullptr) return;
  FixedVector3 min{}, max{};
  ObjectTreeBounds(*object, min, max);
  // The farthest extent on any axis is used for all four sides, because a turn can bring any axis
  // into the plane of the screen. With x from -2 to 3 and z up to 5.5, reach is 5.5, l rounds to 6
  // and the limits run from -6 to 6.
  const Fixed reach = std::max({-min.x, -min.y, -min.z, max.x, max.y, max.z});
  const std::int16_t l = Short((static_cast<std::int64_t>(reach) + FixedOne / 2) >> 16);
  scrollLimits = FlipRectY({static_cast<std::int16_t>(-l), l, l, static_cast<std::int16_t>(-l)});
}

// Vertices are held in view units, so the mesh has to be dirty before the base reacts to the new
// scale.
void TumbleEditorPane::ScaleChanged() {
  SetPreviewMeshDirty(mesh, 1);
  DrawingView::ScaleChanged();
}

void TumbleEditorPane::DrawContents(std::int16_t kind) {
  if (kind == kDrawPrinting) {
    // Printing gets a mesh built for it, and the second mark makes the next screen drawing rebuild
    // its own.
    SetPreviewMeshDirty(mesh, 1);
    DrawFaces(*this);
    SetPreviewMeshDirty(mesh, 1);
  } else if (kind == kDrawPicture) {
    DrawFaces(*this);
  } else {
    DrawPreviewMesh(mesh, orientation.m);
    // The ball reaches half way from the object's drawn radius to the
    // pane's edge.
    const std::int32_t r = mesh.radius;
    const std::int32_t m = std::min(content.right - content.left, content.bottom - content.top) / 2;
    // A drawn radius of 40 and a half side of 100 give 40 + 60 / 2 = 70. When the object is larger
    // than the pane the ball still stays outside it: 120 and 100 give 130.
    ballRadius = Short(r + std::abs(m - r) / 2);
    DrawPreviewMeshOutline(mesh);
    if (lineShown != 0 && PlaceSliceLine(*this)) InvertSliceLine(*this);
    for (const std::int16_t face : selectedFaces) DrawPreviewMeshFaces(mesh, face, 1);
  }
  DrawingView::DrawContents(kind);
}

// With Shift, holds a hand drag to one axis or to the roll. The lock is kept from the move that
// chooses it until Shift is let go, so the direction cannot flip during a drag. The constrained
// point is stored as the current tracking point, and the owner, if there is one, supplies the
// model point.
FixedPoint TumbleEditorPane::ConstrainDrag(ScreenPoint point, std::int32_t flags) {
  if (tool != kToolHand) return DrawingView::ConstrainDrag(point, flags);
  const ScreenPoint press = tracking[kPointPress];
  if ((flags & kFlagShift) != 0 && dragMode != kDragIdle) {
    const int dx = point.x - press.x, dy = point.y - press.y;
    if (axisLock == 0) {
      const std::int32_t cx = press.x - (content.right - content.left) / 2;
      const std::int32_t cy = press.y - (content.bottom - content.top) / 2;
      // Compared as squares to spare a root. A press outside the ball means roll. Inside it the
      // larger movement decides, and equal ones leave the lock open until a later move.
      if (cx * cx + cy * cy > static_cast<std::int32_t>(ballRadius) * ballRadius) axisLock = kLockRoll;
      else if (std::abs(dx) != std::abs(dy)) axisLock = std::abs(dx) > std::abs(dy) ? kLockAlongX : kLockAlongY;
    }
    // Roll moves along a diagonal by the shorter distance: a press at (10, 10) and a point at (30,
    // 4) give m = 6 and the point (16, 4).
    const int m = std::min(std::abs(dx), std::abs(dy));
    if (axisLock == kLockAlongX) point.y = press.y;
    else if (axisLock == kLockAlongY) point.x = press.x;
    else if (axisLock == kLockRoll) point = {Short(press.x + (dx < 0 ? -m : m)), Short(press.y + (dy < 0 ? -m : m))};
    angle = static_cast<Fixed>(Atan2Degrees(Short(point.x - press.x), Short(point.y - press.y))) << 16;
  } else {
    axisLock = 0;
    angle = 0;
  }
  tracking[kPointCurrent] = point;
  FixedPoint model = ScreenToModel(*this, point.x, point.y, kConvertPoint);
  if (owner != nullptr) model = owner->TrackPointer(point, &angle);
  PaneBeginDraw(*this);
  return model;
}

// With the pointer tool, a visible slice line is tested before the faces, and a hit on it leaves
// the face selection alone. A press on a face selects it, or toggles it with Shift; a press on
// nothing clears the selection unless Shift is held.
std::int16_t TumbleEditorPane::PressHit(ScreenPoint point, std::int32_t flags) {
  hitPart = kTumbleHitNothing;
  const ScreenPoint p = ViewPoint(*this, point);
  if (lineShown != 0 && tool == kToolPointer) {
    const auto near = [&p](ScreenPoint end) {
      return std::abs(p.x - end.x) <= kSliceEndReach && std::abs(p.y - end.y) <= kSliceEndReach;
    };
    // The second end wins when both are within reach. Ends come before the line because they lie
    // on it and could not be grabbed otherwise.
    if (near(lineEnd2)) hitPart = kTumbleHitSecondEnd;
    else if (near(lineEnd1)) hitPart = kTumbleHitFirstEnd;
    else if (PointNearSegment(p, lineEnd1, lineEnd2) != 0) hitPart = kTumbleHitLine;
    if (hitPart != kTumbleHitNothing) {
      forceDrag = 3;
      return hitPart;
    }
  }
  forceDrag = 0;
  const bool replace = (flags & kFlagShift) == 0;
  const std::int16_t face = PreviewMeshFaceAt(mesh, p);
  if (face < 0) {
    SelectFace(*this, -1, replace);
    return kTumbleHitNothing;
  }
  hitPart = kTumbleHitFace;
  SelectFace(*this, face, replace);
  pressedFaces = selectedFaces;
  if ((flags & kMouseDoubleClick) != 0) {
    TurnPaneToFace(*this, face);
    Tell(*this, kNotifyTurned, kCodeTumbleTurned);
  }
  if (tool == kToolEdge) {
    if (const Surface* surface = FaceSurface(*this, face); surface != nullptr && tumbleWindow != nullptr)
      ModelWindowSetColor(*tumbleWindow,
                          SurfaceSideColor(*surface, (flags & kFlagCtrl) != 0 ? kInsideSide : kOutsideSide));
    return kTumbleHitNothing;
  }
  return hitPart;
}

// Inverts the line at the previous tracking point, so a second call with the same point erases it.
// A dragged end stretches from the fixed one, while a drag of the whole line shifts both ends by
// the same amount.
std::int16_t TumbleEditorPane::DrawDragFeedback(std::int32_t) {
  if (tool != kToolPointer || hitPart < kTumbleHitFirstEnd || hitPart > kTumbleHitLine) return 0;
  const ScreenPoint at = tracking[kPointPrevious], press = tracking[kPointPress];
  const ScreenPoint a = PanePoint(*this, lineEnd1), b = PanePoint(*this, lineEnd2);
  SetTransferMode(kModeInvert);
  SetPenPattern(kPatternSolid);
  SetForeColor(kInk);
  if (hitPart == kTumbleHitFirstEnd) {
    Line(at, b);
  } else if (hitPart == kTumbleHitSecondEnd) {
    Line(a, at);
  } else {
    const int dx = at.x - press.x, dy = at.y - press.y;
    Line({Short(a.x + dx), Short(a.y + dy)}, {Short(b.x + dx), Short(b.y + dy)});
  }
  return 1;
}

void TumbleEditorPane::FinishDrag(std::int32_t flags) {
  if (tool != kToolPointer || hitPart < kTumbleHitFirstEnd || hitPart > kTumbleHitLine || object == nullptr) return;
  SlicePlane* slice = Selected(*this);
  if (slice == nullptr) return;
  FixedPoint press = ScreenToModel(*this, tracking[kPointPress].x, tracking[kPointPress].y, kConvertPoint);
  FixedPoint now = ScreenToModel(*this, tracking[kPointCurrent].x, tracking[kPointCurrent].y, kConvertPoint);
  TransformSliceEnds(orientation, *object, kSliceEndsUnscaled, press, now);
  // The drag is the difference of two points converted alike, so it does not matter where on the
  // line it was grabbed.
  const FixedPoint moved{now.x - press.x, now.y - press.y};
  FixedPoint a = slice->sliceExtentA, b = slice->sliceExtentB;
  // The hit value is read as bits here: one with both bits set moves both ends and keeps the
  // line's length and direction.
  if ((hitPart & kTumbleHitSecondEnd) != 0) b = {b.x + moved.x, b.y + moved.y};
  if ((hitPart & kTumbleHitFirstEnd) != 0) a = {a.x + moved.x, a.y + moved.y};
  TransformSliceEnds(orientation, *object, kSliceEndsShown, a, b);
  Fixed plane[4] = {};
  if (ComputeSlicePlane(orientation, *object, (flags & kFlagCtrl) != 0 ? 1 : 0, a, b, plane) != 0) {
    PlayAlertSound(kRefusalSound);
    return;
  }
  // A moved slice keeps its own angles, where a new one in FinishCreation takes those of the pane.
  if (!CommitSlice(*this, kUndoMoveSlice, SlicePlanePoint(*slice), plane, a, b, slice)) return;
  lineShown = 1;
  Changed(*this, kCodeSlicesChanged);
  Tell(*this, kNotifyTurned, kCodeSelectionLook);
}

void TumbleEditorPane::FinishCreation(ScreenPoint, std::int32_t) {
  // The first outline point is the press and the last the release, so fewer than two cannot make a
  // line.
  const std::int32_t n = outlineModelPoints != nullptr ? outlineModelPoints->ArrayCount() : 0;
  if (tool != kToolLine || object == nullptr || n < 2) return;
  FixedPoint release = *static_cast<const FixedPoint*>(outlineModelPoints->ArrayElementAddress(n - 1));
  FixedPoint press = *static_cast<const FixedPoint*>(outlineModelPoints->ArrayElementAddress(0));
  Fixed plane[4] = {};
  if (ComputeSlicePlane(orientation, *object, 0, release, press, plane) != 0) {
    PlayAlertSound(kRefusalSound);
    return;
  }
  if (!CommitSlice(*this, kUndoAddSlice, GetTumbleAngles(*this), plane, release, press, nullptr)) return;
  Changed(*this, kCodeSlicesChanged);
  lineShown = 1;
  Tell(*this, kNotifyTurned, kCodeSlicesChanged);
}

std::int16_t TumbleEditorPane::EditCommand(std::int32_t code, std::int32_t flags) {
  switch (static_cast<std::uint32_t>(code)) {
    case FourCharCode("COPY"): return Copy(*this);
    case FourCharCode("PAST"): return Paste(*this);
    // A cut goes on to remove the slice after a good copy, so a clipboard failure leaves the slice
    // in place. Duplicate is a copy and a paste, and so replaces what the clipboard held.
    case FourCharCode("CUTT"): return Copy(*this) == 0 ? Clear(*this) : -1;
    case FourCharCode("DUPL"): return Copy(*this) == 0 ? Paste(*this) : -1;
    case FourCharCode("CLER"): return Clear(*this);
    case FourCharCode("UNDO"): return Undo(*this);
    default: return DrawingView::EditCommand(code, flags);
  }
}

// Clears the selection first; any value of select but 1 stops there. When the pane is on screen
// the drawing call collects the faces, otherwise they are read from the render data; either way
// faces turned away are included.
void TumbleEditorPane::SelectAll(std::int16_t select) {
  SelectFace(*this, -1, true);
  if (select != 1) return;
  const bool drawing = Shown(*this);
  if (drawing) PaneBeginDraw(*this);
  std::vector<std::int16_t> all;
  if (drawing) {
    DrawPreviewMeshObjects(mesh, all);
  } else if (object != nullptr && object->renderData != nullptr) {
    for (std::int32_t i = 0; i < RenderItemCount(*object->renderData); ++i)
      all.push_back(RenderItemAt(*object->renderData, i)->faceIndex);
  }
  selectedFaces = all;
}

void TumbleEditorPane::SetSelectionColor(RGBColor colour) { ColourEdit(*this, &colour, nullptr); }

void TumbleEditorPane::SetSelectionOpacity(std::uint16_t opacity) { ColourEdit(*this, nullptr, &opacity); }

// A press hides the slice line and notes the start; a move turns the object by the step since the
// last one; the release ends the drag. On a double click the press also goes through PressHit,
// which turns the pane to the face under it.
void TumbleEditorPane::HandTool(ScreenPoint point, std::int32_t flags, std::int16_t phase) {
  if (phase == kTrackPress) {
    if (lineShown != 0) DrawSliceLine(*this, 0);
    previous = point;
    turned = false;
    if ((flags & kMouseDoubleClick) != 0) static_cast<void>(PressHit(point, flags));
    dragMode = kDragActive;
    return;
  }
  if (phase == kTrackRelease) {
    // Sent again on release because moves made with Ctrl held turn the object without telling the
    // window.
    if (turned) {
      Tell(*this, kNotifyTurned, kCodeTumbleTurned);
      PaneBeginDraw(*this);
    }
    RecordOutlinePoint(*this, {0, 0}, {0, 0}, false);
    dragMode = kDragIdle;
    return;
  }
  if ((flags & kMouseButtonHeld) == 0) return;
  delta = {Short(point.x - previous.x), Short(point.y - previous.y)};
  grab = ViewPoint(*this, point);
  // The Shift lock narrows the allowed turns for this one step. The pane's own flags are put back
  // after the redraw, otherwise the lock would outlast the drag.
  const std::uint8_t own = OrientationGetFlags(orientation);
  std::uint8_t allowed = own;
  if (axisLock == kLockAlongX) allowed = kOrientationAllowXY;
  else if (axisLock == kLockAlongY) allowed = kOrientationAllowYZ;
  else if (axisLock == kLockRoll) allowed = kOrientationAllowXZ;
  if (delta.x != 0 || delta.y != 0) {
    OrientationSetFlags(orientation, allowed);
    OrientationTrackball(orientation, grab.x, grab.y, delta.x, delta.y, ballRadius);
    PaneRedraw(*this, kDrawFirst);
    OrientationSetFlags(orientation, own);
    turned = true;
    if ((flags & kFlagCtrl) == 0) {
      Tell(*this, kNotifyTurned, kCodeTumbleTurned);
      PaneBeginDraw(*this);
    }
  }
  previous = point;
}

void TumbleEditorPane::EndCommand() {
  // Looked up before the base ends the command, so it does not depend on what that leaves in
  // pressedFaces.
  Surface* surface = pressedFaces.empty() ? nullptr : FaceSurface(*this, pressedFaces.front());
  DrawingView::EndCommand();
  if (tool != kToolClick || surface == nullptr || tumbleWindow == nullptr) return;
  if (auto* document = dynamic_cast<EditorDocument*>(tumbleWindow->supervisor))
    document->FindDocumentWindow(object, FixedFromDouble(ModelWindowScale(*tumbleWindow)), surface, kKindSurfaceEditor);
}

void AttachTumblePane(TumbleEditorPane& pane, TumbleEditorWindow* window) {
  pane.tumbleWindow = window;
  if (pane.menu != nullptr) pane.menu->window = window;
}

// Face numbers belong to the old object, so both selections are dropped. No redraw is asked for
// here.
void SetTumbleObject(TumbleEditorPane& pane, EditableObject* object) {
  pane.object = object;
  SetPreviewMeshObject(pane.mesh, object);
  pane.selectedFaces.clear();
  pane.pressedFaces.clear();
}

void SetTumbleMatrix(TumbleEditorPane& pane, const PreviewMatrix& elements) {
  OrientationSetMatrix(pane.orientation, elements);
}

void GetTumbleMatrix(const TumbleEditorPane& pane, PreviewMatrix& elements) {
  OrientationGetMatrix(pane.orientation, elements);
}

void SetTumbleTurnFlags(TumbleEditorPane& pane, std::uint8_t mask) { OrientationSetFlags(pane.orientation, mask); }

FixedVector3 GetTumbleAngles(const TumbleEditorPane& pane) { return OrientationAnglesFixed(pane.orientation); }

Surface* FaceSurface(TumbleEditorPane& pane, std::int16_t face) {
  if (face < 0 || pane.object == nullptr) return nullptr;
  return ObjectSurface(*pane.object, face);
}

void TurnPaneToFace(TumbleEditorPane& pane, std::int16_t face) {
  const Surface* surface = FaceSurface(pane, face);
  if (surface == nullptr) return;
  TurnMatrixToFace(pane.orientation, *surface, [&pane] { PaneInvalidate(pane); });
  PaneInvalidate(pane);
}

// With replace, the face becomes the whole selection; without it, the face is toggled. A face of
// -1 adds nothing, so with replace it just clears. Off screen the list changes alone, and the next
// draw shows it.
void SelectFace(TumbleEditorPane& pane, std::int16_t face, bool replace) {
  const bool drawing = Shown(pane) && pane.mesh.object != nullptr;
  if (drawing) PaneBeginDraw(pane);
  if (replace && !pane.selectedFaces.empty()) {
    if (drawing)
      for (const std::int16_t f : pane.selectedFaces) DrawPreviewMeshFaces(pane.mesh, f, 0);
    pane.selectedFaces.clear();
  }
  if (face == -1) return;
  if (pane.lineShown != 0) DrawSliceLine(pane, 0);
  // Hiding the line sends the window a message, whose handling may draw elsewhere, so drawing is
  // begun again here.
  if (drawing) PaneBeginDraw(pane);
  const auto found = std::find(pane.selectedFaces.begin(), pane.selectedFaces.end(), face);
  if (replace || found == pane.selectedFaces.end()) {
    pane.selectedFaces.push_back(face);
    if (drawing) DrawPreviewMeshFaces(pane.mesh, face, 1);
  } else {
    pane.selectedFaces.erase(found);
    if (drawing) DrawPreviewMeshFaces(pane.mesh, face, 0);
  }
}

void InvalidateTumblePane(TumbleEditorPane& pane, bool rebuild) {
  if (rebuild) {
    SetPreviewMeshDirty(pane.mesh, 1);
    pane.selectedFaces.clear();
  }
  PaneInvalidate(pane);
}

void ShowSliceOrientation(TumbleEditorPane& pane, const SlicePlane* slice) {
  if (slice == nullptr) {
    pane.lineShown = 0;
    return;
  }
  pane.lineShown = 1;
  const FixedVector3 angles = SlicePlanePoint(*slice);
  // The turn flags are saved and set again, so showing a slice does not change which turns the
  // pane allows.
  const std::uint8_t flags = OrientationGetFlags(pane.orientation);
  OrientationFromAngles(pane.orientation, FixedToDouble(angles.x), FixedToDouble(angles.y), FixedToDouble(angles.z));
  OrientationSetFlags(pane.orientation, flags);
}

// Showing works out the ends afresh from the selected slice. Hiding keeps the stored ends, so the
// inversion falls on the pixels painted before. It must therefore be called to hide while the line
// is visible, or it would paint one; callers test lineShown first.
void DrawSliceLine(TumbleEditorPane& pane, std::int16_t on) {
  pane.lineShown = on;
  if (on != 0 && !PlaceSliceLine(pane)) return;
  if (Shown(pane)) {
    PaneBeginDraw(pane);
    InvertSliceLine(pane);
  }
  if (on != 0) return;
  Tell(pane, kNotifyWindowState, kCodeSlicesChanged);
  if (Shown(pane)) PaneBeginDraw(pane);
}

// The line joins the same two points after the swap, so nothing needs repainting for it.
void SwapSliceLineEnds(TumbleEditorPane& pane) {
  std::swap(pane.lineEnd1, pane.lineEnd2);
  SetPreviewMeshDirty(pane.mesh, 1);
}

}  // namespace qc
