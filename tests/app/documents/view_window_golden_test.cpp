// What the fixture's View windows show at 1024 x 768 x 32, against golden
// images: the Top View with a guide, the rulers' spans, the table's handles
// and the walk window's observer, the Front View, and the Depth window with
// the active window's depth ruler.
#include <gtest/gtest.h>

#include "model/records/ruler_marker.h"
#include "view_window_fixture.h"
#include "w16/user.h"
#include "w16test/image.h"
#include "w16test/windows.h"

namespace qc {
namespace {

using test::F;
using test::ViewOfType;
using test::ViewWindowProgramTest;

// Side by side on the screen below the frame's menu bar, none over another.
test::RoomLayout ScreenLayout() {
  test::RoomLayout rects;
  rects.frame = {0, 0, 1024, 768};
  rects.top = {20, 70, 420, 390};
  rects.front = {440, 70, 840, 390};
  rects.depth = {860, 70, 898, 390};
  rects.tools = {920, 70, 995, 410};
  rects.walk = {20, 430, 420, 730};
  return rects;
}

w16::testing::SessionOptions FullScreen() {
  w16::testing::SessionOptions options;
  options.width = 1024;
  options.height = 768;
  options.format = w16::testing::ScreenFormat::Rgb32;
  return options;
}

void RedrawAll(const Window& window) {
  w16::RedrawWindow(window.handle, nullptr, w16::HRGN{}, w16::RDW_INVALIDATE | w16::RDW_UPDATENOW | w16::RDW_ALLCHILDREN);
}

TEST_F(ViewWindowProgramTest, TheFixturesTopFrontAndDepthWindowsLookAsDrawn) {
  OnRoomModel(
      [](EditorDocument& document) {
        ViewWindow* top = ViewOfType(document, kViewTop);
        ViewWindow* front = ViewOfType(document, kViewFront);
        ASSERT_NE(top, nullptr);
        ASSERT_NE(front, nullptr);
        // A guide at x 150 in both windows; the table selected.
        auto* guide = new RulerMarker;
        RulerMarkerSetKind(*guide, kMarkerGuide);
        RulerMarkerSetAxis(*guide, 1);
        SetRulerMarkerPosition(*guide, F(150));
        ASSERT_GE(document.preferences->modelDefaults->markers.ArrayAppend(&guide), 0);
        document.Message(nullptr, kNotifyEdited, kCodeGuidesChanged, 0);
        ModelObject* table = ChildAt(*document.ModelRoot(), 1);
        ASSERT_NE(table, nullptr);
        ASSERT_GE(document.selection->ArrayAppend(&table), 0);
        ViewWindowTakeDepthRuler(*top);
        Window* depth = document.FloatingPaletteWindow(kKindDepthWindow);
        ASSERT_NE(depth, nullptr);
        for (const Window* window : {document.RecordedWindow(top), document.RecordedWindow(front), depth}) {
          ASSERT_NE(window, nullptr);
          RedrawAll(*window);
        }
        w16::testing::ExpectImage(w16::testing::ReadWindow(document.RecordedWindow(top)->handle, true),
                                  "documents/golden/top_view_32");
        w16::testing::ExpectImage(w16::testing::ReadWindow(document.RecordedWindow(front)->handle, true),
                                  "documents/golden/front_view_32");
        w16::testing::ExpectImage(w16::testing::ReadWindow(depth->handle, true), "documents/golden/depth_window_32");
        static_cast<void>(document.selection->ArraySetCount(0));
        document.modified = 0;
      },
      FullScreen(), ScreenLayout());
}

}  // namespace
}  // namespace qc
