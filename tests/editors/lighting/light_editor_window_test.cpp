// The lighting editor: the working copy loaded from the subject and applied
// to it, the question when it closes with changes, the Light menu's
// commands, the rod that turns a light, and two editors sharing the palette.
#include "editors/lighting/light_editor_window.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "light_editor_fixture.h"
#include "framework/four_char_code.h"
#include "framework/menu.h"
#include "w16test/image.h"

namespace qc::testing {
namespace {

using w16::testing::ExpectImage;

// The array of five takes four letters and the closing zero, so a code of another length does not
// compile. The cast is there because Command takes a signed value.
constexpr std::int32_t Code(const char (&text)[5]) { return static_cast<std::int32_t>(FourCharCode(text)); }

// The editor's working copy, through the pane that holds it.
LightList& Working(LightEditorWindow& editor) { return *LightWorkingCopy(*editor.orientationPane); }

// Opening fills the working copy, hands it to the shared list and lays out the Tools window, all
// before the user selects anything.
TEST_F(LightEditorTest, OpeningLoadsTheSubjectsLightsTitlesTheWindowAndPlacesThePalette) {
  SubjectModel model;
  // ObjectLightsForEdit gives the room a list of its own to change. AppendLight returns a negative
  // value on failure, so any index from 0 up passes.
  ASSERT_GE(ObjectLightsForEdit(*model.room)->AppendLight(MakeLight({0, 0, 0})), 0);
  LightEditorWindow* editor = Open(model.room);
  EXPECT_STREQ(editor->title, "Light");
  EXPECT_EQ(editor->pending, 0);
  // With no light chosen the index is -1, here as in the shared list, and SelectionCount gives 0.
  EXPECT_EQ(editor->selectedIndex, -1);
  ASSERT_EQ(Working(*editor).ArrayCount(), 1);
  EXPECT_NE(Working(*editor).LightAt(0), model.room->lights->LightAt(0)) << "a copy";
  EXPECT_EQ(List().lights, &Working(*editor));
  EXPECT_EQ(List().ListItemCount(), 1);
  EXPECT_EQ(List().selected, -1);
  EXPECT_EQ(editor->SelectionCount(), 0);
  // The Tools window: the button pane, the subject, the swatch, the list.
  Window* tools = document_->tools;
  ASSERT_NE(tools, nullptr);
  ASSERT_EQ(WindowPaneCount(*tools), 4);
  EXPECT_EQ(WindowPaneAt(*tools, 0), document_->shared[kLightButtonPaneKind]);
  EXPECT_EQ(WindowPaneAt(*tools, 1), document_->shared[kLightSubjectPaneKind]);
  EXPECT_EQ(WindowPaneAt(*tools, 2), document_->shared[kLightSwatchPaneKind]);
  EXPECT_EQ(WindowPaneAt(*tools, 3), document_->shared[kLightListPaneKind]);
  EXPECT_EQ(editor->buttonPane->itemList, editor->axisButtons);
  EXPECT_EQ(editor->subjectPane->frame.bottom - editor->subjectPane->frame.top, kLightSubjectPaneHeight);
  // The panes are stacked without gaps: subject, swatch, list. The button pane is first in the
  // window's order but lies at the bottom, so the list must end at or above its top edge.
  EXPECT_EQ(editor->colorSwatch->frame.top, editor->subjectPane->frame.bottom);
  EXPECT_EQ(List().frame.top, editor->colorSwatch->frame.bottom);
  EXPECT_LE(List().frame.bottom, editor->buttonPane->frame.top);
  EXPECT_TRUE(editor->ShowsObject(model.room));
  EXPECT_FALSE(editor->ShowsObject(model.holder.Root()));
}

// Each case opens an editor on a fresh model with one ambient light, makes one change and closes
// with a given answer. Cancel must leave the subject's stored bytes alike, and Apply must leave it
// equal to the working copy. No question is expected when nothing is pending.
TEST_F(LightEditorTest, ClosingAsksOnlyAfterAChangeAndApplyOrCancelDecides) {
  enum Change { kNone, kNewLight, kAmbientOff, kDelete, kCut, kApplied };
  struct Case {
    Change change;
    int answer;
    bool asked;
    bool subjectChanged;
  };
  for (const Case c : {Case{kNone, kCancelId, false, false}, Case{kNewLight, kCancelId, true, false},
                       Case{kNewLight, kApplyId, true, true}, Case{kAmbientOff, kCancelId, true, false},
                       Case{kAmbientOff, kApplyId, true, true}, Case{kDelete, kApplyId, true, true},
                       Case{kCut, kCancelId, true, false}, Case{kApplied, kCancelId, false, true}}) {
    SCOPED_TRACE(static_cast<int>(c.change));
    SubjectModel model;
    ASSERT_GE(ObjectLightsForEdit(*model.room)->AppendLight(MakeLight({0, 0, 0})), 0);
    // The stored bytes cover whatever the model file keeps of a light, so a cancelled change is
    // compared more widely than by direction and on state.
    const std::vector<std::uint8_t> before = LightBytes(*model.room);
    LightEditorWindow* editor = Open(model.room);
    // A point inside the box in the light's row that switches it on and off, given directly to the
    // row's click handler.
    const ScreenPoint onBox{3, 5};
    switch (c.change) {
      case kNone: break;
      case kNewLight: editor->orientationPane->Command(Code("ALIT"), 0); break;
      case kAmbientOff: static_cast<LightListItem*>(ListItemAt(List(), 0))->ListItemClick(&onBox, 0); break;
      case kDelete:
        // Removing and cutting act on the selected light, so row 0 is selected first.
        ListSelect(List(), 0);
        editor->orientationPane->Command(Code("RLIT"), 0);
        break;
      case kCut:
        ListSelect(List(), 0);
        EXPECT_EQ(List().Command(Code("CUTT"), 0), 1);
        break;
      case kApplied:
        editor->orientationPane->Command(Code("ALIT"), 0);
        // The change is applied before closing, which clears pending. No question comes up, and
        // the subject keeps the new light although the answer given is Cancel.
        editor->orientationPane->Command(Code("APLI"), 0);
        break;
    }
    // Closing destroys the editor and its working copy, so a separate copy is taken first to
    // compare the subject with afterwards.
    LightList working;
    EXPECT_EQ(CopyLightList(Working(*editor), working), 0);
    const std::vector<std::string> asked = Close(editor, c.answer);
    EXPECT_EQ(asked, c.asked ? std::vector<std::string>{"Apply changes to Lighting Model?"} : std::vector<std::string>{});
    if (c.subjectChanged) {
      ASSERT_EQ(model.room->lights->ArrayCount(), working.ArrayCount());
      for (std::int32_t i = 0; i < working.ArrayCount(); ++i) {
        EXPECT_EQ(model.room->lights->LightAt(i)->direction, working.LightAt(i)->direction);
        EXPECT_EQ(model.room->lights->LightAt(i)->on, working.LightAt(i)->on);
      }
    } else {
      EXPECT_EQ(LightBytes(*model.room), before);
    }
    // The list pane belongs to the document and outlives the editor, through all the cases of this
    // loop. It must drop its pointer to the working copy before that is gone.
    EXPECT_EQ(List().lights, nullptr) << "the shared list let the copy go";
    EXPECT_EQ(List().ListItemCount(), 0);
  }
}

// A subject without lights of its own either shows those of its container or, when there are none
// to inherit, gets an empty list.
TEST_F(LightEditorTest, TheWorkingCopyStartsFromTheContainersLightsOrFromNone) {
  SubjectModel inherited;
  // The light is put on the root only, so the room reaches it through EffectiveLights while its
  // own pointer stays null.
  ASSERT_GE(ObjectLightsForEdit(*inherited.holder.Root())->AppendLight(MakeLight({256, 0, 0})), 0);
  ASSERT_EQ(EffectiveLights(*inherited.room)->ArrayCount(), 1);
  LightEditorWindow* editor = Open(inherited.room);
  ASSERT_EQ(Working(*editor).ArrayCount(), 1);
  EXPECT_EQ(Working(*editor).LightAt(0)->direction, (ShortVector3{256, 0, 0}));
  EXPECT_EQ(inherited.room->lights, nullptr) << "the room still inherits";
  // Applying gives the room a list of its own; applying again frees it.
  editor->orientationPane->Command(Code("APLI"), 0);
  ASSERT_NE(inherited.room->lights, nullptr);
  EXPECT_EQ(inherited.room->lights->ArrayCount(), 1);
  editor->orientationPane->Command(Code("APLI"), 0);
  EXPECT_EQ(editor->pending, 0);
  Close(editor);

  SubjectModel bare;
  editor = Open(bare.room);
  // This differs from the inherited case: with no lights anywhere, opening the editor alone
  // already gives the subject a list, before anything is applied.
  ASSERT_NE(bare.room->lights, nullptr) << "an empty list of its own";
  EXPECT_EQ(bare.room->lights->ArrayCount(), 0);
  EXPECT_EQ(Working(*editor).ArrayCount(), 0);
  Close(editor);
}

// Revert throws the working copy's changes away: the copy goes from one light to two and back to
// one, while the subject keeps its single light throughout.
TEST_F(LightEditorTest, RevertReloadsTheSubjectsLightsAndClearsPending) {
  SubjectModel model;
  ASSERT_GE(ObjectLightsForEdit(*model.room)->AppendLight(MakeLight({0, 0, 0})), 0);
  LightEditorWindow* editor = Open(model.room);
  editor->orientationPane->Command(Code("ALIT"), 0);
  EXPECT_EQ(Working(*editor).ArrayCount(), 2);
  EXPECT_EQ(editor->pending, 1);
  editor->orientationPane->Command(Code("RVRT"), 0);
  EXPECT_EQ(Working(*editor).ArrayCount(), 1);
  EXPECT_EQ(List().ListItemCount(), 1);
  EXPECT_EQ(editor->pending, 0);
  EXPECT_EQ(model.room->lights->ArrayCount(), 1);
  // An empty result means that no question was asked, because reverting cleared pending.
  EXPECT_TRUE(Close(editor).empty());
}

// The commands are given to the orientation pane, yet they change the list's light, so the editor
// passes them on. A result of 1 means handled.
TEST_F(LightEditorTest, EditCommandsOfTheEditorsWindowGoToItsLightList) {
  SubjectModel model;
  ASSERT_GE(ObjectLightsForEdit(*model.room)->AppendLight(MakeLight({0, 0, 0})), 0);
  LightEditorWindow* editor = Open(model.room);
  ListSelect(List(), 0);
  // Copy has to come before Clear, since the paste below takes its light from the clipboard after
  // the list has been emptied.
  EXPECT_EQ(editor->orientationPane->Command(Code("COPY"), 0), 1);
  EXPECT_EQ(editor->orientationPane->Command(Code("CLER"), 0), 1);
  EXPECT_EQ(Working(*editor).ArrayCount(), 0);
  EXPECT_EQ(editor->orientationPane->Command(Code("PAST"), 0), 1);
  EXPECT_EQ(Working(*editor).ArrayCount(), 1);
  EXPECT_EQ(editor->orientationPane->Command(Code("NLAY"), 0), 0) << "not an Edit command";
  Close(editor, kCancelId);
}

TEST_F(LightEditorTest, TheSwatchColoursTheCubeAndTheAxisButtonsLimitBothTurns) {
  SubjectModel model;
  LightEditorWindow* editor = Open(model.room);
  // The new light becomes the selection. Applying the swatch's colour below must therefore move
  // the selection from the light to the subject.
  editor->orientationPane->Command(Code("ALIT"), 0);
  const std::vector<std::uint8_t> before = LightBytes(*model.room);
  // The swatch is set and its message sent by hand, in place of a click on its button. The editor
  // reads the colour back from the swatch.
  SwatchSetColor(*editor->colorSwatch, {0x2000, 0x4000, 0x6000});
  editor->Message(editor->colorSwatch, kSwatchMessageKind, kCodeApplySwatchColor, 0);
  EXPECT_EQ(ObjectColor(*LightPreviewCube(*editor->orientationPane), kObjectOutside), (RGBColor{0x2000, 0x4000, 0x6000}));
  EXPECT_EQ(editor->subjectPane->selected, 1);
  EXPECT_EQ(List().selected, -1);
  EXPECT_EQ(editor->orientationPane->selectedLight, nullptr);
  EXPECT_EQ(LightBytes(*model.room), before) << "the subject's lights stay";
  // The buttons' word (4, 2, 1 for the buttons from the left) for both.
  editor->axisButtons->mask = kOrientationAllowXZ;
  editor->Message(editor->axisButtons, kToggleMessageKind, kCodeTogglesChanged, 0);
  EXPECT_EQ(OrientationGetFlags(LightPaneObjectMatrix(*editor->orientationPane)), kOrientationAllowXZ);
  EXPECT_EQ(OrientationGetFlags(LightPaneLightMatrix(*editor->orientationPane)), kOrientationAllowXZ);
  Close(editor, kCancelId);
}

// The subject and the lights share one selection: choosing a light releases the subject button and
// shows the rod, and choosing the subject clears the list's row and hides the rod.
TEST_F(LightEditorTest, ANewLightIsSelectedAndShownAsTheRod) {
  SubjectModel model;
  LightEditorWindow* editor = Open(model.room);
  editor->orientationPane->Command(Code("ALIT"), 0);
  ASSERT_EQ(Working(*editor).ArrayCount(), 1);
  EXPECT_EQ(List().selected, 0);
  EXPECT_EQ(editor->SelectionCount(), 1);
  EXPECT_EQ(editor->subjectPane->selected, 0);
  EXPECT_EQ(editor->orientationPane->selectedLight, Working(*editor).LightAt(0));
  EXPECT_EQ(editor->orientationPane->symbolShown, 1);
  // The subject button selects the subject again.
  editor->subjectPane->MouseDown({5, 5}, 0);
  EXPECT_EQ(editor->subjectPane->selected, 1);
  EXPECT_EQ(List().selected, -1);
  EXPECT_EQ(editor->orientationPane->symbolShown, 0);
  EXPECT_EQ(editor->SelectionCount(), 0);
  Close(editor);
}

TEST_F(LightEditorTest, DirectionsSurviveSelectionAndARedraw) {
  SubjectModel model;
  LightEditorWindow* editor = Open(model.room);
  // A direction of full length measures 256. The diagonal one fits as well: 181 squared twice is
  // 65522, close to 256 squared, which is 65536.
  for (const ShortVector3 d : {ShortVector3{0, 0, 256}, {256, 0, 0}, {0, -256, 0}, {181, 181, 0}}) {
    SCOPED_TRACE(::testing::Message() << d.x << " " << d.y << " " << d.z);
    editor->orientationPane->Command(Code("ALIT"), 0);
    // A new light is appended, so the one just made is the last in the working copy.
    Light* light = Working(*editor).LightAt(Working(*editor).ArrayCount() - 1);
    light->direction = d;
    // The direction was written straight into the light, so the light is selected again for the
    // pane to take it over.
    SelectLightInPane(*editor->orientationPane, light);
    PaneRedraw(*editor->orientationPane, kDrawFirst);
    // The direction passes through the pane's fixed-point orientation on the way, so each part may
    // come back one unit off.
    EXPECT_LE(std::abs(light->direction.x - d.x), 1);
    EXPECT_LE(std::abs(light->direction.y - d.y), 1);
    EXPECT_LE(std::abs(light->direction.z - d.z), 1);
  }
  Close(editor, kCancelId);
}

// A drag across the pane's middle.
void DragAcross(LightOrientationPane& pane) {
  const ScreenPoint from{static_cast<std::int16_t>(pane.content.right / 2),
                         static_cast<std::int16_t>(pane.content.bottom / 2)};
  pane.MouseDown(from, kMouseButtonHeld);
  for (std::int16_t step = 1; step <= 5; ++step)
    pane.MouseMoved({static_cast<std::int16_t>(from.x + 6 * step), static_cast<std::int16_t>(from.y + 3 * step)},
                    kMouseButtonHeld, true);
  pane.MouseUp({static_cast<std::int16_t>(from.x + 30), static_cast<std::int16_t>(from.y + 15)}, 0);
}

// The comparison is exact, with no tolerance, so a matrix counts as the same only if no element
// was changed at all.
bool SameMatrix(const OrientationMatrix& a, const OrientationMatrix& b) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (a.m[i][j] != b.m[i][j]) return false;
  return true;
}

// What a drag turns depends on the selected light: one with a rod is turned itself, while one with
// a negative level has no rod and leaves the drag to the cube.
TEST_F(LightEditorTest, ADragTurnsTheLightOrWithANegativeLevelTheCube) {
  SubjectModel model;
  LightEditorWindow* editor = Open(model.room);
  LightOrientationPane& pane = *editor->orientationPane;
  editor->orientationPane->Command(Code("ALIT"), 0);
  Light* light = Working(*editor).LightAt(0);
  // Taken by value, so it keeps the cube's orientation from before both drags for the two
  // comparisons below.
  const OrientationMatrix cube = LightPaneObjectMatrix(pane);
  DragAcross(pane);
  EXPECT_TRUE(SameMatrix(LightPaneObjectMatrix(pane), cube)) << "the cube kept its orientation";
  EXPECT_NE(light->direction, (ShortVector3{0, 0, 256}));
  EXPECT_EQ(editor->pending, 1);

  light->parameter = -1;
  // The level was changed behind the pane's back. Selecting the light again makes the pane decide
  // anew whether to show the rod.
  SelectLightInPane(pane, light);
  EXPECT_EQ(pane.symbolShown, 0);
  const ShortVector3 direction = light->direction;
  DragAcross(pane);
  EXPECT_FALSE(SameMatrix(LightPaneObjectMatrix(pane), cube)) << "the cube turned";
  EXPECT_EQ(light->direction, direction);
  Close(editor);
}

// A light with a direction of zero is ambient and has nothing to point along, so its colour goes
// to the pane's background and no rod is drawn.
TEST_F(LightEditorTest, SelectingAnAmbientLightPaintsTheGroundInItsColour) {
  SubjectModel model;
  ASSERT_GE(ObjectLightsForEdit(*model.room)->AppendLight(MakeLight({0, 0, 0}, {0xFFFF, 0, 0})), 0);
  LightEditorWindow* editor = Open(model.room);
  ListSelect(List(), 0);
  // Selecting the row and announcing it are separate calls. The announcement comes second, so that
  // it finds row 0 already selected.
  NotifyLightSelection(List());
  EXPECT_EQ(editor->orientationPane->background, (RGBColor{0xFFFF, 0, 0}));
  EXPECT_EQ(editor->orientationPane->symbolShown, 0);
  // Choosing the subject puts the background back to white. The message needs no sender here.
  editor->Message(nullptr, kNotifyLightSelection, kCodeSubjectSelected, 0);
  EXPECT_EQ(editor->orientationPane->background, (RGBColor{0xFFFF, 0xFFFF, 0xFFFF}));
  Close(editor);
}

// The editors each keep a working copy, but there is one light list for both. It shows the copy of
// the editor opened or activated last.
TEST_F(LightEditorTest, TwoEditorsEachShowTheirOwnCopyAndClosingOneLeavesTheOther) {
  SubjectModel room, table;
  ASSERT_GE(ObjectLightsForEdit(*room.room)->AppendLight(MakeLight({0, 0, 0})), 0);
  ASSERT_GE(ObjectLightsForEdit(*table.room)->AppendLight(MakeLight({256, 0, 0})), 0);
  ASSERT_GE(ObjectLightsForEdit(*table.room)->AppendLight(MakeLight({0, 256, 0})), 0);
  LightEditorWindow* first = Open(room.room);
  LightEditorWindow* second = Open(table.room);
  EXPECT_EQ(List().lights, &Working(*second));
  EXPECT_EQ(List().ListItemCount(), 2);
  // Activation alone hands the shared list over, both its lights and its owner; nothing is loaded
  // from the subject again for this.
  first->ChangeState(kStateActivatedSameKind);
  EXPECT_EQ(List().lights, &Working(*first));
  EXPECT_EQ(List().ListItemCount(), 1);
  EXPECT_EQ(List().owner, first);
  // The first one closes: the list forgets its copy; the second shows its
  // own again when it is activated.
  Close(first);
  EXPECT_EQ(List().lights, nullptr);
  EXPECT_EQ(List().owner, nullptr);
  // The swatch is shared in the same way, so its owner pointer must be cleared too before the
  // closed editor is gone.
  EXPECT_EQ(dynamic_cast<ColorSwatchPane*>(document_->shared[kLightSwatchPaneKind])->owner, nullptr);
  second->ChangeState(kStateActivatedSameKind);
  EXPECT_EQ(List().lights, &Working(*second));
  EXPECT_EQ(List().ListItemCount(), 2);
  Close(second);
}

// Three rows that differ in what they show: a light with a direction, an ambient one switched off,
// and a coloured one that is selected.
TEST_F(LightEditorTest, TheToolsColumnShowsEachLightsBoxesAndColour) {
  SubjectModel model;
  LightList& lights = *ObjectLightsForEdit(*model.room);
  ASSERT_GE(lights.AppendLight(MakeLight({0, 0, 256})), 0);
  std::unique_ptr<Light> red = MakeLight({0, 0, 0}, {0xFFFF, 0, 0});
  red->on = 0;
  // The list takes over the light, so red is empty after this call and its on state had to be set
  // before.
  ASSERT_GE(lights.AppendLight(std::move(red)), 0);
  ASSERT_GE(lights.AppendLight(MakeLight({256, 0, 0}, {0x4000, 0x8000, 0xFFFF})), 0);
  LightEditorWindow* editor = Open(model.room);
  ListSelect(List(), 2);
  NotifyLightSelection(List());
  // The repaint waits in the message queue, so it is let through before the window's pixels are
  // read.
  w16::testing::Pump();
  ExpectImage(w16::testing::ReadWindow(document_->tools->handle), "golden/tools_column_32");
  Close(editor, kCancelId);
}

TEST_F(LightEditorTest, ARedLightsRodStandsByTheCubeItLights) {
  SubjectModel model;
  // A dim ambient light keeps the cube visible on the sides that the red light does not reach.
  ASSERT_GE(ObjectLightsForEdit(*model.room)->AppendLight(MakeLight({0, 0, 0}, {0x4000, 0x4000, 0x4000})), 0);
  // The direction is a diagonal of nearly full length, 181 along each of two axes.
  ASSERT_GE(ObjectLightsForEdit(*model.room)->AppendLight(MakeLight({-181, -181, 0}, {0xFFFF, 0, 0})), 0);
  LightEditorWindow* editor = Open(model.room);
  ListSelect(List(), 1);
  NotifyLightSelection(List());
  w16::testing::Pump();
  ExpectImage(w16::testing::ReadWindow(editor->orientationPane->childWindow), "golden/red_light_rod_32");
  Close(editor, kCancelId);
}

// The menu posts its commands and does not carry them out itself, so the codes are read only after
// the queue has been emptied. Items count from 1, and one of the five posts no command, which
// leaves four codes.
TEST_F(LightEditorTest, TheLightMenuPostsItsCommands) {
  std::unique_ptr<LightMenu> menu = BuildLightMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_STREQ(menu->title, "Light");
  EXPECT_EQ(menu->sortKey, kSortWindowOwn);
  EXPECT_EQ(menu->ArrayCount(), 5);
  for (std::int16_t item = 1; item <= 5; ++item) menu->DoCommand(item, 0);
  w16::testing::Pump();
  EXPECT_EQ(FrameCodes(), (std::vector<std::int32_t>{Code("APLI"), Code("RVRT"), Code("ALIT"), Code("RLIT")}));
}

TEST_F(LightEditorTest, MomentumTogglesAndDoubleClickingAFaceApplies) {
  SubjectModel model;
  LightEditorWindow* editor = Open(model.room);
  LightOrientationPane& pane = *editor->orientationPane;
  // Both starting values are tried, so two toggles have to come back to off as well as to on.
  for (const std::int16_t start : {0, 1}) {
    pane.momentum = start;
    pane.Command(Code("MOMN"), 0);
    pane.Command(Code("MOMN"), 0);
    EXPECT_EQ(pane.momentum, start);
  }
  editor->orientationPane->Command(Code("ALIT"), 0);
  // Chooses the subject again after the new light, so the double click meets the cube without a
  // rod in front of it.
  editor->subjectPane->MouseDown({5, 5}, 0);
  // Drops what the earlier steps passed on, so that only the double clicks count below.
  document_->passedOn.clear();
  const ScreenPoint centre{static_cast<std::int16_t>(pane.content.right / 2),
                           static_cast<std::int16_t>(pane.content.bottom / 2)};
  pane.MouseDown({2, 2}, kMouseDoubleClick);
  EXPECT_TRUE(document_->passedOn.empty()) << "beside the cube";
  pane.MouseDown(centre, kMouseDoubleClick);
  EXPECT_EQ(document_->passedOn, (std::vector<std::pair<std::int16_t, std::int16_t>>{{6, 1020}}));
  ASSERT_NE(model.room->lights, nullptr);
  EXPECT_EQ(model.room->lights->ArrayCount(), 1);
  // The double click copies the lights to the subject but leaves pending set, unlike the APLI
  // command, which clears it. Closing therefore still asks, and Cancel is the answer.
  EXPECT_EQ(editor->pending, 1) << "applied, and still pending";
  Close(editor, kCancelId);
}

}  // namespace
}  // namespace qc::testing
