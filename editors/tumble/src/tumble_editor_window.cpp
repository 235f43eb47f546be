// The Tumble editor's window: its shared palettes and their places in the
// Tools window, activation, the messages of its panes and the document's
// notifications, and the slice commands.
#include "editors/tumble/tumble_editor_window.h"

#include <cstdio>
#include <new>

#include "editing/editor_document.h"
#include "editing/tool_palettes.h"
#include "editors/tumble/orientation_pane.h"
#include "editors/tumble/slice_list_pane.h"
#include "framework/pop_up_item_list.h"
#include "framework/typed_values.h"
#include "framework/window.h"
#include "model/edits/editable_object.h"
#include "model/edits/slice_plane.h"
#include "walk_window/color_swatch_pane.h"

namespace qc {
namespace {

// Runs an editor window over palettes that several windows take turns using: Init asks the
// supervisor for them, each activation points them back at this window, and Destroy lets go of
// those still pointing here. Panes report through Message, where the drawing and the orientation
// pane copy their matrix to each other; changes from outside arrive through Notify, which mostly
// asks for a redraw. The selected slice lives in the shared list and not in the window, so the
// slice commands first make sure the list shows this window's object.
constexpr std::int16_t kTumbleHomeButton = 1;  // 'A'
constexpr std::int16_t kToolUse = 1;
// The style group: the opacity set, then the side set from this button on.
constexpr std::int32_t kFirstSideButton = 3;
// SideMode turns these glyphs into modes: 'a' gives 2, 'b' gives 1, and 'c' or no button at all
// gives 0.
constexpr std::uint8_t kSideOutside = 'a', kSideBoth = 'b', kSideOther = 'c';
constexpr std::uint8_t kOpacityGlyphs[] = {96, 95, 94};
constexpr std::int16_t kStyleColumns = 3;
// Buttons count from 0 across both sets, so 2 is the last opacity glyph (94) and 4 is 'b'; a fresh
// group therefore starts with SideMode at 1.
constexpr std::int32_t kDownOpacity = 2, kDownSide = 4;
constexpr std::int16_t kSideModeOutside = 2, kSideModeBoth = 1, kSideModeInside = 0;
constexpr std::int16_t kNotifyDocument = 1;
constexpr std::int16_t kCodeContentsChanged = 1001;
constexpr std::int16_t kCodeEdit = 1002;
constexpr std::int16_t kCodeTurned = 1020;
constexpr std::int16_t kCodeGuidesOther = 1035;
constexpr std::int16_t kCodePreferences = 1032;

void Aim(ToolButtonGroup* group, WindowContent* target) {
  if (group != nullptr) ButtonGroupSetTarget(*group, target);
}

// The order of appending is a rule: SideMode looks for the side set from button 3 on, so exactly
// three opacity glyphs must come first.
void BuildStyleGroup(TwoSetButtonGroup& group) {
  ItemListReset(group, kStyleColumns);
  for (const std::uint8_t glyph : kOpacityGlyphs) static_cast<void>(ItemListAppend(group, glyph));
  for (const std::uint8_t glyph : {kSideOutside, kSideBoth, kSideOther}) static_cast<void>(ItemListAppend(group, glyph));
  ItemListSetState(group, kDownOpacity, 1);
  ItemListSetState(group, kDownSide, 1);
}

template <typename Group>
Group* NewGroup() {
  // A failed allocation comes back as null, so callers test the result before filling the group.
  auto* group = new (std::nothrow) Group;
  if (group != nullptr) ButtonGroupInit(*group);
  return group;
}

// Without a toggle group nothing restricts the object, and turning in all three planes is allowed.
std::uint8_t ToggleMask(const TumbleEditorWindow& window) {
  return window.toggles != nullptr ? static_cast<std::uint8_t>(window.toggles->mask)
                                   : static_cast<std::uint8_t>(kOrientationAllowXY | kOrientationAllowXZ |
                                                               kOrientationAllowYZ);
}

// The shared palettes serve this window from now on; the slice list and the
// orientation pane show its object and orientation, which the window that
// held them last may have left there.
void TakePalettes(TumbleEditorWindow& window) {
  if (window.toolPane != nullptr && window.mainToolPalette != nullptr)
    ItemListSetOwner(*window.toolPane, window.mainToolPalette);
  Aim(window.mainToolPalette, &window);
  if (window.orientationPane != nullptr) {
    SetOrientationPaneOwner(*window.orientationPane, &window);
    PreviewMatrix m;
    GetTumbleMatrix(window.Pane(), m);
    SetPaneMatrix(*window.orientationPane, m);
    PaneInvalidate(*window.orientationPane);
  }
  if (window.togglePane != nullptr && window.toggles != nullptr) ItemListSetOwner(*window.togglePane, window.toggles);
  Aim(window.toggles, &window);
  // A list that already shows this window's object is left alone, so coming back to the window
  // keeps its selected row and slice line. Otherwise the list is refilled and the line hidden,
  // since it belonged to the earlier selection.
  if (window.sliceList != nullptr &&
      (window.sliceList->ownerWindow != &window || window.sliceList->object != window.edited)) {
    window.sliceList->LayerListSetOwner(&window);
    SetSliceListObject(*window.sliceList, window.edited);
    window.Pane().lineShown = 0;
  }
}

// Message passes false for rebuild throughout; Notify passes true when geometry, contents or
// slices changed and false for a colour.
void Invalidate(TumbleEditorWindow& window, bool rebuild) { InvalidateTumblePane(window.Pane(), rebuild); }

// A window that is its own supervisor must not be told: Message hands unknown edit codes to
// Report, and the two would call each other without end.
void Report(TumbleEditorWindow& window, std::int16_t kind, std::int16_t code) {
  if (window.supervisor != nullptr && window.supervisor != &window) window.supervisor->Message(nullptr, kind, code, 0);
}

// The list made again from the object: fewer rows leave none selected and
// the line hidden; more select the new last row; as many keep the row.
void SlicesChanged(TumbleEditorWindow& window) {
  if (window.sliceList == nullptr) return;
  SliceListPane& list = *window.sliceList;
  const std::int32_t before = SliceRowCount(list);
  // The count and the selection are read before the rebuild because it replaces the rows. What is
  // kept is the slice, not its row, so it can be found again in the new list.
  SlicePlane* kept = SelectedSliceOf(list);
  RebuildSliceList(list);
  const std::int32_t after = SliceRowCount(list);
  TumbleEditorPane& pane = window.Pane();
  if (after < before) {
    DeselectSlice(list);
    pane.lineShown = 0;
  } else {
    if (after > before) {
      // Rows count from 0: going from 3 rows to 4 selects row 3. If that row is no slice item,
      // null is passed on, which is why the line below asks the list what is selected instead of
      // assuming success.
      const auto* row = dynamic_cast<const SliceListItem*>(ListItemAt(list, after - 1));
      SelectSliceRow(list, row != nullptr ? row->slice : nullptr);
    } else if (kept != nullptr) {
      SelectSliceRow(list, kept);
    }
    pane.lineShown = SelectedSliceOf(list) != nullptr ? 1 : 0;
  }
}

}  // namespace

void TumbleEditorWindow::Init(Document* newOwner) {
  ModelWindow::Init(newOwner);
  homeButton = kTumbleHomeButton;
  if (supervisor != nullptr && supervisor != this) {
    // Each cast leaves null when the supervisor returns nothing or an object of another type, and
    // without a separate supervisor these palettes are not requested here. The rest of the window
    // therefore tests each palette before use.
    for (const std::int16_t paneKind : {kPaneKindTumbleTools, kPaneKindTumbleStyle, kPaneKindOrientationPreview,
                                        kPaneKindSliceList, kPaneKindTogglePopUp, kPaneKindToggles}) {
      Streamable* object = supervisor->CreatePane(this, paneKind);
      switch (paneKind) {
        case kPaneKindTumbleTools: mainToolPalette = dynamic_cast<ToolButtonGroup*>(object); break;
        case kPaneKindTumbleStyle: styleGroup = dynamic_cast<TwoSetButtonGroup*>(object); break;
        case kPaneKindOrientationPreview: orientationPane = dynamic_cast<ObjectOrientationPane*>(object); break;
        case kPaneKindSliceList: sliceList = dynamic_cast<SliceListPane*>(object); break;
        case kPaneKindTogglePopUp: togglePane = dynamic_cast<PopUpItemList*>(object); break;
        default: toggles = dynamic_cast<ToggleButtonGroup*>(object); break;
      }
    }
  }
  AttachTumblePane(Pane(), this);
  SetTumbleObject(Pane(), edited);
  if (sliceList != nullptr) {
    sliceList->LayerListSetOwner(this);
    SetSliceListObject(*sliceList, edited);
  }
  if (edited != nullptr && colorSwatch != nullptr) SwatchSetColor(*colorSwatch, ObjectColor(*edited, kObjectInside));
  if (viewGeometry != nullptr) {
    SetViewType(*viewGeometry, kViewFlatSide2);
    static_cast<void>(SetFlatViewSide(*viewGeometry, kFlatSideBack));
  }
}

// Another window may have taken the palettes since, so each one is released only while it still
// names this window; clearing it regardless would cut off the window now using it.
void TumbleEditorWindow::Destroy() {
  if (sliceList != nullptr && sliceList->ownerWindow == this) {
    // The rows name this window's slices: none may outlive it.
    SetSliceListObject(*sliceList, nullptr);
    sliceList->LayerListSetOwner(nullptr);
  }
  if (orientationPane != nullptr && orientationPane->owner == this) SetOrientationPaneOwner(*orientationPane, nullptr);
  for (ToolButtonGroup* group : {static_cast<ToolButtonGroup*>(toggles), static_cast<ToolButtonGroup*>(styleGroup)})
    if (group != nullptr && group->target == this) ButtonGroupSetTargetAll(*group, nullptr);
  ModelWindow::Destroy();
}

// Every code except the two tested here counts as an activation, including the one for a window
// just made. The palettes are taken before the base class acts, and the style group and first
// button are set after it so that they have the last word.
void TumbleEditorWindow::ChangeState(std::int16_t code) {
  const bool activated = code != kStateDeactivated && code != kStateActivatedAgain;
  if (activated) TakePalettes(*this);
  ModelWindow::ChangeState(code);
  if (activated) {
    // The model window gives the first button the View windows' variants;
    // the Tumble palette's 'e' has none.
    if (mainToolPalette != nullptr) ItemListSetSubList(*mainToolPalette, 0, nullptr);
    if (styleGroup != nullptr) {
      ButtonGroupSetTargetAll(*styleGroup, this);
      if (stylePane != nullptr) ItemListSetOwner(*stylePane, styleGroup);
    }
    // The toggles are shared and may have changed while another window was active, so the pane
    // takes their present mask.
    SetTumbleTurnFlags(Pane(), ToggleMask(*this));
  }
  // The shared palette may show a different tool from the one this window last used. The old tool
  // is dropped and the palette's selected button is applied as if chosen here.
  if (code == kStateActivatedSameKind || code == kStateActivatedOtherKind) {
    tool = 0;
    if (mainToolPalette != nullptr) ToolCommand(ButtonGroupSelectedChar(*mainToolPalette, 0), 0, kToolUse);
  } else if (code == kStateJustMade) {
    SetTitle(nullptr);
  }
}

// The palettes built here are returned without being recorded in this window; Init stores what the
// supervisor hands back. A null result means the allocation failed.
Streamable* TumbleEditorWindow::CreatePane(WindowContent* requester, std::int16_t paneKind) {
  switch (paneKind) {
    case kPaneKindTogglePopUp: {
      auto* popUp = new (std::nothrow) PopUpItemList;
      if (popUp == nullptr) return nullptr;
      popUp->Init(0);
      ItemPaneSetAnchor(*popUp, measurementPane, kPlaceAboveAnchor);
      return popUp;
    }
    case kPaneKindToggles: {
      auto* group = NewGroup<ToggleButtonGroup>();
      if (group != nullptr) BuildToggleButtonGroup(*group);
      return group;
    }
    case kPaneKindTumbleTools: {
      auto* group = NewGroup<ToolButtonGroup>();
      if (group != nullptr) BuildTumbleToolPalette(*group);
      return group;
    }
    case kPaneKindTumbleStyle: {
      auto* group = NewGroup<TwoSetButtonGroup>();
      if (group != nullptr) BuildStyleGroup(*group);
      return group;
    }
    case kPaneKindSliceList: {
      auto* list = new (std::nothrow) SliceListPane;
      if (list != nullptr) list->Init(0);
      return list;
    }
    case kPaneKindOrientationPreview: return MakeObjectOrientationPane();
    default: return ModelWindow::CreatePane(requester, paneKind);
  }
}

// Places depend on each other: the orientation pane stands on the toggle pop-up, and the slice
// list fills the gap between the style pane and the orientation pane. If a neighbour is missing,
// the rectangle is left as the caller passed it.
void TumbleEditorWindow::PaneRect(ScreenRect* rect, std::int16_t paneKind) {
  if (rect == nullptr) return;
  if (paneKind == kLayerListPaneKind) {
    if (stylePane == nullptr || orientationPane == nullptr) return;
    *rect = {stylePane->frame.left, stylePane->frame.bottom, stylePane->frame.right, orientationPane->frame.top};
  } else if (paneKind == kOrientationPaneKind) {
    if (togglePane == nullptr) return;
    const ScreenRect& under = togglePane->frame;
    // The pane is a square as wide as the pop-up below it: with a pop-up from left 10 to right 70
    // and its top at 200, the width is 60 and the pane spans 140 to 200 vertically.
    const std::int16_t width = static_cast<std::int16_t>(under.right - under.left);
    *rect = {under.left, static_cast<std::int16_t>(under.top - width), under.right, under.top};
  } else {
    ModelWindow::PaneRect(rect, paneKind);
  }
}

// A null object never matches, even in a window that edits nothing.
std::int16_t TumbleEditorWindow::ShowsObject(ModelObject* object) {
  return object != nullptr && object == edited ? 1 : 0;
}

void TumbleEditorWindow::ToolCommand(std::int16_t character, std::int32_t mouseFlags, std::int16_t use) {
  // The line tool is recorded here and the base class does not hear of it; other characters go to
  // the base class.
  if (character == kToolLine) tool = kToolLine;
  else ModelWindow::ToolCommand(character, mouseFlags, use);
  // Choosing anything but the zoom rectangle ends mode 1, for the line tool too.
  if (character != kToolZoomRect && mode == 1) ModelWindowSetMode(*this, 0);
}

void TumbleEditorWindow::Message(Streamable* sender, std::int16_t messageKind, std::int16_t code, std::int16_t extra) {
  TumbleEditorPane& pane = Pane();
  if (messageKind == kNotifyRedraw && code == kCodeToolOrScale) {
    Invalidate(*this, false);
    ModelWindowSetMode(*this, 0);
  } else if (messageKind == kNotifyEdited) {
    switch (code) {
      case kCodeEdit:
        Invalidate(*this, false);
        Report(*this, kNotifyEdited, kCodeEdit);
        break;
      case kCodeColorChanged: pane.SetSelectionColor(SwatchColor()); break;
      // The object was turned in the drawing, so its matrix goes to the orientation pane;
      // kCodeTurned below carries the matrix the other way.
      case kCodeTumbleTurned:
        if (orientationPane != nullptr) {
          PreviewMatrix m;
          GetTumbleMatrix(pane, m);
          SetPaneMatrix(*orientationPane, m);
          PaneInvalidate(*orientationPane);
        }
        break;
      case kCodeTurned:
        if (orientationPane != nullptr) {
          PreviewMatrix m;
          GetPaneMatrix(*orientationPane, m);
          SetTumbleMatrix(pane, m);
        }
        if (pane.lineShown != 0) DrawSliceLine(pane, 0);
        Invalidate(*this, false);
        break;
      case kCodeOriginMoved:
        ModelWindowRulerOrigins(*this);
        Invalidate(*this, false);
        break;
      // The list is brought up to date first, and the supervisor then hears of a plain edit, not
      // of this code.
      case kCodeSlicesChanged:
        SlicesChanged(*this);
        Invalidate(*this, false);
        Report(*this, kNotifyEdited, kCodeEdit);
        break;
      case kCodeGuidesChanged:
      case kCodeGuidesOther:
        ModelWindowSetGuideHandles(*this);
        ModelWindowInvalidateRulers(*this);
        Invalidate(*this, false);
        break;
      case kCodeTogglesChanged: SetTumbleTurnFlags(pane, ToggleMask(*this)); break;
      default: Report(*this, messageKind, code); break;
    }
  } else if (messageKind == kNotifyWindowState && code == kCodeSlicesChanged) {
    if (sliceList != nullptr) DeselectSlice(*sliceList);
  } else {
    ModelWindow::Message(sender, messageKind, code, extra);
  }
}

void TumbleEditorWindow::Notify(Streamable*, std::int16_t notifyKind, std::int16_t code, std::int16_t) {
  if (notifyKind == kNotifyDocument) {
    // While the list serves another window it is left alone; TakePalettes refills it when this
    // window is activated again.
    if (code == kCodeSlicesChanged && sliceList != nullptr && sliceList->ownerWindow == this) {
      SetSliceListObject(*sliceList, edited);
      Pane().lineShown = 0;
    } else if (code == kCodeModelSetUp) {
      SetWindowScale(ModelWindowScale(*this), 0);
      Message(nullptr, kNotifyRedraw, kCodeToolOrScale, 0);
    }
  } else if ((notifyKind == kNotifyRedraw || notifyKind == kNotifyEdited) && code == kCodeGeometryChanged) {
    Invalidate(*this, true);
  } else if (notifyKind == kNotifyEdited && code == kCodePreferences) {
    ApplyPreferences(PreferenceSetOf(), 0);
  } else if (notifyKind == kNotifyWindowState) {
    if (code == kCodeContentsChanged || code == kCodeGeometryChanged || code == kCodeSlicesChanged) {
      Invalidate(*this, true);
    } else if (code == kCodeColorChanged) {
      Invalidate(*this, false);
    } else if (code == kCodeToolOrScale) {
      // The tool goes back to the hand, and the message sent last makes the orientation pane copy
      // the drawing's matrix.
      tool = kToolHand;
      ModelWindowToolClick(*this, 0, 1);
      Message(nullptr, kNotifyEdited, kCodeTumbleTurned, 0);
    }
    SetTumbleTurnFlags(Pane(), ToggleMask(*this));
  }
}

// The argument is ignored, so callers may pass null; the title is the same for every object.
void TumbleEditorWindow::SetTitle(const char*) {
  char text[kContentTitleSize];
  std::snprintf(text, sizeof text, "%s %s", "Tumble", "Editor");
  WindowContent::SetTitle(text);
}

std::int16_t TumbleEditorWindow::SelectionCount() { return SelectedSlice(*this) != nullptr ? 1 : 0; }

std::int16_t TumbleEditorWindow::CanPaste(Stream& clipboard) { return PeekLeadingTag(clipboard, kSliceClipCode); }

std::uint32_t TumbleEditorWindow::SelectionState() { return 0; }

DrawingView* TumbleEditorWindow::MakeDrawingPane() { return new TumbleEditorPane; }

void TumbleEditorWindow::FillToolsWindow() {
  if (supervisor == nullptr) return;
  static_cast<void>(supervisor->CreatePane(this, kSharedEmptyTools));
  Window* tools = WindowForKind(kKindFloatingPalette);
  if (tools == nullptr) return;
  if (stylePane != nullptr) ItemPaneSetAnchor(*stylePane, colorSwatch, kPlaceBelowAnchor);
  using qc::Pane;
  // The toggle pop-up comes before the orientation pane and the slice list comes last, matching
  // the order in which PaneRect derives their places.
  for (Pane* pane : {static_cast<Pane*>(toolPane), static_cast<Pane*>(colorSwatch), static_cast<Pane*>(stylePane),
                     static_cast<Pane*>(zoomPane), static_cast<Pane*>(measurementPane), static_cast<Pane*>(togglePane),
                     static_cast<Pane*>(orientationPane), static_cast<Pane*>(sliceList)}) {
    if (pane == nullptr) continue;
    // A pane held by another window is taken out of it first; one already in the Tools window is
    // not added twice.
    if (pane->window != nullptr && pane->window != tools) RemovePane(*pane->window, pane);
    if (pane->window == nullptr) AddPane(*tools, pane);
  }
}

// The drawing must take the slice's orientation before the message is sent, because the message
// copies the drawing's matrix to the orientation pane.
void SelectSlice(TumbleEditorWindow& window, SlicePlane* slice) {
  if (window.sliceList != nullptr) SelectSliceRow(*window.sliceList, slice);
  ShowSliceOrientation(window.Pane(), slice);
  InvalidateTumblePane(window.Pane(), false);
  window.Message(nullptr, kNotifyEdited, kCodeTumbleTurned, 0);
}

// The shared list may show another window's object, or a row whose slice has left the object. The
// slice is returned only if the object's own array still holds it.
SlicePlane* SelectedSlice(const TumbleEditorWindow& window) {
  if (window.sliceList == nullptr || window.edited == nullptr || window.sliceList->object != window.edited)
    return nullptr;
  SlicePlane* slice = SelectedSliceOf(*window.sliceList);
  // The array is searched for a Plane pointer by address, so the slice is converted to its base
  // type first.
  const Plane* asPlane = slice;
  if (slice == nullptr || window.edited->slices == nullptr || window.edited->slices->ArrayIndexOf(&asPlane) < 0)
    return nullptr;
  return slice;
}

// Returns 0 and changes nothing without a valid selection. Otherwise the object is rebuilt with
// the reversed plane, the drawn line's ends are swapped to match, and the edit message redraws and
// informs the supervisor.
std::int16_t ReverseSelectedSlice(TumbleEditorWindow& window) {
  SlicePlane* slice = SelectedSlice(window);
  if (slice == nullptr) return 0;
  ReverseSlicePlane(*slice);
  static_cast<void>(window.edited->RebuildAll());
  SwapSliceLineEnds(window.Pane());
  window.Message(nullptr, kNotifyEdited, kCodeEdit, 0);
  return 1;
}

std::int16_t SideMode(const TumbleEditorWindow& window) {
  const std::uint8_t side =
      window.styleGroup != nullptr ? ButtonGroupSelectedChar(*window.styleGroup, kFirstSideButton) : 0;
  if (side == kSideOutside) return kSideModeOutside;
  if (side == kSideBoth) return kSideModeBoth;
  return kSideModeInside;
}

// Only the subject is used, and both pointers name the same object. Init is not called here and
// has to follow, since it attaches the drawing and fetches the palettes.
WindowContent* MakeTumbleEditorWindow(ModelObject*, void* subject) {
  auto* window = new (std::nothrow) TumbleEditorWindow;
  if (window == nullptr) return nullptr;
  window->edited = AsEditable(static_cast<ModelObject*>(subject));
  window->model = window->edited;
  return window;
}

}  // namespace qc
