// Marker drags on the View windows' rulers through the input script, and the
// windows a save keeps reopening as they stood.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "editing/view_ruler.h"
#include "model/records/ruler_marker.h"
#include "view_window_fixture.h"
#include "w16/user.h"
#include "w16test/input_script.h"

namespace qc {
namespace {

using test::F;
using test::FrontContent;
using test::TitleOf;
using test::ViewOfType;
using test::ViewWindowProgramTest;
using test::ViewWindows;

// Within the marker strip, this far in from the ruler's outer edge.
constexpr int kStripDepthIn = 15;
// Snapping puts a drag on the nearest tick, at most this far from the pointer.
constexpr Fixed kTickSlack = F(8);

// A point of the ruler's child window at a pixel along it, in its strip.
w16::POINT StripPoint(const Ruler& ruler, int along) {
  // The pixel along the ruler runs down a vertical ruler and rightward on a horizontal one; the
  // fixed depth into the strip takes the other axis. Both are offset by the ruler's content
  // corner, since the script's points are relative to the child window.
  if (ruler.orientation == kRulerVertical) return {ruler.content.left + kStripDepthIn, ruler.content.top + along};
  return {ruler.content.left + along, ruler.content.top + kStripDepthIn};
}

// The body only scripts the drag; the checks wait in a second idle step, when the input has been
// played. The room model starts with its ruler origin at x 10.
TEST_F(ViewWindowProgramTest, ATopWindowsOriginDragMovesTheDefaultsOriginAndEveryXRulersZero) {
  OnRoomModel([](EditorDocument& document) {
    ViewWindow* top = ViewOfType(document, kViewTop);
    ViewWindow* front = ViewOfType(document, kViewFront);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(front, nullptr);
    Ruler& across = *top->horizontalRuler;
    ASSERT_NE(across.originHandle.marker, nullptr);
    const int from = across.originHandle.screenPosition;
    constexpr int kMoved = 60;  // pixels, model units at zoom 1
    ASSERT_LT(from + kMoved, RulerPaneLength(across));
    // An empty group is opened first, so the kind checked at the end comes from the drag and not
    // from an earlier edit.
    static_cast<void>(BeginUndoGroup(kUndoEmpty));
    w16::testing::Drag(across.childWindow,
                       {StripPoint(across, from), StripPoint(across, from + kMoved / 2), StripPoint(across, from + kMoved)});
    // The body has returned by the time this runs, so the two window pointers are captured by
    // value; the document outlives the body.
    w16::testing::WhenIdle([&document, top, front] {
      const Fixed origin = document.preferences->modelDefaults->rulerOrigin.x;
      // From 10, a drag of 60 pixels at zoom 1 gives 70, and the snap to a tick may leave it
      // anywhere from 62 to 78.
      EXPECT_NEAR(origin, F(10 + kMoved), kTickSlack);
      // The labels of both windows count from it.
      EXPECT_EQ(RulerZero(*top->horizontalRuler), origin);
      // The front window's ruler was never touched; it has to follow through the shared defaults.
      EXPECT_EQ(RulerZero(*front->horizontalRuler), origin);
      EXPECT_EQ(RulerMarkerPosition(*top->horizontalRuler->originHandle.marker), origin);
      EXPECT_EQ(GetUndoGroupKind(*CurrentUndoGroup()), kUndoRulerMarkers);
      // The drag edited the model; the mark is cleared so that the program closes the document as
      // unmodified.
      document.modified = 0;
    });
  });
}

TEST_F(ViewWindowProgramTest, TheDepthSpanDraggedPastItsOtherEndWritesTheDepthBoxSmallerEndFirst) {
  OnRoomModel([](EditorDocument& document) {
    ViewWindow* top = ViewOfType(document, kViewTop);
    ASSERT_NE(top, nullptr);
    // The depth ruler has to be with the top window before its span handle can be looked up.
    ViewWindowTakeDepthRuler(*top);
    ASSERT_NE(top->depthRuler, nullptr);
    Ruler& depth = *top->depthRuler;
    ASSERT_NE(depth.spanHandle, nullptr);
    // The box's z runs from 0 to 100; the top end (100) is dragged 30 units
    // below the bottom one.
    const int toPixel = depth.spanHandle->screenPosition;
    // The second position is the span's lower end on screen, z 0, and the first is the upper end,
    // z 100.
    const int fromPixel = depth.spanHandle->secondScreenPosition;
    ASSERT_LT(toPixel, fromPixel) << "values fall downward";
    const int below = fromPixel + 30;
    ASSERT_LT(below, RulerPaneLength(depth));
    // Every View window reads its copy of the box first.
    for (ViewWindow* view : ViewWindows(document)) {
      Fixed to = 0, from = 0;
      // The values read here are not used. The read matters because a window that went on using
      // this earlier copy after the drag would fail the comparison below.
      ViewWindowDepthRange(*view, &to, &from, 3);
    }
    // The pointer passes over the other end's pixel on its way, so the two ends change order in
    // the middle of one drag.
    w16::testing::Drag(depth.childWindow,
                       {StripPoint(depth, toPixel), StripPoint(depth, fromPixel), StripPoint(depth, below)});
    w16::testing::WhenIdle([&document] {
      const ModelDefaultsPrefs& defaults = *document.preferences->modelDefaults;
      // The end at 100 lands near -30 and becomes the smaller one, so it is written to depthFrom.
      // The end that stayed at 0 moves over to depthTo, exact because it was not dragged.
      EXPECT_NEAR(defaults.depthFrom.z, F(-30), kTickSlack);
      EXPECT_EQ(defaults.depthTo.z, 0);
      for (ViewWindow* view : ViewWindows(document)) {
        Fixed to = 0, from = 0;
        ViewWindowDepthRange(*view, &to, &from, 3);
        EXPECT_EQ(to, defaults.depthTo.z) << TitleOf(*view);
        EXPECT_EQ(from, defaults.depthFrom.z) << TitleOf(*view);
      }
      document.modified = 0;
    });
  });
}

// What the first run leaves for the second to compare with, held as plain values because the first
// run's document and windows are gone by then.
struct Shown {
  std::map<std::int16_t, std::pair<ScreenRect, Fixed>> layout;  // by entry number
  w16::RECT top{}, front{};
  double topScale = 0;
};

// A view with no recorded window gives an all-zero rectangle.
w16::RECT ScreenRectOf(const EditorDocument& document, const ViewWindow& view) {
  w16::RECT rect{};
  if (const Window* window = document.RecordedWindow(&view)) w16::GetWindowRect(window->handle, &rect);
  return rect;
}

// Entries are copied out by number, so their order in the layout does not matter; if a number came
// twice, the later entry would win.
std::map<std::int16_t, std::pair<ScreenRect, Fixed>> LayoutOf(const EditorDocument& document) {
  std::map<std::int16_t, std::pair<ScreenRect, Fixed>> entries;
  for (const auto& entry : document.preferences->windowLayout->entries)
    entries[entry->number] = {entry->rect, entry->zoom};
  return entries;
}

// Two runs on one file: the first zooms the top window and saves, the second opens the result.
// OnRoomModel is not used because it writes the room model afresh each time, which would replace
// the saved file.
TEST_F(ViewWindowProgramTest, AfterSaveTheWindowsReopenWithTheRectanglesAndScalesTheLayoutKept) {
  const std::string path = Path("room.crv");
  test::WriteRoomModel(path);
  Shown saved;
  {
    // The inner block ends the first session before the second one is made.
    w16::testing::Session session;
    w16::testing::WhenIdle([&saved] {
      EditorDocument* document = FrontContent();
      ASSERT_NE(document, nullptr);
      ViewWindow* top = ViewOfType(*document, kViewTop);
      ViewWindow* front = ViewOfType(*document, kViewFront);
      ASSERT_NE(top, nullptr);
      ASSERT_NE(front, nullptr);
      top->ToolCommand(']', 0, kToolUseZoom);
      document->SetModified(1);
      ASSERT_EQ(FrontModel()->Write(kWriteSave), 0);
      // Read after the write, so the layout is the one the save left.
      saved = {LayoutOf(*document), ScreenRectOf(*document, *top), ScreenRectOf(*document, *front),
               ModelWindowScale(*top)};
      w16::testing::QuitRequest();
    });
    EXPECT_EQ(w16::testing::RunProgram({path}), 0);
  }
  // The scale starts at 0 in the struct, so this also stops the test if the first run recorded
  // nothing.
  ASSERT_EQ(saved.topScale, 2.0);
  for (const std::int16_t number : {kLayoutTopView, test::kLayoutFrontView, kLayoutWalk, kLayoutTools, kLayoutDepth})
    EXPECT_EQ(saved.layout.count(number), 1u) << number;
  // Every entry was written with zoom 1, so a 2 here can only come from the zoom before the save,
  // while the front window keeps its 1.
  EXPECT_EQ(saved.layout[kLayoutTopView].second, FixedFromDouble(2.0));
  EXPECT_EQ(saved.layout[test::kLayoutFrontView].second, FixedOne);

  w16::testing::Session session;
  w16::testing::WhenIdle([&saved] {
    EditorDocument* document = FrontContent();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(LayoutOf(*document), saved.layout) << "the file's PWIN is the one saved";
    ViewWindow* top = ViewOfType(*document, kViewTop);
    ViewWindow* front = ViewOfType(*document, kViewFront);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(TitleOf(*top), "Top View");
    EXPECT_EQ(ModelWindowScale(*top), 2.0);
    EXPECT_EQ(ModelWindowScale(*front), 1.0);
    const w16::RECT topRect = ScreenRectOf(*document, *top);
    const w16::RECT frontRect = ScreenRectOf(*document, *front);
    // As vectors, the four edges are compared together and a failure prints them all.
    EXPECT_EQ(std::vector<int>({topRect.left, topRect.top, topRect.right, topRect.bottom}),
              std::vector<int>({saved.top.left, saved.top.top, saved.top.right, saved.top.bottom}));
    EXPECT_EQ(std::vector<int>({frontRect.left, frontRect.top, frontRect.right, frontRect.bottom}),
              std::vector<int>({saved.front.left, saved.front.top, saved.front.right, saved.front.bottom}));
    w16::testing::QuitRequest();
  });
  EXPECT_EQ(w16::testing::RunProgram({path}), 0);
}

}  // namespace
}  // namespace qc
