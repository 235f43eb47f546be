// What the View window tests in the whole program share: the room model they
// open (a room with a table, saved with Tools, Depth, Top, Front and walk
// windows), its View windows found by type, and the step that opens it and
// runs a test's body once the program is idle.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../../framework/temp_directory.h"
#include "program_script.h"
#include "app/program_modules.h"
#include "editing/editor_document.h"
#include "editing/view_window.h"
#include "editing/window_factory.h"
#include "walk_window/walk_view_window.h"
#include "model/records/preference_records.h"
#include "model/records/preference_set.h"
#include "model/records/window_layout.h"
#include "model/undo/undo_group.h"
#include "w16test/running.h"
#include "w16test/session.h"

namespace qc::test {

inline constexpr std::int16_t kLayoutFrontView = 5;

// Where the model's windows lie.
struct RoomLayout {
  ScreenRect frame{20, 40, 620, 460};
  ScreenRect tools{500, 60, 575, 400};
  ScreenRect depth{200, 80, 238, 300};
  ScreenRect top{40, 100, 300, 300};
  ScreenRect front{60, 120, 320, 320};
  ScreenRect walk{330, 120, 590, 420};
};

// A room with a table, its depth box from z 0 to 100, its ruler origin at
// x 10. Unfurnished, the model has no objects.
inline void WriteRoomModel(const std::string& path, bool furnished = true, const RoomLayout& rects = {}) {
  DocumentPtr saved = NewDocument();
  if (furnished) {
    AddBox(*saved, 0, 0, 200, 150);
    AddBox(*saved, 70, 60, 130, 100);
  }
  ModelDefaultsPrefs& defaults = *saved->preferences->modelDefaults;
  defaults.depthFrom = {F(-50), F(-40), F(0)};
  defaults.depthTo = {F(250), F(190), F(100)};
  defaults.rulerOrigin = {F(10), 0, 0};
  WindowLayoutPrefs& layout = *saved->preferences->windowLayout;
  ClearWindowLayout(layout);
  AddWindowLayoutEntry(layout, rects.tools, FixedOne, 0, kLayoutTools);
  AddWindowLayoutEntry(layout, rects.depth, FixedOne, 0, kLayoutDepth);
  AddWindowLayoutEntry(layout, rects.frame, FixedOne, 0, kLayoutFrame);
  AddWindowLayoutEntry(layout, rects.top, FixedOne, 0, kLayoutTopView);
  AddWindowLayoutEntry(layout, rects.front, FixedOne, 0, kLayoutFrontView);
  AddWindowLayoutEntry(layout, rects.walk, FixedOne, 0, kLayoutWalk);
  WriteBytes(path, ModelFileBytes(*saved));
}

inline EditorDocument* FrontContent() {
  ModelFileDocument* frame = FrontModel();
  return frame != nullptr ? dynamic_cast<EditorDocument*>(frame->content) : nullptr;
}

inline std::vector<ViewWindow*> ViewWindows(const EditorDocument& document) {
  std::vector<ViewWindow*> views;
  for (std::int32_t i = 0; i < ArrayCountOf(document.windows); ++i)
    if (auto* view = dynamic_cast<ViewWindow*>(PointerAt<WindowContent>(document.windows, i))) views.push_back(view);
  return views;
}

inline ViewWindow* ViewOfType(const EditorDocument& document, std::int16_t type) {
  for (ViewWindow* view : ViewWindows(document))
    if (ViewType(*view->viewGeometry) == type) return view;
  return nullptr;
}

inline std::string TitleOf(const ViewWindow& view) {
  char text[kContentTitleSize];
  WindowContentTitle(view, text);
  return text;
}

// The program's own makers, as its start installs them.
class ViewWindowProgramTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallProgramModules(); }
  void TearDown() override {
    SetWalkWindowMaker(nullptr);
    SetWindowContentMaker(kKindViewWindow, nullptr);
    SetDepthRulerHandOver(nullptr);
    ReleaseUndoList();
  }
  std::string Path(const std::string& name) const { return directory_.PathOf(name); }

  // The room model written and opened in a session of the options; `body`
  // runs once the program is idle, with the model's document, and the
  // program is then asked to quit, after any input the body scripts.
  void OnRoomModel(const std::function<void(EditorDocument&)>& body, const w16::testing::SessionOptions& options = {},
                   const RoomLayout& rects = {}) {
    const std::string path = Path("room.crv");
    WriteRoomModel(path, true, rects);
    w16::testing::Session session(options);
    w16::testing::WhenIdle([&body] {
      EditorDocument* document = FrontContent();
      if (document != nullptr) body(*document);
      else ADD_FAILURE() << "no model document";
      w16::testing::QuitRequest();
    });
    EXPECT_EQ(w16::testing::RunProgram({path}), 0);
  }

  testing::TempDirectory directory_;
};

}  // namespace qc::test
