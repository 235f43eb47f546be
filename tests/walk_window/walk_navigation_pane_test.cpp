/*
 * Checks how the walk pane turns the pointer into movement. The distance from the pane's centre is
 * counted in cells, the cells give a speed, and the time since the step before scales it into the
 * amounts handed to the observer, which the fixture notes. Around this lie the layout of frame and
 * bars, the keys and commands, and output to screen, printer and snapshot. Loose panes serve where
 * layout and state suffice, shown panes where pixels or menus are needed. The clock is advanced by
 * hand, so the amounts come out exact.
 */
#include "walk_window/walk_navigation_pane.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "walk_window/walk_menu.h"
#include "framework/four_char_code.h"
#include "framework/menu.h"
#include "framework/offscreen.h"
#include "framework/printer_port.h"
#include "framework/stream.h"
#include "model/objects/model_object.h"
#include "settings/bmp_reader.h"
#include "settings/snapshot_writer.h"
#include "w16test/dialogs.h"
#include "w16test/image.h"
#include "w16test/input_script.h"
#include "w16test/menus.h"
#include "w16test/printing.h"
#include "w16test/running.h"
#include "w16test/windows.h"
#include "walk_pane_fixture.h"

namespace qc::test {
namespace {

namespace wt = w16::testing;

// Makes a 16.16 fixed-point number: 1.0 is 65536. The cast cuts off towards zero, so F(1.2) is
// 78643, from 78643.2.
constexpr Fixed F(double v) { return static_cast<Fixed>(v * 65536.0); }
// Takes exactly four characters, the fifth element being the closing null, so a code of another
// length does not compile. The cast gives the signed type that the tests pass to Command.
constexpr std::int32_t Code(const char (&text)[5]) { return static_cast<std::int32_t>(FourCharCode(text)); }

TEST(WalkSpeeds, DoubleWithEachCellUpToSix) {
  struct Row {
    std::int16_t cells, move, turn;
  };
  // One cell gives a move of 4 and a turn of 1, and each further cell doubles both: three cells
  // give 4 x 2 x 2 = 16 and 1 x 2 x 2 = 4. From six cells on they stay at 128 and 32. Negative
  // counts mirror this down to -32768, whose negation does not fit in 16 bits.
  const Row rows[] = {{0, 0, 0},   {1, 4, 1},    {2, 8, 2},    {3, 16, 4},   {4, 32, 8},
                      {5, 64, 16}, {6, 128, 32}, {7, 128, 32}, {-1, -4, -1}, {-3, -16, -4},
                      {-9, -128, -32}, {32767, 128, 32}, {-32768, -128, -32}};
  for (const Row& row : rows) {
    EXPECT_EQ(MoveSpeed(row.cells), row.move) << row.cells;
    EXPECT_EQ(TurnSpeed(row.cells), row.turn) << row.cells;
  }
}

TEST_F(WalkPaneTest, LayoutsGiveCellsFrameBarsAndViewSize) {
  struct Row {
    std::int16_t width, height, aspectWidth, aspectHeight;
    std::int16_t cellWidth, cellHeight;
    ScreenRect frame, barA, barB;
    std::int16_t halfWidth, halfHeight;
  };
  // A cell is a sixth of half the width and a seventh of half the height: 320 / 6 gives 53 and 150
  // / 7 gives 21, stored negative because cells count upwards while y grows downwards. At 133 to
  // 100, a height of 300 allows a width of 399, so the frame runs from 121 to 520 and the bars
  // take the 121 and 120 pixels left over. Half of an odd size is rounded up: 399 gives 200, and
  // 301 gives 151.
  const Row rows[] = {
      {640, 300, 0, 0, 53, -21, {0, 0, 640, 300}, {}, {}, 320, 150},
      {640, 300, 133, 100, 53, -21, {121, 0, 520, 300}, {0, 0, 121, 300}, {520, 0, 640, 300}, 200, 150},
      {400, 400, 133, 100, 33, -28, {0, 50, 400, 351}, {0, 0, 400, 50}, {0, 351, 400, 400}, 200, 151},
      // Too small for a sixth or a seventh: cells of one pixel.
      {10, 10, 0, 0, 1, -1, {0, 0, 10, 10}, {}, {}, 5, 5},
  };
  for (const Row& row : rows) {
    WalkNavigationPane& pane = LoosePane(row.width, row.height);
    // The pane was already laid out without an aspect, so for the rows with one this call must lay
    // it out anew and pass the new view size to the observer.
    SetWalkPaneAspect(pane, row.aspectWidth, row.aspectHeight);
    const std::string at = std::to_string(row.width) + " x " + std::to_string(row.height);
    EXPECT_EQ(pane.cellWidth, row.cellWidth) << at;
    EXPECT_EQ(pane.cellHeight, row.cellHeight) << at;
    EXPECT_EQ(pane.frameRect, row.frame) << at;
    EXPECT_EQ(pane.barRectA, row.barA) << at;
    EXPECT_EQ(pane.barRectB, row.barB) << at;
    EXPECT_EQ(Observer().halfWidth, row.halfWidth) << at;
    EXPECT_EQ(Observer().halfHeight, row.halfHeight) << at;
    // LoosePane overwrites the pointer without deleting the pane before, so the loop has to do it.
    // Setting it to null keeps TearDown from deleting the last pane twice.
    delete loosePane;
    loosePane = nullptr;
  }
}

// A stored aspect side below 1 would give a frame of negative size and a
// negative view size.
TEST_F(WalkPaneTest, AnAspectSideBelowOneIsNoAspectFrame) {
  WalkNavigationPane& pane = LoosePane(640, 300);
  // The result tells whether the stored aspect changed: 1 the first time, 0 for the same pair
  // again.
  EXPECT_EQ(SetWalkPaneAspect(pane, 133, 100), 1);
  EXPECT_EQ(SetWalkPaneAspect(pane, 133, 100), 0);
  // One side below 1 drops the whole pair to 0, 0. That is a change here, but no longer one for
  // the two calls below, which come down to the same 0, 0 and so return 0.
  EXPECT_EQ(SetWalkPaneAspect(pane, -133, 100), 1);
  EXPECT_EQ(pane.aspectWidth, 0);
  EXPECT_EQ(pane.aspectHeight, 0);
  EXPECT_EQ(pane.frameRect, (ScreenRect{0, 0, 640, 300}));
  EXPECT_EQ(pane.barRectA, ScreenRect{});
  EXPECT_EQ(SetWalkPaneAspect(pane, 4, 0), 0);
  EXPECT_EQ(SetWalkPaneAspect(pane, 0, -3), 0);
  EXPECT_EQ(Observer().halfWidth, 320);
  EXPECT_EQ(Observer().halfHeight, 150);
}

// A step of whole amounts per tenth of a second: forward, sideways, rise,
// then heading, pitch, roll.
constexpr w16::DWORD kTenth = 100;

// Builds the expected step from plain numbers, the moves first and then the turns, in the order
// StepObserver receives them.
Step Walked(double forward, double sideways, double rise, double heading, double pitch, double roll,
            bool collision = false) {
  return {{F(forward), F(sideways), F(rise)}, {F(heading), F(pitch), F(roll)}, collision};
}

// A step a tenth of a second after the one before: the speeds' own amounts.
TEST_F(WalkPaneTest, StepsMoveByTheCellsUnderThePointer) {
  // 640 x 300: centre (320, 150), cells 53 wide and 21 high.
  constexpr std::int32_t kHeld = kMouseButtonHeld;
  struct Row {
    const char* what;
    ScreenPoint point;
    std::int32_t flags;
    std::uint16_t options;
    std::vector<Step> steps;
  };
  // Distances are cut to whole cells: 479 is 159 pixels right of the centre, 159 / 53 = 3 cells, a
  // turn of 4, and to the right the heading falls. (330, 140) is less than a cell away both ways
  // and gives zeros. The middle-button flag stands for Shift and the right-button flag for Ctrl. A
  // step is taken when the button's state agrees with the option: held with Button Down on, not
  // held with it off.
  const Row rows[] = {
      {"1 cell above", {320, 129}, kHeld, kWalkButtonDown, {Walked(4, 0, 0, 0, 0, 0)}},
      {"6 cells above", {320, 24}, kHeld, kWalkButtonDown, {Walked(128, 0, 0, 0, 0, 0)}},
      {"7 cells above", {320, 3}, kHeld, kWalkButtonDown, {Walked(128, 0, 0, 0, 0, 0)}},
      {"2 cells below", {320, 193}, kHeld, kWalkButtonDown, {Walked(-8, 0, 0, 0, 0, 0)}},
      {"3 cells right", {479, 150}, kHeld, kWalkButtonDown, {Walked(0, 0, 0, -4, 0, 0)}},
      {"3 right with Shift", {479, 150}, kHeld | kMouseMiddle, kWalkButtonDown, {Walked(0, 0, 0, 0, 0, 4)}},
      {"1 above with Shift", {320, 129}, kHeld | kMouseMiddle, kWalkButtonDown, {Walked(0, 0, 0, 0, 1, 0)}},
      {"Ctrl: 2 left, 1 above", {214, 129}, kHeld | kMouseRight, kWalkButtonDown, {Walked(0, -8, 4, 0, 0, 0)}},
      {"Ctrl wins over Shift", {214, 129}, kHeld | kMouseRight | kMouseMiddle, kWalkButtonDown,
       {Walked(0, -8, 4, 0, 0, 0)}},
      {"centre cell", {330, 140}, kHeld, kWalkButtonDown, {Walked(0, 0, 0, 0, 0, 0)}},
      {"with collisions", {320, 129}, kHeld, kWalkButtonDown | kWalkCollisions, {Walked(4, 0, 0, 0, 0, 0, true)}},
      {"Button Down on, no button", {320, 129}, 0, kWalkButtonDown, {}},
      {"Button Down off, button held", {320, 129}, kHeld, 0, {}},
      {"Button Down off, no button", {320, 129}, 0, 0, {Walked(4, 0, 0, 0, 0, 0)}},
  };
  for (const Row& row : rows) {
    WalkNavigationPane& pane = LoosePane(640, 300);
    SetWalkPaneOptions(pane, row.options);
    // This first step just starts the walk: no time has passed yet, so its amounts are zero. Its
    // note and message are cleared below, and the second step, 100 ms later, gets the full speeds.
    StepWalkObserver(pane, row.point, row.flags, true);
    Observer().noted.clear();
    walkWindow->messages.clear();
    wt::Advance(kTenth);
    StepWalkObserver(pane, row.point, row.flags, true);
    EXPECT_EQ(Observer().noted, row.steps) << row.what;
    // The centre cell's step has zero amounts but still counts as a step and is announced; a step
    // not taken sends nothing.
    const std::vector<WalkMessage> told =
        row.steps.empty() ? std::vector<WalkMessage>{} : std::vector<WalkMessage>{{5, 1015}};
    EXPECT_EQ(walkWindow->messages, told) << row.what;
    delete loosePane;
    loosePane = nullptr;
  }
}

// Steps scale the amounts to the time since the step before, up to three
// tenths. A walk starts at the press, or with no press at its first step;
// a step not taken (the button let go, the pointer gone) ends it.
TEST_F(WalkPaneTest, StepsScaleTheSpeedsByTheTimeSinceTheStepBefore) {
  constexpr ScreenPoint kOneAbove{320, 129};
  constexpr ScreenPoint kOneLeft{267, 150};
  constexpr std::int32_t kHeld = kMouseButtonHeld;
  const Step none = Walked(0, 0, 0, 0, 0, 0);
  struct Row {
    const char* what;
    bool press;         // the button pressed first
    w16::DWORD before;  // ms on the clock before the step
    ScreenPoint point;
    std::int32_t flags;
    bool inside;
    std::vector<Step> steps;
  };
  // The rows run in order on one pane, and each builds on the time and walk state left by the one
  // before. Ten ms of a speed of 4 make 4 x 10 / 100 = 0.4, which is 26214 in fixed point; 250 ms
  // of a turn of 1 make 2.5; and 5000 ms count as 300, so 4 becomes 12. After a release, the 500
  // ms wait is not made up for: the next step starts a new walk at zero.
  const Row rows[] = {
      {"a first step with no press: no time", false, 40, kOneAbove, kHeld, true, {none}},
      {"10 ms later", false, 10, kOneAbove, kHeld, true, {{{26214, 0, 0}, {0, 0, 0}, false}}},
      {"no time", false, 0, kOneAbove, kHeld, true, {none}},
      {"a tenth", false, 100, kOneAbove, kHeld, true, {Walked(4, 0, 0, 0, 0, 0)}},
      {"a turn, 250 ms", false, 250, kOneLeft, kHeld, true, {Walked(0, 0, 0, 2.5, 0, 0)}},
      {"a stall of 5 s: three tenths", false, 5000, kOneAbove, kHeld, true, {Walked(12, 0, 0, 0, 0, 0)}},
      {"released", false, 50, kOneAbove, 0, true, {}},
      {"held again with no press", false, 500, kOneAbove, kHeld, true, {none}},
      {"released again", false, 50, kOneAbove, 0, true, {}},
      {"30 ms after a press", true, 30, kOneAbove, kHeld, true, {Walked(1.2, 0, 0, 0, 0, 0)}},
      {"outside", false, 50, kOneAbove, kHeld, false, {}},
      {"inside again", false, 50, kOneAbove, kHeld, true, {none}},
  };
  WalkNavigationPane& pane = LoosePane(640, 300);
  SetWalkPaneOptions(pane, kWalkButtonDown);
  for (const Row& row : rows) {
    // The press comes before the clock moves, so the 30 ms of that row are already walking time
    // and give 4 x 0.3 = 1.2 on the very first step.
    if (row.press) pane.MouseDown(row.point, row.flags);
    Observer().noted.clear();
    wt::Advance(row.before);
    StepWalkObserver(pane, row.point, row.flags, row.inside);
    EXPECT_EQ(Observer().noted, row.steps) << row.what;
  }
}

TEST_F(WalkPaneTest, AStepOutsideThePaneDoesNothing) {
  WalkNavigationPane& pane = LoosePane(640, 300);
  SetWalkPaneOptions(pane, kWalkButtonDown);
  // The point and the held button would give a step forward; the false for inside alone prevents
  // it.
  pane.MouseMoved({320, 129}, kMouseButtonHeld, false);
  EXPECT_TRUE(Observer().noted.empty());
  EXPECT_TRUE(walkWindow->messages.empty());
}

TEST_F(WalkPaneTest, PressAndReleaseShowTheAnglesByButtonDown) {
  WalkNavigationPane& pane = LoosePane(640, 300);
  // The angles are told at the moment walking stops. With Button Down on, that is the release;
  // with it off, the walk goes on without the button, so it is the press.
  const std::vector<WalkMessage> angles{{7, 1020}};
  SetWalkPaneOptions(pane, kWalkButtonDown);
  pane.MouseDown({1, 1}, kMouseButtonHeld);
  EXPECT_TRUE(walkWindow->messages.empty());
  pane.MouseUp({1, 1}, 0);
  EXPECT_EQ(walkWindow->messages, angles);
  walkWindow->messages.clear();
  SetWalkPaneOptions(pane, 0);
  pane.MouseUp({1, 1}, 0);
  EXPECT_TRUE(walkWindow->messages.empty());
  pane.MouseDown({1, 1}, kMouseButtonHeld);
  EXPECT_EQ(walkWindow->messages, angles);
}

TEST_F(WalkPaneTest, TheOptionWordAndContinuousTracking) {
  WalkNavigationPane& pane = LoosePane(64, 64);
  SetWalkPaneOptions(pane, kWalkCrossHair | kWalkCollisions);
  // The result is the option word masked with the bits asked for, not a plain 1 or 0, so asking
  // with 0xFFFF returns the whole word.
  EXPECT_EQ(WalkPaneOption(pane, kWalkCrossHair), kWalkCrossHair);
  EXPECT_EQ(WalkPaneOption(pane, kWalkButtonDown | kWalkVelocityGrid), 0);
  EXPECT_EQ(WalkPaneOption(pane, 0xFFFF), kWalkCrossHair | kWalkCollisions);
  // Tracking without a button follows the program-wide flag and not the pane's own Button Down
  // option, which is off in both checks.
  SetMoveWithoutButton(true);
  EXPECT_EQ(pane.WantsContinuousTracking(), 1);
  SetMoveWithoutButton(false);
  EXPECT_EQ(pane.WantsContinuousTracking(), 0);
}

TEST_F(WalkPaneTest, SpaceAndEscAreTakenInFullScreenOnly) {
  WalkNavigationPane& pane = LoosePane(640, 300);
  // Key returns 1 for a key it has used and 0 for one it leaves to others. Outside full screen
  // both keys are left.
  for (const std::uint16_t key : {std::uint16_t{w16::VK_ESCAPE}, std::uint16_t{w16::VK_SPACE}})
    EXPECT_EQ(pane.Key(key, 0), 0) << key;
  SetWalkPaneFullScreen(pane, 1);
  EXPECT_EQ(pane.Key('A', 0), 0);
  // This has to come before the accepted Esc below: the checks that follow show that the refused
  // key left the pane in full screen.
  EXPECT_EQ(pane.Key(w16::VK_ESCAPE, kMouseButtonHeld), 0);  // refused with the button held
  // The menu's "Full Screen" follows the pane's state.
  EXPECT_EQ(pane.walkMenu->fullScreenState, 1);
  EXPECT_TRUE(MenuIsItemChecked(*pane.walkMenu, kWalkItemFullScreen));
  // Esc leaves full screen through the menu's "Full Screen".
  EXPECT_EQ(pane.Key(w16::VK_ESCAPE, 0), 1);
  EXPECT_EQ(pane.walkMenu->fullScreenState, 0);
  EXPECT_FALSE(MenuIsItemChecked(*pane.walkMenu, kWalkItemFullScreen));
}

// In full screen there is no menu bar: Space pops the Walk menu up at the
// pointer, runs the choice and redraws.
TEST_F(WalkPaneTest, SpaceInFullScreenRunsTheWalkMenuAtThePointer) {
  WalkNavigationPane& pane = ShownPane(640, 300);
  SetWalkPaneFullScreen(pane, 1);
  Navigation().flags = 0;
  // The answer is set up in advance because the menu opens and closes inside the Key call.
  wt::AnswerMenuPath("Cross Hair");
  EXPECT_EQ(pane.Key(w16::VK_SPACE, 0), 1);
  ASSERT_EQ(wt::ShownMenus().size(), 1u);
  EXPECT_EQ(wt::ShownMenus()[0].items.size(), 14u);
  EXPECT_EQ(Navigation().flags, kNavCrossHair);
  // The choice goes through the menu's ordinary command, so the window hears the same message as
  // from a menu bar.
  EXPECT_EQ(walkWindow->messages, (std::vector<WalkMessage>{{5, 1014}}));
  EXPECT_EQ(pane.lastDrawKind, 1);
  // Dismissed without a choice, it changes nothing but still redraws.
  pane.lastDrawKind = 0;
  wt::CancelMenu();
  EXPECT_EQ(pane.Key(w16::VK_SPACE, 0), 1);
  EXPECT_EQ(Navigation().flags, kNavCrossHair);
  EXPECT_EQ(pane.lastDrawKind, 1);
}

TEST_F(WalkPaneTest, CommandsLevelGoHomeSetHomeAndOpenTheLighting) {
  WalkNavigationPane& pane = LoosePane(640, 300);
  ModelDefaultsPrefs& defaults = *walkWindow->preferences.modelDefaults;
  // The home position is fixed point, while SetObserverPosition takes whole units; CTRO must bring
  // the observer to 100, -200, 60.
  defaults.observerHome = {F(100), F(-200), F(60)};
  Observer().SetObserverPosition(5, 6, 7);
  Observer().SetObserverAngles(10, 20, 30);

  EXPECT_EQ(pane.Command(Code("TILT"), 0), 1);
  EXPECT_EQ(Observer().pitch, 0);
  EXPECT_EQ(Observer().roll, 0);
  // Levelling clears pitch and roll but keeps the heading, so the observer still looks the same
  // way.
  EXPECT_EQ(Observer().heading, 30);
  EXPECT_EQ(pane.Command(Code("ELIT"), 0), 1);
  EXPECT_EQ(pane.Command(Code("CTRO"), 0), 1);
  EXPECT_EQ(Observer().x, 100);
  EXPECT_EQ(Observer().y, -200);
  EXPECT_EQ(Observer().z, 60);
  EXPECT_EQ(Observer().heading, 0);
  const std::vector<WalkMessage> told{{7, 1015}, {6, 1021}, {5, 1015}};
  // The three commands each send one message of their own kind, in the order they were given.
  EXPECT_EQ(walkWindow->messages, told);

  // A position with a fraction shows that setting the home copies the full fixed-point value and
  // does not round 12.5 to a whole unit.
  Observer().SetObserverPositionFixed(F(12.5), F(-3), F(40));
  EXPECT_EQ(pane.Command(Code("CTRV"), 0), 1);
  EXPECT_EQ(defaults.observerHome, Observer().positionFixed);
  EXPECT_EQ(pane.Command(Code("ZOOM"), 0), 0);
  // Setting the home and the unknown code ZOOM add no message; ZOOM is also reported as not
  // handled.
  EXPECT_EQ(walkWindow->messages.size(), told.size());
}

TEST_F(WalkPaneTest, TheMenuJoinsThePanesMenusAndKnowsTheWindow) {
  WalkNavigationPane& pane = LoosePane(64, 64);
  ASSERT_NE(pane.walkMenu, nullptr);
  ASSERT_NE(pane.menus, nullptr);
  EXPECT_EQ(OwnerMenuAt(*pane.menus, 0), pane.walkMenu);
  // The link comes from SetWalkPaneTargets, which the fixture calls after Init. Without it the
  // menu's commands would change no preferences.
  EXPECT_EQ(pane.walkMenu->walkWindow, walkWindow.get());
}

// The golden frame: an empty model's background (the root's colour) with
// the aspect bars, the cross hair and the velocity grid, copied to the
// screen.
TEST_F(WalkPaneTest, ThePaneOnTheScreen) {
  SetObjectColor(*holder.Root(), {0x8000, 0xA000, 0xFFFF}, 0xFFFF, kObjectBothSides);
  WalkNavigationPane& pane = ShownPane(640, 300);
  SetObserverOptions(Observer(), kOptionFill | kOptionShaded | kOptionSeeIn | kOptionSeeOut | kOptionSeeThrough);
  SetWalkPaneOptions(pane, kWalkCrossHair | kWalkVelocityGrid);
  // On this size the bars cover x from 0 to 121 and from 520 to 640, which is why the probes at 60
  // and 600 below must be black.
  SetWalkPaneAspect(pane, 133, 100);
  PaneRedraw(pane, kDrawPainted);
  const wt::Image image = wt::ReadWindow(pane.childWindow);
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 300);
  wt::ExpectImage(image, "golden/walk_pane_32");
  EXPECT_EQ(image.RgbAt(60, 250), w16::RGB(0, 0, 0));   // a bar
  EXPECT_EQ(image.RgbAt(600, 20), w16::RGB(0, 0, 0));
  // The pane's centre is at x 320, so these two probes lie 9 and 11 pixels to its left, on either
  // side of the change from black arm to white tip.
  EXPECT_EQ(image.RgbAt(311, 150), w16::RGB(0, 0, 0));        // the cross hair's arm
  EXPECT_EQ(image.RgbAt(309, 150), w16::RGB(255, 255, 255));  // its tip
  EXPECT_EQ(pane.lastDrawKind, kDrawPainted);
}

// A redraw after a redraw copies only the frame: what lies in the bars
// stays as it was on the screen.
TEST_F(WalkPaneTest, RedrawsAfterRedrawsLeaveTheBarsAlone) {
  WalkNavigationPane& pane = ShownPane(640, 300);
  SetWalkPaneAspect(pane, 133, 100);
  // Two redraws of the same kind come first, so that the one under test follows a redraw and may
  // copy less than the whole pane.
  PaneRedraw(pane, 1);
  PaneRedraw(pane, 1);
  // The red goes straight to the screen through the pane's device context, between PaneBeginDraw
  // and PaneEndDraw, and fills exactly the left bar. As the pane's off-screen picture knows
  // nothing of it, red that survives proves the bar was not copied.
  PaneBeginDraw(pane);
  const w16::RECT bar{0, 0, 121, 300};
  w16::HBRUSH red = w16::CreateSolidBrush(w16::RGB(255, 0, 0));
  w16::FillRect(pane.dc, &bar, red);
  w16::DeleteObject(red);
  PaneEndDraw(pane);
  PaneRedraw(pane, 1);
  EXPECT_EQ(wt::ReadWindow(pane.childWindow).RgbAt(60, 150), w16::RGB(255, 0, 0));
  // The velocity grid reaches beyond the frame: the whole pane is copied.
  SetWalkPaneOptions(pane, kWalkVelocityGrid);
  PaneRedraw(pane, 1);
  EXPECT_EQ(wt::ReadWindow(pane.childWindow).RgbAt(60, 150), w16::RGB(0, 0, 0));
}

TEST_F(WalkPaneTest, PrintingPutsTheFrameOnOnePage) {
  WalkNavigationPane& pane = ShownPane(640, 300);
  document_.printerPort = new PrinterPort();
  InitPrinterPort(*document_.printerPort);
  // Kept for the check after the job: printing without fill must leave the observer's options as
  // they were.
  const std::uint16_t options = GetObserverOptions(Observer(), 0xFFFF);
  Rendering().printWithoutFill = 1;
  // The print dialog runs inside the command, so its answer and the recording printer have to be
  // chosen first.
  wt::AnswerPrintDlg({wt::kRecordingPrinter});
  EXPECT_EQ(pane.Command(Code("PRNT"), 0), 1);
  // The test made this port, so it frees it and clears the document's pointer before the fixture
  // closes the window.
  FreePrinterPort(document_.printerPort);
  document_.printerPort = nullptr;

  const std::vector<wt::RecordedPrintJob> jobs = wt::RecordedPrintJobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].pageCount, 1u);
  EXPECT_EQ(jobs[0].state, wt::RecordedPrintJob::State::Ended);
  EXPECT_TRUE(wt::ShownMessageBoxes().empty());
  EXPECT_EQ(GetObserverOptions(Observer(), 0xFFFF), options);
  // Back from the page, the frame is the pane's again.
  EXPECT_EQ(pane.frameRect, (ScreenRect{0, 0, 640, 300}));
  EXPECT_EQ(Observer().halfWidth, 320);
}

// Installs the BMP writer for snapshots. The writer is one hook for the whole program, so TearDown
// takes it out again, or later tests would find a writer they did not set.
class WalkSnapshotTest : public WalkPaneTest {
 protected:
  void SetUp() override {
    WalkPaneTest::SetUp();
    SetSnapshotImageWriter(&WriteBmpSnapshot);
  }
  void TearDown() override {
    SetSnapshotImageWriter(nullptr);
    WalkPaneTest::TearDown();
  }
  ExportSettingsRecord& Settings() { return *walkWindow->preferences.snapshot; }
};

TEST_F(WalkSnapshotTest, AFrameOfNoSizeWritesNothingAndSaysSo) {
  WalkNavigationPane& pane = ShownPane(320, 200);
  Settings().sizePreset = kSizeCustom;
  // The corners are left, top, right, bottom: the first frame is empty, the second has a width of
  // 5 - 10 = -5 and the third a height of -2.
  for (const ScreenRect frame : {ScreenRect{0, 0, 0, 0}, ScreenRect{10, 10, 5, 40}, ScreenRect{0, 0, 40, -2}}) {
    Settings().customFrame = frame;
    Stream target(kStreamWrite);
    EXPECT_EQ(WalkPaneSnapshot(pane, target, kExportBmp), -1);
    // The position still at 0 shows that the sizes are refused before a header or anything else
    // reaches the stream.
    EXPECT_EQ(target.StreamPosition(), 0);
  }
  Settings().customFrame = {0, 0, 32767, 32767};  // more than any bitmap holds
  Stream target(kStreamWrite);
  EXPECT_EQ(WalkPaneSnapshot(pane, target, kExportBmp), -1);
  // Without a writer nothing can be written.
  Settings().customFrame = {0, 0, 40, 30};
  // The frame is now a valid 40 x 30, so the -1 that follows can come just from the missing
  // writer.
  SetSnapshotImageWriter(nullptr);
  EXPECT_EQ(WalkPaneSnapshot(pane, target, kExportBmp), -1);
  // For format number 4 the result is 0 even with no writer set, so callers cannot read 0 as proof
  // of a written picture.
  EXPECT_EQ(WalkPaneSnapshot(pane, target, 4), 0);
}

TEST_F(WalkSnapshotTest, ABmpSnapshotReadsBackAtTheFrameSize) {
  WalkNavigationPane& pane = ShownPane(320, 200);
  // The cross hair is switched on so that its absence can be seen: (75, 45), close to the
  // picture's centre at (80, 45), must have the same colour as (5, 5) near the corner.
  SetWalkPaneOptions(pane, kWalkCrossHair);
  Settings().sizePreset = kSizeCustom;
  Settings().customFrame = {0, 0, 160, 90};
  Settings().colorDepth = 24;
  Stream target(kStreamWrite);
  ASSERT_EQ(WalkPaneSnapshot(pane, target, kExportBmp), 0);
  // The same stream serves for writing and reading, so it has to change mode and go back to the
  // start before the reader looks for the header.
  ASSERT_EQ(target.StreamSetMode(kStreamRead), 0);
  ASSERT_EQ(target.StreamSeek(0), 0);
  BmpReader reader;
  ASSERT_EQ(InitBmpReader(reader, &target), 0);
  ASSERT_EQ(BmpReaderRead(reader, 0), 0);
  Q_Offscreen* image = GetReaderImage(reader);
  ASSERT_NE(image, nullptr);
  // The size is that of the custom frame and not the pane's 320 x 200, so the picture was drawn
  // for the frame and not copied from the screen.
  EXPECT_EQ(image->bounds, (ScreenRect{0, 0, 160, 90}));
  // The picture is the frame alone: no overlays.
  EXPECT_EQ(image->GetPixel(75, 45), image->GetPixel(5, 5));
  // The pane is laid out for itself again.
  EXPECT_EQ(pane.frameRect, (ScreenRect{0, 0, 320, 200}));
  EXPECT_EQ(pane.lastDrawKind, kDrawPicture);
}

}  // namespace
}  // namespace qc::test
