/*
 * Commits a pane's undo group; on failure it beeps, begins an empty group and returns the code.
 */
#include "editing/commit_pane_edit.h"

#include "framework/alert_sound.h"

namespace qc {

std::int16_t CommitPaneEdit(UndoGroup& group) {
  const std::int16_t result = CommitUndoGroup(group);
  if (result == 0) return 0;
  PlayAlertSound(kAlertBeep);
  (void)BeginUndoGroup(kUndoEmpty);
  return result;
}

}  // namespace qc
