/*
 * Gives undo records their default behaviour: Apply fails with -1 unless overridden, while
 * AfterApply and Invert succeed without doing anything.
 */
#include "model/undo/undo_record.h"

#include <new>

namespace qc {

void UndoRecord::Init() {
  actionCode = -1;
  indexWord = -1;
}

// Records must therefore be created with new.
void UndoRecord::Free() { delete this; }

std::int16_t UndoRecord::Apply() { return -1; }

std::int16_t UndoRecord::AfterApply() { return 0; }

std::int16_t UndoRecord::Invert() { return 0; }

void UndoRecord::NotApplied() {}

UndoRecord* UndoRecord::Clone() const {
  auto* record = new (std::nothrow) UndoRecord();
  if (record != nullptr) record->Init();
  return record;
}

}  // namespace qc
