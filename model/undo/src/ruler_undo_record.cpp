/*
 * Moves, adds and removes ruler markers so that each step can be undone. Apply acts on the marker
 * according to the action code, and Invert turns a move round by negating its offset and exchanges
 * adding with removing. The flag ownsMarker follows the marker between list and record, and Free
 * relies on it to decide whether the marker is freed with the record.
 */
#include "model/undo/ruler_undo_record.h"

#include <new>

namespace qc {

void RulerMarkerUndoRecord::Free() {
  // After a removal the marker is in no list: only the record still has it.
  if (ownsMarker) RulerMarkerFree(marker);
  UndoRecord::Free();
}

std::int16_t RulerMarkerUndoRecord::Apply() {
  if (marker == nullptr) return 0;
  switch (actionCode) {
    case kUndoMoveMarker:
      if (endSelector == kMoveMarkerPosition || endSelector == kMoveMarkerBoth) {
        SetRulerMarkerPosition(*marker, FixedAdd(RulerMarkerPosition(*marker), offset));
      }
      if (endSelector == kMoveMarkerSecond || endSelector == kMoveMarkerBoth) {
        SetRulerMarkerSecondPosition(*marker, FixedAdd(RulerMarkerSecondPosition(*marker), offset));
      }
      break;
    case kUndoAddMarker:
      // The record gives up the marker only when the list has really taken it; after a failed
      // append the flag stays as it was.
      if (markerList != nullptr && markerList->ArrayAppend(&marker) >= 0) ownsMarker = false;
      break;
    case kUndoRemoveMarker:
      if (markerList != nullptr) {
        if (const std::int32_t at = markerList->ArrayIndexOf(&marker); at >= 0) {
          // The record takes the marker over only if the removal succeeded, so the list and the
          // record do not both claim it.
          ownsMarker = markerList->ArrayRemoveAt(at) == kArrayOk;
        }
      }
      break;
    default:
      break;
  }
  return 0;
}

std::int16_t RulerMarkerUndoRecord::Invert() {
  if (actionCode == kUndoMoveMarker) {
    offset = FixedNegate(offset);
  } else if (actionCode == kUndoAddMarker) {
    actionCode = kUndoRemoveMarker;
  } else if (actionCode == kUndoRemoveMarker) {
    actionCode = kUndoAddMarker;
  }
  return 0;
}

// The marker and ownsMarker are not copied: the clone needs a target of its own and does not claim
// this one's marker.
UndoRecord* RulerMarkerUndoRecord::Clone() const {
  auto* clone = new (std::nothrow) RulerMarkerUndoRecord();
  if (clone == nullptr) return nullptr;
  clone->Init();
  clone->offset = offset;
  clone->endSelector = endSelector;
  clone->secondSelector = secondSelector;
  clone->rulerValue = rulerValue;
  clone->groupKind = groupKind;
  clone->actionCode = actionCode;
  clone->markerList = markerList;
  return clone;
}

UndoRecord* MakeRulerMarkerUndoRecord(std::int16_t code) {
  if (code != kUndoMoveMarker && code != kUndoAddMarker && code != kUndoRemoveMarker) return nullptr;
  auto* record = new (std::nothrow) RulerMarkerUndoRecord();
  if (record != nullptr) record->Init();
  return record;
}

}  // namespace qc
