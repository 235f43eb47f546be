// The program under a real X server on a model the test writes, whose
// window layout puts the windows at known places of an 800 x 600 screen:
// the layout writer, the places most of these tests use, the Tools
// palette's buttons and the wait for the windows to settle.
#pragma once

#include "../platform/xvfb_fixture.h"

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../documents/document_fixture.h"
#include "framework/short_types.h"
#include "model/records/preference_set.h"
#include "model/records/window_layout.h"

namespace w16test_program {

using namespace w16test_xvfb;

constexpr auto kShowLimit = 60s;
// The windows have settled when their areas stay the same this long (a
// sanitizer build draws slowly).
constexpr auto kStillTime = 1s;
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

// The frame, the Tools window down its left, a Depth window, one View
// window and the walk window beside it.
constexpr qc::ScreenRect kFrame{100, 40, 780, 580};
constexpr qc::ScreenRect kTools{12, 34, 87, 590};
constexpr qc::ScreenRect kDepth{110, 80, 148, 400};
constexpr qc::ScreenRect kView{160, 80, 480, 400};
constexpr qc::ScreenRect kWalk{500, 100, 760, 400};
// Inside the walk window's view, clear of its frame.
constexpr qc::ScreenRect kWalkInside{520, 130, 740, 380};
// Layout numbers the layout records do not name.
constexpr std::int16_t kLayoutFrontView = 5;

// The middle of a button of the Tools window's palette, which starts at the
// window's corner in cells of 25 x 23 pixels, three to a row; column and
// row count from 0.
constexpr Point ToolButton(int column, int row) {
  constexpr int kCellWidth = 25, kCellHeight = 23;
  return {kTools.left + column * kCellWidth + kCellWidth / 2, kTools.top + row * kCellHeight + kCellHeight / 2};
}

struct LayoutEntry {
  qc::ScreenRect rect;
  std::int16_t number;
  qc::Fixed zoom = qc::FixedOne;
};

// The windows above, with a View window of layout number `view`.
inline std::vector<LayoutEntry> ViewAndWalkLayout(std::int16_t view) {
  return {{kTools, qc::kLayoutTools}, {kDepth, qc::kLayoutDepth}, {kFrame, qc::kLayoutFrame}, {kView, view},
          {kWalk, qc::kLayoutWalk}};
}

// The document's model file at `path`, reopening the windows of `windows`
// at their places and scales.
inline void WriteModel(qc::ModelDocument& document, const std::vector<LayoutEntry>& windows, const std::string& path) {
  qc::WindowLayoutPrefs& layout = *document.preferences->windowLayout;
  qc::ClearWindowLayout(layout);
  for (const LayoutEntry& entry : windows) qc::AddWindowLayoutEntry(layout, entry.rect, entry.zoom, 0, entry.number);
  const std::vector<unsigned char> bytes = qc::test::ModelFileBytes(document);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class ProgramDisplay : public XvfbTest {
 protected:
  void SetUp() override {
    XvfbTest::SetUp();
    if (IsSkipped()) return;
    if (Shell("command -v xdotool").empty()) GTEST_SKIP() << "xdotool is not installed: the test's clicks and keys need it";
  }
  // The program on the screen above, opening `files`.
  void Open(const std::vector<std::string>& files) {
    StartProgram(QUARLE, {"W16_SCREEN=" + std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight)}, false,
                 files);
  }
  // The host window, for clicks and keys.
  bool FindProgramWindow() { return FindHost("Quarle Corvanthium"); }
  // The next picture of the whole screen for which `ready` holds (when
  // given) and whose `watched` areas stayed the same for a while.
  std::optional<Shot> Settled(const std::vector<qc::ScreenRect>& watched,
                              const std::function<bool(const Shot&)>& ready = {}) {
    return WaitForStillShot(
        watched, [&](const Shot& s) { return s.width == kScreenWidth && (!ready || ready(s)); }, kStillTime,
        kShowLimit);
  }
};

}  // namespace w16test_program
