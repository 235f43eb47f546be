// The plan view's gestures in the whole program, on two rooms drawn side by
// side with a table in the first: which records each tool's drag makes,
// what it leaves in the model and the selection, and the drags that are
// refused.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "editing/plan_view_observer.h"
#include "editing/scaled_view.h"
#include "model/objects/object_faces.h"
#include "model/objects/prism.h"
#include "model/undo/object_undo_records.h"
#include "plan_view_session.h"
#include "w16test/running.h"
#include "w16test/session.h"
#include "w16test/sound.h"

namespace qc {
namespace {

using test::At;
using test::Drag;
using test::F;
using test::UndoCodes;
using Codes = std::vector<std::int16_t>;

// Plain pointers into the document that WithRooms has the program open; nothing here owns them. A
// Rooms lives as a local of the idle callback, so a test must not keep it, or an object from it,
// past the act.
struct Rooms {
  EditorDocument* document = nullptr;
  ViewWindow* top = nullptr;
  EditableObject* roomA = nullptr;
  EditableObject* roomB = nullptr;
  EditableObject* table = nullptr;
  PlanView& Plan() const { return top->Plan(); }
  std::vector<ModelObject*> Selected() const {
    std::vector<ModelObject*> list;
    for (std::int32_t i = 0; i < Plan().selection->ArrayCount(); ++i)
      list.push_back(PointerAt<ModelObject>(Plan().selection, i));
    return list;
  }
  // The ASSERT returns from Only itself, not from the test that called it, so after a failed
  // selection the test's next drag still runs.
  void Only(ModelObject* object) const { ASSERT_EQ(SelectObject(Plan(), object, 1), 0); }
};

class PlanViewGesturesTest : public test::PlanViewEditsProgramTest {
 protected:
  // Room A from x -150 to -20 and room B from 20 to 150, both y -60 to 60
  // and z 0 to 100, and a table in room A (x -110 to -60, y -20 to 20, z 0
  // to 30), drawn as a user draws them; then the case.
  void WithRooms(const std::function<void(Rooms&)>& act, Strings* answers = nullptr) {
    const std::string path = Path("rooms.crv");
    test::WriteEmptyModel(path);
    w16::testing::Session session;
    // Queued before RunProgram and run inside it, once the program is idle. Holding act by
    // reference is sound because RunProgram returns before WithRooms does.
    w16::testing::WhenIdle([&act, answers] {
      Rooms rooms;
      rooms.document = test::FrontContent();
      ASSERT_NE(rooms.document, nullptr);
      rooms.top = test::TopView(*rooms.document);
      ASSERT_NE(rooms.top, nullptr);
      ViewWindow& top = *rooms.top;
      EditableObject& root = *AsEditable(rooms.document->ModelRoot());
      Drag(top, kToolRectangle, At(top, -150, -60), At(top, -20, 60));
      Drag(top, kToolRectangle, At(top, 20, -60), At(top, 150, 60));
      // The rooms are already drawn over the model's first depth of 0 to 100. The end is lowered
      // after them and the window notified, so that the table alone gets z 0 to 30.
      rooms.document->preferences->modelDefaults->depthTo.z = F(30);
      top.Notify(nullptr, kNotifyEdited, kCodeDepthOrZoom, 0);
      Drag(top, kToolRectangle, At(top, -110, -20), At(top, -60, 20));
      // Three drags, yet two children in the root: the table's outline lies within room A's, so it
      // has to become room A's child.
      ASSERT_EQ(ChildCount(root), 2);
      rooms.roomA = AsEditable(ChildAt(root, 0));
      rooms.roomB = AsEditable(ChildAt(root, 1));
      ASSERT_EQ(ChildCount(*rooms.roomA), 1);
      rooms.table = AsEditable(ChildAt(*rooms.roomA, 0));
      act(rooms);
      // With unsaved changes the program would ask about them on quitting, and nothing here is set
      // to answer.
      rooms.document->modified = 0;
      // The pointer serves here just as a flag: a test that passes one answers dialogs and must
      // request the quit itself, or the program keeps running. A failed ASSERT inside act leaves
      // only act, so this line is still reached.
      if (answers == nullptr) w16::testing::QuitRequest();
    });
    EXPECT_EQ(w16::testing::RunProgram({path}), 0);
  }
};

TEST_F(PlanViewGesturesTest, APointerDragMovesOrReshapesByThePartItTakes) {
  WithRooms([](Rooms& r) {
    ViewWindow& top = *r.top;
    // A move with Ctrl leaves the room's contents where they are.
    r.Only(r.roomA);
    const ShortBox table = r.table->worldBounds, room = r.roomA->worldBounds;
    // The press at (-135, 45) is in room A but left of the table, which starts at x -110, so it
    // takes the room and not its content.
    Drag(top, kToolPointer, At(top, -135, 45), At(top, -135, 25), kFlagCtrl);
    EXPECT_EQ(UndoCodes(), (Codes{1}));
    EXPECT_EQ(r.table->worldBounds, table);
    EXPECT_LT(r.roomA->worldBounds.max.y, room.max.y);
    // The rectangle's right edge: a reshape, with Ctrl as a free outline.
    struct Case {
      std::int32_t flags;
      Codes codes;
      std::int16_t viewWord;
    };
    // The order counts: the Ctrl case turns room B into a polygon, and the plain case expects a
    // rectangle still.
    for (const Case& c : {Case{0, {8}, kViewRectangle}, Case{kFlagCtrl, {22, 8}, kViewPolygon}}) {
      r.Only(r.roomB);
      // Read again in each pass, since the first reshape has already moved the edge away from 150
      // and the next press must land on it.
      const std::int16_t right = r.roomB->worldBounds.max.x;
      Drag(top, kToolPointer, At(top, right, 0), At(top, right + 20, 0), c.flags);
      EXPECT_EQ(UndoCodes(), c.codes) << c.flags;
      EXPECT_EQ(ObjectView(*r.roomB), c.viewWord);
      EXPECT_GT(r.roomB->worldBounds.max.x, right);
    }
  });
}

// The triangle's vertex 0 lies where the drag ended, its first edge's
// middle a quarter of the way round.
TEST_F(PlanViewGesturesTest, TheVertexToolInsertsOnEdgesAndADeletionARegularTriangleRefusesChangesNothing) {
  WithRooms([](Rooms& r) {
    ViewWindow& top = *r.top;
    r.Only(r.roomB);
    // Pressing the middle of the right edge, away from the corners at y -60 and 60, adds a vertex:
    // the rectangle's four become five. Record 22 goes with the change to a polygon, as in the
    // free outline reshape.
    Drag(top, kToolQuery, At(top, 150, 0), At(top, 170, 0));
    EXPECT_EQ(UndoCodes(), (Codes{22, 6}));
    EXPECT_EQ(ObjectView(*r.roomB), kViewPolygon);
    EXPECT_EQ(OutlineCount(*r.roomB), 5);

    constexpr std::int32_t kTriangleButton = 3;  // '$' in the '#' sub-group
    ASSERT_NE(top.hashSubGroup, nullptr);
    ButtonGroupSelectTool(*top.hashSubGroup, kTriangleButton, kSelectGivenTool);
    ASSERT_EQ(ModelWindowPolygonSides(top), 3);
    // The drag runs from the centre (85, 0) to vertex 0 at (115, 0), giving a radius of 30. The
    // new triangle becomes the selection, which is where the test picks it up.
    Drag(top, kToolPolygon, At(top, 85, 0), At(top, 115, 0));
    ASSERT_EQ(r.Selected().size(), 1u);
    EditableObject* triangle = AsEditable(r.Selected()[0]);
    ASSERT_EQ(OutlineCount(*triangle), 3);
    ASSERT_EQ(ObjectView(*triangle), kViewCircle);
    // Cleared so that the check below can tell an edit by the refused drag from the drawing before
    // it. The beeps are compared as a difference for the same reason.
    r.document->modified = 0;
    const int beeps = w16::testing::Beeps();
    // This press lands on vertex 0 instead of an edge, so it asks for a deletion, which would
    // leave two vertices.
    Drag(top, kToolQuery, At(top, 115, 0), At(top, 125, 0));
    EXPECT_EQ(w16::testing::Beeps(), beeps + 1);
    EXPECT_EQ(ObjectView(*triangle), kViewCircle) << "the view word's change is taken back";
    EXPECT_EQ(OutlineCount(*triangle), 3);
    EXPECT_EQ(r.document->modified, 0) << "no edit reached the document";
    EXPECT_EQ(GetUndoGroupKind(*CurrentUndoGroup()), kUndoEmpty) << "nothing to undo";

    // With Ctrl a regular polygon stays one.
    const double mx = 85 + 30 * (1 + std::cos(2 * std::numbers::pi / 3)) / 2;
    // Vertex 1 is at 120 degrees, about (70, 25.98). Halfway between it and vertex 0 at (115, 0)
    // is (92.5, 12.99), the point pressed.
    const double my = 30 * std::sin(2 * std::numbers::pi / 3) / 2;
    Drag(top, kToolQuery, At(top, mx, my), At(top, mx + 5, my + 5), kFlagCtrl);
    EXPECT_EQ(UndoCodes(), (Codes{6}));
    EXPECT_EQ(ObjectView(*triangle), kViewCircle);
  });
}

TEST_F(PlanViewGesturesTest, RotatingWithShiftSnapsTheAngleAndScalingWithShiftGivesEqualFactors) {
  WithRooms([](Rooms& r) {
    ViewWindow& top = *r.top;
    r.Only(r.table);
    constexpr double kRadius = 40, kDegrees = 52;
    const double a = kDegrees * std::numbers::pi / 180;
    // The press is on the table's centre, (-85, 0), so the line to the release, about (-60.4,
    // 31.5), gives the angle of 52 degrees directly.
    Drag(top, kToolRotate, At(top, -85, 0), At(top, -85 + kRadius * std::cos(a), kRadius * std::sin(a)), kFlagShift);
    EXPECT_EQ(UndoCodes(), (Codes{2}));
    const FixedVector3 turned = GetTransformRotation(*r.table->worldPlacement);
    // The absolute value leaves the direction of turning open. The tolerance of 0.01 radians is
    // about 0.6 degrees, so an unsnapped 52 would fail.
    EXPECT_NEAR(std::abs(FixedToDouble(turned.z)), std::numbers::pi / 4, 0.01) << "52 degrees snap to 45";

    r.Only(r.table);
    // The pointer moves 10 units in x but 20 in y, so equal factors can't come from the drag's own
    // proportions.
    Drag(top, kToolScale, At(top, -70, 10), At(top, -60, 30), kFlagShift);
    ASSERT_EQ(UndoCodes(), (Codes{30}));
    const auto* scale =
        dynamic_cast<const ObjectScaleUndoRecord*>(PointerAt<UndoRecord>(UndoListAt(*CurrentUndoGroup(), 0), 0));
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(scale->factors.x, scale->factors.y);
    EXPECT_EQ(scale->factors.y, scale->factors.z);
    // Without this, a scaling that did nothing would pass the two comparisons above.
    EXPECT_NE(scale->factors.x, FixedOne);
  });
}

// Lock and hide take the object out of the selection; with Ctrl they unlock
// and keep out of the walk view instead. The eyedropper makes no undo step.
TEST_F(PlanViewGesturesTest, LockHideAndTheEyedropperActOnTheObjectPressed) {
  WithRooms([](Rooms& r) {
    ViewWindow& top = *r.top;
    const ScreenPoint on = At(top, -85, 0), off = At(top, -80, 5);
    struct Case {
      std::int16_t tool;
      std::int32_t flags;
      Codes codes;
      bool stays;
    };
    // The cases build on one another: the second takes back the first's lock, and hiding comes
    // last. The flags checked after the loop are the sum of all four.
    for (const Case& c : {Case{kToolHandle138, 0, {41}, false}, Case{kToolHandle138, kFlagCtrl, {42}, true},
                          Case{kToolHandle9, kFlagCtrl, {45}, true}, Case{kToolHandle9, 0, {15}, false}}) {
      r.Only(r.table);
      Drag(top, c.tool, on, off, c.flags);
      EXPECT_EQ(UndoCodes(), c.codes) << c.tool << " " << c.flags;
      EXPECT_EQ(!r.Selected().empty(), c.stays) << c.tool << " " << c.flags;
    }
    EXPECT_NE(r.table->ownFlags & kObjectHidden, 0);
    EXPECT_NE(r.table->renderExcluded, 0);
    EXPECT_EQ(r.table->ownFlags & kObjectLocked, 0);

    constexpr RGBColor kOutside{0x1111, 0x2222, 0x3333}, kInside{0x4444, 0x5555, 0x6666};
    SetObjectColor(*r.roomB, kOutside, 0xFFFF, kObjectOutside);
    SetObjectColor(*r.roomB, kInside, 0xFFFF, kObjectInside);
    for (const auto& [flags, colour] : {std::pair{0, kOutside}, std::pair{kFlagCtrl, kInside}}) {
      r.Only(r.roomB);
      Drag(top, kToolEdge, At(top, 85, 40), At(top, 90, 45), flags);
      EXPECT_EQ(ModelWindowColor(top), colour);
      // Code 15 is what the last case above, the hiding, left behind; neither setting the colours
      // nor picking one up has replaced it.
      EXPECT_EQ(UndoCodes(), (Codes{15})) << "the undo step stays";
    }
  });
}

TEST_F(PlanViewGesturesTest, TheObserverMarkerMovesTheObserverInTheViewPlaneAndTurnsItWithCtrl) {
  WithRooms([](Rooms& r) {
    ViewWindow& top = *r.top;
    auto* observer = r.Plan().observer;
    ASSERT_NE(observer, nullptr);
    const FixedVector3 was = observer->positionFixed;
    const ScreenPoint marker = ObserverViewPoint(r.Plan().geometry, was);
    // The offset is 30 screen pixels, not model units as with At, because the marker's place is
    // already a screen point.
    Drag(top, kToolPointer, marker, {static_cast<std::int16_t>(marker.x + 30), marker.y});
    EXPECT_GT(observer->positionFixed.x, was.x);
    EXPECT_EQ(observer->positionFixed.y, was.y);
    EXPECT_EQ(observer->positionFixed.z, was.z) << "its height in the view stays";
    EXPECT_EQ(ModelWindowTool(top), kToolPointer) << "the tool comes back";

    const FixedVector3 at = observer->positionFixed, heading = observer->anglesFixed;
    // The first drag moved the observer, so the marker has to be located again before it can be
    // pressed.
    const ScreenPoint moved = ObserverViewPoint(r.Plan().geometry, at);
    Drag(top, kToolPointer, moved, {moved.x, static_cast<std::int16_t>(moved.y + 30)}, kFlagCtrl);
    EXPECT_EQ(observer->positionFixed, at);
    EXPECT_NE(observer->anglesFixed, heading);
    EXPECT_EQ(ModelWindowTool(top), kToolPointer);
  });
}

TEST_F(PlanViewGesturesTest, AFaceLinkPutsRoomBsWallOnRoomAsAndADropOnEmptySpaceKeepsTheLastStep) {
  WithRooms([](Rooms& r) {
    ViewWindow& top = *r.top;
    r.Only(r.roomB);
    // The release at (200, 150) lies outside both rooms, so the link has no face to join and the
    // undo group stays as it was.
    Drag(top, kToolC, At(top, 20, 0), At(top, 200, 150));
    EXPECT_EQ(UndoCodes(), (Codes{1, 20, 3, 4, 49})) << "the table's creation is still the step";
    Drag(top, kToolC, At(top, 20, 0), At(top, -20, 0));
    // The first and last records are pinned, the move and the link; what lies between is left
    // open. The size check keeps front and back from reading an empty list.
    const Codes codes = UndoCodes();
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(codes.front(), 1);
    EXPECT_EQ(codes.back(), 12);
    EXPECT_TRUE(HasFaceLinks(*r.roomB, r.roomA, kAnyLinkKind));
    // Room B's left wall goes from x 20 to room A's right wall at -20, and the bounds have to
    // match exactly.
    EXPECT_EQ(r.roomB->worldBounds.min.x, r.roomA->worldBounds.max.x) << "the walls meet";
  });
}

// The View window hands its style buttons' double click and its depth
// span's double click to the selection.
TEST_F(PlanViewGesturesTest, TheStyleButtonsAndTheDepthSpanReshapeTheSelectedPrisms) {
  WithRooms([](Rooms& r) {
    ViewWindow& top = *r.top;
    r.Only(r.roomA);
    top.ToolCommand('o', 0, kToolUsePress);
    EXPECT_EQ(UndoCodes(), (Codes{1, 20, 3, 4, 49})) << "a press only chooses for the next prism";
    top.ToolCommand('o', 0, kToolUseDoubleClick);
    EXPECT_EQ(UndoCodes(), (Codes{13, 27}));
    EXPECT_EQ(r.roomA->form, kFormPointed);

    r.Only(r.table);
    r.document->preferences->modelDefaults->depthTo.z = F(50);
    // Changing the preference and notifying the window does not reshape the table yet; the call
    // after it hands the span to the selection, taking the table's top from 30 to 50.
    top.Notify(nullptr, kNotifyEdited, kCodeDepthOrZoom, 0);
    top.RulerToPlanView(AxisZ);
    EXPECT_EQ(UndoCodes(), (Codes{25}));
    EXPECT_EQ(r.table->worldBounds.min.z, 0);
    EXPECT_EQ(r.table->worldBounds.max.z, 50);
  });
}

TEST_F(PlanViewGesturesTest, AShiftPressOnAnotherRoomsObjectIsRefusedAndOnASelectedOneTakesItOut) {
  Strings shown;
  WithRooms(
      [&shown](Rooms& r) {
        r.Only(r.table);
        const ShortBox roomB = r.roomB->worldBounds;
        // Set up before the drag, because the alert comes up during it and waits for the OK
        // button.
        Answer(w16::IDOK, &shown);
        Drag(*r.top, kToolPointer, At(*r.top, 85, 0), At(*r.top, 95, 0), kFlagShift);
        EXPECT_EQ(r.Selected(), (std::vector<ModelObject*>{r.table}));
        EXPECT_EQ(r.roomB->worldBounds, roomB) << "nothing moved";
        // Press and release share one point, so this is a click without movement.
        const ScreenPoint onTable = At(*r.top, -85, 0);
        Drag(*r.top, kToolPointer, onTable, onTable, kFlagShift);
        EXPECT_TRUE(r.Selected().empty()) << "Shift on a selected object takes it out";
        r.document->modified = 0;
        w16::testing::QuitRequest();
      },
      &shown);
  // Compared after the program has ended. A single entry also shows that the second Shift press
  // raised no alert of its own.
  EXPECT_EQ(shown, Strings{kSeparateRoomsAlert});
}

}  // namespace
}  // namespace qc
