// The surface editor opened as a user opens it: '=' on a selected room's
// wall in the Top View shows that face in an editor of its own, where a '2'
// drag makes a transparent opening through it.
#include <gtest/gtest.h>

#include "editing/view_window.h"
#include "editors/surface/surface_editor_window.h"
#include "model/edits/view_outlines.h"
#include "model/objects/object_faces.h"
#include "plan_view_session.h"
#include "w16test/running.h"
#include "w16test/session.h"

namespace qc {
namespace {

using test::At;
using test::Drag;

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

class SurfaceEditorOpeningTest : public test::PlanViewEditsProgramTest {
 protected:
  void TearDown() override {
    SetWindowContentMaker(kKindSurfaceEditor, nullptr);
    SetFeatureViewServices(nullptr);
    test::PlanViewEditsProgramTest::TearDown();
  }
};

TEST_F(SurfaceEditorOpeningTest, ClickingASelectedWallWithTheFaceToolOpensItsEditorWhereARectangleMakesAnOpening) {
  const std::string path = Path("room.crv");
  test::WriteEmptyModel(path);
  bool reached = false;
  w16::testing::Session session;
  w16::testing::WhenIdle([&reached] {
    EditorDocument* document = test::FrontContent();
    ASSERT_NE(document, nullptr);
    ViewWindow* top = test::TopView(*document);
    ASSERT_NE(top, nullptr);
    Drag(*top, kToolRectangle, At(*top, -150, -60), At(*top, -20, 60));
    EditableObject& root = *AsEditable(document->ModelRoot());
    ASSERT_EQ(ChildCount(root), 1);
    auto* room = AsEditable(ChildAt(root, 0));
    ASSERT_EQ(SelectObject(top->Plan(), room, 1), 0);

    // A click on the room's far wall (y = 60) with '='.
    const ScreenPoint wall = At(*top, -85, 60);
    Drag(*top, kToolClick, wall, wall);
    w16::testing::Pump();
    SurfaceEditorWindow* editor = SurfaceEditorOf(*document);
    ASSERT_NE(editor, nullptr) << "the face tool opened no surface editor";
    EXPECT_EQ(TitleOf(*editor), "Surface:Outside");
    EditableSurface* face = FeatureEditorTarget(*editor);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->owner, room) << "the clicked room's face";
    EXPECT_EQ(editor->ShowsObject(room), 1);

    // A rectangle drawn in it: one transparent opening, selected.
    SurfaceEditorPane& pane = editor->Pane();
    editor->ToolCommand(kToolRectangle, 0, kToolUsePress);
    const int w = pane.frame.right - pane.frame.left, h = pane.frame.bottom - pane.frame.top;
    pane.MouseDown({static_cast<std::int16_t>(w / 2 - 10), static_cast<std::int16_t>(h / 2 - 8)}, kMouseButtonHeld);
    pane.MouseMoved({static_cast<std::int16_t>(w / 2), static_cast<std::int16_t>(h / 2)}, kMouseButtonHeld, true);
    const ScreenPoint end{static_cast<std::int16_t>(w / 2 + 10), static_cast<std::int16_t>(h / 2 + 8)};
    pane.MouseMoved(end, kMouseButtonHeld, true);
    pane.MouseUp(end, 0);
    ASSERT_EQ(ArrayCountOf(face->features[SideIndex(kOpeningSide)]), 1);
    const auto* opening = PointerAt<EditableFeature>(face->features[SideIndex(kOpeningSide)], 0);
    EXPECT_EQ(opening->opacity, 0u);
    ASSERT_EQ(ArrayCountOf(editor->selectedFeatures), 1);
    EXPECT_EQ(PointerAt<EditableFeature>(editor->selectedFeatures, 0), opening);
    reached = true;
    document->modified = 0;
    w16::testing::QuitRequest();
  });
  EXPECT_EQ(w16::testing::RunProgram({path}), 0);
  EXPECT_TRUE(reached);
}

}  // namespace
}  // namespace qc
