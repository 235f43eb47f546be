// The View and Window menus and the plan view's Edit commands in the whole
// program, as a new user would try them: a New View, selecting across
// rooms, Copy and Paste, Duplicate and its step, Undo and Redo, grouping,
// Delete, the view types, the window arrangements, the Tools window, the
// walk window reopened, and a save that keeps the edits.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editing/plan_view_commands.h"
#include "editing/plan_view_edits.h"
#include "editing/view_menus.h"
#include "framework/menu.h"
#include "model/records/export_settings.h"
#include "plan_view_session.h"
#include "w16test/dialogs.h"
#include "w16test/running.h"
#include "w16test/session.h"

namespace qc {
namespace {

using test::At;
using test::Drag;
using test::F;
using test::FrontContent;

void Click(ViewWindow& view, double x, double y, std::int32_t flags = 0) {
  Drag(view, kToolPointer, At(view, x, y), At(view, x, y), flags);
}

std::int32_t Send(ViewWindow& view, const char (&code)[5]) {
  return view.Plan().Command(static_cast<std::int32_t>(FourCharCode(code)), 0);
}

std::vector<ModelObject*> Selected(const ViewWindow& view) {
  std::vector<ModelObject*> list;
  for (std::int32_t i = 0; i < ArrayCountOf(view.drawingPane->selection); ++i)
    list.push_back(PointerAt<ModelObject>(view.drawingPane->selection, i));
  return list;
}

std::string Title(const WindowContent& content) {
  char text[kContentTitleSize];
  WindowContentTitle(content, text);
  return text;
}

std::vector<std::string> BarTitles() {
  std::vector<std::string> titles;
  MenuList* bar = GlobalMenuList();
  for (std::int32_t i = 0; bar != nullptr && i < bar->ArrayCount(); ++i) titles.push_back(MenuListAt(*bar, i)->title);
  return titles;
}

ScreenRect WindowPlace(const EditorDocument& document, const WindowContent* content) {
  ScreenRect rect{};
  if (const Window* window = document.RecordedWindow(content)) WindowContentRectOnScreen(*window, &rect);
  return rect;
}

// The walk window's frame from inside room A looking four ways, as a
// snapshot draws it.
std::vector<Bytes> WalkFrames(EditorDocument& document) {
  std::vector<Bytes> frames;
  constexpr int kQuarterTurn = 64;
  for (int heading = 0; heading < 4 * kQuarterTurn; heading += kQuarterTurn) {
    DocumentPlaceObserver(document, {F(-85), F(30), F(10)}, {0, 0, F(heading)});
    Stream picture(kStreamWrite);
    EXPECT_EQ(document.WritePicture(picture, kExportBmp), 0);
    std::int32_t length = 0;
    EXPECT_EQ(picture.StreamGetLength(length), 0);
    Bytes bytes(static_cast<std::size_t>(length));
    EXPECT_EQ(picture.StreamSetMode(kStreamRead), 0);
    if (length > 0) {
      EXPECT_EQ(picture.StreamTransferBytesAt(bytes.data(), length, 0), 0);
    }
    frames.push_back(bytes);
  }
  return frames;
}

class ViewMenusProgramTest : public test::PlanViewEditsProgramTest {};

TEST_F(ViewMenusProgramTest, ANewUserEditsInANewTopViewAndArrangesTheWindowsAndTheEditsAreSaved) {
  const std::string path = Path("rooms.crv");
  test::WriteEmptyModel(path);
  w16::testing::Session session;
  std::int32_t roomAChildren = 0;
  // Each step runs when the program next waits, after the one before.
  std::function<void()> steps[5];
  steps[0] = [&] {
    EditorDocument* document = FrontContent();
    ASSERT_NE(document, nullptr);
    ASSERT_NE(document->viewMenu, nullptr);
    ASSERT_NE(document->windowMenu, nullptr);
    ViewWindow* first = test::TopView(*document);
    ASSERT_NE(first, nullptr);
    EditableObject& root = *AsEditable(document->ModelRoot());
    // Two rooms and three chairs, drawn as the user draws them.
    Drag(*first, kToolRectangle, At(*first, -150, -60), At(*first, -20, 60));
    Drag(*first, kToolRectangle, At(*first, 20, -60), At(*first, 150, 60));
    ASSERT_EQ(ChildCount(root), 2);
    EditableObject* roomA = AsEditable(ChildAt(root, 0));
    EditableObject* roomB = AsEditable(ChildAt(root, 1));
    document->preferences->modelDefaults->depthTo.z = F(30);
    first->Notify(nullptr, kNotifyEdited, kCodeDepthOrZoom, 0);
    Drag(*first, kToolRectangle, At(*first, -110, -20), At(*first, -90, 0));
    Drag(*first, kToolRectangle, At(*first, -80, -20), At(*first, -60, 0));
    Drag(*first, kToolRectangle, At(*first, 60, -20), At(*first, 80, 0));
    ASSERT_EQ(ChildCount(*roomA), 2);
    ASSERT_EQ(ChildCount(*roomB), 1);

    // View > New View > Top: a second Top View, and the Tools window shown.
    document->ToggleDocumentWindow(kKindToolsWindow, kToggleHide);
    const std::int32_t before = ArrayCountOf(document->windows);
    document->viewMenu->newViewMenu->DoCommand(kChangeItemTop, 0);
    ASSERT_EQ(ArrayCountOf(document->windows), before + 1);
    auto* top = dynamic_cast<ViewWindow*>(ActiveView(*document));
    ASSERT_NE(top, nullptr);
    ASSERT_NE(top, first);
    EXPECT_EQ(Title(*top), "Top View");
    EXPECT_NE(document->VisiblePalettes() & kPaletteToolsShown, 0);
    EXPECT_EQ(BarTitles(), (std::vector<std::string>{"File", "Edit", "View", "Design", "Window", "Help"}));
    w16::testing::WhenIdle(steps[1]);
  };
  // The new window laid out, the user turns to it.
  steps[1] = [&] {
    EditorDocument* document = FrontContent();
    ASSERT_NE(document, nullptr);
    auto* top = dynamic_cast<ViewWindow*>(ActiveView(*document));
    ASSERT_NE(top, nullptr);
    EditableObject& root = *AsEditable(document->ModelRoot());
    EditableObject* roomA = AsEditable(ChildAt(root, 0));
    EditableObject* roomB = AsEditable(ChildAt(root, 1));
    EditableObject* chair = AsEditable(ChildAt(*roomA, 0));
    EditableObject* beside = AsEditable(ChildAt(*roomA, 1));
    EditableObject* other = AsEditable(ChildAt(*roomB, 0));

    // A chair, then one in the other room: refused with the alert.
    Click(*top, -100, -10);
    EXPECT_EQ(Selected(*top), (std::vector<ModelObject*>{chair}));
    Strings shown;
    Answer(w16::IDOK, &shown);
    Click(*top, 70, -10, kFlagShift);
    EXPECT_EQ(shown, Strings{kSeparateRoomsAlert});
    EXPECT_EQ(Selected(*top), (std::vector<ModelObject*>{chair}));

    // Copy, a click in the room, Paste: a second chair there.
    EXPECT_EQ(Send(*top, "COPY"), 1);
    Click(*top, -50, 40);
    EXPECT_EQ(Send(*top, "PAST"), 1);
    ASSERT_EQ(Selected(*top).size(), 1u);
    ModelObject* pasted = Selected(*top)[0];
    EXPECT_EQ(pasted->container, roomA);
    EXPECT_EQ(ChildCount(*roomA), 3);

    // Duplicate, drag the copy, Duplicate again: the same step once more.
    EXPECT_EQ(Send(*top, "DUPL"), 1);
    ModelObject* copy = Selected(*top)[0];
    const FixedVector3 pastedAt = GetTransformTranslation(*pasted->worldPlacement);
    const FixedVector3 copyAt = GetTransformTranslation(*copy->worldPlacement);
    EXPECT_GT(copyAt.x, pastedAt.x);
    EXPECT_GT(copyAt.y, pastedAt.y);
    // Grabbed in the middle, away from its handles.
    const double middleX = (copy->worldBounds.min.x + copy->worldBounds.max.x) / 2.0;
    const double middleY = (copy->worldBounds.min.y + copy->worldBounds.max.y) / 2.0;
    Drag(*top, kToolPointer, At(*top, middleX, middleY), At(*top, middleX + 24, middleY));
    const FixedVector3 movedAt = GetTransformTranslation(*copy->worldPlacement);
    EXPECT_EQ(Send(*top, "DUPL"), 1);
    ModelObject* next = Selected(*top)[0];
    const FixedVector3 nextAt = GetTransformTranslation(*next->worldPlacement);
    EXPECT_EQ(nextAt.x - movedAt.x, movedAt.x - pastedAt.x);
    EXPECT_EQ(nextAt.y - movedAt.y, movedAt.y - pastedAt.y);
    const std::int32_t withCopies = ChildCount(*roomA);

    // Undo takes the last copy away; Undo again brings it back selected.
    EXPECT_EQ(Send(*top, "UNDO"), 1);
    EXPECT_EQ(next->container, nullptr);
    EXPECT_TRUE(Selected(*top).empty());
    EXPECT_EQ(Send(*top, "UNDO"), 1);
    EXPECT_NE(next->container, nullptr);
    EXPECT_EQ(Selected(*top), (std::vector<ModelObject*>{next}));

    // Two chairs side by side grouped, ungrouped, then deleted.
    Click(*top, -100, -10);
    Click(*top, -70, -10, kFlagShift);
    ASSERT_EQ(Selected(*top), (std::vector<ModelObject*>{chair, beside}));
    EXPECT_EQ(Send(*top, "GRUP"), 1);
    ASSERT_EQ(Selected(*top).size(), 1u);
    EXPECT_TRUE(IsGroup(*Selected(*top)[0]));
    EXPECT_EQ(chair->container, Selected(*top)[0]);
    EXPECT_EQ(Send(*top, "UGRP"), 1);
    EXPECT_EQ(Selected(*top), (std::vector<ModelObject*>{chair, beside}));
    EXPECT_EQ(chair->container, roomA);
    const std::vector<Bytes> before = WalkFrames(*document);
    EXPECT_EQ(Send(*top, "CLER"), 1);
    EXPECT_EQ(ChildCount(*roomA), withCopies - 2);
    // Out of the walk frame, seen from one side at least; Undo gives every
    // frame back as it was, and Redo takes them out again.
    const std::vector<Bytes> deleted = WalkFrames(*document);
    EXPECT_NE(deleted, before);
    EXPECT_EQ(Send(*top, "UNDO"), 1);
    EXPECT_EQ(WalkFrames(*document), before);
    EXPECT_EQ(Send(*top, "UNDO"), 1);
    EXPECT_EQ(WalkFrames(*document), deleted);
    EXPECT_EQ(other->container, roomB);
    roomAChildren = ChildCount(*roomA);

    // Front and Bottom retitle the window.
    document->viewMenu->changeViewMenu->DoCommand(kChangeItemFront, 0);
    w16::testing::WhenIdle(steps[2]);
  };
  steps[2] = [&] {
    EditorDocument* document = FrontContent();
    ASSERT_NE(document, nullptr);
    WindowContent* active = ActiveView(*document);
    EXPECT_EQ(Title(*active), "Front View");
    document->viewMenu->changeViewMenu->DoCommand(kChangeItemBottom, 0);
    w16::testing::WhenIdle(steps[3]);
  };
  steps[3] = [&] {
    EditorDocument* document = FrontContent();
    ASSERT_NE(document, nullptr);
    WindowContent* active = ActiveView(*document);
    EXPECT_EQ(Title(*active), "Bottom View");
    document->viewMenu->changeViewMenu->UpdateMenu();
    EXPECT_TRUE(MenuIsItemChecked(*document->viewMenu->changeViewMenu, kChangeItemBottom));

    // Tile and Cascade rearrange the windows.
    const ScreenRect was = WindowPlace(*document, active);
    document->windowMenu->DoCommand(kWindowItemTile, 0);
    const ScreenRect tiled = WindowPlace(*document, active);
    EXPECT_NE(tiled, was);
    document->windowMenu->DoCommand(kWindowItemCascade, 0);
    EXPECT_NE(WindowPlace(*document, active), tiled);

    // Ctrl+] hides the Tools window and unchecks its item.
    document->windowMenu->UpdateMenu();
    EXPECT_TRUE(MenuIsItemChecked(*document->windowMenu, kWindowItemTools));
    document->windowMenu->DoCommand(kWindowItemTools, 0);
    EXPECT_EQ(document->VisiblePalettes() & kPaletteToolsShown, 0);
    document->windowMenu->UpdateMenu();
    EXPECT_FALSE(MenuIsItemChecked(*document->windowMenu, kWindowItemTools));

    // The walk window, closed, reopens from New View > Walk View.
    WindowContent* walk = FindViewByKind(*document, kKindWalkView);
    ASSERT_NE(walk, nullptr);
    Window* walkWindow = document->RecordedWindow(walk);
    ASSERT_NE(walkWindow, nullptr);
    w16::SendMessage(walkWindow->handle, w16::WM_CLOSE, 0, 0);
    w16::testing::WhenIdle(steps[4]);
  };
  steps[4] = [&] {
    EditorDocument* document = FrontContent();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(FindViewByKind(*document, kKindWalkView), nullptr);
    document->viewMenu->newViewMenu->DoCommand(kNewItemWalkView, 0);
    EXPECT_NE(FindViewByKind(*document, kKindWalkView), nullptr);

    // Saved, and read again: the edits stay.
    FrontModel()->content->SetModified(1);
    ASSERT_EQ(FrontModel()->Write(kWriteSave), 0);
    test::DocumentPtr again = test::NewDocument();
    std::unique_ptr<Stream> file = test::StreamOf(ReadWholeFile(path));
    ASSERT_EQ(again->Transfer(*file), 0);
    ASSERT_EQ(ChildCount(*again->modelRoot), 2);
    EXPECT_EQ(ChildCount(*ChildAt(*again->modelRoot, 0)), roomAChildren);
    EXPECT_EQ(ChildCount(*ChildAt(*again->modelRoot, 1)), 1);
    w16::testing::QuitRequest();
  };
  w16::testing::WhenIdle(steps[0]);
  EXPECT_EQ(w16::testing::RunProgram({path}), 0);
}

}  // namespace
}  // namespace qc
