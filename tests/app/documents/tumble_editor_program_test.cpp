// The Tumble editor in the whole program, driven as a user would: opened
// for a box through the window factory, turned with the 'A' tool (the model
// stays as it was, the orientation pane follows and turns the pane back),
// two faces coloured and the colour taken back and given again, the whole
// object coloured, a slice drawn, taken back, reversed and moved, its row
// turning the view back; two editors sharing the slice list; and the editor
// of a deleted object closing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/program_modules.h"
#include "editing/editor_document.h"
#include "editing/view_window.h"
#include "editing/window_factory.h"
#include "editors/tumble/orientation_pane.h"
#include "editors/tumble/slice_list_pane.h"
#include "editors/tumble/tumble_editor_window.h"
#include "framework/four_char_code.h"
#include "framework/pop_up_item_list.h"
#include "framework/window.h"
#include "model/edits/slice_plane.h"
#include "model/objects/model_object.h"
#include "model/objects/object_faces.h"
#include "model/render_data/object_render_data.h"
#include "model/surfaces/surface.h"
#include "model/surfaces/surface_features.h"
#include "model/records/preference_set.h"
#include "model/records/window_layout.h"
#include "model/undo/undo_group.h"
#include "framework/program_clipboard.h"
#include "program_script.h"
#include "w16test/running.h"
#include "w16test/session.h"
#include "w16test/sound.h"

namespace qc {
namespace {

namespace script = w16::testing;

constexpr RGBColor kRed{0xFFFF, 0, 0};
constexpr RGBColor kBlue{0, 0, 0xFFFF};
constexpr ScreenRect kTumbleRect{100, 60, 480, 380};

EditorDocument* Document() {
  ModelFileDocument* frame = FrontModel();
  return frame != nullptr ? dynamic_cast<EditorDocument*>(frame->content) : nullptr;
}

ModelObject* Box(int i) { return ChildAt(*Document()->modelRoot, i); }

std::vector<TumbleEditorWindow*> TumbleEditors() {
  std::vector<TumbleEditorWindow*> found;
  for (std::int32_t i = 0; i < ArrayCountOf(Document()->windows); ++i)
    if (auto* t = dynamic_cast<TumbleEditorWindow*>(PointerAt<WindowContent>(Document()->windows, i))) found.push_back(t);
  return found;
}

TumbleEditorWindow* Tumble() {
  const std::vector<TumbleEditorWindow*> all = TumbleEditors();
  return all.empty() ? nullptr : all.front();
}

// Opened as the plan views' 'j' opens it, through the document's factory,
// then given room to work in beside the Tools window.
void OpenTumble(ModelObject* object) {
  Document()->FindDocumentWindow(object, FixedOne, object, kKindTumbleEditor);
  for (TumbleEditorWindow* t : TumbleEditors())
    if (t->edited == object) MoveWindowClamped(*t->WindowForKind(kKindTumbleEditor), kTumbleRect);
}

std::string TitleOf(const WindowContent& content) {
  char text[kContentTitleSize];
  WindowContentTitle(content, text);
  return text;
}

struct Matrix {
  std::int16_t m[3][3];
  bool operator==(const Matrix& o) const { return std::memcmp(m, o.m, sizeof m) == 0; }
};
Matrix PaneMatrix(const TumbleEditorWindow& t) {
  Matrix out{};
  GetTumbleMatrix(t.Pane(), out.m);
  return out;
}
Matrix OrientationMatrixOf(const TumbleEditorWindow& t) {
  Matrix out{};
  GetPaneMatrix(*t.orientationPane, out.m);
  return out;
}
bool Near(const Matrix& a, const Matrix& b, int within) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (std::abs(a.m[i][j] - b.m[i][j]) > within) return false;
  return true;
}

// A pane point well inside the face (its neighbours on the same face), or
// (-1, -1) when the face is not seen.
w16::POINT PointOnFace(TumbleEditorPane& pane, std::int16_t face) {
  const auto at = [&pane](int x, int y) {
    return PreviewMeshFaceAt(pane.mesh, {static_cast<std::int16_t>(x + pane.originPixels.x),
                                         static_cast<std::int16_t>(y + pane.originPixels.y)});
  };
  constexpr int kMargin = 4;
  for (int y = kMargin; y < pane.content.bottom - kMargin; ++y)
    for (int x = kMargin; x < pane.content.right - kMargin; ++x)
      if (at(x, y) == face && at(x - kMargin, y) == face && at(x + kMargin, y) == face && at(x, y - kMargin) == face &&
          at(x, y + kMargin) == face)
        return {x, y};
  return {-1, -1};
}

// The two seen faces with the most pixels.
std::vector<std::int16_t> TwoSeenFaces(TumbleEditorPane& pane) {
  std::vector<std::pair<int, std::int16_t>> counts;
  for (std::size_t i = 0; i < pane.mesh.facing.size(); ++i) {
    if (pane.mesh.facing[i] >= 0) continue;
    const std::int16_t face = RenderItemAt(*pane.object->renderData, static_cast<std::int32_t>(i))->faceIndex;
    int n = 0;
    for (int y = 0; y < pane.content.bottom; y += 2)
      for (int x = 0; x < pane.content.right; x += 2)
        n += PreviewMeshFaceAt(pane.mesh, {static_cast<std::int16_t>(x + pane.originPixels.x),
                                           static_cast<std::int16_t>(y + pane.originPixels.y)}) == face;
    counts.emplace_back(n, face);
  }
  std::sort(counts.rbegin(), counts.rend());
  std::vector<std::int16_t> faces;
  for (std::size_t i = 0; i < counts.size() && i < 2; ++i) faces.push_back(counts[i].second);
  return faces;
}

template <std::size_t N>
void Command(TumbleEditorWindow& t, const char (&code)[N]) {
  static_cast<void>(t.Pane().Command(static_cast<std::int32_t>(FourCharCode(code)), 0));
}

// Runs each step when the program is idle after the input the one before
// scripted; the document is left unmodified for the quit.
void Steps(std::shared_ptr<std::vector<std::function<void()>>> steps, std::size_t* ran, std::size_t i = 0) {
  if (i == steps->size()) {
    script::WhenIdle([] {
      if (Document() != nullptr) Document()->SetModified(0);
    });
    script::QuitRequest();
    return;
  }
  script::WhenIdle([steps, ran, i] {
    (*steps)[i]();
    ++*ran;
    Steps(steps, ran, i + 1);
  });
}

void RunSteps(std::vector<std::function<void()>> steps, const std::string& path) {
  script::Session session;
  const std::size_t count = steps.size();
  std::size_t ran = 0;
  Steps(std::make_shared<std::vector<std::function<void()>>>(std::move(steps)), &ran);
  EXPECT_EQ(script::RunProgram({path}), 0);
  EXPECT_EQ(ran, count) << "every step ran";
}

class TumbleEditorProgramTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallProgramModules(); }
  void TearDown() override {
    SetWalkWindowMaker(nullptr);
    SetWindowContentMaker(kKindViewWindow, nullptr);
    SetWindowContentMaker(kKindTumbleEditor, nullptr);
    SetOrientationPreviewMaker(nullptr);
    SetDepthRulerHandOver(nullptr);
    ReleaseUndoList();
  }
  // Two boxes: a block about the origin and a small one beside it.
  std::string Model() {
    test::DocumentPtr document = test::NewDocument();
    test::AddBox(*document, -60, -40, 60, 40);
    test::AddBox(*document, 200, 0, 220, 20);
    WindowLayoutPrefs& layout = *document->preferences->windowLayout;
    ClearWindowLayout(layout);
    AddWindowLayoutEntry(layout, ScreenRect{10, 30, 630, 470}, FixedOne, 0, kLayoutFrame);
    AddWindowLayoutEntry(layout, ScreenRect{520, 40, 595, 460}, FixedOne, 0, kLayoutTools);
    AddWindowLayoutEntry(layout, ScreenRect{100, 80, 300, 240}, FixedOne, 0, kLayoutTopView);
    const std::string path = directory_.PathOf("boxes.crv");
    WriteBytes(path, test::ModelFileBytes(*document));
    return path;
  }
  testing::TempDirectory directory_;
};

TEST_F(TumbleEditorProgramTest, TurningColouringAndSlicingABox) {
  struct State {
    Bytes tree;
    Matrix turned{};
    std::vector<std::int16_t> faces;
    std::int32_t items = 0;
    Matrix drawnAt{};
    FixedPoint a{}, b{};
    UndoGroup* group = nullptr;
  };
  auto s = std::make_shared<State>();
  RunSteps({[s] {
         s->tree = TreeOf(test::ModelFileBytes(*Document()));
         OpenTumble(Box(0));
         TumbleEditorWindow* t = Tumble();
         ASSERT_NE(t, nullptr);
         EXPECT_EQ(TitleOf(*t), "Tumble Editor");
         EXPECT_EQ(t->edited, Box(0));
         ASSERT_NE(t->orientationPane, nullptr);
         ASSERT_NE(t->sliceList, nullptr);
         Window* tools = t->WindowForKind(kKindFloatingPalette);
         ASSERT_NE(tools, nullptr);
         EXPECT_EQ(t->orientationPane->window, tools);
         EXPECT_EQ(t->sliceList->window, tools);
       },
       [s] {
         // Laid out and drawn: an 'A' drag across the pane.
         TumbleEditorWindow* t = Tumble();
         const int cx = t->Pane().content.right / 2, cy = t->Pane().content.bottom / 2;
         script::Drag(t->Pane().childWindow, {{cx - 30, cy}, {cx - 20, cy + 4}, {cx, cy + 10}, {cx + 20, cy + 14}});
       },
       [s] {
         TumbleEditorWindow* t = Tumble();
         const Matrix identity{{{16384, 0, 0}, {0, 16384, 0}, {0, 0, 16384}}};
         EXPECT_FALSE(PaneMatrix(*t) == identity);
         EXPECT_EQ(OrientationMatrixOf(*t), PaneMatrix(*t));
         EXPECT_EQ(TreeOf(test::ModelFileBytes(*Document())), s->tree) << "the object itself never turns";
         s->turned = PaneMatrix(*t);
         const ScreenRect& r = t->orientationPane->content;
         script::Drag(t->orientationPane->childWindow,
                      {{r.right / 2, r.bottom / 2}, {r.right / 2 + 6, r.bottom / 2}, {r.right / 2 + 12, r.bottom / 2 + 3}});
       },
       [s] {
         TumbleEditorWindow* t = Tumble();
         EXPECT_FALSE(PaneMatrix(*t) == s->turned);
         EXPECT_EQ(PaneMatrix(*t), OrientationMatrixOf(*t));
         // Two faces, the second with Shift.
         t->ToolCommand('8', 0, 1);
         s->faces = TwoSeenFaces(t->Pane());
         ASSERT_EQ(s->faces.size(), 2u);
         const w16::POINT a = PointOnFace(t->Pane(), s->faces[0]), b = PointOnFace(t->Pane(), s->faces[1]);
         ASSERT_GE(a.x, 0);
         ASSERT_GE(b.x, 0);
         script::MoveTo(t->Pane().childWindow, a.x, a.y);
         script::Click();
         script::Wait(1000);
         script::KeyDown(w16::VK_SHIFT);
         script::MoveTo(t->Pane().childWindow, b.x, b.y);
         script::Click();
         script::KeyUp(w16::VK_SHIFT);
         script::Wait(1000);
       },
       [s] {
         TumbleEditorWindow* t = Tumble();
         EXPECT_EQ(t->Pane().selectedFaces, s->faces);
         ModelWindowSetColor(*t, kRed);
         t->Message(nullptr, 6, 1006, 0);
         UndoGroup* group = CurrentUndoGroup();
         ASSERT_NE(group, nullptr);
         EXPECT_EQ(GetUndoGroupKind(*group), kUndoFeatures);
         EXPECT_EQ(UndoListCount(*group), 2);
         const auto colourOf = [](std::int16_t face) {
           return SurfaceSideColor(*ExistingObjectSurface(*Box(0), face), kOutsideSide);
         };
         for (const std::int16_t face : s->faces) EXPECT_EQ(colourOf(face), kRed);
         Command(*t, "UNDO");
         for (const std::int16_t face : s->faces) EXPECT_NE(colourOf(face), kRed);
         Command(*t, "UNDO");
         for (const std::int16_t face : s->faces) EXPECT_EQ(colourOf(face), kRed);
         // No face selected: the object.
         t->Pane().SelectAll(0);
         t->Pane().SetSelectionColor(kBlue);
         ASSERT_NE(CurrentUndoGroup(), nullptr);
         EXPECT_EQ(GetUndoGroupKind(*CurrentUndoGroup()), kUndoObjects);
         EXPECT_EQ(UndoListCount(*CurrentUndoGroup()), 1);
         EXPECT_EQ(ObjectColor(*Box(0), kObjectOutside), kBlue);
         // A 'K' line across the middle, at the turned view.
         s->items = RenderItemCount(*Box(0)->renderData);
         s->drawnAt = PaneMatrix(*t);
         t->ToolCommand('K', 0, 1);
         const int cx = t->Pane().content.right / 2, cy = t->Pane().content.bottom / 2;
         script::Drag(t->Pane().childWindow, {{cx - 150, cy + 3}, {cx, cy + 4}, {cx + 150, cy + 5}});
       },
       [s] {
         TumbleEditorWindow* t = Tumble();
         ASSERT_EQ(SliceCount(*Box(0)), 1);
         EXPECT_GT(RenderItemCount(*Box(0)->renderData), s->items) << "the cut is closed by a cap";
         ASSERT_EQ(SliceRowCount(*t->sliceList), 1);
         auto* row = dynamic_cast<SliceListItem*>(ListSelectedItem(*t->sliceList));
         ASSERT_NE(row, nullptr);
         EXPECT_STREQ(row->name, "slice 1");
         EXPECT_EQ(t->Pane().lineShown, 1);
         Command(*t, "UNDO");
         EXPECT_EQ(SliceCount(*Box(0)), 0);
         EXPECT_EQ(SliceRowCount(*t->sliceList), 0);
         EXPECT_EQ(t->Pane().lineShown, 0);
         t->Pane().menu->UpdateMenu();
         EXPECT_FALSE(MenuItemAt(*t->Pane().menu, kTumbleMenuReverseSlice)->state & kMenuItemEnabled);
         Command(*t, "UNDO");  // the slice again, shown
         ASSERT_EQ(SliceCount(*Box(0)), 1);
         SlicePlane* slice = SelectedSlice(*t);
         ASSERT_NE(slice, nullptr);
         t->Pane().menu->UpdateMenu();
         EXPECT_TRUE(MenuItemAt(*t->Pane().menu, kTumbleMenuReverseSlice)->state & kMenuItemEnabled);
         const SlicePlane before = *slice;
         s->group = CurrentUndoGroup();
         t->Pane().menu->DoCommand(kTumbleMenuReverseSlice, 0);
         EXPECT_EQ(slice->normal, (FixedVector3{-before.normal.x, -before.normal.y, -before.normal.z}));
         EXPECT_EQ(slice->offset, -before.offset);
         EXPECT_EQ(slice->sliceExtentA, before.sliceExtentB);
         EXPECT_EQ(slice->sliceExtentB, before.sliceExtentA);
         EXPECT_EQ(CurrentUndoGroup(), s->group) << "no undo step";
         // The line's middle dragged: both ends move.
         t->ToolCommand('8', 0, 1);
         s->a = slice->sliceExtentA;
         s->b = slice->sliceExtentB;
         TumbleEditorPane& pane = t->Pane();
         const int mx = (pane.lineEnd1.x + pane.lineEnd2.x) / 2 - pane.originPixels.x;
         const int my = (pane.lineEnd1.y + pane.lineEnd2.y) / 2 - pane.originPixels.y;
         script::Drag(pane.childWindow, {{mx, my}, {mx, my + 5}, {mx, my + 10}});
       },
       [s] {
         TumbleEditorWindow* t = Tumble();
         SlicePlane* slice = SelectedSlice(*t);
         ASSERT_NE(slice, nullptr);
         EXPECT_NE(slice->sliceExtentA, s->a);
         EXPECT_NE(slice->sliceExtentB, s->b);
         const Fixed movedA = slice->sliceExtentA.y - s->a.y, movedB = slice->sliceExtentB.y - s->b.y;
         EXPECT_NEAR(movedA, movedB, FixedOne / 8) << "both ends alike";
         s->a = slice->sliceExtentA;
         s->b = slice->sliceExtentB;
         TumbleEditorPane& pane = t->Pane();
         const int ex = pane.lineEnd1.x - pane.originPixels.x + 1, ey = pane.lineEnd1.y - pane.originPixels.y;
         script::Drag(pane.childWindow, {{ex, ey}, {ex, ey + 6}, {ex, ey + 12}});
       },
       [s] {
         TumbleEditorWindow* t = Tumble();
         SlicePlane* slice = SelectedSlice(*t);
         ASSERT_NE(slice, nullptr);
         EXPECT_NE(slice->sliceExtentA, s->a) << "the end taken";
         EXPECT_EQ(slice->sliceExtentB, s->b) << "the other end stays";
         // Turned away, then the row chosen: the view as the slice was drawn.
         t->ToolCommand('A', 0, 1);
         const int cx = t->Pane().content.right / 2, cy = t->Pane().content.bottom / 2;
         script::Drag(t->Pane().childWindow, {{cx, cy}, {cx + 10, cy}, {cx + 25, cy - 10}});
       },
       [s] {
         TumbleEditorWindow* t = Tumble();
         EXPECT_FALSE(Near(PaneMatrix(*t), s->drawnAt, 64));
         EXPECT_EQ(SelectedSlice(*t), nullptr) << "turning hides the line and the row";
         script::MoveTo(t->sliceList->childWindow, 30, 6);
         script::Click();
       },
       [s] {
         TumbleEditorWindow* t = Tumble();
         EXPECT_NE(SelectedSlice(*t), nullptr);
         EXPECT_TRUE(Near(PaneMatrix(*t), s->drawnAt, 8));
         EXPECT_EQ(OrientationMatrixOf(*t), PaneMatrix(*t));
       }},
      Model());
}

// As a user opens it: the box selected in the Top View with the pointer,
// then clicked with 'j'.
TEST_F(TumbleEditorProgramTest, JOnASelectedBoxInTheTopViewOpensTheTumbleEditor) {
  RunSteps({[] {
              ViewWindow* top = dynamic_cast<ViewWindow*>(FindViewByKind(*Document(), kKindViewWindow));
              ASSERT_NE(top, nullptr);
              PlanView& plan = top->Plan();
              const ScreenPoint at = ModelToScreen(plan, {FixedOne * 20, FixedOne * 10}, kConvertPoint);
              ASSERT_TRUE(at.x > 0 && at.y > 0 && at.x < plan.content.right && at.y < plan.content.bottom);
              top->ToolCommand('8', 0, 1);
              script::MoveTo(plan.childWindow, at.x, at.y);
              script::Click();
              script::Wait(1000);
            },
            [] {
              ViewWindow* top = dynamic_cast<ViewWindow*>(FindViewByKind(*Document(), kKindViewWindow));
              ASSERT_EQ(top->Plan().selection->ArrayCount(), 1);
              top->ToolCommand('j', 0, 1);
              PlanView& plan = top->Plan();
              const ScreenPoint at = ModelToScreen(plan, {FixedOne * 20, FixedOne * 10}, kConvertPoint);
              script::MoveTo(plan.childWindow, at.x, at.y);
              script::Click();
              script::Wait(1000);
            },
            [] {
              TumbleEditorWindow* t = Tumble();
              ASSERT_NE(t, nullptr);
              EXPECT_EQ(TitleOf(*t), "Tumble Editor");
              EXPECT_EQ(t->edited, Box(0));
            }},
           Model());
}

// The pointer's other uses: 'e' takes a face's colour and edits nothing, a
// double click turns the face toward the viewer (the orientation pane
// follows), a Shift drag from near the pane's edge only rolls; and the
// slices' clipboard: a copy without a slice is the code alone, a copied
// slice pastes as a new one, which the window can paste and counts.
TEST_F(TumbleEditorProgramTest, PickingAColourFacingAFaceRollingAndCopyingASlice) {
  struct State {
    std::int16_t face = -1;
    UndoGroup* group = nullptr;
    Matrix faced{};
  };
  auto s = std::make_shared<State>();
  RunSteps({[] { OpenTumble(Box(0)); },
            [s] {
              TumbleEditorWindow* t = Tumble();
              // The front, the largest face seen at first.
              s->face = TwoSeenFaces(t->Pane()).front();
              SetSurfaceColor(*ObjectSurface(*Box(0), s->face), kRed, 0xFFFF, kOutsideSide);
              s->group = CurrentUndoGroup();
              t->ToolCommand('e', 0, 1);
              const w16::POINT p = PointOnFace(t->Pane(), s->face);
              ASSERT_GE(p.x, 0);
              script::MoveTo(t->Pane().childWindow, p.x, p.y);
              script::Click();
              script::Wait(1000);
            },
            [s] {
              TumbleEditorWindow* t = Tumble();
              EXPECT_EQ(ModelWindowColor(*t), kRed);
              EXPECT_EQ(CurrentUndoGroup(), s->group) << "nothing edited";
              // The view turned to show a side too.
              OrientationMatrix turned{};
              OrientationIdentity(turned);
              OrientationTurnXY(turned, 1500);
              OrientationTurnYZ(turned, 1200);
              Orthonormalize(turned);
              SetTumbleMatrix(t->Pane(), turned.m);
              InvalidateTumblePane(t->Pane(), false);
            },
            [s] {
              // A double click on the side face turns it to the viewer.
              TumbleEditorWindow* t = Tumble();
              t->ToolCommand('8', 0, 1);
              const std::vector<std::int16_t> seen = TwoSeenFaces(t->Pane());
              ASSERT_EQ(seen.size(), 2u);
              s->face = seen[1];
              const w16::POINT p = PointOnFace(t->Pane(), s->face);
              ASSERT_GE(p.x, 0);
              script::MoveTo(t->Pane().childWindow, p.x, p.y);
              script::DoubleClick();
              script::Wait(1000);
            },
            [s] {
              TumbleEditorWindow* t = Tumble();
              EXPECT_EQ(PreviewMeshFaceAt(t->Pane().mesh, {0, 0}), s->face);
              EXPECT_EQ(OrientationMatrixOf(*t), PaneMatrix(*t));
              s->faced = PaneMatrix(*t);
              // From near the corner with Shift: a roll, which keeps the
              // viewing direction (the matrix's middle column).
              t->ToolCommand('A', 0, 1);
              script::KeyDown(w16::VK_SHIFT);
              script::Drag(t->Pane().childWindow, {{8, 8}, {8, 16}, {14, 24}, {20, 30}});
              script::KeyUp(w16::VK_SHIFT);
            },
            [s] {
              TumbleEditorWindow* t = Tumble();
              // The line of sight is the matrix's middle column: a roll
              // turns the view about it and leaves it where it was.
              const Matrix m = PaneMatrix(*t);
              EXPECT_FALSE(m == s->faced);
              for (int row = 0; row < 3; ++row) EXPECT_NEAR(m.m[row][1], s->faced.m[row][1], 2) << row;
              // Copying without a slice: the code alone, and nothing to paste.
              Stream& clipboard = *ProgramClipboard();
              Command(*t, "COPY");
              std::int32_t length = 0;
              ASSERT_EQ(clipboard.StreamGetLength(length), 0);
              EXPECT_EQ(length, 4);
              EXPECT_EQ(t->CanPaste(clipboard), 1);
              Command(*t, "PAST");
              EXPECT_EQ(SliceCount(*Box(0)), 0);
              EXPECT_EQ(t->SelectionCount(), 0);
              t->ToolCommand('K', 0, 1);
              const int cx = t->Pane().content.right / 2, cy = t->Pane().content.bottom / 2;
              script::Drag(t->Pane().childWindow, {{cx - 150, cy}, {cx, cy + 1}, {cx + 150, cy + 2}});
            },
            [] {
              TumbleEditorWindow* t = Tumble();
              ASSERT_EQ(SliceCount(*Box(0)), 1);
              EXPECT_EQ(t->SelectionCount(), 1);
              Command(*t, "COPY");
              std::int32_t length = 0;
              ASSERT_EQ(ProgramClipboard()->StreamGetLength(length), 0);
              EXPECT_EQ(length, 104);
              Command(*t, "PAST");
              ASSERT_EQ(SliceCount(*Box(0)), 2);
              EXPECT_EQ(SliceRowCount(*t->sliceList), 2);
              const Plane* first = PointerAt<Plane>(Box(0)->slices, 0);
              const Plane* second = PointerAt<Plane>(Box(0)->slices, 1);
              EXPECT_EQ(first->normal, second->normal);
              EXPECT_EQ(first->offset, second->offset);
            }},
           Model());
}

// Two editors share one slice list: each activation gives it the active
// editor's object, so that Reverse Slice never reaches another object's
// slice; the list lets the object go when its owner closes.
TEST_F(TumbleEditorProgramTest, TwoEditorsShareTheSliceListEachWithItsOwnObject) {
  RunSteps({[] { OpenTumble(Box(0)); },
       [] {
         TumbleEditorWindow* first = Tumble();
         ASSERT_NE(first, nullptr);
         first->ToolCommand('K', 0, 1);
         const int cx = first->Pane().content.right / 2, cy = first->Pane().content.bottom / 2;
         script::Drag(first->Pane().childWindow, {{cx - 150, cy}, {cx, cy + 1}, {cx + 150, cy + 2}});
       },
       [] {
         ASSERT_EQ(SliceCount(*Box(0)), 1);
         OpenTumble(Box(1));
       },
       [] {
         ASSERT_EQ(TumbleEditors().size(), 2u);
         TumbleEditorWindow* second = nullptr;
         TumbleEditorWindow* first = nullptr;
         for (TumbleEditorWindow* t : TumbleEditors()) (t->edited == Box(1) ? second : first) = t;
         ASSERT_TRUE(first != nullptr && second != nullptr);
         EXPECT_EQ(first->sliceList, second->sliceList);
         EXPECT_EQ(first->orientationPane, second->orientationPane);
         EXPECT_EQ(second->sliceList->object, Box(1));
         EXPECT_EQ(SliceRowCount(*second->sliceList), 0);
         EXPECT_EQ(SelectedSlice(*first), nullptr) << "the list is not the first one's now";
         EXPECT_EQ(ReverseSelectedSlice(*second), 0);
         const Plane* slice = PointerAt<Plane>(Box(0)->slices, 0);
         const FixedVector3 normal = slice->normal;
         EXPECT_EQ(ReverseSelectedSlice(*first), 0);
         EXPECT_EQ(slice->normal, normal);
         // The first one, active again, shows its own slice.
         SliceListPane* list = second->sliceList;
         first->ChangeState(kStateActivatedOtherKind);
         EXPECT_EQ(list->object, Box(0));
         ASSERT_EQ(SliceRowCount(*list), 1);
         // Its owner closed, the list keeps no row of it (until the next
         // editor, made active, fills it with its own).
         Window* window = Document()->RecordedWindow(first);
         Document()->CloseContent(first);
         EXPECT_EQ(list->object, nullptr);
         EXPECT_EQ(SliceRowCount(*list), 0);
         if (window != nullptr) WindowDestroy(window);
       }},
      Model());
}

TEST_F(TumbleEditorProgramTest, ALineWithoutLengthCutsNothingBeepsAndKeepsTheUndoStep) {
  RunSteps({[] {
         OpenTumble(Box(0));
         TumbleEditorWindow* t = Tumble();
         ASSERT_NE(t, nullptr);
         t->Pane().SetSelectionColor(kRed);  // an undo step to keep
         ASSERT_NE(CurrentUndoGroup(), nullptr);
         t->ToolCommand('K', 0, 1);
         // The creation tracker takes a line only when the pointer moved:
         // its two ends made to meet stand for a line that ends where it began.
         TumbleEditorPane& pane = t->Pane();
         pane.tool = kToolLine;
         static_cast<void>(pane.outlineModelPoints->ArraySetCount(0));
         const FixedPoint here{FixedOne * 5, FixedOne * 3};
         ASSERT_GE(pane.outlineModelPoints->ArrayAppend(&here), 0);
         ASSERT_GE(pane.outlineModelPoints->ArrayAppend(&here), 0);
         UndoGroup* kept = CurrentUndoGroup();
         const int beeps = script::Beeps();
         pane.FinishCreation({0, 0}, 0);
         EXPECT_EQ(SliceCount(*Box(0)), 0);
         EXPECT_EQ(SliceRowCount(*t->sliceList), 0);
         EXPECT_EQ(CurrentUndoGroup(), kept);
         EXPECT_EQ(script::Beeps(), beeps + 1);
       }},
      Model());
}

TEST_F(TumbleEditorProgramTest, DeletingTheObjectClosesItsEditor) {
  RunSteps({[] {
         OpenTumble(Box(1));
         ASSERT_EQ(TumbleEditors().size(), 1u);
         Document()->ObjectChanged(Box(1), kObjectDeleted);
         EXPECT_TRUE(TumbleEditors().empty());
       }},
      Model());
}

}  // namespace
}  // namespace qc
