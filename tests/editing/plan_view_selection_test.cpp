// The plan view's selection rule: one room at a time (the trace root goes
// with any), a second click takes an object out, handles follow in every
// View window and the step reference goes.
#include <gtest/gtest.h>

#include "plan_edit_fixture.h"
#include "w16test/dialogs.h"
#include "w16test/session.h"

namespace qc {
namespace {

using test::PlanEditTest;

class SelectObjectTest : public PlanEditTest {
 protected:
  // A box straight in the model root: another room than the table's.
  EditableObject* Outside() { return scene.Box(scene.Root(), scene.document.walls, 300, 0, 0, 400, 100, 50); }
  w16::testing::Session session;
};

TEST_F(SelectObjectTest, AnObjectJoinsWithItsHandlesAndASecondClickTakesItOut) {
  window.step = scene.table;
  EXPECT_EQ(SelectObject(view, scene.table, 0), 0);
  EXPECT_EQ(Selected(), (std::vector<ModelObject*>{scene.table}));
  EXPECT_EQ(HitPart(*scene.table), kHitWhole);
  EXPECT_EQ(window.step, nullptr) << "the step reference goes";
  EXPECT_EQ(SelectObject(view, scene.rug, 0), 0) << "same room";
  EXPECT_EQ(SelectObject(view, scene.table, 0), 0);
  EXPECT_EQ(Selected(), (std::vector<ModelObject*>{scene.rug}));
  EXPECT_EQ(HitPart(*scene.table), kHitNothing);
  // Shown, shown, taken away: each call draws the handles once, inverting.
  EXPECT_EQ(window.handles, (std::vector<ModelObject*>{scene.table, scene.rug, scene.table}));
}

TEST_F(SelectObjectTest, DeselectingAllTakesEveryHandleAwayAndTheRootNeverJoins) {
  ASSERT_EQ(SelectObject(view, scene.table, 0), 0);
  ASSERT_EQ(SelectObject(view, scene.rug, 0), 0);
  window.handles.clear();
  EXPECT_EQ(SelectObject(view, nullptr, 1), 0);
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(HitPart(*scene.table), kHitNothing);
  EXPECT_EQ(HitPart(*scene.rug), kHitNothing);
  EXPECT_EQ(window.handles, (std::vector<ModelObject*>{nullptr})) << "the whole selection's, while still selected";
  EXPECT_EQ(SelectObject(view, &scene.Root(), 0), 0);
  EXPECT_TRUE(Selected().empty());
  // With the flag an object replaces the selection, whatever its room.
  ASSERT_EQ(SelectObject(view, scene.table, 0), 0);
  EditableObject* outside = Outside();
  EXPECT_EQ(SelectObject(view, outside, 1), 0);
  EXPECT_EQ(Selected(), (std::vector<ModelObject*>{outside}));
}

TEST_F(SelectObjectTest, AnObjectOfAnotherRoomIsRefusedWithTheAlertAndTheSelectionStays) {
  ASSERT_EQ(SelectObject(view, scene.table, 0), 0);
  EditableObject* outside = Outside();
  SetHitPart(*outside, kHitSideEdge);
  window.handles.clear();
  window.step = scene.table;
  w16::testing::AnswerMessageBox(w16::IDOK, kSeparateRoomsAlert);
  EXPECT_EQ(SelectObject(view, outside, 0), 1);
  EXPECT_EQ(w16::testing::ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(Selected(), (std::vector<ModelObject*>{scene.table}));
  EXPECT_EQ(HitPart(*outside), kHitNothing);
  EXPECT_TRUE(window.handles.empty());
  EXPECT_EQ(window.step, nullptr);
}

// Objects of the trace layers lie in the trace root, which counts as a room
// that goes with any other.
TEST_F(SelectObjectTest, ATraceObjectGoesWithAnyRoom) {
  EditableObject* traceRoot = scene.NewEditable();
  MakeModelRoot(*traceRoot);
  view.traceRoot = traceRoot;
  EditableObject* trace = scene.Box(*traceRoot, scene.document.walls, 300, 0, 0, 400, 100, 1);
  ASSERT_EQ(SelectObject(view, scene.table, 0), 0);
  EXPECT_EQ(SelectObject(view, trace, 0), 0);
  EditableObject* outside = Outside();
  ASSERT_EQ(SelectObject(view, nullptr, 1), 0);
  ASSERT_EQ(SelectObject(view, trace, 0), 0);
  EXPECT_EQ(SelectObject(view, outside, 0), 0) << "a trace object first, then any room";
  EXPECT_EQ(Selected(), (std::vector<ModelObject*>{trace, outside}));
  view.traceRoot = nullptr;
  traceRoot->Destroy();
}

}  // namespace
}  // namespace qc
