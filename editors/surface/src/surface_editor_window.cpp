/*
 * Runs a window that edits one surface of a model, tying its drawing pane to the tool, style and
 * layer palettes. MakeSurfaceEditorWindow allocates the window and sets its target, Init collects
 * the palettes from the supervisor and gives the pane its selection list, and ChangeState then
 * wires the palettes to this window. Message takes changes made here, applies them and mostly
 * reports them to the supervisor. Notify takes announcements and answers them with local repaints,
 * refits or tool changes, without reporting. Both pick an action by kind first and code second, so
 * one code can have several effects.
 */
#include "editors/surface/surface_editor_window.h"

#include <cstdio>
#include <new>

#include "documents/model_document.h"
#include "editing/editor_document.h"
#include "editing/layers_palette.h"
#include "editing/tool_palettes.h"
#include "framework/button_list.h"
#include "framework/pop_up_item_list.h"
#include "framework/typed_array.h"
#include "model/objects/model_object.h"
#include "model/records/preference_set.h"
#include "walk_window/color_swatch_pane.h"

namespace qc {

namespace {

// A code has no fixed effect of its own. In Notify, for instance, kCodeGeometry repaints the
// drawing pane under kNotifyRedraw but refits it to the window under kNotifyWindowState.
constexpr std::int16_t kCodeObjects = 1001;
constexpr std::int16_t kCodeModelEdited = 1002;
constexpr std::int16_t kCodeLayers = 1003;
constexpr std::int16_t kCodeMeasure = 1005;
constexpr std::int16_t kCodeColour = 1006;
constexpr std::int16_t kCodeTexture = 1007;
constexpr std::int16_t kCodeNothing = 1008;
constexpr std::int16_t kCodeLayerList = 1009;
constexpr std::int16_t kCodeGeometry = 1012;
constexpr std::int16_t kCodeRefit = 1026;
constexpr std::int16_t kCodeModelSetUpAgain = 1028;
constexpr std::int16_t kCodePreferences = 1032;
constexpr std::int16_t kCodeGuidesMoved = 1035;
constexpr std::int16_t kKindDocument = 1;
constexpr std::int16_t kKindLayerNew = 3;
constexpr std::int16_t kKindLayerChange = 4;
constexpr std::int32_t kSelectionGrowStep = 4;
// The buttons of the tool palette that carry sub-groups, and its home.
constexpr std::int32_t kAButton = 1;
// These are zero-based positions in the tool list that CreatePane builds: 'A' is 1, '#' is 3 and
// the last 'I' is 8. Reordering that list without these numbers would hang the sub-groups on the
// wrong buttons.
constexpr std::int32_t kHashButton = 3;
constexpr std::int32_t kRotateButton = 8;
// Position of '8', the tool button that CreatePane starts in the down state.
constexpr std::int16_t kSurfaceHomeIndex = 2;
// The style palette's side set begins at button 3.
constexpr std::int32_t kSideSetStart = 3;

struct Button {
  std::uint8_t glyph;
  bool down;
};

// Appends the buttons in the order given, which is why the index constants above can name them by
// position. Returns null when memory runs out, so callers must check before touching the group.
template <typename Group>
Group* NewGroup(std::int16_t columns, std::initializer_list<Button> buttons) {
  auto* group = new (std::nothrow) Group;
  if (group == nullptr) return nullptr;
  ButtonGroupInit(*group);
  ItemListReset(*group, columns);
  for (const Button& b : buttons) {
    const std::int32_t index = ItemListAppend(*group, b.glyph);
    // A negative index means the append failed, and there is then no button whose state could be
    // set.
    if (index >= 0 && b.down) ItemListSetState(*group, index, 1);
  }
  return group;
}

// Accepts null because palettes, rulers and swatch may be absent; Message and Notify rely on this
// instead of testing each pointer.
void Invalidate(Pane* pane) {
  if (pane != nullptr) PaneInvalidate(*pane);
}

}  // namespace

void SurfaceEditorWindow::Init(Document* newOwner) {
  homeButton = kSurfaceHomeIndex;
  ModelWindow::Init(newOwner);
  // Set again after the base Init, so the surface home button holds whatever the base leaves in
  // the field; the first assignment covers the time while the base runs.
  homeButton = kSurfaceHomeIndex;
  // Without a separate supervisor no palettes are requested, so later code has to test the palette
  // pointers for null.
  if (supervisor != nullptr && supervisor != this) {
    for (const std::int16_t paneKind : {kPaneKindSurfaceTools, kPaneKindASubGroup, kPaneKindHashSubGroup,
                                        kPaneKindSurfaceTransform, kPaneKindSurfaceStyle, kPaneKindLayers}) {
      Streamable* object = supervisor->CreatePane(this, paneKind);
      switch (paneKind) {
        // Both pointers name the same group, one for this class and one for the base. The cast
        // yields null if the supervisor returned nothing or an object of another type.
        case kPaneKindSurfaceTools: surfaceTools = mainToolPalette = dynamic_cast<ToolButtonGroup*>(object); break;
        case kPaneKindASubGroup: aSubGroup = dynamic_cast<ToolButtonGroup*>(object); break;
        case kPaneKindHashSubGroup: hashSubGroup = dynamic_cast<ToolButtonGroup*>(object); break;
        case kPaneKindSurfaceTransform: transformGroup = dynamic_cast<ToolButtonGroup*>(object); break;
        case kPaneKindSurfaceStyle: surfaceStyle = stylePalette = dynamic_cast<ToolButtonGroup*>(object); break;
        case kPaneKindLayers: layersPalette = dynamic_cast<LayersPalette*>(object); break;
        default: break;
      }
    }
  }
  SurfaceEditorPane& pane = Pane();
  AttachSurfaceEditorPane(pane, *this);
  if (surface != nullptr) AttachSurfaceToPane(pane, *surface);
  selectedFeatures.reset(NewArrayOf<EditableFeature*>(kSelectionGrowStep));
  // The pane only borrows the list; the window owns it through selectedFeatures, so replacing the
  // list means handing the pane the new pointer too.
  SetPaneSelection(pane, selectedFeatures.get());
  if (colorSwatch != nullptr && surface != nullptr) SwatchSetColor(*colorSwatch, SurfaceSideColor(*surface, kOutsideSide));
}

void SurfaceEditorWindow::Destroy() {
  // The pane may be gone with its window already; it never reads the list
  // while it ends.
  selectedFeatures.reset();
  ModelWindow::Destroy();
}

Streamable* SurfaceEditorWindow::CreatePane(WindowContent* requester, std::int16_t paneKind) {
  switch (paneKind) {
    case kPaneKindSurfaceTools: {
      auto* group = NewGroup<ToolButtonGroup>(3, {{'9', false}, {'A', false}, {'8', true}, {'#', false}, {'5', false},
                                                  {'2', false}, {'j', false}, {'?', false}, {'I', false}});
      if (group != nullptr) group->homeIndex = group->previousIndex = kSurfaceHomeIndex;
      return group;
    }
    case kPaneKindSurfaceTransform:
      return NewGroup<ToolButtonGroup>(2, {{'I', true}, {static_cast<std::uint8_t>(kToolScale), false}});
    case kPaneKindSurfaceStyle:
      // Two sets of three in one group, each with one button down at the start: '^' at position 2
      // and 'b' at position 4. The second set begins at position 3, which kSideSetStart must
      // match.
      return NewGroup<TwoSetButtonGroup>(
          3, {{kToolOpaque, false}, {'_', false}, {'^', true}, {'a', false}, {'b', true}, {'c', false}});
    default:
      return ModelWindow::CreatePane(requester, paneKind);
  }
}

void SurfaceEditorWindow::ChangeState(std::int16_t code) {
  // On every other state change the palettes are pointed at this window before the base handles
  // the code, so the base already finds them connected.
  if (code != kStateDeactivated && code != kStateActivatedAgain) {
    if (toolPane != nullptr && surfaceTools != nullptr) ItemListSetOwner(*toolPane, surfaceTools);
    if (surfaceTools != nullptr) {
      ItemListSetSubList(*surfaceTools, kAButton, aSubGroup);
      ItemListSetSubList(*surfaceTools, kHashButton, hashSubGroup);
      ItemListSetSubList(*surfaceTools, kRotateButton, transformGroup);
    }
    if (surfaceStyle != nullptr) {
      ButtonGroupSetTargetAll(*surfaceStyle, this);
      if (stylePane != nullptr) ItemListSetOwner(*stylePane, surfaceStyle);
    }
    if (transformGroup != nullptr) ButtonGroupSetTargetAll(*transformGroup, this);
  }
  ModelWindow::ChangeState(code);
  if (code == kStateActivatedSameKind) {
    // The button now down in the palette is replayed as a press, so the window takes up the
    // palette's tool instead of keeping its own earlier one.
    tool = 0;
    if (surfaceTools != nullptr) ToolCommand(ButtonGroupSelectedChar(*surfaceTools, 0), 0, kToolUsePress);
  } else if (code == kStateJustMade) {
    // Sends the current title through the override below, which replaces it when the view is one
    // of the two flat ones.
    SetTitle(title);
  }
}

std::int16_t SurfaceEditorWindow::ShowsObject(ModelObject* object) {
  return object != nullptr && surface != nullptr && object == surface->owner ? 1 : 0;
}

void SurfaceEditorWindow::ToolCommand(std::int16_t character, std::int32_t flags, std::int16_t use) {
  const bool sideButton = character == 'a' || character == 'b' || character == 'c';
  // A single press on a side button changes no feature; the choice is read later through
  // SurfaceSideChoice. Only a double click applies the side to the features already selected.
  if (sideButton) {
    if (use == kToolUseDoubleClick)
      SetSelectedFeaturesSide(Pane(), static_cast<std::int16_t>(character == 'a' ? kOutsideSide : character == 'b' ? kOpeningSide : kInsideSide));
  } else {
    ModelWindow::ToolCommand(character, flags, use);
  }
  // The outline tool clears the feedback and leaves the mode alone. Any other character except the
  // zoom rectangle ends mode 1, and that includes the side buttons.
  if (character == kToolOutline) ClearDrawingFeedback(*drawingPane);
  else if (character != kToolZoomRect && mode == 1) ModelWindowSetMode(*this, 0);
}

void SurfaceEditorWindow::SetTitle(const char* text) {
  const std::int16_t type = viewGeometry != nullptr ? ViewType(*viewGeometry) : 0;
  // In a flat view the given text is ignored and the title becomes "Surface:Inside" or
  // "Surface:Outside". A missing view geometry counts as type 0.
  if (type != kViewFlatSide0 && type != kViewFlatSide2) {
    WindowContent::SetTitle(text);
    return;
  }
  char formatted[kContentTitleSize] = {};
  std::snprintf(formatted, sizeof formatted, "%s:%s", "Surface", type == kViewFlatSide0 ? "Inside" : "Outside");
  WindowContent::SetTitle(formatted);
}

// A yes or no answer, not a count: five selected features still give 1.
std::int16_t SurfaceEditorWindow::SelectionCount() { return ArrayCountOf(selectedFeatures) > 0 ? 1 : 0; }

std::int16_t SurfaceEditorWindow::CanPaste(Stream& clipboard) { return ClipboardHoldsFeatures(clipboard); }

std::uint32_t SurfaceEditorWindow::SelectionState() { return SurfaceSelectionStyle(Pane()); }

DrawingView* SurfaceEditorWindow::MakeDrawingPane() { return new SurfaceEditorPane; }

void SurfaceEditorWindow::Message(Streamable* sender, std::int16_t messageKind, std::int16_t code, std::int16_t extra) {
  const auto report = [&](std::int16_t c) {
    // The window names itself as sender, the value Notify compares with to recognise its own news.
    // If it were its own supervisor, this call would re-enter Message without end, hence the
    // second test.
    if (supervisor != nullptr && supervisor != this) supervisor->Message(this, messageKind, c, extra);
  };
  const bool redrawKinds = messageKind == kNotifyRedraw || messageKind == kNotifyEdited;
  if (redrawKinds) {
    switch (code) {
      case kCodeObjects: Invalidate(drawingPane); report(kCodeObjects); return;
      case kCodeLayers:
        Invalidate(layersPalette);
        Invalidate(drawingPane);
        // Reported as an object change, not a layer change, because another surface editor's
        // Notify repaints its drawing for kCodeObjects but only its palette for kCodeLayers under
        // these kinds.
        report(kCodeObjects);
        return;
      case kCodeColour:
        Invalidate(colorSwatch);
        // The new colour goes to the selected features as well as the swatch, and nothing is
        // reported from here.
        Pane().SetSelectionColor(ModelWindowColor(*this));
        return;
      case kCodeTexture: Pane().SetSelectionTexture(CurrentTexture()); return;
      case kCodeToolOrScale: Invalidate(drawingPane); ModelWindowSetMode(*this, 0); return;
      case kCodeOriginMoved: ModelWindowRulerOrigins(*this); Invalidate(drawingPane); return;
      case kCodeGuidesChanged:
      case kCodeGuidesMoved:
        ModelWindowSetGuideHandles(*this);
        Invalidate(horizontalRuler);
        Invalidate(verticalRuler);
        Invalidate(drawingPane);
        return;
      case kCodeNothing: return;
      default: report(code); return;
    }
  }
  if (messageKind == kKindLayerChange && code == kCodeObjects) {
    Invalidate(drawingPane);
    report(code);
    return;
  }
  if (messageKind == kKindLayerChange && code == kCodeLayers) {
    // Under this kind the code is a request to delete the selected layer; the supervisor hears of
    // it only if the palette returns nonzero.
    if (layersPalette != nullptr && layersPalette->LayerListDeleteSelected() != 0) report(code);
    return;
  }
  // Must stay ahead of the range test below, which would also match this kind and would report it
  // without switching to the pointer.
  if (messageKind == kNotifyWindowState && code == kCodeToolOrScale) {
    tool = kToolPointer;
    ModelWindowToolClick(*this, 0, kToolUseDoubleClick);
    report(code);
    return;
  }
  if (messageKind >= kKindLayerChange && messageKind <= kNotifyWindowState) {
    report(code);
    return;
  }
  if (messageKind == kKindLayerNew) {
    report(code);
    return;
  }
  ModelWindow::Message(sender, messageKind, code, extra);
}

void SurfaceEditorWindow::Notify(Streamable* sender, std::int16_t notifyKind, std::int16_t code, std::int16_t extra) {
  const bool fromHere = sender == this;
  switch (notifyKind) {
    case kKindDocument:
      if (code == kCodeModelSetUpAgain) {
        SetWindowScale(ModelWindowScale(*this), 0);
        // This reuses the branch of Message that repaints and resets the mode. That branch reports
        // nothing, so the announcement does not travel back to the supervisor.
        Message(nullptr, kNotifyRedraw, kCodeToolOrScale, 0);
      }
      if (layersPalette != nullptr) layersPalette->LayerListSetOwner(this);
      return;
    case kKindLayerNew:
      if (code == kCodeObjects && !fromHere) Invalidate(drawingPane);
      return;
    case kKindLayerChange:
      if (code == kCodeObjects) Invalidate(drawingPane);
      if (code == kCodeLayers) {
        Invalidate(layersPalette);
        Invalidate(drawingPane);
      }
      return;
    case kNotifyRedraw:
    case kNotifyEdited:
      switch (code) {
        case kCodeObjects:
        case kCodeModelEdited:
        case kCodeGeometry: Invalidate(drawingPane); return;
        case kCodeLayers: if (!fromHere) Invalidate(layersPalette); return;
        case kCodeMeasure: Invalidate(toolPane); return;
        case kCodeColour: Invalidate(colorSwatch); return;
        case kCodeLayerList: Invalidate(layersPalette); return;
        case kCodePreferences: ApplyPreferences(PreferenceSetOf(), 0); return;
        default: return;
      }
    case kNotifyWindowState:
      switch (code) {
        case kCodeToolOrScale:
          tool = kToolPointer;
          // Same switch to the pointer as in Message, but as a single press and without a report.
          ModelWindowToolClick(*this, 0, kToolUsePress);
          return;
        case kCodeModelEdited:
        case kCodeGeometry:
        case kCodeRefit:
          // The pane is refitted only while it is attached to a window.
          if (drawingPane != nullptr && drawingPane->window != nullptr) drawingPane->FitToWindow();
          return;
        case kCodeLayers:
          if (layersPalette != nullptr && layersPalette->window != nullptr) layersPalette->FitToWindow();
          return;
        case kCodeColour: Invalidate(drawingPane); return;
        default: return;
      }
    default:
      return;
  }
  static_cast<void>(extra);
}

// Maps the side button that is down to a number: 'a' gives 2, 'b' gives 1, anything else 0.
// Without a palette the answer is 1, matching the 'b' that starts down.
std::int16_t SurfaceSideChoice(const SurfaceEditorWindow& window) {
  if (window.surfaceStyle == nullptr) return 1;
  switch (ButtonGroupSelectedChar(*window.surfaceStyle, kSideSetStart)) {
    case 'a': return 2;
    case 'b': return 1;
    default: return 0;
  }
}

void ReportNewFeatures(SurfaceEditorWindow& window) {
  // Calls the document directly instead of going through Message; a supervisor of any other type
  // makes this a no-op.
  auto* document = dynamic_cast<EditorDocument*>(window.supervisor);
  if (document != nullptr && window.surface != nullptr) document->DocumentViewsChanged(window.surface->owner);
}

WindowContent* MakeSurfaceEditorWindow(ModelObject* model, void* subject) {
  // The untyped subject must really be a Surface pointer, since this cast checks nothing.
  EditableSurface* surface = AsEditableSurface(static_cast<Surface*>(subject));
  auto* window = new (std::nothrow) SurfaceEditorWindow;
  if (window == nullptr) return nullptr;
  // The surface's own model wins over the one passed in, which serves only when there is no
  // surface or it has no owner. Init is not called here, so the caller receives a window without
  // palettes or selection list.
  window->model = surface != nullptr && surface->owner != nullptr ? surface->owner : model;
  SetFeatureEditorTarget(*window, surface);
  return window;
}

}  // namespace qc
