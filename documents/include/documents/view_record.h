// The document's record of one window it opened (View, editor, walk or a
// floating palette window) or of one object it shares among its windows
// under a pane kind: the kind, the object and the window that shows it. The
// document owns the records; a record owns its shared object, never a
// window content (the document's window list destroys those).
#pragma once

#include <cstdint>

#include "framework/streamable.h"

namespace qc {

class DynamicArray;
class Window;

struct ViewRecord : Streamable {
  Window* window = nullptr;          // null until shown, and while a palette window is closed
  Streamable* content = nullptr;     // a window content, a shared pane or button list, or none
  std::int16_t kind = 0;             // a window kind, or the pane kind of a shared object
};

// The window field cleared, the content and kind stored.
void InitViewRecord(ViewRecord& record, Streamable* content, std::int16_t kind);
inline void SetViewRecordWindow(ViewRecord& record, Window* window) { record.window = window; }
inline Window* ViewRecordWindow(const ViewRecord& record) { return record.window; }
inline Streamable* ViewRecordPane(const ViewRecord& record) { return record.content; }
inline std::int16_t ViewRecordKind(const ViewRecord& record) { return record.kind; }

// Releases the shared object by the record's kind, then frees the record:
// the pop-ups of kinds 2 to 5 are detached from their button list and
// destroyed; the panes of 6 to 9, 19 to 21, 23 to 25, 29 and 30 destroyed;
// the button lists of 10 to 13, 15 to 18, 22 and 37 to 40 freed with their
// buttons; the style palette of 14 likewise, which frees the sub-groups it
// owns itself; anything else (the window kinds among them) is not the
// record's.
void DestroyViewRecord(ViewRecord* record);
// Every record of the list, the pop-ups detached from their button lists
// first, so that no pop-up frees a list another record frees too, nor shows
// one freed before it. The list stays, empty.
void DestroyViewRecords(DynamicArray* records);
// The pop-up of a shared pane kind: it shows a button list it does not own.
inline bool IsPopUpPaneKind(std::int16_t kind) { return kind >= 2 && kind <= 5; }

}  // namespace qc
