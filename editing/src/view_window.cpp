// The View window: creation, its shared panes, activation, the title by view
// type, tool commands, the change of view type, and what the document and
// the plan view ask of it.
#include "editing/view_window.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "editing/editor_document.h"
#include "editing/layers_palette.h"
#include "editing/plan_view_observer.h"
#include "editing/ruler_corner_pane.h"
#include "editing/tool_palettes.h"
#include "editing/view_ruler.h"
#include "editing/window_factory.h"
#include "framework/drawing.h"
#include "framework/pop_up_item_list.h"
#include "framework/window.h"
#include "model/edits/editable_object.h"
#include "model/edits/view_outlines.h"
#include "model/records/preference_records.h"
#include "model/records/preference_set.h"
#include "walk_window/tool_button_group.h"

namespace qc {
namespace {

// Runs a window onto one of six views of a model, with palettes and a depth ruler obtained from
// its supervisor. Init collects those panes, and ChangeState links them to this window again on
// activation, since another window may have held them meanwhile. Changing the view type carries
// the pivot through model space so that the same point stays in the centre. The depth box is read
// from the preferences on first use and cached, and it supplies the ruler spans and the depth
// extent.
constexpr const char* kViewNames[] = {"Top", "Bottom", "Front", "Back", "Right", "Left"};
// The depth ruler: initialised with flags 1, vertical, along z at first,
// showing its ticks, marker strip and span.
constexpr std::uint16_t kDepthRulerPaneFlags = 1;
constexpr std::uint8_t kDepthRulerAxis = 3;
constexpr std::uint8_t kDepthRulerShown = kRulerShowTicks | kRulerShowStrip | kRulerShowSpan;
// The main palette's buttons that open a sub-group.
constexpr std::int32_t kAButton = 1, kHashButton = 3, kRotateButton = 8;
// The style palette's shape buttons start here.
constexpr std::int32_t kFirstShapeButton = 3;
// A tool the window keeps without a palette button of its own.
constexpr std::int16_t kToolWholeTool = 400;
// Outlines rebuilt with their vertices chosen again.
constexpr std::int16_t kRebuildReselect = 2;

// Any axis other than 1 or 2 means z. The result is a reference into the vector, so the vector has
// to outlive its use.
Fixed& Component(FixedVector3& v, std::int16_t axis) { return axis == 1 ? v.x : (axis == 2 ? v.y : v.z); }

// Null when there is no preference set or it has no model defaults; callers then leave their
// values as they are.
ModelDefaultsPrefs* DefaultsOf(ViewWindow& window) {
  PreferenceSet* set = window.PreferenceSetOf();
  return set != nullptr ? set->modelDefaults.get() : nullptr;
}

}  // namespace

// Bit 0 of depthBoxState marks the box as taken. It is set even without defaults, so the window's
// present values then stand until the state is cleared.
void RefreshDepthBox(ViewWindow& window) {
  if ((window.depthBoxState & 1) != 0) return;
  if (const ModelDefaultsPrefs* defaults = DefaultsOf(window)) {
    window.depthFrom = defaults->depthFrom;
    window.depthTo = defaults->depthTo;
  }
  window.depthBoxState |= 1;
}

namespace {

// Whole units: the integer part, plus one from a half up.
std::int16_t Rounded(Fixed value) {
  // 2.5 is 163840; adding 32768 and shifting gives 3, while -2.5 gives -2. The 64-bit sum keeps
  // values near the top of the range from overflowing.
  return static_cast<std::int16_t>((static_cast<std::int64_t>(value) + FixedOne / 2) >> 16);
}

void Fit(Pane* pane) {
  if (pane != nullptr && pane->window != nullptr) pane->FitToWindow();
}

struct ShapeChoice {
  std::uint8_t character;
  std::int16_t profile, side;
};
constexpr ShapeChoice kShapeChoices[] = {{'f', 4, 3}, {'g', 4, 1}, {'h', 4, 2}, {'i', 2, 3},
                                         {'k', 2, 1}, {'o', 2, 2}, {'n', 1, 3}};
// Null for a character that is no shape button, which sends ToolCommand on to the base class.
const ShapeChoice* ShapeButton(std::int16_t character) {
  for (const ShapeChoice& c : kShapeChoices)
    if (c.character == character) return &c;
  return nullptr;
}

}  // namespace

void ViewWindow::Init(Document* newOwner) {
  if (context != nullptr && context->viewGeometry != nullptr) viewIndex = ViewIndex(*context->viewGeometry);
  ModelWindow::Init(newOwner);
  // A window that is its own supervisor, or has none, skips this and keeps the pane pointers it
  // has.
  if (supervisor != nullptr && supervisor != this) {
    for (const std::int16_t paneKind : {kPaneKindMainTools, kStylePalettePaneKind, kPaneKindASubGroup,
                                        kPaneKindHashSubGroup, kPaneKindRotateSubGroup, kPaneKindLayers,
                                        kPaneKindDepthRuler, kPaneKindDepthCorner}) {
      // The casts below give null for a failed creation or another type, so the pane members have
      // to be tested before use.
      Streamable* object = supervisor->CreatePane(this, paneKind);
      switch (paneKind) {
        case kPaneKindMainTools: mainToolPalette = dynamic_cast<ToolButtonGroup*>(object); break;
        case kStylePalettePaneKind: stylePalette = dynamic_cast<ToolButtonGroup*>(object); break;
        case kPaneKindASubGroup: aSubGroup = dynamic_cast<ToolButtonGroup*>(object); break;
        case kPaneKindHashSubGroup: hashSubGroup = dynamic_cast<ToolButtonGroup*>(object); break;
        case kPaneKindRotateSubGroup: rotateSubGroup = dynamic_cast<ToolButtonGroup*>(object); break;
        case kPaneKindLayers: layersPalette = dynamic_cast<LayersPalette*>(object); break;
        case kPaneKindDepthRuler: depthRuler = dynamic_cast<ViewRuler*>(object); break;
        default: break;  // the Depth window's corner stays the document's
      }
    }
  }
  for (Ruler* ruler : {horizontalRuler, verticalRuler})
    if (ruler != nullptr) static_cast<void>(RulerEnsureSpanMarker(*ruler));
  if (depthRuler != nullptr) RulerSetView(*depthRuler, viewGeometry);
  if (context != nullptr) AttachPlanView(Plan(), this, this, *context);
  ViewWindowUpdateRulers(*this, kUpdateWindowRulers | kUpdateDepthRuler | kUpdateSpans);
  // The span update just above has filled the depth box. Clearing the state makes the next use
  // read the preferences again.
  depthBoxState = 0;
}

void ViewWindow::Destroy() {
  // The ruler may have passed to another window, so it is released only if this one still owns it.
  // Otherwise it would be left pointing at a destroyed owner.
  if (depthRuler != nullptr && depthRuler->owner == this) RulerSetOwner(*depthRuler, nullptr);
  ModelWindow::Destroy();
}

// Each palette or ruler made here is also stored in this window's member, so creator and requester
// hold the same object. Pane kinds without a case, such as the 'A' and '#' sub-groups, go to the
// base class.
Streamable* ViewWindow::CreatePane(WindowContent* requester, std::int16_t paneKind) {
  switch (paneKind) {
    case kPaneKindMainTools: {
      auto* group = new (std::nothrow) ToolButtonGroup;
      if (group == nullptr) return nullptr;
      ButtonGroupInit(*group);
      BuildMainToolPalette(*group);
      return mainToolPalette = group;
    }
    case kStylePalettePaneKind: {
      auto* palette = new (std::nothrow) ObjectStylePalette;
      if (palette == nullptr) return nullptr;
      ButtonGroupInit(*palette);
      if (!BuildObjectStylePalette(*palette)) {
        // The destructor also frees the sub-groups that were built before the failure. The
        // stylePalette member is set only after success.
        delete palette;
        return nullptr;
      }
      return stylePalette = palette;
    }
    case kPaneKindRotateSubGroup: {
      auto* group = new (std::nothrow) ToolButtonGroup;
      if (group == nullptr) return nullptr;
      ButtonGroupInit(*group);
      BuildRotateToolSubGroup(*group);
      return rotateSubGroup = group;
    }
    case kPaneKindDepthRuler: {
      auto* ruler = new (std::nothrow) ViewRuler;
      if (ruler == nullptr) return nullptr;
      ruler->Init(kDepthRulerPaneFlags);
      // Only a starting axis; ViewWindowTakeDepthRuler sets the one that fits the view.
      RulerSetAxis(*ruler, kDepthRulerAxis);
      SetRulerOrientation(*ruler, kRulerVertical);
      SetRulerDisplayFlags(*ruler, kDepthRulerShown, kRulerFlagsSet);
      static_cast<void>(RulerEnsureSpanMarker(*ruler));
      return depthRuler = ruler;
    }
    case kPaneKindDepthCorner: {
      auto* corner = new (std::nothrow) RulerCornerPane;
      if (corner == nullptr) return nullptr;
      corner->Init(0);
      return corner;
    }
    default: return ModelWindow::CreatePane(requester, paneKind);
  }
}

void ViewWindow::PaneRect(ScreenRect* rect, std::int16_t paneKind) {
  // The Depth window is placed from the content rectangle of the drawing pane's window. If that
  // window is missing, the caller's rectangle stays unchanged.
  if (paneKind == kKindDepthRulerWindow) {
    if (rect != nullptr && drawingPane != nullptr && drawingPane->window != nullptr)
      WindowContentRectOnScreen(*drawingPane->window, rect);
    return;
  }
  ModelWindow::PaneRect(rect, paneKind);
}

void ViewWindow::ChangeState(std::int16_t code) {
  // Every code but these two makes this window the user of the shared panes. The links are set
  // again each time because another window may have put its own there.
  if (code != kStateDeactivated && code != kStateActivatedAgain) {
    if (toolPane != nullptr && mainToolPalette != nullptr) ItemListSetOwner(*toolPane, mainToolPalette);
    if (mainToolPalette != nullptr) {
      // These indexes follow the button order in BuildMainToolPalette.
      ItemListSetSubList(*mainToolPalette, kAButton, aSubGroup);
      ItemListSetSubList(*mainToolPalette, kHashButton, hashSubGroup);
      ItemListSetSubList(*mainToolPalette, kRotateButton, rotateSubGroup);
    }
    if (stylePalette != nullptr) {
      // From here on, clicks in the style palette reach this window.
      ButtonGroupSetTargetAll(*stylePalette, this);
      if (stylePane != nullptr) ItemListSetOwner(*stylePane, stylePalette);
    }
    ViewWindowTakeDepthRuler(*this);
    if (viewGeometry != nullptr) {
      // The dot pattern of the handles stays put on the model as it scrolls.
      const LongPoint at = ViewModelRect(*viewGeometry);
      SetDotPatternOrigin(static_cast<std::int16_t>(at.x), static_cast<std::int16_t>(at.y));
    }
  }
  ModelWindow::ChangeState(code);
  switch (code) {
    case kStateActivatedSameKind:
      // Cleared first so that ToolCommand sees no earlier tool and does not treat the palette's
      // current choice as a switch away from one.
      tool = 0;
      if (mainToolPalette != nullptr) ToolCommand(ButtonGroupSelectedChar(*mainToolPalette, 0), 0, kToolUsePress);
      break;
    case kStateJustMade:
      // The pane count keeps the ruler from being added twice when a further View window is made.
      if (Window* depth = WindowForKind(kKindDepthRulerWindow); depth != nullptr && depthRuler != nullptr &&
                                                                   WindowPaneCount(*depth) == 0)
        AddPane(*depth, depthRuler);
      // The argument is ignored; the call is there to compose the title from the view type.
      SetTitle(title);
      break;
    case kStateDeactivated:
    case kStateActivatedOtherKind:
    // For the two codes that skip the block above, this is where the ruler gets fitted, as
    // ViewWindowTakeDepthRuler has not run.
    case kStateActivatedAgain: Fit(depthRuler); break;
    default: break;
  }
  Message(nullptr, kNotifyWindowState, kKindDepthRulerWindow, 0);
}

void ViewWindow::SetTitle(const char*) {
  const std::int16_t type = viewGeometry != nullptr ? ViewType(*viewGeometry) : kViewTop;
  // Types count from 1: type 5 reads entry 4 and gives "Right View". A missing geometry or a type
  // out of range falls back to "Top".
  const char* name = type >= 1 && type <= 6 ? kViewNames[type - 1] : kViewNames[0];
  char text[kContentTitleSize];
  std::snprintf(text, sizeof text, "%s %s", name, "View");
  WindowContent::SetTitle(text);
}

void ViewWindow::ToolCommand(std::int16_t character, std::int32_t flags, std::int16_t use) {
  // Saved before the switch, which may replace the tool; the clean-up at the end depends on the
  // tool being left.
  const std::int16_t before = tool;
  switch (character) {
    case kToolPlaceObserver:
    case kToolAimObserver:
    case kToolC:
    case kToolWholeTool: tool = character; break;
    default:
      // The shape buttons choose for the next prism; a double click gives
      // the selection that shape.
      if (const ShapeChoice* shape = ShapeButton(character)) {
        // A single press changes nothing here. The palette's selection is read later, through
        // ViewWindowShapeOptions.
        if (use == kToolUseDoubleClick) SetSelectionShapeOptions(Plan(), shape->profile, shape->side);
      } else {
        ModelWindow::ToolCommand(character, flags, use);
      }
      break;
  }
  // Leaving the outline or scale tool wipes its feedback. Otherwise mode 1 ends with any character
  // but kToolZoomRect.
  if (before == kToolOutline || before == kToolScale) ClearDrawingFeedback(*drawingPane);
  else if (character != kToolZoomRect && mode == 1) ModelWindowSetMode(*this, 0);
}

void ViewWindow::ChangeViewType(std::int16_t viewType) {
  // Choosing the present view again returns here, so outlines are not rebuilt for nothing.
  if (viewGeometry == nullptr || viewType == ViewType(*viewGeometry)) return;
  PlanView& plan = Plan();
  // The selection is in actionObjects while DefaultPivot runs, and the list is emptied straight
  // after.
  if (plan.selection != nullptr && plan.actionObjects != nullptr)
    static_cast<void>(plan.selection->ArrayCopyTo(*plan.actionObjects));
  Fixed depth = 0;
  const FixedPoint pivot = plan.DefaultPivot(&depth);
  if (plan.actionObjects != nullptr) static_cast<void>(plan.actionObjects->ArraySetCount(0));
  // Direction 1 goes from view to model and 0 from model to view. This has to happen before
  // SetViewType, while the geometry still describes the old view that the pivot was measured in.
  const FixedVector3 model = ProjectPoint(*viewGeometry, 1, {pivot.x, pivot.y, depth});
  SetViewType(*viewGeometry, viewType);
  if (EditableObject* root = AsEditable(this->model)) RebuildObjectOutlines(*root, kRebuildReselect);
  // The same model point, now seen through the new view, becomes the centre.
  const FixedVector3 seen = ProjectPoint(*viewGeometry, 0, model);
  plan.centrePoint = {seen.x, seen.y};
  if (depthRuler != nullptr) {
    const std::int16_t axis = ViewDepthAxis(*viewGeometry);
    RulerSetAxis(*depthRuler, static_cast<std::uint8_t>(axis));
    Fixed to = 0, from = 0;
    ViewWindowDepthRange(*this, &to, &from, axis);
    // The middle of the depth range, as a shift by -1 halves: from 2 and to 10 give 2 + 4 = 6.
    RulerCentreOn(*depthRuler, FixedAdd(from, FixedShift(FixedSub(to, from), -1)));
  }
  ModelWindow::ChangeViewType(viewType);
}

void ViewWindow::AlignRulers() {
  // The axis has to be right before the update below, which picks each ruler's span by its axis.
  if (depthRuler != nullptr && viewGeometry != nullptr)
    RulerSetAxis(*depthRuler, static_cast<std::uint8_t>(ViewDepthAxis(*viewGeometry)));
  ModelWindow::AlignRulers();
  ViewWindowUpdateRulers(*this, kUpdateWindowRulers | kUpdateDepthRuler | kUpdateSpans);
}

void ViewWindow::SetWindowScale(double scale, std::int16_t keep) {
  ModelWindow::SetWindowScale(scale, keep);
  // Copied after the base class has applied the scale, so the depth ruler follows the horizontal
  // ruler's new state.
  if (depthRuler != nullptr && horizontalRuler != nullptr)
    SetRulerState(*depthRuler, GetRulerState(*horizontalRuler));
}

DrawingView* ViewWindow::MakeDrawingPane() { return new PlanView; }

void ViewWindow::DepthExtent(ScreenRect* extent) { ViewWindowDepthExtent(*this, extent); }

void ViewWindow::ViewWindowDrawRequest(std::int16_t value, std::int16_t code, ModelObject* object) {
  // The first code goes through the document to reach its views, the second draws in this window
  // alone, and other codes are ignored.
  if (code == kCodeDrawInViews) {
    if (auto* document = dynamic_cast<EditorDocument*>(supervisor)) document->DrawObjectInViews(value, object);
  } else if (code == kCodeDrawInThisView) {
    DrawObjectInPlanView(Plan(), object);
  }
}

void ViewWindow::ViewWindowRefreshObject(ModelObject* object) { RedrawFeatureOwner(Plan(), object); }

void ViewWindow::ViewWindowDrawHandles(ModelObject* object, std::int16_t) { DrawPlanViewHandles(Plan(), object); }

void ViewWindow::ViewWindowModelExtent(FixedVector3& min, FixedVector3& max) {
  // Without an EditorDocument as supervisor, min and max keep the caller's values.
  if (const auto* document = dynamic_cast<const EditorDocument*>(supervisor)) document->ModelExtentOf(min, max);
}

// The far value comes first in the argument list: to, then from. The box is refreshed here, so
// callers need not do it.
void ViewWindowDepthRange(ViewWindow& window, Fixed* to, Fixed* from, std::int16_t axis) {
  RefreshDepthBox(window);
  *to = Component(window.depthTo, axis);
  *from = Component(window.depthFrom, axis);
}

void ViewWindowDepthExtent(ViewWindow& window, ScreenRect* extent) {
  if (extent == nullptr) return;
  RefreshDepthBox(window);
  *extent = {};
  // Without a geometry the caller gets an all-zero extent.
  if (window.viewGeometry == nullptr) return;
  const std::int16_t a = Rounded(ProjectPoint(*window.viewGeometry, 0, window.depthFrom).z);
  const std::int16_t b = Rounded(ProjectPoint(*window.viewGeometry, 0, window.depthTo).z);
  // Projection can reverse the two ends, so they are sorted: depths 3 and -4 give top 3 and bottom
  // -4 in either order. ViewRuler::GetExtent relies on this when it flips the signs.
  extent->top = std::max(a, b);
  extent->bottom = std::min(a, b);
}

// Looks for the pressed button from index 3 on, the shape set: 'k' gives profile 2, side 1.
// Without a palette or a match the result is 1 and 3, the same as for 'n'.
void ViewWindowShapeOptions(const ViewWindow& window, std::int16_t* profile, std::int16_t* side) {
  const std::uint8_t chosen =
      window.stylePalette != nullptr ? ButtonGroupSelectedChar(*window.stylePalette, kFirstShapeButton) : 0;
  *profile = 1;
  *side = 3;
  for (const ShapeChoice& c : kShapeChoices) {
    if (c.character != chosen) continue;
    *profile = c.profile;
    *side = c.side;
  }
}

void ViewWindowUpdateRulers(ViewWindow& window, std::int16_t flags) {
  // Some flags choose the rulers and others choose what to update, so kUpdateSpans or kUpdateZeros
  // without a ruler flag touches nothing.
  const auto each = [&](auto&& apply) {
    if ((flags & kUpdateWindowRulers) != 0)
      for (Ruler* ruler : {window.horizontalRuler, window.verticalRuler})
        if (ruler != nullptr) apply(*ruler);
    if ((flags & kUpdateDepthRuler) != 0 && window.depthRuler != nullptr) apply(*window.depthRuler);
  };
  if ((flags & kUpdateSpans) != 0) {
    each([&window](Ruler& ruler) {
      Fixed to = 0, from = 0;
      // Each ruler takes the span of its own axis, so axes have to be set before this runs.
      ViewWindowDepthRange(window, &to, &from, ruler.axis);
      SetRulerSpan(ruler, to, from);
    });
  }
  if ((flags & kUpdateZeros) != 0) {
    // Without model defaults the zeros stay where they are.
    if (ModelDefaultsPrefs* defaults = DefaultsOf(window))
      each([defaults](Ruler& ruler) { SetRulerZero(ruler, Component(defaults->rulerOrigin, ruler.axis)); });
  }
  // Guides do not depend on the ruler flags.
  if ((flags & kUpdateGuides) != 0) ModelWindowSetGuideHandles(window);
}

// The order counts: owner and axis first, then the span and zero that are looked up by that axis,
// and the fit last.
void ViewWindowTakeDepthRuler(ViewWindow& window) {
  if (window.depthRuler == nullptr) return;
  RulerSetOwner(*window.depthRuler, &window);
  if (window.viewGeometry != nullptr)
    RulerSetAxis(*window.depthRuler, static_cast<std::uint8_t>(ViewDepthAxis(*window.viewGeometry)));
  ViewWindowUpdateRulers(window, kUpdateDepthRuler | kUpdateSpans | kUpdateZeros);
  Fit(window.depthRuler);
}

void HandDepthRulerTo(WindowContent& viewWindow) {
  // Content that is not a ViewWindow is left alone.
  if (auto* window = dynamic_cast<ViewWindow*>(&viewWindow)) ViewWindowTakeDepthRuler(*window);
}

// Sets the model only and does not call Init. The result is null if the allocation fails.
WindowContent* MakeViewWindow(ModelObject* model, void*) {
  auto* window = new (std::nothrow) ViewWindow;
  if (window != nullptr) window->model = model;
  return window;
}

}  // namespace qc
