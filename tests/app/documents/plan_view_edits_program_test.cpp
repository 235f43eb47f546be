// Building a model in the View windows as a user would, in the whole
// program: rooms drawn with the rectangle tool over the depth range, a table
// drawn in one of them, coloured from the swatch and dragged into the other,
// and that one drag undone and redone through the undo service.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../framework/temp_directory.h"
#include "app/program_modules.h"
#include "editing/commit_pane_edit.h"
#include "editing/editor_document.h"
#include "editing/view_window.h"
#include "editing/window_factory.h"
#include "model/edits/editable_object.h"
#include "model/records/preference_records.h"
#include "model/records/preference_set.h"
#include "model/records/window_layout.h"
#include "model/undo/undo_group.h"
#include "program_script.h"
#include "walk_window/walk_view_window.h"
#include "w16test/running.h"
#include "w16test/session.h"

namespace qc {
namespace {

using test::F;

constexpr ScreenRect kFrame{0, 20, 640, 470};
constexpr ScreenRect kTools{560, 40, 635, 400};
constexpr ScreenRect kDepth{520, 40, 558, 300};
constexpr ScreenRect kTop{10, 40, 500, 420};
constexpr ScreenRect kFront{20, 300, 300, 460};
constexpr ScreenRect kWalk{300, 300, 630, 460};
constexpr std::int16_t kLayoutFrontView = 5;
constexpr RGBColor kRed{0xFFFF, 0, 0};

// An empty model whose depth box runs from z 0 to 100.
void WriteEmptyModel(const std::string& path) {
  test::DocumentPtr saved = test::NewDocument();
  ModelDefaultsPrefs& defaults = *saved->preferences->modelDefaults;
  defaults.depthFrom = {F(-200), F(-200), 0};
  defaults.depthTo = {F(200), F(200), F(100)};
  WindowLayoutPrefs& layout = *saved->preferences->windowLayout;
  ClearWindowLayout(layout);
  AddWindowLayoutEntry(layout, kTools, FixedOne, 0, kLayoutTools);
  AddWindowLayoutEntry(layout, kDepth, FixedOne, 0, kLayoutDepth);
  AddWindowLayoutEntry(layout, kFrame, FixedOne, 0, kLayoutFrame);
  AddWindowLayoutEntry(layout, kFront, FixedOne, 0, kLayoutFrontView);
  AddWindowLayoutEntry(layout, kWalk, FixedOne, 0, kLayoutWalk);
  AddWindowLayoutEntry(layout, kTop, FixedOne, 0, kLayoutTopView);
  WriteBytes(path, test::ModelFileBytes(*saved));
}

EditorDocument* FrontContent() {
  ModelFileDocument* frame = FrontModel();
  return frame != nullptr ? dynamic_cast<EditorDocument*>(frame->content) : nullptr;
}

ViewWindow* TopView(const EditorDocument& document) {
  for (std::int32_t i = 0; i < ArrayCountOf(document.windows); ++i)
    if (auto* view = dynamic_cast<ViewWindow*>(PointerAt<WindowContent>(document.windows, i)))
      if (ViewType(*view->viewGeometry) == kViewTop) return view;
  return nullptr;
}

// The action codes of the current undo group's first target.
std::vector<std::int16_t> UndoCodes() {
  std::vector<std::int16_t> codes;
  const UndoGroup* group = CurrentUndoGroup();
  if (group == nullptr || UndoListCount(*group) == 0) return codes;
  const DynamicArray* list = UndoListAt(*group, 0);
  for (std::int32_t i = 0; i < list->ArrayCount(); ++i) codes.push_back(UndoActionCode(*PointerAt<UndoRecord>(list, i)));
  return codes;
}

class PlanViewEditsProgramTest : public ModelFilesTest {
 protected:
  void SetUp() override { InstallProgramModules(); }
  void TearDown() override {
    SetWalkWindowMaker(nullptr);
    SetWindowContentMaker(kKindViewWindow, nullptr);
    SetDepthRulerHandOver(nullptr);
    ModelFilesTest::TearDown();
  }
};

// Where a Top View point (x, y) shows in its plan view.
ScreenPoint At(ViewWindow& top, double x, double y) {
  return ModelToScreen(top.Plan(), {FixedFromDouble(x), FixedFromDouble(y)}, kConvertPoint);
}

// A press, a few moves and the release with the tool, as the pane gets them.
void Drag(ViewWindow& top, std::int16_t tool, ScreenPoint from, ScreenPoint to, std::int32_t flags = 0) {
  top.ToolCommand(tool, 0, kToolUsePress);
  PlanView& plan = top.Plan();
  plan.MouseDown(from, flags | kMouseButtonHeld);
  constexpr int kSteps = 4;
  for (int i = 1; i <= kSteps; ++i) {
    const ScreenPoint p{static_cast<std::int16_t>(from.x + (to.x - from.x) * i / kSteps),
                        static_cast<std::int16_t>(from.y + (to.y - from.y) * i / kSteps)};
    plan.MouseMoved(p, flags | kMouseButtonHeld, true);
  }
  plan.MouseUp(to, flags);
}

Bytes SavedTree(const std::string& path) {
  FrontModel()->content->SetModified(1);
  EXPECT_EQ(FrontModel()->Write(kWriteSave), 0);
  return TreeOf(ReadWholeFile(path));
}

TEST_F(PlanViewEditsProgramTest, TwoRoomsATableInOneColouredAndDraggedIntoTheOtherAndThatDragUndone) {
  const std::string path = Path("rooms.crv");
  WriteEmptyModel(path);
  w16::testing::Session session;
  w16::testing::WhenIdle([&path] {
    EditorDocument* document = FrontContent();
    ASSERT_NE(document, nullptr);
    ViewWindow* top = TopView(*document);
    ASSERT_NE(top, nullptr);
    EditableObject& root = *AsEditable(document->ModelRoot());
    PlanView& plan = top->Plan();

    // Room A around the home, a prism in the root over the depth range.
    Drag(*top, kToolRectangle, At(*top, -150, -60), At(*top, -20, 60));
    ASSERT_EQ(ChildCount(root), 1);
    EditableObject* roomA = AsEditable(ChildAt(root, 0));
    EXPECT_EQ(roomA->kind, kKindPrism);
    EXPECT_EQ(ObjectView(*roomA), kViewRectangle);
    EXPECT_EQ(roomA->worldBounds.min.z, 0);
    EXPECT_EQ(roomA->worldBounds.max.z, 100);
    EXPECT_EQ(UndoCodes(), (std::vector<std::int16_t>{1, 20, 3, 4, 49}));
    ASSERT_EQ(plan.selection->ArrayCount(), 1);
    EXPECT_EQ(PointerAt<ModelObject>(plan.selection, 0), roomA);

    // Room B beside it.
    Drag(*top, kToolRectangle, At(*top, 20, -60), At(*top, 150, 60));
    ASSERT_EQ(ChildCount(root), 2);
    EditableObject* roomB = AsEditable(ChildAt(root, 1));

    // The depth box's end to 30, then a table drawn in room A.
    document->preferences->modelDefaults->depthTo.z = F(30);
    top->Notify(nullptr, kNotifyEdited, kCodeDepthOrZoom, 0);
    Drag(*top, kToolRectangle, At(*top, -110, -20), At(*top, -60, 20));
    ASSERT_EQ(ChildCount(*roomA), 1);
    EditableObject* table = AsEditable(ChildAt(*roomA, 0));
    EXPECT_EQ(table->worldBounds.min.z, 0);
    EXPECT_EQ(table->worldBounds.max.z, 30);

    // The swatch's red on the selected table.
    ModelWindowSetColor(*top, kRed);
    top->Message(nullptr, kNotifyEdited, 1006, 0);
    EXPECT_EQ(ObjectColor(*table, kObjectOutside), kRed);
    EXPECT_EQ(UndoCodes(), (std::vector<std::int16_t>{3}));

    // Dragged into room B by the rulers' snapped offset.
    const Bytes before = SavedTree(path);
    const ShortBox was = table->worldBounds;
    const ScreenPoint from = At(*top, -85, 0), to = At(*top, 85, 0);
    Fixed angle = 0;
    const FixedPoint press = ModelWindowTrackPointer(*top, from, &angle);
    const FixedPoint release = ModelWindowTrackPointer(*top, to, &angle);
    Drag(*top, kToolPointer, from, to);
    EXPECT_EQ(table->container, roomB);
    EXPECT_EQ(table->worldBounds.min.x - was.min.x, FixedToDouble(FixedSub(release.x, press.x)));
    EXPECT_EQ(table->worldBounds.min.y, was.min.y);
    EXPECT_EQ(UndoCodes(), (std::vector<std::int16_t>{23, 1}));
    const Bytes after = SavedTree(path);
    EXPECT_NE(after, before);

    // The undo service's inverse takes the drag back; again, it redoes it.
    ASSERT_EQ(InvertUndoGroup(*CurrentUndoGroup()), 0);
    ASSERT_EQ(CommitPaneEdit(*CurrentUndoGroup()), 0);
    EXPECT_EQ(table->container, roomA);
    EXPECT_EQ(SavedTree(path), before);
    ASSERT_EQ(InvertUndoGroup(*CurrentUndoGroup()), 0);
    ASSERT_EQ(CommitPaneEdit(*CurrentUndoGroup()), 0);
    EXPECT_EQ(SavedTree(path), after);
    w16::testing::QuitRequest();
  });
  EXPECT_EQ(w16::testing::RunProgram({path}), 0);
}

}  // namespace
}  // namespace qc
