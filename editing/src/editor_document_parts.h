// What the editor document's source files share.
#pragma once

#include <cstdint>

#include "documents/view_record.h"
#include "framework/dynamic_array.h"
#include "framework/typed_array.h"
#include "framework/window.h"

namespace qc {

// The first record of the kind, or none.
inline ViewRecord* RecordOfKind(const DynamicArray* records, std::int16_t kind) {
  for (std::int32_t i = 0; i < ArrayCountOf(records); ++i) {
    auto* record = PointerAt<ViewRecord>(records, i);
    if (record->kind == kind) return record;
  }
  return nullptr;
}

// The palette panes belong to the document, not to the floating window that
// shows them: they leave it without being destroyed.
inline void EmptyFloatingPalette(Window& window) {
  while (WindowPaneCount(window) > 0) RemovePane(window, WindowPaneAt(window, WindowPaneCount(window) - 1));
}

}  // namespace qc
