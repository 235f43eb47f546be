/*
 * Builds the walk window's menu, keeps its marks in step with the window's preferences and carries
 * out its items. WalkMenuUpdate reads the navigation and rendering records, while WalkMenuCommand
 * changes those records in place and then has the window take them up; recording and full screen
 * go to the window directly. Commands do nothing until SetWalkMenuWindow has supplied a window.
 * Whether walking needs the mouse button is a flag shared by all walk menus.
 */
#include "walk_window/walk_menu.h"

#include <new>

#include "walk_window/walk_view_window.h"
#include "model/records/preference_set.h"

namespace qc {
namespace {

// What the menu tells its walk window: the look of the view changed.
constexpr std::int16_t kMessageView = 5;
constexpr std::int16_t kCodePreferencesChanged = 1014;

// The speed settings: the drawing word and the openings seen.
constexpr std::int32_t kFillAndFrame = kDrawingFill | kDrawingFrame;
constexpr std::int32_t kAllOpenings = kSeeIn | kSeeOut | kSeeThrough;

// "Fastest" and "Full Screen" have their mnemonic letter inside the text.
constexpr std::int16_t kFastestMnemonic = 3;
constexpr std::int16_t kFullScreenMnemonic = 1;

bool gMoveWithoutButton = false;

// The order must agree with the kWalkItem constants, by which marks and commands address the
// items. A null entry becomes a separator.
const char* const kItemTexts[] = {
    "Button Down", "Cross Hair", "Velocity Grid", nullptr, "Normal",       "Faster",     "Fastest",
    nullptr,       "Record",     "Play",          "Stop",  nullptr,        "Aspect Ratio", "Full Screen",
};

PreferenceSet* PreferencesOf(const WalkMenu& menu) {
  return menu.walkWindow != nullptr ? menu.walkWindow->PreferenceSetOf() : nullptr;
}

// Null without a window or a preference set. Otherwise callers write through the pointer into the
// set's own record, so a change needs no storing back.
NavigationPrefs* NavigationOf(const WalkMenu& menu) {
  PreferenceSet* set = PreferencesOf(menu);
  return set != nullptr ? static_cast<NavigationPrefs*>(GetPreferenceRecord(*set, kPrefNavigation)) : nullptr;
}

RenderPrefs* RenderingOf(const WalkMenu& menu) {
  PreferenceSet* set = PreferencesOf(menu);
  return set != nullptr ? static_cast<RenderPrefs*>(GetPreferenceRecord(*set, kPrefRendering)) : nullptr;
}

// A library's walk window records nothing: its mode counts as 0.
std::int16_t RecordModeOf(const WalkMenu& menu) {
  if (menu.walkWindow == nullptr || WindowKind(*menu.walkWindow) == kKindLibraryWalkView) return 0;
  return WalkRecordMode(*menu.walkWindow);
}

// The record is flipped first, because the window then reads its preferences from it.
void ToggleAid(WalkMenu& menu, std::int16_t item, std::uint32_t bit) {
  NavigationPrefs* navigation = NavigationOf(menu);
  if (navigation == nullptr) return;
  navigation->flags ^= bit;
  const bool on = (navigation->flags & bit) != 0;
  MenuCheckItem(menu, item, on);
  ApplyRenderPrefsToWalkView(*menu.walkWindow);
  // Button Down changes how the mouse is followed, not how the view looks, so no view message goes
  // out. The flag is the opposite of the bit: setting the bit gives on = true and turns moving
  // without the button off.
  if (bit == kNavButtonDown) SetMoveWithoutButton(!on);
  else menu.walkWindow->Message(nullptr, kMessageView, kCodePreferencesChanged, 0);
}

void SetSpeed(WalkMenu& menu, std::int16_t item, std::int32_t drawing, std::int32_t openings) {
  RenderPrefs* rendering = RenderingOf(menu);
  if (rendering == nullptr) return;
  rendering->drawing = drawing;
  rendering->openings = openings;
  // Marks one speed and clears the other two, which relies on Normal, Faster and Fastest having
  // consecutive item numbers.
  for (std::int16_t each = kWalkItemNormal; each <= kWalkItemFastest; ++each) MenuCheckItem(menu, each, each == item);
  ApplyRenderPrefsToWalkView(*menu.walkWindow);
  menu.walkWindow->Message(nullptr, kMessageView, kCodePreferencesChanged, 0);
}

}  // namespace

bool MoveWithoutButton() { return gMoveWithoutButton; }
void SetMoveWithoutButton(bool on) { gMoveWithoutButton = on; }

WalkMenu::WalkMenu() : Menu("Walk", nullptr) {}

void WalkMenu::DoCommand(std::int16_t item, std::int32_t modifiers) { WalkMenuCommand(*this, item, modifiers); }
void WalkMenu::UpdateMenu() { WalkMenuUpdate(*this); }

// Returns null when memory runs out or an entry cannot be appended, after deleting the partly
// built menu. Otherwise the caller owns the result.
WalkMenu* BuildWalkMenu() {
  auto* menu = new (std::nothrow) WalkMenu;
  if (menu == nullptr) return nullptr;
  MenuSetSortKey(*menu, kSortWindowOwn);
  for (const char* text : kItemTexts) {
    if ((text != nullptr ? menu->MenuAppendItem(text) : MenuAppendSeparator(*menu)) < 0) {
      delete menu;
      return nullptr;
    }
  }
  MenuSetItemMnemonicPosition(*menu, kWalkItemFastest, kFastestMnemonic);
  MenuSetItemMnemonicPosition(*menu, kWalkItemFullScreen, kFullScreenMnemonic);
  return menu;
}

void SetWalkMenuWindow(WalkMenu& menu, WalkViewWindow* window) { menu.walkWindow = window; }

void WalkMenuUpdate(WalkMenu& menu) {
  if (const NavigationPrefs* navigation = NavigationOf(menu)) {
    MenuCheckItem(menu, kWalkItemButtonDown, (navigation->flags & kNavButtonDown) != 0);
    MenuCheckItem(menu, kWalkItemCrossHair, (navigation->flags & kNavCrossHair) != 0);
    MenuCheckItem(menu, kWalkItemVelocityGrid, (navigation->flags & kNavVelocityGrid) != 0);
    MenuCheckItem(menu, kWalkItemAspectRatio, navigation->aspectFrameShown != 0);
  }
  if (const RenderPrefs* rendering = RenderingOf(menu)) {
    // Settings that match no preset leave all three speeds unmarked, for example fill and frame
    // with only kSeeIn. Fastest is judged by the drawing word alone, whatever the openings are.
    const bool filled = rendering->drawing == kFillAndFrame;
    MenuCheckItem(menu, kWalkItemNormal, filled && rendering->openings == kAllOpenings);
    MenuCheckItem(menu, kWalkItemFaster, filled && rendering->openings == kSeeThrough);
    MenuCheckItem(menu, kWalkItemFastest, rendering->drawing == kDrawingFrame);
  }
  const std::int16_t mode = RecordModeOf(menu);
  // Same order as the Record, Play and Stop items, which must be consecutive: kWalkPlaying matches
  // modes[1] and so marks kWalkItemRecord + 1. Mode 0 disables and unmarks all three.
  const std::int16_t modes[] = {kWalkRecording, kWalkPlaying, kWalkStopped};
  for (std::int16_t i = 0; i < 3; ++i) {
    const std::int16_t item = static_cast<std::int16_t>(kWalkItemRecord + i);
    MenuEnableItem(menu, item, mode != 0);
    MenuCheckItem(menu, item, mode != 0 && mode == modes[i]);
  }
}

void WalkMenuCommand(WalkMenu& menu, std::int16_t item, std::int32_t) {
  // The cases below and their helpers dereference the window without testing it again.
  if (menu.walkWindow == nullptr) return;
  switch (item) {
    case kWalkItemButtonDown:
      ToggleAid(menu, item, kNavButtonDown);
      break;
    case kWalkItemCrossHair:
      ToggleAid(menu, item, kNavCrossHair);
      break;
    case kWalkItemVelocityGrid:
      ToggleAid(menu, item, kNavVelocityGrid);
      break;
    case kWalkItemNormal:
      SetSpeed(menu, item, kFillAndFrame, kAllOpenings);
      break;
    case kWalkItemFaster:
      SetSpeed(menu, item, kFillAndFrame, kSeeThrough);
      break;
    case kWalkItemFastest:
      SetSpeed(menu, item, kDrawingFrame, 0);
      break;
    case kWalkItemRecord:
      SetWalkRecordMode(*menu.walkWindow, kWalkRecording);
      break;
    case kWalkItemPlay:
      SetWalkRecordMode(*menu.walkWindow, kWalkPlaying);
      break;
    case kWalkItemStop:
      SetWalkRecordMode(*menu.walkWindow, kWalkStopped);
      break;
    case kWalkItemAspectRatio:
      if (NavigationPrefs* navigation = NavigationOf(menu)) {
        navigation->aspectFrameShown = navigation->aspectFrameShown != 0 ? 0 : 1;
        // The set cannot be null here, since the navigation record was just found in it. The
        // item's mark is left to WalkMenuUpdate.
        menu.walkWindow->ApplyPreferences(PreferencesOf(menu), 1);
      }
      break;
    case kWalkItemFullScreen:
      // The state is flipped before the call because its new value is the request passed to the
      // window. SetWalkPaneFullScreen writes the same field and mark from the value it is given.
      menu.fullScreenState = menu.fullScreenState != 0 ? 0 : 1;
      MenuCheckItem(menu, item, menu.fullScreenState != 0);
      SetWalkFullScreen(*menu.walkWindow, menu.fullScreenState);
      break;
    default:
      break;
  }
}

}  // namespace qc
