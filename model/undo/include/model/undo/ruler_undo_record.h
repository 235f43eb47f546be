// The undo record of the rulers (groups of kind 4): moving a marker by an
// offset (action 21), adding a marker to a list (43) and removing it (44).
// While a removal is in force the record owns the marker.
#pragma once

#include <cstdint>

#include "framework/dynamic_array.h"
#include "framework/fixed.h"
#include "model/records/ruler_marker.h"
#include "model/undo/undo_record.h"

namespace qc {

inline constexpr std::int16_t kUndoMoveMarker = 21;
inline constexpr std::int16_t kUndoAddMarker = 43;
inline constexpr std::int16_t kUndoRemoveMarker = 44;

// End selectors of a move.
inline constexpr std::uint8_t kMoveMarkerPosition = 1;
inline constexpr std::uint8_t kMoveMarkerSecond = 2;
inline constexpr std::uint8_t kMoveMarkerBoth = 3;

class RulerMarkerUndoRecord : public UndoRecord {
 public:
  // A removed marker that was not put back goes with the record.
  void Free() override;
  // 21 moves the selected ends by the offset, 43 appends the marker to the
  // list, 44 takes it out; 0.
  [[nodiscard]] std::int16_t Apply() override;
  // 21 negates the offset; 43 and 44 turn into each other; 0.
  [[nodiscard]] std::int16_t Invert() override;
  // Everything but the target marker.
  UndoRecord* Clone() const override;

  DynamicArray* markerList = nullptr;  // RulerMarker*, the ruler's or the document's
  RulerMarker* marker = nullptr;
  Fixed offset = 0;
  std::int16_t rulerValue = 0;  // kept for the ruler, read by nothing here
  std::uint8_t endSelector = 0;
  std::uint8_t secondSelector = 0;
  // Set while a removal this record applied is in force: the marker is then
  // in no list and goes with the record.
  bool ownsMarker = false;
};

// Kind 4 makes this record for 21, 43 and 44; other codes make none.
UndoRecord* MakeRulerMarkerUndoRecord(std::int16_t code);

inline void SetUndoMarkerList(RulerMarkerUndoRecord& record, DynamicArray* list) { record.markerList = list; }
inline void SetUndoRulerTarget(RulerMarkerUndoRecord& record, RulerMarker* marker) { record.marker = marker; }
inline RulerMarker* UndoRulerTarget(const RulerMarkerUndoRecord& record) { return record.marker; }
inline void SetUndoRulerOffset(RulerMarkerUndoRecord& record, Fixed offset) { record.offset = offset; }
// The end selector, the ruler's second selector and its value.
inline void SetUndoRulerFlags(RulerMarkerUndoRecord& record, std::uint8_t endSelector, std::uint8_t secondSelector,
                              std::int16_t rulerValue) {
  record.endSelector = endSelector;
  record.secondSelector = secondSelector;
  record.rulerValue = rulerValue;
}
inline std::int16_t UndoRulerValue(const RulerMarkerUndoRecord& record) { return record.rulerValue; }

}  // namespace qc
