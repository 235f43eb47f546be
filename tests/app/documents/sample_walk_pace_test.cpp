// The walking pace in the sample model, whatever the frame rate: a second of
// the slowest cell walks about 40 units (a metre) and stays in the living
// room, a second of the slowest turn turns 10/256 of a turn.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "app/program_documents.h"
#include "documents/model_document.h"
#include "framework/document.h"
#include "model/objects/model_object.h"
#include "model/render_data/object_render_data.h"
#include "model/undo/undo_group.h"
#include "program_script.h"
#include "render/path_observer.h"
#include "w16/kernel.h"
#include "w16test/running.h"
#include "w16test/session.h"
#include "walk_window/walk_navigation_pane.h"
#include "walk_window/walk_view_window.h"

namespace qc {
namespace {

namespace script = w16::testing;

constexpr w16::DWORD kSecond = 1000;
constexpr int kHoldLimit = 20000;
constexpr double kFixedUnit = 65536.0;
// The slowest cell: 4 units and 1/256 turn a tenth of a second.
constexpr double kUnitsASecond = 40;
constexpr double kStepUnits = 4;
constexpr double kTurnsASecond = 10;
constexpr double kFullTurn = 256;

// Holds the left button so many cells right and up of the pane's centre
// for a second of the clock, a frame every `frameMs`: the clock moves on a
// frame after the press and after each step, and the button is let go after
// the step a second after the press.
void HoldASecond(const WalkNavigationPane& pane, int right, int up, w16::DWORD frameMs) {
  const auto half = [](int cells) { return cells == 0 ? 0.0 : (cells > 0 ? cells + 0.5 : cells - 0.5); };
  const int x = static_cast<int>(pane.centre.x + half(right) * pane.cellWidth);
  const int y = static_cast<int>(pane.centre.y + half(up) * pane.cellHeight);
  script::MoveTo(pane.childWindow, x, y);
  script::Press();
  const w16::DWORD start = w16::GetTickCount();
  const auto done = [&] {
    if (pane.walking && pane.lastStepTick == w16::GetTickCount()) script::Advance(frameMs);
    return pane.walking && pane.lastStepTick - start >= kSecond;
  };
  EXPECT_TRUE(script::PumpUntil(done, kHoldLimit)) << frameMs << " ms a frame";
  w16::SendMessage(pane.childWindow, w16::WM_LBUTTONUP, 0, w16::MAKELONG(x, y));
  script::Release();
  script::Pump();
}

double Units(Fixed v) { return v / kFixedUnit; }

class SampleWalkPaceTest : public ::testing::TestWithParam<w16::DWORD> {};

TEST_P(SampleWalkPaceTest, ASecondOfTheSlowestCellWalksAMetreAndTurnsTenSteps) {
  const w16::DWORD frameMs = GetParam();
  SetWalkWindowMaker(&MakeWalkViewWindow);
  {
    script::Session session;
    script::WhenIdle([frameMs] {
      ModelFileDocument* document = FrontModel();
      ASSERT_NE(document, nullptr);
      auto* window = dynamic_cast<WalkViewWindow*>(FindViewByKind(*document->content, kKindWalkView));
      ASSERT_NE(window, nullptr);
      ASSERT_NE(window->walkPane, nullptr);
      const WalkNavigationPane& pane = *window->walkPane;
      const PathObserver& observer = *document->content->walkObserver;
      const ObjectRenderData* livingRoom = ChildAt(*document->content->modelRoot, 0)->renderData;
      ASSERT_EQ(observer.space, livingRoom);

      const FixedVector3 from = observer.positionFixed;
      HoldASecond(pane, 0, 1, frameMs);
      const double walked = std::hypot(Units(observer.positionFixed.x - from.x), Units(observer.positionFixed.y - from.y),
                                       Units(observer.positionFixed.z - from.z));
      EXPECT_NEAR(walked, kUnitsASecond, kStepUnits);
      EXPECT_EQ(observer.space, livingRoom) << "still in the living room";

      const Fixed heading = observer.anglesFixed.z;
      const std::int16_t wholeHeading = observer.heading;
      HoldASecond(pane, -1, 0, frameMs);  // left turns left: the heading grows
      // Within the turn of one frame: the last step may end a little past the second.
      const double turned = std::fmod(Units(observer.anglesFixed.z - heading) + kFullTurn, kFullTurn);
      EXPECT_NEAR(turned, kTurnsASecond, kTurnsASecond * frameMs / kSecond);
      EXPECT_EQ(observer.heading, (wholeHeading + static_cast<int>(kTurnsASecond)) % static_cast<int>(kFullTurn));
      // The walk changed the document: its changes are not kept.
      static Strings asked;
      script::QuitRequest();
      Answer(w16::IDNO, &asked);
    });
    EXPECT_EQ(script::RunProgram({SAMPLE_MODEL}), 0);
  }
  SetWalkWindowMaker(nullptr);
  ReleaseUndoList();
}

// A frame a tenth of a second, as the walk went when it stepped a drawn
// frame; then 30, 100 and 300 frames a second.
INSTANTIATE_TEST_SUITE_P(FrameRates, SampleWalkPaceTest, ::testing::Values(100u, 33u, 10u, 3u));

}  // namespace
}  // namespace qc
