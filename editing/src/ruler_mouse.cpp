// The ruler under the mouse: the cursor tick and the report of the position,
// marker drags from press to release with their one undo group, the guide
// made in and deleted into the end box, the commands "ORGN" and "UNDO", and
// the drawing kinds and scrolling.
#include <algorithm>
#include <new>

#include "editing/commit_pane_edit.h"
#include "editing/ruler.h"
#include "framework/drawing.h"
#include "framework/four_char_code.h"
#include "framework/typed_array.h"
#include "model/undo/ruler_undo_record.h"
#include "model/undo/undo_group.h"

namespace qc {

namespace {

constexpr std::int32_t kCommandOrigin = static_cast<std::int32_t>(FourCharCode("ORGN"));
constexpr std::int32_t kCommandUndo = static_cast<std::int32_t>(FourCharCode("UNDO"));
// Windows of this kind get two extra depth fields when a drag ends, and a double click on the span
// there goes to RulerToPlanView instead of starting a drag.
constexpr std::int16_t kViewWindowKind = 46;
// With a thickness of 20 the strip begins 13 pixels from the outer edge, because the distance must
// be greater than 20 - 8.
constexpr std::int16_t kStripFromTickEdge = 8;
constexpr int kArrowCursor = 0;
// A bar's line and page clicks move by one and two page steps; its third
// step value.
constexpr std::int16_t kBarHoldSteps = 12;

// Whether the last move was over a ruler, for all rulers: the report ends
// once when the mouse leaves them.
bool& OverARuler() {
  static bool over = false;
  return over;
}

// The bit tested is kMouseRight, so the behaviour behind dragWithCtrl follows that bit alone.
bool Ctrl(std::int32_t flags) { return (flags & kMouseRight) != 0; }

std::int16_t Along(const Ruler& r, ScreenPoint p) {
  return static_cast<std::int16_t>(r.orientation == kRulerVertical ? p.y - r.content.top : p.x - r.content.left);
}
std::int16_t FromOuterEdge(const Ruler& r, ScreenPoint p) {
  return static_cast<std::int16_t>(r.orientation == kRulerVertical ? p.x - r.content.left : p.y - r.content.top);
}
// The left and top edges belong to the box, the right and bottom edges do not.
bool InEndBox(const Ruler& r, ScreenPoint p) {
  const ScreenRect box = RulerEndBoxRect(r);
  return p.x >= box.left && p.x < box.right && p.y >= box.top && p.y < box.bottom;
}

// Turns a marker's own value into the one the ruler counts in. Negating twice restores the value,
// which is how FinishDrag gets back to the marker's direction.
Fixed RulerValueOf(const Ruler& ruler, Fixed position) {
  return ruler.direction == kRulerReversed ? FixedNegate(position) : position;
}

// The list must fit into kinds; the longest one passed below has four entries.
MeasureLayout Fields(std::initializer_list<std::int16_t> kinds) {
  MeasureLayout layout{};
  for (const std::int16_t k : kinds) layout.kinds[layout.count++] = k;
  return layout;
}

// The array holds pointers, so the search takes the address of the pointer. A negative result
// means the handle is not in the list, which FinishDrag uses to recognize a new guide.
std::int32_t IndexOfHandle(const Ruler& r, const RulerMarkerHandle* handle) {
  return r.guideHandles.ArrayIndexOf(&handle);
}

// The guide handles follow the document's list after undo took markers out
// or put them back: a handle without its marker goes, a marker of this axis
// without a handle gets one.
void SyncGuideHandles(Ruler& r) {
  const DynamicArray* list = r.owner != nullptr ? r.owner->GuideMarkers() : nullptr;
  if (list == nullptr) return;
  // The loop runs backwards so that a removal does not shift a handle that is still to be checked.
  for (std::int32_t i = r.guideHandles.ArrayCount() - 1; i >= 0; --i) {
    RulerMarkerHandle* handle = PointerAt<RulerMarkerHandle>(&r.guideHandles, i);
    // The marker is compared by address and not read, since one that left the list may no longer
    // exist.
    if (list->ArrayIndexOf(&handle->marker) >= 0) continue;
    // A drag must not keep pointing at the handle deleted next.
    if (handle == r.pressedHandle) r.pressedHandle = nullptr;
    delete handle;
    (void)r.guideHandles.ArrayRemoveAt(i);
  }
  for (std::int32_t i = 0; i < list->ArrayCount(); ++i) {
    RulerMarker* marker = PointerAt<RulerMarker>(list, i);
    if (RulerMarkerAxis(*marker) != r.axis) continue;
    bool shown = false;
    for (std::int32_t j = 0; j < r.guideHandles.ArrayCount() && !shown; ++j)
      shown = PointerAt<RulerMarkerHandle>(&r.guideHandles, j)->marker == marker;
    if (!shown) (void)AddRulerGuideMarker(r, marker);
  }
  BuildRulerTicks(r);
}

void GuideLine(Ruler& r, std::int16_t pixel, std::int16_t style) {
  if (r.owner == nullptr || (r.displayFlags & kRulerGuideLines) == 0) return;
  // A span dragged as a whole has no single position to mark, so it gets no cursor line.
  if (r.pressedHandle != nullptr && r.pressedHandle->hit == kHitSpan) return;
  r.owner->DrawCursorLine(pixel, r.orientation, style);
}

// Tells the window of every target of the group.
void TellTargets(Ruler& r, const UndoGroup& group) {
  if (r.owner == nullptr) return;
  for (std::int32_t i = 0; i < UndoListCount(group); ++i) {
    // The first record of a target's list names its marker; a target without one is passed over.
    auto* record = PointerAt<RulerMarkerUndoRecord>(UndoListAt(group, i), 0);
    if (record != nullptr && UndoRulerTarget(*record) != nullptr)
      r.owner->MarkerChanged(RulerMarkerKind(*UndoRulerTarget(*record)), UndoRulerTarget(*record));
  }
}

// One group that moves the origin markers of the ruler and its partner back
// to 0.
void ResetOrigins(Ruler& r) {
  Ruler* partner = r.owner != nullptr ? r.owner->PartnerRuler(r) : nullptr;
  UndoGroup* group = BeginUndoGroup(kUndoRulerMarkers);
  if (group == nullptr) return;
  auto* move = static_cast<RulerMarkerUndoRecord*>(MakeUndoRecord(*group, kUndoMoveMarker));
  if (move == nullptr) return;
  // The flags are common to both rulers, but the offsets are not, so each target gets its own
  // below. Origins at 3.0 and -2.0 need the offsets -3.0 and 2.0 to arrive at 0.
  SetUndoRulerFlags(*move, kHitPosition, r.axis, kMarkerOrigin);
  for (Ruler* ruler : {&r, partner}) {
    // There may be no partner, or a ruler without an origin marker; the other one is still reset.
    if (ruler == nullptr || ruler->originHandle.marker == nullptr) continue;
    RulerMarker* marker = ruler->originHandle.marker;
    DynamicArray* list = AddUndoTarget(*group, marker, nullptr, kUndoTargetRuler);
    auto* record = PointerAt<RulerMarkerUndoRecord>(list, 0);
    if (record == nullptr) return;
    SetUndoRulerOffset(*record, FixedNegate(RulerMarkerPosition(*marker)));
  }
  // A nonzero result means the commit was refused, so the window is told of nothing.
  if (CommitPaneEdit(*group) != 0) return;
  TellTargets(r, *group);
}

// Ends the drag in one of two ways: without motion it only clears the press, otherwise it builds
// an undo group with a move and, for guides, an add or a remove. The caller guarantees a pressed
// handle, and both ways leave pressedHandle null.
void FinishDrag(Ruler& r, ScreenPoint point) {
  RulerMarkerHandle* handle = r.pressedHandle;
  if (r.owner != nullptr)
    r.owner->SetMeasureLayout(r.owner->WindowKind() == kViewWindowKind
                                  ? Fields({kMeasureH, kMeasureV, kMeasureDepthFrom, kMeasureDepthSize})
                                  : Fields({kMeasureH, kMeasureV}));
  // This comes while the handle is still pressed, because GuideLine reads its hit: with the handle
  // gone, a span drag would end a line that it never began.
  GuideLine(r, r.dragPixel, kCursorLineEnd);
  const bool isNew = RulerMarkerKind(*handle->marker) == kMarkerGuide && IndexOfHandle(r, handle) < 0;
  // A press and release without motion moves nothing, wherever on the
  // marker it was. A new guide starts at the value 0 but is pressed in the
  // end box: released at the zero's pixel, it moved all the same.
  if ((!isNew && r.dragPixel == r.pressPixel) || r.dragPixel == r.pressAlong) {
    // pressPixel is where the start value lies and pressAlong is where the mouse went down after
    // snapping. A marker at 100 grabbed at 103 and let go at either pixel stays where it was.
    handle->hit = kHitNone;
    if (isNew) {
      // Made in the end box and put back: it was never the document's.
      RulerMarkerFree(handle->marker);
      delete handle;
    }
    r.pressedHandle = nullptr;
    r.DrawWhole();
    return;
  }
  // The release point is snapped like the press, and the offset is the difference of the two
  // values: from 2.0 to 5.0 it is 3.0.
  std::int16_t pixel = Along(r, point);
  Fixed offset = FixedSub(SnapRulerPosition(r, &pixel), r.dragStartValue);
  // Both values are in the ruler's direction, so the difference is turned back into the marker's:
  // 3.0 becomes -3.0.
  if (r.direction != kRulerNormal) offset = FixedNegate(offset);
  RulerMarker* marker = handle->marker;
  const std::int16_t kind = RulerMarkerKind(*marker);
  const std::uint8_t hit = handle->hit;
  DynamicArray* list = r.owner != nullptr ? r.owner->GuideMarkers() : nullptr;
  UndoGroup* group = BeginUndoGroup(kUndoRulerMarkers);
  auto* move = group != nullptr ? static_cast<RulerMarkerUndoRecord*>(MakeUndoRecord(*group, kUndoMoveMarker))
                                : nullptr;
  // Set while the handle is out of guideHandles and not yet deleted; it must then be put back or
  // deleted at the end.
  bool dropped = false;
  if (move != nullptr) {
    SetUndoRulerOffset(*move, offset);
    SetUndoRulerFlags(*move, hit, r.axis, kind);
    bool complete = true;
    // A new guide is added even when it is let go in the end box again after some motion, since
    // isNew decides between add and remove.
    if (kind == kMarkerGuide && (isNew || InEndBox(r, point))) {
      auto* change =
          static_cast<RulerMarkerUndoRecord*>(MakeUndoRecord(*group, isNew ? kUndoAddMarker : kUndoRemoveMarker));
      // Adding or removing needs the document's list; without it the whole change is given up.
      complete = change != nullptr && list != nullptr;
      if (complete) {
        SetUndoMarkerList(*change, list);
        if (isNew && r.owner != nullptr) SetRulerMarkerColor(*marker, r.owner->GuideColor());
        if (!isNew) {
          // The handle goes now; the marker goes with the record.
          (void)r.guideHandles.ArrayRemoveAt(IndexOfHandle(r, handle));
          dropped = true;
        }
      }
    }
    // The marker becomes the group's target only after the records are filled in, and the commit
    // comes last.
    if (complete && AddUndoTarget(*group, marker, nullptr, kUndoTargetRuler) != nullptr) {
      // A refused commit was taken back and its group freed, a new guide
      // with it: nothing changed to tell of.
      if (CommitPaneEdit(*group) != 0) marker = nullptr;
    } else {
      complete = false;
    }
    if (!complete) {
      // Without the group nothing changes: a new marker is freed.
      if (dropped) (void)r.guideHandles.ArrayAppend(&handle);
      dropped = false;
      // The new marker never reached a committed group here, so it still belongs to the drag and
      // is freed by it.
      if (isNew) {
        RulerMarkerFree(marker);
        marker = nullptr;
      }
    }
  } else if (isNew) {
    RulerMarkerFree(marker);
    marker = nullptr;
  }
  // A new guide's handle was the drag's own; the list's handles follow the
  // document.
  if (isNew || dropped) delete handle;
  // Cleared before the sync, since the handle may already have been deleted above.
  r.pressedHandle = nullptr;
  // This gives a new guide its lasting handle. It also restores one after a refused removal, where
  // the marker is still in the list but its handle is gone.
  SyncGuideHandles(r);
  // The sync returns early when there is no guide list, and a moved origin or span needs new ticks
  // then too.
  BuildRulerTicks(r);
  // The marker is null here if the commit was refused or a new guide was given up.
  if (marker != nullptr && r.owner != nullptr) r.owner->MarkerChanged(kind, marker);
  // The window may have rebuilt the guide handles meanwhile.
  for (std::int32_t i = 0; i < r.guideHandles.ArrayCount(); ++i)
    PointerAt<RulerMarkerHandle>(&r.guideHandles, i)->hit = kHitNone;
  r.originHandle.hit = kHitNone;
  if (r.spanHandle != nullptr) r.spanHandle->hit = kHitNone;
  r.DrawWhole();
}

}  // namespace

// The first position wins over the second, and both win over the stretch between them. For a span
// from 100 to 140, pixel 104 hits the first end, 105 to 135 the span and 136 the second end.
std::uint8_t HitTestMarkerPixel(const RulerMarkerHandle& handle, std::int16_t pixel) {
  constexpr int kSlack = 4;
  if (std::abs(pixel - handle.screenPosition) <= kSlack) return kHitPosition;
  if (handle.marker == nullptr || RulerMarkerKind(*handle.marker) != kMarkerSpan) return kHitNone;
  if (std::abs(pixel - handle.secondScreenPosition) <= kSlack) return kHitSecond;
  // The second end may lie before the first, as on a reversed ruler, so the two are put in order.
  const auto [low, high] = std::minmax(handle.screenPosition, handle.secondScreenPosition);
  return pixel > low && pixel < high ? kHitSpan : kHitNone;
}

// Guides come first, in list order, then the origin and last the span, so a guide lying on the
// span can still be grabbed. Kinds that are not displayed cannot be hit.
RulerMarkerHandle* RulerHandleAtPoint(Ruler& ruler, ScreenPoint point) {
  const std::int16_t pixel = Along(ruler, point);
  const auto grab = [pixel](RulerMarkerHandle* h) {
    // The result is stored in each handle tried, so those that were missed are reset to kHitNone
    // on the way.
    h->hit = HitTestMarkerPixel(*h, pixel);
    return h->hit != kHitNone;
  };
  if ((ruler.displayFlags & kRulerShowGuides) != 0)
    for (std::int32_t i = 0; i < ruler.guideHandles.ArrayCount(); ++i)
      if (RulerMarkerHandle* h = PointerAt<RulerMarkerHandle>(&ruler.guideHandles, i); grab(h)) return h;
  if ((ruler.displayFlags & kRulerShowOrigin) != 0 && ruler.originHandle.marker != nullptr &&
      grab(&ruler.originHandle))
    return &ruler.originHandle;
  if ((ruler.displayFlags & kRulerShowSpan) != 0 && ruler.spanHandle != nullptr && grab(ruler.spanHandle))
    return ruler.spanHandle;
  return nullptr;
}

// Picks a handle first and then records where the drag starts. The later moves and the release
// measure against these values, so they must be complete before RulerTrackMarker gets the press.
void Ruler::MouseDown(ScreenPoint point, std::int32_t flags) {
  if (Disabled()) return;
  pressedHandle = nullptr;
  dragWithCtrl = Ctrl(flags);
  if (InEndBox(*this, point)) {
    if ((displayFlags & kRulerShowOrigin) != 0 && dragWithCtrl && originHandle.marker != nullptr) {
      pressedHandle = &originHandle;
    } else if ((displayFlags & kRulerShowGuides) != 0) {
      auto* marker = new (std::nothrow) RulerMarker;
      auto* handle = new (std::nothrow) RulerMarkerHandle;
      // Either allocation may fail alone; both are then released and no handle is pressed.
      if (marker == nullptr || handle == nullptr) {
        delete marker;
        delete handle;
        return;
      }
      RulerMarkerSetKind(*marker, kMarkerGuide);
      RulerMarkerSetAxis(*marker, axis);
      SetRulerMarkerColor(*marker, markerColor);
      handle->marker = marker;
      handle->screenPosition = RulerValueToPixel(*this, 0, true);
      // The handle stays out of guideHandles until the release, which marks the guide as new.
      pressedHandle = handle;
    }
    if (pressedHandle != nullptr) pressedHandle->hit = kHitPosition;
  } else if ((displayFlags & kRulerShowStrip) != 0 && FromOuterEdge(*this, point) > thickness - kStripFromTickEdge) {
    // With dragWithCtrl set, a press anywhere in the strip takes the whole span, even far from it.
    if (dragWithCtrl && spanHandle != nullptr) {
      pressedHandle = spanHandle;
      spanHandle->hit = kHitSpan;
    } else {
      pressedHandle = RulerHandleAtPoint(*this, point);
    }
    if (pressedHandle != nullptr && pressedHandle == spanHandle && (flags & kMouseDoubleClick) != 0 &&
        owner != nullptr && owner->WindowKind() == kViewWindowKind) {
      // The press is taken back before the owner is called, so no drag starts from the double
      // click.
      pressedHandle->hit = kHitNone;
      pressedHandle = nullptr;
      owner->RulerToPlanView(axis);
      return;
    }
  }
  if (pressedHandle == nullptr) return;
  RulerMarkerHandle& h = *pressedHandle;
  const RulerMarker& m = *h.marker;
  std::int16_t pressed = Along(*this, point);
  const Fixed snapped = SnapRulerPosition(*this, &pressed);
  // The start value is the point of the marker that follows the mouse. With dragWithCtrl a span is
  // held by its middle: ends at 2.0 and 6.0 give 2.0 + 4.0 / 2 = 4.0. Otherwise a span is held
  // where it was pressed, and a single position by its own value.
  if (h.hit == kHitSecond) dragStartValue = RulerValueOf(*this, RulerMarkerSecondPosition(m));
  else if (h.hit == kHitSpan && dragWithCtrl)
    dragStartValue = RulerValueOf(
        *this, FixedAdd(RulerMarkerPosition(m),
                        FixedShift(FixedSub(RulerMarkerSecondPosition(m), RulerMarkerPosition(m)), -1)));
  else if (h.hit == kHitSpan) dragStartValue = snapped;
  else dragStartValue = RulerValueOf(*this, RulerMarkerPosition(m));
  pressPixel = RulerValueToPixel(*this, dragStartValue, true);
  dragPixel = pressed;
  pressAlong = pressed;
  pressScreen = h.screenPosition;
  pressSecondScreen = h.secondScreenPosition;
  dragging = true;
  RulerTrackMarker(*this, point, kTrackPress);
}

void Ruler::MouseMoved(ScreenPoint point, std::int32_t flags, bool inside) {
  if (Disabled()) return;
  const bool held = (flags & kMouseButtonHeld) != 0;
  // A held button keeps the tick and the drag following the mouse after it has left the ruler.
  if (inside || held) {
    OverARuler() = inside;
    std::int16_t pixel = Along(*this, point);
    const Fixed value = MoveRulerCursorTick(*this, &pixel, 0);
    if (owner != nullptr) {
      MeasurementRecord record{};
      // The three coordinates get the same value, whichever way the ruler runs.
      record.start = {dragStartValue, dragStartValue, dragStartValue};
      record.current = {value, value, value};
      owner->RulerReport(record);
    }
    if (dragging && pressedHandle != nullptr) RulerTrackMarker(*this, point, inside ? kTrackMove : kTrackOutside);
    return;
  }
  if (OverARuler()) {
    OverARuler() = false;
    if (owner != nullptr) owner->RulerReportEnd();
  }
}

void Ruler::MouseUp(ScreenPoint point, std::int32_t) {
  if (!dragging || pressedHandle == nullptr) {
    dragging = false;
    return;
  }
  // dragging stays set until the release is done; by then FinishDrag has cleared pressedHandle.
  RulerTrackMarker(*this, point, kTrackRelease);
  dragging = false;
}

void RulerTrackMarker(Ruler& ruler, ScreenPoint point, std::int16_t phase) {
  if (ruler.pressedHandle == nullptr) return;
  const bool vertical = ruler.orientation == kRulerVertical;
  if (phase == kTrackPress) {
    // The layout gains a delta field for the time of the drag, and FinishDrag puts the usual
    // fields back.
    if (ruler.owner != nullptr)
      ruler.owner->SetMeasureLayout(vertical ? Fields({kMeasureV, kMeasureDeltaV}) : Fields({kMeasureH, kMeasureDeltaH}));
    GuideLine(ruler, ruler.dragPixel, kCursorLineBegin);
    GuideLine(ruler, ruler.dragPixel, kCursorLineShow);
    return;
  }
  if (phase == kTrackRelease) {
    FinishDrag(ruler, point);
    return;
  }
  std::int16_t pixel = Along(ruler, point);
  // Leaving sideways still tracks; only beyond the ends does the view scroll. On a pane 300 long,
  // a mouse outside at 120 moves the marker and one at 310 scrolls. The test uses the pixel before
  // snapping.
  if (phase == kTrackOutside && (pixel < 0 || pixel > RulerPaneLength(ruler))) {
    GuideLine(ruler, ruler.dragPixel, kCursorLineScroll);
    ruler.ScrollBy(point.x, point.y);
    return;
  }
  (void)SnapRulerPosition(ruler, &pixel);
  // dragPixel still holds the previous pixel here and is replaced at the end.
  ruler.TrackToPixel(pixel);
  if (pixel != ruler.dragPixel) {
    GuideLine(ruler, ruler.dragPixel, kCursorLineMove);
    GuideLine(ruler, pixel, kCursorLineMove);
  } else {
    GuideLine(ruler, ruler.dragPixel, kCursorLineShow);
  }
  ruler.dragPixel = pixel;
}

// Returns 1 for a command that was taken, even if the change then failed, and 0 for one left to
// others.
std::int32_t Ruler::Command(std::int32_t code, std::int32_t) {
  if (code == kCommandOrigin) {
    ResetOrigins(*this);
    return 1;
  }
  if (code != kCommandUndo) return 0;
  UndoGroup* group = CurrentUndoGroup();
  // Undo is taken only if the current group holds ruler markers and its first target lies on this
  // axis; a group of the other axis is left alone.
  if (group == nullptr || GetUndoGroupKind(*group) != kUndoRulerMarkers || UndoListCount(*group) == 0) return 0;
  auto* first = PointerAt<RulerMarkerUndoRecord>(UndoListAt(*group, 0), 0);
  if (first == nullptr || UndoRulerTarget(*first) == nullptr || RulerMarkerAxis(*UndoRulerTarget(*first)) != axis)
    return 0;
  std::int16_t hidden = cursorTick;
  (void)MoveRulerCursorTick(*this, &hidden, 0);
  if (InvertUndoGroup(*group) != 0) return 1;
  // Inverting and committing again is what undoes the group. After a refusal the handles are
  // matched to the list all the same, but no target is reported.
  if (CommitPaneEdit(*group) != 0) {
    SyncGuideHandles(*this);
    return 1;
  }
  SyncGuideHandles(*this);
  TellTargets(*this, *group);
  return 1;
}

std::int16_t Ruler::ScrollBy(std::int16_t horizontal, std::int16_t vertical) {
  if (owner != nullptr) owner->ScrollView(horizontal, vertical);
  // The start value now lies at another pixel; with the old one, FinishDrag would misjudge whether
  // the marker had moved.
  if (dragging) pressPixel = RulerValueToPixel(*this, dragStartValue, true);
  return 0;
}

void Ruler::Draw(std::int16_t kind, std::int16_t horizontal, std::int16_t vertical) {
  const std::int16_t position = orientation == kRulerVertical ? vertical : horizontal;
  switch (kind) {
    case kDrawScrolled:
      // This kind sets the origin from the scroll position, while kRulerDrawAddScroll adds to the
      // present origin and leaves the drawing to a later call.
      SetRulerOrigin(*this, RulerScrollToValue(*this, position));
      if (dragging) pressPixel = RulerValueToPixel(*this, dragStartValue, true);
      DrawWhole();
      return;
    case kRulerDrawAddScroll:
      SetRulerOrigin(*this, FixedAdd(origin, RulerScrollToValue(*this, position)));
      if (dragging) pressPixel = RulerValueToPixel(*this, dragStartValue, true);
      return;
    // The marker strip alone would keep old labels after the zero moved.
    case kRulerDrawMarkers:
    case kDrawFirst:
    case kDrawBarsActive:
    case kDrawPainted:
      BuildRulerTicks(*this);
      DrawWhole();
      return;
    default:
      DrawWhole();
      return;
  }
}

// The ruler's page step serves as the bar's line step: 16 gives a line of 16 and a page of 32.
// Without a bar only the step is returned.
std::int16_t Ruler::VerticalScrollHook() {
  if (verticalBar != nullptr) {
    verticalBar->lineStep = pageStep;
    verticalBar->pageStep = static_cast<std::int16_t>(2 * pageStep);
    verticalBar->value = kBarHoldSteps;
  }
  return pageStep;
}

std::int16_t Ruler::HorizontalScrollHook() {
  if (horizontalBar != nullptr) {
    horizontalBar->lineStep = pageStep;
    horizontalBar->pageStep = static_cast<std::int16_t>(2 * pageStep);
    horizontalBar->value = kBarHoldSteps;
  }
  return pageStep;
}

void Ruler::Cursor(ScreenPoint, std::int32_t) { SetCursorShape(kArrowCursor); }

}  // namespace qc
