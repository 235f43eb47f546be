// The three items that the editing panes' pop-up menus share: "Snap to
// Grid", "Zoom In" and "Zoom Out", answered for the pane that owns the menu.
#pragma once

#include <cstdint>

namespace qc {

class DrawingView;
class Menu;
class WindowContent;

inline constexpr std::int16_t kDesignSnap = 1;
inline constexpr std::int16_t kDesignZoomIn = 2;
inline constexpr std::int16_t kDesignZoomOut = 3;

void ZoomMenuItems(Menu& menu);
// Checks "Snap to Grid" by the editor preferences of the owner's document.
void DesignMenuUpdate(Menu& menu, DrawingView& owner);
void DesignMenuCommand(DrawingView& owner, std::int16_t item, std::int32_t flags);

// The preferences dialog of a document at a page, which "DEFL" opens at
// "Defaults"; the program installs it (the dialog lives above the editing
// views), and without it "DEFL" opens nothing.
inline constexpr std::int16_t kDefaultsPreferencePage = 4;
using PreferencesPageOpener = std::int16_t (*)(WindowContent& document, std::int16_t page);
void SetPreferencesPageOpener(PreferencesPageOpener opener);

}  // namespace qc
