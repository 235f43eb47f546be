// The Walk menu of the walk view: the navigation aids, how fast the frame
// draws, recording and playback, the aspect frame and full screen. It works
// on the preference records of its walk window's document.
#pragma once

#include <cstdint>

#include "framework/menu.h"

namespace qc {

class WalkViewWindow;

// Items, counted from 1 with the separators.
inline constexpr std::int16_t kWalkItemButtonDown = 1;
inline constexpr std::int16_t kWalkItemCrossHair = 2;
inline constexpr std::int16_t kWalkItemVelocityGrid = 3;
inline constexpr std::int16_t kWalkItemNormal = 5;
inline constexpr std::int16_t kWalkItemFaster = 6;
inline constexpr std::int16_t kWalkItemFastest = 7;
inline constexpr std::int16_t kWalkItemRecord = 9;
inline constexpr std::int16_t kWalkItemPlay = 10;
inline constexpr std::int16_t kWalkItemStop = 11;
inline constexpr std::int16_t kWalkItemAspectRatio = 13;
inline constexpr std::int16_t kWalkItemFullScreen = 14;

class WalkMenu : public Menu {
 public:
  WalkMenu();
  // WalkMenuCommand.
  void DoCommand(std::int16_t item, std::int32_t modifiers) override;
  // WalkMenuUpdate.
  void UpdateMenu() override;

  WalkViewWindow* walkWindow = nullptr;  // not owned
  std::int16_t fullScreenState = 0;
};

// A new Walk menu with its fourteen items; the caller owns it.
WalkMenu* BuildWalkMenu();
void SetWalkMenuWindow(WalkMenu& menu, WalkViewWindow* window);
// Checks and enables the items from the walk window's record mode and its
// document's navigation and rendering records.
void WalkMenuUpdate(WalkMenu& menu);
void WalkMenuCommand(WalkMenu& menu, std::int16_t item, std::int32_t modifiers);

// The program-wide flag: set while "Button Down" is off, so that the walk
// pane keeps stepping without a button held. Clear at start-up.
bool MoveWithoutButton();
void SetMoveWithoutButton(bool on);

}  // namespace qc
