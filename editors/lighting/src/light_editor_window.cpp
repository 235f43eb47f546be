// The lighting editor: its panes and where they go, the notifications of
// its panes, the working copy loaded from and applied to the subject, the
// question when it closes with changes, and the "Subject" button.
#include "editors/lighting/light_editor_window.h"

#include <memory>
#include <new>

#include "editing/tool_palettes.h"
#include "editors/lighting/light_list_pane.h"
#include "editors/lighting/light_orientation_pane.h"
#include "framework/alert_sound.h"
#include "framework/dialog.h"
#include "framework/dialog_item.h"
#include "framework/drawing.h"
#include "framework/pop_up_frame.h"
#include "framework/pop_up_item_list.h"
#include "framework/screen_services.h"
#include "framework/window.h"
#include "model/lights/light_list.h"
#include "model/objects/model_object.h"
#include "model/objects/object_rebuild.h"
#include "walk_window/color_swatch_pane.h"

namespace qc {
namespace {

// The notifications the editor's panes send it.
constexpr std::int16_t kNotifyLoad = 1;
constexpr std::int16_t kNotifyNewLight = 3;
constexpr std::int16_t kNotifyDeleteLight = 4;
// Applies the copy like kNotifyApplyChanges, but leaves `pending` as it was.
constexpr std::int16_t kNotifyApplyKeepingPending = 5;
constexpr std::int16_t kNotifyApplyChanges = 6;
// New and delete notifications with another code are ignored.
constexpr std::int16_t kCodeLightCommand = 1021;
constexpr std::int16_t kCodeOpened = 1002;
constexpr std::int16_t kCodeApplyChanges = 1014;

constexpr std::int16_t kKindEditor = kKindLightingEditor;
constexpr std::int16_t kKindToolsPalette = 1011;
constexpr std::int16_t kSharedToolsReady = 1;

constexpr std::uint16_t kOpaque = 0xFFFF;
constexpr std::uint8_t kBlankGlyph = 32;
constexpr ScreenRect kSubjectTextRect{14, 2, 104, 18};
constexpr const char* kSubjectText = "Subject";
constexpr RGBColor kSelectedText{0xFFFF, 0xFFFF, 0x4000};
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
constexpr std::int16_t kColourTextDepth = 2;   // yellow text above this depth
constexpr std::int16_t kButtonLookDepth = 4;   // a raised button from this depth
constexpr std::int16_t kClickSound = 0;
constexpr int kArrowCursor = 0;

// A content can be its own supervisor. PassOn would then call the editor's own Message, which
// would apply and pass on again without end.
bool HasDocument(const WindowContent& content) {
  return content.supervisor != nullptr && content.supervisor != &content;
}

void PassOn(LightEditorWindow& editor, std::int16_t kind, std::int16_t code, std::int16_t extra) {
  if (HasDocument(editor)) editor.supervisor->Message(nullptr, kind, code, extra);
}

void RedrawIfShown(Pane* pane) {
  if (pane != nullptr && pane->window != nullptr) PaneRedraw(*pane, kDrawFirst);
}

// Resets both records of the selection, each row's state and the list's index. Message copies that
// index into selectedIndex right afterwards, so the index has to be -1 by then.
void ClearListSelection(LightListPane& list) {
  for (std::int32_t i = 0; i < list.ListItemCount(); ++i) ListItemSetState(*ListItemAt(list, i), 0);
  list.selected = -1;
}

// The shared list shows this editor's working copy, with the row the
// editor had selected.
void ShowOwnCopy(LightEditorWindow& editor) {
  LightListPane* list = editor.lightList;
  LightList* copy = editor.orientationPane != nullptr ? LightWorkingCopy(*editor.orientationPane) : nullptr;
  if (list == nullptr || (list->lights == copy && list->lightsOwner == &editor)) return;
  // SetLightListLights does nothing while the pane already shows a list, so the old pointer is
  // cleared first.
  list->lights = nullptr;
  SetLightListLights(*list, copy, &editor);
  // The new rows start with none selected. The remembered row is restored only if it still exists:
  // with selectedIndex 3 and three rows (0 to 2), nothing is selected.
  if (editor.selectedIndex >= 0 && editor.selectedIndex < list->ListItemCount()) {
    ListSelect(*list, editor.selectedIndex);
    ListItemSetState(*ListItemAt(*list, editor.selectedIndex), 1);
  }
  RedrawIfShown(list);
}

// The shared panes outlive the editor in their document: none may keep
// naming it or its working copy.
void ReleaseSharedPanes(LightEditorWindow& editor) {
  // Another editor may have taken these panes over when it was activated, so each one is detached
  // only if it still names this editor.
  if (editor.subjectPane != nullptr && editor.subjectPane->owner == &editor) SetSubjectPaneOwner(*editor.subjectPane, nullptr);
  if (editor.colorSwatch != nullptr && editor.colorSwatch->owner == &editor) SwatchAttach(*editor.colorSwatch, nullptr);
  if (LightListPane* list = editor.lightList) {
    if (list->lightsOwner == &editor) {
      // The rows point at lights of the working copy, so they go together with the list's pointer
      // to it.
      ClearLightRows(*list);
      list->lights = nullptr;
      list->lightsOwner = nullptr;
      RedrawIfShown(list);
    }
    if (list->owner == &editor) list->LayerListSetOwner(nullptr);
  }
  if (editor.axisButtons != nullptr && editor.axisButtons->target == &editor)
    ButtonGroupSetTarget(*editor.axisButtons, nullptr);
}

// Must run while orientationPane is still set, because applying reads the working copy through it.
// The apply branch of Message sets `pending` to 1 again, so it is cleared last, whichever answer
// was given.
void AskToApply(LightEditorWindow& editor) {
  if (editor.pending == 0) return;
  // "Apply" on the left and the default; the window closes either way.
  if (AskYesNo(kApplyLightsQuestion, "Cancel", "Apply", 0) == 1)
    editor.Message(nullptr, kNotifyApplyChanges, kCodeApplyChanges, 0);
  editor.pending = 0;
}

// Does nothing for a missing pane or one already in this window, so ChangeState can repeat it at
// each activation.
void PlacePane(Window& window, Pane* pane) {
  if (pane == nullptr || pane->window == &window) return;
  // A pane lives in one window at a time.
  if (pane->window != nullptr) RemovePane(*pane->window, pane);
  AddPane(window, pane);
}

}  // namespace

void LightEditorWindow::Init(Document* newOwner) {
  WindowContent::Init(newOwner);
  orientationPane = new (std::nothrow) LightOrientationPane;
  if (orientationPane != nullptr) {
    orientationPane->Init(0);
    SetLightPaneOwner(*orientationPane, this);
  }
  if (HasDocument(*this)) {
    for (const std::int16_t paneKind :
         {kLightSubjectPaneKind, kLightSwatchPaneKind, kLightListPaneKind, kLightButtonPaneKind, kLightAxisButtonsKind}) {
      // A null result or an object of another type leaves the member null after the cast. The rest
      // of the editor therefore tests each pane before using it.
      Streamable* object = supervisor->CreatePane(this, paneKind);
      if (paneKind == kLightSubjectPaneKind) subjectPane = dynamic_cast<LightSubjectPane*>(object);
      else if (paneKind == kLightSwatchPaneKind) colorSwatch = dynamic_cast<ColorSwatchPane*>(object);
      else if (paneKind == kLightListPaneKind) lightList = dynamic_cast<LightListPane*>(object);
      else if (paneKind == kLightButtonPaneKind) buttonPane = dynamic_cast<PopUpItemList*>(object);
      else axisButtons = dynamic_cast<ToggleButtonGroup*>(object);
    }
  }
  selectedIndex = -1;
}

void LightEditorWindow::Destroy() {
  // Null when the pane has gone first: LightEditorOrientationGone has then already asked about
  // pending changes and released the shared panes.
  if (orientationPane != nullptr) {
    AskToApply(*this);
    // The pane must not call back into an editor that is gone.
    SetLightPaneOwner(*orientationPane, nullptr);
    // Until ChangeState puts the pane into a window, the editor owns it and must destroy it here.
    // After that the window does, and a second destruction would be an error.
    if (!paneInWindow_) orientationPane->Destroy();
    orientationPane = nullptr;
  }
  ReleaseSharedPanes(*this);
  WindowContent::Destroy();
}

void LightEditorWindow::SetModified(std::int16_t flag) { pending = flag; }

void LightEditorWindow::ChangeState(std::int16_t code) {
  WindowContent::ChangeState(code);
  // The panes are shared, so another editor may have claimed them since. Apart from the two
  // excluded states, each state change makes them name this editor again and show its copy.
  if (code != kStateDeactivated && code != kStateActivatedAgain) {
    if (orientationPane != nullptr) SetLightPaneOwner(*orientationPane, this);
    if (subjectPane != nullptr) SetSubjectPaneOwner(*subjectPane, this);
    if (colorSwatch != nullptr) SwatchAttach(*colorSwatch, this);
    ShowOwnCopy(*this);
    if (lightList != nullptr) lightList->LayerListSetOwner(this);
    if (axisButtons != nullptr) ButtonGroupSetTarget(*axisButtons, this);
  }
  if (code == kStateJustMade) {
    // The orientation pane is in no window yet, so WindowForKind asks the document. Once the pane
    // has been added, the same call answers with the pane's own window.
    Window* window = WindowForKind(kKindEditor);
    if (window != nullptr && orientationPane != nullptr) {
      AddPane(*window, orientationPane);
      paneInWindow_ = true;
    }
    Message(nullptr, kNotifyLoad, kCodeOpened, 0);
    SetTitle(kLightEditorTitle);
    if (window != nullptr) WindowShow(*window);
    // A newly opened editor has nothing to apply, whatever the loading above has marked.
    pending = 0;
  } else if (code == kStateActivatedOtherKind) {
    if (HasDocument(*this)) static_cast<void>(supervisor->CreatePane(this, kSharedToolsReady));
    Window* tools = WindowForKind(kKindToolsPalette);
    if (tools == nullptr) return;
    if (buttonPane != nullptr && axisButtons != nullptr) ItemListSetOwner(*buttonPane, axisButtons);
    // The order follows PaneRect: the swatch's rectangle is computed from the subject button's
    // frame, and the list's from the frames of the swatch and the button pane, so the list comes
    // last.
    for (Pane* pane : {static_cast<Pane*>(buttonPane), static_cast<Pane*>(subjectPane),
                       static_cast<Pane*>(colorSwatch), static_cast<Pane*>(lightList)})
      PlacePane(*tools, pane);
  }
}

// The new pane is both returned and kept in the editor's member, replacing the pointer held there.
// When memory runs out, the member and the result are both null. Destroy detaches these panes but
// does not free them.
Streamable* LightEditorWindow::CreatePane(WindowContent*, std::int16_t paneKind) {
  switch (paneKind) {
    case kLightSubjectPaneKind:
      subjectPane = new (std::nothrow) LightSubjectPane;
      if (subjectPane != nullptr) subjectPane->Init(0);
      return subjectPane;
    case kLightSwatchPaneKind:
      colorSwatch = new (std::nothrow) ColorSwatchPane;
      if (colorSwatch != nullptr) colorSwatch->Init(0);
      return colorSwatch;
    case kLightListPaneKind:
      lightList = new (std::nothrow) LightListPane;
      if (lightList != nullptr) lightList->Init(0);
      return lightList;
    case kLightButtonPaneKind:
      buttonPane = new (std::nothrow) PopUpItemList;
      if (buttonPane == nullptr) return nullptr;
      buttonPane->Init(0);
      ItemPaneSetAnchor(*buttonPane, nullptr, kPlaceBottomLeft);
      return buttonPane;
    case kLightAxisButtonsKind:
      axisButtons = new (std::nothrow) ToggleButtonGroup;
      if (axisButtons == nullptr) return nullptr;
      ButtonGroupInit(*axisButtons);
      BuildToggleButtonGroup(*axisButtons);
      return axisButtons;
    default:
      return nullptr;
  }
}

// Stacks the panes downwards and leaves the rectangle as given when a pane it depends on is
// missing. With a top of 0 the subject button ends at 20; if its frame ends there, the swatch runs
// from 20 to 35, and the list fills the space from 35 to the top of the button pane.
void LightEditorWindow::PaneRect(ScreenRect* rect, std::int16_t paneKind) {
  if (rect == nullptr) return;
  if (paneKind == kLightSubjectPaneKind) {
    rect->bottom = static_cast<std::int16_t>(rect->top + kLightSubjectPaneHeight);
  } else if (paneKind == kLightSwatchPaneKind && subjectPane != nullptr) {
    rect->top = subjectPane->frame.bottom;
    rect->bottom = static_cast<std::int16_t>(rect->top + kLightSwatchHeight);
  } else if (paneKind == kLayerListPaneKind && colorSwatch != nullptr && buttonPane != nullptr) {
    *rect = {colorSwatch->frame.left, colorSwatch->frame.bottom, colorSwatch->frame.right, buttonPane->frame.top};
  }
}

Window* LightEditorWindow::WindowForKind(std::int16_t windowKind) {
  if (windowKind == kKindEditor && orientationPane != nullptr && orientationPane->window != nullptr)
    return orientationPane->window;
  if (windowKind != kKindEditor && windowKind != kKindToolsPalette) return nullptr;
  return HasDocument(*this) ? supervisor->WindowForKind(windowKind) : nullptr;
}

// The null test keeps an editor without a subject from matching a null object.
std::int16_t LightEditorWindow::ShowsObject(ModelObject* object) { return object != nullptr && object == subject ? 1 : 0; }

// The sender is ignored, so the editor can call this itself with a null sender, as it does for the
// first load and for the apply question. The kind selects the action and, for some kinds, the code
// refines it.
void LightEditorWindow::Message(Streamable*, std::int16_t notifyKind, std::int16_t code, std::int16_t extra) {
  switch (notifyKind) {
    case kNotifyLoad:
      LoadLightEditorCopy(*this);
      return;
    case kNotifyNewLight:
      if (code != kCodeLightCommand || lightList == nullptr) return;
      static_cast<void>(NewLight(*lightList));
      // The list sends its owner a selection notification for the new row. When this editor is the
      // owner, that comes back to the kNotifyLightSelection case below, which updates
      // selectedIndex and the preview.
      NotifyLightSelection(*lightList);
      pending = 1;
      return;
    case kNotifyDeleteLight:
      if (code != kCodeLightCommand || lightList == nullptr) return;
      static_cast<void>(DeleteLight(*lightList));
      LayerListRefit(*lightList);
      pending = 1;
      return;
    case kNotifyApplyKeepingPending:
      ApplyLightEditorCopy(*this);
      PassOn(*this, notifyKind, code, extra);
      return;
    case kNotifyApplyChanges:
      // The swatch and the axis buttons use the same kind as an apply, so their codes are sorted
      // out first. Neither of them copies lights to the subject.
      if (code == kCodeApplySwatchColor) {
        if (subjectPane != nullptr) SetSubjectSelected(*subjectPane, 1);
        if (lightList != nullptr) {
          ClearListSelection(*lightList);
          RedrawIfShown(lightList);
        }
        selectedIndex = -1;
        if (orientationPane != nullptr) {
          if (ModelObject* cube = LightPreviewCube(*orientationPane); cube != nullptr && colorSwatch != nullptr) {
            // Only the preview cube is recoloured; the subject's own colour is not touched here.
            SetObjectColor(*cube, colorSwatch->color, kOpaque, kObjectBothSides);
            RefreshFaceColors(*cube);
          }
          SelectLightInPane(*orientationPane, nullptr);
        }
      } else if (code == kCodeTogglesChanged) {
        if (orientationPane != nullptr && axisButtons != nullptr)
          SetLightPaneAxes(*orientationPane, static_cast<std::uint8_t>(axisButtons->mask));
      } else {
        ApplyLightEditorCopy(*this);
        pending = 1;
        PassOn(*this, notifyKind, code, extra);
      }
      return;
    case kNotifyLightSelection: {
      if (subjectPane != nullptr) SetSubjectSelected(*subjectPane, code == kCodeSubjectSelected ? 1 : 0);
      if (lightList == nullptr) return;
      // Has to precede the reading of the list's index below, so that selecting the subject gives
      // -1 and no light.
      if (code == kCodeSubjectSelected) ClearListSelection(*lightList);
      RedrawIfShown(lightList);
      // The row is taken from the list and not from the code, which need not be a row: a new
      // light's row is announced with code 0, and if it is row 3, selectedIndex becomes 3.
      selectedIndex = lightList->selected;
      if (orientationPane != nullptr) SelectLightInPane(*orientationPane, SelectedLight(*lightList));
      return;
    }
    default:
      return;
  }
}

void LightEditorWindow::Notify(Streamable*, std::int16_t, std::int16_t, std::int16_t) {}

std::int16_t LightEditorWindow::SelectionCount() {
  // The list may be showing another editor's lights, and a row selected there must not count for
  // this one.
  return lightList != nullptr && lightList->lightsOwner == this && SelectedLight(*lightList) != nullptr ? 1 : 0;
}

void SetLightEditorSubject(LightEditorWindow& editor, ModelObject* object) { editor.subject = object; }

// Only records the subject; Init follows separately. The cast from void is unchecked, so `subject`
// must really point to a ModelObject. Returns null when memory runs out.
WindowContent* MakeLightEditorWindow(ModelObject*, void* subject) {
  auto* editor = new (std::nothrow) LightEditorWindow;
  if (editor != nullptr) SetLightEditorSubject(*editor, static_cast<ModelObject*>(subject));
  return editor;
}

void LoadLightEditorCopy(LightEditorWindow& editor) {
  LightOrientationPane* pane = editor.orientationPane;
  if (editor.subject == nullptr || pane == nullptr) return;
  editor.selectedIndex = -1;
  // LoadLightWorkingCopy makes a copy only while this flag is clear, so a later load, such as a
  // revert, needs the reset too.
  pane->copyLoaded = 0;
  // Lets go of the selected light before the load replaces the list it belongs to.
  SelectLightInPane(*pane, nullptr);
  LoadLightWorkingCopy(*pane, *editor.subject);
  if (LightListPane* list = editor.lightList) {
    // The rows still refer to the previous copy; without the reset the pane would keep them and
    // ignore the new lights.
    list->lights = nullptr;
    SetLightListLights(*list, LightWorkingCopy(*pane), &editor);
  }
  if (editor.subjectPane != nullptr) SetSubjectSelected(*editor.subjectPane, 1);
  if (ModelObject* cube = LightPreviewCube(*pane)) {
    RefreshFaceColors(*cube);
    if (editor.colorSwatch != nullptr) SwatchSetColor(*editor.colorSwatch, ObjectColor(*cube, kObjectOutside));
  }
  RedrawIfShown(editor.lightList);
  RedrawIfShown(editor.subjectPane);
  RedrawIfShown(pane);
}

void ApplyLightEditorCopy(LightEditorWindow& editor) {
  const LightList* working = editor.orientationPane != nullptr ? LightWorkingCopy(*editor.orientationPane) : nullptr;
  if (editor.subject == nullptr || working == nullptr) return;
  // The subject gets a list of its own, so later edits to the working copy do not reach it until
  // the next apply. If this allocation fails, the subject keeps its present lights.
  auto lights = std::unique_ptr<LightList>(new (std::nothrow) LightList);
  if (lights == nullptr) return;
  static_cast<void>(CopyLightList(*working, *lights));  // what memory allowed
  SetObjectLights(*editor.subject, lights.release());
  RefreshFaceColors(*editor.subject);
}

std::int32_t LightEditorEditCommand(WindowContent* content, std::int32_t code, std::int32_t extra) {
  auto* editor = dynamic_cast<LightEditorWindow*>(content);
  // A shared list that shows another editor's lights is refused; otherwise a cut or paste meant
  // for this window would change the other editor's copy.
  if (editor == nullptr || editor->lightList == nullptr || editor->lightList->lightsOwner != editor) return 0;
  return IsLightListEditCommand(static_cast<std::uint32_t>(code)) ? editor->lightList->Command(code, extra) : 0;
}

void LightEditorOrientationGone(WindowContent& content, const LightOrientationPane& pane) {
  auto* editor = dynamic_cast<LightEditorWindow*>(&content);
  // Only the editor's current preview pane counts; news of a different one leaves the editor as it
  // is.
  if (editor == nullptr || editor->orientationPane != &pane) return;
  AskToApply(*editor);
  ReleaseSharedPanes(*editor);
  // Cleared last, since both calls above still need the editor intact. Destroy then finds null and
  // neither asks again nor touches the pane.
  editor->orientationPane = nullptr;
}

void LightSubjectPane::Init(std::uint16_t paneFlags) {
  owner = nullptr;
  Pane::Init(paneFlags);
  static_cast<void>(ItemListAppend(buttonLook, kBlankGlyph));  // without it the pane draws no button
  auto* text = new (std::nothrow) StaticTextItem;
  if (text != nullptr) {
    text->SetText(kSubjectText);
    text->SetRect(kSubjectTextRect);
    ItemStyle style = text->style;
    style.flags = 0;
    text->SetStyle(style);
    // A negative result means the pane did not take the item, so it is still ours to free.
    if (PaneAddItem(*this, text) < 0) delete text;
  }
  selected = 1;
}

void LightSubjectPane::Draw(std::int16_t, std::int16_t, std::int16_t) {
  Lock();
  ItemRecord* look = ItemListRecord(buttonLook, 0);
  if (look != nullptr) look->state = selected != 0 ? 1 : 0;
  // Unselected text is black. Selected text is yellow at depth 8 and white at depth 2, where the
  // branch below paints the frame black instead of drawing a raised button.
  const RGBColor text = selected == 0 ? kBlack : (depth > kColourTextDepth ? kSelectedText : kWhite);
  SetTransferMode(kModeCopy);
  SetPenPattern(kPatternSolid);
  if (depth >= kButtonLookDepth && look != nullptr) {
    look->rect = content;
    ItemListDrawAll(buttonLook, depth);
  } else {
    SetForeColor(selected != 0 ? kBlack : kWhite);
    DrawPopUpFrame(content, kPopUpFramePaint);
  }
  // Set again here because the frame branch has changed the pen colour for its own fill.
  SetForeColor(text);
  PaneDrawItems(*this);
  SetForeColor(kBlack);
  PaneDrawFromOffscreen(*this, content);
  Unlock();
}

void LightSubjectPane::Layout(ScreenRect* rect, ScreenPoint*, std::int16_t, std::int16_t) {
  // Without an owner, as after the editor has released the pane, the rectangle stays as the caller
  // passed it.
  if (owner != nullptr && rect != nullptr) owner->PaneRect(rect, kLightSubjectPaneKind);
}

void LightSubjectPane::MouseDown(ScreenPoint, std::int32_t) {
  PlayAlertSound(kClickSound);
  // The pane does not change its own `selected` flag. The editor's Message sets it and clears the
  // list's rows in the same step, which keeps the button and the list in agreement.
  if (owner != nullptr) owner->Message(this, kNotifyLightSelection, kCodeSubjectSelected, 0);
}

void LightSubjectPane::MouseMoved(ScreenPoint, std::int32_t, bool) { SetCursorShape(kArrowCursor); }

void SetSubjectPaneOwner(LightSubjectPane& pane, WindowContent* editor) { pane.owner = editor; }

void SetSubjectSelected(LightSubjectPane& pane, std::int16_t flag) {
  // The editor calls this for each selection notification, so an unchanged flag returns early and
  // spares a redraw.
  if (pane.selected == flag) return;
  pane.selected = flag;
  RedrawIfShown(&pane);
}

}  // namespace qc
