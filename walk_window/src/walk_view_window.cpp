/*
 * Connects a walk view's navigation pane, its observer and the document's floating palette. Init
 * makes the navigation pane itself and asks the supervisor for the palette panes; ChangeState then
 * aims those panes at this window, and destruction releases them. Message carries requests from
 * the panes to the document, while Notify takes the document's broadcasts and reattaches the
 * observer, applies preferences or redraws. The observer, subject and record mode are shared by
 * these paths. Without a ModelDocument as supervisor, Message does nothing.
 */
#include "walk_window/walk_view_window.h"

#include <cstdio>
#include <new>

#include "walk_window/color_swatch_pane.h"
#include "walk_window/lens_pane.h"
#include "documents/model_document.h"
#include "walk_window/orientation_preview.h"
#include "documents/path_playback.h"
#include "walk_window/walk_navigation_pane.h"
#include "walk_window/walk_record_buttons.h"
#include "framework/pane.h"
#include "framework/pop_up_item_list.h"
#include "framework/window.h"
#include "model/objects/model_object.h"
#include "model/records/preference_set.h"
#include "render/path_observer.h"

namespace qc {

namespace {

// Notification kinds of the walk window's messages and of the document's
// broadcast, and the codes it acts on.
constexpr std::int16_t kNotifyOrientation = 7;
constexpr std::int16_t kNotifyPalette = 6;
// The extra value of this message is 1 to start recording and 0 to stop it.
constexpr std::int16_t kNotifyRecording = 8;
constexpr std::int16_t kNotifyPlay = 9;
constexpr std::int16_t kNotifyModelEdited = 3;
constexpr std::int16_t kCodeObjectAdded = 1001;
constexpr std::int16_t kCodeSwatchColor = 1006;
constexpr std::int16_t kCodeNavigationAids = 1014;
constexpr std::int16_t kCodeViewChanged = 1017;
constexpr std::int16_t kCodeObjectRenamed = 1018;
constexpr std::int16_t kCodeObjectSelected = 1019;
// Handled within the window: Message shows the observer's angles for it but does not pass it on to
// the document.
constexpr std::int16_t kCodePreviewTurned = 1020;
constexpr std::int16_t kCodeOpenLighting = 1021;
constexpr std::int16_t kCodeModelReplaced = 1026;

// The record pop-up sits at the bottom left of the floating palette.
constexpr std::int16_t kPopUpPlacement = kPlaceBottomLeft;

constexpr std::uint16_t kOpaque = 0xFFFF;

// The palette column: the swatch's and the orientation preview's heights.
constexpr std::int16_t kSwatchHeight = 15;
constexpr std::int16_t kPreviewHeight = 83;

// Snapshot formats: those the navigation pane writes, and those that write
// nothing of a walk view.
constexpr std::int16_t kPictureFormats[] = {3, 8, 10, 11, 13};
// Snapshot tests these first, so they give 0 even when there is no navigation pane.
constexpr std::int16_t kEmptyFormats[] = {4, 5, 12, 14};

// The array length is deduced from the argument, so a format can be added to a list without
// changing a count.
template <std::size_t N>
bool OneOf(std::int16_t value, const std::int16_t (&list)[N]) {
  for (const std::int16_t item : list)
    if (item == value) return true;
  return false;
}

// The observer's option word from the rendering record, bit by bit.
std::uint16_t RenderOptionWord(const RenderPrefs& render) {
  const auto bit = [](bool on, std::uint16_t mask) { return on ? mask : std::uint16_t{0}; };
  // The three opening bits are copied at their own positions, while the rest are translated one by
  // one. Textures work the other way round from their flag: kOptionTextures is set when
  // kDrawingNoTextures is clear, so a drawing word of 0 gives textures but neither frame nor fill.
  return static_cast<std::uint16_t>(
      (render.openings & (kSeeIn | kSeeOut | kSeeThrough)) | bit((render.drawing & kDrawingFrame) != 0, kOptionFrame) |
      bit((render.drawing & kDrawingFill) != 0, kOptionFill) | bit((render.shading & kShadeShaded) != 0, kOptionShaded) |
      bit((render.shading & kShadeUnshaded) != 0, kOptionUnshaded) | bit((render.shading & kShadeWhite) != 0, kOptionWhite) |
      bit(render.blackFrames != 0, kOptionBlackFrames) | bit(render.blendedTranslucency != 0, kOptionBlendedTranslucency) |
      bit(render.dithering != 0, kOptionDithering) | bit((render.drawing & kDrawingNoTextures) == 0, kOptionTextures));
}

// The navigation pane's option word from the navigation record: its three
// aids as they stand, and collisions.
std::uint16_t NavigationOptionWord(const NavigationPrefs& navigation) {
  // The mask keeps unrelated navigation flags out of the pane's word. The three aids have the same
  // bit values in both words, whereas collisions has to be translated from kNavCollisions to
  // kWalkCollisions.
  const auto aids = static_cast<std::uint16_t>(navigation.flags & (kNavButtonDown | kNavCrossHair | kNavVelocityGrid));
  return static_cast<std::uint16_t>(aids | ((navigation.flags & kNavCollisions) != 0 ? kWalkCollisions : 0));
}

// A record still in its default state is skipped unless the caller forces it, so the settings
// already in effect stay as they are.
bool Applies(const PreferenceRecord& record, std::int16_t force) {
  return force != 0 || record.state != kPreferenceDefaults;
}

// The palette panes serve this window: the swatch takes its colour, the
// preview reports to it, the record buttons aim at it in their pop-up.
void AttachPalettePanes(WalkViewWindow& window) {
  // Each pane is tested on its own, because creation can fail for one and succeed for another.
  // ChangeState repeats this for every state but deactivation, which aims the panes at the window
  // that last changed state.
  if (window.swatchPane != nullptr) SwatchAttach(*window.swatchPane, &window);
  if (window.orientationPane != nullptr) window.orientationPane->SetPreviewOwner(&window);
  if (window.lensPane != nullptr) SetLensTarget(*window.lensPane, &window);
  if (window.recordButtons != nullptr) ButtonGroupSetTarget(*window.recordButtons, &window);
  if (window.buttonPopUp != nullptr && window.recordButtons != nullptr)
    ItemListSetOwner(*window.buttonPopUp, window.recordButtons);
}

void ShowRecordMode(WalkViewWindow& window, std::int16_t mode) {
  if (window.recordButtons != nullptr) ShowWalkRecordMode(*window.recordButtons, mode);
}

}  // namespace

// The navigation pane comes from this window's own CreatePane, the palette panes from the
// supervisor's. With no supervisor, or with the window as its own supervisor, the palette pointers
// are not filled in, which is why later code tests them before use.
void WalkViewWindow::Init(Document* newOwner) {
  recordMode = kWalkStopped;
  WindowContent::Init(newOwner);
  walkPane = static_cast<WalkNavigationPane*>(CreatePane(this, kPaneKindWalkNavigation));
  if (supervisor == nullptr || supervisor == this) return;
  for (const std::int16_t paneKind :
       {kPaneKindRecordPopUp, kPaneKindSwatch, kPaneKindOrientation, kPaneKindLens, kPaneKindRecordButtons}) {
    // The result may be null. The casts below then give null too, and the loop goes on with the
    // next kind.
    Streamable* object = supervisor->CreatePane(this, paneKind);
    auto* pane = dynamic_cast<Pane*>(object);
    for (std::size_t i = 0; i < std::size(kPalettePaneKinds); ++i)
      if (kPalettePaneKinds[i] == paneKind) palettePanes_[i] = pane;
    // Most kinds are cast from the Pane pointer, but the record buttons are cast from the object
    // itself, so they are found even if the group is not a Pane.
    if (paneKind == kPaneKindRecordPopUp) buttonPopUp = dynamic_cast<PopUpItemList*>(pane);
    else if (paneKind == kPaneKindSwatch) swatchPane = dynamic_cast<ColorSwatchPane*>(pane);
    else if (paneKind == kPaneKindOrientation) orientationPane = dynamic_cast<OrientationPreview*>(pane);
    else if (paneKind == kPaneKindLens) lensPane = dynamic_cast<LensPane*>(pane);
    else if (paneKind == kPaneKindRecordButtons) recordButtons = dynamic_cast<ToolButtonGroup*>(object);
  }
}

// The palette panes are released first, while their pointers and the window are still valid. The
// navigation pane is destroyed here only if it has not been placed in a window; otherwise just the
// pointer is dropped. The base class comes last.
void WalkViewWindow::Destroy() {
  TakePalettePanesBack();
  if (walkPane != nullptr && !paneInWindow_) walkPane->Destroy();
  walkPane = nullptr;
  WindowContent::Destroy();
}

void WalkViewWindow::RedrawWalkPane() {
  if (walkPane != nullptr) PaneRedraw(*walkPane, kDrawFirst);
}

void WalkViewWindow::ShowObserverAngles() {
  if (orientationPane != nullptr && observer != nullptr)
    orientationPane->ShowPreviewAngles(observer->roll, observer->pitch, observer->heading);
}

// Gives null both for a kind that is not in kPalettePaneKinds and for a palette pane that could
// not be made.
Pane* WalkViewWindow::PalettePane(std::int16_t paneKind) const {
  for (std::size_t i = 0; i < std::size(kPalettePaneKinds); ++i)
    if (kPalettePaneKinds[i] == paneKind) return palettePanes_[i];
  return nullptr;
}

// Moves the panes into the document's floating palette, skipping those already there, so repeated
// calls add nothing twice. The palette is shown only once it holds a pane, which avoids an empty
// window.
void WalkViewWindow::ShowPalettePanes() {
  Window* palette = WindowForKind(kKindFloatingPalette);
  if (palette == nullptr) return;
  for (Pane* pane : palettePanes_) {
    if (pane == nullptr || pane->window == palette) continue;
    // A pane lives in one window at a time.
    if (pane->window != nullptr) RemovePane(*pane->window, pane);
    AddPane(*palette, pane);
  }
  if (WindowPaneCount(*palette) > 0 && !WindowIsVisible(*palette)) WindowShow(*palette);
}

// The palette panes outlive this window in their document; none of them may
// be left aiming at it.
void WalkViewWindow::TakePalettePanesBack() {
  for (Pane* pane : palettePanes_)
    if (pane != nullptr && pane->window != nullptr) RemovePane(*pane->window, pane);
  // Another window may have attached itself to these panes in the meantime, so a target is cleared
  // only while it is still this window. Clearing it regardless would cut off the other window.
  if (lensPane != nullptr && lensPane->lensTarget == this) SetLensTarget(*lensPane, nullptr);
  if (swatchPane != nullptr && swatchPane->owner == this) SwatchAttach(*swatchPane, nullptr);
  if (orientationPane != nullptr && orientationPane->PreviewOwner() == this) orientationPane->SetPreviewOwner(nullptr);
  if (recordButtons != nullptr && recordButtons->target == this) ButtonGroupSetTarget(*recordButtons, nullptr);
}

// The base class handles the code first, and deactivation ends there, leaving the palette panes
// aimed as they were. A new window puts its pane into the document's window; activation from
// another kind of window brings up the palette and refreshes what it shows.
void WalkViewWindow::ChangeState(std::int16_t code) {
  WindowContent::ChangeState(code);
  if (code == kStateDeactivated) return;
  AttachPalettePanes(*this);
  if (code == kStateJustMade) {
    Window* window = WindowForKind(kind);
    if (walkPane != nullptr && window != nullptr && walkPane->window != window) AddPane(*window, walkPane);
    // Once set, this flag stays set even if the pane later leaves its window, and Destroy relies
    // on it to decide whether the pane is its own to destroy.
    paneInWindow_ = paneInWindow_ || (walkPane != nullptr && walkPane->window != nullptr);
    SetTitle(nullptr);
  }
  if (code == kStateActivatedOtherKind) {
    ShowPalettePanes();
    // The subject is what the swatch colours and the lighting editor opens on, so it is set to the
    // current model root before the palette is used.
    if (context != nullptr) subject = context->modelRoot;
    // Sent to itself, this message reaches ShowObserverAngles and goes no further, so the preview
    // is brought up to date without a broadcast.
    Message(this, kNotifyOrientation, kCodePreviewTurned, 0);
  }
}

// Init uses this for the navigation pane only and asks its supervisor for the palette kinds. The
// result is null for an unknown kind or when memory runs out.
Streamable* WalkViewWindow::CreatePane(WindowContent*, std::int16_t paneKind) {
  if (paneKind == kPaneKindRecordPopUp) {
    auto* popUp = new (std::nothrow) PopUpItemList;
    if (popUp == nullptr) return nullptr;
    popUp->Init(0);
    ItemPaneSetAnchor(*popUp, nullptr, kPopUpPlacement);
    // The row of three buttons is as wide as the palette and the pane as
    // high as a button: an inset would cut the buttons off.
    popUp->frameFlags = 0;
    return popUp;
  }
  if (paneKind == kPaneKindRecordButtons) {
    // The document keeps the buttons apart from the pop-up, which the
    // other windows' zoom buttons share.
    auto* buttons = new (std::nothrow) WalkRecordButtons;
    if (buttons == nullptr) return nullptr;
    ButtonGroupInit(*buttons);
    InitWalkRecordButtons(*buttons);
    // Marks the stop button from the start, in line with the mode that Init gives the window.
    ShowWalkRecordMode(*buttons, kWalkStopped);
    return buttons;
  }
  if (paneKind == kPaneKindSwatch) {
    auto* swatch = new (std::nothrow) ColorSwatchPane;
    if (swatch != nullptr) swatch->Init(0);
    return swatch;
  }
  if (paneKind == kPaneKindOrientation) {
    // The preview comes from a maker set elsewhere. Without one there is no preview, and the code
    // that uses orientationPane allows for null.
    const OrientationPreviewMaker maker = CurrentOrientationPreviewMaker();
    return maker != nullptr ? maker() : nullptr;
  }
  if (paneKind == kPaneKindLens) {
    auto* lens = new (std::nothrow) LensPane;
    if (lens != nullptr) lens->Init(0);
    return lens;
  }
  if (paneKind == kPaneKindWalkNavigation) {
    auto* pane = new (std::nothrow) WalkNavigationPane;
    if (pane == nullptr) return nullptr;
    pane->Init(0);
    // The pane is given the observer held at this moment. SetWalkObserver merely stores a pointer
    // and does not pass a later observer on to the pane.
    SetWalkPaneTargets(*pane, this, observer);
    return pane;
  }
  return nullptr;
}

// Stacks the palette column: swatch at the top, then lens, then preview directly above the pop-up.
// With the swatch's top at 0 and the pop-up's top at 200, the swatch ends at 15, the preview runs
// from 117 to 200 and the lens fills 15 to 117. The lens reads the other two frames, so those must
// be laid out before it. For other kinds, or when a needed pane is absent, the rectangle is left
// unchanged.
void WalkViewWindow::PaneRect(ScreenRect* rect, std::int16_t paneKind) {
  if (rect == nullptr) return;
  const Pane* swatch = PalettePane(kPaneKindSwatch);
  const Pane* preview = PalettePane(kPaneKindOrientation);
  if (paneKind == kPaneKindSwatch) {
    rect->bottom = static_cast<std::int16_t>(rect->top + kSwatchHeight);
  } else if (paneKind == kPaneKindOrientation && buttonPopUp != nullptr) {
    const ScreenRect& popUp = buttonPopUp->frame;
    *rect = {popUp.left, static_cast<std::int16_t>(popUp.top - kPreviewHeight), popUp.right, popUp.top};
  } else if (paneKind == kPaneKindLens && swatch != nullptr && preview != nullptr) {
    *rect = {preview->frame.left, swatch->frame.bottom, preview->frame.right, preview->frame.top};
  }
}

Window* WalkViewWindow::WindowForKind(std::int16_t windowKind) {
  const bool hasDocument = supervisor != nullptr && supervisor != this;
  if (windowKind == kKindFloatingPalette) return hasDocument ? supervisor->WindowForKind(windowKind) : nullptr;
  if (windowKind != kKindWalkView && windowKind != kKindLibraryWalkView) return nullptr;
  // The pane's current window answers for both walk view kinds. Only a pane not yet in a window
  // leads to the supervisor, as when ChangeState first places it.
  if (walkPane != nullptr && walkPane->window != nullptr) return walkPane->window;
  // A window without its pane would show nothing.
  return walkPane != nullptr && hasDocument ? supervisor->WindowForKind(windowKind) : nullptr;
}

// Routes by notification kind first, then by code. Several kinds reuse kCodeObserverMoved as their
// trigger, so the code means nothing without its kind.
void WalkViewWindow::Message(Streamable* sender, std::int16_t notifyKind, std::int16_t code, std::int16_t extra) {
  ModelDocument* document = WalkViewDocument(*this);
  if (document == nullptr) return;
  switch (notifyKind) {
    case kNotifyView:
      document->Message(nullptr, kNotifyView, code, 0);
      if (code == kCodeObserverMoved) SetModified(1);
      return;
    case kNotifyPalette:
      if (code == kCodeObjectSelected) {
        document->Message(sender, notifyKind, code, extra);
      } else if (code == kCodeObjectRenamed) {
        // When the subject itself is the sender, the document is told of no sender; any other
        // sender is passed on.
        document->Message(sender == static_cast<Streamable*>(subject) ? nullptr : sender, notifyKind, code, extra);
      } else if (code == kCodeSwatchColor) {
        if (subject != nullptr && swatchPane != nullptr) {
          RGBColor color{};
          SwatchColor(&color, *swatchPane);
          SetObjectColor(*subject, color, kOpaque, kObjectBothSides);
        }
        RedrawWalkPane();
        SetModified(1);
      } else if (code == kCodeOpenLighting) {
        // The walk window has no zoom of its own: the editor opens at 1.
        document->FindDocumentWindow(subject, FixedOne, nullptr, kKindLightingEditor);
      } else {
        document->Message(nullptr, notifyKind, code, 0);
      }
      return;
    case kNotifyOrientation:
      // Both a moved observer and a turned preview refresh the angles, but only the former goes on
      // to the document.
      if (code == kCodeObserverMoved || code == kCodePreviewTurned) ShowObserverAngles();
      if (code != kCodePreviewTurned) document->Message(nullptr, notifyKind, code, 0);
      return;
    case kNotifyRecording:
      if (code == kCodeObserverMoved) DocumentSetRecording(*document, extra);
      return;
    case kNotifyPlay:
      if (code == kCodeObserverMoved) static_cast<void>(DocumentPlayPath(*document));  // an empty path beeps
      return;
    default:
      return;
  }
}

// The first group of kinds can also apply preferences, the second reattaches and redraws, and view
// notifications only redraw. Reattaching comes before redrawing, so the pane draws with the
// observer on the current model.
void WalkViewWindow::Notify(Streamable*, std::int16_t notifyKind, std::int16_t code, std::int16_t) {
  const bool modelChanged = code == kCodeObjectAdded || code == kCodeEditDone || code == kCodeObserverMoved ||
                            code == kCodeModelReplaced;
  bool attach = false;
  bool redraw = false;
  if (notifyKind == kNotifyModel || notifyKind == kNotifyOrientation) {
    attach = redraw = modelChanged;
    // A model notification forces all records through, even those in their default state; an
    // orientation notification applies only records that differ from the defaults.
    if (code == kCodeNavigationAids || code == kCodeModelRead || code == kCodeModelSetUp)
      ApplyPreferences(PreferenceSetOf(), notifyKind == kNotifyModel ? 1 : 0);
  } else if (notifyKind == kNotifyModelEdited || notifyKind == kNotifyModelChanging || notifyKind == kNotifyPalette) {
    attach = redraw = modelChanged || code == kCodeNavigationAids;
  } else if (notifyKind == kNotifyView) {
    redraw = code == kCodeObjectAdded || code == kCodeNavigationAids || code == kCodeObserverMoved ||
             code == kCodeViewChanged || code == kCodeModelReplaced;
  }
  // The model may have changed under the observer.
  if (attach && observer != nullptr) AttachObserverToModel(*observer);
  if (redraw) RedrawWalkPane();
}

// Passes the navigation, rendering and units records on to the observer and panes. Nothing happens
// without an observer. The observer is reattached to the model even if no record applied, but the
// pane is laid out again only after a change.
void WalkViewWindow::ApplyPreferences(PreferenceSet* set, std::int16_t force) {
  if (set == nullptr || observer == nullptr) return;
  bool applied = false;
  std::int16_t aspectChanged = 0;
  const NavigationPrefs& navigation = *set->navigation;
  if (Applies(navigation, force)) {
    if (navigation.focalLength != observer->focalLength || navigation.filmWidth != observer->filmWidth)
      SetObserverFocalLength(*observer, navigation.focalLength, navigation.filmWidth);
    if (lensPane != nullptr) SetLens(*lensPane, navigation.focalLength);
    if (walkPane != nullptr) {
      SetWalkPaneOptions(*walkPane, NavigationOptionWord(navigation));
      // A side below 1 would give a frame of negative size: no aspect frame.
      const bool framed = navigation.aspectFrameShown != 0 && navigation.aspectWidth >= 1 && navigation.aspectHeight >= 1;
      // Both sides go to 0 together: a width of 4 with a height of 0 is sent as 0 and 0, not as 4
      // and 0.
      aspectChanged = SetWalkPaneAspect(*walkPane, framed ? navigation.aspectWidth : std::int16_t{0},
                                        framed ? navigation.aspectHeight : std::int16_t{0});
    }
    applied = true;
  }
  if (Applies(*set->rendering, force)) {
    SetObserverOptions(*observer, RenderOptionWord(*set->rendering));
    applied = true;
  }
  // The units change nothing here, but count as a change.
  if (Applies(*set->units, force)) applied = true;
  AttachObserverToModel(*observer);
  // Laid out again, the pane gives the observer its view size.
  if ((applied || aspectChanged != 0) && walkPane != nullptr) walkPane->FitToWindow();
}

// Format 3 goes to the navigation pane, format 4 returns 0 with nothing written, and a format in
// neither list, such as 6, returns -1. A picture format also gives -1 when there is no pane.
std::int16_t WalkViewWindow::Snapshot(Stream& target, std::int16_t format) {
  if (OneOf(format, kEmptyFormats)) return 0;
  if (!OneOf(format, kPictureFormats) || walkPane == nullptr) return -1;
  return WalkPaneSnapshot(*walkPane, target, format);
}

// The argument is ignored, so whatever a caller passes, the title is "Walk View". The size limit
// keeps the text within the title buffer.
void WalkViewWindow::SetTitle(const char*) {
  std::snprintf(title, sizeof title, "%s %s", "Walk", "View");
  WindowContent::SetTitle(title);
}

void WalkViewWindow::SetWalkObserver(PathObserver* walkObserver) { observer = walkObserver; }

void WalkViewWindow::PlaceWalkObserver(const FixedVector3& position, const FixedVector3& angles) {
  // The qualifier is needed: inside the class the member of the same name hides the free function.
  qc::PlaceWalkObserver(*this, position, angles);
}

// Returns null when memory runs out. The window is not yet initialised, so the caller still has to
// call Init.
WindowContent* MakeWalkViewWindow() { return new (std::nothrow) WalkViewWindow; }

void PlaceWalkObserver(WalkViewWindow& window, const FixedVector3& position, const FixedVector3& angles) {
  if (window.observer == nullptr) return;
  // Both round halves up and keep within 16 bits, so 32767.5 stays 32767.
  window.observer->SetObserverPositionFixed(position.x, position.y, position.z);
  SetAnglesRounded(*window.observer, angles.x, angles.y, angles.z);
}

// Unlike ApplyPreferences, this ignores the records' state and sets just the option words. Lens,
// aspect frame and layout stay as they are.
void ApplyRenderPrefsToWalkView(WalkViewWindow& window) {
  PreferenceSet* set = window.PreferenceSetOf();
  if (set == nullptr || window.observer == nullptr) return;
  SetObserverOptions(*window.observer, RenderOptionWord(*set->rendering));
  if (window.walkPane != nullptr) SetWalkPaneOptions(*window.walkPane, NavigationOptionWord(*set->navigation));
}

std::int16_t WalkRecordMode(const WalkViewWindow& window) { return window.recordMode; }

// The mode is stored before the document is told, so a button release handled meanwhile shows the
// new mode. Recording and stopping send one message each; playing holds this call until playback
// ends.
void SetWalkRecordMode(WalkViewWindow& window, std::int16_t mode) {
  window.recordMode = mode;
  if (mode == kWalkRecording) {
    window.Message(&window, kNotifyRecording, kCodeObserverMoved, 1);
  } else if (mode == kWalkPlaying) {
    // Marked before the message, because the marking at the end of this function is not reached
    // until playback is over.
    ShowRecordMode(window, kWalkPlaying);
    // Returns when playback stops.
    window.Message(&window, kNotifyPlay, kCodeObserverMoved, 0);
    // Playback ends in the stopped mode whatever was stored while it ran, so the final marking
    // shows the stop button.
    window.recordMode = kWalkStopped;
  } else if (mode == kWalkStopped) {
    window.Message(&window, kNotifyRecording, kCodeObserverMoved, 0);
  }
  ShowRecordMode(window, window.recordMode);
}

void SetWalkFullScreen(WalkViewWindow& window, std::int16_t on) {
  ModelDocument* document = WalkViewDocument(window);
  if (document == nullptr) return;
  // The pane is given the document's answer rather than the requested value, so the two agree even
  // if the document decides otherwise.
  const std::int32_t fullScreen = document->SetFullScreen(window, on);
  if (window.walkPane != nullptr) SetWalkPaneFullScreen(*window.walkPane, fullScreen);
}

// A window that is its own supervisor has no document. The cast also gives null for a missing
// supervisor or one of another type, so callers need a single null test.
ModelDocument* WalkViewDocument(const WalkViewWindow& window) {
  return window.supervisor != &window ? dynamic_cast<ModelDocument*>(window.supervisor) : nullptr;
}

}  // namespace qc
