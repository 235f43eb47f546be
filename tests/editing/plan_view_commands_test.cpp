// The plan view's own commands: the view direction, the walk observer and
// the home position in a Top and a Front view, the level prompt, nothing
// while a gesture is under way; and the Design menu.
#include "editing/plan_view_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../framework/window_fixture.h"
#include "editing/object_edit_table.h"
#include "editing/plan_view_observer.h"
#include "model/undo/undo_group.h"
#include "model/records/preference_records.h"
#include "model/records/preference_set.h"
#include "plan_edit_fixture.h"
#include "w16test/input_script.h"

namespace qc {
namespace {

using test::F;

class CommandWindow : public test::EditWindow, public PlanCommandWindow {
 public:
  // Only records the type. The view itself is not turned, so a test that needs another direction
  // has to set it.
  void SetWindowViewType(std::int16_t type) override { types.push_back(type); }
  FixedPoint GridSteps() override { return {FixedOne, FixedOne}; }
  TextureTable* DocumentTextures() override { return nullptr; }
  std::vector<std::int16_t> types;
};

// Catches the call that would change the selection, so the level prompt can be checked by the
// numbers it passes on, without any object being edited.
class SidesView : public PlanView {
 public:
  void SetSelectionSides(std::int16_t count, std::int16_t sides) override { applied.push_back({count, sides}); }
  std::vector<std::pair<std::int16_t, std::int16_t>> applied;
};

class ObserverHolder : public PlanViewObserver {};

class PlanCommandTest : public testing::WindowTest {
 protected:
  // The context is filled before AttachPlanView takes it, and the view is initialised before it is
  // attached. Show comes last because it scrolls, which needs the finished view.
  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_EQ(MakePreferenceSet(owner.preferences), 0);
    context.modelRoot = &scene.Root();
    context.selection = &selection;
    context.viewGeometry = &templateGeometry;
    observer = new ObserverHolder;
    ASSERT_EQ(observer->InitObserver(nullptr), 0);
    context.walkObserver = observer;
    view.Init(0);
    AttachPlanView(view, &owner, &window, context);
    Show(kViewTop);
  }
  // The view goes first, as its context refers to the observer. Destroy also frees it, so the
  // reference must not be used after this call.
  void TearDown() override {
    view.Destroy();
    observer->CleanupObserver();
    WindowTest::TearDown();
  }
  // The pane shows the model at zoom 1 with its centre (200, 150) over the
  // view point (100, 60).
  void Show(std::int16_t type) {
    view.geometry = test::SceneView(type, test::kTopIndex);
    view.content = {0, 0, 400, 300};
    view.centre = {200, 150};
    view.SetZoom(1.0);
    // The zoom is set before this conversion, which depends on it. Starting from the point now
    // under the centre makes the result the same wherever an earlier scroll left the view, so Show
    // can be called again for each view type.
    ScrollViewBy(view, {F(100), F(60)}, ScreenToModel(view, view.centre.x, view.centre.y, kConvertPoint));
  }
  FixedPoint UnderCentre() const { return ScreenToModel(view, view.centre.x, view.centre.y, kConvertPoint); }
  std::int32_t Run(const char (&code)[5], std::int32_t flags = 0) {
    return view.Command(static_cast<std::int32_t>(FourCharCode(code)), flags);
  }
  void Place(std::int16_t x, std::int16_t y, std::int16_t z) { observer->SetObserverPosition(x, y, z); }
  // The observer keeps whole units; they are scaled up to fixed point to compare with the home
  // position.
  FixedVector3 At() const { return {observer->x * FixedOne, observer->y * FixedOne, observer->z * FixedOne}; }
  ModelDefaultsPrefs& Defaults() { return *owner.preferences.modelDefaults; }

  test::PlanScene scene;
  DynamicArray selection{0, sizeof(ModelObject*), 4};
  ViewGeometry templateGeometry{};
  WindowContextBlock context{};
  test::RecordingWindow owner;
  CommandWindow window;
  SidesView& view = *new SidesView;  // Destroy frees it
  ObserverHolder* observer = nullptr;
};

TEST_F(PlanCommandTest, TheViewCodesAndOppositeTurnTheWindow) {
  EXPECT_EQ(Run("VTOP"), 1);
  EXPECT_EQ(Run("VBOT"), 1);
  EXPECT_EQ(Run("VFRN"), 1);
  EXPECT_EQ(Run("VBAK"), 1);
  EXPECT_EQ(Run("VRIT"), 1);
  EXPECT_EQ(Run("VLFT"), 1);
  EXPECT_EQ(window.types, (std::vector<std::int16_t>{1, 2, 3, 4, 5, 6}));
  window.types.clear();
  for (std::int16_t type = kViewTop; type <= kViewLeft; ++type) {
    // The window has only recorded the earlier codes, so the view's type is set by hand. Opposite
    // then swaps within the pairs 1 and 2, 3 and 4, 5 and 6.
    SetViewType(view.geometry, type);
    EXPECT_EQ(Run("VOPP"), 1);
  }
  EXPECT_EQ(window.types, (std::vector<std::int16_t>{2, 1, 4, 3, 6, 5}));
}

TEST_F(PlanCommandTest, NothingIsHandledWhileAGestureIsUnderWay) {
  // Setting the mode directly stands for a gesture in progress. A code for the window and one for
  // the observer both come back as 0, not handled.
  view.dragMode = kDragActive;
  EXPECT_EQ(Run("VTOP"), 0);
  EXPECT_EQ(Run("TILT"), 0);
  EXPECT_TRUE(window.types.empty());
}

// The observer and home codes in a Top view (x, y) and a Front view
// (x, z): what moves stays in the view's plane.
TEST_F(PlanCommandTest, TheObserverAndHomeCodesWorkInTheViewsPlane) {
  struct Case {
    std::int16_t type;
    FixedVector3 centred;   // OTCV: the observer at (30, 40, 50) under the centre (100, 60)
    FixedVector3 homed;     // CTRO: toward the home (120, -45, 30)
    FixedVector3 setHome;   // OCTR: the home with the centre's point, its depth kept
  };
  // In the Top view the centre (100, 60) replaces x and y, so the observer (30, 40, 50) becomes
  // (100, 60, 50). In the Front view the second coordinate is z, which gives (100, 40, 60). The
  // coordinate along the line of sight stays.
  const Case cases[] = {
      {kViewTop, {F(100), F(60), F(50)}, {F(120), F(-45), F(50)}, {F(100), F(60), F(30)}},
      {kViewFront, {F(100), F(40), F(60)}, {F(120), F(40), F(30)}, {F(100), F(-45), F(60)}},
  };
  for (const Case& c : cases) {
    Show(c.type);
    Defaults().observerHome = {F(120), F(-45), F(30)};
    Place(30, 40, 50);
    owner.messages.clear();
    EXPECT_EQ(Run("OTCV"), 1);
    EXPECT_EQ(At(), c.centred) << c.type;
    EXPECT_EQ(owner.messages, (std::vector<test::WindowMessage>{{kMessageEdit, kCodeObserverMoved}}));
    // The previous code moved the observer, so it is put back to make the kept depth recognisable
    // again.
    Place(30, 40, 50);
    EXPECT_EQ(Run("CTRO"), 1);
    EXPECT_EQ(At(), c.homed) << c.type;
    EXPECT_EQ(view.home, ProjectPoint(view.geometry, kModelToView, Defaults().observerHome));
    // The code before moved the observer and not the view, so the centre is still over (100, 60).
    // The home takes that point and keeps its own depth: z 30 in the Top view, y -45 in the Front
    // view.
    EXPECT_EQ(Run("OCTR"), 1);
    EXPECT_EQ(Defaults().observerHome, c.setHome) << c.type;
    // Home Editor scrolls the home under the centre; the observer's code
    // scrolls the observer there.
    Defaults().observerHome = {F(120), F(-45), F(30)};
    EXPECT_EQ(Run("OCTO"), 1);
    // The home is projected first, so the comparison is in view coordinates and the same lines
    // serve both views.
    const FixedVector3 home = ProjectPoint(view.geometry, kModelToView, Defaults().observerHome);
    EXPECT_NEAR(UnderCentre().x, home.x, FixedOne);
    EXPECT_NEAR(UnderCentre().y, home.y, FixedOne);
    Place(30, 40, 50);
    EXPECT_EQ(Run("CTOV"), 1);
    const FixedVector3 seen = ProjectPoint(view.geometry, kModelToView, At());
    EXPECT_NEAR(UnderCentre().x, seen.x, FixedOne);
    EXPECT_NEAR(UnderCentre().y, seen.y, FixedOne);
    // Set Home to Observer copies all three coordinates.
    EXPECT_EQ(Run("CTRV"), 1);
    // Unlike the code that sets the home from the centre, this one takes the depth too, so the
    // result is the same in both views.
    EXPECT_EQ(Defaults().observerHome, (FixedVector3{F(30), F(40), F(50)}));
  }
}

TEST_F(PlanCommandTest, TheShapeCodesSetTheSelectedPrismsProfileAndSides) {
  InstallObjectEdits();
  ASSERT_EQ(SelectObject(view, scene.table, 0), 0);
  const struct {
    const char* code;
    // The five forms all differ, so every step has to change the prism; a form left over from the
    // step before would not match.
    std::uint8_t form;
  } steps[] = {{"CONV", kFormPointed}, {"DOBL", kFormDoublePointed}, {"ELLP", kFormDoubleRounded},
               {"SNGL", kFormRounded}, {"EXTR", kFormPlain}};
  for (const auto& step : steps) {
    // FourCharCode is used on arrays of five characters, so the four letters are copied into a
    // zeroed buffer that keeps its closing zero.
    char code[5] = {};
    std::copy(step.code, step.code + 4, code);
    EXPECT_EQ(view.Command(static_cast<std::int32_t>(FourCharCode(code)), 0), 1) << step.code;
    EXPECT_EQ(scene.table->form, step.form) << step.code;
  }
  EXPECT_EQ(Run("FLIP"), 1);
  // The edit table and the undo list are global and this fixture does not reset them, so the test
  // does so itself while the scene's objects still exist.
  SetObjectEdits(nullptr);
  ReleaseUndoList();
}

TEST_F(PlanCommandTest, LevelObserverZeroesPitchAndRoll) {
  // Three different values, so that a code which cleared or mixed up the wrong angle would show:
  // only the heading of 30 is left.
  observer->SetObserverAngles(10, 20, 30);
  EXPECT_EQ(Run("TILT"), 1);
  EXPECT_EQ(observer->roll, 0);
  EXPECT_EQ(observer->pitch, 0);
  EXPECT_EQ(observer->heading, 30);
  EXPECT_EQ(owner.messages.back(), (test::WindowMessage{kMessageEdit, kCodeObserverMoved}));
}

TEST_F(PlanCommandTest, TheLevelCountIsPromptedReadAsPercentIAndClamped) {
  // Differs from every clamped result below, so a 5 can only come from this default.
  Defaults().levels = 5;
  const struct {
    const char* typed;  // none: Cancel
    std::vector<std::pair<std::int16_t, std::int16_t>> applied;
  } cases[] = {{"40", {{16, 0}}}, {"0", {{1, 0}}}, {"abc", {{5, 0}}}, {"012", {{10, 0}}}, {nullptr, {}}};
  for (const auto& c : cases) {
    view.applied.clear();
    const std::string typed = c.typed != nullptr ? c.typed : "";
    // The keys are arranged before the command runs, as the prompt waits for input and the command
    // returns only when it closes. The text is captured by value because the keys are sent later.
    w16::testing::WhenIdle([typed] {
      if (typed.empty()) {
        w16::testing::KeyDown(w16::VK_ESCAPE);
        return;
      }
      w16::testing::Type(typed);
      w16::testing::KeyDown(w16::VK_RETURN);
    });
    // Cancel counts as handled too: the command returns 1 but passes nothing on.
    EXPECT_EQ(Run("LEVL"), 1) << typed;
    EXPECT_EQ(view.applied, c.applied) << typed;
  }
  view.applied.clear();
  // No keys are arranged here, so a prompt that did appear would have no answer.
  EXPECT_EQ(Run("LEVL", kFlagCtrl), 1) << "the default, unasked";
  EXPECT_EQ(view.applied, (std::vector<std::pair<std::int16_t, std::int16_t>>{{5, 0}}));
}

TEST_F(PlanCommandTest, TheDesignMenuOffersGroupForSeveralAndUngroupForAGroup) {
  DesignMenu* menu = view.designMenu;
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(view.menus, nullptr);
  EXPECT_EQ(OwnerMenuAt(*view.menus, 0), menu);
  EXPECT_EQ(MenuTitleText(*menu), "&Design");
  EXPECT_EQ(menu->sortKey, kSortWindowOwn);
  std::vector<std::string> texts;
  // Menu items count from 1, up to and including the item count. Separators are listed as empty
  // texts to keep their place in the comparison.
  for (std::int16_t i = 1; i <= MenuItemCount(*menu); ++i)
    texts.push_back(MenuItemAt(*menu, i)->separator != 0 ? "" : MenuShortcutText(*menu, *MenuItemAt(*menu, i)));
  EXPECT_EQ(texts, (std::vector<std::string>{"&Snap to Grid", "Zoom &In\tCtrl+=", "Zoom &Out\tCtrl+-", "",
                                             "&Group\tCtrl+G", "&Ungroup\tCtrl+Shift+G"}));
  struct Case {
    std::vector<ModelObject*> selected;
    bool group, ungroup;
  };
  // Group needs at least two objects and Ungroup a selected group, so a single plain object
  // enables neither.
  const Case cases[] = {{{}, false, false},
                        {{scene.table}, false, false},
                        {{scene.table, scene.rug}, true, false},
                        {{scene.chairs}, false, true}};
  for (const Case& c : cases) {
    // The test fills the array that the view shares through its context, without going through
    // SelectObject; UpdateMenu then works from the array as it stands.
    static_cast<void>(selection.ArraySetCount(0));
    for (ModelObject* object : c.selected) ASSERT_GE(selection.ArrayAppend(&object), 0);
    menu->UpdateMenu();
    EXPECT_EQ((MenuItemAt(*menu, kDesignGroup)->state & kMenuItemEnabled) != 0, c.group) << c.selected.size();
    EXPECT_EQ((MenuItemAt(*menu, kDesignUngroup)->state & kMenuItemEnabled) != 0, c.ungroup) << c.selected.size();
  }
  // Takes the scene's objects out of the shared list before the view is torn down.
  static_cast<void>(selection.ArraySetCount(0));
}

}  // namespace
}  // namespace qc
