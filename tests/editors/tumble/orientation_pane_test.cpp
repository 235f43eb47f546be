// Orientation panes: their look at the identity and turned to the top, the
// four steps of a turn toward a face, the Shift constraints of a drag, the
// owner's news (held back by Ctrl until the release), the double click
// beside every face, and the angles the walk window shows.
#include "editors/tumble/orientation_pane.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "preview_fixture.h"

namespace qc::testing {
namespace {

constexpr std::int16_t kTopFace = 4;
constexpr std::int32_t kHeld = kMouseButtonHeld;
constexpr std::int32_t kShift = kMouseMiddle;
constexpr std::int32_t kCtrl = kMouseRight;
constexpr std::int16_t kOne = kOrientationOne;
const Matrix kIdentity{{{kOne, 0, 0}, {0, kOne, 0}, {0, 0, kOne}}};

// A press, moves and a release straight to the pane's operations, each
// within drawing as the window's procedure has it.
void Drag(Pane& pane, ScreenPoint press, const std::vector<ScreenPoint>& moves, std::int32_t flags) {
  PaneBeginDraw(pane);
  pane.MouseDown(press, flags | kHeld);
  for (const ScreenPoint& p : moves) {
    PaneBeginDraw(pane);
    pane.MouseMoved(p, flags | kHeld, true);
  }
  PaneBeginDraw(pane);
  pane.MouseUp(moves.empty() ? press : moves.back(), flags);
  PaneEndDraw(pane);
}

TEST_F(PreviewTest, TheCubeShowsItsFrontAtFirstAndItsTopTurnedThere) {
  ObjectOrientationPane& pane = ShownPane();
  EXPECT_EQ(MatrixOf(pane), kIdentity);
  w16::testing::ExpectImage(w16::testing::ReadWindow(pane.childWindow), "golden/orientation_front_32");

  std::vector<Matrix> steps;
  OrientationMatrix turned = pane.matrix;
  TurnMatrixToFace(turned, *PreviewFaceSurface(pane, kTopFace), [&] {
    Matrix m{};
    OrientationGetMatrix(turned, m.m);
    steps.push_back(m);
  });
  const std::vector<Matrix> expected{
      {{{kOne, 0, 0}, {0, 15544, 5181}, {0, -5181, 15544}}},
      {{{kOne, 0, 0}, {0, 11585, 11585}, {0, -11585, 11585}}},
      {{{kOne, 0, 0}, {0, 5181, 15544}, {0, -15544, 5181}}},
      {{{kOne, 0, 0}, {0, 0, kOne}, {0, -kOne, 0}}},
  };
  EXPECT_EQ(steps, expected);

  TurnPreviewToFace(pane, kTopFace);
  EXPECT_EQ(MatrixOf(pane), expected.back());
  w16::testing::Pump();
  w16::testing::ExpectImage(w16::testing::ReadWindow(pane.childWindow), "golden/orientation_top_32");
}

// Which columns of the matrix a drag left as they were: an XY turn keeps
// the third, a roll (XZ) the second, a YZ turn the first (up to the
// rounding of the re-orthonormalisation).
bool ColumnKept(const Matrix& m, int column) {
  for (int row = 0; row < 3; ++row)
    if (std::abs(m.m[row][column] - kIdentity.m[row][column]) > 1) return false;
  return true;
}

TEST_F(PreviewTest, AShiftDragKeepsTheAxisItsFirstLeadingStepChose) {
  const struct {
    const char* what;
    ScreenPoint press;
    std::vector<ScreenPoint> moves;
    std::int32_t flags;
    std::vector<std::uint8_t> locks;  // after each move
    int keptColumn;                   // -1: none need stay
  } cases[] = {
      {"horizontal, inside the ball", {50, 60}, {{55, 60}, {58, 66}, {60, 75}}, kShift,
       {kAxisLockHorizontal, kAxisLockHorizontal, kAxisLockHorizontal}, 2},
      {"vertical, inside the ball", {60, 50}, {{60, 56}, {66, 58}, {75, 60}}, kShift,
       {kAxisLockVertical, kAxisLockVertical, kAxisLockVertical}, 0},
      {"from outside the ball", {5, 5}, {{5, 12}, {12, 12}, {20, 14}}, kShift,
       {kAxisLockRoll, kAxisLockRoll, kAxisLockRoll}, 1},
      {"diagonal first", {50, 60}, {{52, 62}, {54, 64}, {60, 66}}, kShift,
       {kAxisLockNone, kAxisLockNone, kAxisLockHorizontal}, -1},
      {"without Shift", {50, 60}, {{55, 60}, {58, 66}}, 0, {kAxisLockNone, kAxisLockNone}, -1},
  };
  ObjectOrientationPane& pane = ShownPane();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetPaneMatrix(pane, kIdentity.m);
    PaneBeginDraw(pane);
    pane.MouseDown(c.press, c.flags | kHeld);
    std::vector<std::uint8_t> locks;
    for (const ScreenPoint& p : c.moves) {
      PaneBeginDraw(pane);
      pane.MouseMoved(p, c.flags | kHeld, true);
      locks.push_back(pane.axisLock);
    }
    pane.MouseUp(c.moves.back(), c.flags);
    PaneEndDraw(pane);
    EXPECT_EQ(locks, c.locks);
    EXPECT_NE(MatrixOf(pane), kIdentity);
    if (c.keptColumn >= 0) {
      for (int column = 0; column < 3; ++column)
        EXPECT_EQ(ColumnKept(MatrixOf(pane), column), column == c.keptColumn) << column;
    }
  }
}

TEST_F(PreviewTest, TheOwnerHearsOfEveryStepButWithCtrlOnlyOnceAtTheRelease) {
  ObjectOrientationPane& pane = ShownPane();
  Drag(pane, {50, 60}, {{55, 60}, {58, 62}}, 0);
  EXPECT_EQ(Turns(), 3);  // two steps and the release
  owner_->messages.clear();

  Drag(pane, {50, 60}, {{55, 60}, {58, 62}}, kCtrl);
  EXPECT_EQ(Turns(), 1);
  owner_->messages.clear();

  Drag(pane, {50, 60}, {}, kCtrl);  // no movement: no news
  EXPECT_EQ(Turns(), 0);
}

TEST_F(PreviewTest, MovingWithoutAButtonTurnsNothingWhileMomentumIsOff) {
  ObjectOrientationPane& pane = ShownPane();
  Drag(pane, {50, 60}, {{55, 60}}, 0);
  const Matrix turned = MatrixOf(pane);
  PaneBeginDraw(pane);
  pane.MouseMoved({70, 70}, 0, true);
  pane.MouseMoved({80, 75}, 0, true);
  PaneEndDraw(pane);
  EXPECT_EQ(MatrixOf(pane), turned);
}

TEST_F(PreviewTest, ADoubleClickTurnsTheFaceHitTowardTheViewerAndBesideEveryFaceNothing) {
  ObjectOrientationPane& pane = ShownPane();
  PaneBeginDraw(pane);
  pane.MouseDown({3, 3}, kHeld | kMouseDoubleClick);
  PaneEndDraw(pane);
  EXPECT_EQ(MatrixOf(pane), kIdentity);
  EXPECT_EQ(Turns(), 0);

  SetOrientationAngles(pane, 0, -32, 0);  // the top comes into view
  w16::testing::Pump();
  PaneBeginDraw(pane);
  pane.MouseDown({60, 40}, kHeld | kMouseDoubleClick);
  PaneEndDraw(pane);
  EXPECT_EQ(Turns(), 1);
  EXPECT_EQ(MatrixOf(pane), (Matrix{{{kOne, 0, 0}, {0, 0, kOne}, {0, -kOne, 0}}}));
}

TEST_F(PreviewTest, AnglesTurnAboutTheVerticalAxisFirst) {
  ObjectOrientationPane& pane = ShownPane();
  OrientationMatrix heading{};
  OrientationIdentity(heading);
  OrientationTurnXY(heading, -64 * 64);
  Orthonormalize(heading);
  pane.ShowPreviewAngles(0, 0, 64);  // a quarter turn of heading
  Matrix expected{};
  OrientationGetMatrix(heading, expected.m);
  EXPECT_EQ(MatrixOf(pane), expected);
  EXPECT_TRUE(ColumnKept(MatrixOf(pane), 2));
}

}  // namespace
}  // namespace qc::testing
