// The drawing view: drawing with its geometry, press, move and release by
// tool, the Shift constraints, the outline lists and the keys.
#include "editing/drawing_view.h"

#include <algorithm>
#include <cstdlib>

#include "editing/ruler.h"
#include "framework/drawing.h"
#include "framework/four_char_code.h"
#include "framework/offscreen.h"
#include "framework/window.h"
#include "geometry/trigonometry.h"
#include "model/objects/model_object.h"
#include "model/records/preference_set.h"
#include "model/records/ruler_marker.h"
#include "walk_window/walk_navigation_pane.h"
#include "w16/kernel.h"

namespace qc {
namespace {

// GetTickCount counts milliseconds, so press times are held in steps of 16 ms: 1000 ms gives step
// 62. Anything compared with pressTime has to be divided in the same way.
constexpr std::int32_t kTicksPerStep = 16;
// Marks a press that has turned into a drag. MouseMoved stores it as soon as the point changes
// with the button held.
constexpr std::int32_t kNoPressTime = -1;
constexpr int kSpaceKey = 32, kSpaceKeyAlt = 202, kFirstArrow = 37, kLastArrow = 40, kDeleteKey = 0x200;
constexpr std::int16_t kTextOpaque = 4;
constexpr std::int32_t kDeleteCode = static_cast<std::int32_t>(FourCharCode("CLER"));
constexpr std::int16_t kCursorArrow = 0;
constexpr std::int16_t kMessageRedraw = 5, kCodeZoomRect = 1010;
// The rotate tool's constraint: 15-degree steps, rounded.
constexpr std::int16_t kAngleStep = 15, kAngleStepHalf = 7;
// Growth steps handed to the dynamic arrays in Init: four entries at a time for the two outline
// lists, eight for the action list.
constexpr std::int16_t kOutlineGrowBy = 4, kActionGrowBy = 8;
// Opacity bands of SelectionStateFlags.
constexpr std::uint16_t kOpaqueBand = 0xF000, kTranslucentBand = 0x1000;

// Narrows to the 16 bits of screen coordinates without clamping, so callers must keep sums and
// differences within that range.
std::int16_t S(int v) { return static_cast<std::int16_t>(v); }

bool IsTool(std::int32_t tool, std::initializer_list<int> tools) {
  return std::find(tools.begin(), tools.end(), tool) != tools.end();
}

bool IsCreationTool(std::int32_t t) {
  return IsTool(t, {kToolPolygon, kToolRectangle, kToolOutline, kToolLine, kToolMeasure, kToolZoomRect});
}
bool IsHandleTool(std::int32_t t) {
  return IsTool(t, {kToolPointer, kToolHandle9, kToolQuery, kToolEdge, kToolHandle138, kToolSkew});
}
bool IsRotationTool(std::int32_t t) { return t == kToolRotate || t == kToolScale; }

// Several tools share one cursor, and tools without a case here, such as the pointer and skew
// tools, fall back to the arrow.
int CursorFor(std::int32_t t) {
  switch (t) {
    case kToolPolygon: case kToolRectangle: case kToolMeasure: case kToolZoomRect: case kToolOutline:
    case kToolLine: case kToolRotate: case kToolScale: case kToolQuery: case kToolClick:
      return kFirstToolCursor;
    case kToolHandle138: return kFirstToolCursor + 1;
    case kToolHand: return kFirstToolCursor + 2;
    case kToolAt: return kFirstToolCursor + 7;
    case kToolEdge: return kFirstToolCursor + 8;
    case kToolHandle9: return kFirstToolCursor + 9;
    case kToolC: return kFirstToolCursor + 11;
    default: return kCursorArrow;
  }
}

// Direction from b to a in whole degrees, held in the upper 16 bits of the Fixed: 45 degrees
// becomes 45 << 16, and the fraction is always zero.
Fixed DegreesOf(ScreenPoint a, ScreenPoint b) {
  return static_cast<Fixed>(Atan2Degrees(S(a.x - b.x), S(a.y - b.y))) << 16;
}

std::int32_t RoundWhole(Fixed v) { return (v + 0x8000) >> 16; }

}  // namespace

DrawingView::DrawingView() = default;
DrawingView::~DrawingView() = default;

// Must run before any drawing or mouse input, because the outline code uses both outline arrays
// without a null check. The base class goes first, so the values set here are the ones that stay.
void DrawingView::Init(std::uint16_t paneFlags) {
  ScaledView::Init(paneFlags);
  actionObjects = std::make_unique<DynamicArray>(0, static_cast<std::int32_t>(sizeof(void*)), kActionGrowBy);
  outlineScreenPoints = std::make_unique<DynamicArray>(0, static_cast<std::int32_t>(sizeof(LongPoint)), kOutlineGrowBy);
  outlineModelPoints = std::make_unique<DynamicArray>(0, static_cast<std::int32_t>(sizeof(FixedPoint)), kOutlineGrowBy);
  geometry = {};
  SetViewFlags(geometry, 0, 0);
  angle = 0;
  tool = kToolPointer;
  // Unit factors in both directions mean no scaling, and the previous pair starts out equal to the
  // current one.
  scaleFactors = previousFactors = {FixedOne, FixedOne};
  displayFlags = kShowRulerLines;
  guideColor = secondColor = {0, 0, 0};
  constexpr std::int16_t kAuxStep = 15;
  PaneSetHScrollValue(*this, kAuxStep);
  PaneSetVScrollValue(*this, kAuxStep);
}

// The owner is stored even when no window geometry is given. From the window's geometry only the
// type and index are taken over; the other fields are filled in by Draw and SetZoom.
void AttachDrawingView(DrawingView& view, DrawingViewWindow* owner, const ViewGeometry* windowGeometry) {
  view.owner = owner;
  if (windowGeometry == nullptr) return;
  SetViewType(view.geometry, ViewType(*windowGeometry));
  SetViewIndex(view.geometry, ViewIndex(*windowGeometry));
}

// Without an owner the rectangle is left as the caller passed it.
void DrawingView::Layout(ScreenRect* rect, ScreenPoint*, std::int16_t, std::int16_t) {
  if (owner != nullptr) owner->PaneRect(rect, kPaneKindDrawing);
}

void FillerPane::Draw(std::int16_t, std::int16_t, std::int16_t) { EraseRect(content); }

void FillerPane::Layout(ScreenRect* rect, ScreenPoint*, std::int16_t, std::int16_t) {
  if (partner != nullptr) partner->PaneRect(rect, kPaneKindFiller);
}

// Converts two opposite corners and rounds each coordinate separately to a whole model unit, so
// the fractions of the model position are lost here.
ScreenRect ScreenRectToModel(const DrawingView& view, const ScreenRect& r) {
  const FixedPoint a = ScreenToModel(view, r.left, r.top, kConvertPoint);
  const FixedPoint b = ScreenToModel(view, r.right, r.bottom, kConvertPoint);
  return {S(RoundWhole(a.x)), S(RoundWhole(a.y)), S(RoundWhole(b.x)), S(RoundWhole(b.y))};
}

// Paints in a fixed order: base view, geometry, ruler lines, contents. The setUp helper reads
// origin, scale and extents at the moment it is called, so it has to follow whatever changes them.
void DrawingView::Draw(std::int16_t kind, std::int16_t horizontal, std::int16_t vertical) {
  const auto setUp = [this](std::int16_t penSize, std::int16_t right, std::int16_t bottom) {
    SetViewFlags(geometry, penSize, penSize);
    SetViewGeometry(geometry, content, ScreenRectToModel(*this, {0, 0, right, bottom}), originPixels.x, originPixels.y,
                    scale, static_cast<std::int16_t>(HasRealPalette(*this) ? ColorDisplayDepth() : 0));
  };
  // Redraws go through the shared back buffer; printing and pictures draw
  // into the port the pane is redirected to.
  const bool buffered = kind != kDrawPrinting && kind != kDrawPicture;
  // Paired with the Unlock near the end. Neither early return skips that Unlock wrongly, since
  // printing and pictures never take the lock.
  if (buffered) Lock();
  if (kind == kDrawPrinting) {
    // Printing must not disturb the view on screen, so the scale is kept across the base class's
    // drawing and put back afterwards. The model extent depends on it and is therefore computed
    // again before returning.
    const Fixed kept = scale;
    ScaledView::Draw(kind, horizontal, vertical);
    constexpr std::int16_t kPrintPen = 3;
    // Printing is bounded by the frame, whereas the other kinds of drawing are bounded by the
    // content area.
    setUp(kPrintPen, std::min(modelExtent.right, frame.right), std::min(modelExtent.bottom, frame.bottom));
    DrawContents(kind);
    scale = kept;
    ComputeModelExtent(*this, origin);
    return;
  }
  ScaledView::Draw(kind, horizontal, vertical);
  if (kind != kDrawPicture && owner != nullptr) {
    // The owner may answer with a different origin. It is adopted, and the extent recomputed,
    // before setUp uses both; otherwise the geometry would describe the old position.
    const FixedPoint passed = owner->PassOrigin(origin);
    if (passed != origin) {
      origin = passed;
      ComputeModelExtent(*this, origin);
    }
  }
  setUp(1, std::min(modelExtent.right, content.right), std::min(modelExtent.bottom, content.bottom));
  // Ruler lines belong to the screen only, and both rulers must have their entry lists because
  // DrawRulerLines dereferences the two without checking.
  if (buffered && displayFlags != 0 && rulerEntriesH != nullptr && rulerEntriesV != nullptr) DrawRulerLines(*this);
  DrawContents(kind);
  if (!buffered) return;
  // The finished buffer is copied to the pane while the lock is still held. The owner is told only
  // after the lock has been released.
  PaneDrawFromOffscreen(*this, content);
  Unlock();
  if (owner != nullptr) owner->ViewDrawn();
  // Makes this view's device context current again once the owner's callback has run.
  SetCurrentDC(dc);
}

// Lines stop at the smaller of the content area and the model extent, so they don't run on past
// the model when it is smaller than the pane.
void DrawRulerLines(DrawingView& view) {
  const std::int16_t w = std::min(view.content.right, view.modelExtent.right);
  const std::int16_t h = std::min(view.content.bottom, view.modelExtent.bottom);
  const bool palette = HasRealPalette(view);
  if ((view.displayFlags & kShowRulerLines) != 0) {
    // A display without a real palette gets a checkerboard pattern in place of the guide colour.
    if (palette) SetForeColor(view.guideColor);
    else SetPenPattern(kPatternCheckerboard);
    const auto lines = [](const DynamicArray& entries, bool vertical, std::int16_t across) {
      for (std::int32_t i = 0; i < entries.ArrayCount(); ++i) {
        const auto& entry = *static_cast<const RulerEntry*>(entries.ArrayElementAddress(i));
        // Only entries of kind 0 extend into the drawing as lines; the others are skipped.
        if (entry.kind != 0) continue;
        if (vertical) {
          PenMoveTo(entry.position, 0);
          PenLineTo(entry.position, across);
        } else {
          PenMoveTo(0, entry.position);
          PenLineTo(across, entry.position);
        }
      }
    };
    lines(*view.rulerEntriesH, true, h);
    lines(*view.rulerEntriesV, false, w);
    SetPenPattern(kPatternSolid);
  }
  if ((view.displayFlags & kShowActiveMarkers) != 0) {
    if (view.activeH != nullptr) {
      if (palette) SetForeColor(RulerMarkerColor(*view.activeH));
      const Fixed at = RulerMarkerPosition(*view.activeH);
      // A marker has one coordinate only. The other is passed as zero, and just the matching half
      // of the result is used.
      const std::int16_t x = ModelToScreen(view, {at, 0}, kConvertPoint).x;
      PenMoveTo(x, 0);
      PenLineTo(x, h);
    }
    if (view.activeV != nullptr) {
      if (palette) SetForeColor(RulerMarkerColor(*view.activeV));
      const Fixed at = RulerMarkerPosition(*view.activeV);
      const std::int16_t y = ModelToScreen(view, {0, at}, kConvertPoint).y;
      PenMoveTo(0, y);
      PenLineTo(w, y);
    }
  }
  SetForeColor({0, 0, 0});
}

// Draws one line across the full content area. An unknown style or a view without a window returns
// before PaneBeginDraw, which keeps the begin and end calls paired.
void DrawCursorLine(DrawingView& view, std::int16_t position, std::int16_t orientation, std::int16_t style) {
  if (style < 0 || style > kCursorLineLastStyle || view.window == nullptr) return;
  PaneBeginDraw(view);
  if (HasRealPalette(view)) SetForeColor(view.guideColor);
  else SetPenPattern(kPatternSolid);
  // Every style but the drawn one inverts the pixels, so repeating the call with the same position
  // takes the line away again.
  SetTransferMode(style == kCursorLineDrawn ? kModeCopy : kModeInvert);
  if (orientation == kCursorLineVertical) {
    PenMoveTo(position, 0);
    PenLineTo(position, view.content.bottom);
  } else {
    PenMoveTo(0, position);
    PenLineTo(view.content.right, position);
  }
  ResetDrawingMode();
  SetForeColor({0, 0, 0});
  PaneEndDraw(view);
}

// Returns 0 for a kind it doesn't handle, -1 when the settings, the writer, a usable size or the
// bitmap is lacking, and otherwise whatever the writer returns.
std::int16_t SnapshotDrawingView(DrawingView& view, Stream& target, std::int16_t kind) {
  constexpr std::int16_t kSnapshotBitmap = 10, kSnapshotDepth = 8;
  if (kind != kSnapshotBitmap) return 0;
  const PreferenceSet* set = view.owner != nullptr ? view.owner->Preferences() : nullptr;
  const SnapshotImageWriter writer = InstalledSnapshotImageWriter();
  if (set == nullptr || !set->snapshot || writer == nullptr) return -1;
  const ExportSettingsRecord& settings = *set->snapshot;
  // The custom frame supplies the starting size: left 100 and right 740 give a width of 640. Any
  // preset other than the custom one may then replace it, which is why the size is tested only
  // afterwards.
  ShortSize size{static_cast<std::int16_t>(settings.customFrame.right - settings.customFrame.left),
                 static_cast<std::int16_t>(settings.customFrame.bottom - settings.customFrame.top)};
  if (settings.sizePreset != kSizeCustom) FrameSizePreset(settings.sizePreset, &size, view.window);
  if (size.width < 1 || size.height < 1) return -1;
  auto source = std::make_unique<Q_Offscreen>();
  if (OffscreenCreate(*source, {0, 0, size.width, size.height}, kSnapshotDepth, nullptr, nullptr) != 0) return -1;
  // Set before the writer runs, so that it receives a port already marked as a picture. The bitmap
  // is freed on return, whatever the result.
  source->kind = kPortPicture;
  return writer(view, *source, target, settings);
}

// Draws by inversion, so a second call over the same points erases the lines; ClearDrawingFeedback
// depends on this. A single point yields no line.
void DrawPolylineInProgress(DrawingView& view) {
  const std::int32_t n = view.outlineScreenPoints->ArrayCount();
  if (n == 0) return;
  SetTransferMode(kModeInvert);
  const auto* points = static_cast<const LongPoint*>(view.outlineScreenPoints->ArrayData());
  // Points are stored with the scroll position added, so subtracting the present one keeps them
  // fixed to the drawing. A point at x 40 with origin 100 is stored as 140 and appears at 20 once
  // the origin is 120.
  PenMoveTo(points[0].x - view.originPixels.x, points[0].y - view.originPixels.y);
  for (std::int32_t i = 1; i < n; ++i) PenLineTo(points[i].x - view.originPixels.x, points[i].y - view.originPixels.y);
  SetTransferMode(kModeCopy);
  if ((view.trackingFlags & kPivotShown) == 0) return;
  constexpr std::int16_t kGlyphFont = 125, kGlyphSize = 16;
  constexpr char kPivotGlyph = 'W';
  // The glyph's centre on the pivot.
  constexpr std::int16_t kGlyphLeft = 7, kGlyphTop = 5;
  SetFont(kGlyphFont, kGlyphSize, 0);
  SetTextMode(kTextTransparent);
  const ScreenPoint pivot = view.tracking[kPointPivot];
  // A pivot at (100, 80) puts the glyph at (93, 75).
  DrawChar(kPivotGlyph, {S(pivot.x - kGlyphLeft), S(pivot.y - kGlyphTop)});
  SetTextMode(kTextOpaque);
}

// The unfinished outline is left out of printing and pictures, but guide lines appear in every
// kind of drawing while their display flag is set.
void DrawingView::DrawContents(std::int16_t kind) {
  if (kind != kDrawPrinting && kind != kDrawPicture && tool == kToolOutline) DrawPolylineInProgress(*this);
  if ((displayFlags & kShowGuideLines) == 0) return;
  const std::int16_t w = std::min(content.right, modelExtent.right), h = std::min(content.bottom, modelExtent.bottom);
  const auto lines = [this](const DynamicArray* markers, bool vertical, std::int16_t across) {
    if (markers == nullptr) return;
    for (std::int32_t i = 0; i < markers->ArrayCount(); ++i) {
      // The array's elements are pointers to handles, hence the extra dereference before the
      // marker is reached.
      const auto* handle = *static_cast<RulerMarkerHandle* const*>(markers->ArrayElementAddress(i));
      const Fixed at = RulerMarkerPosition(*handle->marker);
      // The one position is passed for both axes, and each branch then reads only the coordinate
      // it needs.
      const ScreenPoint p = ModelToScreen(*this, {at, at}, kConvertPoint);
      if (vertical) {
        PenMoveTo(p.x, 0);
        PenLineTo(p.x, across);
      } else {
        PenMoveTo(0, p.y);
        PenLineTo(across, p.y);
      }
    }
  };
  lines(guidesV, true, h);
  lines(guidesH, false, w);
}

// Keeps two parallel lists, in which entry i of the screen list and entry i of the model list
// describe the same point. With add false, both are emptied and the two point arguments are
// ignored.
void RecordOutlinePoint(DrawingView& view, FixedPoint model, ScreenPoint screen, bool add) {
  if (add) {
    const LongPoint absolute{screen.x + view.originPixels.x, screen.y + view.originPixels.y};
    // A point that finds no memory is left out of the outline.
    if (view.outlineScreenPoints->ArrayAppend(&absolute) < 0) return;
    // If the second append fails, the first is taken back, so the lists never differ in length.
    if (view.outlineModelPoints->ArrayAppend(&model) < 0)
      (void)view.outlineScreenPoints->ArraySetCount(view.outlineScreenPoints->ArrayCount() - 1);
    return;
  }
  (void)view.outlineScreenPoints->ArraySetCount(0);
  (void)view.outlineModelPoints->ArraySetCount(0);
  // Emptying the outline with the zoom rectangle tool also asks the owner for a redraw.
  if (view.tool == kToolZoomRect && view.owner != nullptr) view.owner->Message(kMessageRedraw, kCodeZoomRect, 0);
}

// Turns a pointer position into a model point, applying the Shift constraint and updating angle,
// axisLock and the current point on the way. Callers store the raw point as the current one first,
// because the rotate branch measures from there.
FixedPoint DrawingView::ConstrainDrag(ScreenPoint point, std::int32_t flags) {
  const ScreenPoint press = tracking[kPointPress];
  // Shift constrains only a drag in progress, and marquees are exempt. In all other cases the lock
  // is dropped, so releasing Shift lets the next press of it choose a new direction.
  if ((flags & kFlagShift) != 0 && dragMode != kDragIdle && dragMode != kDragMarquee) {
    if (tool == kToolRotate) {
      const Fixed degrees = DegreesOf(tracking[kPointCurrent], press) >> 16;
      // Adding 7 before the whole division rounds to the nearest step: 22 degrees gives 29 / 15 =
      // 1, thus 15, while 23 gives 30 / 15 = 2, thus 30.
      angle = static_cast<Fixed>(((degrees + kAngleStepHalf) / kAngleStep) * kAngleStep) << 16;
    } else if (tool != kToolScale) {
      int dx = point.x - press.x, dy = point.y - press.y;
      // The direction is chosen once and then kept, so a wavering hand doesn't switch axes in
      // mid-drag. A pointer still on the press point chooses nothing and is tried again on the
      // next move.
      if (axisLock == 0) {
        tracking[kPointCurrent] = press;
        const int m = std::min(std::abs(dx), std::abs(dy));
        // Chooses the diagonal (7) when half the difference is below the shorter side. With 40 by
        // 30, 5 < 30 locks the diagonal; with 40 by 5, 17 is not below 5, so the longer side wins:
        // 1 keeps y fixed, 2 keeps x fixed.
        const int difference = std::abs(std::abs(dx) - std::abs(dy)) >> 1;
        if (difference < m) axisLock = 7;
        else if (std::abs(dx) != std::abs(dy)) axisLock = std::abs(dx) > std::abs(dy) ? 1 : 2;
      }
      // Taken afresh on every call, as the diagonal lock uses the shorter side in both directions:
      // dx 40 and dy -30 end at +30 and -30 from the press.
      const int m = std::min(std::abs(dx), std::abs(dy));
      if (axisLock == 1) point.y = press.y;
      else if (axisLock == 2) point.x = press.x;
      else if (axisLock == 7) point = {S(press.x + (dx < 0 ? -m : m)), S(press.y + (dy < 0 ? -m : m))};
      // Measured from the constrained point, so the angle agrees with what is drawn. Without a
      // lock the former angle stays.
      if (axisLock != 0) angle = DegreesOf(point, press);
    }
  } else {
    axisLock = 0;
    angle = dragMode == kDragIdle ? 0 : DegreesOf(point, press);
  }
  tracking[kPointCurrent] = point;
  FixedPoint model = ScreenToModel(*this, point.x, point.y, kConvertPoint);
  // With an owner, its answer replaces the plain conversion, and it receives the angle by address,
  // so it can change that too.
  if (owner != nullptr) model = owner->TrackPointer(point, &angle);
  PaneBeginDraw(*this);
  return model;
}

// Starts a gesture: the point is constrained, stored as press and previous point, recorded in the
// outline and handed to the tracker for the tool. The hand tool gets the raw point, since
// scrolling is not constrained.
void DrawingView::MouseDown(ScreenPoint point, std::int32_t flags) {
  tracking[kPointRaw] = tracking[kPointCurrent] = point;
  mouseFlags = flags;
  trackingFlags &= static_cast<std::uint8_t>(~kPointerMoved);
  const FixedPoint model = ConstrainDrag(point, flags);
  tracking[kPointPress] = tracking[kPointPrevious] = tracking[kPointCurrent];
  // The tool is fetched from the owner before the dispatch below, so a tool changed since the last
  // event takes effect with this press.
  if (owner != nullptr) tool = owner->Tool();
  pressTime = static_cast<std::int32_t>(w16::GetTickCount() / kTicksPerStep);
  RecordOutlinePoint(*this, model, tracking[kPointCurrent], true);
  if (IsCreationTool(tool)) TrackCreation(*this, tracking[kPointCurrent], flags, kTrackPress);
  else if (IsHandleTool(tool)) TrackHandles(*this, tracking[kPointCurrent], flags, kTrackPress);
  else if (IsRotationTool(tool)) TrackRotation(*this, tracking[kPointCurrent], flags, kTrackPress);
  else if (tool == kToolHand) HandTool(point, flags, kTrackPress);
}

// Serves both hovering and dragging. The tracker for the tool receives either an ordinary move or,
// when a held drag has left the live area, the outside phase.
void DrawingView::MouseMoved(ScreenPoint point, std::int32_t flags, bool) {
  tracking[kPointRaw] = point;
  mouseFlags = flags;
  const ScreenRect live = LiveArea(*this);
  // The right and bottom edges are exclusive, so a live area from 0 to 100 takes in x 99 but not
  // 100.
  const bool inside = point.x >= live.left && point.x < live.right && point.y >= live.top && point.y < live.bottom;
  std::int16_t phase = kTrackMove;
  if (!inside) {
    if ((flags & kMouseButtonHeld) != 0 && dragMode != kDragIdle) {
      phase = kTrackOutside;
    } else {
      // pointerInside makes sure the owner hears of the departure once, not on every further move
      // outside.
      if (pointerInside && owner != nullptr) owner->PointerLeft();
      pointerInside = false;
      return;
    }
  }
  pointerInside = inside;
  if (owner != nullptr) tool = owner->Tool();
  tracking[kPointCurrent] = point;
  ConstrainDrag(point, flags);
  // Outside the live area the raw point replaces the constrained one, so the tracker sees how far
  // the pointer really went.
  if (phase == kTrackOutside) tracking[kPointCurrent] = point;
  const bool moved = tracking[kPointCurrent] != tracking[kPointPrevious];
  if (moved) trackingFlags |= kPointerMoved;
  else trackingFlags &= static_cast<std::uint8_t>(~kPointerMoved);
  // A press held still stays a click (the release runs a last move too).
  if ((flags & kMouseButtonHeld) != 0 && moved) pressTime = kNoPressTime;
  if ((flags & kMouseButtonHeld) == 0) SetCursorShape(CursorFor(tool));
  const ScreenPoint at = phase == kTrackOutside ? point : tracking[kPointCurrent];
  // This list is wider than that of IsHandleTool: kToolHandle10, kToolHandle11 and kToolC are
  // tracked on moves and releases, though MouseDown sends them no press.
  if (IsTool(tool, {kToolPointer, kToolHandle10, kToolHandle11, kToolSkew, kToolQuery, kToolHandle138, kToolEdge,
                    kToolHandle9, kToolC}))
    TrackHandles(*this, at, flags, phase);
  else if (IsCreationTool(tool)) TrackCreation(*this, at, flags, phase);
  else if (IsRotationTool(tool)) TrackRotation(*this, at, flags, phase);
  else if (tool == kToolHand && (flags & kMouseButtonHeld) != 0) HandTool(point, flags, phase);
}

// Runs a last move with the button flag forced on, so that the drag reaches the release position
// before the tracker gets its release phase.
void DrawingView::MouseUp(ScreenPoint point, std::int32_t flags) {
  MouseMoved(point, flags | kMouseButtonHeld, true);
  tracking[kPointRaw] = point;
  mouseFlags = flags;
  const FixedPoint model = ConstrainDrag(point, flags);
  // The outline tool gains a corner with each press only; other tools record the release as well,
  // giving them both ends of the drag.
  if (tool != kToolOutline) RecordOutlinePoint(*this, model, tracking[kPointCurrent], true);
  // Movement is now judged against the press, not the previous point, so a drag that returns to
  // its start counts as unmoved.
  if (tracking[kPointCurrent] != tracking[kPointPress]) trackingFlags |= kPointerMoved;
  else trackingFlags &= static_cast<std::uint8_t>(~kPointerMoved);
  centrePoint = model;
  tracking[kPointCentre] = ModelToScreen(*this, model, kConvertPoint);
  const ScreenPoint at = tracking[kPointCurrent];
  if (IsTool(tool, {kToolPointer, kToolC, kToolHandle9, kToolQuery, kToolEdge, kToolHandle10, kToolHandle11,
                    kToolHandle138, kToolSkew}))
    TrackHandles(*this, at, flags, kTrackRelease);
  else if (IsCreationTool(tool)) TrackCreation(*this, at, flags, kTrackRelease);
  else if (IsRotationTool(tool)) TrackRotation(*this, at, flags, kTrackRelease);
  else if (tool == kToolHand) HandTool(point, flags, kTrackRelease);
  else if (IsTool(tool, {kToolLight, kToolLightSmall, kToolClick}) && PressHit(tracking[kPointRaw], flags) != 0)
    EndCommand();
}

// Returns 1 for a handled key and 0 otherwise. Keys are refused while a button is held, so no tool
// swap or deletion can interrupt a drag.
std::int16_t DrawingView::Key(std::uint16_t key, std::int32_t flags) {
  if ((mouseFlags & kMouseButtonHeld) != 0) return 0;
  if (key == kSpaceKey || key == kSpaceKeyAlt) {
    if (owner != nullptr) owner->ToolClick(flags, kSwapTools);
    return 1;
  }
  // Arrow keys are reported as handled without any action here.
  if (key >= kFirstArrow && key <= kLastArrow) return 1;
  if (key == kDeleteKey) return DrawingViewCommand(*this, kDeleteCode, flags) >= 0 ? 1 : 0;
  return 0;
}

std::int32_t DrawingView::Command(std::int32_t code, std::int32_t flags) { return DrawingViewCommand(*this, code, flags); }

void DrawingView::UpdateScrollLimits() {
  if (owner != nullptr) scrollLimits = FlipRectY(owner->ScrollLimits());
}

// Copies the new scale into the geometry at once, so that users of the geometry needn't wait for
// the next Draw to bring it up to date.
void DrawingView::SetZoom(double newZoom) {
  ScaledView::SetZoom(newZoom);
  geometry.scale = scale;
}

// A missing selection list counts as empty; SelectionStateFlags relies on this check before
// dereferencing the list.
std::int16_t HasSelection(const DrawingView& view) {
  return view.selection != nullptr && view.selection->ArrayCount() > 0 ? 1 : 0;
}

// Gathers the properties of all selected objects by OR, so a bit means that at least one object
// has the property, and contrary bits can be set together. An empty selection gives 0.
std::int32_t SelectionStateFlags(const DrawingView& view) {
  if (HasSelection(view) == 0) return 0;
  std::int32_t flags = view.selection->ArrayCount() > 1 ? kSelectedSeveral : 0;
  for (std::int32_t i = 0; i < view.selection->ArrayCount(); ++i) {
    const auto& o = **static_cast<ModelObject* const*>(view.selection->ArrayElementAddress(i));
    const std::uint16_t opacity = ObjectOpacity(o);
    if (IsPlainPrism(o)) flags |= kSelectedPlainPrism;
    if (IsPrismForm23(o)) flags |= kSelectedForm23;
    if (IsPrismForm45(o)) flags |= kSelectedForm45;
    // Exactly one band per object: 0xF000 and above is opaque, 0x8000 is translucent, and 0x0FFF
    // is transparent.
    flags |= opacity >= kOpaqueBand ? kSelectedOpaque : (opacity >= kTranslucentBand ? kSelectedTranslucent : kSelectedTransparent);
    if (HasRotation(o)) flags |= kSelectedRotated;
    if (HasNonUnitScale(o)) flags |= kSelectedScaled;
    if (HasPrismParameters(o)) flags |= kSelectedPrismParameters;
    if (PrismFormVariant(o) == 1) flags |= kSelectedVariant1;
    if (PrismFormVariant(o) == 2) flags |= kSelectedVariant2;
    if (IsPrismOnView3(o)) flags |= kSelectedOnView3;
    if (IsGroup(o)) flags |= kSelectedGroup;
  }
  return flags;
}

// Abandons a drag in progress. The feedback has to be drawn over first, while the points and
// tracking flags it was drawn from still exist; only then are they cleared and tracking set up
// anew.
void ClearDrawingFeedback(DrawingView& view) {
  if (view.dragMode == kDragIdle) return;
  PaneBeginDraw(view);
  if (view.tool == kToolOutline) DrawPolylineInProgress(view);
  if (view.dragMode == kDragMarquee || IsCreationTool(view.tool)) RefreshFeedback(view, 4);
  PaneEndDraw(view);
  RecordOutlinePoint(view, {0, 0}, {0, 0}, false);
  view.trackingFlags = 0;
  SetUpTracking(view, 1);
}

// The protocol's base behaviour.
void DrawingView::ComputeDrag(ScreenPoint, std::int32_t, std::int16_t) {}
// The zero result means no hit, so MouseUp doesn't go on to EndCommand unless an override reports
// one.
std::int16_t DrawingView::PressHit(ScreenPoint point, std::int32_t) {
  tracking[kPointPrevious] = point;
  return 0;
}
std::int16_t DrawingView::DrawDragFeedback(std::int32_t) { return 1; }
void DrawingView::FinishDrag(std::int32_t) {}
std::int16_t DrawingView::EditCommand(std::int32_t, std::int32_t) { return 0; }
void DrawingView::FinishCreation(ScreenPoint, std::int32_t) {}
void DrawingView::GroupSelection(std::int16_t) {}
void DrawingView::SelectAll(std::int16_t) {}
void DrawingView::MarqueeSelect(const ScreenRect&, std::int32_t) {}
void DrawingView::SetSelectionColor(RGBColor) {}
void DrawingView::SetSelectionOpacity(std::uint16_t) {}
void DrawingView::SetSelectionSides(std::int16_t, std::int16_t) {}
// Press and release always get through, but a move counts only with the button held, so hovering
// never scrolls.
void DrawingView::HandTool(ScreenPoint point, std::int32_t flags, std::int16_t phase) {
  if (phase == kTrackPress || (flags & kMouseButtonHeld) != 0 || phase == kTrackRelease)
    PaneTrackScroll(*this, point, phase);
}
void DrawingView::EndCommand() { SetUpTracking(*this, 1); }
void DrawingView::ResetTransforms(std::int16_t) {}
void DrawingView::HideOrLock(std::int16_t, std::int32_t, std::int16_t) {}
void DrawingView::SetSelectionTexture(void*) {}
std::int16_t DrawingView::SelectItem(void*, std::int16_t, std::int32_t) { return 0; }
std::int16_t DrawingView::ClipboardStream(Stream&) { return 0; }
std::int16_t DrawingView::LayerChanged(std::int16_t, void*) { return 0; }
// Uses the centre of the pane, converted to model coordinates, with depth zero. Callers that don't
// need the depth may pass null.
FixedPoint DrawingView::DefaultPivot(Fixed* depth) {
  if (depth != nullptr) *depth = 0;
  return ScreenToModel(*this, centre.x, centre.y, kConvertPoint);
}

}  // namespace qc
