// The one step through which every editing pane commits a change it has
// built as an undo group. A failing commit has already been taken back by
// the undo service; here the user hears it, and the group goes, so that an
// Undo cannot replay half of it and an object only the group held is freed.
#pragma once

#include <cstdint>

#include "model/undo/undo_group.h"

namespace qc {

// Commits the group: 0 when it went through, and the caller notifies as
// usual. Otherwise the model is as it was, the alert beep sounds, an empty
// group replaces this one (`group` is gone), and the failure is the answer:
// the caller keeps its selection and sends nothing.
[[nodiscard]] std::int16_t CommitPaneEdit(UndoGroup& group);

}  // namespace qc
