// The View windows' editing in the whole program: a model file with the
// Tools, Depth, Top, Front and walk windows, and the user's drags in its
// Top View as the pane gets them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/program_modules.h"
#include "editing/editor_document.h"
#include "editing/view_window.h"
#include "editing/window_factory.h"
#include "model/edits/editable_object.h"
#include "model/records/preference_records.h"
#include "model/records/preference_set.h"
#include "model/records/window_layout.h"
#include "model/undo/undo_group.h"
#include "program_script.h"
#include "walk_window/walk_view_window.h"
#include "walk_window/tool_button_group.h"
#include "walk_window/walk_navigation_pane.h"
#include "w16test/image.h"

namespace qc::test {

constexpr ScreenRect kFrame{0, 20, 640, 470};
constexpr ScreenRect kTools{560, 40, 635, 400};
constexpr ScreenRect kDepth{520, 40, 558, 300};
constexpr ScreenRect kTop{10, 40, 500, 420};
constexpr ScreenRect kFront{20, 300, 300, 460};
constexpr ScreenRect kWalk{300, 300, 630, 460};
constexpr std::int16_t kLayoutFrontView = 5;
constexpr RGBColor kRed{0xFFFF, 0, 0};

// An empty model whose depth box runs from z 0 to 100.
inline void WriteEmptyModel(const std::string& path) {
  test::DocumentPtr saved = test::NewDocument();
  ModelDefaultsPrefs& defaults = *saved->preferences->modelDefaults;
  defaults.depthFrom = {F(-200), F(-200), 0};
  defaults.depthTo = {F(200), F(200), F(100)};
  WindowLayoutPrefs& layout = *saved->preferences->windowLayout;
  ClearWindowLayout(layout);
  AddWindowLayoutEntry(layout, kTools, FixedOne, 0, kLayoutTools);
  AddWindowLayoutEntry(layout, kDepth, FixedOne, 0, kLayoutDepth);
  AddWindowLayoutEntry(layout, kFrame, FixedOne, 0, kLayoutFrame);
  AddWindowLayoutEntry(layout, kFront, FixedOne, 0, kLayoutFrontView);
  AddWindowLayoutEntry(layout, kWalk, FixedOne, 0, kLayoutWalk);
  AddWindowLayoutEntry(layout, kTop, FixedOne, 0, kLayoutTopView);
  WriteBytes(path, test::ModelFileBytes(*saved));
}

inline EditorDocument* FrontContent() {
  ModelFileDocument* frame = FrontModel();
  return frame != nullptr ? dynamic_cast<EditorDocument*>(frame->content) : nullptr;
}

inline ViewWindow* TopView(const EditorDocument& document) {
  for (std::int32_t i = 0; i < ArrayCountOf(document.windows); ++i)
    if (auto* view = dynamic_cast<ViewWindow*>(PointerAt<WindowContent>(document.windows, i)))
      if (ViewType(*view->viewGeometry) == kViewTop) return view;
  return nullptr;
}

// The action codes of the current undo group's first target.
inline std::vector<std::int16_t> UndoCodes() {
  std::vector<std::int16_t> codes;
  const UndoGroup* group = CurrentUndoGroup();
  if (group == nullptr || UndoListCount(*group) == 0) return codes;
  const DynamicArray* list = UndoListAt(*group, 0);
  for (std::int32_t i = 0; i < list->ArrayCount(); ++i) codes.push_back(UndoActionCode(*PointerAt<UndoRecord>(list, i)));
  return codes;
}

class PlanViewEditsProgramTest : public ModelFilesTest {
 protected:
  void SetUp() override { InstallProgramModules(); }
  void TearDown() override {
    SetWalkWindowMaker(nullptr);
    SetWindowContentMaker(kKindViewWindow, nullptr);
    SetDepthRulerHandOver(nullptr);
    ModelFilesTest::TearDown();
  }
};

// Where a Top View point (x, y) shows in its plan view.
inline ScreenPoint At(ViewWindow& top, double x, double y) {
  return ModelToScreen(top.Plan(), {FixedFromDouble(x), FixedFromDouble(y)}, kConvertPoint);
}

// A press, a few moves and the release with the tool, as the pane gets them.
inline void Drag(ViewWindow& top, std::int16_t tool, ScreenPoint from, ScreenPoint to, std::int32_t flags = 0) {
  top.ToolCommand(tool, 0, kToolUsePress);
  PlanView& plan = top.Plan();
  plan.MouseDown(from, flags | kMouseButtonHeld);
  constexpr int kSteps = 4;
  for (int i = 1; i <= kSteps; ++i) {
    const ScreenPoint p{static_cast<std::int16_t>(from.x + (to.x - from.x) * i / kSteps),
                        static_cast<std::int16_t>(from.y + (to.y - from.y) * i / kSteps)};
    plan.MouseMoved(p, flags | kMouseButtonHeld, true);
  }
  plan.MouseUp(to, flags);
}

// The walk view's pixels as the screen shows them, left of where the Tools
// window covers the walk window in this layout (its fields show the latest
// drag's values, which an undo does not take back); a few columns spare for
// the windows' frames.
inline std::vector<std::uint32_t> WalkFrame(EditorDocument& document) {
  constexpr int kFrameSlack = 10;
  constexpr int kUncoveredColumns = kTools.left - kWalk.left - kFrameSlack;
  auto* walk = dynamic_cast<WalkViewWindow*>(FindViewByKind(document, kKindWalkView));
  EXPECT_NE(walk, nullptr);
  if (walk == nullptr) return {};
  PaneRedraw(*walk->walkPane, kDrawFirst);
  const w16::testing::Image window = w16::testing::ReadWindow(walk->walkPane->childWindow);
  ScreenRect view{};
  walk->walkPane->GetBounds(&view);
  std::vector<std::uint32_t> pixels;
  for (int y = std::max<int>(view.top, 0); y < std::min<int>(view.bottom, window.height); ++y)
    for (int x = std::max<int>(view.left, 0); x < std::min<int>({view.right, window.width, kUncoveredColumns}); ++x)
      pixels.push_back(window.At(x, y));
  EXPECT_FALSE(pixels.empty());
  return pixels;
}

}  // namespace qc::test
