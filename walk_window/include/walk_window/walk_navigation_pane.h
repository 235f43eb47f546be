// The walk view's pane: it renders the frame through the shared back buffer,
// adds the aspect bars, cross hair and velocity grid, and steers the
// observer: the pointer's place relative to the pane's centre, counted in
// speed cells, sets the next step, and the pane keeps stepping while the
// button is held (or, with "Button Down" off, while it is not). It owns the
// Walk menu.
#pragma once

#include <cstdint>

#include "framework/pane.h"
#include "framework/short_types.h"

namespace qc {

struct ExportSettingsRecord;
class PathObserver;
class Q_Offscreen;
class Stream;
class WalkMenu;
class WalkViewWindow;

// Bits of the pane's option word.
inline constexpr std::uint16_t kWalkButtonDown = 0x1;
inline constexpr std::uint16_t kWalkCrossHair = 0x2;
inline constexpr std::uint16_t kWalkVelocityGrid = 0x4;
inline constexpr std::uint16_t kWalkCollisions = 0x800;

// The cursor the tracking step shows.
inline constexpr int kNavigationCursor = 10000;

class WalkNavigationPane : public Pane {
 public:
  ~WalkNavigationPane() override;

  // The program-wide moveWithoutButton flag.
  std::int16_t WantsContinuousTracking() override;
  // The base init, cells of 1, no aspect frame, and the Walk menu among the
  // pane's menus.
  void Init(std::uint16_t paneFlags) override;
  // DrawWalkPane.
  void Draw(std::int16_t reason, std::int16_t horizontal, std::int16_t vertical) override;
  // The walk window's rectangle for the pane.
  void Layout(ScreenRect* rect, ScreenPoint* scroll, std::int16_t layoutMode, std::int16_t collapse) override;
  // LayoutWalkPane, after every layout of the pane (also for a page).
  void AfterLayout() override;
  void MouseDown(ScreenPoint point, std::int32_t mouseFlags) override;
  void MouseUp(ScreenPoint point, std::int32_t mouseFlags) override;
  // WalkPaneKey.
  std::int16_t Key(std::uint16_t key, std::int32_t modifiers) override;
  std::int32_t Command(std::int32_t code, std::int32_t extra) override;
  // StepWalkObserver.
  void MouseMoved(ScreenPoint point, std::int32_t mouseFlags, bool inside) override;
  void Cursor(ScreenPoint point, std::int32_t mouseFlags) override;

  WalkViewWindow* walkWindow = nullptr;  // not owned
  PathObserver* observer = nullptr;      // not owned
  WalkMenu* walkMenu = nullptr;          // owned
  std::int16_t cellWidth = 1;
  std::int16_t cellHeight = -1;  // negative: points above the centre count up
  std::int32_t fullScreen = 0;
  std::int16_t aspectWidth = 0;
  std::int16_t aspectHeight = 0;
  std::uint16_t navOptions = 0;
  ScreenRect frameRect{};
  ScreenRect barRectA{};
  ScreenRect barRectB{};
  std::int16_t lastDrawKind = 0;
  // The tick count (ms) of the latest step or of the press, while the walk
  // goes on.
  std::uint32_t lastStepTick = 0;
  bool walking = false;
};

void SetWalkPaneTargets(WalkNavigationPane& pane, WalkViewWindow* window, PathObserver* observer);
// Also sets the Walk menu's full-screen state and its check.
void SetWalkPaneFullScreen(WalkNavigationPane& pane, std::int32_t value);
// 1 and a new layout when either value changed, else 0. A side below 1
// means no aspect frame: it could give no frame of any size.
std::int16_t SetWalkPaneAspect(WalkNavigationPane& pane, std::int16_t width, std::int16_t height);
void SetWalkPaneOptions(WalkNavigationPane& pane, std::uint16_t word);
std::uint16_t WalkPaneOption(const WalkNavigationPane& pane, std::uint16_t mask);

// Speeds of a signed cell count, |n| capped at 6, per tenth of a second:
// model units 2^(|n|+1) and 1/256 turns 2^(|n|-1), with the sign of n; 0
// for 0.
std::int16_t MoveSpeed(std::int16_t cells);
std::int16_t TurnSpeed(std::int16_t cells);

// The cells, the frame within the pane and its bars, and the observer's
// view size.
void LayoutWalkPane(WalkNavigationPane& pane);
// One tracking step at the pointer, one a frame shown, by the speeds scaled
// to the time since the step before, three tenths of a second at most. The
// first step of a walk goes the time since the press, or nowhere when no
// press started it ("Button Down" off); a step not taken (the button not as
// "Button Down" wants it, the pointer outside) ends the walk. Besides the left button, the flags'
// kMouseMiddle bit (Shift, or the middle button) turns pitch and roll, and
// kMouseRight (Ctrl, or the right button) slides and rises.
void StepWalkObserver(WalkNavigationPane& pane, ScreenPoint point, std::int32_t mouseFlags, bool inside);
// Kind 10 prints, 11 renders for a picture, 1 redraws after a move, any
// other paints.
void DrawWalkPane(WalkNavigationPane& pane, std::int16_t kind);
// Space (the Walk menu at the pointer) and Esc (leave full screen), both in
// full screen only; 1 when taken.
std::int16_t WalkPaneKey(WalkNavigationPane& pane, std::uint16_t key, std::int32_t flags);
// The answer of a command: 1 when handled.
std::int32_t WalkPaneDoCommand(WalkNavigationPane& pane, std::int32_t code);

// Format 10 writes the frame as a BMP picture of the snapshot settings'
// frame size; other formats write nothing and answer 0. -1 when the frame
// size gives no picture or no writer is installed, else the writer's answer.
[[nodiscard]] std::int16_t WalkPaneSnapshot(WalkNavigationPane& pane, Stream& target, std::int16_t format);

// The picture writer of snapshots (installed by the program): the pane draws
// itself into `source`, which is then written to `target`; 0, or the
// writer's failure.
using SnapshotImageWriter = std::int16_t (*)(Pane& pane, Q_Offscreen& source, Stream& target,
                                             const ExportSettingsRecord& settings);
void SetSnapshotImageWriter(SnapshotImageWriter writer);
SnapshotImageWriter InstalledSnapshotImageWriter();

}  // namespace qc
