// The plan view's own four-character codes: the view direction, the walk
// observer and the home position, and the shape options of the selection.
#include "editing/plan_view_commands.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "documents/model_document.h"  // kCodeObserverMoved
#include "editing/model_window.h"  // kMinLevels, kMaxLevels
#include "editing/plan_view.h"
#include "editing/plan_view_edits.h"
#include "editing/plan_view_observer.h"
#include "framework/dialog.h"
#include "model/records/preference_records.h"
#include "model/records/preference_set.h"
#include "model/undo/object_undo_records.h"  // kKeepOption, kMakeSingle, kMakeDouble

namespace qc {
namespace {

// The size in bytes of the prompt's text buffer, the terminating null included.
constexpr std::int16_t kLevelsField = 16;
// The taper turned over; the profiles of the style buttons.
constexpr std::int16_t kTaperFlip = -1;
constexpr std::int16_t kProfileStraight = 1, kProfilePointed = 2, kProfileRounded = 4;
// PaneRedraw's kind for the whole pane after a scroll.
constexpr std::int16_t kRedrawWhole = kDrawBarsActive;

// Null when the view has no window or one of another class, so callers must test the answer.
PlanCommandWindow* CommandWindow(PlanView& view) { return dynamic_cast<PlanCommandWindow*>(view.viewWindow); }

// Null when the view has no owner, the owner no preferences, or the set no model defaults. The set
// keeps ownership, so callers must not free what they get.
ModelDefaultsPrefs* Defaults(PlanView& view) {
  PreferenceSet* set = view.owner != nullptr ? view.owner->Preferences() : nullptr;
  return set != nullptr ? set->modelDefaults.get() : nullptr;
}

void Tell(PlanView& view, std::int16_t kind, std::int16_t code) {
  if (view.owner != nullptr) view.owner->Message(kind, code, 0);
}

// The model point under the pane's centre, in view coordinates.
FixedPoint PaneCentre(const PlanView& view) { return ScreenToModel(view, view.centre.x, view.centre.y, kConvertPoint); }

// The observer keeps its position in whole units; multiplying by FixedOne gives the fixed-point
// form that the projections and the stored home use.
FixedVector3 ObserverPosition(const PlanViewObserver& observer) {
  return {observer.x * FixedOne, observer.y * FixedOne, observer.z * FixedOne};
}

// The observer moves in the view plane to the point (view coordinates).
void MoveObserverTo(PlanView& view, FixedPoint target) {
  // Without an observer nothing moves, and no message goes out either.
  if (view.observer == nullptr) return;
  // Only the x and y differences are used, so the observer keeps its depth in this view. An
  // observer seen at (10, 20) with a target of (15, 18) gets the offset (5, -2), turned back into
  // model axes before it is applied.
  const FixedVector3 at = ProjectPoint(view.geometry, kModelToView, ObserverPosition(*view.observer));
  MoveObserverByOffset(*view.observer, ProjectPointToView(view.geometry, kViewToModel, target.x - at.x, target.y - at.y));
  Tell(view, kMessageEdit, kCodeObserverMoved);
}

// The PDEF home in view coordinates, kept as the plan view's home point.
bool ProjectHome(PlanView& view) {
  // The home is projected afresh on each call because it depends on the current view direction.
  // Callers read view.home only after a true answer; on false it is left as it was.
  const ModelDefaultsPrefs* defaults = Defaults(view);
  if (defaults == nullptr) return false;
  SetPlanViewHome(view, ProjectPoint(view.geometry, kModelToView, defaults->observerHome));
  return true;
}

// The redraw has to follow the scroll, or the pane would be painted at its old position.
void ScrollToCentre(PlanView& view, FixedPoint point) {
  ScrollViewBy(view, point, PaneCentre(view));
  PaneRedraw(view, kRedrawWhole);
}

// A type outside the six directions is returned unchanged, so VOPP then asks for the type the view
// already has.
std::int16_t OppositeType(std::int16_t type) {
  switch (type) {
    case kViewTop: return kViewBottom;
    case kViewBottom: return kViewTop;
    case kViewFront: return kViewBack;
    case kViewBack: return kViewFront;
    case kViewRight: return kViewLeft;
    case kViewLeft: return kViewRight;
    default: return type;
  }
}

void ChangeType(PlanView& view, std::int16_t type) {
  if (PlanCommandWindow* window = CommandWindow(view)) window->SetWindowViewType(type);
}

// The level count: the default, or with Ctrl the default unasked; the typed
// text read as "%i" reads it (decimal, octal or hex), clamped to 1..16. A
// cancelled prompt changes nothing.
void Levels(PlanView& view, std::int32_t flags) {
  // Without model defaults the fallback is the lowest level count.
  const ModelDefaultsPrefs* defaults = Defaults(view);
  const std::int16_t fallback = defaults != nullptr ? defaults->levels : kMinLevels;
  long levels = fallback;
  if ((flags & kFlagCtrl) == 0) {
    char text[kLevelsField];
    std::snprintf(text, sizeof text, "%i", fallback);
    if (PromptForText("Levels", "Set Number of Levels", text, sizeof text, kNarrowField) == 0) return;
    char* end = nullptr;
    // Base 0 lets the prefix choose the radix: "12" gives 12, "012" gives 10 and "0x10" gives 16.
    // Text after the number is ignored.
    const long typed = std::strtol(text, &end, 0);
    // When no number could be read, end still equals text and the default stays; otherwise the 0
    // from strtol would be clamped to 1.
    if (end != text) levels = typed;
  }
  // The clamp works on the long, before the narrowing: 65537 becomes 16, whereas narrowed first it
  // would wrap to 1. The default passes through the same clamp.
  view.SetSelectionSides(static_cast<std::int16_t>(std::clamp<long>(levels, kMinLevels, kMaxLevels)), 0);
}

}  // namespace

// Answers 1 for each code handled here, even when a missing window, observer or preference set
// left nothing to do. The cast matches the unsigned values of FourCharCode in the case labels.
std::int32_t PlanViewCommand(PlanView& view, std::int32_t code, std::int32_t flags) {
  // While a drag is going on every code is turned away, including those DrawingViewCommand would
  // otherwise get.
  if (view.dragMode != kDragIdle) return 0;
  switch (static_cast<std::uint32_t>(code)) {
    case FourCharCode("VTOP"): ChangeType(view, kViewTop); return 1;
    case FourCharCode("VBOT"): ChangeType(view, kViewBottom); return 1;
    case FourCharCode("VFRN"): ChangeType(view, kViewFront); return 1;
    case FourCharCode("VBAK"): ChangeType(view, kViewBack); return 1;
    case FourCharCode("VRIT"): ChangeType(view, kViewRight); return 1;
    case FourCharCode("VLFT"): ChangeType(view, kViewLeft); return 1;
    case FourCharCode("VOPP"): ChangeType(view, OppositeType(ViewType(view.geometry))); return 1;
    case FourCharCode("TILT"):
      if (view.observer != nullptr) view.observer->LevelObserver();
      Tell(view, kMessageEdit, kCodeObserverMoved);
      return 1;
    case FourCharCode("FLIP"): SetSelectionTaper(view, kTaperFlip); return 1;
    // The profile and the sides are separate arguments; each of these commands sets one and passes
    // kKeepOption for the other.
    case FourCharCode("SNGL"): SetSelectionShapeOptions(view, kKeepOption, kMakeSingle); return 1;
    case FourCharCode("DOBL"): SetSelectionShapeOptions(view, kKeepOption, kMakeDouble); return 1;
    case FourCharCode("EXTR"): SetSelectionShapeOptions(view, kProfileStraight, kKeepOption); return 1;
    case FourCharCode("CONV"): SetSelectionShapeOptions(view, kProfilePointed, kKeepOption); return 1;
    case FourCharCode("ELLP"): SetSelectionShapeOptions(view, kProfileRounded, kKeepOption); return 1;
    case FourCharCode("LEVL"): Levels(view, flags); return 1;
    case FourCharCode("OTCV"): MoveObserverTo(view, PaneCentre(view)); return 1;
    case FourCharCode("CTOV"):
      if (view.observer != nullptr) {
        // The reverse of OTCV: the view scrolls to the observer, which stays where it is. The
        // depth is dropped, as scrolling happens in the view plane.
        const FixedVector3 at = ProjectPoint(view.geometry, kModelToView, ObserverPosition(*view.observer));
        ScrollToCentre(view, {at.x, at.y});
      }
      return 1;
    case FourCharCode("CTRO"):
      // Only the home's x and y in this view are passed on, so the observer reaches the home as
      // seen here but not its depth.
      if (ProjectHome(view)) MoveObserverTo(view, {view.home.x, view.home.y});
      return 1;
    case FourCharCode("OCTO"):
      if (ProjectHome(view)) ScrollToCentre(view, {view.home.x, view.home.y});
      return 1;
    case FourCharCode("CTRV"):
      // All three coordinates are stored, unlike OCTR, which replaces just the two that lie in the
      // view plane.
      if (ModelDefaultsPrefs* defaults = Defaults(view); defaults != nullptr && view.observer != nullptr)
        defaults->observerHome = ObserverPosition(*view.observer);
      return 1;
    case FourCharCode("OCTR"):
      if (ModelDefaultsPrefs* defaults = Defaults(view)) {
        // The depth of the home in this view stays.
        FixedVector3 home = ProjectPoint(view.geometry, kModelToView, defaults->observerHome);
        const FixedPoint centre = PaneCentre(view);
        // A home seen at (3, 4, 7) with the pane centred on (10, 12) becomes (10, 12, 7), which is
        // then projected back to model coordinates for storage.
        home.x = centre.x;
        home.y = centre.y;
        defaults->observerHome = ProjectPoint(view.geometry, kViewToModel, home);
      }
      return 1;
    default: break;
  }
  return DrawingViewCommand(view, code, flags);
}

std::int32_t PlanView::Command(std::int32_t code, std::int32_t flags) { return PlanViewCommand(*this, code, flags); }
// Edit codes take their own path: PlanViewEditCommand answers 0 for a code it doesn't know and
// passes nothing on to DrawingViewCommand.
std::int16_t PlanView::EditCommand(std::int32_t code, std::int32_t flags) {
  return PlanViewEditCommand(*this, code, flags);
}
// Serves both copying and pasting; the mode of the stream decides whether the selection is written
// or filled.
std::int16_t PlanView::ClipboardStream(Stream& stream) { return PlanViewClipboardStream(*this, stream); }

}  // namespace qc
