// The record buttons: their modes and the click that sets the mode.
#include "walk_window/walk_record_buttons.h"

#include "walk_window/walk_view_window.h"

namespace qc {
namespace {

constexpr std::int16_t kRecordButtonColumns = 3;

// The glyph is the sole link from a button in the group back to its mode, as the group itself
// stores no mode.
struct RecordButton {
  std::uint8_t glyph;
  std::int16_t mode;
};
// Buttons are appended in table order. The glyphs must differ, since the lookup stops at the first
// match.
constexpr RecordButton kRecordButtons[] = {
    {kRecordGlyph, kWalkRecording}, {kStopGlyph, kWalkStopped}, {kPlayGlyph, kWalkPlaying}};

}  // namespace

// Mode 0 means that the index matched no known button, and such a click changes nothing.
void WalkRecordButtons::Click(std::int32_t index, std::int32_t) {
  const std::int16_t mode = RecordButtonMode(*this, index);
  if (auto* window = dynamic_cast<WalkViewWindow*>(target); window != nullptr && mode != 0)
    SetWalkRecordMode(*window, mode);
}

// Marks the buttons from the window's stored mode, not from the index released.
void WalkRecordButtons::ItemReleased(std::int32_t, std::int32_t, std::int32_t) {
  if (const auto* window = dynamic_cast<const WalkViewWindow*>(target)) ShowWalkRecordMode(*this, WalkRecordMode(*window));
}

void InitWalkRecordButtons(ToolButtonGroup& group) {
  // The buttons' captions (their values) stay empty.
  ItemListReset(group, kRecordButtonColumns);
  for (const RecordButton& button : kRecordButtons) {
    if (ItemListAppend(group, button.glyph) < 0) return;  // out of memory: the buttons made so far stay
  }
}

// Returns 0 for an index without a record and for a glyph outside the table.
std::int16_t RecordButtonMode(const ToolButtonGroup& group, std::int32_t index) {
  const ItemRecord* record = ItemListRecord(group, index);
  if (record == nullptr) return 0;
  for (const RecordButton& button : kRecordButtons)
    if (button.glyph == record->glyph) return button.mode;
  return 0;
}

void ShowWalkRecordMode(ToolButtonGroup& group, std::int16_t mode) {
  // Stays -1 when no button has the mode.
  std::int32_t shown = -1;
  for (std::int32_t i = 0; i < group.ArrayCount(); ++i)
    if (RecordButtonMode(group, i) == mode) shown = i;
  ButtonGroupMarkOnly(group, shown);
}

}  // namespace qc
