// New prisms from an outline gesture and the edits that give the whole
// selection one value, on the plan scene's room.
#include <gtest/gtest.h>

#include "editing/model_window.h"
#include "model/objects/prism.h"
#include "plan_edit_fixture.h"
#include "w16test/session.h"
#include "w16test/sound.h"

namespace qc {
namespace {

using test::F;

// Feeds outline points and the end of a gesture to the view directly, without mouse events. The
// base for the creation tests and for the selection edits further down.
class CreationTest : public test::PlanEditTest {
 protected:
  CreationTest() {
    InstallObjectEdits();
    window.layer = scene.document.furniture;
  }
  ~CreationTest() override { SetObjectEdits(nullptr); }

  // A square drawn with the tool inside the room, Top View x 20 to 40, y 20
  // to 40; the gesture ends at its middle.
  EditableObject* Draw(std::int16_t tool, int points = 4) {
    view.tool = tool;
    RecordOutlinePoint(view, {0, 0}, {0, 0}, false);
    const FixedPoint corners[] = {{F(20), F(20)}, {F(40), F(20)}, {F(40), F(40)}, {F(20), F(40)}};
    // The index wraps round the four corners, so any number of points can be recorded.
    for (int i = 0; i < points; ++i) RecordOutlinePoint(view, corners[i % 4], {0, 0}, true);
    // Opens an empty group first. If the creation is refused, the current group has no record and
    // the function returns null, instead of finding the object of an earlier Draw.
    static_cast<void>(BeginUndoGroup(kUndoEmpty));
    const LongPoint end = test::TopPoint(30, 30);
    view.FinishCreation({static_cast<std::int16_t>(end.x), static_cast<std::int16_t>(end.y)}, 0);
    // The new object is the one target of the creation's group.
    const UndoGroup* group = CurrentUndoGroup();
    if (group == nullptr || UndoListCount(*group) != 1) return nullptr;
    auto* record = dynamic_cast<ObjectUndoRecord*>(PointerAt<UndoRecord>(UndoListAt(*group, 0), 0));
    return record != nullptr ? UndoTarget(*record) : nullptr;
  }

  w16::testing::Session session;
};

TEST_F(CreationTest, ARectangleIsCentredInTheDepthRangeFiledInTheRoomAndSelected) {
  window.depthFrom = 0;
  window.depthTo = F(10);
  window.colour = {0x1000, 0x2000, 0x3000};
  Select({scene.table});
  EditableObject* made = Draw(kToolRectangle);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->container, scene.room) << "the room under the gesture's end holds it";
  // The origin is the centre of the drawn square, (30, 30), and the middle of the depth range 0 to
  // 10, which is 5.
  EXPECT_EQ(made->worldPlacement->translation, (FixedVector3{F(30), F(30), F(5)}));
  // The extents are measured from that origin, so 5 and -5 reach the two ends of the range.
  EXPECT_EQ(made->extent0, F(5));
  EXPECT_EQ(made->extent1, F(-5));
  // World bounds are in whole units here, not in fixed point, hence 0 and 10 without a conversion.
  EXPECT_EQ(made->worldBounds.min.z, 0);
  EXPECT_EQ(made->worldBounds.max.z, 10);
  EXPECT_EQ(ObjectView(*made), kViewRectangle);
  EXPECT_EQ(ObjectColor(*made, kObjectOutside), window.colour);
  EXPECT_EQ(ObjectLayer(*made), scene.document.furniture);
  // Everything the creation did is in one group, so a single Undo covers it; the order of the
  // codes is compared too.
  EXPECT_EQ(UndoCodes(), (std::vector<std::int16_t>{1, 20, 3, 4, 49}));
  EXPECT_EQ(Selected(), (std::vector<ModelObject*>{made})) << "it replaces the selection";
  EXPECT_EQ(window.drawn, (std::vector<ModelObject*>{made}));
  EXPECT_EQ(owner.messages, (std::vector<test::WindowMessage>{{6, 1033}, {6, 1014}}));
}

TEST_F(CreationTest, TheStyleButtonsGiveFormExtentsAndLevelsAndTheToolTheViewWord) {
  window.depthFrom = 0;
  window.depthTo = F(10);
  // Differs from 1, so the cases show which forms take the window's level count: the double
  // rounded one does, while the pointed and plain ones stay at 1.
  window.levels = 4;
  struct Case {
    std::int16_t tool, profile, side;
    std::uint8_t form;
    Fixed extent0;
    std::int16_t viewWord, levels;
  };
  // Side 2 turns the pointed prism round, so extent0 becomes -5 instead of 5. The drawn points are
  // the same in all cases, so a different view word comes from the tool alone.
  for (const Case& c : {Case{kToolRectangle, 2, 2, kFormPointed, F(-5), kViewRectangle, 1},  // 'o'
                        Case{kToolRectangle, 2, 1, kFormPointed, F(5), kViewRectangle, 1},   // 'k'
                        Case{kToolRectangle, 4, 3, kFormDoubleRounded, F(5), kViewRectangle, 4},  // 'f'
                        Case{kToolPolygon, 1, 3, kFormPlain, F(5), kViewCircle, 1},
                        Case{kToolOutline, 1, 3, kFormPlain, F(5), kViewPolygon, 1}}) {
    window.profile = c.profile;
    window.side = c.side;
    EditableObject* made = Draw(c.tool);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->form, c.form) << c.tool << " " << c.profile << " " << c.side;
    EXPECT_EQ(made->extent0, c.extent0) << c.profile << " " << c.side;
    // The depth range is centred on the origin, so the second extent is the first with its sign
    // changed, whichever way round the prism is.
    EXPECT_EQ(made->extent1, FixedNegate(c.extent0));
    EXPECT_EQ(ObjectView(*made), c.viewWord);
    EXPECT_EQ(PrismLevels(*made), c.levels);
  }
}

TEST_F(CreationTest, ALayerThatKeepsObjectsUneditedLeavesTheNewOneUnselected) {
  for (LayerListItem* layer : {scene.document.locked, scene.document.hidden}) {
    window.layer = layer;
    Select({scene.table});
    EditableObject* made = Draw(kToolRectangle);
    ASSERT_NE(made, nullptr);
    // The object is still made, and the table that was selected before is dropped as well, so the
    // selection ends empty.
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(HitPart(*made), kHitNothing);
  }
}

TEST_F(CreationTest, ARefusedLayerDropsTheOutlineAndMakesNothing) {
  // A refused layer, unlike a locked or hidden one, stops the creation before anything changes:
  // the selection stays and no message goes out, but the recorded points are thrown away so that
  // they cannot run into the next outline.
  window.layerAllowed = 0;
  Select({scene.table});
  EXPECT_EQ(Draw(kToolRectangle), nullptr);
  EXPECT_EQ(view.outlineModelPoints->ArrayCount(), 0);
  EXPECT_EQ(Selected(), (std::vector<ModelObject*>{scene.table}));
  EXPECT_TRUE(owner.messages.empty());
}

// An outline of more points than a model file holds is refused by the
// prism; nothing shapeless enters the model and the last undo step stays.
TEST_F(CreationTest, APrismTheModelRefusesIsNotMadeAndBeeps) {
  // One more than 32767, the largest signed 16-bit count.
  constexpr int kBeyondAFile = 32768;
  // Both lists are added up because a new prism may be filed in the room or directly under the
  // root.
  const std::int32_t children = ChildCount(*scene.room) + ChildCount(scene.Root());
  const int beeps = w16::testing::Beeps();
  EXPECT_EQ(Draw(kToolOutline, kBeyondAFile), nullptr);
  EXPECT_EQ(ChildCount(*scene.room) + ChildCount(scene.Root()), children);
  EXPECT_EQ(w16::testing::Beeps(), beeps + 1);
  // Draw opened this empty group before the gesture ended, so finding it still current shows that
  // the refused prism began none.
  EXPECT_EQ(GetUndoGroupKind(*CurrentUndoGroup()), kUndoEmpty) << "no group of the refused prism";
  EXPECT_TRUE(owner.messages.empty());
}

class SelectionEditsTest : public CreationTest {};

TEST_F(SelectionEditsTest, ColouringSends1014UnlessAnObjectShowsItsOwnColour) {
  constexpr RGBColor kRed{0xFFFF, 0, 0};
  Select({scene.table, scene.rug});
  view.SetSelectionColor(kRed);
  EXPECT_EQ(ObjectColor(*scene.table, kObjectOutside), kRed);
  EXPECT_EQ(ObjectColor(*scene.rug, kObjectInside), kRed);
  EXPECT_EQ(UndoCodes(), (std::vector<std::int16_t>{3}));
  EXPECT_EQ(owner.messages.back(), (test::WindowMessage{6, 1014})) << "both layers colour their objects";
  EXPECT_EQ(window.changed.size(), 2u);
  // One such object is enough to change the message: the table's layer still colours its objects,
  // and only the rug's has lost the flag.
  scene.document.locked->flags &= static_cast<std::uint16_t>(~kLayerColor);
  view.SetSelectionColor(kRed);
  EXPECT_EQ(owner.messages.back(), (test::WindowMessage{6, 1002})) << "the rug's layer shows the rug's own colour";
}

TEST_F(SelectionEditsTest, SidesOnRectanglesOnlyMakeNoGroupAndCountsAreClamped) {
  SetObjectView(*scene.table, kViewRectangle);
  Select({scene.table});
  // Gives the check below a known group to find: a side count means nothing for a rectangle, so
  // the call must return before it begins a group of its own.
  static_cast<void>(BeginUndoGroup(kUndoEmpty));
  view.SetSelectionSides(6, 1);
  EXPECT_EQ(GetUndoGroupKind(*CurrentUndoGroup()), kUndoEmpty);
  EXPECT_TRUE(owner.messages.empty());
  // A regular polygon takes at most 32 sides, a rounded prism 1 to 16
  // levels, whatever the prompt passed.
  window.profile = 4;
  // Profile 4 with side 3 gives a double rounded prism, which takes levels, and the polygon tool
  // gives it a circle view, which takes sides. One object can therefore serve both limits.
  window.side = 3;
  EditableObject* round = Draw(kToolPolygon);
  ASSERT_NE(round, nullptr);
  // A second argument of 1 sets sides and 0 sets levels. The same 40 becomes 32 sides here and 16
  // levels below.
  view.SetSelectionSides(40, 1);
  EXPECT_EQ(UndoCodes(), (std::vector<std::int16_t>{47}));
  EXPECT_EQ(OutlineCount(*round), kMaxSides);
  view.SetSelectionSides(40, 0);
  EXPECT_EQ(UndoCodes(), (std::vector<std::int16_t>{48}));
  EXPECT_EQ(PrismLevels(*round), kMaxLevels);
  // Too few sides are refused, not raised to three, so the codes are still those of the level
  // change.
  view.SetSelectionSides(2, 1);
  EXPECT_EQ(UndoCodes(), (std::vector<std::int16_t>{48})) << "below three sides nothing happens";
}

TEST_F(SelectionEditsTest, HidingWithCtrlKeepsObjectsOutOfTheWalkViewAndEmptiesTheSelection) {
  Select({scene.table});
  // With Ctrl the object is kept out of rendering through renderExcluded and its hidden flag stays
  // clear, yet it still leaves the selection.
  view.HideOrLock(2, kFlagCtrl, 1);
  EXPECT_EQ(UndoCodes(), (std::vector<std::int16_t>{45}));
  EXPECT_NE(scene.table->renderExcluded, 0);
  EXPECT_EQ(scene.table->ownFlags & kObjectHidden, 0);
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(owner.messages.back(), (test::WindowMessage{6, 1014}));
  Select({scene.table});
  // The value 3 hides and locks at once: both flags are set, and the one group holds a record for
  // each.
  view.HideOrLock(3, 0, 1);
  EXPECT_EQ(UndoCodes(), (std::vector<std::int16_t>{15, 41}));
  EXPECT_NE(scene.table->ownFlags & kObjectHidden, 0);
  EXPECT_NE(scene.table->ownFlags & kObjectLocked, 0);
  EXPECT_EQ(owner.messages.back(), (test::WindowMessage{5, 1002}));
  // Showing everything again is no undo step.
  view.HideOrLock(3, 0, 0);
  EXPECT_EQ(scene.table->ownFlags & (kObjectHidden | kObjectLocked), 0);
  EXPECT_EQ(UndoCodes(), (std::vector<std::int16_t>{15, 41}));
}

TEST_F(SelectionEditsTest, TheDepthRangeGoesOnlyToPrismsOnItsAxisOutsideTheTraceLayers) {
  EditableObject* traceRoot = scene.NewEditable();
  // The trace objects hang under a root of their own, apart from the model, and the view tells
  // them by that root.
  MakeModelRoot(*traceRoot);
  view.traceRoot = traceRoot;
  EditableObject* trace = scene.Box(*traceRoot, scene.document.walls, 20, 20, 0, 30, 30, 1);
  EditableObject* across = scene.NewEditable();
  // This prism runs along x, so a depth range for the z axis must pass it by although it is
  // selected and in the room.
  ASSERT_EQ(MakePrism(*across, AxisX, kFormPlain, test::Rectangle(20, 20, 30, 30).Array(), F(20), F(30)), 0);
  ASSERT_EQ(InsertIntoContainer(*scene.room, *across), 0);
  Select({scene.table, trace, across});
  // The limits are given in reverse, 25 down to 5, and the table must still end up with its lower
  // bound at 5 and its upper at 25.
  window.depthTo = F(5);
  window.depthFrom = F(25);  // either way round
  ApplyDepthRange(view, AxisZ);
  EXPECT_EQ(UndoCodes(), (std::vector<std::int16_t>{25}));
  EXPECT_EQ(UndoListCount(*CurrentUndoGroup()), 1) << "the table alone";
  EXPECT_EQ(scene.table->worldBounds.min.z, 5);
  EXPECT_EQ(scene.table->worldBounds.max.z, 25);
  EXPECT_EQ(trace->worldBounds.max.z, 1);
  // The view lets go of the trace root before it is destroyed, so that it does not keep a pointer
  // to a freed tree.
  view.traceRoot = nullptr;
  traceRoot->Destroy();
}

}  // namespace
}  // namespace qc
