// The surface editor opened as a user opens it: '=' on a selected room's
// wall in the Top View shows that face in an editor of its own, where a '2'
// drag makes a transparent opening through it that the walk view shows as
// it shows the same opening made in code, and the hide tool with Ctrl keeps
// the opening drawn in the editor but out of the walk view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "editing/view_window.h"
#include "editors/surface/surface_editor_window.h"
#include "geometry/transform.h"
#include "model/edits/view_outlines.h"
#include "model/objects/object_faces.h"
#include "model/surfaces/surface_features.h"
#include "plan_view_session.h"
#include "walk_window/walk_navigation_pane.h"
#include "w16test/image.h"
#include "w16test/input_script.h"
#include "w16test/running.h"
#include "w16test/session.h"

namespace qc {
namespace {

using test::At;
using test::Drag;
using test::WalkFrame;

std::string TitleOf(const WindowContent& content) {
  char text[kContentTitleSize];
  WindowContentTitle(content, text);
  return text;
}

SurfaceEditorWindow* SurfaceEditorOf(const EditorDocument& document) {
  for (std::int32_t i = 0; i < ArrayCountOf(document.windows); ++i)
    if (auto* editor = dynamic_cast<SurfaceEditorWindow*>(PointerAt<WindowContent>(document.windows, i)))
      return editor;
  return nullptr;
}

// Room for the editor off the walk window.
constexpr int kEditorWidth = 280;
constexpr int kEditorHeight = 250;
constexpr std::uint16_t kOpaque = 0xFFFF;
// Half the rectangle drawn in the editor, in pixels: most of the face.
constexpr int kHalfWidth = 45;
constexpr int kHalfHeight = 35;
// What the surface editor tells its document of a changed object.
constexpr std::int16_t kObjectChangedCode = 1001;

// The editor's pane as the screen shows it.
std::vector<std::uint32_t> EditorPixels(SurfaceEditorPane& pane) {
  PaneRedraw(pane, kDrawFirst);
  return w16::testing::ReadWindow(pane.childWindow).pixels;
}

// A room drawn in the Top View, red inside, and the editor that '=' opens on
// its wall at x = -20, moved off the walk window.
struct WallEditor {
  EditorDocument* document = nullptr;
  EditableObject* room = nullptr;
  SurfaceEditorWindow* editor = nullptr;
  EditableSurface* face = nullptr;
};

void OpenWallEditor(WallEditor& opened) {
  EditorDocument* document = test::FrontContent();
  ASSERT_NE(document, nullptr);
  ViewWindow* top = test::TopView(*document);
  ASSERT_NE(top, nullptr);
  Drag(*top, kToolRectangle, At(*top, -150, -60), At(*top, -20, 60));
  EditableObject& root = *AsEditable(document->ModelRoot());
  ASSERT_EQ(ChildCount(root), 1);
  auto* room = AsEditable(ChildAt(root, 0));
  ASSERT_EQ(SelectObject(top->Plan(), room, 1), 0);

  // Red inside, so that the walk view, which sees the wall at x = -20 from
  // outside, tells an opening there.
  for (std::int32_t i = 0; i < TotalFaceCount(*room); ++i)
    if (Surface* s = ObjectSurface(*room, i)) SetSurfaceColor(*s, test::kRed, kOpaque, kInsideSide);
  document->ObjectChanged(room, kObjectChangedCode);

  // A click on that wall with '='.
  const ScreenPoint wall = At(*top, -20, 0);
  Drag(*top, kToolClick, wall, wall);
  w16::testing::Pump();
  SurfaceEditorWindow* editor = SurfaceEditorOf(*document);
  ASSERT_NE(editor, nullptr) << "the face tool opened no surface editor";
  EXPECT_EQ(TitleOf(*editor), "Surface:Outside");
  EditableSurface* face = FeatureEditorTarget(*editor);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->owner, room) << "the clicked room's face";
  EXPECT_EQ(editor->ShowsObject(room), 1);

  // Moved off the walk window, which the test reads from the screen.
  w16::MoveWindow(w16::GetParent(editor->Pane().childWindow), 0, 0, kEditorWidth, kEditorHeight, w16::TRUE);
  w16::testing::Pump();
  opened = {document, room, editor, face};
}

// A press, a move and the release about the pane's middle, as the pane gets
// them.
void DragAboutTheMiddle(SurfaceEditorPane& pane, int fromX, int fromY, int toX, int toY, std::int32_t flags = 0) {
  const int w = pane.frame.right - pane.frame.left, h = pane.frame.bottom - pane.frame.top;
  const auto at = [w, h](int x, int y) { return ScreenPoint{static_cast<std::int16_t>(w / 2 + x), static_cast<std::int16_t>(h / 2 + y)}; };
  pane.MouseDown(at(fromX, fromY), flags | kMouseButtonHeld);
  pane.MouseMoved(at((fromX + toX) / 2, (fromY + toY) / 2), flags | kMouseButtonHeld, true);
  pane.MouseMoved(at(toX, toY), flags | kMouseButtonHeld, true);
  pane.MouseUp(at(toX, toY), flags);
}

// A rectangle drawn with '2' over most of the face: the opening it makes.
EditableFeature* DrawOpening(SurfaceEditorWindow& editor, EditableSurface& face) {
  editor.ToolCommand(kToolRectangle, 0, kToolUsePress);
  DragAboutTheMiddle(editor.Pane(), -kHalfWidth, -kHalfHeight, kHalfWidth, kHalfHeight);
  EXPECT_EQ(ArrayCountOf(face.features[SideIndex(kOpeningSide)]), 1);
  if (ArrayCountOf(face.features[SideIndex(kOpeningSide)]) != 1) return nullptr;
  return PointerAt<EditableFeature>(face.features[SideIndex(kOpeningSide)], 0);
}

class SurfaceEditorOpeningTest : public test::PlanViewEditsProgramTest {
 protected:
  void TearDown() override {
    SetWindowContentMaker(kKindSurfaceEditor, nullptr);
    SetFeatureViewServices(nullptr);
    test::PlanViewEditsProgramTest::TearDown();
  }

  // An empty model written and opened; once the program is idle the room's
  // wall editor is opened and `body` runs with it, setting `reached` when
  // it got to its end (perhaps in a later idle step).
  void OnWallEditor(const std::function<void(WallEditor&, bool& reached)>& body) {
    const std::string path = Path("room.crv");
    test::WriteEmptyModel(path);
    bool reached = false;
    w16::testing::Session session;
    w16::testing::WhenIdle([&body, &reached] {
      WallEditor opened;
      OpenWallEditor(opened);
      ASSERT_NE(opened.editor, nullptr);
      body(opened, reached);
    });
    EXPECT_EQ(w16::testing::RunProgram({path}), 0);
    EXPECT_TRUE(reached);
  }
};

TEST_F(SurfaceEditorOpeningTest, TheFaceToolOpensAWallsEditorWhereARectangleMakesTheOpeningTheWalkViewShowsAsOneMadeInCode) {
  OnWallEditor([](WallEditor& opened, bool& reached) {
    EditorDocument* document = opened.document;
    SurfaceEditorWindow* editor = opened.editor;
    EditableSurface* face = opened.face;
    EditableObject* room = opened.room;
    const std::vector<std::uint32_t> without = WalkFrame(*document);

    // A rectangle drawn in it: one transparent opening, selected.
    SurfaceEditorPane& pane = editor->Pane();
    const EditableFeature* opening = DrawOpening(*editor, *face);
    ASSERT_NE(opening, nullptr);
    EXPECT_EQ(opening->opacity, 0u);
    ASSERT_EQ(ArrayCountOf(editor->selectedFeatures), 1);
    EXPECT_EQ(PointerAt<EditableFeature>(editor->selectedFeatures, 0), opening);
    w16::testing::Pump();
    const std::vector<std::uint32_t> drawn = WalkFrame(*document);
    EXPECT_NE(drawn, without) << "the walk view sees through the opening";

    // Undone, and the same opening made in code: the same walk frame.
    DynamicArray outline(0, sizeof(FixedPoint), 4);
    for (std::int32_t i = 0; i < ArrayCountOf(opening->outline); ++i)
      static_cast<void>(outline.ArrayAppend(&ArrayAt<FixedPoint>(*opening->outline, i)));
    const FixedPoint at = GetTransformTranslation2D(*opening->placement);
    const RGBColor colour = opening->color;
    ASSERT_EQ(pane.Command(kEditCodeUndo, 0), 1);
    w16::testing::Pump();
    EXPECT_EQ(WalkFrame(*document), without);
    EditableFeature* made = AsEditableFeature(face->NewFeature());
    ASSERT_NE(made, nullptr);
    made->InitFeature();
    ASSERT_EQ(MakePolygonFeature(*made, outline, at.x, at.y), 0);
    made->SetFeatureSubkind(kFeatureRectangle);
    SetFeatureColor(*made, colour, 0);
    face->AddFeature(*made, kOpeningSide);
    made->RefreshFeature();
    document->ObjectChanged(room, kObjectChangedCode);
    w16::testing::Pump();
    EXPECT_EQ(WalkFrame(*document), drawn);
    reached = true;
    document->modified = 0;
    w16::testing::QuitRequest();
  });
}

// The hide tool with Ctrl takes the opening out of the walk view only: the
// editor still draws it, selected, and Ctrl+Z lets the walk view see
// through it again.
TEST_F(SurfaceEditorOpeningTest, CtrlWithTheHideToolKeepsTheOpeningDrawnButOutOfTheWalkViewAndCtrlZBringsItBack) {
  OnWallEditor([](WallEditor& opened, bool& reached) {
    EditorDocument& document = *opened.document;
    SurfaceEditorWindow& editor = *opened.editor;
    SurfaceEditorPane& pane = editor.Pane();
    const std::vector<std::uint32_t> without = WalkFrame(document);
    EditableFeature* opening = DrawOpening(editor, *opened.face);
    ASSERT_NE(opening, nullptr);
    w16::testing::Pump();
    const std::vector<std::uint32_t> drawn = WalkFrame(document);
    ASSERT_NE(drawn, without);
    const std::vector<std::uint32_t> shown = EditorPixels(pane);

    editor.ToolCommand(kToolHandle9, 0, kToolUsePress);
    DragAboutTheMiddle(pane, 0, 0, 4, 3, kFlagCtrl);
    w16::testing::Pump();
    EXPECT_EQ(WalkFrame(document), without) << "out of the walk view";
    EXPECT_EQ(ArrayCountOf(opened.face->features[SideIndex(kOpeningSide)]), 1);
    EXPECT_EQ(EditableFeatureFlags(*opening) & kFeatureHidden, 0);
    ASSERT_EQ(ArrayCountOf(editor.selectedFeatures), 1);
    EXPECT_EQ(PointerAt<EditableFeature>(editor.selectedFeatures, 0), opening);
    EXPECT_EQ(EditorPixels(pane), shown) << "drawn in the editor as before";

    // Ctrl+Z typed, taken by the program's own loop.
    w16::testing::KeyDown(w16::VK_CONTROL);
    w16::testing::KeyDown('Z');
    w16::testing::KeyUp('Z');
    w16::testing::KeyUp(w16::VK_CONTROL);
    w16::testing::WhenIdle([&reached, &document, &pane, drawn, shown] {
      EXPECT_EQ(WalkFrame(document), drawn) << "back in the walk view";
      EXPECT_EQ(EditorPixels(pane), shown);
      reached = true;
      document.modified = 0;
      w16::testing::QuitRequest();
    });
  });
}

}  // namespace
}  // namespace qc
