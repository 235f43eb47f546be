// The surface editor pane: what it shows, its presses, gestures and
// selection, and the edits of the selection's style.
#include "editors/surface/surface_editor_pane.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "editing/commit_pane_edit.h"
#include "editing/editor_document.h"
#include "editing/model_window.h"
#include "framework/drawing.h"
#include "framework/fixed.h"
#include "framework/typed_array.h"
#include "framework/typed_values.h"
#include "geometry/transform.h"
#include "model/objects/model_object.h"
#include "model/undo/feature_undo_records.h"
#include "model/undo/undo_group.h"
#include "editors/surface/surface_editor_window.h"

namespace qc {

namespace {

// Maintains the selection of a flat surface view and turns presses, drags, marquees and style
// requests into undo groups. PressHit chooses the features a gesture works on and puts them in
// actionObjects, DrawDragFeedback draws from that list, and FinishDrag makes records for it,
// commits them and empties it. Selection state is spread over the selection list, each feature's
// hit state and surfaceSelected, and these have to change together. The inside face is shown
// mirrored, so points, rectangles and side numbers are converted between view and face before they
// are used.
constexpr std::int16_t kFeatureVertex = kOutlineHitVertex;
constexpr std::int16_t kFeatureEdge = kOutlineHitEdge;
constexpr std::int16_t kFeatureWhole = kOutlineHitInside;
// Scroll limits without a surface: left, top, right, bottom.
constexpr ScreenRect kNoSurfaceLimits{16383, 16383, -16383, -16383};
// The largest whole number a 16.16 Fixed holds. DefaultPivot starts its minimum here and its
// maximum at the negative, so the first feature's bounds replace both.
constexpr Fixed kFarModel = 32767 * FixedOne;
// Less than this much of a pixel between two points of a gesture is the
// rounding of their conversions, not where the pointer went.
constexpr double kPixelSlack = 0.5;

EditableFeature* FeatureAt(const DynamicArray* list, std::int32_t i) { return PointerAt<EditableFeature>(list, i); }

// A snapshot without null entries, so a caller can empty the list or take features out of it while
// it walks the result.
std::vector<EditableFeature*> Features(const DynamicArray* list) {
  std::vector<EditableFeature*> out;
  for (std::int32_t i = 0; i < ArrayCountOf(list); ++i)
    if (EditableFeature* f = FeatureAt(list, i)) out.push_back(f);
  return out;
}

// The newest selection goes in front, the order the clipboard writer relies on when it writes the
// list from the front.
void InsertFront(DynamicArray& list, EditableFeature* feature) {
  static_cast<void>(list.ArrayInsertAt(0, &feature));  // a full selection misses it
}

void Append(DynamicArray& list, EditableFeature* feature) { static_cast<void>(AppendValue(list, feature)); }

// The list stores pointers, so the search key is the address of a pointer. A feature that is not
// listed is no error.
void RemoveFrom(DynamicArray& list, const EditableFeature* feature) {
  const EditableFeature* key = feature;
  if (const std::int32_t at = list.ArrayIndexOf(&key); at >= 0) static_cast<void>(list.ArrayRemoveAt(at));
}

bool Contains(const DynamicArray* list, const EditableFeature* feature) {
  if (list == nullptr) return false;
  const EditableFeature* key = feature;
  return list->ArrayIndexOf(&key) >= 0;
}

// A point the gesture did not record reads as the origin. The index must not be negative.
FixedPoint ModelPointAt(const SurfaceEditorPane& pane, std::int32_t i) {
  if (pane.outlineModelPoints == nullptr || i >= pane.outlineModelPoints->ArrayCount()) return {0, 0};
  return ArrayAt<FixedPoint>(*pane.outlineModelPoints, i);
}

// Gives null when no record was made or when the code's record is of another type. Callers then
// leave it unfilled, so Record has to be the type that belongs to the code.
template <typename Record>
Record* Make(UndoGroup& group, std::int16_t code) {
  return dynamic_cast<Record*>(MakeUndoRecord(group, code));
}

void Tell(SurfaceEditorPane& pane, std::int16_t kind, std::int16_t code) {
  if (pane.owner != nullptr) pane.owner->Message(kind, code, 0);
}

void TellObjectChanged(SurfaceEditorPane& pane) {
  if (ModelWindow* window = pane.Window()) window->ObjectChanged(pane.ownerObject, kNotifyChange);
}

FixedPoint Flat(const SurfaceEditorPane& pane, FixedPoint p) { return FlatViewPoint(pane.geometry, p.x, p.y); }

}  // namespace

// Null when the owner is some other kind of window, so callers test it and fall back to defaults.
ModelWindow* SurfaceEditorPane::Window() const { return dynamic_cast<ModelWindow*>(owner); }

void SurfaceEditorPane::Init(std::uint16_t paneFlags) {
  surfaceSelected = 0;
  selection = nullptr;
  DrawingView::Init(paneFlags);
  menu = std::make_unique<SurfaceMenu>(nullptr);
  menu->pane = this;
  if (menus == nullptr) menus = new (std::nothrow) OwnerMenuList;
  // The list gets a plain pointer while the pane's unique_ptr keeps ownership.
  Menu* item = menu.get();
  // Without the list the menu only stays out of the bar.
  if (menus != nullptr) static_cast<void>(menus->ArrayAppend(&item));
  duplicateSource = nullptr;
  surfaceSelected = 1;
}

// The menu leaves the list before reset() frees it, or the list would keep a dangling entry. The
// base class is torn down last, as its menu list is still needed here.
void SurfaceEditorPane::Destroy() {
  if (surface != nullptr) CloseSurfaceEditing(*surface);
  if (menus != nullptr) OwnerMenuListRemove(*menus, menu.get());
  menu.reset();
  DrawingView::Destroy();
}

void AttachSurfaceEditorPane(SurfaceEditorPane& pane, ModelWindow& window) {
  if (pane.menu != nullptr) pane.menu->pane = &pane;
  static_cast<void>(window);
}

// The surface's owner becomes the object that TellObjectChanged reports and from which the
// clipboard takes its units. Outlines are rebuilt last, once the geometry is open and its side is
// set.
void AttachSurfaceToPane(SurfaceEditorPane& pane, EditableSurface& surface) {
  pane.ownerObject = surface.owner;
  pane.surface = &surface;
  OpenSurfaceForEditing(surface, pane.geometry);
  SetFlatViewSide(pane.geometry, kFlatSideBack);
  RefreshSurfaceOutlines(surface, 1);
}

void SurfaceEditorPane::UpdateScrollLimits() {
  ScreenRect limits = surface != nullptr ? SurfaceAndFeatureBounds(*surface) : kNoSurfaceLimits;
  if (ViewType(geometry) == kViewFlatSide0) {
    // Mirroring swaps and negates the two edges: left -10 and right 30 become -30 and 10. The old
    // left is kept because the first assignment overwrites it.
    const std::int16_t left = limits.left;
    limits.left = static_cast<std::int16_t>(-limits.right);
    limits.right = static_cast<std::int16_t>(-left);
  }
  scrollLimits = FlipRectY(limits);
}

// Only the creating layout centres the view on the surface; later ones leave the user's scroll
// position alone.
void SurfaceEditorPane::Layout(ScreenRect* rect, ScreenPoint* scroll, std::int16_t mode, std::int16_t collapse) {
  DrawingView::Layout(rect, scroll, mode, collapse);
  if (mode != kLayoutCreate || surface == nullptr || rect == nullptr) return;
  FixedPoint min{};
  FixedPoint max{};
  SurfaceBounds(*surface, min, max);
  if (ViewType(geometry) == kViewFlatSide0) {
    const Fixed minX = min.x;
    min.x = -max.x;
    max.x = -minX;
  }
  // FixedShift by -1 halves, so bounds from 10 to 30 give 10 + 10 = 20. The middle of the pane is
  // then converted to a model point, and scrolling brings the surface's centre there.
  const FixedPoint c{min.x + FixedShift(max.x - min.x, -1), min.y + FixedShift(max.y - min.y, -1)};
  const FixedPoint m = ScreenToModel(*this, (rect->right - rect->left) / 2, (rect->bottom - rect->top) / 2, kConvertPoint);
  ScrollViewBy(*this, c, m);
  centrePoint = c;
  // Converted after the scroll, because the screen position of the centre depends on it.
  tracking[kPointCentre] = ModelToScreen(*this, c, kConvertPoint);
}

// Outlines are built for one scale, so they are rebuilt before the base class acts on the new one.
void SurfaceEditorPane::ScaleChanged() {
  if (surface != nullptr) RefreshSurfaceOutlines(*surface, 1);
  DrawingView::ScaleChanged();
}

void SurfaceEditorPane::DrawContents(std::int16_t kind) {
  if (surface != nullptr) {
    if (kind == kDrawPrinting) {
      // Rebuilt for the printer's scale, then for the screen's.
      RefreshSurfaceOutlines(*surface, 1);
      DrawSurfaceWithFeatures(*surface);
      RefreshSurfaceOutlines(*surface, 1);
    } else if (kind == kDrawPicture) {
      DrawSurfaceWithFeatures(*surface);
    } else {
      DrawSurfaceWithFeatures(*surface);
      // Handles belong to the screen alone; printing and pictures leave them out. They go on after
      // the surface so that it does not cover them.
      for (EditableFeature* f : Features(selection)) DrawEditableFeatureHandles(*f);
      if (surfaceSelected != 0) DrawSurfaceHandles(*surface);
    }
  }
  DrawingView::DrawContents(kind);
}

// Converts the window's choice, made as the user sees the surface, into a face side. In the inside
// view kOutsideSide - s turns 0 into kOutsideSide and kOutsideSide into 0, while the opening side
// stays as it is. Without a surface editor window the opening side is taken.
FaceSide EditTargetSide(const SurfaceEditorPane& pane) {
  const auto* window = dynamic_cast<const SurfaceEditorWindow*>(pane.owner);
  std::int16_t s = window != nullptr ? SurfaceSideChoice(*window) : static_cast<std::int16_t>(kOpeningSide);
  if (ViewType(pane.geometry) == kViewFlatSide0 && s != static_cast<std::int16_t>(kOpeningSide))
    s = static_cast<std::int16_t>(kOutsideSide) - s;
  return static_cast<FaceSide>(s);
}

// Rewrites the array in place: mode 1 goes from editor to face points, any other mode goes back.
// Without a surface the points stay unchanged.
void EditorToFacePoints(const SurfaceEditorPane& pane, std::int16_t mode, DynamicArray& points) {
  if (pane.surface == nullptr) return;
  for (std::int32_t i = 0; i < points.ArrayCount(); ++i) {
    FixedPoint& p = ArrayAt<FixedPoint>(points, i);
    p = mode == 1 ? FacePointOfEditorPoint(*pane.surface, p) : EditorPointOfFacePoint(*pane.surface, p);
  }
}

// A null feature stands for the whole selection. Nothing is drawn until the pane has a window.
void DrawSelectionHandles(SurfaceEditorPane& pane, EditableFeature* feature) {
  if (pane.window == nullptr) return;
  PaneBeginDraw(pane);
  if (feature != nullptr) DrawEditableFeatureHandles(*feature);
  else
    for (EditableFeature* f : Features(pane.selection)) DrawEditableFeatureHandles(*f);
  PaneEndDraw(pane);
}

namespace {

void ShowSurfaceHandles(SurfaceEditorPane& pane) {
  if (pane.window == nullptr || pane.surface == nullptr) return;
  PaneBeginDraw(pane);
  DrawSurfaceHandles(*pane.surface);
  PaneEndDraw(pane);
}

// The early return matters because the drawing inverts: a repeated call with the same value would
// rub out handles that should stay.
void SetSurfaceSelected(SurfaceEditorPane& pane, std::int16_t selected) {
  if (pane.surfaceSelected == selected) return;
  pane.surfaceSelected = selected;
  ShowSurfaceHandles(pane);  // inverting: on, or off again
}

}  // namespace

// Without shift the feature replaces the selection, and null just empties it. With shift the
// feature is added or, if already listed, taken out, while shift with null leaves the list alone.
// List and hit state are changed together in each branch.
void SelectFeature(SurfaceEditorPane& pane, EditableFeature* feature, std::int32_t flags) {
  DynamicArray* list = pane.selection;
  if (list != nullptr) {
    const bool shift = (flags & kFlagShift) != 0;
    if (feature != nullptr && shift) {
      if (!Contains(list, feature)) {
        SetEditorFeatureHit(*feature, kFeatureWhole);
        InsertFront(*list, feature);
      } else {
        SetEditorFeatureHit(*feature, kOutlineHitNone);
        RemoveFrom(*list, feature);
      }
      DrawSelectionHandles(pane, feature);
    } else if (!shift) {
      // Drawn while the list is still full, which takes the shown handles off again; once it is
      // emptied there would be nothing left to draw them from.
      DrawSelectionHandles(pane, nullptr);
      for (EditableFeature* f : Features(list)) SetEditorFeatureHit(*f, kOutlineHitNone);
      static_cast<void>(list->ArraySetCount(0));
      if (feature != nullptr) {
        SetEditorFeatureHit(*feature, kFeatureWhole);
        InsertFront(*list, feature);
        DrawSelectionHandles(pane, feature);
      }
    }
  }
  // Ends a run of repeated duplicates, since Duplicate takes its step from this feature.
  pane.duplicateSource = nullptr;
  // Features and the surface are not selected together here: a selected feature turns the surface
  // off. An emptied list does not turn it on again.
  if (pane.surfaceSelected != 0 && ArrayCountOf(list) > 0) SetSurfaceSelected(pane, 0);
}

// The item must be an EditableFeature or null, as the cast does not check it.
std::int16_t SurfaceEditorPane::SelectItem(void* item, std::int16_t, std::int32_t flags) {
  SelectFeature(*this, static_cast<EditableFeature*>(item), flags);
  return 0;
}

// Finds what was pressed, updates the selection and returns the kind of hit the gesture starts
// from, or 0 for none. A nonzero result comes with actionObjects filled, which the feedback and
// FinishDrag depend on.
std::int16_t SurfaceEditorPane::PressHit(ScreenPoint point, std::int32_t flags) {
  if (surface == nullptr || selection == nullptr) return 0;
  static_cast<void>(actionObjects->ArraySetCount(0));
  FixedPoint m = ModelPointAt(*this, 0);
  // Hit tests work from the drawing's origin: a press at (20, 15) with the origin at (100, 50) is
  // tested at (120, 65). The origin is taken off again for the tracking points.
  ScreenPoint p{static_cast<std::int16_t>(point.x + originPixels.x), static_cast<std::int16_t>(point.y + originPixels.y)};
  EditableFeature* hit = nullptr;
  // Features already selected are tried first, so a press where several overlap keeps the
  // selection and can drag all of it.
  for (EditableFeature* f : Features(selection)) {
    hit = HitTestEditableFeature(*f, p, m, flags, 1, kLockOnlyFree);
    if (hit != nullptr) break;
  }
  bool counts = hit != nullptr;
  if (hit == nullptr) {
    // Ctrl with this tool unlocks, so it has to reach locked features, which other presses pass
    // over.
    const std::int16_t lockMode = tool == kToolHandle138 && (flags & kFlagCtrl) != 0 ? kLockOnlyLocked : kLockOnlyFree;
    hit = HitTestSurfaceFeatures(*surface, p, m, flags, 0, lockMode);
    if (hit != nullptr) SetSurfaceSelected(*this, 0);
    SelectFeature(*this, hit, flags);
    counts = hit != nullptr;
    // The surface's outline counts only when no feature was hit and none is left selected; a shift
    // press on empty ground keeps the selected features.
    if (hit == nullptr && selection->ArrayCount() == 0) {
      ScreenPoint q = p;
      SetSurfaceSelected(*this, HitTestSurfaceOutline(*surface, q, flags, 0) != nullptr ? 1 : 0);
    }
  } else if ((flags & kFlagShift) != 0) {
    // Shift on a selected feature only takes it out of the selection, so counts is cleared and no
    // gesture starts.
    SelectFeature(*this, hit, flags);
    counts = false;
  }
  // Worked out from p after the hit tests, not from the argument, so that any shift they make to
  // the point carries over into the gesture.
  const ScreenPoint shown{static_cast<std::int16_t>(p.x - originPixels.x), static_cast<std::int16_t>(p.y - originPixels.y)};
  tracking[kPointRaw - 1] = tracking[kPointRaw] = tracking[kPointCentre] = shown;
  previousAngle = angleExtra = angle;
  if (surfaceSelected != 0) {
    if (tool == kToolLight || tool == kToolLightSmall) {
      EndCommand();
    } else if (tool == kToolEdge) {
      // Picks up the colour of the face in view as the window's colour; with ctrl, that of the
      // opposite face.
      std::int16_t side = FlatViewSide(geometry);
      if ((flags & kFlagCtrl) != 0) side = static_cast<std::int16_t>(kOutsideSide) - side;
      if (ModelWindow* w = Window()) ModelWindowSetColor(*w, SurfaceSideColor(*surface, static_cast<FaceSide>(side)));
    }
  }
  std::int16_t result = 0;
  if (counts) {
    const std::int16_t h = FeatureHit(*hit);
    switch (tool) {
      case kToolPointer: result = h; break;
      // This tool adds or deletes points, so a hit inside the feature starts nothing.
      case kToolQuery: result = h == kFeatureVertex || h == kFeatureEdge ? h : 0; break;
      case kToolHandle9:
      case kToolLight:
      case kToolEdge:
      case kToolLightSmall:
      case kToolHandle138: result = kFeatureWhole; break;
      default: result = 0; break;
    }
  }
  if (result != 0) {
    // Moving whole features acts on the entire selection, while dragging a vertex or edge, or
    // using another tool, acts on the hit feature alone. That is why FinishDrag can read the kind
    // of hit from the first entry.
    if (tool == kToolPointer && result == kFeatureWhole) static_cast<void>(selection->ArrayCopyTo(*actionObjects));
    else Append(*actionObjects, hit);
    if (outlineModelPoints->ArrayCount() > 0) ArrayAt<FixedPoint>(*outlineModelPoints, 0) = m;
  }
  return result;
}

// The result is that of the last feature drawn, or 0 when there is none, except for rotation,
// which returns 1.
std::int16_t SurfaceEditorPane::DrawDragFeedback(std::int32_t flags) {
  std::int16_t result = 0;
  const std::vector<EditableFeature*> features = Features(actionObjects.get());
  const ScreenPoint press = tracking[kPointPress];
  const ScreenPoint previous = tracking[kPointPrevious];
  switch (tool) {
    case kToolPointer: {
      // With ctrl held on a vertex the band starts from the current point instead of the press.
      // The first feature's hit speaks for the gesture.
      const bool fromCurrent = (flags & kFlagCtrl) != 0 && !features.empty() && FeatureHit(*features[0]) == kFeatureVertex;
      const ScreenPoint start = fromCurrent ? tracking[kPointCurrent] : press;
      for (EditableFeature* f : features) result = DrawFeatureDragRubberBand(*f, start, previous, flags);
      return result;
    }
    case kToolHandle9:
    case kToolHandle138:
      for (EditableFeature* f : features) result = DrawFeatureDragRubberBand(*f, press, press, flags);
      return result;
    case kToolQuery:
      for (EditableFeature* f : features) result = DrawFeatureEdgeRubberBand(*f, previous);
      return result;
    case kToolRotate:
      // The line from the press to the pointer shows the angle. previousAngle is in 16.16 degrees,
      // so the shift drops the fraction: 45.5 is drawn as 45.
      PenMoveTo(press.x, press.y);
      PenLineTo(previous.x, previous.y);
      for (EditableFeature* f : features)
        DrawFeatureRotateRubberBand(*f, press, static_cast<std::int16_t>(previousAngle >> 16));
      return 1;
    case kToolScale:
      for (EditableFeature* f : features)
        result = DrawFeatureScaleRubberBand(*f, tracking[kPointPivot], scaleFactors.x, scaleFactors.y);
      return result;
    default:
      return 0;
  }
}

// Turns a finished gesture into one undo group. The tool's branch makes the records, which serve
// as templates; then every action object becomes a target and the group is committed. The first
// feature's hit decides for all of them.
void SurfaceEditorPane::FinishDrag(std::int32_t flags) {
  const std::vector<EditableFeature*> features = Features(actionObjects.get());
  if (features.empty() || surface == nullptr) return;
  EditableFeature& f = *features[0];
  const std::int16_t h = FeatureHit(f);
  const bool moved = (trackingFlags & kPointerMoved) != 0;
  const bool ctrl = (flags & kFlagCtrl) != 0;
  // Converts the recorded points in place, so each ModelPointAt below yields a face point. It must
  // run just once for a gesture.
  EditorToFacePoints(*this, 1, *outlineModelPoints);
  const FixedPoint p0 = Flat(*this, ModelPointAt(*this, 0));
  const FixedPoint p1 = Flat(*this, ModelPointAt(*this, 1));
  const Fixed a0 = FlatViewDepth(geometry, DegreesToRadians(angleExtra));
  const Fixed a1 = FlatViewDepth(geometry, DegreesToRadians(previousAngle));
  UndoGroup* group = nullptr;
  bool report = true;
  bool leaves = false;  // the features leave the selection
  const auto begin = [&] { return group = BeginUndoGroup(kUndoFeatures); };
  // The record helpers dereference group, so begin() must have returned non-null first. The count
  // field carries the index of the vertex or edge that was hit, read here before the hit state is
  // reset further down.
  const auto geometryRecord = [&](std::int16_t code) {
    if (auto* r = Make<FeatureGeometryUndoRecord>(*group, code)) {
      SetUndoFeaturePoints(*r, p0, p1);
      SetUndoCount(*r, FeatureHitIndex(f));
    }
  };
  const auto subkindRecord = [&] {
    if (auto* r = Make<FeatureSubkindUndoRecord>(*group, kUndoViewWord)) static_cast<void>(SetUndoFeatureSubkind(*r, kFeatureFreePolygon));
  };
  switch (tool) {
    case kToolRotate:
      if (moved && begin() != nullptr)
        if (auto* r = Make<FeatureRotateUndoRecord>(*group, kUndoRotateAbout)) {
          SetUndoFeatureRotation(*r, a0, a1);
          SetUndoFeaturePoints(*r, p0, p1);
        }
      break;
    case kToolPointer:
      if (dragMode >= kDragMarquee && moved && begin() != nullptr) {
        // Ctrl on a vertex or edge makes the feature a free polygon, and that record goes in ahead
        // of the one that moves the points.
        if (ctrl && h != kFeatureWhole) subkindRecord();
        geometryRecord(h == kFeatureWhole ? kUndoMove : h == kFeatureVertex ? kUndoMoveVertex : kUndoEditEdge);
      }
      break;
    case kToolQuery:
      if (begin() != nullptr) {
        const std::int16_t k = GetFeatureSubkind(f);
        // A rectangle cannot remain one with a point added or removed, so it becomes a free
        // polygon first. So does a circle, unless ctrl is held.
        if (k == kFeatureRectangle || (k == kFeatureCircle && !ctrl)) subkindRecord();
        if (h == kFeatureVertex) geometryRecord(kUndoDeleteVertex);
        else if (h == kFeatureEdge) geometryRecord(kUndoInsertVertex);
      }
      break;
    case kToolScale:
      if (moved && begin() != nullptr) {
        // Point 0 is the pivot, 1 is where the drag began and 2 is where it ended.
        const FixedPoint c = Flat(*this, ModelPointAt(*this, 0));
        const FixedPoint a = Flat(*this, ModelPointAt(*this, 1));
        const FixedPoint b = Flat(*this, ModelPointAt(*this, 2));
        // A point on the pivot's line leaves that way alone: the pivot, the
        // feature's bounds' centre in face units, rounds in its conversions,
        // and the sliver left would flatten the feature beyond undoing.
        const Fixed slack = FixedFromDouble(kPixelSlack / FixedToDouble(scale));
        // With the pivot at 10, the start at 20 and the end at 40 the factor is (40 - 10) / (20 -
        // 10) = 3. At 4 pixels to a unit the slack is 0.5 / 4 = 0.125, so a start at 10.05 gives a
        // factor of 1 and that axis keeps its size.
        const auto factor = [slack](Fixed to, Fixed from, Fixed centre) {
          // In 64 bits: points at the model's two ends lie more than a Fixed apart.
          const auto near = [slack](Fixed p, Fixed q) { return std::abs(std::int64_t{p} - q) < slack; };
          if (near(to, centre) || near(from, centre)) return FixedOne;
          return FixedFromDouble((FixedToDouble(to) - FixedToDouble(centre)) / (FixedToDouble(from) - FixedToDouble(centre)));
        };
        FixedPoint fs{factor(b.x, a.x, c.x), factor(b.y, a.y, c.y)};
        // Shift scales evenly by the larger factor: 1.5 and 2 both become 2.
        if ((flags & kFlagShift) != 0) fs.x = fs.y = std::max(fs.x, fs.y);
        if (auto* r = Make<FeatureScaleUndoRecord>(*group, kUndoScaleAbout)) SetUndoFeatureScale(*r, fs, c);
      }
      break;
    case kToolHandle9:
      // Hidden features leave the selection. With ctrl they are only excluded from rendering, so
      // they stay selected and the change is reported to the window.
      if (begin() != nullptr) {
        static_cast<void>(MakeUndoRecord(*group, ctrl ? kUndoRenderExclude : kUndoHide));
        report = ctrl;
        leaves = !ctrl;
      }
      break;
    case kToolHandle138:
      // Locked features leave the selection, since ordinary presses and marquees pass over them.
      // The change is not reported, only the pane is redrawn.
      if (begin() != nullptr) {
        static_cast<void>(MakeUndoRecord(*group, ctrl ? kUndoUnlock : kUndoLock));
        report = false;
        leaves = !ctrl;
      }
      break;
    default:
      break;
  }
  if (group != nullptr && ArrayCountOf(group->templateList) > 0) {
    for (EditableFeature* feature : features) {
      // Taken out before the commit; the snapshot in features is what allows them to be put back
      // if it is refused.
      if (leaves) RemoveFrom(*selection, feature);
      AddUndoFeatureTarget(*group, surface, feature);
      // The hit vertex or edge has gone into the records by now, so the feature returns to being
      // selected as a whole.
      SetEditorFeatureHit(*feature, kFeatureWhole);
      RefreshEditorFeatureOutlines(*feature, 1);
    }
    if (CommitPaneEdit(*group) == 0) {
      if (report) {
        TellObjectChanged(*this);
        Tell(*this, kNotifyEdited, kNotifyChange);
      } else {
        PaneInvalidate(*this);
      }
    } else {
      // The selection is as it was before the gesture.
      if (leaves)
        for (EditableFeature* feature : features)
          if (!Contains(selection, feature)) Append(*selection, feature);
      PaneInvalidate(*this);
    }
  } else {
    // The gesture made no record. An empty group is begun in place of the unused one, so that Undo
    // does not find a feature group with nothing in it.
    if (group != nullptr) static_cast<void>(BeginUndoGroup(kUndoEmpty));
    for (EditableFeature* feature : features) SetEditorFeatureHit(*feature, kFeatureWhole);
  }
  static_cast<void>(actionObjects->ArraySetCount(0));
}

// Builds a feature from the drawn points and gives it side, position, rotation, colour, texture
// and opacity as records of one group, so a single undo removes it complete. Until it is a target
// of that group, each early exit has to free the feature itself.
void SurfaceEditorPane::FinishCreation(ScreenPoint, std::int32_t) {
  if (surface == nullptr) return;
  ModelWindow* window = Window();
  SelectFeature(*this, nullptr, 0);
  SetSurfaceSelected(*this, 0);
  UndoGroup* group = BeginUndoGroup(kUndoFeatures);
  EditableFeature* feature = AsEditableFeature(surface->NewFeature());
  if (group == nullptr || feature == nullptr) {
    if (feature != nullptr) feature->CleanupFeature();
    return;
  }
  feature->InitFeature();
  SetFeatureLayer(*feature, window != nullptr ? ModelWindowCurrentLayer(*window) : nullptr);
  const std::uint16_t opacity = window != nullptr ? ModelWindowButtonMode(*window) : 0;
  const FaceSide side = EditTargetSide(*this);
  EditorToFacePoints(*this, 1, *outlineModelPoints);
  const std::int16_t k = tool == kToolPolygon ? kFeatureCircle : tool == kToolRectangle ? kFeatureRectangle : kFeatureFreePolygon;
  // The span looks straight into the array's storage, so the array must not grow while it is in
  // use. MakePolygonFeature then reads the same array, which is why the projection comes first.
  const std::span<FixedPoint> points(static_cast<FixedPoint*>(outlineModelPoints->ArrayData()),
                                     static_cast<std::size_t>(outlineModelPoints->ArrayCount()));
  const FixedVector3 position = ProjectShapeOutline(geometry, points, nullptr);
  if (MakePolygonFeature(*feature, *outlineModelPoints, 0, 0) != 0) {
    feature->CleanupFeature();
    static_cast<void>(BeginUndoGroup(kUndoEmpty));
    return;
  }
  feature->SetFeatureSubkind(k);
  if (auto* r = Make<FeatureSideListUndoRecord>(*group, kUndoInsertObject)) SetUndoFeatureSideList(*r, side);
  // The drawn position is recorded as a move from the origin, so placement and outline points stay
  // separate.
  if (auto* r = Make<FeatureGeometryUndoRecord>(*group, kUndoMove)) SetUndoFeaturePoints(*r, {0, 0}, {position.x, position.y});
  if (auto* r = Make<FeatureRotateUndoRecord>(*group, kUndoSetRotation)) {
    SetUndoFeatureRotation(*r, 0, 0);
    SetUndoFeaturePoints(*r, {0, 0}, {0, 0});
  }
  const RGBColor colour = window != nullptr ? ModelWindowColor(*window) : RGBColor{0, 0, 0};
  if (auto* r = Make<FeatureColorUndoRecord>(*group, kUndoColor)) SetUndoFeatureColor(*r, colour, kOpeningSide);
  TextureEntry* texture = window != nullptr ? window->CurrentTexture() : nullptr;
  if (auto* r = Make<FeatureTextureUndoRecord>(*group, kUndoTexture)) SetUndoFeatureTexture(*r, texture, kOpeningSide);
  if (auto* r = Make<FeatureOpacityUndoRecord>(*group, kUndoOpacity)) SetUndoFeatureOpacity(*r, opacity);
  AddUndoFeatureTarget(*group, surface, feature);
  // A refused creation frees the feature with the group.
  if (CommitPaneEdit(*group) != 0) return;
  RefreshFeedback(*this, 4);
  // A feature put on the far face is created but not selected, as only the face in view and the
  // opening side can be.
  if (side == kOpeningSide || static_cast<std::int16_t>(side) == FlatViewSide(geometry)) {
    SetEditorFeatureHit(*feature, kFeatureWhole);
    InsertFront(*selection, feature);
  }
  PaneInvalidate(*this);
  if (auto* w = dynamic_cast<SurfaceEditorWindow*>(owner)) ReportNewFeatures(*w);
  Tell(*this, kNotifyEdited, kNotifyEditDone);
}

// Zero clears everything, the surface included. Otherwise the surface is selected only when no
// feature could be. surfaceSelected is set directly here, without drawing handles, because the
// invalidated pane is drawn afresh.
void SurfaceEditorPane::SelectAll(std::int16_t select) {
  if (surface == nullptr || selection == nullptr) return;
  if (select == 0) {
    SetSurfaceSelected(*this, 0);
    SelectFeature(*this, nullptr, 0);
    return;
  }
  surfaceSelected = CountSurfaceFeatures(*surface) == 0 ? 1 : 0;
  SelectFeature(*this, nullptr, 0);
  SelectAllSideFeatures(*surface, *selection);
  if (selection->ArrayCount() == 0) surfaceSelected = 1;
  PaneInvalidate(*this);
}

void SurfaceEditorPane::MarqueeSelect(const ScreenRect& rect, std::int32_t flags) {
  if (surface == nullptr || selection == nullptr) return;
  SelectFeature(*this, nullptr, 0);
  ScreenRect r = ScreenRectToModel(*this, rect);
  // The outlines' bounds are the face's, unmirrored: the inside face's
  // rectangle is mirrored back first.
  if (ViewType(geometry) == kViewFlatSide0) {
    const std::int16_t left = r.left;
    r.left = static_cast<std::int16_t>(-r.right);
    r.right = static_cast<std::int16_t>(-left);
  }
  // The same rule as for a single press: ctrl with this tool gathers the locked features so that
  // FinishDrag can unlock them.
  const std::int16_t lockMode = tool == kToolHandle138 && (flags & kFlagCtrl) != 0 ? kLockOnlyLocked : kLockOnlyFree;
  surfaceSelected = SelectFeaturesInRect(*surface, *selection, r, lockMode);
  if (tool == kToolPointer) {
    // With the pointer, features win over the surface when the rectangle catches both.
    if (selection->ArrayCount() > 0) surfaceSelected = 0;
  } else if (tool == kToolHandle9 || tool == kToolHandle138) {
    // For these tools the marquee is the whole gesture: what it caught becomes the action objects,
    // and FinishDrag applies the change at once.
    static_cast<void>(selection->ArrayCopyTo(*actionObjects));
    FinishDrag(flags);
  }
  Tell(*this, kNotifyRedraw, kNotifyChange);
}

namespace {

// The selection's style edits: the record, every selected feature and the
// surface (when selected) as targets, one commit. 1 when committed.
template <typename Fill>
bool CommitStyleEdit(SurfaceEditorPane& pane, std::int16_t code, Fill fill) {
  UndoGroup* group = BeginUndoGroup(kUndoFeatures);
  if (group == nullptr) return false;
  UndoRecord* record = MakeUndoRecord(*group, code);
  if (record == nullptr) return false;
  // The record is filled before any target is added.
  fill(*record);
  for (EditableFeature* f : Features(pane.selection)) AddUndoFeatureTarget(*group, pane.surface, f);
  // A null feature makes the surface itself a target; Undo reads it the same way. With neither
  // features nor the surface selected, the group has no lists and nothing is committed.
  if (pane.surfaceSelected != 0) AddUndoFeatureTarget(*group, pane.surface, nullptr);
  if (UndoListCount(*group) == 0) return false;
  return CommitPaneEdit(*group) == 0;
}

}  // namespace

// Applies to the side EditTargetSide gives, already swapped for the inside view. The owner object
// is reported as changed only if the surface itself took the colour.
void SurfaceEditorPane::SetSelectionColor(RGBColor colour) {
  if (surface == nullptr) return;
  const FaceSide side = EditTargetSide(*this);
  if (!CommitStyleEdit(*this, kUndoColor, [&](UndoRecord& r) {
        if (auto* c = dynamic_cast<FeatureColorUndoRecord*>(&r)) SetUndoFeatureColor(*c, colour, side);
      }))
    return;
  if (surfaceSelected != 0) TellObjectChanged(*this);
  Tell(*this, kNotifyEdited, kNotifyChange);
}

// The pointer must be to a TextureEntry, as the cast does not check it. Side and messages work as
// for the colour.
void SurfaceEditorPane::SetSelectionTexture(void* texture) {
  if (surface == nullptr) return;
  const FaceSide side = EditTargetSide(*this);
  if (!CommitStyleEdit(*this, kUndoTexture, [&](UndoRecord& r) {
        if (auto* t = dynamic_cast<FeatureTextureUndoRecord*>(&r))
          SetUndoFeatureTexture(*t, static_cast<TextureEntry*>(texture), side);
      }))
    return;
  if (surfaceSelected != 0) TellObjectChanged(*this);
  Tell(*this, kNotifyEdited, kNotifyChange);
}

// Opacity has no side of its own. Features and the surface are announced separately, so both
// messages go out when both are selected.
void SurfaceEditorPane::SetSelectionOpacity(std::uint16_t opacity) {
  if (surface == nullptr) return;
  if (!CommitStyleEdit(*this, kUndoOpacity, [&](UndoRecord& r) {
        if (auto* o = dynamic_cast<FeatureOpacityUndoRecord*>(&r)) SetUndoFeatureOpacity(*o, opacity);
      }))
    return;
  if (ArrayCountOf(selection) > 0) Tell(*this, kNotifyEdited, kNotifyChange);
  if (surfaceSelected != 0) {
    TellObjectChanged(*this);
    PaneInvalidate(*this);
    Tell(*this, kNotifyEdited, kNotifyFlags);
  }
}

// The argument is a tool code; values other than rotate and scale do nothing. The records set
// absolute values, an angle of 0 or a factor of 1, whereas those of a drag are relative to a
// pivot.
void SurfaceEditorPane::ResetTransforms(std::int16_t which) {
  UndoGroup* group = BeginUndoGroup(kUndoFeatures);
  if (group == nullptr || surface == nullptr) return;
  if (which == kToolRotate) {
    if (auto* r = Make<FeatureRotateUndoRecord>(*group, kUndoSetRotation)) SetUndoFeatureRotation(*r, 0, 0);
  } else if (which == kToolScale) {
    if (auto* r = Make<FeatureScaleUndoRecord>(*group, kUndoSetScale)) SetUndoFeatureScale(*r, {FixedOne, FixedOne}, {0, 0});
  } else {
    return;
  }
  const std::vector<EditableFeature*> features = Features(selection);
  if (features.empty()) return;
  for (EditableFeature* f : features) AddUndoFeatureTarget(*group, surface, f);
  if (CommitPaneEdit(*group) == 0) Tell(*this, kNotifyEdited, kNotifyChange);
}

// Only features of the circle kind take a new point count, so a selection of two circles and a
// rectangle changes two features. Without a circle no undo group is begun.
void SurfaceEditorPane::SetSelectionSides(std::int16_t count, std::int16_t) {
  std::vector<EditableFeature*> circles;
  for (EditableFeature* f : Features(selection))
    if (GetFeatureSubkind(*f) == kFeatureCircle) circles.push_back(f);
  if (circles.empty() || surface == nullptr) return;
  UndoGroup* group = BeginUndoGroup(kUndoFeatures);
  if (group == nullptr) return;
  if (auto* r = Make<FeaturePointCountUndoRecord>(*group, kUndoOutlinePoints)) SetUndoFeaturePointCount(*r, count);
  for (EditableFeature* f : circles) AddUndoTarget(*group, surface, f, kUndoTargetFeature);
  if (CommitPaneEdit(*group) != 0) return;
  PaneInvalidate(*this);
  Tell(*this, kNotifyEdited, kNotifyEditDone);
}

void SetSelectedFeaturesSide(SurfaceEditorPane& pane, std::int16_t side) {
  const std::vector<EditableFeature*> features = Features(pane.selection);
  if (features.empty() || pane.surface == nullptr) return;
  // The side arrives as seen in the view and is swapped as in EditTargetSide. The comparison after
  // the commit relies on the swapped value, since FlatViewSide also names a face side.
  if (ViewType(pane.geometry) == kViewFlatSide0 && side != static_cast<std::int16_t>(kOpeningSide))
    side = static_cast<std::int16_t>(kOutsideSide) - side;
  UndoGroup* group = BeginUndoGroup(kUndoFeatures);
  if (group == nullptr) return;
  if (auto* r = Make<FeatureSideListUndoRecord>(*group, kUndoSideList)) SetUndoFeatureSideList(*r, static_cast<FaceSide>(side));
  for (EditableFeature* f : features) AddUndoFeatureTarget(*group, pane.surface, f);
  if (CommitPaneEdit(*group) != 0) return;
  // The far face's features cannot be selected.
  if (side != static_cast<std::int16_t>(kOpeningSide) && side != FlatViewSide(pane.geometry))
    SelectFeature(pane, nullptr, 0);
  if (pane.owner != nullptr) pane.owner->Message(kNotifyEdited, kNotifyChange, 0);
}

// Switching on works on the selection through an undo group. Switching off clears the flags across
// the whole surface, whatever is selected, and begins no group here. With ctrl both directions
// concern exclusion from rendering.
void SurfaceEditorPane::HideOrLock(std::int16_t which, std::int32_t flags, std::int16_t on) {
  if (surface == nullptr) return;
  const bool ctrl = (flags & kFlagCtrl) != 0;
  if (on != 0) {
    const std::vector<EditableFeature*> features = Features(selection);
    if (features.empty()) return;
    UndoGroup* group = BeginUndoGroup(kUndoFeatures);
    if (group == nullptr) return;
    if (ctrl) static_cast<void>(MakeUndoRecord(*group, kUndoRenderExclude));
    else {
      // The bits of which are independent: 2 hides, 1 locks and 3 makes both records in one group.
      if ((which & 2) != 0) static_cast<void>(MakeUndoRecord(*group, kUndoHide));
      if ((which & 1) != 0) static_cast<void>(MakeUndoRecord(*group, kUndoLock));
    }
    for (EditableFeature* f : features) AddUndoFeatureTarget(*group, surface, f);
    if (ctrl) SelectFeature(*this, nullptr, 0);
    if (CommitPaneEdit(*group) != 0) return;
  } else {
    ClearFeatureFlags(*surface, static_cast<std::uint8_t>(which), ctrl ? 1 : 0);
  }
  if (ctrl) {
    Tell(*this, kNotifyEdited, kNotifyFlags);
  } else {
    PaneInvalidate(*this);
    Tell(*this, kNotifyEdited, kNotifyEditDone);
  }
}

// The centre of the action objects' joint bounds, so actionObjects must be filled first. Features
// spanning 0 to 10 and 30 to 50 join to 0 to 50 and give 25. A flat view has no depth, so that is
// returned as 0.
FixedPoint SurfaceEditorPane::DefaultPivot(Fixed* depth) {
  if (depth != nullptr) *depth = 0;
  FixedPoint min{kFarModel, kFarModel};
  FixedPoint max{-kFarModel, -kFarModel};
  for (EditableFeature* f : Features(actionObjects.get())) {
    FixedPoint a{};
    FixedPoint b{};
    FeatureEditorBounds(*f, a, b);
    min = {std::min(min.x, a.x), std::min(min.y, a.y)};
    max = {std::max(max.x, b.x), std::max(max.y, b.y)};
  }
  const FixedPoint c{min.x + FixedShift(max.x - min.x, -1), min.y + FixedShift(max.y - min.y, -1)};
  return Flat(*this, c);
}

// Also brings up the owner object's window of the kKindTumbleEditor kind at this pane's zoom.
// PressHit calls it for the two light tools while the surface is selected.
void SurfaceEditorPane::EndCommand() {
  DrawingView::EndCommand();
  auto* document = dynamic_cast<EditorDocument*>(Window() != nullptr ? Window()->supervisor : nullptr);
  if (document != nullptr && ownerObject != nullptr)
    document->FindDocumentWindow(ownerObject, FixedFromDouble(ViewZoom(*this)), ownerObject, kKindTumbleEditor);
}

// Bits are gathered over all selected features, so a mixed selection sets several at once: an
// opaque and a translucent feature give both bits. An empty selection gives 0, and the surface
// itself does not count.
std::uint32_t SurfaceSelectionStyle(const SurfaceEditorPane& pane) {
  std::uint32_t style = 0;
  for (const EditableFeature* f : Features(pane.selection)) {
    if (f->opacity >= kOpaqueFrom) style |= kSelectedOpaque;
    else if (f->opacity >= kClearBelow) style |= kSelectedTranslucent;
    else style |= kSelectedTransparent;
    if (FeatureHasRotation(*f)) style |= kSelectedRotated;
    if (FeatureHasScale(*f)) style |= kSelectedScaled;
    if (IsFeatureSubkind3(*f)) style |= kStyleCircle;
  }
  return style;
}

}  // namespace qc
