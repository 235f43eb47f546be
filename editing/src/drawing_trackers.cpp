// The drawing view's three trackers: creation (outlines by drag or by
// clicks, the zoom and measure rectangles), handles (click, marquee, drag)
// and rotation (turn and scale), with their inverted rubber bands and the
// measurement layout of each gesture.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "editing/drawing_view.h"
#include "framework/alert_sound.h"
#include "framework/drawing.h"
#include "framework/graphics_port.h"
#include "geometry/plane_geometry.h"
#include "geometry/trigonometry.h"

namespace qc {
namespace {

// RefreshFeedback's modes.
constexpr std::int16_t kBandMove = 0, kBandStill = 1, kBandShow = 2, kBandAroundScroll = 3, kBandRemove = 4;
// DragFeedback's modes.
constexpr std::int16_t kFeedMove = 0, kFeedStill = 1, kFeedStart = 2, kFeedAroundScroll = 3, kFeedEnd = 4;
// A rotation starts once the pointer is this far from the press.
constexpr int kRotationThreshold = 21;
// A '5' outline closes on a click this near its first point.
constexpr int kCloseDistance = 5;
// The window kind for which SelectMeasureLayout picks position kinds by depth axis and adds kinds
// 18 and 19 when idle.
constexpr std::int16_t kViewWindowKind = 46;
constexpr std::int16_t kMessageRedraw = 5, kCodeToolChanged = 1011;
constexpr std::int32_t kFlagDoubleClick = 0x10000;

// Narrows without clamping, so the value has to fit 16 bits already.
std::int16_t S(int v) { return static_cast<std::int16_t>(v); }

// Outline points are stored with the scroll origin added, so they stay valid when the pane
// scrolls. Subtracting the present origin gives pane coordinates: a stored x of 500 with an origin
// of 120 lies at 380.
ScreenPoint PaneOf(const DrawingView& view, const LongPoint& p) {
  return {S(p.x - view.originPixels.x), S(p.y - view.originPixels.y)};
}

ScreenPoint OutlineScreenPoint(const DrawingView& view, std::int32_t index) {
  return PaneOf(view, *static_cast<const LongPoint*>(view.outlineScreenPoints->ArrayElementAddress(index)));
}

// Returns a copy, which lets the outline makers empty the array and still use the points they
// read. The index must be in range.
FixedPoint OutlineModelPoint(const DrawingView& view, std::int32_t index) {
  return *static_cast<const FixedPoint*>(view.outlineModelPoints->ArrayElementAddress(index));
}

// The test keeps the count from going below zero when the array is already empty.
void DropLast(DynamicArray& array) {
  if (array.ArrayCount() > 0) (void)array.ArraySetCount(array.ArrayCount() - 1);
}

// Takes the corners in any order, so a drag up and to the left works too: (40,10) and (10,30) give
// left 10, top 10, right 40, bottom 30.
ScreenRect Spanned(ScreenPoint a, ScreenPoint b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Covers the selection tools as well as the rectangle and zoom tools, because the marquee uses the
// same band.
bool IsRectangleBand(std::int32_t t) {
  return t == kToolRectangle || t == kToolPointer || t == kToolHandle9 || t == kToolZoomRect ||
         t == kToolHandle138 || t == kToolSkew;
}

// The polygon of the '#' tool about the press point through the previous one.
void DrawPolygonFeedback(DrawingView& view) {
  const std::int16_t n = ClampSides(view.owner != nullptr ? view.owner->PolygonSides() : kMinSides);
  const ScreenPoint c = view.tracking[kPointPress], p = view.tracking[kPointPrevious];
  const std::int32_t dx = p.x - c.x, dy = p.y - c.y;
  const std::int16_t r = IntegerSqrt(dx * dx + dy * dy);
  // Adding half of 1.0 in 16.16 fixed point before the shift rounds to the nearest whole number,
  // so 30.5 becomes 31. It uses previousAngle, matching the previous point, so that erasing
  // repeats the same lines.
  const std::int16_t start = S((view.previousAngle + 0x8000) >> 16);
  const std::unique_ptr<DynamicArray> points = ArcPoints(n, c.x, c.y, r, start);
  if (!points || points->ArrayCount() == 0) return;
  const auto* q = static_cast<const ScreenPoint*>(points->ArrayData());
  PenMoveTo(q[0].x, q[0].y);
  for (std::int32_t i = 1; i < points->ArrayCount(); ++i) PenLineTo(q[i].x, q[i].y);
  PenLineTo(q[0].x, q[0].y);
}

// Draws only from the press and previous points, never from the current one. Because the drawing
// inverts, a second call with unchanged state removes the band, so nothing may change these points
// between showing and erasing it.
void DrawBandShape(DrawingView& view) {
  const ScreenPoint press = view.tracking[kPointPress], previous = view.tracking[kPointPrevious];
  if (view.tool == kToolPolygon) {
    DrawPolygonFeedback(view);
  } else if (IsRectangleBand(view.tool)) {
    FrameRect(Spanned(press, previous));
  } else if (view.tool == kToolOutline || view.tool == kToolLine || view.tool == kToolMeasure) {
    // The outline's band hangs from its last kept vertex.
    const std::int32_t n = view.outlineScreenPoints->ArrayCount();
    const ScreenPoint anchor = view.tool == kToolOutline && n > 0 ? OutlineScreenPoint(view, n - 1) : press;
    PenMoveTo(anchor.x, anchor.y);
    PenLineTo(previous.x, previous.y);
  }
}

// 1 when a '5' click closes the outline (n screen points, the click taken off).
std::int16_t CheckPolylineClose(DrawingView& view, std::int32_t flags) {
  const std::int32_t n = view.outlineScreenPoints->ArrayCount();
  // A double click closes the outline wherever it lands, provided at least three vertices are
  // kept. With fewer it sounds the alert and returns 0, and the caller goes on to treat it as an
  // ordinary click.
  if ((flags & kFlagDoubleClick) != 0) {
    if (n > 2) {
      view.tracking[kPointPrevious] = view.tracking[kPointCurrent];
      view.tracking[kPointPress] = OutlineScreenPoint(view, n - 1);
      return 1;
    }
    PlayAlertSound(kRefusalSound);
    return 0;
  }
  // Two vertices enclose no area, so there is nothing to close yet.
  if (n <= 2) return 0;
  const ScreenPoint c = view.tracking[kPointCurrent], first = OutlineScreenPoint(view, 0);
  const ScreenPoint last = OutlineScreenPoint(view, n - 1);
  if (std::abs(c.x - first.x) < kCloseDistance && std::abs(c.y - first.y) < kCloseDistance && c.x != last.x &&
      c.y != last.y) {
    // Snaps the click onto the first vertex, so the outline ends exactly where it began.
    view.tracking[kPointCurrent] = first;
    return 1;
  }
  return 0;
}

// 1 when the current point may not join a '5' outline: it is the newest
// point, or the outline would stop being convex.
std::int16_t CheckSegmentCrossing(DrawingView& view) {
  if (view.tool != kToolOutline) return 0;
  const std::int32_t k = view.outlineScreenPoints->ArrayCount() - 2;
  // With fewer than two kept vertices no turn can be judged, so the point is accepted.
  if (k < 0) return 0;
  const ScreenPoint newest = OutlineScreenPoint(view, k + 1), last = OutlineScreenPoint(view, k);
  const ScreenPoint second = OutlineScreenPoint(view, std::min<std::int32_t>(1, k + 1)), first = OutlineScreenPoint(view, 0);
  const ScreenPoint current = view.tracking[kPointCurrent];
  if (current == newest) return 1;
  // Only the lowest bit of the result carries the answer here.
  if ((ChainStaysConvex(last, newest, second, first, current) & 1) == 0) {
    // During a move the caller ignores the return value and redraws to the current point. Setting
    // that point to the first vertex therefore makes the band jump there instead of following the
    // pointer to a place that is not allowed.
    view.tracking[kPointPress] = newest;
    view.tracking[kPointCurrent] = first;
    return 1;
  }
  return 0;
}

// The outline of the '#' tool: n points about p0, the first at p1.
void MakeRegularPolygonOutline(DrawingView& view) {
  // Both points are read before the array is emptied for the new vertices.
  const FixedPoint p0 = OutlineModelPoint(view, 0), p1 = OutlineModelPoint(view, view.outlineModelPoints->ArrayCount() - 1);
  const std::int16_t n = ClampSides(view.owner != nullptr ? view.owner->PolygonSides() : kMinSides);
  const double dx = FixedToDouble(p1.x - p0.x), dy = FixedToDouble(p1.y - p0.y);
  // A drag of no length has no direction, so the angle is set to zero; the radius is then zero too
  // and all vertices fall on the centre.
  double a = (dx == 0.0 && dy == 0.0) ? 0.0 : std::atan2(dy, dx);
  // Starting at the drag's own angle puts the first vertex under the pointer. With four sides, a
  // centre at (0,0) and a drag to (10,0), the vertices are (10,0), (0,10), (-10,0) and (0,-10),
  // apart from rounding.
  const double step = 2.0 * std::numbers::pi / n, r = std::sqrt(dx * dx + dy * dy);
  (void)view.outlineModelPoints->ArraySetCount(0);
  for (std::int16_t i = 0; i < n; ++i, a += step) {
    const FixedPoint q{p0.x + FixedFromDouble(r * std::cos(a)), p0.y + FixedFromDouble(r * std::sin(a))};
    if (view.outlineModelPoints->ArrayAppend(&q) < 0) return;
  }
}

void MakeRectangleOutline(DrawingView& view) {
  const FixedPoint p0 = OutlineModelPoint(view, 0), p1 = OutlineModelPoint(view, view.outlineModelPoints->ArrayCount() - 1);
  (void)view.outlineModelPoints->ArraySetCount(0);
  // The corners go round the edge, since another order would make the sides cross. From (1,2) to
  // (5,7) they are (1,2), (1,7), (5,7), (5,2).
  for (const FixedPoint& q : {p0, FixedPoint{p0.x, p1.y}, p1, FixedPoint{p1.x, p0.y}})
    if (view.outlineModelPoints->ArrayAppend(&q) < 0) return;
}

// Places the point at depth zero in view coordinates before converting it to model space.
FixedVector3 Projected(const DrawingView& view, FixedPoint p) {
  return ProjectPoint(view.geometry, kViewToModel, {p.x, p.y, 0});
}

std::int16_t ToolOf(const DrawingView& view) { return static_cast<std::int16_t>(view.tool); }

}  // namespace

// Clamps before narrowing: 65539 cast directly would wrap to 3, while here it becomes kMaxSides.
std::int16_t ClampSides(std::int32_t sides) { return static_cast<std::int16_t>(std::clamp<std::int32_t>(sides, kMinSides, kMaxSides)); }

// Chooses the measurement kinds to show and hands them to the owner as well as returning them.
// Mode 1 gives the idle layout; another mode chooses by the current tool.
MeasureLayout SelectMeasureLayout(DrawingView& view, std::int16_t mode) {
  MeasureLayout layout;
  // Appends without a bounds check, so kinds must have room for the longest combination. At
  // present that is six entries.
  const auto put = [&layout](std::initializer_list<std::int16_t> kinds) {
    for (std::int16_t k : kinds) layout.kinds[layout.count++] = k;
  };
  const bool threeD = view.coordinateMode == 1;
  const std::int16_t axis = ViewDepthAxis(view.geometry);
  // The window kind is read again only when idle; a gesture works with the value stored last.
  if (mode == 1 && view.owner != nullptr) view.windowKind = view.owner->WindowKind();
  const auto position = [&] {
    if (view.windowKind == kViewWindowKind && threeD) {
      // In three dimensions the kind belonging to the depth axis is left out: axis 1 drops 4, axis
      // 2 drops 5, and otherwise 6 is dropped. The quad and scale lists follow the same pattern
      // with 7 to 9 and 15 to 17.
      if (axis == 1) put({5, 6});
      else if (axis == 2) put({4, 6});
      else put({4, 5});
    } else if (threeD) {
      put({4, 5});
    } else {
      put({0, 1});
    }
  };
  const auto quad = [&] {
    if (!threeD) put({0, 1, 2, 3});
    else if (axis == 1) put({5, 6, 8, 9});
    else if (axis == 2) put({4, 6, 7, 9});
    else put({4, 5, 7, 8});
  };
  if (mode == 1) {
    position();
    if (view.windowKind == kViewWindowKind) put({18, 19});
  } else {
    switch (view.tool) {
      case kToolPolygon: case kToolRectangle: case kToolOutline: case kToolPointer: case kToolQuery:
      case kToolMeasure: case kToolZoomRect: case kToolSkew:
        quad();
        put({10, 11});
        break;
      case kToolHand:
        if (threeD) put({4, 5, 6, 7, 8, 9});
        else put({0, 1, 2, 3});
        break;
      case kToolRotate:
        position();
        put({11});
        break;
      case kToolLine:
        quad();
        put({11});
        break;
      case kToolScale:
        if (!threeD) put({0, 1, 2, 3, 13, 14});
        else if (axis == 1) put({5, 6, 8, 9, 16, 17});
        else if (axis == 2) put({4, 6, 7, 9, 15, 17});
        else put({4, 5, 7, 8, 15, 16});
        break;
      default:
        put({0, 1});
        break;
    }
  }
  if (view.owner != nullptr) view.owner->SetMeasureLayout(layout);
  return layout;
}

// Mode 1 ends a gesture by emptying the point and object lists and going idle. Another mode
// prepares one from the points already collected, so it has to run before the first feedback is
// drawn.
void SetUpTracking(DrawingView& view, std::int16_t mode) {
  if (mode == 1) {
    (void)view.outlineScreenPoints->ArraySetCount(0);
    (void)view.outlineModelPoints->ArraySetCount(0);
    (void)view.actionObjects->ArraySetCount(0);
    view.dragMode = kDragIdle;
    view.previousAngle = 0;
    view.feedbackFlags = 0;
  } else {
    const std::int32_t n = view.outlineModelPoints->ArrayCount();
    // Scaling has two reference points: the first outline point goes to anchors[0] and the second
    // to anchors[2].
    if (view.tool == kToolScale && n > 1) view.anchors[2] = Projected(view, OutlineModelPoint(view, 1));
    if (n > 0) view.anchors[0] = Projected(view, OutlineModelPoint(view, 0));
    // Starts the band with no length at the press. The outline tool is left out because
    // TrackCreation sets its previous point itself.
    if (view.tool != kToolOutline) view.tracking[kPointPrevious] = view.tracking[kPointPress];
    if (view.tool == kToolRotate) view.angle = 0;
    // All three angles start equal, so the first move does not look like a turn.
    view.previousAngle = view.angleExtra = view.angle;
  }
  SelectMeasureLayout(view, mode);
}

void RefreshFeedback(DrawingView& view, std::int16_t mode) {
  PaneBeginDraw(view);
  SetPenPattern(kPatternSolid);
  SetTransferMode(kModeInvertSolid);
  // The old band must be erased before the previous point and angle are overwritten, because
  // DrawBandShape could not repeat it afterwards.
  if (mode == kBandMove) {
    DrawBandShape(view);
    view.tracking[kPointPrevious] = view.tracking[kPointCurrent];
    view.previousAngle = view.angle;
    DrawBandShape(view);
  } else if (mode != kBandStill) {
    // A still band stays as drawn; the others draw it once: to show it,
    // around a scroll, or to take it away.
    DrawBandShape(view);
  }
  // Puts back copy mode, so later drawing does not invert the pane.
  SetTransferMode(kModeCopy);
  PaneEndDraw(view);
}

// Inverts a small picture into the pane, so calling it twice at one position removes it. Callers
// erase before they change the point it hangs from: the press for rotation, the pivot for scaling,
// the previous point otherwise.
void DrawPivotIcon(DrawingView& view) {
  if (view.owner == nullptr) return;
  constexpr std::int16_t kDragMarker = 2, kPivotMarker = 3, kIconSize = 16;
  // Where each icon's top-left corner lies from the point it marks.
  constexpr std::int16_t kDragMarkerInset = 5, kPivotInsetX = 7, kPivotInsetY = 8;
  std::int16_t index = kDragMarker;
  const ScreenPoint previous = view.tracking[kPointPrevious];
  ScreenPoint at{S(previous.x - kDragMarkerInset), S(previous.y - kDragMarkerInset)};
  if (view.tool == kToolRotate || view.tool == kToolScale) {
    index = kPivotMarker;
    const ScreenPoint base = view.tool == kToolRotate ? view.tracking[kPointPress] : view.tracking[kPointPivot];
    // A pivot at (100,100) puts the icon's corner at (93,92).
    at = {S(base.x - kPivotInsetX), S(base.y - kPivotInsetY)};
  }
  const GraphicsPort* picture = view.owner->MarkerPicture(index);
  if (picture == nullptr) return;
  PaneBeginDraw(view);
  w16::BitBlt(CurrentDC(), at.x, at.y, kIconSize, kIconSize, picture->dc, 0, 0, w16::SRCINVERT);
  PaneEndDraw(view);
}

FixedPoint ScaleFactorsFromPoints(ScreenPoint c, ScreenPoint p, ScreenPoint o, bool uniform) {
  const auto factor = [](int current, int press, int pivot) {
    // A press on the pivot would divide by zero, and a pointer on it would shrink the object to
    // nothing, so both cases leave the size alone on that axis.
    if (current == pivot || press == pivot) return FixedOne;
    return FixedDiv(static_cast<Fixed>(current - pivot) << 16, static_cast<Fixed>(press - pivot) << 16);
  };
  FixedPoint f{factor(c.x, p.x, o.x), factor(c.y, p.y, o.y)};
  // Uniform scaling uses the larger signed factor for both axes: 2.0 and 0.5 become 2.0 and 2.0.
  if (uniform) f.x = f.y = std::max(f.x, f.y);
  return f;
}

// Shows, moves or removes the inverted drag feedback. Each drawing stores the flags, factors and
// position it used, because the next call must repeat exactly that drawing to erase it.
void DragFeedback(DrawingView& view, ScreenPoint point, std::int32_t flags, std::int16_t mode) {
  constexpr std::int32_t kShiftCtrl = kFlagShift | kFlagCtrl;
  PaneBeginDraw(view);
  SetTransferMode(kModeInvertSolid);
  // Pressing or releasing Shift or Ctrl can change the result even when the pointer rests, so this
  // counts as a move.
  if (mode == kFeedStill && (flags & kShiftCtrl) != (view.feedbackFlags & kShiftCtrl)) mode = kFeedMove;
  switch (mode) {
    case kFeedStill:
      break;  // the feedback stays as drawn
    case kFeedMove: {
      view.ComputeDrag(point, flags, 0);
      DrawPivotIcon(view);
      const FixedPoint newFactors = view.scaleFactors;
      // The old feedback is erased with the factors and flags it was drawn with. The new factors
      // are set aside meanwhile and put back before the second drawing.
      view.scaleFactors = view.previousFactors;
      view.DrawDragFeedback(view.feedbackFlags);
      view.scaleFactors = newFactors;
      view.previousAngle = view.angle;
      // Moved only after the old icon is gone, since the icon's position may depend on this point.
      view.tracking[kPointPrevious] = point;
      view.feedbackFlags = flags;
      DrawPivotIcon(view);
      view.DrawDragFeedback(flags);
      break;
    }
    case kFeedStart:
      // Nothing is on the screen yet, so this mode draws once and erases nothing.
      view.ComputeDrag(view.tracking[kPointCurrent], flags, 2);
      DrawPivotIcon(view);
      view.DrawDragFeedback(flags);
      view.feedbackFlags = flags;
      break;
    case kFeedAroundScroll:
      // Called once before and once after a scroll: the first call takes the feedback away and the
      // second puts it back.
      DrawPivotIcon(view);
      view.DrawDragFeedback(flags);
      view.feedbackFlags = flags;
      view.previousAngle = view.angle;
      view.tracking[kPointPrevious] = point;
      break;
    default: {
      view.ComputeDrag(point, flags, 4);
      const bool turning = view.tool == kToolRotate || view.tool == kToolScale;
      // The turning tools draw feedback from the press on, the others only once a drag is active,
      // so erasing starts at different modes. The comparisons depend on idle coming before
      // pressed, and pressed before the active modes.
      if ((turning && view.dragMode > kDragIdle) || (!turning && view.dragMode > kDragPressed)) {
        DrawPivotIcon(view);
        const std::int16_t changed = view.DrawDragFeedback(view.feedbackFlags);
        // The change is applied only when the drawing reports something changed and the gesture
        // got beyond a mere press.
        if (changed != 0 && view.dragMode > kDragPressed) {
          SetTransferMode(kModeCopy);
          view.FinishDrag(flags);
        }
      }
      SetTransferMode(kModeCopy);
      PaneEndDraw(view);
      // Resets the lists and the drag mode after FinishDrag has used them; the early return skips
      // storing factors for a next drawing.
      SetUpTracking(view, 1);
      return;
    }
  }
  // Kept so the next move can erase what was just drawn.
  view.previousFactors = view.scaleFactors;
  SetTransferMode(kModeCopy);
  PaneEndDraw(view);
}

void TrackCreation(DrawingView& view, ScreenPoint point, std::int32_t flags, std::int16_t phase) {
  const std::int16_t tool = ToolOf(view);
  // SetUpTracking must come first, since it sets the previous point that the band is drawn from.
  const auto start = [&view] {
    SetUpTracking(view, 2);
    RefreshFeedback(view, kBandShow);
    view.dragMode = kDragActive;
  };
  if (phase == kTrackPress) {
    if (tool != kToolOutline) {
      if (tool == kToolPolygon || tool == kToolRectangle || tool == kToolLine || tool == kToolMeasure ||
          tool == kToolZoomRect)
        start();
      return;
    }
    // The first click only begins the outline; the later ones add a vertex, are refused or close
    // it.
    if (view.dragMode != kDragActive) {
      view.tracking[kPointPrevious] = view.tracking[kPointCurrent];
      start();
      return;
    }
    DropLast(*view.outlineScreenPoints);  // the click, appended by the press
    if (CheckPolylineClose(view, flags) != 0) {
      RefreshFeedback(view, kBandRemove);
      // The model list still holds the closing click, so it is taken off to match the screen list.
      DropLast(*view.outlineModelPoints);
      view.FinishCreation(point, flags);
      SetUpTracking(view, 1);
    } else if (CheckSegmentCrossing(view) != 0) {
      // A refused click leaves the outline open, with both lists as they were before it.
      DropLast(*view.outlineModelPoints);
    } else {
      // The band has to go before the new vertex is added, because it hangs from the last kept
      // vertex. The finished edge is then drawn in its place.
      RefreshFeedback(view, kBandRemove);
      const ScreenPoint last = OutlineScreenPoint(view, view.outlineScreenPoints->ArrayCount() - 1);
      const ScreenPoint next = view.tracking[kPointCurrent];
      PaneBeginDraw(view);
      SetPenPattern(kPatternSolid);
      SetTransferMode(kModeInvert);
      PenMoveTo(last.x, last.y);
      PenLineTo(next.x, next.y);
      SetTransferMode(kModeCopy);
      PaneEndDraw(view);
      const LongPoint absolute{next.x + view.originPixels.x, next.y + view.originPixels.y};
      // If the screen point cannot be stored, the model point is dropped too, keeping the two
      // lists the same length.
      if (view.outlineScreenPoints->ArrayAppend(&absolute) < 0) DropLast(*view.outlineModelPoints);
      view.tracking[kPointPress] = view.tracking[kPointPrevious] = next;
      start();
    }
    return;
  }
  if (phase == kTrackMove && view.dragMode == kDragActive) {
    if ((view.trackingFlags & kPointerMoved) != 0) {
      CheckSegmentCrossing(view);
      RefreshFeedback(view, kBandMove);
    } else {
      RefreshFeedback(view, kBandStill);
    }
    return;
  }
  // An outline is built over several clicks, so releasing the button does not end it.
  if (phase == kTrackRelease && tool != kToolOutline && view.dragMode != kDragIdle) {
    RefreshFeedback(view, kBandRemove);
    // A click without movement creates nothing and only resets the gesture.
    if ((view.trackingFlags & kPointerMoved) != 0) {
      if (tool == kToolPolygon) {
        MakeRegularPolygonOutline(view);
        view.FinishCreation(point, flags);
      } else if (tool == kToolRectangle) {
        MakeRectangleOutline(view);
        view.FinishCreation(point, flags);
      } else if (tool == kToolLine) {
        view.FinishCreation(point, flags);
      } else if (tool == kToolZoomRect) {
        // The zoom rectangle makes no object; it sets the owner's zoom and asks for a redraw.
        const double zoom = ZoomForRect(view, Spanned(view.tracking[kPointPress], view.tracking[kPointCurrent]));
        if (view.owner != nullptr) {
          view.owner->SetZoomKeepingCentre(zoom);
          view.owner->Message(kMessageRedraw, kCodeToolChanged, 0);
        }
      }
    }
    SetUpTracking(view, 1);
    return;
  }
  if (phase == kTrackOutside && view.dragMode != kDragIdle) {
    RefreshFeedback(view, kBandAroundScroll);
    view.AutoScroll(point);
    RefreshFeedback(view, kBandAroundScroll);
  }
}

void TrackHandles(DrawingView& view, ScreenPoint point, std::int32_t flags, std::int16_t phase) {
  const bool moved = (view.trackingFlags & kPointerMoved) != 0;
  switch (phase) {
    case kTrackPress:
      // A refused press leaves the view idle, so the moves and the release that follow do nothing.
      view.dragMode = view.PressHit(view.tracking[kPointRaw], flags) == kHitRefused ? kDragIdle : kDragPressed;
      view.tracking[kPointPrevious] = view.tracking[kPointCurrent];
      break;
    case kTrackMove:
      if (view.dragMode == kDragPressed) {
        // A resting pointer does not start a drag until pressTime has gone below zero; movement
        // starts it at once.
        if (!moved && view.pressTime >= 0) return;
        view.pressTime = -1;
        SetUpTracking(view, 2);
        // With no objects to act on and no forced drag, the gesture becomes a selection marquee.
        if (view.forceDrag == 0 && view.actionObjects->ArrayCount() == 0) {
          view.dragMode = kDragMarquee;
          RefreshFeedback(view, kBandShow);
        } else {
          view.dragMode = kDragActive;
          DragFeedback(view, point, flags, kFeedStart);
        }
      } else if (view.dragMode == kDragMarquee) {
        RefreshFeedback(view, moved ? kBandMove : kBandStill);
      } else if (view.dragMode == kDragActive) {
        DragFeedback(view, point, flags, moved ? kFeedMove : kFeedStill);
      }
      break;
    case kTrackRelease:
      if (view.dragMode == kDragPressed) {
        view.dragMode = kDragIdle;
        // A Ctrl click without a drag places the pivot. The old icon is erased before the point
        // moves and drawn again at the new place.
        if ((flags & kFlagCtrl) != 0) {
          if ((view.trackingFlags & kPivotShown) != 0) DrawPivotIcon(view);
          view.trackingFlags |= kPivotShown;
          view.tracking[kPointPivot] = view.tracking[kPointCurrent] = view.tracking[kPointRaw];
          DrawPivotIcon(view);
        }
      } else if (view.dragMode == kDragMarquee) {
        RefreshFeedback(view, kBandRemove);
        const ScreenRect band = {std::min(view.tracking[kPointPress].x, view.tracking[kPointCurrent].x),
                                 std::min(view.tracking[kPointPress].y, view.tracking[kPointCurrent].y),
                                 std::max(view.tracking[kPointPress].x, view.tracking[kPointCurrent].x),
                                 std::max(view.tracking[kPointPress].y, view.tracking[kPointCurrent].y)};
        // Resets before selecting, so MarqueeSelect runs with an idle view and an empty action
        // list.
        SetUpTracking(view, 1);
        if (moved && (view.tool == kToolPointer || view.tool == kToolHandle138 || view.tool == kToolHandle9))
          view.MarqueeSelect(band, flags);
      } else if (view.dragMode == kDragActive) {
        DragFeedback(view, point, flags, kFeedEnd);
      }
      break;
    case kTrackOutside:
      if (view.dragMode == kDragMarquee) {
        RefreshFeedback(view, kBandAroundScroll);
        view.AutoScroll(point);
        RefreshFeedback(view, kBandAroundScroll);
      } else if (view.dragMode == kDragActive) {
        DragFeedback(view, point, flags, kFeedAroundScroll);
        view.AutoScroll(point);
        DragFeedback(view, point, flags, kFeedAroundScroll);
      }
      break;
    default:
      break;
  }
}

void TrackRotation(DrawingView& view, ScreenPoint point, std::int32_t flags, std::int16_t phase) {
  const bool moved = (view.trackingFlags & kPointerMoved) != 0;
  switch (phase) {
    case kTrackPress: {
      if (HasSelection(view) == 0) return;
      // The gesture works on a copy of the selection, and a failed copy stops it before anything
      // is drawn.
      if (view.selection->ArrayCopyTo(*view.actionObjects) != 0) return;
      if (view.tool == kToolScale && (view.trackingFlags & kPivotShown) == 0) {
        const FixedPoint pivot = view.DefaultPivot(nullptr);
        view.tracking[kPointPivot] = ModelToScreen(view, pivot, kConvertPoint);
        (void)view.outlineModelPoints->ArrayInsertAt(0, &pivot);
        view.scaleFactors = view.previousFactors = ScaleFactorsFromPoints(
            view.tracking[kPointCurrent], view.tracking[kPointPress], view.tracking[kPointPivot], (flags & kFlagShift) != 0);
      }
      SetUpTracking(view, 2);
      // Feedback appears on the press already, which is why ending a turn or scale also has to
      // erase it in pressed mode.
      DragFeedback(view, point, flags, kFeedStart);
      view.dragMode = kDragPressed;
      break;
    }
    case kTrackMove: {
      if (view.dragMode == kDragIdle) return;
      std::int16_t still = moved ? 0 : 1;
      if (view.dragMode == kDragPressed) {
        if (view.tool == kToolRotate) {
          view.angle = view.previousAngle;
          const ScreenPoint d{S(view.tracking[kPointCurrent].x - view.tracking[kPointPress].x),
                              S(view.tracking[kPointCurrent].y - view.tracking[kPointPress].y)};
          // A pointer 20 pixels away on both axes is still a press, and releasing there changes
          // nothing; 21 on either axis makes it a rotation.
          if (std::abs(d.x) >= kRotationThreshold || std::abs(d.y) >= kRotationThreshold) view.dragMode = kDragActive;
        } else {
          // Scaling has no distance threshold: it starts on movement, or for a resting pointer
          // once pressTime is below zero.
          if (moved) view.dragMode = kDragActive;
          else if (view.pressTime >= 0) return;
        }
      }
      // An angle that differs from the one drawn needs a redraw even if the pointer rests.
      if (view.angle != view.previousAngle) still = 0;
      view.angleExtra = 0;
      if (view.tool == kToolScale && still == 0)
        view.scaleFactors = ScaleFactorsFromPoints(view.tracking[kPointCurrent], view.tracking[kPointPress],
                                                   view.tracking[kPointPivot], (flags & kFlagShift) != 0);
      DragFeedback(view, point, flags, still != 0 ? kFeedStill : kFeedMove);
      break;
    }
    case kTrackRelease:
      if (view.dragMode == kDragPressed && (flags & kFlagCtrl) != 0 && view.tool == kToolScale) {
        DrawPivotIcon(view);
        view.trackingFlags = kPivotShown;
        const FixedPoint pivot = ScreenToModel(view, view.tracking[kPointRaw].x, view.tracking[kPointRaw].y, kConvertPoint);
        if (view.outlineModelPoints->ArrayCount() > 1) (void)view.outlineModelPoints->ArraySetAt(1, &pivot);
        view.tracking[kPointPivot] = view.tracking[kPointCurrent] = view.tracking[kPointRaw];
        DrawPivotIcon(view);
      }
      // Also runs for an idle view, where it erases nothing and only resets. After a pivot click
      // the mode is still pressed, so no change is applied to the objects.
      DragFeedback(view, point, flags, kFeedEnd);
      break;
    case kTrackOutside:
      if (view.dragMode == kDragIdle) return;
      // The pair erases the feedback before the pane scrolls and restores it afterwards; scrolling
      // with it still drawn would leave traces behind.
      DragFeedback(view, point, flags, kFeedAroundScroll);
      view.AutoScroll(point);
      DragFeedback(view, point, flags, kFeedAroundScroll);
      break;
    default:
      break;
  }
}

}  // namespace qc
