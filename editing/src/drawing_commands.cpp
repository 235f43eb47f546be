// The drawing views' command table and the three zoom items that their
// pop-up menus share.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "editing/drawing_commands.h"
#include "editing/drawing_view.h"
#include "framework/alert_sound.h"
#include "framework/dialog.h"
#include "framework/four_char_code.h"
#include "framework/document.h"
#include "framework/printer_port.h"
#include "framework/window.h"
#include "framework/menu.h"
#include "framework/screen_devices.h"
#include "documents/window_content.h"
#include "model/records/preference_set.h"

namespace qc {
namespace {

// Turns four-character command codes into actions on a drawing view, and fills, refreshes and runs
// three menu items for grid snapping and zooming. DrawingViewCommand searches the kCommands table
// and returns the chosen handler's result. Handlers either call the view directly or go through
// view.owner, which receives tool and layer changes as messages. The menu functions take the same
// route: they read and change the owner's preferences, then report through Message. OpenDefaults
// does nothing until SetPreferencesPageOpener has stored a function in the shared PageOpener slot.
constexpr std::int16_t kMessageEdited = 6, kCodePreferencesChanged = 1032;
constexpr std::int16_t kMessageToolCharacter = 1011;
constexpr std::int16_t kMessageNewLayer = 3, kMessageDeleteLayer = 4, kCodeLayers = 1003;
constexpr std::uint16_t kOpaque = 0xFFFF, kTranslucent = 0x8000, kTransparent = 0;
constexpr std::int16_t kSidesField = 16;

using Handler = std::int32_t (*)(DrawingView& view, std::int32_t code, std::int32_t flags);

// Returns a reference to one static slot, so SetPreferencesPageOpener can assign through it and
// OpenDefaults reads the same value. It starts as null, which OpenDefaults tests for.
PreferencesPageOpener& PageOpener() {
  static PreferencesPageOpener opener = nullptr;
  return opener;
}

// The view's window is a content of the document whose preferences open.
std::int32_t OpenDefaults(DrawingView& view, std::int32_t, std::int32_t) {
  // The cast gives null both for a missing owner and for an owner of another type, so one test
  // covers both.
  auto* content = dynamic_cast<WindowContent*>(view.owner);
  if (content != nullptr && content->supervisor != nullptr && PageOpener() != nullptr)
    static_cast<void>(PageOpener()(*content->supervisor, kDefaultsPreferencePage));
  return 1;
}

// Six table rows share this handler, so it passes the code on for EditCommand to tell them apart.
// A negative result sounds the alert and returns 0.
std::int32_t Edit(DrawingView& view, std::int32_t code, std::int32_t flags) {
  if (view.EditCommand(code, flags) < 0) {
    PlayAlertSound(kRefusalSound);
    return 0;
  }
  return 1;
}

// The result may be null, with or without an owner, so callers have to test it before use.
PreferenceSet* PreferencesOf(DrawingView& view) { return view.owner != nullptr ? view.owner->Preferences() : nullptr; }

std::int32_t SideCount(DrawingView& view, std::int32_t, std::int32_t flags) {
  const PreferenceSet* set = PreferencesOf(view);
  // Without preferences or model defaults the count falls back to kMinSides.
  const std::int16_t fallback = set != nullptr && set->modelDefaults ? set->modelDefaults->sides : kMinSides;
  // A count outside 3 to 32 would make a degenerate or endless polygon,
  // whether it was typed or came from the defaults.
  std::int32_t count = fallback;
  // With Ctrl held the prompt is skipped and the default count is applied at once.
  if ((flags & kFlagCtrl) == 0) {
    char text[kSidesField];
    std::snprintf(text, sizeof text, "%i", fallback);
    // A zero result leaves the selection untouched, yet the command still counts as handled.
    if (PromptForText("Sides", "Set Number of Sides", text, sizeof text, kNarrowField) == 0) return 1;
    char* end = nullptr;
    const long typed = std::strtol(text, &end, 10);
    // When no number can be read, end stays at text and the default count is kept. A typed 70000
    // is first cut to 32767 so that it fits the narrower type, and ClampSides then lowers it to
    // the maximum.
    if (end != text) count = static_cast<std::int32_t>(std::clamp<long>(typed, -32768, 32767));
  }
  view.SetSelectionSides(ClampSides(count), 1);
  return 1;
}

std::int32_t ColorDialog(DrawingView& view, std::int32_t, std::int32_t) {
  // The dialog edits this local copy, which starts from the owner's swatch or, without an owner,
  // from black.
  RGBColor colour = view.owner != nullptr ? view.owner->SwatchColor() : RGBColor{0, 0, 0};
  char title[kDialogTitleSize];
  std::snprintf(title, sizeof title, "%s %s", "Select", "Object Color");
  // A cancelled dialog changes nothing (and keeps the undo step before it).
  if (RunColorDialog(title, &colour) != 0) view.SetSelectionColor(colour);
  return 1;
}

std::int32_t Print(DrawingView& view, std::int32_t, std::int32_t) {
  // The printer port of the frame document the pane's window belongs to.
  if (view.window != nullptr && view.window->document != nullptr && view.window->document->printerPort != nullptr)
    PanePrintInto(view, *view.window->document->printerPort);
  return 1;
}

// Returns 1 even without an owner, so the command counts as handled although nothing was sent.
std::int32_t SendMessage(DrawingView& view, std::int16_t kind, std::int16_t code) {
  if (view.owner != nullptr) view.owner->Message(kind, code, 0);
  return 1;
}

struct Entry {
  std::uint32_t code;
  Handler handler;
};

// Codes must be unique, because the search stops at the first match. The lambdas must not capture
// anything, or they would no longer convert to the plain Handler pointer. The hide and lock rows
// differ only in the first and last arguments of HideOrLock.
const Entry kCommands[] = {
    {FourCharCode("UNDO"), Edit},
    {FourCharCode("CUTT"), Edit},
    {FourCharCode("COPY"), Edit},
    {FourCharCode("DUPL"), Edit},
    {FourCharCode("PAST"), Edit},
    {FourCharCode("CLER"), Edit},
    {FourCharCode("SEAL"), [](DrawingView& v, std::int32_t, std::int32_t) -> std::int32_t { v.SelectAll(1); return 1; }},
    {FourCharCode("DEAL"), [](DrawingView& v, std::int32_t, std::int32_t) -> std::int32_t { v.SelectAll(0); return 1; }},
    {FourCharCode("HIAL"), [](DrawingView& v, std::int32_t, std::int32_t f) -> std::int32_t { v.HideOrLock(2, f, 1); return 1; }},
    {FourCharCode("SHAL"), [](DrawingView& v, std::int32_t, std::int32_t f) -> std::int32_t { v.HideOrLock(2, f, 0); return 1; }},
    {FourCharCode("LOCK"), [](DrawingView& v, std::int32_t, std::int32_t f) -> std::int32_t { v.HideOrLock(1, f, 1); return 1; }},
    {FourCharCode("UNLK"), [](DrawingView& v, std::int32_t, std::int32_t f) -> std::int32_t { v.HideOrLock(1, f, 0); return 1; }},
    {FourCharCode("UROT"), [](DrawingView& v, std::int32_t, std::int32_t) -> std::int32_t { v.ResetTransforms(kToolRotate); return 1; }},
    {FourCharCode("USCL"), [](DrawingView& v, std::int32_t, std::int32_t) -> std::int32_t { v.ResetTransforms(kToolScale); return 1; }},
    {FourCharCode("SKEW"), [](DrawingView& v, std::int32_t, std::int32_t) -> std::int32_t { v.ResetTransforms(kToolSkew); return 1; }},
    {FourCharCode("COLR"),
     [](DrawingView& v, std::int32_t, std::int32_t) -> std::int32_t {
       // Applies the swatch at once, where CLRP lets the user change the colour first.
       if (v.owner != nullptr) v.SetSelectionColor(v.owner->SwatchColor());
       return 1;
     }},
    {FourCharCode("CLRP"), ColorDialog},
    {FourCharCode("OPAK"), [](DrawingView& v, std::int32_t, std::int32_t) -> std::int32_t { v.SetSelectionOpacity(kOpaque); return 1; }},
    {FourCharCode("TLUC"), [](DrawingView& v, std::int32_t, std::int32_t) -> std::int32_t { v.SetSelectionOpacity(kTranslucent); return 1; }},
    {FourCharCode("TPAR"), [](DrawingView& v, std::int32_t, std::int32_t) -> std::int32_t { v.SetSelectionOpacity(kTransparent); return 1; }},
    {FourCharCode("SIDS"), SideCount},
    {FourCharCode("GRUP"), [](DrawingView& v, std::int32_t, std::int32_t) -> std::int32_t { v.GroupSelection(1); return 1; }},
    {FourCharCode("UGRP"), [](DrawingView& v, std::int32_t, std::int32_t) -> std::int32_t { v.GroupSelection(0); return 1; }},
    {FourCharCode("MAGN"), [](DrawingView& v, std::int32_t, std::int32_t) { return SendMessage(v, kMessageToolCharacter, kToolZoomIn); }},
    {FourCharCode("MINI"), [](DrawingView& v, std::int32_t, std::int32_t) { return SendMessage(v, kMessageToolCharacter, kToolZoomOut); }},
    {FourCharCode("CTRW"),
     [](DrawingView& v, std::int32_t, std::int32_t) -> std::int32_t {
       PaneScrollTo(v, 0, 0, kDrawScrolled);
       return 1;
     }},
    {FourCharCode("NLAY"), [](DrawingView& v, std::int32_t, std::int32_t) { return SendMessage(v, kMessageNewLayer, kCodeLayers); }},
    {FourCharCode("DLAY"), [](DrawingView& v, std::int32_t, std::int32_t) { return SendMessage(v, kMessageDeleteLayer, kCodeLayers); }},
    {FourCharCode("PRNT"), Print},
    {FourCharCode("DEFL"), OpenDefaults},
    {FourCharCode("ELIT"),
     [](DrawingView& v, std::int32_t, std::int32_t) -> std::int32_t {
       if (v.owner != nullptr) v.owner->OpenLightingEditor();
       return 1;
     }},
};

}  // namespace

// Replaces whatever opener was set before; passing null turns DEFL back into a command without
// effect.
void SetPreferencesPageOpener(PreferencesPageOpener opener) { PageOpener() = opener; }

std::int32_t DrawingViewCommand(DrawingView& view, std::int32_t code, std::int32_t flags) {
  // A command in the middle of a drag could change the selection or view that the trackers are
  // working on, so it is refused. The caller gets the same 0 as for an unknown code.
  if (view.dragMode != kDragIdle) return 0;
  for (const Entry& entry : kCommands)
    if (entry.code == static_cast<std::uint32_t>(code)) return entry.handler(view, code, flags);
  return 0;
}

void ZoomMenuItems(Menu& menu) {
  // Counted from zero, position 5 is the "I" of "Zoom In" and the "O" of "Zoom Out".
  constexpr std::int16_t kMnemonic = 5;
  // A failed append ends the setup, so no shortcut or mnemonic is set for an item that was not
  // added.
  for (const char* text : {"Snap to Grid", "Zoom In", "Zoom Out"})
    if (menu.MenuAppendItem(text) < 0) return;
  MenuSetItemShortcut(menu, kDesignZoomIn, '=');
  MenuSetItemShortcut(menu, kDesignZoomOut, '-');
  MenuSetItemMnemonicPosition(menu, kDesignZoomIn, kMnemonic);
  MenuSetItemMnemonicPosition(menu, kDesignZoomOut, kMnemonic);
}

void DesignMenuUpdate(Menu& menu, DrawingView& owner) {
  const PreferenceSet* set = PreferencesOf(owner);
  // The check mark is worked out afresh from the preference bit; with no preferences or editor
  // record it is cleared.
  MenuCheckItem(menu, kDesignSnap, set != nullptr && set->editor && (set->editor->aids & kAidSnapToGrid) != 0);
}

void DesignMenuCommand(DrawingView& owner, std::int16_t item, std::int32_t flags) {
  if (owner.owner == nullptr) return;
  if (item == kDesignSnap) {
    PreferenceSet* set = PreferencesOf(owner);
    if (set == nullptr || !set->editor) return;
    // The exclusive or flips only the snap bit and keeps the other aids as they are.
    set->editor->aids ^= kAidSnapToGrid;
    // The record is marked as changed just for the length of the Message call, so receivers can
    // tell which record changed. The mark must be set before the message and taken back after it.
    SetPreferenceState(*set->editor, kPreferenceChanged);
    owner.owner->Message(kMessageEdited, kCodePreferencesChanged, 0);
    SetPreferenceState(*set->editor, kPreferenceUnchanged);
  } else if (item == kDesignZoomIn) {
    // Shift reverses this item to zooming out; the Zoom Out item ignores the flags.
    owner.owner->Message(kMessageToolCharacter, (flags & kFlagShift) != 0 ? kToolZoomOut : kToolZoomIn, 0);
  } else if (item == kDesignZoomOut) {
    owner.owner->Message(kMessageToolCharacter, kToolZoomOut, 0);
  }
}

}  // namespace qc
