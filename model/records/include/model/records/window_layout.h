// The window layout of a model document ("PWIN"): where each of its windows
// stood and at what zoom, and the screens of that moment, so that a file read
// on other screens brings every window back onto them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/fixed.h"
#include "framework/short_types.h"
#include "model/records/preference_records.h"

namespace qc {

// Entry numbers: the windows the document reopens for them.
inline constexpr std::int16_t kLayoutTopView = 1;
inline constexpr std::int16_t kLayoutBackView = 6;  // 1 to 6: the View windows
inline constexpr std::int16_t kLayoutWalk = 7;
inline constexpr std::int16_t kLayoutTools = 8;
inline constexpr std::int16_t kLayoutDepth = 9;
inline constexpr std::int16_t kLayoutFrame = 12;

struct WindowLayoutEntry {
  ScreenRect rect{};                 // on the screen, pixels
  std::int16_t position[2] = {0, 0};  // handed back to the reopened window
  Fixed zoom = FixedOne;
  std::int16_t number = 0;
};

class WindowLayoutPrefs : public PreferenceRecord {
 public:
  // A count and the entries, then a count and the bounds of every screen
  // device. Reading a count of 0 keeps the entries; otherwise they are
  // replaced (a failing entry ends the read, keeping those before it), and
  // when the stored screens differ from the present ones every entry is
  // fitted onto the largest screen.
  [[nodiscard]] std::int16_t Transfer(Stream& stream) override;
  // No entries, then the default layout.
  void SetDefaults() override;

  std::vector<std::unique_ptr<WindowLayoutEntry>> entries;
};

// The fourth argument is not kept (every caller passes 0).
void AddWindowLayoutEntry(WindowLayoutPrefs& record, const ScreenRect& rect, Fixed zoom, std::int32_t unused,
                          std::int16_t number);
void ClearWindowLayout(WindowLayoutPrefs& record);
// Appends the Tools window along the left of the screen (at most 640 x 480),
// the current document's frame right of it, and the frame's halves: a Top
// view at half zoom on the left, the walk window on the right.
void DefaultWindowLayout(WindowLayoutPrefs& record);
// Brings every entry onto the largest screen device, at least 72 pixels
// each way, caption and frame edges visible.
void FitWindowLayout(WindowLayoutPrefs& record);

}  // namespace qc
