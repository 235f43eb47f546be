// The View window between its panes and the document: which of its panes'
// messages stay in the window and which reach the document, how it answers
// the document's notifications, and the preferences of its depth ruler.
#include <algorithm>

#include "documents/model_document.h"
#include "editing/editor_document.h"
#include "editing/layers_palette.h"
#include "editing/measurement_pane.h"
#include "editing/view_ruler.h"
#include "editing/view_window.h"
#include "model/records/preference_records.h"
#include "model/records/preference_set.h"
#include "walk_window/color_swatch_pane.h"

namespace qc {
namespace {

// The codes the window tells apart.
constexpr std::int16_t kCodeObjects = 1001;
constexpr std::int16_t kCodeModelEdited = 1002;
constexpr std::int16_t kCodeLayers = 1003;
constexpr std::int16_t kCodeMeasure = 1005;
constexpr std::int16_t kCodeColour = 1006;
constexpr std::int16_t kCodeTexture = 1007;
// Redraw and edit messages with this code end in Message and go no further.
constexpr std::int16_t kCodeNothing = 1008;
constexpr std::int16_t kCodeGeometry = 1012;
constexpr std::int16_t kCodeObserver = 1015;
constexpr std::int16_t kCodeDepthRuler = 1024;
constexpr std::int16_t kCodeRefit = 1026;
constexpr std::int16_t kCodePreferences = 1032;
constexpr std::int16_t kCodePointerGone = 1033;
constexpr std::int16_t kCodeGuidesMoved = 1035;
// Message kinds.
constexpr std::int16_t kKindLayerNew = 3;
constexpr std::int16_t kKindLayerChange = 4;
constexpr std::int16_t kKindButtons = 1011;
// The PEDT aids of the depth ruler.
constexpr std::uint32_t kAidSnapping = 0x20;
constexpr std::uint32_t kAidOrigin = 0x08;
// The parts the depth ruler shows whatever the preferences say; ApplyPreferences adds the origin
// part to them when the record asks for it.
constexpr std::uint8_t kDepthRulerShown = kRulerShowTicks | kRulerShowStrip | kRulerShowSpan;

// Takes null, and skips a pane that has no window, so callers can pass optional palettes and
// rulers without testing them first.
void Fit(Pane* pane) {
  if (pane != nullptr && pane->window != nullptr) pane->FitToWindow();
}
void Invalidate(Pane* pane) {
  if (pane != nullptr) PaneInvalidate(*pane);
}

// Unlike the forward lambda in Message, this sends no sender and an extra of 0. It is for messages
// whose kind or code the window has changed. The test against the window itself stops a window
// that is its own supervisor from calling Message without end.
void ToDocument(ViewWindow& window, std::int16_t kind, std::int16_t code) {
  if (window.supervisor != nullptr && window.supervisor != &window) window.supervisor->Message(nullptr, kind, code, 0);
}

// Gives null when the set has no such record, when the record is of another type, or when it still
// holds the defaults and force is 0. A nonzero force lets a record with default values through, so
// that it is applied as well.
template <typename T>
T* Record(const PreferenceSet& set, std::int16_t kind, std::int16_t force) {
  auto* record = dynamic_cast<T*>(GetPreferenceRecord(set, kind));
  return record != nullptr && (PreferenceState(*record) != kPreferenceDefaults || force != 0) ? record : nullptr;
}

}  // namespace

void ViewWindow::Message(Streamable* sender, std::int16_t messageKind, std::int16_t code, std::int16_t extra) {
  const auto forward = [&](std::int16_t c) {
    if (supervisor != nullptr && supervisor != this) supervisor->Message(this, messageKind, c, extra);
  };
  switch (messageKind) {
    case kKindLayerNew:
      // The document hears of a new layer only after the palette has made one; with no palette, or
      // a result of 0, the message ends here.
      if (code == kCodeLayers && (layersPalette == nullptr || NewLayer(*layersPalette) == 0)) return;
      forward(code);
      return;
    case kKindLayerChange:
      switch (code) {
        case kCodeLayers:
          // The window deletes its current layer itself. If that succeeds, the document is told of
          // a model edit rather than of a layer change.
          if (ModelWindowLayerCommand(*this, ModelWindowCurrentLayer(*this), kLayerDelete, kCodeLayers) == 0) return;
          forward(kCodeModelEdited);
          return;
        // Only the pointer is cleared here, nothing is deleted. Later uses of depthRuler test for
        // null or go through helpers that do.
        case kCodeDepthRuler: depthRuler = nullptr; return;
        case kCodeGuidesChanged:
        case kCodeGuidesMoved: return;
        default: forward(code); return;
      }
    case kNotifyRedraw:
      switch (code) {
        case kCodeLayers: Invalidate(layersPalette); return;
        case kCodeDepthOrZoom:
          depthBoxState = 0;
          forward(code);
          return;
        // A measurement change reaches the document as a depth or zoom redraw, without the sender.
        case kCodeMeasure: ToDocument(*this, kNotifyRedraw, kCodeDepthOrZoom); return;
        case kCodeColour: drawingPane->SetSelectionColor(SwatchColor()); return;
        case kCodeTexture: drawingPane->SetSelectionTexture(CurrentTexture()); return;
        case kCodeNothing: return;
        // Stays in the window: both panes are redrawn and the mode goes back to 0. Notify relies
        // on this when it sends the same message after a model is read or set up.
        case kCodeToolOrScale:
          Invalidate(drawingPane);
          Invalidate(depthRuler);
          ModelWindowSetMode(*this, 0);
          return;
        default: forward(code); return;
      }
    case kNotifyEdited:
      switch (code) {
        case kCodeLayers:
          Invalidate(layersPalette);
          forward(code);
          return;
        case kCodeDepthOrZoom:
          depthBoxState = 0;
          ToDocument(*this, kNotifyEdited, kCodeDepthOrZoom);
          Invalidate(depthRuler);
          return;
        case kCodeColour:
          Invalidate(colorSwatch);
          drawingPane->SetSelectionColor(SwatchColor());
          return;
        case kCodeTexture: drawingPane->SetSelectionTexture(CurrentTexture()); return;
        case kCodeNothing: return;
        // Both kind and code change: a geometry edit goes up as a redraw of the edited model.
        case kCodeGeometry: ToDocument(*this, kNotifyRedraw, kCodeModelEdited); return;
        case kCodeOriginMoved:
          // The window's own ruler origins are brought up to date before the document is told.
          ModelWindowRulerOrigins(*this);
          ToDocument(*this, kNotifyEdited, kCodeOriginMoved);
          return;
        default: forward(code); return;
      }
    case kNotifyWindowState:
      switch (code) {
        case kCodeDepthOrZoom:
        case kCodeDepthRuler: depthBoxState = 0; return;
        case kCodeToolOrScale: ModelWindowToolClick(*this, 0, 2); return;
        default: forward(code); return;
      }
    case kKindButtons: ModelWindow::Message(sender, messageKind, code, extra); return;
    default: return;  // kinds 1, 2 and the others above 7
  }
}

// Carries notifications downwards, from the document to the panes. It mostly redraws or refits and
// does not pass the news back up, so a change does not circle between window and document. The one
// call to Message uses a code that ends in this window.
void ViewWindow::Notify(Streamable* sender, std::int16_t notifyKind, std::int16_t code, std::int16_t) {
  PlanView& plan = Plan();
  // Both window rulers must exist before a depth, origin or guide notification arrives, since they
  // are used here without a test. The depth ruler is optional and is handled separately.
  const auto rulersChanged = [this] {
    PaneInvalidate(*horizontalRuler);
    PaneInvalidate(*verticalRuler);
  };
  switch (notifyKind) {
    case kNotifyModel:
      if (code == kCodeModelEdited) Fit(&plan);
      else if (code == kCodeObserver) RedrawPlanViewObserver(plan);
      else if (code == kCodeModelRead || code == kCodeModelSetUp) {
        // Only a model that was read needs the swatch and the plan view attached again; the steps
        // after this block serve a newly set up model as well.
        if (code == kCodeModelRead) {
          if (colorSwatch != nullptr) {
            SwatchAttach(*colorSwatch, this);
            PaneInvalidate(*colorSwatch);
          }
          if (context != nullptr) AttachPlanView(plan, this, this, *context);
        }
        // PDEF's guide markers are every View window's, undo's too.
        if (PreferenceSet* set = PreferenceSetOf(); set != nullptr && set->modelDefaults != nullptr)
          guideMarkers = &set->modelDefaults->markers;
        // Comes after guideMarkers has been pointed at the current set's markers, so the handles
        // are not made from the previous ones.
        ModelWindowSetGuideHandles(*this);
        if (layersPalette != nullptr && context != nullptr)
          LayerListSetItems(*layersPalette, static_cast<DynamicArray*>(context->layerList));
        // Sets the scale the window already has, so that what depends on it is worked out again
        // for the new model.
        SetWindowScale(ModelWindowScale(*this), 1);
        Message(nullptr, kNotifyRedraw, kCodeToolOrScale, 0);
      }
      return;
    case 3:
      // The window's own change is left out here; only changes from other senders redraw the plan.
      if ((code == kCodeObjects || code == kCodeModelEdited) && sender != this) PaneInvalidate(plan);
      return;
    case kNotifyModelChanging:
      if (code == kCodeObjects || code == kCodeModelEdited) PaneInvalidate(plan);
      else if (code == kCodeLayers) Fit(&plan);
      return;
    case kNotifyRedraw:
      switch (code) {
        case kCodeModelEdited:
        case kCodeGeometry:
        case kCodeLayers: PaneInvalidate(plan); return;
        case kCodeDepthOrZoom: depthBoxState = 0; return;
        case kCodeMeasure: Fit(measurementPane); return;
        case kCodeColour:
          if (colorSwatch != nullptr) PaneInvalidate(*colorSwatch);
          return;
        case kCodeObserver: RedrawPlanViewObserver(plan); return;
        default: return;
      }
    case kNotifyEdited:
      switch (code) {
        case kCodeObjects:
        case kCodeModelEdited:
        case kCodeGeometry: PaneInvalidate(plan); return;
        case kCodeDepthOrZoom:
          depthBoxState = 0;
          // The flags name what has gone stale: a depth or zoom change touches the spans, a moved
          // origin the zeros, and guides only the window rulers. The update comes before the
          // redraw so that the panes paint new values.
          ViewWindowUpdateRulers(*this, kUpdateWindowRulers | kUpdateDepthRuler | kUpdateSpans);
          rulersChanged();
          if (depthRuler != nullptr) PaneInvalidate(*depthRuler);
          return;
        case kCodeMeasure:
          if (measurementPane != nullptr) PaneInvalidate(*measurementPane);
          return;
        case kCodeColour:
          if (colorSwatch != nullptr) PaneInvalidate(*colorSwatch);
          return;
        case kCodeObserver: RedrawPlanViewObserver(plan); return;
        case kCodeOriginMoved:
          ViewWindowUpdateRulers(*this, kUpdateWindowRulers | kUpdateDepthRuler | kUpdateZeros);
          rulersChanged();
          if (depthRuler != nullptr) PaneInvalidate(*depthRuler);
          PaneInvalidate(plan);
          return;
        // With a force of 0, records that still hold the defaults are skipped.
        case kCodePreferences: ApplyPreferences(PreferenceSetOf(), 0); return;
        case kCodeGuidesChanged:
        case kCodeGuidesMoved:
          ViewWindowUpdateRulers(*this, kUpdateWindowRulers | kUpdateGuides);
          rulersChanged();
          PaneInvalidate(plan);
          return;
        default: return;
      }
    case kNotifyWindowState:
      switch (code) {
        case kCodeModelEdited:
        case kCodeRefit: Fit(&plan); return;
        case kCodeLayers: Fit(layersPalette); return;
        case kCodeDepthOrZoom: depthBoxState = 0; return;
        case kCodeToolOrScale:
          tool = kToolPointer;
          ModelWindowToolClick(*this, 0, 1);
          return;
        case kCodeObserver: RedrawPlanViewObserver(plan); return;
        case kCodePointerGone:
          for (Ruler* ruler : {horizontalRuler, verticalRuler}) {
            // The tick is copied because the call takes a pointer; the ruler's own field is not
            // handed over for writing.
            std::int16_t at = ruler->cursorTick;
            static_cast<void>(MoveRulerCursorTick(*ruler, &at, 0));
          }
          Fit(&plan);
          return;
        default: return;
      }
    default: return;
  }
}

// The base class applies its share first, even for a null set. After that, each value is compared
// with what the ruler or window holds, and the depth ruler is refitted or redrawn at most once, at
// the end.
void ViewWindow::ApplyPreferences(PreferenceSet* preferences, std::int16_t force) {
  ModelWindow::ApplyPreferences(preferences, force);
  if (preferences == nullptr) return;
  bool redraw = false, fit = false;
  if (const auto* pedt = Record<EditorPreferences>(*preferences, kPrefEditor, force); pedt != nullptr && depthRuler) {
    ViewRuler& ruler = *depthRuler;
    if (pedt->background != ruler.backColor) {
      SetRulerBackColor(ruler, pedt->background);
      redraw = true;
    }
    if (pedt->ruler != ruler.markerColor) {
      SetRulerMarkerDefaultColor(ruler, pedt->ruler);
      redraw = true;
    }
    if (pedt->depth != RulerMarkerColorOfKind(ruler, kMarkerSpan)) {
      SetRulerHandleColor(ruler, pedt->depth);
      redraw = true;
    }
    if (pedt->origin != RulerMarkerColorOfKind(ruler, kMarkerOrigin)) {
      SetRulerMarkerColors(ruler, kMarkerOrigin, pedt->origin);
      redraw = true;
    }
    // Set on each pass without asking for a redraw or a refit, unlike the colours above and the
    // shown parts below.
    SetRulerDisplayFlags(ruler, (pedt->aids & kAidSnapping) != 0 ? 1 : 0, kRulerFlagsSnapping);
    // For example, aids of 0x28 turn on both snapping and the origin part, while 0x20 turns on
    // snapping and leaves just the three fixed parts. A different set of parts calls for a refit,
    // not merely a redraw.
    const auto shown = static_cast<std::uint8_t>(kDepthRulerShown | ((pedt->aids & kAidOrigin) != 0 ? kRulerShowOrigin : 0));
    if (shown != RulerDisplayFlags(ruler)) {
      SetRulerDisplayFlags(ruler, shown, kRulerFlagsSet);
      fit = true;
    }
  }
  if (const auto* pdef = Record<ModelDefaultsPrefs>(*preferences, kPrefModelDefaults, force)) {
    RefreshDepthBox(*this);
    // Either end differing replaces both. The window rulers are redrawn at once, while the depth
    // ruler waits for the redraw flag at the end.
    if (pdef->depthFrom != depthFrom || pdef->depthTo != depthTo) {
      depthFrom = pdef->depthFrom;
      depthTo = pdef->depthTo;
      ViewWindowUpdateRulers(*this, kUpdateWindowRulers | kUpdateDepthRuler | kUpdateSpans);
      PaneInvalidate(*horizontalRuler);
      PaneInvalidate(*verticalRuler);
      redraw = true;
    }
    if (pdef->observerHome != Plan().home) SetPlanViewHome(Plan(), pdef->observerHome);
    // The zeros are updated even if the depth range and the observer's home were unchanged.
    ViewWindowUpdateRulers(*this, kUpdateWindowRulers | kUpdateZeros);
  }
  // The record serves only as the trigger. The units come from the horizontal ruler, so the depth
  // ruler always agrees with it.
  if (Record<UnitPrefs>(*preferences, kPrefUnits, force) != nullptr && depthRuler != nullptr &&
      horizontalRuler != nullptr) {
    SetRulerUnits(*depthRuler, horizontalRuler->units);
    fit = true;
  }
  // A refit takes the place of a redraw when both were asked for. Fit accepts a null ruler, the
  // redraw needs the test.
  if (fit) Fit(depthRuler);
  else if (redraw && depthRuler != nullptr) PaneInvalidate(*depthRuler);
}

}  // namespace qc
