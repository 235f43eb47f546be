// The surface editor in the whole program, opened through the window
// factory as '=' on a face opens it: its title by the face shown, one
// editor per surface, a rectangle drawn with '2' (a transparent opening
// through the face, selected), undone and redone with Ctrl+Z, copied and
// pasted through the program's clipboard, the other face, and the editor
// closing when its object goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program_modules.h"
#include "editing/editor_document.h"
#include "editing/window_factory.h"
#include "framework/program_clipboard.h"
#include "framework/window.h"
#include "model/objects/model_object.h"
#include "model/objects/object_faces.h"
#include "model/edits/view_outlines.h"
#include "model/undo/undo_group.h"
#include "program_script.h"
#include "editors/surface/surface_editor_window.h"
#include "w16/user.h"
#include "w16test/input_script.h"
#include "w16test/menus.h"
#include "w16test/running.h"
#include "w16test/session.h"

namespace qc {
namespace {

namespace script = w16::testing;

constexpr std::int32_t kWallFace = 2;
constexpr std::int16_t kOutsideView = 8;
constexpr int kTrackingSteps = 20;

EditorDocument* FrontContent() {
  ModelFileDocument* frame = FrontModel();
  return frame != nullptr ? dynamic_cast<EditorDocument*>(frame->content) : nullptr;
}

std::vector<SurfaceEditorWindow*> SurfaceEditors(const EditorDocument& document) {
  std::vector<SurfaceEditorWindow*> editors;
  for (std::int32_t i = 0; i < ArrayCountOf(document.windows); ++i)
    if (auto* editor = dynamic_cast<SurfaceEditorWindow*>(PointerAt<WindowContent>(document.windows, i)))
      editors.push_back(editor);
  return editors;
}

std::string TitleOf(const WindowContent& content) {
  char text[kContentTitleSize];
  WindowContentTitle(content, text);
  return text;
}

// A drag across the drawing pane, in its pixels, sent to the pane itself
// (the floating palettes may lie over a small editor on the test screen).
void DragInPane(const Pane& pane, int x0, int y0, int x1, int y1, w16::WPARAM keys = 0) {
  const auto send = [&](w16::UINT message, w16::WPARAM buttons, int x, int y) {
    w16::SendMessage(pane.childWindow, message, buttons | keys, w16::MAKELONG(x, y));
    // While the button is held the pane keeps tracking: a few steps, not until dry.
    static_cast<void>(script::PumpUntil([] { return false; }, kTrackingSteps));
  };
  send(w16::WM_LBUTTONDOWN, w16::MK_LBUTTON, x0, y0);
  send(w16::WM_MOUSEMOVE, w16::MK_LBUTTON, (x0 + x1) / 2, (y0 + y1) / 2);
  send(w16::WM_MOUSEMOVE, w16::MK_LBUTTON, x1, y1);
  send(w16::WM_LBUTTONUP, 0, x1, y1);
}

class SurfaceEditorProgramTest : public ModelFilesTest {
 protected:
  void SetUp() override { InstallProgramModules(); }
  void TearDown() override {
    SetWindowContentMaker(kKindViewWindow, nullptr);
    SetWindowContentMaker(kKindSurfaceEditor, nullptr);
    SetFeatureViewServices(nullptr);
    ModelFilesTest::TearDown();
  }
};

TEST_F(SurfaceEditorProgramTest, AnOpeningDrawnOnAWallIsUndoneCopiedPastedAndTheEditorGoesWithItsObject) {
  bool reachedTheEnd = false;
  Strings asked;
  const std::string path = Model("walls.crv", 1);
  {
    script::Session session;
    script::WhenIdle([&reachedTheEnd, &asked] {
      EditorDocument* document = FrontContent();
      ASSERT_NE(document, nullptr);
      ModelObject* box = ChildAt(*document->modelRoot, 0);
      ASSERT_NE(box, nullptr);
      auto* wall = AsEditableSurface(ObjectSurface(*box, kWallFace));
      ASSERT_NE(wall, nullptr);
      document->FindDocumentWindow(box, FixedOne, wall, kOutsideView);
      document->FindDocumentWindow(box, FixedOne, wall, kOutsideView);
      script::Pump();
      const std::vector<SurfaceEditorWindow*> editors = SurfaceEditors(*document);
      ASSERT_EQ(editors.size(), 1u) << "one editor per surface";
      SurfaceEditorWindow& editor = *editors[0];
      EXPECT_EQ(TitleOf(editor), "Surface:Outside");
      EXPECT_EQ(FeatureEditorTarget(editor), wall);
      EXPECT_EQ(editor.ShowsObject(box), 1);
      SurfaceEditorPane& pane = editor.Pane();
      ASSERT_NE(pane.window, nullptr);

      editor.ToolCommand('2', 0, kToolUsePress);
      const int w = pane.frame.right - pane.frame.left, h = pane.frame.bottom - pane.frame.top;
      DragInPane(pane, w / 2 - 20, h / 2 - 15, w / 2 + 20, h / 2 + 15);
      ASSERT_EQ(ArrayCountOf(wall->features[SideIndex(kOpeningSide)]), 1) << "a new feature goes through the face";
      auto* opening = PointerAt<EditableFeature>(wall->features[SideIndex(kOpeningSide)], 0);
      EXPECT_EQ(opening->opacity, 0u) << "transparent";
      EXPECT_EQ(GetFeatureSubkind(*opening), kFeatureRectangle);
      EXPECT_EQ(FeaturePointCount(*opening), 4);
      ASSERT_EQ(ArrayCountOf(editor.selectedFeatures), 1);
      EXPECT_EQ(PointerAt<EditableFeature>(editor.selectedFeatures, 0), opening);
      EXPECT_EQ(editor.SelectionState() & 0x40u, 0x40u);

      // Edit > Undo reaches the pane as the drawing views' command.
      EXPECT_EQ(pane.Command(kEditCodeUndo, 0), 1);
      EXPECT_EQ(CountSurfaceFeatures(*wall), 0) << "undone";
      EXPECT_EQ(ArrayCountOf(editor.selectedFeatures), 0);
      EXPECT_EQ(pane.Command(kEditCodeUndo, 0), 1);
      EXPECT_EQ(CountSurfaceFeatures(*wall), 1) << "redone";
      EXPECT_EQ(ArrayCountOf(editor.selectedFeatures), 1);

      SelectFeature(pane, opening, 0);
      EXPECT_EQ(pane.EditCommand(kEditCodeCopy, 0), 0);
      Stream* clipboard = ProgramClipboard();
      ASSERT_NE(clipboard, nullptr);
      EXPECT_EQ(editor.CanPaste(*clipboard), 1);
      EXPECT_EQ(pane.EditCommand(kEditCodePaste, 0), 0);
      EXPECT_EQ(CountSurfaceFeatures(*wall), 2);
      ASSERT_EQ(ArrayCountOf(editor.selectedFeatures), 1);
      EXPECT_NE(PointerAt<EditableFeature>(editor.selectedFeatures, 0), opening) << "the pasted copy is selected";

      EXPECT_EQ(pane.Command(FourCharCode("VOPP"), 0), 1);
      EXPECT_EQ(TitleOf(editor), "Surface:Inside");
      EXPECT_EQ(ArrayCountOf(editor.selectedFeatures), 1) << "features through the face stay selected";

      document->ObjectRemoved(*box);
      script::Pump();
      EXPECT_TRUE(SurfaceEditors(*document).empty()) << "the editor closes with its object";
      reachedTheEnd = true;
      script::ChooseFromMenuBar("File/Exit");
      Answer(w16::IDYES, &asked);  // save the changes
    });
    EXPECT_EQ(script::RunProgram({path}), 0);
    EXPECT_TRUE(reachedTheEnd);
  }

  // Saved and reopened, the two openings are there.
  script::Session session;
  std::int32_t openings = -1;
  script::WhenIdle([&openings] {
    EditorDocument* document = FrontContent();
    ASSERT_NE(document, nullptr);
    ModelObject* box = ChildAt(*document->modelRoot, 0);
    ASSERT_NE(box, nullptr);
    openings = ArrayCountOf(ObjectSurface(*box, kWallFace)->features[SideIndex(kOpeningSide)]);
    script::QuitRequest();
  });
  EXPECT_EQ(script::RunProgram({path}), 0);
  EXPECT_EQ(openings, 2);
}

}  // namespace
}  // namespace qc
