// A new user's lighting, with the whole program in the headless harness: a
// model of a room the observer stands in and a table, with a Top View and a
// walk window. The room's lighting editor opens by clicks with 'J' on the
// room in the Top View, and over that view, so the walk window stays in
// sight; a new light, a held row whose colour the picker makes red and a
// drag of its rod; Apply Changes gives the room the working lights, marks
// the document modified and shades the walk view as those lights set in
// code do; Edit's Copy, posted to the editor's window, copies the light. A
// double click on 'J', and "ELIT" with the walk window in front, open the
// editor of the whole model; the table's editor, opened by 'J' on the
// table, shows the table's lights while active, and the model's editor its
// own once in front again; deleting the room closes its editor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../documents/program_script.h"
#include "app/program_modules.h"
#include "documents/model_document.h"
#include "editing/editor_document.h"
#include "editing/model_window.h"
#include "editing/scaled_view.h"
#include "editing/view_window.h"
#include "editors/lighting/light_editor_window.h"
#include "editors/lighting/light_list_pane.h"
#include "editors/lighting/light_orientation_pane.h"
#include "framework/application.h"
#include "framework/document.h"
#include "framework/four_char_code.h"
#include "framework/message_loop.h"
#include "framework/program_clipboard.h"
#include "framework/stream.h"
#include "model/edits/editable_object.h"
#include "model/lights/light_list.h"
#include "model/objects/model_object.h"
#include "model/objects/object_rebuild.h"
#include "model/objects/prism.h"
#include "model/records/layer_record.h"
#include "model/records/preference_records.h"
#include "model/records/preference_set.h"
#include "model/records/window_layout.h"
#include "walk_window/color_swatch_pane.h"
#include "walk_window/walk_navigation_pane.h"
#include "walk_window/walk_view_window.h"
#include "w16test/image.h"
#include "w16test/input_script.h"
#include "w16test/running.h"
#include "w16test/session.h"

namespace w16 {
// The program's own entry.
int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  qc::InstallProgramModules();
  return qc::ApplicationMain(instance, previous, commandLine, show);
}
}  // namespace w16

namespace qc {
namespace {

namespace script = w16::testing;

constexpr ScreenRect kFrameRect{0, 0, 800, 600};
constexpr ScreenRect kTopRect{10, 10, 300, 260};
constexpr ScreenRect kWalkRect{310, 10, 600, 260};

// A room the observer stands in, looking north at its wall, and a table.
constexpr double kRoomSize = 200;
constexpr double kCeiling = 96;
constexpr FixedVector3 kHome{test::F(50), test::F(40), test::F(66)};

void AddRoom(EditorDocument& document) {
  DynamicArray outline(0, sizeof(FixedPoint), 4);
  for (const FixedPoint& p : {FixedPoint{0, 0}, {0, test::F(kRoomSize)}, {test::F(kRoomSize), test::F(kRoomSize)},
                              {test::F(kRoomSize), 0}})
    ASSERT_GE(outline.ArrayAppend(&p), 0);
  EditableObject* room = NewEditableObject();
  room->Init(document.rootHolder);
  ASSERT_EQ(MakePrism(*room, AxisZ, kFormPlain, outline, 0, test::F(kCeiling)), 0);
  SetObjectLayer(*room, PointerAt<LayerListItem>(document.LayerList(), 0), 0);
  SetObjectColor(*room, RGBColor{0xC000, 0xC000, 0xC000}, 0xFFFF, kObjectBothSides);
  ASSERT_EQ(InsertIntoContainer(*document.modelRoot, *room), 0);
}

// The frame with a Top View and the walk window side by side.
Bytes RoomAndTableFile() {
  test::DocumentPtr document = test::NewDocument();
  AddRoom(*document);
  test::AddBox(*document, 80, 80, 120, 120);
  document->preferences->modelDefaults->observerHome = kHome;
  DocumentCameraMove(*document, kHome, FixedVector3{});
  WindowLayoutPrefs& layout = *document->preferences->windowLayout;
  ClearWindowLayout(layout);
  AddWindowLayoutEntry(layout, kFrameRect, FixedOne, 0, kLayoutFrame);
  AddWindowLayoutEntry(layout, kWalkRect, FixedOne, 0, kLayoutWalk);
  AddWindowLayoutEntry(layout, kTopRect, FixedOne, 0, kLayoutTopView);
  return test::ModelFileBytes(*document);
}

EditorDocument* FrontEditorDocument() {
  ModelFileDocument* frame = FrontModel();
  return frame != nullptr ? dynamic_cast<EditorDocument*>(frame->content) : nullptr;
}

// The lighting editor of the object, or none.
LightEditorWindow* EditorOf(EditorDocument& document, ModelObject* object) {
  for (std::int32_t i = 0; i < ArrayCountOf(document.windows); ++i) {
    auto* editor = dynamic_cast<LightEditorWindow*>(PointerAt<WindowContent>(document.windows, i));
    if (editor != nullptr && editor->ShowsObject(object) != 0) return editor;
  }
  return nullptr;
}

std::int32_t EditorCount(EditorDocument& document) {
  std::int32_t count = 0;
  for (std::int32_t i = 0; i < ArrayCountOf(document.windows); ++i)
    if (dynamic_cast<LightEditorWindow*>(PointerAt<WindowContent>(document.windows, i)) != nullptr) ++count;
  return count;
}

WalkNavigationPane* WalkPane(EditorDocument& document) {
  auto* walk = dynamic_cast<WalkViewWindow*>(FindViewByKind(document, kKindWalkView));
  return walk != nullptr ? walk->walkPane : nullptr;
}

script::Image WalkFrame(EditorDocument& document) {
  WalkNavigationPane* pane = WalkPane(document);
  EXPECT_NE(pane, nullptr);
  if (pane == nullptr) return {};
  PaneRedraw(*pane, kDrawFirst);
  return script::ReadWindow(pane->childWindow);
}

bool SameLights(const LightList& a, const LightList& b) {
  if (a.ArrayCount() != b.ArrayCount()) return false;
  for (std::int32_t i = 0; i < a.ArrayCount(); ++i) {
    const Light& x = *a.LightAt(i);
    const Light& y = *b.LightAt(i);
    if (x.direction != y.direction || !(x.color == y.color) || x.on != y.on || x.parameter != y.parameter) return false;
  }
  return true;
}

// The clipboard of one light: code, version and its two chunks.
constexpr std::int32_t kOneLightClipboardBytes = 48;

// A press held longer than the list's item menu waits.
constexpr w16::DWORD kHoldMs = 300;

// A mouse message straight to a pane's window, as the user's hand sends it.
void Mouse(w16::HWND window, w16::UINT message, w16::WPARAM keys, int x, int y) {
  w16::SendMessage(window, message, keys, w16::MAKELONG(x, y));
}

ViewWindow* TopView(EditorDocument& document) {
  return dynamic_cast<ViewWindow*>(FindViewByKind(document, kKindViewWindow));
}

// A click with the light tool at the model point in the Top View's drawing
// pane, as the user's hand gives it. No palette button carries 'J': it comes
// to the window as a palette hands a tool.
void LightToolClick(ViewWindow& top, double x, double y) {
  top.ToolCommand(kToolLight, 0, kToolUsePress);
  const ScreenPoint at = ModelToScreen(top.Plan(), {FixedFromDouble(x), FixedFromDouble(y)}, kConvertPoint);
  Mouse(top.drawingPane->childWindow, w16::WM_LBUTTONDOWN, w16::MK_LBUTTON, at.x, at.y);
  Mouse(top.drawingPane->childWindow, w16::WM_LBUTTONUP, 0, at.x, at.y);
}

std::int16_t PickRed(ColorPicker&, ScreenPoint, RGBColor* colour, const ScreenRect&) {
  *colour = {0xFFFF, 0, 0};
  return 1;
}

class LightingSessionTest : public ModelFilesTest {};

TEST_F(LightingSessionTest, ANewUserLightsTheRoomAndSeesItInTheWalk) {
  const std::string house = Path("HOUSE.CRV");
  WriteBytes(house, RoomAndTableFile());
  int steps = 0;
  script::Image before, applied;
  w16::testing::Session session;
  script::WhenIdle([&] {
    ++steps;
    EditorDocument* document = FrontEditorDocument();
    ASSERT_NE(document, nullptr);
    ASSERT_NE(WalkPane(*document), nullptr);
    before = WalkFrame(*document);
    SetSwatchPickerRunner(&PickRed);
    ViewWindow* top = TopView(*document);
    ASSERT_NE(top, nullptr);
    // The user's click in the Top View brings it in front: the editor opens
    // over it, clear of the walk window.
    BringWindowToFront(*document->RecordedWindow(top));
  });
  script::WhenIdle([&] {
    ++steps;
    EditorDocument* document = FrontEditorDocument();
    ViewWindow* top = TopView(*document);
    // The first click selects the room; one on the room selected opens its
    // editor.
    ModelObject* room = ChildAt(*document->modelRoot, 0);
    LightToolClick(*top, 20, 20);
    EXPECT_EQ(EditorOf(*document, room), nullptr);
    LightToolClick(*top, 20, 20);
  });
  script::WhenIdle([&] {
    ++steps;
    EditorDocument* document = FrontEditorDocument();
    ModelObject* room = ChildAt(*document->modelRoot, 0);
    LightEditorWindow* editor = EditorOf(*document, room);
    ASSERT_NE(editor, nullptr);
    EXPECT_STREQ(editor->title, "Light");
    EXPECT_EQ(editor->pending, 0);
    editor->orientationPane->lightMenu->DoCommand(kLightItemNew, 0);
  });
  script::WhenIdle([&] {
    ++steps;
    EditorDocument* document = FrontEditorDocument();
    ModelObject* room = ChildAt(*document->modelRoot, 0);
    LightEditorWindow* editor = EditorOf(*document, room);
    ASSERT_NE(editor, nullptr);
    LightListPane& list = *editor->lightList;
    const std::int32_t last = list.ListItemCount() - 1;
    ASSERT_GE(last, 0);
    EXPECT_EQ(list.selected, last);
    Light* light = SelectedLight(list);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->direction, (ShortVector3{0, 0, 256}));
    // A hold on its row, on the colour chip.
    const int y = ListItemAt(list, last)->rowBottom - 5;
    Mouse(list.childWindow, w16::WM_LBUTTONDOWN, w16::MK_LBUTTON, 40, y);
    script::Advance(kHoldMs);
    Mouse(list.childWindow, w16::WM_MOUSEMOVE, w16::MK_LBUTTON, 41, y);
    Mouse(list.childWindow, w16::WM_LBUTTONUP, 0, 41, y);
    EXPECT_EQ(light->color, (RGBColor{0xFFFF, 0, 0}));
    // The rod's drag.
    LightOrientationPane& pane = *editor->orientationPane;
    EXPECT_EQ(pane.symbolShown, 1);
    const int cx = pane.content.right / 2, cy = pane.content.bottom / 2;
    Mouse(pane.childWindow, w16::WM_LBUTTONDOWN, w16::MK_LBUTTON, cx, cy);
    for (int step = 1; step <= 4; ++step)
      Mouse(pane.childWindow, w16::WM_MOUSEMOVE, w16::MK_LBUTTON, cx + 8 * step, cy + 4 * step);
    Mouse(pane.childWindow, w16::WM_LBUTTONUP, 0, cx + 32, cy + 16);
    EXPECT_NE(light->direction, (ShortVector3{0, 0, 256}));
    EXPECT_EQ(editor->pending, 1);
    EXPECT_EQ(DocumentModified(*FrontEditorDocument()), 0) << "the editor alone was changed";
    pane.lightMenu->DoCommand(kLightItemApply, 0);
  });
  script::WhenIdle([&] {
    ++steps;
    EditorDocument* document = FrontEditorDocument();
    ModelObject* room = ChildAt(*document->modelRoot, 0);
    LightEditorWindow* editor = EditorOf(*document, room);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->pending, 0);
    ASSERT_NE(room->lights, nullptr);
    EXPECT_TRUE(SameLights(*room->lights, *LightWorkingCopy(*editor->orientationPane)));
    EXPECT_NE(DocumentModified(*document), 0);
    applied = WalkFrame(*document);
    EXPECT_NE(applied.pixels, before.pixels) << "the red light shows in the walk";
    // The same lights set in code draw the same frame.
    auto lights = std::make_unique<LightList>();
    ASSERT_EQ(CopyLightList(*room->lights, *lights), 0);
    SetObjectLights(*room, lights.release());
    RefreshFaceColors(*room);
    EXPECT_EQ(WalkFrame(*document).pixels, applied.pixels);

    // Edit > Copy in the editor copies the selected light.
    ProgramClipboard()->StreamReset(kStreamWrite);
    PostAppMessage(static_cast<std::int32_t>(FourCharCode("COPY")));
  });
  script::WhenIdle([&] {
    ++steps;
    EditorDocument* document = FrontEditorDocument();
    std::int32_t copied = 0;
    EXPECT_EQ(ProgramClipboard()->StreamGetLength(copied), 0);
    EXPECT_EQ(copied, kOneLightClipboardBytes);
    // A double click on 'J' in the Top View: the whole model's editor.
    auto* top = dynamic_cast<ModelWindow*>(FindViewByKind(*document, kKindViewWindow));
    ASSERT_NE(top, nullptr);
    BringWindowToFront(*document->RecordedWindow(top));
    top->ToolCommand('J', 0, kToolUseDoubleClick);
  });
  script::WhenIdle([&] {
    ++steps;
    EditorDocument* document = FrontEditorDocument();
    LightEditorWindow* whole = EditorOf(*document, document->modelRoot);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(EditorCount(*document), 2);
    // Closed, and opened again by "ELIT" with the walk window in front.
    WindowDestroy(document->RecordedWindow(whole));
    EXPECT_EQ(EditorOf(*document, document->modelRoot), nullptr);
    WindowContent* walk = FindViewByKind(*document, kKindWalkView);
    BringWindowToFront(*document->RecordedWindow(walk));
    PostAppMessage(static_cast<std::int32_t>(FourCharCode("ELIT")));
  });
  script::WhenIdle([&] {
    ++steps;
    EditorDocument* document = FrontEditorDocument();
    EXPECT_NE(EditorOf(*document, document->modelRoot), nullptr);
    // The table's editor shows the table's lights while it is active.
    ModelObject* table = ChildAt(*document->modelRoot, 1);
    ASSERT_GE(ObjectLightsForEdit(*table)->ArrayCount(), 0);
    // A click beside the model takes the room out of the selection, which
    // a click goes to first.
    ViewWindow* top = TopView(*document);
    LightToolClick(*top, 250, 250);
    LightToolClick(*top, 100, 100);
    LightToolClick(*top, 100, 100);
    LightEditorWindow* tableEditor = EditorOf(*document, table);
    ASSERT_NE(tableEditor, nullptr);
    EXPECT_EQ(tableEditor->lightList->lights, LightWorkingCopy(*tableEditor->orientationPane));
    EXPECT_EQ(tableEditor->lightList->owner, tableEditor);
    // The whole model's editor brought in front shows its own lights.
    BringWindowToFront(*document->RecordedWindow(EditorOf(*document, document->modelRoot)));
  });
  script::WhenIdle([&] {
    ++steps;
    EditorDocument* document = FrontEditorDocument();
    LightEditorWindow* whole = EditorOf(*document, document->modelRoot);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->lightList->lights, LightWorkingCopy(*whole->orientationPane));
    EXPECT_EQ(whole->lightList->owner, whole);
    // Deleting the room closes its editor. The plan view's Delete is to
    // come; the document hears of the deletion as the model's edits tell it.
    ModelObject* room = ChildAt(*document->modelRoot, 0);
    ASSERT_NE(EditorOf(*document, room), nullptr);
    document->ObjectChanged(room, kObjectDeleted);
    EXPECT_EQ(EditorOf(*document, room), nullptr);
    EXPECT_EQ(EditorCount(*document), 2);
    SetSwatchPickerRunner(nullptr);
    // Nothing is left to ask at the end.
    document->SetModified(0);
    ++steps;
  });
  script::QuitRequest();
  EXPECT_EQ(script::RunProgram({house}), 0);
  EXPECT_EQ(steps, 10);
}

}  // namespace
}  // namespace qc
