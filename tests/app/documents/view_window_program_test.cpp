// The View windows in the whole program: a model saved with Tools, Depth,
// Top, Front and walk windows reopens them with their titles and the depth
// ruler in the Depth window; the zoom, the change of view type, the layer
// question, the messages a View window keeps and a save that keeps the
// windows in the layout.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editing/layers_palette.h"
#include "editing/view_ruler.h"
#include "model/records/ruler_marker.h"
#include "view_window_fixture.h"
#include "w16/user.h"

namespace qc {
namespace {

using test::F;
using test::FrontContent;
using test::TitleOf;
using test::ViewOfType;
using test::ViewWindowProgramTest;
using test::ViewWindows;
using test::WriteRoomModel;

TEST_F(ViewWindowProgramTest, ANewDocumentOpensTheDefaultLayoutsTopViewBesideTheWalkWindow) {
  w16::testing::Session session;
  w16::testing::WhenIdle([] {
    EditorDocument* document = FrontContent();
    ASSERT_NE(document, nullptr);
    const std::vector<ViewWindow*> views = ViewWindows(*document);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(TitleOf(*views[0]), "Top View");
    EXPECT_EQ(ModelWindowScale(*views[0]), 0.5);
    EXPECT_NE(FindViewByKind(*document, kKindWalkView), nullptr);
  });
  w16::testing::QuitRequest();
  EXPECT_EQ(w16::testing::RunProgram({}), 0);
}

TEST_F(ViewWindowProgramTest, TheSavedWindowsReopenWithTheirTitlesAndTheDepthRulerOfTheActiveOne) {
  OnRoomModel([](EditorDocument& document) {
    ViewWindow* top = ViewOfType(document, kViewTop);
    ViewWindow* front = ViewOfType(document, kViewFront);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(TitleOf(*top), "Top View");
    EXPECT_EQ(TitleOf(*front), "Front View");
    auto* active = dynamic_cast<ViewWindow*>(ActiveView(document));
    ASSERT_NE(active, nullptr);
    // One depth ruler for both, in the Depth window, driven by the active
    // window along its depth axis.
    ASSERT_NE(active->depthRuler, nullptr);
    EXPECT_EQ(top->depthRuler, front->depthRuler);
    Window* depth = document.FloatingPaletteWindow(kKindDepthWindow);
    ASSERT_NE(depth, nullptr);
    ASSERT_EQ(WindowPaneCount(*depth), 1) << "a second View window adds nothing";
    EXPECT_EQ(WindowPaneAt(*depth, 0), active->depthRuler);
    EXPECT_EQ(active->depthRuler->owner, active);
    EXPECT_EQ(active->depthRuler->axis, ViewDepthAxis(*active->viewGeometry));
    // The rulers count from PDEF's origin; the span is the depth box.
    EXPECT_EQ(RulerZero(*top->horizontalRuler), F(10));
    Fixed to = 0, from = 0;
    RulerSpan(*top->depthRuler, &to, &from);
    ViewWindowTakeDepthRuler(*top);
    RulerSpan(*top->depthRuler, &to, &from);
    EXPECT_EQ(to, F(100));
    EXPECT_EQ(from, 0);
    ScreenRect extent{};
    ViewWindowDepthExtent(*top, &extent);
    EXPECT_EQ(extent, (ScreenRect{0, 100, 0, 0}));

    // ']' doubles the scale.
    const double scale = ModelWindowScale(*top);
    top->ToolCommand(']', 0, kToolUseZoom);
    EXPECT_EQ(ModelWindowScale(*top), 2 * scale);

    // Save keeps the windows and their scales in the layout.
    FrontModel()->content->SetModified(1);
    EXPECT_EQ(FrontModel()->Write(kWriteSave), 0);
    bool topKept = false;
    for (const auto& entry : document.preferences->windowLayout->entries)
      if (entry->number == kLayoutTopView) topKept = entry->zoom == FixedFromDouble(2 * scale);
    EXPECT_TRUE(topKept);
  });
}

TEST_F(ViewWindowProgramTest, ChangingTheViewTypeRetitlesKeepsTheCentreAndTurnsTheDepthRuler) {
  OnRoomModel([](EditorDocument& document) {
    ViewWindow* front = ViewOfType(document, kViewFront);
    ASSERT_NE(front, nullptr);
    ViewWindowTakeDepthRuler(*front);
    PlanView& plan = front->Plan();
    // Without a selection the pivot is the point at the pane's centre.
    Fixed depth = 0;
    const FixedPoint centre = plan.DefaultPivot(&depth);
    const FixedVector3 model = ProjectPoint(*front->viewGeometry, 1, {centre.x, centre.y, depth});
    front->ChangeViewType(kViewFront);
    EXPECT_EQ(TitleOf(*front), "Front View") << "the same type changes nothing";
    front->ChangeViewType(kViewRight);
    EXPECT_EQ(TitleOf(*front), "Right View");
    const FixedVector3 seen = ProjectPoint(*front->viewGeometry, 0, model);
    EXPECT_NEAR(plan.centrePoint.x, seen.x, FixedOne);
    EXPECT_NEAR(plan.centrePoint.y, seen.y, FixedOne);
    EXPECT_EQ(front->depthRuler->axis, 1);
    // Centred on the middle of the box's x range, 100.
    const Fixed middle = RulerPixelToValue(*front->depthRuler,
                                           static_cast<std::int16_t>(RulerPaneLength(*front->depthRuler) / 2), true);
    EXPECT_NEAR(middle, F(100), 2 * FixedOne);
  });
}

// The messages a View window keeps, passes on as they come or turns into
// the document's own.
TEST_F(ViewWindowProgramTest, TheDepthBoxCopyIsDroppedByItsMessagesAndTheDepthRulerForgottenBy1024) {
  OnRoomModel([](EditorDocument& document) {
    ViewWindow* top = ViewOfType(document, kViewTop);
    ASSERT_NE(top, nullptr);
    struct Case {
      std::int16_t kind, code;
      bool dropsCopy;
    };
    for (const Case& c : {Case{7, 1004, true}, Case{7, 1024, true}, Case{6, 1008, false}, Case{1, 1004, false}}) {
      Fixed to = 0, from = 0;
      ViewWindowDepthRange(*top, &to, &from, 3);
      ASSERT_EQ(top->depthBoxState & 1, 1);
      top->Message(nullptr, c.kind, c.code, 0);
      EXPECT_EQ((top->depthBoxState & 1) == 0, c.dropsCopy) << c.kind << " " << c.code;
    }
    // The depth box changed in PDEF reaches the copy at its next read.
    document.preferences->modelDefaults->depthTo.z = F(120);
    top->Notify(nullptr, 6, 1004, 0);
    Fixed to = 0, from = 0;
    ViewWindowDepthRange(*top, &to, &from, 3);
    EXPECT_EQ(to, F(120));
    Fixed spanTo = 0, spanFrom = 0;
    RulerSpan(*top->horizontalRuler, &spanTo, &spanFrom);
    top->Message(nullptr, 4, 1024, 0);
    EXPECT_EQ(top->depthRuler, nullptr);
    ViewWindowTakeDepthRuler(*top);  // nothing without one
  });
}

// PDEF's guide markers are the one list of every View window: a guide added
// there and told of shows on the ruler of its axis in each window, and one
// of the depth axis on none.
TEST_F(ViewWindowProgramTest, TheGuidesOfPdefShowInEveryViewWindowOfTheirAxis) {
  OnRoomModel([](EditorDocument& document) {
    ViewWindow* top = ViewOfType(document, kViewTop);
    ViewWindow* front = ViewOfType(document, kViewFront);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(front, nullptr);
    DynamicArray& guides = document.preferences->modelDefaults->markers;
    EXPECT_EQ(top->guideMarkers, &guides);
    EXPECT_EQ(front->guideMarkers, &guides);
    for (const std::int16_t axis : {1, 2}) {
      auto* guide = new RulerMarker;
      RulerMarkerSetKind(*guide, kMarkerGuide);
      RulerMarkerSetAxis(*guide, axis);
      ASSERT_GE(guides.ArrayAppend(&guide), 0);
    }
    document.Message(nullptr, kNotifyEdited, kCodeGuidesChanged, 0);
    // x runs across both; y up the Top View and nowhere in the Front View.
    EXPECT_EQ(top->horizontalRuler->guideHandles.ArrayCount(), 1);
    EXPECT_EQ(front->horizontalRuler->guideHandles.ArrayCount(), 1);
    EXPECT_EQ(top->verticalRuler->guideHandles.ArrayCount(), 1);
    EXPECT_EQ(front->verticalRuler->guideHandles.ArrayCount(), 0);
    document.modified = 0;
  });
}

// Deleting a layer asks first: "Cancel" keeps the message in the window,
// "OK" passes it on to the document as (4, 1002), which marks the model
// changed.
TEST_F(ViewWindowProgramTest, TheLayerQuestionStopsTheDeleteOnCancelAndForwardsItOnOk) {
  const std::string path = Path("empty.crv");
  WriteRoomModel(path, false);
  w16::testing::Session session;
  Strings shown;
  w16::testing::WhenIdle([&shown] {
    EditorDocument* document = FrontContent();
    ASSERT_NE(document, nullptr);
    ViewWindow* top = ViewOfType(*document, kViewTop);
    ASSERT_NE(top, nullptr);
    document->modified = 0;
    Answer(w16::IDCANCEL, &shown);
    top->Message(nullptr, 4, 1003, 0);
    EXPECT_EQ(DocumentModified(*document), 0);
    Answer(w16::IDOK, &shown);
    top->Message(nullptr, 4, 1003, 0);
    EXPECT_NE(DocumentModified(*document), 0);
    document->modified = 0;  // no save question at the end
    // After the answers, which wait in the script before it.
    w16::testing::QuitRequest();
  });
  EXPECT_EQ(w16::testing::RunProgram({path}), 0);
  EXPECT_EQ(shown, (Strings{"Are you sure you want to delete this layer?", "Are you sure you want to delete this layer?"}));
}

// A layer deleted with objects on it leaves them on the layer that is
// current after it, and the View windows draw them on: nothing points at the
// freed layer (the sanitizer build sees a use after free otherwise).
TEST_F(ViewWindowProgramTest, ALayerDeletedWithObjectsLeavesThemOnTheLayerCurrentAfterIt) {
  const std::string path = Path("room.crv");
  WriteRoomModel(path);
  w16::testing::Session session;
  Strings shown;
  w16::testing::WhenIdle([&shown] {
    EditorDocument* document = FrontContent();
    ASSERT_NE(document, nullptr);
    ViewWindow* top = ViewOfType(*document, kViewTop);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(top->layersPalette, nullptr);
    const LayerListItem* deleted = CurrentLayer(*top->layersPalette);
    ASSERT_NE(deleted, nullptr);
    Answer(w16::IDOK, &shown);
    top->Message(nullptr, 4, 1003, 0);
    const LayerListItem* current = CurrentLayer(*top->layersPalette);
    ASSERT_NE(current, nullptr);
    ASSERT_GT(ChildCount(*document->ModelRoot()), 0);
    for (std::int32_t i = 0; i < ChildCount(*document->ModelRoot()); ++i) {
      const EditableObject* object = AsEditable(ChildAt(*document->ModelRoot(), i));
      ASSERT_NE(object, nullptr);
      EXPECT_EQ(ObjectLayer(*object), current);
    }
    Window* window = document->RecordedWindow(top);
    ASSERT_NE(window, nullptr);
    w16::RedrawWindow(window->handle, nullptr, w16::HRGN{}, w16::RDW_INVALIDATE | w16::RDW_UPDATENOW | w16::RDW_ALLCHILDREN);
    document->modified = 0;
    w16::testing::QuitRequest();
  });
  EXPECT_EQ(w16::testing::RunProgram({path}), 0);
  EXPECT_EQ(shown, Strings{"Are you sure you want to delete this layer?"});
}

}  // namespace
}  // namespace qc
