// The model window's preferences (editing aids and colours, the defaults'
// sides, levels and colour, the units) and its layer commands.
#include <algorithm>

#include "editing/layers_palette.h"
#include "editing/measurement_pane.h"
#include "editing/model_window.h"
#include "editing/ruler.h"
#include "framework/dialog.h"
#include "model/edits/editable_object.h"
#include "model/records/preference_records.h"
#include "model/records/preference_set.h"
#include "walk_window/color_swatch_pane.h"

namespace qc {
namespace {

// What must be drawn again after the preferences changed.
constexpr std::uint8_t kRedrawPane = 0x1;
constexpr std::uint8_t kRedrawRulers = 0x2;
// Outranks the other two bits: ApplyPreferences then rescales and refits the panes and returns
// without looking at the rest.
constexpr std::uint8_t kRedrawEverything = 0x4;

// The drawing pane's display flags.
constexpr std::uint8_t kDrawGrid = 1, kDrawGuides = 2, kDrawOrigin = 4;
// The marker strip, with the guide lines across the view, shows with any
// marker.
constexpr std::uint8_t kRulerMarkerStrip = kRulerShowStrip | kRulerGuideLines;
constexpr std::uint8_t kCoordinatesWorld = 1, kCoordinatesView = 2;

// Layers whose objects take part in a flags change of the pane.
constexpr std::uint16_t kLayerDrawnFlags = 0x03;

// Gives the record only if it exists, has the expected type, and was changed from its defaults or
// force is nonzero. Null tells the caller to leave the window's present values alone.
template <typename T>
T* Record(const PreferenceSet& set, std::int16_t kind, std::int16_t force) {
  auto* record = dynamic_cast<T*>(GetPreferenceRecord(set, kind));
  return record != nullptr && (PreferenceState(*record) != kPreferenceDefaults || force != 0) ? record : nullptr;
}

// The units page's choices by unit index.
constexpr UnitChoice kUnitTable[] = {
    {UnitCustom, 0},  {UnitInch, 0},     {UnitFoot, 0},       {UnitYard, 0},     {UnitMile, 0},
    {UnitMetre, -1},  {UnitCentimetre, 0}, {UnitMetre, 0},    {UnitMetre, 1},    {UnitTypoLarge, 0},
    {UnitTypoSmall, 0}, {UnitAngstrom, 0}, {UnitParsec, 0},
};

// Compares each preference with what the window shows and sets only those that differ. Nothing is
// drawn here: the bits returned tell ApplyPreferences what needs drawing, and 0 means that nothing
// does.
std::uint8_t ApplyEditorPrefs(ModelWindow& window, const EditorPreferences& pedt) {
  DrawingView& pane = *window.drawingPane;
  Ruler* h = window.horizontalRuler;
  Ruler* v = window.verticalRuler;
  // The rulers are set as a pair or not at all. Only the horizontal one is compared below, which
  // works as long as both always receive the same values.
  const bool rulers = h != nullptr && v != nullptr;
  std::uint8_t redraw = 0;
  if (pedt.background != pane.background) {
    SetBackgroundColor(pane, pedt.background);
    if (rulers) {
      SetRulerBackColor(*h, pedt.background);
      SetRulerBackColor(*v, pedt.background);
    }
    redraw |= kRedrawPane;
  }
  if (pedt.grid != pane.guideColor) {
    SetDrawingColor(pane, pedt.grid);
    redraw |= kRedrawPane;
  }
  if (rulers) {
    if (pedt.ruler != h->markerColor) {
      SetRulerMarkerDefaultColor(*h, pedt.ruler);
      SetRulerMarkerDefaultColor(*v, pedt.ruler);
      redraw |= kRedrawRulers;
    }
    // Returns true only when the colour really changed, which the guide colour below uses to
    // decide whether the pane needs it too. The parameter what holds the redraw bits to add in
    // that case.
    const auto markerColour = [&](std::int16_t markerKind, RGBColor colour, std::uint8_t what) {
      if (colour == RulerMarkerColorOfKind(*h, markerKind)) return false;
      SetRulerMarkerColors(*h, markerKind, colour);
      SetRulerMarkerColors(*v, markerKind, colour);
      redraw |= what;
      return true;
    };
    if (WindowKind(window) == kKindViewWindow) markerColour(kMarkerSpan, pedt.depth, kRedrawRulers);
    if (markerColour(kMarkerGuide, pedt.guide, kRedrawRulers)) SetDrawingColor2(pane, pedt.guide);
    markerColour(kMarkerOrigin, pedt.origin, kRedrawPane | kRedrawRulers);
    // A change of snapping adds no redraw bit.
    const std::uint8_t snapping = (pedt.aids & kAidSnapToGrid) != 0 ? 1 : 0;
    if (snapping != h->snapping) {
      SetRulerDisplayFlags(*h, snapping, kRulerFlagsSnapping);
      SetRulerDisplayFlags(*v, snapping, kRulerFlagsSnapping);
    }
  }
  const auto aid = [&pedt](std::uint32_t bit) { return (pedt.aids & bit) != 0; };
  // Builds the pane's flags from the aids: grid and origin on with guides off gives 1 + 4 = 5,
  // which is compared with the flags in use.
  const std::uint8_t display = static_cast<std::uint8_t>((aid(kAidShowGrid) ? kDrawGrid : 0) |
                                                         (aid(kAidShowGuides) ? kDrawGuides : 0) |
                                                         (aid(kAidShowOrigin) ? kDrawOrigin : 0));
  if (display != pane.displayFlags) {
    SetDrawingDisplayFlags(pane, display);
    redraw |= kRedrawPane;
  }
  // Every tracking value other than world counts as view coordinates. The measure layout is
  // selected again only when the mode changes.
  const std::uint8_t coordinates = pedt.tracking == kTrackingWorld ? kCoordinatesWorld : kCoordinatesView;
  if (coordinates != pane.coordinateMode) {
    SetDrawingMode(pane, coordinates);
    SelectMeasureLayout(pane, 1);
  }
  if (rulers) {
    // The vertical ruler gets the same flags as the horizontal one. The marker strip is added once
    // if depth, origin or guides are on, so a ruler with ticks alone goes without it.
    auto shown = static_cast<std::uint8_t>(
        (aid(kAidShowRuler) ? kRulerShowTicks : 0) | (aid(kAidShowDepth) ? kRulerShowSpan : 0) |
        (aid(kAidShowGuides) ? kRulerShowGuides : 0) | (aid(kAidShowOrigin) ? kRulerShowOrigin : 0));
    if (aid(kAidShowDepth) || aid(kAidShowOrigin) || aid(kAidShowGuides)) shown |= kRulerMarkerStrip;
    if (shown != RulerDisplayFlags(*h)) {
      SetRulerDisplayFlags(*h, shown, kRulerFlagsSet);
      SetRulerDisplayFlags(*v, shown, kRulerFlagsSet);
      // More than a repaint: this bit makes ApplyPreferences fit the panes to the window again.
      redraw |= kRedrawEverything;
    }
  }
  return redraw;
}

// Builds one units format and gives it to the measurement pane and both rulers, so that they show
// the same units. The ruler origins are worked out last, after the rulers have the new format.
void ApplyUnits(ModelWindow& window, const UnitPrefs& punt) {
  UnitsFormat units;
  UnitsFormatCreate(units);
  const UnitChoice choice = UnitChoiceOf(punt.unit);
  UnitsSetKind(units, choice.kind);
  UnitsSetPrefix(units, choice.prefix);
  UnitsSetPromotable(units, punt.promotable);
  UnitsSetScale(units, FixedFromDouble(punt.size));
  // Only custom units take their suffix from the preferences.
  if (choice.kind == UnitCustom) UnitsSetSuffix(units, punt.customSymbol.c_str());
  if (window.measurementPane != nullptr) SetMeasureUnits(*window.measurementPane, units);
  for (Ruler* ruler : {window.horizontalRuler, window.verticalRuler})
    if (ruler != nullptr) SetRulerUnits(*ruler, units);
  ModelWindowRulerOrigins(window);
}

}  // namespace

// The table has 13 entries, so 0 to 12 are valid; -1 or 13, as a damaged file might hold, gives
// the entry for inches.
UnitChoice UnitChoiceOf(std::int16_t unitIndex) {
  if (unitIndex < 0 || unitIndex >= static_cast<std::int16_t>(std::size(kUnitTable))) return kUnitTable[kUnitInch];
  return kUnitTable[unitIndex];
}

// Applies the editor, defaults and unit records independently, so a missing one does not stop the
// others. Redraw bits are collected over all of them and acted on once at the end. With force at
// 0, records still at their defaults are skipped.
void ModelWindow::ApplyPreferences(PreferenceSet* preferences, std::int16_t force) {
  if (preferences == nullptr) return;
  std::uint8_t redraw = 0;
  if (const auto* pedt = Record<EditorPreferences>(*preferences, kPrefEditor, force))
    redraw |= ApplyEditorPrefs(*this, *pedt);
  if (const auto* pdef = Record<ModelDefaultsPrefs>(*preferences, kPrefModelDefaults, force)) {
    // A file may hold any 16-bit value: no side count may divide by zero,
    // no prism have fewer than one level.
    sides = ClampSides(pdef->sides);
    // A value below the range becomes kMinLevels and one above it kMaxLevels.
    levels = std::clamp<std::int16_t>(pdef->levels, kMinLevels, kMaxLevels);
    if (colorSwatch != nullptr && pdef->color != ModelWindowColor(*this)) SwatchSetColor(*colorSwatch, pdef->color);
  }
  if (const auto* punt = Record<UnitPrefs>(*preferences, kPrefUnits, force)) {
    ApplyUnits(*this, *punt);
    redraw |= kRedrawEverything;
  }
  if ((redraw & kRedrawEverything) != 0) {
    // Asking for the zoom already set still has an effect: SetWindowScale rounds it again with the
    // rulers' present units and passes the result to the vertical ruler and the pane.
    if (horizontalRuler != nullptr) SetWindowScale(RulerZoom(*horizontalRuler), 1);
    for (Pane* pane : {static_cast<Pane*>(horizontalRuler), static_cast<Pane*>(verticalRuler),
                       static_cast<Pane*>(cornerPane), static_cast<Pane*>(drawingPane)})
      if (pane != nullptr) pane->FitToWindow();
    return;
  }
  if ((redraw & kRedrawPane) != 0) PaneInvalidate(*drawingPane);
  if ((redraw & kRedrawRulers) != 0) ModelWindowInvalidateRulers(*this);
}

namespace {

// The palette frees the layer it deletes: its objects, in the model and in
// the traces, first leave it, and then go onto the layer selected after.
void DeleteLayerKeepingItsObjects(ModelWindow& window, LayersPalette& palette) {
  // Has to be read before the deletion. Afterwards the pointer is only tested for null and not
  // followed, since the layer is gone.
  const LayerListItem* gone = CurrentLayer(palette);
  EditableObject* roots[] = {AsEditable(window.model),
                             window.context != nullptr ? AsEditable(window.context->traceRoot) : nullptr};
  for (EditableObject* root : roots)
    if (root != nullptr && gone != nullptr) MoveObjectsToLayer(*root, gone, nullptr);
  static_cast<void>(DeleteLayer(palette));
  // Asked again after the deletion, because the palette now has another current layer or none.
  LayerListItem* now = CurrentLayer(palette);
  for (EditableObject* root : roots)
    if (root != nullptr && gone != nullptr) MoveObjectsToLayer(*root, nullptr, now);
}

}  // namespace

// Returns 0 when the user cancels, before anything is changed. A move of the selection returns the
// pane's own answer; the other paths return 1.
std::int16_t ModelWindowLayerCommand(ModelWindow& window, LayerListItem* layer, std::int16_t operation,
                                     std::int16_t code) {
  constexpr std::uint16_t kFocusOnCancel = kRightButtonIsFocus;
  switch (operation) {
    case kLayerDelete:
      if (AskYesNo("Are you sure you want to delete this layer?", "Cancel", "OK", kFocusOnCancel) == 0) return 0;
      // The pane is told while the layer still exists, since the palette frees it in the next
      // step. The palette deletes its current layer, whatever the layer argument points to.
      window.drawingPane->LayerChanged(kLayerDelete, layer);
      if (window.layersPalette != nullptr) DeleteLayerKeepingItsObjects(window, *window.layersPalette);
      return 1;
    case kLayerMoveSelection:
      if (AskYesNo("Move selected objects to this layer?", "Cancel", "OK", 0) == 0) return 0;
      return window.drawingPane->LayerChanged(kLayerMoveSelection, layer);
    case kLayerFlagsChanged:
      if (layer == nullptr) return 1;
      // The apply code goes to the whole model tree. Any other code goes to the drawing pane, and
      // only if the layer has one of the two low flag bits: flags of 0x02 pass, 0x04 does not.
      if (code == kCodeLayerFlagsApply) {
        if (EditableObject* tree = AsEditable(window.model)) ApplyLayerChange(*tree, *layer);
      } else if ((LayerFlags(*layer) & kLayerDrawnFlags) != 0) {
        window.drawingPane->LayerChanged(kLayerFlagsChanged, layer);
      }
      return 1;
    default: return 1;
  }
}

}  // namespace qc
